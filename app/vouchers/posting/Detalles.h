#pragma once
// The line editor's in-memory list of remembered descriptions (column 0, sorted).
#include <cstdint>
#include <string>

#include "grid/XArrayDB.h"

namespace vorlan::vouchers {

// Adds the description to the list when it is not there, keeping the list sorted, and returns
// its row (the row the description list then shows as current).
std::int32_t RecordarDetalle(grid::XArrayDB& lista, const std::string& texto);

} // namespace vorlan::vouchers
