/*
 * Reads database values that may be null or empty into plain text, amounts and dates, so callers
 * need no null test of their own.
 */
#include "registers/ValoresLinea.h"

#include <cstdlib>

#include "db/text.h"

namespace vorlan::common::registros {

std::string texto(const db::Value& v) { return v.isNull() || v.isEmpty() ? std::string() : v.toText(); }
std::string recortado(const db::Value& v) { return db::text::trim(texto(v)); }
db::Currency importe(const db::Value& v) { return v.isNull() || v.isEmpty() ? db::Currency() : v.toCurrency(); }
bool blanco(std::string_view t) { return db::text::trimmed(t).empty(); }

std::optional<db::Date> fecha(const db::Value& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isText() && blanco(v.toText())) return std::nullopt;
    const db::Date d = v.toDate();
    if (d.isEmptyDate()) return std::nullopt;
    return d;
}

std::pair<std::string, std::string> NombreVarios(const std::string& detalle) {
    // A text of exactly eleven characters stays whole, so a split leaves some text before the
    // number. "Varios 20123456789" gives "Varios ", its blank kept, and "20123456789".
    if (detalle.size() > 11) {
        const std::string cola = detalle.substr(detalle.size() - 11);
        if (std::strtod(cola.c_str(), nullptr) > 0) return {detalle.substr(0, detalle.size() - 11), cola};
    }
    return {detalle, std::string()};
}

// 0.004 rounds to 0.00 and counts as zero; 0.005 rounds to 0.01 and does not.
bool ceroADosDecimales(db::Currency c) { return c.rounded(2, db::Rounding::HalfAwayFromZero).isZero(); }

} // namespace vorlan::common::registros
