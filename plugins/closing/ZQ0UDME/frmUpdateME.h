#pragma once
// The exchange-difference window "Actualización de Moneda Extranjera": the loss, gain and
// cost-centre accounts (cmbPlan1 to cmbPlan3, each listing the analysis accounts of its class),
// the buying and selling rates of each period (txtCompra_0..13, txtVenta_0..13; only the
// processing period's, and for "02" the previous year's closing, are open), the progress bar
// Flood and "&Aceptar" / "&Cancelar". The run itself is DiferenciaCambio's.
#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "DiferenciaCambio.h"
#include "ParametrosdeSesion.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
namespace Ui { class frmUpdateME; }

namespace vorlan::plugins {

class frmUpdateME : public QDialog {
    Q_OBJECT
public:
    // The session values of the caller (company-year and model databases, year, period, levels,
    // bare RUC, user, the period's lock flag tiCerrado; owner NewHDC). std::invalid_argument
    // without a company-year database or with a year or period that is not one.
    explicit frmUpdateME(const common::ParametrosdeSesion& p);
    ~frmUpdateME() override;

    std::unique_ptr<Ui::frmUpdateME> ui;

    // The opening: the stored accounts and rates, then the checks (empty balances, locked
    // month, balances to recover). False, after the error box, when a check fails: the window
    // is then not to be shown.
    bool Abrir();
    // "&Aceptar": the three accounts checked, the question when the period or a later one holds
    // difference vouchers, then the run; its failure or "Proceso completo." is shown and the
    // window closes.
    void cmdAceptar();
    // The window's accounts and rates as the run takes them.
    udme::DatosDiferencia Datos() const;

private:
    bool ValidarCuenta(QComboBox* combo);
    void MostrarNombre(QComboBox* combo, QLabel* etiqueta);
    void HabilitarAceptar();
    void MostrarAvance(double x);

    udme::Contexto c_;
    int tiCerrado_ = 0;
    std::array<QDoubleSpinBox*, 14> compra_{}, venta_{};
};

} // namespace vorlan::plugins
