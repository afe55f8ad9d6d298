/*
 * Turns the dialog's choices into a printed report. The tab and the detail box select one of three
 * modes, PrepararReporte copies the controls and session values into an EntradaAgrupacion, and
 * GenerarTablasAgrupacion fills the work tables from it. A PreparacionReporte then names the
 * report definition, its sort order and the tables it reads, and goes to the viewer. Between
 * builds the control handlers keep the detail box and the chart frame in step with the tab and the
 * grouping text. Work tables are picked out of TablasTrabajo by their position in Tabla, so that
 * order must hold from load to build.
 */
#include "RAgrupacion.h"

#include <QTabBar>
#include <stdexcept>

#include "AgrupacionDatos.h"
#include "NombresTablas.h"
#include "ZQ0RRAUX/ComboLista.h"
#include "clsCadenas.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "ui/messages.h"
#include "ui_frmRAgrupacion.h"

namespace vorlan::plugins {

namespace {

// The work tables, in the order they are drawn at load.
enum Tabla { Lineas, Resumen, Plan, Resultado, Auxiliares, NumeroTablas };

// A date box's text "dd/mm/yyyy"; nullopt when it is no date.
std::optional<db::Date> fechaDe(const QLineEdit* caja) {
    const std::string t = caja->text().toStdString();
    // The length is tested first so that positions 2 and 5 exist; "1/3/2024" has 8 characters and
    // gives nullopt before any parsing.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    return db::Date::parse(t);
}

} // namespace

frmRAgrupacion::frmRAgrupacion(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRAgrupacion>()) {
    ui_->setupUi(this);
    ui_->vsIndexTab1->addTab(QStringLiteral("Fecha de &Documento"));
    ui_->vsIndexTab1->addTab(QStringLiteral("Pe&riodo Contable"));
    saldos::FiltrarTeclas(ui_->cmbAgrupacion1, common::filtro::Mayusculas);
    Cargar(NumeroTablas);
    ui_->opOrientacion_0->setChecked(true);
    grid::CargarArregloADO(agrupaciones_, *Sesion().tdbEmpresa,
                           "SELECT Codigo, Nombre FROM " +
                               db::quoteName(common::NombreTablaAnual("Ag", Sesion().tcAnoPro)) + " ORDER BY Codigo");
    saldos::LlenarCombo(ui_->cmbAgrupacion1, agrupaciones_, {QStringLiteral("Código"), QStringLiteral("Nombre")});
    ui_->cmbAgrupacion1->setEditText(QString());
    ui_->txtFInicial->setText(QString::fromStdString("01/01/" + Sesion().tcAnoPro));
    // Dashes become slashes because fechaDe accepts no other separator: "31-12-2024" is shown as
    // "31/12/2024".
    ui_->txtFFinal->setText(QString::fromStdString(Sesion().tcFechSys).replace('-', '/'));
    ui_->chkAnalisis->setChecked(false);
    ui_->chkAnalisis->setEnabled(false);
    // Connected last, so that filling the controls above runs none of these handlers.
    connect(ui_->cmbAgrupacion1, &QComboBox::editTextChanged, this, [this] { cmbAgrupacion1_Change(); });
    connect(ui_->vsIndexTab1, &QTabBar::currentChanged, this, [this](int i) { vsIndexTab1_Click(i); });
    // The clicked signal is not emitted by setChecked, so code that unticks the box must call
    // chkAnalisis_Click itself to bring the chart frame back.
    connect(ui_->chkAnalisis, &QCheckBox::clicked, this, [this] { chkAnalisis_Click(); });
}

// Defined here because unique_ptr needs the complete Ui::frmRAgrupacion to delete it, and the
// header only declares that class.
frmRAgrupacion::~frmRAgrupacion() = default;

// A single character, such as "4", unticks and disables the detail box; "42" or an empty text
// enables it but leaves the tick alone. Blanks around the text do not count.
void frmRAgrupacion::cmbAgrupacion1_Change() {
    const std::string t = db::text::trim(ui_->cmbAgrupacion1->currentText().toStdString());
    if (t.size() == 1) {
        ui_->chkAnalisis->setChecked(false);
        ui_->chkAnalisis->setEnabled(false);
        chkAnalisis_Click();
    } else {
        ui_->chkAnalisis->setEnabled(true);
    }
}

void frmRAgrupacion::vsIndexTab1_Click(int pestana) {
    if (pestana == 0) {
        if (!db::text::trim(ui_->cmbAgrupacion1->currentText().toStdString()).empty()) ui_->chkAnalisis->setEnabled(true);
    } else {
        ui_->chkAnalisis->setChecked(false);
        ui_->chkAnalisis->setEnabled(false);
        chkAnalisis_Click();
    }
}

void frmRAgrupacion::chkAnalisis_Click() { ui_->frmGrafico->setVisible(!ui_->chkAnalisis->isChecked()); }

bool frmRAgrupacion::PrepararReporte() {
    const common::ParametrosdeSesion& s = Sesion();
    const bool porMes = ui_->vsIndexTab1->currentIndex() == 1;
    // The tab wins over the box: typing a grouping on the period tab can enable the detail box, so
    // its tick counts only on the document tab.
    const bool detalle = !porMes && ui_->chkAnalisis->isChecked();
    // Both dates must be valid on the period tab too, since the MESANO title prints them in every
    // mode.
    const auto desde = fechaDe(ui_->txtFInicial);
    const auto hasta = fechaDe(ui_->txtFFinal);
    // A failure below is thrown: the viewer shows it and the dialog stays open with the
    // user's choices, the work tables as the last good build left them, nothing printed.
    if (!desde || !hasta) throw std::invalid_argument("Fecha no válida.");
    const bool nacional = ui_->opMoneda_0->isChecked();
    agrupacion::EntradaAgrupacion e;
    e.sistema = s.tdb;
    e.empresa = s.tdbEmpresa;
    e.trabajo = s.tdbWork;
    const auto& t = TablasTrabajo();
    e.tablaLineas = t.at(Lineas);
    e.tablaResumen = t.at(Resumen);
    e.tablaResultado = t.at(Resultado);
    e.tablaPlan = t.at(Plan);
    e.tablaAuxiliares = t.at(Auxiliares);
    e.anio = s.tcAnoPro;
    e.mes = s.tcMesPro;
    e.longitudCuenta = s.tiLongCta;
    e.grupo = ui_->cmbAgrupacion1->currentText().toStdString();
    e.desde = *desde;
    e.hasta = *hasta;
    e.nacional = nacional;
    e.modo = porMes ? agrupacion::Modo::PorMes : (detalle ? agrupacion::Modo::Detalle : agrupacion::Modo::Resumen);
    common::RelojDeArena reloj;
    registros_ = agrupacion::GenerarTablasAgrupacion(e);
    // Only the detail refuses an empty result; the summary and the by-period report go on with
    // zero rows. Returning here leaves before the viewer is touched.
    if (detalle && registros_ == 0) {
        ui::showMessage("Archivo de Agrupaciones Vacio, Verifique...", "Error", ui::Icon::Critical);
        return false;
    }

    common::PreparacionReporte p;
    // NombreMes is asked with a month counted from zero: period "03" passes 2. A period text with
    // no number makes stoi throw.
    const std::string mes = common::clsCadenas::NombreMes(std::stoi(s.tcMesPro) - 1);
    const std::string subtitulo = saldos::ColumnaDeFila(ui_->cmbAgrupacion1, 0) + "  " +
                                  saldos::ColumnaDeFila(ui_->cmbAgrupacion1, 1) + (detalle ? " (Detalle)" : "");
    p.parametros = {
        {"CIA", db::Value(s.tcCia), 4},
        {"MESANO", db::Value("CTAS. EN AGRUPACION DEL " + ui_->txtFInicial->text().left(5).toStdString() + " AL " +
                             ui_->txtFFinal->text().left(5).toStdString() + " " + mes.substr(0, 3) + " " + s.tcAnoPro), 4},
        {"SUBTITULO", db::Value(subtitulo), 4},
        {"MONEDA", db::Value(std::string(nacional ? "M.Nacional" : "M.Extranjera")), 4},
        {"FECSYS", db::Value(s.tcFechSys), 4},
        {"USER", db::Value(s.tpsUserName), 4},
        {"RUC", db::Value(s.tcRUC), 4},
    };
    // Goes after the common parameters and is left out of the detail, for which the chart frame is
    // hidden.
    if (!detalle) p.parametros.push_back({"ISGRAFICO", db::Value(ui_->opResumen_1->isChecked()), 2});
    if (porMes) {
        p.archivo = "AgrupacionxMes.rpt";
        p.orden = "Resultado.`Grupo`, Resultado.`SubGrupo`, Resultado.Cuenta";
        // The first name of each pair is the alias the sort order uses, as in Resultado.Cuenta, so
        // the two must change together.
        p.tablas = {{"Resultado", e.tablaResultado}, {"Pl", e.tablaPlan}};
        p.orientacion = 1;
    } else if (detalle) {
        p.archivo = "AnalisisdeAgrupacion.rpt";
        p.orden = "Tr.`Grupo`, Tr.`Cuenta`, Tr.[Fecha_Documento]";
        p.tablas = {{"Tr", e.tablaLineas}, {"Pl", e.tablaPlan}, {"Au", e.tablaAuxiliares}};
        p.orientacion = 0;
    } else {
        p.archivo = "Agrupacion.rpt";
        p.orden = "xCtb.`Grupo`, xCtb.`SubGrupo`, xCtb.Cuenta";
        p.tablas = {{"xCtb", e.tablaResumen}, {"Pl", e.tablaPlan}};
        p.orientacion = 0;
    }
    // Has to follow the branches because it overrides them; in effect only the by-period report
    // changes, from 1 to 0.
    if (ui_->chkSansSerif->isChecked()) p.orientacion = 0;
    p.registros = static_cast<std::int32_t>(registros_);
    VisorReporte().LoadPrint();
    EntregarAlVisor(p);
    return true;
}

void RAgrupacion::RAgrupacion_Execute() {
    frmRAgrupacion f(parametros_);
    f.Mostrar();
}

void registrarZQ0RGROU(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RGROU.RAgrupacion", [] { return std::make_unique<RAgrupacion>(); });
}

} // namespace vorlan::plugins
