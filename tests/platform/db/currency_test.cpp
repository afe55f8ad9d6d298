#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/error.h"
#include "db/date.h"
#include "db/rango_fechas.h"
#include "db/value.h"

using vorlan::db::Currency;
using vorlan::db::Date;
using vorlan::db::Rate;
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
        // Large amounts: the half is decided on the decimal, not within a tolerance of it.
        {10000000000.00004, Rounding::HalfAwayFromZero, 100000000000000LL},
        {12345678901.23465, Rounding::HalfEven, 123456789012346LL},
        {12345678901.23455, Rounding::HalfEven, 123456789012346LL},
        {-12345678901.23465, Rounding::HalfAwayFromZero, -123456789012347LL},
        {922337203685477.0, Rounding::HalfEven, 9223372036854770000LL},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::fromDouble(c.in, c.mode).raw(), c.raw) << c.in;
    EXPECT_THROW(Currency::fromDouble(922337203685478.0), std::overflow_error);
    EXPECT_THROW(Currency::fromDouble(HUGE_VAL), std::overflow_error);

    struct Doble { double in; int decimals; Rounding mode; double out; };
    const Doble dobles[] = {
        {1.005, 2, Rounding::HalfAwayFromZero, 1.01}, {1.005, 2, Rounding::HalfEven, 1.0},
        {-0.005, 2, Rounding::HalfAwayFromZero, -0.01}, {0.125, 2, Rounding::HalfAwayFromZero, 0.13},
        {2.5, 0, Rounding::HalfEven, 2.0}, {12345678901.23465, 4, Rounding::HalfAwayFromZero, 12345678901.2347},
    };
    for (const auto& c : dobles) EXPECT_EQ(vorlan::db::roundDecimals(c.in, c.decimals, c.mode), c.out) << c.in;
    EXPECT_EQ(Rate::fromDouble(1.0000005).millionths(), 1000001);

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

Currency cur(const char* text) {
    auto c = Currency::parse(text);
    if (!c) throw std::invalid_argument(text);
    return *c;
}

// Answers computed in decimal arithmetic: the exact product or quotient, rounded once.
TEST(Currency, ConversionsByARateAreExactAtEverySize) {
    constexpr auto HE = Rounding::HalfEven;
    constexpr auto HA = Rounding::HalfAwayFromZero;
    struct Caso { const char* importe; char op; double tasa; int decimales; Rounding modo; const char* esperado; };
    const Caso casos[] = {
        // Found wrong through the binary double: the true product or quotient lies just off a half.
        {"2700000.1187", '*', 3.7123, 4, HE, "10023210.4407"},          // 10023210.44065001
        {"15109842.77", '*', 4.811722, 4, HE, "72704362.8729"},         // 72704362.87294994
        {"15109842.77", '*', 4.811722, 2, HA, "72704362.87"},
        {"1000000184.88", '/', 3.7123, 2, HE, "269374830.93"},          // 269374830.9349998...
        {"1000000184.88", '/', 3.7123, 4, HE, "269374830.9350"},
        // Exact halves at cents, amounts from units to 10^14, rates of three, four and six places.
        {"10.01", '*', 3.335, 2, HA, "33.38"},
        {"1", '*', 3.335, 2, HE, "3.34"},
        {"2", '*', 3.4525, 2, HE, "6.90"},                               // 6.905
        {"2", '*', 3.4525, 2, HA, "6.91"},
        {"2256.336", '*', 2.8125, 2, HE, "6345.94"},                    // 6345.945
        {"2256.336", '*', 2.8125, 2, HA, "6345.95"},
        {"595463", '*', 3.335, 2, HE, "1985869.10"},                    // 1985869.105
        {"595463", '*', 3.335, 2, HA, "1985869.11"},
        {"5194869882", '*', 3.4525, 2, HA, "17935288267.61"},           // ...267.605
        {"263920590002.128", '*', 2.8125, 2, HE, "742276659380.98"},    // ...380.985
        {"263920590002.128", '*', 2.8125, 2, HA, "742276659380.99"},
        {"6348345644200", '*', 3.711125, 2, HE, "23559504228831.72"},   // ...831.725
        {"6348345644200", '*', 3.711125, 2, HA, "23559504228831.73"},
        {"67967518284708.176", '*', 2.8125, 2, HE, "191158645175741.74"},  // ...741.745
        {"67967518284708.176", '*', 2.8125, 2, HA, "191158645175741.75"},
        {"-67967518284708.176", '*', 2.8125, 2, HA, "-191158645175741.75"},
        {"198417540319597", '*', 3.335, 2, HE, "661722496965856.00"},   // ...855.995
        // Exact halves at four decimals.
        {"3.6909", '*', 2.5, 4, HE, "9.2272"},                           // 9.22725
        {"3.6909", '*', 2.5, 4, HA, "9.2273"},
        {"303190967.1745", '*', 0.5, 4, HE, "151595483.5872"},
        {"1484386184091.1358", '*', 3.75, 4, HA, "5566448190341.7593"},
        {"771835676313652.7289", '*', 0.5, 4, HE, "385917838156826.3644"},
        {"771835676313652.7289", '*', 0.5, 4, HA, "385917838156826.3645"},
        {"-0.0001", '/', 2, 4, HE, "0"},
        {"-0.0001", '/', 2, 4, HA, "-0.0001"},
        // Quotients exactly half a cent, half to even.
        {"1.362", '/', 0.4, 2, HE, "3.40"},                              // 3.405
        {"15540.27", '/', 0.4, 2, HE, "38850.68"},                       // 38850.675
        {"1707551479.8875", '/', 2.5, 2, HE, "683020591.96"},            // 683020591.955
        {"37675529604.498", '/', 0.4, 2, HE, "94188824011.24"},          // 94188824011.245
        {"66818325810880.99", '/', 0.08, 2, HE, "835229072636012.38"},   // ...012.375
        {"-298883682023437.238", '/', 0.4, 2, HE, "-747209205058593.10"},
        // A rate below a millionth is 0.
        {"123.45", '*', 0.0000004, 4, HE, "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.importe) + " " + c.op + " " + std::to_string(c.tasa) + " to " +
                     std::to_string(c.decimales));
        const Rate tasa = Rate::fromDouble(c.tasa);
        const Currency r = c.op == '*' ? cur(c.importe).times(tasa, c.decimales, c.modo)
                                       : cur(c.importe).dividedBy(tasa, c.decimales, c.modo);
        EXPECT_EQ(r, cur(c.esperado));
    }
    // The rate is the decimal it was typed with, not the expansion of its double.
    EXPECT_EQ(Rate::fromDouble(3.7123).millionths(), 3712300);
    EXPECT_EQ(Rate::fromDouble(4.811722).millionths(), 4811722);
    EXPECT_EQ(Rate::fromDouble(0.1 + 0.2).millionths(), 300000);
    EXPECT_THROW(Rate::fromDouble(std::nan("")), std::invalid_argument);
    EXPECT_THROW(cur("1").dividedBy(Rate{}, 2), std::domain_error);
    EXPECT_EQ(cur("1").times(Rate{}, 2), Currency());
}

TEST(Currency, ArithmeticBeyondTheRangeIsAnError) {
    const Currency max = Currency::fromRaw(INT64_MAX);
    const Currency min = Currency::fromRaw(INT64_MIN);
    EXPECT_THROW(max + Currency::fromRaw(1), std::overflow_error);
    EXPECT_THROW(min - Currency::fromRaw(1), std::overflow_error);
    EXPECT_THROW(-min, std::overflow_error);
    EXPECT_THROW(min.abs(), std::overflow_error);
    EXPECT_THROW(Currency::fromUnits(922337203685478), std::overflow_error);
    EXPECT_THROW(max.times(Rate::fromDouble(1.000001)), std::overflow_error);
    EXPECT_THROW(max.dividedBy(Rate::fromDouble(0.5)), std::overflow_error);
    EXPECT_THROW(max.rounded(3), std::overflow_error);        // ...477.5807 rounds to ...477.581
    EXPECT_EQ(max.times(Rate::fromDouble(1)), max);
    EXPECT_EQ(min.dividedBy(Rate::fromDouble(1)), min);
    EXPECT_EQ(max.rounded(2, Rounding::HalfEven).raw() % 100, 0);  // ...477.58 stays in range
    EXPECT_EQ(min.format("0.000"), "-922337203685477.581");
    // A user may meet the failure: its message is Spanish.
    try {
        (void)(max + max);
        ADD_FAILURE() << "no overflow";
    } catch (const std::overflow_error& e) {
        EXPECT_STREQ(e.what(), vorlan::db::DesbordamientoImporte);
    }
    try {
        (void)Rate::fromDouble(1e13);
        ADD_FAILURE() << "no overflow";
    } catch (const std::overflow_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Desbordamiento: ", 0), 0u) << e.what();
    }
}

// Reference conversion in plain decimal digits (schoolbook multiplication, long division), as
// an auditor would compute it by hand: the raw result as decimal text, or "overflow".
namespace referencia {

std::string multiplicar(const std::string& a, const std::string& b) {
    std::vector<int> d(a.size() + b.size(), 0);
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;) d[i + j + 1] += (a[i] - '0') * (b[j] - '0');
    for (std::size_t k = d.size(); k-- > 1;) { d[k - 1] += d[k] / 10; d[k] %= 10; }
    std::string out;
    for (int x : d) if (!out.empty() || x != 0) out += static_cast<char>('0' + x);
    return out.empty() ? "0" : out;
}

std::string masUno(std::string n) {
    std::size_t k = n.size();
    while (k > 0 && n[k - 1] == '9') n[--k] = '0';
    if (k == 0) n.insert(n.begin(), '1');
    else ++n[k - 1];
    return n;
}

std::string sinCeros(const std::string& n) {
    const auto p = n.find_first_not_of('0');
    return p == std::string::npos ? "0" : n.substr(p);
}

// raw x millionths or raw / millionths, rounded to `decimales` and given in ten-thousandths.
std::string convertir(std::int64_t raw, std::int64_t millonesimas, char op, int decimales, Rounding modo) {
    const bool negativo = (raw < 0) != (millonesimas < 0) && raw != 0;
    const std::string a = std::to_string(raw).substr(raw < 0 ? 1 : 0);
    const std::int64_t m = millonesimas < 0 ? -millonesimas : millonesimas;
    std::string cociente;
    int mitad = 0;   // -1 below one half, 0 exactly one half, 1 above (of the next unit)
    bool resto = false;
    if (op == '*') {
        // value = a x m / 10^10 units; keep `decimales` places: drop 10 - decimales digits.
        std::string p = multiplicar(a, std::to_string(m));
        const std::size_t quitar = static_cast<std::size_t>(10 - decimales);
        if (p.size() <= quitar) p.insert(0, quitar + 1 - p.size(), '0');
        cociente = p.substr(0, p.size() - quitar);
        const std::string caidos = p.substr(p.size() - quitar);
        resto = caidos.find_first_not_of('0') != std::string::npos;
        const bool restoTrasCinco = caidos.find_first_not_of('0', 1) != std::string::npos;
        mitad = caidos[0] > '5' || (caidos[0] == '5' && restoTrasCinco) ? 1 : (caidos == "5" + std::string(quitar - 1, '0') ? 0 : -1);
    } else {
        // value = a x 10^(2 + decimales) / m in units of 10^-decimales.
        const std::string n = a + std::string(static_cast<std::size_t>(2 + decimales), '0');
        std::int64_t r = 0;
        for (char c : n) {
            r = r * 10 + (c - '0');
            cociente += static_cast<char>('0' + r / m);
            r %= m;
        }
        resto = r != 0;
        mitad = 2 * r > m ? 1 : (2 * r == m ? 0 : -1);
    }
    cociente = sinCeros(cociente);
    if (resto && (mitad > 0 || (mitad == 0 && (modo == Rounding::HalfAwayFromZero || (cociente.back() - '0') % 2 == 1))))
        cociente = masUno(cociente);
    cociente = sinCeros(cociente + std::string(static_cast<std::size_t>(4 - decimales), '0'));
    const std::string limite = negativo ? "9223372036854775808" : "9223372036854775807";
    if (cociente.size() > limite.size() || (cociente.size() == limite.size() && cociente > limite)) return "overflow";
    return (negativo && cociente != "0" ? "-" : "") + cociente;
}

} // namespace referencia

TEST(Currency, ConversionsAgreeWithADecimalReference) {
    std::mt19937_64 rnd(20261216);
    std::uniform_int_distribution<int> digitos(1, 19), lugares(0, 6), decimales(0, 4), signo(0, 1);
    for (int i = 0; i < 200000; ++i) {
        // Amounts of every size: 1 to 19 digits of ten-thousandths.
        const int n = digitos(rnd);
        std::uint64_t techo = 1;
        for (int k = 0; k < n && techo < 1000000000000000000ULL; ++k) techo *= 10;
        std::int64_t raw = static_cast<std::int64_t>(std::uniform_int_distribution<std::uint64_t>(0, n == 19 ? INT64_MAX : techo - 1)(rnd));
        if (signo(rnd)) raw = -raw;
        // Rates of 0 to 6 places between 0.000001 and 10,000.
        const int p = lugares(rnd);
        std::int64_t escala = 1;
        for (int k = 0; k < 6 - p; ++k) escala *= 10;
        const std::int64_t m = std::uniform_int_distribution<std::int64_t>(1, 10000000000LL / escala)(rnd) * escala;
        const Rate tasa = Rate::fromMillionths(m);
        const char op = i % 2 == 0 ? '*' : '/';
        const int d = decimales(rnd);
        const Rounding modo = signo(rnd) ? Rounding::HalfEven : Rounding::HalfAwayFromZero;
        const std::string esperado = referencia::convertir(raw, m, op, d, modo);
        std::string obtenido;
        try {
            const Currency c = Currency::fromRaw(raw);
            obtenido = std::to_string((op == '*' ? c.times(tasa, d, modo) : c.dividedBy(tasa, d, modo)).raw());
        } catch (const std::overflow_error&) {
            obtenido = "overflow";
        }
        ASSERT_EQ(obtenido, esperado) << raw << " " << op << " " << m << " millionths, " << d << " decimals";
    }
}

TEST(Currency, PatternsOfTheSystem) {
    auto c = Currency::fromRaw(-12345678);   // -1234.5678
    EXPECT_EQ(c.format("########0.00"), "-1234.57");
    EXPECT_EQ(c.format("0.0000"), "-1234.5678");
    EXPECT_EQ(Currency::fromUnits(7).format("00"), "07");
}

TEST(Currency, FormatsEveryShapeOfPattern) {
    // The places the pattern gives: the zeros before the point are the least digits (grouped with
    // the rest), a pattern without them leaves a zero whole part out; the decimals are rounded half
    // away from zero, four at most.
    struct Case { long long raw; const char* pattern; const char* text; };
    const Case cases[] = {
        {5000, "#.##", ".50"},
        {-5000, "#.##", "-.50"},
        {0, "#.##", ".00"},
        {0, "#", ""},
        {-49, "0.00", "0.00"},               // rounds to zero: no sign
        {-50, "0.00", "-0.01"},
        {70000, "000,000", "000,007"},
        {12345678900000LL, "#,##0", "1,234,567,890"},
        {9999950, "########0.00", "1000.00"},
        {9999500, "0", "1000"},
        {14999, "0", "1"},
        {-15000, "0", "-2"},
        {12345678, "0.000000", "1234.5678"},
        {12345678, "0.##0", "1234.568"},
        {1000000000, "########0.000", "100000.000"},
        {-9223372036854775807LL - 1, "###,##0.00", "-922,337,203,685,477.58"},
        {9223372036854775807LL, "0.000", "922337203685477.581"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Currency::fromRaw(c.raw).format(c.pattern), c.text) << c.raw << " " << c.pattern;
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

// Every element of a date pattern in either case, one letter without the zero in front, the rest
// as they stand; years of fewer digits are written as they are.
TEST(Date, FormatsEveryElementOfAPattern) {
    const auto d = Date::parse("2024-03-05 07:08:09");
    const auto temprano = Date::make(987, 1, 2);
    ASSERT_TRUE(d && temprano);
    const struct {
        Date fecha;
        const char* patron;
        const char* texto;
    } casos[] = {
        {*d, "dd/mm/yyyy", "05/03/2024"},  {*d, "d/m/yy", "5/3/24"},      {*d, "DD-MM-YYYY hh:nn:ss", "05-03-2024 07:08:09"},
        {*d, "yyyymm", "202403"},          {*d, "[mm] ", "[03] "}, {*temprano, "dd/mm/yyyy", "02/01/987"},
        {*temprano, "yy", "87"},           {Date::empty(), "dd/mm/yyyy", "01/01/1980"},                {*d, "", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(c.fecha.format(c.patron), c.texto) << c.patron;
}

// A typed date carries a whole year of the program's range; the stored (ISO) form is read as is.
TEST(Date, TypedYearsHaveFourDigitsWithinTheProgramsRange) {
    const std::pair<const char*, const char*> casos[] = {
        {"05/03/24", nullptr},           // never the year 24
        {"05-03-24", nullptr},
        {"05/03/024", nullptr},
        {"05/03/1899", nullptr},
        {"05/03/2101", nullptr},
        {"05/03/1900", "1900-03-05"},
        {"31/12/2100", "2100-12-31"},
        {"05-03-2024", "2024-03-05"},
        {"0024-03-05", "0024-03-05"},    // stored text keeps what it holds
    };
    for (const auto& [texto, iso] : casos) {
        SCOPED_TRACE(texto);
        const auto d = Date::parse(texto);
        EXPECT_EQ(d ? d->iso() : std::string("<no date>"), iso ? iso : "<no date>");
    }
    const std::string m = vorlan::db::MensajeFechaTecleada();
    EXPECT_NE(m.find("1900"), std::string::npos);
    EXPECT_NE(m.find("2100"), std::string::npos);
}

// Every step stays within the years a date can hold: at the edges it throws, never reads past
// the table of month lengths.
TEST(Date, MonthAndDayStepsStayInRange) {
    const Date primero = *Date::make(1, 3, 31);
    EXPECT_EQ(primero.addMonths(-2).iso(), "0001-01-31");
    EXPECT_THROW(primero.addMonths(-3), std::out_of_range);
    EXPECT_THROW(primero.addMonths(-100000), std::out_of_range);
    const Date ultimo = *Date::make(9999, 11, 30);
    EXPECT_EQ(ultimo.addMonths(1).iso(), "9999-12-30");
    EXPECT_THROW(ultimo.addMonths(2), std::out_of_range);
    EXPECT_THROW(ultimo.addDays(32), std::out_of_range);
    EXPECT_EQ(ultimo.addDays(31).iso(), "9999-12-31");
    EXPECT_THROW(primero.addDays(-90), std::out_of_range);
    EXPECT_EQ(Date::parse("31/03/2024")->addMonths(-13).iso(), "2023-02-28");
    EXPECT_THROW(Date::daysInMonth(2024, 0), std::invalid_argument);
    EXPECT_THROW(Date::daysInMonth(2024, 13), std::invalid_argument);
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

// A value that is not what it is read as is refused in Spanish, with the text it holds; the
// caller adds where it was.
TEST(Value, ARefusedConversionSaysWhyInSpanish) {
    const std::pair<std::function<void()>, const char*> casos[] = {
        {[] { (void)Value("x").toCurrency(); }, "\"x\" no es un importe"},
        {[] { (void)Value("abc").toInt(); }, "\"abc\" no es un número"},
        {[] { (void)Value("1,5").toDouble(); }, "\"1,5\" no es un número"},
        {[] { (void)Value("31/02/2024").toDate(); }, "\"31/02/2024\" no es una fecha"},
        {[] { (void)Value::missing().toDouble(); }, "falta el valor de un número"},
        {[] { (void)Value(1e300).toInt(); }, "el número está fuera del rango admitido"},
    };
    for (const auto& [convertir, texto] : casos) {
        try {
            convertir();
            ADD_FAILURE() << "no refusal: " << texto;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), texto);
        }
    }
}
