/*
 * Turns a line's formula text into an amount and decides whether the line is kept.
 * SustituirFormula puts figures in place of names, EvaluarFormula computes the resulting text, and
 * MontoDeFormula rounds a value to a currency amount. The remaining functions are yes/no tests on
 * zero amounts, debit or credit side, and account. Nothing here writes to the database.
 */
#include "Recorrido.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "db/text.h"
#include "expr/vsAwk.h"
#include "vouchers/Evaluador.h"

namespace vorlan::vouchers {

namespace {

// The cast matters: isalpha and isalnum are undefined for negative char values, which accented
// bytes can be.
bool letra(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool deNombre(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The shortest text of a number that reads back to it, negative numbers in parentheses.
std::string numero(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string t(buf, r.ptr);
    // With the parentheses, 5-A with A = -3 becomes 5-(-3).
    return v < 0 ? "(" + t + ")" : t;
}

} // namespace

std::string SustituirFormula(const std::string& formula, std::size_t k, const ContextoFormula& c) {
    const double difMN = c.sumas[2][0].abs().toDouble();
    const double difME = c.sumas[2][1].abs().toDouble();
    std::string r;
    std::size_t i = 0;
    while (i < formula.size()) {
        if (!letra(formula[i])) {
            r += formula[i++];
            continue;
        }
        std::size_t j = i;
        while (j < formula.size() && deNombre(formula[j])) ++j;
        const std::string nombre = formula.substr(i, j - i);
        std::optional<double> valor;
        if (nombre.size() == 1 && nombre[0] >= 'A' && nombre[0] <= 'Z') {
            const auto linea = static_cast<std::size_t>(nombre[0] - 'A');
            // A formula sees amounts only up to index k: with k = 1, A and B are replaced while C
            // stays as a name.
            if (linea <= k && linea < c.montos.size()) valor = c.montos[linea];
        } else if (nombre == "SUMMX") {
            valor = c.monedaEditor == "N" ? difMN : difME;
        } else if (nombre == "SUMMN") {
            valor = difMN;
        } else if (nombre == "SUMME") {
            valor = difME;
        } else if (nombre == "TCC") {
            valor = c.compra;
        } else if (nombre == "TCV") {
            valor = c.venta;
        }
        r += valor ? numero(*valor) : nombre;
        i = j;
    }
    return r;
}

std::optional<double> EvaluarFormula(const std::string& texto) {
    expr::vsAwk evaluador;
    bool sinRespuesta = false;
    // A name the window cannot answer (a rate left in the formula) makes the value unusable.
    evaluador.setCallback([&evaluador, &sinRespuesta](std::string& nombre, double& valor, bool& aceptar) {
        if (!EvaluateUserDefinedFunction(evaluador, nombre, valor)) {
            aceptar = false;
            sinRespuesta = true;
        }
    });
    evaluador.setExpression(texto);
    // Infinite or NaN results also give nullopt.
    if (evaluador.Status() != expr::kEstadoCorrecto || sinRespuesta || !std::isfinite(evaluador.Value()))
        return std::nullopt;
    return evaluador.Value();
}

// Index 0 and types "600" to "799", compared as text, are never skipped. The floor test drops
// 0.007, which would round to 0.01; the rounded test catches small negatives such as -0.003, whose
// floor is -1.
bool SaltarLineaCero(const std::string& tipo, std::size_t k, double monto) {
    if (k == 0 || (tipo >= "600" && tipo <= "799")) return false;
    return std::floor(monto * 100) == 0 || MontoDeFormula(monto).isZero();
}

bool PartidaContradice(const std::string& partida, db::Currency debe, db::Currency haber) {
    return (partida == "D" && haber > db::Currency()) || (partida == "H" && debe > db::Currency());
}

bool LineaNoPropuesta(const std::string& partida, std::int64_t codCuenta, const std::string& cuenta,
                      const EntradaLinea& e) {
    if (PartidaContradice(partida, e.Debe, e.Haber)) return true;
    const std::string plantilla = db::text::trim(cuenta);
    // Prefix match: template "42" accepts account "421201" and refuses "101".
    return codCuenta == 0 && !plantilla.empty() && db::text::trim(e.Cuenta).rfind(plantilla, 0) != 0;
}

db::Currency MontoDeFormula(double valor) {
    const db::Currency c = db::Currency::fromDouble(valor, db::Rounding::HalfAwayFromZero);
    // Rounds raw units to the nearest hundred, halves away from zero: 12350 gives 12400, -12350
    // gives -12400.
    return db::Currency::fromRaw((c.raw() + (c.raw() >= 0 ? 50 : -50)) / 100 * 100);
}

} // namespace vorlan::vouchers
