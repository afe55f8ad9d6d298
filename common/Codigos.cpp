/*
 * Turns templates, field lists and stored codes into statements and new codes. SiguienteCodigo and
 * SiguienteCodigoPrefijo first compare their table and field names with the database's own
 * definition, because names are joined into the text while values travel as bound parameters; both
 * then hand the statement to one search for the first gap. BuscaNumero goes on from the highest
 * number instead and reads it through ValorEntero. No state is kept between calls, and an answered
 * code is not reserved: it is taken only once the caller stores its row.
 */
#include "Codigos.h"

#include <algorithm>
#include <vector>
#include <stdexcept>

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::common {

using vorlan::db::Value;

namespace {

// Takes blanks around the number, one sign and digits with at most one point: " -12.5 " passes,
// while "1,5", "1 2" and "." do not.
bool esNumero(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool digitos = false, punto = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9') digitos = true;
        else if (t[i] == '.' && !punto) punto = true;
        else if (t[i] == ' ') break;
        else return false;
    }
    while (i < t.size() && t[i] == ' ') ++i;
    // A blank ends the number in the loop above, so anything but blanks after it fails here; a
    // lone sign or point fails for want of a digit.
    return digitos && i == t.size();
}

std::string sinBlancosFinales(std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The table and its fields must be known to the database before their names reach a statement.
void comprobarCampos(vorlan::db::Database& db, std::string_view tabla, std::initializer_list<std::string_view> campos) {
    if (!vorlan::db::isValidName(tabla) || !db.hasTable(tabla))
        throw std::invalid_argument("Tabla desconocida: " + std::string(tabla));
    const auto def = db.tableDef(tabla);
    for (auto c : campos)
        if (!def.field(c)) throw std::invalid_argument("Campo desconocido: " + std::string(c));
}

// Expects a statement already bound and not yet stepped, with the code in its first column. With
// two digits and 01, 02 and 04 in use, n moves from 1 to 3, the loop stops at 4 and "03" is
// answered; an empty table gives "01".
std::string primerLibre(vorlan::db::Statement& st, int longitud) {
    // The upper limit also keeps std::stoll below from overflowing.
    if (longitud < 1 || longitud > 9) throw std::invalid_argument("Longitud de código fuera de 1 a 9");
    // Only a code of exactly `longitud` digits can equal a candidate: the used ones as numbers,
    // sorted, and the first number missing from them (a full kind holds a million codes).
    std::vector<std::int64_t> usados;
    while (st.step()) {
        // Blanks that fill out a stored code must go first, or the length test would drop a code
        // that is in use.
        const std::string c = sinBlancosFinales(st.columnText(0));
        if (c.size() != static_cast<std::size_t>(longitud) ||
            c.find_first_not_of("0123456789") != std::string::npos)
            continue;
        usados.push_back(std::stoll(c));
    }
    std::sort(usados.begin(), usados.end());
    const std::int64_t mayor = std::stoll(std::string(static_cast<std::size_t>(longitud), '9'));
    std::int64_t n = 1;
    for (const std::int64_t u : usados) {
        if (u > n) break;
        // Values below n, such as a repeated code or one of zeros alone, pass without effect. This
        // holds only because the list is sorted.
        if (u == n) ++n;
    }
    // Every code taken: the last one, as before (the caller finds it used).
    return clsCadenas::PadLeft(std::to_string(std::min(n, mayor)), longitud, "0");
}

} // namespace

// One pass with two indexes, i over the template and k over the values, which keeps the marks and
// `parametros` in step. "a = '$' AND b = $" with "O'Neil" and "12" becomes "a = ? AND b = ?" with
// that text and the number 12. Values left over are ignored.
SqlParametrizado ReemplazarParametrosSQL(std::string_view plantilla, std::vector<Value>& valores) {
    SqlParametrizado r;
    std::size_t k = 0;
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        const char c = plantilla[i];
        if (c != '$') {
            r.sql += c;
            continue;
        }
        if (k >= valores.size()) throw std::invalid_argument("Faltan valores para la plantilla SQL");
        Value& v = valores[k++];
        const bool entreApostrofes = i > 0 && plantilla[i - 1] == '\'' && i + 1 < plantilla.size() &&
                                     plantilla[i + 1] == '\'';
        // Between apostrophes the mark would be a literal question mark and no parameter, so both
        // must go. The opening one was copied on the previous turn and is taken back from the
        // result.
        if (entreApostrofes) {
            r.sql.pop_back();   // the opening apostrophe
            ++i;                // the closing one
        }
        r.sql += '?';
        // Null is tested before empty, so that it reaches the statement as null and not as "" or
        // 0.
        if (v.isNull()) {
            r.parametros.push_back(Value::null());
        } else if (v.isEmpty() || (v.isText() && v.toText().empty())) {
            v = entreApostrofes ? Value(std::string()) : Value(std::string("0"));
            r.parametros.push_back(entreApostrofes ? Value(std::string()) : Value(0));
        } else if (entreApostrofes) {
            r.parametros.push_back(Value(v.toText()));
        } else if (v.kind() == Value::Kind::Boolean) {
            // True travels as -1, so it does not match a column that holds 1 for true.
            r.parametros.push_back(Value(v.toBool() ? -1 : 0));
        } else if (v.isNumeric()) {
            r.parametros.push_back(v);
        } else if (v.isText() && esNumero(v.toText())) {
            // Text that reads as a number is bound as a number, so that the statement does not
            // receive a text where it expects a figure.
            r.parametros.push_back(Value(v.toDouble()));
        } else {
            throw std::invalid_argument("Valor no numérico para un parámetro numérico: " + v.toText());
        }
    }
    return r;
}

std::string SiguienteCodigo(vorlan::db::Database& db, std::string_view tabla, std::string_view campo, int longitud) {
    comprobarCampos(db, tabla, {campo});
    // No ORDER BY is needed, since primerLibre sorts what it reads; the whole column is read on
    // each call.
    auto st = db.prepare("SELECT " + vorlan::db::quoteName(campo) + " FROM " + vorlan::db::quoteName(tabla));
    return primerLibre(st, longitud);
}

std::string SiguienteCodigoPrefijo(vorlan::db::Database& db, std::string_view tabla, std::string_view campoPrefijo,
                                   std::string_view campo, int longitud, std::string_view prefijo) {
    comprobarCampos(db, tabla, {campoPrefijo, campo});
    // Only the codes under this prefix count as used, so two prefixes can be given the same code.
    auto st = db.prepare("SELECT " + vorlan::db::quoteName(campo) + " FROM " + vorlan::db::quoteName(tabla) +
                         " WHERE " + vorlan::db::quoteName(campoPrefijo) + " = ?");
    st.bind(1, Value(prefijo));
    return primerLibre(st, longitud);
}

// "-12abc" gives -12. A blank between sign and digits ends the number before it starts, so "- 5"
// gives 0.
std::int64_t ValorEntero(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negativo = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
    std::int64_t n = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        // Tested before the multiplication because signed overflow is undefined: up to this limit
        // n * 10 + 9 still fits. The topmost values of the type are refused as well.
        if (n > (INT64_MAX - 9) / 10) throw std::out_of_range("Número demasiado grande");
        n = n * 10 + (t[i] - '0');
    }
    return negativo ? -n : n;
}

std::string BuscaNumero(vorlan::db::Database& db, std::string_view sql, int longitud) {
    return BuscaNumero(db, sql, {}, longitud);
}

std::string BuscaNumero(vorlan::db::Database& db, std::string_view sql, std::initializer_list<vorlan::db::Value> parametros,
                        int longitud) {
    auto r = db.scalar(sql, parametros);
    // No row, a null and an empty value all count as "0", so numbering starts at 1. A highest
    // number of "0041" with length 4 gives "0042".
    const std::string texto = (!r || r->isNull() || r->isEmpty()) ? std::string("0") : r->toText();
    const std::int64_t siguiente = texto.empty() ? 1 : ValorEntero(texto) + 1;
    return clsCadenas::PadLeft(std::to_string(siguiente), longitud, "0");
}

bool CodigoPaisValido(std::string_view codigo) {
    const std::string c = db::text::trim(std::string(codigo));
    return c.size() == 4 && std::all_of(c.begin(), c.end(), [](char x) { return x >= '0' && x <= '9'; });
}

std::string ColumnasSaldosMensuales(int indice) {
    if (indice < 0 || indice > 27) return {};
    // Two columns a month, debit on even indexes and credit on odd ones: index 5 is the credit of
    // month 2, counting the opening as month 0 and the closing as 13.
    return "[E" + clsCadenas::NombreMes(indice / 2) + (indice % 2 == 0 ? "_Debe]" : "_Haber]");
}

// The statement that takes this list must give its source table the alias a.
std::string CopiaCampos(const std::vector<std::string>& campos) {
    std::string lista;
    for (const auto& c : campos) {
        if (c == "IdReg" || c == "Registro") continue;
        if (!lista.empty()) lista += ", ";
        lista += "a.`" + c + "`";
    }
    if (lista.empty()) throw std::invalid_argument("Registro sin campos que copiar");
    return lista;
}

std::string CopiaCampos(const vorlan::db::TableDef& tabla) {
    std::vector<std::string> campos;
    for (const auto& f : tabla.fields) campos.push_back(f.name);
    return CopiaCampos(campos);
}

void CopiaCamposRegistro(std::vector<Value>& destino, const std::vector<Value>& origen,
                         const std::vector<std::string>& campos) {
    // The loop reads all three vectors with the same index, so their sizes must agree first.
    if (destino.size() != campos.size() || origen.size() != campos.size())
        throw std::invalid_argument("Registros de campos distintos");
    // Written as i + 4 because size() - 4 would wrap around with fewer than four fields. With
    // eight fields positions 1 to 4 are copied; the first and the last three keep what `destino`
    // held.
    for (std::size_t i = 1; i + 4 <= campos.size(); ++i) {
        if (campos[i] == "IdReg" || campos[i] == "Registro") continue;
        destino[i] = origen[i];
    }
}

bool EsLetra(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool EsDigito(int c) { return c >= '0' && c <= '9'; }

// "F12A" with "0" and 6 gives "F", two zeros and "12A": "F0012A". A series already that long gets
// no fill, and nothing is cut from it.
std::string LetrasIniciales(std::string& serie, char relleno, int longitud) {
    while (!serie.empty() && serie.front() == ' ') serie.erase(0, 1);
    while (!serie.empty() && serie.back() == ' ') serie.pop_back();
    std::string prefijo;
    std::size_t primerDigito = std::string::npos;
    for (std::size_t i = 0; i < serie.size(); ++i) {
        // Without the cast a byte above 127 could turn negative; as it is, the bytes of accented
        // letters are simply not letters here.
        const int c = static_cast<unsigned char>(serie[i]);
        if (EsDigito(c)) {
            primerDigito = i;
            break;
        }
        if (EsLetra(c)) prefijo += serie[i];
    }
    if (primerDigito == std::string::npos) return prefijo;
    const int relleno_n = longitud - static_cast<int>(serie.size());
    return prefijo + std::string(relleno_n > 0 ? static_cast<std::size_t>(relleno_n) : 0u, relleno) +
           serie.substr(primerDigito);
}

std::string CortarEnNulo(std::string_view texto) {
    // Without a NUL, find answers npos and substr takes the whole text.
    return std::string(texto.substr(0, texto.find('\0')));
}

std::string CadenaDesdePuntero(const char* cadena) { return cadena ? std::string(cadena) : std::string(); }

// Stops at the first period that holds a line; with `periodos` below 1 it answers false without
// asking the database.
bool TipoVoucherConMovimientos(vorlan::db::Database& db, std::string_view ano, std::string_view tipo, int periodos) {
    for (int p = 1; p <= periodos; ++p) {
        const std::string tabla = NombreTablaMes("Tr", clsCadenas::PadLeft(std::to_string(p), 2, "0"), ano);
        if (!db.hasTable(tabla)) continue;   // a period without its table has no lines
        auto n = db.scalar("SELECT COUNT(*) FROM " + tabla + " WHERE Tipo = ?", {Value(tipo)});
        if (n && n->toInt() > 0) return true;
    }
    return false;
}

} // namespace vorlan::common
