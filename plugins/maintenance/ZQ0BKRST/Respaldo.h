#pragma once
// The backup and restore of company-year databases without a window: the list of a company's
// years, the archive names, the compaction before a backup, the backup into a zip archive, the
// extraction of an archive into a temporary folder with the check of every member, the tick
// list's work table, and the restore of the chosen files (copied, or converted from an earlier
// version) into the data folder. No password is read or kept here: files are opened through the
// opener the main program hands over.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "anteriores/OrigenAnterior.h"
#include "db/database.h"

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::plugins::bkrst {

// Opens a company-year file; throws as db::Database::open does. Empty: opened without password.
using Abridor = std::function<vorlan::db::Database(const std::filesystem::path&)>;

// Progress of a step, as the zip library's action codes: 12 a file being copied with its
// percentage, 13 the archive written with its size in bytes (in `porcentaje`'s place `tamano`),
// 14 a member being extracted. Every member may be empty.
struct Avance {
    std::function<void(int accion, const std::string& archivo, int porcentaje, std::uint64_t tamano)> informar;
};

inline constexpr const char* kTodosLosAnos = "Todos los Años de la Empresa";

// The backup list of a folder: kTodosLosAnos first, then "Año: 20" + yy + "   => " + file name
// for each "D" + patron + ".db" of the folder ("?" stands for any character), in name order.
std::vector<std::string> CargarAnosEmpresa(const std::filesystem::path& carpeta, const std::string& patron);
// The file name of an item of that list (the text after "=> "); empty for the first item.
std::string ArchivoDeItem(const std::string& item);

// Archive names: "BD" (every company) or "BC" (every year of one company) + DDMMAAAA + ".Zip";
// one year: the database's name without its extension + ".Zip".
enum class Alcance { Todas, Empresa, Anio };
std::string ArchivoBackup(Alcance alcance, int dia, int mes, int anio, const std::string& archivoBase = {});

// Compacts each listed file of the folder in place, opened through `abrir`. Returns "file:
// reason" for each file that was not compacted (in use, not a database ...); those files are
// left as they were.
std::vector<std::string> CompactarBasesListadas(const std::filesystem::path& carpeta,
                                                const std::vector<std::string>& archivos, const Abridor& abrir);

struct ResultadoBackup {
    int archivos = 0;           // databases in the archive
    std::uint64_t tamano = 0;   // bytes of the archive
    std::string error;          // empty on success; then no archive was written or replaced
};
// Writes `archivoZip` holding a consistent copy (VACUUM INTO) of each listed database of the
// folder under its own name. The copies are made in a temporary folder, which is removed; the
// archive is written under a temporary name, its checksums read back, then renamed into place.
ResultadoBackup GenerarBackup(const std::filesystem::path& carpeta, const std::vector<std::string>& archivos,
                              const std::filesystem::path& archivoZip, const Abridor& abrir, const Avance& avance = {});

// A new folder for an archive's members, removed with everything in it when the object ends.
class CarpetaTemporal {
public:
    CarpetaTemporal();   // throws std::runtime_error when no folder can be made
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    const std::filesystem::path& ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

// A member found in an archive that can be restored.
struct Miembro {
    std::string archivo;     // its name in the temporary folder
    bool anterior = false;   // a database of an earlier version ("C", "E", "M" + code + yy + ".mdb")
};
struct ResultadoExtraccion {
    std::vector<Miembro> miembros;        // company databases that open, are sound and hold xCtbEmp
    std::vector<std::string> rechazados;  // "member: reason"; their files are removed
    std::string error;                    // the archive could not be read (or is past a bound)
};
// Extracts `archivoZip` into the folder `carpeta` (new and empty) within the zip layer's
// bounds, then keeps only the company databases: "D" + code + yy + ".db" that opens, passes
// the integrity check and holds xCtbEmp, or an earlier version's file that the Jet reader
// opens and that holds xCtbEmp. Every other member is removed and named.
// `anterior` opens an earlier version's file (the Jet reader).
ResultadoExtraccion ExtraerArchivoTemporal(const std::filesystem::path& archivoZip,
                                           const std::filesystem::path& carpeta, const Abridor& abrir,
                                           const vorlan::conversion::AbridorOrigen& anterior = vorlan::conversion::abrirBaseJet);

// Fills the tick list's work table `tabla` of the work database (emptied first, one
// transaction) with one row per member: Archivo, Empresa, the last period with journal lines
// (Mes, Registros) and the file's date (Fecha).
void LoadFilesTemporal(const std::filesystem::path& carpeta, const std::vector<Miembro>& miembros,
                       vorlan::db::Database& trabajo, const std::string& tabla, const Abridor& abrir,
                       const vorlan::conversion::AbridorOrigen& anterior = vorlan::conversion::abrirBaseJet);
// The Archivo of the rows whose Marcar is 1, in table order.
std::vector<std::string> ArchivosElegidos(vorlan::db::Database& trabajo, const std::string& tabla);

// Within a catch block: the reason of the failure being handled, in Spanish. A file another
// connection holds is "en uso", any other engine failure is named by its number (the engine's own
// text is English); the program's own exceptions carry their text.
std::string MotivoDeFalla();

struct ResultadoRestauracion {
    std::vector<std::string> restaurados;     // file names now in the data folder
    std::vector<std::string> noRestaurados;   // "file: reason"; the data folder's file is as it was
    int enUso = 0;                            // of those, the files whose target another connection holds
};
// Restores each chosen member of the temporary folder `origen` into `destino`. A current
// database is copied under a temporary name beside its target, checked, then renamed over it;
// an earlier version's file is converted (when `convertir`, else left out and named) by the one
// converter with the restore's kind table into a new "D" file, checked and put in place the
// same way. A target file that another connection holds is left and named, and so is one of
// `abiertas`, the files the program itself has open (the company it works on): replaced under an
// open connection, the program would go on writing into the file it had. `sistema` is the system
// database (the models).
ResultadoRestauracion RestaurarArchivosCarpeta(const std::filesystem::path& origen,
                                               const std::filesystem::path& destino,
                                               const std::vector<Miembro>& elegidos, bool convertir,
                                               vorlan::db::Database& sistema, const Abridor& abrir,
                                               const Avance& avance = {},
                                               const vorlan::conversion::AbridorOrigen& anterior = vorlan::conversion::abrirBaseJet,
                                               const std::vector<std::filesystem::path>& abiertas = {});

// The name a member takes in the data folder: a current file keeps its name, an earlier one
// becomes "D" + the rest of its name with ".db" in place of ".mdb".
std::string NombreRestaurado(const Miembro& m);

} // namespace vorlan::plugins::bkrst
