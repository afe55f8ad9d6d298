#pragma once
// The options dialog of the trial balance: layout (format 3.17, ten columns, the sworn
// declaration in December), month or accumulated, level, class 69 and currency. Its work tables
// hold the statement groups, the chart and the account rows of the chosen currency's balances
// (without the cost-centre pair, which the journal does not hold); the report computes its
// columns from the period columns.
#include <memory>
#include <string>

#include "FormularioReporte.h"

namespace Ui { class frmRBComprobacion; }
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace vorlan::plugins {

class frmRBComprobacion : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRBComprobacion(const common::ParametrosdeSesion& sesion);
    ~frmRBComprobacion() override;

    // Chooses the definition and hands the viewer the tables, selection and parameters.
    bool PrepararReporte() override;

    QRadioButton* opColumnas(int i) const;
    QRadioButton* opMes(int i) const;
    QRadioButton* opMoneda(int i) const;
    QComboBox* cmbNiveles() const;
    QCheckBox* chkCta69() const;

protected:
    bool VerificarSaldos() const override { return true; }
    bool ExigeSaldos() const override { return true; }
    bool SaldosVaciosPrimero() const override { return true; }
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void ConstruirTablas(bool extranjera);

    std::unique_ptr<Ui::frmRBComprobacion> ui_;
    bool grabado_ = false;
};

} // namespace vorlan::plugins
