/*
 * Builds the income and expense register in the work database. PrepararIngresosEgresos reads the
 * configured codes and the account balances from the company database, then in one work
 * transaction makes the tables again, fills the journal lines, picks the accounts the codes select
 * and adds their totals per level. It answers with the parameters, table names and row filter the
 * report needs. CopiarPlan fills the chart table on its own, and the report refers to that table,
 * so it has to run beforehand.
 */
#include "IngresosEgresos.h"

#include <cstdlib>
#include <map>
#include <set>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsCadenas.h"
#include "CopiaConsultas.h"
#include "db/text.h"

namespace vorlan::plugins::ingresos {

namespace {

using db::Currency;
using db::quoteName;
using db::Value;

// The pointers start out null; this turns an unopened database into an error before anything
// dereferences it.
void Exigir(const DatosIngresos& d) {
    if (!d.sistema || !d.empresa || !d.trabajo)
        throw db::DbError(db::jet::General, "El reporte no tiene abiertas sus bases de datos.");
}

// A work table made again, empty, from a model of the system database.
void Crear(const DatosIngresos& d, const char* modelo, const std::string& tabla) {
    db::Database& w = *d.trabajo;
    if (w.hasTable(tabla)) w.dropTable(tabla);
    Archivodb gestor;
    // A refused copy and an absent table both throw, so the caller's transaction is left without
    // its commit.
    if (!gestor.CopyStruct(*d.sistema, w, modelo, tabla, false, d.longCta) || !w.hasTable(tabla))
        throw db::DbError(db::jet::General, "No se pudo crear la tabla de trabajo " + tabla + ".");
}

// The codes of two-digit class `desde` to class `hasta`, whatever the account length.
std::pair<Value, Value> Rango(const DatosIngresos& d, const char* desde, const char* hasta) {
    // With longCta 6, classes "62" to "78" give "62" followed by four blanks and "789999". Blanks
    // sort before digits, so the full-length codes of those classes fall between the two.
    const int resto = std::max(0, d.longCta - 2);
    return {Value(std::string(desde) + std::string(static_cast<std::size_t>(resto), ' ')),
            Value(std::string(hasta) + common::clsCadenas::Replicate(resto, "9"))};
}

// The period's lines of cost centres 90 to 99 filed under the cost centre, then those of the
// accounts 90 to 99 and 62 to 78.
void LlenarLineas(const DatosIngresos& d) {
    const std::string tr = common::NombreTablaMes("Tr", d.mes, d.ano);
    // A month without a journal table leaves the lines empty, and the rest of the report is still
    // built.
    if (!d.empresa->hasTable(tr)) return;
    // The copies leave out the line's own number: a line may enter twice.
    std::string columnas;
    // The list comes from the work table, so its remaining fields have to exist in the month's
    // journal table too.
    for (const auto& f : d.trabajo->tableDef(d.lineas).fields)
        if (!f.counter && !db::text::equalsNoCase(f.name, "IdReg")) columnas += (columnas.empty() ? "" : ", ") + quoteName(f.name);
    const std::string desde = "SELECT " + columnas + " FROM " + quoteName(tr) + " WHERE ";
    auto [cc1, cc2] = Rango(d, "90", "99");
    common::AnexarConsultaEnTabla(*d.empresa, desde + "Centro_de_Costo BETWEEN ?1 AND ?2", {cc1, cc2}, *d.trabajo, d.lineas);
    // This update has no condition, so it must run while the table holds the cost-centre lines
    // alone; after the next append it would overwrite real accounts. A line of account 621000 and
    // centre 911000 ends up twice, once under 911000 and once under 621000.
    d.trabajo->execute("UPDATE " + quoteName(d.lineas) + " SET Cuenta = Centro_de_Costo");
    common::AnexarConsultaEnTabla(*d.empresa, desde + "Cuenta BETWEEN ?1 AND ?2", {cc1, cc2}, *d.trabajo, d.lineas);
    auto [c1, c2] = Rango(d, "62", "78");
    common::AnexarConsultaEnTabla(*d.empresa, desde + "Cuenta BETWEEN ?1 AND ?2", {c1, c2}, *d.trabajo, d.lineas);
}

// saldo holds, in order, the amount brought forward, the debits, the credits and the final
// balance. subGrupo becomes 1 for income and 2 for expense once the account is chosen.
struct Fila {
    std::string cuenta, nombre;
    Currency saldo[4];
    int subGrupo = 0;
};

Currency Importe(const db::Statement& q, int i) { return q.isNull(i) ? Currency() : q.columnCurrency(i); }

// One row per account of classes 62 to 99 of the balance table (full length, or shorter and
// marked Analisis): brought forward before the period, debits and credits up to it, balance at
// its end, all debit minus credit.
std::vector<Fila> LeerSaldos(const DatosIngresos& d, bool nacional) {
    const int p = std::atoi(d.mes.c_str());
    const std::string sa = quoteName(common::NombreTablaAnual(nacional ? "Sa" : "Ex", d.ano));
    const std::string pl = quoteName(common::NombreTablaAnual("Pl", d.ano));
    std::string columnas;
    for (int i = 0; i < 28; ++i) columnas += ", Sa." + quoteName(common::clsCadenas::ColumnaSaldo(i));
    // The left join keeps a full-length account that the chart lacks, with an empty name. A
    // shorter account needs its chart row, because a null Analisis fails the test.
    auto q = d.empresa->prepare("SELECT Sa.Cuenta, Pl.Nombre" + columnas + " FROM " + sa + " AS Sa LEFT JOIN " + pl +
                                " AS Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Cuenta BETWEEN ?1 AND ?2 AND Sa.Tipo = '01'"
                                " AND (Sa.Longitud = ?3 OR (Sa.Longitud < ?3 AND Pl.Analisis <> 0)) ORDER BY Sa.Cuenta");
    auto [c1, c2] = Rango(d, "62", "99");
    q.bind(1, c1).bind(2, c2).bind(3, Value(std::int64_t{d.longCta}));
    std::vector<Fila> filas;
    while (q.step()) {
        Fila f;
        f.cuenta = q.columnText(0);
        f.nombre = q.isNull(1) ? std::string() : q.columnText(1);
        // Columns 0 and 1 are code and name, so month k has its debit in column 2k and its credit
        // in 2k + 1. For period 3 with debits 100, 50, 20 and credits 30, 10, 5, the amount
        // brought forward is 110, the debits 170, the credits 45 and the balance 125.
        for (int k = 1; k <= std::min(p, 14); ++k) {
            const Currency debe = Importe(q, 2 + 2 * (k - 1)), haber = Importe(q, 3 + 2 * (k - 1));
            if (k < p) f.saldo[0] += debe - haber;
            f.saldo[1] += debe;
            f.saldo[2] += haber;
        }
        f.saldo[3] = f.saldo[1] - f.saldo[2];
        filas.push_back(std::move(f));
    }
    return filas;
}

void Insertar(db::Statement& ins, const std::string& cuenta, const Value& nombre, const Currency (&s)[4], int ancho,
              int subGrupo, const Value& analisis) {
    ins.reset();
    ins.bind(1, Value(cuenta)).bind(2, nombre);
    for (int i = 0; i < 4; ++i) ins.bind(3 + i, Value(s[i]));
    // Saldo5 holds the width of the row's code instead of an amount; the report's filter picks a
    // level by it.
    ins.bind(7, Value(Currency::fromUnits(ancho))).bind(8, Value(std::int64_t{subGrupo})).bind(9, analisis);
    ins.run();
}

db::Statement Insercion(db::Database& w, const std::string& tabla) {
    return w.prepare("INSERT INTO " + quoteName(tabla) +
                     " (Cuenta, Nombre, Saldo1, Saldo2, Saldo3, Saldo4, Saldo5, Grupo, SubGrupo, Analisis)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 1, ?8, ?9)");
}

bool Alguno(const std::vector<std::string>& codigos, const std::string& cuenta, int longCta) {
    for (const auto& c : codigos)
        if (Selecciona(c, cuenta, longCta)) return true;
    return false;
}

} // namespace

Configuracion LeerConfiguracion(db::Database& empresa) {
    Configuracion c;
    auto q = empresa.prepare("SELECT Codigo, Cuenta FROM ForIngyEgr WHERE Codigo IN ('01', '02') ORDER BY Codigo, Cuenta");
    while (q.step()) {
        // A row without an account is skipped. The query lets in just '01' and '02', so whatever
        // is not '01' goes to the expense list.
        if (q.isNull(1)) continue;
        (q.columnText(0) == "01" ? c.ingresos : c.egresos).push_back(db::text::trim(q.columnText(1)));
    }
    return c;
}

bool HayConfiguracion(db::Database& empresa) {
    auto v = empresa.scalar("SELECT COUNT(*) FROM ForIngyEgr");
    return v && !v->isNull() && v->toInt() > 0;
}

bool Selecciona(const std::string& codigo, const std::string& cuenta, int longCta) {
    const std::string c = db::text::trim(cuenta);
    // With longCta 6, code "70" selects "701100" and also "709", while "701100" selects itself
    // alone. A code longer than the trimmed account does not match, since the comparison then
    // takes a shorter text.
    if (static_cast<int>(codigo.size()) == longCta) return c == codigo;
    return c.compare(0, codigo.size(), codigo) == 0;
}

// Levels "21112" give 2, 3, 4 and 5; the full width 7 is left out. Writing the limit as i + 1 <
// size keeps an empty text from wrapping around below zero.
std::vector<int> AnchosNivel(const std::string& niveles) {
    std::vector<int> r;
    int w = 0;
    for (std::size_t i = 0; i + 1 < niveles.size(); ++i) {
        if (niveles[i] < '0' || niveles[i] > '9') continue;
        w += niveles[i] - '0';
        r.push_back(w);
    }
    return r;
}

void CopiarPlan(const DatosIngresos& d) {
    Exigir(d);
    auto tx = d.trabajo->transaction();
    Crear(d, "xCtbPla", d.plan);
    common::AnexarConsultaEnTabla(*d.empresa, "SELECT Cuenta, Nombre FROM " + quoteName(common::NombreTablaAnual("Pl", d.ano)), {},
                               *d.trabajo, d.plan);
    tx.commit();
}

std::optional<common::PreparacionReporte> PrepararIngresosEgresos(const DatosIngresos& d, const OpcionesIngresos& o) {
    Exigir(d);
    const Configuracion conf = LeerConfiguracion(*d.empresa);
    // Tested before the transaction opens, so the tables of an earlier run stay as they were.
    if (conf.ingresos.empty()) return std::nullopt;
    db::Database& w = *d.trabajo;
    const std::vector<Fila> saldos = LeerSaldos(d, o.nacional);

    auto tx = w.transaction();
    for (const auto& t : {d.lineas, d.saldos, d.general, d.totales}) Crear(d, t == d.lineas ? "xCtbTra" : "xCtbGeneral", t);
    LlenarLineas(d);

    {
        // This table takes all the balance rows read, before the configured codes narrow them
        // down.
        auto ins = Insercion(w, d.saldos);
        for (const auto& f : saldos) Insertar(ins, f.cuenta, Value(f.nombre), f.saldo, 0, 0, Value::null());
    }

    // Each selected account once: an account of both lists is an expense.
    std::vector<Fila> elegidas;
    for (const auto& f : saldos) {
        // The expense list is asked first, so an account selected by both lists gets subGrupo 2
        // and is not counted twice.
        const bool egreso = Alguno(conf.egresos, f.cuenta, d.longCta);
        if (!egreso && !Alguno(conf.ingresos, f.cuenta, d.longCta)) continue;
        Fila e = f;
        e.subGrupo = egreso ? 2 : 1;
        elegidas.push_back(std::move(e));
    }

    // The totals of every level above the accounts, one per prefix and side; a shorter account
    // stands for its own prefix once, at the first width that reaches it.
    struct Total {
        int ancho = 0;
        Currency saldo[4];
    };
    // Keyed by prefix and side, so one prefix can have an income total and an expense total. With
    // levels "21112", account 7011001 adds its amounts to 70, 701, 7011 and 70110.
    std::map<std::pair<std::string, int>, Total> totales;
    const std::vector<int> anchos = AnchosNivel(d.niveles);
    for (const auto& f : elegidas) {
        const std::string cuenta = db::text::trim(f.cuenta);
        std::set<std::string> vistos;
        for (int ancho : anchos) {
            const std::string prefijo = cuenta.substr(0, static_cast<std::size_t>(ancho));
            // Past the end of a short account substr returns the same text again: "701" gives 70,
            // then 701 for widths 3, 4 and 5. The set lets the repeated prefix through once,
            // otherwise its amounts would be added three times.
            if (!vistos.insert(prefijo).second) continue;
            auto [it, nuevo] = totales.try_emplace({prefijo, f.subGrupo});
            if (nuevo) it->second.ancho = ancho;
            for (int i = 0; i < 4; ++i) it->second.saldo[i] += f.saldo[i];
        }
    }

    {
        auto ins = Insercion(w, d.general);
        for (const auto& f : elegidas) Insertar(ins, f.cuenta, Value(f.nombre), f.saldo, d.longCta, f.subGrupo, Value(std::int64_t{1}));
        // The level totals are kept apart as well, and appended to the report's rows.
        auto niv = Insercion(w, d.totales);
        for (auto* tabla : {&niv, &ins})
            for (const auto& [clave, t] : totales)
                Insertar(*tabla, clave.first, Value::null(), t.saldo, t.ancho, clave.second, Value::null());
    }
    tx.commit();

    common::PreparacionReporte p;
    p.archivo = "IngresosEgresos.rpt";
    // NombreMes is called with the month counted from zero, so "01" is passed as 0.
    const int mes = std::atoi(d.mes.c_str());
    const bool detalle = o.nivel <= 0;
    auto texto = [](const char* n, std::string v) { return common::ParametroReporte{n, Value(std::move(v)), 4}; };
    p.parametros = {texto("CIA", d.cia),
                    texto("MESANO", "REGISTRO DE INGRESOS Y EGRESOS " + db::text::upper(common::clsCadenas::NombreMes(mes - 1)) +
                                        " " + d.ano),
                    texto("FECSYS", d.fecha),
                    texto("USER", d.usuario),
                    texto("MONEDA", o.nacional ? "M.Nacional" : "M.Extranjera"),
                    {"LONGCTA", Value(std::int64_t{detalle ? d.longCta : o.nivel}), 0},
                    {"ENDETALLE", Value(detalle), 2},
                    texto("RUC", d.ruc)};
    // Level 3 keeps the rows whose Saldo5 is 3, the totals three digits wide. In detail no filter
    // is set, and the level totals go to the report along with the accounts.
    if (!detalle) p.seleccion = "{Gen.Saldo5} = " + std::to_string(o.nivel);
    p.tablas = {{"Gen", d.general}, {"Pl", d.plan}, {"Tr", d.lineas}};
    // Counts the whole table, level totals included, whatever the filter lets through.
    auto n = w.scalar("SELECT COUNT(*) FROM " + quoteName(d.general));
    p.registros = n ? static_cast<std::int32_t>(n->toInt()) : 0;
    return p;
}

} // namespace vorlan::plugins::ingresos
