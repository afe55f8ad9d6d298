#pragma once
// ConsultaSaldos: the sums window of the balance queries. The calling window computes the period
// sums of the rows it selected and fills this window; it shows, from the opening up to the
// processing period, each period's debit, credit and running balance, the totals and the list of
// the summed rows, and prints an image of itself on the default printer.
#include <QDialog>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "saldos/SaldosCuentas.h"

namespace Ui {
class ConsultaSaldos;
}

namespace vorlan::shell { struct Sesion; }

namespace vorlan::app {

class ConsultaSaldos : public QDialog {
    Q_OBJECT
public:
    ConsultaSaldos(shell::Sesion& s, QWidget* parent = nullptr);
    ~ConsultaSaldos() override;

    // The figures: periods 0 to P - 1 and the totals; the summed rows (code, name) in selection
    // order; the caption and the summed item's text.
    void Llenar(const SumasSaldos& sumas, std::vector<std::pair<std::string, std::string>> filas,
                const std::string& caption, const std::string& cuenta);
    const std::vector<std::pair<std::string, std::string>>& GridArray() const { return filas_; }

    std::unique_ptr<Ui::ConsultaSaldos> ui;

public slots:
    // Prints an image of the window (without its buttons, with the summed item, the company, its
    // RUC and today's date) on the default printer.
    void cmdImprimir();

protected:
    void showEvent(QShowEvent* e) override;

private:
    shell::Sesion& s_;
    std::vector<std::pair<std::string, std::string>> filas_;
    bool verificado_ = false;
};

} // namespace vorlan::app
