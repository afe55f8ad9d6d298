#pragma once
// Row copy between two databases with the filter values bound as parameters.
#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::shell::interno {

// Inserts the rows of `tablaOrigen` of `origen` that meet `condicion` (an SQL condition written
// by the program, its values as ?1, ?2 ... in `parametros`) into the existing `tablaDestino` of
// `destino`. The fields are those of the source that the target also has, without the counters
// IdReg and Registro, so that the target numbers the rows itself. With `soloSiVacia`, nothing is
// copied when the target holds a row. One transaction on the target; returns the rows copied.
// Throws DbError.
std::int64_t copiarFilas(db::Database& origen, const std::string& tablaOrigen, db::Database& destino,
                         const std::string& tablaDestino, const std::string& condicion = {},
                         const std::vector<db::Value>& parametros = {}, bool soloSiVacia = false);

// The same copy, of the rows whose key (the fields named in `clave`, which both tables have) no
// row of the target holds, compared as the target's columns compare; the rows of the target,
// whatever they hold besides their key, stay as they are. One transaction on the target; returns
// the rows copied. Throws DbError, and std::invalid_argument for a key field missing on a side.
std::int64_t completarFilas(db::Database& origen, const std::string& tablaOrigen, db::Database& destino,
                            const std::string& tablaDestino, const std::vector<std::string>& clave,
                            const std::string& condicion = {}, const std::vector<db::Value>& parametros = {});

// True when the table holds no row.
bool tablaVacia(db::Database& base, const std::string& tabla);

} // namespace vorlan::shell::interno
