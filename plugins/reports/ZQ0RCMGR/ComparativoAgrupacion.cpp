/*
 * Fills the comparison table from the journal lines in one transaction and answers what the report
 * needs to print it. Both work tables are emptied, the lines appended, summed by side, grouping
 * code and account, and written back as one signed balance per sum.
 */
#include "ComparativoAgrupacion.h"

#include "NombresTablas.h"

namespace vorlan::plugins::comparativo {

using db::quoteName;
using db::Value;

agrupacion::Preparacion GenerarComparativodeAgrupacion(const agrupacion::DatosAgrupacion& d,
                                                       const agrupacion::OpcionesAgrupacion& o) {
    if (!d.empresa || !d.trabajo) throw db::DbError(db::jet::General, "El reporte no tiene abiertas sus bases de datos.");
    db::Database& t = *d.trabajo;
    auto tx = t.transaction();
    t.execute("DELETE FROM " + quoteName(d.lineas));
    t.execute("DELETE FROM " + quoteName(d.resumen));
    // A line without a grouping value is taken; one whose code is the empty text is not.
    agrupacion::AnexarLineas(d, o, "Tr.Grupo <> '' OR Tr.Grupo IS NULL", {});

    struct Suma {
        // Debit and credit in national currency (a, b), then in foreign currency (c, e).
        std::string ingresoEgreso, grupo, cuenta;
        db::Currency a, b, c, e;
    };
    std::vector<Suma> sumas;
    {
        auto st = t.prepare("SELECT IFNULL(Ingreso_Egreso, ''), IFNULL(Grupo, ''), Cuenta, SUM(DebeMN), SUM(HaberMN), SUM(DebeME),"
                            " SUM(HaberME) FROM " + quoteName(d.lineas) +
                            " GROUP BY Ingreso_Egreso, Grupo, Cuenta ORDER BY Ingreso_Egreso, Grupo, Cuenta");
        while (st.step())
            sumas.push_back({st.columnText(0), st.columnText(1), st.columnText(2), st.columnCurrency(3), st.columnCurrency(4),
                             st.columnCurrency(5), st.columnCurrency(6)});
    }
    const std::string plan = quoteName(common::NombreTablaAnual("Pl", d.ano));
    // A negative level becomes 0 before the cast, which would otherwise turn it into a huge
    // length.
    const auto nivel = static_cast<std::size_t>(o.nivel > 0 ? o.nivel : 0);
    for (const auto& s : sumas) {
        std::string nombre;
        // An account missing from the year's chart, or without a name there, still gets its row,
        // with an empty name.
        if (auto v = d.empresa->scalar("SELECT Nombre FROM " + plan + " WHERE Cuenta = ?1", {Value(s.cuenta)}); v && !v->isNull())
            nombre = v->toText();
        const bool ingreso = s.ingresoEgreso == "A";
        // Debits of 300 and credits of 250 give -50.
        const db::Currency saldo = o.nacional ? s.b - s.a : s.e - s.c;
        // The cut comes after the summing: at level 3, codes "010203" and "010207" of one account
        // give two rows, both with CC "010".
        t.execute("INSERT INTO " + quoteName(d.resumen) + " (Cuenta, Nombre, Grupo, SubGrupo, CC, Saldo1) VALUES (?1, ?2, 1, ?3, ?4, ?5)",
                  {Value(s.cuenta), Value(nombre), Value(std::int64_t{ingreso ? 1 : 2}), Value(s.grupo.substr(0, std::min(nivel, s.grupo.size()))),
                   Value(saldo)});
    }
    agrupacion::Preparacion p;
    p.archivo = "ComparativodeAgrupacion.rpt";
    p.orden = "xCtb.SubGrupo, xCtb.Cuenta";
    p.parametros = agrupacion::Parametros(d, o, "COMPARATIVO DE AGRUPACION DE ", "");
    p.parametros.push_back({"ISGRAFICO", Value(o.grafico), 2});
    p.tablas = {{"xCtb", d.resumen}};
    {
        // Counts the journal lines, not the summary rows.
        auto st = t.prepare("SELECT COUNT(*) FROM " + quoteName(d.lineas));
        p.registros = st.step() ? static_cast<std::int32_t>(st.columnInt(0)) : 0;
    }
    tx.commit();
    return p;
}

} // namespace vorlan::plugins::comparativo
