/*
 * Keeps one pair of percentages per row and reports each column's total as text through an
 * optional callback. Storing, loading or deleting a row ends in SumasTotales, which passes both
 * totals to that callback. The sums go through suma, which turns each cell into integer hundredths
 * before adding, so the test against 100 is an exact integer comparison.
 */
#include "clsCalculoPlan.h"

#include <cmath>

namespace vorlan::accounts {

// The product can land just beside a whole number in binary, so it is rounded, not truncated:
// 45.67 gives 4567 even if the product falls slightly short.
std::int64_t Centesimas(double porcentaje) { return std::llround(porcentaje * 100.0); }

namespace {
std::int64_t suma(const std::vector<std::array<double, 2>>& v, int columna) {
    std::int64_t s = 0;
    for (const auto& f : v) s += Centesimas(f[static_cast<std::size_t>(columna)]);
    return s;
}
// Half a unit is added away from zero before the truncating division: 9950 gives 100, 9949 gives
// 99. A footer can therefore read 100 while SumanCien, which wants exactly 10000, says no.
std::string entero(std::int64_t centesimas) {
    // "##0": the total rounded to a whole number.
    const std::int64_t e = (centesimas >= 0 ? centesimas + 50 : centesimas - 50) / 100;
    return std::to_string(e);
}
} // namespace

bool SumanCien(const std::vector<std::array<double, 2>>& lineas) {
    return lineas.empty() || (suma(lineas, 0) == 10000 && suma(lineas, 1) == 10000);
}

void clsCalculoPlan::UDTValores(long iIndex, double debe, double haber) {
    if (valores_.empty()) {
        valores_.push_back({debe, haber});
    } else if (iIndex >= 0 && static_cast<std::size_t>(iIndex) < valores_.size()) {
        valores_[static_cast<std::size_t>(iIndex)] = {debe, haber};
    } else {
        valores_.push_back({debe, haber});
    }
    SumasTotales();
}

void clsCalculoPlan::LoadPlan(const std::vector<std::array<double, 2>>& lineas) {
    valores_ = lineas;
    SumasTotales();
}

void clsCalculoPlan::SumasTotales() {
    if (pies_) pies_(entero(SumaCentesimas(0)), entero(SumaCentesimas(1)));
}

double clsCalculoPlan::SumaVertical(int columna) const {
    return static_cast<double>(SumaCentesimas(columna)) / 100.0;
}

std::int64_t clsCalculoPlan::SumaCentesimas(int columna) const {
    if (columna < 0 || columna > 1) return 0;
    return suma(valores_, columna);
}

bool clsCalculoPlan::CumpleCien() const { return SumanCien(valores_); }

void clsCalculoPlan::ClearAll() { valores_.clear(); }

double clsCalculoPlan::ValordelArray(int iFila, int iColumna) const {
    if (iFila < 0 || iColumna < 0 || iColumna > 1 || static_cast<std::size_t>(iFila) >= valores_.size()) return 0;
    return valores_[static_cast<std::size_t>(iFila)][static_cast<std::size_t>(iColumna)];
}

void clsCalculoPlan::DelValores(int iIndex) {
    if (iIndex >= 0 && static_cast<std::size_t>(iIndex) < valores_.size())
        valores_.erase(valores_.begin() + iIndex);
    SumasTotales();
}

} // namespace vorlan::accounts
