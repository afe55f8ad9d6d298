/*
 * Steps a voucher number kept as text: "000009" plus 1 gives "000010", "000001" minus 1 stays.
 */
#include "Numeracion.h"

#include "common/Codigos.h"
#include "common/clsCadenas.h"

namespace vorlan::vouchers {

std::string PasoNumero(const std::string& numero, int paso) {
    std::int64_t v = common::ValorEntero(numero) + paso;
    if (v < 1) v = 1;
    return common::clsCadenas::PadLeft(std::to_string(v), 6, "0");
}

} // namespace vorlan::vouchers
