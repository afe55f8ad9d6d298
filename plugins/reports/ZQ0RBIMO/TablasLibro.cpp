/*
 * Names the year's tables for the session and copies rows between two databases that are open on
 * separate connections. CopiarFilas reads with one statement and writes with another, a row at a
 * time. It opens no transaction, so a caller that wants all rows or none must hold one on the
 * target.
 */
#include "ContextoLibro.h"

#include "Constructores.h"
#include "NombresTablas.h"
#include "db/database.h"
#include "db/error.h"

namespace vorlan::plugins::libros {

TablasLibro InitLegalBookTableNames(const common::ParametrosdeSesion& sesion) {
    const auto anual = [&](const char* prefijo) { return common::NombreTablaAnual(prefijo, sesion.tcAnoPro); };
    TablasLibro t;
    // The one name without a year; Tr, at the end, takes the month as well.
    t.Gr = "Gr";
    t.Pl = anual("Pl");
    t.MPl = anual("MPl");
    t.Au = anual("Au");
    t.Sa = anual("Sa");
    t.Ex = anual("Ex");
    t.Pr = anual("Pr");
    t.El = anual("El");
    t.Ba = anual("Ba");
    t.SN = anual("SN");
    t.SE = anual("SE");
    t.AN = anual("AN");
    t.AE = anual("AE");
    t.Ac = anual("Ac");
    t.Tr = common::NombreTablaMes("Tr", sesion.tcMesPro, sesion.tcAnoPro);
    return t;
}

void CopiarFilas(db::Database& empresa, const std::string& origen, db::Database& trabajo, const std::string& destino) {
    const db::TableDef desde = empresa.tableDef(origen);
    const db::TableDef hacia = trabajo.tableDef(destino);
    std::vector<std::string> campos;
    // Only the target's counters are skipped; a source counter is copied when the target has a
    // plain field of that name.
    for (const auto& f : hacia.fields)
        if (!f.counter && desde.field(f.name)) campos.push_back(f.name);
    if (campos.empty()) throw db::DbError(db::jet::General, "La tabla " + origen + " no tiene campos que copiar.");
    std::string lista, marcas;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        lista += (i ? ", " : "") + db::quoteName(campos[i]);
        // Three fields give "?1, ?2, ?3". The SELECT uses the same list, so its columns and the
        // markers stay in step.
        marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    auto leer = empresa.prepare("SELECT " + lista + " FROM " + db::quoteName(origen));
    auto escribir = trabajo.prepare("INSERT INTO " + db::quoteName(destino) + " (" + lista + ") VALUES (" + marcas + ")");
    db::RowReader fila(leer);
    while (leer.step()) {
        // The statement has just run for the previous row and must be reset before it takes new
        // values.
        escribir.reset();
        fila.bindTo(escribir);
        escribir.run();
    }
}

} // namespace vorlan::plugins::libros
