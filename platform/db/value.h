#pragma once
// The variant read from a field or passed as a parameter. Keeps the distinctions the
// callers rely on: empty (nothing assigned) versus null (a field without value), and the
// "missing" marker of an omitted optional argument.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "currency.h"
#include "date.h"

namespace vorlan::db {

class Value {
public:
    enum class Kind { Empty, Null, Missing, Boolean, Integer, Currency, Double, Date, Text };

    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(vorlan::db::Currency c) : v_(c) {}
    Value(vorlan::db::Date d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(const char* s) : v_(std::string(s)) {}

    static Value null() { Value v; v.v_ = NullTag{}; return v; }
    static Value missing() { Value v; v.v_ = MissingTag{}; return v; }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }
    bool isMissing() const { return kind() == Kind::Missing; }
    bool isNumeric() const;
    bool isText() const { return kind() == Kind::Text; }

    // Conversions as the original's: null and empty give 0, "" or false; a text converts
    // when it holds a number or date; anything else throws std::invalid_argument.
    std::int64_t toInt() const;
    double toDouble() const;
    // Integer and double values are whole units here (the original's CCur). Sums of amount
    // columns read from SQL are plain integers of ten-thousandths: read them with
    // Currency::fromRaw(v.toInt()) or Statement::columnCurrency.
    vorlan::db::Currency toCurrency() const;
    bool toBool() const;
    vorlan::db::Date toDate() const;
    std::string toText() const;   // numbers as the original's Str without the leading blank
    // The text of a text value itself, without a copy; throws std::bad_variant_access for any
    // other kind.
    const std::string& textRef() const { return std::get<std::string>(v_); }

    friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

private:
    struct NullTag { friend bool operator==(NullTag, NullTag) { return true; } };
    struct MissingTag { friend bool operator==(MissingTag, MissingTag) { return true; } };
    std::variant<std::monostate, NullTag, MissingTag, bool, std::int64_t, vorlan::db::Currency, double,
                 vorlan::db::Date, std::string> v_;
};

} // namespace vorlan::db
