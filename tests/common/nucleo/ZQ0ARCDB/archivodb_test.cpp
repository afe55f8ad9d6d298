/*
 * Drives Archivodb against real SQLite files in a temporary folder and compares return values,
 * message boxes, file bytes and table contents. The fixtures build on one another: ArchivodbTest
 * supplies the folder, the recorded boxes and the object under test, and the derived ones add a
 * model and a target database, account rows to copy, or a year of balances with its journals. A
 * usual test closes the connection that prepared a file, calls one operation, then checks both the
 * data and the boxes, since an empty box list is part of the expected result. Where two
 * workstations matter, a second connection to the same file plays the other one, with a short lock
 * wait or with its write placed at a chosen statement.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "ZQ0ARCDB/Archivodb.h"
#include "common/ControlErrores.h"
#include "common/asientos/Numeracion.h"
#include "common/clsCadenas.h"
#include "db/database.h"
#include "otra_estacion.h"
#include "testutil.h"
#include "ui/messages.h"

namespace vorlan::plugins {
// Reaches the private compaction, which RepairAndOpen only runs for files that no engine opens.
struct ArchivodbTestAccess {
    // The access is granted to this exact struct name in vorlan::plugins, so moving it into the
    // anonymous namespace below would cut it off from the private method.
    static bool compact(Archivodb& a, const std::filesystem::path& file) { return a.CompactarArchivo(file); }
};
} // namespace vorlan::plugins

namespace {

namespace fs = std::filesystem;
using namespace vorlan::db;
using vorlan::common::clsCadenas;
using vorlan::plugins::Archivodb;
using vorlan::plugins::ArchivodbTestAccess;
using vorlan::test::TempDir;
using vorlan::ui::Answer;
using vorlan::ui::Buttons;
using vorlan::ui::Icon;
using vorlan::ui::ScriptedMessages;

// The default is SQL text, quotes included: "'2000-01-01'" is a date literal and "''" an empty
// text, while nullopt means that the field has no default at all. Several structure tests depend
// on telling the last two apart.
FieldDef field(const std::string& name, FieldType type, int size = 0, std::optional<std::string> def = std::nullopt) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    f.defaultValue = std::move(def);
    return f;
}

// Only the counter flag separates this from a plain Long. Tests that expect a copy to turn a field
// into a counter build the source with field() instead, so that the flag can only come from the
// copy.
FieldDef counter(const std::string& name) {
    FieldDef f = field(name, FieldType::Long, 4);
    f.counter = true;
    return f;
}

// Each IndexField is written as a name and a descending flag, so {"Codigo", false} is an ascending
// field.
IndexDef index(const std::string& name, std::vector<IndexField> fields, bool unique = false, bool primary = false) {
    return IndexDef{name, std::move(fields), unique, primary};
}

// Binary mode keeps the bytes as they are on disk, which the before-and-after comparisons need. A
// file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pages count from 1 and are taken as 4096 bytes, so page 3 starts at offset 8192. For page 1 the
// first 100 bytes, SQLite's file header, are spared and 3996 bytes written: the file is still
// recognised as a database, but its schema page is ruined.
void overwritePage(const fs::path& file, std::int64_t page) {
    // Opening for reading and writing keeps the rest of the file; opening for output alone would
    // truncate it.
    std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(static_cast<std::streamoff>((page - 1) * 4096 + (page == 1 ? 100 : 0)));
    const std::string garbage(page == 1 ? 3996 : 4096, '\xFF');
    io.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// Names match case by case, and no match gives null. The pointer leads into def, so with a
// temporary such as fieldOf(target.tableDef("Z3"), "idreg") it may be used only within the same
// full expression.
const FieldDef* fieldOf(const TableDef& def, const std::string& name) {
    for (const auto& f : def.fields)
        if (f.name == name) return &f;
    return nullptr;
}

// Rows come back in the order of the query, first column only, so a test that compares several
// fields joins them into one text with || and adds an ORDER BY where order matters.
std::vector<std::string> column(Database& db, const std::string& sql) {
    std::vector<std::string> out;
    auto st = db.prepare(sql);
    while (st.step()) out.push_back(st.columnText(0));
    return out;
}

// Members are destroyed in reverse order and those of a derived fixture before these, so databases
// held by derived fixtures are closed before dir goes away.
class ArchivodbTest : public ::testing::Test {
protected:
    // The callback takes the place of the real pause between attempts: it notes the attempt number
    // and returns at once, which keeps the retry tests quick and lets them check the exact
    // sequence.
    ArchivodbTest() : archivo([this](int attempt) { waits.push_back(attempt); }) {}

    TempDir dir;
    // It is not handed to archivo; its existence is enough for boxes to be recorded instead of
    // shown. Answers are queued before the call that asks, and a question without a queued answer
    // takes its default button.
    ScriptedMessages boxes;
    std::vector<int> waits;
    Archivodb archivo;
};

// ---------------------------------------------------------------- opening and repair

const std::string NetworkLines =
    "\r\nSi Vorlan se esta usando en redes, verifique la conectividad entre computadoras con el Explorador de "
    "Windows. Ingresando desde la \r\nestación al servidor, verificando que el directorio donde se encuentran las "
    "bases de datos este visible y se puedan leer y escribir datos.";

TEST_F(ArchivodbTest, RepairAndOpenOpensWithThePassword) {
    {
        // The inner scope closes this connection before the file is opened again, so the call
        // meets a finished file with no other user.
        auto db = Database::create(dir / "S.db", "qzk");
        db.createTable(TableDef{"Datos", {field("Codigo", FieldType::Text, 5)}, {}});
    }
    Database out;
    ASSERT_TRUE(archivo.RepairAndOpen(dir / "S.db", out, "qzk"));
    EXPECT_TRUE(out.isOpen());
    EXPECT_TRUE(out.hasTable("Datos"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ArchivodbTest, RepairAndOpenReportsFailuresAndLeavesTheVariable) {
    { Database::create(dir / "S.db", "qzk"); }
    // The temporary connection is closed at the end of the statement; the file only serves as what
    // out is already open on.
    Database::create(dir / "Otra.db");
    struct Case {
        const char* file;
        const char* password;
        int code;
    };
    // An empty password and a wrong one must both be reported as an invalid password, not as
    // damage that would start a repair. The third case has a good password but no file.
    for (const Case c : {Case{"S.db", "", jet::InvalidPassword}, Case{"S.db", "mal", jet::InvalidPassword},
                         Case{"Falta.db", "qzk", jet::FileNotFound}}) {
        SCOPED_TRACE(c.file + std::string("/") + c.password);
        boxes.clear();
        // out starts each round open on another database, so the checks below can tell a variable
        // left alone from one that was closed or replaced by the failed attempt.
        Database out = Database::open(dir / "Otra.db");
        EXPECT_FALSE(archivo.RepairAndOpen(dir / c.file, out, c.password));
        EXPECT_TRUE(out.isOpen());
        EXPECT_EQ(out.path().filename(), "Otra.db");
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const auto& box = boxes.boxes()[0];
        EXPECT_EQ(box.title, "Error");
        EXPECT_EQ(box.icon, Icon::Critical);
        // The text is checked at both ends only: the fixed sentence with the error number, and the
        // network advice. What the engine says in between is left free.
        const std::string head = "Database no puede ser Abierta.\r\n" + std::to_string(c.code) + ": ";
        EXPECT_EQ(box.text.substr(0, head.size()), head);
        EXPECT_EQ(box.text.substr(box.text.size() - NetworkLines.size()), NetworkLines);
    }
    // SQLite can create a file that it is asked to open, so the failed attempt is checked for
    // leaving none behind.
    EXPECT_FALSE(fs::exists(dir / "Falta.db"));
}

// The damage is confined to the root page of vorlan_gate. The pages of Datos stay whole, which is
// why all 50 rows can be expected back after the repair.
TEST_F(ArchivodbTest, DamagedFileIsRepairedKeepingTheDamagedCopy) {
    std::int64_t gatePage = 0;
    {
        auto db = Database::create(dir / "D.db", "qzk");
        db.createTable(TableDef{"Datos", {field("Codigo", FieldType::Text, 5)}, {}});
        for (int i = 0; i < 50; ++i) db.execute("INSERT INTO Datos (Codigo) VALUES (?1)", {Value(std::to_string(i))});
        // The root page number has to be read while the file is still sound.
        gatePage = db.scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'vorlan_gate'")->toInt();
    }
    overwritePage(dir / "D.db", gatePage);
    // Taken after the damage: the copy that the repair keeps must equal the broken file, not the
    // good one.
    const std::string damaged = readAll(dir / "D.db");

    Database out;
    ASSERT_TRUE(archivo.RepairAndOpen(dir / "D.db", out, "qzk"));
    // The attempt is announced with one box, and a repair that succeeds adds no second one.
    ASSERT_EQ(boxes.texts(), std::vector<std::string>{"Database Dañada Intento de recuperarla..."});
    EXPECT_EQ(boxes.boxes()[0].title, "Error");
    EXPECT_EQ(out.scalar("SELECT COUNT(*) FROM Datos")->toInt(), 50);
    EXPECT_EQ(out.integrityCheck(), "ok");
    // The repaired data takes over the original name, the damaged bytes stay beside it under
    // ".dañada", and the working file ".reparada" must be gone.
    EXPECT_EQ(readAll(dir / "D.db.dañada"), damaged);
    EXPECT_FALSE(fs::exists(dir / "D.db.reparada"));
}

TEST_F(ArchivodbTest, DamageThatCannotBeRepairedLeavesTheFileAndReportsTwice) {
    {
        auto db = Database::create(dir / "D.db");
        db.createTable(TableDef{"Datos", {field("Codigo", FieldType::Text, 5)}, {}});
    }
    // The header survives, so the file still counts as a database and a repair is tried, but the
    // root of the schema is lost and with it the way to the tables. Compare the next test, where
    // not even the header is there.
    overwritePage(dir / "D.db", 1);
    const std::string before = readAll(dir / "D.db");
    Database out;
    EXPECT_FALSE(archivo.RepairAndOpen(dir / "D.db", out));
    EXPECT_FALSE(out.isOpen());
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Database Dañada Intento de recuperarla...");
    // The error number right after the fixed sentence is the part that callers and users can rely
    // on; rfind with position 0 tests for a prefix.
    EXPECT_EQ(boxes.boxes()[1].text.rfind("Database no puede ser Abierta.\r\n3049: ", 0), 0u);
    // A repair that fails must not have touched the original, so it is compared byte by byte.
    EXPECT_EQ(readAll(dir / "D.db"), before);
    EXPECT_FALSE(fs::exists(dir / "D.db.reparada"));
}

TEST_F(ArchivodbTest, UnrecognisedFileWhoseCompactionFailsStaysUnchanged) {
    // Two pages' worth of 'x' hold no SQLite header, so this is reported with another number,
    // 3343, than the damaged database of the test before, 3049.
    const std::string junk(8192, 'x');
    std::ofstream(dir / "U.db", std::ios::binary) << junk;
    // The compaction writes to the file name with an "N" in front. A leftover under that name must
    // neither stop the run nor survive it, even though the compaction fails.
    std::ofstream(dir / "NU.db", std::ios::binary) << "leftover";
    Database out;
    EXPECT_FALSE(archivo.RepairAndOpen(dir / "U.db", out, "qzk"));
    ASSERT_EQ(boxes.boxes().size(), 2u);   // the compaction's engine text, then the failure
    EXPECT_EQ(boxes.boxes()[0].title, "Error");
    EXPECT_EQ(boxes.boxes()[1].text.rfind("Database no puede ser Abierta.\r\n3343: ", 0), 0u);
    EXPECT_EQ(readAll(dir / "U.db"), junk);
    EXPECT_FALSE(fs::exists(dir / "NU.db"));
}

// Counters start at 1, so the DELETE leaves the rows with IdReg 1 to 10. The pages of the other
// 490 stay in the file as free space, and this is what makes the size comparison below meaningful.
TEST_F(ArchivodbTest, CompactionReplacesTheFileOnlyWhenComplete) {
    {
        auto db = Database::create(dir / "C.db");
        db.createTable(TableDef{"Datos", {counter("IdReg"), field("Codigo", FieldType::Text, 5)},
                                {index("Codigo", {{"Codigo", false}})}});
        // One commit for the 500 inserts instead of one for each keeps the preparation fast.
        auto tx = db.transaction();
        for (int i = 0; i < 500; ++i) db.execute("INSERT INTO Datos (Codigo) VALUES (?1)", {Value(std::to_string(i))});
        tx.commit();
        db.execute("DELETE FROM Datos WHERE IdReg > 10");
    }
    // Planted so that the compaction has to get rid of it before building its own copy under the
    // same name.
    std::ofstream(dir / "NC.db", std::ios::binary) << "leftover of an earlier run";
    const auto before = fs::file_size(dir / "C.db");
    ASSERT_TRUE(ArchivodbTestAccess::compact(archivo, dir / "C.db"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_FALSE(fs::exists(dir / "NC.db"));
    EXPECT_LT(fs::file_size(dir / "C.db"), before);
    // The replaced file must still be a full database: rows and index definitions are read back,
    // not just its size.
    auto db = Database::open(dir / "C.db");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Datos")->toInt(), 10);
    EXPECT_EQ(db.tableDef("Datos").indexes.size(), 1u);

    // Another workstation inside the file: nothing is replaced, silently.
    auto tx = db.transaction();
    // The uncommitted row keeps the file in use by this connection. Had the compaction swapped the
    // file now, the open transaction would be left working on a file that is no longer the one in
    // the folder.
    db.execute("INSERT INTO Datos (Codigo) VALUES ('x')");
    const std::string locked = readAll(dir / "C.db");
    EXPECT_FALSE(ArchivodbTestAccess::compact(archivo, dir / "C.db"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(readAll(dir / "C.db"), locked);
    EXPECT_FALSE(fs::exists(dir / "NC.db"));
}

// ---------------------------------------------------------------- messages and text helpers

TEST_F(ArchivodbTest, MessageMembers) {
    EXPECT_FALSE(archivo.ShowMsgQuestion("¿Seguro?"));   // Enter answers the default, No
    // Queued for the next question only; the one above ran without an answer and so got No.
    boxes.answer(Answer::Yes);
    EXPECT_TRUE(archivo.ShowMsgQuestion("¿Seguro?"));
    // q points into the recorded list, so its checks must come before the clear() below. Index 0
    // is the first, unanswered question.
    const auto& q = boxes.boxes()[0];
    EXPECT_EQ(q.title, "Pregunta");
    EXPECT_EQ(q.icon, Icon::Question);
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    EXPECT_EQ(q.defaultButton, Answer::No);

    boxes.clear();
    // The result is false although the box was shown properly, so the value says nothing about the
    // display.
    EXPECT_FALSE(archivo.ShowMsgError("Falla"));
    // The number picks a name from a list with the valid positions 0 to 18: 7 gives "Saldos", and
    // 18 is accepted but has an empty name. 19 and -1 throw before a box appears, so only three
    // texts are recorded.
    archivo.ShowErrorFile(7);
    archivo.ShowErrorFile(18);
    EXPECT_THROW(archivo.ShowErrorFile(19), std::out_of_range);
    EXPECT_THROW(archivo.ShowErrorFile(-1), std::out_of_range);
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Falla", "Problemas en Saldos", "Problemas en "}));
    for (const auto& b : boxes.boxes()) {
        EXPECT_EQ(b.title, "Error");
        EXPECT_EQ(b.icon, Icon::Critical);
        EXPECT_EQ(b.buttons, Buttons::Ok);
    }
}

TEST_F(ArchivodbTest, FileEmptyLooksAtTheRecordsetFirst) {
    auto db = Database::create(dir / "F.db");
    db.createTable(TableDef{"T", {field("Codigo", FieldType::Text, 5)}, {}});
    vorlan::common::Recordset rs;
    // The recordset is not open yet, and that is noticed before anything else: position 0 is
    // valid, so the error can only come from the recordset.
    EXPECT_THROW(archivo.FileEmpty(rs, 0), DbError);
    rs.open(db, "SELECT * FROM T");
    // With an open and empty recordset the position is needed to name the file in the message, so
    // 19 is now out of range.
    EXPECT_THROW(archivo.FileEmpty(rs, 19), std::out_of_range);
    EXPECT_TRUE(archivo.FileEmpty(rs, 15));
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"Archivo de Plan de Cuentas vacio."});

    db.execute("INSERT INTO T (Codigo) VALUES ('a')");
    // Opened again so that the new row is part of the set.
    rs.open(db, "SELECT * FROM T");
    boxes.clear();
    // With rows present there is nothing to report and the position is not looked at, which is why
    // even 99 passes without an exception.
    EXPECT_FALSE(archivo.FileEmpty(rs, 99));
    EXPECT_TRUE(boxes.boxes().empty());

    // A set with rows that was read to its end is at its end but not before its start: not empty.
    EXPECT_FALSE(rs.moveNext());
    ASSERT_TRUE(rs.eof());
    EXPECT_FALSE(archivo.FileEmpty(rs, 15));
    EXPECT_TRUE(boxes.boxes().empty());
}

// PadLeft trims first and counts characters, not bytes: " 12 " becomes "12" and needs no filling
// for width 2, and "ñ", two bytes in UTF-8, gets two asterisks for width 3. Text longer than the
// width is refused instead of cut. Replicate repeats just the first character of its text, so "ab"
// three times gives "aaa"; a count of 0 is valid, while a negative count or an empty text is not.
TEST_F(ArchivodbTest, PadLeftAndReplicate) {
    EXPECT_EQ(archivo.PadLeft("7", 2, "0"), "07");
    EXPECT_EQ(archivo.PadLeft(" 12 ", 2, "0"), "12");
    EXPECT_EQ(archivo.PadLeft("", 3, "0"), "000");
    EXPECT_EQ(archivo.PadLeft("ñ", 3, "*"), "**ñ");
    EXPECT_THROW(archivo.PadLeft("123", 2, "0"), std::invalid_argument);
    EXPECT_EQ(archivo.Replicate(3, "ab"), "aaa");
    EXPECT_EQ(archivo.Replicate(2, "ñx"), "ññ");
    EXPECT_EQ(archivo.Replicate(0, "x"), "");
    EXPECT_THROW(archivo.Replicate(-1, "x"), std::invalid_argument);
    EXPECT_THROW(archivo.Replicate(2, ""), std::invalid_argument);
}

// ---------------------------------------------------------------- small database tools

TEST_F(ArchivodbTest, DaoExecuteReturn) {
    auto db = Database::create(dir / "Q.db");
    db.createTable(TableDef{"T", {field("Codigo", FieldType::Text, 5), field("Monto", FieldType::Currency, 8)}, {}});
    // SUM over no rows still returns one row, holding NULL, and NULL is replaced by the given
    // default.
    EXPECT_EQ(archivo.DAOExecuteReturn(db, "SELECT SUM(Monto) FROM T", Value(0)), Value(0));
    // No row and no default gives a missing value, which is a different state from the empty one
    // that a failure returns further down.
    EXPECT_TRUE(archivo.DAOExecuteReturn(db, "SELECT Codigo FROM T").isMissing());
    db.execute("INSERT INTO T (Codigo, Monto) VALUES ('b', ?1), ('a', NULL)", {Value(Currency::fromUnits(5))});
    // Only the first row counts, so the order in the SQL decides: 'b' was inserted first and has
    // the lower rowid.
    EXPECT_EQ(archivo.DAOExecuteReturn(db, "SELECT Codigo FROM T ORDER BY rowid", Value("")), Value("b"));
    // The row exists but its Monto is NULL, so the default comes back here as well, not only when
    // no row is found.
    EXPECT_EQ(archivo.DAOExecuteReturn(db, "SELECT Monto FROM T WHERE Codigo = ?1", Value(-1), {Value("a")}), Value(-1));
    EXPECT_EQ(archivo.DAOExecuteReturn(db, "SELECT SUM(Monto) FROM T"), Value(50000));   // ten-thousandths
    EXPECT_TRUE(boxes.boxes().empty());

    // An SQL error is not answered with the default 0. The caller gets an empty value and a box,
    // so a table that is absent cannot pass for a count of zero.
    const Value missing = archivo.DAOExecuteReturn(db, "SELECT COUNT(*) FROM NoExiste", Value(0));
    EXPECT_TRUE(missing.isEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "Error");
    EXPECT_NE(boxes.boxes()[0].text.find("NoExiste"), std::string::npos);
}

TEST_F(ArchivodbTest, TableNamesAndTheNameList) {
    auto db = Database::create(dir / "L.db");
    for (const char* name : {"Tr012024", "Pl2024", "xCtbEmp"}) db.createTable(TableDef{name, {field("A", FieldType::Long)}, {}});
    // This asks the database itself and ignores case. The list functions below work on a copy of
    // the names instead, which holds nothing until LoadDbFiles fills it.
    EXPECT_TRUE(archivo.IsTableName(db, "TR012024"));
    EXPECT_TRUE(archivo.IsTableName(db, "pl2024"));
    EXPECT_FALSE(archivo.IsTableName(db, "Pl2025"));

    EXPECT_EQ(archivo.BuscaenArray("PL2024"), 0);
    archivo.LoadDbFiles(db);
    // Positions count from 1 in name order, not in order of creation, so Pl2024 is 1 although it
    // was created second; 0 means not found.
    EXPECT_EQ(archivo.BuscaenArray("pl2024"), 1);
    EXPECT_EQ(archivo.BuscaenArray("tr012024"), 2);
    EXPECT_EQ(archivo.BuscaenArray("XCTBEMP"), 3);
    EXPECT_TRUE(archivo.IsTableNameArrayDb("xctbemp"));
    EXPECT_FALSE(archivo.IsTableNameArrayDb("Ca"));
    archivo.DowndbFiles();
    EXPECT_FALSE(archivo.IsTableNameArrayDb("Pl2024"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ArchivodbTest, FileTempNamesAreFreeAndNeverRepeated) {
    auto db = Database::create(dir / "W.db");
    {
        auto tx = db.transaction();
        // Taking Z0 to Z999 beforehand forces the name generator to look at the tables that exist.
        for (int i = 0; i < 1000; ++i) db.createTable(TableDef{"Z" + std::to_string(i), {field("A", FieldType::Long)}, {}});
        tx.commit();
    }
    // The full match allows Z0 to Z99999 without leading zeros, so two spellings can never stand
    // for the same number.
    const std::regex form("Z(0|[1-9][0-9]{0,4})");
    std::set<std::string> seen;
    for (int i = 0; i < 1500; ++i) {
        // No table is created from the name, so the database cannot tell that it was handed out.
        // The 1500 names stay different only if the names given are kept track of elsewhere.
        const std::string name = archivo.FileTemp(db);
        EXPECT_TRUE(std::regex_match(name, form)) << name;
        EXPECT_GE(std::stoi(name.substr(1)), 1000) << name;   // Z0..Z999 exist
        EXPECT_TRUE(seen.insert(name).second) << name;          // none created, yet none repeated
    }
    // A second object must stay clear of the names the first one gave, so whatever keeps them
    // apart has to be shared between objects.
    Archivodb other;
    for (int i = 0; i < 300; ++i) EXPECT_TRUE(seen.insert(other.FileTemp(db)).second);
}

TEST_F(ArchivodbTest, DelayEndsAfterItsTime) {
    using clock = std::chrono::steady_clock;
    // The argument is in seconds; zero and negative values return at once. A steady clock is used
    // because a change of the system time would upset the measurement.
    auto t0 = clock::now();
    archivo.Delay(0);
    archivo.Delay(-3);
    EXPECT_LT(clock::now() - t0, std::chrono::milliseconds(100));
    t0 = clock::now();
    archivo.Delay(1);
    const auto waited = clock::now() - t0;
    EXPECT_GE(waited, std::chrono::seconds(1));
    // The upper limit leaves half a second for a busy machine while still noticing a wait of two
    // seconds.
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
}

TEST_F(ArchivodbTest, FileReadyAndRowCountThroughASecondConnection) {
    {
        auto db = Database::create(dir / "Wrk.db");
        db.createTable(TableDef{"Z15", {field("A", FieldType::Long)}, {}});
        db.execute("INSERT INTO Z15 (A) VALUES (1), (2)");
    }
    vorlan::common::ConexionADO cn(dir / "Wrk.db");
    EXPECT_TRUE(archivo.FileReadyADO("Z15", cn));
    EXPECT_TRUE(cn.isOpen());

    // Zero expected rows is answered with true before the file is opened; otherwise the file that
    // does not exist would raise an error, as it does below with one expected row.
    EXPECT_TRUE(archivo.IsFileODBCOK((dir / "NoExiste.db").string(), "2", "Z15", 0));
    // The second argument says how to read the third: with "2" it is a table name whose rows are
    // counted, with "1" it is a query.
    EXPECT_TRUE(archivo.IsFileODBCOK((dir / "Wrk.db").string(), "2", "Z15", 2));
    EXPECT_TRUE(archivo.IsFileODBCOK((dir / "Wrk.db").string(), "1", "SELECT A FROM Z15 WHERE A > 1", 1));
    // None of the answers so far needed a second look, so no wait may have been recorded.
    EXPECT_TRUE(waits.empty());
    // A file that cannot be opened is an exception straight away, not a reason for waiting and
    // asking.
    EXPECT_THROW(archivo.IsFileODBCOK((dir / "NoExiste.db").string(), "2", "Z15", 1), DbError);

    // A table that stays short: four counts and three waits, then the question; Yes starts again.
    boxes.answer(Answer::Yes);
    boxes.answer(Answer::No);
    EXPECT_FALSE(archivo.IsFileODBCOK((dir / "Wrk.db").string(), "2", "Z15", 3));
    EXPECT_EQ(waits, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "No se Reaccesa al archivo File Printer\n ¿Desea reintentar?");
    EXPECT_EQ(boxes.boxes()[0].title, "Pregunta");
}

// ---------------------------------------------------------------- structure copy

class StructureCopyTest : public ArchivodbTest {
protected:
    // The models are built so that each rule of the copy shows: sizes that differ from what the
    // account length of 7 gives, defaults that one variant keeps and another drops, and key fields
    // that are not counters in the source.
    StructureCopyTest() : model(Database::create(dir / "Sistema.db")), target(Database::create(dir / "Empresa.db")) {
        TableDef t{"xCtbModelo", {}, {}};
        // Registro carries a default of 0 and IdReg none, and neither is a counter here, so a
        // counter in the target is the work of the copy.
        t.fields = {field("Registro", FieldType::Long, 4, "0"),
                    field("IdReg", FieldType::Long, 4),
                    field("Cuenta", FieldType::Text, 20, "''"),
                    field("Centro_de_Costo", FieldType::Text, 20),
                    field("Banco", FieldType::Text, 20),
                    field("Busqueda", FieldType::Text, 50),
                    field("BusquedaDoc", FieldType::Text, 80),
                    field("Nombre", FieldType::Text, 40),
                    field("Fecha", FieldType::Date, 8, "'2000-01-01'"),
                    field("Activo", FieldType::Boolean, 1, "1"),
                    field("Cantidad", FieldType::Integer, 2, "5")};
        // These three cover what an index copy can lose: a descending field beside an ascending
        // one, the unique flag and the primary flag.
        t.indexes = {index("Cuenta", {{"Cuenta", false}}), index("Busqueda", {{"Busqueda", true}, {"Nombre", false}}, true),
                     index("Registro", {{"Registro", false}}, true, true)};
        model.createTable(t);
        // Lower-case names, to see which rules compare names exactly and which ignore case.
        model.createTable(TableDef{"xCtbMinus", {field("idreg", FieldType::Long, 4), field("cuenta", FieldType::Text, 20)}, {}});
        // An IdReg of type Integer instead of Long: the name alone must not make it a counter.
        model.createTable(TableDef{"xCtbEntero", {field("IdReg", FieldType::Integer, 2, "3")}, {}});
    }

    Database model;
    Database target;
};

TEST_F(StructureCopyTest, AccountingVariantSizesCountersDefaultsAndIndexes) {
    // Success is -1 here, while the two other variants return a bool, so a plain truth test on the
    // number would not state the contract. The fifth argument asks for the indexes, and the last
    // is the account length.
    ASSERT_EQ(archivo.CopyStructCTB(model, target, "xCtbModelo", "Pl2024", true, 7), -1);
    const TableDef t = target.tableDef("Pl2024");
    ASSERT_EQ(t.fields.size(), 11u);
    struct Expect {
        const char* name;
        int size;
    };
    // With length 7, Cuenta, Centro_de_Costo and Banco shrink from 20 to 7. Busqueda goes from 50
    // to 25, which fits 2 × 7 + 11; the same sum gives 255 for length 122, as checked in a later
    // test. Nombre is not tied to the account length and keeps 40.
    for (const Expect e : {Expect{"Cuenta", 7}, Expect{"Centro_de_Costo", 7}, Expect{"Banco", 7}, Expect{"Busqueda", 25},
                           Expect{"BusquedaDoc", 60}, Expect{"Nombre", 40}})
        EXPECT_EQ(fieldOf(t, e.name)->size, e.size) << e.name;
    EXPECT_TRUE(fieldOf(t, "Registro")->counter);
    EXPECT_TRUE(fieldOf(t, "IdReg")->counter);
    // The date default of the model, 2000-01-01, is replaced by a fixed one, whereas the defaults
    // of Activo and Cantidad are taken over as they are.
    EXPECT_EQ(fieldOf(t, "Fecha")->defaultValue.value_or(""), "'1980-01-01'");
    EXPECT_EQ(fieldOf(t, "Activo")->defaultValue.value_or(""), "1");
    EXPECT_EQ(fieldOf(t, "Cantidad")->defaultValue.value_or(""), "5");
    ASSERT_EQ(t.indexes.size(), 3u);
    EXPECT_EQ(t.indexes[1].name, "Busqueda");
    EXPECT_TRUE(t.indexes[1].unique);
    EXPECT_TRUE(t.indexes[1].fields[0].descending);
    EXPECT_EQ(t.indexes[1].fields[1].name, "Nombre");
    EXPECT_TRUE(t.indexes[2].primary);
    EXPECT_TRUE(boxes.boxes().empty());

    // Rows number themselves and take the defaults.
    target.execute("INSERT INTO Pl2024 (Cuenta, Busqueda) VALUES ('1011101', 'a'), ('1011102', 'b')");
    // Registro and IdReg both count, although a SQLite table has only one row key, so both are
    // read back from rows that were inserted without them.
    EXPECT_EQ(column(target, "SELECT Registro || '/' || IdReg || '/' || Fecha || '/' || Cantidad FROM Pl2024"),
              (std::vector<std::string>{"1/1/1980-01-01/5", "2/2/1980-01-01/5"}));
}

TEST_F(StructureCopyTest, PlainAndSpecialVariants) {
    // The plain variant turns only IdReg into a counter and fits only Cuenta to the account
    // length: Banco and Busqueda keep 20 and 50. It also drops the default of Activo, yet sets the
    // same fixed date as the accounting variant.
    ASSERT_TRUE(archivo.CopyStruct(model, target, "xCtbModelo", "Z1", true, 7));
    const TableDef plain = target.tableDef("Z1");
    EXPECT_FALSE(fieldOf(plain, "Registro")->counter);
    EXPECT_EQ(fieldOf(plain, "Registro")->defaultValue.value_or(""), "0");
    EXPECT_TRUE(fieldOf(plain, "IdReg")->counter);
    EXPECT_EQ(fieldOf(plain, "Cuenta")->size, 7);
    EXPECT_EQ(fieldOf(plain, "Banco")->size, 20);
    EXPECT_EQ(fieldOf(plain, "Busqueda")->size, 50);
    EXPECT_FALSE(fieldOf(plain, "Activo")->defaultValue);
    EXPECT_FALSE(fieldOf(plain, "Nombre")->defaultValue);
    EXPECT_EQ(fieldOf(plain, "Fecha")->defaultValue.value_or(""), "'1980-01-01'");

    // The special variant makes Registro a counter too and gives the text field Nombre a default
    // of '', which is why the check uses "none" to tell an empty literal from no default. With
    // false as the fifth argument no index is made.
    ASSERT_TRUE(archivo.CopyStructEspecial(model, target, "xCtbModelo", "Z2", false, 7));
    const TableDef special = target.tableDef("Z2");
    EXPECT_TRUE(fieldOf(special, "Registro")->counter);
    EXPECT_EQ(fieldOf(special, "Nombre")->defaultValue.value_or("none"), "''");
    EXPECT_FALSE(fieldOf(special, "Activo")->defaultValue);
    EXPECT_TRUE(special.indexes.empty());

    // Counter names are exact: idreg stays a number; an Integer IdReg is outside the numeric group.
    ASSERT_TRUE(archivo.CopyStruct(model, target, "xCtbMinus", "Z3", true, 7));
    EXPECT_FALSE(fieldOf(target.tableDef("Z3"), "idreg")->counter);
    // Unlike the counter rule, the size rule ignores case, so cuenta is fitted to 7.
    EXPECT_EQ(fieldOf(target.tableDef("Z3"), "cuenta")->size, 7);
    ASSERT_TRUE(archivo.CopyStruct(model, target, "xCtbEntero", "Z4", true, 7));
    ASSERT_EQ(archivo.CopyStructCTB(model, target, "xCtbEntero", "Z5", true, 7), -1);
    EXPECT_FALSE(fieldOf(target.tableDef("Z4"), "IdReg")->counter);
    // The same Integer field loses its default of 3 in the plain copy and keeps it in the
    // accounting copy checked two lines below.
    EXPECT_FALSE(fieldOf(target.tableDef("Z4"), "IdReg")->defaultValue);
    EXPECT_FALSE(fieldOf(target.tableDef("Z5"), "IdReg")->counter);
    EXPECT_EQ(fieldOf(target.tableDef("Z5"), "IdReg")->defaultValue.value_or(""), "3");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(StructureCopyTest, ExistingTargetsAndFailures) {
    target.createTable(TableDef{"TR022024", {field("Solo", FieldType::Long)}, {}});
    // The table exists in other letter case. That counts as done, and the single field Solo proves
    // that it was not rebuilt.
    EXPECT_EQ(archivo.CopyStructCTB(model, target, "xCtbModelo", "Tr022024", true, 7), -1);
    EXPECT_EQ(target.tableDef("Tr022024").fields.size(), 1u);
    EXPECT_TRUE(boxes.boxes().empty());

    // A list loaded from another database does not decide; one from the target does not go stale.
    archivo.LoadDbFiles(model);
    // Makes the name exist in the model only. The list loaded from the model then holds it, so a
    // copy that trusted the list would wrongly skip the target.
    model.createTable(TableDef{"Tr032024", {field("A", FieldType::Long)}, {}});
    archivo.LoadDbFiles(model);
    EXPECT_EQ(archivo.CopyStructCTB(model, target, "xCtbModelo", "Tr032024", true, 7), -1);
    EXPECT_EQ(target.tableDef("Tr032024").fields.size(), 11u);
    // Now the list belongs to the target but was loaded before Tr042024 existed. The first copy
    // creates the table and the second must find it there; creating it twice would give an error
    // box.
    archivo.LoadDbFiles(target);
    EXPECT_EQ(archivo.CopyStructCTB(model, target, "xCtbModelo", "Tr042024", true, 7), -1);
    EXPECT_EQ(archivo.CopyStructCTB(model, target, "xCtbModelo", "Tr042024", true, 7), -1);
    archivo.DowndbFiles();
    EXPECT_TRUE(boxes.boxes().empty());

    struct Failure {
        int variant;   // 0 plain, 1 accounting, 2 special
        const char* from;
        const char* to;
        int length;
        const char* message;
    };
    // Length 123 is refused before anything else is looked at: xCtbEntero has no Busqueda field,
    // and Tr022024 exists and would otherwise count as done. By the sum above 123 would give 257,
    // over the limit of 255. The plain variant stops at 256, where Cuenta itself would be too
    // long. The other cases are a negative length, a model table that does not exist and a name
    // with a quote in it.
    for (const Failure f : {Failure{1, "xCtbEntero", "Z10", 123, "Error en CopyStructCTB"},
                            Failure{1, "xCtbModelo", "Tr022024", 123, "Error en CopyStructCTB"},
                            Failure{0, "xCtbModelo", "Z11", 256, "Error en CopyStruct"},
                            Failure{2, "xCtbModelo", "Z12", -1, "Error en CopyStruct"},
                            Failure{0, "xCtbNoExiste", "Z13", 7, "Error en CopyStruct"},
                            Failure{1, "xCtbModelo", "Mal\"Nombre", 7, "Error en CopyStructCTB"}}) {
        SCOPED_TRACE(std::string(f.to) + " " + std::to_string(f.length));
        boxes.clear();
        // Brings the three result types to one bool, with -1 as the success value of the
        // accounting variant.
        const bool ok = f.variant == 0   ? archivo.CopyStruct(model, target, f.from, f.to, true, f.length)
                        : f.variant == 1 ? archivo.CopyStructCTB(model, target, f.from, f.to, true, f.length) == -1
                                         : archivo.CopyStructEspecial(model, target, f.from, f.to, true, f.length);
        EXPECT_FALSE(ok);
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{f.message});
        EXPECT_EQ(boxes.boxes()[0].title, "Error");
    }
    // 122 is the longest length that the accounting variant takes, since Busqueda then reaches
    // exactly 255.
    EXPECT_EQ(archivo.CopyStructCTB(model, target, "xCtbModelo", "Z14", true, 122), -1);
    EXPECT_EQ(fieldOf(target.tableDef("Z14"), "Busqueda")->size, 255);
    EXPECT_EQ(target.tableDef("TR022024").fields.size(), 1u);
}

TEST_F(StructureCopyTest, MonthTablesUpToTheProcessingPeriod) {
    target.createTable(TableDef{"Tr022024", {field("Solo", FieldType::Long)}, {}});
    // Month 03 asks for the tables of months 01 to 03. Tr022024 is already there and stays as it
    // is, with its one field, while its neighbours are created.
    EXPECT_TRUE(archivo.IsFileCompletedCTB("Tr", "xCtbModelo", "03", "2024", 7, model, target));
    EXPECT_TRUE(target.hasTable("Tr012024"));
    EXPECT_EQ(target.tableDef("Tr022024").fields.size(), 1u);
    EXPECT_EQ(target.tableDef("Tr032024").indexes.size(), 3u);
    EXPECT_FALSE(target.hasTable("Tr042024"));
    EXPECT_TRUE(boxes.boxes().empty());

    // The model does not exist, so both months fail with two boxes each. Four boxes show that the
    // loop goes on after the first failure instead of stopping.
    EXPECT_FALSE(archivo.IsFileCompletedCTB("MTr", "xCtbFalta", "02", "2024", 7, model, target));
    EXPECT_EQ(boxes.texts(), (std::vector<std::string>{"Error en CopyStructCTB", "Error en IsFileCompletedCTB",
                                                       "Error en CopyStructCTB", "Error en IsFileCompletedCTB"}));
    boxes.clear();
    // A month that is not a number is no error: the answer is true, without a box.
    EXPECT_TRUE(archivo.IsFileCompletedCTB("Tr", "xCtbModelo", "x", "2024", 7, model, target));
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---------------------------------------------------------------- indexes from the model

// The index names of a table with their fields, "!" for a unique one.
std::map<std::string, std::string> indexesOf(Database& db, const std::string& table) {
    // Being a map, the result does not depend on the order in which the indexes were made, so an
    // index that was dropped and made again compares equal. A descending field gets a "-", as in
    // "Chain-,".
    std::map<std::string, std::string> out;
    for (const auto& ix : db.tableDef(table).indexes) {
        std::string fields = ix.unique ? "!" : "";
        for (const auto& f : ix.fields) fields += f.name + (f.descending ? "-" : "") + ",";
        out[ix.name] = fields;
    }
    return out;
}

TEST_F(StructureCopyTest, JournalIndexesComeBackFromTheModelAroundTheRowKey) {
    Database sistema = Database::open(VORLAN_SYSTEM_DB);
    ASSERT_EQ(archivo.CopyStructCTB(sistema, target, "xCtbTra", "Tr032024", true, 7), -1);
    const auto wanted = indexesOf(target, "Tr032024");
    ASSERT_EQ(wanted.size(), 7u);
    EXPECT_EQ(wanted.at("TIPOCTAAUXTDSNRO"), "Tipo,Cuenta,Auxiliar,Tipo_Documento,Serie_Documento,Numero_Documento,Numero,");
    // Rows are put in before the indexes are disturbed, so the rebuild has to work on a table with
    // data and keep its numbering.
    target.execute("INSERT INTO Tr032024 (Tipo, Numero, Cuenta) VALUES ('005', '000001', '1041101'), "
                   "('005', '000001', '4011101')");
    // What an older re-indexing left: an index missing, one with other fields,
    // one in the other order, a unique index on the row key; and an index of its own that the model does not name.
    const TableDef t = target.tableDef("Tr032024");
    for (const auto& ix : t.indexes)
        if (ix.name == "TIPOCTAAUXTDSNRO" || ix.name == "Orden" || ix.name == "Chain") target.dropIndex("Tr032024", ix);
    target.createIndex("Tr032024", index("Orden", {{"TipoNumero", false}}));
    target.createIndex("Tr032024", index("Chain", {{"Chain", true}}));
    target.createIndex("Tr032024", index("Registro", {{"Registro", false}}, true));
    target.createIndex("Tr032024", index("Propio", {{"Detalle", false}}));

    // The result counts the indexes that were made: TIPOCTAAUXTDSNRO was missing, Orden had
    // another field and Chain the other order. Removing the unique index on Registro is not
    // counted, nor is leaving Propio alone.
    EXPECT_EQ(vorlan::plugins::RecrearIndices(sistema, "xCtbTra", target, "Tr032024"), 3);
    auto now = indexesOf(target, "Tr032024");
    EXPECT_EQ(now.at("Propio"), "Detalle,");
    // Taken out because the model does not know it; what remains must equal the first state
    // exactly.
    now.erase("Propio");
    EXPECT_EQ(now, wanted);   // the row key has no index of its own, unique or not
    EXPECT_TRUE(fieldOf(target.tableDef("Tr032024"), "Registro")->counter);
    target.execute("INSERT INTO Tr032024 (Tipo, Numero) VALUES ('005', '000002')");
    // The new row gets 3, so the row key went on counting after its extra index was removed.
    EXPECT_EQ(column(target, "SELECT Registro FROM Tr032024 ORDER BY Registro"),
              (std::vector<std::string>{"1", "2", "3"}));

    // Indexes that stand as the model has them are left alone.
    EXPECT_EQ(vorlan::plugins::RecrearIndices(sistema, "xCtbTra", target, "Tr032024"), 0);
}

TEST_F(StructureCopyTest, IndexesThatTheRowsRefuseChangeNothing) {
    ASSERT_EQ(archivo.CopyStructCTB(model, target, "xCtbModelo", "Pl2024", true, 7), -1);
    const TableDef t = target.tableDef("Pl2024");
    for (const auto& ix : t.indexes)
        if (ix.name == "Busqueda" || ix.name == "Cuenta") target.dropIndex("Pl2024", ix);
    // Both rows have the same Busqueda and Nombre, the two fields of the unique index, so it
    // cannot be built on them.
    target.execute("INSERT INTO Pl2024 (Cuenta, Busqueda, Nombre) VALUES ('1', 'a', 'x'), ('2', 'a', 'x')");
    const auto before = indexesOf(target, "Pl2024");
    // Cuenta would be made first; the unique Busqueda fails on the rows and takes it back.
    EXPECT_THROW(vorlan::plugins::RecrearIndices(model, "xCtbModelo", target, "Pl2024"), DbError);
    EXPECT_EQ(indexesOf(target, "Pl2024"), before);
    // A table that does not exist, and a name that carries more than a name, must raise an error
    // before any index changes.
    EXPECT_THROW(vorlan::plugins::RecrearIndices(model, "xCtbModelo", target, "NoEsta"), DbError);
    EXPECT_THROW(vorlan::plugins::RecrearIndices(model, "xCtbModelo", target, "Pl2024]; DROP"), DbError);
    EXPECT_EQ(indexesOf(target, "Pl2024"), before);
}

// ---------------------------------------------------------------- row copy

class RowCopyTest : public ArchivodbTest {
protected:
    // The unique index on Cuenta lets a test provoke a failure halfway through a copy, and the
    // counter shows how the target numbers the rows it receives.
    static TableDef accounts(const std::string& name) {
        return TableDef{name,
                        {counter("IdReg"), field("Cuenta", FieldType::Text, 7), field("Nombre", FieldType::Text, 40),
                         field("Monto", FieldType::Currency, 8, "0")},
                        {index("Cuenta", {{"Cuenta", false}}, true)}};
    }
    static void fill(Database& db, const std::string& table) {
        auto tx = db.transaction();
        // Inserted out of order on purpose: the account order 10, 20, 30, 40 matches neither the
        // insert order nor the row numbers, so each ordering of a copy gives a result of its own.
        // IdReg 1 is account 20, and its amount 20.25 is stored as 202500.
        for (const char* c : {"20", "10", "40", "30"})
            db.execute("INSERT INTO " + quoteName(table) + " (Cuenta, Nombre, Monto) VALUES (?1, ?2, ?3)",
                       {Value(c), Value(std::string("Cuenta ") + c), Value(Currency::parse(std::string(c) + ".25").value())});
        tx.commit();
    }
    static std::vector<std::string> rows(Database& db, const std::string& table) {
        return column(db, "SELECT IdReg || ':' || Cuenta || ':' || Nombre || ':' || Monto FROM " + quoteName(table) +
                              " ORDER BY IdReg");
    }
};

TEST_F(RowCopyTest, CopyRenumbersInTheGivenOrderWithinOneFile) {
    auto db = Database::create(dir / "E.db");
    db.createTable(accounts("Src"));
    db.createTable(accounts("Dst"));
    fill(db, "Src");
    // Leaves 10, 40 and 30 with the numbers 2, 3 and 4, so a copy that took the source numbers
    // over would be noticed.
    db.execute("DELETE FROM Src WHERE Cuenta = '20'");
    // The filter removes 40 and the order puts 30 before 10. The target numbers them 1 and 2,
    // while in the source they were 4 and 2.
    ASSERT_TRUE(archivo.CopyFile(db, db, "Src", "Dst", "Cuenta <> '40'", "Cuenta DESC"));
    EXPECT_EQ(rows(db, "Dst"), (std::vector<std::string>{"1:30:Cuenta 30:302500", "2:10:Cuenta 10:102500"}));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(RowCopyTest, CopyAcrossTwoFiles) {
    // The source has a password and the target none, so the copy must manage to read a protected
    // file on behalf of an open one.
    auto system = Database::create(dir / "Sis.db", "qzk");
    auto company = Database::create(dir / "Emp.db");
    system.createTable(accounts("Plantilla"));
    company.createTable(accounts("Pl2024"));
    fill(system, "Plantilla");
    ASSERT_TRUE(archivo.CopyFile(system, company, "Plantilla", "Pl2024", "", "IdReg DESC"));
    EXPECT_EQ(rows(company, "Pl2024"),
              (std::vector<std::string>{"1:30:Cuenta 30:302500", "2:40:Cuenta 40:402500", "3:10:Cuenta 10:102500",
                                        "4:20:Cuenta 20:202500"}));
    // Only "main" may be left: a source that stayed attached to the target connection would appear
    // here.
    EXPECT_EQ(column(company, "SELECT name FROM pragma_database_list"), std::vector<std::string>{"main"});

    // A source inside its own transaction is read with its own rows.
    company.execute("DELETE FROM Pl2024");
    {
        auto tx = system.transaction();
        // This row is not committed, so only the system connection can see it. Reading the source
        // file by another way would find no account 50 and copy nothing.
        system.execute("INSERT INTO Plantilla (Cuenta, Nombre) VALUES ('50', 'nueva')");
        ASSERT_TRUE(archivo.CopyFile(system, company, "Plantilla", "Pl2024", "Cuenta = '50'"));
        EXPECT_EQ(column(company, "SELECT Nombre FROM Pl2024"), std::vector<std::string>{"nueva"});
    }

    // Inside the caller's transaction the rows take part in it.
    company.execute("DELETE FROM Pl2024");
    {
        auto tx = company.transaction();
        // Accounts 40 and 30 pass the filter. Account 50 was never committed and is gone, which
        // makes the count 2.
        EXPECT_TRUE(archivo.CopyFile(system, company, "Plantilla", "Pl2024", "Cuenta >= '30'"));
    // Reports the text of an unexpected box, so a failed copy shows the engine's reason and not
    // just a false.
    for (const auto& b : boxes.boxes()) ADD_FAILURE() << b.text;
        EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM Pl2024")->toInt(), 2);
    }
    // The transaction ended without a commit. Had the copy committed on its own, the two rows
    // would still be here.
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM Pl2024")->toInt(), 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

// A reader left open on the target connection must not keep the source file attached: the
// next copy across the two files works as the first.
TEST_F(RowCopyTest, CopyAcrossFilesWhileAReaderIsOpenOnTheTarget) {
    auto system = Database::create(dir / "Sis.db");
    auto company = Database::create(dir / "Emp.db");
    system.createTable(accounts("Plantilla"));
    company.createTable(accounts("Pl2024"));
    company.createTable(accounts("Otra"));
    fill(system, "Plantilla");
    fill(company, "Otra");
    vorlan::common::Recordset reader;
    reader.open(company, "SELECT Cuenta FROM Otra");
    // Makes sure that the reader stands on a row: SQLite refuses to detach a database while a
    // statement of the connection is still running.
    ASSERT_FALSE(reader.eof());
    ASSERT_TRUE(archivo.CopyFile(system, company, "Plantilla", "Pl2024", "Cuenta < '30'", "Cuenta DESC"));
    // The second copy starts with the remains of the first possibly still attached. Its rows
    // follow on, accounts 30 and 40 with the numbers 3 and 4.
    ASSERT_TRUE(archivo.CopyFile(system, company, "Plantilla", "Pl2024", "Cuenta >= '30'", "Cuenta"));
    EXPECT_TRUE(boxes.boxes().empty());
    reader.close();
    EXPECT_EQ(rows(company, "Pl2024"),
              (std::vector<std::string>{"1:20:Cuenta 20:202500", "2:10:Cuenta 10:102500", "3:30:Cuenta 30:302500",
                                        "4:40:Cuenta 40:402500"}));
    // Once the reader is closed, the next copy takes the leftover away.
    ASSERT_TRUE(archivo.CopyFile(system, company, "Plantilla", "Pl2024", "1 = 0"));
    EXPECT_EQ(column(company, "SELECT name FROM pragma_database_list"), std::vector<std::string>{"main"});
}

// Two workstations copy from one source (the system file, a template) at the same moment: the
// source is read, never locked for writing, so the second copy does not wait for the first. The
// second copy runs inside the first one's insert, through a function its target's trigger calls.
TEST_F(RowCopyTest, TwoWorkstationsCopyFromOneSourceAtOnce) {
    // The characters ?, # and % have a meaning in SQLite's URI file names, so a path placed in one
    // without escaping would lead to another file.
    const fs::path carpeta = dir / "con ?#% signos";
    fs::create_directories(carpeta);
    {
        auto system = Database::create(carpeta / "Sis.db");
        system.createTable(accounts("Plantilla"));
        fill(system, "Plantilla");
        for (const char* f : {"A.db", "B.db"}) Database::create(dir / f).createTable(accounts("Pl2024"));
    }
    Database::Options espera;
    // With 50 ms a copy that met a lock fails quickly, and shows up as an error instead of a slow
    // success.
    espera.busyTimeoutMs = 50;
    auto sistemaA = Database::open(carpeta / "Sis.db", espera);
    auto sistemaB = Database::open(carpeta / "Sis.db", espera);
    auto empresaA = Database::open(dir / "A.db", espera);
    auto empresaB = Database::open(dir / "B.db", espera);

    // The trigger fires for each of the four rows of the first copy; the flag limits the second
    // copy to the first of them and later proves that it ran.
    bool segunda = false;
    std::function<void()> otraCopia = [&] {
        if (segunda) return;
        segunda = true;
        EXPECT_TRUE(archivo.CopyFile(sistemaB, empresaB, "Plantilla", "Pl2024"));
    };
    // SQLite takes a plain function pointer, so this lambda may capture nothing and receives the
    // real work through the user data. As otraCopia is passed by address, it must stay alive while
    // inserts through empresaA can fire the trigger.
    auto llamar = [](sqlite3_context* ctx, int, sqlite3_value**) {
        (*static_cast<std::function<void()>*>(sqlite3_user_data(ctx)))();
        sqlite3_result_null(ctx);
    };
    // Registered on the connection of the first copy only, which is the one whose inserts fire the
    // trigger.
    ASSERT_EQ(sqlite3_create_function(empresaA.handle(), "otra_copia", 0, SQLITE_UTF8, &otraCopia, llamar, nullptr,
                                      nullptr),
              SQLITE_OK);
    // A TEMP trigger belongs to this connection and is not stored in A.db, so another connection
    // to the file would not meet a trigger calling a function it does not have.
    empresaA.execute("CREATE TEMP TRIGGER segunda AFTER INSERT ON main.Pl2024 BEGIN SELECT otra_copia(); END");

    ASSERT_TRUE(archivo.CopyFile(sistemaA, empresaA, "Plantilla", "Pl2024"));
    EXPECT_TRUE(segunda);
    for (const auto& b : boxes.boxes()) ADD_FAILURE() << b.title << ": " << b.text;
    // The source rows are numbered 1 to 4 without gaps, so renumbered copies without a filter must
    // equal them exactly.
    EXPECT_EQ(rows(empresaA, "Pl2024"), rows(sistemaA, "Plantilla"));
    EXPECT_EQ(rows(empresaB, "Pl2024"), rows(sistemaA, "Plantilla"));
    // The source is still written by its own connection once the copies are done.
    sistemaA.execute("INSERT INTO Plantilla (Cuenta, Nombre) VALUES ('50', 'nueva')");
}

TEST_F(RowCopyTest, FailuresCopyNothing) {
    auto db = Database::create(dir / "E.db");
    db.createTable(accounts("Src"));
    fill(db, "Src");
    db.createTable(accounts("Dst"));
    // Account 40 is the third row of Src. The first two fit, so an unchanged Dst at the end proves
    // that a partial copy is taken back.
    db.execute("INSERT INTO Dst (Cuenta, Nombre) VALUES ('40', 'ya estaba')");
    db.createTable(TableDef{"Corta", {counter("IdReg"), field("Cuenta", FieldType::Text, 7)}, {}});
    db.createTable(TableDef{"SoloContadores", {counter("IdReg"), field("Registro", FieldType::Long)}, {}});

    struct Case {
        const char* from;
        const char* to;
        const char* where;
    };
    for (const Case c : {Case{"Src", "Dst", ""},              // the third row breaks the unique key
                         Case{"Src", "Corta", ""},            // a source field the target lacks
                         Case{"SoloContadores", "Dst", ""},   // nothing to copy
                         Case{"NoExiste", "Dst", ""},
                         Case{"Src", "Dst", "1 = 1; DELETE FROM Dst"}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        boxes.clear();
        EXPECT_FALSE(archivo.CopyFile(db, db, c.from, c.to, c.where));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].title, "Error en CopyFileParcial");
        EXPECT_EQ(boxes.boxes()[0].icon, Icon::Critical);
        // The name of the source table closes the message, so the end of the text is what ties the
        // box to the failed copy.
        const std::string tail = std::string("\n") + c.from;
        EXPECT_EQ(boxes.boxes()[0].text.substr(boxes.boxes()[0].text.size() - tail.size()), tail);
    }
    // Checked after all the cases, including the one that tried to slip a second statement in
    // through the filter: the row from before is still the only one.
    EXPECT_EQ(rows(db, "Dst"), std::vector<std::string>{"1:40:ya estaba:0"});
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Corta")->toInt(), 0);
}

TEST_F(RowCopyTest, CopyFileEmptyOnlyIntoAnEmptyTarget) {
    auto db = Database::create(dir / "E.db");
    db.createTable(accounts("Src"));
    fill(db, "Src");
    db.createTable(accounts("Dst"));
    db.execute("INSERT INTO Dst (Cuenta, Nombre) VALUES ('99', 'uno')");
    // With false, a target that already has rows is left alone; the answer is false but no box
    // appears, because this is not an error. With true below, accounts 20 and 10 are added to the
    // existing row, which makes 3.
    EXPECT_FALSE(archivo.CopyFileEmpty(db, db, "Src", "Dst", false));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Dst")->toInt(), 1);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(archivo.CopyFileEmpty(db, db, "Src", "Dst", true, "Cuenta < '30'"));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Dst")->toInt(), 3);
    db.execute("DELETE FROM Dst");
    EXPECT_TRUE(archivo.CopyFileEmpty(db, db, "Src", "Dst", false));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Dst")->toInt(), 4);

    // A lower-case idreg is an ordinary field and keeps its values.
    db.createTable(TableDef{"Minus", {field("idreg", FieldType::Long), field("Cuenta", FieldType::Text, 7)}, {}});
    db.createTable(TableDef{"Minus2", {field("idreg", FieldType::Long), field("Cuenta", FieldType::Text, 7)}, {}});
    db.execute("INSERT INTO Minus (idreg, Cuenta) VALUES (7, 'a')");
    ASSERT_TRUE(archivo.CopyFileEmpty(db, db, "Minus", "Minus2", false));
    EXPECT_EQ(db.scalar("SELECT idreg FROM Minus2")->toInt(), 7);
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---------------------------------------------------------------- exchange lists and alignment

TEST_F(ArchivodbTest, ExchangeLists) {
    // IdReg and Registro are left out so that the target can number its own rows. The match is by
    // exact name, so idreg stays in the list.
    EXPECT_EQ(archivo.StringdeIntercambio(std::vector<std::string>{"IdReg", "Codigo", "Nombre"}), "a.`Codigo`, a.`Nombre`");
    // Only fields found in both lists remain, in the order of the first: Debe stands first in the
    // second list but last in the result.
    EXPECT_EQ(archivo.StringdeIntercambioDeA(std::vector<std::string>{"Registro", "Cuenta", "Detalle", "Debe"},
                                             std::vector<std::string>{"Debe", "Cuenta", "Haber"}),
              "a.`Cuenta`, a.`Debe`");
    EXPECT_EQ(archivo.StringdeIntercambio(std::vector<std::string>{"idreg"}), "a.`idreg`");
    // A list with nothing left is refused, since it would give an SQL statement without columns.
    EXPECT_THROW(archivo.StringdeIntercambio(std::vector<std::string>{"IdReg", "Registro"}), std::invalid_argument);
    EXPECT_THROW(archivo.StringdeIntercambioDeA(std::vector<std::string>{"A"}, std::vector<std::string>{"B"}),
                 std::invalid_argument);
    // IdReg is a plain Long here, without the counter flag, and is still left out: the name
    // decides, not the definition.
    const TableDef t{"T", {field("IdReg", FieldType::Long), field("Codigo", FieldType::Text, 3)}, {}};
    EXPECT_EQ(archivo.StringdeIntercambio(t), "a.`Codigo`");
}

// The company table lacks the model's field Nuevo and has no indexes at all. That single field of
// difference is what the alignment reacts to.
class AlignmentTest : public ArchivodbTest {
protected:
    AlignmentTest() : system(Database::create(dir / "Sis.db")), company(Database::create(dir / "Emp.db")) {
        system.createTable(TableDef{"xCtbAux",
                                    {counter("IdReg"), field("Codigo", FieldType::Text, 11),
                                     field("Nombre", FieldType::Text, 40), field("Nuevo", FieldType::Text, 10, "'X'"),
                                     field("Monto", FieldType::Currency, 8, "0"), field("Fecha", FieldType::Date, 8)},
                                    {index("Codigo", {{"Codigo", false}}, true), index("IdReg", {{"IdReg", false}}, true, true)}});
        company.createTable(TableDef{"Au2024",
                                     {counter("IdReg"), field("Codigo", FieldType::Text, 11),
                                      field("Nombre", FieldType::Text, 40), field("Monto", FieldType::Currency, 8, "0"),
                                      field("Fecha", FieldType::Date, 8)},
                                     {}});
        // The numbers have gaps, so the result shows whether the rows were renumbered when the
        // table was rebuilt.
        for (int id : {5, 9, 12})
            company.execute("INSERT INTO Au2024 (IdReg, Codigo, Nombre, Monto, Fecha) VALUES (?1, ?2, ?3, ?4, '2024-03-01')",
                            {Value(id), Value("C" + std::to_string(id)), Value("N" + std::to_string(id)),
                             Value(Currency::fromUnits(id))});
    }
    // Can be used only after the alignment, as it reads Nuevo, which the table does not have
    // before.
    std::vector<std::string> rows() {
        return column(company, "SELECT IdReg || ':' || Codigo || ':' || Nombre || ':' || Nuevo || ':' || Monto || ':' || "
                               "Fecha FROM Au2024 ORDER BY IdReg");
    }

    Database system;
    Database company;
};

TEST_F(AlignmentTest, TableWithOneFieldFewerTakesTheModelStructureAndKeepsItsRows) {
    // The name is given in other letter case; the rebuilt table must keep its own spelling,
    // Au2024.
    archivo.VerificaciondeStructura(system, company, "xCtbAux", "AU2024", 7);
    const TableDef t = company.tableDef("Au2024");
    EXPECT_EQ(t.name, "Au2024");
    ASSERT_EQ(t.fields.size(), 6u);
    EXPECT_EQ(t.fields[3].name, "Nuevo");
    ASSERT_EQ(t.indexes.size(), 2u);
    EXPECT_TRUE(t.indexes[0].unique);
    EXPECT_TRUE(t.indexes[1].primary);
    // The rows come over in their old order, renumbered from 5, 9, 12 to 1, 2, 3. Nuevo is filled
    // from the model's default, and the amounts stay in ten-thousandths, 5 being 50000.
    EXPECT_EQ(rows(), (std::vector<std::string>{"1:C5:N5:X:50000:2024-03-01", "2:C9:N9:X:90000:2024-03-01",
                                                "3:C12:N12:X:120000:2024-03-01"}));
    // A rebuild needs a second table for a while; only the original name may remain.
    EXPECT_EQ(company.tableNames(), std::vector<std::string>{"Au2024"});
    EXPECT_TRUE(boxes.boxes().empty());

    // Same number of fields: nothing changes, whatever the types.
    company.createTable(TableDef{"Otra", {field("A", FieldType::Long), field("B", FieldType::Long), field("C", FieldType::Long),
                                          field("D", FieldType::Long), field("E", FieldType::Long), field("F", FieldType::Long)},
                                 {}});
    archivo.VerificaciondeStructura(system, company, "xCtbAux", "Otra", 7);
    // The model has six fields as well, so a table with entirely different names is not touched:
    // the number is compared, not the content.
    EXPECT_EQ(company.tableDef("Otra").fields[0].name, "A");
}

TEST_F(AlignmentTest, AFailureOrALockLeavesTheTableAsItWas) {
    // Duplicate codes break the model's unique index: everything is rolled back.
    company.execute("UPDATE Au2024 SET Codigo = 'C5'");
    archivo.VerificaciondeStructura(system, company, "xCtbAux", "Au2024", 7);
    EXPECT_EQ(company.tableDef("Au2024").fields.size(), 5u);
    EXPECT_EQ(company.scalar("SELECT COUNT(*) FROM Au2024")->toInt(), 3);
    EXPECT_EQ(company.tableNames(), std::vector<std::string>{"Au2024"});
    EXPECT_TRUE(boxes.boxes().empty());

    // Makes the codes unique again, so the only obstacle left is the lock.
    company.execute("UPDATE Au2024 SET Codigo = 'C' || IdReg");
    auto other = Database::open(dir / "Emp.db");
    {
        auto tx = other.transaction();
        // The open update holds the write lock. The alignment must give up without a message and
        // leave the five fields, so that it can be repeated later.
        other.execute("UPDATE Au2024 SET Nombre = 'otro' WHERE IdReg = 5");
        archivo.VerificaciondeStructura(system, company, "xCtbAux", "Au2024", 7);
        EXPECT_EQ(company.tableDef("Au2024").fields.size(), 5u);
        EXPECT_TRUE(boxes.boxes().empty());
    }
    archivo.VerificaciondeStructura(system, company, "xCtbAux", "Au2024", 7);
    EXPECT_EQ(company.tableDef("Au2024").fields.size(), 6u);
}

// ---------------------------------------------------------------- annual balance check

class AnnualCheckTest : public ArchivodbTest {
protected:
    // The chart has a detail account 1011101, its summary account 1010000 and a class 6 account
    // 6011101. Tests change only the first; the others carry fixed sums that either have to be
    // ignored or have to agree.
    AnnualCheckTest() : db(Database::create(dir / "D1234567890124.db")) {
        db.createTable(TableDef{"Gr",
                                {field("Prefijo", FieldType::Text, 2), field("Codigo", FieldType::Text, 6),
                                 field("PrefijoCodigo", FieldType::Text, 8), field("Nombre", FieldType::Text, 60)},
                                {}});
        // The name of this row is the verification mark: 14 digits, one for each period, from the
        // left. In the tests 1 stands for verified and 2 for left for a recovery.
        db.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('VR', '999999', 'VR999999', ?1)",
                   {Value("00000000000000")});
        db.createTable(TableDef{"Pl2024",
                                {field("Cuenta", FieldType::Text, 7), field("Analisis", FieldType::Boolean),
                                 field("Costo", FieldType::Integer, 0, "0")},
                                {}});
        db.execute("INSERT INTO Pl2024 (Cuenta, Analisis) VALUES ('1011101', 1), ('1010000', 0), ('6011101', 1)");
        TableDef sa{"Sa2024", {field("Cuenta", FieldType::Text, 7), field("Tipo", FieldType::Text, 2)}, {}};
        // 28 columns are 14 periods with a debit and a credit each; even positions are debits and
        // odd ones credits.
        for (int i = 0; i < 28; ++i) sa.fields.push_back(field(clsCadenas::ColumnaSaldo(i), FieldType::Currency, 8, "0"));
        db.createTable(sa);
        // Rows the check must leave out: another type, a summary account. The class 6 account's
        // row holds what its lines post in every period.
        db.execute("INSERT INTO Sa2024 (Cuenta, Tipo) VALUES ('1011101', '01'), ('1011101', '02'), ('1010000', '01'), "
                   "('6011101', '01')");
        // Puts 500.00 into the class 6 row and 999.00 into the rows that must not count. The row
        // of type 01 for 1011101 is spared, because period() sets it. If one of the others were
        // summed by mistake, the 999.00 would break the comparison.
        for (int i = 0; i < 28; ++i)
            db.execute("UPDATE Sa2024 SET " + quoteName(clsCadenas::ColumnaSaldo(i)) +
                       " = CASE WHEN Cuenta = '6011101' THEN 5000000 ELSE 9990000 END WHERE Tipo = '02' OR Cuenta <> '1011101'");
    }

    // Balances and journal lines of one period: the account's debit and credit lines, a line of an
    // account the chart does not hold and a class 6 line.
    void period(int p, const char* balanceDebit, const char* balanceCredit, const char* journalDebit,
                const char* journalCredit) {
        // The month is padded to two digits, so period 1 gives Tr012024.
        const std::string tr = "Tr" + archivo.PadLeft(std::to_string(p), 2, "0") + "2024";
        if (!db.hasTable(tr))
            db.createTable(TableDef{tr,
                                    {field("Cuenta", FieldType::Text, 7), field("Centro_de_Costo", FieldType::Text, 7),
                                     field("Debe", FieldType::Currency, 8, "0"), field("Haber", FieldType::Currency, 8, "0"),
                                     field("DebeMN", FieldType::Currency, 8, "0"), field("HaberMN", FieldType::Currency, 8, "0"),
                                     field("DebeME", FieldType::Currency, 8, "0"), field("HaberME", FieldType::Currency, 8, "0"),
                                     field("Tipo_de_Cambio", FieldType::Double, 0, "0")},
                                    {}});
        // Lets a test call this again for the same period with other amounts.
        db.execute("DELETE FROM " + tr);
        // Amounts in the text are ten-thousandths: 5000000 is 500.00 and matches the class 6
        // balance. The line of 4011101 has no account in the chart, so its 999.00 must not count
        // as a difference.
        db.execute("INSERT INTO " + tr + " (Cuenta, Debe, DebeMN, Haber, HaberMN) VALUES ('1011101', ?1, ?1, 0, 0), "
                   "('1011101', 0, 0, ?2, ?2), ('4011101', 0, 0, 9990000, 9990000), ('6011101', 5000000, 5000000, 5000000, 5000000)",
                   {Value(*Currency::parse(journalDebit)), Value(*Currency::parse(journalCredit))});
        // Period p uses the columns 2(p-1) and 2(p-1)+1, so period 3 writes to positions 4 and 5.
        db.execute("UPDATE Sa2024 SET " + quoteName(clsCadenas::ColumnaSaldo(2 * (p - 1))) + " = ?1, " +
                       quoteName(clsCadenas::ColumnaSaldo(2 * (p - 1) + 1)) +
                       " = ?2 WHERE Tipo = '01' AND Cuenta = '1011101'",
                   {Value(*Currency::parse(balanceDebit)), Value(*Currency::parse(balanceCredit))});
    }
    std::string mark() { return db.scalar("SELECT Nombre FROM Gr")->toText(); }
    // The check's connection and another workstation's on the same file, both with a short lock wait.
    Database otraEstacion() {
        // The fixture's own connection is replaced too, so that both sides fail after 50 ms
        // instead of waiting long for each other.
        Database::Options espera;
        espera.busyTimeoutMs = 50;
        db = Database::open(dir / "D1234567890124.db", espera);
        return Database::open(dir / "D1234567890124.db", espera);
    }
    void setMark(const std::string& m) { db.execute("UPDATE Gr SET Nombre = ?1", {Value(m)}); }

    Database db;
};

TEST_F(AnnualCheckTest, EachAccountIsComparedToTheCent) {
    period(1, "100.00", "50.00", "100.00", "50.00");
    // The two differences cancel out: 200 + 80 and 199 + 81 are both 280. Only a comparison of
    // each side by itself finds them.
    period(2, "200.00", "80.00", "199.00", "81.00");   // 1.00 apart on each side
    period(3, "300.00", "90.00", "300.00", "90.01");   // a cent apart
    // The answer is the first period that differs, so 2 is returned although period 3 is wrong as
    // well.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 3, "2024"), 2);
    EXPECT_EQ(mark(), "00000000000000");   // nothing stored when a period fails
    period(2, "200.00", "80.00", "200.00", "80.00");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 3, "2024"), 3);
    EXPECT_EQ(mark(), "00000000000000");
    // Only periods 1 and 2 are asked for, so the cent in period 3 does not matter and both get
    // their mark.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 2, "2024"), 0);
    EXPECT_EQ(mark(), "11000000000000");
    period(3, "300.00", "90.00", "300.00", "90.00");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 3, "2024"), 0);
    EXPECT_EQ(mark(), "11100000000000");
    // An account of class 6 a cent apart, the class totals unchanged: the period fails.
    period(4, "10.00", "0.00", "10.00", "0.00");
    // 100 ten-thousandths are one cent. Period 1 uses the Apertura columns, so period 4 is Marzo.
    db.execute("UPDATE Sa2024 SET Marzo_Debe = Marzo_Debe + 100 WHERE Cuenta = '6011101' AND Tipo = '01'");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 4, "2024"), 4);
    db.execute("UPDATE Sa2024 SET Marzo_Debe = Marzo_Debe - 100 WHERE Cuenta = '6011101' AND Tipo = '01'");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 4, "2024"), 0);
    EXPECT_EQ(mark(), "11110000000000");
    EXPECT_TRUE(boxes.boxes().empty());
}

// A period a writer left for a recovery is refused as it stands, whatever its sums, and keeps its
// mark; the periods before it are verified as ever, and stored only when it is the last asked.
TEST_F(AnnualCheckTest, APeriodLeftForARecoveryIsRefusedWithoutSums) {
    period(1, "100.00", "50.00", "100.00", "50.00");
    period(2, "200.00", "80.00", "200.00", "80.00");
    // Period 2 agrees to the cent but carries a 2, so its sums must not be what decides.
    setMark("02000000000000");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 3, "2024"), 2);
    EXPECT_EQ(mark(), "02000000000000");
    // Verifying up to period 1 changes only the first digit; the 2 beside it stays.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    EXPECT_EQ(mark(), "12000000000000");
    // Period 3 has no journal table: it is never summed behind the refused period.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 3, "2024"), 2);
    EXPECT_TRUE(boxes.boxes().empty());
}

// The foreign balances are compared with the foreign amounts of the lines that have a rate.
TEST_F(AnnualCheckTest, TheForeignBalancesAreComparedToTheCent) {
    period(1, "100.00", "50.00", "100.00", "50.00");
    // The foreign balances get the structure and rows of Sa2024 under another name. The other
    // tests have no such table and still pass, so its absence is accepted.
    TableDef ex = db.tableDef("Sa2024");
    ex.name = "Ex2024";
    db.createTable(ex);
    db.execute("INSERT INTO Ex2024 SELECT * FROM Sa2024");
    // Empties the first period of every type 01 row, including class 6, since lines without a rate
    // count as having no foreign amount.
    db.execute("UPDATE Ex2024 SET Apertura_Debe = 0, Apertura_Haber = 0 WHERE Tipo = '01'");
    // No line has a rate: nothing in foreign currency.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    // Without this reset the period would be skipped as verified, and the new amounts would not be
    // compared.
    setMark("00000000000000");
    // 100.00 at a rate of 3.5 is 28.57, stored as 285700. The balance is still 0, so the next
    // check fails; 285600 then fails by one cent, and only 285700 passes.
    db.execute("UPDATE Tr012024 SET Tipo_de_Cambio = 3.5, DebeME = 285700 WHERE Cuenta = '1011101' AND Debe > 0");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 1);
    db.execute("UPDATE Ex2024 SET Apertura_Debe = 285600 WHERE Tipo = '01' AND Cuenta = '1011101'");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 1);
    db.execute("UPDATE Ex2024 SET Apertura_Debe = 285700 WHERE Tipo = '01' AND Cuenta = '1011101'");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    EXPECT_EQ(mark(), "10000000000000");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(AnnualCheckTest, VerifiedPeriodsAreSkipped) {
    // Periods 1 to 5 have no journal table: summing them would fail.
    setMark("11111000000000");
    period(6, "10.00", "0.00", "10.00", "0.00");
    period(7, "0.00", "20.00", "0.00", "20.00");
    // The five verified periods are passed over, 6 and 7 are summed, and the mark gets seven ones.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 7, "2024"), 0);
    EXPECT_EQ(mark(), "11111110000000");
    EXPECT_TRUE(boxes.boxes().empty());

    // Asking up to period 0 covers no period: the answer is 0 and the mark stays.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 0, "2024"), 0);
    EXPECT_EQ(mark(), "11111110000000");

    setMark("1111");   // a mark of another length counts as all unverified
    // The four ones are not trusted, so the check starts at period 1. It has no journal table and
    // fails there, and the odd mark is left as it was.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 7, "2024"), 1);
    EXPECT_EQ(mark(), "1111");
    // The year becomes part of table names, so text with anything added to it is refused.
    EXPECT_THROW(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024 x"), std::invalid_argument);
}

TEST_F(AnnualCheckTest, ASumThatFailsLeavesThePeriodUnverified) {
    period(1, "100.00", "50.00", "100.00", "50.00");
    period(3, "0.00", "0.00", "0.00", "0.00");   // period 2 has no journal table
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 3, "2024"), 2);
    EXPECT_EQ(mark(), "00000000000000");
    // A sum that cannot be computed gives the same answer as a difference, the number of the
    // period. Only the box, which names the table, tells the two apart.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("Tr022024"), std::string::npos);
}

// Another workstation commits between the read of the mark and the comparison of one check, a
// posting that keeps the balances equal to the journal: the check reads both from one state of
// the file and finds them agreeing (the other workstation's commit waits for the reading).
TEST_F(AnnualCheckTest, ACommitOfAnotherStationDuringTheComparisonPartsNothing) {
    period(1, "100.00", "50.00", "100.00", "50.00");
    // At the start of the comparison: the mark is read already.
    vorlan::test::EscrituraEntreLecturas otra(db, "WITH l0 AS", [](Database& o) {
        // Adds 10.00 to the balance, and the next line adds the same to the journal. A check that
        // read one before and the other after this commit would see a difference that never
        // existed.
        o.execute("UPDATE Sa2024 SET Apertura_Debe = Apertura_Debe + 100000 WHERE Tipo = '01' AND Cuenta = '1011101'");
        o.execute("INSERT INTO Tr012024 (Cuenta, DebeMN, HaberMN) VALUES ('1011101', 100000, 0)");
    });
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    // The hook is removed before mark() runs its own statement.
    otra.quitar();
    EXPECT_TRUE(otra.intentada());
    EXPECT_EQ(mark(), "10000000000000");
    // Once the check has read, the other workstation's posting goes through and agrees too.
    otra.escribirPendiente();
    ASSERT_TRUE(otra.escrita());
    // Forces a second full comparison, now with the posting included.
    setMark("00000000000000");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    EXPECT_EQ(mark(), "10000000000000");
    EXPECT_TRUE(boxes.boxes().empty());
}

// Another workstation's writer leaves a period for a recovery after the check has compared it
// and before the check marks it: the period keeps the mark only a recovery clears, the answer
// stands.
TEST_F(AnnualCheckTest, APeriodLeftForARecoveryMeanwhileKeepsItsMark) {
    period(1, "100.00", "50.00", "100.00", "50.00");
    // At the start of the check's write: its read is over.
    vorlan::test::EscrituraEntreLecturas otra(db, "BEGIN IMMEDIATE",
                                              [](Database& o) { vorlan::asientos::MarcarPeriodoPorRecuperar(o, "Gr", 1); });
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    otra.quitar();
    ASSERT_TRUE(otra.escrita());
    // The check found the period correct, yet the 2 must win. The mark therefore has to be looked
    // at again inside the write transaction, not taken from the earlier read.
    EXPECT_EQ(mark(), "20000000000000");
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Another workstation holds the write lock when the check marks what it verified: the mark waits
// under the lock-retry rule and is written once the lock is released; held to the end, the
// check's answer stands without the mark, which a later check writes.
TEST_F(AnnualCheckTest, AHeldWriteLockDelaysTheMarkButNeverTheAnswer) {
    period(1, "100.00", "50.00", "100.00", "50.00");
    auto otra = otraEstacion();
    // The retry rule lives in static members shared by the whole test program, so the values are
    // saved before they are changed.
    const auto ceder = vorlan::app::ReintentoPorBloqueo::ceder;
    const auto paciencia = vorlan::app::ReintentoPorBloqueo::paciencia();
    // Restores the statics in its destructor, so they come back even when an ASSERT leaves the
    // test early. It is declared after otra and is thus destroyed before it, while the connection
    // that the callback refers to still exists.
    struct Restaurar {
        std::function<void()> ceder;
        std::chrono::milliseconds paciencia;
        ~Restaurar() {
            vorlan::app::ReintentoPorBloqueo::ceder = std::move(ceder);
            vorlan::app::ReintentoPorBloqueo::paciencia(paciencia);
        }
    } restaurar{ceder, paciencia};

    // Released at the first wait.
    otra.execute("BEGIN IMMEDIATE");
    bool retenida = true;
    // Called between two attempts on the lock. The first call gives the lock up; the flag keeps
    // later calls from rolling back a transaction that is no longer open.
    vorlan::app::ReintentoPorBloqueo::ceder = [&] {
        if (!retenida) return;
        otra.execute("ROLLBACK");
        retenida = false;
    };
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    EXPECT_FALSE(retenida);
    EXPECT_EQ(mark(), "10000000000000");
    EXPECT_TRUE(boxes.boxes().empty());

    // Held to the end: the retry question, answered No; the answer is still 0, nothing else shown.
    setMark("00000000000000");
    // Now nobody releases the lock, and a patience of zero leads to the question without a real
    // wait.
    vorlan::app::ReintentoPorBloqueo::ceder = [] {};
    vorlan::app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
    otra.execute("BEGIN IMMEDIATE");
    // Has to be queued before the check, because the question is asked inside it.
    boxes.answer(vorlan::ui::Answer::No);
    // The comparison succeeded, and this is what the answer reports; the failed marking costs only
    // a repeated check later.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    otra.execute("ROLLBACK");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find(" ¿Desea reintentar?"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_EQ(mark(), "00000000000000");
    // With the lock free, the same call compares again and stores the mark.
    EXPECT_EQ(archivo.IsOkVerificandoSaldosAnual(db, 1, "2024"), 0);
    EXPECT_EQ(mark(), "10000000000000");
}

// Uses no fixture, since neither files nor boxes are involved. The plugin has to be registered
// first; then the registry finds the class by its text name and returns it with the requested
// type.
TEST(ArchivodbRegistry, CreatedByName) {
    vorlan::common::RegistroPlugins registry;
    vorlan::plugins::registrarZQ0ARCDB(registry);
    auto created = registry.Crear<Archivodb>("ZQ0ARCDB.Archivodb");
    ASSERT_NE(created, nullptr);
    // One real call shows that the created object works, not just that the pointer is set.
    EXPECT_EQ(created->Replicate(2, "0"), "00");
}

} // namespace
