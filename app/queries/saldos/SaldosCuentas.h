#pragma once
// The stored period balances by account and by auxiliary that the balance query windows show,
// and the period sums of the rows the user selects there. Read-only; every code is a bound value.
//
// P is the processing period (1 the opening ... 14 the closing): a grid row carries the net
// movement (debit minus credit) of each of the 14 periods and "Actual", their sum over periods
// 1 to P; the sums cover periods 1 to P.
#include <array>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/database.h"
#include "grid/XArrayDB.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

// Which balance rows a window lists: the accounts (kind "01") or the auxiliaries of one account
// (kind "02").
enum class VistaSaldos { Cuentas, Auxiliares };

// The grid's columns: code, name, the 14 periods by name, "Actual".
inline constexpr int kColumnasSaldos = 17;

// The rows of the grid, ordered by code. `cuenta`: the account whose auxiliaries are listed
// (Auxiliares only). extranjera: the foreign-currency table "Ex" instead of "Sa".
std::vector<grid::XArrayDB::Fila> FilasSaldos(shell::Sesion& s, VistaSaldos vista, bool extranjera,
                                              const std::string& cuenta = {});

// The accounts that carry balances by auxiliary (national table): code, name, category.
std::vector<grid::XArrayDB::Fila> CuentasConAuxiliares(shell::Sesion& s);

struct SumasSaldos {
    int periodos = 0;                                 // P: rows 0 to P - 1 hold values
    std::array<db::Currency, 14> debe{}, haber{}, saldo{};   // saldo: running balance up to the period
    db::Currency totalDebe, totalHaber, totalSaldo;
};

// The period sums of the balance rows of the given codes (accounts, or auxiliaries of `cuenta`):
// each period's debit and credit added over the rows, the running balance and the totals. No
// code, or codes without rows, give zeros.
SumasSaldos SumarSaldos(shell::Sesion& s, VistaSaldos vista, bool extranjera, const std::vector<std::string>& codigos,
                        const std::string& cuenta = {});

// P, the processing period as a number 1..14; throws std::invalid_argument otherwise.
int PeriodoProceso(const shell::Sesion& s);

} // namespace vorlan::app
