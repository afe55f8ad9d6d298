#pragma once
// The line operations that every grid of lines shares (destination lines, voucher lines, account
// distributions): a grid over an array whose rows are the lines. A line being typed that is not
// stored yet is the grid's pending line: the grid keeps its row in the property "FilaPendiente"
// (-1 or absent: none), set by PosicionarUltimaLinea and cleared by the owner once it keeps the
// line (LineaConfirmada).
#include <QPoint>

#include "grid/TDBGrid.h"

namespace vorlan::app {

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
