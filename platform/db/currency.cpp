#include "currency.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <system_error>

#include "error.h"

namespace vorlan::db {
namespace {

constexpr std::int64_t pow10(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// The shortest fixed-notation text that reads back as the double: the number as it was typed
// or stored, without the tail of its binary expansion (0.1 + 0.2 is "0.30000000000000004",
// 2.00005 is "2.00005").
std::string shortestText(double v) {
    char buf[400];   // the longest fixed text of a double has some 330 characters
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (ec != std::errc()) throw std::overflow_error("number too long");
    return std::string(buf, end);
}

// A decimal text rounded once to `decimals` places with the rule, given as the digits of the
// scaled whole number with its sign ("-2.00005" at 4 places, away from zero: "-20001").
std::string roundedDigits(std::string_view fixed, int decimals, Rounding mode) {
    const bool negative = !fixed.empty() && fixed.front() == '-';
    if (negative) fixed.remove_prefix(1);
    const auto dot = fixed.find('.');
    std::string fraction(dot == std::string_view::npos ? std::string_view() : fixed.substr(dot + 1));
    const auto places = static_cast<std::size_t>(decimals);
    if (fraction.size() < places) fraction.append(places - fraction.size(), '0');
    std::string digits = std::string(fixed.substr(0, dot)) + fraction.substr(0, places);
    const std::string dropped = fraction.substr(places);
    bool up = false;
    if (!dropped.empty()) {
        const bool restNonZero = dropped.find_first_not_of('0', 1) != std::string::npos;
        if (dropped[0] > '5' || (dropped[0] == '5' && restNonZero)) up = true;
        else if (dropped[0] == '5')
            up = mode == Rounding::HalfAwayFromZero || (!digits.empty() && (digits.back() - '0') % 2 != 0);
    }
    if (up) {
        std::size_t k = digits.size();
        while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
        if (k == 0) digits.insert(digits.begin(), '1');
        else ++digits[k - 1];
    }
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos) return "0";
    std::string r = digits.substr(first);
    if (negative) r.insert(r.begin(), '-');
    return r;
}

// The signed digits of roundedDigits as a 64-bit integer; nullopt beyond the range.
std::optional<std::int64_t> toInt64(const std::string& digits) {
    std::int64_t v = 0;
    const bool negative = digits.front() == '-';
    for (std::size_t i = negative ? 1 : 0; i < digits.size(); ++i) {
        const int d = digits[i] - '0';
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_sub_overflow(v, d, &v)) return std::nullopt;
    }
    if (negative) return v;
    if (v == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return -v;
}

__extension__ typedef __int128 Wide;

// A user may meet it (an amount typed or imported at the top of the range, a sum past it): the
// message is the one of the SQL layer's amount checks.
[[noreturn]] void overflow() { throw std::overflow_error(DesbordamientoImporte); }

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
    if (std::fabs(value) >= 9.2e12) throw std::overflow_error("Desbordamiento: el tipo de cambio sale de su rango.");
    return fromMillionths(*toInt64(roundedDigits(shortestText(value), 6, Rounding::HalfAwayFromZero)));
}

Currency Currency::fromUnits(std::int64_t units) {
    std::int64_t raw = 0;
    if (__builtin_mul_overflow(units, Scale, &raw)) overflow();
    return fromRaw(raw);
}

Currency Currency::fromDouble(double value, Rounding mode) {
    if (std::isnan(value)) throw std::invalid_argument("Currency: not a number");
    if (!(std::fabs(value) < 1e15)) overflow();
    const auto raw = toInt64(roundedDigits(shortestText(value), 4, mode));
    if (!raw) overflow();
    return fromRaw(*raw);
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
    // The rounded value may pass the signed 64-bit limit (922337203685477.5807 shows as ...477.58
    // but rounds to ...477.581 at three decimals): its magnitude is rounded in unsigned 64 bits,
    // which hold it, in units of the last decimal shown.
    const auto step = static_cast<std::uint64_t>(pow10(4 - decimals));
    const std::uint64_t magnitude = raw_ < 0 ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    const std::uint64_t units = (magnitude + step / 2) / step;
    const bool negative = raw_ < 0 && units != 0;
    const auto shown = static_cast<std::uint64_t>(pow10(decimals));
    const std::uint64_t whole = units / shown;
    std::uint64_t frac = units % shown;
    // The whole part's digits, the last first (none for zero); the places of the pattern's zeros
    // beyond them are zeros, and a pattern without any leaves a zero whole part out.
    char digits[20];
    std::size_t count = 0;
    for (std::uint64_t x = whole; x > 0; x /= 10) digits[count++] = static_cast<char>('0' + x % 10);
    const std::size_t places = std::max(count, minDigits);
    std::string out;
    out.reserve(1 + places + places / 3 + 1 + static_cast<std::size_t>(decimals));
    if (negative) out += '-';
    for (std::size_t i = places; i-- > 0;) {
        out += i < count ? digits[i] : '0';
        if (grouping && i > 0 && i % 3 == 0) out += ',';
    }
    if (decimals > 0) {
        out += '.';
        char f[4];
        for (int k = decimals; k-- > 0; frac /= 10) f[k] = static_cast<char>('0' + frac % 10);
        out.append(f, static_cast<std::size_t>(decimals));
    }
    return out;
}

double roundDecimals(double value, int decimals, Rounding mode) {
    if (decimals < 0) throw std::invalid_argument("roundDecimals: negative decimals");
    if (!std::isfinite(value)) return value;
    std::string digits = roundedDigits(shortestText(value), decimals, mode);
    const bool negative = digits.front() == '-';
    const auto places = static_cast<std::size_t>(decimals);
    const std::size_t width = digits.size() - (negative ? 1 : 0);
    if (width <= places) digits.insert(negative ? 1 : 0, places + 1 - width, '0');
    digits.insert(digits.begin() + static_cast<std::ptrdiff_t>(digits.size() - places), '.');
    return std::strtod(digits.c_str(), nullptr);
}

} // namespace vorlan::db
