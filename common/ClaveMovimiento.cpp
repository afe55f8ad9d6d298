/*
 * Builds a text key for a journal line and takes such a key apart again. Date, voucher, line and
 * period are joined in that order, with the numbers zero-filled so that comparing keys as text
 * follows their numeric order. The reader depends on the writer's widths: it takes the date from
 * the front, the line and period from the back, and the voucher from what remains.
 */
#include "ClaveMovimiento.h"

#include <algorithm>

#include "db/text.h"

namespace vorlan::common {

namespace {

constexpr std::size_t kFecha = 10;    // "YYYY-MM-DD"
constexpr std::size_t kLinea = 10;    // the line + 2^31
constexpr std::size_t kPeriodo = 2;
constexpr std::size_t kVoucher = 9;   // type and number filled out with blanks
// Shifts a signed 32-bit line to 0 or above, so negative lines sort first: -1 becomes 2147483647
// and 4 becomes 2147483652, both ten digits.
constexpr std::int64_t kDesplazamiento = 2147483648LL;
constexpr char kAlFinal = '~';        // after the digits that begin every other key

bool Digitos(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string ClaveMovimiento(const db::Date& fecha, const std::string& tipoVoucher, const std::string& numeroVoucher,
                            std::int32_t linea, int periodo) {
    std::string k;
    k.reserve(32 + tipoVoucher.size() + numeroVoucher.size());
    const bool alFinal = db::text::trim(tipoVoucher) == kTipoDiferenciaCambio;
    if (alFinal) k += kAlFinal;
    // Lays down n zeros and fills them from the right, so month 3 in two places gives "03".
    auto cifras = [&k](long long valor, std::size_t n) {
        const std::size_t desde = k.size();
        k.append(n, '0');
        for (std::size_t i = n; i > 0 && valor > 0; --i, valor /= 10) k[desde + i - 1] = static_cast<char>('0' + valor % 10);
    };
    cifras(fecha.year(), 4);
    k += '-';
    cifras(fecha.month(), 2);
    k += '-';
    cifras(fecha.day(), 2);
    k += tipoVoucher;
    k += numeroVoucher;
    // A minimum, not a fixed width: a longer voucher is kept whole and lengthens the key.
    const std::size_t ancho = (alFinal ? 1 : 0) + kFecha + kVoucher;
    if (k.size() < ancho) k.append(ancho - k.size(), ' ');
    cifras(static_cast<long long>(linea) + kDesplazamiento, kLinea);
    cifras(periodo, kPeriodo);
    return k;
}

std::optional<LineaDeMovimiento> LineaDeClaveMovimiento(std::string_view clave) {
    // The exchange difference's lines sort last by their first character.
    if (clave.starts_with(kAlFinal)) clave.remove_prefix(1);
    // This check comes before the fixed positions are read, so the cuts and indexes below stay
    // inside the key.
    if (clave.size() < kFecha + 4 + kLinea + kPeriodo) return std::nullopt;   // a voucher of at least four characters
    const std::string_view fecha = clave.substr(0, kFecha);
    if (!Digitos(fecha.substr(0, 4)) || fecha[4] != '-' || !Digitos(fecha.substr(5, 2)) || fecha[7] != '-' ||
        !Digitos(fecha.substr(8, 2)))
        return std::nullopt;
    const std::string_view voucher = clave.substr(kFecha, clave.size() - kFecha - kLinea - kPeriodo);
    const std::string_view linea = clave.substr(clave.size() - kLinea - kPeriodo, kLinea);
    const std::string_view periodo = clave.substr(clave.size() - kPeriodo);
    if (!Digitos(linea) || !Digitos(periodo)) return std::nullopt;
    const int p = (periodo[0] - '0') * 10 + (periodo[1] - '0');
    if (p < 1 || p > 14) return std::nullopt;
    LineaDeMovimiento l;
    l.periodo = std::string(periodo);
    // The first three characters are the type, so the split matches the writer only for types
    // passed in three characters wide.
    l.tipo = db::text::trim(std::string(voucher.substr(0, 3)));
    l.numero = db::text::trim(std::string(voucher.substr(3)));
    l.orden = std::stoll(std::string(linea)) - kDesplazamiento;
    if (l.tipo.empty() || l.numero.empty()) return std::nullopt;
    return l;
}

} // namespace vorlan::common
