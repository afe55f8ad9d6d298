#pragma once
// The arithmetic of the predefined-voucher walk: the amount formula of a predefined line over
// the amounts of the lines before it, the voucher's differences and the day's exchange rates;
// the rule that skips a zero line; the side check; and the number of a linked voucher.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Posteo.h"
#include "db/currency.h"
#include "db/database.h"

namespace vorlan::vouchers {

// What a formula may name besides the letters of the lines before it.
struct ContextoFormula {
    std::vector<double> montos;          // MontosPredefinidos: the amount each line reached
    SumasVoucher sumas{};                // the voucher's sums (row 2: differences)
    std::string monedaEditor = "N";      // the editor's currency, for SUMMX
    std::optional<double> compra;        // buying and selling rate of the document date;
    std::optional<double> venta;         // nothing when the date has no rate
};

// The formula of line k with its names replaced by numbers: each letter of a line 0..k ("A" is
// line 0) standing as a name of its own, and the variables SUMMX, SUMMN, SUMME (absolute
// differences), TCC and TCV (the day's rates, left as they stand when the date has none). A
// letter inside a longer name ("IF", "TCC") is never touched.
std::string SustituirFormula(const std::string& formula, std::size_t k, const ContextoFormula& c);

// The value of a formula after the replacement, with IF answered as the voucher window does.
// Nothing when the evaluator fails or a name is left unanswered (a rate missing): the line is
// then shown in the editor instead of being posted.
std::optional<double> EvaluarFormula(const std::string& texto);

// A computed amount of 0 skips a line after the first in vouchers outside the purchase and
// sales types ("600" to "799").
bool SaltarLineaCero(const std::string& tipo, std::size_t k, double monto);

// True when the entered side contradicts the template's side ("D" debit, "H" credit).
bool PartidaContradice(const std::string& partida, db::Currency debe, db::Currency haber);
inline constexpr const char* kPartidaNoCorresponde = "La partida NO corresponde al predefinido. Revizar.";

// True when the line entered is not the one the template proposed: on the other side, or, on a
// fixed account (`codCuenta` 0), on an account outside the template's. The template then adds no
// more lines to the voucher.
bool LineaNoPropuesta(const std::string& partida, std::int64_t codCuenta, const std::string& cuenta,
                      const EntradaLinea& e);

// The amount a computed value stands for: rounded to the cent.
db::Currency MontoDeFormula(double valor);

} // namespace vorlan::vouchers
