#pragma once
// The name of an electronic-book file and the dates of a processing period.
//
// A book file is named "LE" + RUC (11) + year (4) + month (2) + day (2) + book code (6) +
// opportunity (2) + "1" + content indicator + "11" + ".TXT", 37 characters. The month is the
// calendar month of the period (the period number minus one: "00" for the opening period 01,
// "13" for the closing period 14), "00" for the fixed-asset books 7.x; the day is "00", but the
// inventory-and-balance books 3.x carry the day of the period's last date and the opportunity
// "01" (every other book "00"). The content indicator is "1" for a book with lines, "0" for an
// empty one.
//
// Period dates: periods 02 to 13 are January to December; the opening period 01 is dated
// 1 January and the closing period 14 31 December, first and last day alike.
#include <cstdint>
#include <string>
#include <string_view>

#include "db/date.h"

namespace vorlan::common::ple {

// The period number of "01" to "14"; throws std::invalid_argument for any other text.
int NumeroPeriodo(std::string_view periodo);

struct FechasPeriodo {
    vorlan::db::Date inicial;
    vorlan::db::Date final;
};
// The first and last date of the period of a year (four digits). Throws std::invalid_argument.
FechasPeriodo FechasDelPeriodo(std::string_view ano, std::string_view periodo);

// The file name (without folder) of a book: ruc of 11 digits, year of 4, period "01" to "14",
// book code of 6 digits ("140100"), lineas the number of lines the file holds. Nothing else
// goes into a name: any other value throws std::invalid_argument.
std::string ArchivoPLE(std::string_view ruc, std::string_view ano, std::string_view periodo,
                       std::string_view codigoLibro, std::int64_t lineas);

} // namespace vorlan::common::ple
