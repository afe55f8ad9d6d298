#pragma once
// What the two list windows of this folder share: the record page that moves onto the record tab
// shown, and the shipped layouts of a list written into its layout file when they are missing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "grid/DisenoGrilla.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"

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
void AsegurarDisenoLista(const std::filesystem::path& archivo, std::initializer_list<ColumnaLista> columnas);

// A list of a system database table: its list record, its layout file and the rights row.
struct ListaSistema {
    int lista;                   // entry of DefinicionListas
    std::string tabla;           // the main table, opened on its key
    std::string clave;           // key field: the list's order and first column
    std::string columnas;        // the list query's columns
    std::string archivoDiseno;   // layout file
    std::int16_t acceso;         // rights row of the window
};
// Writes the list record, makes sure of the layout file, and hands the window to a new grid
// manager in the manager's order, which fills the list and shows its first tab.
std::unique_ptr<clsTDBGridOLE6> AbrirListaSistema(shell::Sesion& s, Herramientas* h, shell::TablaVentanas* ventanas,
                                                  FormularioLista& ventana, grid::TDBGrid* grilla, QTabWidget* tabs,
                                                  const ListaSistema& l, std::initializer_list<ColumnaLista> diseno);
// The key (first column) of the list's current row; empty when there is none.
std::string ClaveFilaActual(const clsTDBGridOLE6* gestor);

} // namespace vorlan::app
