#pragma once
// The grouping comparison without a window: the journal lines of every income or cost account
// in a date range whose grouping code is not the empty text, totalled per account and grouping
// code into the comparison table, with the code cut to the chosen level.
#include "AgrupacionxCta.h"

namespace vorlan::plugins::comparativo {

// `d.lineas` is the line table (model xCtbTra), `d.resumen` the comparison table (xCtbGeneral,
// alias xCtb); `o.nivel` the characters of the grouping code kept in CC. One row per account
// and grouping code: SubGrupo 1 for income ("A"), 2 otherwise; Saldo1 credits minus debits in
// the chosen currency, so a reversed balance keeps its sign; Nombre the account's name. One
// transaction: a failure leaves the work tables as they were and reaches the caller.
agrupacion::Preparacion GenerarComparativodeAgrupacion(const agrupacion::DatosAgrupacion& d,
                                                       const agrupacion::OpcionesAgrupacion& o);

} // namespace vorlan::plugins::comparativo
