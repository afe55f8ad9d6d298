/*
 * Searches the list first and only on a miss appends, sorts and searches again, so a repeated text
 * adds no row.
 */
#include "Detalles.h"

namespace vorlan::vouchers {

std::int32_t RecordarDetalle(grid::XArrayDB& lista, const std::string& texto) {
    const db::Value valor(texto);
    std::int32_t fila = lista.Find(0, 0, valor, grid::kOrdenAscendente, grid::kComparaIgual, grid::kTipoTexto);
    if (fila >= 0) return fila;
    // The value goes into column 0, so a list without columns gets one first.
    if (lista.Count(2) < 1) lista.ReDim(lista.Count(1), 1);
    lista.AppendRows(1);
    lista.SetValue(lista.UpperBound(1), 0, valor);
    lista.QuickSort(0, lista.UpperBound(1), 0, grid::kOrdenAscendente, grid::kTipoTexto);
    // Sorting may have moved the appended row, so its index is looked up again.
    return lista.Find(0, 0, valor, grid::kOrdenAscendente, grid::kComparaIgual, grid::kTipoTexto);
}

} // namespace vorlan::vouchers
