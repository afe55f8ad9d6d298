#pragma once
// Database helpers the program and the report plug-ins share: the check of a plain name, one value
// read through a connection helper, and the copy of a query's rows into a work table that a report
// reads.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

namespace vorlan::common {

class clsConexionADO;

// A plain column or table name: letters, digits and "_", not starting with a digit, at most 64
// long. Names that reach SQL text from layouts or list records are checked with it.
bool EsNombreSimple(std::string_view nombre);

// The first field of the first row of the query as text: "" when it is null. A query without a
// row is an error (DbError, "no current record"), never the empty text.
std::string ConsultaValorADO(clsConexionADO& cn, std::string_view sql, const std::vector<db::Value>& params = {});

// Creates the table anew in the target database with the columns of the query's result (types
// taken from the values: amounts stay amounts, dates dates, yes/no values become 1 and 0) plus a
// first column "NroFila" that numbers the rows in the query's order, and copies the rows in one
// transaction. A column name that is not a plain name, or repeats an earlier one, becomes
// "Campo" + its position. Returns the rows copied.
std::int64_t CopiarConsultaEnTabla(db::Database& origen, const std::string& sql, db::Database& destino,
                                   const std::string& tabla);

// Appends the rows of the bound query of the source database to an existing table of the target
// database, each field of the select list into the table's column of the same name, row by row as
// they are read (the source must not be the target). Runs no transaction of its own: the
// caller's holds the rows. Returns the rows appended.
std::int64_t AnexarConsultaEnTabla(db::Database& origen, const std::string& sql, const std::vector<db::Value>& parametros,
                                   db::Database& destino, const std::string& tabla);

} // namespace vorlan::common
