#pragma once
// The line operations that every grid of lines shares (destination lines, voucher lines, account
// distributions): a grid over an array whose rows are the lines. A line being typed that is not
// stored yet is the grid's pending line: the grid keeps its row in the property "FilaPendiente"
// (-1 or absent: none), set by PosicionarUltimaLinea and cleared by the owner once it keeps the
// line (LineaConfirmada).
//
// The array work is shared too: a lines array has one row a line, and where its lines are
// numbered the line number is column 0 (1, 2, 3, ... in the order the user sees). An emptied
// array may keep one blank row; it holds no line.
#include <QPoint>
#include <cstdint>

#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"

namespace vorlan::app {

// ---- the lines array ----------------------------------------------------------------------------

// The lines the array holds: its rows, except the one blank row (line number empty or 0) an
// emptied array may keep.
std::int32_t LineasEnArreglo(const grid::XArrayDB& a);
// The number a line added at the end takes: one more than the lines held.
std::int32_t NumeroLineaNueva(const grid::XArrayDB& a);
// Removes every line (the blank row too); the columns stay.
void VaciarLineas(grid::XArrayDB& a);
// Sorts the lines by their number; lines of one number keep their order.
void OrdenarLineas(grid::XArrayDB& a);
// Numbers the lines 1, 2, 3, ... in their row order.
void NumerarLineas(grid::XArrayDB& a);
// Adds a line whose number is its value 0 (the values in column order; the array widens to
// them): it goes after the lines of lower or equal number, and its row is returned. A blank row
// left by emptying is replaced.
std::int32_t InsertarLinea(grid::XArrayDB& a, const grid::XArrayDB::Fila& valores);
// The row to make current once lines were taken out at row `fila` and `lineas` are left: the
// line now at that row (the next one), else the last (the previous one); -1 with no line left.
std::int32_t FilaTrasQuitar(std::int32_t fila, std::int32_t lineas);
// Moves the line of row `fila` to row `otra` of a numbered array: the two lines exchange their
// numbers and the lines are sorted by number again. False (nothing changed) for a row out of range.
bool MoverLinea(grid::XArrayDB& a, std::int32_t fila, std::int32_t otra);

// ---- the lines grid -----------------------------------------------------------------------------

class Herramientas;

// The window that owns the lines: it recomputes its totals from them.
class VentanaConLineas {
public:
    virtual ~VentanaConLineas() = default;
    virtual void CalculoTotales() = 0;
};

// The row of the pending line, or -1.
int FilaPendiente(const grid::TDBGrid& grid);
// The owner kept the pending line: it is a line like the others now.
void LineaConfirmada(grid::TDBGrid& grid);

// Add a line: the focus to the grid, a new empty row after the last line (or the pending one
// again when a line is already being typed), made current and put into editing.
void PosicionarUltimaLinea(grid::TDBGrid& grid);
// Deletes the current line: a pending line is dropped and nothing stored is deleted; otherwise the
// current row goes and the next row (or else the previous one) becomes current.
void EliminarRegistroActual(grid::TDBGrid& grid);
// Nothing without a current row; otherwise EliminarRegistroActual, and when no line is left the
// owner's totals are recomputed and the grid takes the focus.
void EliminarLineaGrilla(VentanaConLineas& ventana, grid::TDBGrid& grid);
// Deletes every line (and a pending one).
void BorrarTodasLasLineas(grid::TDBGrid& grid);
// BorrarTodasLasLineas, then the owner's totals.
void RecalcularLineas(VentanaConLineas& ventana, grid::TDBGrid& grid);
// The right-click menu of a lines grid: "Eliminartodaslaslineas" enabled with more than one line
// and no pending line, "EliminarLinea" with at least one line, "AgregarLinea" always; then the
// three tools of the band "EditarLineas" shown as a pop-up at the position (global coordinates;
// no menu when `mostrar` is false).
void MenuContextualLineas(Herramientas& h, grid::TDBGrid& grid, const QPoint& posicion, bool mostrar = true);

} // namespace vorlan::app
