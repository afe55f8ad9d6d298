#pragma once
// The refill of a work table behind a grid from a table of the company database.
#include <cstdint>
#include <string>

#include "db/database.h"

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::app {

// Empties the work table of the work database and copies into it the rows of the source table
// that meet the condition (empty: every row), in IdReg order, leaving IdReg for the work table to
// number. A source table that does not exist leaves the work table empty. Answers the rows the
// work table holds afterwards. The condition is SQL written by the program, never user input.
std::int64_t RecargarTablaTrabajo(plugins::Archivodb& gestor, db::Database& origen, db::Database& trabajo,
                                  const std::string& tablaOrigen, const std::string& tablaTrabajo,
                                  const std::string& condicion);

} // namespace vorlan::app
