#pragma once
// The work database of a company and year, the size check after opening a company-year
// database, and the compaction of a company-year database file.
#include <cstdint>
#include <filesystem>
#include <string>

#include "session/Sesion.h"

namespace vorlan::shell {

// Size above which the size check warns (bytes).
inline constexpr std::uintmax_t kTamanoMaximoBase = 1940000000;

// Opens the work database UnidadPrograma/Temp/NombreBaseTrabajo into BaseTrabajo and reopens
// connection 3 on it. True when the file had to be created.
bool AbrirBaseTemporal(Sesion& s);

// Deletes the company-year's stale work file when no work database is open. Never fails.
void BorrarBaseTemporal(Sesion& s);

// After a company-year database was opened: removes a stale work file, warns about the size,
// registers the data source (Enlaces::RegistrarODBC, when set), reopens connection 1 on the
// company-year file and opens the work database. Returns the success of connection 1.
bool VerificarTamanoBase(Sesion& s);

// Compacts carpeta/nombreBase + ".db" (the caller closed BaseEmpresa and connection 1). The
// file is compacted in place in one transaction: a failure leaves it exactly as it was, and the
// company is never left without its file. A file in use elsewhere or not a database fails
// silently; any other failure is shown in a box titled "Error". True when compacted.
bool CompactarBase(Sesion& s, const std::filesystem::path& carpeta, const std::string& nombreBase);

// The file left by an interrupted compaction of an earlier version: nombreBase + "N.db".
std::filesystem::path rutaCopiaCompactada(const std::filesystem::path& carpeta, const std::string& nombreBase);

} // namespace vorlan::shell
