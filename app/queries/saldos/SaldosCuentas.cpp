/*
 * Builds and runs the read statements behind the balance windows. The same two row kinds run
 * through it: Tipo '01' for accounts and '02' for the auxiliaries of one account, taken from the
 * national or the foreign table. Table names come from the session and are checked and quoted,
 * while codes are bound. The processing period sets how far "Actual" and the sums reach.
 */
#include "SaldosCuentas.h"

#include <stdexcept>

#include "NombresTablas.h"
#include "common/SumaPeriodos.h"
#include "database/TablasEmpresa.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

// A table name cannot be a bound parameter, so it is validated and quoted before it is joined into
// the SQL; an invalid one throws.
std::string tabla(const shell::Sesion& s, int indice) {
    const std::string& t = s.ArchivosEmpresa[static_cast<std::size_t>(indice)];
    if (!db::isValidName(t)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + t);
    return db::quoteName(t);
}

// The rows of a statement; the columns from `montos` on are amounts (expressions carry no type).
std::vector<grid::XArrayDB::Fila> leer(db::Statement& st, int montos = 1000) {
    std::vector<grid::XArrayDB::Fila> filas;
    while (st.step()) {
        grid::XArrayDB::Fila f;
        // The default of 1000 lies beyond the columns of the account list, which therefore keep
        // their own types; the balance grids pass 2, the first column after code and name.
        for (int c = 0; c < st.columnCount(); ++c)
            f.push_back(c >= montos ? db::Value(st.columnCurrency(c)) : st.column(c));
        filas.push_back(std::move(f));
    }
    return filas;
}

} // namespace

// The text is checked before the conversion, so stoi sees only an accepted period.
int PeriodoProceso(const shell::Sesion& s) {
    if (!common::EsMesProceso(s.MesProceso)) throw std::invalid_argument("Periodo de proceso no válido: " + s.MesProceso);
    return std::stoi(s.MesProceso);
}

std::vector<grid::XArrayDB::Fila> FilasSaldos(shell::Sesion& s, VistaSaldos vista, bool extranjera,
                                              const std::string& cuenta) {
    const SumaPeriodos sa("Sa");
    // Fourteen net columns are read whatever the processing period; only Actual stops at it. With
    // code and name they make the 17 of kColumnasSaldos.
    const std::string netos = sa.NetosPorPeriodo(1, 14) + ", " + sa.Saldo(1, PeriodoProceso(s)) + " AS Actual";
    const std::string saldos = tabla(s, extranjera ? shell::tabla::Ex : shell::tabla::Sa);
    if (vista == VistaSaldos::Cuentas) {
        // The left join keeps a balance row whose account is not in the plan; its name is then
        // null.
        auto st = s.BaseEmpresa.prepare("SELECT Sa.Cuenta, Pl.Nombre, " + netos + " FROM " + saldos + " Sa LEFT JOIN " +
                                        tabla(s, shell::tabla::Pl) +
                                        " Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01' ORDER BY Sa.Cuenta");
        return leer(st, 2);
    }
    auto st = s.BaseEmpresa.prepare("SELECT Sa.Auxiliar, Au.Nombre, " + netos + " FROM " + saldos + " Sa LEFT JOIN " +
                                    tabla(s, shell::tabla::Au) +
                                    " Au ON Sa.Auxiliar = Au.Auxiliar WHERE Sa.Tipo = '02' AND Sa.Cuenta = ?1 "
                                    "ORDER BY Sa.Auxiliar");
    st.bind(1, db::Value(cuenta));
    return leer(st, 2);
}

std::vector<grid::XArrayDB::Fila> CuentasConAuxiliares(shell::Sesion& s) {
    // IN only tests membership, so an account with many auxiliary rows is not repeated.
    auto st = s.BaseEmpresa.prepare("SELECT Pl.Cuenta, Pl.Nombre, Pl.Categoria FROM " + tabla(s, shell::tabla::Pl) +
                                    " Pl WHERE Pl.Cuenta IN (SELECT Cuenta FROM " + tabla(s, shell::tabla::Sa) +
                                    " WHERE Tipo = '02') ORDER BY Pl.Cuenta");
    return leer(st);
}

SumasSaldos SumarSaldos(shell::Sesion& s, VistaSaldos vista, bool extranjera, const std::vector<std::string>& codigos,
                        const std::string& cuenta) {
    SumasSaldos r;
    r.periodos = PeriodoProceso(s);
    const SumaPeriodos sa("Sa");
    std::string campos;
    // All debits come first, then all credits: with three periods, columns 0 to 2 are debits and 3
    // to 5 credits, which is why the credit of period i is read at periodos + i.
    for (auto lado : {LadoSaldo::Debe, LadoSaldo::Haber})
        for (const auto& c : sa.Columnas(1, r.periodos, lado)) campos += (campos.empty() ? "SUM(" : ", SUM(") + c + ")";
    std::string sql = "SELECT " + campos + " FROM " + tabla(s, extranjera ? shell::tabla::Ex : shell::tabla::Sa) + " Sa";
    std::vector<db::Value> valores;
    if (vista == VistaSaldos::Cuentas) {
        sql += " WHERE Sa.Tipo = '01' AND Sa.Cuenta IN (";
    } else {
        sql += " WHERE Sa.Tipo = '02' AND Sa.Cuenta = ?1 AND Sa.Auxiliar IN (";
        valores.emplace_back(cuenta);
    }
    for (std::size_t i = 0; i < codigos.size(); ++i) {
        // The value is added before its marker is written, so the marker number equals its place
        // in valores. Two accounts give "?1, ?2"; two auxiliaries give "?2, ?3", since the account
        // holds ?1.
        valores.emplace_back(codigos[i]);
        sql += (i ? ", ?" : "?") + std::to_string(valores.size());
    }
    // Without codes the IN list would be empty, so the zeros are returned before the statement is
    // prepared; periodos is already set.
    if (codigos.empty()) return r;
    auto st = s.BaseEmpresa.prepare(sql + ")");
    for (std::size_t i = 0; i < valores.size(); ++i) st.bind(static_cast<int>(i + 1), valores[i]);
    if (!st.step()) return r;
    db::Currency acumulado;
    for (int i = 0; i < r.periodos; ++i) {
        const auto k = static_cast<std::size_t>(i);
        r.debe[k] = st.columnCurrency(i);
        r.haber[k] = st.columnCurrency(r.periodos + i);
        // Debits 100 and 50 against credits 30 and 80 give running balances 70 and 40; totalSaldo
        // is 150 - 110 = 40, the same as the last running balance.
        acumulado += r.debe[k] - r.haber[k];
        r.saldo[k] = acumulado;
        r.totalDebe += r.debe[k];
        r.totalHaber += r.haber[k];
    }
    r.totalSaldo = r.totalDebe - r.totalHaber;
    return r;
}

} // namespace vorlan::app
