/*
 * Drives a list window: it loads rows into DataArray, shows them in the attached grid and turns
 * grid, tab and window events into menu states, sorting, key search and calls on the host form.
 * The grid, host, recordset and tabs are attached first; Init_Object then loads the layout and the
 * rows and opens the list tab. Keys and double clicks press the host's edit buttons, and a change
 * of tab reaches TabClick, which prepares the form to view, add, modify or delete. `lRegistros`
 * decides which menus and tabs are open, so CmdsMgrEdit has to run after it changes.
 */
#include "listgrid/clsTDBGridOLE6.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>

#include "host/Despachador.h"
#include <QPlainTextEdit>
#include <algorithm>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "common/clsStack.h"
#include "db/text.h"
#include "grilla/Grilla.h"
#include "listgrid/EstadoMenu.h"
#include "host/Herramientas.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Login.h"

namespace vorlan::app {

// Indexed by list number and shared by the managers of all windows. ordenLista reads it with `at`,
// so a number outside the array throws instead of reading past it.
std::array<RegistroLista, kListas> ConsultasListas{};

bool RegistroLista::Descendente() const { return db::text::upper(SqlOrderBy).find("DESC") != std::string::npos; }

// The default is a null icon, which Init_Object takes as "leave the tab's icon as it is".
QIcon FormularioLista::mImage1(int) { return {}; }
QAbstractButton* FormularioLista::cmdStandard(int indice) { return BotonDeArreglo(Ventana(), "cmdStandard", indice); }
QAbstractButton* FormularioLista::cmdEditButtons(int indice) { return BotonDeArreglo(Ventana(), "cmdEditButtons", indice); }

// Button 0 on a record tab (2 or above) saves first, and a failed save stays on the tab with the
// data still typed. Otherwise the window just goes back to the list.
void FormularioLista::PulsarEstandar(int indice, QTabWidget* tabs, const std::function<void(bool)>& cursorOcupado) {
    if (tabs->currentIndex() >= 2 && indice == 0) {
        if (cursorOcupado) cursorOcupado(true);
        const bool ok = GrabarRegistro();
        if (cursorOcupado) cursorOcupado(false);
        if (!ok) return;
    }
    // When another tab was shown, this change emits currentChanged and so runs TabClick(0), which
    // restores menus and tabs.
    tabs->setCurrentIndex(0);
    QApplication::processEvents();
}

namespace {

// The managers alive now, as plain pointers it does not own: the constructor adds each one, the
// destructor takes it out and DeVentana searches them. The static inside the function is built at
// first use.
std::vector<clsTDBGridOLE6*>& vivos() {
    static std::vector<clsTDBGridOLE6*> v;
    return v;
}

// The window stack that counts the live grid managers.
shell::clsStack& pilaListas(shell::Sesion& s) {
    // Created by the first manager that needs it and held by the session, so the count outlasts
    // each single manager.
    if (!s.PilaCursor[1]) s.PilaCursor[1] = std::make_shared<shell::clsStack>();
    return *s.PilaCursor[1];
}

} // namespace

clsTDBGridOLE6::clsTDBGridOLE6(shell::Sesion& s, Herramientas* h, shell::TablaVentanas* ventanas)
    : DataArray(std::make_shared<grid::XArrayDB>()), s_(s), h_(h), ventanas_(ventanas) {
    if (s_.BaseTrabajo.isOpen() && s_.GestorBases) {
        tablaA_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
        // Asks again until the second name differs from the first in more than case, so the two
        // work tables cannot collide.
        do tablaB_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
        while (db::text::equalsNoCase(tablaB_, tablaA_));
    }
    // Matched by the Pop in the destructor, which then looks at how many entries are left; the
    // pushed value itself is not read there.
    pilaListas(s_).Push(db::Value(0));
    vivos().push_back(this);
    // The menu is looked up at each call, so it may be created after this manager. Without a main
    // window or a menu of that name nothing opens.
    abrirMenuEmergente = [this](const QPoint& p) {
        if (!s_.VentanaPrincipal) return;
        if (auto* menu = s_.VentanaPrincipal->findChild<QMenu*>(QStringLiteral("EdicionParcial"))) menu->popup(p);
    };
}

// Also accepts a widget that contains the host window, such as a frame round it. With several
// matches the oldest manager is answered.
clsTDBGridOLE6* clsTDBGridOLE6::DeVentana(const QWidget* ventana) {
    if (!ventana) return nullptr;
    for (auto* m : vivos()) {
        QWidget* w = m->host_ ? m->host_->Ventana() : nullptr;
        if (w && (w == ventana || ventana->isAncestorOf(w))) return m;
    }
    return nullptr;
}

clsTDBGridOLE6::~clsTDBGridOLE6() {
    // Leaves the list first, so DeVentana can no longer hand out an object that is being
    // destroyed.
    vivos().erase(std::remove(vivos().begin(), vivos().end(), this), vivos().end());
    for (auto& c : conexiones_) QObject::disconnect(c);
    // An exception leaving a destructor would end the program, so a failure while resetting the
    // menus is swallowed.
    try {
        auto& pila = pilaListas(s_);
        pila.Pop();
        if (h_) {
            // Popped just above, so zero means this was the last list open; with another one alive
            // the count is still 1 or more and the process menu is not touched.
            if (pila.StackCount() == 0) shell::EstadoMenuProceso(s_, *h_, true);
            // Without a window table a blank local one takes its place, and what the calls write
            // to it is lost on return. The same stand-by is used wherever menu states are set.
            shell::TablaVentanas otra{};
            shell::TablaVentanas& t = ventanas_ ? *ventanas_ : otra;
            shell::EstadoMenuEdicion(s_, *h_, t, nroAcceso_, false);
            shell::EstadoMenuGrilla(s_, *h_, t, nroAcceso_, false, nroArchivo_);
        }
    } catch (...) {
    }
    rs_.Close();
}

// ---- binding ----------------------------------------------------------------------------------

void clsTDBGridOLE6::Grid(grid::TDBGrid* g) {
    grid_ = g;
    if (!g) return;
    // Grid and manager hold the same array, so DataArray can be changed here and shown with a
    // ReBind. Replacing the pointer needs another setArray.
    g->setArray(DataArray);
    g->modelo().formatoTexto = [this](int c, const db::Value& v) { return CeldaTexto(c, v); };
    g->tipCelda = [this](int c, int f) { return TipCelda(c, f); };
    // Each connection is kept so that the destructor can cut it before the members go.
    conexiones_.push_back(connect(g, &grid::TDBGrid::HeadClick, this, &clsTDBGridOLE6::HeadClick));
    conexiones_.push_back(connect(g, &grid::TDBGrid::Click, this, &clsTDBGridOLE6::GridClick));
    conexiones_.push_back(connect(g, &grid::TDBGrid::DblClick, this, &clsTDBGridOLE6::GridDblClick));
    conexiones_.push_back(connect(g, &grid::TDBGrid::KeyDown, this, [this](int k, int) { GridKeyDown(k); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::KeyPress, this, &clsTDBGridOLE6::GridKeyPress));
    conexiones_.push_back(
        connect(g, &grid::TDBGrid::MouseDown, this, [this](int b, int, int x, int y) { GridMouseDown(b, x, y); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::SelChange, this, &clsTDBGridOLE6::GridSelChange));
    conexiones_.push_back(connect(g, &grid::TDBGrid::DragCell, this, [this](int, int) { GridDragCell(); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::DragOver, this, &clsTDBGridOLE6::GridDragOver));
    conexiones_.push_back(connect(g, &grid::TDBGrid::MouseUp, this, [this](int) { GridMouseUp(); }));
    conexiones_.push_back(connect(g, &grid::TDBGrid::ColResize, this, [this](int) { GridColResize(); }));
}

void clsTDBGridOLE6::Formato(FormularioLista* host) {
    host_ = host;
    // The filter brings the window's show, activate and deactivate events to eventFilter.
    if (host_ && host_->Ventana()) host_->Ventana()->installEventFilter(this);
}

void clsTDBGridOLE6::ADORsMain(TablaRecordset rs) {
    rs_ = std::move(rs);
    // Over a query this count also reads the rows, which FillxArray then takes without a second
    // run. It has to come before a FillxArray with a mode other than 0, which loads nothing while
    // the count is 0.
    lRegistros = rs_.RecordCount();
}

void clsTDBGridOLE6::vsIndexTab1(QTabWidget* tabs) {
    tabs_ = tabs;
    if (!tabs) return;
    // Both the tab widget and its bar are watched, since a key goes to whichever of them has the
    // focus.
    tabs->installEventFilter(this);
    if (tabs->tabBar()) tabs->tabBar()->installEventFilter(this);
    conexiones_.push_back(connect(tabs, &QTabWidget::currentChanged, this, [this](int t) {
        // The tab now shown is enabled before TabClick works with its page.
        aplicarEstadoTabs();
        TabClick(t);
    }));
}

bool clsTDBGridOLE6::eventFilter(QObject* objeto, QEvent* evento) {
    if (host_ && objeto == host_->Ventana()) {
        if (evento->type() == QEvent::Show && focoAlMostrar_) {
            // Cleared at the first show, so showing the window again later does not pull the focus
            // back to the grid.
            focoAlMostrar_ = false;
            if (grid_ && grid_->isVisible() && grid_->isEnabled()) grid_->setFocus(Qt::OtherFocusReason);
        }
        if (evento->type() == QEvent::WindowActivate) FormActivate();
        else if (evento->type() == QEvent::WindowDeactivate) FormDeactivate();
    } else if (tabs_ && (objeto == tabs_.data() || objeto == tabs_->tabBar()) && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Escape becomes 27, a key without text such as an arrow becomes 0, and the rest give
        // their character code: "A" is 65.
        int c = k->key() == Qt::Key_Escape ? 27 : (k->text().isEmpty() ? 0 : static_cast<int>(k->text().at(0).unicode()));
        // Arrows and Ctrl or Alt combinations are left to Qt, so moving between tabs and shortcuts
        // still work. Keys handled here return true and go no further.
        if (c == 27 || (c >= 32 && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
            TabKeyPress(c);
            return true;
        }
    }
    return QObject::eventFilter(objeto, evento);
}

// ---- helpers ----------------------------------------------------------------------------------

bool clsTDBGridOLE6::derecho(int columna) const { return shell::TieneDerecho(s_, nroAcceso_, columna); }

// Windows are told apart by their object name, so renaming the widget changes which special cases
// apply. Without a host the name is empty and matches none of them.
std::string clsTDBGridOLE6::nombreHost() const {
    return host_ && host_->Ventana() ? host_->Ventana()->objectName().toStdString() : std::string();
}

// The direction comes from the list's ORDER BY, the order in which the rows were loaded, and not
// from a click on a header.
int clsTDBGridOLE6::ordenLista() const {
    return ConsultasListas.at(static_cast<std::size_t>(nroArchivo_)).Descendente() ? grid::kOrdenDescendente
                                                                                   : grid::kOrdenAscendente;
}

void clsTDBGridOLE6::estado(int modo) {
    if (h_) shell::MostrarEstado(s_, *h_, 1, modo);
}

void clsTDBGridOLE6::progreso(std::int64_t hecho, std::int64_t total) {
    if (!h_ || total <= 0) return;
    // Multiplying before dividing keeps the fraction in whole numbers: 3 of 8 gives 300 / 8 = 37
    // %. A total of 0 has already returned, so there is no division by zero.
    h_->setCaption("Status", std::to_string(std::clamp<std::int64_t>(hecho * 100 / total, 0, 100)) + " %");
}

void clsTDBGridOLE6::pulsar(int boton) {
    if (!host_) return;
    // Goes through the button's own click, so keys and double clicks do what the button does and
    // respect its disabled state. The callers use 0 for new, 1 for modify and 2 for delete.
    if (QAbstractButton* b = host_->cmdEditButtons(boton); b && b->isEnabled()) b->click();
}

void clsTDBGridOLE6::aplicarEstadoTabs() {
    if (!tabs_) return;
    // Stops at the shorter of the two, since a window may have fewer tabs than there are flags.
    for (int i = 0; i < tabs_->count() && i < static_cast<int>(tabsHabilitados_.size()); ++i) {
        // The tab shown is always enabled (a disabled tab disables its page: the list would swallow
        // the clicks once shown again); the user leaves a record tab only through its buttons.
        const bool actual = i == tabs_->currentIndex();
        tabs_->setTabEnabled(i, actual || tabsHabilitados_[static_cast<std::size_t>(i)]);
    }
}

// Answers from the flag and not from the widget: the tab on show can be enabled on screen while
// its flag is false.
bool clsTDBGridOLE6::TabEnabled(int tab) const {
    return tab >= 0 && tab < static_cast<int>(tabsHabilitados_.size()) && tabsHabilitados_[static_cast<std::size_t>(tab)];
}

std::string clsTDBGridOLE6::tablaDestino() const {
    // A recordset over a query has the query text as its name, which is no table to write to; the
    // "Transacciones" window takes the session's table instead.
    return db::text::equalsNoCase(nombreHost(), "Transacciones") ? s_.ArchivoTrMes : rs_.Name();
}

// ---- set-up -----------------------------------------------------------------------------------

void clsTDBGridOLE6::Init_Object(std::int16_t modo) {
    const RegistroLista& r = Registro();
    if (db::text::equalsNoCase(nombreHost(), "Grupos")) {
        // In "Grupos" the code kept in SqlImpresion picks the layout: " tv " is trimmed and raised
        // to "TV" and takes the rates layout, "GP" the PLE one, and an unknown code the default.
        std::string tipo = db::text::upper(db::text::trim(r.SqlImpresion));
        if (tipo == "TV" || tipo == "TC") cmdGridLayoutTasasenGrupos(true);
        else if (tipo == "GP" || tipo == "BG") cmdGridLayoutPLEenGrupos(true);
        else cmdGridDefault(true);
    } else {
        cmdGridDefault(true);
    }
    // Has to come before the steps below: it settles `lRegistros`, from which the edit state and
    // CmdsMgrEdit are worked out.
    FillxArray(modo);
    if (tabs_) tabs_->setCurrentIndex(0);
    Registro().ModoSeleccion = 0;
    // List number 0 and numbers past the table get no edit state.
    if (ventanas_ && nroArchivo_ > 0 && nroArchivo_ < static_cast<int>(ventanas_->size())) {
        auto& e = (*ventanas_)[static_cast<std::size_t>(nroArchivo_)].estadoEdicion;
        e.fill(lRegistros > 0 ? -1 : 0);
    }
    shell::MarcarTablaModificada(s_, nroArchivo_, 0);
    if (host_) {
        for (int i = 0; i < 2; ++i) {
            if (tabs_ && i < tabs_->count()) {
                QIcon icono = host_->mImage1(i);
                if (!icono.isNull()) tabs_->setTabIcon(i, icono);
            }
            // The two buttons belong to the record tabs; TabClick shows them there.
            if (QAbstractButton* b = host_->cmdStandard(i)) b->setVisible(false);
        }
    }
    CmdsMgrEdit();
    if (host_) {
        host_->ClearForm();
        // TabClick uses 0, 1 and 2 for new, modify and delete, so 3 means that none of them is
        // under way.
        host_->setCurrentOption(3);
    }
    if (grid_) {
        grid_->setArray(DataArray);
        grid_->ReBind();
        // The list shows its texts whole: no column cuts a date or a name.
        grid_->AjustarAnchos();
        // A list loaded before its window is shown takes the focus when the window shows: the
        // window would otherwise give it to its first control, the tab bar.
        if (grid_->isVisible() && grid_->isEnabled()) grid_->setFocus();
        else focoAlMostrar_ = host_ && host_->Ventana() && !host_->Ventana()->isVisible();
    }
}

// Mode 0 builds and runs the list's own statement on `base_`; another mode takes the rows of the
// recordset. Either way the old array is dropped first, so an error leaves an empty list and not a
// stale one.
void clsTDBGridOLE6::FillxArray(std::int16_t modo) {
    EraseAllDataArrayTDBGrid6();
    ResetDataArray();
    if (modo == 0) {
        if (!base_) throw std::logic_error("clsTDBGridOLE6: DAODB is not set");
        const RegistroLista& r = Registro();
        std::string sql = r.SqlConsulta;
        // A blank part is left out together with its keyword. With only SqlWhere "A = 1" and
        // SqlOrderBy "B" filled, the statement ends in "WHERE A = 1 ORDER BY B".
        if (!db::text::trim(r.SqlWhere).empty()) sql += " WHERE " + r.SqlWhere;
        if (!db::text::trim(r.SqlGroupBy).empty()) sql += " GROUP BY " + r.SqlGroupBy;
        if (!db::text::trim(r.SqlOrderBy).empty()) sql += " ORDER BY " + r.SqlOrderBy;
        // One pass over the list statement; the count is the rows it gave, so that a grouped
        // list is never cut at the first group's count.
        auto st = base_->prepare(sql);
        std::vector<grid::XArrayDB::Fila> filas;
        while (st.step()) {
            grid::XArrayDB::Fila f;
            f.reserve(static_cast<std::size_t>(st.columnCount()));
            for (int i = 0; i < st.columnCount(); ++i) f.push_back(st.column(i));
            filas.push_back(std::move(f));
        }
        lRegistros = static_cast<std::int32_t>(filas.size());
        DataArray->LoadRows(std::move(filas));
        // An empty result brings no rows to take the width from, so the columns are set from the
        // statement. UpdateArray and the searches look at that width.
        if (DataArray->Count(2) == 0) DataArray->ReDim(0, st.columnCount());
        DataArray->Campos.clear();
        for (int i = 0; i < st.columnCount(); ++i) DataArray->Campos.push_back(st.columnName(i));
    } else if (lRegistros != 0) {
        auto filas = rs_.Filas(-1);
        // The count is taken again from the rows read, as the table may have changed since
        // ADORsMain counted it.
        lRegistros = static_cast<std::int32_t>(filas.size());
        DataArray->LoadRows(std::move(filas));
    }
}

void clsTDBGridOLE6::UpdateArray(std::int16_t modo, std::int32_t& fila, const std::vector<db::Value>& valores) {
    // Puts a saved record in the list without loading it again: mode 0 adds a row, another mode
    // overwrites row `fila`. The list is then sorted by key and `fila` comes back as the record's
    // new row, or -1 when the key is not found.
    if (valores.size() < 3) throw std::invalid_argument("UpdateArray: the values end with the user and the date");
    // U is the index of the last value. With six values U is 5, the user is at 4, the date at 5,
    // and the record's own fields are 0 to 3.
    const auto U = static_cast<std::int32_t>(valores.size()) - 1;
    std::string nombre = db::text::upper(nombreHost());
    bool tr = nombre.rfind("TR", 0) == 0;
    // Windows whose name starts with "TR" store every value in its own place; those starting with
    // "EST" leave out user and date; the others write these two separately below.
    bool auditoria = !tr && nombre.rfind("EST", 0) != 0;
    auto asegurarColumnas = [this](std::int32_t ultima) {
        if (DataArray->Count(2) <= ultima) DataArray->ReDim(DataArray->Count(1), ultima + 1);
    };
    if (modo == 0) {
        if (lRegistros != 0 && DataArray->Count(1) > 0) {
            DataArray->AppendRows(1);
            fila = DataArray->Count(1) - 1;
        } else {
            // An empty list may have no columns yet, so the first row also sets the width, enough
            // for the table's fields plus one and for all the values.
            DataArray->ReDim(1, std::max(rs_.FieldCount() + 1, U + 1));
            fila = 0;
        }
    }
    // Checked before the array is widened or written, so a wrong row leaves the list as it was.
    if (fila < 0 || fila >= DataArray->Count(1)) throw std::out_of_range("UpdateArray: row out of the list");
    std::int32_t n = tr ? U : U - 2;
    asegurarColumnas(modo == 0 ? U : (auditoria ? U + 2 : n));
    for (std::int32_t i = 0; i <= n; ++i) DataArray->SetValue(fila, i, valores[static_cast<std::size_t>(i)]);
    if (modo != 0) {
        if (auditoria) {
            // A modification writes user and date two columns further on, so those stored when the
            // row was added remain. With six values a new row uses columns 4 and 5, a modified one
            // 6 and 7.
            DataArray->SetValue(fila, U + 1, valores[static_cast<std::size_t>(U - 1)]);
            DataArray->SetValue(fila, U + 2, valores[static_cast<std::size_t>(U)]);
        }
        if (grid_) grid_->RefreshRow(fila);
    } else {
        if (auditoria) {
            DataArray->SetValue(fila, U - 1, valores[static_cast<std::size_t>(U - 1)]);
            DataArray->SetValue(fila, U, valores[static_cast<std::size_t>(U)]);
        }
        ++lRegistros;
    }
    std::string marca = grid_ ? grid_->EditMask(0) : std::string();
    int orden = ordenLista();
    // An added row is the last one, so the sort covers the whole list and takes it to its place by
    // key.
    DataArray->QuickSort(0, fila, 0, orden, grid::TipoPorMarca(marca, grid::kTipoNumeroGuardado));
    // Keys under the "&" mask are compared as dates, row by row; the others use the array's own
    // search. The row has to be looked up again because the sort may have moved it.
    if (marca == "&") fila = AuxiliodeDataArray(valores[0].toText());
    else fila = DataArray->Find(0, 0, valores[0], orden, grid::kComparaIgual, grid::TipoPorMarca(marca, grid::kTipoNumeroGuardado));
    if (grid_) {
        grid_->ReBind();
        if (fila != -1) grid_->setBookmark(fila);
    }
}

void clsTDBGridOLE6::ResetDataArray() {
    // Empties the array in place, so the grid goes on holding the same one. The bookmark goes to
    // -1 because no row is left for it to name.
    DataArray->Clear();
    if (grid_) {
        grid_->setBookmark(-1);
        grid_->ReBind();
    }
}

void clsTDBGridOLE6::EraseAllDataArrayTDBGrid6() {
    // Starts a new array instead of clearing the old one, so whoever still holds the old pointer
    // keeps its rows. The grid has to be given the new array, or it would go on showing the old.
    DataArray = std::make_shared<grid::XArrayDB>();
    if (grid_) grid_->setArray(DataArray);
}

void clsTDBGridOLE6::EraseAllDataArray() {
    EraseAllDataArrayTDBGrid6();
    if (grid_) grid_->ReBind();
    // Set to zero before CmdsMgrEdit, which closes menus and tabs according to this count.
    lRegistros = 0;
    CmdsMgrEdit();
}

std::int32_t clsTDBGridOLE6::EraseRowDataArray(std::int32_t& fila, bool actualizar) {
    // With a grid, its current row is the one deleted, whatever `fila` holds on entry; on return
    // `fila` names the row that becomes current. Both exits return 0, so the outcome is read from
    // `fila`.
    int actual = grid_ ? grid_->Bookmark() : fila;
    if (actual < 0 || actual >= DataArray->Count(1)) return 0;
    if (actualizar) {
        // The record goes first; a failed delete leaves the list row and reaches the window.
        if (rs_.Delete(DataArray->Value(actual, 0)) > 0) --lRegistros;
    }
    DataArray->DeleteRows(actual);
    if (grid_) grid_->ReBind();
    if (actualizar && DataArray->Count(1) > 0) {
        // Deleting the last of five rows (index 4) leaves four, so min(4, 3) moves to row 3. A row
        // in the middle is replaced by the one that followed it.
        std::int32_t siguiente = std::min(actual, DataArray->Count(1) - 1);
        std::string marca = grid_ ? grid_->EditMask(0) : std::string();
        fila = DataArray->Find(0, 0, DataArray->Value(siguiente, 0), ordenLista(), grid::kComparaIgual,
                               marca == "#" ? grid::kTipoNumeroBusqueda : grid::kTipoTexto);
        if (fila >= 0 && grid_) grid_->setBookmark(fila);
    } else if (actualizar) {
        // No row is left to be current.
        fila = -1;
    }
    return 0;
}

std::int32_t clsTDBGridOLE6::LocalizarLinea(const std::string& clave, std::int32_t columna) {
    // Looks for the whole text in the given column and makes the row found current. No match, an
    // empty list or an error in the search all answer -1.
    std::int32_t r = -1;
    try {
        if (lRegistros >= 1) {
            r = DataArray->Find(0, columna, db::Value(clave), grid::kOrdenAscendente, grid::kComparaIgual, grid::kTipoTexto);
            if (grid_) grid_->setBookmark(r);
        }
    } catch (...) {
        r = -1;
    }
    return r;
}

std::int32_t clsTDBGridOLE6::AuxiliodeDataArray(const std::string& fecha) const {
    try {
        // Reads the key as a date and compares dates, so two ways of writing the same day can
        // match. The rows are gone through one by one, which works in whatever order they stand. A
        // text that is no date, an array without columns and no match give -1.
        auto f = db::Date::parse(db::text::trim(fecha));
        if (!f || DataArray->Count(2) == 0) return -1;
        for (std::int32_t i = 0; i < DataArray->Count(1); ++i)
            if (grid::XArrayDB::Comparar(DataArray->Value(i, 0), db::Value(*f), grid::kTipoFecha) == 0) return i;
    } catch (...) {
    }
    return -1;
}

// ---- commands and tabs ------------------------------------------------------------------------

void clsTDBGridOLE6::CmdsMgrEdit() {
    // Brings menus and tabs in line with the number of rows and the user's rights.
    bool hay = lRegistros > 0;
    if (h_) {
        shell::TablaVentanas otra{};
        shell::TablaVentanas& t = ventanas_ ? *ventanas_ : otra;
        shell::EstadoMenuEdicion(s_, *h_, t, nroAcceso_, hay);
        // Set after the edit menu: adding depends on the right alone, since an empty list must
        // still accept its first record.
        h_->setEnabled("edNuevo", derecho(1));
        shell::EstadoMenuGrilla(s_, *h_, t, nroAcceso_, hay, nroArchivo_);
        if (db::text::equalsNoCase(nombreHost(), "Transacciones")) h_->setVisible("ChangeVoucher", hay);
        if (nroArchivo_ == lista::Transacciones) h_->setVisible("InsertarVoucher", lRegistros != 0);
    }
    // The order matters: TabsEnable opens tabs 3 and 4 by the row count alone, and
    // VSIndexTabEnabled then closes those the user has no right to.
    TabsEnable(hay);
    VSIndexTabEnabled(hay);
}

void clsTDBGridOLE6::TabsEnable(bool habilitar) {
    // "EstadosFinancieros" has one tab more, number 5, for which TabClick shows the host's other
    // pages.
    int ultima = db::text::equalsNoCase(nombreHost(), "EstadosFinancieros") ? 5 : 4;
    for (int i = 0; i <= ultima; ++i) tabsHabilitados_[static_cast<std::size_t>(i)] = habilitar;
    // The tab for a new record follows the right and ignores `habilitar`, so a caller that wants
    // it closed has to do so afterwards.
    tabsHabilitados_[2] = derecho(1);
    aplicarEstadoTabs();
}

void clsTDBGridOLE6::VSIndexTabEnabled(bool habilitar) {
    // Modify and delete need both a row to work on and their own right, 2 and 3.
    tabsHabilitados_[3] = habilitar && derecho(2);
    tabsHabilitados_[4] = habilitar && derecho(3);
    aplicarEstadoTabs();
}

void clsTDBGridOLE6::EnableForm(bool habilitar) {
    if (!host_ || !host_->Ventana()) return;
    for (QWidget* w : host_->Ventana()->findChildren<QWidget*>()) {
        QString n = w->objectName();
        // Input controls are recognised by the start of their object name. A new field named
        // otherwise would stay editable while a record is only viewed or deleted.
        if (n.startsWith("txt") || n.startsWith("cmb") || n.startsWith("op")) w->setEnabled(habilitar);
    }
}

void clsTDBGridOLE6::ClearForm() {
    if (!host_ || !host_->Ventana()) return;
    for (QWidget* w : host_->Ventana()->findChildren<QWidget*>()) {
        QString n = w->objectName();
        // Option controls ("op") are not emptied here, though EnableForm does lock them.
        if (!n.startsWith("txt") && !n.startsWith("cmb")) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->isEditable()) c->setEditText({});
            c->setCurrentIndex(-1);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
    }
}

// ---- layouts ----------------------------------------------------------------------------------

void clsTDBGridOLE6::cargarDiseno(const std::string& nombre) {
    if (!grid_) return;
    const std::string& archivo = Registro().ArchivoDiseno;
    // The name has to be a bare file name. A separator or ".." could lead out of the "Layout
    // Files" folder, so it throws before the path is built, as does an empty name.
    if (archivo.empty() || archivo.find('/') != std::string::npos || archivo.find('\\') != std::string::npos ||
        archivo.find("..") != std::string::npos)
        throw std::invalid_argument("Nombre de archivo de diseño no válido: " + archivo);
    grid_->LayoutFileName = s_.CarpetaInstalacion / "Layout Files" / archivo;
    grid_->LayoutName = nombre;
    // LoadLayout takes no arguments; the file and the layout name are set on the grid beforehand.
    grid_->LoadLayout();
    grid_->modelo().setColoresEstandar(true);
}

void clsTDBGridOLE6::cmdGridDefault(bool usuario) {
    cargarDiseno(usuario ? "Usuario" : "Default");
    if (grid_) grid_->CellTips = 1;
}

void clsTDBGridOLE6::cmdGridLayoutTasasenGrupos(bool usuario) { cargarDiseno(usuario ? "TasaUsuario" : "TasaDefault"); }

void clsTDBGridOLE6::cmdGridLayoutPLEenGrupos(bool usuario) { cargarDiseno(usuario ? "PLEUsuario" : "PLEDefault"); }

void clsTDBGridOLE6::GridColResize() {
    if (!grid_) return;
    GrabarDisenoGrillaOLE(s_, *grid_, iSort, Registro().ArchivoDiseno);
}

// ---- type-to-find -----------------------------------------------------------------------------

void clsTDBGridOLE6::BuscarTecla(int caracter) {
    // Finds the row as the user types: 1, 0 and 4 look in turn for the first row of the sorted
    // column that starts with "1", "10" and "104". Escape or space starts over, and backspace
    // leaves the text as it is. Without a match the current row stays, and so does the text.
    try {
        if (caracter == 8) return;
        if (caracter == 27 || caracter == 32) {
            sTeclasBusqueda_.clear();
            return;
        }
        if (caracter <= 0) return;
        // An account column shows the code's levels parted by "." (10.1.1.1.01): typed as the
        // list shows it, the dot is no part of the stored code looked up.
        if (caracter == '.' && grid_ && grid_->Caption(iSort) == "Cuenta" && !s_.NivelesCuenta.Niveles.empty()) return;
        // Goes through QString to store UTF-8, so a letter such as "ñ" takes two bytes and still
        // matches the stored text.
        sTeclasBusqueda_ += QString(QChar(static_cast<char16_t>(caracter))).toStdString();
        std::string marca = grid_ ? grid_->EditMask(iSort) : std::string();
        // `iSort` is a grid column, which can show another column of the array; a negative answer
        // means it has none to search.
        const std::int32_t columna = grid_ ? grid_->ColumnaArreglo(iSort) : iSort;
        if (columna < 0) return;
        std::int32_t r = DataArray->Find(0, columna, db::Value(sTeclasBusqueda_), ordenLista(), grid::kComparaComienzo,
                                         grid::TipoPorMarca(marca, grid::kTipoNumeroBusqueda));
        if (r >= 0 && grid_) grid_->setBookmark(r);
    } catch (...) {
    }
}

// ---- events -----------------------------------------------------------------------------------

void clsTDBGridOLE6::HeadClick(int c) {
    if (lRegistros == 0 || !grid_) return;
    // The mark says the column is sorted ascending. The first click on a header marks it and sorts
    // upwards, the second takes the mark off and sorts downwards, the third starts again. Another
    // column loses its mark first and counts as a first click.
    bool b = grid_->ColumnaMarcada(iSort);
    if (c != iSort) {
        grid_->MarcarColumna(iSort, false);
        b = false;
    }
    iSort = static_cast<std::int16_t>(c);
    grid_->MarcarColumna(c, !b);
    const int columna = grid_->ColumnaArreglo(c);
    if (columna < 0) return;
    DataArray->QuickSort(0, DataArray->UpperBound(1), columna, b ? grid::kOrdenDescendente : grid::kOrdenAscendente,
                         grid::TipoPorMarca(grid_->EditMask(c), grid::kTipoNumero));
    grid_->ReBind();
}

void clsTDBGridOLE6::TabClick(int t) {
    std::string nombre = nombreHost();
    bool disenos = db::text::equalsNoCase(nombre, "EstadosFinancieros");
    if (host_ && disenos) host_->MostrarPaginas(t == 5);
    // The tab just opened counts as enabled; `bloquear` and CmdsMgrEdit may change that further
    // down.
    if (t >= 0 && t < static_cast<int>(tabsHabilitados_.size())) tabsHabilitados_[static_cast<std::size_t>(t)] = true;
    auto botones = [this](bool visibles) {
        if (!host_) return;
        for (int i = 0; i < 2; ++i)
            if (QAbstractButton* b = host_->cmdStandard(i)) b->setVisible(visibles);
    };
    // Shown for every tab first; the list and the view tab hide them again below.
    botones(true);
    shell::TablaVentanas otra{};
    shell::TablaVentanas& tv = ventanas_ ? *ventanas_ : otra;
    // On a record tab the edit menu is closed, so a second edit cannot be started from it.
    if (t > 1 && h_) shell::EstadoMenuEdicion(s_, *h_, tv, nroAcceso_, false);
    auto bloquear = [this] {
        TabsEnable(false);
        // TabsEnable has just set tab 2 by the user's right, so it is closed separately. The tab
        // on show stays usable through aplicarEstadoTabs.
        tabsHabilitados_[2] = false;
        aplicarEstadoTabs();
    };
    switch (t) {
    case 0: {
        // Back on the list: the accept and cancel buttons belong to the record pages, and go as
        // they came at load.
        botones(false);
        bool hay = lRegistros > 0;
        for (int i : {1, 3, 4}) tabsHabilitados_[static_cast<std::size_t>(i)] = hay;
        if (disenos) tabsHabilitados_[5] = hay;
        aplicarEstadoTabs();
        // Opens the menus that the record tab had closed, and narrows tabs 3 and 4, opened above
        // by the count alone, to the user's rights.
        CmdsMgrEdit();
        QApplication::processEvents();
        if (grid_ && grid_->isVisible() && grid_->isEnabled()) grid_->setFocus();
        break;
    }
    case 1:
        if (host_) {
            // Viewing locks the fields. They are emptied before being filled, so a field that
            // DataToForm does not set cannot show the previous record's value.
            host_->EnableForm(false);
            host_->ClearForm();
            host_->DataToForm();
        }
        if (h_) shell::EstadoMenuGrilla(s_, *h_, tv, nroAcceso_, false);
        botones(false);
        break;
    case 2:   // new
    case 3:   // modify
    case 4: {  // delete
        if (!host_) break;
        // Tabs 2, 3 and 4 become options 0 (new), 1 (modify) and 2 (delete).
        const auto opcion = static_cast<std::int16_t>(t - 2);
        host_->setCurrentOption(opcion);
        host_->ClearForm();
        // A deletion shows the record with its fields locked; a new record starts from empty
        // fields, which is why DataToForm is skipped for it.
        host_->EnableForm(t != 4);
        if (t != 2) host_->DataToForm();
        bloquear();
        // Before a deletion the focus goes to button 1, which PulsarEstandar does not treat as
        // save, so a stray key press does not confirm it.
        if (QAbstractButton* b = host_->cmdStandard(1); t == 4 && b && b->isVisible() && b->isEnabled()) b->setFocus();
        // Called last, when the form is already emptied or filled and the other tabs are closed.
        host_->PreparacionDeDatos(opcion);
        break;
    }
    default: break;
    }
}

void clsTDBGridOLE6::TabKeyPress(int caracter) {
    // Escape goes back to the list. Other characters typed on the tab bar count as typed in the
    // grid, so the search also works from there.
    if (caracter == 27) {
        if (tabs_) tabs_->setCurrentIndex(0);
        QApplication::processEvents();
        return;
    }
    GridKeyPress(caracter);
}

void clsTDBGridOLE6::GridClick() {
    // In "Grupos" a click does nothing until a group has been chosen.
    if (host_ && db::text::equalsNoCase(nombreHost(), "Grupos") && host_->cmbGruposText().trimmed().isEmpty()) return;
    bool hay = lRegistros > 0;
    if (h_) {
        shell::TablaVentanas otra{};
        shell::TablaVentanas& tv = ventanas_ ? *ventanas_ : otra;
        shell::EstadoMenuGrilla(s_, *h_, tv, nroAcceso_, hay);
        shell::EstadoMenuEdicion(s_, *h_, tv, nroAcceso_, hay);
        h_->setEnabled("edNuevo", derecho(1));
    }
    TabsEnable(hay);
    CmdsMgrEdit();
    if (!h_) return;
    // Asked after CmdsMgrEdit, which sets the menus by rows and rights and would undo the
    // clipboard's part.
    bool condicion = CondicionPortapapeles();
    if (derecho(2)) h_->setEnabled("edReemplazar", condicion);
    // Pasting needs the rights to add and to modify, plus matching text on the clipboard. Without
    // the right to add, the entry keeps the state set above.
    if (derecho(1)) h_->setEnabled("edPegar", derecho(2) && condicion);
}

void clsTDBGridOLE6::GridDblClick() {
    // A double click during a long operation is dropped, so no edit starts on top of it. Otherwise
    // it modifies the current row, or adds a record when the list is empty.
    if (CursorOcupadoVisible()) return;
    if (lRegistros > 0 && derecho(2)) pulsar(1);
    else if (lRegistros == 0 && derecho(1)) pulsar(0);
}

void clsTDBGridOLE6::GridKeyDown(int tecla) {
    if (tecla == Qt::Key_Insert && derecho(1)) pulsar(0);
    else if (tecla == Qt::Key_Delete && rs_.RecordCount() >= 1 && derecho(3)) pulsar(2);
}

void clsTDBGridOLE6::GridKeyPress(int caracter) {
    if (CursorOcupadoVisible()) return;
    // Backspace opens the current record for modification and is not part of the search text.
    if (caracter == 8) {
        if (lRegistros >= 1 && derecho(2)) pulsar(1);
        return;
    }
    BuscarTecla(caracter);
}

void clsTDBGridOLE6::GridMouseDown(int boton, int x, int y) {
    if (boton == 2) {
        if (h_) {
            // The menu belongs to the main window and serves several lists, so the special entries
            // are hidden first and then just those of this list are shown.
            for (const char* k : {"ModificaPlan", "ChangeTipo", "InsertarVoucher", "PegarTipodeCambio", "GeneracionAmarres"})
                h_->setVisible(k, false);
            bool seleccion = grid_ && !grid_->SelBookmarks().empty();
            switch (nroArchivo_) {
            case lista::Plan:
                h_->setVisible("ModificaPlan", seleccion);
                h_->setVisible("GeneracionAmarres", seleccion);
                h_->setVisible("PegarTipodeCambio", true);
                break;
            case lista::Vouchers:
                h_->setVisible("ChangeTipo", lRegistros != 0);
                h_->setVisible("PegarTipodeCambio", true);
                break;
            case lista::Transacciones: h_->setVisible("InsertarVoucher", lRegistros != 0); break;
            case lista::Cambios: h_->setVisible("PegarTipodeCambio", true); break;
            default: break;
            }
        }
        // Brings menus and clipboard state up to date before the menu opens.
        GridClick();
        // The mouse position is relative to the grid's viewport, while a popup menu is placed in
        // screen coordinates.
        QPoint p = grid_ ? grid_->viewport()->mapToGlobal(QPoint(x, y)) : QPoint(x, y);
        if (abrirMenuEmergente) abrirMenuEmergente(p);
        return;
    }
    // Still set here when a drag ended without GridMouseUp; the selection is then redrawn at the
    // next press.
    if (swArrastre_ && grid_) {
        grid_->ReBind();
        swArrastre_ = false;
    }
}

void clsTDBGridOLE6::GridMouseUp() {
    if (swArrastre_ && grid_) {
        grid_->viewport()->update();
        swArrastre_ = false;
    }
}

void clsTDBGridOLE6::GridSelChange() {
    // Ends the mode that SeleccionarButton raised: once the selection changes, it no longer stands
    // for the whole list.
    Registro().ModoSeleccion = 0;
    if (grid_ && grid_->isVisible()) grid_->setFocus();
}

void clsTDBGridOLE6::GridDragCell() {
    // No row is -1, so the first row the drag passes over counts as new. The first visible row is
    // noted here to turn screen rows into list rows.
    UltimaFilaArrastre_ = -1;
    lUbicacion = grid_ ? std::max(0, grid_->FirstRow()) : 0;
}

void clsTDBGridOLE6::GridDragOver(int y) {
    if (!grid_) return;
    int r = grid_->RowContaining(y);
    if (r <= 0) return;
    // With the list scrolled to row 40, the third row below it on screen is 3 + 40 = 43.
    std::int32_t b = r + lUbicacion;
    // Mouse moves inside the same row are ignored, so a row is not added again at each of them.
    if (b != UltimaFilaArrastre_) {
        UltimaFilaArrastre_ = b;
        swArrastre_ = true;
        grid_->AddSelBookmark(b);
    }
}

QString clsTDBGridOLE6::CeldaTexto(int columna, const db::Value& v) const {
    std::string caption = grid_ ? grid_->Caption(columna) : std::string();
    // The format goes by the column's caption, so it follows the column when a layout places it
    // elsewhere. A text that is no date is shown as stored.
    if (caption == "Fecha" || caption == "Vencimiento") {
        if (auto t = FormatoFecha(v.isText() ? db::Value(db::text::trim(v.toText())) : v)) return QString::fromStdString(*t);
        return QString::fromStdString(v.toText());
    }
    // Shows the account code with its levels parted. BuscarTecla skips a typed dot in this column
    // for the same reason.
    if (caption == "Cuenta" && !s_.NivelesCuenta.Niveles.empty())
        return QString::fromStdString(common::clsCadenas::FormatoCuenta(v.toText(), s_.NivelesCuenta.Niveles,
                                                                         s_.NivelesCuenta.LongitudCuenta));
    if (v.kind() == db::Value::Kind::Currency) return QString::fromStdString(v.toCurrency().format("###,###,##0.00"));
    return QString::fromStdString(v.toText());
}

QString clsTDBGridOLE6::TipCelda(int columna, int filaVisible) {
    if (!grid_) return {};
    try {
        // A row outside the visible ones stands for the header. At least one row is assumed, so
        // row 0 of an empty list is not taken for it.
        if (filaVisible < 0 || filaVisible >= std::max(1, grid_->VisibleRows())) {
            grid_->CellTips = 2;
            grid_->CellTipsWidth = 4000;
            return QString::fromStdString("Click en la cabecera para ordenar los registros por " + grid_->Caption(columna));
        }
        // A negative column is the strip at the left of the rows and gets the hint on selecting;
        // over a normal cell the text returned is empty.
        if (columna < 0) {
            grid_->CellTips = 1;
            grid_->CellTipsWidth = 4500;
            return QStringLiteral("Doble Click para seleccionar y boton derecho del mouse para modificar.");
        }
        grid_->CellTips = 2;
        grid_->CellTipsWidth = 0;
    } catch (...) {
    }
    return {};
}

void clsTDBGridOLE6::FormActivate() {
    if (!h_) return;
    shell::TablaVentanas otra{};
    // The menus are shared between windows, so each list saves their state when it loses
    // activation and puts it back here.
    RestaurarEstadoMenu(s_, *h_, ventanas_ ? *ventanas_ : otra, nroAcceso_, nroArchivo_);
    // Set after the restore, since rows may have been added or deleted since the state was saved.
    if (nroArchivo_ == lista::Transacciones) h_->setVisible("ChangeVoucher", lRegistros > 0);
}

void clsTDBGridOLE6::FormDeactivate() {
    if (!h_) return;
    shell::TablaVentanas otra{};
    GuardarEstadoMenu(*h_, ventanas_ ? *ventanas_ : otra, nroArchivo_);
}

} // namespace vorlan::app
