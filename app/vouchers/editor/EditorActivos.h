#pragma once
// The fixed assets a journal line names: the search list of every asset of the company, built
// in the work database. (The purchase data of an accepted line are written into its asset by the
// line command, in its transaction.)
#include <string>

namespace vorlan::shell { struct Sesion; }

namespace vorlan::vouchers {

// Rebuilds the work table `tabla` of the session's work database with every asset of the
// company: IdReg, Codigo, Cuenta, Tipo (the name of the asset type, "" when the code table has
// none), Numero, Nombre. The company database is attached by its path for the copy only.
// Throws on failure (a table that was not there to drop is none).
void LlenarTablaActivos(shell::Sesion& s, const std::string& tabla);

} // namespace vorlan::vouchers
