/*
 * Renumbers and renames a company's accounts by the mapping table PLANACTUALIZADO of the system
 * database. One overload does the work in a single transaction: first the chart Pl2020, then its
 * destination lines MPl2020, then the journal tables, and last a copy of the mapping that marks
 * the database as updated. The system tables are reached through the attached alias, so the
 * attachment must exist before that overload is called. The session overload makes the attachment
 * and turns an exception into an error box.
 */
#include <algorithm>

#include "Comun.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "db/adjunta.h"
#include "db/text.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::shell::conversion {

using vorlan::db::Database;
using vorlan::db::DbError;
namespace jet = vorlan::db::jet;
namespace text = vorlan::db::text;

namespace {

// The schema name under which the session overload attaches the system database; the SQL reaches
// the shipped tables through it.
constexpr const char* Alias = "plan_sistema";

// The columns that a source table of the system and a table of the company have in common,
// in the company table's order, without its counters: the target numbers its rows itself.
std::string columnasComunes(const vorlan::db::TableDef& origen, const vorlan::db::TableDef& destino) {
    // The same list serves the INSERT and its SELECT, so values meet their columns by name even
    // when the two tables order them differently. A target with Registro, CUENTA and NOMBRE, and a
    // source with all three, gives CUENTA and NOMBRE.
    std::string r;
    for (const auto& f : destino.fields) {
        if (f.counter || text::equalsNoCase(f.name, "IdReg") || text::equalsNoCase(f.name, "Registro")) continue;
        if (!origen.field(f.name) || !vorlan::db::isValidName(f.name)) continue;
        if (!r.empty()) r += ", ";
        r += vorlan::db::quoteName(f.name);
    }
    if (r.empty())
        throw DbError(jet::FieldNotFound, "Las tablas " + origen.name + " y " + destino.name + " no tienen campos en común.");
    return r;
}


} // namespace

// Returns false only when there is nothing to change, before the transaction opens; failures are
// thrown to the caller.
bool ActualizarPlan2020(Database& empresa, Database& sistema, const std::string& alias, int longCta,
                        const std::function<void(const std::string&)>& mostrar) {
    auto linea = [&](const std::string& t) {
        if (mostrar) mostrar(t);
    };
    linea("Actualizando Plan de Cuentas ...");
    vorlan::plugins::Archivodb gestor;
    const std::string sis = vorlan::db::quoteName(alias);
    // A mapping that changes no account is not applied and leaves no marker, so that a
    // mapping that does change accounts can still be applied to this database later.
    const bool renumera =
        empresa.scalar("SELECT COUNT(*) FROM " + sis + ".PLANACTUALIZADO WHERE CUENTA <> CUENTAACM").value_or(0).toInt() > 0;
    // Looks for accounts that keep their place in the mapping but carry another name. In SQL a
    // null name on either side compares as unknown, so such a pair does not count as a difference.
    const bool renombra =
        empresa.hasTable("Pl2020") &&
        empresa.scalar("SELECT COUNT(*) FROM Pl2020 AS p JOIN " + sis +
                       ".PLANACTUALIZADO AS m ON p.CUENTA = m.CUENTA WHERE p.NOMBRE <> m.NOMBRE1")
                .value_or(0)
                .toInt() > 0;
    if (!renumera && !renombra) {
        linea("El Plan de Cuentas no requiere cambios.");
        return false;
    }
    // Everything from here to the commit stands or falls together, so a chart with new numbers
    // cannot remain beside journal lines with old ones.
    auto tx = empresa.transaction();

    if (empresa.hasTable("Pl2020")) {
        // Keeps each account's old number in CUENTAACM. The next statement matches the mapping on
        // that copy, so the old number is still there to read after CUENTA has changed.
        empresa.execute("UPDATE Pl2020 SET CUENTAACM = Cuenta");
        empresa.execute("UPDATE Pl2020 SET CUENTA = m.CUENTAACM, NOMBRE = m.NOMBRE1 FROM " + sis +
                        ".PLANACTUALIZADO AS m WHERE Pl2020.CUENTAACM = m.CUENTA");
        const std::string cols = columnasComunes(empresa.tableDef("PlanEmpresarial", alias), empresa.tableDef("Pl2020"));
        // Adds only the standard accounts that the company lacks; those it has keep their rows.
        // This must follow the renumbering: before it, an account still under its old number would
        // look missing and be inserted a second time.
        empresa.execute("INSERT INTO Pl2020 (" + cols + ") SELECT " + cols + " FROM " + sis +
                        ".PlanEmpresarial AS p WHERE NOT EXISTS (SELECT 1 FROM Pl2020 WHERE Pl2020.CUENTA = p.CUENTA)");
    }

    linea("Insertando Cuentas ...");
    if (empresa.hasTable("MPl2020")) {
        // The lines follow their renumbered accounts before the standard lines replace theirs.
        for (const char* campo : {"CUENTA_GENERADORA", "CUENTA"})
            empresa.execute(std::string("UPDATE MPl2020 SET ") + campo + " = m.CUENTAACM FROM " + sis +
                            ".PLANACTUALIZADO AS m WHERE MPl2020." + campo + " = m.CUENTA");
        // Standard lines replace the company's lines only for the generating accounts the shipped
        // table covers; lines of other generating accounts stay.
        empresa.execute("DELETE FROM MPl2020 WHERE CUENTA_GENERADORA IN (SELECT DISTINCT CUENTA FROM " + sis +
                        ".MPlanEmpresarial)");
        const std::string cols =
            columnasComunes(empresa.tableDef("MPlanEmpresarial", alias), empresa.tableDef("MPl2020"));
        empresa.execute("INSERT INTO MPl2020 (" + cols + ") SELECT " + cols + " FROM " + sis + ".MPlanEmpresarial");
    }

    // The journal lines of every period.
    for (const auto& tabla : empresa.tableNames()) {
        // A table is treated as a journal by its prefix, a safe name and a CUENTA column; the rest
        // are passed over.
        if (!detalle::empiezaCon(tabla, "TR") || !detalle::nombreTablaSeguro(tabla)) continue;
        if (!empresa.tableDef(tabla).field("CUENTA")) continue;
        linea("Cuentas de " + tabla + "...");
        const std::string t = vorlan::db::quoteName(tabla);
        // One statement per table, so each line moves at most once: with 10 mapped to 20 and 20 to
        // 30, a line on 10 ends on 20, not on 30. Accounts outside the mapping stay as they are.
        empresa.execute("UPDATE " + t + " SET CUENTA = m.CUENTAACM FROM " + sis + ".PLANACTUALIZADO AS m WHERE " + t +
                        ".CUENTA = m.CUENTA");
    }

    // The marker of the update, written last.
    if (empresa.hasTable("PLANACTUALIZADO")) throw DbError(jet::TableExists, "La tabla PLANACTUALIZADO ya existe.");
    // A return of 0 is taken as failure, and the table is looked up as well before any row is
    // copied into it.
    if (gestor.CopyStructCTB(sistema, empresa, "PLANACTUALIZADO", "PLANACTUALIZADO", true, longCta) == 0 ||
        !empresa.hasTable("PLANACTUALIZADO"))
        throw DbError(jet::TableNotFound, "Al copiar estructura PLANACTUALIZADO");
    std::string cols;
    // Both databases now have a table of this name, so the alias is needed to read the shipped
    // one. Unlike in columnasComunes no field is left out: the marker is a full copy of the
    // mapping.
    for (const auto& f : empresa.tableDef("PLANACTUALIZADO", alias).fields) {
        if (!vorlan::db::isValidName(f.name)) throw DbError(jet::General, "Nombre de campo no válido: " + f.name);
        cols += (cols.empty() ? "" : ", ") + vorlan::db::quoteName(f.name);
    }
    empresa.execute("INSERT INTO PLANACTUALIZADO (" + cols + ") SELECT " + cols + " FROM " + sis + ".PLANACTUALIZADO");
    tx.commit();
    return true;
}

// The result of the inner update is not passed on: true also covers a database that needed no
// change, and false means that an error was shown.
bool ActualizarPlan2020(Sesion& s, const std::function<void(const std::string&)>& mostrar) {
    if (s.enlaces.CursorOcupado) s.enlaces.CursorOcupado(true);
    try {
        vorlan::db::Adjunta adjunta(s.BaseEmpresa, s.BaseSistemaLocal.path(), Alias, s.ClaveBase);
        ActualizarPlan2020(s.BaseEmpresa, s.BaseSistemaLocal, Alias, s.NivelesCuenta.LongitudCuenta, mostrar);
    } catch (const std::exception& e) {
        vorlan::ui::showMessage(std::string("Error:") + e.what(), "Error", vorlan::ui::Icon::Critical);
        return false;
    }
    return true;
}

} // namespace vorlan::shell::conversion
