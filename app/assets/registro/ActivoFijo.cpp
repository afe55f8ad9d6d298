/*
 * Shows, checks and saves the records of the asset table in a form of several pages on top of
 * FormularioMaestro. The constructor lays out the pages and lists and wires their signals. A
 * record then passes through DataToForm, or through ClearForm and the proposals of
 * PreparacionDeDatos, through the rules of ValidateField, and finally through guardar.
 * CurrentOption steers this: 0 is a new record, 1 a change, 2 skips the field rules, and 3 is the
 * state at opening. The catalogue lists (category, family, class, commodity) depend on each other
 * and must be filled from the top down.
 */
#include "ActivoFijo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <cmath>
#include <span>

#include "Direccion.h"
#include "Reglas.h"
#include "common/CajasNumero.h"
#include "common/Codigos.h"
#include "common/ControlErrores.h"
#include "common/FiltroTeclas.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/Plugins.h"
#include "common/clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "listgrid/ConsultasListas.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"

namespace vorlan::assets {

using masters::Falla;
using masters::Opcion;
using masters::Recortar;
using masters::RellenarIzquierda;
using masters::TextoDe;

namespace {

QString Q(const std::string& t) { return QString::fromStdString(t); }
std::string S(const QString& t) { return t.toStdString(); }

// The empty date of the date boxes; stored as 01/01/1980.
const db::Date& FechaVacia() {
    // Built once, on first use. The optional is read without a test because the date is fixed and
    // exists.
    static const db::Date f = *db::Date::make(1980, 1, 1);
    return f;
}
QString MostrarFecha(const db::Value& v) {
    if (v.isNull()) return {};
    const db::Date f = v.toDate();
    // The empty date is turned back into a blank box, so the user does not see the stored
    // 01/01/1980.
    return f == FechaVacia() ? QString() : Q(f.display());
}
// The date typed in a box; nothing for the empty mask or a text that is no date.
std::optional<db::Date> FechaCaja(const QLineEdit* w) { return masters::FechaDeTexto(S(w->text())); }
// A date box holding nothing but its mask.
bool FechaEnBlanco(const QLineEdit* w) {
    // The bare mask "__/__/____" is blank; a box with even one digit is not, and then has to hold
    // a full date.
    for (const QChar c : w->text())
        if (c != QLatin1Char('/') && c != QLatin1Char('_') && !c.isSpace()) return false;
    return true;
}
// The document types whose series and number ValidateField fills to a fixed width; other types
// keep what was typed.
bool EsDocumentoNumerado(const std::string& tipo) { return tipo == "01" || tipo == "03" || tipo == "07" || tipo == "08"; }

// The position in this array is the value stored in Mes_Voucher and also the period in the journal
// table's name: 1 is the opening, 2 January, 14 the closing. Reordering it would change the
// meaning of stored records.
const char* const kMeses[] = {"Ninguno", "Apertura", "Enero",      "Febrero",   "Marzo",     "Abril",
                              "Mayo",    "Junio",    "Julio",      "Agosto",    "Seitiembre", "Octurbre",
                              "Noviembre", "Diciembre", "Cierre"};

// Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is lifted
// while the marks are set and restored afterwards. Value 1 checks the second option; 7 checks
// none.
void Marcar(std::span<QRadioButton* const> opciones, std::int64_t valor) {
    // A stored value without its option selects none.
    for (QRadioButton* o : opciones) o->setAutoExclusive(false);
    for (std::size_t i = 0; i < opciones.size(); ++i) opciones[i]->setChecked(static_cast<std::int64_t>(i) == valor);
    for (QRadioButton* o : opciones) o->setAutoExclusive(true);
}

} // namespace

ActivoFijo::ActivoFijo(const masters::ServiciosMaestros& sv, QWidget* parent)
    : FormularioMaestro(sv, 9, app::lista::ActivoFijo, parent) {
    setObjectName(QStringLiteral("ActivoFijo"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Verificando files");
    // Set before the list query is built and the window mounted, since both use the table name.
    tabla_ = sesion().ArchivosEmpresa[shell::tabla::Ac];
    columnaClave_ = "IdReg";
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    // The order of the options is the stored value: the option at index 2 stands for Situacion 2,
    // both when Marcar shows a record and when guardar writes it.
    opSituacion = {ui.opSituacion_0, ui.opSituacion_1, ui.opSituacion_2};
    opTipoActivo = {ui.opTipoActivo_0, ui.opTipoActivo_1};
    for (const char* m : kMeses) ui.cmbMes->addItem(QString::fromUtf8(m));
    const std::string gr = db::quoteName(tablaGr());
    // Filled only here; cargarListas does not reload this list, so later changes to the intangible
    // types show when the window is opened again.
    masters::clsCombo::LlenarCombo(ui.cmbIntangibles, base(), "SELECT Nombre, Codigo FROM " + gr + " WHERE Prefijo = 'TI' ORDER BY Nombre");
    masters::clsCombo::EnlazarCodigo(ui.txtTipo, ui.cmbTipo, kAnchoTipo);
    masters::clsCombo::EnlazarCodigo(ui.txtManejo, ui.cmbUnidades, 6);
    // IdReg must stay the first column: celda(0) is read as the record's key when showing, saving
    // and checking duplicates. The type name comes from a subquery, so an asset whose type is not
    // in the catalogue still appears, with an empty name.
    const std::string consulta = "SELECT IdReg, Codigo, (SELECT Nombre FROM " + gr +
                                 " b WHERE b.Prefijo = 'TT' And b.Codigo = a.Tipo) As Tipo, Numero, Nombre, Marca, Modelo, Serie, "
                                 "Cantidad, Usuario, Fecha, Usuario_Mod, Actualizacion FROM " +
                                 db::quoteName(tabla_) + " a ";
    definicion().SqlConsulta = consulta;
    definicion().SqlImpresion = consulta;
    definicion().SqlOrderBy = definicion().CampoClave = "IdReg";
    definicion().ArchivoDiseno = "ActivoFijo.grx";
    montar(registro, QStringLiteral("Activo Fijo"), "IdReg");
    // Comes after the boxes and lists have been linked, and fills the lists for the first time.
    cargarListas();

    // Held as a function so that another way of choosing can be put in its place;
    // cmdProducto_Click treats an empty one as nothing chosen.
    elegirProducto = [this] { return masters::ElegirProducto(sesion()); };
    connect(ui.cmdProducto, &QToolButton::clicked, this, [this] { cmdProducto_Click(); });
    // activated fires only for a choice made by the user. The selections that CargarClasificacion
    // and cargarListas make in code therefore do not start NivelElegido, which would empty the
    // lower lists while they are being filled.
    connect(ui.cmbRubro, &QComboBox::activated, this, [this] { NivelElegido(Nivel::Categoria); });
    connect(ui.cmbFamilia, &QComboBox::activated, this, [this] { NivelElegido(Nivel::Familia); });
    connect(ui.cmbClase, &QComboBox::activated, this, [this] { NivelElegido(Nivel::Clase); });
    // A type chosen in the list: the number box follows it, and the single unit's key is checked.
    connect(ui.cmbTipo, &QComboBox::activated, this, [this] {
        // While a record is being entered the full type rule runs, duplicate check included; in
        // other states only the number box is switched.
        if (CurrentOption <= 1) ValidateField(ui.cmbTipo);
        else ui.txtNumero->setEnabled(masters::clsCombo::CodigoCombo(ui.cmbTipo) != kTipoUnidad);
    });
    ui.txtCodigoSUNAT->installEventFilter(this);
    ui.opSituacion_0->installEventFilter(this);
    ui.opSituacion_1->installEventFilter(this);
    ui.opSituacion_2->installEventFilter(this);
    ui.cmbMes->installEventFilter(this);
    // Qt asks the filter installed last first, so the character filter sees a key in the month
    // list before eventFilter does.
    app::InstalarFiltroTecla(ui.cmbMes, {common::filtro::Texto});
    // The pages follow the typing: after the accessories the purchase, after the instalments the
    // accounting data.
    connect(ui.txtImplementos, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter as well as on leaving the box. While the box still has
        // the focus nothing happens, so the page turns only once the user has left it.
        if (CurrentOption > 1 || ui.txtImplementos->hasFocus()) return;
        ui.vsIndexTab1->setCurrentIndex(1);
        ui.txtCantidad->setFocus();
    });
    connect(ui.txtCuotas_Leasing, &QLineEdit::editingFinished, this, [this] {
        if (CurrentOption > 1 || ui.txtCuotas_Leasing->hasFocus()) return;
        ui.vsIndexTab1->setCurrentIndex(2);
        ui.txtDepreciacion->setFocus();
    });
    // Neither new nor change, so the page turning above stays off until an option is chosen.
    CurrentOption = 3;
    estado("Listo...");
}

std::string ActivoFijo::tablaGr() const { return servicios().sesion->ArchivosEmpresa[shell::tabla::Gr]; }

db::Value ActivoFijo::valorClave(const std::string& celda) const {
    // The grid hands over text, but IdReg is compared as a number.
    return db::Value(static_cast<long long>(common::ValorEntero(celda)));
}

bool ActivoFijo::eliminar(const std::vector<std::string>& claves) {
    std::vector<std::int64_t> ids;
    ids.reserve(claves.size());
    // Goes through valorClave so that the grid's texts and the ids read by eliminarTodos are
    // converted the same way.
    for (const auto& c : claves) ids.push_back(valorClave(c).toInt());
    const auto& a = sesion().ArchivosEmpresa;
    bool eliminados = false;
    // The year and the two balance tables go along so that references to an asset can be looked
    // up. eliminados is filled by reference and is the method's answer.
    EliminarActivos(base(), tabla_, {sesion().AnoProceso, {a[shell::tabla::AN], a[shell::tabla::AE]}}, ids, eliminados);
    return eliminados;
}

bool ActivoFijo::eliminarTodos() {
    // Also after select-all an asset that something refers to stays: every row is checked.
    std::vector<std::string> todos;
    // The keys come from the table itself and not from the grid, then take the same path as a
    // deletion of selected rows.
    auto st = base().prepare("SELECT IdReg FROM " + db::quoteName(tabla_));
    while (st.step()) todos.push_back(st.columnText(0));
    return eliminar(todos);
}

// --- catalogue levels ---------------------------------------------------------------------------

QComboBox* ActivoFijo::listaNivel(Nivel n) const {
    switch (n) {
    case Nivel::Categoria: return ui.cmbRubro;
    case Nivel::Familia: return ui.cmbFamilia;
    case Nivel::Clase: return ui.cmbClase;
    case Nivel::Commodity: return ui.cmbCommodity;
    }
    // Only a value outside the enumeration gets here; callers use the result without testing it.
    return nullptr;
}

void ActivoFijo::llenarNivel(Nivel n, const std::string& superior) {
    // The level decides both the query and its parameters; superior holds the digits chosen above
    // and is empty for the category, which has no level above.
    const ConsultaNivel c = FilasNivel(tablaGr(), n, superior);
    masters::clsCombo::LlenarCombo(listaNivel(n), base(), c.sql, c.parametros);
}

void ActivoFijo::cargarListas() {
    const std::string gr = db::quoteName(tablaGr());
    // Refilling a list loses its selection, so the chosen code is read first and shown again
    // afterwards. A list with nothing chosen stays that way.
    const auto recargar = [](QComboBox* c, const std::function<void()>& llenar) {
        const std::string codigo = masters::clsCombo::CodigoCombo(c);
        llenar();
        if (!codigo.empty()) masters::clsCombo::MostrarCodigo(c, codigo);
    };
    recargar(ui.cmbTipo, [&] {
        // Types from kTipoLimite upwards are left out of the list. The comparison is on text, so
        // it depends on codes of equal width.
        masters::clsCombo::LlenarCombo(ui.cmbTipo, base(),
                                       "SELECT Nombre, Codigo, Abreviatura FROM " + gr + " WHERE Prefijo = 'TT' And Codigo < ?1 ORDER BY Nombre",
                                       {db::Value(kTipoLimite)});
    });
    recargar(ui.cmbUnidades, [&] {
        masters::clsCombo::LlenarCombo(ui.cmbUnidades, base(),
                                       "SELECT Nombre, Codigo, Abreviatura FROM " + gr + " WHERE Prefijo = 'UN' ORDER BY Nombre");
    });
    // Each level under the choice of the level above (empty while nothing is chosen there).
    recargar(ui.cmbRubro, [&] { llenarNivel(Nivel::Categoria, {}); });
    // Top down on purpose: each round reads the code that the round before has just restored one
    // level up. In another order a list could be filled under a parent that is not selected yet.
    for (Nivel n : {Nivel::Familia, Nivel::Clase, Nivel::Commodity}) {
        // Relies on the enumeration values being consecutive from Categoria to Commodity.
        const Nivel arriba = static_cast<Nivel>(static_cast<int>(n) - 1);
        const std::string superior = masters::clsCombo::CodigoCombo(listaNivel(arriba));
        recargar(listaNivel(n), [&] {
            if (superior.empty()) listaNivel(n)->clear();
            else llenarNivel(n, DigitosNivel(arriba, superior));
        });
    }
}

bool ActivoFijo::event(QEvent* e) {
    // Other windows may have changed the catalogue, so the lists are brought up to date when this
    // one regains activation; the event then goes on to the base class.
    if (e->type() == QEvent::WindowActivate) Activar();
    return FormularioMaestro::event(e);
}

void ActivoFijo::Activar() {
    // A reference, so that clearing the flag reaches the session. Without the reset the lists
    // would be reloaded at every activation.
    auto& bandera = sesion().TablasModificadas[app::lista::ActivoFijo][static_cast<std::size_t>(shell::ColumnaRefresco(14))];
    if (bandera == 0) return;
    bandera = 0;
    cargarListas();
}

void ActivoFijo::NivelElegido(Nivel n) {
    // The commodity is the lowest level and has nothing below it to fill.
    if (n == Nivel::Commodity) return;
    const std::string codigo = masters::clsCombo::CodigoCombo(listaNivel(n));
    const Nivel siguiente = static_cast<Nivel>(static_cast<int>(n) + 1);
    // Only the next level can be filled, since the one after it needs a choice there first.
    // Choosing a category fills the families and empties classes and commodities.
    llenarNivel(siguiente, DigitosNivel(n, codigo));
    // The levels further down belonged to the earlier choice: they are emptied.
    for (int k = static_cast<int>(siguiente) + 1; k <= static_cast<int>(Nivel::Commodity); ++k)
        listaNivel(static_cast<Nivel>(k))->clear();
}

void ActivoFijo::CargarClasificacion() {
    const std::string codigo = Recortar(S(ui.txtCodigoSUNAT->text()));
    // Without a code the lists keep what they show.
    if (codigo.empty()) return;
    // Each list must hold the entries under its parent before its own code can be selected in it.
    // The category is not refilled, because its entries depend on no parent.
    for (Nivel n : {Nivel::Categoria, Nivel::Familia, Nivel::Clase, Nivel::Commodity}) {
        if (n != Nivel::Categoria) llenarNivel(n, SuperiorNivel(n, codigo));
        masters::clsCombo::MostrarCodigo(listaNivel(n), ClaveNivel(n, codigo));
    }
}

void ActivoFijo::cmdProducto_Click() {
    const std::string codigo = elegirProducto ? elegirProducto() : std::string();
    // Leaving the search without a choice keeps the code already in the box.
    if (codigo.empty()) return;
    ui.txtCodigoSUNAT->setText(Q(codigo));
    CargarClasificacion();
}

bool ActivoFijo::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Enter, Tab and a typed "+" all resolve the code into the lists. The key is consumed, so
        // the "+" does not land in the box and the focus stays there.
        if (objeto == ui.txtCodigoSUNAT &&
            (enter || tecla == Qt::Key_Tab || (tecla == Qt::Key_Plus && static_cast<QKeyEvent*>(evento)->text() == "+"))) {
            CargarClasificacion();
            return true;
        }
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Ctrl and Alt combinations are left to the base class. Shift is not among them, so a
        // capital letter still counts as a typed key.
        const bool atajo = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // A typed key on a situation option: Enter on "Obsoleto" goes to its write-off date, any
        // other to "Aceptar". The space keeps checking the option; arrows and Tab move as usual.
        if ((objeto == ui.opSituacion_0 || objeto == ui.opSituacion_1 || objeto == ui.opSituacion_2) && !atajo &&
            (enter || (!k->text().isEmpty() && tecla != Qt::Key_Space && tecla != Qt::Key_Tab &&
                       tecla != Qt::Key_Backtab))) {
            // The accept button is looked up by name because it is not part of this form's own ui;
            // if it is not found the focus stays, but the key is still consumed.
            if (enter && objeto == ui.opSituacion_2)
                ui.txtFBaja->setFocus();
            else if (auto* aceptar = findChild<QPushButton*>(QStringLiteral("cmdStandard_0")))
                aceptar->setFocus();
            return true;
        }
        // The month list: Enter moves on to the next field (its characters pass the key filter).
        if (objeto == ui.cmbMes && enter && !atajo) {
            // Consumed here so that Enter moves the focus only once.
            focusNextChild();
            return true;
        }
    }
    return FormularioMaestro::eventFilter(objeto, evento);
}

// --- record ----------------------------------------------------------------------------------------

void ActivoFijo::ClearForm() {
    // The base class clears first; the defaults below would be lost in the opposite order.
    FormularioMaestro::ClearForm();
    // The working date may be written with hyphens, while the date boxes use slashes.
    const QString hoy = Q(sesion().FechaTrabajo).replace(QLatin1Char('-'), QLatin1Char('/'));
    ui.txtFAdquisicion->setText(hoy);
    ui.txtFAInicial->setText(hoy);
    ui.txtFBaja->clear();
    ui.opSituacion_0->setChecked(true);
    // A new asset starts as a single unit, whose number is fixed at "000"; the box and the list
    // are set together so that they agree.
    ui.txtTipo->setText(Q(kTipoUnidad));
    masters::clsCombo::MostrarCodigo(ui.cmbTipo, kTipoUnidad);
    ui.txtNumero->setText(QStringLiteral("000"));
    ui.txtManejo->setText(QStringLiteral("000058"));
    masters::clsCombo::MostrarCodigo(ui.cmbUnidades, "000058");
    ui.txtCantidad->setText(QStringLiteral("1"));
    ui.txtDepreciacion->setText(QStringLiteral("10"));
    // -1 leaves the list blank, which differs from index 0, the entry "Ninguno".
    ui.cmbMes->setCurrentIndex(-1);
    ui.cmbIntangibles->setCurrentIndex(-1);
}

void ActivoFijo::EnableForm(bool bOption) {
    FormularioMaestro::EnableForm(bOption);
    // The casts give the braced list one common element type, which the loop needs.
    for (QWidget* w : {static_cast<QWidget*>(ui.cmbRubro), static_cast<QWidget*>(ui.cmbFamilia),
                       static_cast<QWidget*>(ui.cmbClase), static_cast<QWidget*>(ui.cmbCommodity),
                       static_cast<QWidget*>(ui.cmbMes), static_cast<QWidget*>(ui.cmbIntangibles),
                       static_cast<QWidget*>(ui.cmdProducto)})
        w->setEnabled(bOption);
    for (QRadioButton* o : opSituacion) o->setEnabled(bOption);
    for (QRadioButton* o : opTipoActivo) o->setEnabled(bOption);
}

void ActivoFijo::DataToForm() {
    auto r = registroActual("IdReg", valorClave(celda(0)));
    // If the row is no longer there the form keeps what it shows.
    if (!r) return;
    db::Statement& s = *r;
    const auto texto = [&](const char* c) { return Q(s.column(c).toText()); };
    ui.txtCodigo->setText(texto("Codigo"));
    ui.txtTipo->setText(texto("Tipo"));
    // A single unit has the fixed number "000", so its number box is closed; types with numbered
    // items open it.
    ui.txtNumero->setEnabled(S(ui.txtTipo->text()) != kTipoUnidad);
    masters::clsCombo::MostrarCodigo(ui.cmbTipo, S(ui.txtTipo->text()));
    ui.txtNumero->setText(texto("Numero"));
    ui.txtCodigoSUNAT->setText(texto("Codigo_Sunat"));
    // Must follow the line above, because it reads the code from the box and derives all four
    // lists from it.
    CargarClasificacion();
    ui.txtNombre->setText(texto("Nombre"));
    ui.txtCorrelativo->setText(texto("Correlativo"));
    ui.txtMarca->setText(texto("Marca"));
    ui.txtModelo->setText(texto("Modelo"));
    ui.txtSerie->setText(texto("Serie"));
    ui.txtImplementos->setText(texto("Implementos"));
    ui.txtManejo->setText(texto("Unidad_de_Manejo"));
    masters::clsCombo::MostrarCodigo(ui.cmbUnidades, S(ui.txtManejo->text()));
    ui.txtCantidad->setText(texto("Cantidad"));
    // Read as Currency and shown with two decimals, the same precision that ValidateField and
    // guardar read back.
    ui.txtPrecio->setText(Q(s.column("Precio").toCurrency().toPlain(2)));
    ui.txtFAdquisicion->setText(MostrarFecha(s.column("Fecha_de_Adquisicion")));
    ui.txtFAInicial->setText(MostrarFecha(s.column("FDepreciacion_Inicial")));
    ui.txtDepreciacion->setText(texto("Porc_Depreciacion"));
    ui.txtRevaluacion->setText(texto("Porc_Revaluacion"));
    Marcar(opSituacion, s.column("Situacion").toInt());
    ui.txtFBaja->setText(MostrarFecha(s.column("Fecha_de_Baja")));
    ui.txtDocumento->setText(texto("Tipo_Documento"));
    ui.txtSerieDocumento->setText(texto("Serie_Documento"));
    ui.txtNroDocumento->setText(texto("Numero_Documento"));
    ui.txtTipoVoucher->setText(texto("Tipo_de_Voucher"));
    ui.txtNroVoucher->setText(texto("Nro_Voucher"));
    // The month is rounded from a floating value, so a column that holds 3.0 still selects index
    // 3.
    const long long mes = std::llround(s.column("Mes_Voucher").toDouble());
    // A value outside the list selects nothing. That includes the -1 that guardar writes when no
    // month was chosen, so a blank month comes back blank.
    ui.cmbMes->setCurrentIndex(mes >= 0 && mes < ui.cmbMes->count() ? static_cast<int>(mes) : -1);
    ui.txtAno->setText(texto("Ano_Voucher"));
    ui.txtContrato_Leasing->setText(texto("Contrato_Leasing"));
    ui.txtFecha_Leasing->setText(MostrarFecha(s.column("Fecha_Leasing")));
    ui.txtCuotas_Leasing->setText(texto("Cuotas_Leasing"));
    masters::clsCombo::MostrarCodigo(ui.cmbIntangibles, s.column("Intangible").toText());
    Marcar(opTipoActivo, s.column("TipoActivoRevaluacion").toInt());
}

void ActivoFijo::PreparacionDeDatos(std::int16_t opcion) {
    ui.vsIndexTab1->setCurrentIndex(0);
    if (opcion == 0) {
        // A failed proposal is shown but does not stop the entry: the code box stays open and the
        // user can type one.
        try {
            ui.txtCodigo->setText(Q(CodigoPropuesto(base(), tabla_)));
            ui.txtCorrelativo->setText(Q(CorrelativoPropuesto(base(), tabla_)));
        } catch (const std::exception& e) {
            app::MostrarError(e);
        }
        ui.txtCodigo->setEnabled(true);
        // The default type is the single unit, so the number stays closed until another type is
        // chosen.
        ui.txtNumero->setEnabled(false);
        // Hiding the voucher frame also takes its rules out of controlesValidados, so a new asset
        // can be saved without voucher data.
        ui.frmDocumento->hide();
        ui.txtCodigo->setFocus();
    } else if (opcion == 1) {
        ui.txtCodigo->setEnabled(true);
        ui.frmDocumento->show();
        ui.txtNombre->setFocus();
    } else if (opcion == 2) {
        // The key of the record cannot be changed under this option.
        ui.txtCodigo->setEnabled(false);
    }
}

// --- field rules -----------------------------------------------------------------------------------

std::vector<QWidget*> ActivoFijo::controlesValidados() {
    // The voucher boxes join only when their frame is shown. isHidden tells whether the frame
    // itself was hidden; isVisible would also be false while another page is in front, and the
    // rules would be skipped. The frame comes after its boxes because its rule reads them
    // together.
    std::vector<QWidget*> c{ui.txtCodigo, ui.txtNumero, ui.cmbRubro, ui.txtNombre, ui.txtPrecio, ui.txtDocumento, ui.txtNroDocumento};
    if (!ui.frmDocumento->isHidden())
        c.insert(c.end(), {ui.txtTipoVoucher, ui.txtNroVoucher, ui.cmbMes, ui.txtAno, ui.frmDocumento});
    // The start of depreciation is not in this list; guardar checks its format itself and accepts
    // a blank.
    c.push_back(ui.txtFAdquisicion);
    // Typed numbers and dates that have no rule of their own are read only when they are numbers
    // and dates: a text that is not is refused rather than saved as 0 or as no date.
    c.insert(c.end(), {ui.txtCantidad, ui.txtDepreciacion, ui.txtRevaluacion, ui.txtCuotas_Leasing, ui.txtFBaja,
                       ui.txtFecha_Leasing});
    return c;
}

// Names the boxes checked as soon as the user leaves them, several of which also complete what was
// typed. A box not named here, such as the price or a date, is not checked on leaving.
bool ActivoFijo::validaAlSalir(QWidget* w) {
    for (QWidget* c : {static_cast<QWidget*>(ui.txtCodigo), static_cast<QWidget*>(ui.txtTipo),
                       static_cast<QWidget*>(ui.txtNumero), static_cast<QWidget*>(ui.txtNombre), static_cast<QWidget*>(ui.txtCantidad),
                       static_cast<QWidget*>(ui.txtDocumento), static_cast<QWidget*>(ui.txtSerieDocumento),
                       static_cast<QWidget*>(ui.txtNroDocumento), static_cast<QWidget*>(ui.txtTipoVoucher),
                       static_cast<QWidget*>(ui.txtNroVoucher)})
        if (w == c) return true;
    return false;
}

bool ActivoFijo::fallar(QWidget* ctrl, const Falla& f) {
    // A passed rule leaves the page and the focus alone, so ValidateField can end with this call
    // in either case.
    if (f.ok()) return true;
    // The page that holds the control comes to the front.
    for (int p = 0; p < ui.vsIndexTab1->count(); ++p)
        if (ui.vsIndexTab1->widget(p)->isAncestorOf(ctrl)) ui.vsIndexTab1->setCurrentIndex(p);
    // The frame takes no input, so the focus goes to the month inside it.
    if (ctrl == ui.frmDocumento) ctrl = ui.cmbMes;
    return rechazar(ctrl, f);
}

bool ActivoFijo::duplicado(const std::string& numero) {
    // The record's own IdReg is left out of the search; otherwise an unchanged record would be
    // found as its own duplicate. A new record has no row yet and passes 0.
    const std::int64_t propio = CurrentOption == 0 ? 0 : valorClave(celda(0)).toInt();
    return ActivoDuplicado(base(), tabla_, S(ui.txtCodigo->text()), S(ui.txtTipo->text()), numero, propio);
}

masters::Falla TecleadoValido(const QLineEdit* caja, int decimales) {
    // A negative count of decimals marks a date box. The blank mask passes, a full date passes,
    // and a half-typed one gets message 8 followed by the field's name.
    if (decimales >= 0) return masters::NumeroTecleado(caja, decimales);
    if (FechaEnBlanco(caja) || FechaCaja(caja)) return {};
    return Falla::error(app::TextoMensajeEstandar(8) + ": " + app::NombreCampo(caja));
}

// The boxes that take a typed number or a date are checked before any rule of their own.
Falla ActivoFijo::formatoTecleado(QWidget* ctrl) const {
    // 0 accepts whole numbers, 3 the percentages with up to three decimals, and -1 stands for a
    // date. The price is missing because its branch in ValidateField checks the format itself.
    for (const auto& [caja, decimales] :
         {std::pair{ui.txtCantidad, 0}, std::pair{ui.txtCuotas_Leasing, 0}, std::pair{ui.txtDepreciacion, 3},
          std::pair{ui.txtRevaluacion, 3}, std::pair{ui.txtFAdquisicion, -1}, std::pair{ui.txtFAInicial, -1},
          std::pair{ui.txtFBaja, -1}, std::pair{ui.txtFecha_Leasing, -1}})
        if (ctrl == caja) return TecleadoValido(caja, decimales);
    return {};
}

bool ActivoFijo::ValidateField(QWidget* ctrl) {
    // Nothing is saved under this option, so its values need not hold.
    if (CurrentOption == 2) return true;
    // The format comes first, so the rules below can convert the text without meeting something
    // that is no number or date.
    if (const Falla t = formatoTecleado(ctrl); !t.ok()) return fallar(ctrl, t);
    Falla f;
    const std::string texto = Recortar(TextoDe(ctrl));
    const std::string tipoDoc = Recortar(S(ui.txtDocumento->text()));
    if (ctrl == ui.txtCodigo) {
        if (texto.empty()) f = Falla::estandar(1);
        else ui.txtCodigo->setText(Q(RellenarIzquierda(texto, kAnchoCodigo)));
    } else if (ctrl == ui.txtNumero) {
        // The number is completed before the duplicate search, because stored keys have the full
        // width; a short number would not match its own stored form.
        ui.txtNumero->setText(Q(RellenarIzquierda(texto, kAnchoNumero)));
        if (duplicado(S(ui.txtNumero->text()))) f = Falla::estandar(9);
    } else if (ctrl == ui.txtTipo || ctrl == ui.cmbTipo) {
        std::string tipo;
        if (ctrl == ui.txtTipo) {
            tipo = RellenarIzquierda(texto, kAnchoTipo);
            ui.txtTipo->setText(Q(tipo));
        } else
            tipo = masters::clsCombo::CodigoCombo(ui.cmbTipo);
        // The single unit has no number to type, so its box is closed and the duplicate check that
        // belongs to the number runs here. For other types it runs when the number is checked.
        ui.txtNumero->setEnabled(tipo != kTipoUnidad);
        if (tipo == kTipoUnidad) {
            ui.txtNumero->setText(QStringLiteral("000"));
            if (duplicado("000")) f = Falla::estandar(9);
        }
    } else if (ctrl == ui.txtNombre || ctrl == ui.txtManejo || ctrl == ui.cmbRubro) {
        if (texto.empty()) f = Falla::estandar(1);
    } else if (ctrl == ui.txtPrecio) {
        f = masters::NumeroTecleado(ui.txtPrecio, 2);
        // A price of zero is treated like a missing one.
        if (f.ok() && masters::NumeroDe(ui.txtPrecio, 2) == 0) f = Falla::estandar(1);
    } else if (ctrl == ui.txtFAdquisicion || ctrl == ui.txtFAInicial) {
        // The format check lets a blank mask through, so the demand for a date is made here.
        if (!FechaCaja(static_cast<QLineEdit*>(ctrl))) f = Falla::estandar(1);
    } else if (ctrl == ui.txtTipoVoucher || ctrl == ui.txtDocumento) {
        if (!texto.empty()) {
            const bool voucher = ctrl == ui.txtTipoVoucher;
            // Voucher types have 3 characters and document types 2; the code is completed in the
            // box so that it matches the table's Codigo and is saved in that form. An empty box is
            // allowed.
            const std::string codigo = RellenarIzquierda(texto, voucher ? 3 : 2);
            masters::PonerTexto(ctrl, codigo);
            const std::string tabla = sesion().ArchivosEmpresa[voucher ? shell::tabla::Vo : shell::tabla::Do];
            if (!masters::ClaveExiste(base(), tabla, "Codigo", codigo)) f = Falla::estandar(3);
        }
    } else if (ctrl == ui.txtNroDocumento || ctrl == ui.txtSerieDocumento) {
        // For the numbered types the number gets 8 characters and the series 4. The type is read
        // from its box at this moment, so one entered later does not complete a number already
        // left.
        if (EsDocumentoNumerado(tipoDoc) && !texto.empty())
            masters::PonerTexto(ctrl, RellenarIzquierda(texto, ctrl == ui.txtNroDocumento ? 8 : 4));
    } else if (ctrl == ui.txtNroVoucher) {
        if (!texto.empty()) ui.txtNroVoucher->setText(Q(RellenarIzquierda(texto, 6)));
        // The number may stay empty only while no voucher type is given.
        if (!Recortar(S(ui.txtTipoVoucher->text())).empty() && texto.empty())
            f = Falla::error("Indique el Número del Voucher.");
    } else if (ctrl == ui.cmbMes) {
        // This only informs the user: f stays without an error, so the field passes.
        if (!Recortar(S(ui.txtTipoVoucher->text())).empty() && !Recortar(S(ui.txtNroVoucher->text())).empty() &&
            ui.cmbMes->currentIndex() == 0)
            app::MsgError("Indique el Mes del Voucher.");
    } else if (ctrl == ui.txtAno) {
        // A year is required once a month beyond "Ninguno" is chosen, and it may not lie after the
        // processing year: with 2024 in process, 2025 is refused.
        const auto ano = common::ValorEntero(texto);
        if (ano == 0 && ui.cmbMes->currentIndex() > 0) f = Falla::error("Indique el Año del Voucher.");
        else if (ano > common::ValorEntero(sesion().AnoProceso)) f = Falla::error("Periodo posterior al actual.");
    } else if (ctrl == ui.frmDocumento) {
        const int mes = ui.cmbMes->currentIndex();
        const std::string tipo = Recortar(S(ui.txtTipoVoucher->text())), numero = Recortar(S(ui.txtNroVoucher->text()));
        // The search runs only for the processing year and with type, number and month complete; a
        // voucher of an earlier year is not looked up.
        if (!tipo.empty() && !numero.empty() && mes >= 1 && mes <= 14 && Recortar(S(ui.txtAno->text())) == sesion().AnoProceso) {
            // Month index 12 in year 2024 gives the table "Tr122024".
            const std::string tr = "Tr" + RellenarIzquierda(std::to_string(mes), 2) + sesion().AnoProceso;
            // The table test comes first, since a query on a table that does not exist would fail
            // instead of finding nothing.
            const bool hallado = base().hasTable(tr) &&
                                 base().scalar("SELECT Registro FROM " + db::quoteName(tr) + " WHERE Tipo = ?1 AND Numero = ?2",
                                               {db::Value(tipo), db::Value(numero)}).has_value();
            // A notice only, like the one for the month: the record can still be saved.
            if (!hallado) app::MsgError("Voucher no se encuentra en el periodo indicado.");
        }
    }
    return fallar(ctrl, f);
}

// --- save and print -----------------------------------------------------------------------------

bool ActivoFijo::guardar(Opcion opcion) {
    // The start of depreciation may be left blank (the stored date stays), but not mistyped.
    if (const Falla t = formatoTecleado(ui.txtFAInicial); !t.ok()) return fallar(ui.txtFAInicial, t);
    // A list whose text is blank saves an empty code.
    const auto codigoLista = [](QComboBox* c) {
        return Recortar(S(c->currentText())).empty() ? std::string() : masters::clsCombo::CodigoCombo(c);
    };
    // Saved both as Commodity and as Codigo_Sunat. The text in txtCodigoSUNAT is not saved, so a
    // typed code counts only after CargarClasificacion has selected it in the lists.
    const std::string commodity = codigoLista(ui.cmbCommodity);
    // 2 is the value when neither of the first two options is checked, and so also when none is.
    int situacion = 2;
    if (ui.opSituacion_0->isChecked()) situacion = 0;
    else if (ui.opSituacion_1->isChecked()) situacion = 1;
    // Blank acquisition and leasing dates are written as the empty date, which replaces what was
    // stored; the write-off and depreciation dates further down are written only when filled.
    masters::Campos c{{"Codigo", db::Value(S(ui.txtCodigo->text()))},
                      {"Tipo", db::Value(S(ui.txtTipo->text()))},
                      {"Numero", db::Value(S(ui.txtNumero->text()))},
                      {"Nombre", db::Value(Recortar(S(ui.txtNombre->text())))},
                      {"Marca", db::Value(S(ui.txtMarca->text()))},
                      {"Modelo", db::Value(S(ui.txtModelo->text()))},
                      {"Serie", db::Value(S(ui.txtSerie->text()))},
                      {"Implementos", db::Value(S(ui.txtImplementos->text()))},
                      {"Unidad_de_Manejo", db::Value(S(ui.txtManejo->text()))},
                      {"Precio", db::Value(db::Currency::fromDouble(masters::NumeroDe(ui.txtPrecio, 2)))},
                      {"Cantidad", db::Value(masters::NumeroDe(ui.txtCantidad))},
                      {"Situacion", db::Value(situacion)},
                      {"Porc_Depreciacion", db::Value(masters::NumeroDe(ui.txtDepreciacion))},
                      {"Porc_Revaluacion", db::Value(masters::NumeroDe(ui.txtRevaluacion))},
                      {"Fecha_de_Adquisicion", db::Value(FechaCaja(ui.txtFAdquisicion).value_or(FechaVacia()))},
                      {"Tipo_Documento", db::Value(S(ui.txtDocumento->text()))},
                      {"Serie_Documento", db::Value(S(ui.txtSerieDocumento->text()))},
                      {"Numero_Documento", db::Value(S(ui.txtNroDocumento->text()))},
                      {"Tipo_de_Voucher", db::Value(S(ui.txtTipoVoucher->text()))},
                      {"Nro_Voucher", db::Value(S(ui.txtNroVoucher->text()))},
                      {"Mes_Voucher", db::Value(ui.cmbMes->currentIndex())},
                      {"Ano_Voucher", db::Value(S(ui.txtAno->text()))},
                      {"Contrato_Leasing", db::Value(S(ui.txtContrato_Leasing->text()))},
                      {"Fecha_Leasing", db::Value(FechaCaja(ui.txtFecha_Leasing).value_or(FechaVacia()))},
                      {"Cuotas_Leasing", db::Value(static_cast<long long>(masters::NumeroDe(ui.txtCuotas_Leasing, 0)))},
                      {"TipoActivoRevaluacion", db::Value(ui.opTipoActivo_1->isChecked() ? 1 : 0)},
                      {"Intangible", db::Value(codigoLista(ui.cmbIntangibles))},
                      {"Categoria", db::Value(codigoLista(ui.cmbRubro))},
                      {"Clase", db::Value(codigoLista(ui.cmbClase))},
                      {"Familia", db::Value(codigoLista(ui.cmbFamilia))},
                      {"Commodity", db::Value(commodity)},
                      {"Codigo_Sunat", db::Value(commodity)},
                      {"Correlativo", db::Value(S(ui.txtCorrelativo->text()))}};
    // An empty date box keeps the stored date (a new row the table's default).
    if (const auto f = FechaCaja(ui.txtFBaja)) c.emplace_back("Fecha_de_Baja", db::Value(*f));
    if (const auto f = FechaCaja(ui.txtFAInicial)) c.emplace_back("FDepreciacion_Inicial", db::Value(*f));
    masters::Auditoria a;
    a.usuario = sesion().UsuarioActual;
    // A new row has no key yet; a change is tied to the IdReg of the row selected in the grid.
    const masters::Campos clave = opcion == Opcion::Nuevo ? masters::Campos{} : masters::Campos{{"IdReg", valorClave(celda(0))}};
    if (!masters::GuardarRegistro(base(), tabla_, opcion, clave, c, a)) return false;
    // The id of a new row must be read right after the insert, before another insert on this
    // connection replaces it. On a failed save guardado_ keeps its earlier value.
    guardado_ = opcion == Opcion::Nuevo ? std::to_string(base().lastInsertId()) : celda(0);
    return true;
}

void ActivoFijo::cmdImprimir() {
    // The plug-in reads the whole asset table itself; the databases are open, it gets no password.
    common::SelectorPlugin selector;
    // Tells the plug-in which list the report is for.
    selector.tiReporte = app::lista::ActivoFijo;
    const auto r = common::EjecutarPlugin(common::RegistroPlugins::Instancia(), "ZQ0RACEX",
                                          shell::ParametrosSesion(sesion(), sesion().VentanaPrincipal), selector);
    // Only a report that cannot be started is reported here; other results pass without a message.
    if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
        app::MsgError("El reporte ZQ0RACEX no está instalado.");
}

} // namespace vorlan::assets
