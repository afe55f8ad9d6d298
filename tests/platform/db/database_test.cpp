#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "db/adjunta.h"
#include "db/copias.h"
#include "db/database.h"
#include "testutil.h"

using namespace vorlan::db;
using vorlan::test::TempDir;

namespace {

TableDef sampleTable(const std::string& name) {
    TableDef t{name, {}, {}};
    FieldDef id{"IdReg", FieldType::Long, 4, true};
    FieldDef cuenta{"Cuenta", FieldType::Text, 7};
    cuenta.defaultValue = "''";
    FieldDef nombre{"Nombre", FieldType::Text, 60};
    nombre.required = true;
    FieldDef monto{"Monto", FieldType::Currency, 8};
    monto.defaultValue = "0";
    FieldDef fecha{"Fecha", FieldType::Date, 8};
    fecha.defaultValue = "'1980-01-01'";
    t.fields = {id, cuenta, nombre, monto, fecha};
    t.indexes = {IndexDef{"Cuenta", {{"Cuenta", false}}, false, false},
                 IndexDef{"Fecha", {{"Fecha", true}, {"Cuenta", false}}, false, false},
                 IndexDef{"IdReg", {{"IdReg", false}}, true, true}};
    return t;
}

} // namespace

TEST(Database, TableDefinitionRoundTrip) {
    TempDir dir;
    auto db = Database::create(dir / "a.db");
    db.createTable(sampleTable("Pl2024"));
    TableDef back = db.tableDef("PL2024");
    EXPECT_EQ(back.name, "Pl2024");
    ASSERT_EQ(back.fields.size(), 5u);
    EXPECT_TRUE(back.fields[0].counter);
    EXPECT_EQ(back.fields[1].type, FieldType::Text);
    EXPECT_EQ(back.fields[1].size, 7);
    EXPECT_TRUE(back.fields[2].required);
    EXPECT_EQ(back.fields[3].type, FieldType::Currency);
    EXPECT_EQ(back.fields[4].type, FieldType::Date);
    EXPECT_EQ(back.fields[4].defaultValue.value_or(""), "'1980-01-01'");
    ASSERT_EQ(back.indexes.size(), 3u);
    EXPECT_EQ(back.indexes[0].name, "Cuenta");
    EXPECT_EQ(back.indexes[1].name, "Fecha");
    EXPECT_TRUE(back.indexes[1].fields[0].descending);
    EXPECT_EQ(back.indexes[1].fields[1].name, "Cuenta");
    EXPECT_TRUE(back.indexes[2].primary);

    // Rename keeps the definition and the index names follow the table.
    db.renameTable("Pl2024", "Pl2025");
    EXPECT_FALSE(db.hasTable("Pl2024"));
    EXPECT_EQ(db.tableDef("Pl2025").indexes.size(), 3u);
    EXPECT_THROW(db.createTable(sampleTable("pl2025")), DbError);
    db.dropTable("PL2025");
    EXPECT_TRUE(db.tableNames().empty());
}

TEST(Database, CountersNumberRowsEvenWhenTwoInOneTable) {
    auto db = Database::memory();
    TableDef t{"T", {FieldDef{"IdVou", FieldType::Long, 4, true}, FieldDef{"Registro", FieldType::Long, 4, true},
                     FieldDef{"X", FieldType::Text, 5}}, {}};
    db.createTable(t);
    db.execute("INSERT INTO T (X) VALUES ('a'), ('b')");
    auto st = db.prepare("SELECT IdVou, Registro FROM T ORDER BY IdVou");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(0), 1);
    EXPECT_EQ(st.columnInt(1), 1);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnInt(1), 2);
}

TEST(Database, TransactionFailingHalfWayLeavesNothing) {
    TempDir dir;
    auto db = Database::create(dir / "t.db");
    db.createTable(sampleTable("T"));
    db.execute("INSERT INTO T (Cuenta, Nombre) VALUES ('10', 'Caja')");
    try {
        auto tx = db.transaction();
        db.execute("INSERT INTO T (Cuenta, Nombre) VALUES ('12', 'Clientes')");
        {
            auto inner = db.transaction();
            db.execute("UPDATE T SET Nombre = 'X'");
            inner.commit();
        }
        db.execute("INSERT INTO T (Cuenta) VALUES ('14')");   // Nombre is required
        tx.commit();
        FAIL() << "the insert without a required field must fail";
    } catch (const DbError&) {
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T")->toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT Nombre FROM T")->toText(), "Caja");
    EXPECT_FALSE(db.inTransaction());
}

TEST(Database, TwoConnectionsGiveTheLockConflict) {
    TempDir dir;
    { auto db = Database::create(dir / "l.db"); db.execute("CREATE TABLE T (x)"); }
    Database::Options o;
    o.busyTimeoutMs = 50;
    auto a = Database::open(dir / "l.db", o);
    auto b = Database::open(dir / "l.db", o);
    auto tx = a.transaction();
    a.execute("INSERT INTO T VALUES (1)");
    try {
        b.execute("INSERT INTO T VALUES (2)");
        FAIL() << "expected a lock conflict";
    } catch (const DbError& e) {
        EXPECT_TRUE(jet::isLockConflict(e.code())) << e.code();
    }
    tx.commit();
    b.execute("INSERT INTO T VALUES (2)");
    EXPECT_EQ(a.scalar("SELECT count(*) FROM T")->toInt(), 2);
}

// A read transaction holds the file as it was when its first read ran: another connection's
// write cannot commit until it ends, and no write transaction begins inside it. Inside a write
// transaction it adds nothing and ends nothing of it.
TEST(Database, ReadTransactionHoldsOneStateOfTheFile) {
    TempDir dir;
    {
        auto db = Database::create(dir / "r.db");
        db.execute("CREATE TABLE T (x)");
        db.execute("INSERT INTO T VALUES (1)");
    }
    Database::Options o;
    o.busyTimeoutMs = 50;
    auto a = Database::open(dir / "r.db", o);
    auto b = Database::open(dir / "r.db", o);
    const auto filas = [&] { return a.scalar("SELECT count(*) FROM T")->toInt(); };
    {
        const auto lectura = a.readTransaction();
        EXPECT_EQ(filas(), 1);
        try {
            b.execute("INSERT INTO T VALUES (2)");
            FAIL() << "expected a lock conflict";
        } catch (const DbError& e) {
            EXPECT_TRUE(jet::isLockConflict(e.code())) << e.code();
        }
        EXPECT_EQ(filas(), 1);
        EXPECT_THROW(a.transaction(), DbError);
        EXPECT_FALSE(a.inTransaction());
    }
    b.execute("INSERT INTO T VALUES (2)");
    EXPECT_EQ(filas(), 2);
    {
        auto tx = a.transaction();
        a.execute("INSERT INTO T VALUES (3)");
        {
            const auto lectura = a.readTransaction();
            EXPECT_EQ(filas(), 3);
        }
        EXPECT_TRUE(a.inTransaction());
        tx.rollback();
    }
    EXPECT_EQ(filas(), 2);
    // Ended, the connection writes again on its own.
    { const auto lectura = a.readTransaction(); }
    a.execute("INSERT INTO T VALUES (4)");
    EXPECT_EQ(b.scalar("SELECT count(*) FROM T")->toInt(), 3);
}

TEST(Database, AddedColumnsComeLastWithTheirDefaultAndCollation) {
    TempDir dir;
    auto db = Database::create(dir / "c.db");
    db.createTable(sampleTable("Tr012024"));
    db.execute("INSERT INTO Tr012024 (Cuenta, Nombre, Monto) VALUES ('104', 'Caja', 1250000), ('421', 'Pago', -5)");
    FieldDef mes{"MesPro", FieldType::Text, 2};
    mes.defaultValue = "''";
    FieldDef sw{"swPlan", FieldType::Integer, 2};
    sw.defaultValue = "1";
    sw.required = true;
    db.addColumn("TR012024", mes);
    db.addColumn("Tr012024", sw);
    const TableDef def = db.tableDef("Tr012024");
    ASSERT_EQ(def.fields.size(), 7u);
    EXPECT_EQ(def.fields[5].name, "MesPro");
    EXPECT_EQ(def.fields[5].size, 2);
    EXPECT_EQ(def.fields[6].type, FieldType::Integer);
    EXPECT_TRUE(def.fields[6].required);
    EXPECT_EQ(def.indexes.size(), 3u);
    // The rows keep their values and read the defaults.
    auto st = db.prepare("SELECT Cuenta, Nombre, Monto, MesPro, swPlan FROM Tr012024 ORDER BY IdReg");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "104");
    EXPECT_EQ(st.columnCurrency(2), Currency::fromRaw(1250000));
    EXPECT_EQ(st.columnText(3), "");
    EXPECT_EQ(st.columnInt(4), 1);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnCurrency(2), Currency::fromRaw(-5));
    st = Statement();
    // The new text column compares as every text column does.
    db.execute("UPDATE Tr012024 SET MesPro = 'ab' WHERE Cuenta = '104'");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM Tr012024 WHERE MesPro = 'AB  '")->toInt(), 1);

    // Refused: a name the table has (any case), a counter, a required column without a default.
    const auto refused = [&](FieldDef f, int code) {
        try {
            db.addColumn("Tr012024", f);
            ADD_FAILURE() << f.name;
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), code) << f.name;
        }
    };
    refused(FieldDef{"mespro", FieldType::Text, 2}, jet::FieldExists);
    refused(FieldDef{"Otro", FieldType::Long, 4, true}, jet::General);
    FieldDef sinDefecto{"Obligatorio", FieldType::Text, 5};
    sinDefecto.required = true;
    refused(sinDefecto, jet::General);
    EXPECT_EQ(db.tableDef("Tr012024").fields.size(), 7u);

    // An index dropped by its definition.
    db.dropIndex("Tr012024", def.indexes[0]);
    EXPECT_EQ(db.tableDef("Tr012024").indexes.size(), 2u);
}

// A table's definition is kept by the connection and read again whenever the schema changed:
// by this connection, by another one on the same file, by a rolled-back change followed by a
// different one, and under an alias attached to another file.
TEST(Database, TableDefinitionFollowsEverySchemaChange) {
    TempDir dir;
    auto db = Database::create(dir.path() / "a.db");
    db.createTable(sampleTable("Pl2024"));
    ASSERT_EQ(db.tableDef("Pl2024").fields.size(), 5u);

    FieldDef extra{"Nivel", FieldType::Integer, 2};
    db.addColumn("Pl2024", extra);
    EXPECT_TRUE(db.tableDef("pl2024").field("Nivel"));

    {
        auto otra = Database::open(dir.path() / "a.db");
        otra.addColumn("Pl2024", FieldDef{"Grupo", FieldType::Text, 2});
    }
    EXPECT_TRUE(db.tableDef("Pl2024").field("Grupo"));

    {
        auto tr = db.transaction();
        db.addColumn("Pl2024", FieldDef{"Anulada", FieldType::Text, 1});
        EXPECT_TRUE(db.tableDef("Pl2024").field("Anulada"));
    }  // rolled back
    db.execute("ALTER TABLE Pl2024 ADD COLUMN Rubro TEXT");
    const TableDef despues = db.tableDef("Pl2024");
    EXPECT_FALSE(despues.field("Anulada"));
    EXPECT_TRUE(despues.field("Rubro"));

    auto b = Database::create(dir.path() / "b.db");
    b.createTable(TableDef{"Pl2024", {FieldDef{"Solo", FieldType::Text, 5}}, {}});
    auto c = Database::create(dir.path() / "c.db");
    c.createTable(TableDef{"Pl2024", {FieldDef{"Otro", FieldType::Text, 5}}, {}});
    b.close();
    c.close();
    db.attach(dir.path() / "b.db", "y");
    EXPECT_TRUE(db.tableDef("Pl2024", "y").field("Solo"));
    db.detach("y");
    db.attach(dir.path() / "c.db", "y");
    EXPECT_TRUE(db.tableDef("Pl2024", "y").field("Otro"));
    EXPECT_THROW(db.tableDef("Falta"), DbError);
}

TEST(Database, OpeningConditions) {
    TempDir dir;
    try { Database::open(dir / "missing.db"); FAIL(); } catch (const DbError& e) { EXPECT_EQ(e.code(), jet::FileNotFound); }
    { std::ofstream f(dir / "junk.db", std::ios::binary); f << std::string(8192, 'x'); }
    try { Database::open(dir / "junk.db"); FAIL(); } catch (const DbError& e) { EXPECT_EQ(e.code(), jet::Unrecognized); }

    { auto db = Database::create(dir / "p.db", "qzk"); db.execute("CREATE TABLE T (x)"); }
    EXPECT_NO_THROW(Database::open(dir / "p.db", "qzk"));
    for (const char* wrong : {"", "QZK", "qzk "}) {
        try { Database::open(dir / "p.db", wrong); FAIL() << wrong; } catch (const DbError& e) { EXPECT_EQ(e.code(), jet::InvalidPassword); }
    }
    // The verifier is not a table of the data.
    EXPECT_EQ(Database::open(dir / "p.db", "qzk").tableNames(), std::vector<std::string>{"T"});
    // A file without a password opens with any.
    { auto db = Database::create(dir / "n.db"); }
    EXPECT_NO_THROW(Database::open(dir / "n.db", "qzk"));
}

TEST(Database, AttachCopiesBetweenFilesWithExplicitColumns) {
    TempDir dir;
    {
        auto src = Database::create(dir / "src.db", "clave");
        src.createTable(sampleTable("Pl2024"));
        src.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Monto) VALUES ('10', 'Caja', ?1), ('12', 'Clientes', ?2)",
                    {Value(Currency::fromRaw(15000)), Value(Currency::fromRaw(-5))});
    }
    auto dst = Database::create(dir / "dst.db");
    TableDef t = sampleTable("Pl2024");
    std::swap(t.fields[1], t.fields[2]);   // another column order: names, not positions, decide
    dst.createTable(t);
    EXPECT_THROW(dst.attach(dir / "src.db", "src", "mala"), DbError);
    dst.attach(dir / "src.db", "src", "clave");
    EXPECT_TRUE(dst.hasTable("pl2024", "src"));
    dst.execute("INSERT INTO Pl2024 (Cuenta, Nombre, Monto) SELECT Cuenta, Nombre, Monto FROM src.Pl2024 ORDER BY Cuenta");
    dst.detach("src");
    auto st = dst.prepare("SELECT Cuenta, Nombre, Monto FROM Pl2024 ORDER BY IdReg");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st["Cuenta"].toText(), "10");
    EXPECT_EQ(st["Monto"].toCurrency().raw(), 15000);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.column("Monto").toCurrency().raw(), -5);
    EXPECT_EQ(st.column(2).kind(), Value::Kind::Currency);
    EXPECT_EQ(dst.scalar("SELECT SUM(Monto) FROM Pl2024")->toInt(), 14995);   // exact integer sum
}

// A work file made as scratch commits without syncing in every connection that opens or attaches
// it; a company file keeps the full sync, also beside an attached scratch file.
TEST(Database, AScratchFileCommitsWithoutSyncingWhereverItIsOpened) {
    TempDir dir;
    Database::createScratch(dir / "trabajo.db").close();
    Database::create(dir / "empresa.db").close();
    auto sincronia = [](Database& d, const char* esquema) {
        return d.scalar(std::string("PRAGMA ") + esquema + ".synchronous")->toInt();
    };
    auto trabajo = Database::open(dir / "trabajo.db");
    EXPECT_TRUE(trabajo.isScratch());
    EXPECT_EQ(sincronia(trabajo, "main"), 0);
    auto empresa = Database::open(dir / "empresa.db");
    EXPECT_FALSE(empresa.isScratch());
    EXPECT_EQ(sincronia(empresa, "main"), 2);
    empresa.attach(dir / "trabajo.db", "trabajo");
    EXPECT_TRUE(empresa.isScratch("trabajo"));
    EXPECT_EQ(sincronia(empresa, "trabajo"), 0);
    EXPECT_EQ(sincronia(empresa, "main"), 2);
    trabajo.attach(dir / "empresa.db", "empresa");
    EXPECT_EQ(sincronia(trabajo, "empresa"), 2);
    // what is written to it is kept like any other file's
    trabajo.execute("CREATE TABLE T (a INTEGER)");
    trabajo.execute("INSERT INTO T VALUES (7)");
    trabajo.close();
    EXPECT_EQ(Database::open(dir / "trabajo.db").scalar("SELECT a FROM T")->toInt(), 7);
}

// A column reads as the kind its declared type gives, whatever the declaration's letter case; an
// expression, having none, reads as what it holds.
TEST(Database, ColumnsReadAsTheirDeclaredType) {
    TempDir dir;
    auto db = Database::create(dir / "k.db");
    db.execute("CREATE TABLE T (m CURRENCY, mm currency, b Boolean, f datetime, t TEXT(5), n INTEGER)");
    db.execute("INSERT INTO T VALUES (12345, -7, 1, '2024-03-01', '2024-03-01', 5)");
    auto st = db.prepare("SELECT m, mm, b, f, t, n, m + 0, f || '' FROM T");
    ASSERT_TRUE(st.step());
    const std::vector<std::pair<Value::Kind, std::string>> esperado = {
        {Value::Kind::Currency, "1.2345"}, {Value::Kind::Currency, "-0.0007"}, {Value::Kind::Boolean, ""},
        {Value::Kind::Date, ""},           {Value::Kind::Text, "2024-03-01"},  {Value::Kind::Integer, "5"},
        {Value::Kind::Integer, "12345"},   {Value::Kind::Text, "2024-03-01"}};
    for (int i = 0; i < static_cast<int>(esperado.size()); ++i) {
        SCOPED_TRACE(i);
        const auto& [tipo, texto] = esperado[static_cast<std::size_t>(i)];
        const Value v = st.column(i);
        EXPECT_EQ(v.kind(), tipo);
        if (!texto.empty()) {
            EXPECT_EQ(v.toText(), texto);
        }
    }
    EXPECT_TRUE(st.column(2).toBool());
    EXPECT_EQ(st.column(3).toDate(), *Date::make(2024, 3, 1));
}

// A file attached read-only is read through the alias and never written, whatever its path holds
// (a name with the characters a URI reserves), and a wrong password is still refused.
TEST(Database, AFileAttachedReadOnlyCannotBeChanged) {
    TempDir tmp;
    const auto dir = tmp.path() / "año 50% ?#";
    std::filesystem::create_directories(dir);
    {
        auto src = Database::create(dir / "cerrado.db", "clave");
        src.createTable(sampleTable("Pl2024"));
        src.execute("INSERT INTO Pl2024 (Cuenta, Nombre) VALUES ('10', 'Caja')");
    }
    auto dst = Database::create(tmp.path() / "nuevo.db");
    EXPECT_THROW(Adjunta(dst, dir / "cerrado.db", "cerrado", "mala", true), DbError);
    {
        Adjunta cerrado(dst, dir / "cerrado.db", "cerrado", "clave", true);
        EXPECT_EQ(dst.scalar("SELECT Nombre FROM cerrado.Pl2024")->toText(), "Caja");
        EXPECT_THROW(dst.execute("UPDATE cerrado.Pl2024 SET Nombre = 'Otra'"), DbError);
        EXPECT_THROW(dst.execute("CREATE TABLE cerrado.X (a)"), DbError);
        dst.execute("CREATE TABLE main.Y (a)");   // the main file stays writable
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);   // no file made beside it
    auto src = Database::open(dir / "cerrado.db", "clave");
    EXPECT_EQ(src.scalar("SELECT Nombre FROM Pl2024")->toText(), "Caja");
}

TEST(Database, TextComparesWithoutCaseOrTrailingBlanks) {
    auto db = Database::memory();
    db.createTable(sampleTable("T"));
    db.execute("INSERT INTO T (Cuenta, Nombre) VALUES ('10', 'ñandú'), ('104', 'CAJA'), ('12', 'caja chica'), ('101', 'Ñandú')");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE Nombre = 'caja'")->toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE Cuenta = '10     '")->toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE Nombre = 'ÑANDÚ'")->toInt(), 2);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM T WHERE Nombre = 'NANDU'")->toInt(), 0);   // accents kept apart
    std::vector<std::string> order;
    auto st = db.prepare("SELECT Nombre FROM T ORDER BY Nombre, Cuenta");
    while (st.step()) order.push_back(st.columnText(0));
    EXPECT_EQ(order, (std::vector<std::string>{"CAJA", "caja chica", "ñandú", "Ñandú"}));
}

TEST(Database, SalvageRecoversTheReadableRows) {
    TempDir dir;
    {
        auto db = Database::create(dir / "s.db");
        db.createTable(sampleTable("T"));
        auto tx = db.transaction();
        for (int i = 0; i < 200; ++i) db.execute("INSERT INTO T (Cuenta, Nombre) VALUES (?1, 'x')", {Value(std::to_string(i))});
        tx.commit();
    }
    EXPECT_EQ(Database::salvage(dir / "s.db", dir / "r.db"), 0);
    auto r = Database::open(dir / "r.db");
    EXPECT_EQ(r.scalar("SELECT count(*) FROM T")->toInt(), 200);
    EXPECT_EQ(r.tableDef("T").indexes.size(), 3u);
    EXPECT_EQ(r.integrityCheck(), "ok");
}

// Numbers read from texts and doubles: a text that is no decimal number, or a value outside
// the 64-bit range, is an error instead of an undefined conversion.
TEST(Value, NumbersFromTextAndDoubleStayInRange) {
    EXPECT_EQ(Value(std::string(" 12.5 ")).toInt(), 12);   // half to even
    EXPECT_EQ(Value(std::string("-3.5")).toInt(), -4);
    EXPECT_DOUBLE_EQ(Value(std::string("1e3")).toDouble(), 1000.0);
    for (const char* notANumber : {"nan", "inf", "-Infinity", "0x1A", "abc", "  "}) {
        SCOPED_TRACE(notANumber);
        EXPECT_THROW(Value(std::string(notANumber)).toInt(), std::invalid_argument);
        EXPECT_THROW(Value(std::string(notANumber)).toDouble(), std::invalid_argument);
    }
    EXPECT_THROW(Value(std::string("1e30")).toInt(), std::overflow_error);
    EXPECT_THROW(Value(1e19).toInt(), std::overflow_error);
    EXPECT_THROW(Value(std::nan("")).toInt(), std::overflow_error);
}

TEST(Database, AmountCellsHoldIntegersAndAddWithoutLeavingTheRange) {
    auto db = Database::memory();
    db.createTable(sampleTable("Sa2024"));
    db.execute("INSERT INTO Sa2024 (Nombre, Monto) VALUES ('entero', 125000), ('real', 12.5), ('texto', 'doce'),"
               " ('nulo', NULL), ('limite', 9223372036854775807)");
    struct Caso { const char* nombre; bool legible; long long raw; };
    const Caso lecturas[] = {
        {"entero", true, 125000}, {"nulo", true, 0}, {"limite", true, INT64_MAX}, {"real", false, 0}, {"texto", false, 0},
    };
    for (const auto& c : lecturas) {
        SCOPED_TRACE(c.nombre);
        auto st = db.prepare("SELECT Monto FROM Sa2024 WHERE Nombre = ?1");
        st.bind(1, Value(c.nombre));
        ASSERT_TRUE(st.step());
        if (c.legible) {
            EXPECT_EQ(st.columnCurrency(0).raw(), c.raw);
            EXPECT_EQ(st.column(0).toCurrency().raw(), c.raw);
        } else {
            EXPECT_THROW(st.columnCurrency(0), DbError);
            EXPECT_THROW(st.column(0), DbError);
        }
    }

    // SumaImporte: the one addition onto a cell; a NULL counts as 0.
    struct Suma { const char* nombre; long long importe; long long resultado; int error; };
    const Suma sumas[] = {
        {"entero", -25000, 100000, 0},
        {"nulo", 7, 7, 0},
        {"limite", 0, INT64_MAX, 0},
        {"limite", 1, 0, jet::Overflow},
        {"real", 1, 0, jet::General},
        {"texto", 1, 0, jet::General},
    };
    for (const auto& c : sumas) {
        SCOPED_TRACE(std::string(c.nombre) + " + " + std::to_string(c.importe));
        try {
            db.execute("UPDATE Sa2024 SET Monto = SumaImporte(Monto, ?1) WHERE Nombre = ?2",
                       {Value(Currency::fromRaw(c.importe)), Value(c.nombre)});
            EXPECT_EQ(c.error, 0);
            EXPECT_EQ(db.scalar("SELECT Monto FROM Sa2024 WHERE Nombre = ?1", {Value(c.nombre)})->toCurrency().raw(),
                      c.resultado);
        } catch (const DbError& err) {
            EXPECT_EQ(err.code(), c.error);
        }
    }
    EXPECT_EQ(db.scalar("SELECT Monto FROM Sa2024 WHERE Nombre = 'limite'")->toCurrency().raw(), INT64_MAX);
    EXPECT_THROW(db.execute("UPDATE Sa2024 SET Monto = SumaImporte(Monto, -1) WHERE Nombre = 'real'"), DbError);
    // A sum of a column beyond the range is an error too, not a REAL.
    db.execute("UPDATE Sa2024 SET Monto = 1 WHERE Nombre <> 'limite'");
    try {
        db.scalar("SELECT SUM(Monto) FROM Sa2024");
        ADD_FAILURE() << "expected an overflow";
    } catch (const DbError& err) {
        EXPECT_EQ(err.code(), jet::Overflow);
    }
}

TEST(Database, TextIsBoundAndReadWithoutCopiesAsItIs) {
    TempDir dir;
    auto db = Database::create(dir / "v.db");
    db.createTable(sampleTable("Tr012024"));
    auto in = db.prepare("INSERT INTO Tr012024 (Cuenta, Nombre, Monto) VALUES (?1, ?2, ?3)");
    const std::string largo = "Compañía de servicios generales del Perú S.A.C.";
    // A view that is not the whole string: only its bytes are bound.
    in.bindText(1, std::string_view("104ABC").substr(0, 3)).bindText(2, largo).bind(3, Value(1));
    in.run();
    in.reset();
    in.bindText(1, "").bindText(2, "x").bind(3, Value(7));
    in.run();
    auto st = db.prepare("SELECT Cuenta, Nombre, Monto FROM Tr012024 ORDER BY IdReg");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnView(0), "104");
    EXPECT_EQ(st.columnView(1), largo);
    EXPECT_EQ(st.columnView(2), "1");   // a number read as its text
    ASSERT_TRUE(st.step());
    EXPECT_FALSE(st.isNull(0));   // an empty text stays a text
    EXPECT_EQ(st.columnView(0), "");
    EXPECT_EQ(st.columnInt(2), 7);
    auto nulo = db.prepare("SELECT NULL");
    ASSERT_TRUE(nulo.step());
    EXPECT_EQ(nulo.columnView(0), "");   // NULL reads as empty
}

// A text bound in place is read by the engine where it lies at the step: the row holds the bytes
// of that moment, and binding anew, even an empty view, writes the new text (an empty text, not
// NULL), as the copying bind does. Read back, NULL and the empty text stay apart.
TEST(Database, TextBoundInPlaceAndReadOrNull) {
    TempDir dir;
    auto db = Database::create(dir / "p.db");
    db.createTable(sampleTable("Tr012024"));
    auto in = db.prepare("INSERT INTO Tr012024 (Cuenta, Nombre, Monto) VALUES (?1, ?2, 1)");
    std::string texto = "104ABC";
    in.bindTextInPlace(1, std::string_view(texto).substr(0, 3)).bindTextInPlace(2, texto);
    texto[0] = '9';   // changed before the step: the row takes the bytes as they are then
    in.run();
    in.reset();
    in.bindTextInPlace(1, std::string_view()).bindTextInPlace(2, "x");
    in.run();
    auto st = db.prepare("SELECT Cuenta, Nombre, NULL FROM Tr012024 ORDER BY IdReg");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnViewOrNull(0), std::optional<std::string_view>("904"));
    EXPECT_EQ(st.columnViewOrNull(1), std::optional<std::string_view>("904ABC"));
    EXPECT_EQ(st.columnViewOrNull(2), std::nullopt);
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnViewOrNull(0), std::optional<std::string_view>(""));
    EXPECT_EQ(st.columnViewOrNull(1), std::optional<std::string_view>("x"));
    // The copying bind takes an empty view the same way: the empty text, not NULL.
    auto copia = db.prepare("SELECT ?1 IS NULL, length(?1)");
    copia.bindText(1, std::string_view());
    ASSERT_TRUE(copia.step());
    EXPECT_EQ(copia.columnInt(0), 0);
    EXPECT_EQ(copia.columnInt(1), 0);
}

// Binding a row's values in place writes what the copying bind writes, every kind of value
// (texts empty or not, NULL, amounts, dates, numbers), and binding the next row's values anew
// replaces the first row's, whose texts may be gone by then.
TEST(Database, ValuesBoundInPlaceWriteAsTheCopyingBind) {
    TempDir dir;
    auto db = Database::create(dir / "v.db");
    db.execute("CREATE TABLE T (t TEXT(20), e TEXT(20), n TEXT(20), m CURRENCY, f DATETIME, i INTEGER, r REAL, b BOOLEAN)");
    const std::vector<std::vector<Value>> filas{
        {Value("Empresa número 1"), Value(std::string()), Value::null(), Value(Currency::fromRaw(-12345)),
         Value(*Date::make(2024, 2, 29)), Value(7), Value(1.25), Value(true)},
        {Value("x"), Value("  "), Value("otra"), Value(Currency()), Value(Date::empty()), Value::null(), Value(0.0), Value(false)}};
    auto copia = db.prepare("INSERT INTO T VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    auto enSitio = db.prepare("INSERT INTO T VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (const auto& f : filas) {
        copia.bindAll(f).run();
        std::vector<Value> v = f;   // gone once the row is written
        enSitio.bindAllInPlace(v).run();
    }
    auto st = db.prepare("SELECT quote(t), quote(e), quote(n), quote(m), quote(f), quote(i), quote(r), quote(b) FROM T "
                         "ORDER BY rowid");
    std::vector<std::string> leidas;
    while (st.step()) {
        std::string fila;
        for (int i = 0; i < 8; ++i) fila += st.columnText(i) + "|";
        leidas.push_back(fila);
    }
    ASSERT_EQ(leidas.size(), 4u);
    EXPECT_EQ(leidas[0], leidas[1]);
    EXPECT_EQ(leidas[2], leidas[3]);
    EXPECT_NE(leidas[0], leidas[2]);
}

TEST(Database, RowReaderTypesEveryValueAsColumnDoes) {
    TempDir dir;
    auto db = Database::create(dir / "r.db");
    db.execute("CREATE TABLE T (m currency, b BOOLEAN, f DATETIME, t TEXT(10), i INTEGER, r REAL, x)");
    // Every declared type with a value of its own kind, of another kind and NULL.
    db.execute("INSERT INTO T VALUES (12500, 1, '2024-03-05', 'abc', 7, 1.5, 'x')");
    db.execute("INSERT INTO T VALUES (NULL, 0, 'no es fecha', NULL, NULL, NULL, 3)");
    db.execute("INSERT INTO T VALUES (-1, NULL, 45000, '', 2.5, 4, NULL)");
    db.execute("INSERT INTO T VALUES (0, 7, NULL, 12, 'siete', 'uno', 0.25)");
    const std::string sql = "SELECT m, b, f, t, i, r, x, m + 1 AS suma, 'lit' FROM T ORDER BY rowid";
    std::vector<std::vector<Value>> porColumna;
    {
        auto st = db.prepare(sql);
        while (st.step()) {
            std::vector<Value> fila;
            for (int i = 0; i < st.columnCount(); ++i) fila.push_back(st.column(i));
            porColumna.push_back(std::move(fila));
        }
    }
    ASSERT_EQ(porColumna.size(), 4u);
    EXPECT_EQ(porColumna[0][0], Value(Currency::fromRaw(12500)));
    EXPECT_EQ(porColumna[0][2].kind(), Value::Kind::Date);
    EXPECT_EQ(porColumna[1][2], Value(std::string("no es fecha")));
    // The same rows through a reader, twice: a second run of the statement gets its own reader.
    auto st = db.prepare(sql);
    for (int vez = 0; vez < 2; ++vez) {
        st.reset();
        RowReader lector(st);
        std::vector<Value> todas;
        while (st.step()) lector.appendTo(todas);
        ASSERT_EQ(todas.size(), porColumna.size() * 9) << vez;
        for (std::size_t f = 0; f < porColumna.size(); ++f)
            for (std::size_t c = 0; c < 9; ++c) EXPECT_EQ(todas[f * 9 + c], porColumna[f][c]) << "fila " << f << ", columna " << c;
    }
    // An amount column holding a fraction is an error through the reader too, never a value.
    db.execute("UPDATE T SET m = 1.5 WHERE rowid = 2");
    auto malo = db.prepare("SELECT m FROM T WHERE rowid = 2");
    ASSERT_TRUE(malo.step());
    RowReader lector(malo);
    std::vector<Value> fila;
    EXPECT_THROW(lector.appendTo(fila), DbError);
}

// Rows read into memory answer as the statement's own rows: every declared type with values of
// its kind, of other kinds and NULL (integers of every width, reals with and without a fraction,
// texts, blobs), read twice; an amount that is no integer fails as the statement's does.
TEST(Database, RowsReadIntoMemoryAnswerAsTheStatement) {
    TempDir dir;
    auto db = Database::create(dir / "m.db");
    db.execute("CREATE TABLE T (m currency, b BOOLEAN, f DATETIME, t TEXT(10), i INTEGER, r REAL, x)");
    db.execute("INSERT INTO T VALUES (12500, 1, '2024-03-05', 'abc', 7, 1.5, 'x')");
    db.execute("INSERT INTO T VALUES (NULL, 0, 'no es fecha', NULL, NULL, NULL, 3)");
    db.execute("INSERT INTO T VALUES (-1, NULL, 45000, '', 2.5, 4, NULL)");
    db.execute("INSERT INTO T VALUES (0, 7, NULL, 12, 'siete', 'uno', 0.25)");
    db.execute("INSERT INTO T VALUES (-9223372036854775808, '12abc', '2024-03-05 10:20:30', x'00ff', x'41', 0.1, x'')");
    db.execute("INSERT INTO T VALUES (9223372036854775807, 2.5, 1.5, 'ñandú  ', -129, 1e300, -32768)");
    db.execute("INSERT INTO T VALUES (65536, x'31', -1, 1e20, 8388608, -0.0, 1234567.125)");
    const std::string sql = "SELECT m, b, f, t, i, r, x, m + 1 AS suma, 'lit' FROM T ORDER BY rowid";
    // An amount column holding a fraction.
    db.execute("INSERT INTO T VALUES (1.5, 1, NULL, 'a', 1, 1, 1)");
    // The statement's answers, each value read in one way only (a read changes how the engine
    // keeps it): its text, its typed value, its amount; nullopt where the statement throws.
    struct Respuesta {
        std::string texto;
        std::optional<Value> valor;
        std::optional<Currency> importe;
    };
    std::vector<std::vector<Respuesta>> esperadas;
    auto st = db.prepare(sql);
    for (int vez = 0; vez < 3; ++vez) {
        st.reset();
        for (std::size_t f = 0; st.step(); ++f) {
            if (vez == 0) esperadas.emplace_back(9);
            for (int c = 0; c < 9; ++c) {
                Respuesta& r = esperadas[f][static_cast<std::size_t>(c)];
                try {
                    if (vez == 0) r.texto = std::string(st.columnView(c));
                    else if (vez == 1) r.valor = st.column(c);
                    else r.importe = st.columnCurrency(c);
                } catch (const DbError&) {
                }
            }
        }
    }
    ASSERT_EQ(esperadas.size(), 8u);
    ASSERT_FALSE(esperadas[7][0].valor);
    st.reset();
    FilasLeidas filas(st);
    ASSERT_EQ(filas.size(), esperadas.size());
    ASSERT_EQ(filas.columnCount(), 9);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(filas.columnName(c), st.columnName(c));
        EXPECT_EQ(filas.columnDeclType(c), st.columnDeclType(c));
    }
    for (int vez = 0; vez < 2; ++vez) {
        filas.reset();
        std::size_t f = 0;
        for (; filas.step(); ++f) {
            ASSERT_LT(f, esperadas.size());
            for (int c = 0; c < 9; ++c) {
                const Respuesta& r = esperadas[f][static_cast<std::size_t>(c)];
                SCOPED_TRACE("fila " + std::to_string(f) + ", columna " + std::to_string(c));
                EXPECT_EQ(filas.columnView(c), r.texto);
                if (r.valor) {
                    EXPECT_EQ(filas.column(c), *r.valor);
                    EXPECT_EQ(filas.column(c).kind(), r.valor->kind());
                } else {
                    EXPECT_THROW(filas.column(c), DbError);
                }
                if (r.importe) EXPECT_EQ(filas.columnCurrency(c), *r.importe);
                else EXPECT_THROW(filas.columnCurrency(c), DbError);
            }
        }
        EXPECT_EQ(f, esperadas.size());
        EXPECT_FALSE(filas.step());
    }
}

// Rows read into memory and sorted there come in the order the engine's ORDER BY gives, the
// texts by their column's collation (JET: case and trailing blanks aside; BINARY: by bytes), NULL
// first, numbers by value, rows alike in their order; a text equals as the column's "=" compares.
TEST(Database, RowsSortedInMemoryComeAsTheEnginesOrderBy) {
    TempDir dir;
    auto db = Database::create(dir / "o.db");
    db.execute("CREATE TABLE T (j TEXT COLLATE JET, b TEXT, n INTEGER, k INTEGER)");
    const char* datos[][3] = {{"b", "b", "2"},  {"A", "a", "1"},   {"a ", "A", "1"}, {nullptr, "", "3"},
                              {"B", "B", "1.5"}, {"a", "a ", "x"}, {"ñ", "Ñ", nullptr}, {"Z", "z", "-1"},
                              {"b", "b", "2"},  {"N", "n", "10"},  {"a", "a", "1"}};
    int k = 0;
    for (const auto& f : datos)
        db.execute("INSERT INTO T VALUES (?1, ?2, CASE WHEN ?3 GLOB '*[^0-9.-]*' THEN ?3 ELSE ?3 + 0 END, ?4)",
                   {f[0] ? Value(f[0]) : Value::null(), Value(f[1]), f[2] ? Value(f[2]) : Value::null(), Value(k++)});
    const auto claves = [&](auto& q) {
        std::vector<long long> v;
        while (q.step()) v.push_back(q.column(3).toInt());
        return v;
    };
    for (const char* orden : {"j, n", "b, n", "n, j", "j, b"}) {
        SCOPED_TRACE(orden);
        auto motor = db.prepare(std::string("SELECT j, b, n, k FROM T ORDER BY ") + orden + ", k");
        auto leer = db.prepare("SELECT j, b, n, k FROM T ORDER BY rowid");
        FilasLeidas filas(leer);
        const std::string o = orden;
        const auto col = [](char c) { return c == 'j' ? 0 : c == 'b' ? 1 : 2; };
        filas.ordenar({col(o[0]), col(o[3])});
        EXPECT_EQ(claves(filas), claves(motor));
    }
    // Equality as "=" compares in the engine, each column by its collation.
    for (const char* texto : {"a", "A", "b", "ñ", "Ñ", ""}) {
        SCOPED_TRACE(texto);
        for (int c = 0; c < 2; ++c) {
            auto motor = db.prepare(std::string("SELECT j, b, n, k FROM T WHERE ") + (c == 0 ? "j" : "b") +
                                    " = ?1 ORDER BY rowid");
            motor.bind(1, Value(texto));
            auto leer = db.prepare("SELECT j, b, n, k FROM T ORDER BY rowid");
            FilasLeidas filas(leer);
            std::vector<long long> iguales;
            while (filas.step())
                if (filas.igual(c, texto)) iguales.push_back(filas.column(3).toInt());
            EXPECT_EQ(iguales, claves(motor)) << c;
        }
    }
    // Many rows (several blocks of them) sorted out of their read order and walked a last time:
    // each row is there until the walk leaves it, and then the walk cannot go back.
    db.execute("CREATE TABLE M (n INTEGER, t TEXT)");
    db.execute("WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < 29999) "
               "INSERT INTO M SELECT (i * 7919) % 30000, printf('%0100d', i) FROM c");
    auto todas = db.prepare("SELECT n, t FROM M ORDER BY rowid");
    FilasLeidas muchas(todas);
    muchas.ordenar({0});
    auto motor = db.prepare("SELECT n, t FROM M ORDER BY n");
    muchas.soltarAlPasar();
    std::size_t vistas = 0;
    while (motor.step()) {
        ASSERT_TRUE(muchas.step()) << vistas;
        ASSERT_EQ(muchas.column(0), motor.column(0)) << vistas;
        ASSERT_EQ(muchas.columnView(1), motor.columnView(1)) << vistas;
        ++vistas;
    }
    EXPECT_FALSE(muchas.step());
    EXPECT_EQ(vistas, 30000u);
    EXPECT_THROW(muchas.reset(), std::logic_error);
    // A collation that cannot be followed in memory is refused.
    db.execute("CREATE TABLE U (t TEXT COLLATE NOCASE)");
    auto otra = db.prepare("SELECT t FROM U");
    FilasLeidas sinOrden(otra);
    EXPECT_THROW(sinOrden.ordenar({0}), std::logic_error);
}

// Rows a build makes itself and keeps in memory answer, bound again, what their own values bind,
// value for value and type for type (an amount or a truth value its integer, a date its text,
// NULL for none); their places in a sort are the engine's ORDER BY, rows alike in their order.
TEST(Database, RowsAddedInMemoryBindAsTheirValuesDo) {
    TempDir dir;
    auto db = Database::create(dir / "a.db");
    for (const char* t : {"PorValor", "PorFila"}) db.execute(std::string("CREATE TABLE ") + t + " (a, b, c, d)");
    const std::vector<std::vector<Value>> filas = {
        {Value(*Currency::parse("12.5")), Value(true), Value(*Date::make(2024, 3, 5)), Value("abc")},
        {Value(*Currency::parse("-0.0001")), Value(false), Value(), Value::missing()},
        {Value(7), Value(2.5), Value(std::string()), Value::null()},
        {Value(std::int64_t{1} << 40), Value(-3), Value("ñandú"), Value(1e300)},
    };
    FilasLeidas guardadas({"a", "b", "c", "d"});
    for (const auto& f : filas) guardadas.agregar(f);
    EXPECT_THROW(guardadas.agregar({Value(1)}), std::invalid_argument);
    ASSERT_EQ(guardadas.size(), filas.size());
    EXPECT_EQ(guardadas.columnName(2), "c");
    auto porValor = db.prepare("INSERT INTO PorValor VALUES (?1, ?2, ?3, ?4)");
    auto porFila = db.prepare("INSERT INTO PorFila VALUES (?1, ?2, ?3, ?4)");
    for (const auto& f : filas) {
        porValor.reset();
        porValor.bindAll(f);
        porValor.run();
    }
    while (guardadas.step()) {
        porFila.reset();
        for (int c = 0; c < 4; ++c) porFila.bind(c + 1, guardadas.column(c));
        porFila.run();
    }
    const auto tabla = [&](const char* t) {
        std::vector<std::string> v;
        auto q = db.prepare(std::string("SELECT typeof(a) || quote(a), typeof(b) || quote(b), typeof(c) || quote(c), "
                                        "typeof(d) || quote(d) FROM ") + t + " ORDER BY rowid");
        while (q.step())
            for (int c = 0; c < 4; ++c) v.push_back(q.column(c).toText());
        return v;
    };
    EXPECT_EQ(tabla("PorFila"), tabla("PorValor"));
    EXPECT_EQ(tabla("PorFila")[2], "text'2024-03-05'");

    // The places of rows by two text keys compared by the JET collation (case and trailing blanks
    // aside), against the engine's numbering of the same rows.
    db.execute("CREATE TABLE T (x TEXT COLLATE JET, y TEXT COLLATE JET, k INTEGER)");
    const char* claves[][2] = {{"b", "2"}, {"A", "1"}, {"a ", "1"}, {"", "3"}, {"B", "1"}, {"ñ", "x"},
                               {"Z", "z"}, {"b", "2"}, {"n", "10"}, {"a", "1"}, {"N", "9"}};
    FilasLeidas porOrdenar({"x", "y", "k"});
    int k = 0;
    for (const auto& c : claves) {
        porOrdenar.agregar({Value(c[0]), Value(c[1]), Value(k)});
        db.execute("INSERT INTO T VALUES (?1, ?2, ?3)", {Value(c[0]), Value(c[1]), Value(k++)});
    }
    std::vector<std::size_t> motor;
    auto q = db.prepare("SELECT ROW_NUMBER() OVER (ORDER BY x, y, k) - 1 FROM T ORDER BY k");
    while (q.step()) motor.push_back(static_cast<std::size_t>(q.column(0).toInt()));
    EXPECT_EQ(porOrdenar.puestos({0, 1}), motor);
    // The rows stay where they were added.
    std::vector<long long> enOrden;
    while (porOrdenar.step()) enOrden.push_back(porOrdenar.column(2).toInt());
    EXPECT_EQ(enOrden, (std::vector<long long>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Rows copied to another database through a reader bind what bind(column) binds, value for
// value and type for type: the declared types, values of other kinds, NULL and a blob.
TEST(Database, RowReaderBindsEveryValueAsBindDoes) {
    TempDir dir;
    auto origen = Database::create(dir / "o.db");
    auto destino = Database::create(dir / "d.db");
    const char* tabla = "(m currency, b BOOLEAN, f DATETIME, t TEXT(10), i INTEGER, r REAL, x)";
    origen.execute(std::string("CREATE TABLE T ") + tabla);
    origen.execute("INSERT INTO T VALUES (12500, 1, '2024-03-05', 'abc', 7, 1.5, 'x')");
    origen.execute("INSERT INTO T VALUES (NULL, 0, 'no es fecha', NULL, NULL, NULL, 3)");
    origen.execute("INSERT INTO T VALUES (-1, NULL, 45000, '', 2.5, 4, NULL)");
    origen.execute("INSERT INTO T VALUES (0, 7, NULL, 12, 'siete', 'uno', 0.25)");
    origen.execute("INSERT INTO T VALUES (5, 1, '2024-03-05 10:20:30', x'00ff', x'41', 'ñandú', x'')");
    for (const char* t : {"PorValor", "PorLector"}) destino.execute(std::string("CREATE TABLE ") + t + " " + tabla);
    auto leer = origen.prepare("SELECT m, b, f, t, i, r, x FROM T ORDER BY rowid");
    auto porValor = destino.prepare("INSERT INTO PorValor VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    auto porLector = destino.prepare("INSERT INTO PorLector VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    RowReader fila(leer);
    while (leer.step()) {
        porValor.reset();
        for (int i = 0; i < 7; ++i) porValor.bind(i + 1, leer.column(i));
        porValor.run();
        porLector.reset();
        fila.bindTo(porLector);
        porLector.run();
    }
    const auto volcado = [&](const char* t) {
        std::vector<std::string> filas;
        auto st = destino.prepare(std::string("SELECT typeof(m) || quote(m), typeof(b) || quote(b), typeof(f) || quote(f), "
                                              "typeof(t) || quote(t), typeof(i) || quote(i), typeof(r) || quote(r), "
                                              "typeof(x) || quote(x) FROM ") + t + " ORDER BY rowid");
        while (st.step())
            for (int i = 0; i < 7; ++i) filas.push_back(st.columnText(i));
        return filas;
    };
    const auto esperado = volcado("PorValor");
    ASSERT_EQ(esperado.size(), 35u);
    EXPECT_EQ(volcado("PorLector"), esperado);
    // An amount column holding a fraction stops the copy, as it stops the read of a value.
    origen.execute("UPDATE T SET m = 1.5 WHERE rowid = 2");
    auto malo = origen.prepare("SELECT m, b, f, t, i, r, x FROM T WHERE rowid = 2");
    ASSERT_TRUE(malo.step());
    RowReader lector(malo);
    porLector.reset();
    EXPECT_THROW(lector.bindTo(porLector), DbError);
}
