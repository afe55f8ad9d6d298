// Row selection and the deletion of the selected rows.
#include <QApplication>
#include <QClipboard>
#include <QTabWidget>

#include "common/Formularios.h"
#include "db/text.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Herramientas.h"

namespace vorlan::app {

// Marks every row of DataArray as selected in the grid, then closes the edit commands and tab 1.
// Without a grid there is nothing to mark, but the menu and tab changes still happen.
void clsTDBGridOLE6::SeleccionarButton() {
    CursorEspera espera(s_.PilaCursor[0].get());
    estado(4);
    if (QClipboard* c = QApplication::clipboard()) c->clear();
    if (grid_) {
        const std::int32_t n = DataArray->Count(1);
        for (std::int32_t i = 0; i < n; ++i) {
            grid_->AddSelBookmark(i);
            // `i + 1` lets the last row report 100 %: four rows show 25, 50, 75 and 100.
            progreso(i + 1, n);
        }
    }
    if (h_)
        for (const char* k : {"edNuevo", "edModificar", "edReemplazar", "edBuscar", "edSeleccionar"}) h_->setEnabled(k, false);
    tabsHabilitados_[1] = false;
    aplicarEstadoTabs();
    // Selecting rows is a selection change; the flag is raised after it.
    Registro().ModoSeleccion = -1;
    estado(1);
}

// Stores the column 0 keys of the selected rows, closed by one empty entry: three rows give four
// entries, no selection gives one.
void clsTDBGridOLE6::LoadaPointerSelectArray() {
    ClavesSeleccionadas.clear();
    if (!grid_) {
        ClavesSeleccionadas.emplace_back();
        return;
    }
    // A bookmark past the last row stores an empty key, so entries and bookmarks keep the same
    // positions.
    for (int b : grid_->SelBookmarks())
        ClavesSeleccionadas.push_back(b < DataArray->Count(1) ? DataArray->Value(b, 0).toText() : std::string());
    ClavesSeleccionadas.emplace_back();
}

std::string clsTDBGridOLE6::WhatPointer(std::int16_t indice) const {
    if (indice < 0 || indice >= static_cast<int>(ClavesSeleccionadas.size())) return {};
    return ClavesSeleccionadas[static_cast<std::size_t>(indice)];
}

// Works on the keys stored by LoadaPointerSelectArray, which must run first. Rows are found again
// by key because each deletion shifts the ones below. The result speaks for the last key alone: 0
// when its row went, -1 otherwise or with no keys.
std::int32_t clsTDBGridOLE6::DeleteInRowDataArraySelected(bool actualizar) {
    // The closing empty entry is not a key and is left out of the count.
    const auto n = static_cast<std::int32_t>(ClavesSeleccionadas.empty() ? 0 : ClavesSeleccionadas.size() - 1);
    lRegistros -= n;
    std::string marcaOrden = grid_ ? grid_->EditMask(iSort) : std::string();
    std::string marca0 = grid_ ? grid_->EditMask(0) : std::string();
    std::int32_t resultado = -1;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::string& clave = ClavesSeleccionadas[static_cast<std::size_t>(k)];
        std::int32_t fila;
        if (marcaOrden == "&") {
            fila = AuxiliodeDataArray(clave);
        } else {
            // Equal keys only: a key that is no longer listed never takes a longer key's row.
            fila = DataArray->Find(0, 0, db::Value(clave), ordenLista(), grid::kComparaIgual,
                                   grid::TipoPorMarca(marca0, grid::kTipoNumeroBusqueda, grid::kTipoFecha));
        }
        // A key without a list row is skipped before the delete, so its record stays too.
        if (fila < 0) {
            resultado = -1;
            continue;
        }
        db::Value valor = DataArray->Value(fila, 0);
        // The record first: a failed delete reaches the window with the list row still there.
        if (actualizar) rs_.Delete(valor);
        resultado = DataArray->DeleteRows(fila) ? 0 : -1;
        progreso(k, n);
    }
    estado(1);
    if (grid_) {
        grid_->ClearSelBookmarks();
        grid_->ReBind();
    }
    return resultado;
}

// Accepts text with a tab whose first two letters match the table's, case ignored; a prefix
// shorter than two letters is refused.
bool clsTDBGridOLE6::CondicionPortapapeles() const {
    QClipboard* c = QApplication::clipboard();
    if (!c) return false;
    QString texto = c->text();
    if (texto.isEmpty() || !texto.contains(QLatin1Char('\t'))) return false;
    std::string prefijo = db::text::equalsNoCase(nombreHost(), "Transacciones") ? std::string("Tr") : rs_.Name();
    return texto.left(2).compare(QString::fromStdString(prefijo.substr(0, std::min<std::size_t>(2, prefijo.size()))),
                                 Qt::CaseInsensitive) == 0 &&
           prefijo.size() >= 2;
}

} // namespace vorlan::app
