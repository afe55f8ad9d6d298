/*
 * Checks and builds identity numbers, testing length and digits first so that the arithmetic on
 * characters meets only '0' to '9'.
 */
#include "Identidad.h"

#include <algorithm>
#include <array>

namespace vorlan::common {
namespace {

bool soloDigitos(std::string_view t, std::size_t largo) {
    return t.size() == largo && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view recortar(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

} // namespace

int DigitoVerificadorRUC(std::string_view base) {
    if (!soloDigitos(base, 10)) return -1;
    constexpr std::array<int, 10> pesos{5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int suma = 0;
    for (std::size_t i = 0; i < pesos.size(); ++i) suma += (base[i] - '0') * pesos[i];
    // 11 - suma % 11 runs from 1 to 11, and 10 and 11 fold to 0 and 1: base "1012345678" sums 143,
    // remainder 0, so 11 becomes 1.
    int c = 11 - suma % 11;
    return c >= 10 ? c - 10 : c;
}

bool IsValidRUC(std::string_view ruc) {
    if (!soloDigitos(ruc, 11)) return false;
    return DigitoVerificadorRUC(ruc.substr(0, 10)) == ruc[10] - '0';
}

std::string RUCdesdeDNI(std::string_view dni) {
    const std::string_view d = recortar(dni);
    if (!soloDigitos(d, 8)) return {};
    std::string base = "10";
    base += d;
    // The base holds ten checked digits here, so the result cannot be -1.
    base += static_cast<char>('0' + DigitoVerificadorRUC(base));
    return base;
}

bool ValidarDNI(std::string_view dni) { return soloDigitos(dni, 8); }

} // namespace vorlan::common
