/*
 * Maintains a table that holds many kinds of codes, told apart by Prefijo, and shows one kind at a
 * time. ElegirGrupo is the switch: it stores the kind in grupo_ and fijos_, rewrites the list
 * query and filter, rereads the list and adapts the record page. The checks, the next code, the
 * save and the print all branch on grupo_ afterwards. Rate kinds use Ingreso for the rate and
 * Fecha and Actualizacion for its first and last day; account kinds use Cuenta in place of
 * Abreviatura.
 */
#include "Grupos.h"

#include "listgrid/Aperturas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "database/TablasEmpresa.h"
#include "session/Sesion.h"

namespace vorlan::masters {

namespace {

// Codigo has to stay the first column: the frame takes the key for lookups and deletes from column
// 0.
const char* kConsultaOrdinaria = "SELECT Codigo, Nombre, Abreviatura, Usuario, Fecha, Usuario_Mod, Actualizacion FROM ";
const char* kConsultaTasas = "SELECT Codigo, Nombre, Ingreso, Fecha, Actualizacion FROM ";

// A kind read from xCtbGrupos goes into the list's filter: two letters or digits only.
bool grupoValido(const std::string& g) {
    // ElegirGrupo joins the kind into the filter between quotes, so a quote or space must not get
    // in: "A1" passes, "A'" and "ABC" do not. The cast is needed because isalnum is undefined for
    // negative char values.
    return g.size() == 2 && std::isalnum(static_cast<unsigned char>(g[0])) && std::isalnum(static_cast<unsigned char>(g[1]));
}

} // namespace

// The table name and list definition are set before montar, which reads the list straight away.
// grupo_ stays empty until the user picks a kind.
Grupos::Grupos(const ServiciosMaestros& sv, QWidget* parent) : FormularioMaestro(sv, 17, 14, parent) {
    setObjectName(QStringLiteral("Grupos"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    montarCabeceraGrupos(QStringLiteral("Grupo a Actualizar"), QStringLiteral("    <=  Use el Mouse para elegir un Grupo"),
                         cmbGrupos, lblGrupo);
    clsCombo::LlenarCombo(cmbGrupos, base(), "SELECT Nombre, Codigo FROM xCtbGrupos WHERE Nombre <> '' ORDER BY Nombre ");
    tabla_ = sesion().ArchivosEmpresa[shell::tabla::Gr];
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    definicion().CampoClave = definicion().SqlOrderBy = "Codigo";
    definicion().ArchivoDiseno = "Grupos.grx";
    archivoReporte_ = "FileGrupos.rpt";
    definicion().SqlConsulta = kConsultaOrdinaria + db::quoteName(tabla_);
    definicion().OrdenImpresion = "xCtb.Codigo";
    // No kind yet: an empty list.
    definicion().SqlWhere = "Prefijo = ''";
    // The activated signal comes only from the user's choice, so the setCurrentIndex call inside
    // ElegirGrupo does not start it again.
    connect(cmbGrupos, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { ElegirGrupo(i); });
    montar(registro, QStringLiteral("Grupos"), "Codigo");
    // A record needs a kind for its Prefijo, so the record tabs and the first edit button start
    // disabled.
    for (int t = 1; t < 5; ++t) VSIndexTab->setTabEnabled(t, false);
    cmdEditButtons(0)->setEnabled(false);
    CurrentOption = 3;
    estado("Listo...");
}

// The kind, the fixed columns and the query must all be in place before Init_Object rereads the
// list, or it would show the previous kind.
void Grupos::ElegirGrupo(int fila) {
    if (fila < 0 || fila >= cmbGrupos->count()) return;
    const std::string g = cmbGrupos->itemData(fila).toString().toStdString();
    // A refused kind returns before anything changes, so the list keeps the kind it had.
    if (!grupoValido(g)) return;
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    grupo_ = g;
    // Adds Prefijo to each lookup and delete, which keeps apart equal codes of different kinds.
    fijos_ = {{"Prefijo", grupo_}};
    definicion().SqlWhere = "Prefijo = '" + grupo_ + "'";
    definicion().SqlConsulta = (EsTasa(grupo_) ? kConsultaTasas : kConsultaOrdinaria) + db::quoteName(tabla_);
    if (EsCuenta(grupo_))
        definicion().SqlConsulta = "SELECT Codigo, Nombre, Cuenta, Usuario, Fecha, Usuario_Mod, Actualizacion FROM " + db::quoteName(tabla_);
    // A select-all left over from the previous kind would make the next delete empty this one.
    definicion().ModoSeleccion = 0;
    const QString nombre = cmbGrupos->itemText(fila);
    definicion().SqlImpresion = grupo_;   // the manager's choice of layout goes by the kind
    lblGrupo->setText(nombre);
    try {
        GridManager->Init_Object(0);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
    GridManager->CmdsMgrEdit();
    lblGrupo->setText(nombre);
    const bool tasa = EsTasa(grupo_);
    // Rate kinds show the two dates and the rate; the others show the abbreviation box, which
    // account kinds relabel as the account.
    for (QWidget* w : {static_cast<QWidget*>(ui.txtFInicial), static_cast<QWidget*>(ui.lblFInicial),
                       static_cast<QWidget*>(ui.txtFFinal), static_cast<QWidget*>(ui.lblFFinal),
                       static_cast<QWidget*>(ui.txtTasa), static_cast<QWidget*>(ui.lblTasa)})
        w->setVisible(tasa);
    ui.txtAbreviatura->setVisible(!tasa);
    ui.lblAbreviatura->setVisible(!tasa);
    ui.lblAbreviatura->setText(EsCuenta(grupo_) ? QStringLiteral("C&uenta") : QStringLiteral("A&breviatura"));
    ui.txtCodigo->setMaxLength(AnchoCodigo(grupo_));
    cmbGrupos->setCurrentIndex(fila);
    estado("Listo...");
}

QString Grupos::cmbGruposText() { return lblGrupo->text(); }

// The base call empties every "txt" box, so the dates are filled in after it. Both start at the
// working date, or stay empty if that text is not a date.
void Grupos::ClearForm() {
    FormularioMaestro::ClearForm();
    const auto f = db::Date::parse(sesion().FechaTrabajo);
    const QString hoy = QString::fromStdString(f ? f->display() : std::string());
    ui.txtFInicial->setText(hoy);
    ui.txtFFinal->setText(hoy);
}

void Grupos::EnableForm(bool bOption) {
    FormularioMaestro::EnableForm(bOption);
    // The list of kinds stays usable even when the rest of the form is disabled.
    cmbGrupos->setEnabled(true);
}

// The code comes first because claveEnPantalla reads the front control. The first date precedes
// the last one, whose check compares the two.
std::vector<QWidget*> Grupos::controlesValidados() {
    std::vector<QWidget*> r{ui.txtCodigo, ui.txtNombre, ui.txtAbreviatura};
    if (EsTasa(grupo_)) r.insert(r.end(), {ui.txtFInicial, ui.txtFFinal, ui.txtTasa});
    return r;
}

void Grupos::PreparacionDeDatos(std::int16_t opcion) {
    // Rate codes are typed by the user, so the box is enabled before it is given the focus, which
    // a disabled box cannot take.
    if (opcion == 0 && EsTasa(grupo_)) {
        ui.txtCodigo->setEnabled(true);
        ui.txtCodigo->setFocus();
    } else if (opcion == 0) {
        // For other kinds the next code is worked out within the kind, through fijos_, and locked.
        ui.txtCodigo->setText(QString::fromStdString(SiguienteCodigo(base(), tabla_, "Codigo", 6, fijos_)));
        ui.txtCodigo->setEnabled(false);
        ui.txtNombre->setFocus();
    } else if (opcion == 1) {
        // The key is locked during a modify because it identifies the row to update.
        ui.txtCodigo->setEnabled(false);
        ui.txtNombre->setFocus();
    }
}

// An unlisted control leaves f in its default accepted state, so rechazar answers true.
bool Grupos::ValidateField(QWidget* ctrl) {
    if (CurrentOption == 2) return true;
    Falla f;
    if (ctrl == ui.txtCodigo) {
        std::string c = TextoDe(ctrl);
        f = ValidarCodigoGrupo(base(), tabla_, static_cast<Opcion>(CurrentOption), grupo_, c);
        // The text goes back to the box after the check, so a change made to c becomes visible; a
        // blank code is left as typed.
        if (!Recortar(c).empty()) PonerTexto(ctrl, c);
    } else if (ctrl == ui.txtNombre) {
        if (Recortar(TextoDe(ctrl)).empty()) f = Falla::estandar(1);
    } else if (ctrl == ui.txtAbreviatura) {
        f = ValidarAbreviaturaGrupo(grupo_, TextoDe(ctrl));
    } else if (ctrl == ui.txtFInicial) {
        if (!FechaDeTexto(TextoDe(ctrl))) f = Falla::estandar(1);
    } else if (ctrl == ui.txtFFinal) {
        // The last day must be a date by itself before it is compared with the first.
        f = FechaDeTexto(TextoDe(ctrl)) ? ValidarVigencia(TextoDe(ui.txtFInicial), TextoDe(ctrl)) : Falla::estandar(1);
    } else if (ctrl == ui.txtTasa) {
        f = NumeroTecleado(ctrl);
        // NumeroDe gives 0 for text that is not a number, so NumeroTecleado goes first: "abc" gets
        // the message about numbers, while a typed 0 is refused as missing.
        if (f.ok() && NumeroDe(ctrl) == 0) f = Falla::estandar(1);
    }
    return rechazar(ctrl, f);
}

void Grupos::DataToForm() {
    auto r = registroActual("Codigo", db::Value(celda(0)));
    // When the row is gone registroActual has already told the user, and the boxes are left
    // unchanged.
    if (!r) return;
    db::Statement& s = *r;
    // A null column becomes an empty text.
    const auto texto = [&](const char* c) { return QString::fromStdString(s.isNull(s.columnIndex(c)) ? std::string() : s.column(c).toText()); };
    ui.txtCodigo->setText(texto("Codigo"));
    ui.txtNombre->setText(texto("Nombre"));
    ui.txtAbreviatura->setText(texto(EsCuenta(grupo_) ? "Cuenta" : "Abreviatura"));
    // Four decimals match the default limit of NumeroTecleado: a stored 3.5 appears as 3.5000 and
    // passes the check again unchanged.
    ui.txtTasa->setText(QString::number(s.column("Ingreso").toDouble(), 'f', 4));
    ui.txtFInicial->setText(QString::fromStdString(s.column("Fecha").toDate().display()));
    ui.txtFFinal->setText(QString::fromStdString(s.column("Actualizacion").toDate().display()));
}

// Runs after the checks in ActualizacionDatos. The abbreviation box carries the account for
// account kinds, so grupo_ goes along with the values.
bool Grupos::guardar(Opcion opcion) {
    const CodigoGrupo c{TextoDe(ui.txtCodigo), TextoDe(ui.txtNombre), TextoDe(ui.txtAbreviatura),
                        TextoDe(ui.txtFInicial), TextoDe(ui.txtFFinal), NumeroDe(ui.txtTasa)};
    return GuardarCodigoGrupo(base(), tabla_, opcion, grupo_, c, sesion().UsuarioActual);
}

void Grupos::cmdImprimir() {
    if (grupo_.empty()) return;
    // The list record keeps the kind where the print query goes; it is given back afterwards.
    struct Restaurar {
        app::RegistroLista& r;
        std::string guardado;
        // Runs on every way out, an exception included. Otherwise the print query would stay in
        // SqlImpresion, where the list manager expects the kind.
        ~Restaurar() { r.SqlImpresion = guardado; }
    } restaurar{definicion(), definicion().SqlImpresion};
    // Whichever column the kind uses is renamed to Abreviatura, so one report definition serves
    // all kinds.
    const std::string tercera = EsTasa(grupo_) ? "xCtb.Ingreso" : EsCuenta(grupo_) ? "xCtb.Cuenta" : "xCtb.Abreviatura";
    definicion().SqlImpresion = "SELECT xCtb.Codigo, xCtb.Nombre, " + tercera + " AS Abreviatura FROM " + db::quoteName(tabla_) + " xCtb";
    definicion().OrdenImpresion = "xCtb.Codigo";
    app::ImprimirReporteFormulario(sesion(), archivoReporte_,
                                   windowTitle().toStdString() + " - " + cmbGrupos->currentText().toStdString(),
                                   app::lista::Grupos);
}

} // namespace vorlan::masters
