#pragma once
// The simplified journal ("Libro Diario de Formato Simplificado", the tax authority's format
// 5.2) of a period: one row per voucher (its correlative, date and description) with the
// debit and credit of each account element (the first two digits of the account). The
// elements with movement in the period are the columns; they are printed a few per sheet, each
// sheet listing every voucher again with its totals.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "db/currency.h"
#include "db/date.h"

namespace vorlan::db { class Database; }

namespace vorlan::plugins::formato52 {

struct OperacionDiario {
    std::string tipoNumero;    // the voucher key
    std::string correlativo;   // "Tipo-Numero"
    db::Date fecha;            // the voucher date, or its first document date when it has none
    std::string glosa;         // the first line's description, or the voucher type's name
    // Debit and credit by element, in national currency.
    std::map<std::string, std::pair<db::Currency, db::Currency>> importes;
};

struct DiarioSimplificado {
    std::vector<std::string> elementos;             // with movement, in code order
    std::map<std::string, std::string> nombres;     // the chart's name of each element
    std::vector<OperacionDiario> operaciones;       // in voucher key order
};

// Reads the period's journal lines (table trMes) with the names of the voucher types (vo) and
// of the two-digit accounts of the chart (pl). Lines of a voucher on one element add up.
DiarioSimplificado LeerDiarioSimplificado(db::Database& empresa, const std::string& trMes, const std::string& vo,
                                          const std::string& pl);
// The same book from the grouping statements over the lines: what LeerDiarioSimplificado gives
// when the lines of a voucher do not all carry the same key, type and number, and the reference
// its one pass over the lines is held to.
DiarioSimplificado LeerDiarioSimplificadoPorConsultas(db::Database& empresa, const std::string& trMes, const std::string& vo,
                                                      const std::string& pl);

// The elements printed on one sheet.
inline constexpr int kElementosPorHoja = 5;

// Writes the book into a new work table `tabla` (replacing one left behind), in one
// transaction: for each sheet of kElementosPorHoja elements one row per voucher, with the
// columns NroFila, Hoja, Ultima (1 on the last sheet), Correlativo, Fecha, Glosa, and for the
// slots 1 to kElementosPorHoja the element E<n>, its name N<n> (the first of its two heading
// lines, NB<n> the second), its debit D<n> and credit H<n>;
// TDebe and THaber hold the voucher's totals of all elements on the last sheet only, so that
// the report's sum of them is the period's total.
void GrabarDiarioSimplificado(db::Database& trabajo, const std::string& tabla, const DiarioSimplificado& d);

// The characters of one heading line of an element's name in the report's column.
inline constexpr std::size_t kLetrasLineaNombre = 38;
// A name cut at a blank into two heading lines, the first of at most `letras` characters (a
// word longer than that is cut); the second holds the rest.
std::pair<std::string, std::string> DosLineas(const std::string& nombre, std::size_t letras = kLetrasLineaNombre);

} // namespace vorlan::plugins::formato52
