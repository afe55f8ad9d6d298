#pragma once
// Record, field and code helpers shared by the windows and the plug-ins: the placeholders of a
// statement template, the next free code or number of a table, document series, the foreign-
// currency balance columns and field lists.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace vorlan::db {
class Database;
struct TableDef;
}

namespace vorlan::common {

// A statement whose values travel as bound parameters, in the order of its "?" marks.
struct SqlParametrizado {
    std::string sql;
    std::vector<vorlan::db::Value> parametros;
};

// Fills the "$" placeholders of a template in order from `valores`: '$' (between apostrophes)
// takes a text, a bare $ a number. Every value becomes a bound parameter: the apostrophes of a
// quoted placeholder go, and a value with an apostrophe in it stays one value. A null value is
// bound as null; an empty value becomes "" for '$' and 0 for $ (the caller's element is set to
// "" or "0"). A bare $ whose value is not a number, or a template with more placeholders than
// values, throws std::invalid_argument.
SqlParametrizado ReemplazarParametrosSQL(std::string_view plantilla, std::vector<vorlan::db::Value>& valores);

// The lowest free code of `longitud` digits (1 to 9) in the field `campo` of `tabla`, filled with
// "0" on the left: gaps left by deleted codes are used first. When every code is taken the
// largest ("99" for 2) is answered, and adding it fails as a duplicate. Table and field must
// exist in the database (std::invalid_argument otherwise); the length too.
std::string SiguienteCodigo(vorlan::db::Database& db, std::string_view tabla, std::string_view campo, int longitud);
// The same among the rows whose field `campoPrefijo` equals `prefijo`.
std::string SiguienteCodigoPrefijo(vorlan::db::Database& db, std::string_view tabla, std::string_view campoPrefijo,
                                   std::string_view campo, int longitud, std::string_view prefijo);

// The number after the highest in use: `sql` answers the highest number (for example
// "SELECT MAX(Codigo) From " + table); its numeric value plus one, filled with "0" on the left
// to `longitud`. No row or a null maximum gives 1. An error of the query goes to the caller.
std::string BuscaNumero(vorlan::db::Database& db, std::string_view sql, int longitud);
// The same with the query's values bound as parameters.
std::string BuscaNumero(vorlan::db::Database& db, std::string_view sql, std::initializer_list<vorlan::db::Value> parametros,
                        int longitud);

// The whole number that a text begins with, as the original's Val reads it (blanks skipped,
// an optional sign, digits up to the first other character); 0 when it begins with none.
std::int64_t ValorEntero(std::string_view texto);

// Whether the code of a country row of the code table (prefix "PA", its Abreviatura) is one the
// declaration files take: four digits, blanks around them ignored.
bool CodigoPaisValido(std::string_view codigo);

// The foreign-currency balance column of an index 0 to 27 ("[EApertura_Debe]" ...
// "[ECierre_Haber]"); "" outside that range.
std::string ColumnasSaldosMensuales(int indice);

// The field list a.`F1`, a.`F2` ... of every field but IdReg and Registro, in order. Throws
// std::invalid_argument when no such field remains.
std::string CopiaCampos(const std::vector<std::string>& campos);
std::string CopiaCampos(const vorlan::db::TableDef& tabla);

// Copies the values at positions 1 to size - 4 from `origen` into `destino`, except where the
// field is IdReg or Registro. Both rows have the fields `campos`, in that order.
void CopiaCamposRegistro(std::vector<vorlan::db::Value>& destino, const std::vector<vorlan::db::Value>& origen,
                         const std::vector<std::string>& campos);

// A document series laid out to `longitud` characters: the letters before the first digit, the
// fill, then the series from its first digit ("E1" with "0" and 4 gives "E001"). The caller's
// series is trimmed of blanks in place. Without a digit the letters alone are answered.
std::string LetrasIniciales(std::string& serie, char relleno, int longitud);
bool EsLetra(int codigo);    // "A".."Z", "a".."z"
bool EsDigito(int codigo);   // "0".."9"

// The text up to its first NUL character.
std::string CortarEnNulo(std::string_view texto);
// A NUL-terminated single-byte string; "" for a null pointer.
std::string CadenaDesdePuntero(const char* cadena);

// True when the journal-line table of some period 1..`periodos` of `ano` holds a line of the
// voucher type. Only a period without its table counts as one without lines: any other error
// of the database goes to the caller, so a type in use is never taken for an unused one.
bool TipoVoucherConMovimientos(vorlan::db::Database& db, std::string_view ano, std::string_view tipo, int periodos);

} // namespace vorlan::common
