#pragma once
// Physical names of the tables and files of a company-year database.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "session/Sesion.h"

namespace vorlan::shell {

// Index of each table in ArchivosEmpresa.
namespace tabla {
inline constexpr int Pl = 0;         // chart of accounts
inline constexpr int MPl = 1;        // destination lines
inline constexpr int Pr = 2;         // budget items of expense
inline constexpr int El = 3;         // budget items of income
inline constexpr int Do = 4;         // document types
inline constexpr int Ca = 5;         // exchange rates (no year)
inline constexpr int Di = 6;         // rows by year (no year)
inline constexpr int MEstFin = 7;    // statement design lines
inline constexpr int Au = 8;         // auxiliaries
inline constexpr int M2Au = 9;       // auxiliary categories
inline constexpr int Vo = 10;        // voucher types
inline constexpr int Sa = 11;        // account balances MN
inline constexpr int Ex = 12;        // account balances ME
inline constexpr int Gr = 13;        // prefix-coded code tables (no year)
inline constexpr int MEstFin2 = 14;  // statement design lines (same table as 7)
inline constexpr int Ba = 15;        // banks
inline constexpr int Ac = 16;        // fixed assets
inline constexpr int MVo = 17;       // entry lines of each voucher type
inline constexpr int SN = 18;        // document balances MN
inline constexpr int SE = 19;        // document balances ME
inline constexpr int Ag = 20;        // groupings
inline constexpr int AN = 21;        // fixed-asset balances MN
inline constexpr int AE = 22;        // fixed-asset balances ME
} // namespace tabla

struct NombresTablas {
    std::array<std::string, kArchivosEmpresa> archivos;
    std::string trMes;    // "Tr" + period + year
    std::string mTrMes;   // "MTr" + period + year
};

// The table names of a year ("2024") and period ("01" to "14"). Throws std::invalid_argument
// when the year is not four digits or the period not "01" to "14": these names go into SQL.
NombresTablas nombresTablas(std::string_view ano, std::string_view mes);

// Sets ArchivosEmpresa, ArchivoTrMes and ArchivoMTrMes from AnoProceso and MesProceso.
void InitTableNames(Sesion& s);

// The last two digits of a four-digit year ("2024" -> "24"); invalid_argument otherwise.
std::string anoDosDigitos(std::string_view ano);

// A company code usable in a file name: not empty after trimming, no folder separator, no
// control character, not starting with ".". Returns the code unchanged; invalid_argument otherwise.
const std::string& validarCodigoArchivo(const std::string& codigo);

// "D" + code + yy + ".db".
std::string nombreBaseEmpresa(const std::string& codigo, std::string_view ano2);
// "Dmm" + code + yy + ".db".
std::string nombreBaseTrabajo(const std::string& codigo, std::string_view ano2);
// The work database folder of a root folder: root/Temp.
std::filesystem::path carpetaTemporal(const std::filesystem::path& raiz);

// The company-year database of the session: CarpetaDatos / "D" + code + yy + ".db".
std::filesystem::path rutaBaseEmpresa(const Sesion& s);
// The work database of the session: UnidadPrograma/Temp/"Dmm" + code + yy + ".db".
std::filesystem::path rutaBaseTrabajo(const Sesion& s);

} // namespace vorlan::shell
