/*
 * Resolves layout file names inside the install folder and saves a grid's columns there under the
 * user's layout name.
 */
#include "grilla/Grilla.h"

#include "grilla/BotonBuscar.h"
#include "ui/messages.h"

#include <stdexcept>

#include "common/Formularios.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::app {

std::string RetornoDialogoAux;

std::function<void(QDialog&)>& MostrarDialogoModal() { return ui::modalDialogs(); }

std::filesystem::path CarpetaDisenos(const shell::Sesion& s) { return s.CarpetaInstalacion / "Layout Files"; }

std::filesystem::path ArchivoDisenoGrilla(const shell::Sesion& s, const std::string& archivo) {
    std::filesystem::path p(archivo);
    // The backslash is tested separately because std::filesystem does not treat it as a separator
    // on Linux. "a/b.grx" fails through its parent path.
    if (archivo.empty() || p.has_parent_path() || archivo.find('\\') != std::string::npos || archivo == "." ||
        archivo == "..")
        throw std::invalid_argument("Nombre de archivo de diseño no válido: " + archivo);
    return CarpetaDisenos(s) / p;
}

void GrabarDisenoGrilla(const shell::Sesion& s, grid::TDBGrid& grid, int columnaOrden, const std::string& archivo,
                        bool segundo) {
    // Done before the layout is captured, so the sort mark is not saved with it.
    grid.MarcarColumna(columnaOrden, false);
    grid.LayoutFileName = ArchivoDisenoGrilla(s, archivo);
    grid::GuardarDiseno(grid.LayoutFileName, grid.CurrentLayout(segundo ? "Usuario1" : "Usuario"));
}

} // namespace vorlan::app
