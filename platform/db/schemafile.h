#pragma once
// The readable definitions of model tables and their template rows, from which the build
// generates the shipped system database.
//
// A schema file holds tables:
//
//   table xCtbTra
//     Registro          counter
//     Cuenta            text(7)
//     DebeMN            currency default 0
//     Fecha_Documento   date default '1980-01-01'
//     Detalle           text(100) required
//     primary index Registro (Registro)
//     index Fecha (Fecha_Documento desc, Registro)
//     unique index Codigo (Codigo)
//
// Types: boolean, byte, integer (16 bits), long, currency, single, double, date, text(n),
// memo, numeric, counter (a long that numbers the rows). After the type: "required" and
// "default <SQL literal>". "#" starts a comment.
//
// Template rows are CSV files (UTF-8, first line the column names) named after the table.
// An empty cell takes the column's default; amounts are written in units ("12.50"),
// booleans as 1/0, dates as YYYY-MM-DD.
#include <filesystem>
#include <string>
#include <vector>

#include "database.h"

namespace vorlan::db {

// Throws std::runtime_error with the file and line of the first error.
std::vector<TableDef> parseSchema(const std::string& text, const std::string& sourceName = "schema");
std::vector<TableDef> readSchemaFile(const std::filesystem::path& file);

std::vector<std::vector<std::string>> parseCsv(const std::string& text);
// Inserts the rows of a CSV file into an existing table, in one transaction. Returns the
// number of rows inserted; throws on a column the table lacks or a value that does not convert.
std::int64_t loadCsvRows(Database& db, const std::string& table, const std::filesystem::path& csvFile);

} // namespace vorlan::db
