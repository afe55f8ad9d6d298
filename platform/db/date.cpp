/*
 * Converts dates between the fields a Date holds, serial day numbers and text. parse(), today(),
 * now(), addMonths() and endOfMonth() all end in make(), which refuses a day that does not exist.
 * fromSerial() writes the fields itself without make(), so addDays() checks the range before it
 * goes through serial() and back. The time of day takes no part in the day arithmetic and is
 * carried over unchanged.
 */
#include "date.h"
#include "rango_fechas.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace vorlan::db {
namespace {

// Days from 1970-01-01 (Howard Hinnant's civil algorithms).
long daysFromCivil(int y, int m, int d) {
    // January and February count as months of the year before, so a leap day falls at the end of
    // its year and shifts no later month.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31, May (153 * 2
    // + 2) / 5 = 61.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the shifted year is 1969, era 4, yoe 369, doy 306 and doe 135080: 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil(): the year starts in March here too, until the last two lines turn mp
// and the year back.
void civilFromDays(long z, int& y, int& m, int& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

constexpr long SerialEpochOffset = 25569;  // 1970-01-01 is day 25569 of the original count
// The years any date may hold.
constexpr int kAnoMinimo = 1;
constexpr int kAnoMaximo = 9999;

// Stops after maxDigits, which keeps v small and leaves a surplus digit at i for the caller to
// refuse. With no digit it returns false and out is 0.
bool readInt(std::string_view s, std::size_t& i, int maxDigits, int& out) {
    int n = 0, v = 0;
    while (i < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i] - '0');
        ++i; ++n;
    }
    out = v;
    return n > 0;
}

} // namespace

int Date::daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) throw std::invalid_argument("daysInMonth: mes " + std::to_string(month));
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return days[month - 1];
}

std::optional<Date> Date::make(int year, int month, int day, int seconds) {
    // The month is tested before daysInMonth() is called, which would throw on a bad one instead
    // of yielding nullopt.
    if (year < kAnoMinimo || year > kAnoMaximo || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) ||
        seconds < 0 || seconds >= 86400)
        return std::nullopt;
    Date d;
    d.y_ = year; d.m_ = month; d.d_ = day; d.s_ = seconds;
    return d;
}

Date Date::today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return *make(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

Date Date::now() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return *make(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
}

Date Date::fromSerial(long days, int seconds) {
    Date d;
    // 1980-01-01 is serial 29221, and 29221 - 25569 = 3652 days after 1970-01-01.
    civilFromDays(days - SerialEpochOffset, d.y_, d.m_, d.d_);
    d.s_ = seconds;
    return d;
}

long Date::serial() const { return daysFromCivil(y_, m_, d_) + SerialEpochOffset; }

std::optional<Date> Date::parse(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::size_t i = 0;
    int a = 0, b = 0, c = 0;
    if (!readInt(s, i, 4, a)) return std::nullopt;
    // Four leading digits select year-month-day, whichever separator follows; fewer mean that the
    // day comes first.
    bool isoForm = i == 4;
    if (i >= s.size() || (s[i] != '-' && s[i] != '/')) return std::nullopt;
    char sep = s[i++];
    if (!readInt(s, i, 2, b)) return std::nullopt;
    if (i >= s.size() || s[i] != sep) return std::nullopt;
    ++i;
    const std::size_t inicioAno = i;
    if (!readInt(s, i, 4, c)) return std::nullopt;
    int year, month, day;
    if (isoForm) { year = a; month = b; day = c; }
    else {
        // Typed by a user: a whole year of the program's range, never a year of two digits.
        if (i - inicioAno != 4 || c < kPrimerAnoTecleado || c > kUltimoAnoTecleado) return std::nullopt;
        day = a; month = b; year = c;
    }
    int secs = 0;
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T') return std::nullopt;
        ++i;
        int hh = 0, mm = 0, ss = 0;
        if (!readInt(s, i, 2, hh) || i >= s.size() || s[i] != ':') return std::nullopt;
        ++i;
        if (!readInt(s, i, 2, mm)) return std::nullopt;
        if (i < s.size() && s[i] == ':') { ++i; if (!readInt(s, i, 2, ss)) return std::nullopt; }
        // Each part needs its own limit: 00:75 would come to 4500 seconds, which make() accepts.
        // Text left after the time is refused too.
        if (i != s.size() || hh > 23 || mm > 59 || ss > 59) return std::nullopt;
        secs = hh * 3600 + mm * 60 + ss;
    }
    return make(year, month, day, secs);
}

std::string MensajeFechaTecleada() {
    return "Fecha no válida. Ingresar según Formato dd-mm-yyyy, con el año de cuatro cifras entre " +
           std::to_string(kPrimerAnoTecleado) + " y " + std::to_string(kUltimoAnoTecleado) + ".";
}

namespace {
// fnDateSerial catches this exception type to report an SQL error; another type would slip past
// it.
[[noreturn]] void fueraDeRango(const char* operacion) {
    throw std::out_of_range(std::string(operacion) + ": la fecha sale del rango de años " +
                            std::to_string(kAnoMinimo) + " a " + std::to_string(kAnoMaximo));
}
} // namespace

Date Date::addDays(long n) const {
    static const long primero = make(kAnoMinimo, 1, 1)->serial(), ultimo = make(kAnoMaximo, 12, 31)->serial();
    const long actual = serial();
    // n is compared with the days left on either side, as actual + n could overflow before the sum
    // was tested.
    if (n < primero - actual || n > ultimo - actual) fueraDeRango("addDays");
    return fromSerial(actual + n, s_);
}

Date Date::addMonths(int n) const {
    // Months counted from year 0. 2024-01-31 plus 1 gives 24289: year 2024, remainder 1, so
    // February, and the day drops to 29.
    const long total = static_cast<long>(y_) * 12 + (m_ - 1) + n;
    if (total < static_cast<long>(kAnoMinimo) * 12 || total > static_cast<long>(kAnoMaximo) * 12 + 11)
        fueraDeRango("addMonths");
    const int y = static_cast<int>(total / 12), m = static_cast<int>(total % 12) + 1;
    const int d = std::min(d_, daysInMonth(y, m));
    return *make(y, m, d, s_);
}

Date Date::endOfMonth() const { return *make(y_, m_, daysInMonth(y_, m_), s_); }

// Zero padding to fixed widths makes the dates sort as text in calendar order. A time of exactly
// midnight is not written.
std::string Date::iso() const {
    if (s_ == 0 && y_ >= 0 && y_ <= 9999) {
        // The common case, without the formatter: every row written carries dates.
        std::string t(10, '-');
        auto poner = [&t](std::size_t desde, int valor, int cifras) {
            for (int k = cifras - 1; k >= 0; --k, valor /= 10) t[desde + static_cast<std::size_t>(k)] = static_cast<char>('0' + valor % 10);
        };
        poner(0, y_, 4);
        poner(5, m_, 2);
        poner(8, d_, 2);
        return t;
    }
    char buf[32];
    if (s_ == 0) std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y_, m_, d_);
    else std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y_, m_, d_, s_ / 3600, s_ / 60 % 60, s_ % 60);
    return buf;
}

std::string Date::display() const { return format("dd/mm/yyyy"); }

std::string Date::format(std::string_view p) const {
    // The digits go straight into the text: a book or a grid formats a date for every row.
    std::string out;
    out.reserve(p.size() + 2);
    auto number = [&out](int v) {
        char b[12];
        const auto r = std::to_chars(b, b + sizeof b, v);
        out.append(b, r.ptr);
    };
    auto two = [&out, &number](int v) {
        if (v < 0 || v > 99) return number(v);
        out += static_cast<char>('0' + v / 10);
        out += static_cast<char>('0' + v % 10);
    };
    for (std::size_t i = 0; i < p.size();) {
        // A whole run of one letter is consumed for one value, so "ddd" prints the same as "dd".
        // Nothing escapes a letter: on 5 March "dd de mm" gives "05 5e 03".
        auto run = [&](char c) { std::size_t n = 0; while (i + n < p.size() && std::tolower(static_cast<unsigned char>(p[i + n])) == c) ++n; return n; };
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
        std::size_t n = (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') ? run(c) : 0;
        if (c == 'd' && n) n == 1 ? number(d_) : two(d_);
        else if (c == 'm' && n) n == 1 ? number(m_) : two(m_);
        else if (c == 'y' && n) n <= 2 ? two(y_ % 100) : number(y_);
        else if (c == 'h' && n) two(s_ / 3600);
        else if (c == 'n' && n) two(s_ / 60 % 60);
        else if (c == 's' && n) two(s_ % 60);
        else { out += p[i]; n = 1; }
        i += n;
    }
    return out;
}

} // namespace vorlan::db
