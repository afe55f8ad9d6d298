#pragma once
// The name of an electronic-book file, the months and dates of the books of a processing period.
//
// A book file is named "LE" + RUC (11) + year (4) + month (2) + day (2) + book code (6) +
// opportunity (2) + "1" + content indicator + "11" + ".TXT", 37 characters. Books kept by month
// carry a calendar month 01 to 12: the opening period 01 belongs to January's book and the
// closing period 14 to December's (the tax authority takes no month 00 or 13). The
// inventory-and-balance books 3.x carry the period's date as month and day (period 01 "0101",
// period 14 "1231", a month its last day) and the occasion of the statements: "01" at 31
// December, "07" (at the filing date) at any other date; the yearly books (fixed
// assets 7.x, 10.x) carry "00" as month and day. The content indicator is "1" for a book with
// lines, "0" for an empty one.
//
// Period dates: periods 02 to 13 are January to December; the opening period 01 is dated
// 1 January and the closing period 14 31 December, first and last day alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/date.h"

namespace vorlan::common::ple {

// The per-user setting (section "ApVorlan28") that keeps the folder of the last electronic book
// written: the output-folder dialog starts there, and every window that writes a book saves it.
inline constexpr const char* kSeccionConfiguracion = "ApVorlan28";
inline constexpr const char* kClaveCarpetaPLE = "PLE";

// The period number of "01" to "14"; throws std::invalid_argument for any other text.
int NumeroPeriodo(std::string_view periodo);

struct FechasPeriodo {
    vorlan::db::Date inicial;
    vorlan::db::Date final;
};
// The first and last date of the period of a year (four digits). Throws std::invalid_argument.
FechasPeriodo FechasDelPeriodo(std::string_view ano, std::string_view periodo);

// The calendar month (1 to 12) of the monthly book that holds a period's lines: 1 for the
// opening period 01 and January (02), 12 for December (13) and the closing period 14.
int MesDelLibro(std::string_view periodo);
// The periods whose lines a monthly book asked from `periodo` holds, in order: January's book
// the opening period's and January's ("01", "02"), December's December's and the closing
// period's ("13", "14"), any other month its own.
std::vector<std::string> PeriodosDelLibro(std::string_view periodo);
// The first letter of a book line's correlative by the period the line comes from: "A" the
// opening period 01, "C" the closing period 14, "M" a month.
std::string LetraCorrelativo(std::string_view periodo);
// A voucher's operation code (CUO), the same in every book that lists it: the two-digit month of
// the book that holds the voucher's period, then its type and number ("03" "600" "000091").
// Throws std::invalid_argument for a period that is none.
std::string CodigoOperacion(std::string_view periodo, std::string_view tipo, std::string_view numero);
// The correlative of a voucher line in every book that lists it: the period's letter and the
// line's Orden in (at least) five digits ("M00004").
std::string CorrelativoLinea(std::string_view periodo, std::int64_t orden);
// How the user finds a voucher a book or file names: its type and number and its period,
// "voucher 011-000006 del periodo 08".
std::string NombreVoucherPLE(std::string_view periodo, std::string_view tipo, std::string_view numero);
// The same read back from a book record's operation code and correlative ("07011000006",
// "M00004": the book's month, the voucher's type and number; the correlative's letter the opening
// "A", a month "M" or the closing "C"); nothing when they are not of that form.
std::optional<std::string> NombreVoucherDeRegistro(std::string_view cuo, std::string_view correlativo);
// The first and last day of the calendar month of the book that holds the period's lines.
FechasPeriodo FechasDelLibro(std::string_view ano, std::string_view periodo);

// The file name (without folder) of a book: ruc of 11 digits with its check digit, year of 4,
// period "01" to "14", book code of 6 digits ("140100"), lineas the number of lines the file
// holds. Nothing else goes into a name: any other value throws std::invalid_argument.
std::string ArchivoPLE(std::string_view ruc, std::string_view ano, std::string_view periodo,
                       std::string_view codigoLibro, std::int64_t lineas);

} // namespace vorlan::common::ple
