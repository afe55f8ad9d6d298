#pragma once
// The balance sheet's options dialog "Balance General": the model (vertical with up to seven
// period columns, two columns, annual), the periods of the vertical model, the level and the
// currency, over the report frame's print panel. PrepararReporte runs the model's builder.
#include <cstdint>
#include <memory>

#include "BalanceGeneral.h"
#include "FormularioReporte.h"

namespace Ui {
class frmRBGeneral;
}

namespace vorlan::plugins {

class frmRBGeneral : public common::FormularioReporte {
    Q_OBJECT
public:
    // Loads the dialog: its three work tables, the viewer on the print panel and the options.
    explicit frmRBGeneral(const common::ParametrosdeSesion& sesion);
    ~frmRBGeneral() override;

    // Builds the chosen model into the work tables and hands the viewer its report. A build
    // that fails is shown; its tables are left as they were and the answer is false.
    bool PrepararReporte() override;

    // The options as the builders read them.
    balance::Opciones OpcionesElegidas() const;
    const balance::Tablas& Tablas() const { return tablas_; }
    std::int32_t RegistrosReporte() const { return registros_; }

    // The list of last periods follows the first period chosen.
    void cmbMes1_Click();
    void opModelo_Click();

    Ui::frmRBGeneral& ui() { return *ui_; }

protected:
    bool VerificarSaldos() const override { return true; }
    bool ExigeSaldos() const override { return true; }

private:
    std::unique_ptr<Ui::frmRBGeneral> ui_;
    balance::Tablas tablas_;
    std::int32_t registros_ = 0;
};

} // namespace vorlan::plugins
