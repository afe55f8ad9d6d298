/*
 * Builds a throwaway company database for one test and fills it with the few rows the voucher-type
 * checks look up. Table definitions come from the system database's models and get the names of
 * the year's tables, so code under test finds them by its usual names. Journal tables are left out
 * of the constructor: crearDiario must run for a month before asiento can write into it. The tests
 * share the open connection and the table names through the fields.
 */
#pragma once
// A company-year database (year 2024) with the tables the voucher-type code reads, made from the
// shipped models, and a small chart, auxiliaries and code tables.
#include <gtest/gtest.h>

#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "testutil.h"

namespace vorlan::test {

struct EmpresaVouchers {
    EmpresaVouchers() : t(shell::nombresTablas("2024", "06")) {
        auto modelos = db::Database::open(VORLAN_SYSTEM_DB);
        base = db::Database::create(dir / "D20123456789_24.db");
        const std::pair<const char*, int> tablas[] = {
            {"xCtbVou", shell::tabla::Vo}, {"xCtbMVou", shell::tabla::MVo}, {"xCtbPla", shell::tabla::Pl},
            {"xCtbAux", shell::tabla::Au}, {"xCtbAgrupacion", shell::tabla::Ag}, {"xCtbDoc", shell::tabla::Do},
            {"xCtbAct", shell::tabla::Ac}, {"xCtbGroup", shell::tabla::Gr}, {"xCtbMEstFin", shell::tabla::MEstFin}};
        for (const auto& [modelo, i] : tablas) {
            // The model supplies the columns; just the name changes, for example xCtbVou becomes
            // Vo2024.
            db::TableDef def = modelos.tableDef(modelo);
            def.name = t.archivos[i];
            base.createTable(def);
        }
        const auto& a = t.archivos;
        // 101 analytic, asks for an auxiliary; 401 analytic, asks for a grouping; 10 a title account.
        base.execute("INSERT INTO " + a[shell::tabla::Pl] +
                     " (Cuenta, Nombre, Analisis, Auxiliar, Ingreso_Egreso) VALUES "
                     "('101', 'Caja', 1, 1, ''), ('401', 'Tributos', 1, 0, 'G'), ('10', 'Disponible', 0, 0, '')");
        base.execute("INSERT INTO " + a[shell::tabla::Au] + " (Auxiliar, Nombre) VALUES ('12345678', 'Pérez')");
        base.execute("INSERT INTO " + a[shell::tabla::Gr] + " (Prefijo, Codigo, Nombre) VALUES ('MP', '001', 'Efectivo')");
        base.execute("INSERT INTO " + a[shell::tabla::Do] + " (Codigo, Nombre) VALUES ('01', 'Factura')");
    }
    // The journal-line table of a period and, for the processing period, its header table.
    void crearDiario(const std::string& mes) {
        auto modelos = db::Database::open(VORLAN_SYSTEM_DB);
        db::TableDef def = modelos.tableDef("xCtbTra");
        def.name = "Tr" + mes + "2024";
        base.createTable(def);
        // Only month 06 matches the period given to nombresTablas in the constructor, so its
        // header table has a name in t.
        if (mes == "06") {
            def = modelos.tableDef("xCtbMTra");
            def.name = t.mTrMes;
            base.createTable(def);
        }
    }
    void asiento(const std::string& mes, const std::string& tipo, const std::string& numero, const std::string& cuenta,
                 long long debe) {
        // TipoNumero is the joined key: type 003 and number 000001 give 003000001.
        base.execute("INSERT INTO Tr" + mes + "2024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Debe, DebeMN) "
                     "VALUES (?,?,?,?,?,?,?)",
                     {db::Value(tipo), db::Value(numero), db::Value(tipo + numero), db::Value(mes), db::Value(cuenta),
                      db::Value(db::Currency::fromUnits(debe)), db::Value(db::Currency::fromUnits(debe))});
    }
    // The result is dereferenced unchecked, so the query must return a row, as Count(*) does.
    std::int64_t contar(const std::string& sql, std::initializer_list<db::Value> p = {}) {
        return base.scalar(sql, p)->toInt();
    }
    // Fields are destroyed in reverse order: base goes before dir, so the connection ends before
    // the folder object does.
    TempDir dir;
    shell::NombresTablas t;
    db::Database base;
};

} // namespace vorlan::test
