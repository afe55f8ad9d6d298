#pragma once
// What the two list windows of this folder share: the record page that moves onto the record tab
// shown, and the shipped layouts of a list written into its layout file when they are missing.
#include <filesystem>
#include <functional>
#include <string>

#include "grid/DisenoGrilla.h"

class QTabWidget;
class QWidget;

namespace vorlan::app {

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

} // namespace vorlan::app
