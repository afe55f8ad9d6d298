#include "ClaveMovimiento.h"

#include <algorithm>

#include "db/text.h"

namespace vorlan::common {

namespace {

constexpr std::size_t kFecha = 10;    // "YYYY-MM-DD"
constexpr std::size_t kLinea = 10;    // Orden + 2^31
constexpr std::size_t kPeriodo = 2;
constexpr std::int64_t kDesplazamiento = 2147483648LL;

bool Digitos(std::string_view t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::optional<LineaDeMovimiento> LineaDeClaveMovimiento(std::string_view clave) {
    // The exchange difference's lines sort last by their first character.
    if (clave.starts_with('~')) clave.remove_prefix(1);
    if (clave.size() < kFecha + 4 + kLinea + kPeriodo) return std::nullopt;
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
    l.tipo = db::text::trim(std::string(voucher.substr(0, 3)));
    l.numero = db::text::trim(std::string(voucher.substr(3)));
    l.orden = std::stoll(std::string(linea)) - kDesplazamiento;
    if (l.tipo.empty() || l.numero.empty()) return std::nullopt;
    return l;
}

} // namespace vorlan::common
