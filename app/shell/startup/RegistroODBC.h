#pragma once
// Registration of a company-year database as a user data source of the ODBC driver manager
// (unixODBC), with the SQLite ODBC driver.
#include <filesystem>
#include <string>

namespace vorlan::shell {

// The user's data-source file: $ODBCINI when set, else ~/.odbc.ini.
std::filesystem::path ArchivoOdbcIni();
// The driver manager's list of installed drivers: $ODBCSYSINI/odbcinst.ini when set, else
// /etc/odbcinst.ini.
std::filesystem::path ArchivoOdbcInst();
// The name under which the SQLite 3 ODBC driver is registered with the driver manager (the
// section whose driver library is the SQLite 3 one); empty when it is not installed.
std::string DriverSQLiteODBC(const std::filesystem::path& odbcInst = ArchivoOdbcInst());

// Writes (or replaces) the section [nombreFuente] of the data-source file with the driver,
// the description and the database file. The file is written under a temporary name and then
// swapped in. True when written; a failure (no driver registered included) shows "Número de
// error: " with the description.
bool RegistrarODBC(const std::string& descripcion, const std::string& nombreFuente,
                   const std::filesystem::path& baseDatos, const std::filesystem::path& odbcIni = ArchivoOdbcIni(),
                   const std::string& driver = DriverSQLiteODBC());

} // namespace vorlan::shell
