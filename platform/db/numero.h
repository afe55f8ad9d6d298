#pragma once
// The one reader of what a user types into an amount, rate or quantity box or grid cell: an
// optional sign, digits, "," only as the thousands separator in groups of three, "." as the
// decimal point and at most the decimals the column keeps. Anything else is refused, never
// read as 0 or as part of the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "currency.h"

namespace vorlan::db {

enum class FallaNumero {
    Ninguna,
    Caracter,    // a letter, a second sign or point, a blank inside the number, no digit at all
    Miles,       // a "," that does not separate groups of three digits, or one after the point
    Decimales,   // more decimals than the column keeps
    Desborde,    // beyond the range of the column
    Coma         // a "," in a rate, which has no thousands (the decimals go after a ".")
};

// The kind of column a typed number goes into; its reader refuses what the column cannot hold.
enum class ClaseNumero {
    Importe,    // Currency: at most 922,337,203,685,477.5807
    Tasa,       // Rate: six decimals, no thousands separator
    Cantidad    // a double: the plain reading
};

// A typed number: its value times 10^decimales, exactly. An empty text (blanks only) is 0
// with vacio set: a box left empty holds no value of its own.
struct NumeroTecleado {
    std::int64_t escalado = 0;
    int decimales = 0;
    bool vacio = false;
    FallaNumero falla = FallaNumero::Ninguna;
    bool valido() const { return falla == FallaNumero::Ninguna; }
};

// Reads `texto` with at most `decimales` (0 to 9) decimals; leading and trailing blanks are
// ignored.
NumeroTecleado LeerNumero(std::string_view texto, int decimales);
// The same for a column of a kind: beyond the kind's range is Desborde, a "," in a rate is Coma.
NumeroTecleado LeerNumero(std::string_view texto, ClaseNumero clase, int decimales);

// The kinds of typed number, each with the decimals of its column. An empty text is 0.
// Amounts (Debe, Haber, Valor, Base, IGV...): two decimals unless told otherwise (at most four).
std::optional<Currency> LeerImporte(std::string_view texto, int decimales = 2);
// Exchange rates and other factors: at most six decimals (the rate table keeps four).
std::optional<Rate> LeerTasa(std::string_view texto, int decimales = 6);
// Quantities and percentages, stored as doubles: the typed decimal as the nearest double.
std::optional<double> LeerCantidad(std::string_view texto, int decimales);

// The Spanish message of a refused typed number: it names the field and says what was wrong.
std::string MensajeNumero(std::string_view campo, std::string_view texto, const NumeroTecleado& lectura);
std::string MensajeNumero(std::string_view campo, std::string_view texto, int decimales);

} // namespace vorlan::db
