#pragma once
// GrillaRegistro: the rows of a register as its query window shows them. Column 0 is the grid's
// fixed column (it holds the row's kind, never shown); columns 1 on are the fields of the
// builder's result in their order. After a build the rows are sorted as text on every column,
// and each document type closes with its subtotal row; a grand-total row ends the grid (the
// amount columns only). Key columns are light steel blue, the total column pale green; subtotal
// and total rows white bold text on grey.
#include <QColor>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "db/value.h"
#include "grid/DisenoGrilla.h"
#include "grid/XArrayDB.h"
#include "registers/RegistroConsulta.h"

namespace vorlan::app {

enum class TipoFila { Documento = 0, Subtotal = 1, Total = 2 };

class GrillaRegistro {
public:
    explicit GrillaRegistro(ClaseRegistro clase);

    ClaseRegistro Clase() const { return clase_; }
    // The grid's layout: column 0 "Fila", then the captions (lines joined by a line break),
    // widths and formats of the register's columns.
    grid::Diseno Diseno() const;
    // The first and last amount columns, totalled (sales 12 to 20, purchases 13 to 24).
    int PrimeraColumnaImporte() const;
    int UltimaColumnaImporte() const;

    // The array the grid shows.
    const std::shared_ptr<grid::XArrayDB>& Arreglo() const { return arreglo_; }
    // Replaces the rows by the builder's result rows (fields of RegistroConsulta::Columnas()).
    void Cargar(const std::vector<std::vector<db::Value>>& filas);
    void Vaciar();
    // Sort on every column as text, the old subtotal rows removed, the subtotal rows per document
    // type and the grand-total row added.
    void Totalizar();
    // A header click: the documents of each group sorted by one column (the subtotals stay).
    void OrdenarColumna(int columna, bool descendente);

    int Filas() const { return arreglo_->Count(1); }
    TipoFila Tipo(int fila) const;
    // The text a cell shows (amounts "###,###,###,##0.00", rates "##0.000", dates DD/MM/YYYY).
    QString Texto(int fila, int columna) const;
    QString TextoValor(int columna, const db::Value& v) const;
    // The background of a cell; invalid for the grid's own.
    QColor Fondo(int fila, int columna) const;
    bool Destacada(int fila) const { return Tipo(fila) != TipoFila::Documento; }
    Qt::Alignment Alineacion(int columna) const;

    // The voucher key of a document row (voucher type followed by its number); empty for a total
    // row or a row whose column 3 is empty.
    std::string ClaveVoucher(int fila) const;
    // The tip shown while the scroll box is dragged over a row.
    QString TipFila(int fila) const;

private:
    std::vector<db::Value> filaTotal(TipoFila tipo, const QString& titulo, const std::vector<std::vector<db::Value>>& filas,
                                     std::size_t desde, std::size_t hasta) const;
    ClaseRegistro clase_;
    std::shared_ptr<grid::XArrayDB> arreglo_;
};

} // namespace vorlan::app
