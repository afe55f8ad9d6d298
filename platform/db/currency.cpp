#include "currency.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vorlan::db {
namespace {

constexpr std::int64_t pow10(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Rounds a long double to the nearest integer with the given rule.
std::int64_t roundToInteger(long double v, Rounding mode) {
    if (std::isnan(v)) throw std::invalid_argument("Currency: not a number");
    constexpr long double limit = 9.2e18L;
    if (v > limit || v < -limit) throw std::overflow_error("Currency: overflow");
    long double floorV = std::floor(v);
    long double diff = v - floorV;
    auto f = static_cast<std::int64_t>(floorV);
    // Values are products of decimal fractions held in binary: treat a remainder within a
    // few ulps of one half as exactly one half.
    const long double eps = std::max(std::fabs(v), 1.0L) * 1e-15L;
    if (std::fabs(diff - 0.5L) <= eps) {
        if (mode == Rounding::HalfAwayFromZero) return v >= 0 ? f + 1 : f;
        return (f % 2 == 0) ? f : f + 1;
    }
    return diff < 0.5L ? f : f + 1;
}

// Integer division of a raw amount by 10^k with rounding.
std::int64_t roundRaw(std::int64_t raw, int k, Rounding mode) {
    if (k <= 0) return raw;
    const std::int64_t d = pow10(k);
    std::int64_t q = raw / d;
    std::int64_t r = raw % d;
    if (r == 0) return q * d;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    const int sign = raw < 0 ? -1 : 1;
    bool up;
    if (twice > d) up = true;
    else if (twice < d) up = false;
    else up = (mode == Rounding::HalfAwayFromZero) || (q % 2 != 0);
    if (up) q += sign;
    return q * d;
}

} // namespace

Currency Currency::fromDouble(double value, Rounding mode) {
    return fromRaw(roundToInteger(static_cast<long double>(value) * Scale, mode));
}

std::optional<Currency> Currency::parse(std::string_view text) {
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    if (i == n) return std::nullopt;
    bool negative = false;
    if (text[i] == '-' || text[i] == '+') { negative = text[i] == '-'; ++i; }
    std::int64_t whole = 0;
    bool digits = false;
    for (; i < n && text[i] != '.'; ++i) {
        char c = text[i];
        if (c == ',') continue;
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(whole, 10, &whole) || __builtin_add_overflow(whole, c - '0', &whole)) return std::nullopt;
        digits = true;
    }
    std::int64_t frac = 0;
    int fracDigits = 0;
    int nextDigit = -1;
    bool stickyNonZero = false;
    if (i < n && text[i] == '.') {
        for (++i; i < n; ++i) {
            char c = text[i];
            if (c < '0' || c > '9') return std::nullopt;
            digits = true;
            if (fracDigits < 4) { frac = frac * 10 + (c - '0'); ++fracDigits; }
            else if (nextDigit < 0) nextDigit = c - '0';
            else if (c != '0') stickyNonZero = true;
        }
    }
    if (!digits) return std::nullopt;
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(whole, Scale, &raw) || __builtin_add_overflow(raw, frac, &raw)) return std::nullopt;
    if ((nextDigit > 5 || (nextDigit == 5 && (stickyNonZero || raw % 2 != 0))) && __builtin_add_overflow(raw, 1, &raw))
        return std::nullopt;
    return fromRaw(negative ? -raw : raw);
}

Currency Currency::rounded(int decimals, Rounding mode) const {
    if (decimals < 0 || decimals > 4) throw std::invalid_argument("Currency::rounded: decimals 0 to 4");
    return fromRaw(roundRaw(raw_, 4 - decimals, mode));
}

Currency Currency::times(double factor, Rounding mode) const {
    return fromRaw(roundToInteger(static_cast<long double>(raw_) * static_cast<long double>(factor), mode));
}

Currency Currency::dividedBy(double divisor, Rounding mode) const {
    if (divisor == 0.0) throw std::domain_error("Currency: division by zero");
    return fromRaw(roundToInteger(static_cast<long double>(raw_) / static_cast<long double>(divisor), mode));
}

Currency& Currency::operator+=(Currency o) {
    if (__builtin_add_overflow(raw_, o.raw_, &raw_)) throw std::overflow_error("Currency: overflow");
    return *this;
}

Currency& Currency::operator-=(Currency o) {
    if (__builtin_sub_overflow(raw_, o.raw_, &raw_)) throw std::overflow_error("Currency: overflow");
    return *this;
}

std::string Currency::toPlain(int decimals) const {
    return format(decimals > 0 ? "0." + std::string(static_cast<std::size_t>(decimals), '0') : "0");
}

std::string Currency::format(std::string_view pattern) const {
    // Decimals: the digit places after the point; grouping when the pattern has a comma
    // before the point. Rounding half away from zero, as the display formats of the original.
    auto dot = pattern.find('.');
    int decimals = 0;
    if (dot != std::string_view::npos) {
        for (std::size_t k = dot + 1; k < pattern.size() && (pattern[k] == '0' || pattern[k] == '#'); ++k) ++decimals;
    }
    if (decimals > 4) decimals = 4;
    std::string_view integerPart = pattern.substr(0, dot);
    bool grouping = integerPart.find(',') != std::string_view::npos;
    std::size_t minDigits = static_cast<std::size_t>(std::count(integerPart.begin(), integerPart.end(), '0'));
    std::int64_t r = roundRaw(raw_, 4 - decimals, Rounding::HalfAwayFromZero);
    bool negative = r < 0;
    std::uint64_t a = negative ? static_cast<std::uint64_t>(-(r + 1)) + 1 : static_cast<std::uint64_t>(r);
    std::uint64_t whole = a / Scale;
    std::uint64_t frac = (a % Scale) / static_cast<std::uint64_t>(pow10(4 - decimals));
    std::string w = std::to_string(whole);
    if (w.size() < minDigits) w.insert(0, minDigits - w.size(), '0');
    if (minDigits == 0 && w == "0") w.clear();
    if (grouping) {
        std::string g;
        int count = 0;
        for (auto it = w.rbegin(); it != w.rend(); ++it) {
            if (count > 0 && count % 3 == 0) g.insert(g.begin(), ',');
            g.insert(g.begin(), *it);
            ++count;
        }
        w = g;
    }
    std::string out = negative ? "-" + w : w;
    if (decimals > 0) {
        std::string f = std::to_string(frac);
        out += '.' + std::string(static_cast<std::size_t>(decimals) - f.size(), '0') + f;
    }
    return out;
}

double roundDecimals(double value, int decimals, Rounding mode) {
    long double scale = std::pow(10.0L, decimals);
    return static_cast<double>(static_cast<long double>(roundToInteger(static_cast<long double>(value) * scale, mode)) / scale);
}

} // namespace vorlan::db
