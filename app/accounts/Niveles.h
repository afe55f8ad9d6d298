#pragma once
// Account levels: each level of the level string ("21112") adds that many characters to the
// code of the level above. These helpers know nothing of the database.
#include <string>
#include <string_view>
#include <vector>

namespace vorlan::accounts {

// The level of a code: the first level whose cumulative width equals the length of the code
// without surrounding blanks, counting at most as many levels as the code has characters
// (blanks included); 0 when the length is no level. "21112": "60" 1, "6011101" 5, "601110" 0.
int QueNivel(std::string_view codigo, std::string_view niveles);

// Cumulative widths of the levels: "21112" gives 2, 3, 4, 5, 7.
std::vector<int> AnchosAcumulados(std::string_view niveles);

// True when the trimmed length of the code is the length of one of the levels.
bool LongitudEsNivel(std::string_view codigo, std::string_view niveles);

// The code without surrounding blanks.
std::string Recortar(std::string_view codigo);

// The first `ancho` characters of the trimmed code, padded with blanks to `longitud`.
std::string CodigoPadre(std::string_view codigo, int ancho, int longitud);

} // namespace vorlan::accounts
