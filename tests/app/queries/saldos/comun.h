#pragma once
// What the balance query suites share: amounts shown as such in a failed check.
#include <ostream>

#include "db/currency.h"

namespace vorlan::db {
inline void PrintTo(const Currency& c, std::ostream* os) { *os << c.format("0.0000"); }
} // namespace vorlan::db
