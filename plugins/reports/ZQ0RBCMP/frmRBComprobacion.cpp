#include "frmRBComprobacion.h"

#include <QKeyEvent>
#include <QString>

#include "CentrosCosto.h"
#include "NombresTablas.h"
#include "CopiaConsultas.h"
#include "db/error.h"
#include "ListasReporte.h"
#include "OpcionesEstados.h"
#include "report/vinculacion.h"
#include "ui_frmRBComprobacion.h"

namespace vorlan::plugins {

namespace {

// The table `origen` of `empresa` as `destino` of `trabajo`, made afresh with its columns, holding
// the rows that meet `condicion` (a condition written here, never typed by the user).
void CopiarTabla(db::Database& empresa, const std::string& origen, db::Database& trabajo, const std::string& destino,
                 const std::string& condicion) {
    db::TableDef def = empresa.tableDef(origen);
    def.name = destino;
    def.indexes.clear();
    std::string columnas;
    for (auto& f : def.fields) {
        f.counter = false;
        columnas += (columnas.empty() ? "" : ", ") + db::quoteName(f.name);
    }
    if (trabajo.hasTable(destino)) trabajo.dropTable(destino);
    trabajo.createTable(def);
    common::AnexarConsultaEnTabla(empresa, "SELECT " + columnas + " FROM " + db::quoteName(origen) +
                                            (condicion.empty() ? "" : " WHERE " + condicion),
                               {}, trabajo, destino);
}

} // namespace

frmRBComprobacion::frmRBComprobacion(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRBComprobacion>()) {
    ui_->setupUi(this);
    estados::PonerPanelImpresion(*ui_->lugarImpresion);
    // Work tables: the statement groups, the chart and the account rows of the balances.
    Cargar(3);
    VisorReporte().sSort("Sa.Cuenta");
    common::LlenarNiveles(*ui_->cmbNiveles, " Todos los Dígitos", Sesion().tcNiveles);
    if (ui_->cmbNiveles->count() > 1) ui_->cmbNiveles->setCurrentIndex(1);
    ui_->opMoneda_0->setChecked(true);
    ui_->chkCta69->setChecked(estados::LeerCta69());
    // The sworn declaration is offered in December alone.
    ui_->opColumnas_2->setVisible(std::atoi(Sesion().tcMesPro.c_str()) == 13);
    for (QWidget* w : {ui_->opColumnas_0, ui_->opColumnas_1, ui_->opColumnas_2, ui_->opMes_0, ui_->opMes_1})
        w->installEventFilter(this);
}

frmRBComprobacion::~frmRBComprobacion() = default;

QRadioButton* frmRBComprobacion::opColumnas(int i) const {
    return i == 0 ? ui_->opColumnas_0 : i == 1 ? ui_->opColumnas_1 : ui_->opColumnas_2;
}
QRadioButton* frmRBComprobacion::opMes(int i) const { return i == 0 ? ui_->opMes_0 : ui_->opMes_1; }
QRadioButton* frmRBComprobacion::opMoneda(int i) const { return i == 0 ? ui_->opMoneda_0 : ui_->opMoneda_1; }
QComboBox* frmRBComprobacion::cmbNiveles() const { return ui_->cmbNiveles; }
QCheckBox* frmRBComprobacion::chkCta69() const { return ui_->chkCta69; }

bool frmRBComprobacion::eventFilter(QObject* o, QEvent* e) {
    // Enter on a layout or period option moves on as Tab does.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FormularioReporte::eventFilter(o, e);
}

void frmRBComprobacion::done(int r) {
    if (!grabado_) {
        grabado_ = true;
        estados::GrabarCta69(ui_->chkCta69->isChecked());
    }
    FormularioReporte::done(r);
}

bool frmRBComprobacion::PrepararReporte() {
    const auto& s = Sesion();
    try {
        estados::OrientacionPorPapel(*this);
        const bool diezColumnas = ui_->opColumnas_1->isChecked();
        const bool declaracion = ui_->opColumnas_2->isChecked();
        const bool cta69 = ui_->chkCta69->isChecked();
        const bool acumulado = ui_->opMes_1->isChecked();
        const bool extranjera = ui_->opMoneda_1->isChecked();
        const int mes = std::atoi(s.tcMesPro.c_str());
        auto& v = VisorReporte();
        v.crArchivo(diezColumnas ? (cta69 ? "BalanceComprobacion69.rpt" : "BalanceComprobacion.rpt")
                                 : (cta69 ? "FORMATO3_17A.rpt" : "FORMATO3_17.rpt"));
        v.LoadPrint();
        const std::string moneda = extranjera ? "M.Extranjera" : "M.Nacional";
        v.Parameters1("MESPRO", db::Value(s.tcMesPro), 0, 0);
        v.Parameters1("CIA", db::Value(s.tcCia), 4, 1);
        v.Parameters1("MESANO",
                      db::Value(std::string(acumulado ? "A " : "DE ") +
                                QString::fromStdString(estados::NombrePeriodo(mes - 1)).toUpper().toStdString() + " " + s.tcAnoPro),
                      4, 2);
        v.Parameters1("LONGCTA", db::Value(std::int64_t{s.tiLongCta}), 0, 3);
        v.Parameters1("FECSYS", db::Value(s.tcFechSys), 4, 4);
        v.Parameters1("USER", db::Value(s.tpsUserName), 4, 5);
        v.Parameters1("MONEDA", db::Value(diezColumnas ? moneda : std::string(acumulado ? "(Acumulado)" : "(Del Mes)") + " " + moneda), 4, 6);
        const int nivel = common::DatoElegido(*ui_->cmbNiveles);
        // The level is a number of the list, never typed text.
        const std::string l = std::to_string(nivel);
        v.sWhere(nivel == 0 ? "{Sa.Tipo} = '01'"
                            : "{Sa.Tipo} = '01' AND ({Sa.Longitud} = " + l + " OR {Sa.Tipo} = '01' AND {Pl.Analisis} And {Sa.Longitud} < " + l + ")");
        v.Parameters1("NIVEL", db::Value(std::int64_t{nivel}), 0, 7);
        if (diezColumnas) v.Parameters1("ACUMULADO", db::Value(acumulado), 2, 8);
        else v.Parameters1("ACUMULADO", db::Value(std::int64_t{(acumulado ? 1 : 0) + (declaracion ? 1 : 0)}), 0, 8);
        v.Parameters1("RUC", db::Value(s.tcRUC), 4, 9);
        ConstruirTablas(extranjera);
        const auto& t = TablasTrabajo();
        v.Files("xCtb", t.at(0));
        v.Files("Pl", t.at(1));
        v.Files("Sa", t.at(2));
        return true;
    } catch (...) {
        report::MostrarExcepcionActual();
        return false;
    }
}

void frmRBComprobacion::ConstruirTablas(bool extranjera) {
    const auto& s = Sesion();
    const auto& t = TablasTrabajo();
    if (!s.tdbEmpresa || !s.tdbWork || t.size() < 3) throw db::DbError(db::jet::General, "El reporte no tiene abiertas sus bases de datos.");
    db::Database& empresa = *s.tdbEmpresa;
    db::Database& trabajo = *s.tdbWork;
    auto tx = trabajo.transaction();
    // The account rows and the pair taken out of them are read from one state of the company file.
    db::ReadTransaction lectura(empresa);
    CopiarTabla(empresa, "xCtbBalance", trabajo, t[0], {});
    CopiarTabla(empresa, common::NombreTablaAnual("Pl", s.tcAnoPro), trabajo, t[1], {});
    // The account rows as the journal made them: the cost-centre pair the posting adds is taken out,
    // so the sums are the journal's on both sides whatever cost centres the company keeps.
    CopiarTabla(empresa, common::NombreTablaAnual(extranjera ? "Ex" : "Sa", s.tcAnoPro), trabajo, t[2], "Tipo = '01'");
    common::QuitarParCentroCosto(empresa, s.tcAnoPro, extranjera, s.tiLongCta, s.tcNiveles, trabajo, t[2],
                                 std::atoi(s.tcMesPro.c_str()));
    tx.commit();
}

} // namespace vorlan::plugins
