#include "AnalisisCC.h"

#include <set>

#include "NombresTablas.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::plugins::centros {

const char* const kColumnasLineas[18] = {"Cuenta", "Centro_de_Costo", "Auxiliar", "Tipo_Documento", "Abreviatura",
                                         "Tipo", "Numero", "Serie_Documento", "Numero_Documento", "Fecha_Documento",
                                         "Vencimiento", "Detalle", "Debe", "Haber", "Tipo_de_Cambio", "Mes", "Moneda",
                                         "Nro_Al"};

namespace {

void exigir(bool ok, const std::string& que) {
    if (!ok) throw db::DbError(db::jet::General, "No se pudo preparar la tabla de trabajo de " + que + ".");
}

// A value that is missing or only blanks counts as blank.
std::string blanco(const std::string& campo) { return "TRIM(COALESCE(" + campo + ", '')) = ''"; }

} // namespace

void GenerarTablasCC(const EntradaCC& e) {
    db::Database& emp = *e.empresa;
    db::Database& w = *e.trabajo;
    const std::string pl = common::NombreTablaAnual("Pl", e.anio);
    const std::string sa = common::NombreTablaAnual("Sa", e.anio);
    const std::string tr = common::NombreTablaMes("Tr", e.mes, e.anio);
    Archivodb gestor;

    auto tx = w.transaction();
    for (const std::string& t : {e.tablaLineas, e.tablaPlan, e.tablaSaldos})
        if (w.hasTable(t)) w.dropTable(t);
    // The chart, and the balances by account and cost centre (with the national table's structure).
    exigir(gestor.CopyStructCTB(emp, w, pl, e.tablaPlan, true, e.longitudCuenta) != 0 && w.hasTable(e.tablaPlan), "cuentas");
    exigir(gestor.CopyStructCTB(emp, w, sa, e.tablaSaldos, true, e.longitudCuenta) != 0 && w.hasTable(e.tablaSaldos), "saldos");
    exigir(gestor.CopyFile(emp, w, pl, e.tablaPlan), "cuentas");
    exigir(gestor.CopyFile(emp, w, e.nacional ? sa : common::NombreTablaAnual("Ex", e.anio), e.tablaSaldos, "Tipo = '03'"), "saldos");

    // The month's lines by cost centre, the columns typed as in the month's table.
    const db::TableDef mesDef = emp.tableDef(tr);
    db::TableDef def;
    def.name = e.tablaLineas;
    for (const char* c : kColumnasLineas) {
        const db::FieldDef* f = mesDef.field(c);
        if (!f) throw db::DbError(db::jet::ItemNotFound, std::string("La tabla ") + tr + " no tiene el campo " + c + ".");
        db::FieldDef copia = *f;
        copia.counter = false;
        def.fields.push_back(copia);
    }
    w.createTable(def);
    std::string lista, marcas;
    for (int i = 0; i < 18; ++i) {
        lista += std::string(i ? ", " : "") + kColumnasLineas[i];
        marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
    }
    auto ins = w.prepare("INSERT INTO " + db::quoteName(e.tablaLineas) + " (" + lista + ") VALUES (" + marcas + ")");
    // The accounts that carry auxiliaries: the lines of any other account show none.
    std::set<std::string> conAuxiliar;
    {
        auto st = emp.prepare("SELECT Cuenta FROM " + db::quoteName(pl) + " WHERE Auxiliar = 1");
        while (st.step()) conAuxiliar.insert(db::text::upper(db::text::rtrim(st.columnText(0))));
    }
    const std::string nroAl = "Nro_Al", centro = "Centro_de_Costo";
    // 1: class 6 with its cost centre; 2: class 6 under its Nro_Al; 3: class 9 under its Nro_Al.
    const std::string condiciones[3] = {
        "Cuenta LIKE '6%' AND NOT " + blanco(centro) + " AND " + blanco(nroAl),
        "Cuenta LIKE '6%' AND NOT " + blanco(nroAl) + " AND " + blanco(centro),
        "Cuenta LIKE '9%' AND NOT " + blanco(nroAl) + " AND " + blanco(centro),
    };
    for (int paso = 0; paso < 3; ++paso) {
        auto st = emp.prepare("SELECT " + lista + " FROM " + db::quoteName(tr) + " WHERE " + condiciones[paso]);
        while (st.step()) {
            ins.reset();
            for (int i = 0; i < 18; ++i) ins.bind(i + 1, st.column(i));
            if (paso == 1) ins.bind(2, st.column(17));
            if (paso == 2) {
                ins.bind(1, st.column(17));
                ins.bind(2, st.column(0));
            }
            if (paso > 0) ins.bind(18, db::Value());
            const db::Value cuenta = st.column(paso == 2 ? 17 : 0);
            if (cuenta.isNull() || !conAuxiliar.count(db::text::upper(db::text::rtrim(cuenta.toText()))))
                ins.bind(3, db::Value(std::string()));
            ins.run();
        }
    }
    // Only the analysis accounts' balances.
    w.execute("DELETE FROM " + db::quoteName(e.tablaSaldos) + " WHERE Cuenta NOT IN (SELECT Cuenta FROM " +
              db::quoteName(e.tablaPlan) + " WHERE Analisis <> 0)");
    tx.commit();
}

} // namespace vorlan::plugins::centros
