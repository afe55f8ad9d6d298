/*
 * Text, date, key and account-code helpers that work only on their arguments and two constant name
 * tables, so no call depends on an earlier one. The unnamed namespace holds the shared steps:
 * reading level digits, reading typed dates, checking pad arguments and capitalising key codes.
 * The public methods build on them, so padding and replication refuse the same arguments, and the
 * four account-code methods read a level string in the same way. Arguments that cannot be used are
 * mostly reported as std::invalid_argument or std::out_of_range, while the yes/no checks on dates
 * and codes answer false.
 */
#include "clsCadenas.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "ConexionADO.h"
#include "db/database.h"
#include "db/rango_fechas.h"
#include "db/text.h"

namespace vorlan::common {

namespace {

namespace text = vorlan::db::text;
using vorlan::db::Currency;
using vorlan::db::Date;
using vorlan::db::Value;

// Index 0 is the opening period and 13 the closing one, so 1 to 12 match calendar months.
// FechaTexto relies on this when it passes a month number straight to NombreMes, and ColumnaSaldo
// builds column names from these spellings.
constexpr std::array<const char*, 14> kPeriodos = {
    "Apertura", "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
    "Agosto", "Setiembre", "Octubre", "Noviembre", "Diciembre", "Cierre"};

// Sunday must stay first: FechaTexto computes an index in which 0 is Sunday and 6 is Saturday.
constexpr std::array<const char*, 7> kDias = {
    "Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};

// The bytes of the first UTF-8 character of a text.
std::string_view primerCaracter(std::string_view s) {
    if (s.empty()) return s;
    const auto lead = static_cast<unsigned char>(s[0]);
    std::size_t n = 1;
    // The lead byte alone gives the length: 0xC3, which starts "é", means 2 bytes. A stray
    // continuation byte counts as one byte, and the min below keeps a cut-off character inside the
    // text.
    if (lead >= 0xF0) n = 4;
    else if (lead >= 0xE0) n = 3;
    else if (lead >= 0xC0) n = 2;
    return s.substr(0, std::min(n, s.size()));
}

// Argument check shared by PadLeft, PadRight and Replicate; `operacion` names the caller in the
// message. Only the first character of a longer filler is used, so the result grows by exactly one
// character per repetition.
std::string rellenoDe(int ancho, std::string_view relleno, const char* operacion) {
    if (ancho < 0) throw std::invalid_argument(std::string(operacion) + ": ancho negativo");
    if (relleno.empty()) throw std::invalid_argument(std::string(operacion) + ": relleno vacío");
    return std::string(primerCaracter(relleno));
}

std::string repetir(std::string_view caracter, std::size_t veces) {
    std::string out;
    out.reserve(caracter.size() * veces);
    for (std::size_t i = 0; i < veces; ++i) out.append(caracter);
    return out;
}

// Each digit is the width of one account level, so "212" gives {2, 1, 2}. A 0 is accepted as a
// level without width, which callers have to allow for, and an empty string gives no levels.
std::vector<int> anchosDeNiveles(std::string_view niveles) {
    std::vector<int> anchos;
    anchos.reserve(niveles.size());
    for (char c : niveles) {
        if (c < '0' || c > '9')
            throw std::invalid_argument("Niveles de cuenta no válidos: \"" + std::string(niveles) + "\"");
        anchos.push_back(c - '0');
    }
    return anchos;
}

// Bytes from 0x80 up count as name characters, so a UTF-8 accented letter next to a name is
// treated as part of a longer name.
bool esCaracterDeNombre(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool soloDigitos(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Expects digits only and has no overflow check; leerFechaDMY limits the text to four digits
// before calling.
int aEntero(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

// "D/M/YYYY" or "DD/MM/YYYY"; nullopt for anything else or a day that does not exist.
std::optional<Date> leerFechaDMY(std::string_view texto) {
    const std::string t = text::trim(texto);
    const auto p1 = t.find('/');
    if (p1 == std::string::npos) return std::nullopt;
    const auto p2 = t.find('/', p1 + 1);
    if (p2 == std::string::npos) return std::nullopt;
    const std::string_view all(t);
    const auto dia = all.substr(0, p1);
    const auto mes = all.substr(p1 + 1, p2 - p1 - 1);
    // The year takes everything after the second slash, so a third slash ends up here and fails
    // the digit test.
    const auto ano = all.substr(p2 + 1);
    if (!soloDigitos(dia) || dia.size() > 2 || !soloDigitos(mes) || mes.size() > 2 || !soloDigitos(ano) ||
        ano.size() != 4)
        return std::nullopt;
    const int a = aEntero(ano);
    if (a < db::kPrimerAnoTecleado || a > db::kUltimoAnoTecleado) return std::nullopt;
    return Date::make(a, aEntero(mes), aEntero(dia));
}

// The day-first reading goes first and settles any text it can read; Date::parse is tried only on
// what it refuses.
Date leerFechaCualquiera(std::string_view texto, const char* operacion) {
    if (auto d = leerFechaDMY(texto)) return *d;
    if (auto d = Date::parse(text::trim(texto))) return *d;
    throw std::invalid_argument(std::string(operacion) + ": fecha no válida \"" + std::string(texto) + "\"");
}

// Works on a single key code, not on UTF-8 bytes. Codes outside the two ranges, such as ÿ (0xFF),
// come back unchanged.
int mayuscula(int c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Latin-1 letters à..þ (not ÷) have their capital 32 below.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return c;
}

} // namespace

// A null field becomes a default-constructed Value. The other overloads end here, so null is
// treated alike whether the field comes from a statement or a recordset.
Value clsCadenas::LeerCampo(const Value& campo) {
    return campo.isNull() ? Value() : campo;
}

Value clsCadenas::LeerCampo(const vorlan::db::Statement& fila, std::string_view campo) {
    return LeerCampo(fila.column(campo));
}

Value clsCadenas::LeerCampo(const vorlan::db::Statement& fila, int campo) {
    if (campo < 0 || campo >= fila.columnCount())
        throw std::out_of_range("LeerCampo: campo " + std::to_string(campo) + " fuera de rango");
    return LeerCampo(fila.column(campo));
}

Value clsCadenas::LeerCampo(const Recordset& rs, std::string_view campo) {
    return LeerCampo(rs.field(campo));
}

std::string clsCadenas::PadLeft(std::string_view texto, int ancho, std::string_view relleno) {
    const std::string c = rellenoDe(ancho, relleno, "PadLeft");
    // Width is compared using text::length rather than bytes, so accented text lines up. Text
    // already at or over the width is returned whole, never cut; the early return also keeps the
    // unsigned subtraction below from wrapping.
    const std::size_t largo = text::length(texto);
    const auto w = static_cast<std::size_t>(ancho);
    if (largo >= w) return std::string(texto);
    return repetir(c, w - largo) + std::string(texto);
}

std::string clsCadenas::PadRight(std::string_view texto, int ancho, std::string_view relleno) {
    const std::string c = rellenoDe(ancho, relleno, "PadRight");
    const std::size_t largo = text::length(texto);
    const auto w = static_cast<std::size_t>(ancho);
    if (largo >= w) return std::string(texto);
    return std::string(texto) + repetir(c, w - largo);
}

std::string clsCadenas::Replicate(int cantidad, std::string_view caracter) {
    const std::string c = rellenoDe(cantidad, caracter, "Replicate");
    return repetir(c, static_cast<std::size_t>(cantidad));
}

std::string clsCadenas::NombreMes(int indice) {
    if (indice < 0 || indice >= static_cast<int>(kPeriodos.size()))
        throw std::out_of_range("NombreMes: periodo " + std::to_string(indice) + " fuera de rango");
    return kPeriodos[static_cast<std::size_t>(indice)];
}

std::string clsCadenas::ColumnaSaldo(int indice) {
    if (indice < 0 || indice > 27)
        throw std::out_of_range("ColumnaSaldo: columna " + std::to_string(indice) + " fuera de rango");
    // Columns go in debit/credit pairs per period: 0 is "Apertura_Debe", 5 is "Febrero_Haber" (5 /
    // 2 = 2, odd) and 27 is "Cierre_Haber".
    return NombreMes(indice / 2) + (indice % 2 == 0 ? "_Debe" : "_Haber");
}

int clsCadenas::LongitudNiveles(std::string_view niveles) {
    int total = 0;
    for (int a : anchosDeNiveles(niveles)) total += a;
    return total;
}

bool clsCadenas::FiltroTecla(int& tecla, std::span<const int> filtros) {
    // All filters are checked before the key is touched, so an unknown code throws with `tecla`
    // unchanged, even on Enter.
    for (int f : filtros)
        if (f != filtro::Mayusculas && f != filtro::Texto && f != filtro::Codigo)
            throw std::invalid_argument("FiltroTecla: código de filtro " + std::to_string(f) + " desconocido");
    // Enter is consumed (set to 0) and is the only key that returns true. For other keys the
    // result is false and the outcome is in `tecla`, where 0 means the key was dropped.
    if (tecla == 13) {
        tecla = 0;
        return true;
    }
    if (tecla < 32) return false;   // backspace and the other control keys
    for (int f : filtros) {
        if (tecla == 0) break;
        switch (f) {
        case filtro::Mayusculas:
            tecla = mayuscula(tecla);
            break;
        case filtro::Codigo:
            tecla = tecla == '|' ? 0 : mayuscula(tecla);
            break;
        default:
            break;
        }
    }
    return false;
}

// Returns one string with the separators removed, not pieces: "1,234,5" with "," gives "12345".
// SplitTextPiezas returns the pieces.
std::string clsCadenas::SplitText(std::string_view texto, std::string_view separador) {
    return ReplaceText(texto, separador, "");
}

std::vector<std::string> clsCadenas::SplitTextPiezas(std::string_view texto, std::string_view separador) {
    std::vector<std::string> piezas;
    // An empty separator would be found at every position without advancing `desde`, and the loop
    // would never end.
    if (separador.empty()) {
        piezas.emplace_back(texto);
        return piezas;
    }
    std::size_t desde = 0;
    for (;;) {
        const auto p = texto.find(separador, desde);
        if (p == std::string_view::npos) {
            // The rest is added even when empty, so there is always one piece more than
            // separators: "a||" split on "|" gives "a", "" and "".
            piezas.emplace_back(texto.substr(desde));
            return piezas;
        }
        piezas.emplace_back(texto.substr(desde, p - desde));
        desde = p + separador.size();
    }
}

std::string clsCadenas::ReplaceText(std::string_view texto, std::string_view buscar, std::string_view reemplazo) {
    if (buscar.empty()) return std::string(texto);
    std::string out;
    out.reserve(texto.size());
    std::size_t desde = 0;
    for (;;) {
        const auto p = texto.find(buscar, desde);
        if (p == std::string_view::npos) break;
        out.append(texto.substr(desde, p - desde)).append(reemplazo);
        // The search resumes after the match in the source text, so inserted text is never
        // searched again and matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
        desde = p + buscar.size();
    }
    out.append(texto.substr(desde));
    return out;
}

std::string clsCadenas::ReplaceVariable(std::string_view texto, std::string_view variable, std::string_view valor) {
    if (variable.empty()) return std::string(texto);
    // A border is checked only where the variable itself begins or ends with a name character.
    // Replacing "Mes" by "05" turns "Mes, Mes2" into "05, Mes2"; a variable starting with "@" may
    // directly follow a letter.
    const bool bordeInicial = esCaracterDeNombre(static_cast<unsigned char>(variable.front()));
    const bool bordeFinal = esCaracterDeNombre(static_cast<unsigned char>(variable.back()));
    std::string out;
    out.reserve(texto.size());
    std::size_t desde = 0;   // first byte not yet copied
    std::size_t buscarDesde = 0;
    for (;;) {
        const auto p = texto.find(variable, buscarDesde);
        if (p == std::string_view::npos) break;
        const auto fin = p + variable.size();
        const bool antesLibre = !bordeInicial || p == 0 || !esCaracterDeNombre(static_cast<unsigned char>(texto[p - 1]));
        const bool despuesLibre =
            !bordeFinal || fin == texto.size() || !esCaracterDeNombre(static_cast<unsigned char>(texto[fin]));
        if (antesLibre && despuesLibre) {
            out.append(texto.substr(desde, p - desde)).append(valor);
            desde = fin;
            buscarDesde = fin;
        } else {
            // A rejected match moves the search by one byte but leaves `desde` alone, so the
            // skipped text is still copied later.
            buscarDesde = p + 1;
        }
    }
    out.append(texto.substr(desde));
    return out;
}

Currency clsCadenas::SumaArreglo(std::span<const Currency> montos, std::optional<std::size_t> desde,
                                 std::optional<std::size_t> hasta) {
    const std::size_t primero = desde.value_or(0);
    // Without this test, size() - 1 would wrap around on an empty list. `hasta` is inclusive.
    if (!hasta && montos.empty()) return Currency();
    const std::size_t ultimo = hasta.value_or(montos.size() - 1);
    // A reversed range sums to zero and is tested before the bounds, so a `desde` past the end
    // with no `hasta` gives zero instead of an exception.
    if (ultimo < primero) return Currency();
    if (ultimo >= montos.size())
        throw std::out_of_range("SumaArreglo: índice " + std::to_string(ultimo) + " fuera del arreglo");
    Currency total;
    for (std::size_t i = primero; i <= ultimo; ++i) total += montos[i];
    return total;
}

Date clsCadenas::FechaFinMes(std::string_view fecha) {
    const auto d = leerFechaDMY(fecha);
    if (!d) throw std::invalid_argument("FechaFinMes: fecha no válida \"" + std::string(fecha) + "\"");
    return d->endOfMonth();
}

bool clsCadenas::EsFecha(std::string_view texto) {
    return leerFechaDMY(texto).has_value();
}

std::string clsCadenas::FechaTexto(const Date& fecha) {
    const long serial = fecha.serial();   // day 0, 1899-12-30, was a Saturday
    // Serial 0 gives 6, Saturday, and serial 1 gives 0, Sunday. Adding 7 keeps the index from
    // going negative for serials before day 0, since % keeps the sign.
    const auto dia = static_cast<std::size_t>(((serial % 7) + 7 + 6) % 7);
    return std::string(kDias[dia]) + ", " + std::to_string(fecha.day()) + " de " + NombreMes(fecha.month()) +
           " de " + std::to_string(fecha.year());
}

int clsCadenas::MesesEntreFechas(std::string_view desde, std::string_view hasta) {
    const Date a = leerFechaCualquiera(desde, "MesesEntreFechas");
    const Date b = leerFechaCualquiera(hasta, "MesesEntreFechas");
    // Days are ignored: 31/01/2024 to 01/02/2024 counts as 1. The result is negative when `hasta`
    // falls in an earlier month.
    return (b.year() - a.year()) * 12 + (b.month() - a.month());
}

// Levels "212" give ">nn.n.nn" with separators and ">nnnnn" without. With no width at all the mask
// is empty, without the ">".
std::string clsCadenas::MascaraCuenta(std::string_view niveles, bool conSeparadores) {
    const auto anchos = anchosDeNiveles(niveles);
    std::string mascara;
    for (std::size_t i = 0; i < anchos.size(); ++i) {
        if (conSeparadores && i > 0 && anchos[i] > 0) mascara += '.';
        mascara.append(static_cast<std::size_t>(anchos[i]), 'n');
    }
    return mascara.empty() ? mascara : ">" + mascara;
}

std::string clsCadenas::FormatoCuenta(std::string_view codigo, std::string_view niveles, int longitud) {
    if (longitud < 0) throw std::invalid_argument("FormatoCuenta: longitud negativa");
    auto anchos = anchosDeNiveles(niveles);
    const std::string code = text::trim(codigo);
    // Fit the levels to the code length: the last level takes any extra width, and levels
    // beyond a shorter length are cut.
    int suma = 0;
    for (int a : anchos) suma += a;
    if (!anchos.empty() && longitud > suma) {
        // For example, levels "212" with length 7 become 2, 1, 4; with length 4 the branch below
        // cuts them to 2, 1, 1.
        anchos.back() += longitud - suma;
    } else if (longitud < suma) {
        std::vector<int> cortados;
        int acumulado = 0;
        for (int a : anchos) {
            if (acumulado >= longitud) break;
            cortados.push_back(std::min(a, longitud - acumulado));
            acumulado += cortados.back();
        }
        anchos = std::move(cortados);
    }
    // Zero widths go only after the fitting, because a last level of 0 may have just received the
    // extra width. One left in would put two dots in a row.
    anchos.erase(std::remove(anchos.begin(), anchos.end(), 0), anchos.end());
    if (anchos.empty()) return code;

    const std::size_t largo = text::length(code);
    std::string out;
    std::size_t pos = 0;   // characters laid out so far
    for (std::size_t i = 0; i < anchos.size() && pos < largo; ++i) {
        const bool ultimo = i + 1 == anchos.size();
        // The last level takes all remaining characters, so nothing of an overlong code is lost:
        // "10123456" with widths 2, 1, 2 gives "10.1.23456". A short code stops early: "101" gives
        // "10.1".
        const std::size_t n = ultimo ? largo - pos : std::min(static_cast<std::size_t>(anchos[i]), largo - pos);
        if (!out.empty()) out += '.';
        out += text::mid(code, pos + 1, n);
        pos += n;
    }
    return out;
}

bool clsCadenas::CuentaValida(std::string_view codigo, std::string_view niveles) {
    const auto anchos = anchosDeNiveles(niveles);
    // Only trailing blanks are forgiven; a leading one fails the character test below. That test
    // admits ASCII letters and digits only, so size() equals the number of characters.
    const std::string code = text::rtrim(codigo);
    if (code.empty()) return false;
    for (char c : code) {
        const auto u = static_cast<unsigned char>(c);
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))) return false;
    }
    std::size_t acumulado = 0;
    for (int a : anchos) {
        acumulado += static_cast<std::size_t>(a);
        // The code must end exactly where a level ends: with "212" lengths 2, 3 and 5 are valid,
        // while 4 is not.
        if (a > 0 && code.size() == acumulado) return true;
    }
    return false;
}

} // namespace vorlan::common
