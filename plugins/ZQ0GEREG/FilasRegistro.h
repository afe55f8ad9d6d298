#pragma once
// What the register builders and writers of the generator share: the session checks, the names
// of the period's tables, the work tables checked and quoted, and the texts of a book record
// (dates, amounts, exchange rates as the books write them).
#include <cstdint>
#include <string>
#include <string_view>

#include "db/database.h"
#include "db/value.h"

namespace vorlan::plugins::gereg {

// The period's company-year tables of a year and period (the period as "01" to "14").
struct TablasPeriodo {
    std::string au, tr, sn, se, pl;
};
// Checks the session values (both databases set, a four-digit year, a period "01" to "14") and
// answers the names. Throws std::logic_error for a value not set, std::invalid_argument for one
// not valid.
TablasPeriodo TablasDelPeriodo(const db::Database* empresa, const db::Database* trabajo, const std::string& ano,
                               const std::string& mes);

// A work table named by the caller, checked (a valid name of a table of `base`) and quoted for
// SQL text. Throws db::DbError (TableNotFound) otherwise.
std::string TablaDeTrabajo(db::Database& base, const std::string& nombre, std::string_view schema = "main");

// The account length of the chart `pl` (its longest code): the length of the balance keys.
int LongitudCuenta(db::Database& empresa, const std::string& pl);

// A book's date "DD/MM/YYYY"; a null, blank or empty date (01/01/1980) is "01/01/0001".
std::string FechaLibro(const db::Value& v);
// An amount "########0.00" and an exchange rate "########0.000".
std::string MontoLibro(const db::Value& v);
std::string CambioLibro(const db::Value& v);
// The running number of a row "000000".
std::string Correlativo(std::int64_t n, int digitos = 6);
// The correlative letter of a period: "A" the opening, "C" the closing, "M" any other.
std::string LetraCorrelativo(const std::string& mes);

} // namespace vorlan::plugins::gereg
