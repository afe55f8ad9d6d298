#include "RRCuenta.h"

#include <QEvent>

#include "AnalisisCC.h"
#include "ControlErrores.h"
#include "NombresTablas.h"
#include "ZQ0RRAUX/ComboLista.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "report/formula.h"
#include "ui/messages.h"
#include "ui_frmRRCuenta.h"

namespace vorlan::plugins {

namespace {

const QStringList kTitulos = {"Cuenta", "Nombre"};

std::string consultaPlan(const common::ParametrosdeSesion& s, bool desde) {
    return "SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", s.tcAnoPro)) +
           " WHERE Analisis <> 0 AND Cuenta LIKE '9%'" + (desde ? " AND Cuenta >= ?1" : "") + " ORDER BY Cuenta";
}

} // namespace

frmRRCuenta::frmRRCuenta(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRRCuenta>()) {
    ui_->setupUi(this);
    saldos::FiltrarTeclas(ui_->cmbPlan1, common::filtro::Mayusculas);
    saldos::FiltrarTeclas(ui_->cmbPlan2, common::filtro::Mayusculas);
    // The line table, the chart and the balances.
    Cargar(3);
    ui_->opOrientacion_0->setChecked(true);
    ui_->opMoneda_0->setChecked(true);
    grid::CargarArregloADO(plan1_, *Sesion().tdbEmpresa, consultaPlan(Sesion(), false));
    saldos::LlenarCombo(ui_->cmbPlan1, plan1_, kTitulos);
    saldos::LlenarCombo(ui_->cmbPlan2, plan2_, kTitulos);
    connect(ui_->cmbPlan1, &QComboBox::editTextChanged, this, [this] { cmbPlan1_Change(); });
}

frmRRCuenta::~frmRRCuenta() = default;

bool frmRRCuenta::event(QEvent* e) {
    const bool r = FormularioReporte::event(e);
    if (e->type() == QEvent::WindowActivate && isVisible() && PeriodoSinLineas()) {
        ui::showMessage("Archivo de Transacciones vacio.", "Error", ui::Icon::Critical);
        reject();
    }
    return r;
}

void frmRRCuenta::cmbPlan1_Change() {
    const std::string inicial = db::text::trim(ui_->cmbPlan1->currentText().toStdString());
    if (inicial.empty()) {
        ui_->cmbPlan2->setEditText(QString());
        ui_->opRango_0->setChecked(true);
        return;
    }
    ui_->opRango_1->setChecked(true);
    plan2_.Clear();
    grid::CargarArregloADO(plan2_, *Sesion().tdbEmpresa, consultaPlan(Sesion(), true), {db::Value(inicial)});
    saldos::LlenarCombo(ui_->cmbPlan2, plan2_, kTitulos);
    ui_->cmbPlan2->setEditText(QString());
}

std::string frmRRCuenta::Seleccion() const {
    std::string w = "{Sa.Tipo} = '03' AND {Pl.Analisis}";
    const std::string a = db::text::trim(ui_->cmbPlan1->currentText().toStdString());
    const std::string b = db::text::trim(ui_->cmbPlan2->currentText().toStdString());
    if (ui_->opRango_1->isChecked() && !a.empty() && !b.empty())
        w = "{Sa.Cuenta} >= " + report::CitarEnFormula(db::Value(a)) + " AND {Sa.Cuenta} <= " +
            report::CitarEnFormula(db::Value(b)) + " AND " + w;
    return w;
}

bool frmRRCuenta::PrepararReporte() {
    clsViewReport& v = VisorReporte();
    v.sFilePrefix("Dmm");
    v.crArchivo("AnalisisxCC.rpt");
    v.sSort("Sa.Cuenta, Sa.[Centro_de_Costo], Tr.[Fecha_Documento]");
    try {
        GenerarAnalisisxCC(iReporte == kSaldosCentros);
    } catch (const std::exception& e) {
        // The work tables are as the last good run left them; nothing is printed.
        app::MostrarError(e);
        return false;
    }
    return true;
}

void frmRRCuenta::GenerarAnalisisxCC(bool saldos) {
    const common::ParametrosdeSesion& s = Sesion();
    clsViewReport& v = VisorReporte();
    const bool nacional = ui_->opMoneda_0->isChecked();
    centros::EntradaCC e;
    e.empresa = s.tdbEmpresa;
    e.trabajo = s.tdbWork;
    e.tablaLineas = TablasTrabajo().at(0);
    e.tablaPlan = TablasTrabajo().at(1);
    e.tablaSaldos = TablasTrabajo().at(2);
    e.anio = s.tcAnoPro;
    e.mes = s.tcMesPro;
    e.longitudCuenta = s.tiLongCta;
    e.nacional = nacional;
    centros::GenerarTablasCC(e);
    v.LoadPrint();
    const std::string mes = db::text::upper(common::clsCadenas::NombreMes(std::stoi(s.tcMesPro) - 1));
    v.Parameters1("MESPRO", db::Value(std::stoi(s.tcMesPro)), 0, 0);
    v.Parameters1("CIA", db::Value(s.tcCia), 4, 1);
    v.Parameters1("MESANO", db::Value(std::string(saldos ? "SALDOS POR CENTRO DE COSTO A " : "ANALISIS POR CENTRO DE COSTO A ") + mes + " " + s.tcAnoPro), 4, 2);
    v.Parameters1("FECSYS", db::Value(s.tcFechSys), 4, 3);
    v.Parameters1("USER", db::Value(s.tpsUserName), 4, 4);
    v.Parameters1("MONEDA", db::Value(std::string(nacional ? "M.Nacional" : "M.Extranjera")), 4, 5);
    v.Parameters1("RUC", db::Value(s.tcRUC), 4, 6);
    v.Parameters1("IsSaldo", db::Value(saldos), 2, 7);
    v.sWhere(Seleccion());
    v.Files("Sa", e.tablaSaldos);
    v.Files("Sa1", e.tablaSaldos);
    v.Files("Pl", e.tablaPlan);
    v.Files("Pl1", e.tablaPlan);
    v.Files("Tr", e.tablaLineas);
}

void RRCuenta::RRCuenta_Execute() {
    frmRRCuenta f(parametros_);
    f.iReporte = parametros_.tiReporte;
    if (f.iReporte == kAnalisisCentros) f.setWindowTitle(QStringLiteral("Reporte de Análisis por Centros de Costo"));
    else if (f.iReporte == kSaldosCentros) f.setWindowTitle(QStringLiteral("Reporte de Saldos por Centros de Costo"));
    f.Mostrar();
}

void registrarZQ0RRCTA(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RRCTA.RRCuenta", [] { return std::make_unique<RRCuenta>(); });
}

} // namespace vorlan::plugins
