#pragma once
// The lines of the balance-sheet worksheet: the balance of every account of the balance-sheet
// classes and of the result-determination range (`TablaLineas`), and the rows of the sheet in
// display order with their outline level (`TablaHoja`), both in the work database. The company
// database is only read.
//
// The sheet: "ACTIVO" once, each asset class (heading, accounts, "Total " + class), "Total
// Activo"; "PASIVO" once, each liability class, then "PATRIMONIO" with the equity class, the
// result-determination accounts and the result row "89" "RESULTADO DEL EJERCICIO", then "Total
// Pasivo y Patrimonio". Headings carry the totals of what they head. Assets keep the sign of
// their balance (debit minus credit); every other row shows the opposite sign.
#include <cstdint>
#include <optional>
#include <string>

#include "db/currency.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

class HojaBalance {
public:
    explicit HojaBalance(shell::Sesion& s) : s_(s) {}

    // The two work tables (made by the window from the models xCtbGeneral and xCtbBalanceT).
    std::string TablaLineas;
    std::string TablaHoja;

    // The balance of one row of the account balances: account, auxiliary and cost centre as the
    // row's key has them; `moneda` 0 the national-currency table, any other the foreign one;
    // periods from `desde` (default 1) to `hasta` (default the processing period). No row: 0.
    db::Currency ViewSaldo(const std::string& cuenta, const std::string& auxiliar, const std::string& centroCosto,
                           long moneda, std::optional<int> desde = std::nullopt,
                           std::optional<int> hasta = std::nullopt) const;

    // Rebuilds both tables; the number of rows of the sheet. A database error throws; the
    // lines are written in one transaction, the sheet in another.
    std::int64_t GenerarHojaBalance();

private:
    shell::Sesion& s_;
};

} // namespace vorlan::queries
