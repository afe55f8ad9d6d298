#pragma once
// The account analysis held against the journal itself: every figure of the analysis table is
// worked out again from plain reads of the journal lines and the chart, without the balance
// tables and without the analysis's own code:
// - the total rows: an account's balance before the first period and its debits and credits of
//   the periods are the journal lines on it and on the accounts below it (by auxiliary too, on a
//   current account), with the cost-centre pair that posting adds beside a line that carries a
//   cost centre (common::ParCentroCosto, the pair the books take out);
// - the lines, on an account that shows them (Analisis on): the journal lines of the periods on
//   the account or on it as cost centre, each once, with their debit and credit, the auxiliary
//   on a current account, no more and no fewer;
// - the running balances: each line's balance of the account and of the auxiliary is the opening
//   plus every line of the account (of the auxiliary) shown up to it, in display order.
// The suite and the benchmark both hold the preparation against it.
#include <string>
#include <vector>

#include "saldos/AnalisisCuenta.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::test {

// The differences between the analysis table `analisis` (of the session's work database, as
// AnalisisCuenta prepared it for `o`) and the journal's lines; empty when every figure agrees.
// Each difference names the account, the auxiliary and the row (by its number in display order).
std::vector<std::string> DiferenciasConElDiario(shell::Sesion& s, const std::string& analisis,
                                                const app::OpcionesAnalisis& o);

} // namespace vorlan::test
