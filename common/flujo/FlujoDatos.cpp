/*
 * Maintains the cash-flow codes of one table, links accounting lines to them and builds the
 * summary by period. Each code's row has a pair of amount columns (MN and ME) per period, while
 * the monthly tables hold the assigned code in their Flujo column. CargaResumen sums those lines
 * into the period columns, LlenarResumen adds the columns up to a period into rows, and
 * SortAndShow puts totals between them. Assigning or removing lines does not touch the stored
 * amounts, so CargaResumen must run again before a summary reflects them.
 */
#include "flujo/FlujoDatos.h"

#include <stdexcept>

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::flujo {

namespace {

using common::clsCadenas;

constexpr const char* kTabla = "xCtbMEstFin";
constexpr int kPeriodos = 14;

// Turns a month text into its number, "03" into 3, and throws on one that is not a process month.
// The result picks column names, so the check keeps arbitrary text out of the SQL.
int periodo(const std::string& mes) {
    if (!common::EsMesProceso(mes)) throw std::invalid_argument("Periodo no válido: " + mes);
    return std::stoi(mes);
}

// Table names carry the period in two digits: 3 gives "03", 12 gives "12".
std::string dosDigitos(int p) { return (p < 10 ? "0" : "") + std::to_string(p); }

// The MN column of period p (1..14) and its ME twin.
std::string columnaMN(int p) { return clsCadenas::NombreMes(p - 1); }
// NombreMes counts from 0, so period 1 takes name 0; the ME column is the same name with "ME"
// added.
std::string columnaME(int p) { return columnaMN(p) + "ME"; }

std::string texto(const db::Statement& st, int i) { return st.isNull(i) ? std::string() : st.columnText(i); }

// Runs `una` for each line of `registros` inside one transaction, telling the progress.
std::int64_t porLinea(db::Database& base, const std::vector<std::int64_t>& registros,
                      const std::function<void(std::int32_t, std::int32_t)>& avance,
                      const std::function<std::int64_t(std::int64_t)>& una) {
    // One transaction covers the whole list: when a line throws, commit is not reached and none of
    // the earlier lines is committed.
    auto tx = base.transaction();
    std::int64_t escritas = 0;
    const auto total = static_cast<std::int32_t>(registros.size());
    for (std::int32_t i = 0; i < total; ++i) {
        // Adds the rows really changed, so a number that matches no line counts 0 and the result
        // can be below the list's size.
        escritas += una(registros[static_cast<std::size_t>(i)]);
        // The index counts from 0, so the last call reports total - 1.
        if (avance) avance(i, total);
    }
    tx.commit();
    return escritas;
}

} // namespace

std::string ColumnaMes(const std::string& mes) { return columnaMN(periodo(mes)); }

// A blank stands in the sign's place: 2 gives " 2" and -1 gives "-1". Group titles start with this
// text, and SortAndShow trims it for the total's name.
std::string ClaveGrupo(int grupo) { return (grupo >= 0 ? " " : "") + std::to_string(grupo); }

std::vector<CodigoFlujo> LeerCodigos(db::Database& base, int mainGroup, const std::string& mesProceso) {
    // A column name cannot be a bound parameter, so it goes into the text, quoted and taken from a
    // checked month.
    auto st = base.prepare("SELECT Codigo, Nombre, Signo, Grupo, SubGrupo, MainGroup, " +
                           db::quoteName(ColumnaMes(mesProceso)) + " AS Monto FROM " + kTabla +
                           " WHERE MainGroup = ?1 AND Prefijo = ?2 ORDER BY Codigo");
    st.bindAll({db::Value(mainGroup), db::Value(kPrefijo)});
    std::vector<CodigoFlujo> r;
    while (st.step()) {
        CodigoFlujo c;
        c.Codigo = texto(st, 0);
        c.Nombre = texto(st, 1);
        c.Signo = texto(st, 2);
        c.Grupo = static_cast<int>(st.columnInt(3));
        c.SubGrupo = static_cast<int>(st.columnInt(4));
        c.MainGroup = static_cast<int>(st.columnInt(5));
        c.Monto = st.columnCurrency(6);
        r.push_back(std::move(c));
    }
    return r;
}

std::vector<GrupoFlujo> LeerGrupos(db::Database& base) {
    auto st = base.prepare("SELECT Id, Codigo, Nombre FROM xCtbFlujo ORDER BY Codigo, Id");
    std::vector<GrupoFlujo> r;
    while (st.step()) r.push_back({st.columnInt(0), static_cast<int>(st.columnInt(1)), texto(st, 2)});
    return r;
}

std::string RellenarCodigo(const std::string& t) {
    std::string c = db::text::upper(db::text::trim(t));
    // A longer code is kept whole. The test is also what keeps the unsigned subtraction from
    // wrapping round to a huge count.
    if (c.size() < static_cast<std::size_t>(kLongitudCodigo)) c.insert(0, kLongitudCodigo - c.size(), '0');
    return c;
}

bool ExisteCodigo(db::Database& base, const std::string& codigo) {
    return base.scalar("SELECT 1 FROM " + std::string(kTabla) + " WHERE Prefijo = ?1 AND Codigo = ?2",
                       {db::Value(kPrefijo), db::Value(codigo)})
        .has_value();
}

// Inserts a code when preCode is empty, otherwise changes the row of preCode; d.Codigo is then not
// written, so a modify cannot rename a code. The sign and the groups follow in separate updates,
// all in one transaction.
void GrabarCodigo(db::Database& base, const std::string& preCode, const DatosCodigo& d, const std::string& usuario) {
    // Sign and sub-group from the sign list; group and main group from the code's first letter.
    std::optional<std::pair<std::string, int>> signo;
    // Any other Signo leaves the option empty, and the row's sign and sub-group are not written.
    if (d.Signo == 0) signo = {"+", 1};
    else if (d.Signo == 1) signo = {"-", 2};
    else if (d.Signo == 2) signo = {" ", 0};
    std::optional<std::pair<int, int>> grupo;
    // "B..." gives group 2 under kActividad and "D..." group 4 under kConciliacion. Another first
    // letter, lower case included, sets no group.
    if (!d.Codigo.empty() && d.Codigo[0] >= 'A' && d.Codigo[0] <= 'D') {
        const int g = d.Codigo[0] - 'A' + 1;
        grupo = {g, g == 4 ? kConciliacion : kActividad};
    }
    const db::Value hoy(db::Date::today());
    auto tx = base.transaction();
    std::string codigo = d.Codigo;
    if (preCode.empty()) {
        base.execute("INSERT INTO " + std::string(kTabla) + " (Prefijo, Codigo, Nombre, Fecha, Usuario) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)",
                     {db::Value(kPrefijo), db::Value(d.Codigo), db::Value(d.Nombre), hoy, db::Value(usuario)});
    } else {
        codigo = preCode;
        // No row changed means that the code was deleted meanwhile; the throw comes before commit,
        // so nothing is saved.
        if (base.execute("UPDATE " + std::string(kTabla) + " SET Nombre = ?3, Actualizacion = ?4, Usuario_mod = ?5 "
                         "WHERE Prefijo = ?1 AND Codigo = ?2",
                         {db::Value(kPrefijo), db::Value(preCode), db::Value(d.Nombre), hoy, db::Value(usuario)}) == 0)
            throw std::runtime_error("El código " + preCode + " ya no existe.");
    }
    // From here codigo holds the key of the row just inserted or changed, so one statement serves
    // both cases.
    if (signo)
        base.execute("UPDATE " + std::string(kTabla) + " SET Signo = ?3, SubGrupo = ?4 WHERE Prefijo = ?1 AND Codigo = ?2",
                     {db::Value(kPrefijo), db::Value(codigo), db::Value(signo->first), db::Value(signo->second)});
    // A modify keeps the code, so its group stays the one its code gave it.
    if (grupo && preCode.empty())
        base.execute("UPDATE " + std::string(kTabla) + " SET Grupo = ?3, MainGroup = ?4 WHERE Prefijo = ?1 AND Codigo = ?2",
                     {db::Value(kPrefijo), db::Value(codigo), db::Value(grupo->first), db::Value(grupo->second)});
    tx.commit();
}

namespace {

void borrarCodigo(db::Database& base, const std::string& codigo) {
    base.execute("DELETE FROM " + std::string(kTabla) + " WHERE Prefijo = ?1 AND Codigo = ?2",
                 {db::Value(kPrefijo), db::Value(codigo)});
}

} // namespace

// Deletes the code's row alone; lines in the monthly tables are not visited, unlike in
// EliminarCodigo.
void EliminarConciliacion(db::Database& base, const std::string& codigo) { borrarCodigo(base, codigo); }

// Deletes the code and clears it from the lines of the given year's tables, in one transaction so
// that no line is left pointing at a code already gone. The number returned is that of the lines
// freed, without the code's own row.
std::int64_t EliminarCodigo(db::Database& base, const std::string& codigo, const std::string& ano) {
    auto tx = base.transaction();
    borrarCodigo(base, codigo);
    std::int64_t liberadas = 0;
    for (int p = 1; p <= kPeriodos; ++p) {
        const std::string tabla = common::NombreTablaMes("Tr", dosDigitos(p), ano);
        // A year need not have a table for each period; those absent are skipped.
        if (!base.hasTable(tabla)) continue;
        liberadas += base.execute("UPDATE " + db::quoteName(tabla) + " SET Flujo = NULL WHERE Flujo = ?1",
                                  {db::Value(codigo)});
    }
    tx.commit();
    return liberadas;
}

// The order is a contract: it is the SELECT list of the line queries, so position i here names
// value i of each row returned.
const std::vector<std::string>& ColumnasLineas() {
    static const std::vector<std::string> c{"Cuenta",           "Detalle",         "Moneda",   "Debe",      "Haber",
                                            "Abreviatura",      "Numero_Documento", "Fecha_Documento", "Registro",
                                            "TipoNumero"};
    return c;
}

namespace {

// Reads lines under a condition that is pasted into the SQL as it stands, so `donde` must be fixed
// text and its values must travel in `parametros`.
std::vector<std::vector<db::Value>> lineas(db::Database& base, const std::string& tablaMes, const std::string& donde,
                                           const std::vector<db::Value>& parametros) {
    std::string campos;
    for (const auto& c : ColumnasLineas()) campos += (campos.empty() ? "" : ", ") + c;
    auto st = base.prepare("SELECT " + campos + " FROM " + db::quoteName(tablaMes) + " WHERE " + donde +
                           " ORDER BY Cuenta, Registro");
    st.bindAll(parametros);
    std::vector<std::vector<db::Value>> r;
    while (st.step()) {
        std::vector<db::Value> f;
        for (int i = 0; i < st.columnCount(); ++i) f.push_back(st.column(i));
        r.push_back(std::move(f));
    }
    return r;
}

} // namespace

std::vector<std::vector<db::Value>> LineasLibres(db::Database& base, const std::string& tablaMes, int longitudCuenta) {
    // Text compares blind to trailing blanks, so "10" + blanks is "10" itself: the class-10
    // accounts longer than two characters are the ones above it, up to "10" + nines.
    const int resto = longitudCuenta > 2 ? longitudCuenta - 2 : 0;
    // With a length of 6 the bounds are "10" plus four blanks and "109999": "1001" is in, "10" is
    // out. With a length of 2 both bounds are "10" and no line qualifies. A line whose Tipo is
    // null is left out too, since comparing null is not true in SQL.
    return lineas(base, tablaMes,
                  "(Flujo IS NULL OR Flujo = '') AND Tipo <> '800' AND Tipo <> '850' AND Cuenta > ?1 AND Cuenta <= ?2",
                  {db::Value("10" + clsCadenas::Replicate(resto, " ")), db::Value("10" + clsCadenas::Replicate(resto, "9"))});
}

std::vector<std::vector<db::Value>> LineasAsignadas(db::Database& base, const std::string& tablaMes,
                                                    const std::string& codigo) {
    return lineas(base, tablaMes, "Flujo = ?1", {db::Value(codigo)});
}

std::int64_t AsignarLineas(db::Database& base, const std::string& tablaMes, const std::vector<std::int64_t>& registros,
                           const std::string& codigo, const std::function<void(std::int32_t, std::int32_t)>& avance) {
    // Built once for all lines. It does not look at the code a line already has, so an earlier
    // assignment is overwritten.
    const std::string sql = "UPDATE " + db::quoteName(tablaMes) + " SET Flujo = ?1 WHERE Registro = ?2";
    return porLinea(base, registros, avance, [&](std::int64_t r) {
        return base.execute(sql, {db::Value(codigo), db::Value(static_cast<long long>(r))});
    });
}

std::int64_t QuitarCodigo(db::Database& base, const std::string& tablaMes, const std::vector<std::int64_t>& registros,
                          const std::function<void(std::int32_t, std::int32_t)>& avance) {
    // Clears whatever code each line holds, selecting by Registro alone. Null is one of the two
    // forms that LineasLibres takes as unassigned.
    const std::string sql = "UPDATE " + db::quoteName(tablaMes) + " SET Flujo = NULL WHERE Registro = ?1";
    return porLinea(base, registros, avance,
                    [&](std::int64_t r) { return base.execute(sql, {db::Value(static_cast<long long>(r))}); });
}

// Gives one net amount per code, debit minus credit in each currency: debits of 100 and 50 with a
// credit of 30 give 120. Lines without a code are left out.
std::vector<MovimientoFlujo> MovimientosDelPeriodo(db::Database& base, const std::string& tablaMes) {
    if (!db::isValidName(tablaMes)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tablaMes);
    auto st = base.prepare("SELECT Flujo, SUM(DebeMN), SUM(HaberMN), SUM(DebeME), SUM(HaberME) FROM " +
                           db::quoteName(tablaMes) + " WHERE Flujo IS NOT NULL AND Flujo <> '' GROUP BY Flujo ORDER BY Flujo");
    std::vector<MovimientoFlujo> r;
    while (st.step())
        r.push_back({texto(st, 0), st.columnCurrency(1) - st.columnCurrency(2), st.columnCurrency(3) - st.columnCurrency(4)});
    return r;
}

// Recomputes the stored amounts of a year up to the given month. For "03" all 14 periods are set
// to zero and then periods 1 to 3 are filled, so later periods end at zero.
void CargaResumen(db::Database& base, const std::string& ano, const std::string& mesProceso) {
    const int hasta = periodo(mesProceso);
    std::string ceros;
    for (int p = 1; p <= kPeriodos; ++p)
        ceros += (ceros.empty() ? "" : ", ") + db::quoteName(columnaMN(p)) + " = 0, " + db::quoteName(columnaME(p)) + " = 0";
    auto tx = base.transaction();
    // Needed because the updates below reach only codes that have movements: a code whose lines
    // were all released would otherwise keep its old amount.
    base.execute("UPDATE " + std::string(kTabla) + " SET " + ceros + " WHERE Prefijo = ?1", {db::Value(kPrefijo)});
    for (int p = 1; p <= hasta; ++p) {
        const std::string tabla = common::NombreTablaMes("Tr", dosDigitos(p), ano);
        if (!base.hasTable(tabla)) continue;
        const std::vector<MovimientoFlujo> sumas = MovimientosDelPeriodo(base, tabla);
        // Prepared anew for each period because the column names change with it. A code found in
        // the lines but without a row in the table updates nothing.
        auto upd = base.prepare("UPDATE " + std::string(kTabla) + " SET " + db::quoteName(columnaMN(p)) + " = ?3, " +
                                db::quoteName(columnaME(p)) + " = ?4 WHERE Prefijo = ?1 AND Codigo = ?2");
        for (const auto& s : sumas) {
            upd.bindAll({db::Value(kPrefijo), db::Value(s.Codigo), db::Value(s.MN), db::Value(s.ME)});
            upd.run();
            // The statement has to be reset after a run before it can be bound to the next code.
            upd.reset();
        }
    }
    tx.commit();
}

// Reads the amounts CargaResumen stored and returns detail rows ordered by group, then main group,
// then code. SortAndShow relies on the rows of a group being together.
std::vector<FilaResumen> LlenarResumen(db::Database& base, const std::string& mesProceso) {
    const int hasta = periodo(mesProceso);
    std::string mn, me;
    // The amounts are cumulative: month 3 yields the sum of the columns of periods 1, 2 and 3.
    for (int p = 1; p <= hasta; ++p) {
        mn += (p > 1 ? " + " : "") + db::quoteName(columnaMN(p));
        me += (p > 1 ? " + " : "") + db::quoteName(columnaME(p));
    }
    auto st = base.prepare("SELECT Codigo, Nombre, Signo, SubGrupo, " + mn + ", " + me + " FROM " + kTabla +
                           " WHERE Prefijo = ?1 AND Grupo = ?2 AND MainGroup = ?3 ORDER BY Codigo");
    std::vector<FilaResumen> r;
    for (const auto& g : LeerGrupos(base)) {
        const std::string grupo = ClaveGrupo(g.Codigo) + ".- " + g.Nombre;
        // Both main groups share the group's title, so their rows follow one another under it,
        // kActividad first.
        for (int main : {kActividad, kConciliacion}) {
            st.bindAll({db::Value(kPrefijo), db::Value(g.Codigo), db::Value(main)});
            while (st.step()) {
                FilaResumen f;
                f.Grupo = grupo;
                // Only sub-group 1 is "Más"; all other values, the 0 of a blank sign among them,
                // show as "Menos".
                f.SubGrupo = st.columnInt(3) == 1 ? "Más" : "Menos";
                f.Codigo = texto(st, 0);
                f.Nombre = texto(st, 1);
                f.MontoMN = st.columnCurrency(4);
                f.MontoME = st.columnCurrency(5);
                // Amounts of "-" codes are shown negative: 250 becomes -250, while -250 is left as
                // it is. The MN amount decides, and the ME amount is turned along with it.
                if (texto(st, 2) == "-" && f.MontoMN > db::Currency()) {
                    f.MontoMN = -f.MontoMN;
                    f.MontoME = -f.MontoME;
                }
                r.push_back(std::move(f));
            }
            st.reset();
        }
    }
    return r;
}

// Copies the rows in the order received and adds a total after each sub-group, each group and at
// the end. It does not sort: a group's rows must be adjacent, or the group would be totalled in
// pieces.
std::vector<FilaResumen> SortAndShow(const std::vector<FilaResumen>& filas) {
    std::vector<FilaResumen> r;
    FilaResumen total, grupo, subgrupo;
    total.Grupo = " Total";
    total.Nivel = 0;
    // Nivel tells whether a sub-group is open: on the first call there is none, and no total is
    // written. Resetting the row starts the next sums at zero.
    auto cerrarSubgrupo = [&] {
        if (subgrupo.Nivel) {
            subgrupo.Nombre = "Total " + subgrupo.SubGrupo;
            r.push_back(subgrupo);
        }
        subgrupo = {};
    };
    auto cerrarGrupo = [&] {
        // The open sub-group closes first, so its total stands above the group's.
        cerrarSubgrupo();
        if (grupo.Nivel) {
            grupo.Nombre = "Total " + db::text::trim(grupo.Grupo);
            r.push_back(grupo);
        }
        grupo = {};
    };
    for (const auto& f : filas) {
        if (f.Nivel) continue;   // subtotals of an earlier pass are replaced
        // Closing the group also resets the sub-group, so "Más" after "Más" in a new group still
        // starts a fresh sub-total.
        if (!grupo.Nivel || grupo.Grupo != f.Grupo) {
            cerrarGrupo();
            grupo.Grupo = f.Grupo;
            grupo.Nivel = 1;
        }
        if (!subgrupo.Nivel || subgrupo.SubGrupo != f.SubGrupo) {
            cerrarSubgrupo();
            subgrupo.Grupo = f.Grupo;
            subgrupo.SubGrupo = f.SubGrupo;
            subgrupo.Nivel = 2;
        }
        r.push_back(f);
        // Each detail row feeds the three levels at once, so totals are never added into totals.
        // With 100 and 40 in "Más" and -30 in "Menos", the sub-totals are 140 and -30 and the
        // group's is 110.
        for (auto* s : {&total, &grupo, &subgrupo}) {
            s->MontoMN += f.MontoMN;
            s->MontoME += f.MontoME;
        }
    }
    // The loop closes a group only when the next one begins, so the last is closed here. The
    // general total follows even when there were no rows.
    cerrarGrupo();
    r.push_back(total);
    return r;
}

} // namespace vorlan::flujo
