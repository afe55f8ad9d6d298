#pragma once
// Opening of the system database and of the company-year databases.
#include <filesystem>
#include <string>

#include "session/Sesion.h"

namespace vorlan::shell {

// Loads the row of the company table whose Codigo is CodigoEmpresa from `sistema` into the
// session (name, RUC caption, data folder, plan kind, level strings and lengths) and shows it in
// the status bar. Rights-bound commands are switched off until the next verification. Throws
// std::runtime_error when the company has no row or a null Niveles (the caller reports it).
void CargarEmpresa(Sesion& s, db::Database& sistema);

// Opens the company-year database carpeta/"D" + codigo + ano2 + ".db" into BaseEmpresa,
// creating the folder and the file when missing, and makes sure it holds the company's own
// xCtbEmp row and the users and rights of BaseSistema. True when BaseEmpresa holds the file.
// An empty code or year, or a failed open, ends the session (Enlaces::TerminarSesion) and
// returns false; with `terminarSiFalla` false it only returns false, the program going on. The
// new connection replaces BaseEmpresa only once it is open.
bool AbrirBaseEmpresa(Sesion& s, const std::filesystem::path& carpeta, const std::string& codigo,
                      const std::string& ano2, bool terminarSiFalla = true);

// The session left without a company (its file could not be opened again): no company code or
// name, the menus and the status bar of the main window as they are before one is chosen, so that
// one can be.
void QuedarSinEmpresa(Sesion& s);

// Prepares the system database below another root folder: creates the folder tree and an empty
// system database (password ClaveBaseNueva) when missing, and copies the company table, the
// session table, the users and the rights into its empty tables. True when the database was
// opened and filled. BaseEmpresa and BaseSistema are not touched.
bool AbrirBaseSistema(Sesion& s, const std::filesystem::path& raiz);

} // namespace vorlan::shell
