/*
 * Translates a processing period, "01" to "14", into the months, dates, voucher codes and file
 * names of the electronic books. Nearly everything rests on NumeroPeriodo, which rejects a bad
 * period, and on one shift: periods 02 to 13 are the calendar month plus one, while 01 and 14 fold
 * into January and December. NombreVoucherDeRegistro undoes that folding with the letter of the
 * correlative.
 */
#include "ple/ArchivoPLE.h"

#include "Identidad.h"
#include "db/text.h"

#include <algorithm>
#include <stdexcept>

namespace vorlan::common::ple {

namespace {

// Compares with '0' and '9' directly, so signs, spaces and letters with accents fail whatever the
// locale.
bool digitos(std::string_view t, std::size_t n) {
    return t.size() == n && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Holds for 0 to 99 only: 7 gives "07", but 100 would give a character that is no digit.
std::string dos(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

int numeroAno(std::string_view ano) {
    if (!digitos(ano, 4)) throw std::invalid_argument("Año no válido: " + std::string(ano));
    return std::stoi(std::string(ano));
}

} // namespace

int NumeroPeriodo(std::string_view periodo) {
    // A malformed text becomes 0 and so ends in the same exception as a number out of range.
    const int p = digitos(periodo, 2) ? (periodo[0] - '0') * 10 + (periodo[1] - '0') : 0;
    if (p < 1 || p > 14) throw std::invalid_argument("Periodo no válido: " + std::string(periodo));
    return p;
}

FechasPeriodo FechasDelPeriodo(std::string_view ano, std::string_view periodo) {
    const int a = numeroAno(ano);
    const int p = NumeroPeriodo(periodo);
    const auto fecha = [a](int mes, int dia) {
        auto d = db::Date::make(a, mes, dia);
        if (!d) throw std::invalid_argument("Año no válido: " + std::to_string(a));
        return *d;
    };
    if (p == 1) return {fecha(1, 1), fecha(1, 1)};
    if (p == 14) return {fecha(12, 31), fecha(12, 31)};
    const int mes = p - 1;
    // Period "03" of 2024 is February: 1 to 29, as the last day follows the leap year.
    return {fecha(mes, 1), fecha(mes, db::Date::daysInMonth(a, mes))};
}

int MesDelLibro(std::string_view periodo) {
    const int p = NumeroPeriodo(periodo);
    return p == 1 ? 1 : p == 14 ? 12 : p - 1;
}

std::vector<std::string> PeriodosDelLibro(std::string_view periodo) {
    const int p = NumeroPeriodo(periodo);
    if (p <= 2) return {"01", "02"};
    if (p >= 13) return {"13", "14"};
    return {std::string(periodo)};
}

std::string LetraCorrelativo(std::string_view periodo) {
    const int p = NumeroPeriodo(periodo);
    return p == 1 ? "A" : p == 14 ? "C" : "M";
}

std::string CodigoOperacion(std::string_view periodo, std::string_view tipo, std::string_view numero) {
    std::string c = dos(MesDelLibro(periodo));
    // Type and number go in unpadded. NombreVoucherDeRegistro cuts the type as three characters,
    // so a type of another length would not read back.
    c += tipo;
    c += numero;
    return c;
}

std::string CorrelativoLinea(std::string_view periodo, std::int64_t orden) {
    std::string n = std::to_string(orden < 0 ? -orden : orden);
    // Only the digits are padded and the sign goes before them: in a month, 4 gives "M00004", -4
    // gives "M-00004" and 123456 keeps its six digits.
    if (n.size() < 5) n.insert(0, 5 - n.size(), '0');
    return LetraCorrelativo(periodo) + (orden < 0 ? "-" : "") + n;
}

std::string NombreVoucherPLE(std::string_view periodo, std::string_view tipo, std::string_view numero) {
    return "voucher " + db::text::trim(std::string(tipo)) + "-" + db::text::trim(std::string(numero)) + " del periodo " +
           std::string(periodo);
}

std::optional<std::string> NombreVoucherDeRegistro(std::string_view cuo, std::string_view correlativo) {
    // Six characters are the least possible: two of month, three of type and one of number.
    if (cuo.size() < 6 || !digitos(cuo.substr(0, 2), 2) || correlativo.size() < 2) return std::nullopt;
    const int mes = (cuo[0] - '0') * 10 + (cuo[1] - '0');
    if (mes < 1 || mes > 12) return std::nullopt;
    const char letra = correlativo.front();
    std::string periodo;
    // Month 01 may stand for period 01 or 02 and month 12 for 13 or 14; the letter decides.
    // "07011000006" with "M00004" gives period "08", while "A" with month 07 gives nothing.
    if (letra == 'A' && mes == 1) periodo = "01";
    else if (letra == 'C' && mes == 12) periodo = "14";
    else if (letra == 'M') periodo = dos(mes + 1);
    else return std::nullopt;
    return NombreVoucherPLE(periodo, cuo.substr(2, 3), cuo.substr(5));
}

FechasPeriodo FechasDelLibro(std::string_view ano, std::string_view periodo) {
    const int mes = MesDelLibro(periodo);
    // Adding one always lands on a month period, so opening period "01" is asked as "02" and gives
    // 1 to 31 January, not the single day FechasDelPeriodo would return.
    return FechasDelPeriodo(ano, dos(mes + 1));
}

std::string ArchivoPLE(std::string_view ruc, std::string_view ano, std::string_view periodo,
                       std::string_view codigoLibro, std::int64_t lineas) {
    if (!digitos(ruc, 11)) throw std::invalid_argument("RUC no válido: " + std::string(ruc));
    if (!IsValidRUC(ruc))
        throw std::invalid_argument("RUC no válido (dígito verificador errado): " + std::string(ruc));
    if (!digitos(codigoLibro, 6)) throw std::invalid_argument("Código de libro no válido: " + std::string(codigoLibro));
    // Also checks the year and the period, so it must come before either goes into the name, even
    // for yearly books, where the period does not show.
    const FechasPeriodo f = FechasDelPeriodo(ano, periodo);
    const bool inventarios = codigoLibro.substr(0, 2) == "03";
    const bool anual = codigoLibro.substr(0, 2) == "07" || codigoLibro.substr(0, 2) == "10";
    std::string n = "LE";
    n += ruc;
    n += ano;
    if (anual) n += "0000";
    else if (inventarios) n += dos(f.final.month()) + dos(f.final.day());
    else n += dos(MesDelLibro(periodo)) + "00";
    n += codigoLibro;
    // The occasion of the inventory-and-balance books: "01" the statements at 31 December, "07" (at
    // the filing date) any other date; the other books carry none.
    if (inventarios) n += f.final.month() == 12 && f.final.day() == 31 ? "01" : "07";
    else n += "00";
    n += "1";
    n += lineas > 0 ? "1" : "0";
    n += "11.TXT";
    return n;
}

} // namespace vorlan::common::ple
