#pragma once
// A document row's movement keys (Primero, UltimoPropio): the balance engine keeps in them the
// journal line that first, and last on the document's own side, moved the document, written and
// read here. A key is the line's document date "YYYY-MM-DD", its voucher type and number filled
// out with blanks to nine characters, its line offset by 2^31 in ten digits and its period in
// two: texts of fixed widths that sort as the four in that order. The exchange difference's own
// lines (voucher type "800") begin with "~" and so come after every other movement, whatever
// their date: a difference line dated on the month's last day never becomes the first movement
// of a document whose invoice bears that date too, so the difference never turns a document's
// currency of origin into its own. Every book and report that names the line of a key reads it
// here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "db/date.h"

namespace vorlan::common {

// The voucher type of the exchange difference the program generates each month.
inline constexpr const char* kTipoDiferenciaCambio = "800";

// The journal line a movement key names.
struct LineaDeMovimiento {
    std::string periodo;   // "01".."14"
    std::string tipo;      // voucher type, trimmed
    std::string numero;    // voucher number, trimmed
    std::int64_t orden = 0;
};

// The key of a posting of line `linea` of voucher `tipoVoucher` + `numeroVoucher`, document date
// `fecha`, in period `periodo` (1 to 14).
std::string ClaveMovimiento(const db::Date& fecha, const std::string& tipoVoucher, const std::string& numeroVoucher,
                            std::int32_t linea, int periodo);

// The line of a key; nothing for an empty key or one that is not of that form.
std::optional<LineaDeMovimiento> LineaDeClaveMovimiento(std::string_view clave);

} // namespace vorlan::common
