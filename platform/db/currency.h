#pragma once
// Exact money: a signed 64-bit count of ten-thousandths, as the currency type of the
// original engine. Stored in SQLite as INTEGER (declared type CURRENCY).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan::db {

enum class Rounding {
    HalfEven,       // banker's rounding, as the currency conversions of the original
    HalfAwayFromZero
};

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * Scale); }
    // Rounds to four decimals (half to even unless told otherwise). Throws std::overflow_error
    // when the value does not fit, std::invalid_argument for NaN.
    static Currency fromDouble(double value, Rounding mode = Rounding::HalfEven);
    // Parses "1234.5", "-1,234.56", "  12 " (grouping commas allowed, at most four decimals
    // are kept with half-even rounding of the rest). nullopt when the text is not a number.
    static std::optional<Currency> parse(std::string_view text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    bool isZero() const { return raw_ == 0; }

    // Rounds to the given number of decimals (0 to 4).
    Currency rounded(int decimals, Rounding mode = Rounding::HalfEven) const;
    // Multiplies by a rate (exchange rate, quantity) and keeps four decimals.
    Currency times(double factor, Rounding mode = Rounding::HalfEven) const;
    // Divides by a rate and keeps four decimals. Division by zero throws std::domain_error.
    Currency dividedBy(double divisor, Rounding mode = Rounding::HalfEven) const;

    Currency operator-() const { return fromRaw(-raw_); }
    Currency& operator+=(Currency o);
    Currency& operator-=(Currency o);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr auto operator<=>(Currency, Currency) = default;
    Currency abs() const { return raw_ < 0 ? -*this : *this; }

    // Plain text with a dot and the given decimals, no grouping: "1234.50".
    std::string toPlain(int decimals = 2) const;
    // Formats with a pattern of the system ("###,###,###,##0.00", "########0.00", "0.0000").
    std::string format(std::string_view pattern) const;

private:
    std::int64_t raw_ = 0;
};

// Rounds a double to a number of decimals the way the currency conversions do.
double roundDecimals(double value, int decimals, Rounding mode = Rounding::HalfEven);

} // namespace vorlan::db
