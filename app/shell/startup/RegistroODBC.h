#pragma once
// Registration of a company-year database as a user data source of the ODBC driver manager
// (unixODBC), with the SQLite ODBC driver.
#include <filesystem>
#include <string>

namespace vorlan::shell {

inline constexpr const char* kDriverSQLiteODBC = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// The user's data-source file: $ODBCINI when set, else ~/.odbc.ini.
std::filesystem::path ArchivoOdbcIni();

// Writes (or replaces) the section [nombreFuente] of the data-source file with the driver,
// the description and the database file. The file is written under a temporary name and then
// swapped in. True when written; a failure shows "Número de error: " with the description.
bool RegistrarODBC(const std::string& descripcion, const std::string& nombreFuente,
                   const std::filesystem::path& baseDatos, const std::filesystem::path& odbcIni = ArchivoOdbcIni(),
                   const std::string& driver = kDriverSQLiteODBC);

} // namespace vorlan::shell
