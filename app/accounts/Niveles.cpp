/*
 * Matches the length of a trimmed account code against the cumulative widths of the level string;
 * the functions keep no state.
 */
#include "Niveles.h"

#include <algorithm>

#include "common/clsCadenas.h"

namespace vorlan::accounts {

namespace {
// A character that is no digit counts as width 0, so it adds a level without making the code
// longer.
int digito(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }
} // namespace

std::string Recortar(std::string_view codigo) {
    const auto a = codigo.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const auto b = codigo.find_last_not_of(' ');
    return std::string(codigo.substr(a, b - a + 1));
}

int QueNivel(std::string_view codigo, std::string_view niveles) {
    const int n = static_cast<int>(codigo.size());
    const int t = static_cast<int>(Recortar(codigo).size());
    int w = 0;
    // Levels past the end of the string add nothing to w, and an empty code never enters the loop
    // and gives 0.
    for (int i = 1; i <= n; ++i) {
        if (i <= static_cast<int>(niveles.size())) w += digito(niveles[static_cast<std::size_t>(i - 1)]);
        if (w == t) return i;
    }
    return 0;
}

std::vector<int> AnchosAcumulados(std::string_view niveles) {
    std::vector<int> r;
    int w = 0;
    for (char c : niveles) {
        w += digito(c);
        r.push_back(w);
    }
    return r;
}

bool LongitudEsNivel(std::string_view codigo, std::string_view niveles) {
    const int t = static_cast<int>(Recortar(codigo).size());
    if (t == 0) return false;
    for (int w : AnchosAcumulados(niveles))
        if (w == t) return true;
    return false;
}

std::string CodigoPadre(std::string_view codigo, int ancho, int longitud) {
    const std::string c = Recortar(codigo);
    // A negative width is taken as 0. With "6011101", 3 and 7 the result is "601" and four blanks.
    const std::string p = c.substr(0, static_cast<std::size_t>(std::max(0, ancho)));
    return common::clsCadenas::PadRight(p, longitud);
}

} // namespace vorlan::accounts
