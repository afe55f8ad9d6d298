// Company registration from a data folder, and the 2020 chart update.
#include <gtest/gtest.h>

#include "conversion/Conversion.h"
#include "db/adjunta.h"
#include "fixtures.h"
#include "testutil.h"
#include "ui/messages.h"

namespace {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::Value;
namespace conv = vorlan::shell::conversion;

// Writes a company file whose first row carries the values under test. Tipo_Plan is fixed at 1 and
// Path at an old folder, so the test can tell which of them is taken from the file and which is
// replaced.
void baseEmpresa(const fs::path& archivo, const std::string& codigo, const std::string& nombre,
                 const std::string& niveles) {
    auto db = Database::create(archivo);
    vorlan::test::crearModelos(db, {"xCtbEmp"});
    // ?1 is used twice, so the code also fills RUC and three bound values are enough.
    db.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Path, Niveles, Nivel1, Tipo_Plan) VALUES (?1, ?2, ?1, 'C:\\old', ?3, '2', 1)",
               {Value(codigo), Value(nombre), Value(niveles)});
    // A second row that must not be registered: had it been copied, the test would find four
    // companies instead of three.
    db.execute("INSERT INTO xCtbEmp (Codigo, Nombre) VALUES ('99999999999', 'Segunda fila')");
}

TEST(RegistrarEmpresas, AddsNewAndRefreshesKnownCompanies) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    auto sistema = vorlan::test::crearSistema(s, dir.path());
    // The known company differs from its files in name, path, levels and plan type, so each
    // refreshed column shows up in the result.
    sistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, Path, Niveles, Tipo_Plan) VALUES "
                    "('20111111111', 'Nombre antiguo', '/otra', '2222', 3)");
    const fs::path carpeta = dir / "datos";
    fs::create_directories(carpeta);
    // The file name is D, the eleven-digit code and a two-digit year: 20111111111 with 19 and with
    // 20 makes two files of one company.
    baseEmpresa(carpeta / "D2011111111119.db", "20111111111", "Primera 19", "21112");
    baseEmpresa(carpeta / "D2011111111120.db", "20111111111", "Primera 20", "2111");
    baseEmpresa(carpeta / "D2022222222224.db", "20222222222", "Segunda", "");
    // Neither of these two files is a database, and the test expects no message box, so they have
    // to be passed over quietly.
    std::ofstream(carpeta / "D12345678.db") << "skipped without being opened";
    std::ofstream(carpeta / "notas.db") << "not a company file";

    vorlan::ui::ScriptedMessages m;
    conv::RegistrarEmpresas(s, carpeta, sistema);
    EXPECT_TRUE(m.boxes().empty());

    auto st = sistema.prepare("SELECT Codigo, Nombre, Path, Niveles, Tipo_Plan FROM xCtbEmp ORDER BY Codigo");
    std::vector<std::vector<Value>> r;
    while (st.step()) r.push_back({st.column(0), st.column(1), st.column(2), st.column(3), st.column(4)});
    // Sorted by code, the demonstration company 10842097316 comes first, so the rows checked below
    // start at r[1].
    ASSERT_EQ(r.size(), 3u);   // demonstration company, the refreshed one and the new one
    EXPECT_EQ(r[1][0], Value("20111111111"));
    EXPECT_EQ(r[1][1], Value("Primera 20"));   // the last file of the company decides
    EXPECT_EQ(r[1][2], Value(carpeta.string()));
    EXPECT_EQ(r[1][3], Value("2111"));
    EXPECT_EQ(r[1][4].toInt(), 1);
    EXPECT_EQ(r[2][0], Value("20222222222"));
    EXPECT_EQ(r[2][1], Value("Segunda"));
    EXPECT_EQ(r[2][3], Value(""));   // an empty value overwrites
}

// A company-year database of 2020 with a chart, destination lines and two journal-line tables.
Database empresa2020(vorlan::shell::Sesion& s, const fs::path& carpeta) {
    // Writes standard rows into s.BaseSistemaLocal as well, so that database must be open before
    // this is called. The company database itself is returned to the caller.
    auto db = Database::create(carpeta / "D2033333333320.db");
    for (const auto& def : vorlan::db::parseSchema(vorlan::test::EsquemaModelos, "fixture")) {
        // A copy, since the parsed definition is const and the table needs its yearly name. Models
        // other than the three named here are skipped.
        auto t = def;
        if (def.name == "xCtbPla") t.name = "Pl2020";
        else if (def.name == "xCtbMPla") t.name = "MPl2020";
        else if (def.name == "xCtbTra") t.name = "Tr012020";
        else continue;
        db.createTable(t);
        // The same definition is created again under a second name, so the update has more than
        // one journal table to find.
        if (def.name == "xCtbTra") {
            t.name = "Tr022020";
            db.createTable(t);
        }
    }
    // 101 and 104 are in the mapping of crearSistema, while 999 is not and must come through
    // unchanged.
    db.execute("INSERT INTO Pl2020 (Cuenta, Nombre) VALUES ('101', 'Caja'), ('104', 'Bancos'), ('999', 'Propia')");
    db.execute("INSERT INTO MPl2020 (Cuenta_Generadora, Cuenta) VALUES ('601', '9601'), ('602', '9602')");
    db.execute("INSERT INTO Tr012020 (Cuenta, Detalle) VALUES ('101', 'a'), ('999', 'b')");
    db.execute("INSERT INTO Tr022020 (Cuenta, Detalle) VALUES ('104', 'c')");
    // 1011 will already exist once 101 is renumbered, whereas 121 is missing from the company
    // chart. One row tests that an account is left alone, the other that it is added.
    s.BaseSistemaLocal.execute("INSERT INTO PlanEmpresarial (Cuenta, Nombre) VALUES ('1011', 'Caja estándar'), ('121', 'Clientes')");
    // There is a standard line for 601 but none for 602, so the first is to be replaced and the
    // second kept.
    s.BaseSistemaLocal.execute("INSERT INTO MPlanEmpresarial (Cuenta_Generadora, Cuenta) VALUES ('601', '601')");
    return db;
}

// Turns the whole database into one string, so that two states can be compared. Table names are
// part of it, so a table added or removed shows up even when it has no rows, and the rowid order
// keeps the result repeatable.
std::string volcado(Database& db) {
    std::string r;
    for (const auto& t : db.tableNames()) {
        r += "[" + t + "]";
        auto st = db.prepare("SELECT * FROM " + vorlan::db::quoteName(t) + " ORDER BY rowid");
        while (st.step())
            for (int i = 0; i < st.columnCount(); ++i) r += st.column(i).toText() + "|";
    }
    return r;
}

TEST(ActualizarPlan2020, RenumbersAddsReplacesAndMarks) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    // Must be assigned before empresa2020 runs, which inserts into it.
    s.BaseSistemaLocal = vorlan::test::crearSistema(s, dir.path());
    s.BaseEmpresa = empresa2020(s, dir.path());
    s.NivelesCuenta.LongitudCuenta = 7;
    vorlan::ui::ScriptedMessages m;
    std::vector<std::string> lineas;
    ASSERT_TRUE(conv::ActualizarPlan2020(s, [&](const std::string& l) { lineas.push_back(l); }));
    EXPECT_TRUE(m.boxes().empty());
    EXPECT_EQ(lineas.front(), "Actualizando Plan de Cuentas ...");
    EXPECT_NE(std::find(lineas.begin(), lineas.end(), "Cuentas de Tr022020..."), lineas.end());

    auto& db = s.BaseEmpresa;
    auto st = db.prepare("SELECT Cuenta, Nombre, CuentaACM FROM Pl2020 ORDER BY Cuenta");
    std::vector<std::string> plan;
    while (st.step()) plan.push_back(st.column(0).toText() + "/" + st.column(1).toText() + "/" + st.column(2).toText());
    // 101 becomes 1011 with the mapping's name, not the standard 'Caja estándar', and keeps its
    // old number in CuentaACM. 121 is new and has no old number; 999 has no mapping and carries
    // its own.
    EXPECT_EQ(plan, (std::vector<std::string>{"1011/Caja nueva/101", "1041/Bancos nuevo/104", "121/Clientes/", "999/Propia/999"}));
    // The company line sent 601 to 9601. One remaining line that points to 601 shows that it was
    // replaced, not joined by a second one.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM MPl2020 WHERE Cuenta_Generadora = '601'")->toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT Cuenta FROM MPl2020 WHERE Cuenta_Generadora = '601'")->toText(), "601");
    EXPECT_EQ(db.scalar("SELECT Cuenta FROM MPl2020 WHERE Cuenta_Generadora = '602'")->toText(), "9602");
    // 101 follows the chart to 1011, and 999 stays because it is not mapped.
    EXPECT_EQ(db.scalar("SELECT group_concat(Cuenta, ',') FROM (SELECT Cuenta FROM Tr012020 ORDER BY Registro)")->toText(), "1011,999");
    EXPECT_EQ(db.scalar("SELECT Cuenta FROM Tr022020")->toText(), "1041");
    // The company database now holds PLANACTUALIZADO with both mapping rows; its presence marks
    // the update as done.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM PLANACTUALIZADO")->toInt(), 2);
}

// The update of a database handed in (the next year being made) joins the caller's transaction:
// the caller's rollback takes it back whole, its commit keeps it.
TEST(ActualizarPlan2020, TheUpdateOfAGivenDatabaseJoinsTheCallersTransaction) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    s.BaseSistemaLocal = vorlan::test::crearSistema(s, dir.path());
    Database db = empresa2020(s, dir.path());
    const std::string antes = volcado(db);
    // Attaches the system database to db under the name that is passed to each update below. It is
    // declared after db and before the transactions, so it goes away after them and before db.
    vorlan::db::Adjunta sistema(db, s.BaseSistemaLocal.path(), "sistema", s.ClaveBase, true);
    {
        // Never committed: the end of the block destroys tx and undoes everything, including the
        // marker table seen inside it.
        auto tx = db.transaction();
        EXPECT_TRUE(conv::ActualizarPlan2020(db, s.BaseSistemaLocal, "sistema", 7));
        EXPECT_TRUE(db.hasTable("PLANACTUALIZADO"));
    }   // rolled back
    EXPECT_EQ(volcado(db), antes);
    auto tx = db.transaction();
    EXPECT_TRUE(conv::ActualizarPlan2020(db, s.BaseSistemaLocal, "sistema", 7));
    tx.commit();
    EXPECT_EQ(db.scalar("SELECT group_concat(Cuenta, ',') FROM (SELECT Cuenta FROM Tr012020 ORDER BY Registro)")->toText(), "1011,999");
    // The committed marker table makes a further update fail with an exception, because this
    // overload leaves the error to the caller.
    EXPECT_THROW(conv::ActualizarPlan2020(db, s.BaseSistemaLocal, "sistema", 7), vorlan::db::DbError);   // applied once
}

TEST(ActualizarPlan2020, AFailureChangesNothing) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    s.BaseSistemaLocal = vorlan::test::crearSistema(s, dir.path());
    s.BaseEmpresa = empresa2020(s, dir.path());
    // The last journal table refuses the update.
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE UPDATE ON Tr022020 BEGIN SELECT RAISE(ABORT, 'tabla bloqueada'); END");
    const std::string antes = volcado(s.BaseEmpresa);

    vorlan::ui::ScriptedMessages m;
    // This overload catches the database error, shows it in one box and returns false. It is also
    // called without a progress callback, which is optional.
    EXPECT_FALSE(conv::ActualizarPlan2020(s));
    ASSERT_EQ(m.boxes().size(), 1u);
    EXPECT_EQ(m.boxes()[0].text.rfind("Error:", 0), 0u);
    EXPECT_NE(m.boxes()[0].text.find("tabla bloqueada"), std::string::npos);
    EXPECT_EQ(volcado(s.BaseEmpresa), antes);
    EXPECT_FALSE(s.BaseEmpresa.hasTable("PLANACTUALIZADO"));   // the update is offered again
}

// A mapping that changes no account is not applied, and the update stays available.
TEST(ActualizarPlan2020, AMappingWithoutChangesWritesNoMarker) {
    vorlan::test::TempDir dir;
    vorlan::shell::Sesion s;
    s.BaseSistemaLocal = vorlan::test::crearSistema(s, dir.path());
    s.BaseEmpresa = empresa2020(s, dir.path());
    s.BaseSistemaLocal.execute("DELETE FROM PLANACTUALIZADO");
    // The one mapping row left sends 101 to itself, so there is nothing to renumber.
    s.BaseSistemaLocal.execute("INSERT INTO PLANACTUALIZADO (CUENTA, CUENTAACM, NOMBRE1) VALUES ('101', '101', 'Caja')");
    const std::string antes = volcado(s.BaseEmpresa);
    vorlan::ui::ScriptedMessages m;
    std::vector<std::string> lineas;
    EXPECT_TRUE(conv::ActualizarPlan2020(s, [&](const std::string& l) { lineas.push_back(l); }));
    EXPECT_TRUE(m.boxes().empty());
    EXPECT_EQ(lineas.back(), "El Plan de Cuentas no requiere cambios.");
    // The standard chart still offers 121 and a line for 601. An identical dump shows that these
    // are not added either when the mapping changes nothing.
    EXPECT_EQ(volcado(s.BaseEmpresa), antes);
    EXPECT_FALSE(s.BaseEmpresa.hasTable("PLANACTUALIZADO"));

    // A renumbering carries the destination lines of the account with it.
    s.BaseSistemaLocal.execute("INSERT INTO PLANACTUALIZADO (CUENTA, CUENTAACM, NOMBRE1) VALUES ('602', '6021', 'Materias')");
    s.BaseEmpresa.execute("INSERT INTO MPl2020 (Cuenta_Generadora, Cuenta) VALUES ('101', '602')");
    ASSERT_TRUE(conv::ActualizarPlan2020(s));
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Cuenta FROM MPl2020 WHERE Cuenta_Generadora = '6021'")->toText(), "9602");
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Cuenta FROM MPl2020 WHERE Cuenta_Generadora = '101'")->toText(), "6021");
    // One real renumbering is enough for the marker to be written this time.
    EXPECT_TRUE(s.BaseEmpresa.hasTable("PLANACTUALIZADO"));
}

} // namespace
