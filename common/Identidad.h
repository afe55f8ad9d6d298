#pragma once
// Taxpayer (RUC) and national identity (DNI) numbers. A RUC is eleven digits whose last one is
// the check digit of the first ten (weights 5 4 3 2 7 6 5 4 3 2, modulus 11); a natural person's
// RUC is "10" + the eight digits of the DNI + the check digit.
#include <string>
#include <string_view>

namespace vorlan::common {

// True when the text is exactly eleven decimal digits and the last is the check digit of the
// others. A letter, a blank or another length is never a valid RUC.
bool IsValidRUC(std::string_view ruc);

// The RUC of a DNI: the DNI trimmed of blanks must be eight decimal digits; otherwise "".
std::string RUCdesdeDNI(std::string_view dni);

// True when the text is exactly eight decimal digits.
bool ValidarDNI(std::string_view dni);

// The check digit (0-9) of a ten-digit base; -1 when the base is not ten digits.
int DigitoVerificadorRUC(std::string_view base);

} // namespace vorlan::common
