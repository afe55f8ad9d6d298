#pragma once
// clsCalculoPlan: the debit and credit percentages of the destination lines shown in a
// destination grid, with the column totals shown in the grid's footers.
//
// Percentages are kept as typed (doubles, as the lines store them); sums are taken in exact
// hundredths, so 33.33 + 33.33 + 33.34 is 100 and 45.67 + 28.57 + 25.76 is 100 too.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>


namespace vorlan::accounts {

// A percentage in whole hundredths, rounded half away from zero.
std::int64_t Centesimas(double porcentaje);

// The rule of 100: no line, or both columns summing exactly 100.00.
bool SumanCien(const std::vector<std::array<double, 2>>& lineas);

class clsCalculoPlan {
public:
    // Receives the footer texts of "% al Debe" and "% al Haber" after every change of totals.
    using Pies = std::function<void(const std::string& debe, const std::string& haber)>;

    void setPies(Pies p) { pies_ = std::move(p); }

    // Stores a line's two percentages at row iIndex: the first row of an empty array, the
    // row itself when it exists, a new last row when iIndex is beyond the end. Then totals.
    void UDTValores(long iIndex, double debe, double haber);
    // Reloads the array from the lines on screen (Debe, Haber in line order), then totals.
    void LoadPlan(const std::vector<std::array<double, 2>>& lineas);
    void SumasTotales();
    // The sum of column 0 (Debe) or 1 (Haber); 0 for an empty array.
    double SumaVertical(int columna) const;
    std::int64_t SumaCentesimas(int columna) const;
    // The rule of 100 over the array.
    bool CumpleCien() const;
    void ClearAll();
    // The value at a row and column; 0 outside the array (negative included).
    double ValordelArray(int iFila, int iColumna) const;
    // Deletes one row, then the totals.
    void DelValores(int iIndex);
    int filas() const { return static_cast<int>(valores_.size()); }

private:
    std::vector<std::array<double, 2>> valores_;
    Pies pies_;
};

} // namespace vorlan::accounts
