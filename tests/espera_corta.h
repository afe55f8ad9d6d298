#pragma once
// The lock tests: a database file reopened with a short lock wait, so that a lock another
// connection holds is met at once instead of after the engine's usual wait.
#include <string>

#include "db/database.h"

namespace vorlan::test {

// Reopens the file of `base` with a lock wait of `ms` milliseconds and the given password; answers
// the options, for the second connection that holds the lock.
inline db::Database::Options ReabrirConEsperaCorta(db::Database& base, const std::string& clave, int ms = 20) {
    db::Database::Options o;
    o.busyTimeoutMs = ms;
    o.password = clave;
    const auto archivo = base.path();
    base.close();
    base = db::Database::open(archivo, o);
    return o;
}

} // namespace vorlan::test
