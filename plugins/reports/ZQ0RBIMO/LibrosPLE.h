#pragma once
// The data of the electronic books that the legal books' builders share: the preparers the
// electronic-books driver calls, each window-free. A preparer reads the company-year database
// through the session's connection, builds its work tables in the work database (one transaction:
// a failure leaves nothing half built and throws) and answers what the viewer needs to export the
// book (database prefix, definition, values in order, selection, sort, bindings) and the rows the
// export will write; a book whose count is 0 is written empty.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Constructores.h"
#include "activos/FilasActivos.h"

namespace vorlan::plugins::libros {

// What the electronic-books window hands a preparer: the session, the database file manager, the
// company-year table names and the thirteen work-table names it drew (TablaTrabajo1 ..).
struct ContextoPLE {
    const common::ParametrosdeSesion& sesion;
    Archivodb& gestor;
    const TablasLibro& tablas;
    std::array<std::string, 13> trabajo;
    const std::string& TablaTrabajo(int n) const { return trabajo.at(static_cast<std::size_t>(n - 1)); }
};

// The fixed-asset work tables of the books 7.1 and 7.4: the register rows in TablaTrabajo2, the
// chart's copy in TablaTrabajo4, the asset master's copy in TablaTrabajo12.
struct ResultadoActivos {
    std::int64_t filas = 0;   // rows of the register table
    int sinMaestro = 0;       // balance rows left out: their asset is not in the master
    std::vector<common::activos::ActivoSinUso> sinUso;   // left out: their use starts after the period
};
ResultadoActivos PrepararActivosFijos(const ContextoPLE& c);            // accounts 33 (7.1)
ResultadoActivos PrepararActivosArrendamiento(const ContextoPLE& c);    // accounts 32 (7.4)

// The fixed-asset register's three work tables made afresh in one transaction of the work
// database: the chart's copy `plan`, the asset master's copy `maestro` and the rows of the
// options' register in `registro`. Shared by the printed register and the electronic books.
common::activos::FilasActivos ConstruirTablasActivos(const common::ParametrosdeSesion& s, Archivodb& gestor,
                                                     const TablasLibro& tablas, const std::string& plan,
                                                     const std::string& registro, const std::string& maestro,
                                                     const common::activos::OpcionesActivos& op);

} // namespace vorlan::plugins::libros

namespace vorlan::plugins::libros {

// What an electronic book exported from a report definition hands the viewer: the report's
// database ("D" the company-year database, "Dmm" the work database), the definition, the values
// in order, the selection, the sort and the bindings (in `reporte`), and the rows the export
// writes (`filas`; the book is written empty when it is 0).
struct PreparacionPLE {
    std::string datos;
    Preparacion reporte;
    std::int64_t filas = 0;
    std::vector<std::string> avisos;   // what the run tells of the book written (records written with a stand-in)
};

// The period values every such book starts with: MESPRO (the period number, 1 to 14) and MESANO,
// the year and the calendar month of the book (01 to 12: the opening period is January's, the
// closing period December's), with the book's day when `dia` (the period's date: "0101" for the
// opening, "1231" for the closing, a month its last day).
void ParametrosPeriodoPLE(const common::ParametrosdeSesion& s, bool dia, Preparacion& p);

// The books exported from the balance tables, by selector code (1011 1.1, 1012 1.2, 3032 to 3036
// 3.2 to 3.6, 30311 to 30315 3.11 to 3.15, 33161 3.16.1, 33162 3.16.2); nothing for another code.
// The count runs over the same tables, joins and conditions as the selection, so it is the number
// of records the export writes. Throws db::DbError when a table cannot be read.
std::optional<PreparacionPLE> PrepararBimonetario(const ContextoPLE& c, int iReporte);
// The trial balance 3.17: the analysis accounts' own balance rows.
PreparacionPLE PrepararComprobacion(const ContextoPLE& c);
// The inventory book 3.8 (selector 3038, configuration code "000007"): one detail row per
// document of the configured accounts in TablaTrabajo1, beside copies of the chart (3), the
// auxiliaries (4) and the account balances (5), all in the work database ("Dmm"). Each detail row
// keeps in Primero and UltimoPropio the operation code and correlative of the journal line that
// records the document (its first posted line), and as Valor that line's unit value.
PreparacionPLE PrepararLibroInventario(const ContextoPLE& c, const std::string& codigo);
// The cash book 1.1 (selector 1011, accounts 10 to 103) and the bank book 1.2 (1012, accounts 104
// to 109): the journal lines of the periods the monthly book holds in TablaTrabajo1 of the work
// database ("Dmm"), one row a record in Fila order, each with the journal's operation code and
// correlative of the line (Cuo, Correlativo), the published code of its means of payment and,
// in 1.2, its payee (the line's auxiliary, else the one auxiliary its voucher names): identity
// type of table 2, number and name, empty when none; the banks copied into TablaTrabajo3.
PreparacionPLE PrepararCajaBancos(const ContextoPLE& c, int iReporte);
// The customers' 3.3 and suppliers' 3.12 books name the journal's record of the line that posted
// each document (fields 2 and 3): their rows of the accounts from `desde` to `hasta` copied into
// the work database (documents TablaTrabajo1 with the record in Primero and UltimoPropio, the
// chart 3, the auxiliaries 4, the balances 5), `r` bound to them and read from there ("Dmm").
void NombrarAsientosDocumentos(const ContextoPLE& c, std::string_view desde, std::string_view hasta, PreparacionPLE& r);
// The intangibles 3.9 (selector 3039): TablaTrabajo1 and TablaTrabajo3 of the work database.
PreparacionPLE PrepararIntangibles(const ContextoPLE& c);
// The selector codes PrepararBimonetario prepares, in the order of the run.
std::span<const int> SelectoresPLE();

} // namespace vorlan::plugins::libros
