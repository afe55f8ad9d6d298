/*
 * Runs the window that turns a spreadsheet file or pasted text into accounting entries. The cells
 * land in celdas_, which the preview model reads by reference; a heading dragged onto a header box
 * ties that column to the field, while the account grid keeps its rows in a work table. Estado
 * gathers cells, columns, boxes and rows into one value, which the check and the import both
 * receive. The import button opens only after a check without errors, and a later change to boxes,
 * rows or sheet closes it. ocupado_ marks a running check or import and holds back the change
 * handlers meanwhile.
 */
#include "frmImportarHojaExcel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <stdexcept>
#include <system_error>

#include "Controles.h"
#include "Mensajes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "asientos/Numeracion.h"
#include "clsCombo.h"
#include "db/date.h"
#include "db/text.h"
#include "frmErrores.h"
#include "grid/TDBGrid.h"
#include "ui/messages.h"
#include "ui_frmImportarHojaExcel.h"

namespace vorlan::plugins {

namespace fs = std::filesystem;
namespace text = db::text;
using namespace imhec;

namespace {

// The name the spreadsheet gives column n: "A".."Z", "AA".."ZZ", "AAA"...
std::string NombreColumna(int n) {
    std::string s;
    while (n > 0) {
        // There is no digit for zero in these names, hence the n - 1 at both steps. For 28: 27 %
        // 26 = 1 gives 'B', 27 / 26 = 1 then gives 'A', so the name is "AB". Zero or less gives an
        // empty name.
        const int r = (n - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + r));
        n = (n - 1) / 26;
    }
    return s;
}

// A cell as the sheet shows it: dates DD/MM/YYYY, booleans in Spanish, the rest as written.
std::string TextoCelda(const sheet::Celda& c) {
    switch (c.tipo) {
    case sheet::Celda::Tipo::Fecha: return c.fecha.format("DD/MM/YYYY");
    case sheet::Celda::Tipo::Booleano: return c.texto == "1" ? "VERDADERO" : "FALSO";
    default: return c.texto;
    }
}

bool EsNumero(const std::string& t) { return db::Currency::parse(t).has_value(); }
// The length test keeps to full dates of ten characters, the DD/MM/YYYY form that TextoCelda
// writes.
bool EsFecha(const std::string& t) { return t.size() == 10 && db::Date::parse(t).has_value(); }
bool EsDigitos(const std::string& t) {
    if (t.empty()) return false;
    for (char ch : t)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}
std::string Primeros(const std::string& t, std::size_t n) { return t.substr(0, std::min(n, t.size())); }

bool EsCajaFecha(int i) { return i == kFecha || i == kVencimiento || i == kFReferencia || i == kOperacion || i == kFDetraccion; }

// The position in this list is the field number: the constructor looks up box i by name i and its
// label by lblColumna_i, so the order must match the field constants.
constexpr const char* kNombresCajas[kCampos] = {
    "txtDetalle", "txtCC", "txtGrupo", "txtActivo", "txtAuxiliar", "txtNombre", "txtNumero", "txtDocumento",
    "txtNDocumento", "txtFecha", "txtVencimiento", "txtReferencia", "txtMoneda", "txtNroReferencia", "txtFReferencia",
    "txtCambio", "txtFlujo", "txtOperacion", "txtTipo", "txtNDetraccion", "txtFDetraccion", "txtMedio", "txtSerie",
    "txtSerieReferencia", "txtTipoAuxiliar", "txtNroAl", "txtColumna"};

} // namespace

// The preview: the sheet's texts, the column names as headings and the row numbers at the left;
// the title lines shaded.
class ModeloMuestra : public QAbstractTableModel {
public:
    // The model holds a reference to the window's cells, not a copy, so recargar has to follow
    // each replacement of them.
    ModeloMuestra(const std::vector<std::vector<std::string>>& celdas, const QSpinBox* lineas, QObject* parent)
        : QAbstractTableModel(parent), celdas_(celdas), lineas_(lineas) {}
    void recargar() {
        beginResetModel();
        columnas_ = 0;
        // Rows may differ in length, so the widest one sets the column count. Index 0 of a row is
        // not a sheet column, hence the - 1.
        for (const auto& f : celdas_) columnas_ = std::max(columnas_, static_cast<int>(f.size()) - 1);
        endResetModel();
    }
    // The shading depends on the title line count, which the view cannot see changing; reporting
    // the whole range as changed makes it draw again.
    void titulos() { emit dataChanged(index(0, 0), index(std::max(0, rowCount() - 1), std::max(0, columnas_ - 1))); }
    int rowCount(const QModelIndex& p = {}) const override {
        // Row 0 of the cells holds the column names and is not counted. A valid parent gives 0
        // because a table's cells have no children.
        return p.isValid() || celdas_.empty() ? 0 : static_cast<int>(celdas_.size()) - 1;
    }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : columnas_; }
    QVariant data(const QModelIndex& i, int role) const override {
        if (!i.isValid()) return {};
        if (role == Qt::DisplayRole) {
            // The view counts from 0 and the cells from 1: view cell (0, 0) is celdas_[1][1]. A
            // row shorter than the widest shows blanks at its end.
            const auto& f = celdas_[static_cast<std::size_t>(i.row() + 1)];
            const auto c = static_cast<std::size_t>(i.column() + 1);
            return c < f.size() ? QString::fromStdString(f[c]) : QString();
        }
        // With 2 title lines, view rows 0 and 1 are shaded and row 2 is the first data row.
        if (role == Qt::BackgroundRole && i.row() + 1 <= lineas_->value())
            return QApplication::palette().button();
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override {
        if (role == Qt::DisplayRole) return o == Qt::Horizontal ? QString::fromStdString(NombreColumna(s + 1)) : QString::number(s + 1);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }

private:
    const std::vector<std::vector<std::string>>& celdas_;
    const QSpinBox* lineas_;
    int columnas_ = 0;
};

frmImportarHojaExcel::frmImportarHojaExcel(const common::ParametrosdeSesion& p)
    : QDialog(p.NewHDC), ui(std::make_unique<Ui::frmImportarHojaExcel>()), p_(p) {
    // Checked first, because the context, the table names and the work table below are all built
    // on these databases.
    if (!p.tdbEmpresa || !p.tdbEmpresa->isOpen() || !p.tdb || !p.tdbWorkArea)
        throw std::invalid_argument("No hay una base de datos de la empresa abierta.");
    c_ = ContextoDe(p);
    t_ = TablasDe(c_);

    GestorBases_ = std::make_unique<Archivodb>();
    // The name and base are stored before the copy is tried. If the constructor throws later on,
    // its finished members are still destroyed, and tabla_ then drops whatever table was made.
    tabla_.nombre = GestorBases_->FileTemp(*p.tdbWorkArea);
    tabla_.base = p.tdbWorkArea;
    if (!GestorBases_->CopyStruct(*p.tdb, *p.tdbWorkArea, "xCtbImptr", tabla_.nombre, true, p.tiLongCta) ||
        !p.tdbWorkArea->hasTable(tabla_.nombre))
        throw std::runtime_error("No se pudo crear la tabla de trabajo de la importación.");

    ui->setupUi(this);
    for (int i = 0; i < kCampos; ++i) {
        cajas_[static_cast<std::size_t>(i)] = findChild<QLineEdit*>(QString::fromUtf8(kNombresCajas[i]));
        etiquetas_[static_cast<std::size_t>(i)] = findChild<QLabel*>("lblColumna_" + QString::number(i));
        QLineEdit* caja = Caja(i);
        caja->setAcceptDrops(true);
        caja->installEventFilter(this);
        Etiqueta(i)->installEventFilter(this);
        // textChanged also fires when code sets the text, so typed, dropped and loaded values
        // alike close the import button.
        connect(caja, &QLineEdit::textChanged, this, [this] { Invalidar(); });
        // The voucher type is left out because TipoDejado handles leaving that box: it pads the
        // code and fetches the next number.
        if (i != kTipo) connect(caja, &QLineEdit::editingFinished, this, [this, i] { ValidarCaja(i); });
    }
    for (QCheckBox* chk : {ui->chkComoAsiento, ui->chkNRuc, ui->chkAuxiliares})
        connect(chk, &QCheckBox::toggled, this, [this] { Invalidar(); });
    ui->txtMoneda->setMaxLength(2);
    ui->txtTipo->setMaxLength(3);

    // The preview.
    modelo_ = new ModeloMuestra(celdas_, ui->txtLinea, this);
    ui->fa->setModel(modelo_);
    ui->fa->horizontalHeader()->setSectionsClickable(true);
    // A header's mouse events reach its viewport, not the header widget.
    ui->fa->horizontalHeader()->viewport()->installEventFilter(this);
    ui->fa->horizontalHeader()->setDefaultSectionSize(107);   // 1600 twips
    ui->fa->verticalHeader()->setDefaultSectionSize(20);
    // The first data row moves with the title lines: the account rows' samples follow it.
    connect(ui->txtLinea, &QSpinBox::valueChanged, this, [this] {
        modelo_->titulos();
        if (HayHoja() && !ocupado_) {
            grilla_.RecalcularMuestras();
            CalculoFile.LoadFile();
        }
        Invalidar();
    });

    // The voucher type.
    ComboTipos_ = new common::clsCombo(this);
    ComboTipos_->Combo(ui->cmbTipo);
    ComboTipos_->Formato(this);
    ComboTipos_->txtCode(ui->txtTipo);
    // The column numbers follow the SELECT below: 0 is Nombre, 1 is Codigo. FindComboTrue is
    // called elsewhere with the same pair.
    ComboTipos_->ColBusqueda(1);
    ComboTipos_->ColRetorno(0);
    ComboTipos_->LngRelleno(3);
    ComboTipos_->BaseDatos(p.tdbEmpresa);
    ComboTipos_->sQL("SELECT Nombre, Codigo FROM \"" + t_.Vo + "\" ORDER BY Nombre");
    try {
        ComboTipos_->Refrescar();
    } catch (const std::exception&) {
        // No voucher types: the box is typed alone, and the check reports the type.
    }
    connect(ui->txtTipo, &QLineEdit::editingFinished, this, [this] { TipoDejado(); });
    connect(ui->txtTipo, &QLineEdit::textChanged, this, [this] { MostrarColumnaRegistro(); });
    // activated comes only from a choice by the user, so setting the combo from code does not
    // fetch a number. SiguienteNumeroVoucher reads txtTipo and not the combo, so the box must hold
    // the code by then.
    connect(ui->cmbTipo, &QComboBox::activated, this, [this] { ui->txtNumero->setText(QString::fromStdString(SiguienteNumeroVoucher())); });

    // The account grid and its totals.
    CalculoFile.Formato(ui->txtDebe, ui->txtHaber, ui->txtDiferencia);
    CalculoFile.cfFile(p.tdbWorkArea, tabla_.nombre);
    grilla_.cFile(p.tdbWorkArea, tabla_.nombre);
    // Gives the grid a sample by column letters: they become a column number, and the text comes
    // from the first data row at the moment of the call.
    grilla_.Formato(p.tdbEmpresa, t_.Pl, [this](const std::string& letras) { return Muestra(sheet::NumeroColumna(letras)); });
    grilla_.Grid(ui->TDBGrid1);
    grilla_.Init_Object();
    // Row changes reach the window through this one callback: the totals are read again from the
    // table, and the last check no longer counts.
    grilla_.cambio = [this] {
        CalculoFile.LoadFile();
        Invalidar();
    };
    CalculoFile.ClearAll();

    connect(ui->cmdLoadSheet, &QPushButton::clicked, this, [this] { cmdLoadSheet_Click(); });
    connect(ui->cmdRecargar, &QPushButton::clicked, this, [this] { cmdRecargar_Click(); });
    connect(ui->cmdPegar, &QPushButton::clicked, this, [this] { cmdPegar_Click(); });
    connect(ui->cmdGrabarCnfg, &QPushButton::clicked, this, [this] { cmdGrabarCnfg_Click(); });
    connect(ui->cmdLoadCnfg, &QPushButton::clicked, this, [this] { cmdLoadCnfg_Click(); });
    connect(ui->cmdStandard_2, &QPushButton::clicked, this, [this] { cmdConsistencia(); });
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdImportar(); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, &QDialog::reject);

    for (int i = 0; i < kCampos; ++i) FijarCaja(i, CajaVacia(i));
    ui->Flood->setValue(0);
    ui->ssDibujo->hide();
    ui->cmdStandard_0->setEnabled(false);
    ui->cmdLoadCnfg->setEnabled(false);
    ui->cmdGrabarCnfg->setEnabled(false);
    ui->cmdRecargar->setEnabled(false);
    MostrarColumnaRegistro();
    common::CentrarFormulario(this);
}

frmImportarHojaExcel::~frmImportarHojaExcel() = default;

frmImportarHojaExcel::TablaTrabajo::~TablaTrabajo() {
    try {
        // An exception must not leave a destructor, so a failed drop is swallowed. A null base or
        // an empty name means there is nothing to drop.
        if (base && !nombre.empty() && base->hasTable(nombre)) base->dropTable(nombre);
    } catch (const std::exception&) {
        // The work database keeps a stray table; the next session's FileTemp avoids its name.
    }
}

std::string frmImportarHojaExcel::Celda(int fila, int columna) const {
    // Rows and columns count from 1 here. A place outside the sheet gives an empty text, so
    // Muestra can be called with no sheet loaded or with more title lines than rows.
    if (fila < 1 || columna < 1 || fila >= static_cast<int>(celdas_.size())) return {};
    const auto& f = celdas_[static_cast<std::size_t>(fila)];
    return static_cast<std::size_t>(columna) < f.size() ? f[static_cast<std::size_t>(columna)] : std::string();
}

// The sample comes from the row after the title lines: with txtLinea at 1 it is row 2.
std::string frmImportarHojaExcel::Muestra(int columna) const { return Celda(ui->txtLinea->value() + 1, columna); }

void frmImportarHojaExcel::Invalidar() {
    // During a check or an import the button is left to the command that is running.
    if (!ocupado_) ui->cmdStandard_0->setEnabled(false);
}

void frmImportarHojaExcel::FijarCaja(int i, const std::string& valor) {
    QLineEdit* caja = Caja(i);
    // The placeholder for an empty date is not shown; the box is emptied instead.
    if (EsCajaFecha(i) && valor == kFechaVacia) caja->setText(QString());
    else caja->setText(QString::fromStdString(valor));
}

// ------------------------------------------------------------------ the sheet

void frmImportarHojaExcel::MostrarHoja(const sheet::Hoja& h) {
    std::size_t columnas = 0;
    for (const auto& [n, f] : h.filas.entradas()) columnas = std::max(columnas, f.size());
    // One extra row and column make room for counting from 1, with the names in row 0. The sheet's
    // entries count from 0, so entry (0, 2) goes to celdas[1][3], under "C". Places with no entry
    // stay empty texts.
    std::vector<std::vector<std::string>> celdas(h.filas.size() + 1);
    celdas[0].resize(columnas + 1);
    for (std::size_t c = 1; c <= columnas; ++c) celdas[0][c] = NombreColumna(static_cast<int>(c));
    for (const auto& [n, f] : h.filas.entradas()) {
        auto& fila = celdas[n + 1];
        fila.resize(f.size() + 1);
        for (const auto& [k, celda] : f.entradas()) fila[k + 1] = TextoCelda(celda);
    }
    // The new cells are built apart and swapped in whole. The model's reset must follow at once,
    // because it keeps its own column count.
    celdas_ = std::move(celdas);
    modelo_->recargar();
    const bool hay = HayHoja();
    ui->cmdLoadCnfg->setEnabled(hay);
    ui->cmdGrabarCnfg->setEnabled(hay);
    // The totals are summed from the work table, so the samples have to be refreshed before
    // LoadFile.
    grilla_.RecalcularMuestras();
    CalculoFile.LoadFile();
    Invalidar();
}

bool frmImportarHojaExcel::LeerArchivo(const fs::path& archivo, bool limpiar) {
    sheet::Libro libro;
    // The file is read and tested for sheets before the window is touched, so a failure leaves the
    // present sheet and its mapping in place.
    try {
        libro = sheet::Leer(archivo);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return false;
    }
    if (libro.hojas.empty()) {
        app::MsgError("El libro " + archivo.filename().string() + " no tiene hojas.");
        return false;
    }
    // A newly chosen file starts with an empty mapping; a reload passes false and keeps the
    // columns and account rows for the new cells.
    if (limpiar) LimpiarAsignacion();
    archivo_ = archivo;
    ui->cmdRecargar->setEnabled(true);
    // Only the first sheet of the book is used.
    MostrarHoja(libro.hojas.front());
    return true;
}

void frmImportarHojaExcel::cmdLoadSheet_Click() {
    ui::FileChoice fc;
    fc.title = "Cargar Excel";
    fc.startFolder = archivo_.empty() ? p_.tcPath : archivo_.parent_path();
    fc.filter = "Hojas de cálculo (*.xlsx *.xlsm *.csv *.txt *.xls);;Todos los archivos (*)";
    const auto elegido = ui::messages().choose(fc);
    if (!elegido || elegido->empty()) return;
    LeerArchivo(*elegido, true);
}

void frmImportarHojaExcel::cmdRecargar_Click() {
    if (archivo_.empty()) return;
    LeerArchivo(archivo_, false);
}

void frmImportarHojaExcel::cmdPegar_Click() {
    const QString t = QGuiApplication::clipboard()->text();
    if (t.isEmpty()) return;
    sheet::Hoja h;
    // As with a file, the text is parsed before anything is cleared, so pasting something
    // unreadable loses nothing.
    try {
        h = sheet::LeerTexto(t.toStdString(), "Pegado");
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    LimpiarAsignacion();
    // Pasted cells have no file behind them to read again, so the path is forgotten and the reload
    // button goes off.
    archivo_.clear();
    ui->cmdRecargar->setEnabled(false);
    MostrarHoja(h);
}

void frmImportarHojaExcel::LimpiarAsignacion() {
    swArrastre = false;
    ui->txtLinea->setValue(1);
    for (int i = 0; i < kCampos; ++i) FijarCaja(i, CajaVacia(i));
    ui->cmbTipo->setCurrentIndex(-1);
    // celdas_ and the model are emptied together, since the model would otherwise keep the column
    // count of the old sheet.
    celdas_.clear();
    modelo_->recargar();
    ui->cmdStandard_0->setEnabled(false);
    ui->cmdLoadCnfg->setEnabled(false);
    ui->cmdGrabarCnfg->setEnabled(false);
    for (int i = 0; i < kCampos; ++i) Etiqueta(i)->clear();
    // The labels, the column numbers and the field words describe the same mapping and are cleared
    // together.
    ColumnasAsignadas.fill({});
    CamposColocados.fill({});
    CalculoFile.ClearAll();
    grilla_.Reemplazar({});
}

// ------------------------------------------------------------------ the mapping

void frmImportarHojaExcel::IniciarArrastre(int columna) {
    if (!HayHoja() || columna < 1) return;
    // exec below returns only when the drag has ended, so the drop is handled inside that call.
    // The flag must already be set, or eventFilter would refuse the drag.
    swArrastre = true;
    ui->fa->setCurrentIndex(modelo_->index(0, columna - 1));
    auto* datos = new QMimeData;
    // The column travels as its letters; the drop turns them back into a number with
    // NumeroColumna.
    datos->setData(QString::fromUtf8(kMimeColumna), QByteArray::fromStdString(NombreColumna(columna)));
    auto* drag = new QDrag(ui->fa);
    drag->setMimeData(datos);
    drag->exec(Qt::CopyAction);
}

bool frmImportarHojaExcel::SoltarEnCampo(int i, int columna) {
    if (!swArrastre || i < 0 || i >= kCampos || columna < 1) return false;
    // The drag is used up before the checks, so after a refusal the column has to be dragged
    // again.
    swArrastre = false;
    const std::string letra = NombreColumna(columna);
    // A column can serve only one header field. The loop includes field i itself, so dropping a
    // column again on the field that has it is refused too.
    for (int j = 0; j < kCampos; ++j) {
        const std::string actual = text::trim(Etiqueta(j)->text().toStdString());
        if (!actual.empty() && actual == letra) {
            app::MsgError("Columna ya se encuentra colocada en " + CamposColocados[static_cast<std::size_t>(j)]);
            return false;
        }
    }
    const std::string muestra = Muestra(columna);
    QLineEdit* caja = Caja(i);
    // These two boxes take the sample before the check, because VerificarCampo is given the text
    // of the box along with the sample.
    if (i == kTipo) caja->setText(QString::fromStdString(muestra));
    if (i == kFlujo) caja->setText(QString::fromStdString(Primeros(muestra, 5)));
    const ResultadoCampo r =
        VerificarCampo(c_, i, caja->text().toStdString(), &muestra, ui->txtTipo->text().toStdString());
    // The message and the verdict are separate: a message can be shown and the value still be
    // accepted.
    if (!r.mensaje.empty()) app::MsgError(r.mensaje);
    if (!r.aceptado) {
        if (caja->isVisible() && caja->isEnabled()) caja->setFocus();
        return false;
    }
    if (i == kTipo) {
        caja->setText(QString::fromStdString(r.valor.empty() ? muestra : r.valor));
        ui->cmbTipo->setCurrentText(QString::fromStdString(r.nombreTipo));
    }
    // These fields need leading digits, tested on the part that will be kept. For kDocumento a
    // sample "01-A" passes on its "01", while "F1" or an empty sample is refused. The test comes
    // before the label and the column are set, so a refusal assigns nothing.
    const std::size_t largo = i == kActivo ? 5 : i == kNumero ? 6 : i == kDocumento ? 2 : 0;
    if (largo && !EsDigitos(Primeros(text::trim(i == kNumero && !r.valor.empty() ? r.valor : muestra), largo))) return false;
    // Three records of the assignment move together: the letters on the label, the number as text,
    // and the word used in the duplicate message. Column 28 is shown as "AB" and stored as "28".
    Etiqueta(i)->setText(QString::fromStdString(letra));
    ColumnasAsignadas[static_cast<std::size_t>(i)] = std::to_string(columna);
    CamposColocados[static_cast<std::size_t>(i)] = kPalabrasCampo[static_cast<std::size_t>(i)];
    std::string valor = muestra;
    // The box shows the sample cut to the length of its field. The type keeps the text already set
    // above, which may be the checked value and not the raw sample.
    switch (i) {
    case kActivo: valor = Primeros(muestra, 5); break;
    case kAuxiliar: valor = Primeros(text::trim(muestra), 11); break;
    case kNumero: valor = r.valor.empty() ? Primeros(muestra, 6) : r.valor; break;
    case kDocumento: valor = Primeros(muestra, 2); break;
    case kFlujo: valor = Primeros(muestra, 5); break;
    case kTipo: valor = caja->text().toStdString(); break;
    default: break;
    }
    FijarCaja(i, valor);
    Invalidar();
    return true;
}

void frmImportarHojaExcel::QuitarColumna(int i) {
    Etiqueta(i)->clear();
    ColumnasAsignadas[static_cast<std::size_t>(i)].clear();
    CamposColocados[static_cast<std::size_t>(i)].clear();
    // The box goes back to the same starting value that the constructor gives it.
    FijarCaja(i, CajaVacia(i));
    if (i == kTipo) ui->cmbTipo->setCurrentIndex(-1);
    Invalidar();
}

void frmImportarHojaExcel::MostrarMuestra(int i, int c) {
    const std::string m = Muestra(c);
    // Stays unset when the sample does not suit the field; the box then keeps what it had. An
    // empty text that is set does clear the box.
    std::optional<std::string> v;
    switch (i) {
    case kDetalle: case kNombre: v = Primeros(m, 40); break;
    // max keeps a negative account length from turning into a huge unsigned count.
    case kCC: if (EsNumero(m)) v = Primeros(m, static_cast<std::size_t>(std::max(0, p_.tiLongCta))); break;
    case kGrupo: v = Primeros(text::trim(m), 6); break;
    case kActivo: if (EsNumero(m)) v = Primeros(text::trim(m), 5); break;
    case kAuxiliar: if (EsNumero(m)) v = Primeros(m, 11); break;
    case kNumero: case kTipo: if (EsNumero(m)) v = m; break;
    case kDocumento: case kReferencia: if (EsNumero(m)) v = Primeros(m, 2); break;
    case kNDocumento: case kNroAl: if (EsNumero(m)) v = Primeros(m, 12); break;
    case kFecha: case kVencimiento: case kFReferencia: case kOperacion: case kFDetraccion: if (EsFecha(m)) v = m; break;
    case kMoneda: v = Primeros(m, 2); break;
    case kNroReferencia: case kSerieReferencia: v = m; break;
    case kCambio: if (EsNumero(m)) v = m; break;
    case kFlujo: v = Primeros(m, 5); break;
    case kNDetraccion: {
        std::string t = Primeros(m, 12);
        // Padded with blanks on the left to 12 characters: "12345" gets 7 blanks before it.
        v = std::string(12 - t.size(), ' ') + t;
        break;
    }
    case kMedio: case kTipoAuxiliar: if (EsNumero(m)) v = Primeros(m, 6); break;
    case kSerie: v = Primeros(m, 12); break;
    case kColumna: if (std::string("ABCD").find(m) != std::string::npos) v = Primeros(m, 1); break;
    default: break;
    }
    if (v) FijarCaja(i, *v);
}

void frmImportarHojaExcel::AplicarColumnas() {
    for (int i = 0; i < kCampos; ++i) {
        const std::string& col = ColumnasAsignadas[static_cast<std::size_t>(i)];
        // The number may come from a layout file. An empty text, or one that does not start with a
        // number, reads as 0 and leaves the field free.
        const int n = col.empty() ? 0 : std::atoi(col.c_str());
        if (n <= 0) {
            // A field the mapping leaves free shows no letter, so the letters and the mapping agree.
            Etiqueta(i)->clear();
            continue;
        }
        Etiqueta(i)->setText(QString::fromStdString(NombreColumna(n)));
        MostrarMuestra(i, n);
    }
    CalculoFile.LoadFile();
    // Done after the loop, because MostrarMuestra may have put a sample into txtTipo.
    ComboTipos_->FindComboTrue(ui->txtTipo->text(), 1, 0);
    Invalidar();
}

void frmImportarHojaExcel::MostrarAvance(double fraccion) {
    // Rounded down, so the bar reaches 100 only when the fraction does: 0.999 shows 99. The clamp
    // keeps stray fractions within the bar.
    const int v = static_cast<int>(std::floor(std::clamp(fraccion, 0.0, 1.0) * 100));
    ui->Flood->setValue(v);
    // Lets the window repaint during the import while clicks and keys wait, so no other command
    // can start in the middle.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ------------------------------------------------------------------ the boxes

void frmImportarHojaExcel::ValidarCaja(int i) {
    // A message box or setFocus takes the focus away and can fire editingFinished again;
    // validando_ stops that second check. Disabling the controls for a long command does the same,
    // which ocupado_ covers.
    if (validando_ || ocupado_) return;
    validando_ = true;
    QLineEdit* caja = Caja(i);
    // No sample is passed here: the value was typed, not dropped.
    const ResultadoCampo r = VerificarCampo(c_, i, EsCajaFecha(i) ? caja->displayText().toStdString() : caja->text().toStdString(),
                                            nullptr, ui->txtTipo->text().toStdString());
    if (!r.mensaje.empty()) app::MsgError(r.mensaje);
    if (!r.aceptado && caja->isVisible() && caja->isEnabled()) caja->setFocus();
    else if (i == kNumero && !r.valor.empty() && r.valor != caja->text().toStdString())
        caja->setText(QString::fromStdString(r.valor));
    validando_ = false;
}

std::string frmImportarHojaExcel::SiguienteNumeroVoucher() {
    const std::string tipo = text::trim(ui->txtTipo->text().toStdString());
    if (tipo.empty()) return {};
    try {
        // The type must exist in the voucher table before a number is sought. An empty or unknown
        // type, or a failed query, gives an empty text, which the callers write into txtNumero.
        const auto existe = c_.empresa->scalar("SELECT COUNT(*) FROM \"" + t_.Vo + "\" WHERE Codigo = ?1", {db::Value(tipo)});
        if (!existe || existe->toInt() == 0) return {};
        common::RelojDeArena reloj;
        return asientos::SiguienteNumero(*c_.empresa, t_.Tr, tipo);
    } catch (const std::exception&) {
        return {};
    }
}

void frmImportarHojaExcel::TipoDejado() {
    const std::string t = text::trim(ui->txtTipo->text().toStdString());
    if (t.empty()) {
        // With no code typed, the focus goes to the list to choose from, unless it is already
        // there.
        if (ui->cmbTipo->isEnabled() && ui->cmbTipo->isVisible() && focusWidget() != ui->cmbTipo) ui->cmbTipo->setFocus();
        return;
    }
    // Short codes get zeros on the left: "12" becomes "012". The combo search below then uses the
    // padded code.
    if (t.size() < 3) ui->txtTipo->setText(QString::fromStdString(std::string(3 - t.size(), '0') + t));
    ComboTipos_->FindComboTrue(ui->txtTipo->text(), 1, 0);
    // Leaving the box with a type replaces the voucher number, even one typed by hand.
    ui->txtNumero->setText(QString::fromStdString(SiguienteNumeroVoucher()));
}

void frmImportarHojaExcel::MostrarColumnaRegistro() {
    const QString t = ui->txtTipo->text();
    // Only the display depends on the first digit of the type. Estado reads this box even while it
    // is hidden.
    const bool ver = !t.isEmpty() && (t[0] == u'6' || t[0] == u'7');
    ui->txtColumna->setVisible(ver);
    ui->lbl_txtColumna->setVisible(ver);
    Etiqueta(kColumna)->setVisible(ver);
}

// ------------------------------------------------------------------ the layout file

bool frmImportarHojaExcel::GrabarPlantilla(const fs::path& archivo) {
    Plantilla pl;
    // Of the header boxes only the type is stored by value; the others are kept as column numbers
    // and words.
    pl.lineas = std::to_string(ui->txtLinea->value());
    pl.tipo = ui->txtTipo->text().toStdString();
    pl.ColumnasAsignadas = ColumnasAsignadas;
    pl.CamposColocados = CamposColocados;
    pl.cuentas = grilla_.Filas();
    try {
        // The qualifier is needed: inside this method the plain name would find the member
        // function of the same name.
        imhec::GrabarPlantilla(archivo, pl);
        return true;
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return false;
    }
}

bool frmImportarHojaExcel::CargarPlantilla(const fs::path& archivo) {
    Plantilla pl;
    // The layout is read whole into a local value, so an unreadable file changes nothing in the
    // window.
    try {
        pl = LeerPlantilla(archivo);
    } catch (const std::exception& e) {
        ui::showMessage(std::string("Error ") + e.what(), ui::applicationTitle(), ui::Icon::None, ui::Buttons::Ok);
        return false;
    }
    // A title count or type that the file lacks leaves the present one in place.
    if (pl.lineas) ui->txtLinea->setValue(std::atoi(pl.lineas->c_str()));
    if (pl.tipo) ui->txtTipo->setText(QString::fromStdString(*pl.tipo));
    for (std::size_t j = 0; j < 27; ++j) {
        ColumnasAsignadas[j] = pl.ColumnasAsignadas[j];
        CamposColocados[j] = pl.CamposColocados[j];
    }
    try {
        grilla_.Reemplazar(pl.cuentas);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return false;
    }
    // Runs last, because the samples depend on the title count and the column numbers set above,
    // and the totals on the replaced rows.
    AplicarColumnas();
    return true;
}

void frmImportarHojaExcel::cmdGrabarCnfg_Click() {
    if (!HayHoja()) return;
    ui::FileChoice fc;
    fc.title = "Lugar desde donde se recupera el Archivo.";
    fc.filter = "Texto (*.txt)";
    fc.save = true;
    fc.startFolder = CarpetaPlantillas(p_.tcPath);
    std::error_code ec;
    // Makes the folder on first use. A failure goes into ec instead of being thrown, and the
    // dialog opens anyway.
    fs::create_directories(fc.startFolder, ec);
    const auto elegido = ui::messages().choose(fc);
    if (!elegido || elegido->empty()) return;
    GrabarPlantilla(*elegido);
}

void frmImportarHojaExcel::cmdLoadCnfg_Click() {
    if (!HayHoja()) return;
    ui::FileChoice fc;
    fc.title = "Lugar desde donde se recupera el Archivo.";
    fc.filter = "Texto (*.txt)";
    fc.startFolder = CarpetaPlantillas(p_.tcPath);
    const auto elegido = ui::messages().choose(fc);
    if (!elegido || elegido->empty()) return;
    CargarPlantilla(*elegido);
}

// ------------------------------------------------------------------ the commands

EstadoImportacion frmImportarHojaExcel::Estado() const {
    EstadoImportacion e;
    // The cells are copied, so the check and the import work on a snapshot and not on the live
    // window.
    e.celdas = celdas_;
    e.txtLinea = ui->txtLinea->value();
    e.ColumnasAsignadas = ColumnasAsignadas;
    for (int i = 0; i < kCampos; ++i) {
        const QLineEdit* caja = Caja(i);
        // Read the same way as in ValidarCaja, so both judge the same text of a date box.
        std::string t = EsCajaFecha(i) ? caja->displayText().toStdString() : caja->text().toStdString();
        // An empty box goes on as "0", so the check and the import get a number here.
        if (i == kCambio && text::trim(t).empty()) t = "0";
        e.cajas[static_cast<std::size_t>(i)] = t;
    }
    e.cuentas = grilla_.Filas();
    e.chkComoAsiento = ui->chkComoAsiento->isChecked();
    e.chkNRuc = ui->chkNRuc->isChecked();
    e.chkAuxiliares = ui->chkAuxiliares->isChecked();
    return e;
}

bool frmImportarHojaExcel::FilasCuentaCompletas() {
    const auto filas = grilla_.Filas();
    for (std::size_t k = 0; k < filas.size(); ++k) {
        const auto& f = filas[k];
        const bool cuenta = !f.CtaDebe.empty() || !f.CtaHaber.empty();
        const bool letras = !f.ColDebe.empty() || !f.ColHaber.empty();
        // A debit account with no amount letters gives true and false and stops the check here; a
        // row with both, or with neither, passes.
        if (cuenta == letras) continue;   // complete, or an empty row that gives no line
        // Selects the first incomplete row, so the user sees which one the message is about. The
        // scan ends there.
        ui->TDBGrid1->setBookmark(static_cast<int>(k));
        if (cuenta) app::MsgError("Digite la letra de la columna Excel asociada a la Cuenta.");
        else app::ShowStandardMessage(1);
        if (ui->TDBGrid1->isVisible()) ui->TDBGrid1->setFocus();
        return false;
    }
    return true;
}

void frmImportarHojaExcel::cmdConsistencia() {
    swArrastre = false;
    // An account row with an account and no amount column (or the reverse) would give no line.
    if (!FilasCuentaCompletas()) {
        ui->cmdStandard_0->setEnabled(false);
        return;
    }
    ResultadoVerificacion r;
    {
        common::RelojDeArena reloj;
        // Set before the controls are disabled, because losing the focus would otherwise start the
        // check of a box.
        ocupado_ = true;
        common::EnableControls(this, false);
        ui->ssDibujo->show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        try {
            r = VerificarlosDatos(c_, Estado());
        } catch (const std::exception& e) {
            // -2 means a failure tied to no field, so only the message is shown. -1 means no field
            // failed, and 0 or more is the number of the failed box, which gets the focus.
            r.campoFallido = -2;
            r.mensajeCampo = e.what();
        }
        ui->ssDibujo->hide();
        common::EnableControls(this, true);
        ocupado_ = false;
    }
    // The button is closed again once the controls are back, so the early return below leaves it
    // closed.
    ui->cmdStandard_0->setEnabled(false);
    if (r.campoFallido != -1) {
        app::MsgError(r.mensajeCampo);
        if (r.campoFallido >= 0 && Caja(r.campoFallido)->isVisible()) Caja(r.campoFallido)->setFocus();
        return;
    }
    // The header boxes take their padded values.
    if (ColumnasAsignadas[kTipo].empty() && !r.tipo.valor.empty()) ui->txtTipo->setText(QString::fromStdString(r.tipo.valor));
    if (ColumnasAsignadas[kNumero].empty() && !r.numero.valor.empty())
        ui->txtNumero->setText(QString::fromStdString(r.numero.valor));
    std::vector<std::string> entradas = r.errores;
    for (const auto& a : r.faltantes) entradas.push_back(TextoFaltante(a));
    if (!entradas.empty()) {
        frmErrores lista(this);
        ListarErrores(lista, entradas);
        ui::modalDialogs()(lista);
    } else {
        app::MsgInformation("Sin error...");
    }
    // Must stay last: setting the boxes above fires Invalidar, which would close the button again.
    ui->cmdStandard_0->setEnabled(!r.hayErrores());
}

void frmImportarHojaExcel::cmdImportar() {
    // The method can be called without a click, so it tests the button itself: enabled means that
    // the last check passed and nothing has changed since.
    if (!ui->cmdStandard_0->isEnabled()) return;
    ResultadoImportacion r;
    {
        common::RelojDeArena reloj;
        ocupado_ = true;
        common::EnableControls(this, false);
        ui->Flood->setValue(0);
        // The exception is turned into a result, so the controls are enabled again and ocupado_ is
        // reset on failure too.
        try {
            r = Importar(c_, Estado(), [this](double x) { MostrarAvance(x); });
        } catch (const std::exception& e) {
            r.completo = false;
            r.error = e.what();
        }
        common::EnableControls(this, true);
        ocupado_ = false;
    }
    if (r.completo) {
        app::MsgInformation(MensajeImportacion(r));
        accept();
        return;
    }
    // Nothing was written: the window stays as it was, to be checked again.
    ui->cmdStandard_0->setEnabled(false);
    std::vector<std::string> entradas = r.verificacion.errores;
    // An error text comes first. Without one, the listed errors are shown, and with an empty list
    // the message of the field that failed.
    if (!r.error.empty() || entradas.empty()) {
        app::MsgError(r.error.empty() ? r.verificacion.mensajeCampo : r.error);
    } else {
        frmErrores lista(this);
        ListarErrores(lista, entradas);
        ui::modalDialogs()(lista);
    }
}

// ------------------------------------------------------------------ drags and double clicks

bool frmImportarHojaExcel::eventFilter(QObject* o, QEvent* e) {
    // Pressing the left button on a heading starts the drag at once. Returning true keeps the
    // press from the header, which would otherwise begin its own selection or resizing.
    if (o == ui->fa->horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A new press ends any drag still marked as open.
        swArrastre = false;
        if (m->button() == Qt::LeftButton && HayHoja()) {
            const int s = ui->fa->horizontalHeader()->logicalIndexAt(m->position().toPoint());
            // Beyond the last heading logicalIndexAt gives -1, and the press goes on to the
            // header.
            if (s >= 0) {
                IniciarArrastre(s + 1);
                return true;
            }
        }
        return false;
    }
    for (int i = 0; i < kCampos; ++i) {
        if (o == Etiqueta(i) && e->type() == QEvent::MouseButtonDblClick) {
            QuitarColumna(i);
            return true;
        }
        if (o != Caja(i)) continue;
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (!d->mimeData()->hasFormat(QString::fromUtf8(kMimeColumna))) return false;
            // The data type alone is not enough: the drag must also have been started by
            // IniciarArrastre and not yet used up.
            if (swArrastre) d->acceptProposedAction();
            else d->ignore();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (!d->mimeData()->hasFormat(QString::fromUtf8(kMimeColumna))) return false;
            const int col = sheet::NumeroColumna(d->mimeData()->data(QString::fromUtf8(kMimeColumna)).toStdString());
            // The drop is accepted as an event before SoltarEnCampo judges the column; a refusal
            // is shown by that method and does not change the drag's result.
            d->acceptProposedAction();
            SoltarEnCampo(i, col);
            return true;
        }
        // Other events of a box, such as keys and focus, pass through to it untouched.
        return false;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vorlan::plugins
