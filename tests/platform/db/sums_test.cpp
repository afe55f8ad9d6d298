// Sums the file keeps of a table's rows: after every insert, update and delete, whoever makes
// it, they are the sums of the rows as they stand; a table made again or a salvaged file keeps
// none until they are kept again, and keeping them again sums the rows afresh.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "db/database.h"
#include "db/sums.h"
#include "db/text.h"
#include "testutil.h"

using namespace vorlan::db;
using vorlan::test::TempDir;

namespace {

// Lines with a key column and two amounts; the rows whose Clase is 'X' are summed, the debit
// only when it is above 0.
TableDef Lineas(const std::string& nombre) {
    TableDef t{nombre, {}, {}};
    t.fields = {FieldDef{"Id", FieldType::Long, 4, true}, FieldDef{"Centro", FieldType::Text, 10},
                FieldDef{"Clase", FieldType::Text, 1}, FieldDef{"Debe", FieldType::Currency, 8},
                FieldDef{"Haber", FieldType::Currency, 8}, FieldDef{"Nota", FieldType::Text, 20}};
    return t;
}

const KeptSums& Definicion() {
    static const KeptSums d{"Sumas",
                            "{r}.Clase = 'X'",
                            "TRIM({r}.Centro)",
                            {{"SDebe", "CASE WHEN COALESCE({r}.Debe, 0) > 0 THEN {r}.Debe ELSE 0 END"},
                             {"SHaber", "COALESCE({r}.Haber, 0)"}},
                            {"Centro", "Clase", "Debe", "Haber"}};
    return d;
}

using Totales = std::map<std::string, std::pair<long long, long long>>;

// The kept sums of `tabla` by key in capitals (keys compare blind to case), rows of zeros left out.
Totales Mantenidas(Database& db, const std::string& tabla) {
    Totales t;
    auto q = db.prepare("SELECT Clave, SDebe, SHaber FROM Sumas WHERE Tabla = ?1");
    q.bind(1, Value(tabla));
    while (q.step())
        if (q.columnInt(1) != 0 || q.columnInt(2) != 0) t[text::upper(q.columnText(0))] = {q.columnInt(1), q.columnInt(2)};
    return t;
}

// The same sums worked out from the rows now, keyed alike.
Totales DeLasFilas(Database& db, const std::string& tabla) {
    Totales t;
    auto q = db.prepare("SELECT TRIM(Centro), Debe, Haber FROM " + quoteName(tabla) + " WHERE Clase = 'X'");
    while (q.step()) {
        auto& x = t[text::upper(q.columnText(0))];
        if (q.columnInt(1) > 0) x.first += q.columnInt(1);
        x.second += q.columnInt(2);
    }
    for (auto it = t.begin(); it != t.end();) it = it->second == std::pair<long long, long long>{} ? t.erase(it) : std::next(it);
    return t;
}

// Runs each statement of `pasos` on db, and checks after each that the kept sums of every table
// of `tablas` are those its rows give.
void TrasCadaPaso(Database& db, std::initializer_list<const char*> pasos, std::initializer_list<const char*> tablas) {
    for (const char* sql : pasos) {
        SCOPED_TRACE(sql);
        db.execute(sql);
        for (const char* t : tablas) EXPECT_EQ(Mantenidas(db, t), DeLasFilas(db, t)) << t;
    }
}

// The sums as ReadSums gives them, keyed alike, rows of zeros left out.
Totales Leidas(Database& db, const std::string& tabla, const KeptSums& def) {
    Totales t;
    auto q = ReadSums(db, tabla, def, {"SHaber", "SDebe"});
    while (q.step())
        if (q.columnInt(1) != 0 || q.columnInt(2) != 0) t[text::upper(q.columnText(0))] = {q.columnInt(2), q.columnInt(1)};
    return t;
}

} // namespace

TEST(SumasMantenidas, FollowEveryInsertUpdateAndDeleteWhoeverMakesIt) {
    TempDir dir;
    auto db = Database::create(dir / "s.db");
    db.createTable(Lineas("L"));
    db.createTable(Lineas("Otra"));
    // One key however its rows spell it, as the table of sums compares its keys.
    db.execute("INSERT INTO L (Centro, Clase, Debe, Haber) VALUES ('A', 'X', 100, 0), ('a ', 'X', 0, 30), ('B', 'Y', 500, 0)");
    EXPECT_FALSE(SumsKept(db, "L", Definicion()));
    ASSERT_TRUE(KeepSums(db, "L", Definicion()));
    EXPECT_TRUE(SumsKept(db, "L", Definicion()));
    EXPECT_FALSE(SumsKept(db, "Otra", Definicion()));
    EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"A", {100, 30}}}));

    auto otra = Database::open(dir / "s.db");   // another workstation's connection
    struct Paso {
        const char* que;
        const char* sql;
        bool otraConexion;
    };
    const Paso pasos[] = {
        {"a row of another key", "INSERT INTO L (Centro, Clase, Debe, Haber) VALUES ('b', 'X', 7, 0)", false},
        {"a row outside the condition", "INSERT INTO L (Centro, Clase, Debe, Haber) VALUES ('A', 'Z', 9, 9)", false},
        {"a debit below 0 (not summed) and a credit", "INSERT INTO L (Centro, Clase, Debe, Haber) VALUES ('A', 'X', -5, 2)", true},
        {"the debit changed", "UPDATE L SET Debe = Debe + 1000 WHERE Centro = 'A' AND Debe = 100", false},
        {"the credit changed", "UPDATE L SET Haber = Haber + 4 WHERE Haber = 2", true},
        {"a row moved to a new key with new amounts", "UPDATE L SET Centro = 'N', Debe = 11, Haber = 1 WHERE Debe = -5", false},
        {"the key changed", "UPDATE L SET Centro = 'C' WHERE Debe = 7", true},
        {"into the condition", "UPDATE L SET Clase = 'X' WHERE Clase = 'Y'", false},
        {"out of the condition", "UPDATE L SET Clase = 'W' WHERE Haber = 30", false},
        {"another column only", "UPDATE L SET Nota = 'x'", false},
        {"a row deleted", "DELETE FROM L WHERE Centro = 'C'", true},
        {"the key's last row deleted", "DELETE FROM L WHERE Centro = 'N'", false},
        {"another table written", "INSERT INTO Otra (Centro, Clase, Debe) VALUES ('A', 'X', 1)", false},
        {"every row deleted", "DELETE FROM L", false},
        {"rows again", "INSERT INTO L (Centro, Clase, Debe, Haber) VALUES ('a', 'X', 3, 4), ('A', 'X', 5, 6)", true},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        (p.otraConexion ? otra : db).execute(p.sql);
        EXPECT_EQ(Mantenidas(db, "L"), DeLasFilas(db, "L"));
    }
    EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"A", {8, 10}}}));   // one key however it is spelled
    EXPECT_TRUE(Mantenidas(db, "Otra").empty());

    // A write undone leaves the sums as they were.
    {
        auto tx = db.transaction();
        db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('A', 'X', 999)");
        db.execute("DELETE FROM L WHERE Debe = 3");
        tx.rollback();
    }
    EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"A", {8, 10}}}));
}

// Two tables kept by one definition share its table of sums: each one's writes reach its own
// sums only, a key new to one table getting its row even where the other has the key already.
TEST(SumasMantenidas, TwoTablesKeptByOneDefinitionKeepTheirSumsApart) {
    TempDir dir;
    auto db = Database::create(dir / "s.db");
    db.createTable(Lineas("L"));
    db.createTable(Lineas("M"));
    db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('A', 'X', 100)");
    ASSERT_TRUE(KeepSums(db, "L", Definicion()));
    ASSERT_TRUE(KeepSums(db, "M", Definicion()));
    TrasCadaPaso(db,
                 {
                     "INSERT INTO M (Centro, Clase, Debe, Haber) VALUES ('A', 'X', 5, 1), ('a ', 'X', 6, 0), ('B', 'X', 7, 0)",
                     "INSERT INTO L (Centro, Clase, Debe) VALUES ('B', 'X', 20), ('C', 'X', 30)",
                     "UPDATE M SET Centro = 'C' WHERE Debe = 7",
                     "UPDATE L SET Clase = 'Y' WHERE Centro = 'A'",
                     "DELETE FROM M WHERE Debe = 5",
                     "UPDATE L SET Clase = 'X', Centro = 'D' WHERE Centro = 'A'",
                 },
                 {"L", "M"});
    EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"B", {20, 0}}, {"C", {30, 0}}, {"D", {100, 0}}}));
    EXPECT_EQ(Mantenidas(db, "M"), (Totales{{"A", {6, 0}}, {"C", {7, 0}}}));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Sumas WHERE Tabla = 'M' AND Clave = 'A'")->toInt(), 1);   // one row a key
}

TEST(SumasMantenidas, ATableMadeAgainASalvagedFileOrAnotherDefinitionKeepsNoneUntilKeptAgain) {
    TempDir dir;
    {
        auto db = Database::create(dir / "s.db");
        db.createTable(Lineas("L"));
        db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('A', 'X', 100)");
        ASSERT_TRUE(KeepSums(db, "L", Definicion()));
        ASSERT_TRUE(KeepSums(db, "L", Definicion()));   // kept already: nothing done
        EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"A", {100, 0}}}));

        // Made again and filled without its triggers: none kept, and keeping them again sums
        // the new rows, the old sums gone.
        db.dropTable("L");
        db.createTable(Lineas("L"));
        db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('B', 'X', 40)");
        EXPECT_FALSE(SumsKept(db, "L", Definicion()));
        EXPECT_EQ(Leidas(db, "L", Definicion()), (Totales{{"B", {40, 0}}}));   // from the rows
        ASSERT_TRUE(KeepSums(db, "L", Definicion()));
        EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"B", {40, 0}}}));
        EXPECT_EQ(Leidas(db, "L", Definicion()), (Totales{{"B", {40, 0}}}));   // from the sums

        // Another definition of the same table of sums: the earlier triggers are dropped, so a
        // row is summed once.
        KeptSums otra = Definicion();
        otra.condition = "{r}.Clase IN ('X', 'Y')";
        EXPECT_FALSE(SumsKept(db, "L", otra));
        ASSERT_TRUE(KeepSums(db, "L", otra));
        EXPECT_FALSE(SumsKept(db, "L", Definicion()));
        db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('B', 'Y', 2)");
        EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"B", {42, 0}}}));

        // A table renamed keeps none, and its writes reach no table's sums.
        db.renameTable("L", "Renombrada");
        EXPECT_FALSE(SumsKept(db, "Renombrada", otra));
        db.createTable(Lineas("L"));
        ASSERT_TRUE(KeepSums(db, "L", otra));
        db.execute("INSERT INTO Renombrada (Centro, Clase, Debe) VALUES ('B', 'X', 1000)");
        EXPECT_TRUE(Mantenidas(db, "L").empty());
        db.dropTable("L");
        db.renameTable("Renombrada", "L");
        ASSERT_TRUE(KeepSums(db, "L", otra));
        db.execute("DELETE FROM L WHERE Debe = 1000");

        // A table without a column the sums read is not kept.
        TableDef corta = Lineas("Corta");
        corta.fields.pop_back();
        corta.fields.pop_back();
        corta.fields.pop_back();
        db.createTable(corta);
        EXPECT_FALSE(KeepSums(db, "Corta", Definicion()));
        EXPECT_FALSE(SumsKept(db, "Corta", Definicion()));
    }
    // A salvage copies the rows it can read, but not the triggers of the sums.
    EXPECT_EQ(Database::salvage(dir / "s.db", dir / "r.db"), 0);
    auto r = Database::open(dir / "r.db");
    KeptSums otra = Definicion();
    otra.condition = "{r}.Clase IN ('X', 'Y')";
    EXPECT_FALSE(SumsKept(r, "L", otra));
    EXPECT_EQ(r.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'")->toInt(), 0);
    ASSERT_TRUE(KeepSums(r, "L", otra));
    EXPECT_EQ(Mantenidas(r, "L"), (Totales{{"B", {42, 0}}}));
}

// A sum that leaves the 64-bit range is never read as a figure: while it is beyond the range
// reading fails, and once the row that took it there is gone the sums are the rows' again.
TEST(SumasMantenidas, ASumBeyondTheRangeIsNeverReadAsAFigure) {
    TempDir dir;
    auto db = Database::create(dir / "s.db");
    db.createTable(Lineas("L"));
    ASSERT_TRUE(KeepSums(db, "L", Definicion()));
    db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('A', 'X', 9223372036854775000), ('B', 'X', 5)");
    db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('A', 'X', 1000)");
    EXPECT_THROW(Leidas(db, "L", Definicion()), DbError);
    db.execute("DELETE FROM L WHERE Debe = 1000");
    EXPECT_EQ(Leidas(db, "L", Definicion()), (Totales{{"A", {9223372036854775000, 0}}, {"B", {5, 0}}}));
    EXPECT_TRUE(SumsKept(db, "L", Definicion()));
}

// Every form of write that removes rows on a conflict (INSERT OR REPLACE, REPLACE INTO, UPDATE OR
// REPLACE) takes the removed row's amounts out of the sums, on this connection and on another.
// A table renamed by plain SQL takes its triggers along: the table made again under the old name
// is not taken for kept, and once kept again the renamed table's writes do not reach its sums.
TEST(SumasMantenidas, FollowTheRowsAReplaceRemovesAndATableRenamedByHand) {
    TempDir dir;
    auto db = Database::create(dir / "s.db");
    db.createTable(Lineas("L"));
    db.execute("INSERT INTO L (Id, Centro, Clase, Debe, Haber) VALUES (1, 'A', 'X', 250, 0), (2, 'B', 'X', 50, 0), "
               "(3, 'A', 'Y', 7, 0), (4, 'D', 'X', 9, 0)");
    ASSERT_TRUE(KeepSums(db, "L", Definicion()));
    auto otra = Database::open(dir / "s.db");
    struct Paso {
        const char* que;
        const char* sql;
        bool otraConexion;
    };
    const Paso pasos[] = {
        {"an identical copy of a summed row", "INSERT OR REPLACE INTO L (Id, Centro, Clase, Debe, Haber) VALUES (1, 'A', 'X', 250, 0)", false},
        {"the same from another connection", "INSERT OR REPLACE INTO L (Id, Centro, Clase, Debe, Haber) VALUES (1, 'A', 'X', 250, 0)", true},
        {"a row replaced by one of another key", "REPLACE INTO L (Id, Centro, Clase, Debe, Haber) VALUES (2, 'C', 'X', 60, 1)", false},
        {"a summed row replaced by one outside the condition", "REPLACE INTO L (Id, Centro, Clase, Debe) VALUES (1, 'A', 'Y', 5)", true},
        {"a row outside the condition replaced by a summed one", "REPLACE INTO L (Id, Centro, Clase, Debe) VALUES (3, 'A', 'X', 11)", false},
        {"a row moved onto another's key", "UPDATE OR REPLACE L SET Id = 4 WHERE Id = 2", false},
        {"a conflict ignored", "INSERT OR IGNORE INTO L (Id, Centro, Clase, Debe) VALUES (4, 'Z', 'X', 1000)", true},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.que);
        (p.otraConexion ? otra : db).execute(p.sql);
        EXPECT_EQ(Mantenidas(db, "L"), DeLasFilas(db, "L"));
    }
    EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"A", {11, 0}}, {"C", {60, 1}}}));

    db.execute("ALTER TABLE L RENAME TO Vieja");
    db.createTable(Lineas("L"));
    db.execute("INSERT INTO L (Centro, Clase, Debe) VALUES ('Q', 'X', 3)");
    EXPECT_FALSE(SumsKept(db, "L", Definicion()));
    EXPECT_FALSE(SumsKept(db, "Vieja", Definicion()));
    EXPECT_EQ(Leidas(db, "L", Definicion()), (Totales{{"Q", {3, 0}}}));
    EXPECT_EQ(Leidas(db, "Vieja", Definicion()), (Totales{{"A", {11, 0}}, {"C", {60, 1}}}));
    ASSERT_TRUE(KeepSums(db, "L", Definicion()));
    db.execute("INSERT INTO Vieja (Centro, Clase, Debe) VALUES ('Q', 'X', 1000)");
    db.execute("DELETE FROM Vieja WHERE Centro = 'A'");
    EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"Q", {3, 0}}}));
    EXPECT_EQ(Leidas(db, "L", Definicion()), (Totales{{"Q", {3, 0}}}));
}

// A file whose table of sums was made before its unique key (a plain index, triggers of an
// earlier form) gets the key when its sums are kept, and from then on every write keeps them
// right. A source whose rows there hold a key twice keeps none until it is kept again.
TEST(SumasMantenidas, ATableOfSumsMadeBeforeItsUniqueKeyGetsItAndKeepsItsSums) {
    TempDir dir;
    auto db = Database::create(dir / "s.db");
    db.createTable(Lineas("L"));
    db.createTable(Lineas("M"));
    db.execute("INSERT INTO L (Centro, Clase, Debe, Haber) VALUES ('A', 'X', 100, 0), ('B', 'X', 0, 30)");
    db.execute("INSERT INTO M (Centro, Clase, Debe) VALUES ('A', 'X', 5)");
    TableDef sumas{"Sumas", {}, {}};
    for (const char* c : {"Tabla", "Clave"}) sumas.fields.push_back({c, FieldType::Text, 64, false, false, true, std::nullopt});
    for (const char* c : {"SDebe", "SHaber"}) sumas.fields.push_back({c, FieldType::Currency, 8, false, false, true, std::nullopt});
    sumas.fields.push_back({"Desborde", FieldType::Long, 4, false, false, true, std::nullopt});
    sumas.indexes.push_back({"TablaClave", {{"Tabla"}, {"Clave"}}, false, false});
    db.createTable(sumas);
    db.execute("INSERT INTO Sumas (Tabla, Clave, SDebe, SHaber) VALUES ('L', 'A', 1, 1), ('M', 'A', 2, 0), ('M', 'a ', 3, 0)");
    db.execute("CREATE TRIGGER \"L:sums:00000000:insert\" AFTER INSERT ON L BEGIN UPDATE Sumas SET SDebe = SDebe + 1; END");
    db.execute("CREATE TRIGGER \"M:sums:00000000:insert\" AFTER INSERT ON M BEGIN UPDATE Sumas SET SDebe = SDebe + 1; END");
    EXPECT_FALSE(SumsKept(db, "L", Definicion()));

    ASSERT_TRUE(KeepSums(db, "L", Definicion()));
    EXPECT_TRUE(SumsKept(db, "L", Definicion()));
    EXPECT_EQ(db.scalar("SELECT \"unique\" FROM pragma_index_list('Sumas')")->toInt(), 1);   // the one index, unique
    EXPECT_EQ(Mantenidas(db, "L"), (Totales{{"A", {100, 0}}, {"B", {0, 30}}}));
    TrasCadaPaso(db,
                 {
                     "INSERT INTO L (Centro, Clase, Debe, Haber) VALUES ('a', 'X', 7, 2), ('C', 'X', 1, 0)",
                     "UPDATE L SET Debe = 50, Haber = 5 WHERE Centro = 'B'",
                     "UPDATE L SET Centro = 'C' WHERE Debe = 100",
                     "DELETE FROM L WHERE Debe = 1",
                 },
                 {"L"});
    // M's key twice: its sums are read from its rows until kept again.
    EXPECT_FALSE(SumsKept(db, "M", Definicion()));
    EXPECT_TRUE(Mantenidas(db, "M").empty());
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'M'")->toInt(), 0);
    db.execute("INSERT INTO M (Centro, Clase, Debe) VALUES ('a', 'X', 6)");
    EXPECT_EQ(Leidas(db, "M", Definicion()), (Totales{{"A", {11, 0}}}));
    ASSERT_TRUE(KeepSums(db, "M", Definicion()));
    db.execute("INSERT INTO M (Centro, Clase, Debe) VALUES ('A', 'X', 1)");
    EXPECT_EQ(Mantenidas(db, "M"), (Totales{{"A", {12, 0}}}));
    EXPECT_EQ(Leidas(db, "L", Definicion()), DeLasFilas(db, "L"));
}
