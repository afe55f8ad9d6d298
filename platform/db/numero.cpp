/*
 * Reads numbers typed as text into 64-bit integers scaled by a power of ten, so that amounts and
 * rates never pass through floating point. The LeerNumero() without a class holds the grammar and
 * reports the kind of failure; the one with a class adds the limits of amounts and rates.
 * LeerImporte(), LeerTasa() and LeerCantidad() turn a valid reading into the final type, and
 * MensajeNumero() words a failure for the user.
 */
#include "numero.h"

#include <cstdlib>
#include <stdexcept>

namespace vorlan::db {

namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }

// Does not check for overflow; the callers here ask for 9 at most, well inside 64 bits.
std::int64_t potencia10(int n) {
    std::int64_t r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Carries the decimals along because MensajeNumero() quotes them in its text.
NumeroTecleado falla(FallaNumero f, int decimales) {
    NumeroTecleado n;
    n.decimales = decimales;
    n.falla = f;
    return n;
}

} // namespace

// Bad text comes back as a failure, but decimals outside 0 to 9 are a caller's error and throw.
// With 2 decimals "-1,234.5" gives -123450: 1234 * 100 plus 50, then the sign.
NumeroTecleado LeerNumero(std::string_view texto, int decimales) {
    if (decimales < 0 || decimales > 9) throw std::invalid_argument("LeerNumero: decimales 0 a 9");
    std::size_t i = 0, n = texto.size();
    while (i < n && (texto[i] == ' ' || texto[i] == '\t')) ++i;
    while (n > i && (texto[n - 1] == ' ' || texto[n - 1] == '\t')) --n;
    NumeroTecleado r;
    r.decimales = decimales;
    if (i == n) {
        r.vacio = true;
        return r;
    }
    bool negativo = false;
    if (texto[i] == '-' || texto[i] == '+') {
        negativo = texto[i] == '-';
        ++i;
    }
    // The whole part: digits, and when it holds a "," every group after the first has three.
    const std::size_t inicio = i;
    while (i < n && (digito(texto[i]) || texto[i] == ',')) ++i;
    const std::string_view entero = texto.substr(inicio, i - inicio);
    std::string_view fraccion;
    bool punto = false;
    if (i < n && texto[i] == '.') {
        punto = true;
        const std::size_t f = ++i;
        while (i < n && digito(texto[i])) ++i;
        fraccion = texto.substr(f, i - f);
    }
    // The character that stopped the scan decides the failure: "1.234,50" stops at a comma after
    // the point and is reported as Miles.
    if (i < n) return falla(texto[i] == ',' && punto ? FallaNumero::Miles : FallaNumero::Caracter, decimales);
    // Refuses a lone sign or point, while ".5" and "5." both pass.
    if (entero.empty() && fraccion.empty()) return falla(FallaNumero::Caracter, decimales);
    if (entero.find(',') != std::string_view::npos) {
        std::size_t grupo = entero.find(',');
        // The first group has one to three digits, so ",123" and "1234,567" are refused.
        if (grupo == 0 || grupo > 3) return falla(FallaNumero::Miles, decimales);
        while (grupo != std::string_view::npos) {
            const std::size_t siguiente = entero.find(',', grupo + 1);
            const std::size_t largo = (siguiente == std::string_view::npos ? entero.size() : siguiente) - grupo - 1;
            if (largo != 3) return falla(FallaNumero::Miles, decimales);
            grupo = siguiente;
        }
    }
    // Trailing zeros beyond the column's decimals change nothing: "100.000" is 100.00.
    std::size_t usados = fraccion.size();
    while (usados > static_cast<std::size_t>(decimales) && fraccion[usados - 1] == '0') --usados;
    // A digit other than zero is never rounded away: "1.005" with 2 decimals is refused.
    if (usados > static_cast<std::size_t>(decimales)) return falla(FallaNumero::Decimales, decimales);
    std::int64_t valor = 0;
    for (char c : entero) {
        if (c == ',') continue;
        if (__builtin_mul_overflow(valor, 10, &valor) || __builtin_add_overflow(valor, c - '0', &valor))
            return falla(FallaNumero::Desborde, decimales);
    }
    std::int64_t parte = 0;
    // Needs no overflow check, as usados is at most decimales and so at most 9 digits.
    for (std::size_t k = 0; k < usados; ++k) parte = parte * 10 + (fraccion[k] - '0');
    parte *= potencia10(decimales - static_cast<int>(usados));
    if (__builtin_mul_overflow(valor, potencia10(decimales), &valor) || __builtin_add_overflow(valor, parte, &valor))
        return falla(FallaNumero::Desborde, decimales);
    // valor was built as a positive magnitude, so negating it cannot overflow.
    r.escalado = negativo ? -valor : valor;
    return r;
}

NumeroTecleado LeerNumero(std::string_view texto, ClaseNumero clase, int decimales) {
    if (decimales < 0 || decimales > 9) throw std::invalid_argument("LeerNumero: decimales 0 a 9");
    if (clase == ClaseNumero::Importe && decimales > 4) throw std::invalid_argument("LeerImporte: decimales 0 a 4");
    if (clase == ClaseNumero::Tasa && decimales > 6) throw std::invalid_argument("LeerTasa: decimales 0 a 6");
    // Tested before the grammar, which would take "3,750" for 3750.
    if (clase == ClaseNumero::Tasa && texto.find(',') != std::string_view::npos) return falla(FallaNumero::Coma, decimales);
    NumeroTecleado n = LeerNumero(texto, decimales);
    if (!n.valido() || clase == ClaseNumero::Cantidad) return n;
    // The value in the column's own scale (ten-thousandths, millionths) must fit it.
    const int escala = clase == ClaseNumero::Importe ? 4 : 6;
    std::int64_t unidades = 0;
    // Only the overflow matters; unidades is dropped and n keeps the scale of decimales.
    // LeerImporte() and LeerTasa() rely on this test when they repeat the product unchecked.
    if (__builtin_mul_overflow(n.escalado, potencia10(escala - decimales), &unidades))
        return falla(FallaNumero::Desborde, decimales);
    return n;
}

std::optional<Currency> LeerImporte(std::string_view texto, int decimales) {
    if (decimales < 0 || decimales > 4) throw std::invalid_argument("LeerImporte: decimales 0 a 4");
    const NumeroTecleado n = LeerNumero(texto, ClaseNumero::Importe, decimales);
    if (!n.valido()) return std::nullopt;
    // "12.34" with 2 decimals is read as 1234 and becomes 1234 * 100 = 123400 ten-thousandths.
    return Currency::fromRaw(n.escalado * potencia10(4 - decimales));
}

std::optional<Rate> LeerTasa(std::string_view texto, int decimales) {
    if (decimales < 0 || decimales > 6) throw std::invalid_argument("LeerTasa: decimales 0 a 6");
    const NumeroTecleado n = LeerNumero(texto, ClaseNumero::Tasa, decimales);
    if (!n.valido()) return std::nullopt;
    return Rate::fromMillionths(n.escalado * potencia10(6 - decimales));
}

std::optional<double> LeerCantidad(std::string_view texto, int decimales) {
    const NumeroTecleado n = LeerNumero(texto, decimales);
    if (!n.valido()) return std::nullopt;
    // The decimal text of the scaled value read back: the nearest double of what was typed.
    std::string t = std::to_string(n.escalado < 0 ? -n.escalado : n.escalado);
    if (decimales > 0) {
        // Zeros in front leave a digit before the point: 5 with 2 decimals becomes "005", then
        // "0.05".
        if (t.size() <= static_cast<std::size_t>(decimales)) t.insert(0, static_cast<std::size_t>(decimales) + 1 - t.size(), '0');
        t.insert(t.size() - static_cast<std::size_t>(decimales), ".");
    }
    if (n.escalado < 0) t.insert(0, "-");
    return std::strtod(t.c_str(), nullptr);
}

std::string MensajeNumero(std::string_view campo, std::string_view texto, const NumeroTecleado& lectura) {
    std::string m = "El valor \"" + std::string(texto) + "\" de " + std::string(campo) + " no es un número válido";
    switch (lectura.falla) {
    // A reading without failure gives an empty text, not the sentence begun above.
    case FallaNumero::Ninguna: return {};
    case FallaNumero::Caracter: m += ": solo se admiten dígitos, un signo al inicio y el punto decimal."; break;
    case FallaNumero::Miles: m += ": la coma solo separa miles, en grupos de tres dígitos, y el punto separa los decimales."; break;
    case FallaNumero::Decimales:
        m += lectura.decimales == 0 ? std::string(": no admite decimales.")
                                    : ": admite como máximo " + std::to_string(lectura.decimales) + " decimales.";
        break;
    case FallaNumero::Desborde: m += ": es demasiado grande."; break;
    case FallaNumero::Coma: m += ": el tipo de cambio no lleva separador de miles; use el punto (.) para los decimales."; break;
    }
    return m;
}

// Reads the text again without a class, so it cannot report Coma or an overflow of the column's
// scale. For amounts and rates, pass their own reading to the other overload.
std::string MensajeNumero(std::string_view campo, std::string_view texto, int decimales) {
    return MensajeNumero(campo, texto, LeerNumero(texto, decimales));
}

} // namespace vorlan::db
