/*
 * Collects the statement's options and hands them to the builder. The constructor draws one work
 * table, gives it the structure of Formatos and derives the code and title from the session's
 * tcTipo; PrepararReporte then refills that same table at each print and passes the result to the
 * viewer.
 */
#include "frmRGanyPerdidas.h"

#include <QEvent>

#include "ListasReporte.h"
#include "ZQ0CFGGP/CfgGanyPerdidas.h"
#include "report/vinculacion.h"
#include "ui_frmRGanyPerdidas.h"

namespace vorlan::plugins {

frmRGanyPerdidas::frmRGanyPerdidas(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRGanyPerdidas>()) {
    ui_->setupUi(this);
    Cargar(1);
    const auto& s = Sesion();
    tabla_ = TablasTrabajo().front();
    {
        common::RelojDeArena reloj;
        // The builder only deletes and inserts rows, so the table has to exist before the first
        // print.
        GestorBases().CopyStructCTB(*s.tdb, *s.tdbWork, "Formatos", tabla_, false, s.tiLongCta);
    }
    ui_->opMes_0->setChecked(true);
    ui_->opOrientacion_0->setChecked(false);
    ui_->opOrientacion_1->setChecked(true);
    ui_->opMoneda_0->setChecked(true);
    common::LlenarNiveles(*ui_->cmbNiveles, "Todos los Dígitos", s.tcNiveles);
    // Entry 0 stands for all levels; the first real level is preselected when there is one.
    if (ui_->cmbNiveles->count() > 1) ui_->cmbNiveles->setCurrentIndex(1);
    connect(ui_->cmdConfiguracion, &QPushButton::clicked, this, [this] { cmdConfiguracion_Click(); });

    sCodigo = s.tcTipo;
    if (s.tcTipo == "001") sTipo = "Función";
    else if (s.tcTipo == "002") sTipo = "Naturaleza";
    // With another tcTipo, sTipo stays empty and the form keeps the caption set by setupUi.
    if (!sTipo.empty()) setWindowTitle(QString::fromStdString("Estado de Ganancias y Pérdidas por " + sTipo));
    ui_->cmdConfiguracion->setEnabled(s.tiAcceso == 1);
}

frmRGanyPerdidas::~frmRGanyPerdidas() = default;

bool frmRGanyPerdidas::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) ui_->cmdConfiguracion->setEnabled(Sesion().tiAcceso == 1);
    return FormularioReporte::event(e);
}

ganyper::Opciones frmRGanyPerdidas::OpcionesElegidas() const {
    ganyper::Opciones o;
    o.todos = ui_->opMes_1->isChecked();
    o.nivel = common::DatoElegido(*ui_->cmbNiveles);
    o.extranjera = ui_->opMoneda_1->isChecked();
    return o;
}

bool frmRGanyPerdidas::PrepararReporte() {
    common::RelojDeArena reloj;
    clsViewReport& v = VisorReporte();
    try {
        // A new builder per print reads the options as they stand now. The rows are committed and
        // handed over before LoadPrint runs.
        ganyper::ConstructorGanyPer c(Sesion(), tabla_, GestorBases());
        const common::PreparacionReporte p = c.Construir(sCodigo, sTipo, OpcionesElegidas());
        registros_ = p.registros;
        EntregarAlVisor(p);
        v.LoadPrint();
        return true;
    } catch (...) {
        // The build's transaction was rolled back: nothing half-built is shown.
        report::MostrarExcepcionActual();
        return false;
    }
}

void frmRGanyPerdidas::cmdConfiguracion_Click() {
    // The configurator gets the same format code as the builder, so it works on the lines that the
    // next print will read.
    const auto& s = Sesion();
    CfgGanyPerdidas cfg;
    cfg.tdb = s.tdb;
    cfg.tdbEmpresa = s.tdbEmpresa;
    cfg.tdbWork = s.tdbWork;
    cfg.tsCodigo = sCodigo;
    cfg.NewHDC = this;
    cfg.tcAnoPro = s.tcAnoPro;
    cfg.tcEmpPro = s.tcEmpPro;
    cfg.tcPath = s.tcPath.string();
    cfg.tsTipo = sTipo;
    cfg.tcNiveles = s.tcNiveles;
    cfg.tiLongCta = s.tiLongCta;
    cfg.CfgGanyPer_Execute();
}

} // namespace vorlan::plugins
