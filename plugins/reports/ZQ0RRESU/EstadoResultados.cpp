/*
 * Copies the result accounts of the company-year database into a work table, one query pass per
 * statement group, turning each pair of period columns into a net amount. The company database is
 * only read, while the emptying and all inserts share one transaction on the work database. Grupo
 * and SubGrupo written here drive the report's sort order.
 */
#include "EstadoResultados.h"

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/database.h"

namespace vorlan::plugins::resultados {

namespace {

using db::Value;

// The three passes: statement group, upper bound of the codes (none for group 8), Grupo written.
struct Pasada {
    int grupo;
    const char* limite;
    int grupoReporte;
};

db::Currency importe(const db::Statement& q, int i) { return q.isNull(i) ? db::Currency() : q.columnCurrency(i); }

} // namespace

std::int64_t ConstruirEstadoResultados(db::Database& empresa, db::Database& trabajo, const std::string& tablaGeneral,
                                       const OpcionesResultados& o) {
    const std::string plan = db::quoteName(common::NombreTablaAnual("Pl", o.ano));
    const std::string saldos = db::quoteName(common::NombreTablaAnual(o.extranjera ? "Ex" : "Sa", o.ano));
    std::string columnas;
    // Fourteen periods of two columns each land in result fields 2 to 29, behind Cuenta and
    // Nombre, which puts Analisis at field 30. The fixed indices in the row loop depend on this
    // order.
    for (int i = 0; i < 28; ++i) columnas += ", Sa." + db::quoteName(common::clsCadenas::ColumnaSaldo(i));
    const std::string base = "SELECT Sa.Cuenta, Pl.Nombre" + columnas + ", Pl.Analisis" +
                             " FROM (xCtbBalance xCtb INNER JOIN " + plan + " Pl ON xCtb.Id = Pl.Tipo) INNER JOIN " +
                             saldos + " Sa ON Pl.Cuenta = Sa.Cuenta WHERE xCtb.Id = ?1 AND Sa.Tipo = '01'";
    // With level 3, accounts of length 3 qualify, and so do shorter ones with a nonzero Analisis,
    // which would otherwise drop out of the totals.
    const std::string nivel = o.nivel > 0 ? " AND (Sa.Longitud = ?3 OR (Pl.Analisis <> 0 AND Sa.Longitud < ?3))" : "";

    std::string insercion = "INSERT INTO " + db::quoteName(tablaGeneral) + " (Cuenta, Nombre, Grupo, SubGrupo, Analisis";
    std::string marcas = "?1, ?2, ?3, ?4, ?5";
    for (int k = 1; k <= 13; ++k) {
        insercion += ", Saldo" + std::to_string(k);
        marcas += ", ?" + std::to_string(k + 5);
    }
    insercion += ") VALUES (" + marcas + ")";

    // Periods 1 (January) to the one before the processing period; 13 is the closing.
    const int hasta = std::min(13, o.mesProceso - 1);
    // The limits compare as text: "69" stops before 691, while "70" lets all of class 69 in.
    const Pasada pasadas[] = {{7, "79", 1}, {6, o.cta69 ? "70" : "69", 1}, {8, nullptr, 2}};

    auto tx = trabajo.transaction();
    trabajo.execute("DELETE FROM " + db::quoteName(tablaGeneral));
    db::Statement inserta = trabajo.prepare(insercion);
    std::int64_t filas = 0;
    for (const Pasada& p : pasadas) {
        // Group 8 has no limit, yet its condition still mentions ?2, so the same three binds fit
        // each pass.
        std::string sql = base + (p.limite ? " AND Sa.Cuenta < ?2" : " AND ?2 IS NULL") + nivel + " ORDER BY Pl.Cuenta";
        db::Statement q = empresa.prepare(sql);
        q.bind(1, Value(std::int64_t{p.grupo}));
        q.bind(2, p.limite ? Value(std::string(p.limite)) : Value::null());
        if (o.nivel > 0) q.bind(3, Value(std::int64_t{o.nivel}));
        while (q.step()) {
            std::vector<Value> v;
            v.reserve(18);
            v.push_back(common::clsCadenas::LeerCampo(q, 0));
            v.push_back(common::clsCadenas::LeerCampo(q, 1));
            v.push_back(Value(std::int64_t{p.grupoReporte}));
            v.push_back(Value(std::int64_t{p.grupo}));
            // A posting account is marked "S": the totals of every level add those alone.
            v.push_back(Value(std::string(!q.isNull(30) && q.columnInt(30) != 0 ? "S" : "N")));
            for (int k = 1; k <= 13; ++k) {
                if (k > hasta) {
                    v.push_back(Value(db::Currency()));
                    continue;
                }
                // Period 1 reads fields 4 and 5, skipping the opening in 2 and 3. With mesProceso
                // 4, Saldo1 to Saldo3 are computed and Saldo4 to Saldo13 stay zero.
                v.push_back(Value(importe(q, 2 + 2 * k) - importe(q, 3 + 2 * k)));
            }
            inserta.reset();
            inserta.bindAll(v);
            inserta.run();
            ++filas;
        }
    }
    tx.commit();
    return filas;
}

} // namespace vorlan::plugins::resultados
