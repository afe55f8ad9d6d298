/*
 * Shows one electronic book in two linked grids, the lines of the book and the register of its
 * documents, and offers to write, load, print and configure it. The constructor builds the book
 * only if the month has lines and the frame's check passes; otherwise libro_ stays null, which the
 * methods test before using it. PrepararReporte rebuilds the data and SortAndShow orders the
 * register, in that order. The grids find each other's rows by the number in column 0, because
 * their positions may differ. A MiembroPLE entry supplies what varies between books, and the
 * functions at the end register one command per entry.
 */
#include "ebooks/VentanaLibroPLE.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <cmath>
#include <limits>

#include "Mensajes.h"
#include "Plugins.h"
#include "clsStack.h"
#include "common/BuscarenVista.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/SaltoVoucher.h"
#include "common/VentanaHija.h"
#include "db/text.h"
#include "ebooks/DirectorioPLE.h"
#include "ebooks/RegistroAnterior.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "ple/EstructurasPLE.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "ui/messages.h"
#include "ui_VentanaLibroPLE.h"

namespace vorlan::ebooks {

namespace {

using db::Value;

constexpr const char* kClaseCfgRegistros = "ZQ0CFGRE.CfgRegistros";
const QColor kAzul(176, 196, 222), kVerde(200, 255, 200), kTotal(64, 64, 64);

// The number a row carries in column 0 ("000012", 12); -1 when none.
std::int64_t numeroDe(const Value& v) {
    const std::string t = db::text::trim(v.toText());
    if (t.empty()) return -1;
    try {
        std::size_t usados = 0;
        const long long n = std::stoll(t, &usados);
        // The whole text has to be a number: "12A" is read as 12 with one character left over and
        // gives -1.
        return usados == t.size() ? n : -1;
    } catch (const std::exception&) {
        // stoll throws when there are no digits or the value does not fit; both count as no
        // number.
        return -1;
    }
}

// The register grid's colours, centred columns, the total row and the bold marks.
class DelegadoVista : public QStyledItemDelegate {
public:
    DelegadoVista(const VentanaLibroPLE& w, QObject* parent) : QStyledItemDelegate(parent), w_(w) {}

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        // The cast is needed because libro() is called on a reference held as const; nothing is
        // changed through it.
        auto& self = const_cast<VentanaLibroPLE&>(w_);
        const std::int64_t filas = self.libro() ? self.libro()->Filas() : 0;
        const MiembroPLE& m = w_.miembro();
        // Rows from the document count on are the total row. Without a book the count is 0.
        if (i.row() >= filas) {
            o->backgroundBrush = kTotal;
            o->palette.setColor(QPalette::Text, Qt::white);
            o->font.setBold(true);
        } else if (i.column() == 2) {
            o->backgroundBrush = kAzul;
        } else if (i.column() == m.columnaVerde || (m.clase == ClaseLibro::Diario51 && i.column() == 19)) {
            // The 5.1 journal has column 19 in this colour besides the one its member names.
            o->backgroundBrush = kVerde;
        } else {
            o->backgroundBrush = QColor(Qt::white);
        }
        // The marks are pairs of row and column of the grid, kept by SeguirArreglo and emptied on
        // each rebuild.
        if (w_.Marcadas().count({i.row(), i.column()})) o->font.setBold(true);
        const auto* g = qobject_cast<const grid::TDBGrid*>(parent());
        // The grid is the delegate's parent; a column whose mask is "C" is centred.
        if (g && g->EditMask(i.column()) == "C") o->displayAlignment = Qt::AlignCenter;
    }

private:
    const VentanaLibroPLE& w_;
};

// A missing table, no answer and a count of 0 all mean an empty month. The table is checked first,
// since counting in a missing one would fail.
bool mesSinLineas(shell::Sesion& s) {
    if (!s.BaseEmpresa.hasTable(s.ArchivoTrMes)) return true;
    const auto n = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes));
    return !n || n->toInt() == 0;
}

} // namespace

// Prepares the controls first, then the frame, and the book last. When the month is empty or the
// check stops the load, prepararGrillas is not run either, so the buttons stay unconnected.
VentanaLibroPLE::VentanaLibroPLE(shell::Sesion& s, ClaseLibro clase, app::Anfitrion* principal,
                                 shell::TablaVentanas* ventanas, QSettings* settings, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::VentanaLibroPLE>()), s_(s), m_(Miembro(clase)), principal_(principal),
      settings_(settings) {
    ui->setupUi(this);
    setObjectName(QString::fromLatin1(m_.ventana));
    setWindowTitle(QString::fromUtf8(m_.titulo));
    setAttribute(Qt::WA_DeleteOnClose);
    ui->lblArchivo->setText(QString::fromUtf8(m_.tituloArreglo));
    if (m_.anterior) {
        ui->cmdExcel->setText(QStringLiteral("A&nterior"));
        ui->cmdExcel->setToolTip(m_.clase == ClaseLibro::Compras81 ? QStringLiteral("Registro de Compras de mes anterior")
                                                                   : QStringLiteral("Registro de Ventas de Mes Anterior"));
    }
    // A book without a configuration code has nothing to configure, so the button is hidden.
    ui->cmdConfiguracion->setVisible(*m_.codigoConfiguracion != '\0');
    ui->Flood->setVisible(false);
    // Stays disabled until a build gives rows.
    ui->cmdExcel->setEnabled(false);
    ui->txtColumna->setMaximum(m_.limiteColumna);
    RegistroConfigurador = &common::RegistroPlugins::Instancia();

    marco_ = new queries::MarcoConsulta(*this, s_, principal_, ventanas);
    // The value is read when the frame asks, not now; mesVacio_ is set below, before
    // VerificarAlCargar is called.
    marco_->SinDatos = [this] { return mesVacio_; };
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this) {
                // A window that is already closing may still be activated and must not rebuild its
                // report then.
                if (!marco_->Cerrando()) activar();
            } else if (principal_) {
                // Another child window, or none at all, is now active, so these two tools are
                // switched off; activar switches them on again.
                principal_->herramientas().setEnabled("prImprimir", false);
                principal_->herramientas().setEnabled("edSeleccionar", false);
            }
        });

    mesVacio_ = mesSinLineas(s_);
    if (!mesVacio_ && marco_->VerificarAlCargar() < 1) {
        app::CursorEspera espera(s_.PilaCursor[0].get());
        // A book that cannot be made leaves no entry on the stack of open windows.
        libro_ = std::make_unique<LibroElectronico>(s_, clase, common::RegistroPlugins::Instancia(), this);
        if (s_.PilaCursor[2]) {
            s_.PilaCursor[2]->Push(Value(5));
            // Remembers that this window pushed an entry, which descargar passes on when the
            // window unloads.
            enPila_ = true;
        }
        // The frame drops the work tables when the window unloads.
        marco_->TablasTrabajo = {libro_->cfFile()};
        if (!libro_->cfFileResumen().empty()) marco_->TablasTrabajo.push_back(libro_->cfFileResumen());
        // The grids need their layout and delegate before the first report is shown in them.
        prepararGrillas();
        if (PrepararReporte(false)) SortAndShow();
    }
    if (principal_) principal_->herramientas().setCaption("Status", "Listo...");
}

VentanaLibroPLE::~VentanaLibroPLE() = default;

// Needs the book, and is called once, since each call would connect every signal again.
void VentanaLibroPLE::prepararGrillas() {
    // The lines grid: "Fila", then one column per field of the book.
    grid::Diseno lineas{"Default", {}};
    lineas.Columnas.push_back({"", "Fila", 60, "", "", true});
    // Column 0 is "Fila", so the index of a grid column equals the number of its field, counted
    // from 1.
    for (int c = 1; c <= libro_->libro().CantidadCampos(); ++c) {
        const bool derecha = std::find(m_.derecha.begin(), m_.derecha.end(), c) != m_.derecha.end();
        lineas.Columnas.push_back({"", std::to_string(c), 70, derecha ? "#" : "", "", true});
    }
    auto* g1 = ui->TDBGrid1;
    g1->setArray(libro_->aLibro);
    g1->ApplyLayout(lineas);
    // Read-only until the edit button is pressed.
    g1->setAllowUpdate(false);
    g1->verticalHeader()->hide();
    connect(g1, &grid::TDBGrid::Click, this, [this] { SeguirArreglo(); });
    // Both signals are needed: moving with the keyboard changes the current cell without a click,
    // and a click on the cell that is already current does not change it.
    connect(g1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { SeguirArreglo(); });
    connect(g1, &grid::TDBGrid::AfterColUpdate, this, [this](int) {
        // The means-of-payment column shows its edited value in the register at once.
        const int fila = ui->TDBGrid1->Bookmark();
        const grid::XArrayDB& a = *libro_->aLibro;
        // A negative columnaEspejo means the book has no such column. The handler does not look at
        // which column was edited; copying an unchanged value does no harm.
        if (m_.columnaEspejo < 0 || fila < 0 || fila >= a.Count(1) || m_.columnaEspejo >= a.Count(2)) return;
        // The register may be sorted in another order, so its row is found by number and not by
        // position.
        const int r = filaDeVista(numeroDe(a.Value(fila, 0)));
        if (r < 0 || m_.columnaEspejo >= libro_->vista->Count(2)) return;
        libro_->vista->SetValue(r, m_.columnaEspejo, Value(a.Value(fila, m_.columnaEspejo).toText()));
        ui->VSGrid1->RefreshRow(r);
    });

    grid::Diseno vista = grid::CargarDiseno(s_.CarpetaInstalacion / "Layout Files" / kArchivoDisenoPLE, m_.disenoVista);
    for (auto& c : vista.Columnas) {
        QString t = QString::fromStdString(c.Caption);
        // Turns the backslash and "n" of the layout file into real line breaks.
        t.replace(QLatin1String("\\n"), QLatin1String("\n"));
        c.Caption = t.toStdString();
    }
    auto* g = ui->VSGrid1;
    g->setArray(libro_->vista);
    g->ApplyLayout(vista);
    // The model's standard colours are turned off because the delegate paints each row itself.
    g->modelo().setColoresEstandar(false);
    g->setItemDelegate(new DelegadoVista(*this, g));
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(192, 192, 192); }"));
    g->horizontalHeader()->setSortIndicatorShown(false);
    QPalette p = g->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 255));
    g->setPalette(p);
    connect(g, &grid::TDBGrid::Click, this, [this] { SeguirRegistro(); });
    connect(g, &grid::TDBGrid::DblClick, this, [this] { AbrirVoucher(ui->VSGrid1->Bookmark()); });
    // This signal comes only while the slider is being dragged. Its value is used as a row index,
    // which relies on the grid scrolling row by row.
    connect(g->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int valor) {
        QToolTip::showText(QCursor::pos(), TipFila(valor), ui->VSGrid1);
    });

    connect(ui->cmdStandard, &QPushButton::clicked, this, [this] { cmdStandard_Click(); });
    connect(ui->cmdLoad, &QPushButton::clicked, this, [this] { cmdLoad_Click(); });
    connect(ui->cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(ui->cmdConfiguracion, &QPushButton::clicked, this, [this] { cmdConfiguracion_Click(); });
    connect(ui->sscmdEditar, &QPushButton::toggled, this, [this](bool v) { sscmdEditar_Click(v); });
    connect(ui->txtFila, &QSpinBox::valueChanged, this, [this] {
        IrACelda();
        // For the 8.1 register the focus returns to the row box, so the next number can be typed
        // at once.
        if (m_.clase == ClaseLibro::Compras81) ui->txtFila->setFocus();
    });
    connect(ui->txtColumna, &QSpinBox::valueChanged, this, [this] { IrACelda(); });
}

// Gives both grids the book's current arrays again, since a build may have replaced them. The
// caller must have checked that there is a book.
void VentanaLibroPLE::mostrar() {
    ui->TDBGrid1->setArray(libro_->aLibro);
    ui->TDBGrid1->ReBind();
    ui->TDBGrid1->AjustarAnchos();
    ui->VSGrid1->setArray(libro_->vista);
    ui->VSGrid1->ReBind();
    ui->VSGrid1->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    // The marks are positions, and after a rebuild the same position may hold another document.
    marcadas_.clear();
}

// Answers whether the build ran, not whether it found rows: a build with 0 documents is still
// true. Callers sort only on true.
bool VentanaLibroPLE::PrepararReporte(bool anterior) {
    if (!libro_) return false;
    std::int64_t n = 0;
    try {
        app::CursorEspera espera(s_.PilaCursor[0].get());
        n = libro_->PrepararReporte(anterior);
    } catch (const std::exception& e) {
        // The grids and the buttons keep what the last build gave them.
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return false;
    }
    // The 64-bit count is cut to what the spin box can hold. With no rows the box keeps its
    // earlier maximum.
    if (n > 0) ui->txtFila->setMaximum(static_cast<int>(std::min<std::int64_t>(n, std::numeric_limits<int>::max())));
    mostrar();
    ui->cmdExcel->setEnabled(n > 0);
    if (principal_) principal_->herramientas().setEnabled("edBuscar", n > 0);
    return true;
}

void VentanaLibroPLE::SortAndShow() {
    if (!libro_) return;
    // Painting is held back so that the grid does not show rows in the middle of the sort.
    ui->VSGrid1->setUpdatesEnabled(false);
    libro_->SortAndShow();
    ui->VSGrid1->ReBind();
    ui->VSGrid1->setUpdatesEnabled(true);
}

int VentanaLibroPLE::filaDeVista(std::int64_t numero) const {
    // Refusing negative numbers matters: numeroDe gives -1 for a row without a number, and two
    // such rows would otherwise match each other.
    if (numero < 0 || !libro_) return -1;
    const grid::XArrayDB& v = *libro_->vista;
    // Stops at the document count, so the total row is never an answer.
    for (std::int32_t r = 0; r < v.Count(1) && r < libro_->Filas(); ++r)
        if (numeroDe(v.Value(r, 0)) == numero) return r;
    return -1;
}

// The counterpart of filaDeVista for the lines grid. A number without a line gives -1, which
// callers take as a reason to do nothing.
int VentanaLibroPLE::filaDeLibro(std::int64_t numero) const {
    if (numero < 0 || !libro_) return -1;
    const grid::XArrayDB& a = *libro_->aLibro;
    for (std::int32_t r = 0; r < a.Count(1); ++r)
        if (a.Count(2) > 0 && numeroDe(a.Value(r, 0)) == numero) return r;
    return -1;
}

// Brings the register to the document of the current line, without changing anything when that
// line has no document in the register.
void VentanaLibroPLE::SeguirArreglo() {
    if (!libro_) return;
    const QModelIndex i = ui->TDBGrid1->currentIndex();
    if (!i.isValid() || i.row() >= libro_->aLibro->Count(1)) return;
    const int r = filaDeVista(numeroDe(libro_->aLibro->Value(i.row(), 0)));
    if (r < 0) return;
    auto* g = ui->VSGrid1;
    // The lines grid may have more columns than the register: from column 30 with a register of
    // 25, the last one, 24, is taken.
    const int c = std::min(i.column(), g->model()->columnCount() - 1);
    // One register cell in bold: the one of the lines grid's current cell.
    marcadas_.clear();
    marcadas_.insert({r, c});
    // Keeps the selection change from reaching its listeners. The view does not hear of it either,
    // so scrolling and repainting are done by hand below.
    const QSignalBlocker bloqueo(g->selectionModel());
    g->setCurrentIndex(g->model()->index(r, c));
    g->scrollTo(g->model()->index(r, c), QAbstractItemView::PositionAtTop);
    g->viewport()->update();
}

void VentanaLibroPLE::SeguirRegistro() {
    if (!libro_) return;
    const QModelIndex i = ui->VSGrid1->currentIndex();
    // A click on the total row leads nowhere.
    if (!i.isValid() || i.row() >= libro_->Filas()) return;
    const int k = filaDeLibro(numeroDe(libro_->vista->Value(i.row(), 0)));
    if (k < 0) return;
    auto* g = ui->TDBGrid1;
    const int c = std::min(i.column(), g->model()->columnCount() - 1);
    // No blocking here: the change of cell runs SeguirArreglo, which marks the register cell. It
    // does not come back, as this method answers clicks only.
    g->setCurrentIndex(g->model()->index(k, c));
}

// Row and column come from the two spin boxes. The row is the number carried by a line, not its
// position in the grid.
void VentanaLibroPLE::IrACelda() {
    const int fila = ui->txtFila->value(), columna = ui->txtColumna->value();
    if (!libro_ || fila <= 0 || columna <= 0 || columna > m_.limiteColumna) return;
    const int k = filaDeLibro(fila);
    if (k < 0) return;
    auto* g = ui->TDBGrid1;
    if (columna >= g->model()->columnCount()) return;
    g->setCurrentIndex(g->model()->index(k, columna));
    // Called directly because setting a cell that is already current sends no signal.
    SeguirArreglo();
}

void VentanaLibroPLE::sscmdEditar_Click(bool abajo) {
    // Rows are never added or deleted; only cells change.
    ui->TDBGrid1->setAllowUpdate(abajo);
}

QString VentanaLibroPLE::TipFila(int fila) const {
    // Columns 2 and 3 are read, so at least 4 are needed. An empty text makes Qt hide the tip.
    if (!libro_ || fila < 0 || fila >= libro_->vista->Count(1) || libro_->vista->Count(2) < 4) return {};
    return QStringLiteral(" Voucher:") + QString::fromStdString(libro_->vista->Value(fila, 3).toText()) +
           QStringLiteral(" Número: ") + QString::fromStdString(libro_->vista->Value(fila, 2).toText());
}

void VentanaLibroPLE::MostrarFlood(bool visible) { ui->Flood->setVisible(visible); }

void VentanaLibroPLE::ShowFlood(double porcentaje) {
    // Halves go to the even neighbour.
    const int p = static_cast<int>(std::clamp(std::nearbyint(porcentaje), 0.0, 100.0));
    ui->Flood->setValue(p);
    ui->Flood->setFormat(QString::number(p) + QStringLiteral("%"));
    // Lets the bar repaint during long work on this thread. Other waiting events run as well, so a
    // caller has to expect them between two steps.
    QCoreApplication::processEvents();
}

// Asks for the folder and writes the book there. False means no book, a cancelled question or a
// failure, which has been shown.
bool VentanaLibroPLE::cmdStandard_Click() {
    if (!libro_) return false;
    QWidget* dueno = principal_ ? static_cast<QWidget*>(principal_->ventana()) : this;
    // Made at the first use and kept, so later clicks work with the same object.
    if (!directorio_) directorio_ = std::make_unique<DirectorioPLE>(s_.RucEmpresa, s_.CarpetaDatos, settings_, dueno);
    if (!directorio_->Preguntar()) return false;
    const std::string carpeta = directorio_->CarpetaPLE();
    const int solo9 = directorio_->SoloCorrecciones() == "1" ? 1 : 0;
    LibroElectronico::Archivo a;
    try {
        app::CursorEspera espera(s_.PilaCursor[0].get());
        a = libro_->Generar(carpeta, solo9);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return false;
    }
    // Outside the try block, so the wait cursor is gone before the notice appears.
    AvisarLibroGenerado(settings_, carpeta, a.lineas, a.sinEquivalente);
    return true;
}

bool VentanaLibroPLE::cmdLoad_Click() {
    if (!libro_) return false;
    // The name this window writes, and the files of the company, period and book whatever their lines.
    const std::string nombre = NombreArchivoLibro(s_, m_, 1);
    // The first 27 characters are kept and the star stands for the rest, so files that differ only
    // in their ending are offered too.
    const std::string patron = nombre.substr(0, 27) + "*";
    ui::FileChoice c;
    c.title = nombre;
    c.startFolder = LeerCarpetaPLE(settings_, s_.CarpetaDatos.string());
    // Both spellings of the extension are listed, since name matching may depend on case.
    c.filter = "Archivos de texto Txt (" + patron + ".TXT " + patron + ".txt)";
    const auto elegido = ui::messages().choose(c);
    if (!elegido) return false;
    std::int64_t n = 0;
    try {
        n = libro_->Cargar(*elegido);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return false;
    }
    // An empty file is still a finished load: the grid is refreshed and the answer is true.
    if (n < 1) ui::showMessage("Proceso Completo. Archivo vacio.", "Vorlan 2", ui::Icon::Information);
    else
        ui::showMessage("Proceso Completo. Carga de Archivo con " + std::to_string(n) + " Registros.", "Vorlan 2",
                        ui::Icon::Information);
    // Only the lines grid is refreshed; the register keeps the documents of the last build.
    ui->TDBGrid1->setArray(libro_->aLibro);
    ui->TDBGrid1->ReBind();
    ui->TDBGrid1->AjustarAnchos();
    // Tells activar to leave the loaded lines alone once; a pending refresh would otherwise
    // rebuild the report over them.
    swArchivoCargado_ = true;
    return true;
}

void VentanaLibroPLE::cmdExcel_Click() {
    if (!libro_) return;
    // The button has two uses: books with an earlier-period window open it, and the others print
    // the register.
    if (m_.anterior) {
        AbrirAnterior(s_, *this, principal_ ? static_cast<QWidget*>(principal_->ventana()) : nullptr);
        return;
    }
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(QString::fromUtf8(m_.documentoImpresion));
    impresora.setPageMargins(QMarginsF(0, 10, 0, 10), QPageLayout::Millimeter);
    QPrintDialog dialogo(&impresora, this);
    ui::modalDialogs()(dialogo);
    if (dialogo.result() != QDialog::Accepted) return;
    // The register grid as shown, page after page.
    QPainter p;
    if (!p.begin(&impresora)) {
        app::MsgError("No se pudo imprimir el registro.");
        return;
    }
    auto* g = ui->VSGrid1;
    const QRect pagina = impresora.pageLayout().paintRectPixels(impresora.resolution());
    const int alto = g->horizontalHeader()->height() + g->rowHeight(0) * (g->model()->rowCount() + 1);
    const int ancho = g->horizontalHeader()->length() + 4;
    const double escala = std::min(1.0, static_cast<double>(pagina.width()) / ancho) *
                          static_cast<double>(impresora.resolution()) / 96.0;
    // At least 1, so that the loop below always moves forward.
    const int porPagina = std::max(1, static_cast<int>(pagina.height() / escala));
    for (int y = 0; y < alto; y += porPagina) {
        // The page is opened before each band except the first, so no blank page is left at the
        // end.
        if (y > 0) impresora.newPage();
        // Without save and restore the scale would multiply from page to page.
        p.save();
        p.scale(escala, escala);
        g->render(&p, QPoint(0, -y), QRegion(0, y, ancho, porPagina));
        p.restore();
    }
    p.end();
}

void VentanaLibroPLE::cmdConfiguracion_Click() {
    if (!RegistroConfigurador || *m_.codigoConfiguracion == '\0') return;
    common::SelectorPlugin selector;
    selector.tsCodigo = m_.codigoConfiguracion;
    selector.tsTipo = m_.tipoConfiguracion;
    QWidget* dueno = principal_ ? static_cast<QWidget*>(principal_->ventana()) : s_.VentanaPrincipal;
    try {
        const auto r = common::EjecutarPlugin(*RegistroConfigurador, kClaseCfgRegistros,
                                              shell::ParametrosSesion(s_, dueno), selector);
        // These two results mean that the plugin cannot be used; any other one ends without a
        // message.
        if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
            app::MsgError("No está disponible el configurador de registros.");
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo configurar el registro: ") + e.what());
    }
}

void VentanaLibroPLE::AbrirVoucher(int fila) {
    // Accepts document rows only; the total row and a grid without a current row are left out.
    if (!libro_ || fila < 0 || fila >= libro_->Filas() || fila >= libro_->vista->Count(1)) return;
    const std::string clave = db::text::trim(libro_->vista->Value(fila, 2).toText());
    if (clave.empty()) return;
    if (m_.controlPeriodo) {
        const std::string periodo = libro_->vista->Value(fila, 1).toText();
        // The month is in characters 5 and 6: "20240300" gives 3, which passes when MesProceso is
        // "04", as 4 - 1 = 3. A shorter text gives -1.
        const int mes = periodo.size() >= 6 ? std::atoi(periodo.substr(4, 2).c_str()) : -1;
        if (mes != std::stoi(s_.MesProceso) - 1) {
            app::MsgInformation("Documento no está en este periodo. No se puede consultar directamente.");
            return;
        }
    }
    // The jump needs the host window; without one nothing happens.
    if (principal_) app::SaltarAlVoucher(s_, *principal_, clave, s_.MesProceso, app::PoliticaMes::Rechazar, this);
}

void VentanaLibroPLE::cmdBuscar() { app::cmdBuscar(this, principal_ ? principal_->ventana() : s_.VentanaPrincipal); }

RegistroAnterior* VentanaLibroPLE::Anterior() const {
    RegistroAnterior* a = m_.anterior ? VentanaAnterior(m_.clase == ClaseLibro::Ventas141) : nullptr;
    // There is one window per kind in the whole program, so it counts only when it serves this
    // register window.
    return a && &a->Formato() == this ? a : nullptr;
}

void VentanaLibroPLE::activar() {
    if (swArchivoCargado_) {
        // The activation after a load leaves the loaded lines on screen.
        swArchivoCargado_ = false;
        return;
    }
    if (!principal_) return;
    auto& h = principal_->herramientas();
    h.setEnabled("prImprimir", true);
    h.setEnabled("edSeleccionar", true);
    // Taken by reference, so setting it to 0 further down clears the session's own flag and the
    // next activation does not rebuild again. Without a book it stays set.
    auto& bandera = s_.TablasModificadas[5][static_cast<std::size_t>(shell::ColumnaRefresco(5))];
    if (bandera != 0 && libro_) {
        if (PrepararReporte(false)) SortAndShow();
        bandera = 0;
    }
}

void VentanaLibroPLE::descargar() {
    if (descargada_) return;
    // Set before the work starts, so a second call on the way finds it done.
    descargada_ = true;
    queries::DescargarVentanaRegistro(s_, principal_ ? &principal_->herramientas() : nullptr, enPila_, this);
    // The earlier-period window holds a reference to this one and must not stay open after it.
    if (auto* a = Anterior()) a->close();
}

void VentanaLibroPLE::closeEvent(QCloseEvent* e) {
    descargar();
    e->accept();
}

VentanaLibroPLE* AbrirVentanaLibro(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas,
                                   QSettings* settings, ClaseLibro clase) {
    const MiembroPLE& m = Miembro(clase);
    const QString nombre = QString::fromLatin1(m.ventana);
    // The cast holds because the test accepts, and the factory creates, this class only. All books
    // share the class, so the object name set by the constructor tells them apart.
    return static_cast<VentanaLibroPLE*>(app::AbrirVentanaHija(
        principal, [&](QWidget* w) { return qobject_cast<VentanaLibroPLE*>(w) && w->objectName() == nombre; },
        [&] { return new VentanaLibroPLE(s, clase, &principal, ventanas, settings); },
        "No se pudo abrir el libro electrónico: "));
}

void RegistrarVentanasLibros(app::Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* ventanas, QSettings* settings) {
    for (const MiembroPLE& m : MiembrosPLE()) {
        // Copied so that the command keeps its own value. The command runs later, so the host and
        // the session, held by reference, must still exist then.
        const ClaseLibro clase = m.clase;
        p.registrarComando(m.comando, [&p, &s, ventanas, settings, clase] {
            AbrirVentanaLibro(s, p, ventanas, settings, clase);
        });
    }
}

// Only adds a step to the list of command registrations; the windows are registered when that step
// is run with a host, a session and an environment.
void RegistrarLibrosElectronicos() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        RegistrarVentanasLibros(p, s, &e.tablaVentanas, e.settings);
    });
}

} // namespace vorlan::ebooks
