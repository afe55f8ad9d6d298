#pragma once
// The debit and credit totals of the account grid: txtDebe, txtHaber and txtDiferencia show the
// sums of the sample amounts of the work table's rows, read from the table itself each time, so
// they never drift from what the grid holds.
#include <string>

#include "db/currency.h"
#include "db/database.h"

class QLineEdit;

namespace vorlan::plugins::imhec {

class clsTDBGridCalculo {
public:
    void Formato(QLineEdit* debe, QLineEdit* haber, QLineEdit* diferencia);
    void cfFile(db::Database* trabajo, std::string tabla);

    // Sums Debe and Haber of the work table and shows them with their difference.
    void LoadFile();
    // Shows 0 in the three boxes.
    void ClearAll();

    db::Currency Debe() const { return debe_; }
    db::Currency Haber() const { return haber_; }

private:
    void MostrarTotales();
    QLineEdit* txtDebe_ = nullptr;
    QLineEdit* txtHaber_ = nullptr;
    QLineEdit* txtDiferencia_ = nullptr;
    db::Database* trabajo_ = nullptr;
    std::string tabla_;
    db::Currency debe_, haber_;
};

} // namespace vorlan::plugins::imhec
