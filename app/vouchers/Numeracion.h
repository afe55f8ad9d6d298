#pragma once
// Voucher numbers in the voucher window: the shared numbering (asientos/Numeracion.h), the spin
// buttons' step and the voucher key.
#include <string>

#include "asientos/Numeracion.h"

namespace vorlan::vouchers {

// The spin buttons beside the number: the number's whole value plus `paso`, written back with six
// digits. No bound applies, except that a voucher number never goes below 000001.
std::string PasoNumero(const std::string& numero, int paso);

// The voucher key of a type and a number.
inline std::string ClaveVoucher(const std::string& tipo, const std::string& numero) { return tipo + numero; }

} // namespace vorlan::vouchers
