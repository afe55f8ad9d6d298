#pragma once
// The physical names of the yearly and monthly tables of a company-year database: a prefix and
// the four-digit processing year ("Pl2024"), or a prefix, the two-digit period and the year
// ("Tr032024"). Every deliverable that names such a table builds the name here, so a year or
// period that is not made of digits never reaches the text of a statement.
#include <functional>
#include <string>
#include <string_view>

namespace vorlan::common {

bool EsAnoProceso(std::string_view ano);    // four digits
bool EsMesProceso(std::string_view mes);    // "01" (opening) to "14" (closing)

// Throw std::invalid_argument for a year or period of another form.
std::string NombreTablaAnual(std::string_view prefijo, std::string_view ano);
std::string NombreTablaMes(std::string_view prefijo, std::string_view mes, std::string_view ano);

// The table that a report reads for a table alias that the report's caller did not bind: the
// alias's first two letters (three when it begins with "M"), compared in upper case, name a
// yearly table ("SA" -> "SA" + year), a monthly one ("TR" -> "TR" + period + year) or a table
// without suffix ("DI"). Empty text when the letters are no such prefix.
std::string TablaDeReporte(std::string_view alias, std::string_view mes, std::string_view ano);
// TablaDeReporte of a period and year, as the report viewers hand it to the table binding.
std::function<std::string(const std::string& alias)> TablasDeReporte(std::string mes, std::string ano);

} // namespace vorlan::common
