#include <gtest/gtest.h>

#include "db/currency.h"
#include "db/date.h"
#include "db/value.h"

using vorlan::db::Currency;
using vorlan::db::Date;
using vorlan::db::Rounding;
using vorlan::db::Value;

TEST(Currency, ParsesAndFormatsExactly) {
    struct Case { const char* text; long long raw; const char* grouped; };
    const Case cases[] = {
        {"0", 0, "0.00"},
        {"1234567.891", 12345678910, "1,234,567.89"},
        {"-1,234.5", -12345000, "-1,234.50"},
        {"0.00005", 0, "0.00"},        // half to even at the fifth decimal: 0.0000
        {"0.00015", 2, "0.00"},        // 0.0002
        {"0.000151", 2, "0.00"},
        {"922337203685477.5807", 9223372036854775807LL, "922,337,203,685,477.58"},
    };
    for (const auto& c : cases) {
        auto v = Currency::parse(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(v->raw(), c.raw) << c.text;
        EXPECT_EQ(v->format("###,###,###,##0.00"), c.grouped) << c.text;
    }
    EXPECT_FALSE(Currency::parse("12a"));
    EXPECT_FALSE(Currency::parse(""));
    EXPECT_FALSE(Currency::parse("."));
}

TEST(Currency, RoundingRules) {
    struct Case { double in; Rounding mode; long long raw; };
    const Case cases[] = {
        {2.00005, Rounding::HalfEven, 20000},
        {2.00015, Rounding::HalfEven, 20002},
        {2.00005, Rounding::HalfAwayFromZero, 20001},
        {-2.00005, Rounding::HalfAwayFromZero, -20001},
        {0.1 + 0.2, Rounding::HalfEven, 3000},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::fromDouble(c.in, c.mode).raw(), c.raw) << c.in;

    // Rounding to two decimals of the display and of the conversions.
    EXPECT_EQ(Currency::fromRaw(12345).rounded(2).raw(), 12300);                                   // 1.2345 -> 1.23
    EXPECT_EQ(Currency::fromRaw(12351).rounded(2).raw(), 12400);                                   // 1.2351 -> 1.24
    EXPECT_EQ(Currency::fromRaw(12250).rounded(2).raw(), 12200);                                   // 1.225 -> 1.22 (even)
    EXPECT_EQ(Currency::fromRaw(12250).rounded(2, Rounding::HalfAwayFromZero).raw(), 12300);      // 1.23
    EXPECT_EQ(Currency::fromRaw(-12250).rounded(2, Rounding::HalfAwayFromZero).raw(), -12300);
}

TEST(Currency, ExchangeConversions) {
    // A national amount to foreign: 100.00 / 3.333 kept at four decimals, then two.
    EXPECT_EQ(Currency::fromUnits(100).dividedBy(3.333).rounded(2).toPlain(), "30.00");
    // A foreign amount to national at four decimals: 12.34 x 3.3456 = 41.284704.
    EXPECT_EQ(Currency::fromRaw(123400).times(3.3456).toPlain(4), "41.2847");
    EXPECT_THROW(Currency::fromUnits(1).dividedBy(0.0), std::domain_error);
    EXPECT_THROW(Currency::fromRaw(INT64_MAX) + Currency::fromRaw(1), std::overflow_error);
}

TEST(Currency, PatternsOfTheSystem) {
    auto c = Currency::fromRaw(-12345678);   // -1234.5678
    EXPECT_EQ(c.format("########0.00"), "-1234.57");
    EXPECT_EQ(c.format("0.0000"), "-1234.5678");
    EXPECT_EQ(Currency::fromUnits(7).format("00"), "07");
}

TEST(Date, SerialParseAndFormat) {
    EXPECT_EQ(Date::empty().serial(), 29221);
    EXPECT_EQ(Date::fromSerial(29221).iso(), "1980-01-01");
    auto d = Date::parse("29/02/2024");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->iso(), "2024-02-29");
    EXPECT_EQ(d->display(), "29/02/2024");
    EXPECT_FALSE(Date::parse("30/02/2024"));
    EXPECT_FALSE(Date::parse("2024-13-01"));
    EXPECT_EQ(Date::parse("2024-01-31 10:20:30")->iso(), "2024-01-31 10:20:30");
    EXPECT_EQ(Date::parse("2024-01-31")->addMonths(1).iso(), "2024-02-29");
    EXPECT_EQ(Date::parse("2024-03-05")->format("yyyymmdd"), "20240305");
}

TEST(Value, NullEmptyAndConversions) {
    EXPECT_TRUE(Value().isEmpty());
    EXPECT_TRUE(Value::null().isNull());
    EXPECT_TRUE(Value::missing().isMissing());
    EXPECT_EQ(Value::null().toText(), "");
    EXPECT_EQ(Value::null().toInt(), 0);
    EXPECT_EQ(Value("12.5").toCurrency().raw(), 125000);
    EXPECT_EQ(Value(3).toCurrency().raw(), 30000);
    EXPECT_EQ(Value(Currency::fromRaw(15000)).toText(), "1.5");
    EXPECT_THROW(Value("abc").toInt(), std::invalid_argument);
    EXPECT_THROW(Value::missing().toDouble(), std::invalid_argument);
}
