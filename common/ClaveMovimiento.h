#pragma once
// The reader of a document row's movement keys (Primero, UltimoPropio): the balance engine keeps
// in them the journal line that first, and last on the document's own side, moved the document.
// A key is the line's document date "YYYY-MM-DD", its voucher type and number filled out with
// blanks to nine characters, its Orden offset by 2^31 in ten digits and its period in two; the
// exchange difference's own lines (voucher type "800") begin with "~", so they sort after every
// other movement. Every book and report that names the line of a key reads it here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan::common {

// The journal line a movement key names.
struct LineaDeMovimiento {
    std::string periodo;   // "01".."14"
    std::string tipo;      // voucher type, trimmed
    std::string numero;    // voucher number, trimmed
    std::int64_t orden = 0;
};

// The line of a key; nothing for an empty key or one that is not of that form.
std::optional<LineaDeMovimiento> LineaDeClaveMovimiento(std::string_view clave);

} // namespace vorlan::common
