// The collation and the expression functions of the original engine's SQL, registered on
// every connection so that statements read as the system writes them.
// LEFT and RIGHT are keywords of SQLite: SQL writes Mid(x, 1, n) and Substr(x, -n) instead.
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "currency.h"
#include "database.h"
#include "date.h"
#include "text.h"

namespace vorlan::db {
namespace {

std::string argText(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string();
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

void resultText(sqlite3_context* ctx, const std::string& s) {
    sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// Leading number of a text, as Val: "12abc" is 12, "abc" is 0.
double leadingNumber(const std::string& s) {
    std::string clean;
    for (char c : s) if (c != ' ' && c != '\t') clean += c;
    return std::strtod(clean.c_str(), nullptr);
}

std::optional<Date> argDate(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: case SQLITE_FLOAT: {
        double d = sqlite3_value_double(v);
        return Date::fromSerial(static_cast<long>(std::floor(d)));
    }
    default: return Date::parse(argText(v));
    }
}

int collateJet(void*, int la, const void* a, int lb, const void* b) {
    return text::compareJet(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                            std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

#define NULL_IN_NULL_OUT(i) if (isNull(argv[i])) { sqlite3_result_null(ctx); return; }

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    std::string s = argText(argv[0]);
    auto start = sqlite3_value_int64(argv[1]);
    if (start < 1) { sqlite3_result_error(ctx, "Mid: invalid start", -1); return; }
    std::size_t count = std::string::npos;
    if (argc > 2) {
        auto c = sqlite3_value_int64(argv[2]);
        if (c < 0) { sqlite3_result_error(ctx, "Mid: invalid length", -1); return; }
        count = static_cast<std::size_t>(c);
    }
    resultText(ctx, text::mid(s, static_cast<std::size_t>(start), count));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(text::length(argText(argv[0]))));
}

template <std::string (*F)(std::string_view)>
void fnText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    resultText(ctx, F(argText(argv[0])));
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (!isNull(argv[0])) sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1) sqlite3_result_value(ctx, argv[1]);
    else sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) { sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0])); return; }
    double d = sqlite3_value_type(argv[0]) == SQLITE_FLOAT ? sqlite3_value_double(argv[0]) : leadingNumber(argText(argv[0]));
    if (d == std::floor(d) && std::fabs(d) < 9e15) sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else sqlite3_result_double(ctx, d);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    resultText(ctx, argText(argv[0]));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    sqlite3_result_double(ctx, sqlite3_value_type(argv[0]) == SQLITE_TEXT ? leadingNumber(argText(argv[0])) : sqlite3_value_double(argv[0]));
}

// CLng and CInt round half to even, as the original.
void fnCLng(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    double d = sqlite3_value_type(argv[0]) == SQLITE_TEXT ? leadingNumber(argText(argv[0])) : sqlite3_value_double(argv[0]);
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(d)));
}

// CCur: a plain number in units becomes an amount as stored (ten-thousandths).
void fnCCur(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    try {
        Currency c = sqlite3_value_type(argv[0]) == SQLITE_TEXT
                         ? Currency::parse(argText(argv[0])).value_or(Currency())
                         : Currency::fromDouble(sqlite3_value_double(argv[0]));
        sqlite3_result_int64(ctx, c.raw());
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// SumaImporte(cell, amount): a balance cell plus an amount, both integers of ten-thousandths
// (a NULL counts as 0). A cell or amount that is not an integer, and a sum beyond the 64-bit
// range, fail the statement: SQLite's own + would turn the sum into a REAL.
void fnSumaImporte(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::int64_t sum = 0;
    for (int i = 0; i < 2; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        if (type == SQLITE_NULL) continue;
        if (type != SQLITE_INTEGER) {
            sqlite3_result_error(ctx, NoEsImporte, -1);
            return;
        }
        if (__builtin_add_overflow(sum, sqlite3_value_int64(argv[i]), &sum)) {
            sqlite3_result_error(ctx, DesbordamientoImporte, -1);
            return;
        }
    }
    sqlite3_result_int64(ctx, sum);
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::floor(sqlite3_value_double(argv[0]))));
}

void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::trunc(sqlite3_value_double(argv[0]))));
}

// Round half to even, as the original's Round.
void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    int decimals = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    if (decimals < 0) { sqlite3_result_error(ctx, "Round: invalid decimals", -1); return; }
    double r = roundDecimals(sqlite3_value_double(argv[0]), decimals, Rounding::HalfEven);
    if (decimals <= 0 && sqlite3_value_type(argv[0]) == SQLITE_INTEGER) sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    else sqlite3_result_double(ctx, r);
}

void fnCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    auto d = argDate(argv[0]);
    if (!d) { sqlite3_result_error(ctx, "CDate: type mismatch", -1); return; }
    resultText(ctx, d->iso());
}

void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv, int part) {
    NULL_IN_NULL_OUT(0)
    auto d = argDate(argv[0]);
    if (!d) { sqlite3_result_error(ctx, "type mismatch", -1); return; }
    sqlite3_result_int(ctx, part == 0 ? d->year() : part == 1 ? d->month() : d->day());
}
void fnYear(sqlite3_context* c, int n, sqlite3_value** a) { fnDatePart(c, n, a, 0); }
void fnMonth(sqlite3_context* c, int n, sqlite3_value** a) { fnDatePart(c, n, a, 1); }
void fnDay(sqlite3_context* c, int n, sqlite3_value** a) { fnDatePart(c, n, a, 2); }

void fnDateSerial(sqlite3_context* ctx, int, sqlite3_value** argv) {
    int y = sqlite3_value_int(argv[0]), m = sqlite3_value_int(argv[1]), d = sqlite3_value_int(argv[2]);
    auto first = Date::make(y, 1, 1);
    if (!first) { sqlite3_result_error(ctx, "DateSerial: invalid date", -1); return; }
    try {
        resultText(ctx, first->addMonths(m - 1).addDays(d - 1).iso());
    } catch (const std::out_of_range&) {
        // a month or day count that leaves the years a date holds: an error, never a wrong date
        sqlite3_result_error(ctx, "DateSerial: fecha fuera de rango", -1);
    }
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto n = sqlite3_value_int64(argv[0]);
    resultText(ctx, std::string(static_cast<std::size_t>(std::max<sqlite3_int64>(0, std::min<sqlite3_int64>(n, 65535))), ' '));
}

// InStr(start, text, search): 1-based position, 0 when absent.
void fnInStr3(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1]) || isNull(argv[2])) { sqlite3_result_null(ctx); return; }
    auto start = std::max<sqlite3_int64>(1, sqlite3_value_int64(argv[0]));
    std::string s = argText(argv[1]), f = argText(argv[2]);
    std::string tail = text::mid(s, static_cast<std::size_t>(start));
    auto pos = text::upper(tail).find(text::upper(f));
    if (pos == std::string::npos) { sqlite3_result_int(ctx, 0); return; }
    sqlite3_result_int64(ctx, start + static_cast<sqlite3_int64>(text::length(tail.substr(0, pos))));
}

// Format(value, pattern): dates with d/m/y patterns, numbers with 0, # and grouping.
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    NULL_IN_NULL_OUT(0)
    std::string pattern = argc > 1 ? argText(argv[1]) : std::string();
    int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_TEXT) {
        std::string s = argText(argv[0]);
        if (pattern.empty()) { resultText(ctx, s); return; }
        if (auto d = Date::parse(s)) { resultText(ctx, d->format(pattern)); return; }
        char* end = nullptr;
        double num = std::strtod(s.c_str(), &end);
        if (!end || *end != '\0') { resultText(ctx, s); return; }
        resultText(ctx, Currency::fromDouble(num, Rounding::HalfAwayFromZero).format(pattern));
        return;
    }
    if (pattern.empty()) { resultText(ctx, argText(argv[0])); return; }
    try {
        Currency c = type == SQLITE_INTEGER ? Currency::fromUnits(sqlite3_value_int64(argv[0]))
                                            : Currency::fromDouble(sqlite3_value_double(argv[0]), Rounding::HalfAwayFromZero);
        resultText(ctx, c.format(pattern));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

} // namespace

void registerFunctions(sqlite3* db) {
    sqlite3_create_collation_v2(db, "JET", SQLITE_UTF8, nullptr, collateJet, nullptr);
    // SQLite's Bloom filters on join keys hash the key's bytes whatever the column's collation, so
    // under JET (trailing blanks and letter case ignored) a chart's "4212" never meets a balance
    // row's "4212   " through one, and the join silently loses rows. They stay off on every
    // connection (SQLite's own optimisation bits: the Bloom filter and its pull-down).
    constexpr int kFiltrosBloom = 0x00080000 | 0x00100000;
    sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kFiltrosBloom);
    static const Fn fns[] = {
        {"Mid", 2, fnMid}, {"Mid", 3, fnMid}, {"Len", 1, fnLen},
        {"Trim", 1, fnText<text::trim>}, {"LTrim", 1, fnText<text::ltrim>}, {"RTrim", 1, fnText<text::rtrim>},
        {"UCase", 1, fnText<text::upper>}, {"LCase", 1, fnText<text::lower>},
        {"Nz", 1, fnNz}, {"Nz", 2, fnNz}, {"Val", 1, fnVal}, {"CStr", 1, fnCStr}, {"CDbl", 1, fnCDbl},
        {"CLng", 1, fnCLng}, {"CInt", 1, fnCLng}, {"CCur", 1, fnCCur}, {"Int", 1, fnInt}, {"Fix", 1, fnFix},
        {"Round", 1, fnRound}, {"Round", 2, fnRound}, {"CDate", 1, fnCDate}, {"Year", 1, fnYear},
        {"Month", 1, fnMonth}, {"Day", 1, fnDay}, {"DateSerial", 3, fnDateSerial}, {"Space", 1, fnSpace},
        {"InStr", 3, fnInStr3}, {"Format", 1, fnFormat}, {"Format", 2, fnFormat},
        {"SumaImporte", 2, fnSumaImporte},
    };
    for (const auto& f : fns)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr, nullptr, nullptr);
}

} // namespace vorlan::db
