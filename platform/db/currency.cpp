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

__extension__ typedef __int128 Wide;

[[noreturn]] void overflow() { throw std::overflow_error("Currency: overflow"); }

std::int64_t narrow(Wide v) {
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min()) overflow();
    return static_cast<std::int64_t>(v);
}

// n / d rounded to an integer with the given rule; the half is decided on the exact remainder.
Wide roundDiv(Wide n, Wide d, Rounding mode) {
    if (d < 0) { n = -n; d = -d; }
    Wide q = n / d;
    Wide r = n % d;
    if (r == 0) return q;
    const Wide twice = 2 * (r < 0 ? -r : r);
    bool up;
    if (twice > d) up = true;
    else if (twice < d) up = false;
    else up = mode == Rounding::HalfAwayFromZero || q % 2 != 0;
    if (up) q += n < 0 ? -1 : 1;
    return q;
}

// A raw amount rounded to a multiple of 10^k (the value may leave the 64-bit range).
Wide roundRaw(std::int64_t raw, int k, Rounding mode) {
    if (k <= 0) return raw;
    const Wide d = pow10(k);
    return roundDiv(raw, d, mode) * d;
}

void checkDecimals(int decimals) {
    if (decimals < 0 || decimals > 4) throw std::invalid_argument("Currency: decimals 0 to 4");
}

} // namespace

Rate Rate::fromDouble(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("Rate: not a number");
    const long double scaled = static_cast<long double>(value) * Scale;
    if (std::fabs(scaled) >= 9.2e18L) throw std::overflow_error("Rate: overflow");
    return fromMillionths(std::llround(scaled));
}

Currency Currency::fromUnits(std::int64_t units) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(units, Scale, &raw)) overflow();
    return fromRaw(raw);
}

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
    checkDecimals(decimals);
    return fromRaw(narrow(roundRaw(raw_, 4 - decimals, mode)));
}

// amount x rate = raw x millionths / 10^6 ten-thousandths; both factors fit 64 bits, so the
// product fits 128.
Currency Currency::times(Rate factor, int decimals, Rounding mode) const {
    checkDecimals(decimals);
    const Wide step = pow10(4 - decimals);
    const Wide n = static_cast<Wide>(raw_) * factor.millionths();
    return fromRaw(narrow(roundDiv(n, Rate::Scale * step, mode) * step));
}

// amount / rate = raw x 10^6 / millionths ten-thousandths.
Currency Currency::dividedBy(Rate divisor, int decimals, Rounding mode) const {
    checkDecimals(decimals);
    if (divisor.isZero()) throw std::domain_error("Currency: division by zero");
    const Wide step = pow10(4 - decimals);
    const Wide n = static_cast<Wide>(raw_) * Rate::Scale;
    return fromRaw(narrow(roundDiv(n, static_cast<Wide>(divisor.millionths()) * step, mode) * step));
}

Currency Currency::operator-() const {
    if (raw_ == std::numeric_limits<std::int64_t>::min()) overflow();
    return fromRaw(-raw_);
}

Currency& Currency::operator+=(Currency o) {
    if (__builtin_add_overflow(raw_, o.raw_, &raw_)) overflow();
    return *this;
}

Currency& Currency::operator-=(Currency o) {
    if (__builtin_sub_overflow(raw_, o.raw_, &raw_)) overflow();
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
    // The rounded value may pass the 64-bit limit (922337203685477.5807 shows as ...477.58 but
    // rounds to ...477.581 at three decimals): it is formatted in 128 bits.
    const Wide r = roundRaw(raw_, 4 - decimals, Rounding::HalfAwayFromZero);
    const bool negative = r < 0;
    const Wide a = negative ? -r : r;
    const auto whole = static_cast<std::uint64_t>(a / Scale);
    const auto frac = static_cast<std::uint64_t>((a % Scale) / pow10(4 - decimals));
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
