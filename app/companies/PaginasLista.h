#pragma once
// What the two list windows of this folder share: the record page that moves onto the record tab
// shown, the shipped layouts of a list written into its layout file when they are missing, the
// wiring of the edit and accept buttons, the check of a box the focus leaves, the keys of the
// marked rows and the end of a save.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/DisenoGrilla.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"

class QEvent;
class QObject;
class QTabWidget;
class QWidget;

namespace vorlan::grid {
class TDBGrid;
}

namespace vorlan::app {

class clsTDBGridOLE6;
class FormularioLista;
class Herramientas;

// Puts the record page on the tab (1 to 4) and shows it; the list tab (0) hides it.
void UbicarPaginaRegistro(QTabWidget* tabs, QWidget* pagina, int tab);

// Writes the list's "Default" layout into the file when the file lacks it, and the same layout
// as "Usuario" when the user has none yet. Columns: data field, caption, width, mark.
struct ColumnaLista {
    const char* campo;
    const char* titulo;
    int ancho;
    const char* marca;
};
void AsegurarDisenoLista(const std::filesystem::path& archivo, const std::vector<ColumnaLista>& columnas);

// A list of a system database table: its list record, its layout file and the rights row.
struct ListaSistema {
    int lista;                   // entry of DefinicionListas
    std::string tabla;           // the main table, opened on its key
    std::string clave;           // key field: the list's order and first column
    std::string columnas;        // the list query's own columns (the audit columns follow)
    std::string archivoDiseno;   // layout file
    std::int16_t acceso;         // rights row of the window
};
// Writes the list record, makes sure of the layout file, and hands the window to a new grid
// manager in the manager's order, which fills the list and shows its first tab. Both the query
// and the layout end with the table's audit columns: who added the row and when ("Ingreso",
// "Fecha"), who changed it last and when ("Modificación", "Fecha").
std::unique_ptr<clsTDBGridOLE6> AbrirListaSistema(shell::Sesion& s, Herramientas* h, shell::TablaVentanas* ventanas,
                                                  FormularioLista& ventana, grid::TDBGrid* grilla, QTabWidget* tabs,
                                                  const ListaSistema& l, std::initializer_list<ColumnaLista> diseno);
// The key (first column) of the list's current row; empty when there is none.
std::string ClaveFilaActual(const clsTDBGridOLE6* gestor);
// The keys of the marked rows, through the manager's pointer array (up to its first empty key).
std::vector<std::string> ClavesMarcadas(clsTDBGridOLE6& gestor);

// The edit buttons (new, modify, delete) call `edicion` with their index; accept and cancel run
// the record page's accept and cancel on `tabs` under the session's busy cursor.
void ConectarBotonesLista(FormularioLista& ventana, QTabWidget* tabs, shell::Sesion& s, std::function<void(int)> edicion);

// True when `evento` is `objeto` losing the focus during an edit (`opcion` 0 to 2) of the shown
// window, neither to a popup nor to the cancel button, and `validar` refuses the box: the event
// is then kept from the box, which stays in focus.
bool SalidaRechazada(FormularioLista& ventana, std::int16_t opcion, QObject* objeto, QEvent* evento,
                     const std::function<bool(QWidget*)>& validar);

// Runs the write of a save or delete: false when `escribir` refuses (false) or fails (its error
// is shown, nothing counts as done and the page keeps what was typed). After a success the
// manager's edit buttons come back and no edit is in progress: `opcion` and `actual` are 3.
bool GrabarEdicion(clsTDBGridOLE6& gestor, std::int16_t& opcion, std::int16_t& actual, const std::function<bool()>& escribir);

} // namespace vorlan::app
