#pragma once
// What the cash, bank and summary builders share: the company-year database attached to the work
// database under one alias, a company table named through it, and work tables made from a list
// of columns.
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

// The alias of the company-year database attached to the work database during a build.
inline constexpr const char* kAliasEmpresa = "empresa_bancos";

// A table of the open company year (its index in ArchivosEmpresa) as a build names it.
std::string TablaEmpresa(const shell::Sesion& s, int indice);

// One column of a work table.
struct Campo {
    std::string nombre;
    db::FieldType tipo;
    int tam = 0;
};

// Creates the work table with these columns, in this order.
void CrearTabla(db::Database& base, const std::string& nombre, const std::vector<Campo>& campos);

// `cuantas` free work-table names of the work database, all different.
std::vector<std::string> NombresLibres(shell::Sesion& s, int cuantas);

} // namespace vorlan::queries
