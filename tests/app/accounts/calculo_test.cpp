// The percentages of destination lines and the rule of 100.
#include <gtest/gtest.h>

#include "accounts/clsCalculoPlan.h"

namespace {

using vorlan::accounts::clsCalculoPlan;

TEST(CalculoPlan, RuleOfOneHundredIsExactInHundredths) {
    struct Caso {
        std::vector<std::array<double, 2>> lineas;
        bool valido;
    };
    const Caso casos[] = {
        {{}, true},                                                    // no line: nothing to check
        {{{100, 0}, {0, 100}}, true},
        {{{60, 0}, {40, 0}, {0, 100}}, true},
        {{{33.33, 0}, {33.33, 0}, {33.34, 0}, {0, 100}}, true},        // whose double sum is not 100
        {{{45.67, 0}, {28.57, 0}, {25.76, 0}, {0, 100}}, true},        // nor this one's
        {{{100, 0}, {0, 99.99}}, false},
        {{{60, 0}, {0, 100}}, false},
        {{{100, 0}}, false},                                           // credit side missing
        {{{33.33, 0}, {33.33, 0}, {33.33, 0}, {0, 100}}, false},
        {{{50, 0}, {50.001, 0}, {0, 100}}, true},                      // hundredths are what counts
    };
    for (const auto& k : casos) {
        EXPECT_EQ(vorlan::accounts::SumanCien(k.lineas), k.valido) << k.lineas.size();
        clsCalculoPlan calc;
        for (std::size_t i = 0; i < k.lineas.size(); ++i) calc.UDTValores(static_cast<long>(i), k.lineas[i][0], k.lineas[i][1]);
        EXPECT_EQ(calc.CumpleCien(), k.valido) << k.lineas.size();
    }
}

TEST(CalculoPlan, RowsGrowByOneAndFootersFollow) {
    clsCalculoPlan calc;
    std::string debe, haber;
    calc.setPies([&](const std::string& d, const std::string& h) { debe = d, haber = h; });
    calc.UDTValores(7, 10, 0);            // an empty array takes row 0 whatever the index
    calc.UDTValores(5, 20, 0);            // beyond the end: one new row
    EXPECT_EQ(calc.filas(), 2);
    EXPECT_DOUBLE_EQ(calc.ValordelArray(1, 0), 20);
    calc.UDTValores(0, 0, 100);           // a row within the array is replaced
    EXPECT_EQ(debe, "20");
    EXPECT_EQ(haber, "100");
    EXPECT_DOUBLE_EQ(calc.ValordelArray(-1, 0), 0);
    calc.DelValores(1);
    calc.DelValores(0);
    EXPECT_EQ(calc.filas(), 0);
    EXPECT_EQ(debe, "0");
    EXPECT_EQ(haber, "0");
}

TEST(CalculoPlan, LoadPlanTakesTheLinesOnScreen) {
    clsCalculoPlan calc;
    std::string debe, haber;
    calc.setPies([&](const std::string& d, const std::string& h) { debe = d, haber = h; });
    calc.LoadPlan({{60, 0}, {40, 0}, {0, 100}});
    EXPECT_EQ(calc.filas(), 3);
    EXPECT_DOUBLE_EQ(calc.SumaVertical(0), 100);
    EXPECT_EQ(debe, "100");
    EXPECT_TRUE(calc.CumpleCien());
    calc.LoadPlan({});
    EXPECT_EQ(debe, "0");
    EXPECT_EQ(haber, "0");
}

} // namespace
