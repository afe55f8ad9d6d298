/*
 * Computes the value of a formula over a year's account balances. The constructor fixes the table
 * names and the period and loads the cost-centre pairs by account. Evaluar then hands the text to
 * the evaluator, whose callback sends bracketed operands to ImporteCuenta and names to
 * ImporteVariable, which sums ImporteCuenta over the variable's accounts. Amounts stay in Currency
 * until the callback turns them into double. The pairs and the variable amounts are kept for the
 * object's life, so later postings call for a new object.
 */
#include "FormulasSaldos.h"

#include <stdexcept>

#include "CentrosCosto.h"
#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"
#include "expr/vsAwk.h"

namespace vorlan::common {

using db::Currency;
using db::Value;

std::string CuentaDeOperando(std::string_view operando, int longCta) {
    std::string_view t = operando;
    // Each cut is made just when its bracket is found. With longCta 3, "[1011 ]" loses the
    // brackets, then the blank, and "1011" is cut to "101"; a negative longCta cuts nothing.
    if (const auto abre = t.find('['); abre != std::string_view::npos) t.remove_prefix(abre + 1);
    if (const auto cierra = t.find(']'); cierra != std::string_view::npos) t = t.substr(0, cierra);
    std::string codigo = db::text::trim(std::string(t));
    if (longCta >= 0 && codigo.size() > static_cast<std::size_t>(longCta)) codigo.resize(static_cast<std::size_t>(longCta));
    return codigo;
}

namespace {

// Table names are joined into the SQL text, where no parameter can stand for them, so a name is
// checked before it is kept.
std::string tablaValida(std::string nombre) {
    if (!db::isValidName(nombre)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + nombre);
    return nombre;
}

int longitudValida(int longCta) {
    if (longCta <= 0) throw std::invalid_argument("Longitud de cuenta no asignada.");
    return longCta;
}

// The level string of the company row of the company-year database; empty without one.
std::string NivelesEmpresa(db::Database& empresa) {
    if (!empresa.hasTable("xCtbEmp")) return {};
    const auto v = empresa.scalar("SELECT Niveles FROM xCtbEmp ORDER BY rowid LIMIT 1");
    return v && !v->isNull() ? db::text::trim(v->toText()) : std::string();
}

} // namespace

FormulasSaldos::FormulasSaldos(db::Database& empresa, const std::string& ano, bool extranjera, std::string_view mesProceso,
                               int longCta, TablasVariables tablas)
    : empresa_(empresa),
      saldos_(tablaValida(NombreTablaAnual(extranjera ? "Ex" : "Sa", ano))),
      tablas_{tablaValida(std::move(tablas.variables)), tablaValida(std::move(tablas.cuentas))},
      longCta_(longitudValida(longCta)),
      mes_(0),
      lector_(empresa, longCta) {
    // This call comes first because it rejects a period outside "01" to "14"; the next line reads
    // two digits without checking them.
    lector_.FijarPeriodo(mesProceso);
    mes_ = (mesProceso[0] - '0') * 10 + (mesProceso[1] - '0');
    for (const ParPeriodo& p : ParCentroCosto(empresa, ano, extranjera, longCta_, NivelesEmpresa(empresa), mes_))
        for (const auto& [cuenta, q] : p) {
            auto& t = par_[cuenta];
            t.first += q.first;
            t.second += q.second;
        }
}

Currency FormulasSaldos::ImporteCuenta(const std::string& cuenta, std::optional<int> lado) {
    const std::string auxiliar(11, ' '), centro(static_cast<std::size_t>(longCta_), ' ');
    Currency v = lector_.SaldoCuenta(cuenta, auxiliar, centro, saldos_, 1, mes_, lado);
    if (const auto it = par_.find(db::text::trim(cuenta)); it != par_.end()) {
        // The balance loses the net of the pair, a single side just its own part: with a pair of
        // debit 30 and credit 10, a balance of 100 becomes 80, while the debit side drops by 30.
        if (!lado) v -= it->second.first - it->second.second;
        else v -= *lado == 0 ? it->second.first : it->second.second;
    }
    return v;
}

Currency FormulasSaldos::ImporteVariable(const std::string& nombre) {
    if (const auto it = variables_.find(nombre); it != variables_.end()) return it->second;
    Currency total;
    const auto codigo = empresa_.scalar("SELECT Codigo FROM " + db::quoteName(tablas_.variables) +
                                            " WHERE Nombre = ?1 ORDER BY Codigo LIMIT 1",
                                        {Value(nombre)});
    if (codigo && !codigo->isNull()) {
        struct Cuenta {
            std::string cuenta;
            std::int64_t partida;
        };
        // The rows are copied out so that the statement is gone before ImporteCuenta starts
        // reading balances. A null Partida becomes -1, which the loop below skips.
        std::vector<Cuenta> cuentas;
        {
            auto q = empresa_.prepare("SELECT Cuenta, Partida FROM " + db::quoteName(tablas_.cuentas) +
                                      " WHERE Codigo_Variable = ?1 ORDER BY rowid");
            q.bind(1, *codigo);
            while (q.step()) cuentas.push_back({db::text::trim(q.columnText(0)), q.isNull(1) ? -1 : q.columnInt(1)});
        }
        for (const Cuenta& c : cuentas) {
            if (c.partida < 0 || c.partida > 2) continue;
            total += ImporteCuenta(c.cuenta, c.partida == 2 ? std::nullopt : std::optional<int>(static_cast<int>(c.partida)));
        }
    }
    // A name without a variable is stored too, as zero, and is not looked up again. The key is the
    // exact spelling, so another letter case goes back to the tables.
    variables_.emplace(nombre, total);
    return total;
}

FormulasSaldos::Evaluacion FormulasSaldos::Evaluar(const std::string& formula) {
    if (db::text::trim(formula).empty()) return {};
    expr::vsAwk evaluador;
    evaluador.setCallback([this](std::string& operando, double& valor, bool& aceptar) {
        const std::string t = db::text::trim(operando);
        if (!t.empty() && t.front() == '[') {
            valor = ImporteCuenta(CuentaDeOperando(t, longCta_)).toDouble();
        } else if (t.find('(') != std::string::npos) {
            aceptar = false;   // a formula of a statement calls no function
        } else {
            valor = ImporteVariable(t).toDouble();
        }
    });
    evaluador.setExpression(formula);
    return {evaluador.Status(), evaluador.Val()};
}

} // namespace vorlan::common
