#pragma once
// The pieces of a company-year database that need no session: the creation of the file with the
// company's own rows, and the structure of a given database brought up to the model tables. The
// shell opens the session's year with them; the year change makes the next year with them.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "session/Sesion.h"

namespace vorlan::plugins { class Archivodb; }

namespace vorlan::shell {

// Where a company-year file takes its company row, users and rights from.
struct OrigenBaseEmpresa {
    plugins::Archivodb& gestor;
    db::Database& modelos;   // the install folder's system database (model tables)
    db::Database& sistema;   // the shared system database (companies, users, rights)
    int largoCuenta = 0;     // the company's account length
};

// Creates an empty company-year file `archivo` when none exists (an existing file is neither
// replaced nor emptied) and opens it into `base` through the file manager with the database
// password `clave`, which is the file's access gate. `base` is set only once the file is open.
// False when it cannot be opened (the manager has shown why).
bool CrearBaseEmpresa(plugins::Archivodb& gestor, const std::filesystem::path& archivo, const std::string& clave,
                      db::Database& base);

// Gives the open company-year database `base` the company's own row of xCtbEmp (Codigo bound)
// and the users and rights tables (xCtbPas, xCtbPa1) of the system database, each table created
// from its model when missing and filled only while it is empty. Every table is tried; the
// texts of those that failed are returned (empty: complete).
std::vector<std::string> CompletarBaseEmpresa(const OrigenBaseEmpresa& origen, db::Database& base,
                                              const std::string& codigo);

// The level strings and lengths kept in the company row of a company-year database. Throws
// std::runtime_error when the table has no row, std::invalid_argument on levels that are not
// digits.
NivelesEmpresa LeerNivelesBase(db::Database& base);

// Told (done, total) as the month tables of a year are brought up to their models.
using AvanceMeses = std::function<void(int hecho, int total)>;

// Brings the company-year database `empresa` of the year `ano` up to the schema of the model and
// template tables of `modelos`, with the periods up to `mes`: every missing table created, the
// empty ones seeded, the reserved group row "VR999999", the month tables up to `mes`; existing
// tables keep their rows, gain the model's missing columns, drop the indexes the model no
// longer has that add no access path and make again, as the model has it, an index of the
// model's name on other columns (one transaction per table, a failure reported and the table
// left as it was). `avance`, when given, is told (done, total) after each month table of the
// year. A second run changes nothing. Touches no session. Throws on a failure that stops the run.
void VerificarEstructuraBase(plugins::Archivodb& gestor, db::Database& modelos, db::Database& empresa,
                             const NivelesEmpresa& niveles, std::string_view ano, std::string_view mes,
                             const AvanceMeses& avance = {});

} // namespace vorlan::shell
