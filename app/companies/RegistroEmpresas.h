#pragma once
// The company registry without windows: the level strings of the three level groups, the
// registry row of xCtbEmp in the system database, the company header copied into and out of
// the company-year databases, and the rescan of a data folder.
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/ExploracionEmpresas.h"
#include "database/ClavePortal.h"
#include "db/database.h"

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::app::empresas {

// The texts of the seven level boxes of a group, level 1 first.
using Niveles7 = std::array<std::string, 7>;

// What the record page of a company holds.
struct DatosEmpresa {
    std::string codigo;
    std::string nombre;
    std::string ruc;
    std::string directorio;
    Niveles7 nivel;    // account levels
    Niveles7 inivel;   // income budget levels
    Niveles7 enivel;   // expense budget levels
    bool enLinea = true;   // "Actualización en Linea": "&Si" (Tipo_Plan 0) or "&No" (1)
    bool enRER = false;
    std::string usuarioPortal;
    std::string clavePortal;   // in the clear: only the record page and the portal client see it
};

// The level string of a group: the box texts joined, every blank and every "0" removed.
std::string CadenaNiveles(const Niveles7& niveles);
// The code length of a group: the sum of the digits of its level string.
int LongitudNiveles(const Niveles7& niveles);

// The group checks of the level boxes.
enum class ChequeoNiveles {
    Valido,
    Vacio,   // no level used: the first box becomes "2" and the check passes
    Largo,   // the code is longer than 12
};
ChequeoNiveles ChequearNiveles(const Niveles7& niveles);
inline constexpr int kLongitudMaxima = 12;

// The account levels as they are stored: the used levels first, in their order, so that a
// level of 0 between two used ones leaves no gap; a "0" becomes a blank. The income and
// expense levels are stored as typed.
Niveles7 NivelesCuentaGuardados(const Niveles7& niveles);
// The stored level text of a group: the seven values joined in order ("2112   ").
std::string TextoNiveles(const Niveles7& niveles);

// A folder's company-year databases of a code: "D" + code + two characters + ".db", the code
// matched literally (letter case ignored), in name order.
std::vector<std::filesystem::path> BasesDeEmpresa(const std::filesystem::path& carpeta, const std::string& codigo);

// What a save writes besides the boxes.
struct Auditoria {
    std::string usuario;   // UsuarioActual
    std::string version;   // "major.minor.revision" of the program
};

// Writes the registry row of a new company (nueva) or a change, in one transaction. A change
// keeps the code, Fecha and Usuario; a new row gets no Actualizacion or Usuario_mod. The portal
// password is stored encrypted. Throws db::DbError; nothing is written then.
void GrabarRegistroEmpresa(db::Database& sistema, const DatosEmpresa& d, bool nueva, const Auditoria& a,
                           const shell::LlaveInstalacion& llave);

// Deletes the registry rows of the codes, or every row when codigos is empty and todas is set,
// in one transaction. The number of rows deleted.
std::int64_t EliminarRegistroEmpresas(db::Database& sistema, const std::vector<std::string>& codigos, bool todas = false);

// Reads the registry row of a code into d (the password decrypted); false when there is none.
bool LeerRegistroEmpresa(db::Database& sistema, const std::string& codigo, DatosEmpresa& d,
                         const shell::LlaveInstalacion& llave);

// Fills the header fields of d (name, RUC, the three level groups, RER, portal user and
// password) from the first company-year database of d.codigo in the folder. A field the header
// lacks or holds no value for leaves its box as it was. False when no database was read.
bool CargarCabeceraDesdeBase(const std::filesystem::path& carpeta, DatosEmpresa& d, plugins::Archivodb& gestor,
                             const std::string& claveBase, const shell::LlaveInstalacion& llave);

// Writes Nombre, RUC, Tipo_Plan, EnRER, User and Password (encrypted) of d into the header row of
// every company-year database of d.codigo in d.directorio; each database in its own transaction.
// The levels there are never rewritten. Returns the files that could not be written.
std::vector<std::string> ActualizarCabeceraEnBases(const DatosEmpresa& d, plugins::Archivodb& gestor,
                                                   const std::string& claveBase, const shell::LlaveInstalacion& llave);

// The rescan of a data folder (common::LoadFilesVorlan), the company-year files opened read-only
// with the database password claveBase.
using common::InformeExploracion;
using common::PreguntaSobrescribir;
using common::ResultadoExploracion;
ResultadoExploracion LoadFilesVorlan(const std::filesystem::path& carpeta, db::Database& sistema,
                                     const std::string& codigoMostrado, const std::string& claveBase,
                                     const PreguntaSobrescribir& preguntar);

} // namespace vorlan::app::empresas
