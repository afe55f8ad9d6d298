#pragma once
// The user's messages of the engine's failures, in Spanish.
#include <string>

namespace vorlan::db {

// The user's message of an engine failure: the condition in Spanish (locked, busy, read-only, disk
// full, damaged, missing table or field, duplicate key, other constraint), then the engine's own
// text as a detail on a line of its own ("Detalle: ..."). A message of this program's own (the
// amount checks of the SQL functions) stands as it is. A lock conflict is its condition alone.
std::string engineMessage(int sqliteExtendedCode, const std::string& message);
// The first line of a message: the condition without its detail.
std::string mainLine(const std::string& message);

} // namespace vorlan::db
