/*
 * Stateless rules for a journal line: texts and amounts come in, and formats, verdicts or amounts
 * go out, with nothing kept between calls. A document type code selects the box formats through
 * FormatoPorTipo, or through FormatoReferencia for a referenced document. For a fixed series,
 * LetrasSerie or LetrasSerieReferencia supplies the first letters that FormatoSerie then accepts
 * besides digits. TasaAjuste and TextoTasa share one unit, whole millionths, so no floating point
 * enters a rate.
 */
#include "ReglasLinea.h"

#include <initializer_list>

#include "clsCadenas.h"
#include "Codigos.h"
#include "db/text.h"

namespace vorlan::vouchers {

namespace {

bool en(const std::string& c, std::initializer_list<const char*> lista) {
    for (const char* x : lista)
        if (c == x) return true;
    return false;
}

// Two-character codes from `desde` to `hasta`, both included.
bool entre(const std::string& c, const char* desde, const char* hasta) {
    // The length test is needed because texts compare character by character: without it "130"
    // would fall between "13" and "21".
    return c.size() == 2 && c >= desde && c <= hasta;
}

// A 128-bit integer is a compiler extension; __extension__ keeps pedantic builds from warning
// about it. TasaAjuste needs the width.
__extension__ typedef __int128 Ancho;

constexpr FormatoCaja kLibre20{20, true};
constexpr FormatoCaja kFijo4{4, false};
constexpr FormatoCaja kFijo8{8, false};

} // namespace

const char* const kMensajePrimerCaracter =
    "El primer número de la serie debe ser una letra si es electrónico (F),(B),(E) y números, o número.";
const char* const kMensajeFormatoSerie =
    "El número de la serie debe tener el Formato AA99.\nSi es electrónico (B),(F),(E),(U) y números, o todos números.";

// Codes are compared as exact texts, so "1" is not "01" and ends in the last branch: fixed series
// of 4, fixed number of 12. What a branch leaves alone keeps its default: caption "Serie", no "Al"
// format, both flags off.
FormatoDocumento FormatoPorTipo(const std::string& c) {
    FormatoDocumento f;
    if (c == "00") {
        f.serie = kLibre20;
        f.numero = kLibre20;
        f.noDomiciliado = true;
    } else if (en(c, {"01", "04", "06", "07", "08", "09", "23", "25", "34", "35", "36", "37"})) {
        f.serie = kFijo4;
        f.numero = kFijo8;
    } else if (c == "02") {
        f.serie = kFijo4;
        f.numero = kFijo8;
        f.fPago = true;
    } else if (c == "03") {
        f.serie = kFijo4;
        f.numero = kFijo8;
        f.nroAl = kFijo8;
    } else if (en(c, {"05", "55"})) {
        f.serie = FormatoCaja{1, false};
        f.numero = FormatoCaja{11, false};
    } else if (c == "10") {
        f.serie = kFijo4;
        f.numero = kLibre20;
        f.textoSerie = "1683";
    } else if (c == "11") {
        f.serie = kLibre20;
        f.numero = FormatoCaja{15, true};
    } else if (c == "12") {
        f.serie = kLibre20;
        f.numero = kLibre20;
        f.nroAl = kLibre20;
    } else if (entre(c, "13", "21") || c == "24" || entre(c, "26", "30") || c == "32" || entre(c, "42", "45") ||
               en(c, {"49", "87", "88", "96"})) {
        f.serie = kLibre20;
        f.numero = kLibre20;
    } else if (en(c, {"22", "46"})) {
        f.serie = kFijo4;
        f.numero = kLibre20;
    } else if (entre(c, "50", "54")) {
        f.serie = FormatoCaja{3, false};
        f.numero = kLibre20;
        // "&D" is the debit's letter: the customs box carries none of its own.
        if (c != "54") f.captionSerie = "Aduana";
    } else if (c == "56") {
        f.serie = kFijo4;
        f.numero = FormatoCaja{11, false};
    } else if (en(c, {"91", "97", "98"})) {
        f.serie = kLibre20;
        f.numero = kLibre20;
        f.noDomiciliado = true;
    } else if (en(c, {"81", "82", "85", "86"})) {
        // serie stays unset here, so the series box keeps the format it had before, while
        // textoSerie is set and its text is still replaced.
        f.numero = FormatoCaja{12, false};
        f.textoSerie = "";
    } else {
        f.serie = kFijo4;
        f.numero = FormatoCaja{12, false};
    }
    return f;
}

// Gives the same sizes as FormatoPorTipo except for 81, 82, 85 and 86, which fall to the last line
// and get a fixed series of 4. A size changed in one function has to be changed in the other too.
std::pair<FormatoCaja, FormatoCaja> FormatoReferencia(const std::string& c) {
    if (c == "00" || c == "24" || c == "49" || entre(c, "12", "21") || entre(c, "26", "30") || c == "32" ||
        entre(c, "42", "45") || en(c, {"87", "88", "91", "96", "97", "98"}))
        return {kLibre20, kLibre20};
    if (entre(c, "01", "04") || entre(c, "06", "09") || en(c, {"23", "25"}) || entre(c, "34", "37"))
        return {kFijo4, kFijo8};
    if (c == "05" || c == "55") return {FormatoCaja{1, false}, FormatoCaja{11, false}};
    if (c == "10") return {kFijo4, kLibre20};
    if (c == "11") return {kLibre20, FormatoCaja{15, true}};
    if (c == "22" || c == "46") return {kFijo4, kLibre20};
    if (entre(c, "50", "54")) return {FormatoCaja{3, false}, kLibre20};
    if (c == "56") return {kFijo4, FormatoCaja{11, false}};
    return {kFijo4, FormatoCaja{12, false}};
}

std::string LetrasSerie(const std::string& tipo) {
    if (en(tipo, {"01", "07", "08"})) return "PEFB";
    if (tipo == "02") return "E";
    if (tipo == "03") return "EB";
    return "PFBE";
}

// Narrower than LetrasSerie: "P" is not accepted for a referenced document, and types 01, 07 and
// 08 also lose "B".
std::string LetrasSerieReferencia(const std::string& tipo) {
    if (en(tipo, {"01", "07", "08"})) return "EF";
    if (tipo == "02") return "E";
    if (tipo == "03") return "EB";
    return "FBE";
}

// Rewrites the caller's text even when the result is a rejection. A short numeric series is filled
// with zeros on the left, so "12" becomes "0012"; a short one with other characters goes through
// LetrasIniciales. An empty series is accepted. With letters "EF", "B001" gives PrimerCaracter and
// "F-01" gives Caracteres.
ResultadoSerie FormatoSerie(std::string& serie, const std::string& letras) {
    serie = db::text::upper(db::text::trim(serie));
    if (!serie.empty() && serie.size() < 4) {
        const bool numerica = serie.find_first_not_of("0123456789") == std::string::npos;
        if (numerica) serie = common::clsCadenas::PadLeft(serie, 4, "0");
        else {
            std::string copia = serie;
            serie = common::LetrasIniciales(copia, '0', 4);
        }
    }
    serie = db::text::upper(serie);
    if (serie.empty()) return ResultadoSerie::Aceptada;
    const std::string primeros = letras + "0123456789";
    if (primeros.find(serie[0]) == std::string::npos) return ResultadoSerie::PrimerCaracter;
    static const std::string validos = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Checks the second to fourth characters; those beyond the fourth are not examined.
    for (std::size_t i = 1; i < 4 && i < serie.size(); ++i)
        if (validos.find(serie[i]) == std::string::npos) return ResultadoSerie::Caracteres;
    return ResultadoSerie::Aceptada;
}

// Month "05" of 2023 gives 30 April 2023, and "13" gives 31 December of the same year. The bounds
// are tested as texts, so the month must come with two digits; a month or year that does not start
// with a number makes std::stoi throw.
std::optional<db::Date> UltimoDiaPeriodo(const std::string& mes, const std::string& ano) {
    if (!(mes < "14") || mes == "01") return std::nullopt;
    const int m = std::stoi(mes) - 1;
    const int a = std::stoi(ano);
    auto d = db::Date::make(a, m, 1);
    if (!d) return std::nullopt;
    return d->endOfMonth();
}

// Compares the printed forms, so a remainder too small for three decimals, such as 0.0004, does
// not unbalance a voucher.
bool Cuadrado(db::Currency diferencia) {
    return diferencia.format("#########0.000") == db::Currency().format("#########0.000");
}

// The line's own stored amounts are taken out first, so its former value does not count twice.
// With sums of 100 debit and 80 credit and a stored debit of 30, the rest is 70 against 80 and the
// line needs a debit of 10. Equal sides give zero on both.
Cuadre ImporteCuadre(db::Currency sumaDebe, db::Currency sumaHaber, db::Currency mDebe, db::Currency mHaber) {
    const db::Currency d = sumaDebe - mDebe;
    const db::Currency h = sumaHaber - mHaber;
    Cuadre c;
    if (d <= h) c.debe = (h - d).abs();
    else c.haber = (d - h).abs();
    return c;
}

// Both raw values carry the same scale, so it cancels in the division. Multiplying by 1000000
// could overflow 64 bits, hence the wide type. 100 over 30 gives 3333333, that is 3.333333.
std::optional<std::int64_t> TasaAjuste(db::Currency mn, db::Currency me) {
    if (me.isZero()) return std::nullopt;
    const Ancho num = static_cast<Ancho>(mn.raw()) * 1000000;
    const Ancho den = me.raw();
    Ancho q = num / den;
    // Integer division cuts toward zero, which rounds a negative quotient up: -100 over 30 gives
    // -3333333 and is lowered here to -3333334.
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;   // rounded down, as Int does
    return static_cast<std::int64_t>(q);
}

std::string TextoTasa(std::int64_t m) {
    const bool negativo = m < 0;
    // Adding 1 before the negation and again after it lets even the smallest 64-bit value be
    // negated without overflow.
    const std::uint64_t a = negativo ? static_cast<std::uint64_t>(-(m + 1)) + 1 : static_cast<std::uint64_t>(m);
    std::string frac = std::to_string(a % 1000000);
    // Restores the leading zeros of the fraction: 50000 millionths is "0.050000", not "0.50000".
    frac.insert(0, 6 - frac.size(), '0');
    std::string r = negativo ? "-" : "";
    r += std::to_string(a / 1000000);
    r += '.';
    r += frac;
    return r;
}

// A first digit of 6 or 7 is enough whatever follows. The other ranges rely on three-digit codes
// with leading zeros, for which text order equals number order: "010" and "019" qualify, "009" and
// "020" do not.
bool TipoControlaDocumento(const std::string& t) {
    if (!t.empty() && (t[0] == '6' || t[0] == '7')) return true;
    return (t > "009" && t < "020") || (t >= "040" && t <= "050");
}

} // namespace vorlan::vouchers
