#pragma once
// clsCalculoPagos: the totals panel of a window that settles documents (collections from
// customers, or payments to suppliers in the window named "PagosaProveedor"). For each document
// row it keeps the debt, the payment, the perception, the detraction and their total, adds each
// column over all rows and shows the sums in the host window's boxes.
//
// The host window provides a grid whose columns are captioned "Deuda", "Pagos",
// "Monto Detracción", "Percepción", "Total" and "Moneda" (read and written on its current row),
// and the boxes txtDeuda, txtPagos, txtPercepcion, txtDetraccion, txtMonto, txtTotal, txtMoneda
// and the list cmbMoneda. A missing column, box or table is an error for the caller.
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "db/currency.h"

class QWidget;

namespace vorlan::grid { class TDBGrid; }
namespace vorlan::db { class Database; }

namespace vorlan::vouchers::pendientes {

class clsCalculoPagos {
public:
    using Fila = std::array<db::Currency, 5>;

    QWidget* mvarFormato = nullptr;
    std::string cfFile;   // the work table of the Load operations, in the work database

    void Formato(QWidget* v) { mvarFormato = v; }
    QWidget* Formato() const { return mvarFormato; }
    void Grid(grid::TDBGrid* g) { grid_ = g; }
    grid::TDBGrid* Grid() const { return grid_; }

    // Stores the grid's current row into row `index` (at most one beyond the last row) and
    // refreshes the panel. Throws std::out_of_range for an index further out, std::runtime_error
    // for a missing column or box, std::invalid_argument for a value that is not an amount.
    void UDTValores(std::int32_t& index);
    // All rows from the work table cfFile of `trabajo` (Debe, Haber, Valor, Base, ordered by
    // Cantidad), then the panel as a collections or a payments panel. Throws vorlan::db::DbError.
    void LoadComprobanteCobros(db::Database& trabajo);
    void LoadComprobantePagos(db::Database& trabajo);
    // Removes row index - 1 (the caller counts from 1) and refreshes the panel. Throws
    // std::out_of_range when there is no such row.
    void DelValores(std::int16_t& index);
    // Empties the rows; the panel keeps what it shows until the next refresh.
    void ClearAll() { valores_.clear(); }

    const std::vector<Fila>& Valores() const { return valores_; }

private:
    void cargar(db::Database& trabajo);
    void refrescarPanel(bool pagos);
    void refrescar();
    db::Currency suma(int columna) const;
    void caja(const char* nombre, db::Currency valor);

    grid::TDBGrid* grid_ = nullptr;
    std::vector<Fila> valores_;
};

} // namespace vorlan::vouchers::pendientes
