/*
 * Fills the work tables that the account-analysis reports print from and returns what is needed to
 * print them: file, orientation, parameters and table names. Both preparations go the same way:
 * the options are checked, the tables are created anew inside one transaction on the work
 * database, and the journal lines of each period are copied by the shared CopiarLineas. The normal
 * report adds a table of opening, movement and closing balances per account and auxiliary, built
 * through a temporary table; the client report stops at the lines with their names.
 * VerificarSaldosMes stands apart: it only reads, comparing a period's balances with its journal.
 */
#include "AnalisisDatos.h"

#include <optional>

#include "CentrosCosto.h"
#include "NombresTablas.h"
#include "clsCadenas.h"
#include "CopiaConsultas.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::plugins::analisis {

namespace {

using db::quoteName;

void Exigir(const DatosAnalisis& d) {
    if (!d.empresa || !d.trabajo) throw db::DbError(db::jet::General, "El reporte no tiene abiertas sus bases de datos.");
}

void Soltar(db::Database& base, const std::string& tabla) {
    if (base.hasTable(tabla)) base.dropTable(tabla);
}

std::string Periodo(int m) { return common::clsCadenas::PadLeft(std::to_string(m), 2, "0"); }

// A column of the company table `modelo`, under another name when given.
db::FieldDef Columna(const db::TableDef& modelo, const std::string& nombre, const std::string& como = {}) {
    const db::FieldDef* f = modelo.field(nombre);
    if (!f) throw db::DbError(db::jet::ItemNotFound, "La tabla " + modelo.name + " no tiene la columna " + nombre + ".");
    db::FieldDef r = *f;
    // The copy takes type and size from the company's column but not its automatic numbering: the
    // values come from the company's rows, and one line can be copied twice.
    r.counter = false;
    if (!como.empty()) r.name = como;
    return r;
}

db::FieldDef Texto(const std::string& nombre, int largo) {
    db::FieldDef f;
    f.name = nombre;
    f.type = db::FieldType::Text;
    f.size = largo;
    return f;
}

// The lines of the periods m1..m2 into the work table: for each period, those whose account lies
// in the range, then those whose cost centre does, under the cost centre. `seleccion` is the
// select list after the shown account (its alias Tr is the period's table), with "%C%" where the
// shown account goes.
void CopiarLineas(const DatosAnalisis& d, const OpcionesAnalisis& o, const std::string& seleccion, const std::string& tabla) {
    // One journal line can give two rows. With the range 60 to 95, a line of account 601 and cost
    // centre 911 is copied once with 601 and once with 911 as Cuenta; if only the centre is in the
    // range, only the second row is made.
    for (int m = o.mes1; m <= o.mes2; ++m) {
        const std::string tr = common::NombreTablaMes("Tr", Periodo(m), d.ano);
        // A period whose journal table was never made has no line.
        if (!d.empresa->hasTable(tr)) continue;
        for (const char* cuenta : {"Tr.Cuenta", "Tr.Centro_de_Costo"}) {
            std::string lista = seleccion;
            // The loop ends because the text put in never contains %C%. The select list uses the
            // mark so that a test on the shown account follows the account or the centre of the
            // current pass.
            for (std::size_t p; (p = lista.find("%C%")) != std::string::npos;) lista.replace(p, 3, cuenta);
            common::AnexarConsultaEnTabla(*d.empresa,
                                       "SELECT " + std::string(cuenta) + " AS Cuenta, " + lista + " FROM " + quoteName(tr) + " AS Tr WHERE " + cuenta + " BETWEEN ?1 AND ?2",
                                       {db::Value(o.cuenta1), db::Value(o.cuenta2)}, *d.trabajo, tabla);
        }
    }
}

// The sum over the periods desde..hasta of the expression of a period's two balance columns.
std::string SumaColumnas(int desde, int hasta, bool diferencia, bool debe) {
    // Period k takes the balance columns 2(k-1) for debit and 2(k-1)+1 for credit: period 1 uses 0
    // and 1, period 14 uses 26 and 27. With `diferencia` each term is debit less credit and `debe`
    // is not looked at. Nulls count as 0, since one null would make the whole sum null; an empty
    // range gives "0".
    std::string r;
    for (int k = desde; k <= hasta; ++k) {
        const std::string dc = "COALESCE(Sa." + quoteName(common::clsCadenas::ColumnaSaldo(2 * (k - 1))) + ", 0)";
        const std::string hc = "COALESCE(Sa." + quoteName(common::clsCadenas::ColumnaSaldo(2 * (k - 1) + 1)) + ", 0)";
        r += (r.empty() ? "" : " + ") + (diferencia ? "(" + dc + " - " + hc + ")" : (debe ? dc : hc));
    }
    return r.empty() ? "0" : r;
}

// False for an empty account range (nothing is built then); an invalid period range or a
// missing database is an error.
bool Construible(const DatosAnalisis& d, const OpcionesAnalisis& o) {
    // The accounts are looked at first, so a blank range ends quietly even when no database is
    // open; with accounts given, periods 5 to 3 or a range up to 15 throw.
    if (db::text::trim(o.cuenta1).empty() || db::text::trim(o.cuenta2).empty()) return false;
    Exigir(d);
    if (o.mes1 < 1 || o.mes2 > 14 || o.mes1 > o.mes2)
        throw db::DbError(db::jet::General, "El rango de periodos del análisis no es válido.");
    return true;
}

} // namespace

std::string TituloAnalisis(int mes1, int mes2, const std::string& ano) {
    // NombreMes is asked with a number counted from 0, so period 1 goes in as 0. A range of one
    // period shows a single name; otherwise the two are joined with " a ", which the upper-casing
    // also turns into a capital.
    std::string t = common::clsCadenas::NombreMes(mes1 - 1);
    if (mes2 != mes1) t += " a " + common::clsCadenas::NombreMes(mes2 - 1);
    return "ANALISIS DE CUENTA " + db::text::upper(t + " " + ano);
}

// Builds the lines first and the balances after them, because the removal of empty balance rows
// asks which accounts have lines. nullopt means a blank account range; nothing in the work
// database has been touched then. `nacional` chooses between the balance tables Sa and Ex and the
// currency shown in the parameters.
std::optional<common::PreparacionReporte> PrepararReporteNormal(const DatosAnalisis& d, const OpcionesAnalisis& o) {
    if (!Construible(d, o)) return std::nullopt;
    db::Database& t = *d.trabajo;
    const std::string pl = quoteName(common::NombreTablaAnual("Pl", d.ano));
    const std::string au = quoteName(common::NombreTablaAnual("Au", d.ano));
    const std::string doc = quoteName(common::NombreTablaAnual("Do", d.ano));
    const std::string sa = common::NombreTablaAnual(o.nacional ? "Sa" : "Ex", d.ano);
    {
        auto tx = t.transaction();
        // The lines, the balance rows and the cost-centre pair are read from one state of the
        // company file.
        std::optional<db::ReadTransaction> lectura;
        // When company and work data share one database, the transaction above already covers the
        // reads, so no second one is opened on it.
        if (d.empresa != &t) lectura.emplace(*d.empresa);
        Soltar(t, d.movimientos);
        Soltar(t, d.saldos);

        const db::TableDef lineas = d.empresa->tableDef(common::NombreTablaMes("Tr", Periodo(o.mes1), d.ano));
        db::TableDef mov;
        mov.name = d.movimientos;
        mov.fields = {Columna(lineas, "Cuenta"), Columna(lineas, "Auxiliar"), Columna(lineas, "Tipo"), Columna(lineas, "Numero"),
                      Texto("AbreDocumento", 10), Columna(lineas, "Serie_Documento"), Columna(lineas, "Numero_Documento"),
                      Columna(lineas, "Fecha_Documento"), Columna(lineas, "Vencimiento"), Columna(lineas, "Detalle"),
                      Columna(lineas, "Debe"), Columna(lineas, "Haber"), Columna(lineas, "Tipo_de_Cambio"),
                      Columna(lineas, "Mes"), Columna(lineas, "Moneda"), Columna(lineas, "DebeMN"), Columna(lineas, "HaberMN"),
                      Columna(lineas, "DebeME"), Columna(lineas, "HaberME")};
        t.createTable(mov);
        // Only current accounts keep the auxiliary of their lines.
        CopiarLineas(d, o,
                     "CASE WHEN %C% IN (SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1) THEN Tr.Auxiliar ELSE '' END AS Auxiliar,"
                     " Tr.Tipo, Tr.Numero, (SELECT Do.Abreviatura FROM " + doc + " AS Do WHERE Do.Codigo = Tr.Tipo_Documento LIMIT 1)"
                     " AS AbreDocumento, Tr.Serie_Documento, Tr.Numero_Documento,"
                     " Tr.Fecha_Documento, Tr.Vencimiento, Tr.Detalle, Tr.Debe, Tr.Haber, Tr.Tipo_de_Cambio, Tr.Mes, Tr.Moneda,"
                     " Tr.DebeMN, Tr.HaberMN, Tr.DebeME, Tr.HaberME",
                     d.movimientos);

        // The range's balance rows, without the cost-centre pair the journal does not hold.
        const std::string pares = d.saldos + "_P";
        Soltar(t, pares);
        {
            const db::TableDef origen = d.empresa->tableDef(sa);
            db::TableDef def;
            def.name = pares;
            std::string columnas;
            // The values -3 to -1 stand for the three key columns, 0 to 27 for the balance columns
            // of 14 periods; one loop makes both the table definition and the select list, so they
            // cannot drift apart.
            for (int k = -3; k < 28; ++k) {
                const std::string c = k == -3 ? "Cuenta" : k == -2 ? "Auxiliar" : k == -1 ? "Tipo" : common::clsCadenas::ColumnaSaldo(k);
                def.fields.push_back(Columna(origen, c));
                columnas += (columnas.empty() ? "" : ", ") + quoteName(c);
            }
            t.createTable(def);
            // The rows the lines are listed under: posting accounts, current accounts by auxiliary,
            // and codes outside the chart (cost centres); a summary account or the account row of a
            // current account would print a balance its lines do not make.
            common::AnexarConsultaEnTabla(
                *d.empresa,
                "SELECT " + columnas + " FROM " + quoteName(sa) + " WHERE Cuenta BETWEEN ?1 AND ?2 AND ("
                "(Tipo = '01' AND Cuenta IN (SELECT Cuenta FROM " + pl + " WHERE COALESCE(Analisis, 0) <> 0 AND COALESCE(CtaCte, 0) <> 1))"
                " OR (Tipo = '02' AND Cuenta IN (SELECT Cuenta FROM " + pl + " WHERE CtaCte = 1))"
                " OR ((Tipo = '01' OR Tipo = '02') AND Cuenta NOT IN (SELECT Cuenta FROM " + pl + ")))",
                {db::Value(o.cuenta1), db::Value(o.cuenta2)}, t, pares);
            common::QuitarParCentroCosto(*d.empresa, d.ano, !o.nacional, d.longCta, d.niveles, t, pares, o.mes2,
                                         common::ParConservado::Centros);
            // A row left empty (the levels above a cost centre, the transfer account) with no line
            // is no block.
            std::string cero;
            // For a range ending in period 3 this tests columns 0 to 5. A row goes only if all of
            // them are zero or null and its account has no line; an all-zero row whose account has
            // lines stays, as those lines are listed under it.
            for (int k = 0; k < 2 * o.mes2; ++k)   // up to the range's end: the later columns are not read
                cero += std::string(k ? " AND " : "") + "COALESCE(" + quoteName(common::clsCadenas::ColumnaSaldo(k)) + ", 0) = 0";
            t.execute("DELETE FROM " + quoteName(pares) + " WHERE " + cero + " AND Cuenta NOT IN (SELECT Cuenta FROM " +
                      quoteName(d.movimientos) + ")");
        }

        db::TableDef sal;
        sal.name = d.saldos;
        sal.fields = {Texto("Cuenta", 20), Texto("Auxiliar", 11), Texto("PlNom", 100), Texto("AuNom", 100)};
        for (const char* c : {"Anterior", "Debe", "Haber", "Actual"}) {
            db::FieldDef f;
            f.name = c;
            f.type = db::FieldType::Currency;
            sal.fields.push_back(f);
        }
        t.createTable(sal);
        // For periods 4 to 6: Anterior is debit less credit of periods 1 to 3, Debe and Haber are
        // the sums of 4 to 6, and Actual is debit less credit of 1 to 6, hence Anterior + Debe -
        // Haber. From period 1 there is nothing before, and Anterior is 0.
        const std::string anterior = o.mes1 > 1 ? SumaColumnas(1, o.mes1 - 1, true, true) : "0";
        auto st = t.prepare("SELECT Sa.Cuenta, Sa.Auxiliar, " + anterior + ", " + SumaColumnas(o.mes1, o.mes2, false, true) + ", " +
                            SumaColumnas(o.mes1, o.mes2, false, false) + ", " + SumaColumnas(1, o.mes2, true, true) + " FROM " +
                            quoteName(pares) + " AS Sa ORDER BY Sa.Cuenta, Sa.Auxiliar");
        auto nombreCuenta = d.empresa->prepare("SELECT Nombre FROM " + pl + " WHERE Cuenta = ?1 LIMIT 1");
        auto nombreAuxiliar = d.empresa->prepare("SELECT Nombre FROM " + au + " WHERE Auxiliar = ?1 LIMIT 1");
        const auto nombre = [](db::Statement& q, const std::string& codigo) {
            // The two name queries are prepared once and rerun for each balance row; a statement
            // must be reset before it takes new values, and the reset after the read leaves no
            // query open between rows. An unknown code gives an empty name.
            q.reset();
            q.bindAll({db::Value(codigo)});
            std::string r = q.step() ? q.columnText(0) : std::string();
            q.reset();
            return r;
        };
        auto ins = t.prepare("INSERT INTO " + quoteName(d.saldos) +
                             " (Cuenta, Auxiliar, PlNom, AuNom, Anterior, Debe, Haber, Actual) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        while (st.step()) {
            const std::string cuenta = st.columnText(0), auxiliar = st.columnText(1);
            ins.reset();
            ins.bindAll({db::Value(cuenta), db::Value(auxiliar), db::Value(nombre(nombreCuenta, cuenta)),
                         db::Value(nombre(nombreAuxiliar, auxiliar)), db::Value(st.columnCurrency(2)),
                         db::Value(st.columnCurrency(3)), db::Value(st.columnCurrency(4)), db::Value(st.columnCurrency(5))});
            ins.run();
        }
        t.dropTable(pares);
        tx.commit();
    }

    common::PreparacionReporte p;
    p.archivo = o.especial ? "AnalisisdeCuentasEspecial.rpt" : "AnalisisdeCuentas.rpt";
    p.orientacion = o.especial ? 1 : 0;
    p.parametros = {{"CIA", db::Value(d.cia), 4},
                    {"LONGCTA", db::Value(static_cast<std::int64_t>(d.longCta)), 0},
                    {"MESANO", db::Value(TituloAnalisis(o.mes1, o.mes2, d.ano)), 4},
                    {"CTAINICIAL", db::Value(o.cuenta1), 4},
                    {"CTAFINAL", db::Value(o.cuenta2), 4},
                    {"FECSYS", db::Value(d.fecha), 4},
                    {"USER", db::Value(d.usuario), 4},
                    {"MONEDA", db::Value(std::string(o.nacional ? "M.Nacional" : "M.Extranjera")), 4},
                    {"RUC", db::Value(d.ruc), 4}};
    p.tablas = {{"Sa", d.saldos}, {"Tr", d.movimientos}};
    return p;
}

// Makes the same checks and line copy as the normal report but no balance table, so `nacional` and
// `especial` have no effect here. The names are stored on each line, and one that is not found
// becomes an empty text instead of null.
std::optional<common::PreparacionReporte> PrepararReporteCliente(const DatosAnalisis& d, const OpcionesAnalisis& o) {
    if (!Construible(d, o)) return std::nullopt;
    db::Database& t = *d.trabajo;
    const std::string pl = quoteName(common::NombreTablaAnual("Pl", d.ano));
    const std::string au = quoteName(common::NombreTablaAnual("Au", d.ano));
    const std::string ag = quoteName(common::NombreTablaAnual("Ag", d.ano));
    {
        auto tx = t.transaction();
        Soltar(t, d.movimientos);
        const db::TableDef lineas = d.empresa->tableDef(common::NombreTablaMes("Tr", Periodo(o.mes1), d.ano));
        db::TableDef mov;
        mov.name = d.movimientos;
        // Grupo is looked up twice: for a line with A0102, Nombre1 takes the name of A01, its
        // first three characters, and NombreGrupo the name of A0102 itself. The order of the
        // fields matches the select list below.
        mov.fields = {Columna(lineas, "Cuenta"), Texto("NombreCuenta", 80), Columna(lineas, "Auxiliar"), Texto("NombreAuxiliar", 80),
                      Columna(lineas, "Tipo"), Columna(lineas, "Numero"), Columna(lineas, "Tipo_Documento"),
                      Columna(lineas, "Serie_Documento"), Columna(lineas, "Numero_Documento"), Columna(lineas, "Fecha_Documento"),
                      Columna(lineas, "Vencimiento"), Columna(lineas, "Detalle"), Columna(lineas, "Debe"), Columna(lineas, "Haber"),
                      Columna(lineas, "Tipo_de_Cambio"), Columna(lineas, "Mes"), Columna(lineas, "Moneda"), Texto("Nombre1", 50),
                      Columna(lineas, "Grupo"), Texto("NombreGrupo", 50)};
        t.createTable(mov);
        // The account's name is that of the line's own account, also on the cost-centre rows;
        // the auxiliary's code stays on accounts with auxiliaries only, its name always.
        CopiarLineas(d, o,
                     "COALESCE((SELECT Nombre FROM " + pl + " AS P WHERE P.Cuenta = Tr.Cuenta LIMIT 1), '') AS NombreCuenta,"
                     " CASE WHEN %C% IN (SELECT Cuenta FROM " + pl + " WHERE Auxiliar = 1) THEN Tr.Auxiliar ELSE '' END AS Auxiliar,"
                     " COALESCE((SELECT Nombre FROM " + au + " AS A WHERE A.Auxiliar = Tr.Auxiliar LIMIT 1), '') AS NombreAuxiliar,"
                     " Tr.Tipo, Tr.Numero, Tr.Tipo_Documento, Tr.Serie_Documento, Tr.Numero_Documento, Tr.Fecha_Documento,"
                     " Tr.Vencimiento, Tr.Detalle, Tr.Debe, Tr.Haber, Tr.Tipo_de_Cambio, Tr.Mes, Tr.Moneda,"
                     " COALESCE((SELECT Nombre FROM " + ag + " AS G WHERE G.Codigo = SUBSTR(Tr.Grupo, 1, 3) LIMIT 1), '') AS Nombre1,"
                     " Tr.Grupo, COALESCE((SELECT Nombre FROM " + ag + " AS G WHERE G.Codigo = Tr.Grupo LIMIT 1), '') AS NombreGrupo",
                     d.movimientos);
        tx.commit();
    }
    common::PreparacionReporte p;
    p.archivo = "AnalisisdeCuentasCliente.rpt";
    p.orientacion = 1;
    p.parametros = {{"CIA", db::Value(d.cia), 4}};
    p.tablas = {{"Tr", d.movimientos}};
    return p;
}

// True when the period's debit and credit balances both agree with its journal within the
// tolerance. The caller must pass the two columns that belong to the period, as only their
// presence among the 28 is checked.
bool VerificarSaldosMes(db::Database& empresa, const std::string& ano, const std::string& periodo,
                        const std::string& columnaDebe, const std::string& columnaHaber) {
    // The names are put into the SQL text, where a bound value cannot stand for a column, so each
    // must equal one of the 28 known names before a query is made.
    bool conocidas[2] = {false, false};
    for (int i = 0; i < 28; ++i) {
        conocidas[0] = conocidas[0] || columnaDebe == common::clsCadenas::ColumnaSaldo(i);
        conocidas[1] = conocidas[1] || columnaHaber == common::clsCadenas::ColumnaSaldo(i);
    }
    if (!conocidas[0] || !conocidas[1]) throw db::DbError(db::jet::ItemNotFound, "Columna de saldos no válida.");
    const std::string sa = quoteName(common::NombreTablaAnual("Sa", ano));
    const std::string pl = quoteName(common::NombreTablaAnual("Pl", ano));
    const auto suma = [&](const std::string& sql) {
        auto st = empresa.prepare(sql);
        return st.step() ? st.columnCurrency(0) : db::Currency();
    };
    // The balance side counts rows of Tipo 01 whose account has Analisis set in the chart, and
    // both sides take accounts whose code starts below 6: 421 counts, 601 does not.
    const std::string saldos = " FROM " + sa + " AS Sa INNER JOIN " + pl +
                               " AS Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01' AND Pl.Analisis <> 0 AND SUBSTR(Sa.Cuenta, 1, 1) < '6'";
    const db::Currency saldoDebe = suma("SELECT SUM(Sa." + quoteName(columnaDebe) + ")" + saldos);
    const db::Currency saldoHaber = suma("SELECT SUM(Sa." + quoteName(columnaHaber) + ")" + saldos);
    db::Currency diarioDebe, diarioHaber;
    const std::string tr = common::NombreTablaMes("Tr", periodo, ano);
    // Without a journal table for the period both sums stay at zero, so the check passes only if
    // the balances are zero too, within the tolerance.
    if (empresa.hasTable(tr)) {
        const std::string lineas = " FROM " + quoteName(tr) + " WHERE SUBSTR(Cuenta, 1, 1) < '6'";
        diarioDebe = suma("SELECT SUM(DebeMN)" + lineas);
        diarioHaber = suma("SELECT SUM(HaberMN)" + lineas);
    }
    const db::Currency uno = db::Currency::fromUnits(1);
    const auto dentro = [&](db::Currency a, db::Currency b) {
        const db::Currency dif = a - b;
        return dif <= uno && dif >= -uno;
    };
    return dentro(saldoDebe, diarioDebe) && dentro(saldoHaber, diarioHaber);
}

} // namespace vorlan::plugins::analisis
