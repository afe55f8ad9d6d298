#pragma once
// The grid helpers of the main program: the layout folder and the saving of the user's column
// layout into the grid's layout file, beside the grid behaviour every grid shares.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/grilla/ComportamientoGrilla.h"
#include "grid/TDBGrid.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

// The shared grid behaviour, named in the main program's namespace.
using common::BuscarEnGrilla;
using common::OrdenarGrillaPorColumna;
using common::OrdenarPendientesPorColumna;
using common::TeclasEdicionGrilla;
using common::VentanaConGrilla;

// The folder of the layout files: the install folder's "Layout Files".
std::filesystem::path CarpetaDisenos(const shell::Sesion& s);
// The layout file of a grid: a plain file name inside the layout folder (std::invalid_argument
// for a name with a folder part).
std::filesystem::path ArchivoDisenoGrilla(const shell::Sesion& s, const std::string& archivo);
// Unmarks the sort column and saves the grid's columns as "Usuario" ("Usuario1" with segundo)
// into the layout file. Throws std::runtime_error when the file cannot be written.
void GrabarDisenoGrilla(const shell::Sesion& s, grid::TDBGrid& grid, int columnaOrden, const std::string& archivo,
                        bool segundo = false);
inline void GrabarDisenoGrillaOLE(const shell::Sesion& s, grid::TDBGrid& grid, int columnaOrden,
                                  const std::string& archivo, bool segundo = false) {
    GrabarDisenoGrilla(s, grid, columnaOrden, archivo, segundo);
}

} // namespace vorlan::app
