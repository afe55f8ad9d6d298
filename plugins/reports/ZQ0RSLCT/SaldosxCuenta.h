#pragma once
// The monthly movements by account, apart from any window: one row per account of the chosen
// level with the movement (debit minus credit) of the opening period and of each month, from the
// year's balances kept by account.
#include <string>
#include <vector>

#include "db/database.h"

namespace vorlan::plugins::saldoscuenta {

// The thirteen amount columns of the work table, from the opening period to December.
extern const std::vector<std::string> kColumnas;

// The level entries: "Todos los Dígitos", then the cumulative code length of each level of
// `niveles`, right-aligned in two characters, and " Dígitos".
std::vector<std::string> EntradasNiveles(const std::string& niveles);
// The length an entry stands for (its first three characters); 0 for "Todos los Dígitos".
int LongitudDeEntrada(const std::string& entrada);

// Makes the work table `tabla` (Cuenta, Nombre and the thirteen amounts, the column types of the
// model "xCtbGeneral" of the system database) in the work database.
void CrearTablaSaldos(db::Database& sistema, db::Database& trabajo, const std::string& tabla);

// Empties the work table and writes one row per balance row kept by account (national or
// foreign) of the accounts of the chart: of length `longitud`, and the analysis accounts shorter
// than it; every account when `longitud` is 0. One transaction; answers the rows written.
std::int64_t GenerarSaldosxCuenta(db::Database& empresa, db::Database& trabajo, const std::string& tabla,
                                  const std::string& anio, bool nacional, int longitud);

} // namespace vorlan::plugins::saldoscuenta
