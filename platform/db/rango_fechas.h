#pragma once
// The years of the dates a user types (always with four digits): Date::parse reads a day-first
// date only within them. Any date holds years 1 to 9999; a step (addDays, addMonths) that would
// leave them throws std::out_of_range, and daysInMonth takes months 1 to 12 only.
#include <string>

namespace vorlan::db {

inline constexpr int kPrimerAnoTecleado = 1900;
inline constexpr int kUltimoAnoTecleado = 2100;

// The refusal of a typed date that is no date of those forms and years.
std::string MensajeFechaTecleada();

} // namespace vorlan::db
