#include "grilla/LineasGrilla.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <QVariant>

#include "grid/XArrayDB.h"
#include "mainwindow/Herramientas.h"

namespace vorlan::app {

namespace {

constexpr const char* kPendiente = "FilaPendiente";

int lineas(const grid::TDBGrid& g) { return g.Array() ? g.Array()->Count(1) : 0; }

void fijarPendiente(grid::TDBGrid& g, int fila) { g.setProperty(kPendiente, fila); }

} // namespace

int FilaPendiente(const grid::TDBGrid& grid) {
    const QVariant v = grid.property(kPendiente);
    const int f = v.isValid() ? v.toInt() : -1;
    return f >= 0 && f < lineas(grid) ? f : -1;
}

void LineaConfirmada(grid::TDBGrid& grid) { fijarPendiente(grid, -1); }

void PosicionarUltimaLinea(grid::TDBGrid& grid) {
    grid.setFocus();
    auto arreglo = grid.Array();
    if (!arreglo) return;
    int fila = FilaPendiente(grid);
    if (fila < 0) {
        arreglo->AppendRows(1);
        fila = arreglo->Count(1) - 1;
        fijarPendiente(grid, fila);
        grid.ReBind();
    }
    grid.setBookmark(fila);
    const QModelIndex i = grid.currentIndex();
    if (i.isValid()) grid.edit(i);
}

void EliminarRegistroActual(grid::TDBGrid& grid) {
    auto arreglo = grid.Array();
    if (!arreglo) return;
    const int pendiente = FilaPendiente(grid);
    int fila = pendiente >= 0 ? pendiente : grid.Bookmark();
    if (fila < 0 || fila >= arreglo->Count(1)) return;
    arreglo->DeleteRows(fila);
    LineaConfirmada(grid);
    grid.ReBind();
    if (pendiente >= 0) {
        // The typed line is dropped; the current line stays where it was.
        grid.setBookmark(std::min(fila, arreglo->Count(1) - 1));
        return;
    }
    const int n = arreglo->Count(1);
    grid.setBookmark(fila < n ? fila : n - 1);
}

void EliminarLineaGrilla(VentanaConLineas& ventana, grid::TDBGrid& grid) {
    if (grid.Bookmark() < 0) return;
    EliminarRegistroActual(grid);
    if (lineas(grid) == 0) {
        ventana.CalculoTotales();
        grid.setFocus();
    }
}

void BorrarTodasLasLineas(grid::TDBGrid& grid) {
    auto arreglo = grid.Array();
    if (!arreglo) return;
    while (arreglo->Count(1) > 0) arreglo->DeleteRows(arreglo->Count(1) - 1);
    LineaConfirmada(grid);
    grid.ReBind();
}

void RecalcularLineas(VentanaConLineas& ventana, grid::TDBGrid& grid) {
    BorrarTodasLasLineas(grid);
    ventana.CalculoTotales();
}

void MenuContextualLineas(Herramientas& h, grid::TDBGrid& grid, const QPoint& posicion, bool mostrar) {
    const int n = lineas(grid);
    h.setEnabled("Eliminartodaslaslineas", n > 1 && FilaPendiente(grid) < 0);
    h.setEnabled("EliminarLinea", n >= 1);
    h.setEnabled("AgregarLinea", true);
    if (!mostrar) return;
    QMenu menu(&grid);
    for (const char* k : {"Eliminartodaslaslineas", "EliminarLinea", "AgregarLinea"})
        if (QAction* a = h.accion(k)) menu.addAction(a);
    if (!menu.isEmpty()) menu.exec(posicion);
}

} // namespace vorlan::app
