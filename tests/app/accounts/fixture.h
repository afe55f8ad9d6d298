#pragma once
// A company-year database of 2024 with the chart's tables made from the shipped models, and
// the chart context over it (levels "21112", account length 7).
#include <string>

#include "accounts/PlanDatos.h"
#include "db/database.h"
#include "testutil.h"

namespace vorlan::test {

struct EmpresaPlan {
    explicit EmpresaPlan(const std::string& niveles = "21112");
    TempDir dir;
    db::Database db;
    accounts::ContextoPlan c;

    // Adds an account row (summary or analysis) as the chart keeps it.
    void cuenta(const std::string& codigo, bool analisis, const std::string& nombre = "Cuenta");
    void linea(const std::string& generadora, const std::string& cuenta, double debe, double haber);
    std::int64_t contar(const std::string& tabla, const std::string& condicion = {});
    db::Value campo(const std::string& codigo, const std::string& campo);
};

} // namespace vorlan::test
