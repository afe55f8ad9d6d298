/*
 * Checks one record of an electronic book against the layout of its fields and returns the
 * failures as values. RevisarRegistro gets the parsed remarks from ReglasDe, which reads each
 * layout once and keeps the result for the whole process, and the book's own marks from a
 * MarcasCampos built for the record. It then runs through the fields, checks the identity pairs
 * and sorts the failures by field number. A record is indexed by field number, so position 0 is
 * not a field. TextoValido and TextoDelCampo prepare a value beforehand, and LibroNoValido turns
 * collected failures into an error message.
 */
#include "ple/RevisionPLE.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <tuple>
#include <map>
#include <utility>

#include "Identidad.h"
#include "files/windows1252.h"

namespace vorlan::common::ple {

namespace {

// Annex 3 table 10: the document types the tax authority publishes.
constexpr std::array<std::string_view, 50> kTabla10 = {
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "34",
    "35", "36", "37", "40", "50", "52", "53", "54", "55", "56", "87", "88", "91", "96", "97", "98"};
// Annex 3 table 2: the identity documents.
constexpr std::array<std::string_view, 6> kTabla2 = {"0", "1", "4", "6", "7", "A"};

// The published default of a date for "no date".
constexpr const char* kSinFecha = "01/01/0001";

bool digito(char c) { return c >= '0' && c <= '9'; }
// Empty text is not a number here; revisarNumero leans on this to refuse "-", ".5" and "5.".
bool soloDigitos(std::string_view t) { return !t.empty() && std::all_of(t.begin(), t.end(), digito); }
bool alfanumerico(char c) {
    return digito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '(' || c == ')' || c == ',' ||
           c == '.' || c == '-';
}

// The characters of UTF-8 text (its code points).
std::size_t caracteres(std::string_view t) {
    // Counts the bytes that do not continue a character (continuation bytes are 10xxxxxx in
    // binary), so "año" is 3 characters though it takes 4 bytes. The published lengths are
    // compared with this count.
    return static_cast<std::size_t>(
        std::count_if(t.begin(), t.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A number of at most `enteros` integer digits and `decimales` decimals (exactly, when asked), with
// an optional leading minus.
std::string revisarNumero(std::string_view t, int enteros, int decimales, bool exactos) {
    // "-12.50" splits into "12" and "50" once the sign is off. The integer part keeps its leading
    // zeros, so "0012" counts as 4 digits.
    std::string_view r = t;
    if (!r.empty() && r.front() == '-') r.remove_prefix(1);
    const auto punto = r.find('.');
    const std::string_view ent = r.substr(0, punto);
    const std::string_view dec = punto == std::string_view::npos ? std::string_view() : r.substr(punto + 1);
    // A point demands decimals after it, while a number without a point has an empty decimal part
    // and is accepted here.
    if (!soloDigitos(ent) || (punto != std::string_view::npos && !soloDigitos(dec)))
        return "no es un número (solo dígitos, un punto decimal y un signo menos al inicio)";
    if (static_cast<int>(ent.size()) > enteros)
        return "tiene " + std::to_string(ent.size()) + " dígitos enteros; el campo admite " + std::to_string(enteros);
    // Without a point there are zero decimals, so "3" fails where 3 exact decimals are asked, just
    // as "3.5" does.
    if (exactos && static_cast<int>(dec.size()) != decimales)
        return "debe tener exactamente " + std::to_string(decimales) + " decimales";
    if (static_cast<int>(dec.size()) > decimales)
        return "tiene más de " + std::to_string(decimales) + " decimales";
    return {};
}

struct Fecha {
    int dia = 0, mes = 0, ano = 0;
};

// Fills f even when it returns false, so f is to be used only after a true result.
bool leerFecha(std::string_view t, Fecha& f) {
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
    const auto n = [&](std::size_t i, std::size_t k) {
        int v = 0;
        for (std::size_t j = i; j < i + k; ++j) {
            // The -1 needs no handling of its own: the lower bounds tested below refuse it for
            // day, month and year alike.
            if (!digito(t[j])) return -1;
            v = v * 10 + (t[j] - '0');
        }
        return v;
    };
    f = {n(0, 2), n(3, 2), n(6, 4)};
    // The month is checked before daysInMonth is asked, which therefore gets a month from 1 to 12.
    if (f.dia < 1 || f.mes < 1 || f.mes > 12 || f.ano < 1) return false;
    return f.dia <= db::Date::daysInMonth(f.ano, f.mes);
}

bool despuesDe(const Fecha& f, int ano, int mes, int dia) {
    // The tuples compare year first, then month, then day; the same day is not after.
    return std::tie(f.ano, f.mes, f.dia) > std::tie(ano, mes, dia);
}

// The identity number against its type.
std::string revisarIdentidad(std::string_view tipo, std::string_view numero) {
    // An empty number fails for whatever type is given. A type that none of the tests below names
    // passes with any other number, so callers ask EnTablaIdentidad first.
    if (numero.empty()) return "falta el número del documento de identidad de tipo " + std::string(tipo);
    const bool alfa = std::all_of(numero.begin(), numero.end(), [](char c) { return digito(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    if (tipo == "1" && !(numero.size() == 8 && soloDigitos(numero))) return "un DNI (tipo 1) tiene exactamente 8 dígitos";
    if (tipo == "6" && !IsValidRUC(numero)) return "un RUC (tipo 6) tiene 11 dígitos con su dígito verificador";
    if ((tipo == "4" || tipo == "7") && !(numero.size() <= 12 && alfa))
        return "un carné de extranjería o pasaporte (tipo " + std::string(tipo) + ") tiene hasta 12 letras y dígitos";
    if (tipo == "A" && !(numero.size() == 15 && soloDigitos(numero))) return "una cédula diplomática (tipo A) tiene 15 dígitos";
    if (tipo == "0" && !(numero.size() <= 15 && alfa)) return "un documento de tipo 0 tiene hasta 15 letras y dígitos";
    return {};
}

// The published remarks of a field (CampoPLE::reglas) read into their parts.
struct Condicion {
    // A condition on one field of the same record. The values are kept twice: `valores` in
    // published order for the messages, `ordenados` for the binary search in cumple, which needs
    // them sorted.
    int campo = 0;
    char op = '=';   // '=' one of, '!' none of, '+' not empty, '-' empty, '#' not zero, '>' '<' than
    std::vector<std::string> valores;
    std::vector<std::string> ordenados;   // the values sorted: a field's value is looked up by halves
    double numero = 0;
};

// One field's remarks after parsing. Zero or an empty list means "no such rule" for most members.
// The `con...` flags exist where that would be ambiguous: an empty condition list counts as
// fulfilled, 0 is a valid bound of a range, and the default value could be an empty string.
struct Reglas {
    int tabla = 0;
    std::vector<std::string> en, fuera, primera;
    std::string rer, omision, formatoPeriodo, signo;
    bool conOmision = false, digitos = false, alfa = false, separadores = false, ampersand = false;
    bool conRequeridoSi = false, conSoloSi = false, conAno = false, conRango = false;
    std::vector<Condicion> requeridoSi, soloSi, estadoIgual, estadoAnterior, anoSi;
    std::vector<std::vector<Condicion>> requeridoSalvo;
    int mesDesde = 0, mesHasta = 0, identidadDe = 0, signoDe = 0, anoMayor = 0, anoMinimo = 0;
    bool hastaPeriodo = false, hastaMesSiguiente = false, hastaCampo1 = false, hastaMesSiguienteCampo1 = false;
    std::vector<int> sumaDe, excluye, noTodosCero;
    double desde = 0, hasta = 0;
    // The codes of the table `tabla`, sorted: a value is looked up by halves, not code by code.
    std::vector<std::string_view> codigos;
};

std::vector<std::string> partir(std::string_view t, char separador) {
    std::vector<std::string> r;
    std::size_t inicio = 0;
    while (true) {
        const std::size_t fin = t.find(separador, inicio);
        // Empty pieces are kept: "a,,b" gives three, and empty text gives one empty piece, not
        // none. A condition such as "4=" therefore has the empty string as its value and holds
        // when field 4 is empty.
        r.emplace_back(t.substr(inicio, fin == std::string_view::npos ? std::string_view::npos : fin - inicio));
        if (fin == std::string_view::npos) break;
        inicio = fin + 1;
    }
    return r;
}

int entero(std::string_view t) {
    int v = 0;
    // Text that does not start with a number leaves v at 0, which the rules read as "not given";
    // reading stops at the first character that is no digit.
    std::from_chars(t.data(), t.data() + t.size(), v);
    return v;
}

double real(std::string_view t) { return std::strtod(std::string(t).c_str(), nullptr); }

std::vector<int> enteros(std::string_view t) {
    std::vector<int> r;
    for (const std::string& x : partir(t, ',')) r.push_back(entero(x));
    return r;
}

std::vector<Condicion> condiciones(std::string_view t) {
    std::vector<Condicion> r;
    // Without this, partir would return one empty piece and so a condition on field 0, which is no
    // field.
    if (t.empty()) return r;
    for (const std::string& x : partir(t, '&')) {
        Condicion c;
        std::size_t i = 0;
        while (i < x.size() && digito(x[i])) ++i;
        // "4=01,03&7+" becomes two conditions: field 4 with '=' and the values 01 and 03, and
        // field 7 with '+' and no values. The operator is the single character after the digits; a
        // condition without one keeps the default '='.
        c.campo = entero(std::string_view(x).substr(0, i));
        if (i < x.size()) c.op = x[i];
        const std::string resto = i + 1 < x.size() ? x.substr(i + 1) : std::string();
        if (c.op == '=' || c.op == '!') {
            c.valores = partir(resto, ',');
            c.ordenados = c.valores;
            std::sort(c.ordenados.begin(), c.ordenados.end());
        }
        else if (c.op == '>' || c.op == '<') c.numero = real(resto);
        r.push_back(std::move(c));
    }
    return r;
}

// Turns the remark string into a Reglas. A key given twice overwrites its earlier value, except
// "ru", whose groups add up. An unknown key matches no branch and is passed over.
Reglas leerReglas(const char* texto) {
    Reglas r;
    if (!texto || !*texto) return r;
    for (const std::string& regla : partir(texto, ';')) {
        // Only the first colon splits key from value, so a value may hold colons: "yr:1990:4=01"
        // has key "yr" and value "1990:4=01". A key with no colon, such as "d", is the whole rule.
        const std::size_t dos = regla.find(':');
        const std::string clave = regla.substr(0, dos);
        const std::string v = dos == std::string::npos ? std::string() : regla.substr(dos + 1);
        if (clave == "t") r.tabla = entero(v);
        else if (clave == "in") r.en = partir(v, ',');
        else if (clave == "no") r.fuera = partir(v, ',');
        else if (clave == "pr") r.primera = partir(v, ',');
        else if (clave == "rer") r.rer = v;
        else if (clave == "df") r.omision = v, r.conOmision = true;
        else if (clave == "d") r.digitos = true;
        else if (clave == "an") r.alfa = true;
        else if (clave == "sep") r.separadores = true;
        else if (clave == "sep&") r.separadores = r.ampersand = true;
        else if (clave == "amp") r.ampersand = true;
        else if (clave == "rs") r.requeridoSi = condiciones(v), r.conRequeridoSi = true;
        else if (clave == "ru") {
            // The slash separates alternatives and "&" joins what must hold together: "4=01&5+/6-"
            // makes two groups, and either one lifts the requirement.
            for (const std::string& g : partir(v, '/')) r.requeridoSalvo.push_back(condiciones(g));
        } else if (clave == "os") r.soloSi = condiciones(v), r.conSoloSi = true;
        else if (clave == "pf") r.formatoPeriodo = v;
        else if (clave == "mr") {
            const auto m = enteros(v);
            // A month range without exactly two numbers is dropped, which leaves mesDesde at 0 and
            // the month check off.
            if (m.size() == 2) r.mesDesde = m[0], r.mesHasta = m[1];
        } else if (clave == "lp") r.hastaPeriodo = true;
        else if (clave == "lm") r.hastaMesSiguiente = true;
        else if (clave == "l1") r.hastaCampo1 = true;
        else if (clave == "m1") r.hastaMesSiguienteCampo1 = true;
        else if (clave == "se") r.estadoIgual = condiciones(v);
        else if (clave == "sa") r.estadoAnterior = condiciones(v);
        else if (clave == "id") r.identidadDe = entero(v);
        else if (clave == "sg") r.signo = v;
        else if (clave == "sf") r.signoDe = entero(v);
        else if (clave == "su") r.sumaDe = enteros(v);
        else if (clave == "ex") r.excluye = enteros(v);
        else if (clave == "nz") r.noTodosCero = enteros(v);
        else if (clave == "yr") {
            // The year comes before the colon and the conditions after it. With no colon the whole
            // value is the year and the condition list is empty, so the rule applies to every
            // value of the field.
            const std::size_t c = v.find(':');
            r.anoMayor = entero(v.substr(0, c));
            r.anoSi = condiciones(c == std::string::npos ? std::string() : v.substr(c + 1));
            r.conAno = true;
        } else if (clave == "my") r.anoMinimo = entero(v);
        else if (clave == "rg") {
            const auto x = partir(v, ',');
            if (x.size() == 2) r.desde = real(x[0]), r.hasta = real(x[1]), r.conRango = true;
        }
    }
    return r;
}

// The remarks of every field of a layout, read once per layout, with what the record check asks of
// the layout as a whole.
struct ReglasDisposicion {
    // Runs parallel to the layout's fields: the entry at index i belongs to the field at index i,
    // whatever its number.
    std::vector<Reglas> campos;
    bool anual = false;     // the period (field 1) written "AAAA0000"
    int mayorNumero = 0;    // the greatest field number
};

// The key is the address and length of the field array, not its content. The array must therefore
// stay alive and unchanged as long as the program may ask for it, since a different layout at the
// same address and length would get the old rules.
const ReglasDisposicion& ReglasDe(std::span<const CampoPLE> campos) {
    // A layout is its fields: a caller may check the first fields of a table alone. A writer checks
    // one layout record after record: the last one read is kept at hand.
    using Clave = std::pair<const CampoPLE*, std::size_t>;
    // Each thread remembers its last layout and so skips the lock for a run of records of one
    // book. The remembered pointer stays good because entries are never erased and each is held by
    // its own unique_ptr, which does not move when the map grows.
    thread_local Clave ultimaClave{nullptr, 0};
    thread_local const ReglasDisposicion* ultima = nullptr;
    const Clave clave{campos.data(), campos.size()};
    if (ultima && ultimaClave == clave) return *ultima;
    static std::mutex m;
    static std::map<Clave, std::unique_ptr<const ReglasDisposicion>> leidas;
    // The lock covers the parsing too, so two threads that ask for a new layout together read it
    // once.
    std::lock_guard<std::mutex> candado(m);
    auto& r = leidas[clave];
    if (!r) {
        // Built aside and stored only when complete: if parsing throws, the slot stays null and
        // the next call starts over.
        auto d = std::make_unique<ReglasDisposicion>();
        d->campos.reserve(campos.size());
        for (const CampoPLE& c : campos) {
            Reglas rg = leerReglas(c.reglas);
            // The table is resolved and sorted here because enCodigos does a binary search. The
            // codes are views, so the table's text must outlive this cache.
            if (rg.tabla > 0) {
                const auto codigos = TablaCodigos(rg.tabla);
                rg.codigos.assign(codigos.begin(), codigos.end());
                std::sort(rg.codigos.begin(), rg.codigos.end());
            }
            // Only the period format of field 1 decides whether the book is yearly.
            if (c.numero == 1) d->anual = rg.formatoPeriodo == "AAAA0000";
            d->mayorNumero = std::max<int>(d->mayorNumero, c.numero);
            d->campos.push_back(std::move(rg));
        }
        r = std::move(d);
    }
    ultimaClave = clave;
    ultima = r.get();
    return *r;
}

// What a book's rules (ReglasLibro) mark of each of its fields, by field number.
enum Marca : std::uint8_t {
    // Each mark is a bit of its own, so that one byte per field can hold several. A new mark must
    // be a free power of two that still fits in eight bits.
    kNumeroIdentidad = 1,        // an identity number, checked against its type
    kHastaPeriodo = 2,           // a date not after the period
    kHastaMesSiguiente = 4,      // a date not after the month after it
    kTablaDocumentos = 8,        // a document type of table 10
    kTablaIdentidad = 16,        // an identity type of table 2
    kSinCero = 32,               // an identity type other than 0
};

// The book's lists turned into one lookup by field number, so that each check inside the field
// loop is a bit test and not a search of a list.
class MarcasCampos {
public:
    MarcasCampos(const ReglasLibro& reglas, int mayorNumero) {
        const std::size_t n = static_cast<std::size_t>(std::max(mayorNumero, 0)) + 1;
        // Field numbers are indexes, hence one entry more than the greatest number. Up to field 63
        // the fixed array is enough and nothing is allocated; a layout that reaches 64 needs 65
        // entries and uses the vector.
        if (n > fijas_.size()) otras_.assign(n, 0);
        marcas_ = n > fijas_.size() ? otras_.data() : fijas_.data();
        tamano_ = n;
        for (const auto& par : reglas.identidades) poner(par.second, kNumeroIdentidad);
        for (int k : reglas.fechasHastaPeriodo) poner(k, kHastaPeriodo);
        for (int k : reglas.fechasHastaMesSiguiente) poner(k, kHastaMesSiguiente);
        for (int k : reglas.tablaDocumentos) poner(k, kTablaDocumentos);
        for (int k : reglas.tablaIdentidad) poner(k, kTablaIdentidad);
        for (int k : reglas.tipoIdentidadSinCero) poner(k, kSinCero);
    }
    // marcas_ may point into this object's own array, and a copied pointer would still refer to
    // the original.
    MarcasCampos(const MarcasCampos&) = delete;
    MarcasCampos& operator=(const MarcasCampos&) = delete;

    bool tiene(int campo, Marca m) const {
        return campo >= 0 && static_cast<std::size_t>(campo) < tamano_ && (marcas_[campo] & m) != 0;
    }

private:
    void poner(int campo, Marca m) {
        // A number beyond the layout is dropped here and answered with false by tiene. A caller
        // that checks only the first fields of a table can thus pass the full rules of the book.
        if (campo >= 0 && static_cast<std::size_t>(campo) < tamano_) marcas_[campo] = static_cast<std::uint8_t>(marcas_[campo] | m);
    }

    std::array<std::uint8_t, 64> fijas_{};
    std::vector<std::uint8_t> otras_;
    std::uint8_t* marcas_ = nullptr;
    std::size_t tamano_ = 0;
};

// A number of a field; NAN when it is none.
double numeroDe(std::string_view t) {
    if (t.empty()) return NAN;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up, so "12a" is NAN and not 12. NAN makes every ordered
    // comparison false, and the callers below choose the form of their tests with that in mind.
    return r.ec == std::errc() && r.ptr == t.data() + t.size() ? v : NAN;
}

bool cumple(const Condicion& c, const std::vector<std::string>& fila) {
    static const std::string vacio;
    // A field that the record does not reach reads as empty, so '-' holds for it and '+' does not.
    const std::string& v = c.campo >= 1 && static_cast<std::size_t>(c.campo) < fila.size()
                               ? fila[static_cast<std::size_t>(c.campo)]
                               : vacio;
    switch (c.op) {
    case '=': return std::binary_search(c.ordenados.begin(), c.ordenados.end(), v);
    case '!': return !std::binary_search(c.ordenados.begin(), c.ordenados.end(), v);
    case '+': return !v.empty();
    case '-': return v.empty();
    case '#': {
        const double x = numeroDe(v);
        // Text that is not a number counts as "not zero", since NAN does not equal 0; only an
        // empty value is ruled out first.
        return !v.empty() && !(x == 0);
    }
    // For empty or non-numeric text both '>' and '<' are false, so neither is the opposite of the
    // other.
    case '>': return numeroDe(v) > c.numero;
    case '<': return numeroDe(v) < c.numero;
    default: return false;
    }
}

bool todas(const std::vector<Condicion>& cs, const std::vector<std::string>& fila) {
    // An empty list is fulfilled. Callers for which "no conditions" must not mean "yes" look at a
    // flag or at empty() first.
    return std::all_of(cs.begin(), cs.end(), [&](const Condicion& c) { return cumple(c, fila); });
}

std::string unir(const std::vector<std::string>& v) {
    std::string r;
    for (std::size_t i = 0; i < v.size(); ++i) r += (i ? ", " : "") + v[i];
    return r;
}

// Words the conditions for a message: "4=01,03&7+" reads "campo 4 en (01, 03) y campo 7 no vacío".
// The `continue` statements act on the loop, not on the switch.
std::string listaCondiciones(const std::vector<Condicion>& cs) {
    std::string r;
    for (const Condicion& c : cs) {
        if (!r.empty()) r += " y ";
        r += "campo " + std::to_string(c.campo);
        switch (c.op) {
        case '=': r += " en (" + unir(c.valores) + ")"; continue;
        case '!': r += " fuera de (" + unir(c.valores) + ")"; continue;
        case '+': r += " no vacío"; continue;
        case '-': r += " vacío"; continue;
        case '#': r += " distinto de cero"; continue;
        // The bound is shown without its decimals; the comparison in cumple uses the full value.
        case '>': r += " mayor que " + std::to_string(static_cast<long long>(c.numero)); continue;
        case '<': r += " menor que " + std::to_string(static_cast<long long>(c.numero)); continue;
        default: continue;
        }
    }
    return r;
}

// The last day (as AAAAMMDD) of the month `meses` after the month AAAAMM.
long finDeMes(int ano, int mes, int meses = 0) {
    // December 2023 with one month added becomes month 13, then January 2024, and gives 20240131.
    // The result compares as a plain number with a date written the same way.
    mes += meses;
    while (mes > 12) mes -= 12, ++ano;
    return ano * 10000L + mes * 100L + db::Date::daysInMonth(ano, mes);
}

// A code of a table's sorted codes.
bool enCodigos(const std::vector<std::string_view>& codigos, std::string_view v) {
    return std::binary_search(codigos.begin(), codigos.end(), v);
}

// Whether the text holds one of the separators a book does not allow ("|", "/", "\\").
bool conSeparador(std::string_view t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return c == '|' || c == '/' || c == '\\'; });
}

} // namespace

bool EnTablaDocumentos(std::string_view codigo) {
    // Codes are compared as written: "01" is found and "1" is not.
    return std::find(kTabla10.begin(), kTabla10.end(), codigo) != kTabla10.end();
}

bool EnTablaIdentidad(std::string_view codigo) {
    return std::find(kTabla2.begin(), kTabla2.end(), codigo) != kTabla2.end();
}

// Gives the table 2 code for a stored identity type. The stored type wins when it can be read;
// otherwise the number itself decides.
std::string TipoIdentidadPLE(std::string_view almacenado, std::string_view numero) {
    const auto recortar = [](std::string_view t) {
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        return t;
    };
    const std::string_view tipo = recortar(almacenado);
    if (!tipo.empty()) {
        // The last character carries the code, so a stored "06" gives "6" and "a" gives "A". A
        // character outside table 2, as in "09", falls through to the number.
        char c = tipo.back();
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        const std::string codigo(1, c);
        if (EnTablaIdentidad(codigo)) return codigo;
    }
    const std::string_view n = recortar(numero);
    // The RUC is tried first, then the DNI. Any other number is type "0", and with no number there
    // is no type at all.
    if (IsValidRUC(n)) return "6";
    if (ValidarDNI(n)) return "1";
    return n.empty() ? std::string() : std::string("0");
}

namespace {

void hacerTextoValido(const CampoPLE& campo, std::string& valor) {
    if (campo.formato != FormatoPLE::Texto) return;
    for (char& c : valor)
        if (c == '/' || c == '\\') c = ' ';
    // The padding is counted in characters, not bytes: "año" in a field of 5 gets two blanks
    // although it already takes 4 bytes. An empty value stays empty, so that RevisarRegistro still
    // sees a missing one and does not take blanks for content.
    if (campo.fijo > 0 && !valor.empty() && caracteres(valor) < static_cast<std::size_t>(campo.fijo))
        valor.append(static_cast<std::size_t>(campo.fijo) - caracteres(valor), ' ');
}

} // namespace

// Works on its own copy and returns it; TextoDelCampo changes the caller's string in place and
// cleans it as well.
std::string TextoValido(const CampoPLE& campo, std::string valor) {
    hacerTextoValido(campo, valor);
    return valor;
}

void TextoDelCampo(const CampoPLE& campo, std::string& valor) {
    // Cleaning goes first because the padding is measured on the text that will be written.
    files::LimpiarTextoDeCampo(valor);
    hacerTextoValido(campo, valor);
}

// Returns one entry per broken rule, in field order, and an empty vector for a valid record. One
// field may give several entries: a failure of presence, length or format ends that field's
// checks, while the rules after them are tested independently. `fila` holds the value of field n
// at index n.
std::vector<FallaCampo> RevisarRegistro(const LibroPLE& libro, const ReglasLibro& reglas,
                                        const std::vector<std::string>& fila) {
    std::vector<FallaCampo> fallas;
    // A number past the end of the record gives the empty string, so a short record shows up as
    // missing fields. That string is static because the lambda returns a reference.
    const auto valor = [&](int n) -> const std::string& {
        static const std::string vacio;
        return static_cast<std::size_t>(n) < fila.size() ? fila[static_cast<std::size_t>(n)] : vacio;
    };
    const ReglasDisposicion& disposicion = ReglasDe(libro.campos);
    const std::vector<Reglas>& todasReglas = disposicion.campos;
    const MarcasCampos marcas(reglas, disposicion.mayorNumero);
    const db::Date fin = reglas.finPeriodo;
    // A yearly book (its period written "AAAA0000") is of the year: its period and the one
    // informed compare by the year alone.
    const bool anual = disposicion.anual;
    // Both periods are held as AAAAMM numbers: March 2024 is 202403. For a yearly book the month
    // is 0, so 2024 is 202400 on both sides.
    const long informado = fin.year() * 100L + (anual ? 0 : fin.month());
    const std::string& campo1 = valor(1);
    // "20240300" gives 202403, and in a yearly book "20240000" gives 202400. Anything that is not
    // eight digits gives -1, which switches off the checks that depend on field 1; the field's own
    // format check reports the value.
    const long periodo1 = campo1.size() == 8 && soloDigitos(campo1)
                              ? (anual ? std::stol(campo1.substr(0, 4)) * 100L : std::stol(campo1.substr(0, 6)))
                              : -1;
    for (std::size_t i = 0; i < libro.campos.size(); ++i) {
        const CampoPLE& c = libro.campos[i];
        const Reglas& rg = todasReglas[i];
        // The value is taken by the field's number while its rules are taken by position; the two
        // need not match.
        const std::string& v = valor(c.numero);
        const auto falla = [&](std::string motivo) { fallas.push_back({c.numero, v, std::move(motivo)}); };
        // Required: always, when its conditions hold, or unless one group of them holds. Asked
        // only of an empty value and of the "no date".
        const auto esRequerido = [&] {
            bool requerido = c.obligatorio;
            if (rg.conRequeridoSi && todas(rg.requeridoSi, fila)) requerido = true;
            // When such groups exist they have the last word: this assigns rather than adds, so a
            // group that holds lifts the requirement even from a field marked as obligatory.
            if (!rg.requeridoSalvo.empty())
                requerido = std::none_of(rg.requeridoSalvo.begin(), rg.requeridoSalvo.end(),
                                         [&](const std::vector<Condicion>& g) { return todas(g, fila); });
            return requerido;
        };
        if (v.empty()) {
            if (esRequerido()) {
                if (c.obligatorio) falla("el campo es obligatorio y está vacío");
                else if (rg.conRequeridoSi) falla("el campo es obligatorio cuando " + listaCondiciones(rg.requeridoSi) + ", y está vacío");
                else falla("el campo es obligatorio en este caso y está vacío");
            }
            // An empty value is done here, whether or not it was reported. The checks below can
            // count on at least one character.
            continue;
        }
        // The published value for "none" is always accepted.
        if (rg.conOmision && v == rg.omision) continue;
        // "01/01/0001" is the published "no date": a required date that holds it has no value.
        if (c.formato == FormatoPLE::Fecha && v == kSinFecha && esRequerido()) {
            falla("el campo es obligatorio y no tiene fecha (" + std::string(kSinFecha) + " es \"sin fecha\")");
            continue;
        }
        // This does not end the field: a value that should not be there is still checked for its
        // format.
        if (rg.conSoloSi && !todas(rg.soloSi, fila))
            falla("el campo se informa solo cuando " + listaCondiciones(rg.soloSi));
        const std::size_t largo = caracteres(v);
        // An identity number's length follows its type (a RUC has 11 digits, a DNI 8): a fixed
        // length published for it is its maximum.
        const bool numeroIdentidad = marcas.tiene(c.numero, kNumeroIdentidad);
        // An identity field published with a fixed length of 11 gets 11 as its maximum, so a DNI
        // of 8 digits passes here; revisarIdentidad checks the exact length for the type.
        const int fijo = numeroIdentidad ? 0 : c.fijo;
        const int maximo = numeroIdentidad && c.fijo > 0 ? c.fijo : c.maximo;
        // A wrong length ends the field, so one bad value does not also draw format failures.
        if (fijo > 0 && largo != static_cast<std::size_t>(fijo)) {
            falla("tiene " + std::to_string(largo) + " caracteres; el campo tiene exactamente " + std::to_string(fijo));
            continue;
        }
        if (maximo > 0 && largo > static_cast<std::size_t>(maximo)) {
            falla("tiene " + std::to_string(largo) + " caracteres; el campo admite hasta " + std::to_string(maximo));
            continue;
        }
        if (c.minimo > 0 && largo < static_cast<std::size_t>(c.minimo)) {
            falla("tiene " + std::to_string(largo) + " caracteres; el campo pide al menos " + std::to_string(c.minimo));
            continue;
        }
        // The count before the format check shows afterwards whether that check added a failure.
        const std::size_t antesDelFormato = fallas.size();
        switch (c.formato) {
        case FormatoPLE::Numerico:
            // With integer digits given the field is an amount that may have a sign and decimals.
            // With 0 it is a plain run of digits, and "-1" or "1.0" is refused.
            if (c.enteros > 0) {
                // The test for a positive rate runs only on a well-formed number with exact
                // decimals: "0.000" has nothing but zeros and the point, so it fails.
                if (auto m = revisarNumero(v, c.enteros, c.decimales, c.decimalesExactos); !m.empty()) falla(m);
                // An exchange rate (#.###) is positive.
                else if (c.decimalesExactos && v.find_first_not_of("0.") == std::string::npos) falla("un tipo de cambio debe ser positivo");
            } else if (!soloDigitos(v)) {
                falla("el campo es numérico: solo admite dígitos");
            }
            break;
        case FormatoPLE::Texto:
            if (conSeparador(v)) falla("un texto no admite \"|\", \"/\" ni \"\\\"");
            break;
        case FormatoPLE::Alfanumerico:
            // Works byte by byte, so an accented letter is refused: its UTF-8 bytes lie outside
            // the accepted ranges.
            if (!std::all_of(v.begin(), v.end(), alfanumerico))
                falla("solo admite letras A a Z, dígitos y los caracteres ( ) , . -");
            break;
        case FormatoPLE::Fecha: {
            Fecha f;
            if (!leerFecha(v, f)) {
                falla("no es una fecha DD/MM/AAAA");
                break;
            }
            // This limit comes from the book's marks; a similar one may come from the field's
            // remarks further down, where a marked field is left out so that it is not reported
            // twice.
            if (marcas.tiene(c.numero, kHastaPeriodo) && despuesDe(f, fin.year(), fin.month(), fin.day()))
                falla("es posterior al periodo informado (" + fin.display() + ")");
            if (marcas.tiene(c.numero, kHastaMesSiguiente)) {
                // For December 12 % 12 + 1 gives 1, and the year goes up by one.
                const int mes = fin.month() % 12 + 1;
                const int ano = fin.year() + (fin.month() == 12 ? 1 : 0);
                if (despuesDe(f, ano, mes, db::Date::daysInMonth(ano, mes)))
                    falla("es posterior al mes siguiente al periodo informado");
            }
            break;
        }
        }
        // The checkable remarks, of a value of the field's format.
        if (fallas.size() > antesDelFormato) continue;
        // A numeric field without integer digits given has passed this same test above. The
        // conditions on the format in the next two checks likewise leave out what the switch has
        // covered.
        if (rg.digitos && !soloDigitos(v) && !(c.formato == FormatoPLE::Numerico && c.enteros == 0))
            falla("solo admite dígitos");
        if (rg.alfa && c.formato != FormatoPLE::Alfanumerico && !std::all_of(v.begin(), v.end(), alfanumerico))
            falla("solo admite letras A a Z, dígitos y los caracteres ( ) , . -");
        if (rg.separadores && c.formato != FormatoPLE::Texto && conSeparador(v))
            falla("no admite \"|\", \"/\" ni \"\\\"");
        if (rg.ampersand && v.find('&') != std::string::npos) falla("no admite \"&\"");
        // The first character must be one of the list, unless the whole value equals the exception
        // in `rer`. Cutting one byte is enough for single-byte initials.
        if (!rg.primera.empty() && !(!rg.rer.empty() && v == rg.rer) &&
            std::find(rg.primera.begin(), rg.primera.end(), v.substr(0, 1)) == rg.primera.end())
            falla("debe empezar con una de: " + unir(rg.primera));
        if (!rg.en.empty() && std::find(rg.en.begin(), rg.en.end(), v) == rg.en.end())
            falla("no es uno de los valores publicados (" + unir(rg.en) + ")");
        if (!rg.fuera.empty() && std::find(rg.fuera.begin(), rg.fuera.end(), v) != rg.fuera.end())
            falla("el valor no se admite en este campo");
        // Fields marked for table 10 or table 2 are checked near the end of the loop against the
        // arrays of this file. Checking them here as well would report one wrong code twice.
        if (rg.tabla > 0 && !(rg.tabla == 10 && marcas.tiene(c.numero, kTablaDocumentos)) &&
            !(rg.tabla == 2 && marcas.tiene(c.numero, kTablaIdentidad))) {
            const auto& codigos = rg.codigos;
            // A table for which TablaCodigos returned nothing is not checked, since an empty list
            // would refuse every value.
            if (!codigos.empty() && !enCodigos(codigos, v)) {
                // A table published without the leading zeros of a fixed-length field (table
                // 22's "1" for the field's "01") holds the code all the same.
                const std::size_t ceros = c.fijo > 0 ? v.find_first_not_of('0') : std::string::npos;
                // For "01" the first other digit is at 1, so "1" is looked up. Position 0 means
                // there is no zero to strip, and npos stands for a value of zeros alone or a field
                // without a fixed length.
                if (ceros == 0 || ceros == std::string::npos || !enCodigos(codigos, std::string_view(v).substr(ceros)))
                    falla("no es un código de la tabla " + std::to_string(rg.tabla));
            }
        }
        if (!rg.formatoPeriodo.empty()) {
            // "20241300" is well formed for AAAAMM00, but with a range of 1 to 12 its month 13
            // fails. The month is read only after the format holds, so the conversion gets two
            // digits.
            if (v.size() != 8 || !soloDigitos(v) || (rg.formatoPeriodo == "AAAAMM00" && v.substr(6) != "00"))
                falla("no es un periodo " + rg.formatoPeriodo);
            else if (rg.mesDesde > 0) {
                const int m = std::stoi(v.substr(4, 2));
                if (m < rg.mesDesde || m > rg.mesHasta) falla("el mes del periodo va de 01 a 12");
            }
        }
        if (c.numero == 1 && periodo1 >= 0) {
            if (rg.hastaPeriodo && periodo1 > informado) falla("es posterior al periodo informado");
            // The period in field 1 picks which conditions the state field must meet: one list
            // when it equals the informed period, the other when it differs.
            const std::vector<Condicion>& estado = periodo1 == informado ? rg.estadoIgual : rg.estadoAnterior;
            // An empty state is its own field's failure.
            if (!estado.empty() && !valor(estado.front().campo).empty() && !todas(estado, fila))
                falla(std::string(periodo1 == informado ? "con el periodo informado" : "con un periodo anterior") +
                      " el estado debe cumplir: " + listaCondiciones(estado));
        }
        // Applies to values that begin with a four-digit year, such as "2024" or "20240300". A
        // date DD/MM/AAAA has a slash in its third place and is passed over.
        if (rg.anoMinimo > 0 && v.size() >= 4 && soloDigitos(v.substr(0, 4)) && std::stoi(v.substr(0, 4)) < rg.anoMinimo)
            falla("el año no puede ser anterior a " + std::to_string(rg.anoMinimo));
        if (c.formato == FormatoPLE::Fecha) {
            Fecha f;
            if (leerFecha(v, f)) {
                // 15/03/2024 becomes 20240315, the same form that finDeMes returns. The limits in
                // this block are therefore month ends, whatever day finPeriodo holds.
                const long dia = f.ano * 10000L + f.mes * 100L + f.dia;
                if (rg.hastaPeriodo && !marcas.tiene(c.numero, kHastaPeriodo) && dia > finDeMes(fin.year(), fin.month()))
                    falla("es posterior al periodo informado (" + fin.display() + ")");
                if (rg.hastaMesSiguiente && !marcas.tiene(c.numero, kHastaMesSiguiente) &&
                    dia > finDeMes(fin.year(), fin.month(), 1))
                    falla("es posterior al mes siguiente al periodo informado");
                if (periodo1 >= 0) {
                    const int a1 = static_cast<int>(periodo1 / 100), m1 = static_cast<int>(periodo1 % 100);
                    // A yearly period has month 0 and no month end to compare with, so the two
                    // limits by field 1 are not applied to it.
                    if (m1 >= 1 && m1 <= 12) {
                        if (rg.hastaCampo1 && dia > finDeMes(a1, m1)) falla("es posterior al periodo del campo 1");
                        if (rg.hastaMesSiguienteCampo1 && dia > finDeMes(a1, m1, 1))
                            falla("es posterior al mes siguiente al periodo del campo 1");
                    }
                }
            }
        }
        // A marked identity number is checked after the loop together with its type, so it is left
        // out here.
        if (rg.identidadDe > 0 &&
            !marcas.tiene(c.numero, kNumeroIdentidad)) {
            // A type outside table 2 says nothing about the number's form, so the number is not
            // judged by it.
            const std::string& tipo = valor(rg.identidadDe);
            if (EnTablaIdentidad(tipo))
                if (auto m = revisarIdentidad(tipo, v); !m.empty()) falla(m);
        }
        if (!rg.signo.empty()) {
            // The first three tests are written as negations so that NAN fails them: a value that
            // is not a number is not positive either. "pn" looks only at values made of digits and
            // lets any other text pass.
            const double x = numeroDe(v);
            if (rg.signo == "p" && !(x > 0)) falla("debe ser positivo");
            if (rg.signo == "pc" && !(x >= 0)) falla("debe ser positivo o cero");
            if (rg.signo == "nc" && !(x <= 0)) falla("debe ser negativo o cero");
            if (rg.signo == "pn" && soloDigitos(v) && !(x > 0)) falla("debe ser positivo");
        }
        if (rg.signoDe > 0) {
            const double base = numeroDe(valor(rg.signoDe)), x = numeroDe(v);
            // Only opposite signs fail. A zero, an empty base field or text that is no number
            // makes both comparisons false and passes.
            if ((base < 0 && x > 0) || (base > 0 && x < 0)) falla("su signo es el del campo " + std::to_string(rg.signoDe));
        }
        if (!rg.sumaDe.empty()) {
            // The sum is kept in whole hundredths because binary fractions do not add up exactly:
            // 0.10 + 0.20 is 10 + 20 and matches the 30 of 0.30. An empty field adds nothing, and
            // one that is not a number calls the check off.
            long long suma = 0;
            bool numeros = true;
            for (int k : rg.sumaDe)
                if (const std::string& x = valor(k); !x.empty()) {
                    const double n = numeroDe(x);
                    if (std::isnan(n)) numeros = false;
                    else suma += std::llround(n * 100);
                }
            const double total = numeroDe(v);
            if (numeros && !std::isnan(total) && suma != std::llround(total * 100))
                falla("no es la suma de sus campos");
        }
        // Two amounts exclude each other only when both are numbers other than zero; "0.00" beside
        // an amount is accepted.
        for (int k : rg.excluye)
            if (const double otro = numeroDe(valor(k)), x = numeroDe(v); x != 0 && otro != 0 && !std::isnan(x) && !std::isnan(otro))
                falla("excluye un importe en el campo " + std::to_string(k));
        // Only the first field of the list reports, so the same rule on several fields gives one
        // failure for the record.
        if (!rg.noTodosCero.empty() && rg.noTodosCero.front() == c.numero &&
            std::all_of(rg.noTodosCero.begin(), rg.noTodosCero.end(), [&](int k) { return numeroDe(valor(k)) == 0; }))
            falla("los importes de este registro no pueden ser todos cero");
        if (rg.conAno && todas(rg.anoSi, fila) && soloDigitos(v)) {
            // At most six digits are converted, which keeps a long number within the range of int.
            // The lower bound itself is refused, while the year of the informed period is
            // accepted.
            const int a = std::stoi(v.substr(0, std::min<std::size_t>(v.size(), 6)));
            if (a <= rg.anoMayor || a > fin.year()) falla("no es un año de declaración válido");
        }
        if (rg.conRango) {
            const double x = numeroDe(v);
            // The negated form refuses NAN as well, so text that is no number is out of range.
            if (!(x >= rg.desde && x <= rg.hasta)) falla("está fuera de su rango");
        }
        if (marcas.tiene(c.numero, kTablaDocumentos) && !EnTablaDocumentos(v))
            falla("no es un tipo de comprobante de la tabla 10");
        if (marcas.tiene(c.numero, kTablaIdentidad) && !EnTablaIdentidad(v))
            falla("no es un tipo de documento de identidad de la tabla 2");
        if (marcas.tiene(c.numero, kSinCero) && v == "0")
            falla("el campo no admite el tipo de documento de identidad 0");
    }
    // The pairs are checked outside the field loop because that loop leaves an empty value early.
    // Here a type with no number is still reported, even where the layout does not require the
    // number.
    for (const auto& [tipo, numero] : reglas.identidades) {
        const std::string& t = valor(tipo);
        // A type that is empty or outside table 2 is left to the checks of its own field; the
        // number is not reported for it.
        if (t.empty() || !EnTablaIdentidad(t)) continue;
        if (auto m = revisarIdentidad(t, valor(numero)); !m.empty()) fallas.push_back({numero, valor(numero), m});
    }
    // The pairs were added last and have to move to their place. The stable sort keeps the
    // failures of one field in the order they were found.
    std::stable_sort(fallas.begin(), fallas.end(), [](const FallaCampo& a, const FallaCampo& b) { return a.campo < b.campo; });
    return fallas;
}

namespace {

// A failure as the error list shows it: the record, the field by its number and its published
// description (when the book's layout gives one), the value and the reason.
std::string entrada(const std::string& libro, const FallaRegistro& f) {
    std::string campo = "campo " + std::to_string(f.falla.campo);
    if (const LibroPLE* l = BuscarLibroPLE(libro)) {
        for (const CampoPLE& c : l->campos)
            if (c.numero == f.falla.campo && c.descripcion && *c.descripcion) campo += " (" + std::string(c.descripcion) + ")";
    }
    return f.documento + ": " + campo + " \"" + f.falla.valor + "\": " + f.falla.motivo;
}

// The message: how many values failed, and the first of them.
std::string mensaje(const std::string& libro, const std::vector<FallaRegistro>& fallas) {
    std::string m = "El libro " + libro + " no se generó: " + std::to_string(fallas.size()) +
                    (fallas.size() == 1 ? " valor no cumple" : " valores no cumplen") + " las reglas del libro electrónico.";
    // With 12 failures the message says 12, lists the first ten and ends in "...". Entradas gives
    // the full list.
    constexpr std::size_t kPrimeros = 10;
    for (std::size_t i = 0; i < fallas.size() && i < kPrimeros; ++i) m += "\n" + entrada(libro, fallas[i]);
    if (fallas.size() > kPrimeros) m += "\n...";
    return m;
}

} // namespace

// The base class is built first, so the message is made from the arguments before they are moved
// into the members. Moving them earlier would leave the message without its content.
LibroNoValido::LibroNoValido(std::string codigoLibro, std::vector<FallaRegistro> fallas)
    : std::runtime_error(mensaje(codigoLibro, fallas)), libro_(std::move(codigoLibro)), fallas_(std::move(fallas)) {}

// The lines are worded again from the stored failures, in the same form as in the message.
std::vector<std::string> LibroNoValido::Entradas() const {
    std::vector<std::string> r;
    r.reserve(fallas_.size());
    for (const FallaRegistro& f : fallas_) r.push_back(entrada(libro_, f));
    return r;
}

} // namespace vorlan::common::ple
