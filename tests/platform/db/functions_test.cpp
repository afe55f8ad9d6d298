#include <gtest/gtest.h>

#include "db/database.h"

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
}
