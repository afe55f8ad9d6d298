/*
 * Runs the find dialog for a list window and moves the grid to the row the user chose. The chosen
 * key comes back in the list record's ClaveHallada, and an empty key ends the search before rows
 * or selection are touched. Journal lines take a separate path, which also opens the voucher found
 * and hands the line to the host window.
 */
#include "listgrid/Busqueda.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QTabWidget>

#include "db/text.h"
#include "grilla/BotonBuscar.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "shell/database/TablasEmpresa.h"

namespace vorlan::app {
void clsTDBGridOLE6::SearchWithTable() {
    std::string caption = host_ && host_->Ventana() ? host_->Ventana()->windowTitle().toStdString() : std::string();
    RegistroLista& r = Registro();
    if (!db::text::equalsNoCase(nombreHost(), "Transacciones")) {
        AbrirBusqueda(s_, nroArchivo_, caption);
        if (r.ClaveHallada.empty()) return;
        // The list is put in ascending key order, then the key is sought in it.
        int tipo = grid::TipoPorMarca(grid_ ? grid_->EditMask(0) : std::string(), grid::kTipoNumeroGuardado);
        // Find is told that the rows ascend on column 0, so the sort with the same type has to
        // come first; the grid is rebound afterwards because its rows have moved.
        DataArray->QuickSort(0, DataArray->UpperBound(1), 0, grid::kOrdenAscendente, tipo);
        std::int32_t fila = DataArray->Find(0, 0, db::Value(r.ClaveHallada), grid::kOrdenAscendente,
                                            grid::kComparaComienzo, tipo);
        if (grid_) {
            grid_->ReBind();
            grid_->setBookmark(fila);
        }
        return;
    }
    std::string linea;
    BuscarTransacciones(s_, nroArchivo_, caption, ConsultasListas[lista::Transacciones].SqlWhere, &linea);
    if (r.ClaveHallada.empty()) return;
    if (tabs_) tabs_->setCurrentIndex(0);
    std::int32_t fila = DataArray->Find(0, 0, db::Value(r.ClaveHallada), grid::kOrdenAscendente, grid::kComparaComienzo,
                                        grid::kTipoTexto);
    if (grid_) grid_->setBookmark(fila);
    pulsar(1);
    // The voucher is shown: its lines grid goes to the line found.
    if (host_ && !db::text::trim(linea).empty()) host_->IrALineaHallada(linea);
}

} // namespace vorlan::app
