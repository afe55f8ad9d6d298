/*
 * Builds a throwaway company database on disk and a chart context that points into it. Table
 * definitions are read from the schema resources and renamed to the year's tables, the balance
 * headings and two categories are filled in, and the row helpers then add and read data through
 * the same database. Codes are padded by the context before they are stored or looked up, so the
 * context must be filled before a helper is used.
 */
#include "fixture.h"

#include "common/clsCadenas.h"
#include "db/schemafile.h"

namespace vorlan::test {

namespace {
// A model name absent from the schema throws, so a renamed model stops the test at construction.
db::TableDef modelo(const std::string& archivo, const std::string& nombre) {
    for (const auto& t : db::readSchemaFile(std::string(VORLAN_SOURCE_DIR) + "/resources/schema/" + archivo))
        if (t.name == nombre) return t;
    throw std::runtime_error("model not found: " + nombre);
}
} // namespace

EmpresaPlan::EmpresaPlan(const std::string& niveles) : db(db::Database::create(dir / "D2012345678924.db")) {
    // Paired by position with the names below; the order of both must match.
    const std::pair<const char*, const char*> tablas[] = {
        {"company.schema", "xCtbPla"}, {"company.schema", "xCtbMPla"}, {"balances.schema", "xCtbSal"},
        {"journal.schema", "xCtbTra"}, {"company.schema", "xCtbBalance"}, {"company.schema", "xCtbGroup"}};
    const char* nombres[] = {"Pl2024", "MPl2024", "Sa2024", "Tr032024", "xCtbBalance", "Gr"};
    for (int i = 0; i < 6; ++i) {
        auto t = modelo(tablas[i].first, tablas[i].second);
        t.name = nombres[i];
        db.createTable(t);
        // Index 2 is the balances model, which serves two tables: Sa2024 and Ex2024 share one
        // layout.
        if (i == 2) {
            t.name = "Ex2024";
            db.createTable(t);
        }
    }
    db.execute("INSERT INTO xCtbBalance (Nombre, Inicio_Comercial, Final_Comercial) VALUES "
               "('Activo Corriente', '10', '29'), ('Activo No Corriente', '30', '39'), ('Pasivo Corriente', '40', '47'), "
               "('Pasivo No Corriente', '48', '49'), ('Patrimonio', '50', '59'), ('Gastos', '60', '69'), ('Ingresos', '70', '79')");
    db.execute("INSERT INTO Gr (Prefijo, Codigo, Nombre) VALUES ('CX', '000005', 'Proveedores'), ('CX', '000001', 'Clientes')");
    c.empresa = &db;
    c.Pl = "Pl2024";
    c.MPl = "MPl2024";
    c.Sa = "Sa2024";
    c.Ex = "Ex2024";
    c.Gr = "Gr";
    c.El = "El2024";
    c.Pr = "Pr2024";
    c.ano = "2024";
    c.niveles = niveles;
    // For "21112" the widths add up to 2+1+1+1+2 = 7.
    c.longitud = common::clsCadenas::LongitudNiveles(niveles);
    c.longitudIngresos = 3;
    c.longitudEgresos = 3;
    c.usuario = "ANA";
}

// Longitud keeps the unpadded length, and Costo starts at 1 so that a test can see it cleared.
void EmpresaPlan::cuenta(const std::string& codigo, bool analisis, const std::string& nombre) {
    db.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis, Longitud, Costo) VALUES (?1, ?2, ?3, ?4, 1)",
               {db::Value(c.padded(codigo)), db::Value(nombre), db::Value(analisis),
                db::Value(static_cast<int>(codigo.size()))});
}

void EmpresaPlan::linea(const std::string& generadora, const std::string& cuenta, double debe, double haber) {
    db.execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES (?1, ?2, ?3, ?4)",
               {db::Value(c.padded(generadora)), db::Value(c.padded(cuenta)), db::Value(debe), db::Value(haber)});
}

// The condition goes into the SQL as it stands; only the table name is quoted.
std::int64_t EmpresaPlan::contar(const std::string& tabla, const std::string& condicion) {
    return db.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla) + (condicion.empty() ? "" : " WHERE " + condicion))
        .value_or(0)
        .toInt();
}

db::Value EmpresaPlan::campo(const std::string& codigo, const std::string& nombre) {
    return db.scalar("SELECT " + db::quoteName(nombre) + " FROM Pl2024 WHERE Cuenta = ?1", {db::Value(c.padded(codigo))})
        .value_or(db::Value::missing());
}

} // namespace vorlan::test
