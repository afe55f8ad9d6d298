/*
 * Rebuilds the account analysis from the journal and lists each disagreement as a line of text.
 * The chart and the journal months are read first, filling expected totals per account and per
 * auxiliary, and the lines that should be visible. The analysis table is then walked in display
 * order, checking each row against those sums and collecting the lines it shows. Last come the
 * totals that never appeared and the lines found on one side only. The passes share maps keyed by
 * normalised codes, so both sides must go through the same normalisation, and the journal pass
 * must be complete before the first row is compared.
 */
#include "analisis_diario.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "CentrosCosto.h"
#include "NombresTablas.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "session/Sesion.h"

namespace vorlan::test {

namespace {

using db::Currency;

// A code as the company's keys compare it: blind to case and to blanks at the ends.
std::string clave(const std::string& codigo) { return db::text::upper(db::text::trim(codigo)); }

std::string dosCifras(int p) { return (p < 10 ? "0" : "") + std::to_string(p); }

// One line as the analysis shows it: its period, debit and credit.
using Movimiento = std::tuple<int, std::int64_t, std::int64_t>;
using Grupo = std::pair<std::string, std::string>;   // account and auxiliary

// The opening is a net figure, debit minus credit, while the two sides of the periods stay apart
// because the total row shows them separately.
struct Sumas {
    Currency apertura, debe, haber;
};

struct CuentaPlan {
    bool analisis = false;
    bool corriente = false;
};

std::string nombre(const Grupo& g) { return g.first + (g.second.empty() ? "" : " / " + g.second); }

// The amounts are held as raw integers so that lines can be sorted and compared as plain tuples;
// they become Currency again here only to be printed.
std::string texto(const Movimiento& m) {
    return "periodo " + dosCifras(std::get<0>(m)) + " D " + Currency::fromRaw(std::get<1>(m)).toPlain() + " H " +
           Currency::fromRaw(std::get<2>(m)).toPlain();
}

} // namespace

std::vector<std::string> DiferenciasConElDiario(shell::Sesion& s, const std::string& analisis,
                                                const app::OpcionesAnalisis& o) {
    std::vector<std::string> r;
    const std::string desde = db::text::trim(o.cuentaDesde), hasta = db::text::trim(o.cuentaHasta);
    // Both ends are included and the comparison is of text, not numbers: from "10" to "109" the
    // code "1041" is in.
    const auto enRango = [&](const std::string& c) {
        return db::text::compareJet(c, desde) >= 0 && db::text::compareJet(c, hasta) <= 0;
    };

    // The chart: which accounts show their lines, and which show them by auxiliary.
    std::map<std::string, CuentaPlan> plan;
    {
        auto st = s.BaseEmpresa.prepare("SELECT Cuenta, Analisis, CtaCte FROM " +
                                        db::quoteName(s.ArchivosEmpresa[shell::tabla::Pl]));
        // A null flag counts as off. Codes that differ only in case or outer blanks share one
        // entry, and the last one read stays.
        while (st.step())
            plan[clave(st.columnText(0))] = {!st.isNull(1) && st.columnInt(1) != 0, !st.isNull(2) && st.columnInt(2) != 0};
    }

    // The levels an account code rolls up into: the lengths the level string gives ("21112": 2, 3,
    // 4, 5 and 7 characters).
    std::vector<std::size_t> largos;
    {
        std::size_t largo = 0;
        for (char n : s.NivelesCuenta.Niveles)
            if (n >= '1' && n <= '9') largos.push_back(largo += static_cast<std::size_t>(n - '0'));
    }

    // The balances the analysis shows come from the journal: each line's amount on its account and
    // on every level above it (by auxiliary too on a current account), and the cost-centre pair
    // posting adds beside it. The lines it shows are the journal's own, on the account itself or
    // on the cost centre, with the auxiliary on a current account.
    std::map<std::string, Sumas> cuentas;
    std::map<Grupo, Sumas> grupos;
    std::map<Grupo, std::vector<Movimiento>> esperadas;
    // Splits by period around the first one asked for. With mesDesde 4, a debit of 1000.00 in
    // period 3 raises the opening by 1000.00, and a debit of 760.00 in period 4 goes to debe.
    const auto sumar = [&o](Sumas& t, int p, const Currency& d, const Currency& h) {
        if (p < o.mesDesde) {
            t.apertura += d - h;
        } else {
            t.debe += d;
            t.haber += h;
        }
    };
    const std::string debe = o.extranjera ? "DebeME" : "DebeMN", haber = o.extranjera ? "HaberME" : "HaberMN";
    // Starts at period 1 whatever mesDesde is, since the opening is the sum of the earlier
    // periods.
    for (int p = 1; p <= o.mesHasta; ++p) {
        const std::string tabla = common::NombreTablaMes("Tr", dosCifras(p), s.AnoProceso);
        // A missing month is reported as a difference and the rest is still compared, so one call
        // returns as much as it can find.
        if (!s.BaseEmpresa.hasTable(tabla)) {
            r.push_back("no existe la tabla " + tabla);
            continue;
        }
        auto st = s.BaseEmpresa.prepare("SELECT Cuenta, Centro_de_Costo, Auxiliar, " + debe + ", " + haber + " FROM " +
                                        db::quoteName(tabla));
        while (st.step()) {
            const Currency d = st.isNull(3) ? Currency() : st.columnCurrency(3);
            const Currency h = st.isNull(4) ? Currency() : st.columnCurrency(4);
            const std::string auxiliar = st.isNull(2) ? std::string() : clave(st.columnText(2));
            const std::string cuenta = st.isNull(0) ? std::string() : clave(st.columnText(0));
            // The lengths ascend, so the first one longer than the code ends the loop. With
            // "21112", account "63111" adds to "63", "631", "6311" and "63111", and stops at 7.
            for (std::size_t largo : largos) {
                if (largo > cuenta.size()) break;
                const std::string nivel = cuenta.substr(0, largo);
                // The range is tested on each level by itself: from "1041" to "4212", a line on
                // "1041" counts there but not on "10" or "104", which sort before the start.
                if (!enRango(nivel)) continue;
                sumar(cuentas[nivel], p, d, h);
                if (const auto cp = plan.find(nivel); cp != plan.end() && cp->second.corriente)
                    sumar(grupos[{nivel, auxiliar}], p, d, h);
            }
            // Unlike the sums, visible lines do not roll up: they belong to the exact code. A line
            // whose account and cost centre are the same code is expected twice in that group.
            for (int columna : {0, 1}) {
                const std::string c = columna == 0 ? cuenta : (st.isNull(1) ? std::string() : clave(st.columnText(1)));
                if (c.empty() || !enRango(c)) continue;
                const auto cp = plan.find(c);
                if (cp == plan.end() || !cp->second.analisis) continue;
                const Grupo g{c, cp->second.corriente ? auxiliar : std::string()};
                // Earlier periods are already in the opening and must not be expected as lines.
                if (p >= o.mesDesde) esperadas[g].emplace_back(p, d.raw(), h.raw());
            }
        }
    }
    const auto par = common::ParCentroCosto(s.BaseEmpresa, s.AnoProceso, o.extranjera, s.NivelesCuenta.LongitudCuenta,
                                            s.NivelesCuenta.Niveles, o.mesHasta);
    // Position k holds period k + 1. These amounts go to the account sums alone, not to the
    // auxiliary ones.
    for (std::size_t k = 0; k < par.size(); ++k)
        for (const auto& [codigo, montos] : par[k]) {
            const std::string c = clave(codigo);
            if (enRango(c)) sumar(cuentas[c], static_cast<int>(k) + 1, montos.first, montos.second);
        }

    // The analysis, row by row in display order.
    std::map<Grupo, std::vector<Movimiento>> mostradas;
    std::map<std::string, Currency> corridaCuenta;
    std::map<Grupo, Currency> corridaAuxiliar;
    std::set<std::string> conTotal;
    std::set<Grupo> conTotalAuxiliar;
    const auto difiere = [&r](const Grupo& g, std::int64_t fila, const char* columna, const Currency& visto,
                              const Currency& diario) {
        if (visto != diario)
            r.push_back(nombre(g) + ", fila " + std::to_string(fila) + ": " + columna + " " + visto.toPlain() +
                        ", el diario da " + diario.toPlain());
    };
    const auto monto = [](db::Statement& st, int i) { return st.isNull(i) ? Currency() : st.columnCurrency(i); };
    auto st = s.BaseTrabajo.prepare("SELECT Cuenta, Auxiliar, Saldo_Inicial, Debe, Haber, SaldoAuxiliar, SaldoCuenta, Mes, "
                                    "Analisis, EsTotal, NroFila FROM " + db::quoteName(analisis) + " ORDER BY rowid");
    while (st.step()) {
        const std::string c = clave(st.columnText(0));
        const Grupo g{c, clave(st.isNull(1) ? std::string() : st.columnText(1))};
        const std::int64_t fila = st.isNull(10) ? -1 : st.columnInt(10);
        // Indexing creates a zero entry for a code the journal never moved, so a row shown for it
        // is compared with zeros.
        const Sumas cuenta = cuentas[c], grupo = grupos[g];
        // try_emplace sets the opening on the first row of the account or auxiliary and leaves the
        // running balance alone on later ones.
        corridaCuenta.try_emplace(c, cuenta.apertura);
        corridaAuxiliar.try_emplace(g, grupo.apertura);
        if (st.columnInt(9) == 1) {
            // A blank auxiliary marks the account's own total row; otherwise the row totals one
            // auxiliary.
            const Sumas& t = g.second.empty() ? cuenta : grupo;
            difiere(g, fila, "Saldo_Inicial", monto(st, 2), t.apertura);
            difiere(g, fila, "Debe", monto(st, 3), t.debe);
            difiere(g, fila, "Haber", monto(st, 4), t.haber);
            if (g.second.empty()) {
                conTotal.insert(c);
                // The total row carries the closing balance: 1000.00 + 760.00 - 300.00 gives
                // 1460.00. It does not advance the running balances, which would count the lines
                // twice.
                difiere(g, fila, "SaldoCuenta", monto(st, 6), t.apertura + t.debe - t.haber);
            } else {
                conTotalAuxiliar.insert(g);
                difiere(g, fila, "SaldoAuxiliar", monto(st, 5), t.apertura + t.debe - t.haber);
            }
            continue;
        }
        if (st.isNull(8) || st.columnInt(8) == 0) {
            r.push_back(nombre(g) + ", fila " + std::to_string(fila) + ": una línea en una cuenta sin análisis");
            continue;
        }
        const Currency d = monto(st, 3), h = monto(st, 4);
        const std::string mes = db::text::trim(st.isNull(7) ? std::string() : st.columnText(7));
        // A blank month becomes 0, which no expected line has, so it surfaces as a difference
        // below.
        mostradas[g].emplace_back(mes.empty() ? 0 : std::stoi(mes), d.raw(), h.raw());
        // The balance advances inside the argument, so it moves on whether or not the row agrees.
        // From 1000.00, a debit of 760.00 must show 1760.00, then a credit of 300.00 must show
        // 1460.00.
        difiere(g, fila, "SaldoCuenta", monto(st, 6), corridaCuenta[c] += d - h);
        if (!g.second.empty()) difiere(g, fila, "SaldoAuxiliar", monto(st, 5), corridaAuxiliar[g] += d - h);
    }

    // Every account that moved or carries a balance has its total row; every line is shown once.
    const auto sinTotal = [&r](const std::string& quien, const Sumas& t) {
        // All-zero sums need no total row; this also passes over the entries created by indexing
        // above.
        if (!(t.apertura.isZero() && t.debe.isZero() && t.haber.isZero()))
            r.push_back(quien + ": sin fila de total; el diario da saldo inicial " + t.apertura.toPlain() + ", debe " +
                        t.debe.toPlain() + ", haber " + t.haber.toPlain());
    };
    for (const auto& [c, t] : cuentas)
        if (!conTotal.count(c)) sinTotal(c, t);
    // A group with a blank auxiliary has the same key as the account's own total row, which the
    // loop above covers.
    for (const auto& [g, t] : grupos)
        if (!g.second.empty() && !conTotalAuxiliar.count(g)) sinTotal(nombre(g), t);
    // set_difference needs both ranges sorted by the same order.
    for (auto& [g, lineas] : esperadas) std::sort(lineas.begin(), lineas.end());
    for (auto& [g, lineas] : mostradas) std::sort(lineas.begin(), lineas.end());
    for (const auto* lado : {&esperadas, &mostradas}) {
        const auto* otro = lado == &esperadas ? &mostradas : &esperadas;
        for (const auto& [g, lineas] : *lado) {
            const auto it = otro->find(g);
            const std::vector<Movimiento> vacio;
            const auto& del = it == otro->end() ? vacio : it->second;
            std::vector<Movimiento> faltan;
            // Repeats are counted: two equal journal lines against one shown leave one over.
            // Running it from each side finds first the lines left out, then the surplus ones.
            std::set_difference(lineas.begin(), lineas.end(), del.begin(), del.end(), std::back_inserter(faltan));
            for (const auto& m : faltan)
                r.push_back(nombre(g) + ": " + texto(m) + (lado == &esperadas ? " del diario no se muestra"
                                                                             : " se muestra y el diario no la tiene"));
        }
    }
    return r;
}

} // namespace vorlan::test
