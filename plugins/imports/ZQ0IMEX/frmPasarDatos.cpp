/*
 * Lets the user pick a source file, tick vouchers of the processing month and start the copy,
 * which the imex functions carry out. Choosing a file fills lista_, and the grid shows that vector
 * row for row, so a row number is also an index into it. marcados_ counts the ticks and, together
 * with the copy-everything box, decides whether the accept button is enabled. The listing keeps
 * its own connection in origen_, which the detail tab also reads; the copy opens a second one. A
 * successful copy closes the window, a failed one leaves it open.
 */
#include "frmPasarDatos.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <stdexcept>

#include "Mensajes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "asientos/LineaDiario.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "ui/messages.h"
#include "ui_frmPasarDatos.h"

namespace vorlan::plugins {

namespace {

constexpr const char* kFormatoImporte = "###,###,##0.00";
constexpr const char* kNotaTodo =
    "Se insertan todos los datos del Plan de Cuentas, Tipos Voucher, Tipos de Cambio, Auxiliares, Grupos, "
    "Agrupaciones de los Asientos Contables.";
constexpr const char* kNotaVouchers = "Seleccione con doble click el o los Vouchers que desea insertar en la Contabilidad.";

// The item is allocated without an owner; the model that receives it through appendRow or setItem
// takes ownership and deletes it.
QStandardItem* celda(const std::string& s) { return new QStandardItem(QString::fromStdString(s)); }
QStandardItem* importe(db::Currency c) {
    auto* i = celda(c.format(kFormatoImporte));
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// The last two digits of the year, as the source's file name carries them: "2024" gives "24". A
// text shorter than two characters comes back unchanged.
std::string anoDos(const std::string& ano) { return ano.size() >= 2 ? ano.substr(ano.size() - 2) : ano; }

// Shows the progress of CopiarTodo in the window's title and progress bar.
struct AvanceVentana : imex::Avance {
    QLabel* titulo;
    QProgressBar* barra;
    void Titulo(const std::string& t) override {
        titulo->setText(QString::fromStdString(t));
        // The copy runs in the window's own thread, so nothing repaints unless events are
        // processed here. User input is excluded so that no click or key is handled in the middle
        // of the copy.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void Porcentaje(int p) override {
        barra->setValue(p);
        barra->setFormat(QString::number(p) + " %");
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
};

} // namespace

frmPasarDatos::frmPasarDatos(const common::ParametrosdeSesion& p)
    : QDialog(p.NewHDC), ui(std::make_unique<Ui::frmPasarDatos>()), p_(p) {
    // These checks come before the pointers are stored in c_ and used below. PasarDatos_Execute
    // catches the exception and shows its text.
    if (!p.tdbEmpresa || !p.tdbEmpresa->isOpen())
        throw std::invalid_argument("No hay una base de datos de la empresa abierta.");
    if (!p.tdb || !p.tdb->isOpen()) throw std::invalid_argument("No hay una base de datos del sistema abierta.");
    if (!p.AbrirBaseDatos) throw std::invalid_argument("No se pueden abrir archivos de datos.");
    c_.destino = p.tdbEmpresa;
    c_.modelos = p.tdb;
    c_.ano = p.tcAnoPro;
    c_.mes = p.tcMesPro;
    // The account length of the company's level string; "21112" when the company row has none.
    niveles_ = "21112";
    try {
        // A missing row, a null and a blank text all leave the default levels in place.
        if (auto v = p.tdbEmpresa->scalar("SELECT Niveles FROM xCtbEmp"); v && !v->isNull() &&
                                                                          !db::text::trim(v->toText()).empty())
            niveles_ = db::text::trim(v->toText());
    } catch (const db::DbError&) {
        // A company database without its company row works with the default levels.
    }
    // The level string is kept beside the length derived from it, because CargarLineasVoucher
    // needs both to format an account.
    c_.LongitudCuenta = common::clsCadenas::LongitudNiveles(niveles_);
    // Without an open work database the name stays empty, and ListarVouchers and TicarVoucher then
    // skip the work table and rely on lista_ alone.
    if (p.tdbWorkArea && p.tdbWorkArea->isOpen()) tablaListado_ = Archivodb().FileTemp(*p.tdbWorkArea);

    ui->setupUi(this);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // Adds the expected file name to the title: company code "05" in 2024 gives "M0524.db".
    ui->lblTitulo->setText(ui->lblTitulo->text() + QString::fromStdString(" " + std::string("M") + p.tcEmpPro +
                                                                          anoDos(p.tcAnoPro) + ".db"));
    modeloLista_ = new QStandardItemModel(this);
    // The order must match the cells appended by MostrarLista; TicarVoucher also addresses
    // "Importar" by its fixed index, 11.
    modeloLista_->setHorizontalHeaderLabels({"Tipo", "Nombre", "Número", "Total Debe (MN)", "Total Haber (MN)",
                                             "Diferencia (MN)", "Total Debe (ME)", "Total Haber (ME)",
                                             "Diferencia (ME)", "TipoNumero", "Ya Existe", "Importar"});
    ui->TDBGrid1->setModel(modeloLista_);
    modeloLineas_ = new QStandardItemModel(this);
    // The order must match the cells appended by CargarLineasVoucher. The first "Fecha" belongs to
    // the user who entered the line, the second to the one who modified it.
    modeloLineas_->setHorizontalHeaderLabels(
        {"Orden", "TipoNumero", "Cuenta", "Centro de Costo", "Auxiliar", "Documento", "Número Documento",
         "Fecha Documento", "Debe", "Haber", "Moneda", "Tipo de Cambio", "Grupo", "Flujo de Efectivo",
         "Vencimiento", "Chain", "Registro", "Ingreso", "Fecha", "Modificación", "Fecha"});
    ui->TDBGrid2->setModel(modeloLineas_);
    // Each column at least as wide as its caption, so no heading is cut.
    for (QTableView* g : {ui->TDBGrid1, ui->TDBGrid2}) {
        QHeaderView* h = g->horizontalHeader();
        for (int c = 0; c < h->count(); ++c) h->resizeSection(c, std::max(h->sectionSize(c), h->sectionSizeHint(c)));
    }
    // Nothing can be ticked or accepted before a source is open: ListarVouchers enables the tabs
    // and the list, cmdExaminar the copy-everything box, and HabilitarAceptar the accept button.
    ui->VSIndexTab->setEnabled(false);
    ui->TDBGrid1->setEnabled(false);
    ui->chkTodo->setEnabled(false);
    ui->cmdStandard_0->setEnabled(false);
    ui->Flood->setValue(0);

    connect(ui->cmdExaminar, &QPushButton::clicked, this, [this] { cmdExaminar(); });
    connect(ui->TDBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { TicarVoucher(i.row()); });
    connect(ui->VSIndexTab, &QTabWidget::currentChanged, this, [this](int t) { CambioPestana(t); });
    connect(ui->chkTodo, &QCheckBox::toggled, this, [this] {
        RefrescarNota();
        HabilitarAceptar();
    });
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdAceptar(); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares Ui::frmPasarDatos, and unique_ptr needs
// the complete type to delete it.
frmPasarDatos::~frmPasarDatos() = default;

void frmPasarDatos::cmdExaminar() {
    // The file's name is fixed: the user chooses the folder that holds it, and is told when the
    // folder does not (a file chosen directly is taken as it is).
    const std::string nombre = "M" + p_.tcEmpPro + anoDos(p_.tcAnoPro) + ".db";
    ui::FileChoice eleccion;
    eleccion.title = "El lugar desde donde se recuperarán las Transacciones";
    eleccion.folder = true;
    eleccion.startFolder = p_.tcPath;
    const auto elegido = ui::messages().choose(eleccion);
    // A cancelled choice leaves the current list and its ticks as they were.
    if (!elegido || elegido->empty()) return;
    std::filesystem::path archivo = *elegido;
    std::error_code ec;
    // With the error_code, a folder that cannot be opened does not throw: the loop finds no
    // entries and the user gets the message about the missing file.
    if (std::filesystem::is_directory(archivo, ec)) {
        archivo.clear();
        for (const auto& e : std::filesystem::directory_iterator(*elegido, ec))
            if (db::text::equalsNoCase(e.path().filename().string(), nombre) && e.is_regular_file(ec)) {
                archivo = e.path();
                break;
            }
        if (archivo.empty()) {
            app::MsgError("La carpeta " + elegido->string() + " no tiene el archivo " + nombre + ".");
            return;
        }
    }
    ui->txtDirectorio->setText(QString::fromStdString(archivo.string()));
    ListarVouchers();
    RefrescarNota();
    // Depends on the open connection, not on the list: a source with no vouchers in this month can
    // still be copied whole.
    ui->chkTodo->setEnabled(origen_.has_value());
    HabilitarAceptar();
}

void frmPasarDatos::ListarVouchers() {
    // A file chosen again replaces the list of the previous one.
    origen_.reset();
    lista_.clear();
    marcados_ = 0;
    MostrarLista();
    // When the detail tab was showing, this change of tab runs CambioPestana, which makes the
    // accept button visible again.
    ui->VSIndexTab->setCurrentIndex(0);
    ui->VSIndexTab->setEnabled(false);
    ui->TDBGrid1->setEnabled(false);
    const std::filesystem::path archivo = ui->txtDirectorio->text().toStdString();
    try {
        origen_.emplace(p_.AbrirBaseDatos(archivo));
        // Points inside the optional, so the pointer is valid only while origen_ holds this
        // connection; the handler below clears both together.
        c_.origen = &*origen_;
        lista_ = imex::ListarVouchers(c_);
        // A failure to store the work table counts as a failed listing: the connection and the
        // list are dropped as well.
        if (!tablaListado_.empty()) imex::GuardarListado(*p_.tdbWorkArea, tablaListado_, lista_);
    } catch (const std::exception& e) {
        origen_.reset();
        c_.origen = nullptr;
        lista_.clear();
        app::MsgError(e.what());
        return;
    }
    MostrarLista();
    const bool hay = !lista_.empty();
    ui->VSIndexTab->setEnabled(hay);
    ui->TDBGrid1->setEnabled(hay);
}

void frmPasarDatos::MostrarLista() {
    // Removes the rows only; clearing the whole model would also drop the headings set in the
    // constructor.
    modeloLista_->removeRows(0, modeloLista_->rowCount());
    for (const auto& v : lista_) {
        modeloLista_->appendRow({celda(v.Tipo), celda(v.Nombre), celda(v.Numero), importe(v.DebeMN),
                                 importe(v.HaberMN), importe(v.DiferenciaMN), importe(v.DebeME), importe(v.HaberME),
                                 importe(v.DiferenciaME), celda(v.TipoNumero), celda(v.Existe ? "SI" : "NO"),
                                 celda(v.Importar ? "✔" : "")});
    }
}

void frmPasarDatos::TicarVoucher(int fila) {
    // The wait cursor marks a running copy, whose progress updates process events; a tick must not
    // change the list meanwhile.
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor) return;
    if (fila < 0 || fila >= static_cast<int>(lista_.size())) return;
    auto& v = lista_[static_cast<std::size_t>(fila)];
    // ImportarVoucher refuses a key the company already holds, and as the chosen vouchers share
    // one transaction, a single such tick would undo the whole copy.
    if (v.Existe) {
        app::MsgError(imex::kVoucherExiste);
        return;
    }
    // Asked until the first yes and then not again while this window lives, even when another file
    // is chosen.
    if (!insercionConfirmada_) {
        if (!app::MsgWarningQuestion(" Desea insertar el Asiento ?")) {
            ui->TDBGrid1->setFocus();
            return;
        }
        insercionConfirmada_ = true;
    }
    // The work table is written first, so that an error there returns with the tick, the count and
    // the grid unchanged.
    if (!tablaListado_.empty()) {
        try {
            imex::MarcarListado(*p_.tdbWorkArea, tablaListado_, v.TipoNumero, !v.Importar);
        } catch (const std::exception& e) {
            app::MsgError(e.what());
            return;
        }
    }
    v.Importar = !v.Importar;
    // With two vouchers ticked, unticking one leaves 1 and the accept button stays enabled;
    // unticking the other gives 0 and disables it unless everything is to be copied.
    marcados_ += v.Importar ? 1 : -1;
    // setItem deletes the cell it replaces.
    modeloLista_->setItem(fila, 11, celda(v.Importar ? "✔" : ""));
    HabilitarAceptar();
    ui->TDBGrid1->setFocus();
}

void frmPasarDatos::HabilitarAceptar() { ui->cmdStandard_0->setEnabled(ui->chkTodo->isChecked() || marcados_ > 0); }

void frmPasarDatos::RefrescarNota() { ui->lblNota->setText(ui->chkTodo->isChecked() ? kNotaTodo : kNotaVouchers); }

void frmPasarDatos::ClearForm() {
    ui->txtNumero->clear();
    ui->txtTipo->clear();
    ui->txtNombre->clear();
}

// The boxes must be filled before the lines are loaded, since CargarLineasVoucher builds its key
// from their text. Without a current row they keep what ClearForm left.
void frmPasarDatos::DatatoForm() {
    const int fila = ui->TDBGrid1->currentIndex().row();
    if (fila >= 0 && fila < static_cast<int>(lista_.size())) {
        const auto& v = lista_[static_cast<std::size_t>(fila)];
        ui->txtNumero->setText(QString::fromStdString(v.Numero));
        ui->txtTipo->setText(QString::fromStdString(v.Tipo));
        ui->txtNombre->setText(QString::fromStdString(v.Nombre));
    }
    CargarLineasVoucher();
}

void frmPasarDatos::CargarLineasVoucher() {
    modeloLineas_->removeRows(0, modeloLineas_->rowCount());
    if (!origen_) return;
    // Type and number joined form the voucher key: type "01" and number "00012" give "0100012",
    // which is compared with TipoNumero.
    const std::string clave = ui->txtTipo->text().toStdString() + ui->txtNumero->text().toStdString();
    // The source's journal table for the session's period: "03" of 2024 gives "Tr032024".
    const std::string tabla = imex::NombreTabla(imex::Tr, c_.ano, c_.mes);
    const auto lineas = asientos::LeerLineas(*origen_, tabla, " WHERE TipoNumero = ?1 ORDER BY Registro",
                                             {db::Value(clave)});
    auto fecha = [](const db::Date& d) { return celda(d.format("DD-MM-YYYY")); };
    for (const auto& l : lineas) {
        auto* cambio = new QStandardItem(QString::number(l.Tipo_de_Cambio, 'f', 3));
        cambio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modeloLineas_->appendRow(
            {celda(std::to_string(l.ORDEN)), celda(l.TipoNumero),
             celda(common::clsCadenas::FormatoCuenta(l.Cuenta, niveles_, c_.LongitudCuenta)), celda(l.Centro_de_Costo),
             celda(l.Auxiliar), celda(l.Abreviatura), celda(l.Numero_Documento), fecha(l.Fecha_Documento),
             importe(l.Debe), importe(l.Haber), celda(l.Moneda), cambio, celda(l.Grupo), celda(l.Flujo),
             fecha(l.Vencimiento), celda(std::to_string(l.Chain)), celda(std::to_string(l.Registro)),
             celda(l.Usuario), fecha(l.Fecha), celda(l.Usuario_mod), fecha(l.Actualizacion)});
    }
    if (modeloLineas_->rowCount() > 0) ui->TDBGrid2->setCurrentIndex(modeloLineas_->index(modeloLineas_->rowCount() - 1, 0));
}

// The accept button is hidden while the detail tab shows. Reading the lines can throw, and the
// error is caught here because an exception must not leave a Qt slot.
void frmPasarDatos::CambioPestana(int pestana) {
    if (pestana == 1) {
        ui->cmdStandard_0->setVisible(false);
        ClearForm();
        try {
            DatatoForm();
        } catch (const std::exception& e) {
            app::MsgError(e.what());
        }
    } else {
        ui->cmdStandard_0->setVisible(true);
    }
}

void frmPasarDatos::cmdAceptar() {
    // The method is public and can be called without the button, so it checks the same condition.
    if (!ui->cmdStandard_0->isEnabled()) return;
    const bool todo = ui->chkTodo->isChecked();
    std::vector<std::string> claves;
    // The keys are gathered even when everything is copied, but that branch ignores them.
    for (const auto& v : lista_)
        if (v.Importar) claves.push_back(v.TipoNumero);
    if (!todo && claves.empty()) return;
    // Blocks the window while the copy processes events. The result is only stored inside the try
    // block and shown after the cursor and the window are restored, whether the copy succeeded or
    // threw.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string mensaje;
    bool bien = false;
    try {
        // The copy reads the source through a connection of its own.
        db::Database copia = p_.AbrirBaseDatos(ui->txtDirectorio->text().toStdString());
        // Works on a duplicate of the context, so c_.origen goes on pointing at the listing's
        // connection after copia is closed at the end of the block.
        imex::Contexto c = c_;
        c.origen = &copia;
        if (todo) {
            AvanceVentana avance;
            avance.titulo = ui->lblTitulo;
            avance.barra = ui->Flood;
            mensaje = imex::MensajeCopiarTodo(imex::CopiarTodo(c, &avance));
        } else {
            mensaje = imex::MensajeVouchers(imex::ImportarVouchers(c, claves));
        }
        bien = true;
    } catch (const std::exception& e) {
        mensaje = e.what();
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    // The added sentence holds because either copy runs in one transaction. The window stays open
    // with its ticks, so the user can try again.
    if (!bien) {
        ui::showMessage(mensaje + "\nNo se copió ningún registro.", "Error", ui::Icon::Critical);
        return;
    }
    ui::showMessage(mensaje, todo ? "Auditor Vorlan II" : "Mensaje", ui::Icon::Information);
    accept();
}

} // namespace vorlan::plugins
