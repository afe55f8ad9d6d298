#pragma once
// The rescan of a data folder into the company list xCtbEmp of the system database, without a
// session or a password: the company registry window and the restore share it. The caller
// hands the opener of a company-year file (the main program's, which knows the password, or a
// plug-in's AbrirBaseDatos).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::common {

// Opens a company-year file for reading; throws as db::Database::open does.
using AbridorBaseEmpresa = std::function<vorlan::db::Database(const std::filesystem::path& archivo)>;

// The header fields that a registry row and a company-year header share, besides the code,
// the folder and the credentials.
std::vector<std::string> CamposCabeceraEmpresa();

// The files a rescan reads: "D" + one to thirteen characters + ".db", except "D" + eight
// characters.
bool EsBaseEmpresa(const std::string& nombre);

struct ResultadoExploracion {
    std::vector<std::string> registradas;   // codes added
    std::vector<std::string> actualizadas;  // codes refreshed
    std::vector<std::string> conservadas;   // registered codes the user chose to keep
    std::vector<std::string> ilegibles;     // "file: reason" of each file not read or not stored
};
using PreguntaSobrescribir =
    std::function<bool(const std::string& codigo, const std::string& nombre, const std::filesystem::path& archivo)>;

// What a caller asks of the rescan beyond the registry window's own rules.
struct OpcionesExploracion {
    bool vaciosSobrescriben = false;   // an empty header value is stored as the column's empty value
    bool conCredenciales = false;      // the header's User and Password are copied too
    // Runs on the system database after the rows, inside the scan's transaction (the encryption
    // of copied portal passwords); a throw undoes the whole scan.
    std::function<void(vorlan::db::Database& sistema)> completar;
};

// The company of every company-year database of `carpeta` is registered, or its registry row
// refreshed with the header's fields and the folder as Path; each row in its own transaction. The
// databases of the company shown (codigoMostrado) are passed over. Portal credentials are never
// taken from a file found: a new row starts without them, a registered row keeps its own. Before
// a registered company's row is overwritten, preguntar(code, registered name, file) is asked once
// per company (none: overwrite); false keeps the row as it is. A file that does not open, has no
// code or whose row the list refuses is listed in `ilegibles` and the scan goes on. The rows are
// written in one transaction, each row under a savepoint of its own.
ResultadoExploracion LoadFilesVorlan(const std::filesystem::path& carpeta, vorlan::db::Database& sistema,
                                     const std::string& codigoMostrado, const AbridorBaseEmpresa& abrir,
                                     const PreguntaSobrescribir& preguntar, const OpcionesExploracion& opciones = {});

// The report of a rescan for the user; empty when every file found was read and stored.
std::string InformeExploracion(const ResultadoExploracion& r);

} // namespace vorlan::common
