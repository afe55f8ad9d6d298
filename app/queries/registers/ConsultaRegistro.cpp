/*
 * Runs the window that shows one month's sales or purchase register; a single class serves both,
 * and clase_ picks the titles, report names and configurator codes. The controls are read into a
 * filter, registro_ builds a work table from it, and the rows go into grilla_, which sorts, totals
 * and describes them for the grid widget. The name of the table last built is kept for the export.
 * A failed build leaves the grid and that name untouched. While the window is active in the main
 * window's MDI area it switches toolbar commands on, and closing it runs the unload once. The
 * closing functions register the two commands that open the windows.
 */
#include "registers/ConsultaRegistro.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "Mensajes.h"
#include "Plugins.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "clsCombo.h"
#include "common/BuscarenVista.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/SaltoVoucher.h"
#include "common/VentanaHija.h"
#include "common/clsStack.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "listgrid/Aperturas.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"
#include "shell/startup/Inicio.h"
#include "ui/messages.h"
#include "ui_ConsultaRegistro.h"

namespace vorlan::app {

namespace {

using db::Value;

// The register's cell colours, alignment and the bold white text of the total rows.
class DelegadoRegistro : public QStyledItemDelegate {
public:
    // Holds a reference to the window's grilla_, not a copy, so colours follow each load, sort and
    // total without a new delegate.
    DelegadoRegistro(const GrillaRegistro& g, QObject* parent) : QStyledItemDelegate(parent), g_(g) {}

protected:
    // The base call comes first because it fills the option from the model; run later, it could
    // overwrite the values set here.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        const QColor fondo = g_.Fondo(i.row(), i.column());
        // An invalid colour means the cell has none of its own, and the view's background stays.
        if (fondo.isValid()) o->backgroundBrush = fondo;
        o->displayAlignment = g_.Alineacion(i.column());
        if (g_.Destacada(i.row())) {
            o->font.setBold(true);
            o->palette.setColor(QPalette::Text, Qt::white);
        }
    }

private:
    const GrillaRegistro& g_;
};

// A query that gives no value counts as an empty month, the same as a count of zero.
bool mesSinLineas(shell::Sesion& s) {
    const auto n = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes));
    return !n || n->toInt() == 0;
}

std::string texto(const QString& q) { return q.toStdString(); }

} // namespace

// Order matters here: registro_ must exist before anything asks for its code or builds, and the
// check boxes are connected before their first state is set, so the handlers see it.
ConsultaRegistro::ConsultaRegistro(shell::Sesion& s, ClaseRegistro clase, Anfitrion* principal,
                                   shell::TablaVentanas* ventanas, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConsultaRegistro>()), s_(s), clase_(clase), principal_(principal),
      grilla_(clase) {
    ui->setupUi(this);
    const bool ventas = clase_ == ClaseRegistro::Ventas;
    setObjectName(ventas ? QStringLiteral("ConsultaRegistrodeVentas") : QStringLiteral("ConsultaRegistrodeCompras"));
    setWindowTitle(ventas ? QStringLiteral("Consulta Registro de Ventas") : QStringLiteral("Consulta Registro de Compras"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Bound to the constructor's scope, so it also ends when an exception leaves the constructor.
    CursorEspera espera(s_.PilaCursor[0].get());

    registro_ = std::make_unique<RegistroConsulta>(s_, clase_);
    mesVacio_ = mesSinLineas(s_);
    cargarListas();
    // The pointer is public; whoever replaces it must call EstadoConfigurador again, since the
    // button's state is worked out only there.
    RegistroConfigurador = &common::RegistroPlugins::Instancia();
    EstadoConfigurador();

    auto* g = ui->VSGrid1;
    g->setArray(grilla_.Arreglo());
    g->ApplyLayout(grilla_.Diseno());
    // The standard colours are switched off because DelegadoRegistro supplies the cell colours
    // from grilla_.
    g->modelo().setColoresEstandar(false);
    g->modelo().formatoTexto = [this](int c, const Value& v) { return grilla_.TextoValor(c, v); };
    g->setItemDelegate(new DelegadoRegistro(grilla_, g));
    g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(192, 192, 192); }"));
    g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    g->horizontalHeader()->setSortIndicatorShown(false);
    g->verticalHeader()->hide();
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // The area beyond the rows.
    QPalette p = g->palette();
    p.setColor(QPalette::Base, QColor(192, 192, 255));
    g->setPalette(p);
    connect(g, &grid::TDBGrid::DblClick, this, [this] { AbrirVoucher(ui->VSGrid1->Bookmark()); });
    // Sorts only while Check2 is ticked. A click on the column sorted last flips the direction;
    // another column starts ascending. With columnaOrden_ at -1, clicks on columns 3, 3, 5 and 3
    // give ascending, descending, ascending, ascending.
    connect(g, &grid::TDBGrid::HeadClick, this, [this](int c) {
        if (!ui->Check2->isChecked()) return;
        descendente_ = c == columnaOrden_ ? !descendente_ : false;
        columnaOrden_ = c;
        grilla_.OrdenarColumna(c, descendente_);
        ui->VSGrid1->horizontalHeader()->setSortIndicator(c, descendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
        // Cell spans and widths belong to the old row order, so the grid is shown anew after each
        // sort.
        mostrarGrilla();
    });
    // While the scroll box is dragged, the tip names the row at the top.
    connect(g->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int valor) {
        // The slider's value is used directly as a row number, which holds while the grid scrolls
        // by whole rows.
        QToolTip::showText(QCursor::pos(), grilla_.TipFila(valor), ui->VSGrid1);
    });
    connect(ui->Check1, &QCheckBox::toggled, this, [this](bool v) { agrupar(v); });
    connect(ui->Check2, &QCheckBox::toggled, this, [this](bool v) {
        ui->VSGrid1->horizontalHeader()->setSortIndicatorShown(v);
        // Forgets the sorted column, so the next header click starts ascending. The rows
        // themselves keep their order.
        columnaOrden_ = -1;
    });
    ui->Check1->setChecked(true);
    ui->Check2->setChecked(false);
    mostrarGrilla();
    // The national currency is the default; Filtro asks only whether opMoneda_1 is checked.
    ui->opMoneda_0->setChecked(true);
    connect(ui->cmdStandard, &QPushButton::clicked, this, [this] { cmdStandard_Click(); });
    connect(ui->cmdExcel, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(ui->cmdConfiguracion, &QPushButton::clicked, this, [this] { cmdConfiguracion_Click(); });

    marco_ = new queries::MarcoConsulta(*this, s_, principal_, ventanas);
    // Answers from the count taken when the window loaded, so lines added to the month later do
    // not change it.
    marco_->SinDatos = [this] { return mesVacio_; };
    marco_->Buscador = [this](const std::string& caption, const std::string& consulta) {
        return BuscarEnArchivo(s_, "Buscar en archivo de " + caption, "Busquedas.grx", "Auxiliares", consulta, "",
                               "Nombre", "Auxiliar", s_.ConexionesADO[shell::kConexionEmpresa].get());
    };
    marco_->ConectarRangos();
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // Qt also sends this signal with a null window when the last active one is
            // deactivated; that case falls to the second branch. A window already closing is not
            // activated again, and activa_ limits desactivar to once per activation.
            if (sub && sub->widget() == this) {
                if (!marco_->Cerrando()) activar();
            } else if (activa_) {
                desactivar();
            }
        });

    // One entry per open query window.
    if (s_.PilaCursor[2]) {
        s_.PilaCursor[2]->Push(Value(2));
        // Remembers that an entry was pushed, so the unload can be told whether this window has
        // one on the stack.
        enPila_ = true;
    }
    if (principal_) principal_->herramientas().setCaption("Status", "Listo...");
}

// The unload runs when the window closes (closeEvent); a window destroyed with the main window
// touches nothing of it.
ConsultaRegistro::~ConsultaRegistro() = default;

// Leaves every list without a choice, so a new window starts with no sub-journal and no document
// range.
void ConsultaRegistro::cargarListas() {
    const std::string grupos = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Gr]);
    const std::string documentos = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Do]);
    // Sets up one combo and hands its ownership to the caller. The sub-journal has no code box, so
    // it passes nullptr and skips that link.
    const auto binder = [this](QComboBox* combo, QLineEdit* codigo, int relleno) {
        auto b = std::make_unique<common::clsCombo>(this);
        b->Combo(combo);
        b->Formato(this);
        if (codigo) b->txtCode(codigo);
        b->ColBusqueda(1);
        b->ColRetorno(0);
        b->LngRelleno(relleno);
        b->BaseDatos(&s_.BaseEmpresa);
        return b;
    };
    comboSubDiario_ = binder(ui->cmbSubDiario, nullptr, 6);
    comboSubDiario_->sQL("SELECT Nombre, Codigo FROM " + grupos + " WHERE Prefijo = ?1 ORDER BY Nombre", {Value("SB")});
    comboSubDiario_->Refrescar();
    // Done after the list is filled. With no selection the text is blank, which Filtro reads as no
    // sub-journal.
    ui->cmbSubDiario->setCurrentIndex(-1);
    comboDocumento1_ = binder(ui->cmbDocumento1, ui->txtDocumentoInicial, 2);
    comboDocumento2_ = binder(ui->cmbDocumento2, ui->txtDocumentoFinal, 2);
    for (auto* b : {comboDocumento1_.get(), comboDocumento2_.get()}) {
        b->sQL("SELECT Nombre, Codigo FROM " + documentos + " ORDER BY Nombre");
        b->Refrescar();
        b->Combo()->setCurrentIndex(-1);
    }
    // Cleared last, so the range starts empty even if filling the linked combos wrote a code into
    // the boxes.
    ui->txtDocumentoInicial->clear();
    ui->txtDocumentoFinal->clear();
}

void ConsultaRegistro::EstadoConfigurador() {
    // A null registry disables the button just as an unregistered class does.
    ui->cmdConfiguracion->setEnabled(RegistroConfigurador && RegistroConfigurador->Registrado(kClaseCfgRegistros));
}

// Takes the texts as typed and checks nothing. A blank date and an impossible one both come back
// without a value, so cmdStandard_Click must examine the date boxes before calling this.
FiltroRegistro ConsultaRegistro::Filtro() const {
    FiltroRegistro f;
    f.auxiliarInicial = texto(ui->txtAuxiliarInicial->text());
    f.auxiliarFinal = texto(ui->txtAuxiliarFinal->text());
    const auto fecha = [](const QLineEdit* caja) -> std::optional<db::Date> {
        if (queries::FechaVacia(caja)) return std::nullopt;
        return queries::FechaDeCaja(caja);
    };
    f.fechaInicial = fecha(ui->txtFInicial);
    f.fechaFinal = fecha(ui->txtFFinal);
    f.documentoInicial = texto(ui->txtDocumentoInicial->text());
    f.documentoFinal = texto(ui->txtDocumentoFinal->text());
    // Blanks alone count as no choice, and subDiario then keeps its default.
    if (!ui->cmbSubDiario->currentText().trimmed().isEmpty())
        f.subDiario = common::clsCombo::CodigoCombo(ui->cmbSubDiario);
    f.extranjera = ui->opMoneda_1->isChecked();
    return f;
}

bool ConsultaRegistro::cmdStandard_Click() {
    // A date box holding no real date ("31/02/2024", "12/__/2024") is refused by name, never
    // left out of the ranges as if it were empty.
    for (const auto& [caja, nombre] : {std::pair{ui->txtFInicial, "Fecha Inicial"}, std::pair{ui->txtFFinal, "Fecha Final"}}) {
        if (queries::FechaVacia(caja) || queries::FechaDeCaja(caja)) continue;
        ShowStandardMessage(8, nombre);
        // The tab comes to the front before the focus is set, so the user sees the box that was
        // refused.
        ui->vsIndexTab1->setCurrentWidget(ui->tabFecha);
        caja->setFocus();
        return false;
    }
    // The results go into locals first. Both the build and the reading of its rows can throw, and
    // the members change only after both have succeeded.
    ResultadoRegistro r;
    std::vector<std::vector<Value>> filas;
    try {
        CursorEspera espera(s_.PilaCursor[0].get());
        r = registro_->Construir(Filtro());
        filas = registro_->Filas();
    } catch (const std::exception& e) {
        // The grid, the export and the find keep what the last build gave them.
        vorlan::ui::showMessage(e.what(), "Error", vorlan::ui::Icon::Critical);
        return false;
    }
    tablaMostrada_ = r.tabla;
    // A build with no rows leaves nothing of the previous one on screen.
    grilla_.Cargar(filas);
    // No rows is still a successful build: export and find are switched off, but the grid is
    // totalled, redrawn and true is returned.
    const bool hay = r.filas > 0;
    ui->cmdExcel->setEnabled(hay);
    if (principal_) principal_->herramientas().setEnabled("edBuscar", hay);
    TotalizarGrilla();
    return true;
}

// Restores the current cell by position, not by document: totals and sorting can put another
// document on that row. If the grid now has fewer rows, nothing is selected again. Only the old
// index's row and column numbers are used, because the rebind may have made the index itself
// stale. The sorted column is forgotten, as the totals set their own order.
void ConsultaRegistro::TotalizarGrilla() {
    auto* g = ui->VSGrid1;
    g->setUpdatesEnabled(false);
    const QModelIndex actual = g->currentIndex();
    grilla_.Totalizar();
    columnaOrden_ = -1;
    mostrarGrilla();
    if (actual.isValid() && actual.row() < grilla_.Filas())
        g->setCurrentIndex(g->model()->index(actual.row(), actual.column()));
    g->setUpdatesEnabled(true);
}

// The spans are made again after the rebind because they are tied to row numbers. Column 0 is left
// at its layout width. For the others the largest of three widths wins: a designed 60, a caption
// needing 75 and a value needing 90 give 90.
void ConsultaRegistro::mostrarGrilla() {
    auto* g = ui->VSGrid1;
    g->ReBind();
    agrupar(ui->Check1->isChecked());
    // The designed widths, widened where a caption or a shown value needs more.
    const grid::Diseno d = grilla_.Diseno();
    for (int c = 1; c < static_cast<int>(d.Columnas.size()); ++c)
        g->setColumnWidth(c, std::max({d.Columnas[static_cast<std::size_t>(c)].Width,
                                       g->horizontalHeader()->sectionSizeHint(c),
                                       static_cast<QAbstractItemView*>(g)->sizeHintForColumn(c)}));
}

// Walks the rows once, with inicio at the start of the current run, and goes one step past the end
// to close the last run. If rows 0 to 2 are documents of type "01" and row 3 is a total, the run
// closes at r = 3 and setSpan(0, 1, 3, 1) joins the three cells. A total row never joins a run,
// single rows get no span, and an empty grid skips the loop.
void ConsultaRegistro::agrupar(bool agrupar) {
    // Equal adjacent document types shown as one cell.
    auto* g = ui->VSGrid1;
    g->clearSpans();
    if (!agrupar) return;
    int inicio = 0;
    for (int r = 1; r <= grilla_.Filas(); ++r) {
        if (r < grilla_.Filas() && grilla_.Tipo(r) == TipoFila::Documento && grilla_.Tipo(inicio) == TipoFila::Documento &&
            grilla_.Texto(r, 1) == grilla_.Texto(inicio, 1))
            continue;
        if (r - inicio > 1) g->setSpan(inicio, 1, r - inicio, 1);
        inicio = r;
    }
}

void ConsultaRegistro::AbrirVoucher(int fila) {
    if (!principal_) return;
    const std::string clave = grilla_.ClaveVoucher(fila);
    // A row without a voucher key ignores the double click.
    if (clave.empty()) return;
    SaltarAlVoucher(s_, *principal_, clave, s_.MesProceso, PoliticaMes::Rechazar, this);
}

bool ConsultaRegistro::ValidarAuxiliar(QWidget* caja) { return marco_->ValidarFiltro(caja); }

// NombreMes is given the month less one: "03" becomes 2. std::stoi throws when MesProceso does not
// begin with a number.
std::string ConsultaRegistro::TituloExportacion() const {
    const bool ventas = clase_ == ClaseRegistro::Ventas;
    return std::string(ventas ? "Registro de Ventas Mes de : " : "Registro de Compras Mes de : ") +
           common::clsCadenas::NombreMes(std::stoi(s_.MesProceso) - 1) + " del " + s_.AnoProceso + " en Moneda " +
           (ui->opMoneda_0->isChecked() ? "Nacional" : "Extranjera");
}

bool ConsultaRegistro::Exportar(std::filesystem::path archivo) {
    // Refuses a second export while one is running, and any export before the first successful
    // build.
    if (exportando_ || tablaMostrada_.empty()) return false;
    // Puts the flag back on every way out, early returns and exceptions included.
    const QScopedValueRollback<bool> enCurso(exportando_, true);
    const bool ventas = clase_ == ClaseRegistro::Ventas;
    if (archivo.empty()) archivo = s_.CarpetaDatos / (ventas ? "RegistrodeVentas.Xls" : "RegistrodeCompras.Xls");
    plugins::clsViewWin visor;
    queries::PrepararVisor(visor, this, s_, ventas ? "RegistrodeVentasVista.rpt" : "RegistrodeComprasVista.rpt");
    if (!visor.OpencmdImprimir()) return false;
    // The report reads the table of the last successful build, so ranges edited since then do not
    // alter its rows.
    visor.Files("xCtb", tablaMostrada_);
    visor.Parameters1("CIA", Value(s_.NombreEmpresa), 4, 0);
    visor.Parameters1("NOMBRE", Value(TituloExportacion()), 4, 1);
    visor.Parameters1("RUC", Value(s_.RucEmpresa), 4, 2);
    return visor.cmdImprimiraFileExcel(archivo);
}

void ConsultaRegistro::cmdConfiguracion_Click() {
    // The flag stops a second click from starting the configurator again while it is still open.
    if (configurando_ || !RegistroConfigurador) return;
    const QScopedValueRollback<bool> enCurso(configurando_, true);
    common::SelectorPlugin selector;
    selector.tsCodigo = CodigoConfiguracion();
    selector.tsTipo = TipoConfiguracion();
    // Without a host window the session's main window owns the dialog.
    QWidget* dueno = principal_ ? static_cast<QWidget*>(principal_->ventana()) : s_.VentanaPrincipal;
    try {
        const auto r = common::EjecutarPlugin(*RegistroConfigurador, kClaseCfgRegistros,
                                              shell::ParametrosSesion(s_, dueno), selector);
        // Only these two results bring a message; the others end silently.
        if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
            MsgError("No está disponible el configurador de registros.");
    } catch (const std::exception& e) {
        MsgError(std::string("No se pudo configurar el registro: ") + e.what());
    }
}

// The qualifier is needed: inside the class the plain name would find this member, not the free
// function.
void ConsultaRegistro::cmdBuscar() { app::cmdBuscar(this, principal_ ? principal_->ventana() : s_.VentanaPrincipal); }

// Uses principal_ unchecked, as desactivar does for purchases. Both are called only from the
// activation handler, which is connected only when principal_ is set.
void ConsultaRegistro::activar() {
    activa_ = true;
    auto& h = principal_->herramientas();
    h.setEnabled("prImprimir", true);
    h.setEnabled("edSeleccionar", true);
}

void ConsultaRegistro::desactivar() {
    activa_ = false;
    if (clase_ == ClaseRegistro::Compras) {
        auto& h = principal_->herramientas();
        h.setEnabled("prImprimir", false);
        h.setEnabled("edSeleccionar", false);
    }
}

void ConsultaRegistro::descargar() {
    if (descargada_) return;
    // Set before the work starts, so a repeated or nested call does nothing. Clearing activa_
    // keeps a later activation signal from running desactivar after the unload.
    descargada_ = true;
    activa_ = false;
    queries::DescargarVentanaRegistro(s_, principal_ ? &principal_->herramientas() : nullptr, enPila_, this);
}

void ConsultaRegistro::closeEvent(QCloseEvent* e) {
    // Runs before the event is accepted, because WA_DeleteOnClose then deletes the window.
    descargar();
    e->accept();
}

// Both registers share one class, so an open window is recognised by its object name as well. The
// names here must match those the constructor sets, or each call would open another window.
ConsultaRegistro* AbrirConsultaRegistro(shell::Sesion& s, Anfitrion& principal, shell::TablaVentanas* ventanas,
                                        ClaseRegistro clase) {
    const QString nombre = clase == ClaseRegistro::Ventas ? QStringLiteral("ConsultaRegistrodeVentas")
                                                          : QStringLiteral("ConsultaRegistrodeCompras");
    return static_cast<ConsultaRegistro*>(AbrirVentanaHija(
        principal, [&](QWidget* w) { return qobject_cast<ConsultaRegistro*>(w) && w->objectName() == nombre; },
        [&] { return new ConsultaRegistro(s, clase, &principal, ventanas); }, "No se pudo abrir la consulta del registro: "));
}

// The commands keep references to the host and the session and the raw ventanas pointer, so all
// three must outlive them.
void RegistrarVentanasRegistro(Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* ventanas) {
    p.registrarComando("ConsultaRegVentas", [&p, &s, ventanas] { AbrirConsultaRegistro(s, p, ventanas, ClaseRegistro::Ventas); });
    p.registrarComando("ConsultaRegCompras", [&p, &s, ventanas] { AbrirConsultaRegistro(s, p, ventanas, ClaseRegistro::Compras); });
    // The commands of the active window that name these windows (find, print).
    for (const char* v : {"ConsultaRegistrodeVentas", "ConsultaRegistrodeCompras"}) p.registrarNombreVentana(v);
}

void RegistrarConsultasRegistro() {
    // Only queues the registration, so this must run before the shell goes through its list. The
    // commands then hold a pointer into e, which has to live as long as they do.
    shell::registrosComandos().push_back([](Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        RegistrarVentanasRegistro(p, s, &e.tablaVentanas);
    });
}

} // namespace vorlan::app
