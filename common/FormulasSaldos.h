#pragma once
// Formulas over the account balances of a year (the statements and the financial ratios): an
// arithmetic expression whose operands are numbers, account operands "[" + code (with or without a
// closing "]") and the names of formula variables. The expression evaluator (platform/expr) hands
// every account operand and every name whole to the callback, which answers its amount: an
// account's balance, a variable's accounts summed by their side. No operand is replaced in the
// text, so a name never touches another that begins with it (VENTA beside VENTAS), and a negative
// amount is read as a value ("10-B" with B = -5 is 15).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "clsCalculoSaldos.h"
#include "db/currency.h"

namespace vorlan::db { class Database; }

namespace vorlan::common {

// The separators of a formula's operands: the parentheses and the operators.
inline constexpr const char* kSeparadoresFormula = "()/*-+^";

// The account code of an account operand: the text after the "[" up to a "]" (the closing bracket
// is optional), blanks trimmed, cut to longCta characters.
std::string CuentaDeOperando(std::string_view operando, int longCta);

class FormulasSaldos {
public:
    // The tables of the variables (Codigo, Nombre) and of their accounts (Codigo_Variable,
    // Cuenta, Partida) in the company-year database.
    struct TablasVariables {
        std::string variables;
        std::string cuentas;
    };
    // The statements' variables.
    static TablasVariables VariablesEstados() { return {"xCtbVariables_EstFin", "xCtbCtas_Estados"}; }

    // empresa: the company-year database; ano: the year, whose account balances are read ("Sa" +
    // year, with `extranjera` "Ex" + year); mesProceso: the last period of every amount ("01".."14",
    // std::invalid_argument otherwise); longCta: the account length (std::invalid_argument when
    // not positive). Table names that are not plain names throw db::DbError.
    //
    // The balances are read as the journal made them: the pair that posting a cost-centre line
    // adds to the account rows (the cost centre's levels on the line's side, the transfer
    // account's on the other, CentrosCosto.h) is taken out, as the trial balance and the closing
    // take it out, by the levels of the company row (xCtbEmp.Niveles).
    FormulasSaldos(db::Database& empresa, const std::string& ano, bool extranjera, std::string_view mesProceso, int longCta,
                   TablasVariables tablas = VariablesEstados());

    struct Evaluacion {
        int estado = 0;      // the evaluator's status: 0 when the formula was read
        double valor = 0;    // its value (0 for a blank formula)
    };
    // The value of a formula. A blank formula is 0 without a look-up. Errors reading the tables
    // throw (db::DbError); a formula the evaluator cannot read gives its status.
    Evaluacion Evaluar(const std::string& formula);

    // The balance of an account from the opening period through the processing period; with
    // `lado`, that side's amount only (0 the debit, 1 the credit).
    db::Currency ImporteCuenta(const std::string& cuenta, std::optional<int> lado = std::nullopt);
    // The amount of a variable: each of its accounts by its side (Partida 0 the debit, 1 the
    // credit, 2 the balance; any other adds nothing). A name without a variable, or a variable
    // without accounts, is 0. Names compare as the database compares text (any letter case).
    db::Currency ImporteVariable(const std::string& nombre);

private:
    db::Database& empresa_;
    std::string saldos_;
    TablasVariables tablas_;
    int longCta_;
    int mes_;
    clsSaldos lector_;
    std::map<std::string, std::pair<db::Currency, db::Currency>> par_;   // the cost-centre pair by account row
    std::map<std::string, db::Currency> variables_;   // amounts already read in this run
};

} // namespace vorlan::common
