#pragma once
// The statement of results, without a window: one work-table row per account of the statement
// groups 7 (income, below 79), 6 (expenses, below 69 or with class 69) and 8, with the account's
// net movement (debit minus credit) of every period from January up to the one before the
// processing period.
#include <cstdint>
#include <string>

namespace vorlan::db { class Database; }

namespace vorlan::plugins::resultados {

struct OpcionesResultados {
    std::string ano;          // "2024": the tables Pl, Sa and Ex of the year
    int mesProceso = 0;       // 1 opening ... 14 closing
    bool extranjera = false;  // the foreign-currency balance table
    int nivel = 0;            // 0: every level; else the accounts of that length and the shorter posting ones
    bool cta69 = false;       // class 69 among the expenses
};

// Empties `tablaGeneral` of the work database (structure of xCtbGeneral) and fills it from the
// company-year database, in one transaction: a failure leaves the table as it was. Returns
// the rows written.
std::int64_t ConstruirEstadoResultados(db::Database& empresa, db::Database& trabajo, const std::string& tablaGeneral,
                                       const OpcionesResultados& o);

} // namespace vorlan::plugins::resultados
