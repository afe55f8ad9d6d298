/*
 * Builds and previews the current-account statement for one of two views, by auxiliary or by
 * account. The constructor creates the EstadoCuenta engine and the shared MarcoConsulta, then
 * cargar fills the lists and default ranges. Entering the preview tab runs GenerarEstadoCuenta,
 * which snapshots the controls and fills the work table, and then VerEstadoCuenta, which hands
 * that table to a new viewer. The report is set up from the snapshot in construido_, not from the
 * controls, so a later redraw matches the data built. The flags construyendo_ and
 * mostrandoReporte_ stop these steps from being entered again while events are processed inside
 * them.
 */
#include "estado/ConsultaEstadodeCuenta.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <tuple>

#include "Mensajes.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "clsCombo.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/VentanaHija.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "report/visor.h"
#include "session/Sesion.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Inicio.h"
#include "ui_ConsultaEstadodeCuenta.h"

namespace vorlan::queries {

namespace {

using common::clsCadenas;
using V = EstadoCuenta::Vista;

// Used as the first index of DerechosUsuario; column 4 of the row must be 1 for the print tool to
// be enabled.
constexpr int kOpcionAuxiliar = 59, kOpcionCuenta = 58;   // rows of the user's rights

// Becomes the window's object name and has to equal the names given to registrarNombreVentana in
// RegistrarComandosEstadoCuenta.
const char* nombreVentana(V v) {
    return v == V::PorAuxiliar ? "ConsultaEstadodeCuentaxAuxiliar" : "ConsultaEstadodeCuentaxCuenta";
}

std::string texto(const QString& q) { return q.toStdString(); }

} // namespace

// The list manager as the main window's grid commands reach it.
class ConsultaEstadodeCuenta::ReceptorGestor : public app::ReceptorComandos {
public:
    // Keeps a reference only: the window declares gestor_ before receptorGestor_, so the receiver
    // is destroyed first and never outlives the manager.
    explicit ReceptorGestor(app::clsTDBGridOLE6& g) : g_(g) {}
    bool EjecutarMiembro(std::string_view miembro) override {
        if (miembro != "cmdGridDefault") return false;
        g_.cmdGridDefault();
        return true;
    }

private:
    app::clsTDBGridOLE6& g_;
};

ConsultaEstadodeCuenta::ConsultaEstadodeCuenta(shell::Sesion& s, app::Anfitrion* principal,
                                               shell::TablaVentanas* ventanas, V vista, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConsultaEstadodeCuenta>()), s_(s), principal_(principal),
      vista_(vista) {
    ui->setupUi(this);
    setObjectName(QString::fromLatin1(nombreVentana(vista)));
    // Closing deletes the window, so a pointer obtained from AbrirEstadodeCuenta is valid only
    // while the window stays open.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("View"));
    if (vista == V::PorCuenta) {
        setWindowTitle(QStringLiteral("Estado de Cuenta por Cuenta"));
        ui->frmMensaje->setTitle(QStringLiteral("Preliminar de Estados de Cuenta por Cuenta"));
    }
    // Has to exist before marco_ is set up, because its constructor reserves the four work table
    // names listed in TablasTrabajo below. It throws when the session has no database manager.
    estado_ = std::make_unique<EstadoCuenta>(s_, vista);
    // The screen keeps painting while the lines are read; the window takes no input meanwhile.
    estado_->Avance = [this](int hechos, int pasos) {
        // Integer percentage of the period passes done. With MesProceso 4 and opening rows there
        // are 8 passes, so the third shows 37 %. The max keeps the divisor from being zero.
        if (vista_ == V::PorAuxiliar)
            estado(0, "Preparando Files " + std::to_string(hechos * 100 / std::max(pasos, 1)) + " %");
        // Timers and paints still run here, in the middle of the build, so whatever they reach
        // must check construyendo_ first, as vsPrint_Evento does.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    gestor_ = std::make_unique<app::clsTDBGridOLE6>(s_, nullptr, ventanas);
    gestor_->setObjectName(QStringLiteral("GridManager"));
    receptorGestor_ = std::make_unique<ReceptorGestor>(*gestor_);

    // Created before cargar, which stores the account lists in it.
    marco_ = new MarcoConsulta(*this, s_, principal_, ventanas);
    marco_->TablasTrabajo = {estado_->TablaMovAnterior(), estado_->TablaEstado(), estado_->TablaSaldoAnterior(),
                             estado_->TablaPendientes()};
    // Reads the flag when called, not now: cargar sets it further on.
    marco_->SinDatos = [this] { return sinCuentaCorriente_; };
    cargar();
    marco_->RefrescarCategorias = [this] {
        // Null when cargar found no current-account accounts, or failed before reaching the
        // categories.
        if (!comboCategorias_) return;
        try {
            comboCategorias_->Refrescar();
            // Refreshing drops the category chosen, so the next build is not limited to one until
            // the user picks again.
            ui->cmbCategorias->setCurrentIndex(-1);
        } catch (const std::exception& e) {
            app::MsgError(std::string("No se pudo leer las categorías: ") + e.what());
        }
    };
    marco_->ConectarRangos();

    connect(ui->vsIndexTab1, &QTabWidget::currentChanged, this, &ConsultaEstadodeCuenta::cambioPestana);
    // The panel's event is its resize, once the user has stopped resizing.
    redibujar_ = new QTimer(this);
    redibujar_->setSingleShot(true);
    // Each resize restarts the wait. Resizes at 0, 100 and 200 ms give a single redraw at 500 ms
    // instead of three.
    redibujar_->setInterval(300);
    connect(redibujar_, &QTimer::timeout, this, &ConsultaEstadodeCuenta::vsPrint_Evento);
    ui->vsPrint->installEventFilter(this);
    // In the by-account window, ticking pending clears the history box. It listens to clicked,
    // which setChecked does not emit, so only a user's click has this effect.
    if (vista == V::PorCuenta)
        connect(ui->chkPendientes, &QCheckBox::clicked, this, [this](bool marcado) {
            if (marcado) ui->chkHistorico->setChecked(false);
        });
    // The print tool belongs to the main window and is shared, so its state is set again whenever
    // this window becomes active with a report shown or being laid out. The user's right still
    // decides whether it is enabled.
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this && !marco_->Cerrando() &&
                (ui->CrView1->ReportSource() || ui->CrView1->Maquetando())) {
                const int opcion = vista_ == V::PorAuxiliar ? kOpcionAuxiliar : kOpcionCuenta;
                principal_->herramientas().setEnabled("prImprimir", s_.DerechosUsuario[opcion][4] == 1);
            }
        });
}

// Defined here because the header only forward-declares several of the types held by unique_ptr,
// and deleting them needs the complete types.
ConsultaEstadodeCuenta::~ConsultaEstadodeCuenta() = default;

// Mode 0 shows the text given, 2 is sent when loading starts and 1 when work ends. Without a main
// window nothing is shown.
void ConsultaEstadodeCuenta::estado(int modo, const std::string& texto) {
    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 1, modo, texto);
}

// Any standard exception ends the loading with a message, and the window stays open with what was
// filled up to then. The final estado(1) still runs, since it comes after the catch.
void ConsultaEstadodeCuenta::cargar() {
    app::CursorEspera espera(s_.PilaCursor[0].get());
    estado(2);
    app::CentrarFormulario(this);
    auto tabla = [&](int i) { return db::quoteName(s_.ArchivosEmpresa[static_cast<std::size_t>(i)]); };
    try {
        // Document types, each list bound to its code box.
        const std::string documentos = "SELECT Nombre, Codigo FROM " + tabla(shell::tabla::Do) + " ORDER BY Nombre";
        // Column numbers follow the SELECT above: 0 is Nombre and 1 is Codigo, so reordering that
        // query means changing ColBusqueda and ColRetorno too. The member pointer is set last and
        // stays null if Refrescar throws.
        for (auto [combo, caja, binder] : {std::tuple{ui->cmbDocumento1, ui->txtDocumentoInicial, &comboDocumento1_},
                                           std::tuple{ui->cmbDocumento2, ui->txtDocumentoFinal, &comboDocumento2_}}) {
            auto* b = new common::clsCombo(this);
            b->Combo(combo);
            b->Formato(this);
            b->txtCode(caja);
            b->ColBusqueda(1);
            b->ColRetorno(0);
            b->LngRelleno(2);
            b->BaseDatos(&s_.BaseEmpresa);
            b->sQL(documentos);
            b->Refrescar();
            *binder = b;
        }

        // The posting accounts that carry a current account, by code.
        const std::string pl = tabla(shell::tabla::Pl);
        const std::string ctaCte = " WHERE Analisis AND Cuenta IN (SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1)";
        app::ContarRegistros(marco_->ListaCuentas1, s_.BaseEmpresa, "SELECT Cuenta, Nombre FROM " + pl + ctaCte + " ORDER BY Cuenta");
        marco_->ListaCuentas2 = marco_->ListaCuentas1;
        for (auto [combo, lista] : {std::pair{ui->cmbPlan1, &marco_->ListaCuentas1}, std::pair{ui->cmbPlan2, &marco_->ListaCuentas2}}) {
            // Adding the first item to an empty combo selects it and emits signals. The blocker
            // silences them, and index -1 then removes that selection.
            const QSignalBlocker bloqueo(combo);
            for (const auto& f : *lista) combo->addItem(f.empty() ? QString() : f[0].trimmed());
            combo->setCurrentIndex(-1);
        }
        // From here on the lists are known not to be empty, which front() and back() below depend
        // on.
        sinCuentaCorriente_ = marco_->ListaCuentas2.empty();
        if (!sinCuentaCorriente_) {
            // The whole range of those accounts (the first and last of the list), and the
            // processing period's month.
            for (auto [combo, lista, etiqueta, fila] :
                 {std::tuple{ui->cmbPlan1, &marco_->ListaCuentas1, ui->lblPlan_0, &marco_->ListaCuentas1.front()},
                  std::tuple{ui->cmbPlan2, &marco_->ListaCuentas2, ui->lblPlan_1, &marco_->ListaCuentas2.back()}}) {
                const QString codigo = fila->empty() ? QString() : (*fila)[0].trimmed();
                combo->setEditText(codigo);
                etiqueta->setText(app::BuscarCampoAyuda(*lista, combo, codigo, 0, 1));
            }
            // The month is the period less one, kept within 1 to 12: period 5 gives 1 to 30 April,
            // periods 1 and 2 both give January, and 14 gives December. Text that is not a number
            // makes stoi throw into the catch below.
            const int mes = std::clamp(std::stoi(s_.MesProceso) - 1, 1, 12);
            const auto inicio = db::Date::make(std::stoi(s_.AnoProceso), mes, 1);
            if (inicio) {
                ui->txtFechaInicial->setText(QString::fromStdString(inicio->display()));
                ui->txtFechaFinal->setText(QString::fromStdString(inicio->endOfMonth().display()));
            }
            comboCategorias_ = new common::clsCombo(this);
            comboCategorias_->Combo(ui->cmbCategorias);
            comboCategorias_->Formato(this);
            comboCategorias_->ColBusqueda(0);
            comboCategorias_->ColRetorno(0);
            comboCategorias_->LngRelleno(6);
            comboCategorias_->BaseDatos(&s_.BaseEmpresa);
            // The prefix is bound as ?1, and column 0, Nombre, serves for both search and return.
            comboCategorias_->sQL("SELECT Nombre, Codigo FROM " + tabla(shell::tabla::Gr) + " WHERE Prefijo = ?1 ORDER BY Nombre",
                                  {db::Value("CX")});
            comboCategorias_->Refrescar();
            ui->cmbCategorias->setCurrentIndex(-1);
        }
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo preparar el estado de cuenta: ") + e.what());
    }
    estado(1);
}

// Takes the controls as they stand, without validating. Ranges left blank or reversed are passed
// on, and EstadoCuenta drops those kinds of range from its selection.
RangosEstado ConsultaEstadodeCuenta::Rangos() const {
    RangosEstado r;
    r.cuentaInicial = texto(ui->cmbPlan1->currentText());
    r.cuentaFinal = texto(ui->cmbPlan2->currentText());
    // displayText keeps the mask's blanks, so an unfilled date arrives as "__/__/____", a form
    // EstadoCuenta recognises as empty.
    r.fechaInicial = texto(ui->txtFechaInicial->displayText());
    r.fechaFinal = texto(ui->txtFechaFinal->displayText());
    r.auxiliarInicial = texto(ui->txtAuxiliarInicial->text());
    r.auxiliarFinal = texto(ui->txtAuxiliarFinal->text());
    r.documentoInicial = texto(ui->txtDocumentoInicial->text());
    r.documentoFinal = texto(ui->txtDocumentoFinal->text());
    // A category counts only as a row of the list.
    const std::string codigo = common::clsCombo::CodigoCombo(ui->cmbCategorias);
    // EstadoCuenta filters by category only when nombreCategoria is filled. Text typed that
    // matches no row therefore leaves both fields empty and does not filter.
    if (!codigo.empty() && !ui->cmbCategorias->currentText().trimmed().isEmpty()) {
        r.categoria = codigo;
        r.nombreCategoria = texto(ui->cmbCategorias->currentText());
    }
    r.historico = ui->chkHistorico->isChecked();
    r.pendientes = ui->chkPendientes->isChecked();
    r.moneda = ui->opMoneda_0->isChecked()   ? MonedaEstado::Nacional
               : ui->opMoneda_1->isChecked() ? MonedaEstado::Extranjera
                                             : MonedaEstado::Ambas;
    return r;
}

bool ConsultaEstadodeCuenta::GenerarEstadoCuenta() {
    // A second call arriving through processEvents is turned away silently. The rollback below
    // clears the flag on every way out, including a refused range.
    if (construyendo_) return false;
    const QScopedValueRollback<bool> enCurso(construyendo_, true);
    for (QWidget* c : {static_cast<QWidget*>(ui->cmbPlan1), static_cast<QWidget*>(ui->cmbPlan2),
                       static_cast<QWidget*>(ui->txtFechaFinal), static_cast<QWidget*>(ui->txtAuxiliarInicial),
                       static_cast<QWidget*>(ui->txtDocumentoInicial)})
        if (!marco_->ValidarFiltro(c)) return false;

    // Read once, after validation: the same copy is built and then kept in construido_, so editing
    // the boxes afterwards does not alter the report.
    const RangosEstado r = Rangos();
    const int orden = ui->opOrden_0->isChecked() ? 0 : (ui->opOrden_1->isChecked() ? 1 : 2);

    app::CursorEspera espera(s_.PilaCursor[0].get());
    // Disabled before the events are processed, so the frame is already painted as blocked when
    // the long build begins.
    ui->frmRangos->setEnabled(false);
    if (vista_ == V::PorAuxiliar) estado(0, "Preparando Files");
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool hecho = false;
    try {
        // The members change only after the build returns without throwing. On failure the
        // description, options and sort still describe the last statement built.
        descripcionRangos_ = estado_->GenerarEstadoCuenta(r);
        construido_ = r;
        ordenConstruido_ = orden;
        hecho = true;
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo preparar el estado de cuenta: ") + e.what());
    }
    ui->frmRangos->setEnabled(true);
    estado(1);
    return hecho;
}

// Each currency choice has its own file because the two amount columns change meaning: charge and
// payment for one currency, signed balances for both. By auxiliary in foreign currency gives
// "MovimientodeCtaCteAuxME.rpt"; by account in both gives "MovimientodeCtaCte.rpt".
std::string ConsultaEstadodeCuenta::ArchivoReporte(V v, MonedaEstado m) {
    const std::string base = v == V::PorAuxiliar ? "MovimientodeCtaCteAux" : "MovimientodeCtaCte";
    switch (m) {
    case MonedaEstado::Nacional: return base + "MN.rpt";
    case MonedaEstado::Extranjera: return base + "ME.rpt";
    case MonedaEstado::Ambas: break;
    }
    return base + ".rpt";
}

// The fields carry the alias CtbMN, which must match the one in PrepararReporte's query. By
// account with order 1 sorts by Cuenta, Auxiliar, Vencimiento, Tipo, Numero. Values other than 0
// and 1 sort by document.
std::string ConsultaEstadodeCuenta::OrdenReporte(V v, int orden) {
    const std::string primero = v == V::PorAuxiliar ? "CtbMN.`Auxiliar`, CtbMN.`Cuenta`, " : "CtbMN.`Cuenta`, CtbMN.`Auxiliar`, ";
    switch (orden) {
    case 0: return primero + "CtbMN.`Fecha`, CtbMN.`Tipo`, CtbMN.`Numero`";
    case 1: return primero + "CtbMN.`Vencimiento`, CtbMN.`Tipo`, CtbMN.`Numero`";
    default: return primero + "CtbMN.`Tipo`, CtbMN.`Numero`, CtbMN.`Fecha`";
    }
}

bool ConsultaEstadodeCuenta::PrepararReporte(plugins::clsViewWin& visor) {
    if (!construido_) return false;
    const RangosEstado& o = *construido_;
    // Cleared first, so a definition that fails to open leaves no order text from an earlier
    // report.
    marco_->DescripcionOrden.clear();
    PrepararVisor(visor, this, s_, ArchivoReporte(vista_, o.moneda));
    if (!visor.OpencmdImprimir()) return false;
    std::string sql = "SELECT ";
    bool primera = true;
    for (const char* c : {"Cuenta", "NomPla", "Auxiliar", "Tipo", "Numero", "Fecha", "Vencimiento", "Detalle", "Original",
                          "Nombre", "SaldoMN", "SaldoME", "Condicion", "Voucher", "NroVoucher"}) {
        sql += std::string(primera ? "" : ", ") + "CtbMN.`" + c + "`";
        primera = false;
    }
    visor.sSql(sql + " From " + estado_->TablaEstado() + " CtbMN");
    static const char* const kOrden[] = {"Por Fecha", "Por Vencimiento", "Por Documento"};
    std::string nombre = kOrden[std::clamp(ordenConstruido_, 0, 2)];
    visor.sSort(OrdenReporte(vista_, ordenConstruido_));
    // No condition is needed: the ranges were applied when the table was filled.
    visor.sWhere("");
    // The suffixes follow the stored options. Order 1 with history in foreign currency reads "Por
    // Vencimiento, HISTORICO, M.EXTRANJERA".
    if (o.historico) nombre += ", HISTORICO";
    if (o.moneda == MonedaEstado::Nacional) nombre += ", M.NACIONAL";
    else if (o.moneda == MonedaEstado::Extranjera) nombre += ", M.EXTRANJERA";
    marco_->DescripcionOrden = nombre;
    marco_->DescripcionRangos = (o.pendientes ? "SOLO PENDIENTES " : "") + descripcionRangos_;
    marco_->CabeceraReporte(visor);
    visor.Files("CTBMN", estado_->TablaEstado());
    return true;
}

void ConsultaEstadodeCuenta::VerEstadoCuenta() {
    if (!construido_) return;
    // Releases the old viewer before the new one is constructed; assigning directly would have
    // both alive at once.
    visor_.reset();
    visor_ = std::make_unique<plugins::clsViewWin>();
    if (!PrepararReporte(*visor_)) return;
    // The print tool is touched only once the report is up, and the user's right may still leave
    // it disabled.
    if (visor_->cmdVentana(ui->CrView1) && principal_) {
        const int opcion = vista_ == V::PorAuxiliar ? kOpcionAuxiliar : kOpcionCuenta;
        principal_->herramientas().setEnabled("prImprimir", s_.DerechosUsuario[opcion][4] == 1);
    }
}

// Index 1 is the preview tab. Every entry to it rebuilds, so changed ranges take effect by leaving
// the tab and coming back. When the build returns false, the report already shown is left alone.
void ConsultaEstadodeCuenta::cambioPestana(int indice) {
    if (indice != 1 || construyendo_) return;
    // Set before building, so resizes redraw from now on even if this build fails; with nothing
    // built, VerEstadoCuenta just returns.
    vistaPreviaPedida_ = true;
    if (GenerarEstadoCuenta()) VerEstadoCuenta();
    if (vista_ == V::PorAuxiliar) ui->CrView1->setFocus();
}

// Runs from the resize timer. It does nothing before the first preview, during a build, or while
// an earlier redraw is still in progress.
void ConsultaEstadodeCuenta::vsPrint_Evento() {
    if (!vistaPreviaPedida_ || mostrandoReporte_ || construyendo_) return;
    const QScopedValueRollback<bool> enCurso(mostrandoReporte_, true);
    VerEstadoCuenta();
}

bool ConsultaEstadodeCuenta::eventFilter(QObject* o, QEvent* e) {
    // Only schedules the redraw; the event is not consumed, so the panel still handles its own
    // resize.
    if (o == ui->vsPrint && e->type() == QEvent::Resize && ui->vsPrint->isVisible() &&
        ui->vsIndexTab1->currentIndex() == 1 && vistaPreviaPedida_)
        redibujar_->start();
    return QWidget::eventFilter(o, e);
}

void ConsultaEstadodeCuenta::cmdImprimir() {
    // A report still being laid out counts as shown, the same test that governs the print tool on
    // activation.
    if (ui->CrView1->ReportSource() || ui->CrView1->Maquetando()) ui->CrView1->ImprimirConDialogo();
}

bool ConsultaEstadodeCuenta::EjecutarMiembro(std::string_view miembro) {
    if (miembro != "cmdImprimir") return false;
    cmdImprimir();
    return true;
}

// The receiver stays owned by the window, so callers must not delete it or keep it after the
// window closes.
app::ReceptorComandos* ConsultaEstadodeCuenta::GridManager() { return receptorGestor_.get(); }

ConsultaEstadodeCuentaxAuxiliar::ConsultaEstadodeCuentaxAuxiliar(shell::Sesion& s, app::Anfitrion* principal,
                                                                 shell::TablaVentanas* ventanas, QWidget* parent)
    : ConsultaEstadodeCuenta(s, principal, ventanas, V::PorAuxiliar, parent) {}

ConsultaEstadodeCuentaxCuenta::ConsultaEstadodeCuentaxCuenta(shell::Sesion& s, app::Anfitrion* principal,
                                                             shell::TablaVentanas* ventanas, QWidget* parent)
    : ConsultaEstadodeCuenta(s, principal, ventanas, V::PorCuenta, parent) {}

// The search matches on the view as well as the class, so one window of each view can be open
// together. The cast is valid because both the search and the factory yield only this class.
ConsultaEstadodeCuenta* AbrirEstadodeCuenta(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas,
                                            V vista) {
    return static_cast<ConsultaEstadodeCuenta*>(app::AbrirVentanaHija(
        principal,
        [vista](QWidget* w) {
            auto* v = qobject_cast<ConsultaEstadodeCuenta*>(w);
            return v && v->Vista() == vista;
        },
        [&]() -> QWidget* {
            if (vista == V::PorAuxiliar) return new ConsultaEstadodeCuentaxAuxiliar(s, &principal, ventanas);
            return new ConsultaEstadodeCuentaxCuenta(s, &principal, ventanas);
        },
        "No se pudo abrir el estado de cuenta: "));
}

void RegistrarComandosEstadoCuenta() {
    // Only queues the registration; the commands exist once the queued function is run. They
    // capture the main window, session and environment by reference, so all three must outlive
    // them.
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        p.registrarComando("ConsultaEstadodeCuentaxAuxiliar",
                           [&p, &s, &e] { AbrirEstadodeCuenta(s, p, &e.tablaVentanas, V::PorAuxiliar); });
        // The command name ends in "Cuentas" but the window name registered below ends in
        // "Cuenta"; the two are not interchangeable.
        p.registrarComando("ConsultaEstadodeCuentaxCuentas",
                           [&p, &s, &e] { AbrirEstadodeCuenta(s, p, &e.tablaVentanas, V::PorCuenta); });
        for (const char* v : {"ConsultaEstadodeCuentaxAuxiliar", "ConsultaEstadodeCuentaxCuenta"}) p.registrarNombreVentana(v);
    });
}

} // namespace vorlan::queries
