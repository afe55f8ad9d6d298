#pragma once
// The petty-cash funds of an account: each debit line of the account in the year up to the
// processing period opens a fund, named by the line's period followed by its voucher key (FF);
// the credit lines of the account that carry that name spend from it.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/date.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::vouchers {

// One petty-cash fund of the year: the debit lines on a petty-cash account that share one fund
// key (the line's period followed by its voucher key) make one fund; the credit lines of that
// account that name the fund (FF) spend from it.
struct FondoFijo {
    std::string FF;
    db::Currency Monto;         // the sum of the opening debits
    std::string Moneda;         // "N" or "E"
    std::optional<db::Date> Fecha;
    std::string Detalle;
    std::string Mes;            // the period of the opening line
    db::Currency GastoMN, GastoME;   // the credits of the account that name the fund
    // The opening amount less the credits, in the fund's currency.
    db::Currency Saldo() const { return Monto - (Moneda == "N" ? GastoMN : GastoME); }
};

// The journal lines of the year from period 01 to the processing period as one set, for a WITH
// clause of a statement on the company database: "SELECT <columnas> FROM Tr01.. UNION ALL ...".
// Throws when the processing period is no period.
std::string LineasHastaElPeriodo(const shell::Sesion& s, const std::string& columnas);

// The funds of the year from period 01 to the processing period, in the order of FF, read by one
// statement over the journal-line tables of the session's company database. `cuenta` names the
// petty-cash account; with `prefijo` every account beginning with it. Throws on failure (a period
// without its table included).
std::vector<FondoFijo> FondosFijos(shell::Sesion& s, const std::string& cuenta, bool prefijo);

// The line editor's fund list of `cuenta`: one row per fund with the columns FF, balance
// ("#,##0.00"), Moneda, Fecha (DD/MM/YYYY), Detalle, Mes and the voucher key. Throws on failure.
std::vector<std::vector<QString>> ListaFondosFijos(shell::Sesion& s, const std::string& cuenta);

// The text of the row after the funds, for a line that takes none.
inline constexpr const char* kSinFondo = "(Ninguno)";

} // namespace vorlan::vouchers
