#pragma once
// The loader of the report dialogs' lists: one bound query read into an array.
#include <cstdint>
#include <string>
#include <vector>

#include "XArrayDB.h"
#include "db/database.h"

namespace vorlan::grid {

// Runs the query with its parameters and loads every record of the result into the array: a
// row per record in the order the query gives them, a column per field of the select list (in
// select-list order) and the field names in `Campos`. Answers the count of records; a query
// with no record leaves the array as it was. An error of the query reaches the caller.
std::int32_t CargarArregloADO(XArrayDB& arreglo, db::Database& base, const std::string& sql,
                              const std::vector<db::Value>& parametros = {});

} // namespace vorlan::grid
