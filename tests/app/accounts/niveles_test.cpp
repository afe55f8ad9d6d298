// Account levels, and the shipped chart against its level string.
#include <gtest/gtest.h>

#include <set>

#include "accounts/Niveles.h"
#include "db/database.h"

namespace {

using namespace vorlan::accounts;

TEST(Niveles, QueNivelFindsTheFirstLevelOfTheTrimmedLength) {
    struct Caso {
        const char* codigo;
        const char* niveles;
        int nivel;
    };
    const Caso casos[] = {
        {"60", "21112", 1},      {"601", "21112", 2},      {"6011", "21112", 3},   {"60111", "21112", 4},
        {"6011101", "21112", 5}, {"6011101   ", "21112", 5}, {"60     ", "21112", 1}, {"601110", "21112", 0},
        {"6", "21112", 0},       {"", "21112", 0},          {"60111", "2111", 4},   {"6011101", "2111", 0},
        {"60", "2012", 1},    // a level of width 0 repeats the sum; the first match wins
        {"601", "2012", 3},
    };
    for (const auto& k : casos) EXPECT_EQ(QueNivel(k.codigo, k.niveles), k.nivel) << '"' << k.codigo << "\" " << k.niveles;
}

TEST(Niveles, ParentCodesAndLevelLengths) {
    EXPECT_EQ(AnchosAcumulados("21112"), (std::vector<int>{2, 3, 4, 5, 7}));
    EXPECT_EQ(CodigoPadre("6011101", 3, 7), "601    ");
    EXPECT_EQ(CodigoPadre("  6011101 ", 5, 7), "60111  ");
    for (const char* c : {"10", "101", "1011", "10111", "1011101"}) EXPECT_TRUE(LongitudEsNivel(c, "21112")) << c;
    for (const char* c : {"", "1", "101110", "10111011"}) EXPECT_FALSE(LongitudEsNivel(c, "21112")) << c;
}

// Every account that takes postings in the shipped template has a length of the level string
// of new companies, so each gets balance rows of its own.
TEST(Niveles, ShippedChartFitsItsLevelString) {
    vorlan::db::Database::Options o;
    o.readOnly = true;
    auto db = vorlan::db::Database::open(VORLAN_SYSTEM_DB, o);
    const std::string niveles = db.scalar("SELECT Niveles FROM xCtbEmp").value_or(vorlan::db::Value("21112")).toText();
    ASSERT_EQ(niveles, "21112");
    std::set<std::string> codigos;
    {
        auto st = db.prepare("SELECT Cuenta FROM PlanEmpresarial");
        while (st.step()) codigos.insert(Recortar(st.column(0).toText()));
    }
    ASSERT_GT(codigos.size(), 1000u);
    auto st = db.prepare("SELECT Cuenta, Analisis FROM PlanEmpresarial");
    int analiticas = 0;
    while (st.step()) {
        const std::string c = Recortar(st.column(0).toText());
        if (st.column(1).toBool()) {
            ++analiticas;
            EXPECT_NE(QueNivel(c, niveles), 0) << c;
        }
    }
    EXPECT_GT(analiticas, 1000);
    // The accounts of the last level: 682111 "Costo" became 6821101.
    EXPECT_TRUE(codigos.count("6821101"));
    EXPECT_FALSE(codigos.count("682111"));
    // Destination lines name accounts of the chart.
    auto m = db.prepare("SELECT Cuenta_Generadora, Cuenta FROM MPlanEmpresarial");
    while (m.step()) {
        EXPECT_TRUE(codigos.count(Recortar(m.column(0).toText()))) << m.column(0).toText();
        EXPECT_TRUE(codigos.count(Recortar(m.column(1).toText()))) << m.column(1).toText();
    }
}

} // namespace
