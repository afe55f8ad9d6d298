/*
 * Runs the chart of accounts window: a list on the first tab and one record form that moves
 * between the other tabs. A button sets CurrentOption (0 new, 1 change, 2 delete, 3 display) and
 * changes the tab; accepting goes through ActualizacionDatos, which checks the fields, saves or
 * deletes, and refills the list. An account's eleven properties are shown in two grids with
 * different row orders, kept equal through cellChanged, and saving reads them from flex. The flags
 * swCargando, swDivisionarias and boInsertDestinos belong to one record, and ClearForm resets
 * them.
 */
#include "Plan.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QHeaderView>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include "Niveles.h"
#include "clsTDBGridPlan.h"
#include "common/FiltroTeclas.h"
#include "common/Mensajes.h"
#include "common/clsCadenas.h"
#include "grid/DisenoGrilla.h"
#include "listgrid/Aperturas.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/SeleccionCopia.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"
#include "ui_Plan.h"

namespace vorlan::accounts {

using vorlan::common::clsCadenas;
using vorlan::db::Value;
namespace msg = vorlan::app;

namespace {

constexpr int kAccesoPlan = 6;   // the chart's row of the user's rights

// The position in this table is the property number used throughout: the row of flex, the index
// into Propiedades and kDescripciones, and the argument of FilaCategoria. Reordering one table
// means reordering them all.
const char* const kEtiquetas[11] = {"Activo Fijo",       "Auxiliar",          "Tipo Auxiliar",       "Centro de Costo",
                                    "Clase",             "Cuenta Corriente",  "Diferencia de Cambio", "Flujo de Efectivo",
                                    "Agrupación",        "Presupuesto Ingreso", "Presupuesto Egreso"};
const char* const kEtiquetasCategoria[11] = {"Activo Fijo", "Auxiliar", "Tipo Auxiliar", "Centro de Costo", "Clase",
                                             "Cuenta Corrriente", "Diferencia de Cambio", "Flujo de Efectivo",
                                             "Agrupación", "Presupuesto Ingreso", "Presupuesto Egreso"};
// Heading rows of the category grid. Rows 0, 5, 7 and 11 are the ones FilaCategoria never returns,
// so a heading does not fall on a property.
const std::pair<int, const char*> kTitulosCategoria[4] = {{0, "Considerar la Cuenta dentro de"},
                                                          {5, "Clasificación de la Cuenta"},
                                                          {7, "Relación con Terceros"},
                                                          {11, "Lleva Códigos de"}};

const char* const kDescripciones[11] = {
    "Indicar si es una cuenta de Activo Fijo. Sirve para pedir datos referidos al Activo Fijo. Indispensable para el "
    "Reporte del Registro de Activo Fijo.",
    "Indicar si la cuenta tiene un Tercero vinculado. Pide el Código del Tercero. Ejm. RUC del Clientes, Proveedores, etc.",
    "Establece la clasificación del Tercero. Por ejm. Clientes, Proveedores, etc.",
    "Solo trabaja con la Clase 6 y se activa si no se han realizado las transferencias con la Clase 9. Pide la cuenta de "
    "la Clase 9 vinculada al gasto.",
    "Clase de la Cuenta. Según el Plan de Cuentas.",
    "Necesario para mostrar los Reportes/Consultas de Cta. Cte. Por ejm. las Cuentas 12, 14, 16, 33, 42, 46, etc. ó "
    "Ctas. con Inventario de Documentos.",
    "Indica que ajuste por Diferencia de Cambio se realiza en el Asiento de Diferencia de Cambio.\n"
    "[Al Saldo] Las cuentas con saldo en Moneda Extranjera, ejm. [10402] Banco de Crédito M.E.\n"
    "[A las Transacciones] Las Cuentas que tienen Documentos en Moneda Extranjera, ejm. 12, 14, 16, 33, 42, 46, etc.",
    "Requerido con la Clase 10. Para el Estado Financiero Flujo de Efectivo. Pide el Código del Flujo de Efectivo.",
    "Indica a que agrupación de Ingreso/Egreso pertenece la Cta. Usado para emitir los Reportes de Agrupacion - Cta y "
    "viceversa. Pide el Código de la Agrupación.",
    "Enlace para los Reportes de Presupuesto Ingreso.",
    "Enlace para los Reportes de Presupuesto Egreso."};

// Fields and captions of the list's 17 columns.
const char* const kCampos[17] = {"Cuenta", "Analisis", "Nombre", "Auxiliar", "CtaCte", "Tipo", "Costo",
                                 "Flujo_de_Efectivo", "Activo_Fijo", "Diferencia", "Agrupacion", "Ingreso_Presupuesto",
                                 "Egreso_Presupuesto", "Usuario", "Fecha", "Usuario_mod", "Actualizacion"};
// Paired with kCampos by position. The positions are also used as plain numbers: 0 is the code, 14
// and 16 are the dates, and actualizarCeldas takes its columns in this order.
const char* const kColumnas[17] = {"Cuenta", "Análisis", "Nombre", "Auxiliar", "Cta.Cte.", "Tipo", "Centro de Costos",
                                   "Flujo de Efectivo", "Activo Fijo", "Diferencia de Cambio", "Agrupación en",
                                   "Presupuesto Ingreso", "Presupuesto Egreso", "Usuario Ingreso", "Fecha",
                                   "Modificación", "Fecha"};

QString q(const std::string& s) { return QString::fromStdString(s); }

// The value editor of a property grid: a list of the property's values, offered only when the
// account may change that property.
class DelegadoPropiedad : public QStyledItemDelegate {
public:
    // boton: the rows whose value is chosen in a picker; it answers true when it opens one.
    DelegadoPropiedad(QObject* parent, std::function<bool(int fila, QStringList&)> preparar, int columnaValor,
                      std::function<bool(int fila)> boton)
        : QStyledItemDelegate(parent), preparar_(std::move(preparar)), boton_(std::move(boton)), columna_(columnaValor) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& ix) const override {
        if (ix.column() != columna_) return nullptr;
        // Asked before the list is prepared: when a picker is going to open, no editor may appear
        // in the cell as well.
        if (boton_ && boton_(ix.row())) return nullptr;
        QStringList lista;
        // preparar_ answers true when the property is locked. An empty list is refused too, so the
        // user never gets a combo with nothing to choose.
        if (preparar_(ix.row(), lista) || lista.isEmpty()) return nullptr;
        auto* cb = new QComboBox(parent);
        cb->addItems(lista);
        return cb;
    }
    void setEditorData(QWidget* e, const QModelIndex& ix) const override {
        auto* cb = static_cast<QComboBox*>(e);
        // A cell text that is not among the offered values shows the first entry.
        const int i = cb->findText(ix.data().toString());
        cb->setCurrentIndex(i < 0 ? 0 : i);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& ix) const override {
        m->setData(ix, static_cast<QComboBox*>(e)->currentText());
    }

private:
    std::function<bool(int, QStringList&)> preparar_;
    std::function<bool(int)> boton_;
    int columna_;
};

} // namespace

// Turns a property number into its row in the category grid. Property 4 (Clase) is on row 6 and
// property 8 (Agrupación) on row 1; a number outside 0 to 10 gives -1.
int FilaCategoria(int fila) {
    static const int m[11] = {12, 8, 10, 13, 6, 9, 2, 14, 1, 3, 4};
    return (fila >= 0 && fila < 11) ? m[fila] : -1;
}

// The inverse of FilaCategoria, found by search so that only one table has to be kept. Row 6 gives
// 4; heading rows such as 5 give -1, which callers must expect.
int FilaAlfabetico(int fila) {
    for (int i = 0; i < 11; ++i)
        if (FilaCategoria(i) == fila) return i;
    return -1;
}

Plan::Plan(vorlan::shell::Sesion& s, vorlan::app::Herramientas* h, QWidget* parent)
    : QWidget(parent), s_(s), c_(ContextoPlan::desde(s)), ui_(std::make_unique<Ui::Plan>()) {
    ui_->setupUi(this);

    // The list record of the chart.
    auto& r = vorlan::app::DefinicionListas[vorlan::app::lista::Plan];
    // The record sits in a table shared with the list code, so it is cleared before filling and
    // nothing from an earlier chart window remains. It must be complete before
    // GridManager->Init_Object runs further down.
    r = {};
    r.SqlConsulta = ConsultaLista(c_);
    r.SqlOrderBy = "Cuenta";
    r.ClaveHallada = "Cuenta";
    r.CampoClave = "Cuenta";
    r.SqlImpresion = "SELECT Cuenta, Analisis, Nombre, Auxiliar, CtaCte, Costo, Flujo_de_Efectivo, Activo_Fijo FROM " +
                     vorlan::db::quoteName(c_.Pl);
    r.ArchivoDiseno = "Plan.grx";
    asegurarDiseno();

    // The destination lines.
    GridManagerDetails = new clsTDBGridPlan(c_, ui_->TDBGrid2, &GridCalculoTransferencia, false, this);
    // The line manager asks the form through these callbacks whenever it needs the values, so it
    // sees the code and name as they are typed. boInsertDestinos stays here because GuardarCuenta
    // receives it and ClearForm resets it.
    GridManagerDetails->cuentaGeneradora = [this] { return ui_->txtCuenta->text().toStdString(); };
    GridManagerDetails->nombreGeneradora = [this] { return ui_->txtNombre->text().toStdString(); };
    GridManagerDetails->insertDestinos = [this] { return boInsertDestinos; };
    GridManagerDetails->setInsertDestinos = [this](bool v) { boInsertDestinos = v; };
    GridManagerDetails->Init_Object();
    GridCalculoTransferencia.setPies([this](const std::string& debe, const std::string& haber) {
        ui_->lblTotales->setText(q("Totales:  % al Debe " + debe + "   % al Haber " + haber));
    });
    ui_->TDBGrid2->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto accion = [this](const char* texto, const char* nombre, void (Plan::*f)()) {
        auto* a = new QAction(QString::fromUtf8(texto), ui_->TDBGrid2);
        a->setObjectName(nombre);
        connect(a, &QAction::triggered, this, f);
        ui_->TDBGrid2->addAction(a);
    };
    accion("Agregar línea", "AgregarLinea", &Plan::AgregarLinea);
    accion("Eliminar línea", "EliminarLinea", &Plan::EliminarLinea);
    accion("Eliminar todas las líneas", "Eliminartodaslaslineas", &Plan::Eliminartodaslaslineas);

    // The code box takes letters and digits (in capitals) up to the account's length from where
    // the code ends, wherever it is clicked: no mask keeps blank places before or inside a code.
    ui_->txtCuenta->setInputMask(QString());
    // At least 1, since a maximum length of 0 would let nothing be typed.
    ui_->txtCuenta->setMaxLength(std::max(c_.longitud, 1));
    ui_->txtCuenta->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9]*")), ui_->txtCuenta));
    vorlan::app::InstalarFiltroTecla(ui_->txtCuenta, {common::filtro::Mayusculas});
    // Early check on leaving the box, for a new account only. A blank code is let through here so
    // the user can move away; ActualizacionDatos checks it again on saving.
    connect(ui_->txtCuenta, &QLineEdit::editingFinished, this, [this] {
        if (CurrentOption == 0 && ui_->txtCuenta->isEnabled() && !ui_->txtCuenta->text().trimmed().isEmpty())
            ValidateField(ui_->txtCuenta);
    });

    // Creates the cells of both property grids. The tab handler below, propiedades() and
    // ponerPropiedades() use item() directly, so this must run before any of them.
    construirPropiedades();

    for (int i = 0; i < 3; ++i) {
        auto* b = findChild<QPushButton*>(QString("cmdEditButtons_%1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdEditButtons_Click(i); });
    }
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    // Both radio buttons emit toggled when the choice changes, one going on and one going off;
    // reacting only to the one going on gives a single call.
    connect(ui_->opAnalisis_0, &QRadioButton::toggled, this, [this](bool on) { if (on) opAnalisis_Click(0); });
    connect(ui_->opAnalisis_1, &QRadioButton::toggled, this, [this](bool on) { if (on) opAnalisis_Click(1); });
    // Each property tab opens on the property that was current in the other. Leaving Flex1 on row
    // 9 selects row 5 of flex; from a heading row the index is -1 and the selection stays where it
    // was.
    connect(ui_->vsIndexTab1, &QTabWidget::currentChanged, this, [this](int t) {
        if (t == 0) {
            const int f = FilaAlfabetico(ui_->Flex1->currentRow());
            if (f >= 0) ui_->flex->setCurrentCell(f, 1);
            filaPropiedad(ui_->flex);
        } else if (t == 1) {
            const int f = FilaCategoria(ui_->flex->currentRow());
            if (f >= 0) ui_->Flex1->setCurrentCell(f, 2);
            filaPropiedad(ui_->Flex1);
        }
    });

    ui_->frmMain->hide();
    // Qt runs slots in the order they were connected, so any slot connected to this tab widget
    // later finds the record form already in place.
    connect(ui_->VSIndexTab, &QTabWidget::currentChanged, this, &Plan::VSIndexTab_Click);
    GridManager = std::make_unique<vorlan::app::clsTDBGridOLE6>(s_, h);
    GridManager->Grid(ui_->TDBGrid1);
    GridManager->Formato(this);
    GridManager->DAODB(c_.db());
    GridManager->ADORsMain(vorlan::app::TablaRecordset(c_.db(), c_.Pl, "Cuenta"));
    GridManager->NroAcceso(kAccesoPlan);
    GridManager->NroArchivo(vorlan::app::lista::Plan);
    GridManager->vsIndexTab1(ui_->VSIndexTab);
    // Starts the list manager once the grid, database, recordset and tabs have been handed over.
    GridManager->Init_Object(0);
    // No currentChanged arrives for the tab already showing, so the first state of the buttons is
    // set by hand.
    VSIndexTab_Click(0);
}

Plan::~Plan() = default;

QTabWidget* Plan::Pestanas() { return ui_->VSIndexTab; }

// ---- list ------------------------------------------------------------------------------------

void Plan::asegurarDiseno() {
    // The list's layouts: the form's own columns until the user saves one of his own.
    const auto archivo = s_.CarpetaInstalacion / "Layout Files" / "Plan.grx";
    vorlan::grid::Diseno d{"Default", {}};
    for (int i = 0; i < 17; ++i)
        // Codes are shown by their levels, dates as the list shows dates (the list's text event).
        d.Columnas.push_back({kCampos[i], kColumnas[i], i == 2 ? 260 : (i == 0 ? 90 : 80), (i == 14 || i == 16) ? "&" : "",
                              (i == 0 || i == 14 || i == 16) ? "FormatText Event" : "", true});
    // Each layout is tried on its own, and loading serves as the test of existence. Only one that
    // cannot be loaded is written, so a layout the user has saved is not replaced while it still
    // loads.
    for (const char* nombre : {"Default", "Usuario"}) {
        try {
            vorlan::grid::CargarDiseno(archivo, nombre);
        } catch (const std::exception&) {
            std::filesystem::create_directories(archivo.parent_path());
            d.Nombre = nombre;
            vorlan::grid::GuardarDiseno(archivo, d);
        }
    }
}

void Plan::FillxArray() {
    GridManager->FillxArray(0);
    ui_->TDBGrid1->ReBind();
    GridManager->CmdsMgrEdit();
}

// Row of an account in the loaded list, comparing codes without surrounding blanks; -1 when it is
// not there. The search is linear and reads the manager's array, not the database.
int Plan::filaDe(const std::string& codigo) const {
    const auto& a = *GridManager->DataArray;
    const std::string c = Recortar(codigo);
    for (int i = 0; i < a.Count(1); ++i)
        if (Recortar(a.Value(i, 0).toText()) == c) return i;
    return -1;
}

// Text as the list displays it, after the manager's formatting, not the stored value. A row or
// column past the end gives an empty text.
QString Plan::celda(int fila, int columna) const {
    const auto& a = *GridManager->DataArray;
    if (fila < 0 || fila >= a.Count(1) || columna >= a.Count(2)) return {};
    return GridManager->CeldaTexto(columna, a.Value(fila, columna));
}

std::vector<std::string> Plan::CuentasSeleccionadas() const {
    std::vector<std::string> r;
    const auto& a = *GridManager->DataArray;
    // Bookmarks are used as row numbers of the array; one that no longer fits the loaded rows is
    // skipped.
    for (int b : ui_->TDBGrid1->SelBookmarks())
        if (b >= 0 && b < a.Count(1)) r.push_back(Recortar(a.Value(b, 0).toText()));
    return r;
}

void Plan::seleccionar(const std::vector<std::string>& codigos) {
    ui_->TDBGrid1->ClearSelBookmarks();
    for (const auto& c : codigos)
        if (int f = filaDe(c); f >= 0) ui_->TDBGrid1->AddSelBookmark(f);
}

// Changes the loaded array and repaints one row, without touching the database, so the caller must
// have saved the values already. An account that is not in the list is ignored.
void Plan::actualizarCeldas(const std::string& codigo, const std::vector<std::pair<int, Value>>& columnas) {
    const int f = filaDe(codigo);
    if (f < 0) return;
    for (const auto& [col, v] : columnas) GridManager->DataArray->SetValue(f, col, v);
    ui_->TDBGrid1->RefreshRow(f);
}

std::string Plan::cuentaActual() const {
    const int b = ui_->TDBGrid1->Bookmark();
    const auto& a = *GridManager->DataArray;
    if (b < 0 || b >= a.Count(1)) return {};
    return Recortar(a.Value(b, 0).toText());
}

// ---- edit cycle --------------------------------------------------------------------------------

void Plan::VSIndexTab_Click(int tab) {
    // The record area stands on the record tabs; the list manager drives the rest.
    if (tab >= 1) {
        // Adding the form to another tab's layout also moves it to that parent, so a single set of
        // controls serves every record tab.
        ui_->VSIndexTab->widget(tab)->layout()->addWidget(ui_->frmMain);
        ui_->frmMain->show();
    }
    for (int i = 0; i < 3; ++i) cmdEditButtons(i)->setVisible(tab <= 1);
}

void Plan::cmdEditButtons_Click(int indice) {
    // Set before the tab changes, because slots run inside setCurrentIndex, and EnableForm and
    // ValidateField read this value.
    CurrentOption = static_cast<std::int16_t>(indice);
    // With several accounts selected, deletion happens from the list without opening a record.
    // Whether the user agrees or not, the option ends as 3.
    if (indice == 2 && ui_->TDBGrid1->SelBookmarks().size() > 1) {
        if (msg::ShowStandardMessage(5)) {
            // ActualizacionDatos writes to its argument, so it gets a local variable.
            std::int16_t op = 2;
            ActualizacionDatos(op);
        }
        CurrentOption = 3;
        return;
    }
    // Tabs 2, 3 and 4 belong to new, change and delete: button 1 opens tab 3.
    ui_->VSIndexTab->setCurrentIndex(indice + 2);
}

void Plan::cmdStandard_Click(int indice) {
    if (indice == 0 && ui_->VSIndexTab->currentIndex() > 1) {
        // A failed check or save keeps the record tab open with what was typed.
        if (!ActualizacionDatos(CurrentOption)) return;
    }
    // Cancel ends the edit: the next record shown is checked as a plain display.
    CurrentOption = 3;
    ui_->VSIndexTab->setCurrentIndex(0);
}

void Plan::PreparacionDeDatos(std::int16_t opcion) {
    switch (opcion) {
    case 0:
        opAnalisis_Click(0);
        // Must precede setFocus, since a disabled box cannot take the focus.
        EnableForm(true);
        ui_->txtCuenta->setFocus();
        GridManagerDetails->cargar({});
        break;
    case 1:
        ui_->txtNombre->setFocus();
        break;
    case 2:
    case 3:
        EnableForm(false);
        break;
    default:
        return;
    }
    // Only the first edit places the cursor on the first property; later ones keep the row the
    // user was on.
    if ((opcion == 0 || opcion == 1) && !swPropiedades) {
        ui_->vsIndexTab1->setCurrentIndex(0);
        ui_->flex->setCurrentCell(0, 1);
        filaPropiedad(ui_->flex);
        swPropiedades = true;
    }
}

void Plan::ClearForm() {
    // The code is emptied before opAnalisis_0 is ticked below. With a full-length code still in
    // the box, opAnalisis_Click would switch the choice back to opAnalisis_1.
    ui_->txtCuenta->clear();
    ui_->txtNombre->clear();
    GridCalculoTransferencia.ClearAll();
    GridManagerDetails->cargar({});
    ui_->TDBGrid2->setEnabled(false);
    ui_->opAnalisis_0->setChecked(true);
    ui_->opAnalisis_0->setVisible(true);
    ui_->opAnalisis_1->setVisible(true);
    // The consent to create missing accounts, held in swDivisionarias, must not pass from one
    // record to the next.
    swCargando = swDivisionarias = boInsertDestinos = false;
    ui_->lblTitulo->clear();
    ui_->lblDescripcion->clear();
    ponerPropiedades(PropiedadesPorDefecto());
}

void Plan::EnableForm(bool habilitar) {
    // The code can be typed only for a new account; a change leaves it fixed.
    ui_->txtCuenta->setEnabled(habilitar && CurrentOption == 0);
    ui_->txtNombre->setEnabled(habilitar);
    ui_->opAnalisis_0->setEnabled(habilitar);
    ui_->opAnalisis_1->setEnabled(habilitar);
    // Destination lines need both an open edit and an analysis account.
    ui_->TDBGrid2->setEnabled(habilitar && ui_->opAnalisis_1->isChecked());
    ui_->vsIndexTab1->setEnabled(habilitar);
}

void Plan::opAnalisis_Click(int indice) {
    // DataToForm sets the radio buttons itself while loading; acting on them here would clear or
    // enable the destination lines too early.
    if (swCargando) return;
    // A code of full length cannot be a summary account. With a length of 7, choosing summary for
    // "6011101" ticks opAnalisis_1 again, which re-enters this method with 1 and enables the grid.
    if (indice == 0 && static_cast<int>(Recortar(ui_->txtCuenta->text().toStdString()).size()) == c_.longitud) {
        ui_->opAnalisis_1->setChecked(true);
        return;
    }
    const bool analisis = ui_->opAnalisis_1->isChecked();
    ui_->TDBGrid2->setEnabled(analisis && ui_->txtNombre->isEnabled());
    // A summary account has no destination lines.
    if (!analisis) GridManagerDetails->cargar({});
}

void Plan::captionDestinos(const std::string& codigo) {
    const std::string c = Recortar(codigo);
    // rfind with position 0 tests only the start of the code: "3311" matches, "1033" does not.
    const bool depreciacion = c.rfind("33", 0) == 0 || c.rfind("34", 0) == 0;
    ui_->Picture1->setTitle(depreciacion ? QString::fromUtf8("Cuentas Ligadas a la Depreciación") : "Cuentas de Transferencia");
}

void Plan::DataToForm() {
    const std::string codigo = cuentaActual();
    auto fila = LeerCuenta(c_, codigo);
    // Leaves before swCargando is raised, so an account that is not found changes nothing and
    // cannot leave the flag set.
    if (!fila) return;
    ui_->txtCuenta->setText(q(fila->Cuenta));
    swCargando = true;
    (fila->Analisis ? ui_->opAnalisis_1 : ui_->opAnalisis_0)->setChecked(true);
    // Showing a record runs no check and shows no message.
    ui_->txtNombre->setText(q(fila->Nombre));
    ponerPropiedades(PropiedadesDesdeFila(c_, *fila));
    // At full length there is no choice between summary and analysis, so the buttons are hidden;
    // ClearForm shows them again.
    if (static_cast<int>(fila->Cuenta.size()) == c_.longitud) {
        ui_->opAnalisis_0->setVisible(false);
        ui_->opAnalisis_1->setVisible(false);
    } else if (ContarConPrefijo(c_, fila->Cuenta) > 1) {
        // A count above 1 means that other codes start with this one, and an account with others
        // below it cannot become an analysis account.
        ui_->opAnalisis_1->setEnabled(false);
    }
    ui_->TDBGrid2->setEnabled(fila->Analisis && ui_->txtNombre->isEnabled());
    // Loaded after the radio buttons are set and while swCargando is still on, so no handler
    // empties the lines.
    GridManagerDetails->cargar(LeerDestinos(c_, fila->Cuenta));
    captionDestinos(fila->Cuenta);
    swCargando = false;
}

// Checks one level above a code. When an account is missing there, consent raises swDivisionarias,
// which GuardarCuenta later receives, and the check passes; refusal names the missing length in
// digits and fails.
bool Plan::VerificarDivisionarias(const std::string& codigo, int nivel) {
    const int falta = DivisionariaFaltante(c_, codigo, nivel);
    if (falta == 0) return true;
    if (msg::MsgQuestion("Cuenta sin Divisionarias. Cada Cuenta debe tener las Divisionarias de acuerdo a la estructura "
                         "del Plan de Cuentas.\n¿ Desea que el sistema agregue automáticamente las Cuentas Divisionarias ?")) {
        swDivisionarias = true;
        return true;
    }
    msg::MsgError("Ingrese antes Cuentas Divisionarias previas a esta.\n(Falta Cuenta a nivel de " + std::to_string(falta) +
                  " dígitos)");
    return false;
}

// Picks its checks by the object name of the control; a control not named here passes. False means
// the user has already been told why, except where the called check does its own telling.
bool Plan::ValidateField(QWidget* control) {
    // A deletion does not depend on what the fields hold.
    if (CurrentOption == 2) return true;
    const QString nombre = control ? control->objectName() : QString();
    if (nombre == "txtCuenta") {
        const std::string codigo = Recortar(ui_->txtCuenta->text().toStdString());
        if (codigo.empty()) return msg::ShowStandardMessage(1), false;
        if (CurrentOption == 0 && ExisteCuenta(c_, codigo)) return msg::ShowStandardMessage(9), false;
        // Must come before the next test, which reads this button: a full-length code becomes an
        // analysis account first and is then refused if its parent is one already.
        if (static_cast<int>(codigo.size()) == c_.longitud) ui_->opAnalisis_1->setChecked(true);
        if (CurrentOption == 0 && ui_->opAnalisis_1->isChecked() && PadreEsAnalitico(c_, codigo))
            return msg::ShowStandardMessage(27), false;
        if (!clsCadenas::CuentaValida(codigo, c_.niveles)) return msg::ShowStandardMessage(11), false;
        if ((CurrentOption == 0 || CurrentOption == 1) && !swDivisionarias) {
            for (int nivel = 1; nivel <= static_cast<int>(c_.niveles.size()); ++nivel) {
                if (!VerificarDivisionarias(codigo, nivel)) return false;
                // One consent covers the remaining levels, so the question is not repeated for
                // each.
                if (swDivisionarias) break;
            }
        }
        // The class is derived from the code only while none is set, so a class chosen by the user
        // is kept. The cost centre default applies to new accounts only.
        if (propiedades()[4] == "(Ninguno)") {
            if (auto clase = ClaseDeCodigo(c_, codigo)) {
                ponerPropiedad(4, TextoClase(clase->Id, clase->Nombre));
                if (CurrentOption == 0 && CentroCostoPorDefecto(clase->Id, codigo)) ponerPropiedad(3, "Si");
            }
        }
        if (ui_->opAnalisis_1->isChecked()) {
            ui_->TDBGrid2->setEnabled(true);
            captionDestinos(codigo);
        }
        return true;
    }
    if (nombre == "txtNombre") {
        if (ui_->txtNombre->text().trimmed().isEmpty()) return msg::ShowStandardMessage(1), false;
        return true;
    }
    if (nombre == "TDBGrid2") {
        // The figures must be readable as numbers before their sums mean anything.
        if (!GridManagerDetails->NumerosValidos()) return false;
        // The rule of 100, summed from the lines themselves.
        std::vector<std::array<double, 2>> v;
        for (const auto& l : GridManagerDetails->lineas()) v.push_back({l.debe, l.haber});
        GridCalculoTransferencia.LoadPlan(v);
        if (!GridCalculoTransferencia.CumpleCien()) {
            msg::ShowStandardMessage(17);
            if (ui_->TDBGrid2->rowCount() > 0) ui_->TDBGrid2->setCurrentCell(0, 1);
            return false;
        }
        return true;
    }
    return true;
}

// Saves or deletes according to opcion and sets it to 3 on success; on failure it returns false
// and the caller stays where it was.
bool Plan::ActualizacionDatos(std::int16_t& opcion) {
    const auto seleccion = CuentasSeleccionadas();
    // Several selected rows count only while the list tab is showing; on a record tab the account
    // in the form is the one deleted.
    const bool variasSeleccionadas = opcion == 2 && ui_->VSIndexTab->currentIndex() == 0 && seleccion.size() > 1;
    // A ModoSeleccion of -1 turns the deletion into EliminarTodo instead of passing the codes one
    // by one.
    const bool todas = variasSeleccionadas && vorlan::app::DefinicionListas[vorlan::app::lista::Plan].ModoSeleccion == -1;
    // A deletion of several accounts skips the form, whose fields do not describe the selection.
    if (!variasSeleccionadas) {
        if (!ValidateField(ui_->txtCuenta)) {
            if (ui_->txtCuenta->isEnabled()) ui_->txtCuenta->setFocus();
            if (opcion == 2) cmdStandard_Click(1);
            return false;
        }
        if (!ValidateField(ui_->txtNombre)) return ui_->txtNombre->setFocus(), false;
        if (!ValidateField(ui_->TDBGrid2)) return ui_->TDBGrid2->setFocus(), false;
    }
    const std::string codigo = Recortar(ui_->txtCuenta->text().toStdString());
    try {
        if (opcion == 0 || opcion == 1) {
            auto r = GuardarCuenta(c_, opcion, codigo, ui_->txtNombre->text().toStdString(), ui_->opAnalisis_1->isChecked(),
                                   propiedades(), GridManagerDetails->lineas(), swDivisionarias, boInsertDestinos);
            if (!r) {
                // A refusal carries a standard message number or, when that is 0, its own text; a
                // row of 0 or more marks the destination line concerned.
                if (r.mensaje) msg::ShowStandardMessage(r.mensaje);
                else if (!r.texto.empty()) msg::MsgError(r.texto);
                if (r.fila >= 0) ui_->TDBGrid2->setCurrentCell(r.fila, 0);
                return false;
            }
            // The list must be refilled before the search, or a new account would not be found in
            // it.
            FillxArray();
            GridManager->LocalizarLinea(codigo, 0);
        } else if (opcion == 2) {
            std::vector<std::string> rechazadas;
            if (todas) rechazadas = EliminarTodo(c_);
            else rechazadas = EliminarCuentas(c_, variasSeleccionadas ? seleccion : std::vector<std::string>{codigo});
            // Refilled even when some accounts were refused, since others may have been deleted.
            FillxArray();
            // Refused accounts are listed as "601, 602", yet the operation still counts as done
            // and returns true.
            if (!rechazadas.empty()) {
                std::string lista;
                for (const auto& x : rechazadas) lista += (lista.empty() ? "" : ", ") + x;
                msg::MsgError("No se pueden borrar Cuentas que tienen transacciones.\n"
                              "Emita un reporte de Análisis de Cuenta con rangos de todos los meses para ubicar estos "
                              "movimientos. Luego de eliminarlas, podrá borrar la Cuenta.\n(" + lista + ")");
            }
        }
    } catch (const std::exception& e) {
        msg::MsgRuntimeError(e.what());
        return false;
    }
    // The hook is optional and is called only after a change went through.
    if (MarcarTablaModificada) MarcarTablaModificada();
    GridManager->CmdsMgrEdit();
    opcion = 3;
    return true;
}

void Plan::ArchivoPlantilla() {
    // The template is written only after the user agrees to the standard message.
    if (!msg::ShowStandardMessage(24)) return;
    try {
        GuardarPlantilla(c_, s_.BaseSistemaLocal);
    } catch (const std::exception& e) {
        msg::MsgRuntimeError(e.what());
    }
}

void Plan::cmdImprimir() {
    vorlan::app::DefinicionListas[vorlan::app::lista::Plan].OrdenImpresion = "Cuenta";
    vorlan::app::ImprimirReporteFormulario(s_, "FilePlan.rpt", windowTitle().toStdString(), vorlan::app::lista::Plan);
}

bool Plan::CrearCuentasDestino(vorlan::db::Database& base,
                               const std::vector<std::pair<std::string, std::string>>& cuentas) {
    // Works on a copy of the context aimed at the other database, so this window keeps its own.
    ContextoPlan c = c_;
    c.empresa = &base;
    CrearCuentasFaltantes(c, cuentas);
    return true;
}

std::vector<std::string> Plan::ConservarAlCortar(vorlan::db::Database& base, const std::string& tabla,
                                                 const std::vector<vorlan::db::Value>& claves) {
    std::vector<std::string> codigos;
    // The keys are turned into text codes first; which of them must stay is decided by
    // CuentasConMovimientosEn.
    for (const auto& k : claves) codigos.push_back(k.toText());
    return CuentasConMovimientosEn(c_, base, tabla, codigos);
}

void Plan::PonerPlandeCuentas() {
    // The copy runs inside the selection window through this callback. If that window answers
    // false, neither the hook nor the refill runs.
    if (!vorlan::app::MostrarSeleccionPlan(
            s_, [this](const std::filesystem::path& origen) { return CopiarPlanDeOtraEmpresa(c_, origen, s_.ClaveBase); }))
        return;
    if (MarcarTablaModificada) MarcarTablaModificada();
    FillxArray();
}

void Plan::CalculoTotales() {
    std::vector<std::array<double, 2>> v;
    // Loads the calculator from the lines themselves, so the totals cannot drift from what the
    // grid holds.
    for (const auto& l : GridManagerDetails->lineas()) v.push_back({l.debe, l.haber});
    GridCalculoTransferencia.LoadPlan(v);
}

void Plan::AgregarLinea() { GridManagerDetails->AgregarLinea(); }
void Plan::EliminarLinea() { GridManagerDetails->EliminarLinea(); }
void Plan::Eliminartodaslaslineas() {
    GridManagerDetails->Eliminartodaslaslineas();
    GridCalculoTransferencia.ClearAll();
    CalculoTotales();
}

void Plan::closeEvent(QCloseEvent* e) {
    // A visible cancel button means a record is open; it is cancelled first so that the option
    // returns to 3 and the list tab shows.
    if (ui_->cmdStandard_1->isVisible()) cmdStandard_Click(1);
    QWidget::closeEvent(e);
}

// ---- property grids ----------------------------------------------------------------------------

void Plan::construirPropiedades() {
    auto forma = [](QTableWidget* g, int filas, int columnas) {
        g->setColumnCount(columnas);
        g->setRowCount(filas);
        g->horizontalHeader()->setVisible(false);
        g->verticalHeader()->setVisible(false);
        g->horizontalHeader()->setStretchLastSection(true);
    };
    auto* flex = ui_->flex;
    forma(flex, 11, 2);
    for (int i = 0; i < 11; ++i) {
        auto* it = new QTableWidgetItem(QString::fromUtf8(kEtiquetas[i]));
        // Leaves out the editable flag, so labels can be selected but not changed. The value
        // column keeps the default flags.
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        flex->setItem(i, 0, it);
        // Created empty so that item() is never null when properties are read or written.
        flex->setItem(i, 1, new QTableWidgetItem);
    }
    auto* cat = ui_->Flex1;
    forma(cat, 15, 3);
    for (int r = 0; r < 15; ++r)
        for (int col = 0; col < 3; ++col) {
            auto* it = new QTableWidgetItem;
            if (col < 2) it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            cat->setItem(r, col, it);
        }
    for (const auto& [fila, titulo] : kTitulosCategoria) {
        auto* it = cat->item(fila, 0);
        it->setText(QString::fromUtf8(titulo));
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    }
    for (int p = 0; p < 11; ++p) cat->item(FilaCategoria(p), 1)->setText(QString::fromUtf8(kEtiquetasCategoria[p]));

    // The budget rows (9 and 10 of flex) open the budget pickers once the edit gesture is over.
    auto boton = [this](QTableWidget* grid, int propiedad) {
        // False for a summary account, which has no budget link; PrepararEdicionPropiedad then
        // keeps the cell closed.
        if ((propiedad != 9 && propiedad != 10) || ui_->opAnalisis_0->isChecked()) return false;
        // A zero timer waits for the event loop, so the picker opens after createEditor has
        // returned and not inside it.
        QTimer::singleShot(0, this, [this, grid, propiedad] {
            const int fila = grid == ui_->flex ? propiedad : FilaCategoria(propiedad);
            if (propiedad == 9) BuscarPresupuestoIngreso(grid, fila);
            else BuscarPresupuestoEgreso(grid, fila);
        });
        return true;
    };
    flex->setItemDelegate(new DelegadoPropiedad(
        flex, [this](int fila, QStringList& l) { return PrepararEdicionPropiedad(fila, l); }, 1,
        [boton, flex](int fila) { return boton(flex, fila); }));
    cat->setItemDelegate(new DelegadoPropiedad(
        cat, [this](int fila, QStringList& l) { return PrepararEdicionPropiedad(FilaAlfabetico(fila), l); }, 2,
        [boton, cat](int fila) { return boton(cat, FilaAlfabetico(fila)); }));
    // Whatever changes in one grid is copied into the other.
    connect(flex, &QTableWidget::cellChanged, this, [this](int fila, int col) {
        // Only the value column is copied. The colours filaPropiedad puts on the labels also raise
        // cellChanged and are ignored here.
        if (col != 1) return;
        const int destino = FilaCategoria(fila);
        // Comparing the texts first ends the echo: the copy raises cellChanged in the other grid,
        // whose handler finds both cells equal and stops.
        if (destino >= 0 && ui_->Flex1->item(destino, 2)->text() != ui_->flex->item(fila, 1)->text())
            ui_->Flex1->item(destino, 2)->setText(ui_->flex->item(fila, 1)->text());
    });
    connect(cat, &QTableWidget::cellChanged, this, [this](int fila, int col) {
        if (col != 2) return;
        const int destino = FilaAlfabetico(fila);
        if (destino >= 0 && ui_->flex->item(destino, 1)->text() != ui_->Flex1->item(fila, 2)->text())
            ui_->flex->item(destino, 1)->setText(ui_->Flex1->item(fila, 2)->text());
    });
    connect(flex, &QTableWidget::currentCellChanged, this, [this] { filaPropiedad(ui_->flex); });
    connect(cat, &QTableWidget::currentCellChanged, this, [this] { filaPropiedad(ui_->Flex1); });
}

void Plan::filaPropiedad(QTableWidget* grid) {
    const int fila = grid->currentRow();
    if (fila < 0) return;
    const bool esFlex = grid == ui_->flex;
    const int colEtiqueta = esFlex ? 0 : 1;
    ui_->lblTitulo->setText(grid->item(fila, colEtiqueta)->text());
    DescripcionPropiedad(esFlex ? fila : FilaAlfabetico(fila));
    // Moves the cursor from the label to the value beside it. That raises currentCellChanged and
    // runs this method again, now on the value column, so it happens once.
    if (grid->currentColumn() == colEtiqueta) grid->setCurrentCell(fila, colEtiqueta + 1);
    // All rows are repainted, which also clears the highlight of the row left behind.
    for (int r = 0; r < grid->rowCount(); ++r) {
        auto* it = grid->item(r, colEtiqueta);
        it->setForeground(r == fila ? QColor(255, 255, 255) : QColor(0, 0, 0));
        it->setBackground(r == fila ? QColor(0, 0, 128) : QColor(255, 255, 255));
    }
}

void Plan::DescripcionPropiedad(int propiedad) {
    // Heading rows arrive as -1 and show no description.
    ui_->lblDescripcion->setText(propiedad >= 0 && propiedad < 11 ? QString::fromUtf8(kDescripciones[propiedad]) : QString());
}

QStringList Plan::ListaCombo(const std::string& sql, bool conNinguno) const {
    QStringList r;
    if (conNinguno) r << "(Ninguno)";
    auto st = c_.db().prepare(sql);
    while (st.step()) {
        const long n = static_cast<long>(st.column(0).toDouble());
        // A number that is not negative gets a leading blank: 6 with the name "Gastos" becomes " 6
        // - Gastos". A null name leaves " 6 - ".
        std::string t(n >= 0 ? 1 : 0, ' ');
        t += std::to_string(n);
        t += " - ";
        if (!st.isNull(1)) t += st.column(1).toText();
        r << q(t);
    }
    return r;
}

// Fills the values offered for property p and answers true when it may not be edited. For a
// summary account the list also stays empty, except for the class.
bool Plan::PrepararEdicionPropiedad(int p, QStringList& lista) const {
    const bool divisionaria = ui_->opAnalisis_0->isChecked();
    switch (p) {
    case 4:
        lista = c_.db().hasTable("xCtbBalance") ? ListaCombo("SELECT Id, Nombre FROM xCtbBalance ORDER BY Id", false) : QStringList{};
        return false;   // the class of a summary account can change too
    case 2:
        if (!divisionaria)
            lista = ListaCombo("SELECT Codigo, Nombre FROM " + vorlan::db::quoteName(c_.Gr) + " WHERE Prefijo = 'CX' ORDER BY Codigo", true);
        break;
    case 6: if (!divisionaria) lista = {"(Ninguno)", "Al Saldo", "A las Transacciones"}; break;
    case 8: if (!divisionaria) lista = {"(Ninguno)", "Ingreso", "Egreso"}; break;
    case 9: case 10: return true;   // chosen in the budget pickers
    case 0: case 1: case 3: case 5: case 7: if (!divisionaria) lista = {"Si", "No"}; break;
    default: return true;
    }
    return divisionaria;
}

void Plan::BuscarPresupuestoIngreso(QTableWidget* grid, int fila) { BuscarPresupuesto(grid, fila, true); }
void Plan::BuscarPresupuestoEgreso(QTableWidget* grid, int fila) { BuscarPresupuesto(grid, fila, false); }

void Plan::BuscarPresupuesto(QTableWidget* grid, int fila, bool ingreso) {
    const bool esFlex = grid == ui_->flex;
    const int columna = esFlex ? 1 : 2;
    // Income and expense budgets differ only in their table and code length; the length filter
    // offers just the codes of that exact length.
    const std::string tabla = ingreso ? c_.El : c_.Pr;
    const int longitud = ingreso ? c_.longitudIngresos : c_.longitudEgresos;
    const std::string codigo = vorlan::app::BuscarEnArchivo(
        s_, ingreso ? "Presupuesto - Ingresos" : "Presupuesto - Egresos", "Busquedas.grx", "Presupuesto",
        "SELECT Presupuesto, Nombre FROM " + vorlan::db::quoteName(tabla), "Longitud = " + std::to_string(longitud),
        "Presupuesto", "Presupuesto", s_.ConexionesADO[vorlan::shell::kConexionEmpresa].get());
    // An empty answer from the picker leaves this text, replacing what the cell held. Code "101"
    // named "Ventas" gives "101 - Ventas".
    std::string texto = "(Ninguno)";
    if (!Recortar(codigo).empty()) {
        std::string nombre;
        if (c_.db().hasTable(tabla))
            if (auto v = c_.db().scalar("SELECT Nombre FROM " + vorlan::db::quoteName(tabla) + " WHERE Presupuesto = ?", {Value(codigo)}))
                nombre = v->isNull() ? std::string() : v->toText();
        texto = codigo + " - " + nombre;
    }
    grid->item(fila, columna)->setText(q(texto));   // the twin grid follows through cellChanged
    grid->setFocus();
}

// Reads flex alone, which is enough because each value changed in the category grid has already
// been copied there.
Propiedades Plan::propiedades() const {
    Propiedades p;
    for (int i = 0; i < 11; ++i) p[static_cast<std::size_t>(i)] = ui_->flex->item(i, 1)->text().toStdString();
    return p;
}

void Plan::ponerPropiedades(const Propiedades& p) {
    for (int i = 0; i < 11; ++i) ui_->flex->item(i, 1)->setText(q(p[static_cast<std::size_t>(i)]));
    // The handlers copy only cells whose text changed; this pass makes the whole category grid
    // match whatever happened before.
    CopiarPropiedadesCategoria();
}

void Plan::CopiarPropiedadesCategoria() {
    for (int i = 0; i < 11; ++i) ui_->Flex1->item(FilaCategoria(i), 2)->setText(ui_->flex->item(i, 1)->text());
}

void Plan::ponerPropiedad(int fila, const std::string& texto) {
    ui_->flex->item(fila, 1)->setText(q(texto));
    // Writes the twin cell directly, so both grids agree without relying on the signal.
    ui_->Flex1->item(FilaCategoria(fila), 2)->setText(q(texto));
}

} // namespace vorlan::accounts
