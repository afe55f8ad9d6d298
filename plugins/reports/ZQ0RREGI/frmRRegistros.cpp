/*
 * Runs the register-report window, from its presets to a filled work table bound to the viewer.
 * The constructor creates the work tables and wires the controls; AsignarTipo then has to set the
 * register code before the first activation, because Activar reads that code to decide which
 * controls and defaults apply. The auxiliary search and its check share two guarded paths,
 * Form_Search and ValidarAuxiliar, used by both range boxes. PrepararReporte turns the controls
 * into plain options, lets the functions of the registros namespace plan and build, and only then
 * touches the clipboard and the viewer.
 */
#include "frmRRegistros.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include "CajasNumero.h"
#include "Mensajes.h"
#include "NombresTablas.h"
#include "clsCadenas.h"
#include "clsCombo.h"
#include "common/grilla/DialogoBuscar.h"
#include "db/database.h"
#include "db/error.h"
#include "db/text.h"
#include "ui_frmRRegistros.h"

namespace vorlan::plugins {

namespace {

using db::Value;
namespace rg = registros;

constexpr const char* kFechaVacia = "__/__/____";

// The comparison is exact, so "3" does not match "03", and a code that was never set matches no
// kind.
bool es(const std::string& k, std::initializer_list<const char*> kinds) {
    for (const char* c : kinds)
        if (k == c) return true;
    return false;
}

} // namespace

// Hands out a reference to one shared function object, so whatever is assigned to it serves every
// window. An empty function is allowed: the constructor then disables the search buttons and
// Form_Search returns nothing.
Buscador& BuscadorAuxiliares() {
    // The program's find dialog over the company-year database, laid out by "Proveedores.grx" of
    // the program's layout folder.
    static Buscador b = [](const BusquedaAuxiliar& q, const common::ParametrosdeSesion& p, QWidget* dueno) {
        // An empty key means "nothing chosen" to the search handlers, so a missing company
        // database ends as a search without a result.
        if (!p.tdbEmpresa) return std::string();
        common::BotonBuscar d(*p.tdbEmpresa, dueno);
        d.setWindowTitle(QString::fromStdString("Buscar en archivo de " + q.titulo));
        d.sSqlString = q.sql;
        d.sWhere = q.where;
        d.sOrderBy = q.orderBy;
        d.sKey = q.key;
        d.sFileLayout = p.LocalizacionExe / "Layout Files" / "Proveedores.grx";
        d.sLayout = q.layout;
        d.sNiveles = p.tcNiveles;
        d.iLongCta = p.tiLongCta;
        d.sMensajeSinFilas = kAuxiliarNoEncontrado;
        d.LoaderFieldsSearch();
        return common::MostrarBusqueda(d).clave;
    };
    return b;
}

frmRRegistros::frmRRegistros(const common::ParametrosdeSesion& sesion, common::RegistroPlugins& registro)
    : FormularioReporte(sesion), ui(new Ui::frmRRegistros), registro_(registro) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    common::RelojDeArena reloj;
    const auto& s = Sesion();
    // Both table names are fixed here from the session's year and month; the searches, the check
    // of auxiliaries and the series list reuse them for the life of the window.
    TablaAuxiliares_ = common::NombreTablaAnual("Au", s.tcAnoPro);
    TablaLineasMes_ = common::NombreTablaMes("Tr", s.tcMesPro, s.tcAnoPro);
    Cargar(5);
    CrearTablas();
    ui->opOrientacion_1->setChecked(true);
    ui->opMoneda_0->setChecked(true);
    ui->cmbOrden->addItems({"Nro. Documento", "Tipo y Nro. de Voucher", "Fecha Documento", "Ruc"});

    ComboSubDiario_ = std::make_unique<common::clsCombo>();
    ComboSubDiario_->Combo(ui->cmbSubDiario);
    ComboSubDiario_->Formato(this);
    ComboSubDiario_->ColBusqueda(1);
    ComboSubDiario_->ColRetorno(0);
    ComboSubDiario_->LngRelleno(6);
    if (s.tdbEmpresa) {
        ComboSubDiario_->BaseDatos(s.tdbEmpresa);
        // The column order matters: Opciones reads column 1 of the chosen row as the sub-journal
        // code, so Codigo has to stay second.
        ComboSubDiario_->sQL("SELECT Nombre, Codigo FROM Gr WHERE Prefijo = ?1 ORDER BY Nombre", {Value("SB")});
        ComboSubDiario_->Refrescar();
    }
    // With no entry selected, Opciones leaves both the sub-journal name and its code empty.
    ui->cmbSubDiario->setCurrentIndex(-1);

    connect(ui->chkNormal, &QAbstractButton::clicked, this, [this] { chkNormal_Click(); });
    connect(ui->chkSunat, &QAbstractButton::clicked, this, [this] { chkSunat_Click(); });
    connect(ui->cmdConfiguracion, &QAbstractButton::clicked, this, [this] { cmdConfiguracion_Click(); });
    connect(ui->cmdSearchInicial, &QAbstractButton::clicked, this, [this] { cmdSearchInicial_Click(); });
    connect(ui->cmdSearchFinal, &QAbstractButton::clicked, this, [this] { cmdSearchFinal_Click(); });
    // A valid first code is copied to the last box, so the range starts as a single auxiliary; the
    // user widens it by changing the last box afterwards. A rejected code or an empty box leaves
    // the last box as it is.
    connect(ui->txtAuxiliarInicial, &QLineEdit::editingFinished, this, [this] {
        if (!ValidarAuxiliar(ui->txtAuxiliarInicial)) return;
        if (!ui->txtAuxiliarInicial->text().isEmpty()) ui->txtAuxiliarFinal->setText(ui->txtAuxiliarInicial->text());
    });
    connect(ui->txtAuxiliarFinal, &QLineEdit::editingFinished, this, [this] { ValidarAuxiliar(ui->txtAuxiliarFinal); });
    ui->txtAuxiliarInicial->installEventFilter(this);
    ui->txtAuxiliarFinal->installEventFilter(this);
    // Read once, when the window is built: a search function assigned later does not enable the
    // buttons, although the "+" key would reach it, since Form_Search tests again.
    const bool hayBuscador = static_cast<bool>(BuscadorAuxiliares());
    ui->cmdSearchInicial->setEnabled(hayBuscador);
    ui->cmdSearchFinal->setEnabled(hayBuscador);
}

frmRRegistros::~frmRRegistros() = default;

// An unknown code is still stored, but the kind name, the title and the condition keep their
// previous values; no error is raised here.
void frmRRegistros::AsignarTipo(const std::string& tcTipo) {
    sCodigo = tcTipo;
    if (const rg::TipoRegistro* t = rg::BuscarTipoRegistro(tcTipo)) {
        sTipo = t->sTipo;
        setWindowTitle(QString::fromUtf8(t->titulo));
        sWHERE = t->sWHERE;
    }
}

// Called from the constructor, so an exception here means the window is not created. The list of
// work tables needs at least five names, in the order of the models. Entries 0 and 4 share the
// model xCtbCompras because the perception builder assembles its rows in the second table and
// copies them into the register.
void frmRRegistros::CrearTablas() {
    const auto& s = Sesion();
    if (!s.tdb || !s.tdbWork) throw rg::ErrorRegistro("El reporte no tiene la base de datos del sistema o de trabajo.");
    const auto& t = TablasTrabajo();
    const char* modelos[] = {"xCtbCompras", "xCtbResumen", "xCtbDoc", "xCtbTra", "xCtbCompras"};
    for (std::size_t i = 0; i < 5; ++i)
        if (!GestorBases().CopyStruct(*s.tdb, *s.tdbWork, modelos[i], t[i], false, 12))
            throw rg::ErrorRegistro(std::string("No se pudo crear la tabla de trabajo del modelo ") + modelos[i] + ".");
    // This must follow the loop: it targets entry 2, which the loop has just made from xCtbDoc,
    // and bases it on the year's "Do" table. Without a company database the entry stays as the
    // loop left it.
    if (s.tdbEmpresa)
        GestorBases().CopyFileEmpty(*s.tdbEmpresa, *s.tdbWork, common::NombreTablaAnual("Do", s.tcAnoPro), t[2], true);
}

// Qt sends WindowActivate each time the window becomes active again, hence the flag that lets only
// the first one through.
bool frmRRegistros::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !activado_) Activar();
    return FormularioReporte::event(e);
}

// Returning true consumes the key, so the "+" that opens a search is not typed into the code. In
// other watched objects it goes on as usual.
bool frmRRegistros::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->text() == "+") {
        if (o == ui->txtAuxiliarInicial) cmdSearchInicial_Click();
        else if (o == ui->txtAuxiliarFinal) cmdSearchFinal_Click();
        else return FormularioReporte::eventFilter(o, e);
        return true;
    }
    return FormularioReporte::eventFilter(o, e);
}

void frmRRegistros::Activar() {
    // The presets run once: a later activation (after the preview, the configurator or the find
    // dialog) keeps the ranges, dates and sort the user has set.
    activado_ = true;
    const auto& s = Sesion();
    const std::string& k = sCodigo;
    ui->cmdConfiguracion->setEnabled(s.tiAcceso == 1 && registro_.Registrado(kClaseCfgRegistros));
    ui->chkNormal->setText(QString::fromStdString("Resumen de " + sTipo));
    // These kinds offer the PDT box from the start; otherwise it is shown by chkNormal_Click while
    // the summary box is ticked.
    if (es(k, {"03", "07", "08"})) {
        ui->chkSunat->setVisible(true);
        ui->frmImpuestos->setVisible(false);
        ui->vsIndexTab1->setTabText(0, "Del Reporte");
    }
    // Kind "03" has no auxiliary ranges either: its builder does not apply them.
    if (es(k, {"03", "07", "08", "09"})) ui->vsIndexTab1->setTabEnabled(2, false);
    if (es(k, {"07", "08", "09"})) ui->chkNormal->setVisible(false);
    if (es(k, {"02", "04", "10"})) {
        ui->cmbSerie->setVisible(true);
        ui->lblSerie->setVisible(true);
    }
    if (k == "08") ui->frmPercepcion->setVisible(true);
    else ui->frmPercepcion->setVisible(false);
    ui->txtFInicial->setText(kFechaVacia);
    ui->txtFFinal->setText(kFechaVacia);
    ui->txtAuxiliarInicial->clear();
    ui->txtAuxiliarFinal->clear();
    ui->lblLabel_0->clear();
    ui->lblLabel_1->clear();
    ui->cmbSerie->setCurrentIndex(-1);
    // The series come from the processing month's lines whose voucher type begins with 7.
    // LoadComboBox shows the second column, the trimmed text, so "0012" keeps its zeros where the
    // cast would give 12. The sort is on that text too, which puts "10" before "9".
    if (k == "10")
        LoadComboBox("SELECT DISTINCT CAST(TRIM(Serie_Documento) AS INTEGER), TRIM(Serie_Documento) FROM " +
                         db::quoteName(TablaLineasMes_) +
                         " WHERE SUBSTR(Tipo, 1, 1) = '7' AND Serie_Documento IS NOT NULL AND TRIM(Serie_Documento) <> ''"
                         " ORDER BY 2",
                     ui->cmbSerie);
    // With the summary box already ticked, the sort presets below are skipped and the selection
    // stays as it is.
    if (ui->chkNormal->isChecked()) return;
    if (es(k, {"02", "03", "10"})) {
        ui->cmbOrden->setCurrentIndex(0);
    } else {
        ui->cmbOrden->setCurrentIndex(1);
        // Opciones hands on the index and not the text of the sort, so this extra entry has to go
        // at the end to keep the earlier positions valid.
        if (k == "06") ui->cmbOrden->addItem("Nro.Voucher Solo");
    }
}

// The statement needs at least two columns, as the list shows the second; a null there becomes an
// empty entry. The text is run as given, so the caller quotes table names. The result is the
// number of entries, 0 without a database or after a failure.
double frmRRegistros::LoadComboBox(const std::string& SqlString, QComboBox* cboThisCombo) {
    cboThisCombo->clear();
    const auto& s = Sesion();
    if (!s.tdbEmpresa) return 0;
    try {
        db::Statement q(*s.tdbEmpresa, SqlString);
        while (q.step()) cboThisCombo->addItem(QString::fromStdString(q.column(1).isNull() ? std::string() : q.column(1).toText()));
    } catch (const std::exception&) {
        // A statement that cannot be opened leaves the list empty.
        cboThisCombo->clear();
    }
    return cboThisCombo->count();
}

// Unticking also resets the options it hides, so that no invisible limit, detail or export choice
// reaches the next report.
void frmRRegistros::chkNormal_Click() {
    const bool marcado = ui->chkNormal->isChecked();
    ui->txtValor->setVisible(marcado);
    ui->lblValor->setVisible(marcado);
    ui->chkSunat->setVisible(marcado);
    ui->chkAnalisis->setVisible(marcado);
    if (marcado) return;
    if (ui->chkSunat->isChecked()) {
        // setChecked does not emit clicked, so the handler is called by hand to carry the change
        // over to chkArchivo.
        ui->chkSunat->setChecked(false);
        chkSunat_Click();
    }
    ui->txtValor->setText("0");
    ui->chkAnalisis->setChecked(false);
}

// The export needs the company's RUC. A missing row, a null, a blank value and a failed query all
// count as no RUC: the user is told and chkArchivo keeps its state. Otherwise chkArchivo follows
// this box.
void frmRRegistros::chkSunat_Click() {
    const auto& s = Sesion();
    std::string ruc;
    if (s.tdbEmpresa) {
        try {
            const auto v = s.tdbEmpresa->scalar("SELECT RUC FROM xCtbEmp WHERE Codigo = ?1", {Value(s.tcEmpPro)});
            if (v && !v->isNull()) ruc = db::text::trim(v->toText());
        } catch (const std::exception&) {
            ruc.clear();
        }
    }
    if (ruc.empty()) {
        app::MsgError(kSinRucEmpresa);
        return;
    }
    ui->chkArchivo->setChecked(ui->chkSunat->isChecked());
}

void frmRRegistros::cmdConfiguracion_Click() {
    if (configurando_) return;
    // The configurator may process events while it runs; the flag stops a second click from
    // opening another one, and the rollback restores it on an exception too.
    const QScopedValueRollback<bool> enCurso(configurando_, true);
    // A copy, so that naming this window as the owner does not alter the session the form itself
    // uses.
    common::ParametrosdeSesion p = Sesion();
    p.NewHDC = this;
    common::SelectorPlugin selector;
    selector.tsCodigo = sCodigo;
    selector.tsTipo = sTipo;
    try {
        const auto r = common::EjecutarPlugin(registro_, kClaseCfgRegistros, p, selector);
        if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
            app::MsgError("No está disponible el configurador de registros.");
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo configurar el registro: ") + e.what());
    }
}

// Returns an empty string when a search is already open, when there is no search function, or when
// the search throws, in which case the message is shown first.
std::string frmRRegistros::Form_Search(const BusquedaAuxiliar& b) {
    if (buscando_ || !BuscadorAuxiliares()) return {};
    const QScopedValueRollback<bool> enCurso(buscando_, true);
    std::string r;
    try {
        r = BuscadorAuxiliares()(b, Sesion(), this);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        r.clear();
    }
    // The guard is still set here, so clicks or keys queued during the search cannot open a second
    // dialog while they are handled.
    QCoreApplication::processEvents();
    return r;
}

namespace {
// The key column is the one ValidarAuxiliar looks up, so the returned text can go straight into a
// range box. The title ends up in the caption: "Auxiliares" gives "Buscar en archivo de
// Auxiliares".
BusquedaAuxiliar busquedaAuxiliares(const std::string& titulo, const std::string& tabla) {
    BusquedaAuxiliar b;
    b.titulos = {"RUC", "Auxiliar", "Nombre"};
    b.campos = {"RUC", "Auxiliar", "Nombre"};
    b.titulo = titulo;
    b.layout = "Proveedores";
    b.sql = "SELECT Auxiliar, Nombre, RUC From " + db::quoteName(tabla);
    b.orderBy = "Nombre";
    b.key = "Auxiliar";
    return b;
}
} // namespace

void frmRRegistros::cmdSearchInicial_Click() {
    const std::string r = Form_Search(busquedaAuxiliares("Auxiliares", TablaAuxiliares_));
    ui->txtAuxiliarInicial->setText(QString::fromStdString(r));
    QCoreApplication::processEvents();
    if (!r.empty()) {
        // setText does not emit editingFinished, so the check that pads the code and shows the
        // name has to be called here. A search without a result has already emptied the box.
        ValidarAuxiliar(ui->txtAuxiliarInicial);
        ui->txtAuxiliarFinal->setFocus();
    } else {
        ui->lblLabel_0->clear();
        ui->txtAuxiliarInicial->setFocus();
    }
}

void frmRRegistros::cmdSearchFinal_Click() {
    const std::string r = Form_Search(busquedaAuxiliares("Proveedores", TablaAuxiliares_));
    ui->txtAuxiliarFinal->setText(QString::fromStdString(r));
    if (!r.empty()) {
        ValidarAuxiliar(ui->txtAuxiliarFinal);
        ui->cmdAceptar->setFocus();
    } else {
        ui->lblLabel_1->clear();
        ui->txtAuxiliarFinal->setFocus();
    }
}

// Returns true for an empty box, since the range is optional, and for a box that is not one of the
// two. Any other text must belong to an auxiliary with a name: a row whose Nombre is null or empty
// is treated as not found, and so is every code when there is no company database.
bool frmRRegistros::ValidarAuxiliar(QLineEdit* caja) {
    QLabel* panel = caja == ui->txtAuxiliarInicial ? ui->lblLabel_0 : caja == ui->txtAuxiliarFinal ? ui->lblLabel_1 : nullptr;
    if (!panel) return true;
    if (caja->text().isEmpty()) {
        panel->clear();
        return true;
    }
    // Codes are compared at a width of 11, so "123" gains eight blanks before the lookup. The
    // padded text is written back to the box and travels on in the options, where ArmarSeleccion
    // works with trimmed values.
    const std::string codigo = common::clsCadenas::PadRight(caja->text().toStdString(), 11, " ");
    caja->setText(QString::fromStdString(codigo));
    std::string nombre;
    const auto& s = Sesion();
    if (s.tdbEmpresa) {
        try {
            const auto v = s.tdbEmpresa->scalar("SELECT Nombre FROM " + db::quoteName(TablaAuxiliares_) + " WHERE Auxiliar = ?1",
                                                {Value(codigo)});
            if (v && !v->isNull()) nombre = v->toText();
        } catch (const std::exception& e) {
            app::MsgError(e.what());
            return false;
        }
    }
    // Set even when the name is empty, so the name of the previous code does not stay beside a
    // rejected one.
    panel->setText(QString::fromStdString(nombre));
    if (!nombre.empty()) return true;
    app::MsgError(kAuxiliarNoEncontrado);
    caja->setFocus();
    return false;
}

rg::SesionRegistro frmRRegistros::SesionRegistro() const {
    const auto& p = Sesion();
    // The values are matched by position, and all seven are strings: a changed order in the struct
    // would still compile and would mix up, for example, month and year.
    return {p.tcCia, p.tcRUC, p.tcEmpPro, p.tcMesPro, p.tcAnoPro, p.tcFechSys, p.tpsUserName};
}

// Takes a snapshot of the controls, so the planning and the builders work without the window.
// nullopt means that the amount or one of the dates could not be read, and the report is not
// prepared.
std::optional<rg::OpcionesRegistro> frmRRegistros::Opciones() const {
    rg::OpcionesRegistro o;
    o.codigo = sCodigo;
    o.sTipo = sTipo;
    o.daot = ui->chkNormal->isChecked();
    o.sunat = ui->chkSunat->isChecked();
    o.analisis = ui->chkAnalisis->isChecked();
    o.nacional = ui->opMoneda_0->isChecked();
    for (int i = 0; i < 4; ++i)
        if (findChild<QRadioButton*>(QString("opTipoFormato_%1").arg(i))->isChecked()) o.formato = i;
    o.orden = ui->cmbOrden->currentIndex();
    o.hojasContinuas = ui->chkSansSerif->isChecked();
    o.percepcionCompras = ui->opPercepcion_0->isChecked();
    const auto tope = app::ImporteCaja(ui->txtValor);
    if (!tope) return std::nullopt;
    o.valorTope = *tope;
    if (ui->cmbSubDiario->currentIndex() >= 0) {
        o.subDiarioNombre = ui->cmbSubDiario->currentText().toStdString();
        o.subDiarioCodigo = ComboSubDiario_->valor(ui->cmbSubDiario->currentIndex(), 1).toStdString();
    }
    o.auxiliarInicial = ui->txtAuxiliarInicial->text().toStdString();
    o.auxiliarFinal = ui->txtAuxiliarFinal->text().toStdString();
    // A first date that cannot be read ends the test, so the second box is not examined in the
    // same attempt.
    if (!LeerFechaCaja(ui->txtFInicial, o.fechaInicial) || !LeerFechaCaja(ui->txtFFinal, o.fechaFinal)) return std::nullopt;
    o.serie = ui->cmbSerie->currentText().toStdString();
    return o;
}

// Returns true only when the viewer is fully set up. Reading, planning and building come first, so
// a failure in any of them is reported while the clipboard and the viewer are still untouched.
bool frmRRegistros::PrepararReporte() {
    const auto& p = Sesion();
    common::RelojDeArena reloj;
    try {
        if (!p.tdbEmpresa || !p.tdbWork) throw rg::ErrorRegistro("El reporte no tiene sus bases de datos.");
        const auto leidas = Opciones();
        if (!leidas) return false;   // a box held no date or amount: the user was told
        const rg::OpcionesRegistro& o = *leidas;
        // The count is at least 4: a kind with two titles gives 4, one with seven gives 7. A kind
        // without a title row throws and ends the preparation here.
        iNroColumnas_ = rg::ContarTitulosReporte(*p.tdbEmpresa, sCodigo);
        const rg::Seleccion seleccion = rg::ArmarSeleccion(o);
        const rg::SesionRegistro s = SesionRegistro();
        const rg::PlanReporte plan = rg::PlanificarReporte(o, iNroColumnas_, s);
        // Tested before the build, so a kind without a definition does not replace the rows of the
        // register table.
        if (plan.archivo.empty()) throw rg::ErrorRegistro("El registro no tiene un formato de reporte para este tipo.");

        const rg::TablasRegistro t{p.tdbEmpresa, p.tdbWork, TablaRegistro(), TablasTrabajo().at(4)};
        rg::ResultadoRegistro r;
        // Only the purchases and sales builder receives the column count and the selection. The
        // other builders do not apply the auxiliary ranges, which is why Activar disables that tab
        // for their kinds.
        switch (plan.constructor) {
        case rg::Constructor::Honorarios: r = rg::PreparaRegistroHonorarios(t, s, o, plan.declaracion); break;
        case rg::Constructor::Retenciones: r = rg::PreparaRegistroRetenciones(t, s, o); break;
        case rg::Constructor::Percepcion: r = rg::PreparaRegistroPercepcion(t, s, o); break;
        default: r = rg::PreparaRegistroComprasVentas(t, s, o, iNroColumnas_, seleccion); break;
        }
        lFilasRegistro_ = r.filas;

        if (plan.portapapeles) QGuiApplication::clipboard()->setText(QString::fromStdString(*plan.portapapeles));
        clsViewReport& v = VisorReporte();
        v.crArchivo(plan.archivo);
        v.LoadPrint();
        for (const auto& x : r.parametros) v.Parameters1(x.nombre, x.valor, static_cast<std::int16_t>(x.tipo),
                                                         static_cast<std::int16_t>(x.numero));
        if (r.orden) v.sSort(*r.orden);
        // Set after the builder's sort on purpose: when both are present, the plan's sort for the
        // DAOT summary is the last one the viewer receives.
        if (plan.ordenFinal) v.sSort(*plan.ordenFinal);
        // The report definition knows its tables by alias; these calls point "xCtb" and "Do" at
        // this window's own work tables.
        v.Files("xCtb", TablaRegistro());
        v.Files("Do", TablaDocumentos());
        // Without a value the user's choice of orientation stands; 0 selects portrait and 1
        // landscape, the button the constructor ticks at the start.
        if (plan.orientacion) {
            ui->opOrientacion_0->setChecked(*plan.orientacion == 0);
            ui->opOrientacion_1->setChecked(*plan.orientacion == 1);
        }
        return true;
    } catch (const std::exception& e) {
        // Nothing was bound: the viewer shows no report and the register keeps its rows.
        app::MsgError(e.what());
    }
    return false;
}

} // namespace vorlan::plugins
