/*
 * Collects the account range, period range, currency and layout, and turns them into one of two
 * reports. The constructor fills datos_ once from the session, while Opciones reads the controls
 * afresh for each report. The second list of each range depends on the first: a change in cmbMes1
 * or cmbPlan1 refills cmbMes2 or cmbPlan2, so the ends offered do not precede the start.
 * PrepararReporte checks the first period, lets the analisis functions build the work tables, and
 * Entregar passes their result to the viewer or reports an empty range.
 */
#include "frmRAnalisisdeCuenta.h"

#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <cstdlib>

#include "NombresTablas.h"
#include "grid/CargaArreglo.h"
#include "report/vinculacion.h"
#include "db/text.h"
#include "ui/messages.h"
#include "ui_frmRAnalisisdeCuenta.h"

namespace vorlan::plugins {

namespace {

// The first two values index TablasTrabajo(); CantidadTablas is the number of tables asked of
// Cargar.
enum Tabla { Movimientos, Saldos, CantidadTablas };

// With desde the query holds the parameter ?1, so the caller must bind the first account. The
// inner join drops balance rows whose account is not in the plan.
std::string Cuentas(const std::string& ano, bool desde) {
    return "SELECT Sa.Cuenta, Pl.Nombre, Pl.Analisis FROM " + db::quoteName(common::NombreTablaAnual("Sa", ano)) +
           " AS Sa INNER JOIN " + db::quoteName(common::NombreTablaAnual("Pl", ano)) +
           " AS Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01'" + (desde ? " AND Sa.Cuenta >= ?1" : "") + " ORDER BY Sa.Cuenta";
}

} // namespace

frmRAnalisisdeCuenta::frmRAnalisisdeCuenta(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRAnalisisdeCuenta>()) {
    ui_->setupUi(this);
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    datos_.empresa = s.tdbEmpresa;
    datos_.trabajo = s.tdbWork;
    datos_.ano = s.tcAnoPro;
    datos_.longCta = s.tiLongCta;
    datos_.niveles = s.tcNiveles;
    datos_.cia = s.tcCia;
    datos_.ruc = s.tcRUC;
    datos_.usuario = s.tpsUserName;
    datos_.fecha = s.tcFechSys;
    datos_.movimientos = TablasTrabajo()[Movimientos];
    datos_.saldos = TablasTrabajo()[Saldos];

    if (s.tdbEmpresa) {
        grid::CargarArregloADO(cuentas_, *s.tdbEmpresa, Cuentas(s.tcAnoPro, false));
        LlenarLista(ui_->cmbPlan1, cuentas_, 0, 1);
    }
    LlenarLista(ui_->cmbPlan2, cuentasFinal_, 0, 1);
    const int mes = std::atoi(s.tcMesPro.c_str());
    // Item i carries period i + 1: with tcMesPro "03" the list holds periods 1 to 3.
    for (int i = 0; i < mes; ++i) ui_->cmbMes1->addItem(QString::fromStdString(common::clsCadenas::NombreMes(i)), i + 1);
    connect(ui_->cmbMes1, &QComboBox::currentIndexChanged, this, [this] { cmbMes1_Click(); });
    connect(ui_->cmbPlan1, &QComboBox::currentIndexChanged, this, [this] { cmbPlan1_Change(); });
    ui_->cmbMes1->setCurrentIndex(mes - 1);
    // Called directly because setCurrentIndex emits nothing when the index stays the same, as with
    // a single period, and cmbMes2 would stay empty.
    cmbMes1_Click();
}

// Defined here, where the Ui class is complete, as unique_ptr needs to delete it.
frmRAnalisisdeCuenta::~frmRAnalisisdeCuenta() = default;

bool frmRAnalisisdeCuenta::event(QEvent* e) {
    const bool r = FormularioReporte::event(e);
    if (e->type() == QEvent::WindowActivate && !avisado_) {
        ui_->cmbPlan1->setFocus();
        if (PeriodoSinLineas()) {
            // The period has no line to analyse: the dialog closes before any option is used.
            avisado_ = true;
            // avisado_ is already set, since closing this box can activate the dialog again and
            // would repeat the warning.
            ui::showMessage(kTransaccionesVacias, "Error", ui::Icon::Critical);
            // Deferred to the event loop, so the dialog closes after this handler has returned.
            QTimer::singleShot(0, this, [this] { reject(); });
        }
    }
    return r;
}

void frmRAnalisisdeCuenta::cmbMes1_Click() {
    const int desde = ui_->cmbMes1->currentIndex();
    ui_->cmbMes2->clear();
    if (desde < 0) {
        ui_->cmbMes2->setEnabled(false);
        return;
    }
    const int mes = std::atoi(Sesion().tcMesPro.c_str());
    // With period 3 chosen (index 2) and tcMesPro "05", this adds periods 3, 4 and 5, and the last
    // is then selected.
    for (int i = desde; i < mes; ++i) ui_->cmbMes2->addItem(QString::fromStdString(common::clsCadenas::NombreMes(i)), i + 1);
    ui_->cmbMes2->setEnabled(true);
    ui_->cmbMes2->setCurrentIndex(ui_->cmbMes2->count() - 1);
}

void frmRAnalisisdeCuenta::cmbPlan1_Change() {
    const std::string desde = CodigoElegido(ui_->cmbPlan1);
    // Cleared first, so that without a chosen account the final list ends up empty.
    cuentasFinal_.Clear();
    if (!desde.empty() && Sesion().tdbEmpresa)
        grid::CargarArregloADO(cuentasFinal_, *Sesion().tdbEmpresa, Cuentas(Sesion().tcAnoPro, true), {db::Value(desde)});
    LlenarLista(ui_->cmbPlan2, cuentasFinal_, 0, 1);
}

analisis::OpcionesAnalisis frmRAnalisisdeCuenta::Opciones() const {
    analisis::OpcionesAnalisis o;
    o.cuenta1 = CodigoElegido(ui_->cmbPlan1);
    o.cuenta2 = CodigoElegido(ui_->cmbPlan2);
    o.mes1 = ui_->cmbMes1->currentData().toInt();
    // The item data is the period number, not the index; without a selection it converts to 0.
    o.mes2 = ui_->cmbMes2->currentData().toInt();
    o.nacional = ui_->opMoneda_0->isChecked();
    o.especial = ui_->chkFormatoEspecial->isChecked();
    return o;
}

void frmRAnalisisdeCuenta::VerificarPeriodo() {
    if (!Sesion().tdbEmpresa) return;
    const int p = ui_->cmbMes1->currentData().toInt();
    if (p < 1) return;
    const std::string periodo = common::clsCadenas::PadLeft(std::to_string(p), 2, "0");
    // Each period owns two consecutive balance columns, counted from 0: period 3 uses column 4 for
    // debit and 5 for credit.
    if (!analisis::VerificarSaldosMes(*Sesion().tdbEmpresa, Sesion().tcAnoPro, periodo,
                                      common::clsCadenas::ColumnaSaldo(2 * p - 2), common::clsCadenas::ColumnaSaldo(2 * p - 1)))
        ui::showMessage(kSaldosDesfasados, "Error", ui::Icon::Critical);
}

bool frmRAnalisisdeCuenta::Entregar(const std::optional<common::PreparacionReporte>& p) {
    if (!p) {
        ui::showMessage(analisis::kSinRango, "Error", ui::Icon::Critical);
        return false;
    }
    EntregarAlVisor(*p);
    return true;
}

bool frmRAnalisisdeCuenta::PrepararReporte() {
    try {
        // The warning does not stop the report: it is built all the same.
        VerificarPeriodo();
        return ui_->chkFormatoCliente->isChecked() ? PrepararReporteCliente() : PrepararReporteNormal();
    } catch (...) {
        // Nothing was built: the work tables are as they were, and no report is shown.
        report::MostrarExcepcionActual();
        return false;
    }
}

bool frmRAnalisisdeCuenta::PrepararReporteNormal() {
    const auto o = Opciones();
    // A blank end stops here, before the orientation changes or a work table is touched.
    if (db::text::trim(o.cuenta1).empty() || db::text::trim(o.cuenta2).empty()) return Entregar(std::nullopt);
    // The layout decides the orientation before the viewer records the options.
    (o.especial ? ui_->opOrientacion_1 : ui_->opOrientacion_0)->setChecked(true);
    VisorReporte().LoadPrint();
    return Entregar(analisis::PrepararReporteNormal(datos_, o));
}

bool frmRAnalisisdeCuenta::PrepararReporteCliente() {
    const auto o = Opciones();
    auto p = analisis::PrepararReporteCliente(datos_, o);
    // The options are loaded only once there is a result, so an empty range goes straight to the
    // message.
    if (p) VisorReporte().LoadPrint();
    return Entregar(p);
}

} // namespace vorlan::plugins
