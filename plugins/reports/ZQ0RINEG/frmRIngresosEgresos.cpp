/*
 * The constructor fills datos_ from the session and the work tables it draws, and copies the chart
 * once for the reports that follow. Each activation of the window, and each return from the
 * configurator, looks again for configured rows and enables or disables the print buttons.
 * PrepararReporte reads currency and level, has the tables built and passes the result to the
 * viewer; a failed build or a missing income list is shown to the user and answered with false.
 */
#include "frmRIngresosEgresos.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>

#include "ListasReporte.h"
#include "Mensajes.h"
#include "OpcionesEstados.h"
#include "report/vinculacion.h"
#include "ui/messages.h"
#include "ui_frmRIngresosEgresos.h"

namespace vorlan::plugins {

namespace {
// The work tables drawn at load, in this order.
enum Tabla { Lineas, Saldos, General, Niveles, Plan, CantidadTablas };
} // namespace

frmRIngresosEgresos::frmRIngresosEgresos(const common::ParametrosdeSesion& sesion, common::RegistroPlugins& registro)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRIngresosEgresos>()), registro_(registro) {
    ui_->setupUi(this);
    estados::PonerPanelImpresion(*ui_->lugarImpresion);
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    const auto& t = TablasTrabajo();
    datos_.sistema = s.tdb;
    datos_.empresa = s.tdbEmpresa;
    datos_.trabajo = s.tdbWork;
    datos_.ano = s.tcAnoPro;
    datos_.mes = s.tcMesPro;
    datos_.longCta = s.tiLongCta;
    datos_.niveles = s.tcNiveles;
    datos_.cia = s.tcCia;
    datos_.ruc = s.tcRUC;
    datos_.usuario = s.tpsUserName;
    datos_.fecha = s.tcFechSys;
    datos_.lineas = t[Lineas];
    datos_.saldos = t[Saldos];
    datos_.general = t[General];
    datos_.totales = t[Niveles];
    datos_.plan = t[Plan];

    // Each level item carries its width as item data, whatever its number of digits.
    common::LlenarNiveles(*ui_->cmbNiveles, " En Detalle", s.tcNiveles);
    ui_->cmbNiveles->setCurrentIndex(0);
    ui_->opMoneda_0->setChecked(true);
    if (auto* vertical = findChild<QRadioButton*>("opOrientacion_0")) vertical->setChecked(true);
    // Without a company database there is neither a configuration to read nor a chart to copy, and
    // the dialog still opens.
    if (s.tdbEmpresa) {
        LeerConfiguracion();
        ingresos::CopiarPlan(datos_);
    }
    connect(ui_->cmdConfiguracion, &QPushButton::clicked, this, [this] { cmdConfiguracion_Click(); });
}

frmRIngresosEgresos::~frmRIngresosEgresos() = default;

// The buttons are looked up by object name, and one that is not found is skipped.
void frmRIngresosEgresos::HabilitarImpresion(bool si) {
    for (const char* nombre : {"cmdPreliminar", "cmdAceptar"})
        if (auto* b = findChild<QPushButton*>(nombre)) b->setEnabled(si);
}

bool frmRIngresosEgresos::LeerConfiguracion() {
    sinConfiguracion_ = !Sesion().tdbEmpresa || !ingresos::HayConfiguracion(*Sesion().tdbEmpresa);
    return !sinConfiguracion_;
}

bool frmRIngresosEgresos::event(QEvent* e) {
    // The base class handles the event first. An activation while the dialog is hidden, or after
    // it has a result other than 0, does nothing more.
    const bool r = FormularioReporte::event(e);
    if (e->type() == QEvent::WindowActivate && result() == 0 && isVisible()) Activar();
    return r;
}

void frmRIngresosEgresos::Activar() {
    ui_->cmdConfiguracion->setEnabled(Sesion().tiAcceso == 1 && registro_.Registrado(kClaseCfgIngyEgr));
    ui_->cmbNiveles->setFocus();
    // The configuration is read again at each activation: the configurator may have written it
    // since. The box itself gives the focus back to the dialog, so it is shown once until the
    // configuration changes.
    bool hay = false;
    // A failed read is shown and then counts as no configuration, so the print buttons end up
    // disabled.
    try {
        hay = LeerConfiguracion();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
    HabilitarImpresion(hay);
    if (hay) {
        avisado_ = false;
        return;
    }
    if (avisado_) return;
    // Set before the box opens: closing it activates the dialog again, and that pass must find the
    // flag already set or the box would keep returning.
    avisado_ = true;
    ui::showMessage("Reporte no tiene Configuración.", "Error", ui::Icon::Critical);
}

void frmRIngresosEgresos::cmdConfiguracion_Click() {
    // Stops a second click from starting another configurator while one runs; the rollback object
    // clears the flag on every way out.
    if (configurando_) return;
    const QScopedValueRollback<bool> enCurso(configurando_, true);
    // The configurator gets a copy of the session with this dialog in NewHDC, which leaves the
    // dialog's own session unchanged.
    common::ParametrosdeSesion p = Sesion();
    p.NewHDC = this;
    try {
        const auto r = common::EjecutarPlugin(registro_, kClaseCfgIngyEgr, p, {});
        if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
            app::MsgError("No está disponible el configurador del reporte.");
    } catch (...) {
        report::MostrarExcepcionActual();
    }
    bool hay = false;
    try {
        // Asked directly, so sinConfiguracion_ keeps what the last activation found.
        hay = Sesion().tdbEmpresa && ingresos::HayConfiguracion(*Sesion().tdbEmpresa);
    } catch (...) {
        report::MostrarExcepcionActual();
    }
    HabilitarImpresion(hay);
    // Lets the notice appear once more at the next activation if the lists are still empty.
    avisado_ = false;
}

ingresos::OpcionesIngresos frmRIngresosEgresos::Opciones() const {
    ingresos::OpcionesIngresos o;
    o.nacional = ui_->opMoneda_0->isChecked();
    o.nivel = common::DatoElegido(*ui_->cmbNiveles);
    return o;
}

bool frmRIngresosEgresos::PrepararReporte() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor on each return and also when an exception leaves the
    // method.
    struct Flecha {
        ~Flecha() { QApplication::restoreOverrideCursor(); }
    } flecha;
    const auto o = Opciones();
    std::optional<common::PreparacionReporte> p;
    try {
        p = ingresos::PrepararIngresosEgresos(datos_, o);
    } catch (...) {
        // Nothing of the build is kept, and no report is shown.
        report::MostrarExcepcionActual();
        return false;
    }
    if (!p) {
        app::MsgError("El reporte no tiene cuentas de ingresos configuradas.");
        return false;
    }
    auto& v = VisorReporte();
    // The viewer is loaded only after the build has succeeded, so a failure does not disturb it.
    v.LoadPrint();
    EntregarAlVisor(*p);
    GestorBases().IsFileODBCOK(Sesion().tdbWork->path().string(), "2", datos_.general, p->registros);
    return true;
}

} // namespace vorlan::plugins
