/*
 * Fills the summary work tables and shows six reports over them, each in its own viewer. The
 * constructor looks for current accounts in the chart, and only when there are some prepares the
 * tables. Bringing the second tab forward runs Generar, which has ConstruirResumen fill the tables
 * and then calls mostrar for each panel. The panel number ties together kPaneles, CrView and
 * visores_, so their order must stay the same. The working date in the session feeds the titles.
 */
#include "bancos/ConsultaResumendeCtaCte.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>

#include "Mensajes.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "bancos/EstadoConsulta.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/VentanaHija.h"
#include "database/TablasEmpresa.h"
#include "host/Anfitrion.h"
#include "report/visor.h"
#include "session/Sesion.h"
#include "shell/startup/EstadoSesion.h"
#include "ui_ConsultaResumendeCtaCte.h"

namespace vorlan::queries {

namespace {

// What each panel shows: report, table (index in TablasResumen), alias and the title's head.
struct Panel {
    const char* reporte;
    int tabla;
    const char* alias;
    const char* titulo;
};
// The row is the panel number, but the table index need not equal it: panel 5 reads table 7. Its
// null title makes Titulo return an empty text.
const Panel kPaneles[6] = {
    {"ResumenCtaCteAux.rpt", 0, "CTBMN", "DOCUMENTOS VENCIDOS POR COBRAR AL "},
    {"ResumenCtaCteAux.rpt", 1, "CTBMN", "DOCUMENTOS POR COBRAR AL "},
    {"ResumenCtaCteAux.rpt", 2, "CTBMN", "DOCUMENTOS VENCIDOS POR PAGAR AL "},
    {"ResumenCtaCteAux.rpt", 3, "CTBMN", "DOCUMENTOS POR PAGAR AL "},
    {"ResumenCtaCteBancos.rpt", 4, "CTBMN", "SALDO DE CAJA Y BANCOS AL "},
    {"GraficodelEstadodeResultados.rpt", 7, "xCtb", nullptr},
};

} // namespace

ConsultaResumendeCtaCte::ConsultaResumendeCtaCte(shell::Sesion& s, app::Anfitrion* principal,
                                                 shell::TablaVentanas* ventanas, int opcionCta69, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConsultaResumendeCtaCte>()), s_(s), principal_(principal) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("View"));
    QWidget* const contenedores[6] = {ui->vsPrint1, ui->vsPrint2, ui->vsPrint3, ui->vsPrint4, ui->vsPrint5, ui->vsPrint6};
    for (int i = 0; i < 6; ++i) {
        // The container owns the viewer as its Qt parent, so CrView holds plain pointers that are
        // not deleted here. Each container must get its layout from the form.
        CrView[static_cast<std::size_t>(i)] = new report::VisorReporte(contenedores[i]);
        CrView[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("CrView%1").arg(i + 1));
        contenedores[i]->layout()->addWidget(CrView[static_cast<std::size_t>(i)]);
    }

    app::CursorEspera espera(s_.PilaCursor[0].get());
    EstadoConsulta(s_, principal_, 2);
    marco_ = new MarcoConsulta(*this, s_, principal_, ventanas);
    // The frame gets a function instead of a value because the flag is settled only by the count
    // below.
    marco_->SinDatos = [this] { return sinCuentaCorriente_; };
    const auto n = s_.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s_.ArchivosEmpresa[shell::tabla::Pl]) +
                                         " WHERE CtaCte = 1 AND Categoria <> ''");
    // No result, NULL and zero all count as having no current account. The table names then stay
    // unset, and Generar refuses to run on them.
    sinCuentaCorriente_ = !n || n->isNull() || n->toInt() <= 0;
    if (!sinCuentaCorriente_) {
        tablas_ = PrepararTablasResumen(s_);
        marco_->TablasTrabajo.assign(tablas_.begin(), tablas_.end());
        opcionCta69_ = opcionCta69;
    }
    // Connected after setupUi, so tab changes made while the form is being built start no rebuild.
    connect(ui->vsIndexTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Generar();
    });
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // Qt also sends this signal with a null subwindow when none is active any more.
            if (sub && sub->widget() == this) activar();
        });
    EstadoConsulta(s_, principal_, 1);
}

// Defined here because the unique_ptr members need the complete types of the form and the viewers,
// which the header only declares.
ConsultaResumendeCtaCte::~ConsultaResumendeCtaCte() = default;

void ConsultaResumendeCtaCte::activar() {
    // Also after the frame closed the window: the working date is settled and shown.
    if (s_.FechaTrabajo.empty()) s_.FechaTrabajo = db::Date::today().format("DD/MM/YYYY");
    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 5, 1);
}

std::string ConsultaResumendeCtaCte::Titulo(int panel) const {
    const Panel& p = kPaneles[panel];
    if (!p.titulo) return {};
    std::string t = p.titulo + s_.FechaTrabajo;
    // Panels 0 to 3 name the chosen currency; panel 4 carries only its head and the date.
    if (panel < 4) t += ui->opMoneda_0->isChecked() ? " (M.NACIONAL)" : " (M.EXTRANJERA)";
    return t;
}

bool ConsultaResumendeCtaCte::Generar() {
    // The progress callback processes events during the build, so this can be called again before
    // it ends; the flag turns such a call away.
    if (generando_ || sinCuentaCorriente_) return false;
    // Puts the flag back on every way out, including the return after an exception.
    const QScopedValueRollback<bool> enCurso(generando_, true);
    app::CursorEspera espera(s_.PilaCursor[0].get());
    EstadoConsulta(s_, principal_, 3);
    try {
        OpcionesResumen o;
        o.trabajo = FechaDeTrabajo(s_);
        o.extranjera = !ui->opMoneda_0->isChecked();
        o.opcionCta69 = opcionCta69_;
        ConstruirResumen(s_, tablas_, o, [this](int hecho, int total) {
            // Multiplying before the integer division keeps the percentage: step 3 of 8 gives 300
            // / 8 = 37, while 3 / 8 would give 0.
            EstadoConsulta(s_, principal_, 0, "Preparando Files " + std::to_string(100 * hecho / total) + "%");
            // Lets the status text repaint during the long build while holding back clicks and
            // keys.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        // The reports shown before stay, as do their tables.
        EstadoConsulta(s_, principal_, 1);
        app::MsgRuntimeError(e.what());
        return false;
    }
    bool todos = true;
    // mostrar stands on the left so that it runs for each panel even after one has failed; the
    // other way round, the first failure would skip the rest.
    for (int p = 0; p < 6; ++p) todos = mostrar(p) && todos;
    EstadoConsulta(s_, principal_, 1);
    return todos;
}

// Shows one panel from its filled table. The new viewer stays local until cmdVentana has
// succeeded, so a failure leaves the earlier one in visores_.
bool ConsultaResumendeCtaCte::mostrar(int panel) {
    const Panel& p = kPaneles[panel];
    auto visor = std::make_unique<plugins::clsViewWin>();
    PrepararVisor(*visor, this, s_, p.reporte);
    if (!visor->OpencmdImprimir()) return false;
    const std::string tabla = tablas_[static_cast<std::size_t>(p.tabla)];
    // The branches go by table index, not panel number. Each column list has to fit the report
    // named in kPaneles, and the aliases used in the sort must be those of the select.
    if (p.tabla == 7) {
        visor->sSql("SELECT  xCtb.`SUBNOMBRE`, xCtb.`ENERO`, xCtb.`FEBRERO`, xCtb.`MARZO`, xCtb.`ABRIL`, xCtb.`MAYO`, "
                    "xCtb.`JUNIO`, xCtb.`JULIO`, xCtb.`AGOSTO`, xCtb.`SETIEMBRE`, xCtb.`OCTUBRE`, xCtb.`NOVIEMBRE`, "
                    "xCtb.`DICIEMBRE` From " + tabla + " xCtb");
        visor->sSort("xCtb.`SUBNOMBRE` DESC");
    } else if (p.tabla == 4) {
        visor->sSql("SELECT CtbMN.`Cuenta`, CtbMN.`NomPla`, CtbMN.`Auxiliar`, CtbMN.`Nombre`, CtbMN.`Tipo`, "
                    "CtbMN.`Numero`, CtbMN.`Fecha`, CtbMN.`Vencimiento`, CtbMN.`SaldoMN`, CtbMN.`SaldoME`, "
                    "CtbMN.`Condicion`, CtbMN.`Voucher`, CtbMN.`NroVoucher`, CtbMN.`Dias` From " + tabla + " CtbMN");
        visor->sSort("CtbMN.`Cuenta`, CtbMN.`Condicion`, CtbMN.`Vencimiento` DESC");
    } else {
        visor->sSql("SELECT CtbMN.`Cuenta`, CtbMN.`Auxiliar`, CtbMN.`Tipo`, CtbMN.`Numero`, CtbMN.`Fecha`, "
                    "CtbMN.`Vencimiento`, CtbMN.`Detalle`, CtbMN.`Nombre`, CtbMN.`SaldoMN`, CtbMN.`SaldoME`, "
                    "CtbMN.`Dias`, CtbMN.`MesPro` From " + tabla + " CtbMN");
        visor->sSort("CtbMN.`Auxiliar`, CtbMN.`Dias` DESC");
    }
    visor->Parameters1("NOMBRE", db::Value(Titulo(panel)), 4, 0);
    visor->Files(p.alias, tabla);
    if (!visor->cmdVentana(CrView[static_cast<std::size_t>(panel)])) return false;
    // Replacing the pointer destroys the panel's previous viewer, which is why it comes after the
    // new one is on display.
    visores_[static_cast<std::size_t>(panel)] = std::move(visor);
    return true;
}

void ConsultaResumendeCtaCte::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Without a main window the activation reaches the frame from here.
    if (!principal_ && e->type() == QEvent::ActivationChange && isActiveWindow() && !marco_->Cerrando()) {
        marco_->Form_Activate();
        activar();
    }
}

ConsultaResumendeCtaCte* AbrirResumendeCtaCte(shell::Sesion& s, app::Anfitrion& principal,
                                              shell::TablaVentanas* ventanas, int opcionCta69) {
    // The cast holds because the predicate accepts only this class and the factory makes nothing
    // else. A constructor that throws is reported by AbrirVentanaHija, and nullptr comes back.
    return static_cast<ConsultaResumendeCtaCte*>(app::AbrirVentanaHija(
        principal, [](QWidget* w) { return qobject_cast<ConsultaResumendeCtaCte*>(w) != nullptr; },
        [&] { return new ConsultaResumendeCtaCte(s, &principal, ventanas, opcionCta69); },
        "No se pudo abrir el resumen de cuenta corriente: "));
}

} // namespace vorlan::queries
