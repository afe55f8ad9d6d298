#pragma once
// The cost-centre lines of the books built from a period's journal lines. A line that carries a
// cost centre is shown once more on the cost centre's own account (the cost centre is an account
// code of the chart), and, in the journal, balanced by a counter line on the transfer account.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/currency.h"
#include "db/database.h"

namespace vorlan::common {

// The transfer account: "7911101" followed by five blanks, cut to the account length (an account
// length above twelve keeps all twelve characters).
std::string CuentaTransferencia(int longCta);

// Appends to the journal-line table `tabla` of `base`, for every row whose Centro_de_Costo is not
// blank, a copy on the cost-centre account: Cuenta := Centro_de_Costo, Centro_de_Costo := as many
// blanks as the account length, Orden := 4, amounts and sides as posted. With `contrapartida`, a
// counter line on the transfer account follows each copy, on the opposite side: after a debit
// (Debe above 0) a credit of the same amounts in the three currencies, Orden 4; after a credit
// (Haber above 0) a debit, Orden 3 and MesPro 'XX'; a line with neither keeps the cost-centre
// account and its amounts. Only rows present before the call are read. The table needs the
// journal-line columns; the caller runs the call inside its own transaction. Answers the count
// of lines carried to a cost centre. `esquema` names the database of `base` that holds the table:
// "main", or the alias of a file attached to it.
std::int64_t AgregarLineasCentroCosto(db::Database& base, const std::string& tabla, int longCta, bool contrapartida,
                                      std::string_view esquema = "main");

// Posting a line that carries a cost centre also adds its amount, on its own side, to the account
// rows of the cost centre's levels and, on the other side, to those of the transfer account's
// levels: a pair the journal does not hold. QuitarParCentroCosto takes that pair out of the account
// rows (Tipo '01') of `tabla` in `destino`, a copy of the year `ano`'s balance rows (foreign
// amounts with `extranjera`), reading the year's journal tables ("Tr01" … "Tr14" + year) of
// `empresa`; the levels are those of `niveles` ("21112"). A book that lists the cost-centre lines
// under the cost centre keeps the pair on the row of the cost centre's own code, and one that also
// lists their counter lines keeps it on the transfer account's own code too: only the levels above
// lose it. Only the periods 1 to `hasta` are read and mended (the later columns keep the pair). The
// caller runs it inside its transaction on `destino`; `esquema` names the database of `destino`
// that holds the table ("main", or the alias of a file attached to it, which may make `destino`
// the company's connection itself).
enum class ParConservado { Ninguno, Centros, CentrosYTransferencia };
// The pair itself, read from the same journal tables: for each period 1 to `hasta` (element
// p - 1), the debit and the credit it adds to each account row, by the row's code trimmed.
using ParPeriodo = std::map<std::string, std::pair<db::Currency, db::Currency>>;
std::vector<ParPeriodo> ParCentroCosto(db::Database& empresa, const std::string& ano, bool extranjera, int longCta,
                                       const std::string& niveles, int hasta,
                                       ParConservado conservado = ParConservado::Ninguno);

// The company file keeps, for each journal table of the year, the sums of its cost-centre lines
// by cost centre ("SumasCentroCosto"): the pair is then read from those few rows instead of the
// lines. MantenerParCentroCosto starts keeping them for every journal table of `ano` that
// `empresa` holds and lacks them (one pass over its lines, once); a table whose sums are not
// kept is read line by line, so the pair is the same either way.
void MantenerParCentroCosto(db::Database& empresa, const std::string& ano);
bool ParCentroCostoMantenido(db::Database& empresa, const std::string& tablaDiario);
// The kept sums of the journal table `tablaDiario` worked out again from its lines (kept from now
// on when they were not): what a writer outside the program's rules left in them is repaired.
void RehacerParCentroCosto(db::Database& empresa, const std::string& tablaDiario);
void QuitarParCentroCosto(db::Database& empresa, const std::string& ano, bool extranjera, int longCta,
                          const std::string& niveles, db::Database& destino, const std::string& tabla, int hasta,
                          ParConservado conservado = ParConservado::Ninguno, std::string_view esquema = "main");

} // namespace vorlan::common
