/*
 * Reads and stores the design of the financial statements: the statement list, the lines with
 * their formulas, and the named variables with their accounts. Equity formulas and variable
 * accounts are edited in work tables: the Cargar functions copy the stored rows in, smaller
 * functions change them there, and GrabarCuentasVariable writes the accounts back. Formulas are
 * texts of bracketed accounts and variable names, and ComprobadorFormulas tests one by putting 1
 * in place of its known operands and evaluating the rest. Replacing a set of rows runs in one
 * transaction, so a failure keeps the former set.
 */
#include "DisenosDatos.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>

#include "common/Mensajes.h"
#include "common/clsCadenas.h"
#include "db/text.h"

namespace vorlan::statements {

namespace {

using common::clsCadenas;

std::string recortar(const std::string& t) { return db::text::trim(t); }

// NULL reads as empty text. The column is found by name, so the SELECT * queries do not depend on
// the table's column order.
std::string texto(db::Statement& s, const char* columna) {
    const int i = s.columnIndex(columna);
    return s.isNull(i) ? std::string() : s.column(i).toText();
}

// A table name cannot be bound as a parameter, so it is quoted into the SQL text.
std::string q(const std::string& tabla) { return db::quoteName(tabla); }

// Account names are cut by characters, never inside one.
std::string cortarNombre(const std::string& nombre) { return db::text::left(nombre, kLargoNombreCuenta); }

} // namespace

// Index 0 has no number because the first equity formula shares the column Formula with the lines
// of the other statements; index 3 gives Formula3.
std::string ColumnaFormula(int i) { return i == 0 ? "Formula" : "Formula" + std::to_string(i); }

const char* CaptionPatrimonio(int i) {
    static constexpr std::array<const char*, kColumnasPatrimonio> captions{
        "Capital",           "Acciones de Inversión",     "Capital Adicional",     "Resultados no Realizados",
        "Reservas Legales",  "Otras Reservas",            "Resultados Acumulados", "Diferencias de Conversión",
        "Ajustes al Patrimonio", "Resultado Neto del Ejercicio", "Excedente de Revaluación", "Resultado del Ejercicio"};
    // An index outside the list throws std::out_of_range, a negative one included, since the cast
    // turns it into a huge number.
    return captions.at(static_cast<std::size_t>(i));
}

// --- statements and lines ------------------------------------------------------------------------

bool CodigoEstadoValido(const std::string& codigo) {
    // One or two letters or digits: "G" and "B1" pass, "B-" and an empty code do not. The cast to
    // unsigned char is needed because isalnum is undefined for negative values.
    return !codigo.empty() && codigo.size() <= 2 &&
           std::all_of(codigo.begin(), codigo.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

std::vector<Estado> LeerEstados(db::Database& base) {
    std::vector<Estado> r;
    // In SQL a NULL name is not different from '' but unknown, so this condition leaves out
    // unnamed rows of both kinds.
    auto s = base.prepare("SELECT Nombre, Codigo FROM xCtbEstFin WHERE Nombre <> '' ORDER BY Nombre");
    while (s.step()) {
        Estado e{recortar(texto(s, "Codigo")), texto(s, "Nombre")};
        // A row whose code breaks the rule is left out without a message.
        if (CodigoEstadoValido(e.codigo)) r.push_back(std::move(e));
    }
    return r;
}

int AnchoCodigoLinea(const std::string& estado) { return estado == kFlujo ? 5 : 6; }

std::optional<LineaEstado> LeerLinea(db::Database& base, const std::string& estado, const std::string& codigo) {
    auto s = base.prepare("SELECT * FROM xCtbMEstFin WHERE Prefijo = ?1 AND Codigo = ?2");
    s.bindAll({db::Value(estado), db::Value(codigo)});
    if (!s.step()) return std::nullopt;
    LineaEstado l{texto(s, "Codigo"), texto(s, "Nombre"), texto(s, "Rubro"), texto(s, "Formula"), std::nullopt};
    // Only the equity statement fills patrimonio; its element 0 and the field formula then hold
    // the same column. For other statements it stays empty, and GuardarLinea decides by that which
    // columns to write.
    if (estado == kPatrimonio) {
        FormulasPatrimonio f;
        for (int i = 0; i < kColumnasPatrimonio; ++i) f[static_cast<std::size_t>(i)] = texto(s, ColumnaFormula(i).c_str());
        l.patrimonio = f;
    }
    return l;
}

bool ExisteLinea(db::Database& base, const std::string& estado, const std::string& codigo) {
    return base.scalar("SELECT 1 FROM xCtbMEstFin WHERE Prefijo = ?1 AND Codigo = ?2", {db::Value(estado), db::Value(codigo)})
        .has_value();
}

std::string SiguienteCodigoLinea(db::Database& base, const std::string& estado) {
    return masters::SiguienteCodigo(base, kTablaLineas, "Codigo", 6, {{"Prefijo", db::Value(estado)}});
}

bool GuardarLinea(db::Database& base, masters::Opcion opcion, const std::string& estado, const LineaEstado& linea,
                  const std::string& usuario) {
    masters::Campos campos{{"Nombre", db::Value(recortar(linea.nombre))}, {"Rubro", db::Value(linea.rubro)}};
    // With patrimonio present the field formula is ignored, as the column Formula takes element 0.
    // A caller that changes the first equity formula must therefore change it in patrimonio.
    if (linea.patrimonio) {
        for (int i = 0; i < kColumnasPatrimonio; ++i)
            campos.emplace_back(ColumnaFormula(i), db::Value((*linea.patrimonio)[static_cast<std::size_t>(i)]));
    } else
        campos.emplace_back("Formula", db::Value(linea.formula));
    masters::Auditoria a;
    a.usuario = usuario;
    // The statement and the trimmed code together form the key, so two statements can use the same
    // line code.
    return masters::GuardarRegistro(base, kTablaLineas, opcion,
                                    {{"Prefijo", db::Value(estado)}, {"Codigo", db::Value(recortar(linea.codigo))}}, campos, a);
}

// --- the equity formulas' work table -------------------------------------------------------------

bool CargarPatrimonio(db::Database& trabajo, const std::string& tabla, db::Database& base, const std::string& estado,
                      const std::string& codigo) {
    // Read before the work table is emptied and outside Protegido, so an exception from this query
    // goes to the caller and leaves the work table as it was.
    const auto linea = LeerLinea(base, estado, codigo);
    return masters::Protegido([&] {
        db::Transaction tx(trabajo);
        trabajo.execute("DELETE FROM " + q(tabla));
        // When the line does not exist the work table just stays empty, and LeerPatrimonio then
        // returns blank formulas.
        if (linea) {
            std::vector<db::Value> v{db::Value(estado), db::Value(linea->codigo), db::Value(linea->nombre),
                                     db::Value(linea->rubro)};
            std::string cols = "Prefijo, Codigo, Nombre, Rubro", marcas = "?1, ?2, ?3, ?4";
            // A line of another statement has no equity formulas, so blank ones are stored.
            const FormulasPatrimonio f = linea->patrimonio.value_or(FormulasPatrimonio{});
            for (int i = 0; i < kColumnasPatrimonio; ++i) {
                cols += ", " + ColumnaFormula(i);
                // The four fixed columns take ?1 to ?4, so formula 0 binds to ?5 and formula 3 to
                // ?8. Names, markers and values must grow together in this loop.
                marcas += ", ?" + std::to_string(5 + i);
                v.emplace_back(f[static_cast<std::size_t>(i)]);
            }
            trabajo.execute("INSERT INTO " + q(tabla) + " (" + cols + ") VALUES (" + marcas + ")", v);
        }
        tx.commit();
    });
}

void VaciarPatrimonio(db::Database& trabajo, const std::string& tabla) { VaciarTrabajo(trabajo, tabla); }

FormulasPatrimonio LeerPatrimonio(db::Database& trabajo, const std::string& tabla) {
    FormulasPatrimonio f;
    // The lowest IdReg is also the row that EscribirPatrimonio updates, so both work on the same
    // one even if the table had more.
    auto s = trabajo.prepare("SELECT * FROM " + q(tabla) + " ORDER BY IdReg LIMIT 1");
    if (s.step())
        for (int i = 0; i < kColumnasPatrimonio; ++i) f[static_cast<std::size_t>(i)] = texto(s, ColumnaFormula(i).c_str());
    return f;
}

// Changes one formula column and leaves the others alone. The first write into an empty work table
// creates the row, with only this column filled.
void EscribirPatrimonio(db::Database& trabajo, const std::string& tabla, int columna, const std::string& formula) {
    const std::string c = db::quoteName(ColumnaFormula(columna));
    if (!trabajo.scalar("SELECT 1 FROM " + q(tabla)))
        trabajo.execute("INSERT INTO " + q(tabla) + " (" + c + ") VALUES (?1)", {db::Value(formula)});
    else
        trabajo.execute("UPDATE " + q(tabla) + " SET " + c + " = ?1 WHERE IdReg = (SELECT MIN(IdReg) FROM " + q(tabla) + ")",
                        {db::Value(formula)});
}

// --- formulas ------------------------------------------------------------------------------------

std::optional<std::string> AgregarCuenta(const std::string& formula, const std::string& cuenta) {
    // A blank account gives no result, which differs from an empty formula. Otherwise account 101
    // turns "" into "[101]", and account 70 turns that into "[101] + [70]".
    if (recortar(cuenta).empty()) return std::nullopt;
    const std::string t = recortar(formula);
    return t + (t.empty() ? "[" : " + [") + cuenta + "]";
}

// Works as AgregarCuenta does but without brackets, which is how ValidarFormula tells a variable
// from an account: "[101]" and VENTAS give "[101] + VENTAS".
std::optional<std::string> AgregarVariable(const std::string& formula, const std::string& nombre) {
    if (recortar(nombre).empty()) return std::nullopt;
    const std::string t = recortar(formula);
    return t + (t.empty() ? "" : " + ") + nombre;
}

// The callback captures this object's address, so the checker must stay where it was built for as
// long as its evaluator is used.
ComprobadorFormulas::ComprobadorFormulas(db::Database& base, std::string tablaPlan)
    : base_(base), plan_(std::move(tablaPlan)) {
    // A name the evaluator does not know: 1 for a stored variable, refused otherwise.
    evaluador_.setCallback([this](std::string& nombre, double& valor, bool& aceptar) {
        if (EsVariable(recortar(nombre))) {
            valor = 1;
            aceptar = true;
        } else
            aceptar = false;
    });
}

bool ComprobadorFormulas::EsVariable(const std::string& nombre) {
    if (nombre.empty()) return false;
    // Case does not matter here, so ventas finds VENTAS. SQLite's own UPPER changes only the
    // letters A to Z, so accented letters must match as typed.
    return base_.scalar("SELECT 1 FROM xCtbVariables_EstFin WHERE UPPER(Nombre) = UPPER(?1)", {db::Value(nombre)})
        .has_value();
}

bool ComprobadorFormulas::EsCuenta(const std::string& cuenta) {
    if (cuenta.empty()) return false;
    return base_.scalar("SELECT 1 FROM " + q(plan_) + " WHERE Cuenta = ?1", {db::Value(cuenta)}).has_value();
}

// Takes the formula by value because known operands are overwritten with 1 before it is evaluated.
// With account 101 in the plan and VENTAS stored, "[101] + VENTAS" becomes "1 + 1", so the
// evaluator judges the form of the expression and not real balances.
bool ComprobadorFormulas::ValidarFormula(std::string formula) {
    // The separators are set before the text goes in as field 0; the operands are then read as
    // fields 1 to NF.
    evaluador_.FS(kSeparadores);
    evaluador_.F(0, formula);
    // A blank formula counts as correct, so a line may go without one.
    if (recortar(formula).empty()) return true;
    const int n = evaluador_.NF();
    for (int i = 1; i <= n; ++i) {
        const std::string pieza = evaluador_.F(i);
        const std::string t = recortar(pieza);
        if (t.empty()) continue;
        if (t.front() == '[') {
            std::string codigo;
            for (char c : t)
                if (c != '[' && c != ']') codigo += c;
            // Spaces after the opening bracket are dropped, so "[ 101]" looks up 101.
            codigo = db::text::ltrim(codigo);
            if (!EsCuenta(codigo)) {
                // The loop goes on after the message, so each missing account is reported. Its
                // operand stays in the formula as written, and the result depends on the
                // evaluator's status.
                app::MsgError("Cuenta " + pieza + " No se encuentra en el Plan de Cuentas.");
                continue;
            }
        } else if (!EsVariable(t))
            continue;   // a number, or a name the evaluator judges
        // Whole operands only: VENTA leaves VENTAS as it is.
        formula = clsCadenas::ReplaceVariable(formula, t, "1");
    }
    evaluador_.setExpression(formula);
    const int estado = evaluador_.Status();
    if (estado == expr::kEstadoCorrecto) return true;
    std::string mensaje = expr::MensajeEstado(estado);
    // A status that has no text of its own shows the computed value instead, in the short form of
    // %g, such as 2.5.
    if (mensaje.empty()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", evaluador_.Val());
        mensaje = buf;
    }
    app::MsgError(mensaje);
    return false;
}

// --- variables -----------------------------------------------------------------------------------

std::vector<Variable> LeerVariables(db::Database& base) {
    std::vector<Variable> r;
    auto s = base.prepare("SELECT IdReg, Codigo, Nombre FROM xCtbVariables_EstFin ORDER BY IdReg");
    while (s.step()) r.push_back({s.column(0).toInt(), texto(s, "Codigo"), texto(s, "Nombre")});
    return r;
}

// "ventas netas " becomes VENTAS_NETAS, a single word. Two spaces in the middle give two
// underscores.
std::string NombreVariable(const std::string& tecleado) {
    std::string r = db::text::upper(recortar(tecleado));
    std::replace(r.begin(), r.end(), ' ', '_');
    return r;
}

// One more than the highest code made only of digits: 00007, 00012 and A1 give 00013, and an empty
// table gives 00001. Gaps are not filled. The codes are compared as numbers, so differing zero
// padding does no harm.
std::string SiguienteCodigoVariable(db::Database& base) {
    std::int64_t mayor = 0;
    auto s = base.prepare("SELECT Codigo FROM xCtbVariables_EstFin");
    while (s.step()) {
        const std::string c = recortar(texto(s, "Codigo"));
        if (!c.empty() && std::all_of(c.begin(), c.end(), [](char x) { return std::isdigit(static_cast<unsigned char>(x)); }))
            mayor = std::max<std::int64_t>(mayor, std::stoll(c));
    }
    return clsCadenas::PadLeft(std::to_string(mayor + 1), 5, "0");
}

// An idReg of 0 means a new variable. The name in v is normalized even when the save is refused,
// so the caller sees the form that was tested. An update leaves Codigo alone, because the accounts
// in xCtbCtas_Estados refer to the variable by it.
ResultadoVariable GuardarVariable(db::Database& base, Variable& v) {
    v.nombre = NombreVariable(v.nombre);
    if (v.nombre.empty()) return ResultadoVariable::NombreVacio;
    // The name of another row; the row's own name is not a duplicate.
    if (base.scalar("SELECT 1 FROM xCtbVariables_EstFin WHERE Nombre = ?1 AND IdReg <> ?2",
                    {db::Value(v.nombre), db::Value(v.idReg)})) {
        app::MsgError("Nombre de variable ya ingresado.");
        return ResultadoVariable::Duplicada;
    }
    const bool ok = masters::Protegido([&] {
        if (v.idReg == 0) {
            base.execute("INSERT INTO xCtbVariables_EstFin (Codigo, Nombre) VALUES (?1, ?2)",
                         {db::Value(v.codigo), db::Value(v.nombre)});
            // Must directly follow the insert on the same connection, since it returns the last
            // row inserted there. The caller's v then holds the new row's id, and its next save is
            // an update.
            v.idReg = base.scalar("SELECT last_insert_rowid()")->toInt();
        } else
            base.execute("UPDATE xCtbVariables_EstFin SET Nombre = ?1 WHERE IdReg = ?2", {db::Value(v.nombre), db::Value(v.idReg)});
    });
    return ok ? ResultadoVariable::Guardada : ResultadoVariable::Fallo;
}

bool EliminarVariable(db::Database& base, const std::string& codigo) {
    return masters::Protegido([&] {
        // One transaction for both deletes, so no accounts remain for a variable that is gone, nor
        // a variable stripped of its accounts.
        db::Transaction tx(base);
        base.execute("DELETE FROM xCtbCtas_Estados WHERE Codigo_Variable = ?1", {db::Value(codigo)});
        base.execute("DELETE FROM xCtbVariables_EstFin WHERE Codigo = ?1", {db::Value(codigo)});
        tx.commit();
    });
}

std::string TextoPartida(int partida) {
    switch (partida) {
    case 0: return "DEBE";
    case 1: return "HABER";
    case 2: return "SALDO";
    // An unknown value shows as its number instead of failing.
    default: return std::to_string(partida);
    }
}

// The reverse of TextoPartida, which also takes the number: "debe" and "0" give 0, " Saldo " and
// "2" give 2. Any other text, an empty one or "3" included, gives no value.
std::optional<int> PartidaDeTexto(const std::string& texto) {
    const std::string t = db::text::upper(recortar(texto));
    for (int i = 0; i < 3; ++i)
        if (t == TextoPartida(i) || t == std::to_string(i)) return i;
    return std::nullopt;
}

std::vector<CuentaVariable> LeerCuentasTrabajo(db::Database& trabajo, const std::string& tabla) {
    std::vector<CuentaVariable> r;
    // IdReg settles rows with the same Orden, so they keep the order in which they were added.
    auto s = trabajo.prepare("SELECT IdReg, Cuenta, Nombre, Partida, Codigo_Variable, Orden FROM " + q(tabla) +
                             " ORDER BY Orden, IdReg");
    while (s.step())
        r.push_back({s.column(0).toInt(), texto(s, "Cuenta"), texto(s, "Nombre"), static_cast<int>(s.column(3).toInt()),
                     texto(s, "Codigo_Variable"), static_cast<int>(s.column(5).toInt())});
    return r;
}

bool CargarCuentasVariable(db::Database& trabajo, const std::string& tabla, db::Database& base,
                           const std::string& codigo) {
    // The stored accounts are collected first, and the query is finished at the end of the inner
    // block before the work table is written. The 0 in each is only a filler: the insert below
    // gives no IdReg, and the work table numbers its own rows.
    std::vector<CuentaVariable> cuentas;
    {
        auto s = base.prepare("SELECT Cuenta, Nombre, Partida, Codigo_Variable, Orden FROM xCtbCtas_Estados "
                              "WHERE Codigo_Variable = ?1 ORDER BY Orden, IdReg");
        s.bind(1, db::Value(codigo));
        while (s.step())
            cuentas.push_back({0, texto(s, "Cuenta"), texto(s, "Nombre"), static_cast<int>(s.column(2).toInt()),
                               texto(s, "Codigo_Variable"), static_cast<int>(s.column(4).toInt())});
    }
    return masters::Protegido([&] {
        db::Transaction tx(trabajo);
        trabajo.execute("DELETE FROM " + q(tabla));
        for (const auto& c : cuentas)
            trabajo.execute("INSERT INTO " + q(tabla) + " (Cuenta, Nombre, Partida, Codigo_Variable, Orden) VALUES (?1, ?2, ?3, ?4, ?5)",
                            {db::Value(c.cuenta), db::Value(c.nombre), db::Value(static_cast<std::int64_t>(c.partida)),
                             db::Value(c.codigoVariable), db::Value(static_cast<std::int64_t>(c.orden))});
        tx.commit();
    });
}

// Replaces the variable's stored accounts with the rows of the work table; an empty work table
// therefore leaves the variable without accounts. Each row is stored under the code passed in, not
// the one it carries, so rows added under another code still end up with this variable.
bool GrabarCuentasVariable(db::Database& base, db::Database& trabajo, const std::string& tabla,
                           const std::string& codigo) {
    const auto cuentas = LeerCuentasTrabajo(trabajo, tabla);
    const bool ok = masters::Protegido([&] {
        db::Transaction tx(base);
        base.execute("DELETE FROM xCtbCtas_Estados WHERE Codigo_Variable = ?1", {db::Value(codigo)});
        for (const auto& c : cuentas)
            base.execute("INSERT INTO xCtbCtas_Estados (Cuenta, Nombre, Partida, Codigo_Variable, Orden) VALUES (?1, ?2, ?3, ?4, ?5)",
                         {db::Value(c.cuenta), db::Value(cortarNombre(c.nombre)), db::Value(static_cast<std::int64_t>(c.partida)),
                          db::Value(codigo), db::Value(static_cast<std::int64_t>(c.orden))});
        tx.commit();
    });
    // Emptied only after the commit, so a failed save keeps the edited rows for another try.
    if (ok) VaciarTrabajo(trabajo, tabla);
    return ok;
}

// Returns the new row's IdReg, which the functions below need to replace, change or remove it.
std::int64_t AgregarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, const CuentaVariable& c) {
    trabajo.execute("INSERT INTO " + q(tabla) + " (Cuenta, Nombre, Partida, Codigo_Variable, Orden) VALUES (?1, ?2, ?3, ?4, ?5)",
                    {db::Value(c.cuenta), db::Value(cortarNombre(c.nombre)), db::Value(static_cast<std::int64_t>(c.partida)),
                     db::Value(c.codigoVariable), db::Value(static_cast<std::int64_t>(c.orden))});
    return trabajo.scalar("SELECT last_insert_rowid()")->toInt();
}

// Puts another account in the row; its Partida and Orden stay, so it keeps its place in the list.
void ReemplazarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, std::int64_t idReg,
                             const std::string& cuenta, const std::string& nombre) {
    trabajo.execute("UPDATE " + q(tabla) + " SET Cuenta = ?1, Nombre = ?2 WHERE IdReg = ?3",
                    {db::Value(cuenta), db::Value(cortarNombre(nombre)), db::Value(idReg)});
}

// The counterpart of ReemplazarCuentaTrabajo: the account stays and only its name and Partida
// change.
void ModificarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, std::int64_t idReg,
                            const std::string& nombre, int partida) {
    trabajo.execute("UPDATE " + q(tabla) + " SET Nombre = ?1, Partida = ?2 WHERE IdReg = ?3",
                    {db::Value(cortarNombre(nombre)), db::Value(static_cast<std::int64_t>(partida)), db::Value(idReg)});
}

// An idReg that is not in the table removes nothing and raises no error. The Orden of the
// remaining rows is not renumbered.
void QuitarCuentaTrabajo(db::Database& trabajo, const std::string& tabla, std::int64_t idReg) {
    trabajo.execute("DELETE FROM " + q(tabla) + " WHERE IdReg = ?1", {db::Value(idReg)});
}

// Runs without Protegido, so a database error reaches the caller as an exception.
void VaciarTrabajo(db::Database& trabajo, const std::string& tabla) { trabajo.execute("DELETE FROM " + q(tabla)); }

} // namespace vorlan::statements
