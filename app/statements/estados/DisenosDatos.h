#pragma once
// The data side of the statement designs: the statements and their lines, the formula check
// over the expression evaluator, the equity formulas of a "CP" line in their work table, and the
// formula variables with their accounts (kept in a work table while one variable is edited).
// Nothing here touches a window; every write that spans rows is one transaction, and a failure
// is shown and changes nothing.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "expr/vsAwk.h"
#include "masters/Maestros.h"

namespace vorlan::statements {

inline constexpr const char* kTablaEstados = "xCtbEstFin";
inline constexpr const char* kTablaLineas = "xCtbMEstFin";
inline constexpr const char* kTablaVariables = "xCtbVariables_EstFin";
inline constexpr const char* kTablaCuentas = "xCtbCtas_Estados";
// The statement of changes in equity (twelve formulas a line) and the cash-flow statement (five-
// character line codes).
inline constexpr const char* kPatrimonio = "CP";
inline constexpr const char* kFlujo = "FD";
// Account names are kept to this many characters in the variables' accounts.
inline constexpr std::size_t kLargoNombreCuenta = 30;
// The separators of a formula's operands.
inline constexpr const char* kSeparadores = "()/*-+^";

// The twelve formula columns of an equity line and their captions, in the grid's order.
inline constexpr int kColumnasPatrimonio = 12;
std::string ColumnaFormula(int i);          // "Formula", "Formula1" ... "Formula11"
const char* CaptionPatrimonio(int i);       // "Capital" ... "Resultado del Ejercicio"
using FormulasPatrimonio = std::array<std::string, kColumnasPatrimonio>;

// --- statements and lines ------------------------------------------------------------------------

struct Estado {
    std::string codigo, nombre;
};
// The statements with a name, by name; a code that is not two letters or digits is left out
// (it reaches the list's filter).
std::vector<Estado> LeerEstados(db::Database& base);
bool CodigoEstadoValido(const std::string& codigo);
// The width of a statement's line codes: 5 for "FD", 6 for the others.
int AnchoCodigoLinea(const std::string& estado);

struct LineaEstado {
    std::string codigo, nombre, rubro, formula;
    std::optional<FormulasPatrimonio> patrimonio;   // the twelve formulas of a "CP" line
};
// The stored line of a statement, or nothing.
std::optional<LineaEstado> LeerLinea(db::Database& base, const std::string& estado, const std::string& codigo);
bool ExisteLinea(db::Database& base, const std::string& estado, const std::string& codigo);
// The lowest free six-digit code of the statement ("000001" upward).
std::string SiguienteCodigoLinea(db::Database& base, const std::string& estado);
// Adds or modifies a line (name trimmed; "CP": the twelve formulas in place of the formula).
// False when the write failed (shown).
bool GuardarLinea(db::Database& base, masters::Opcion opcion, const std::string& estado, const LineaEstado& linea,
                  const std::string& usuario);

// --- the equity formulas' work table -------------------------------------------------------------

// Empties the work table and copies into it the stored line (only its row), in one transaction.
bool CargarPatrimonio(db::Database& trabajo, const std::string& tabla, db::Database& base, const std::string& estado,
                      const std::string& codigo);
// Empties the work table: a new line starts with empty formulas.
void VaciarPatrimonio(db::Database& trabajo, const std::string& tabla);
// The formulas of the work table's row (empty ones when it has none).
FormulasPatrimonio LeerPatrimonio(db::Database& trabajo, const std::string& tabla);
// Writes one formula of the work table's row, adding the row when it has none.
void EscribirPatrimonio(db::Database& trabajo, const std::string& tabla, int columna, const std::string& formula);

// --- formulas ------------------------------------------------------------------------------------

// A dragged term appended to a formula: an account as "[" + code + "]", a variable by its name,
// joined with " + " to the trimmed text. Nothing when the account or name is blank.
std::optional<std::string> AgregarCuenta(const std::string& formula, const std::string& cuenta);
std::optional<std::string> AgregarVariable(const std::string& formula, const std::string& nombre);

// The formula check: every account operand must be in the chart, every variable is worth 1, and
// the evaluator must accept what is left. Shows its own error boxes.
class ComprobadorFormulas {
public:
    ComprobadorFormulas(db::Database& base, std::string tablaPlan);
    // True when the formula is valid (an empty one is).
    bool ValidarFormula(std::string formula);
    // The evaluator, whose name callback answers 1 for a stored variable (any letter case).
    expr::vsAwk& vsAwk1() { return evaluador_; }
    bool EsVariable(const std::string& nombre);
    bool EsCuenta(const std::string& cuenta);

private:
    db::Database& base_;
    std::string plan_;
    expr::vsAwk evaluador_;
};

// --- variables -----------------------------------------------------------------------------------

struct Variable {
    std::int64_t idReg = 0;
    std::string codigo, nombre;
};
std::vector<Variable> LeerVariables(db::Database& base);
// A typed name as it is stored: trimmed, upper case, inner blanks as "_"; empty for blanks only.
std::string NombreVariable(const std::string& tecleado);
// The next variable code: the highest stored one plus one, five digits ("00001" for none).
std::string SiguienteCodigoVariable(db::Database& base);

enum class ResultadoVariable { Guardada, NombreVacio, Duplicada, Fallo };
// Stores a variable (idReg 0: a new row with the code given). The name is normalised first; an
// empty name is refused without a box, a name another row holds with "Nombre de variable ya
// ingresado.". A failed write is shown.
ResultadoVariable GuardarVariable(db::Database& base, Variable& v);
// Deletes the variable and its accounts in one transaction. False when the write failed (shown).
bool EliminarVariable(db::Database& base, const std::string& codigo);

struct CuentaVariable {
    std::int64_t idReg = 0;   // the work table's row
    std::string cuenta, nombre;
    int partida = 2;          // 0 debit, 1 credit, 2 balance
    std::string codigoVariable;
    int orden = 0;
};
// "DEBE", "HABER", "SALDO" for 0, 1, 2; and back (a word or digit; nothing for another text).
std::string TextoPartida(int partida);
std::optional<int> PartidaDeTexto(const std::string& texto);

// The accounts of the variable whose code the work table holds.
std::vector<CuentaVariable> LeerCuentasTrabajo(db::Database& trabajo, const std::string& tabla);
// Empties the work table and copies into it the accounts of a variable, by Orden.
bool CargarCuentasVariable(db::Database& trabajo, const std::string& tabla, db::Database& base,
                           const std::string& codigo);
// Writes the work table back as the accounts of the variable: its stored accounts deleted, the
// work table's inserted by Orden (names cut to 30), in one transaction of the company database;
// the work table is emptied only after the commit. False when the write failed (shown): the
// stored accounts and the work table stay as they were.
bool GrabarCuentasVariable(db::Database& base, db::Database& trabajo, const std::string& tabla,
                           const std::string& codigo);
// Rows of the work table: added (name cut to 30, balance), replaced, renamed, re-kinded, removed.
std::int64_t AgregarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, const CuentaVariable& c);
void ReemplazarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, std::int64_t idReg,
                             const std::string& cuenta, const std::string& nombre);
void ModificarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, std::int64_t idReg,
                            const std::string& nombre, int partida);
void QuitarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, std::int64_t idReg);
void VaciarTrabajo(db::Database& trabajo, const std::string& tabla);

} // namespace vorlan::statements
