/*
 * Builds SQL text for the period columns of a balance table and never runs a statement itself. The
 * constructor fixes a checked alias, Columna turns a period and side into a column name, and the
 * sums and nets are put together from it. Periods and ranges are checked before any text is made.
 */
#include "SumaPeriodos.h"

#include <stdexcept>

#include "clsCadenas.h"

namespace vorlan::app {

namespace {

bool aliasValido(std::string_view a) {
    if (a.empty()) return true;
    // Plain ASCII ranges keep the answer independent of the locale, so an accented letter is
    // refused. The alias goes into the SQL unquoted, hence the narrow set.
    const auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letra(a.front())) return false;
    for (char c : a)
        if (!letra(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void comprobarPeriodo(int periodo) {
    if (periodo < 1 || periodo > 14)
        throw std::out_of_range("Periodo fuera de rango: " + std::to_string(periodo));
}

// The periods of a range; an empty range when hasta is below desde.
void comprobarRango(int desde, int hasta) {
    // hasta may be 0 so that "up to the period before" works for period 1: the range 1 to 0 is
    // empty, not an error.
    if (desde < 1 || desde > 14 || hasta < 0 || hasta > 14)
        throw std::out_of_range("Rango de periodos fuera de rango: " + std::to_string(desde) + " a " +
                                std::to_string(hasta));
}

// A NULL in an SQL addition makes the whole sum NULL, so each cell is wrapped before it is added
// or subtracted.
std::string celda(const std::string& columna) { return "IFNULL(" + columna + ", 0)"; }

} // namespace

SumaPeriodos::SumaPeriodos(std::string alias) : alias_(std::move(alias)) {
    // The member is tested, as the parameter has already been moved from.
    if (!aliasValido(alias_)) throw std::invalid_argument("Alias de tabla no válido: " + alias_);
}

std::string SumaPeriodos::Columna(int periodo, LadoSaldo lado) const {
    comprobarPeriodo(periodo);
    // Columns alternate debit and credit from index 0: period 2 debit is 2 * 1 + 0 = 2, period 14
    // credit is 2 * 13 + 1 = 27.
    const std::string nombre = common::clsCadenas::ColumnaSaldo(2 * (periodo - 1) + static_cast<int>(lado));
    return alias_.empty() ? nombre : alias_ + "." + nombre;
}

std::vector<std::string> SumaPeriodos::Columnas(int desde, int hasta, LadoSaldo lado) const {
    comprobarRango(desde, hasta);
    std::vector<std::string> columnas;
    for (int p = desde; p <= hasta; ++p) columnas.push_back(Columna(p, lado));
    return columnas;
}

std::string SumaPeriodos::Neto(int periodo) const {
    return "(" + celda(Columna(periodo, LadoSaldo::Debe)) + " - " + celda(Columna(periodo, LadoSaldo::Haber)) + ")";
}

std::string SumaPeriodos::Saldo(int desde, int hasta) const {
    comprobarRango(desde, hasta);
    // The constant keeps the caller's statement valid where an empty expression would break it.
    if (hasta < desde) return "0";
    std::string e;
    for (int p = desde; p <= hasta; ++p) e += (p > desde ? " + " : "") + Neto(p);
    // The joined terms have no outer parentheses; a caller that subtracts or multiplies the result
    // has to add them.
    return e;
}

std::string SumaPeriodos::Suma(int desde, int hasta, LadoSaldo lado) const {
    comprobarRango(desde, hasta);
    if (hasta < desde) return "0";
    std::string e;
    for (int p = desde; p <= hasta; ++p) e += (p > desde ? " + " : "") + celda(Columna(p, lado));
    return e;
}

// Unlike Saldo and Suma, an empty range gives an empty text here, which a caller must allow for
// when placing commas around it.
std::string SumaPeriodos::NetosPorPeriodo(int desde, int hasta) const {
    comprobarRango(desde, hasta);
    std::string e;
    for (int p = desde; p <= hasta; ++p)
        e += (p > desde ? ", " : "") + Neto(p) + " AS " + common::clsCadenas::NombreMes(p - 1);
    return e;
}

} // namespace vorlan::app
