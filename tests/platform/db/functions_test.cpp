#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/database.h"
#include "db/text.h"

using namespace vorlan::db;

TEST(JetFunctions, ExpressionsReadAsTheSystemWritesThem) {
    auto db = Database::memory();
    struct Case { const char* expr; const char* expected; };
    const Case cases[] = {
        {"Mid('120101', 1, 2)", "12"},
        {"Mid('ñandú', 2)", "andú"},
        {"Len('año')", "3"},
        {"Trim('  a b  ')", "a b"},
        {"UCase('Ñandú')", "ÑANDÚ"},
        {"LCase('ÑANDÚ')", "ñandú"},
        {"Nz(NULL, 0)", "0"},
        {"Nz('x', 0)", "x"},
        {"Val('12abc')", "12"},
        {"Val('abc')", "0"},
        {"Format(7, '00')", "07"},
        {"Format(1234.5, '###,###,##0.00')", "1,234.50"},
        {"Format('2024-03-05', 'dd/mm/yyyy')", "05/03/2024"},
        {"CDate('05/03/2024')", "2024-03-05"},
        {"Year('2024-03-05')", "2024"},
        {"Month('2024-03-05')", "3"},
        {"Day('2024-03-05')", "5"},
        {"DateSerial(2024, 2, 30)", "2024-03-01"},
        {"CCur(12.34567)", "123457"},
        {"CLng(2.5)", "2"},
        {"CLng(3.5)", "4"},
        {"Round(2.345, 2)", "2.34"},
        {"Int(-2.5)", "-3"},
        {"Fix(-2.5)", "-2"},
        {"InStr(1, 'abcABC', 'C')", "3"},
        {"IIf(1 > 0, 'si', 'no')", "si"},
        {"Space(3) || '|'", "   |"},
    };
    for (const auto& c : cases) {
        auto v = db.scalar(std::string("SELECT ") + c.expr);
        ASSERT_TRUE(v) << c.expr;
        EXPECT_EQ(v->toText(), c.expected) << c.expr;
    }
    EXPECT_TRUE(db.scalar("SELECT Mid(NULL, 1, 2)")->isNull());
    EXPECT_THROW(db.scalar("SELECT Mid('abc', 0, 1)"), DbError);
    // A month count that leaves the years a date holds is an error, never a read past the calendar.
    EXPECT_EQ(db.scalar("SELECT DateSerial(2024, -13, 1)")->toText(), "2022-11-01");
    EXPECT_THROW(db.scalar("SELECT DateSerial(1, -5, 1)"), DbError);
    EXPECT_THROW(db.scalar("SELECT DateSerial(9999, 40, 1)"), DbError);
}

// Codes stored blank-padded or in another letter case meet their chart row in a join, also when
// the planner builds an automatic index for it (where SQLite would add a Bloom filter that hashes
// the raw bytes).
TEST(JetCollation, JoinsOnPaddedCodesKeepEveryRow) {
    auto db = Database::memory();
    db.execute("CREATE TABLE Pl (Cuenta TEXT(7) COLLATE JET, Nombre TEXT(60) COLLATE JET)");
    db.execute("CREATE INDEX plc ON Pl (Cuenta)");
    db.execute("CREATE TABLE Sa (Auxiliar TEXT(11) COLLATE JET, Cuenta TEXT(7) COLLATE JET)");
    db.execute("CREATE INDEX sac ON Sa (Auxiliar, Cuenta)");
    db.execute("INSERT INTO Pl VALUES ('4212', 'Emitidas'), ('1212', 'Cartera'), ('6011', 'Compras'), ('10A', 'Caja')");
    db.execute("INSERT INTO Sa VALUES ('A', '4212   '), ('B', '1212   '), ('C', '10a')");
    const std::string q = "SELECT Pl.Nombre FROM Pl INNER JOIN Sa ON Pl.Cuenta = Sa.Cuenta ORDER BY Pl.Cuenta";
    std::string plan;
    for (auto e = db.prepare("EXPLAIN QUERY PLAN " + q); e.step();) plan += e.column(3).toText() + "\n";
    EXPECT_NE(plan.find("AUTOMATIC"), std::string::npos) << plan;
    std::vector<std::string> nombres;
    for (auto st = db.prepare(q); st.step();) nombres.push_back(st.column(0).toText());
    EXPECT_EQ(nombres, (std::vector<std::string>{"Caja", "Cartera", "Emitidas"}));
}

// The collation's order: letter case and trailing blanks aside, by code point, ASCII and the
// accented Latin letters alike, also where the two meet within one text; two texts have one key
// exactly when they compare equal.
TEST(JetCollation, ComparesTheUpperCaseTextsWithoutTrailingBlanks) {
    struct Caso {
        const char* a;
        const char* b;
        int orden;
    };
    const Caso casos[] = {
        {"abc", "ABC", 0},         {"abc   ", "ABC", 0},     {"", "   ", 0},          {"ab", "abc", -1},
        {"a b", "ab", -1},         {"_", "a", 1},            {"[", "b", 1},         {"Z", "\xC3\xA9", -1},
        {"se\xC3\xB1or", "SE\xC3\x91OR", 0}, {"a\xC3\xB1" "b", "A\xC3\x91" "C", -1}, {"\xC3\xA1" "z", "\xC3\x81" "a", 1},
        {"10A   ", "10a", 0},      {"4212", "4212 1", -1},   {"\xFF", "\xC5\xB8", 0},
        // Long runs of the same bytes, the first difference past them in case alone or not.
        {"4212000A0001      01F001", "4212000a0001      01f001", 0},
        {"4212000A0001      01F001x", "4212000a0001      01F001Y", -1},
        {"4212000A0001      01F00100000012", "4212000A0001      01F00100000013", -1},
        // The same bytes up to the middle of a character: the whole characters are compared.
        {"\xC3", "\xC3\x80", 1},  {"a\xC3\xA9", "a\xC3x", 1},  {"abcdefgh\xC3\xA9", "ABCDEFGH\xC3\x89", 0},
        {"\xA9\xA9", "\xA9", 1},   {"\xFF" "b", "\xC5\xB8" "B", 0},  {"\xC5\xB8" "a", "\xFF" "B", -1},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(text::compareJet(c.a, c.b), c.orden) << c.a << " / " << c.b;
        EXPECT_EQ(text::compareJet(c.b, c.a), -c.orden) << c.b << " / " << c.a;
        EXPECT_EQ(text::claveJet(c.a) == text::claveJet(c.b), c.orden == 0) << c.a << " / " << c.b;
    }
}

// The view trimmed gives is the text trim makes: blanks at both ends go, inner ones and other
// white space stay.
TEST(Texto, TrimmedKeepsWhatTrimKeeps) {
    for (const char* t : {"", " ", "   ", "a", " a", "a ", "  F001  ", "a b", " a  b ", "\ta\t", " \xc3\xb1 "}) {
        EXPECT_EQ(std::string(text::trimmed(t)), text::trim(t)) << '"' << t << '"';
    }
    EXPECT_EQ(text::trimmed("  F001  "), "F001");
    EXPECT_TRUE(text::trimmed("    ").empty());
}
