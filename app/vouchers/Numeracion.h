#pragma once
// Voucher numbers. A voucher's key is its three-character type followed by a six-digit number;
// numbers run per type within the processing month, and every purchase type (a code beginning
// with "6") shares one sequence. The numbers live only in the month's journal lines.
#include <string>

#include "db/database.h"

namespace vorlan::vouchers {

// The next free number of the type in the month's journal-line table `archivoTrMes`: the highest
// number in use plus one, six digits ("000001" when the type, or any purchase type for a purchase
// type, has no line this month). The type travels as a bound parameter. Database errors go to
// the caller.
std::string SiguienteNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo);

// The number a new voucher's first line takes, run inside that line's write transaction: the
// proposed number while no line carries its key, else the next free number. So two workstations
// that were proposed the same number never share one voucher.
std::string ConfirmarNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo,
                            const std::string& propuesto);

// The spin buttons beside the number: the number's whole value plus `paso`, written back with six
// digits. No bound applies, except that a voucher number never goes below 000001.
std::string PasoNumero(const std::string& numero, int paso);

// The voucher key of a type and a number.
inline std::string ClaveVoucher(const std::string& tipo, const std::string& numero) { return tipo + numero; }

} // namespace vorlan::vouchers
