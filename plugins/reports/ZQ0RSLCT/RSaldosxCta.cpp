/*
 * Lets the user choose an account range, a level and a currency, and prints the monthly balances
 * of those accounts. The two account boxes are linked: a change in the first reloads the second
 * with the accounts from that code on, and leaving the second adjusts the level to its code's
 * length. The level and currency shape the work table, whereas the range only becomes a filter
 * formula for the viewer.
 */
#include "RSaldosxCta.h"

#include <QEvent>

#include "ControlErrores.h"
#include "NombresTablas.h"
#include "SaldosxCuenta.h"
#include "ZQ0RRAUX/ComboLista.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "report/formula.h"
#include "ui_frmRSaldosxCta.h"

namespace vorlan::plugins {

namespace {

const QStringList kTitulos = {"Cuenta", "Nombre"};

} // namespace

frmRSaldosxCta::frmRSaldosxCta(const common::ParametrosdeSesion& sesion, const std::string& cuenta)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRSaldosxCta>()) {
    ui_->setupUi(this);
    saldos::FiltrarTeclas(ui_->cmbPlan1, common::filtro::Mayusculas);
    saldos::FiltrarTeclas(ui_->cmbPlan2, common::filtro::Mayusculas);
    Cargar(1);
    const common::ParametrosdeSesion& s = Sesion();
    VisorReporte().crArchivo("SaldosxCuenta.rpt");
    for (const std::string& e : saldoscuenta::EntradasNiveles(s.tcNiveles)) ui_->cmbNiveles->addItem(QString::fromStdString(e));
    ui_->cmbNiveles->setCurrentIndex(ui_->cmbNiveles->count() > 1 ? 1 : 0);
    ui_->opOrientacion_1->setChecked(true);
    ui_->opMoneda_0->setChecked(true);
    const std::string pl = db::quoteName(common::NombreTablaAnual("Pl", s.tcAnoPro));
    grid::CargarArregloADO(plan1_, *s.tdbEmpresa, "SELECT Cuenta, Nombre FROM " + pl + " ORDER BY Cuenta");
    saldos::LlenarCombo(ui_->cmbPlan1, plan1_, kTitulos);
    grid::CargarArregloADO(plan2_, *s.tdbEmpresa, "SELECT Cuenta, Nombre FROM " + pl + " ORDER BY Cuenta");
    saldos::LlenarCombo(ui_->cmbPlan2, plan2_, kTitulos);
    // Connected before the first box is positioned, so a text change there already runs
    // cmbPlan1_Change, which reloads and blanks the second box. That is why cmbPlan2 has to be
    // positioned after cmbPlan1.
    connect(ui_->cmbPlan1, &QComboBox::editTextChanged, this, [this] { cmbPlan1_Change(); });
    saldos::UbicarEnCombo(ui_->cmbPlan1, db::text::trim(cuenta));
    saldos::UbicarEnCombo(ui_->cmbPlan2, db::text::trim(cuenta));
    // Called directly because the event filter that does this on leaving the box is installed only
    // further down.
    NivelDeCuentaFinal();
    ui_->opRango_1->setChecked(true);
    ui_->txtTitulo->setText(QStringLiteral("Saldos de Cuenta Mensuales"));
    ui_->cmbPlan2->installEventFilter(this);
    saldoscuenta::CrearTablaSaldos(*s.tdb, *s.tdbWork, TablaSaldos());
}

frmRSaldosxCta::~frmRSaldosxCta() = default;

bool frmRSaldosxCta::eventFilter(QObject* o, QEvent* e) {
    // The event is only observed: it still goes on to the base class, so the combo box handles its
    // focus loss as usual.
    if (o == ui_->cmbPlan2 && e->type() == QEvent::FocusOut) NivelDeCuentaFinal();
    return FormularioReporte::eventFilter(o, e);
}

// Runs on each change of the text, so it also sees half-typed codes. An empty box switches the
// range off and locks the second box; any other text switches the range on and offers a new list.
void frmRSaldosxCta::cmbPlan1_Change() {
    const std::string inicial = db::text::trim(ui_->cmbPlan1->currentText().toStdString());
    if (inicial.empty()) {
        ui_->cmbPlan2->setEditText(QString());
        ui_->cmbPlan2->setEnabled(false);
        ui_->opRango_0->setChecked(true);
        return;
    }
    ui_->opRango_1->setChecked(true);
    plan2_.Clear();
    // The typed text is a lower bound and need not be an existing account: "12" keeps 12, 121 and
    // 20 but drops 104.
    grid::CargarArregloADO(plan2_, *Sesion().tdbEmpresa,
                           "SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", Sesion().tcAnoPro)) +
                               " WHERE Cuenta >= ?1 ORDER BY Cuenta",
                           {db::Value(inicial)});
    saldos::LlenarCombo(ui_->cmbPlan2, plan2_, kTitulos);
    // The earlier final account may lie below the new start, so it has to be chosen again; until
    // then Seleccion gives no filter.
    ui_->cmbPlan2->setEditText(QString());
    ui_->cmbPlan2->setEnabled(true);
}

void frmRSaldosxCta::NivelDeCuentaFinal() {
    const std::string t = db::text::trim(ui_->cmbPlan2->currentText().toStdString());
    if (t.empty()) return;
    // Starts at 1, so entry 0 is never matched. A final account "1011" picks the entry of length
    // 4; when no entry has that length the current level stays.
    for (int i = 1; i < ui_->cmbNiveles->count(); ++i)
        if (saldoscuenta::LongitudDeEntrada(ui_->cmbNiveles->itemText(i).toStdString()) == static_cast<int>(t.size())) {
            ui_->cmbNiveles->setCurrentIndex(i);
            return;
        }
}

std::string frmRSaldosxCta::Seleccion() const {
    const std::string a = db::text::trim(ui_->cmbPlan1->currentText().toStdString());
    const std::string b = db::text::trim(ui_->cmbPlan2->currentText().toStdString());
    // An incomplete range means no filter at all, even with the range option checked.
    if (!ui_->opRango_1->isChecked() || a.empty() || b.empty()) return {};
    // Both ends are inclusive and compare as text: with 10 to 12, account 1011 is inside, but 1201
    // sorts after 12 and is left out.
    return "{xCtb.Cuenta} >= " + report::CitarEnFormula(db::Value(a)) + " AND {xCtb.Cuenta} <= " +
           report::CitarEnFormula(db::Value(b));
}

bool frmRSaldosxCta::PrepararReporte() {
    const common::ParametrosdeSesion& s = Sesion();
    clsViewReport& v = VisorReporte();
    const bool nacional = ui_->opMoneda_0->isChecked();
    v.crArchivo("SaldosxCuenta.rpt");
    v.sWhere(Seleccion());
    try {
        // The range is not passed here, so registros_ is the generator's own result and does not
        // reflect the viewer's filter.
        registros_ = saldoscuenta::GenerarSaldosxCuenta(*s.tdbEmpresa, *s.tdbWork, TablaSaldos(), s.tcAnoPro, nacional,
                                                        saldoscuenta::LongitudDeEntrada(ui_->cmbNiveles->currentText().toStdString()));
    } catch (const std::exception& e) {
        // The table is as the last good run left it; nothing is printed.
        app::MostrarError(e);
        return false;
    }
    v.LoadPrint();
    v.Parameters1("CIA", db::Value(s.tcCia), 4, 0);
    v.Parameters1("MESANO", db::Value("EJERCICIO " + s.tcAnoPro), 4, 1);
    v.Parameters1("FECSYS", db::Value(s.tcFechSys), 4, 2);
    v.Parameters1("USER", db::Value(s.tpsUserName), 4, 3);
    v.Parameters1("MONEDA", db::Value(std::string(nacional ? "M.Nacional" : "M.Extranjera")), 4, 4);
    v.Parameters1("TITULO", db::Value(ui_->txtTitulo->text().toStdString()), 4, 5);
    v.Parameters1("RUC", db::Value(s.tcRUC), 4, 6);
    // The chart is drawn when the user asks for it ("&Si").
    v.Parameters1("ISGRAFICO", db::Value(ui_->opResumen_1->isChecked()), 2, 7);
    v.Files("xCtb", TablaSaldos());
    GestorBases().IsFileODBCOK(s.tdbWork->path().string(), "2", TablaSaldos(), static_cast<std::int32_t>(registros_));
    return true;
}

void RSaldosxCta::RSaldosxCta_Execute() {
    // The session's account pre-fills both ends of the range. The form lives only for this call,
    // and an exception from its load passes on to the caller.
    frmRSaldosxCta f(parametros_, parametros_.tcCuenta);
    f.Mostrar();
}

void registrarZQ0RSLCT(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RSLCT.RSaldosxCta", [] { return std::make_unique<RSaldosxCta>(); });
}

} // namespace vorlan::plugins
