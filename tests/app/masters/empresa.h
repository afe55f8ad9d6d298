#pragma once
// A company-year database for the master-table tests: tables created from the shipped models
// under their physical names, in a temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "testutil.h"

namespace vorlan::test {

struct EmpresaPrueba {
    // pares: model table of the shipped system database -> physical name.
    explicit EmpresaPrueba(const std::vector<std::pair<std::string, std::string>>& pares) {
        modelos = db::Database::open(VORLAN_SYSTEM_DB);
        base = db::Database::create(dir / "D2024.db");
        for (const auto& [modelo, nombre] : pares) {
            db::TableDef def = modelos.tableDef(modelo);
            def.name = nombre;
            base.createTable(def);
        }
    }
    std::int64_t contar(const std::string& sql, std::initializer_list<db::Value> p = {}) {
        return base.scalar(sql, p)->toInt();
    }
    TempDir dir;
    db::Database modelos;
    db::Database base;
};

} // namespace vorlan::test
