/*
 * Works on the one row of xCtbCapital with the lowest IdReg. Both functions find it with the same
 * SELECT, so the row that gets written is the row that was read, and later rows are left as they
 * are.
 */
#include "CapitalDatos.h"

#include "db/database.h"

namespace vorlan::plugins::libros {

namespace {
constexpr const char* kPrimera = "SELECT IdReg, COALESCE(Capital, 0), COALESCE(Valor, 0), COALESCE(Suscritas, 0), "
                                 "COALESCE(Pagadas, 0), COALESCE(Accionistas, 0) FROM xCtbCapital ORDER BY IdReg LIMIT 1";
}

std::optional<DatosCapital> LeerCapital(db::Database& empresa) {
    auto st = empresa.prepare(kPrimera);
    if (!st.step()) return std::nullopt;
    DatosCapital d;
    d.Capital = st.columnCurrency(1);
    d.Valor = st.columnCurrency(2);
    d.Suscritas = st.columnInt(3);
    d.Pagadas = st.columnInt(4);
    d.Accionistas = st.columnInt(5);
    return d;
}

void GrabarCapital(db::Database& empresa, const DatosCapital& d) {
    const std::vector<db::Value> valores = {db::Value(d.Capital), db::Value(d.Valor), db::Value(d.Suscritas),
                                            db::Value(d.Pagadas), db::Value(d.Accionistas)};
    // The transaction opens before the row is looked up, so the choice between UPDATE and INSERT
    // and the write itself belong together.
    auto tx = empresa.transaction();
    std::optional<db::Value> id;
    {
        // The inner block ends the SELECT statement before the write starts; only the IdReg leaves
        // it.
        auto st = empresa.prepare(kPrimera);
        if (st.step()) id = st.column(0);
    }
    if (id) {
        // The five values keep places ?1 to ?5 and the IdReg goes last, as ?6.
        auto v = valores;
        v.push_back(*id);
        empresa.execute("UPDATE xCtbCapital SET Capital = ?1, Valor = ?2, Suscritas = ?3, Pagadas = ?4, Accionistas = ?5 "
                        "WHERE IdReg = ?6",
                        v);
    } else {
        empresa.execute("INSERT INTO xCtbCapital (Capital, Valor, Suscritas, Pagadas, Accionistas) VALUES (?1, ?2, ?3, ?4, ?5)",
                        valores);
    }
    tx.commit();
}

} // namespace vorlan::plugins::libros
