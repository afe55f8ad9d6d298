#pragma once
// The physical names of the yearly and monthly tables of a company-year database: a prefix and
// the four-digit processing year ("Pl2024"), or a prefix, the two-digit period and the year
// ("Tr032024"). Every deliverable that names such a table builds the name here, so a year or
// period that is not made of digits never reaches the text of a statement.
#include <string>
#include <string_view>

namespace vorlan::common {

bool EsAnoProceso(std::string_view ano);    // four digits
bool EsMesProceso(std::string_view mes);    // "01" (opening) to "14" (closing)

// Throw std::invalid_argument for a year or period of another form.
std::string NombreTablaAnual(std::string_view prefijo, std::string_view ano);
std::string NombreTablaMes(std::string_view prefijo, std::string_view mes, std::string_view ano);

} // namespace vorlan::common
