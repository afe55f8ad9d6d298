/*
 * Collects the options of the two books and starts the build of the chosen one. The constructor
 * reserves the work tables, copies the session values into datos_, fills the lists and copies the
 * masters. Reporte then fixes which book the dialog serves, and PrepararReporte returns false
 * until it has. The combo handlers keep the type box, the end account and the range option in step
 * with what is chosen, and the two option readers turn the controls into the builders' structures.
 */
#include "frmRAnalisisResumen.h"

#include <QComboBox>
#include <QLineEdit>

#include "NombresTablas.h"
#include "RAnalisisResumen.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "report/vinculacion.h"
#include "ui_frmRAnalisisResumen.h"

namespace vorlan::plugins {

namespace {

// The work tables drawn at load, in this order.
enum Tabla { Lineas, Plan, Auxiliares, Vouchers, Saldos, CantidadTablas };

// %SA% and %PL% stand for the year's tables. Each token is four characters long, the length that
// Cuentas replaces.
const std::string kCuentas =
    "SELECT Sa.Cuenta, Pl.Nombre, Sa.Tipo FROM %SA% AS Sa INNER JOIN %PL% AS Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01'";

// With `desde` the text holds ?1, so the caller must bind the first account; without it there is
// nothing to bind.
std::string Cuentas(const std::string& ano, bool desde) {
    std::string sql = kCuentas;
    sql.replace(sql.find("%SA%"), 4, db::quoteName(common::NombreTablaAnual("Sa", ano)));
    sql.replace(sql.find("%PL%"), 4, db::quoteName(common::NombreTablaAnual("Pl", ano)));
    return sql + (desde ? " AND Sa.Cuenta >= ?1" : "") + " ORDER BY Sa.Cuenta";
}

} // namespace

frmRAnalisisResumen::frmRAnalisisResumen(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRAnalisisResumen>()) {
    ui_->setupUi(this);
    // Must run before TablasTrabajo is indexed below: the Tabla values are positions in that list.
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    const auto& t = TablasTrabajo();
    datos_.empresa = s.tdbEmpresa;
    datos_.trabajo = s.tdbWork;
    datos_.ano = s.tcAnoPro;
    datos_.mes = s.tcMesPro;
    datos_.longCta = s.tiLongCta;
    datos_.niveles = s.tcNiveles;
    datos_.cia = s.tcCia;
    datos_.ruc = s.tcRUC;
    datos_.usuario = s.tpsUserName;
    datos_.lineas = t[Lineas];
    datos_.plan = t[Plan];
    datos_.auxiliares = t[Auxiliares];
    datos_.vouchers = t[Vouchers];
    datos_.saldos = t[Saldos];

    if (s.tdbEmpresa) {
        db::Database& e = *s.tdbEmpresa;
        const std::string tr = common::NombreTablaMes("Tr", s.tcMesPro, s.tcAnoPro);
        // Restricts the list to the types that have lines in the processing period.
        grid::CargarArregloADO(tipos_, e,
                               "SELECT Nombre, Codigo FROM " + db::quoteName(common::NombreTablaAnual("Vo", s.tcAnoPro)) +
                                   " WHERE Codigo IN (SELECT DISTINCT Tipo FROM " + db::quoteName(tr) + ") ORDER BY Nombre");
        // Here the code is column 1 and the name column 0; the account queries select them the
        // other way round, hence 0, 1 in the other calls.
        LlenarLista(ui_->cmbTipo, tipos_, 1, 0);
        grid::CargarArregloADO(cuentas_, e, Cuentas(s.tcAnoPro, false));
        LlenarLista(ui_->cmbPlan1, cuentas_, 0, 1);
        libros::CopiarMaestros(datos_);
    }

    // Connected after the lists are filled, so filling them does not run the handlers.
    connect(ui_->cmbTipo, &QComboBox::currentIndexChanged, this, [this] { cmbTipo_Change(); });
    connect(ui_->txtTipo, &QLineEdit::editingFinished, this, [this] { txtTipo_LostFocus(); });
    connect(ui_->cmbPlan1, &QComboBox::currentIndexChanged, this, [this] { cmbPlan1_Change(); });
}

frmRAnalisisResumen::~frmRAnalisisResumen() = default;

void frmRAnalisisResumen::Reporte(int selector) {
    if (selector != kReporteDiario && selector != kReporteMayor) return;
    iReporte_ = selector;
    const bool diario = selector == kReporteDiario;
    setWindowTitle(QString::fromUtf8(diario ? "Diario Formato 5.1" : "Reporte Libro Mayor"));
    ui_->frmDiario->setVisible(diario);
    ui_->frmRangos->setVisible(!diario);
    ui_->frmAnalisisResumen->setVisible(!diario);
}

void frmRAnalisisResumen::cmbTipo_Change() {
    ui_->txtTipo->setText(QString::fromStdString(CodigoElegido(ui_->cmbTipo)));
}

// Completes a typed code to three characters, "7" to "007", and looks it up. findData gives -1 for
// no match and row 0 carries no type, so both clear the choice.
void frmRAnalisisResumen::txtTipo_LostFocus() {
    const std::string codigo = db::text::trim(ui_->txtTipo->text().toStdString());
    if (codigo.empty()) return;
    const QString relleno = QString::fromStdString(common::clsCadenas::PadLeft(codigo, 3, "0"));
    const int fila = ui_->cmbTipo->findData(relleno);
    if (fila <= 0) {
        ui_->txtTipo->clear();
        ui_->cmbTipo->setCurrentIndex(0);
        ui_->cmbTipo->setFocus();
        return;
    }
    ui_->txtTipo->setText(relleno);
    ui_->cmbTipo->setCurrentIndex(fila);
}

// Without a start account the range option goes back to the whole chart. With one, the end list is
// read again from that account on, so an end before the start cannot be picked.
void frmRAnalisisResumen::cmbPlan1_Change() {
    const std::string desde = CodigoElegido(ui_->cmbPlan1);
    if (desde.empty()) {
        ui_->cmbPlan2->setCurrentIndex(0);
        ui_->opRango_0->setChecked(true);
        return;
    }
    ui_->opRango_1->setChecked(true);
    cuentasFinal_.Clear();
    if (Sesion().tdbEmpresa) grid::CargarArregloADO(cuentasFinal_, *Sesion().tdbEmpresa, Cuentas(Sesion().tcAnoPro, true), {db::Value(desde)});
    LlenarLista(ui_->cmbPlan2, cuentasFinal_, 0, 1);
}

libros::OpcionesDiario frmRAnalisisResumen::OpcionesDiario() const {
    libros::OpcionesDiario o;
    o.nacional = ui_->opMoneda_0->isChecked();
    o.sunat = ui_->chkSunat->isChecked();
    o.resumen = ui_->chkAnalisisResumen->isChecked();
    // The type comes from the text box, not from the list: an empty box means all types.
    o.tipo = db::text::trim(ui_->txtTipo->text().toStdString());
    if (!o.tipo.empty()) {
        const int fila = ui_->cmbTipo->findData(QString::fromStdString(o.tipo));
        // Row 0 of the list has no array row behind it, so list row 1 is array row 0.
        if (fila > 0) o.nombreTipo = tipos_.Value(fila - 1, 0).toText();
    }
    return o;
}

libros::OpcionesMayor frmRAnalisisResumen::OpcionesMayor() const {
    libros::OpcionesMayor o;
    o.nacional = ui_->opMoneda_0->isChecked();
    o.sunat = ui_->chkSunat->isChecked();
    o.resumen = ui_->chkAnalisisResumen->isChecked();
    o.detallado = ui_->opResumen_0->isChecked();
    o.soloRango = ui_->opRango_1->isChecked();
    o.cuenta1 = CodigoElegido(ui_->cmbPlan1);
    o.cuenta2 = CodigoElegido(ui_->cmbPlan2);
    return o;
}

bool frmRAnalisisResumen::PrepararReporte() {
    if (iReporte_ != kReporteDiario && iReporte_ != kReporteMayor) return false;
    auto& visor = VisorReporte();
    // The options are read before the viewer disables the controls.
    const bool diario = iReporte_ == kReporteDiario;
    const auto diarioOpc = OpcionesDiario();
    const auto mayorOpc = OpcionesMayor();
    visor.LoadPrint();
    libros::Preparacion p;
    try {
        p = diario ? libros::GenerarLibroDiario(datos_, diarioOpc) : libros::GenerarLibroMayor(datos_, mayorOpc);
    } catch (...) {
        // Nothing was built: the work tables are as they were, and no report is shown.
        report::MostrarExcepcionActual();
        return false;
    }
    EntregarAlVisor(p);
    return true;
}

} // namespace vorlan::plugins
