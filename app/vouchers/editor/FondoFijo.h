#pragma once
// The petty-cash funds of an account: each debit line of the account in the year up to the
// processing period opens a fund, named by the line's period followed by its voucher key (FF);
// the credit lines of the account that carry that name spend from it.
#include <QString>
#include <array>
#include <string>
#include <vector>

namespace vorlan::shell { struct Sesion; }

namespace vorlan::vouchers {

// Builds the funds of `cuenta` in the two work tables of the session's work database (funds and
// credits, reading every journal-line table from period 01 to the processing period through the
// company database, attached by its path) and answers one row per fund, in the order of FF, with
// the columns FF, balance ("#,##0.00": the opening amount less every credit of the year that
// names the fund, in the fund's currency), Moneda, Fecha (DD/MM/YYYY), Detalle, Mes and the
// voucher key. Throws on failure.
std::vector<std::vector<QString>> ListaFondosFijos(shell::Sesion& s, const std::array<std::string, 2>& tablas,
                                                   const std::string& cuenta);

// The text of the row after the funds, for a line that takes none.
inline constexpr const char* kSinFondo = "(Ninguno)";

} // namespace vorlan::vouchers
