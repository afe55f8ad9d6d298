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

// An exchange rate (or another factor money is multiplied or divided by) as the decimal it was
// typed and stored with: at most six decimal places, held as a whole number of millionths, so
// that 3.7123 is exactly 3.7123 and never the expansion of the nearest binary double.
class Rate {
public:
    static constexpr std::int64_t Scale = 1000000;

    constexpr Rate() = default;
    static constexpr Rate fromMillionths(std::int64_t millionths) { Rate r; r.m_ = millionths; return r; }
    // The decimal of at most six places that a stored double stands for (its shortest decimal
    // text, rounded to six places half away from zero). Throws std::invalid_argument for NaN or infinity and
    // std::overflow_error when the rate does not fit.
    static Rate fromDouble(double value);

    constexpr std::int64_t millionths() const { return m_; }
    constexpr bool isZero() const { return m_ == 0; }
    double toDouble() const { return static_cast<double>(m_) / Scale; }
    friend constexpr auto operator<=>(Rate, Rate) = default;

private:
    std::int64_t m_ = 0;
};

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    // Whole units; throws std::overflow_error when they do not fit.
    static Currency fromUnits(std::int64_t units);
    // Rounds to four decimals (half to even unless told otherwise), once and exactly, from the
    // shortest decimal text of the double (2.00005 is a half). Throws std::overflow_error when
    // the value does not fit, std::invalid_argument for NaN.
    static Currency fromDouble(double value, Rounding mode = Rounding::HalfEven);
    // Parses "1234.5", "-1,234.56", "  12 " (grouping commas allowed, at most four decimals
    // are kept with half-even rounding of the rest). nullopt when the text is not a number.
    static std::optional<Currency> parse(std::string_view text);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    bool isZero() const { return raw_ == 0; }

    // Rounds to the given number of decimals (0 to 4).
    Currency rounded(int decimals, Rounding mode = Rounding::HalfEven) const;
    // Multiplies by a rate. The product is computed exactly (128-bit integers) and rounded once,
    // to the given number of decimals (0 to 4), halves decided exactly.
    Currency times(Rate factor, int decimals = 4, Rounding mode = Rounding::HalfEven) const;
    // Divides by a rate, exactly and with one rounding like times. Division by zero throws
    // std::domain_error.
    Currency dividedBy(Rate divisor, int decimals = 4, Rounding mode = Rounding::HalfEven) const;
    // The same with a rate held in a double, taken as its decimal (Rate::fromDouble); four decimals.
    Currency times(double factor, Rounding mode = Rounding::HalfEven) const {
        return times(Rate::fromDouble(factor), 4, mode);
    }
    Currency dividedBy(double divisor, Rounding mode = Rounding::HalfEven) const {
        return dividedBy(Rate::fromDouble(divisor), 4, mode);
    }

    // Every result that leaves the 64-bit range throws std::overflow_error, never wraps.
    Currency operator-() const;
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

// Rounds a double to a number of decimals (0 or more) the way the currency conversions do: from
// its shortest decimal text, once. Negative decimals throw std::invalid_argument.
double roundDecimals(double value, int decimals, Rounding mode = Rounding::HalfEven);

} // namespace vorlan::db
