#pragma once
// The behaviour every selection and list grid shares: the header-click sort with the sorted
// column's mark, the edit keys, type-to-find on the sorted column, and the saving of the user's
// column layout into the grid's layout file.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "grid/TDBGrid.h"

class QAbstractButton;

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

// The members of a window that the shared grid helpers use.
class VentanaConGrilla {
public:
    virtual ~VentanaConGrilla() = default;
    virtual grid::TDBGrid* TDBGrid1() = 0;
    virtual std::int16_t& iSortField() = 0;           // column the rows are sorted by
    virtual std::string& iQueueLastStrike() = 0;      // characters typed so far
    // Edit buttons: 0 add, 1 modify, 2 delete; nullptr when the window has none.
    virtual QAbstractButton* cmdEditButtons(int /*indice*/) { return nullptr; }
};

// Unmarks the column of sortField, marks the clicked one, sorts the grid's rows ascending by it
// (dates and numbers by their column mark, text otherwise) and stores it in sortField.
void OrdenarGrillaPorColumna(grid::TDBGrid& grid, int columna, std::int16_t& sortField);
// The same for the pending-document pickers: only the columns of their indexed fields sort.
void OrdenarPendientesPorColumna(grid::TDBGrid& grid, int columna, std::int16_t& sortField);
// Insert presses the add button, Delete (with rows) the delete button, Space empties the
// type-to-find text.
void TeclasEdicionGrilla(VentanaConGrilla& v, int tecla);
// Type-to-find: Backspace (with rows) presses the modify button; Escape and Space empty the
// text; any other character extends it and moves to the first row whose sorted column begins
// with it; when none does, the grid stays and the text starts afresh.
void BuscarEnGrilla(VentanaConGrilla& v, int caracter);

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
