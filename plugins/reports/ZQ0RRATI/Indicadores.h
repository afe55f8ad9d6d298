#pragma once
// The financial ratios without a window: the code rule of indicators and variables, the
// evaluation of every indicator into Valores and P0, the formula check and test of the editor,
// the variables and the write-back of a variable's accounts, and the chart search of the
// account picker.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlan::db { class Database; }

namespace vorlan::plugins::ratios {

// The separators of a formula's tokens.
inline constexpr const char* kSeparadores = "()/*-+^";

// The next code of a table: the query's single value read as a number plus 1 (1 when it gives
// nothing), padded on the left with "0" to `ancho` characters.
std::string NuevoCodigo(db::Database& base, const std::string& consulta, int ancho);

// The tokens of a formula: the pieces between separators, trimmed, empty ones left out.
std::vector<std::string> Tokens(const std::string& formula);
// True when the token reads as a number with "." as the decimal point ("10", "2.5").
bool EsNumero(const std::string& token);

// The text of an amount in a formula: plain, "." decimals, no grouping, no trailing zeros
// ("1500", "-12.5").
std::string TextoImporte(std::int64_t diezMilesimos);

// The outcome of evaluating a formula: the evaluator's status (0 when it succeeded) and value.
struct Evaluacion {
    int estado = 0;
    double valor = 0;
};
// Evaluates a formula of numbers alone (a name left in it is refused, status 7).
Evaluacion Evaluar(const std::string& formula);
// The message of a status: "Sintaxis errada", "Error en la Variable", "Falta un parentesis",
// "Division entre cero", "Error en la Fórmula" for any other code; empty for 0.
std::string MensajeError(int estado);

// Evaluates every indicator of xCtbRatios for the processing period `mes` (1 opening ... 14
// closing) with the balances of the year `ano` (national or foreign), and writes its Valores
// (the formula with each variable's amount in its place) and P0 (its value), all rows in one
// transaction. A formula that cannot be evaluated gets P0 empty (null) and the reason after
// its Valores. Returns the rows written.
std::int64_t EvaluarIndicadores(db::Database& empresa, const std::string& ano, int mes, bool extranjera, int longCta);

// The editor's check of a formula: its syntax, and every name a variable of `variables`
// (compared without regard to case). Returns the evaluator's status; a division by zero that
// only the variables' stand-in values make is no fault.
int ValidarFormula(const std::string& formula, const std::vector<std::string>& variables);
// The editor's test: every field that names a variable is replaced by "1" first, then the text
// is evaluated as the check does. Returns the status.
int ProbarFormula(const std::string& formula, const std::vector<std::string>& variables);

// A variable name as stored: upper case, every blank "_", no leading or trailing blanks.
std::string NombreVariable(const std::string& escrito);

struct Variable {
    std::string codigo, nombre;
    std::int64_t idReg = 0;
};
std::vector<Variable> LeerVariables(db::Database& empresa);
// Adds a variable under the next code. Refused (nullopt, with the reason in `motivo`) when the
// name is blank or another variable already has it.
std::optional<Variable> AgregarVariable(db::Database& empresa, const std::string& escrito, std::string& motivo);
// Renames a variable; refused as AgregarVariable.
bool RenombrarVariable(db::Database& empresa, const std::string& codigo, const std::string& escrito, std::string& motivo);
// Deletes a variable and its accounts, in one transaction.
void EliminarVariable(db::Database& empresa, const std::string& codigo);

struct CuentaVariable {
    std::string cuenta, nombre;
    int partida = 2;   // 0 debit, 1 credit, 2 balance
    int orden = 0;
};
std::vector<CuentaVariable> LeerCuentas(db::Database& empresa, const std::string& codigoVariable);
// Replaces the accounts of the variable by `cuentas`, in one transaction of bound statements:
// a failure leaves the stored accounts as they were (and throws).
void GuardarCuentasVariable(db::Database& empresa, const std::string& codigoVariable, const std::vector<CuentaVariable>& cuentas);

// "DEBE", "HABER", "SALDO" for 0, 1, 2; empty otherwise.
std::string TextoPartida(int partida);

// The first row from the top whose text starts with `tecleado`, taken literally and without
// regard to case; nullopt when none.
std::optional<std::size_t> BuscarPrefijo(const std::vector<std::string>& valores, const std::string& tecleado);

} // namespace vorlan::plugins::ratios
