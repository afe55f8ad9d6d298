/*
 * Keeps the named variables with their accounts, and evaluates the ratio formulas written with
 * those names. EvaluarIndicadores splits each stored formula into tokens, puts amounts in place of
 * the names, evaluates the arithmetic and stores the resulting text with its value or its error.
 * ValidarFormula and ProbarFormula try a formula with the known variables at 1 instead of real
 * amounts. The functions that write open their own transaction and commit last, so an early return
 * or an exception leaves the data as it was.
 */
#include "Indicadores.h"

#include <QString>
#include <algorithm>
#include <cctype>
#include <functional>

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "FormulasSaldos.h"
#include "db/database.h"
#include "db/text.h"
#include "expr/vsAwk.h"

namespace vorlan::plugins::ratios {

namespace {

using common::clsCadenas;
using db::Value;
namespace text = db::text;

// Goes through QString so that accented letters are raised too, which a byte-by-byte conversion of
// UTF-8 text would miss.
std::string mayusculas(const std::string& t) { return QString::fromStdString(t).toUpper().toStdString(); }

bool esVariable(const std::string& nombre, const std::vector<std::string>& variables) {
    const std::string n = mayusculas(text::trim(nombre));
    return std::any_of(variables.begin(), variables.end(), [&](const std::string& v) { return mayusculas(text::trim(v)) == n; });
}

// Evaluates with names answered by `nombre` (nullopt: unknown name).
Evaluacion evaluarCon(const std::string& formula, const std::function<std::optional<double>(const std::string&)>& nombre) {
    // The evaluator asks the callback for each name it meets; leaving aceptar false refuses the
    // name, and the outcome is read from Status.
    expr::vsAwk awk;
    awk.setCallback([&](std::string& n, double& valor, bool& aceptar) {
        const auto v = nombre(n);
        aceptar = v.has_value();
        if (v) valor = *v;
    });
    awk.setExpression(formula);
    return {awk.Status(), awk.Value()};
}

std::string textoCampo(const Value& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }

} // namespace

// The query has to return the highest code in use. With width 5, "00041" leads to "00042"; no row,
// a null or a blank gives "00001", and so does text that is not a number, because it converts to
// 0.
std::string NuevoCodigo(db::Database& base, const std::string& consulta, int ancho) {
    const auto v = base.scalar(consulta);
    const std::string t = v ? text::trim(textoCampo(*v)) : std::string();
    long long n = 1;
    if (!t.empty()) n = QString::fromStdString(t).toLongLong() + 1;
    return clsCadenas::PadLeft(std::to_string(n), ancho, "0");
}

std::vector<std::string> Tokens(const std::string& formula) {
    expr::vsAwk awk;
    awk.FS(kSeparadores);
    awk.F(0, formula);
    std::vector<std::string> r;
    // Fields count from 1. A token can be empty, which the callers test for before using it.
    for (int i = 1; i <= awk.NF(); ++i) r.push_back(text::trim(awk.F(i)));
    return r;
}

// Accepts "12", "12.5", ".5" and "5."; refuses ".", "1.2.3", "1e5" and anything with a sign.
bool EsNumero(const std::string& token) {
    if (token.empty()) return false;
    bool punto = false, digito = false;
    for (char c : token) {
        if (c == '.' && !punto) punto = true;
        else if (std::isdigit(static_cast<unsigned char>(c))) digito = true;
        else return false;
    }
    return digito;
}

// The raw amount counts ten-thousandths: 125000 becomes "12.5" and 30000 becomes "3". Looking for
// the point first protects the zeros of a whole number such as 100.
std::string TextoImporte(std::int64_t diezMilesimos) {
    std::string t = db::Currency::fromRaw(diezMilesimos).toPlain(4);
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    return t;
}

// No name is known here, so the variables must already have been replaced by numbers.
Evaluacion Evaluar(const std::string& formula) {
    return evaluarCon(formula, [](const std::string&) { return std::optional<double>(); });
}

std::string MensajeError(int estado) {
    if (estado == expr::kEstadoCorrecto) return {};
    const std::string m = expr::MensajeEstado(estado);
    return m.empty() ? "Error en la Fórmula" : m;
}

std::int64_t EvaluarIndicadores(db::Database& empresa, const std::string& ano, int mes, bool extranjera, int longCta) {
    // One transaction from the first read: the cost-centre pair, the account rows and the values
    // written are those of one state of the file.
    auto tx = empresa.transaction();
    // The amount of a token: the sum of its variable's accounts by their side (0 for no variable).
    common::FormulasSaldos formulas(empresa, ano, extranjera, clsCadenas::PadLeft(std::to_string(mes), 2, "0"), longCta,
                                    {"xCtbVariables", "xCtbCtas_Variable"});
    const auto importe = [&](const std::string& t) { return formulas.ImporteVariable(t); };

    struct Indicador {
        std::int64_t id;
        std::string formula;
    };
    // The formulas are read in full first, so no query is still open on xCtbRatios while its rows
    // are updated.
    std::vector<Indicador> indicadores;
    {
        auto q = empresa.prepare("SELECT IdReg, Formula FROM xCtbRatios ORDER BY IdReg");
        while (q.step()) indicadores.push_back({q.columnInt(0), textoCampo(clsCadenas::LeerCampo(q, 1))});
    }

    db::Statement escribe = empresa.prepare("UPDATE xCtbRatios SET Valores = ?1, P0 = ?2 WHERE IdReg = ?3");
    for (const Indicador& ind : indicadores) {
        std::string f = ind.formula;
        // The tokens come from the stored formula, not from f, so amounts already put in are not
        // taken apart again. With VENTAS at 1000 and COSTOS at 250, VENTAS/COSTOS becomes 1000/250
        // and P0 receives 4.
        for (const std::string& t : Tokens(ind.formula)) {
            if (t.empty() || EsNumero(t)) continue;
            f = clsCadenas::ReplaceVariable(f, t, TextoImporte(importe(t).raw()));
        }
        const Evaluacion e = Evaluar(f);
        escribe.reset();
        // A formula that fails does not stop the others: its row keeps the replaced text followed
        // by the message in brackets, and P0 is set to null.
        if (e.estado == expr::kEstadoCorrecto) escribe.bindAll({Value(f), Value(e.valor), Value(ind.id)});
        else escribe.bindAll({Value(f + " (" + MensajeError(e.estado) + ")"), Value::null(), Value(ind.id)});
        escribe.run();
    }
    tx.commit();
    return static_cast<std::int64_t>(indicadores.size());
}

namespace {

int evaluarConVariables(const std::string& formula, const std::vector<std::string>& variables) {
    return evaluarCon(formula, [&](const std::string& n) {
        return esVariable(n, variables) ? std::optional<double>(1.0) : std::nullopt;
    }).estado;
}

} // namespace

int ValidarFormula(const std::string& formula, const std::vector<std::string>& variables) {
    // Syntax and names only: with every variable at 1 a divisor may come out 0 (A/(B-C))
    // although the real amounts never give it.
    const int estado = evaluarConVariables(formula, variables);
    return estado == expr::kEstadoDivisionCero ? expr::kEstadoCorrecto : estado;
}

// Replaces the names in the text, as EvaluarIndicadores does, before evaluating. Unlike
// ValidarFormula it also reports a division by zero: A/(B-C) becomes 1/(1-1).
int ProbarFormula(const std::string& formula, const std::vector<std::string>& variables) {
    std::string t = formula;
    for (const std::string& campo : Tokens(formula))
        if (!campo.empty() && esVariable(campo, variables)) t = clsCadenas::ReplaceVariable(t, campo, "1");
    return evaluarConVariables(t, variables);
}

// Trimming comes first, so outer blanks do not turn into underscores: " ventas netas " becomes
// "VENTAS_NETAS". Each inner blank gives one underscore.
std::string NombreVariable(const std::string& escrito) {
    std::string n = mayusculas(text::trim(escrito));
    std::replace(n.begin(), n.end(), ' ', '_');
    return n;
}

std::vector<Variable> LeerVariables(db::Database& empresa) {
    std::vector<Variable> r;
    auto q = empresa.prepare("SELECT Codigo, Nombre, IdReg FROM xCtbVariables ORDER BY IdReg");
    while (q.step()) r.push_back({textoCampo(clsCadenas::LeerCampo(q, 0)), textoCampo(clsCadenas::LeerCampo(q, 1)), q.columnInt(2)});
    return r;
}

namespace {

// The stored name, or nullopt with the reason when blank or taken by another variable.
std::optional<std::string> nombreLibre(db::Database& empresa, const std::string& escrito, const std::string& codigo,
                                       std::string& motivo) {
    const std::string n = NombreVariable(escrito);
    if (n.empty()) {
        motivo = "Campo no puede quedar vacio.";
        return std::nullopt;
    }
    // Names are compared in their stored form. The second condition leaves out the variable being
    // renamed, which may therefore keep its own name.
    const auto otro = empresa.scalar("SELECT COUNT(*) FROM xCtbVariables WHERE Nombre = ?1 AND Codigo <> ?2",
                                     {Value(n), Value(codigo)});
    if (otro && otro->toInt() > 0) {
        motivo = "Nombre de variable ya ingresado.";
        return std::nullopt;
    }
    return n;
}

} // namespace

std::optional<Variable> AgregarVariable(db::Database& empresa, const std::string& escrito, std::string& motivo) {
    auto tx = empresa.transaction();
    const auto n = nombreLibre(empresa, escrito, "", motivo);
    if (!n) return std::nullopt;
    Variable v;
    // The cast makes the maximum numeric; compared as text, 99999 would rank above 100000. The
    // code is drawn in the same transaction as the insert that uses it.
    v.codigo = NuevoCodigo(empresa, "SELECT MAX(CAST(Codigo AS INTEGER)) FROM xCtbVariables", 5);
    v.nombre = *n;
    empresa.execute("INSERT INTO xCtbVariables (Codigo, Nombre) VALUES (?1, ?2)", {Value(v.codigo), Value(v.nombre)});
    v.idReg = empresa.lastInsertId();
    tx.commit();
    return v;
}

bool RenombrarVariable(db::Database& empresa, const std::string& codigo, const std::string& escrito, std::string& motivo) {
    auto tx = empresa.transaction();
    const auto n = nombreLibre(empresa, escrito, codigo, motivo);
    if (!n) return false;
    // Accounts are tied to Codigo and so follow the rename, while the formulas in xCtbRatios hold
    // names and are not touched here.
    empresa.execute("UPDATE xCtbVariables SET Nombre = ?1 WHERE Codigo = ?2", {Value(*n), Value(codigo)});
    tx.commit();
    return true;
}

// Both deletes share one transaction, so a failure between them cannot leave the variable stripped
// of its accounts.
void EliminarVariable(db::Database& empresa, const std::string& codigo) {
    auto tx = empresa.transaction();
    empresa.execute("DELETE FROM xCtbCtas_Variable WHERE Codigo_Variable = ?1", {Value(codigo)});
    empresa.execute("DELETE FROM xCtbVariables WHERE Codigo = ?1", {Value(codigo)});
    tx.commit();
}

std::vector<CuentaVariable> LeerCuentas(db::Database& empresa, const std::string& codigoVariable) {
    std::vector<CuentaVariable> r;
    auto q = empresa.prepare("SELECT Cuenta, Nombre, Partida, Orden FROM xCtbCtas_Variable WHERE Codigo_Variable = ?1 ORDER BY IdReg");
    q.bind(1, Value(codigoVariable));
    while (q.step())
        r.push_back({text::trim(textoCampo(clsCadenas::LeerCampo(q, 0))), textoCampo(clsCadenas::LeerCampo(q, 1)),
                     static_cast<int>(q.columnInt(2)), static_cast<int>(q.columnInt(3))});
    return r;
}

// Replaces the variable's whole list instead of merging: the old rows go and the given ones are
// inserted in vector order. An empty vector leaves the variable without accounts.
void GuardarCuentasVariable(db::Database& empresa, const std::string& codigoVariable, const std::vector<CuentaVariable>& cuentas) {
    auto tx = empresa.transaction();
    empresa.execute("DELETE FROM xCtbCtas_Variable WHERE Codigo_Variable = ?1", {Value(codigoVariable)});
    db::Statement inserta =
        empresa.prepare("INSERT INTO xCtbCtas_Variable (Cuenta, Nombre, Partida, Codigo_Variable, Orden) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (const CuentaVariable& c : cuentas) {
        inserta.reset();
        inserta.bindAll({Value(c.cuenta), Value(c.nombre), Value(std::int64_t{c.partida}), Value(codigoVariable), Value(std::int64_t{c.orden})});
        inserta.run();
    }
    tx.commit();
}

std::string TextoPartida(int partida) {
    switch (partida) {
    case 0: return "DEBE";
    case 1: return "HABER";
    case 2: return "SALDO";
    default: return {};
    }
}

// Ignores case and returns the first match in list order, so the order of valores decides between
// several candidates. Empty typed text matches the first entry, and an empty list gives nullopt.
std::optional<std::size_t> BuscarPrefijo(const std::vector<std::string>& valores, const std::string& tecleado) {
    const QString t = QString::fromStdString(tecleado);
    for (std::size_t i = 0; i < valores.size(); ++i)
        if (QString::fromStdString(valores[i]).startsWith(t, Qt::CaseInsensitive)) return i;
    return std::nullopt;
}

} // namespace vorlan::plugins::ratios
