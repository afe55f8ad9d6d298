/*
 * Runs the options dialog that both budget details share, with one TipoDetalle supplying its
 * texts, tables and code length. The constructor draws the work tables, fills datos_ and copies
 * the items and the chart; editing the first combo reloads the second; printing checks the range
 * and builds the report from datos_ and the controls. Cargar has to run before datos_ is set,
 * since the table names come from it.
 */
#include "frmRDetallePresupuesto.h"

#include <QComboBox>
#include <QEvent>

#include "ZQ0RRAUX/ComboLista.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "report/vinculacion.h"
#include "ui/messages.h"
#include "ui_frmRDetallePresupuesto.h"

namespace vorlan::plugins {

namespace {

// The work tables drawn at load, in this order.
enum Tabla { Lineas, Elementos, Plan, CantidadTablas };

const QStringList kTitulos = {"Cuenta", "Nombre"};

} // namespace

frmRDetallePresupuesto::frmRDetallePresupuesto(const presupuesto::TipoDetalle& tipo, const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), tipo_(tipo), ui_(std::make_unique<Ui::frmRDetallePresupuesto>()) {
    ui_->setupUi(this);
    setObjectName(QString::fromUtf8(tipo.formulario));
    setWindowTitle(QString::fromUtf8(tipo.titulo));
    ui_->Label5_1->setText(QString::fromUtf8(tipo.etiqueta));
    for (QComboBox* c : {ui_->cmbPlan1, ui_->cmbPlan2}) {
        c->setToolTip(QString::fromUtf8(tipo.encabezado));
        saldos::FiltrarTeclas(c, common::filtro::Mayusculas);
    }
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    const auto& t = TablasTrabajo();
    // The values follow the field order of DatosDetalle, so a field added or moved there has to be
    // matched here. The member pointer tipo.longitud picks the session's code length for this kind
    // of item.
    datos_ = {s.tdbEmpresa, s.tdbWork,     s.tcAnoPro,  s.tcMesPro,  s.*tipo.longitud, s.tcCia,
              s.tcRUC,      s.tpsUserName, s.tcFechSys, t[Lineas],   t[Elementos],     t[Plan]};
    ui_->opOrientacion_0->setChecked(true);
    ui_->opMoneda_0->setChecked(true);
    if (s.tdbEmpresa) {
        grid::CargarArregloADO(plan1_, *s.tdbEmpresa, presupuesto::ConsultaElementos(tipo_, datos_, false));
        saldos::LlenarCombo(ui_->cmbPlan1, plan1_, kTitulos);
        presupuesto::CopiarMaestros(tipo_, datos_);
    }
    saldos::LlenarCombo(ui_->cmbPlan2, plan2_, kTitulos);
    // Connected after the first combo is filled, so that filling it does not run the handler.
    connect(ui_->cmbPlan1, &QComboBox::editTextChanged, this, [this] { cmbPlan1_Change(); });
}

frmRDetallePresupuesto::~frmRDetallePresupuesto() = default;

bool frmRDetallePresupuesto::event(QEvent* e) {
    // The base class handles the event first, and its answer is returned even when an empty month
    // closes the dialog.
    const bool r = FormularioReporte::event(e);
    if (e->type() == QEvent::WindowActivate && isVisible()) {
        if (ui_->cmbPlan1->isEnabled()) ui_->cmbPlan1->setFocus();
        if (PeriodoSinLineas()) {
            ui::showMessage("Archivo de Transacciones vacio.", "Error", ui::Icon::Critical);
            reject();
        }
    }
    return r;
}

// Runs whenever the text changes, so a partly typed code already cuts the end list to the codes
// from it on. A blank start clears the end's text and keeps its list.
void frmRDetallePresupuesto::cmbPlan1_Change() {
    const std::string inicial = db::text::trim(ui_->cmbPlan1->currentText().toStdString());
    if (inicial.empty()) {
        ui_->cmbPlan2->setEditText(QString());
        return;
    }
    plan2_.Clear();
    if (Sesion().tdbEmpresa)
        grid::CargarArregloADO(plan2_, *Sesion().tdbEmpresa, presupuesto::ConsultaElementos(tipo_, datos_, true), {db::Value(inicial)});
    saldos::LlenarCombo(ui_->cmbPlan2, plan2_, kTitulos);
}

bool frmRDetallePresupuesto::PrepararReporte() {
    // The options are read before the viewer disables the controls. A range that cannot be
    // reported or a failed build is shown by the viewer, which keeps the dialog open; the work
    // tables stay as they were and nothing is printed.
    const std::string inicial = db::text::trim(ui_->cmbPlan1->currentText().toStdString());
    const std::string final = db::text::trim(ui_->cmbPlan2->currentText().toStdString());
    const bool nacional = ui_->opMoneda_0->isChecked();
    if (const std::string motivo = presupuesto::RevisarRango(inicial, final); !motivo.empty())
        throw std::invalid_argument(motivo);
    VisorReporte().LoadPrint();
    EntregarAlVisor(presupuesto::GenerarDetalle(tipo_, datos_, inicial, final, nacional));
    return true;
}

namespace presupuesto {

void EjecutarDetalle(const TipoDetalle& tipo, const common::ParametrosdeSesion& sesion) {
    // Loading the dialog already reads and copies tables, so its constructor sits inside the try
    // as well.
    try {
        frmRDetallePresupuesto form(tipo, sesion);
        form.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

} // namespace presupuesto

} // namespace vorlan::plugins
