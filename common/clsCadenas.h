#pragma once
// clsCadenas: the text, date and code helpers that every part of the program shares.
//
// All operations are stateless; they are static members so that a caller may hold an
// instance (`Utilitario`) or call them on the class. Texts are UTF-8 and every length,
// width and position counts characters, not bytes. An operation that cannot do its work
// (an argument out of range, a text that is not a date) throws std::out_of_range or
// std::invalid_argument: the error reaches the caller.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/currency.h"
#include "db/date.h"
#include "db/value.h"

namespace vorlan::db {
class Statement;
}

namespace vorlan::common {

class Recordset;

// Filter codes of FiltroTecla.
namespace filtro {
constexpr int Mayusculas = 1;   // codes and numbers: letters become upper case
constexpr int Texto = 2;        // plain text, passwords, lists: the character as typed
constexpr int Codigo = 4;       // grouping codes and line texts: upper case, "|" is dropped
} // namespace filtro

class clsCadenas {
public:
    // The value of a field; a null field gives the empty value, which reads as "" and 0.
    static vorlan::db::Value LeerCampo(const vorlan::db::Value& campo);
    static vorlan::db::Value LeerCampo(const vorlan::db::Statement& fila, std::string_view campo);
    static vorlan::db::Value LeerCampo(const vorlan::db::Statement& fila, int campo);
    static vorlan::db::Value LeerCampo(const Recordset& rs, std::string_view campo);

    // The text filled with the first character of `relleno` on the left (right) up to `ancho`
    // characters. A text already as long as the width, or longer, comes back whole: nothing is
    // cut. The text is not trimmed. A negative width or an empty fill throws invalid_argument.
    static std::string PadLeft(std::string_view texto, int ancho, std::string_view relleno = " ");
    static std::string PadRight(std::string_view texto, int ancho, std::string_view relleno = " ");
    // `cantidad` copies of the first character of `caracter` (0 gives ""). A negative count or
    // an empty character throws invalid_argument.
    static std::string Replicate(int cantidad, std::string_view caracter);

    // The name of a period index 0 to 13 (period number minus one): "Apertura", "Enero" ...
    // "Diciembre" (9 is "Setiembre"), "Cierre". Throws out_of_range outside 0..13.
    static std::string NombreMes(int indice);
    // The balance column of an index 0 to 27: 2i is the debit and 2i + 1 the credit column of
    // period index i ("Apertura_Debe", "Apertura_Haber", "Enero_Debe" ... "Cierre_Haber").
    // Throws out_of_range outside 0..27.
    static std::string ColumnaSaldo(int indice);

    // The sum of the digits of a level string ("21112" gives 7; "" gives 0). A character that
    // is not a digit throws invalid_argument.
    static int LongitudNiveles(std::string_view niveles);

    // Filters a typed character code (a Unicode code point) in place, applying each filter code
    // in turn (filtro::Mayusculas, filtro::Texto, filtro::Codigo); 0 drops the key. Enter (13)
    // becomes 0 under every code, and the result is then true: the caller moves on to the next
    // field. Other control keys (backspace ...) pass unchanged. An unknown code throws
    // invalid_argument.
    static bool FiltroTecla(int& tecla, std::span<const int> filtros);
    static bool FiltroTecla(int& tecla, std::initializer_list<int> filtros) {
        return FiltroTecla(tecla, std::span<const int>(filtros.begin(), filtros.size()));
    }
    // The same filter for a key typed into a grid cell.
    static bool FiltroTeclaGrilla(int& tecla, std::initializer_list<int> filtros) {
        return FiltroTecla(tecla, filtros);
    }

    // The text with every occurrence of the separator taken out, that is the pieces joined
    // ("1,234.50" with "," gives "1234.50"). An empty separator leaves the text unchanged.
    static std::string SplitText(std::string_view texto, std::string_view separador);
    // The pieces between the separators ("a,,b" gives "a", "", "b"; "" gives one empty piece).
    static std::vector<std::string> SplitTextPiezas(std::string_view texto, std::string_view separador);

    // Every occurrence of `buscar` replaced, wherever it stands ("/" by "-", a letter by an
    // amount). Case-sensitive; an empty search text leaves the text unchanged.
    static std::string ReplaceText(std::string_view texto, std::string_view buscar, std::string_view reemplazo);
    // Only the occurrences of `variable` that stand as a whole name: where the name begins
    // (ends) with a letter, digit or "_", the character before (after) it must not be one.
    // "SUMMN" is replaced in "A+SUMMN" but not in "SUMMNX"; "RUC:" is removed from "RUC:2010".
    static std::string ReplaceVariable(std::string_view texto, std::string_view variable, std::string_view valor);

    // The total of the amounts from index `desde` to `hasta` inclusive (by default all of them).
    // An index outside the array throws out_of_range; hasta < desde gives 0.
    static vorlan::db::Currency SumaArreglo(std::span<const vorlan::db::Currency> montos,
                                            std::optional<std::size_t> desde = std::nullopt,
                                            std::optional<std::size_t> hasta = std::nullopt);

    // The last day of the month of a date text "DD/MM/YYYY" (normally the month's first day).
    // Throws invalid_argument when the text is not such a date.
    static vorlan::db::Date FechaFinMes(std::string_view fecha);
    // True for a valid date written "DD/MM/YYYY" (day and month of one or two digits, year of
    // four); surrounding blanks are ignored.
    static bool EsFecha(std::string_view texto);
    // The date written out for display: "Lunes, 15 de Marzo de 2021".
    static std::string FechaTexto(const vorlan::db::Date& fecha);
    // Whole calendar months from `desde` to `hasta` (month and year only, days ignored):
    // positive when `hasta` is later ("15/01/2021" to "01/03/2021" gives 2), 0 within one month,
    // negative when `hasta` is earlier. Date texts "DD/MM/YYYY" or ISO; otherwise invalid_argument.
    static int MesesEntreFechas(std::string_view desde, std::string_view hasta);

    // The input mask of a code box for a level string (Qt's input-mask syntax): one optional
    // alphanumeric position per character of the code, upper-cased (">nnnnnnn" for "21112").
    // With `conSeparadores` the levels are parted by "." (">nn.n.n.n.nn"). An empty level string
    // gives "".
    static std::string MascaraCuenta(std::string_view niveles, bool conSeparadores = false);
    // The code laid out by its levels, the levels parted by ".": "1041101" with "21112" gives
    // "10.4.1.1.01", and "104" gives "10.4". Blanks around the code are ignored. `longitud`
    // is the code length: when it exceeds the sum of the levels the last level takes the rest;
    // characters beyond it stay in the last group, so no character is lost.
    static std::string FormatoCuenta(std::string_view codigo, std::string_view niveles, int longitud);
    // True when the code, without trailing blanks, is as long as one of the levels (2, 3, 4, 5 or
    // 7 for "21112") and holds only letters and digits.
    static bool CuentaValida(std::string_view codigo, std::string_view niveles);
};

} // namespace vorlan::common
