#pragma once
// The current-account summary as of the working date, prepared into eight work tables of the work
// database: receivables and payables, overdue and not yet due (tables 1 to 4); the uncashed bank
// cheques with one "SALDO A LA FECHA" row per cash and bank account (5, from the balances of 6);
// the monthly totals of the income-statement headings (8, from the rows of 7). No window:
// `ConsultaResumendeCtaCte` shows the reports.
//
// The company's tables are read through the company-year database attached to the work
// database; codes and dates enter the statements as bound values. `ConstruirResumen` runs the
// whole rebuild in one transaction of the work database: when a step fails, the tables of the
// previous rebuild are left as they were.
#include <array>
#include <functional>
#include <string>

#include "db/date.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

inline constexpr const char* kCategoriaCobrar = "000001";
inline constexpr const char* kCategoriaPagar = "000002";

// The eight work tables, named once per window (index 0 is table 1).
using TablasResumen = std::array<std::string, 8>;

// Eight free names; table 7 is made empty from the model "xCtbGeneral" of the system database.
// Throws when the model cannot be copied.
TablasResumen PrepararTablasResumen(shell::Sesion& s);

// What a rebuild reads besides the session.
struct OpcionesResumen {
    db::Date trabajo;           // the working date
    bool extranjera = false;    // "E&xtranjera" chosen (else "Naci&onal")
    int opcionCta69 = 0;        // the setting "Cta69": 0 leaves accounts from "69" out of the expenses
};

// The working date of the session ("DD-MM-YYYY"); std::invalid_argument when it is not a date.
db::Date FechaDeTrabajo(const shell::Sesion& s);

// One receivable or payable table: the documents of the current accounts of the category whose
// due date is before (vencido) or on and after the working date, with their balances to the
// working month, reshaped for the currency, without settled ones. A document without a foreign
// balance row counts a foreign balance of 0. Runs inside the caller's transaction with the company
// attached.
void GenerarDocumentosCtaCte(shell::Sesion& s, const std::string& categoria, bool vencido, const std::string& tabla,
                             const OpcionesResumen& o);
// Tables 5 and 6: the cheques (document "81") of the bank accounts not yet cashed, and the balance
// of every cash and bank account; an account leaves only when both of its balances are within
// 0.009 of zero.
void GenerarSaldosBancos(shell::Sesion& s, const std::string& r, const std::string& b, const OpcionesResumen& o);
// Tables 7 and 8: the two-digit accounts of the headings 7, 6 and 8 with credit minus debit of
// each month up to the working month, and their totals by heading.
void GenerarGraficoResultados(shell::Sesion& s, const std::string& t7, const std::string& t8, const OpcionesResumen& o);

// The whole rebuild, in one transaction; `avance` is told each step done (done, total). Throws
// on the first failure, with nothing changed.
void ConstruirResumen(shell::Sesion& s, const TablasResumen& t, const OpcionesResumen& o,
                      const std::function<void(int, int)>& avance = {});

} // namespace vorlan::queries
