#include "value.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace vorlan::db {
namespace {

// A decimal number with blanks around it. strtod alone would also take "nan", "inf" and
// hexadecimal forms, which are no numbers of the system's texts.
bool parseNumber(const std::string& s, double& out) {
    // Without this test a blank text would pass as 0: strtod would read nothing, and the loop over
    // the blanks would still reach the end.
    if (s.find_first_not_of(' ') == std::string::npos) return false;
    for (char c : s)
        if (c == 'x' || c == 'X' || c == 'n' || c == 'N' || c == 'i' || c == 'I') return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    while (end && *end == ' ') ++end;
    // Turns down "12 a", where more than blanks follows the number, and "1e999", which strtod
    // reads as infinity.
    return end && *end == '\0' && std::isfinite(out);
}

// A double rounded half to even into a 64-bit integer; out of range is an error, never a
// wrapped or undefined value.
std::int64_t roundedInteger(double d) {
    const double r = std::nearbyint(d);
    // The condition is negated so that a NaN fails it too. The upper bound is left out because
    // 2^63 does not fit in the result, while -2^63 does.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) throw std::overflow_error("el número está fuera del rango admitido");
    return static_cast<std::int64_t>(r);
}

std::string trimZeros(std::string s) {
    // Zeros at the end of a whole number count: without this, "100" would become "1".
    if (s.find('.') == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // "12.0000" has become "12." by now and loses its point; "12.5000" ended at "12.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

} // namespace

bool Value::isNumeric() const {
    switch (kind()) {
    case Kind::Boolean: case Kind::Integer: case Kind::Currency: case Kind::Double: return true;
    default: return false;
    }
}

std::int64_t Value::toInt() const {
    switch (kind()) {
    case Kind::Empty: case Kind::Null: return 0;
    case Kind::Boolean: return std::get<bool>(v_) ? -1 : 0;
    case Kind::Integer: return std::get<std::int64_t>(v_);
    // Rounded to units first, since the integer division alone would cut 12.7 down to 12.
    case Kind::Currency: return std::get<Currency>(v_).rounded(0).raw() / Currency::Scale;
    case Kind::Double: return roundedInteger(std::get<double>(v_));
    case Kind::Date: return std::get<Date>(v_).serial();
    case Kind::Text: {
        double d;
        if (!parseNumber(std::get<std::string>(v_), d)) throw std::invalid_argument("\"" + std::get<std::string>(v_) + "\" no es un número");
        return roundedInteger(d);
    }
    case Kind::Missing: break;
    }
    throw std::invalid_argument("falta el valor de un número");
}

double Value::toDouble() const {
    switch (kind()) {
    case Kind::Empty: case Kind::Null: return 0.0;
    case Kind::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    case Kind::Integer: return static_cast<double>(std::get<std::int64_t>(v_));
    case Kind::Currency: return std::get<Currency>(v_).toDouble();
    case Kind::Double: return std::get<double>(v_);
    // The time is the fraction of the day: noon, 43200 seconds, adds 0.5. toInt gives the day
    // alone.
    case Kind::Date: return static_cast<double>(std::get<Date>(v_).serial()) + std::get<Date>(v_).secondsOfDay() / 86400.0;
    case Kind::Text: {
        double d;
        if (!parseNumber(std::get<std::string>(v_), d)) throw std::invalid_argument("\"" + std::get<std::string>(v_) + "\" no es un número");
        return d;
    }
    case Kind::Missing: break;
    }
    throw std::invalid_argument("falta el valor de un número");
}

Currency Value::toCurrency() const {
    switch (kind()) {
    case Kind::Currency: return std::get<Currency>(v_);
    case Kind::Integer: return Currency::fromUnits(std::get<std::int64_t>(v_));
    case Kind::Text: {
        auto c = Currency::parse(std::get<std::string>(v_));
        if (!c) throw std::invalid_argument("\"" + std::get<std::string>(v_) + "\" no es un importe");
        return *c;
    }
    default: return Currency::fromDouble(toDouble());
    }
}

// A text that is none of these six spellings must be a number, so "0" is false, "-1" is true and
// "tRUE" throws.
bool Value::toBool() const {
    if (kind() == Kind::Boolean) return std::get<bool>(v_);
    if (kind() == Kind::Text) {
        const auto& s = std::get<std::string>(v_);
        if (s == "True" || s == "TRUE" || s == "true") return true;
        if (s == "False" || s == "FALSE" || s == "false") return false;
    }
    return toDouble() != 0.0;
}

Date Value::toDate() const {
    switch (kind()) {
    case Kind::Date: return std::get<Date>(v_);
    case Kind::Empty: case Kind::Null: return Date::empty();
    case Kind::Text: {
        auto d = Date::parse(std::get<std::string>(v_));
        if (!d) throw std::invalid_argument("\"" + std::get<std::string>(v_) + "\" no es una fecha");
        return *d;
    }
    default: {
        double d = toDouble();
        // floor, not truncation, keeps the time positive before day zero: -1.25 is day -2 and 0.75
        // of a day, 64800 seconds.
        double days = std::floor(d);
        return Date::fromSerial(static_cast<long>(days), static_cast<int>(std::lround((d - days) * 86400.0)) % 86400);
    }
    }
}

std::string Value::toText() const {
    switch (kind()) {
    // A missing value gives an empty text here, where the numeric conversions throw.
    case Kind::Empty: case Kind::Null: case Kind::Missing: return {};
    case Kind::Boolean: return std::get<bool>(v_) ? "True" : "False";
    case Kind::Integer: return std::to_string(std::get<std::int64_t>(v_));
    case Kind::Currency: return trimZeros(std::get<Currency>(v_).toPlain(4));
    case Kind::Double: {
        char buf[64];
        // Fifteen significant digits hide the binary noise of a double: 0.1 + 0.2 comes out as
        // 0.3.
        std::snprintf(buf, sizeof buf, "%.15g", std::get<double>(v_));
        return buf;
    }
    case Kind::Date: return std::get<Date>(v_).display();
    case Kind::Text: return std::get<std::string>(v_);
    }
    return {};
}

} // namespace vorlan::db
