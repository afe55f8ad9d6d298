/*
 * Turns the lines of one format into report rows in a work table. Construir takes the format lines
 * in order, finds the balance rows under a line's account prefix, signs them through AplicarSigno
 * and adds them to running totals; a line without an account prints those totals. The totals carry
 * over from line to line, so the line order is part of the calculation. The work table's changes
 * are committed together, before the rows are counted and the viewer's settings put together.
 */
#include "GanyPerdidas.h"

#include <QString>
#include <algorithm>
#include <optional>
#include <vector>

#include "CentrosCosto.h"
#include "ListasReporte.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::plugins::ganyper {

using db::Currency;
using db::Value;

// With 500 on account 701, "+" gives -500 and "-" leaves 500. On a class 8 account both 120 and
// -120 become -120 under "-". An empty account counts as class blank and keeps its amount.
Currency AplicarSigno(const std::string& cuenta, const std::string& signo, Currency x) {
    const char clase = cuenta.empty() ? ' ' : cuenta[0];
    const bool menos = signo == "-", mas = signo == "+";
    if (!menos && !mas) return x;
    switch (clase) {
    case '6':
    case '9': return menos ? -x : x;
    case '7': return mas ? -x : x;
    case '8': return menos ? -x.abs() : x.abs();
    default: return x;
    }
}

// The session and the manager are kept by reference and must outlive the builder. The company
// database is dereferenced here, so it has to be open already.
ConstructorGanyPer::ConstructorGanyPer(const common::ParametrosdeSesion& sesion, std::string tabla, Archivodb& gestor)
    : s_(sesion), tabla_(std::move(tabla)), gestor_(gestor), saldos_(*sesion.tdbEmpresa, sesion.tiLongCta) {
    // The name becomes part of the SQL text, where it cannot be a bound parameter, so a malformed
    // one is refused at once.
    if (!db::isValidName(tabla_)) throw std::invalid_argument("Nombre de tabla de trabajo no válido: " + tabla_);
}

namespace {

struct LineaFormato {
    std::string codigo;
    std::int64_t orden;
    std::string grupo, rubros, cuenta, signo;
};

// The first `n` characters of a text (not bytes).
std::string Primeros(const std::string& texto, int n) {
    return QString::fromStdString(texto).left(n).toStdString();
}

} // namespace

common::PreparacionReporte ConstructorGanyPer::Construir(const std::string& codigo, const std::string& tipo,
                                                         const Opciones& o) {
    db::Database& e = *s_.tdbEmpresa;
    db::Database& w = *s_.tdbWork;
    // "03" becomes 3; text that does not start with a number makes stoi throw before the work
    // table is touched.
    const int proceso = std::stoi(s_.tcMesPro);
    const std::string tablaSaldos = common::NombreTablaAnual(o.extranjera ? "Ex" : "Sa", s_.tcAnoPro);
    const std::string tablaPlan = common::NombreTablaAnual("Pl", s_.tcAnoPro);
    const std::string centro(static_cast<std::size_t>(s_.tiLongCta), ' ');
    const std::string auxiliar(11, ' ');

    std::vector<int> periodos;   // the reported periods, in column order
    if (o.todos)
        for (int p = 2; p <= proceso; ++p) periodos.push_back(p);
    else
        periodos.push_back(proceso);
    std::array<Currency, 14> totales{};
    Currency acumulado;
    // The balances as the journal made them: the pair that posting a cost-centre line adds to
    // the account rows (a cost centre of class 9 and the transfer account 79) is taken out, as
    // the trial balance takes it out.
    // The pair and the account rows are read from one state of the company file (the work tables
    // are another file's).
    std::optional<db::ReadTransaction> lectura;
    // When both handles are the same database no read transaction is opened, because the write
    // transaction below starts on that very handle.
    if (&e != &w) lectura.emplace(e);
    const std::vector<common::ParPeriodo> pares =
        common::ParCentroCosto(e, s_.tcAnoPro, o.extranjera, s_.tiLongCta, s_.tcNiveles, proceso);
    // An account row's period columns, read with the row itself; a row with a cell that holds no
    // amount is read again on its own by the balance reader, which reports it.
    struct Fila {
        std::string cuenta;
        int longitud;
        common::ColumnasDeFila saldos;
    };
    // Balance of a row over the periods desde to hasta, less the cost-centre pair of those
    // periods. pares is zero-based, so period 3 is pares[2]; the bounds are clamped to the entries
    // it has. A balance of 1000 with a pair of 300 and 0 comes out as 700.
    const auto saldo = [&](const Fila& f, int desde, int hasta) {
        Currency x;
        if (f.saldos.aparte) saldos_.SaldoRango(f.cuenta, auxiliar, centro, tablaSaldos, desde, hasta, std::nullopt, x);
        else x = f.saldos.Saldo(desde, hasta);
        const std::string fila = db::text::trim(f.cuenta);
        for (int p = std::max(desde, 1); p <= std::min(hasta, static_cast<int>(pares.size())); ++p) {
            const auto& par = pares[static_cast<std::size_t>(p - 1)];
            if (const auto it = par.find(fila); it != par.end()) x -= it->second.first - it->second.second;
        }
        return x;
    };

    std::vector<LineaFormato> lineas;
    {
        // The order matters beyond display: a total line shows what the lines before it have added
        // up.
        auto q = e.prepare("SELECT Codigo, Orden, Grupo, Rubros, Cuenta, Signo FROM Formatos WHERE Codigo = ?1 ORDER BY Orden, Grupo");
        q.bind(1, Value(codigo));
        while (q.step())
            lineas.push_back({q.columnText(0), q.columnInt(1), q.columnText(2), q.columnText(3), q.columnText(4),
                              q.columnText(5)});
    }

    // The search key starts with the account code: its index finds the prefix's rows.
    std::string sqlCuentas = "SELECT Cuenta, Longitud, " + common::ColumnasDeSaldo() + " FROM " + db::quoteName(tablaSaldos) +
                             " WHERE Busqueda BETWEEN ?1 AND ?1 || '~' AND Tipo = '01' AND substr(Cuenta, 1, length(?1)) = ?1";
    // Parameter ?2 exists only when a level is chosen, so the bind below depends on the same test.
    if (o.nivel != 0) sqlCuentas += " AND Longitud = ?2";
    // Shortest codes come first, which is what lets filas.front() give the shortest length.
    sqlCuentas += " ORDER BY Longitud, Cuenta";
    auto plan = e.prepare("SELECT Longitud, Nombre FROM " + db::quoteName(tablaPlan) + " WHERE Cuenta = ?1");

    std::string columnas = "Codigo, Rubros, Orden, Grupo, Cuenta";
    std::string marcas = "?1, ?2, ?3, ?4, ?5";
    for (int k = 1; k <= 13; ++k) {
        columnas += ", Monto" + std::to_string(k);
        marcas += ", ?" + std::to_string(k + 5);
    }
    // Emptying and refilling share this transaction, so the old rows are replaced only at the
    // commit.
    auto tx = w.transaction();
    w.execute("DELETE FROM " + db::quoteName(tabla_));
    auto insertar = w.prepare("INSERT INTO " + db::quoteName(tabla_) + " (" + columnas +
                              ", Bold1, Bold2, Superior1, Inferior1, Superior2, Inferior2) VALUES (" + marcas +
                              ", ?19, ?19, ?19, ?19, ?19, ?19)");
    auto espacio =
        w.prepare("INSERT INTO " + db::quoteName(tabla_) + " (Codigo, Orden, Grupo, Cuenta) VALUES (?1, ?2, ?3, ?4)");
    std::int64_t ultimoTotal = -1;   // the row id of the last total row
    for (const LineaFormato& l : lineas) {
        const std::string prefijo = db::text::trim(l.cuenta);
        if (!prefijo.empty()) {
            std::vector<Fila> filas;
            {
                auto q = e.prepare(sqlCuentas);
                q.bind(1, Value(prefijo));
                if (o.nivel != 0) q.bind(2, Value(o.nivel));
                while (q.step())
                    filas.push_back({db::text::rtrim(q.columnText(0)), static_cast<int>(q.columnInt(1)),
                                     common::ColumnasDeFila::Leer(q, 2)});
            }
            // With every level listed, the line's shortest rows alone feed the totals, so that
            // each amount is summed once however long the line's prefix is.
            const int corta = filas.empty() ? 0 : filas.front().longitud;
            // Re-sorted by code after the shortest length is taken, so that a parent is listed
            // right before its subaccounts: 62, 621, 63.
            std::sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.cuenta < b.cuenta; });
            for (const Fila& f : filas) {
                // With a level chosen the query returns a single length and the rows can be summed
                // as they are. With all levels, a prefix 62 may list 62 and 621, and 62 alone is
                // added because it already has the shortest length.
                const bool suma = o.nivel != 0 || f.longitud == corta;
                std::vector<Currency> montos(13);
                for (std::size_t k = 0; k < periodos.size(); ++k) {
                    const Currency x = AplicarSigno(f.cuenta, l.signo, saldo(f, periodos[k], periodos[k]));
                    if (suma) totales[k] += x;
                    // Twelve cells hold periods and montos[12] is kept for the year to date. With
                    // all months and period 14, the thirteenth reported period has no cell of its
                    // own but still enters the year to date.
                    if (k < 12) montos[k] = x;
                }
                // Computed afresh from period 1, not by adding up the columns. The sign is applied
                // to the sum: a class 8 account under "+" with 80 and -30 shows 80 and 30, but 50
                // for the year to date.
                const Currency y = AplicarSigno(f.cuenta, l.signo, saldo(f, 1, proceso));
                if (suma) acumulado += y;
                montos[12] = y;
                std::string rubros = db::text::trim(l.rubros);
                plan.bind(1, Value(f.cuenta));
                // The chart's name replaces the format's text unless the account has length 2
                // there or is not in the chart.
                if (plan.step() && plan.columnInt(0) != 2) rubros = Primeros(plan.columnText(1), 50);
                plan.reset();
                insertar.bind(1, Value(l.codigo)).bind(2, Value(rubros)).bind(3, Value(static_cast<long long>(l.orden)));
                insertar.bind(4, Value(l.grupo)).bind(5, Value(f.cuenta));
                for (int k = 0; k < 13; ++k) insertar.bind(k + 6, Value(montos[static_cast<std::size_t>(k)]));
                insertar.bind(19, Value::null());
                insertar.run();
                insertar.reset();
            }
            continue;
        }
        // A "-" flips the running totals themselves, not just the printed copy. From 900 the line
        // shows -900, and a later 200 brings the next total to -700. Nothing resets them between
        // total lines.
        const int f = l.signo == "-" ? -1 : 1;
        if (f < 0) {
            for (std::size_t k = 0; k < periodos.size(); ++k) totales[k] = -totales[k];
            acumulado = -acumulado;
        }
        insertar.bind(1, Value(l.codigo)).bind(2, Value("          " + l.rubros)).bind(3, Value(static_cast<long long>(l.orden)));
        insertar.bind(4, Value(l.grupo)).bind(5, Value(l.cuenta));
        for (int k = 0; k < 12; ++k) insertar.bind(k + 6, Value(totales[static_cast<std::size_t>(k)]));
        insertar.bind(18, Value(acumulado));
        insertar.bind(19, Value(1));
        insertar.run();
        insertar.reset();
        // Read before the spacer row is inserted, since that insert would change the last row id.
        ultimoTotal = w.lastInsertId();
        // The blank row takes Orden + 1, so a total at 100 is followed by its spacer at 101 when
        // the report sorts by Orden and Grupo.
        espacio.bindAll({Value(l.codigo), Value(static_cast<long long>(l.orden + 1)), Value(l.grupo), Value(l.cuenta)});
        espacio.run();
        espacio.reset();
    }
    // The result: the last total line, ruled twice. A format without one has none to stress.
    if (ultimoTotal >= 0)
        w.execute("UPDATE " + db::quoteName(tabla_) + " SET Bold1 = 1, Bold2 = 1, Inferior1 = 2, Inferior2 = 2 WHERE rowid = ?1",
                  {Value(static_cast<long long>(ultimoTotal))});
    tx.commit();

    common::PreparacionReporte p;
    p.orden = "Fo.Orden, Fo.Grupo";
    p.orientacion = (!o.todos) ? 0 : 1;
    p.archivo = o.todos ? "EstGanyPer.rpt" : "FORMATO3_20.rpt";
    const std::string porTipo = db::text::upper("POR " + tipo);
    // The parameters carry no names, so their order is what tells them apart.
    p.parametros.push_back({"", Value(s_.tcCia), 4});
    p.parametros.push_back(
        {"", Value(o.todos ? porTipo + " " + s_.tcAnoPro : porTipo + " A " + common::NombrePeriodoReporte(proceso) + " " + s_.tcAnoPro), 4});
    p.parametros.push_back({"", Value(s_.tcFechSys), 4});
    p.parametros.push_back({"", Value(s_.tpsUserName), 4});
    p.parametros.push_back({"", Value(o.extranjera ? "M.Extranjera" : "M.Nacional"), 4});
    p.parametros.push_back({"", Value(s_.tcRUC), 4});
    p.tablas = {{"Fo", tabla_}};
    // The count takes in the total lines and their blank spacers as well as the accounts.
    p.registros = static_cast<std::int32_t>(
        gestor_.DAOExecuteReturn(w, "Select Count(*) From " + db::quoteName(tabla_), Value(0)).toInt());
    gestor_.IsFileODBCOK(w.path().string(), "2", tabla_, p.registros);
    return p;
}

} // namespace vorlan::plugins::ganyper
