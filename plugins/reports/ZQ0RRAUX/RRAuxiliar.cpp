#include "RRAuxiliar.h"

#include <QApplication>

#include "ComboLista.h"
#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "report/formula.h"
#include "ui_frmRRAuxiliar.h"

namespace vorlan::plugins {

namespace {

std::string literal(const std::string& t) { return report::CitarEnFormula(db::Value(t)); }

} // namespace

std::string SeleccionAuxiliares(const OpcionesAuxiliares& o) {
    const std::string base = "{Sa.Tipo} = '02' AND {Pl.CtaCte} = 1 ";
    std::string w = base;
    if (o.soloRango && !o.inicial.empty() && !o.final_.empty())
        w = "{Sa.Auxiliar} >= " + literal(o.inicial) + " AND {Sa.Auxiliar} <= " + literal(o.final_) + " AND " + base;
    if (!o.categoria.empty()) w += "AND {Pl.Categoria} = " + literal(o.categoria);
    return w;
}

frmRRAuxiliar::frmRRAuxiliar(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRRAuxiliar>()) {
    ui_->setupUi(this);
    saldos::FiltrarTeclas(ui_->cmbAuxiliares1, common::filtro::Mayusculas);
    saldos::FiltrarTeclas(ui_->cmbAuxiliares2, common::filtro::Mayusculas);
    saldos::FiltrarTeclas(ui_->cmbCategorias, common::filtro::Texto);
    Cargar(0);
    // The report reads the company-year database's own tables.
    VisorReporte().sFilePrefix("D");
    db::Database& emp = *Sesion().tdbEmpresa;
    const std::string au = db::quoteName(common::NombreTablaAnual("Au", Sesion().tcAnoPro));
    grid::CargarArregloADO(auxiliares1_, emp, "SELECT Auxiliar, Nombre FROM " + au + " ORDER BY Auxiliar");
    saldos::LlenarCombo(ui_->cmbAuxiliares1, auxiliares1_, {"Código", "Nombre o Razón Social"});
    ui_->opMoneda_0->setChecked(true);
    ui_->opOrientacion_0->setChecked(true);
    grid::CargarArregloADO(categorias_, emp, "SELECT Nombre, Codigo, Abreviatura FROM Gr WHERE Prefijo = 'CX' ORDER BY Nombre");
    saldos::LlenarCombo(ui_->cmbCategorias, categorias_, {"Nombre", "Código", "Abreviatura"});
    ui_->cmbCategorias->setEditText(QString());
    connect(ui_->cmbAuxiliares1, &QComboBox::editTextChanged, this, [this] { cmbAuxiliares1_Change(); });
}

frmRRAuxiliar::~frmRRAuxiliar() = default;

void frmRRAuxiliar::cmbAuxiliares1_Change() {
    const std::string inicial = db::text::trim(ui_->cmbAuxiliares1->currentText().toStdString());
    if (inicial.empty()) {
        ui_->cmbAuxiliares2->setEditText(QString());
        ui_->opRango_0->setChecked(true);
        return;
    }
    ui_->opRango_1->setChecked(true);
    ui_->cmbAuxiliares2->setEnabled(true);
    const QString final_ = ui_->cmbAuxiliares2->currentText();
    auxiliares2_.Clear();
    grid::CargarArregloADO(auxiliares2_, *Sesion().tdbEmpresa,
                           "SELECT Auxiliar, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Au", Sesion().tcAnoPro)) +
                               " WHERE Auxiliar >= ?1 ORDER BY Auxiliar",
                           {db::Value(inicial)});
    saldos::LlenarCombo(ui_->cmbAuxiliares2, auxiliares2_, {"Código", "Nombre o Razón Social"});
    ui_->cmbAuxiliares2->setEditText(final_);
}

OpcionesAuxiliares frmRRAuxiliar::Opciones() const {
    OpcionesAuxiliares o;
    o.soloRango = ui_->opRango_1->isChecked();
    o.inicial = db::text::trim(ui_->cmbAuxiliares1->currentText().toStdString());
    o.final_ = db::text::trim(ui_->cmbAuxiliares2->currentText().toStdString());
    // A cleared category box means no category, whatever row it stood on.
    o.categoria = saldos::ColumnaDeFila(ui_->cmbCategorias, 1);
    return o;
}

bool frmRRAuxiliar::PrepararReporte() {
    clsViewReport& v = VisorReporte();
    const std::string where = SeleccionAuxiliares(Opciones());
    if (iReporte == kSaldosAuxiliares) {
        v.crArchivo("SaldosxAuxiliar.rpt");
        v.sSort("Sa.Auxiliar, Sa.Cuenta");
        v.LoadPrint();
        GenerarSaldosxAuxiliar(where);
    } else if (iReporte == kResumenAuxiliares) {
        v.crArchivo("AnalisisxAuxiliar.rpt");
        v.LoadPrint();
        GenerarAnalisisxAuxiliar(where);
    }
    return true;
}

namespace {

// The period's month in capitals, and the currency caption.
std::string mesTexto(const common::ParametrosdeSesion& s) {
    return db::text::upper(common::clsCadenas::NombreMes(std::stoi(s.tcMesPro) - 1));
}

void tablas(clsViewReport& v, const common::ParametrosdeSesion& s, bool nacional) {
    v.Files("Sa", common::NombreTablaAnual(nacional ? "Sa" : "Ex", s.tcAnoPro));
    v.Files("Au", common::NombreTablaAnual("Au", s.tcAnoPro));
    v.Files("Pl", common::NombreTablaAnual("Pl", s.tcAnoPro));
}

} // namespace

void frmRRAuxiliar::GenerarSaldosxAuxiliar(const std::string& where) {
    const common::ParametrosdeSesion& s = Sesion();
    clsViewReport& v = VisorReporte();
    const bool nacional = ui_->opMoneda_0->isChecked();
    v.Parameters1("MESPRO", db::Value(std::stoi(s.tcMesPro)), 0, 0);
    v.Parameters1("CIA", db::Value(s.tcCia), 4, 1);
    v.Parameters1("MESANO", db::Value("SALDOS DE AUXILIARES POR CATEGORIA A " + mesTexto(s) + " " + s.tcAnoPro), 4, 2);
    v.Parameters1("FECSYS", db::Value(s.tcFechSys), 4, 3);
    v.Parameters1("USER", db::Value(s.tpsUserName), 4, 4);
    v.Parameters1("MONEDA", db::Value(std::string(nacional ? "M.Nacional" : "M.Extranjera")), 4, 5);
    v.Parameters1("TITULO", db::Value(ui_->cmbCategorias->currentText().toStdString()), 4, 6);
    v.Parameters1("RUC", db::Value(s.tcRUC), 4, 7);
    v.sWhere(where);
    tablas(v, s, nacional);
}

void frmRRAuxiliar::GenerarAnalisisxAuxiliar(const std::string& where) {
    const common::ParametrosdeSesion& s = Sesion();
    clsViewReport& v = VisorReporte();
    const bool nacional = ui_->opMoneda_0->isChecked();
    v.Parameters1("MESPRO", db::Value(std::stoi(s.tcMesPro)), 0, 0);
    v.Parameters1("CIA", db::Value(s.tcCia), 4, 1);
    v.Parameters1("LONGCTA", db::Value(s.tiLongCta), 0, 2);
    v.Parameters1("MESANO", db::Value("RESUMEN DE CTAS. POR AUXILIAR A " + mesTexto(s) + " " + s.tcAnoPro), 4, 3);
    v.Parameters1("FECSYS", db::Value(s.tcFechSys), 4, 4);
    v.Parameters1("USER", db::Value(s.tpsUserName), 4, 5);
    v.Parameters1("MONEDA", db::Value(std::string(nacional ? "M.Nacional" : "M.Extranjera")), 4, 6);
    v.Parameters1("RUC", db::Value(s.tcRUC), 4, 7);
    v.Parameters1("CATEGORIA", db::Value(ui_->cmbCategorias->currentText().toStdString()), 4, 8);
    v.sWhere(where);
    tablas(v, s, nacional);
}

void RRAuxiliar::RRAuxiliar_Execute() {
    frmRRAuxiliar f(parametros_);
    f.iReporte = parametros_.tiReporte;
    if (f.iReporte == kSaldosAuxiliares) f.setWindowTitle(QStringLiteral("Saldos de Auxiliares por Categoria"));
    else if (f.iReporte == kResumenAuxiliares) f.setWindowTitle(QStringLiteral("Resumen de Cuentas por Auxiliar"));
    f.Mostrar();
}

void registrarZQ0RRAUX(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RRAUX.RRAuxiliar", [] { return std::make_unique<RRAuxiliar>(); });
}

} // namespace vorlan::plugins
