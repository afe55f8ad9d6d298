#pragma once
// The account analysis built by plain statements: the balance rows, then every line of the
// periods met with its balance row and sorted by the engine in one statement, then the running
// balances written over the sorted rows. Slow on a large year, but each step is a statement that
// says what it means: the suite and the benchmark check the preparation of AnalisisCuenta against
// it, row for row.
#include <cstdint>
#include <optional>
#include <string>

#include "saldos/AnalisisCuenta.h"

namespace vorlan::test {

// Fills the work tables `saldos` and `analisis` of the session's work database (dropped first
// when they exist) as AnalisisCuenta::Preparar fills its own; the same answer and errors.
std::optional<std::int64_t> PrepararReferencia(shell::Sesion& s, const std::string& saldos, const std::string& analisis,
                                               const app::OpcionesAnalisis& o);

} // namespace vorlan::test
