#pragma once
// Verification and upgrade of a company-year database to the schema of the model tables.
#include "database/CreacionBase.h"
#include "session/Sesion.h"

namespace vorlan::shell {

// Brings the company-year database `empresa` up to the schema whose model and template tables
// are in `modelos` (the install folder's system database): refreshes the table names of the
// session's year and period, reads the level strings and the tax-portal credentials, creates
// every missing table, seeds the empty ones, adds the reserved group row "VR999999", makes the
// month tables up to MesProceso, reads the month lock into MesBloqueado and switches the
// rights-bound commands on (Enlaces::ConfigurarMenus). Each seed runs in a transaction of its
// own; a failed seed is reported and undone, and the table it was meant for stays created.
// An existing table (every month table of the year included) keeps its rows and gains the model
// columns it lacks, at their defaults, and drops the indexes the model no longer has that add no
// access path, and makes again, as the model has it, an index of the model's name on other columns
// (a month's journal made before its account index grew gets today's, once, the bar of `avance`
// moving from month to month); one transaction per table, a failure reported and the table left
// as it was. A second run changes nothing. When `empresa` is not open only the table names and the status
// panel are refreshed. The tables themselves are made by VerificarEstructuraBase (CreacionBase.h),
// which needs no session.
void VerificarEstructura(Sesion& s, db::Database& modelos, db::Database& empresa, const AvanceMeses& avance = {});

} // namespace vorlan::shell
