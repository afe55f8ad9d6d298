#include "grilla/LineasGrilla.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <algorithm>
#include <stdexcept>

#include "grid/XArrayDB.h"
#include "host/Herramientas.h"

namespace vorlan::app {

namespace {

constexpr const char* kPendiente = "FilaPendiente";

int lineas(const grid::TDBGrid& g) { return g.Array() ? g.Array()->Count(1) : 0; }

void fijarPendiente(grid::TDBGrid& g, int fila) { g.setProperty(kPendiente, fila); }

int compararNumeros(const db::Value& a, const db::Value& b) { return grid::XArrayDB::Comparar(a, b, grid::kTipoNumero); }

} // namespace

std::int32_t LineasEnArreglo(const grid::XArrayDB& a) {
    const std::int32_t n = a.Count(1);
    if (n != 1 || a.Count(2) == 0) return n;
    const db::Value& numero = a.Value(0, 0);
    return numero.toText().empty() || compararNumeros(numero, db::Value(0)) == 0 ? 0 : 1;
}

std::int32_t NumeroLineaNueva(const grid::XArrayDB& a) { return LineasEnArreglo(a) + 1; }

void VaciarLineas(grid::XArrayDB& a) { a.Clear(); }

void OrdenarLineas(grid::XArrayDB& a) {
    if (a.Count(2) > 0) a.QuickSort(0, a.UpperBound(1), 0, grid::kOrdenAscendente, grid::kTipoNumero);
}

void NumerarLineas(grid::XArrayDB& a) {
    if (a.Count(2) == 0) return;
    for (std::int32_t i = 0; i < a.Count(1); ++i) a.SetValue(i, 0, db::Value(i + 1));
}

std::int32_t InsertarLinea(grid::XArrayDB& a, const grid::XArrayDB::Fila& valores) {
    if (valores.empty()) throw std::invalid_argument("InsertarLinea: a line without its number");
    if (LineasEnArreglo(a) == 0) a.Clear();
    const auto ancho = static_cast<std::int32_t>(valores.size());
    if (a.Count(2) < ancho) a.ReDim(a.Count(1), ancho);
    a.InsertRow(a.Count(1), valores);
    // The sort is stable: the new line stays after the lines of its number.
    OrdenarLineas(a);
    for (std::int32_t f = a.UpperBound(1); f >= 0; --f)
        if (compararNumeros(a.Value(f, 0), valores.front()) == 0) return f;
    return a.UpperBound(1);
}

std::int32_t FilaTrasQuitar(std::int32_t fila, std::int32_t lineas) {
    if (lineas <= 0) return -1;
    return std::clamp(fila, 0, lineas - 1);
}

bool MoverLinea(grid::XArrayDB& a, std::int32_t fila, std::int32_t otra) {
    const std::int32_t n = a.Count(1);
    if (fila < 0 || otra < 0 || fila >= n || otra >= n || a.Count(2) == 0) return false;
    const db::Value numero = a.Value(fila, 0);
    a.SetValue(fila, 0, a.Value(otra, 0));
    a.SetValue(otra, 0, numero);
    OrdenarLineas(a);
    return true;
}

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
    const int fila = pendiente >= 0 ? pendiente : grid.Bookmark();
    if (!arreglo->DeleteRows(fila)) return;
    LineaConfirmada(grid);
    grid.ReBind();
    // The next line becomes current, else the previous one (a dropped typed line was the last).
    grid.setBookmark(FilaTrasQuitar(fila, arreglo->Count(1)));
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
    VaciarLineas(*arreglo);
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
