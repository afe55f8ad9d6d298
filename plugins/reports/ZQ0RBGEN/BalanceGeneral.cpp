/*
 * Builds the balance sheet in three layouts: chosen periods side by side, two columns, and period
 * by period. Construir picks the builder and adds the report definition, orientation and table
 * bindings. Each builder reads the groups, lists their accounts, asks for the balances, rewrites
 * its work tables in one transaction, and then counts the rows and lists the parameters. The work
 * tables must exist beforehand, which is the task of CrearTablasTrabajo. Balances are summed with
 * the sign they are read with, but rows outside the asset groups are written with it reversed, and
 * the sum becomes the result row "89".
 */
#include "BalanceGeneral.h"

#include <map>
#include <stdexcept>

#include "ListasReporte.h"
#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::plugins::balance {

using common::clsCadenas;
using db::Currency;
using db::Value;

namespace {

constexpr const char* kAuxiliar = "           ";   // the account's own row: 11 blanks

std::string Moneda(bool extranjera, bool mayusculas) {
    if (mayusculas) return extranjera ? "M.EXTRANJERA" : "M.NACIONAL";
    return extranjera ? "M.Extranjera" : "M.Nacional";
}

} // namespace

// All three tables get their structure here, but only the group table is also passed to CopyFile:
// the two-column layout looks up its group names there, and the other two layouts bind it to their
// report.
void CrearTablasTrabajo(Archivodb& g, const common::ParametrosdeSesion& s, const Tablas& t) {
    g.CopyStructCTB(*s.tdb, *s.tdbWork, "xCtbGeneral", t.general, false, s.tiLongCta);
    g.CopyStructCTB(*s.tdb, *s.tdbWork, "xCtbBalanceT", t.balanceT, false, s.tiLongCta);
    g.CopyStructCTB(*s.tdb, *s.tdbWork, "xCtbBalance", t.balance, false, s.tiLongCta);
    g.CopyFile(*s.tdb, *s.tdbWork, "xCtbBalance", t.balance);
}

// The test is case-sensitive and matches part of the name: "Activo Corriente" is an asset group,
// "ACTIVO" is not. Its answer decides both the sign and the Grupo value of a row.
bool EsActivo(const std::string& nombreGrupo) { return nombreGrupo.find("Activo") != std::string::npos; }

// The session must already have its company database open, because the balance reader is built
// from it by dereferencing the pointer.
ConstructorBalance::ConstructorBalance(const common::ParametrosdeSesion& sesion, Tablas tablas, Archivodb& gestor)
    : s_(sesion), t_(std::move(tablas)), gestor_(gestor), saldos_(*sesion.tdbEmpresa, sesion.tiLongCta),
      tablaMN_(common::NombreTablaAnual("Sa", sesion.tcAnoPro)), tablaME_(common::NombreTablaAnual("Ex", sesion.tcAnoPro)),
      tablaPlan_(common::NombreTablaAnual("Pl", sesion.tcAnoPro)) {
    saldos_.AsignarPeriodo(sesion.tcMesPro);
    mesPro_ = std::stoi(sesion.tcMesPro);
    // The names are later joined into SQL text, where they cannot be bound as values, so an
    // invalid one stops the construction.
    for (const std::string* t : {&t_.general, &t_.balance, &t_.balanceT})
        if (!db::isValidName(*t)) throw std::invalid_argument("Nombre de tabla de trabajo no válido: " + *t);
}

Currency ConstructorBalance::SaldoCuenta(const std::string& cuenta, const std::string& auxiliar,
                                         const std::string& centroCosto, int moneda, int desde, int hasta) const {
    // An empty period range gives zero without a query.
    if (desde > hasta) return Currency();
    return saldos_.SaldoCuenta(cuenta, auxiliar, centroCosto, moneda == 0 ? tablaMN_ : tablaME_, desde, hasta);
}

// Returns the groups in Id order up to and including 'Patrimonio'; a group with a higher Id takes
// no part in the statement. Without that group the end of the statement is unknown, so it throws
// instead of returning a partial list.
std::vector<ConstructorBalance::Grupo> ConstructorBalance::Grupos() {
    db::Database& e = *s_.tdbEmpresa;
    const auto patrimonio = e.scalar("SELECT Id FROM xCtbBalance WHERE Nombre = 'Patrimonio'");
    if (!patrimonio || patrimonio->isNull())
        throw std::runtime_error("No existe el grupo 'Patrimonio' en los grupos del Balance (xCtbBalance).");
    std::vector<Grupo> grupos;
    auto q = e.prepare("SELECT Id, Nombre, Inicio_Comercial, Final_Comercial FROM xCtbBalance WHERE Id <= ?1 ORDER BY Id");
    q.bind(1, *patrimonio);
    while (q.step()) grupos.push_back({q.columnInt(0), q.columnText(1), q.columnText(2), q.columnText(3)});
    if (grupos.empty()) throw std::runtime_error("Los grupos del Balance (xCtbBalance) no tienen grupos hasta 'Patrimonio'.");
    return grupos;
}

// Lists the accounts of a code range that have a '01' row in the balances of the chosen currency.
// Level 0 takes every length; another level takes the accounts of that length plus the analysis
// accounts that are no longer than it.
std::vector<ConstructorBalance::Cuenta> ConstructorBalance::Cuentas(bool extranjera, const std::string& inicio,
                                                                    const std::string& fin, int nivel) {
    // The bounds are filled to this width, the start with blanks and the end with nines. With
    // eight-digit accounts and level 0, the range "10" to "19" runs from "10" plus six blanks to
    // "19999999", so the subaccounts of 19 are included.
    const int rango = nivel == 0 ? s_.tiLongCta : nivel;
    std::string sql = "SELECT Sa.Cuenta, Sa.Longitud, Pl.Nombre, Pl.Analisis FROM " +
                      db::quoteName(extranjera ? tablaME_ : tablaMN_) + " Sa INNER JOIN " + db::quoteName(tablaPlan_) +
                      " Pl ON Sa.Cuenta = Pl.Cuenta WHERE ";
    if (nivel != 0) sql += "(Sa.Longitud = ?3 Or (Pl.Analisis <> 0 And Pl.Longitud <= ?3)) And ";
    // The search key starts with the account code: its index finds the range's rows.
    sql += "Sa.Cuenta BETWEEN ?1 And ?2 AND Sa.Busqueda BETWEEN ?1 AND ?2 || '~' AND Sa.Tipo = '01' ORDER BY Sa.Cuenta";
    auto& q = s_.tdbEmpresa->cached(sql);
    // The statement is cached and shared between calls, so it is reset on every way out, also when
    // reading a row throws.
    struct Liberar {
        db::Statement& q;
        ~Liberar() { q.reset(); }
    } liberar{q};
    q.bind(1, Value(clsCadenas::PadRight(db::text::rtrim(inicio), rango, " ")));
    q.bind(2, Value(clsCadenas::PadRight(db::text::rtrim(fin), rango, "9")));
    // ?3 is in the text only when a level was chosen, so it is bound under the same condition.
    if (nivel != 0) q.bind(3, Value(nivel));
    std::vector<Cuenta> cuentas;
    while (q.step())
        cuentas.push_back({db::text::rtrim(q.columnText(0)), q.columnText(2), static_cast<int>(q.columnInt(1)),
                           !q.isNull(3) && q.columnInt(3) != 0});
    return cuentas;
}

// Tells which listed rows enter the totals, so that an account and its own subdivisions are not
// both added. At level 0 the list may hold 10, 101 and 1011, and only 10 counts. At level 4, 1011
// counts, and so does a three-digit analysis account.
bool ConstructorBalance::Suma(const Cuenta& c, int nivel) {
    if (nivel == 0 || nivel == 2) return c.longitud == 2;
    return c.longitud == nivel || (c.analisis && c.longitud < nivel);
}

// Each line points into `grupos`, so that vector must outlive the result and must not be resized
// meanwhile. Lines come out group by group, which the two-column layout relies on to find where a
// group ends.
std::vector<ConstructorBalance::Linea> ConstructorBalance::Lineas(const std::vector<Grupo>& grupos, bool extranjera,
                                                                  int nivel) {
    std::vector<Linea> lineas;
    for (const Grupo& g : grupos)
        for (Cuenta& c : Cuentas(extranjera, g.inicio, g.fin, nivel)) lineas.push_back({&g, std::move(c)});
    // The accounts of 89 belong to no group: the null pointer makes the builders treat them as
    // non-asset and write them under subgroup 5.
    for (Cuenta& c : Cuentas(extranjera, "89", "89", nivel)) lineas.push_back({nullptr, std::move(c)});
    return lineas;
}

// Writes one statement row with as many balance columns as `saldos` has values. The first five
// parameters are fixed, so value k goes to column Saldo(k+1) and parameter k+6: two balances fill
// Saldo1 and Saldo2 from ?6 and ?7.
void ConstructorBalance::InsertarGeneral(const std::string& cuenta, const std::string& nombre, int grupo,
                                         std::int64_t subGrupo, const std::string& analisis,
                                         const std::vector<Currency>& saldos, bool suma) {
    // CC marks with "T" the rows that enter the totals, which the reports sum.
    std::string sql = "INSERT INTO " + db::quoteName(t_.general) + " (Cuenta, Nombre, Grupo, SubGrupo, Analisis, CC";
    std::string valores = "?1, ?2, ?3, ?4, ?5, '" + std::string(suma ? "T" : "") + "'";
    for (std::size_t k = 0; k < saldos.size(); ++k) {
        sql += ", Saldo" + std::to_string(k + 1);
        valores += ", ?" + std::to_string(k + 6);
    }
    auto& q = s_.tdbWork->cached(sql + ") VALUES (" + valores + ")");
    q.bind(1, Value(cuenta)).bind(2, Value(nombre)).bind(3, Value(grupo)).bind(4, Value(static_cast<long long>(subGrupo)));
    // An empty mark is stored as null, which is how the annual layout writes its result row.
    q.bind(5, analisis.empty() ? Value::null() : Value(analisis));
    for (std::size_t k = 0; k < saldos.size(); ++k) q.bind(static_cast<int>(k) + 6, Value(saldos[k]));
    q.run();
    q.reset();
}

// Each builder calls this after its commit, so the count and the check made with the file's path
// concern finished rows.
std::int32_t ConstructorBalance::Contar(const std::string& tabla) {
    const std::int32_t n = static_cast<std::int32_t>(
        gestor_.DAOExecuteReturn(*s_.tdbWork, "Select Count(*) From " + db::quoteName(tabla), Value(0)).toInt());
    gestor_.IsFileODBCOK(s_.tdbWork->path().string(), "2", tabla, n);
    return n;
}

Preparacion ConstructorBalance::Construir(const Opciones& o) {
    switch (o.modelo) {
    case Modelo::Vertical: {
        Preparacion p = ConstruirBalanceMensual(o);
        // Decided by the number of periods chosen, before any cut to the available columns: one
        // period gives the portrait definition, several give the other one.
        p.orientacion = (o.periodos.size() == 1) ? 0 : 1;
        p.archivo = p.orientacion == 0 ? "BalanceGeneralPortrait.rpt" : "BalanceGeneral.rpt";
        p.tablas = {{"xCtb", t_.general}, {"xCtbBalance", t_.balance}};
        return p;
    }
    case Modelo::Horizontal: {
        Preparacion p = ConstruirBalanceDosColumnas(o);
        p.orientacion = (true) ? 0 : 1;
        p.archivo = "Formato3_1.rpt";
        // The same alias xCtb stands for a different work table here: this definition reads the
        // ready-made lines of balanceT, not the account rows of general.
        p.tablas = {{"xCtb", t_.balanceT}};
        return p;
    }
    case Modelo::Anual: break;
    }
    Preparacion p = ConstruirBalanceAnual(o);
    p.orientacion = (false) ? 0 : 1;
    p.archivo = "BalGenAnual.rpt";
    p.tablas = {{"xCtb", t_.general}, {"xCtbBalance", t_.balance}};
    return p;
}

// Gives one balance column for each chosen period, in the order of the choice. An empty choice
// throws before any table is touched.
Preparacion ConstructorBalance::ConstruirBalanceMensual(const Opciones& o) {
    Preparacion p;
    p.orden = "xCtb.Grupo, xCtb.SubGrupo, xCtb.Cuenta";
    // The statement has seven period columns: a longer choice keeps its first seven periods.
    std::vector<int> periodos = o.periodos;
    if (periodos.size() > kColumnas) periodos.resize(kColumnas);
    if (periodos.empty()) throw std::invalid_argument("No se eligió ningún periodo.");
    const int moneda = o.extranjera ? 1 : 0;
    const std::string centro(static_cast<std::size_t>(s_.tiLongCta), ' ');
    const std::vector<Grupo> grupos = Grupos();
    std::vector<Currency> totales(periodos.size());
    {
        // The deletes and the new rows are committed together, so a build that fails halfway does
        // not commit an emptied or partial statement.
        auto tx = s_.tdbWork->transaction();
        s_.tdbWork->execute("DELETE FROM " + db::quoteName(t_.general));
        s_.tdbWork->execute("DELETE FROM " + db::quoteName(t_.balanceT));
        std::vector<Currency> fila(periodos.size());
        for (const Linea& l : Lineas(grupos, o.extranjera, o.nivel)) {
            const bool activo = l.grupo && EsActivo(l.grupo->nombre);
            const bool suma = Suma(l.cuenta, o.nivel);
            for (std::size_t k = 0; k < periodos.size(); ++k) {
                // The sum always starts at period 1, so each column is the balance reached at the
                // end of its period: for the choice 3 and 6, Saldo1 covers periods 1 to 3 and
                // Saldo2 periods 1 to 6.
                const Currency b = SaldoCuenta(l.cuenta.cuenta, kAuxiliar, centro, moneda, 1, periodos[k]);
                // The total takes the balance before its sign is turned. With assets 100,
                // liabilities -60 and equity -30 it reaches 10; the rows show 100, 60 and 30, and
                // the result row of 10 brings the second side to 100 as well.
                if (suma) totales[k] += b;
                fila[k] = activo ? b : -b;
            }
            InsertarGeneral(l.cuenta.cuenta, l.cuenta.nombre, activo ? 1 : 2, l.grupo ? l.grupo->id : 5,
                            l.cuenta.analisis ? "1" : "0", fila, suma);
        }
        // Written last because its amounts are complete only after the whole list has been read.
        // It goes in with the totals' own sign, and is marked to be summed like the other counted
        // rows.
        InsertarGeneral("89", "Resultado del Ejercicio", 2, 5, "1", totales, true);
        tx.commit();
    }
    // The title names the chosen period when there is one; several periods, the year.
    std::string titulo = "BALANCE GENERAL ";
    if (periodos.size() == 1)
        titulo += " A " + common::NombrePeriodoReporte(periodos[0]) + " " + s_.tcAnoPro;
    else
        titulo += s_.tcAnoPro;
    p.parametros.push_back({"", Value(s_.tcCia), 4});
    p.parametros.push_back({"", Value(titulo), 4});
    // The parameters carry no names, so their position identifies them. A caption is added for
    // every column, blank when unused, to keep the later parameters in place.
    for (std::size_t k = 0; k < kColumnas; ++k)
        p.parametros.push_back({"", Value(k < periodos.size() ? common::NombrePeriodoReporte(periodos[k]) : std::string()), 4});
    p.registros = Contar(t_.general);
    p.parametros.push_back({"", Value(s_.tcFechSys), 4});
    p.parametros.push_back({"", Value(s_.tpsUserName), 4});
    p.parametros.push_back({"", Value(Moneda(o.extranjera, false)), 4});
    p.parametros.push_back({"", Value(o.nivel), 0});
    p.parametros.push_back({"", Value(s_.tcRUC), 4});
    return p;
}

namespace {

// One printed line of the two-column statement.
struct LineaT {
    // Starts at 0 for a new line. The left half sets 1 for accounts and totals and 2 for its
    // separator, leaving headings at 0; the right half then adjusts it through TipoDerecha.
    int tipo = 0;
    std::string cuenta1, nombre1;
    Currency saldo1, saldo2;
    int superior1 = 0, inferior1 = 0, bold1 = 0;
    std::string cuenta2, nombre2;
    Currency saldo3, saldo4;
    int superior2 = 0, inferior2 = 0, bold2 = 0;
};

// A copy in memory of a row written to the general table, with its printed sign, from which both
// halves are laid out.
struct FilaGeneral {
    std::string cuenta, nombre;
    std::int64_t subGrupo;
    Currency saldo1, saldo2;
};

enum class Derecha { Encabezado, Cuenta, Total, Espacio };

// The kind of a line once the right half writes an item on it (its kind before; 0 on a new line).
int TipoDerecha(Derecha item, int tipo) {
    // The result depends on what the left half put there. A right heading gives 4 on a new line or
    // beside a left heading, and 3 beside an account or separator; a right account beside a left
    // account keeps 1, and on a separator stays 2. A spacer changes nothing.
    switch (item) {
    case Derecha::Encabezado: return tipo == 0 ? 4 : (tipo == 1 || tipo == 2 ? 3 : tipo);
    case Derecha::Cuenta: return tipo == 1 ? 1 : (tipo == 0 || tipo == 2 ? 2 : tipo);
    case Derecha::Total: return tipo == 0 ? 2 : (tipo == 1 ? 1 : (tipo == 2 ? 3 : tipo));
    case Derecha::Espacio: break;
    }
    return tipo;
}

} // namespace

// Works in two passes: the account rows are written to the general table and kept in `filas`, then
// they are arranged as printed lines in memory and stored in balanceT. A single transaction covers
// both tables.
Preparacion ConstructorBalance::ConstruirBalanceDosColumnas(const Opciones& o) {
    Preparacion p;
    p.orden = "xCtb.`IdReg`";
    const int moneda = o.extranjera ? 1 : 0;
    // The same two levels at which Suma counts only two-digit accounts; the group totals below
    // must follow that rule.
    const bool amplio = o.nivel == 0 || o.nivel == 2;
    const std::string centro(static_cast<std::size_t>(s_.tiLongCta), ' ');
    const std::vector<Grupo> grupos = Grupos();
    auto tx = s_.tdbWork->transaction();
    s_.tdbWork->execute("DELETE FROM " + db::quoteName(t_.general));
    s_.tdbWork->execute("DELETE FROM " + db::quoteName(t_.balanceT));

    // The statement rows, in the order written.
    std::vector<FilaGeneral> filas;
    Currency t1, t2;
    for (const Linea& l : Lineas(grupos, o.extranjera, o.nivel)) {
        const bool activo = l.grupo && EsActivo(l.grupo->nombre);
        const Currency b1 = SaldoCuenta(l.cuenta.cuenta, kAuxiliar, centro, moneda, 1, mesPro_);
        // The second balance is always the foreign one, whatever currency was chosen; when the
        // choice is foreign, both columns hold the same amount.
        const Currency b2 = SaldoCuenta(l.cuenta.cuenta, kAuxiliar, centro, 1, 1, mesPro_);
        if (Suma(l.cuenta, o.nivel)) {
            t1 += b1;
            t2 += b2;
        }
        const std::int64_t subGrupo = l.grupo ? l.grupo->id : 5;
        filas.push_back({l.cuenta.cuenta, l.cuenta.nombre, subGrupo, activo ? b1 : -b1, activo ? b2 : -b2});
        InsertarGeneral(l.cuenta.cuenta, l.cuenta.nombre, activo ? 1 : 2, subGrupo, l.cuenta.analisis ? "1" : "0",
                        {filas.back().saldo1, filas.back().saldo2}, Suma(l.cuenta, o.nivel));
    }
    // The result joins the rows in memory too, so it is printed and counted on the right. Its
    // subgroup 5 follows the accounts of 89, and it falls into the block of the last group when
    // that group's Id is 5.
    filas.push_back({"89", "RESULTADO DEL EJERCICIO", 5, t1, t2});
    InsertarGeneral("89", "RESULTADO DEL EJERCICIO", 2, 5, "1", {t1, t2}, true);

    std::map<std::int64_t, std::string> nombres;
    // Reads each group name once and keeps it. The returned reference stays valid as other names
    // are added, because a map does not move its elements.
    auto nombre = [&](std::int64_t id) -> const std::string& {
        auto [it, nuevo] = nombres.try_emplace(id);
        if (nuevo)
            it->second = gestor_
                             .DAOExecuteReturn(*s_.tdbWork, "Select Nombre From " + db::quoteName(t_.balance) +
                                                                " Where Id = " + std::to_string(id),
                                               Value(""))
                             .toText();
        return it->second;
    };
    // At the two wide levels a subtotal takes only two-digit codes, since longer accounts are
    // listed as well. At other levels every listed row counts. The result row "89" has two digits
    // and counts in both cases.
    auto cuenta = [&](const FilaGeneral& f) { return !amplio || db::text::trim(f.cuenta).size() == 2; };

    // The left half: groups 1 and 2. The right half: every other group counted in the
    // result, so that no group of the totals is left unprinted.
    std::vector<LineaT> lineas;
    Currency izq1, izq2, der1, der2;
    for (std::size_t i = 0; i < filas.size();) {
        if (filas[i].subGrupo < 1 || filas[i].subGrupo > 2) {
            ++i;
            continue;
        }
        const std::int64_t g = filas[i].subGrupo;
        LineaT h;
        h.nombre1 = nombre(g);
        lineas.push_back(h);
        Currency g1, g2;
        // Takes the consecutive rows of one group, moving the outer index past them.
        for (; i < filas.size() && filas[i].subGrupo == g; ++i) {
            LineaT a;
            a.tipo = 1;
            a.cuenta1 = filas[i].cuenta;
            a.nombre1 = filas[i].nombre;
            a.saldo1 = filas[i].saldo1;
            a.saldo2 = filas[i].saldo2;
            lineas.push_back(a);
            if (cuenta(filas[i])) {
                g1 += filas[i].saldo1;
                g2 += filas[i].saldo2;
            }
        }
        LineaT t;
        t.tipo = 1;
        t.nombre1 = "Total " + nombre(g);
        t.saldo1 = g1;
        t.saldo2 = g2;
        t.superior1 = 1;
        t.bold1 = 1;
        lineas.push_back(t);
        // A line left empty on the left after each total; the right half may still write on it.
        LineaT sep;
        sep.tipo = 2;
        lineas.push_back(sep);
        izq1 += g1;
        izq2 += g2;
    }
    std::size_t actual = 0;
    // Gives the right half its next line, from the top: first those the left half made, then new
    // ones. With six left lines and eight right items, the last two are appended. Appending may
    // move the vector, so a returned reference must not be used after the next call.
    auto siguiente = [&]() -> LineaT& {
        if (actual == lineas.size()) lineas.emplace_back();
        return lineas[actual++];
    };
    for (std::size_t i = 0; i < filas.size();) {
        if (filas[i].subGrupo >= 1 && filas[i].subGrupo <= 2) {
            ++i;
            continue;
        }
        const std::int64_t g = filas[i].subGrupo;
        LineaT& h = siguiente();
        h.tipo = TipoDerecha(Derecha::Encabezado, h.tipo);
        h.nombre2 = nombre(g);
        Currency g1, g2;
        for (; i < filas.size() && filas[i].subGrupo == g; ++i) {
            LineaT& a = siguiente();
            a.tipo = TipoDerecha(Derecha::Cuenta, a.tipo);
            a.cuenta2 = filas[i].cuenta;
            a.nombre2 = filas[i].nombre;
            a.saldo3 = filas[i].saldo1;
            a.saldo4 = filas[i].saldo2;
            if (cuenta(filas[i])) {
                g1 += filas[i].saldo1;
                g2 += filas[i].saldo2;
            }
        }
        LineaT& t = siguiente();
        t.tipo = TipoDerecha(Derecha::Total, t.tipo);
        t.nombre2 = "Total " + nombre(g);
        t.saldo3 = g1;
        t.saldo4 = g2;
        t.superior2 = 1;
        t.bold2 = 1;
        // The spacer takes up a line without changing its kind, so a left account beside it keeps
        // its own.
        siguiente().nombre2 = " ";
        der1 += g1;
        der2 += g2;
    }
    // Added after both halves, so it stands below the longer one. The right total includes the
    // result row, which is what lets it match the assets.
    LineaT total;
    total.tipo = 4;
    total.nombre1 = "Total Activo";
    total.nombre2 = "Total Pasivo y Patrimonio";
    total.saldo1 = izq1;
    total.saldo2 = izq2;
    total.saldo3 = der1;
    total.saldo4 = der2;
    total.superior1 = total.superior2 = 1;
    total.inferior1 = total.inferior2 = 2;
    lineas.push_back(total);

    auto& q = s_.tdbWork->cached("INSERT INTO " + db::quoteName(t_.balanceT) +
                                 " (Tipo, Cuenta1, Nombre1, Saldo1, Saldo2, Superior1, Inferior1, Bold1, Cuenta2, Nombre2, "
                                 "Saldo3, Saldo4, Superior2, Inferior2, Bold2) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
                                 "?10, ?11, ?12, ?13, ?14, ?15)");
    // Stored in printed order: the report sorts by IdReg, which the insert does not supply.
    for (const LineaT& l : lineas) {
        q.bindAll({Value(l.tipo), Value(l.cuenta1), Value(l.nombre1), Value(l.saldo1), Value(l.saldo2), Value(l.superior1),
                   Value(l.inferior1), Value(l.bold1), Value(l.cuenta2), Value(l.nombre2), Value(l.saldo3),
                   Value(l.saldo4), Value(l.superior2), Value(l.inferior2), Value(l.bold2)});
        q.run();
        q.reset();
    }
    tx.commit();

    p.registros = Contar(t_.balanceT);
    p.parametros.push_back({"", Value(s_.tcCia), 4});
    p.parametros.push_back({"", Value(common::NombrePeriodoReporte(mesPro_) + " " + s_.tcAnoPro), 4});
    p.parametros.push_back({"", Value(s_.tpsUserName), 4});
    p.parametros.push_back({"", Value(s_.tcRUC), 4});
    p.parametros.push_back({"", Value(Moneda(o.extranjera, true)), 4});
    return p;
}

// Gives each period its own column with that period's amount alone, not the balance accumulated up
// to it as in the other layouts.
Preparacion ConstructorBalance::ConstruirBalanceAnual(const Opciones& o) {
    Preparacion p;
    p.orden = "xCtb.Grupo, xCtb.SubGrupo, xCtb.Cuenta";
    const int moneda = o.extranjera ? 1 : 0;
    const std::string centro(static_cast<std::size_t>(s_.tiLongCta), ' ');
    const std::vector<Grupo> grupos = Grupos();
    // Indexed directly by period number, 1 to 14, with slot 0 unused; mesPro_ must therefore not
    // exceed 14.
    std::vector<Currency> totales(15);
    {
        auto tx = s_.tdbWork->transaction();
        s_.tdbWork->execute("DELETE FROM " + db::quoteName(t_.general));
        for (const Linea& l : Lineas(grupos, o.extranjera, o.nivel)) {
            const bool activo = l.grupo && EsActivo(l.grupo->nombre);
            const bool suma = Suma(l.cuenta, o.nivel);
            std::vector<Currency> fila(13);
            // Periods after the processing one are not read and stay at zero: with period 4,
            // columns 1 to 4 are filled and 5 to 13 hold zero.
            for (int m = 1; m <= mesPro_; ++m) {
                const Currency s = SaldoCuenta(l.cuenta.cuenta, kAuxiliar, centro, moneda, m, m);
                if (suma) totales[static_cast<std::size_t>(m)] += s;
                // A row has thirteen columns, period m at position m - 1. Period 14 is added to
                // the totals but has no column of its own.
                if (m <= 13) fila[static_cast<std::size_t>(m - 1)] = activo ? s : -s;
            }
            InsertarGeneral(l.cuenta.cuenta, l.cuenta.nombre, activo ? 1 : 2, l.grupo ? l.grupo->id : 5,
                            l.cuenta.analisis ? "1" : "0", fila, suma);
        }
        // Passes slots 1 to 13 of the totals, leaving out the unused slot 0 and period 14, so the
        // result row has the same thirteen columns as the accounts.
        InsertarGeneral("89", "Resultado del Ejercicio", 2, 5, "",
                        std::vector<Currency>(totales.begin() + 1, totales.begin() + 14), true);
        tx.commit();
    }
    p.registros = Contar(t_.general);
    p.parametros.push_back({"", Value(s_.tcCia), 4});
    p.parametros.push_back({"", Value("BALANCE GENERAL ANUAL " + s_.tcAnoPro), 4});
    p.parametros.push_back({"", Value(s_.tcFechSys), 4});
    p.parametros.push_back({"", Value(s_.tpsUserName), 4});
    p.parametros.push_back({"", Value(Moneda(o.extranjera, false)), 4});
    p.parametros.push_back({"", Value(s_.tcRUC), 4});
    return p;
}

} // namespace vorlan::plugins::balance
