#pragma once
// Small model and template tables for the database core's tests, and a session wired to them.
#include <filesystem>
#include <string>
#include <vector>

#include "db/database.h"
#include "session/Sesion.h"
#include "testutil.h"
#include "ui/messages.h"

namespace vorlan::test {

inline constexpr const char* kCodigo = "20123456789";

// The install folder's system database with every model and template table the company-year
// schema needs (few columns each, a few template rows).
void crearModelos(db::Database& modelos);
// The shared system database: two companies, users and rights.
void crearSistema(db::Database& sistema, const std::string& niveles);

// A session over a temporary root: models in BaseSistemaLocal, the shared tables in BaseSistema,
// company kCodigo with the given level string, year 2024, period "03". Records the calls of the
// menu and status hooks.
struct Entorno {
    explicit Entorno(const std::string& niveles = "21112");
    TempDir dir;
    ui::ScriptedMessages msgs;
    shell::Sesion s;
    std::vector<bool> llamadasMenus;
    int terminarSesion = 0;

    // CargarEmpresa + AbrirBaseEmpresa of the session's company and year.
    bool abrirEmpresa();
};

// Row count of a table.
std::int64_t filas(db::Database& d, const std::string& tabla, const std::string& condicion = {});
// Every table with its schema text and row count, for comparing two states of a database.
std::vector<std::string> foto(db::Database& d);

} // namespace vorlan::test
