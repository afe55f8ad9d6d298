/*
 * Loads both lists from ForIngyEgr and writes them back as a full replacement, with position in
 * each vector as the sole source of the saved order.
 */
#include "ListasIngresosEgresos.h"

#include "db/database.h"

namespace vorlan::plugins::cfgingresos {

namespace {

// A null column reads as an empty string.
std::string Texto(const db::Statement& q, int i) { return q.isNull(i) ? std::string() : q.columnText(i); }

} // namespace

Listas LeerListas(db::Database& base) {
    Listas l;
    // The filter lets just two codes through, so the loop can take whatever is not "01" as an
    // expense.
    auto q = base.prepare("SELECT Codigo, Rubros, Cuenta, Signo FROM ForIngyEgr WHERE Codigo IN ('01', '02') ORDER BY Codigo, Orden");
    while (q.step()) (Texto(q, 0) == "01" ? l.ingresos : l.egresos).push_back({Texto(q, 1), Texto(q, 2), Texto(q, 3)});
    return l;
}

void GuardarListas(db::Database& base, const Listas& listas) {
    auto tx = base.transaction();
    base.execute("DELETE FROM ForIngyEgr");
    auto ins = base.prepare("INSERT INTO ForIngyEgr (Codigo, Grupo, Orden, Rubros, Cuenta, Signo) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    const struct {
        const char* codigo;
        const char* grupo;
        const std::vector<FilaLista>* filas;
    } lados[] = {{"01", "Ingresos", &listas.ingresos}, {"02", "Egresos", &listas.egresos}};
    for (const auto& lado : lados) {
        // Numbering restarts on each side: two income rows and one expense row get 10, 20 and 10.
        std::int64_t orden = 0;
        for (const auto& f : *lado.filas) {
            orden += 10;
            // The statement is reused, so it is reset before each new set of values.
            ins.reset();
            ins.bindAll({db::Value(lado.codigo), db::Value(lado.grupo), db::Value(orden), db::Value(f.rubros), db::Value(f.cuenta),
                         db::Value(f.signo)});
            ins.run();
        }
    }
    tx.commit();
}

} // namespace vorlan::plugins::cfgingresos
