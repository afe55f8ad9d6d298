#pragma once
// The fixed-asset book files 7.1 (the register, 37 fields) and 7.4 (the leased assets, 11 fields),
// written from the work tables the asset builders fill: the register rows (xCtbActivos) joined
// to the copies of the asset master (xCtbAct) and of the chart (xCtbPla). An asset is written
// only when it is in both asset tables and its account in the chart, in the order account, code,
// kind, number. Each book is built in memory and written whole through the electronic-book writer
// (a temporary name renamed into place), so a failure never leaves half a book.
#include <filesystem>
#include <string>
#include <vector>

#include "ple/TextoPLE.h"

namespace vorlan::db { class Database; }

namespace vorlan::common::activos {

// The three work tables of the books (TablaTrabajo12, TablaTrabajo2 and TablaTrabajo4).
struct TablasLibroActivos {
    std::string maestro;    // the asset master's copy
    std::string registro;   // the register rows
    std::string plan;       // the chart's copy
};

enum class LibroActivos { Registro71, Arrendamiento74 };

// The records of a book, each laid out as an array row (column 0 the line number, 1..N the
// fields). `ano` is the processing year and `periodo` the processing period ("01".."14"): the
// register's period field carries the book's calendar month (01 to 12) as the published layout
// asks, the leased assets' the year alone. Fields 2 and 3 name the journal's record of the line
// that records the asset in the company-year database `empresa`: its voucher's operation code and
// the line's correlative, as the journal writes them (the acquisition voucher the asset's master
// keeps, else the asset's first line on its account in the year's journal); an asset that no
// voucher names keeps its master's voucher as year, month, type and number. Throws db::DbError
// when a table cannot be read.
std::vector<std::vector<std::string>> RegistrosLibroActivos(db::Database& trabajo, db::Database& empresa,
                                                            const TablasLibroActivos& tablas, const std::string& ano,
                                                            const std::string& periodo, LibroActivos libro);

// The records to the book file at `archivo`; the lines written and the characters written as
// "?". Throws (nothing written) when the tables cannot be read or the file cannot be written.
ple::ResultadoEscritura GenerarLibroActivosFijos(db::Database& trabajo, db::Database& empresa,
                                                 const TablasLibroActivos& tablas,
                                                 const std::string& ano, const std::string& periodo,
                                                 const std::filesystem::path& archivo);
ple::ResultadoEscritura GenerarLibroActivosDetalle(db::Database& trabajo, db::Database& empresa,
                                                   const TablasLibroActivos& tablas,
                                                   const std::string& ano, const std::string& periodo,
                                                   const std::filesystem::path& archivo);

} // namespace vorlan::common::activos
