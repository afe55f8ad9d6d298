#pragma once
// The indexes of a table as text, sorted: its name, whether unique or primary, and its fields
// with their direction, so that two tables' indexes compare with one EXPECT_EQ.
#include <algorithm>
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::test {

inline std::vector<std::string> IndicesDeTabla(vorlan::db::Database& b, const std::string& tabla) {
    std::vector<std::string> v;
    for (const auto& ix : b.tableDef(tabla).indexes) {
        std::string d = ix.name + (ix.unique ? " unique" : "") + (ix.primary ? " primary" : "") + ":";
        for (const auto& f : ix.fields) d += " " + f.name + (f.descending ? " desc" : "");
        v.push_back(d);
    }
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace vorlan::test
