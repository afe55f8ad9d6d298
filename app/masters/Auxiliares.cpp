/*
 * Runs two record forms on top of FormularioMaestro, one for auxiliaries and one for bank
 * accounts, which share the address block built by MontarDireccion. Each constructor builds the
 * page, fills the lists, sets the queries in definicion() and then hands the page to montar. A
 * record goes from the table to the boxes in DataToForm, is checked box by box in ValidateField
 * and goes back through guardar. The two forms also share the session's refresh flags: when a
 * window is activated, it reloads the lists whose flag is up and lowers that flag.
 */
#include "Auxiliares.h"

#include <QComboBox>
#include <iterator>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QVBoxLayout>

#include "clsVorlanWeb.h"
#include "common/Formularios.h"
#include "db/text.h"
#include "common/Mensajes.h"
#include "database/TablasEmpresa.h"
#include "session/Sesion.h"

namespace vorlan::masters {

namespace {

// Rows of the refresh flags watched by the two forms, and the flags of the tables they read.
constexpr size_t kFilaAuxiliares = 11, kFilaBancos = 7;
constexpr size_t kFlagGrupos = 8, kFlagPlan = 0;

// Nombre comes first because LlenarCombo shows the first column and keeps the second as the item's
// data. The prefix goes into the SQL as it stands, so pass a literal such as "PA". Without
// ordenada the rows come in whatever order the database gives.
std::string lista(const shell::Sesion& s, const char* prefijo, bool ordenada) {
    return "SELECT Nombre, Codigo FROM " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Gr]) + " WHERE Prefijo = '" +
           prefijo + "'" + (ordenada ? " ORDER BY Nombre" : "");
}

// An absent column and a NULL both give an empty string, so a box is emptied and does not keep the
// previous record's value. The index is tested first, so isNull is not asked about column -1.
std::string campo(const db::Statement& s, const char* c) {
    const int i = s.columnIndex(c);
    return i < 0 || s.isNull(i) ? std::string() : s.column(i).toText();
}

void texto(QLineEdit* e, const std::string& t) { e->setText(QString::fromStdString(t)); }

// Reading a raised flag also lowers it: the first call returns true and the next returns false
// until the flag is raised again. Call it only where the reload follows at once, or the notice is
// lost. Each form has its own row, so one form's reading does not use up the other's flag.
bool marcada(shell::Sesion& s, size_t fila, size_t flag) {
    if (s.TablasModificadas[fila][flag] == 0) return false;
    s.TablasModificadas[fila][flag] = 0;
    return true;
}

} // namespace

// The address block's buttons follow the record's edit state.
static void HabilitarDireccion(Ui::BloqueDireccion& dir, bool habilitar) {
    for (QPushButton* b : {dir.cmdDepartamento, dir.cmdVia, dir.cmdDistrito, dir.cmdProvincia, dir.cmdUbigeo}) b->setEnabled(habilitar);
}

// Only builds and binds the block; its lists are still to be loaded, so each form calls Refrescar
// on the returned object afterwards.
clsDireccion* MontarDireccion(shell::Sesion& s, FormularioMaestro* host, QWidget* contenedor, Ui::BloqueDireccion& dir) {
    // A layout created with a widget as its parent installs itself there, so contenedor must
    // arrive without a layout of its own.
    auto* l = new QVBoxLayout(contenedor);
    l->setContentsMargins(0, 0, 0, 0);
    auto* bloque = new QWidget(contenedor);
    // setupUi creates the widgets that dir points to, so it must run before the loops and the
    // binder calls below use them.
    dir.setupUi(bloque);
    l->addWidget(bloque);
    for (QPushButton* b : {dir.cmdVia, dir.cmdUbigeo, dir.cmdDepartamento, dir.cmdProvincia, dir.cmdDistrito}) b->setFixedWidth(36);
    for (QComboBox* c : {dir.cmbVia, dir.cmbDepartamento, dir.cmbProvincia, dir.cmbDistrito}) c->setMinimumWidth(260);
    auto* d = new clsDireccion(s, host);
    d->Formato = host;
    d->txtUbigeo(dir.txtUbigeo);
    d->cmdUbigeo(dir.cmdUbigeo);
    d->cmbDepartamento(dir.cmbDepartamento);
    d->txtDpto(dir.txtDpto);
    d->cmbProvincia(dir.cmbProvincia);
    d->txtProvincia(dir.txtProvincia);
    d->cmbDistrito(dir.cmbDistrito);
    d->txtDistrito(dir.txtDistrito);
    d->cmbVia(dir.cmbVia);
    d->cmdVia(dir.cmdVia);
    d->cmdDepartamento(dir.cmdDepartamento);
    d->cmdProvincia(dir.cmdProvincia);
    d->cmdDistrito(dir.cmdDistrito);
    d->Calles(dir.txtNombreVia, dir.txtNroVia, dir.txtInterior, dir.txtDZona);
    return d;
}

// --- auxiliaries ------------------------------------------------------------------------------------

Auxiliares::Auxiliares(const ServiciosMaestros& sv, QWidget* parent) : FormularioMaestro(sv, 7, 6, parent) {
    setObjectName(QStringLiteral("Auxiliares"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    tabla_ = sesion().ArchivosEmpresa[shell::tabla::Au];
    columnaClave_ = "Auxiliar";
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    // Must come before refrescarListas, which uses direccion, and before the tab order, which
    // names the widgets of dir.
    direccion = MontarDireccion(sesion(), this, ui.contDireccion, dir);
    refrescarListas();
    // The 6 is the same one ValidateField gives to BuscarCodigo for the document type; keep the
    // two in step. The default code set in ClearForm, "000001", has six characters too.
    clsCombo::EnlazarCodigo(ui.txtEstado, ui.cmbEstados, 6);
    clsCombo::EnlazarCodigo(ui.txtPais, ui.cmbPais, 6);
    clsCombo::EnlazarCodigo(ui.txtCargo, ui.cmbCargos, 6);
    clsCombo::EnlazarCodigo(ui.txtDocumento, ui.cmbDocumento, 6);
    // The keys walk the record as it reads: code, name, trade name, the address, then the rest;
    // the web lookup comes last, so that Tab from the code goes to the name.
    QWidget* orden[] = {ui.txtCodigo, ui.txtNombre, ui.txtComercial,
                        dir.cmbVia, dir.cmdVia, dir.txtNombreVia, dir.txtNroVia, dir.txtInterior, dir.txtDZona,
                        dir.txtUbigeo, dir.cmdUbigeo, dir.txtDpto, dir.cmbDepartamento, dir.cmdDepartamento,
                        dir.txtProvincia, dir.cmbProvincia, dir.cmdProvincia, dir.txtDistrito, dir.cmbDistrito,
                        dir.cmdDistrito, ui.txtPais, ui.cmbPais, ui.txtTelefono, ui.txtCorreo, ui.txtEncargado,
                        ui.txtCargo, ui.cmbCargos, ui.txtEstado, ui.cmbEstados, ui.txtDocumento, ui.cmbDocumento,
                        ui.txtRUC, ui.cmdAuxiliar};
    // Each call links one widget to the one before it, starting with code to name. The pairs must
    // be made from first to last, because a later call can move a widget already placed.
    for (size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);
    // The name box shows a name of 35 characters whole.
    ui.txtNombre->setMinimumWidth(common::AnchoParaCaracteres(ui.txtNombre, 35));
    ui.cmdAuxiliar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(ui.cmdAuxiliar, &QPushButton::clicked, this, [this] { cmdAuxiliar_Click(); });
    hayInternet = [] { return HayInternet(); };
    // Without settings the && stops before the pointer is dereferenced, and the lookup counts as
    // not found.
    consultar = [this](DatosContribuyente& d, const std::string& ruc) {
        return servicios().settings && ConsultarContribuyente(d, ruc, *servicios().settings);
    };
    // Auxiliar must stay the first column: DataToForm takes the key of the record to read from
    // celda(0).
    definicion().SqlConsulta = "SELECT Auxiliar, Nombre, Usuario, Fecha, Usuario_Mod, Actualizacion FROM " + db::quoteName(tabla_);
    definicion().SqlOrderBy = definicion().CampoClave = "Auxiliar";
    definicion().SqlImpresion = "SELECT Au.`Auxiliar`, Au.`Nombre`, Au.`NVia`, Au.`Nro`, Au.`Interior`, Au.`Telefono`, Au.`RUC` FROM " +
                                 db::quoteName(tabla_) + " Au ";
    definicion().ArchivoDiseno = "Auxiliares.grx";
    archivoReporte_ = "FileAuxiliares.rpt";
    montar(registro, QStringLiteral("Auxiliares"), "Auxiliar");
    estado("Listo...");
}

// Runs once from the constructor and again from Activar when the code table has changed. Countries
// and document types are asked for by name; posts and states are not sorted.
void Auxiliares::refrescarListas() {
    direccion->Refrescar();
    clsCombo::LlenarCombo(ui.cmbPais, base(), lista(sesion(), "PA", true));
    clsCombo::LlenarCombo(ui.cmbCargos, base(), lista(sesion(), "CG", false));
    clsCombo::LlenarCombo(ui.cmbEstados, base(), lista(sesion(), "CN", false));
    clsCombo::LlenarCombo(ui.cmbDocumento, base(), lista(sesion(), "DI", true));
}

bool Auxiliares::event(QEvent* e) {
    // The lists are brought up to date before the base class handles the activation, and the event
    // is still passed on.
    if (e->type() == QEvent::WindowActivate) Activar();
    return FormularioMaestro::event(e);
}

void Auxiliares::Activar() {
    if (marcada(sesion(), kFilaAuxiliares, kFlagGrupos)) refrescarListas();
}

void Auxiliares::ClearForm() {
    FormularioMaestro::ClearForm();
    // The defaults go in after the base class has cleared the form, or they would be wiped. The
    // code box and its combo are set one by one, as in DataToForm.
    ui.txtEstado->setText(QStringLiteral("000001"));
    clsCombo::MostrarCodigo(ui.cmbEstados, "000001");
}

void Auxiliares::EnableForm(bool bOption) {
    FormularioMaestro::EnableForm(bOption);
    // The address buttons are set after the base class has done its part, so this state is the one
    // that stays.
    HabilitarDireccion(dir, bOption);
}

void Auxiliares::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        ui.txtCodigo->setFocus();
        return;
    }
    // Outside a new record the code is locked: it is the key by which the record is read and
    // deleted.
    ui.txtCodigo->setEnabled(false);
    if (opcion == 1) ui.txtNombre->setFocus();
}

bool Auxiliares::ValidateField(QWidget* ctrl) {
    // With option 2 no box is checked. For the other options, a control that no branch below names
    // leaves f as built, which means no failure.
    if (CurrentOption == 2) return true;
    Falla f;
    if (ctrl == ui.txtCodigo) {
        const std::string codigo = TextoDe(ctrl);
        f = ValidarCodigoAuxiliar(base(), tabla_, static_cast<Opcion>(CurrentOption), codigo);
        // Only an accepted code may fill the document. Number and type are written together, so
        // that the pair agrees when ValidarNumeroDocumento later judges the number by its type.
        if (f.ok())
            if (const auto d = DocumentoDesdeCodigo(codigo, TextoDe(ui.txtRUC))) {
                texto(ui.txtRUC, d->numero);
                texto(ui.txtDocumento, d->tipo);
                clsCombo::MostrarCodigo(ui.cmbDocumento, d->tipo);
            }
    } else if (ctrl == ui.txtNombre) {
        if (Recortar(TextoDe(ctrl)).empty()) f = Falla::estandar(1);
    } else if (ctrl == ui.txtDocumento) {
        // An empty type gives standard message 1; a type typed but not found in the combo's list
        // gives message 3.
        if (Recortar(TextoDe(ctrl)).empty())
            f = Falla::estandar(1);
        else if (clsCombo::BuscarCodigo(ui.txtDocumento, ui.cmbDocumento, 6).empty())
            f = Falla::estandar(3);
    } else if (ctrl == ui.txtRUC)
        f = ValidarNumeroDocumento(TextoDe(ui.txtDocumento), TextoDe(ctrl));
    else if (ctrl == dir.txtUbigeo)
        f = ValidarUbigeo(sesion().BaseSistemaLocal, TextoDe(ctrl));
    // Accepted values pass through here too; the result of rechazar is the answer for every
    // branch.
    return rechazar(ctrl, f);
}

void Auxiliares::DataToForm() {
    auto r = registroActual("Auxiliar", db::Value(celda(0)));
    // With no record for the key, the boxes stay as they were.
    if (!r) return;
    // s refers to the statement held by r, so it is valid only while r lives. The statement must
    // stay on this row until the last campo call, since LlenarUbigeo reads from it as well.
    db::Statement& s = *r;
    texto(ui.txtCodigo, campo(s, "Auxiliar"));
    texto(ui.txtNombre, campo(s, "Nombre"));
    texto(ui.txtComercial, campo(s, "Comercial"));
    direccion->LlenarUbigeo(s);
    texto(ui.txtPais, campo(s, "Pais"));
    clsCombo::MostrarCodigo(ui.cmbPais, campo(s, "Pais"));
    texto(ui.txtTelefono, campo(s, "Telefono"));
    texto(ui.txtCorreo, campo(s, "Correo_Electronico"));
    texto(ui.txtEncargado, campo(s, "Encargado"));
    texto(ui.txtCargo, campo(s, "Cargo"));
    clsCombo::MostrarCodigo(ui.cmbCargos, campo(s, "Cargo"));
    texto(ui.txtEstado, campo(s, "Estado"));
    clsCombo::MostrarCodigo(ui.cmbEstados, campo(s, "Estado"));
    texto(ui.txtRUC, campo(s, "RUC"));
    texto(ui.txtDocumento, campo(s, "Tipo_Documento"));
    clsCombo::MostrarCodigo(ui.cmbDocumento, campo(s, "Tipo_Documento"));
}

// The boxes are copied as they stand, with no check here; the rules for them are in ValidateField.
bool Auxiliares::guardar(Opcion opcion) {
    Auxiliar a;
    a.Auxiliar = TextoDe(ui.txtCodigo);
    a.Nombre = TextoDe(ui.txtNombre);
    a.Comercial = TextoDe(ui.txtComercial);
    a.Direccion = direccion->Leer();
    a.Pais = TextoDe(ui.txtPais);
    a.Telefono = TextoDe(ui.txtTelefono);
    a.Correo_Electronico = TextoDe(ui.txtCorreo);
    a.Encargado = TextoDe(ui.txtEncargado);
    a.Cargo = TextoDe(ui.txtCargo);
    a.Estado = TextoDe(ui.txtEstado);
    a.Tipo_Documento = TextoDe(ui.txtDocumento);
    a.RUC = TextoDe(ui.txtRUC);
    return GuardarAuxiliar(base(), tabla_, opcion, a, sesion().UsuarioActual);
}

bool Auxiliares::eliminar(const std::vector<std::string>& claves) {
    // The answer is the flag EliminarAuxiliares sets through its last argument. It starts as
    // false, so a call that leaves it alone reports that nothing was deleted. The balance table
    // goes along with the codes.
    bool eliminados = false;
    EliminarAuxiliares(base(), tabla_, sesion().ArchivosEmpresa[shell::tabla::Sa], claves, eliminados);
    return eliminados;
}

std::vector<std::string> Auxiliares::ConservarAlCortar(db::Database& base, const std::string& tabla,
                                                       const std::vector<db::Value>& claves) {
    // The balance table of the source's year: the last four characters of its table name.
    const std::string ano = tabla.size() > 4 ? tabla.substr(tabla.size() - 4) : sesion().AnoProceso;
    // Builds the table names for that year and takes the balance table by the same index used with
    // ArchivosEmpresa. For a table name ending in "2024" the year passed is "2024"; a name of four
    // characters or fewer falls back to the session's year.
    const std::string saldos = shell::nombresTablas(ano, "01").archivos[shell::tabla::Sa];
    std::vector<std::string> r;
    // The balances are looked up in the database passed in, which hides the form's own base()
    // inside this method. The codes to keep are returned trimmed and in the order received.
    for (const auto& k : claves)
        if (AuxiliarConSaldos(base, saldos, k.toText())) r.push_back(Recortar(k.toText()));
    return r;
}

bool Auxiliares::eliminarTodos() {
    // Also after select-all an auxiliary with balances stays: every code is checked.
    std::vector<std::string> todos;
    // All codes are gathered first and go to eliminar in one call, so the same balance rule
    // applies as for a chosen few. An empty table gives an empty list.
    auto s = base().prepare("SELECT Auxiliar FROM " + db::quoteName(tabla_));
    while (s.step()) todos.push_back(s.columnText(0));
    return eliminar(todos);
}

void Auxiliares::cmdAuxiliar_Click() {
    // An empty hayInternet skips this test, just as an empty consultar below counts as a taxpayer
    // not found.
    if (hayInternet && !hayInternet()) {
        app::MsgInformation("No se puede acceder a Internet.");
        return;
    }
    const std::string codigo = Recortar(TextoDe(ui.txtCodigo));
    std::string tipo, ruc;
    // The length of the code decides the document: 11 characters are a RUC, 8 a DNI. With any
    // other length the method ends without a message and no box changes.
    if (Largo(codigo) == 11) {
        if (!IsValidRUC(codigo)) {
            app::MsgError("Ingreso de RUC Errado.");
            return;
        }
        tipo = kTipoRUC;
        ruc = codigo;
    } else if (Largo(codigo) == 8) {
        tipo = kTipoDNI;
        // The lookup works by RUC, so one is derived from the DNI. An empty result skips the
        // lookup, but the document boxes are still filled.
        ruc = RUCdesdeDNI(codigo);
    } else
        return;
    DatosContribuyente datos{};
    const bool encontrado = !ruc.empty() && consultar && consultar(datos, ruc);
    // The box receives the code as typed, not the derived RUC: after an 8-character code it holds
    // the DNI, matching the type written next. This happens whether or not the taxpayer was found.
    texto(ui.txtRUC, codigo);
    texto(ui.txtDocumento, tipo);
    clsCombo::MostrarCodigo(ui.cmbDocumento, tipo);
    // A failed lookup keeps what the user typed.
    if (encontrado) {
        // "&amp;" is replaced first, so that an entity escaped twice is also resolved: "&amp;#39;"
        // becomes "&#39;" and then a space. "&#209;", the letter Ñ, becomes a plain N.
        QString nombre = QString::fromStdString(Primeros(datos[0], 50));
        nombre.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
            .replace(QStringLiteral("&#209;"), QStringLiteral("N"))
            .replace(QStringLiteral("&#39;"), QStringLiteral(" "))
            .replace(QStringLiteral("?"), QStringLiteral(" "));
        ui.txtNombre->setText(nombre);
        texto(dir.txtNombreVia, Primeros(datos[3], 100));
    }
    ui.txtComercial->setFocus();
}

// --- bank accounts ----------------------------------------------------------------------------------

Bancos::Bancos(const ServiciosMaestros& sv, QWidget* parent) : FormularioMaestro(sv, 14, 7, parent) {
    setObjectName(QStringLiteral("Bancos"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    tabla_ = sesion().ArchivosEmpresa[shell::tabla::Ba];
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    clsCombo::LlenarCombo(ui.cmbSunat, base(), lista(sesion(), "CS", true));
    clsCombo::LlenarCombo(ui.cmbMoneda, base(), lista(sesion(), "MN", true));
    clsCombo::EnlazarCodigo(ui.txtSunat, ui.cmbSunat, 6);
    clsCombo::EnlazarCodigo(ui.txtMoneda, ui.cmbMoneda, 6);
    direccion = MontarDireccion(sesion(), this, ui.contDireccion, dir);
    // MontarDireccion only binds the block, so its lists are loaded here.
    direccion->Refrescar();
    refrescarCuentas();
    // The account's name travels as the item's data. With no item selected the data is empty, and
    // so is the label. The connection is made after refrescarCuentas, so the first load does not
    // run it.
    const auto nombreCuenta = [this] { ui.lblCuenta->setText(ui.cmbPlan->currentData().toString()); };
    connect(ui.cmbPlan, QOverload<int>::of(&QComboBox::currentIndexChanged), this, nombreCuenta);
    const std::string gr = db::quoteName(sesion().ArchivosEmpresa[shell::tabla::Gr]);
    // Codigo must stay the first column, since DataToForm reads the record by celda(0). The inner
    // query shows the currency's name in place of its code, and NULL when the code is not in the
    // list.
    definicion().SqlConsulta = "SELECT Codigo, Cuenta, Nombre, (SELECT Nombre FROM " + gr +
                           " WHERE Prefijo = 'MN' AND Codigo = Moneda) AS Moneda, Usuario, Fecha, Usuario_Mod, Actualizacion FROM " +
                          db::quoteName(tabla_);
    definicion().SqlOrderBy = "Codigo";
    definicion().CampoClave = "Cuenta";
    definicion().SqlImpresion = "SELECT Ba.`Codigo`, Ba.`Cuenta`, Ba.`Nombre`, Ba.`Numero_de_Cuenta`, Ba.`Apoderado`, Ba.`Telefono` FROM " +
                                 db::quoteName(tabla_) + " Ba ";
    definicion().ArchivoDiseno = "Bancos.grx";
    archivoReporte_ = "FileBancos.rpt";
    montar(registro, QStringLiteral("Bancos"), "Codigo");
    estado("Listo...");
}

void Bancos::refrescarCuentas() {
    // Class-10 analysis accounts: from "10" and (length - 3) zeros up to "109" and (length - 3) nines.
    const int largo = std::max<int>(sesion().NivelesCuenta.LongitudCuenta, 3);
    // With a length of 6 the range goes from "10000" to "109999"; with 3, from "10" to "109". The
    // lower bound is one character shorter than an account, and as text it sorts before the longer
    // codes that begin with it.
    const std::string desde = "10" + std::string(static_cast<size_t>(largo - 3), '0');
    const std::string hasta = "109" + std::string(static_cast<size_t>(largo - 3), '9');
    // The account is the item's text and its name the item's data; DataToForm, guardar and the
    // label rely on that order.
    clsCombo::LlenarCombo(ui.cmbPlan, base(),
                "SELECT Cuenta, Nombre FROM " + db::quoteName(sesion().ArchivosEmpresa[shell::tabla::Pl]) +
                    " WHERE Cuenta >= ?1 AND Cuenta <= ?2 AND Analisis <> 0 ORDER BY Cuenta",
                {desde, hasta});
}

bool Bancos::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Activar();
    return FormularioMaestro::event(e);
}

void Bancos::Activar() {
    // The first activation only notes that it happened, as the constructor has just loaded the
    // lists. Flags already raised are not lowered here and are served at the next activation.
    if (!activado_) {
        activado_ = true;
        return;
    }
    // Two separate tests, so that one activation can serve both flags.
    if (marcada(sesion(), kFilaBancos, kFlagGrupos)) direccion->Refrescar();
    if (marcada(sesion(), kFilaBancos, kFlagPlan)) refrescarCuentas();
}

void Bancos::ClearForm() {
    FormularioMaestro::ClearForm();
    // Cleared by hand, so that the label does not keep the last account's name if the combo's
    // index does not change.
    ui.lblCuenta->clear();
    ui.txtMoneda->setText(QStringLiteral("000001"));
    clsCombo::MostrarCodigo(ui.cmbMoneda, "000001");
    ui.txtSunat->setText(QStringLiteral("000099"));
    clsCombo::MostrarCodigo(ui.cmbSunat, "000099");
}

void Bancos::EnableForm(bool bOption) {
    FormularioMaestro::EnableForm(bOption);
    HabilitarDireccion(dir, bOption);
}

void Bancos::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        // The next code is worked out each time a new record starts. It is only a proposal:
        // ValidateField checks whatever the box holds in the end.
        ui.txtCodigo->setText(QString::fromStdString(SiguienteCodigo(base(), tabla_, "Codigo", 5)));
        // Enabled before the focus is set, because a disabled widget cannot take it.
        ui.txtCodigo->setEnabled(true);
        ui.txtCodigo->setFocus();
        // The code proposed is selected: a code typed takes its place.
        ui.txtCodigo->selectAll();
    } else if (opcion == 1) {
        ui.txtCodigo->setEnabled(false);
        ui.cmbPlan->setFocus();
    }
}

bool Bancos::ValidateField(QWidget* ctrl) {
    if (CurrentOption == 2) return true;
    Falla f;
    const Opcion op = static_cast<Opcion>(CurrentOption);
    if (ctrl == ui.txtCodigo) {
        std::string c = TextoDe(ctrl);
        f = ValidarCodigoRelleno(base(), tabla_, op, c, 5);
        // The check receives c as a variable, and the box is then given what c holds, even when
        // the code is refused. A blank c is not written back.
        if (!Recortar(c).empty()) PonerTexto(ctrl, c);
    } else if (ctrl == ui.cmbPlan)
        f = ValidarCuentaBanco(base(), tabla_, sesion().ArchivosEmpresa[shell::tabla::Pl], TextoDe(ctrl),
                               TextoDe(ui.txtCodigo), op);
    else if (ctrl == ui.txtNumero)
        f = ValidarNumeroCuenta(Recortar(TextoDe(ui.cmbPlan)), TextoDe(ctrl));
    else if (ctrl == ui.txtSunat || ctrl == ui.txtMoneda) {
        // The cast holds because this branch is reached only for txtSunat or txtMoneda, both line
        // edits.
        auto* txt = static_cast<QLineEdit*>(ctrl);
        if (Recortar(TextoDe(txt)).empty())
            f = Falla::estandar(1);
        else if (clsCombo::BuscarCodigo(txt, ctrl == ui.txtSunat ? ui.cmbSunat : ui.cmbMoneda, 6).empty())
            f = Falla::estandar(3);
    } else if (ctrl == dir.txtUbigeo)
        f = ValidarUbigeo(sesion().BaseSistemaLocal, TextoDe(ctrl));
    return rechazar(ctrl, f);
}

void Bancos::DataToForm() {
    auto r = registroActual("Codigo", db::Value(celda(0)));
    if (!r) return;
    db::Statement& s = *r;
    texto(ui.txtCodigo, campo(s, "Codigo"));
    // The stored account is the chart's as the code column compares it (padded, or in other letters).
    const std::string cuenta = campo(s, "Cuenta");
    // -1 stands for an account that is not in the list. The loop stops at the first match, since
    // its condition asks for i to be still negative.
    int i = -1;
    for (int k = 0; k < ui.cmbPlan->count() && i < 0; ++k)
        if (db::text::compareJet(ui.cmbPlan->itemText(k).toStdString(), cuenta) == 0) i = k;
    // The index goes first, because setting it replaces the edit text. An account missing from the
    // list is then still shown, trimmed, with no item selected.
    ui.cmbPlan->setCurrentIndex(i);
    ui.cmbPlan->setEditText(i >= 0 ? ui.cmbPlan->itemText(i) : QString::fromStdString(db::text::trim(cuenta)));
    // Set directly, because currentIndexChanged is not emitted when two records in a row share the
    // same index.
    ui.lblCuenta->setText(i >= 0 ? ui.cmbPlan->itemData(i).toString() : QString());
    texto(ui.txtNumero, campo(s, "Numero_de_Cuenta"));
    texto(ui.txtApoderado, campo(s, "Apoderado"));
    direccion->LlenarUbigeo(s);
    texto(ui.txtTelefono, campo(s, "Telefono"));
    texto(ui.txtObservaciones, campo(s, "Observaciones"));
    texto(ui.txtMoneda, campo(s, "Moneda"));
    clsCombo::MostrarCodigo(ui.cmbMoneda, campo(s, "Moneda"));
    texto(ui.txtSunat, campo(s, "Codigo_Sunat"));
    clsCombo::MostrarCodigo(ui.cmbSunat, campo(s, "Codigo_Sunat"));
}

bool Bancos::guardar(Opcion opcion) {
    Banco b;
    b.Codigo = TextoDe(ui.txtCodigo);
    b.Cuenta = Recortar(TextoDe(ui.cmbPlan));
    // findText matches the whole text, case included. DataToForm puts the list's own spelling in
    // the box, so an account stored in other letters is still found here. Without a match the name
    // is saved empty.
    const int i = ui.cmbPlan->findText(QString::fromStdString(b.Cuenta));
    b.Nombre = i >= 0 ? ui.cmbPlan->itemData(i).toString().toStdString() : std::string();
    b.Numero_de_Cuenta = TextoDe(ui.txtNumero);
    b.Apoderado = TextoDe(ui.txtApoderado);
    b.Direccion = direccion->Leer();
    b.Telefono = TextoDe(ui.txtTelefono);
    b.Observaciones = TextoDe(ui.txtObservaciones);
    b.Moneda = TextoDe(ui.txtMoneda);
    b.Codigo_Sunat = TextoDe(ui.txtSunat);
    return GuardarBanco(base(), tabla_, opcion, b, sesion().UsuarioActual);
}

} // namespace vorlan::masters
