#pragma once
// ZQ0RSLCT: the monthly balances by account ("SaldosxCuenta.rpt"), printed from the balances
// by account query window: the window hands its current account (the session's account filter
// tcCuenta), which the dialog preselects as the range and whose length gives the level.
#include <memory>
#include <string>

#include "FormularioReporte.h"
#include "Plugins.h"
#include "grid/XArrayDB.h"

namespace Ui { class frmRSaldosxCta; }

namespace vorlan::plugins {

class frmRSaldosxCta : public common::FormularioReporte {
    Q_OBJECT
public:
    // `cuenta`: the caller's current account (may be empty).
    frmRSaldosxCta(const common::ParametrosdeSesion& sesion, const std::string& cuenta);
    ~frmRSaldosxCta() override;

    bool PrepararReporte() override;
    void cmbPlan1_Change();
    // The level follows the length of the final account when one of the levels has it.
    void NivelDeCuentaFinal();
    // The record-selection formula of the current options ("" for every account built).
    std::string Seleccion() const;
    Ui::frmRSaldosxCta& Controles() { return *ui_; }
    const std::string& TablaSaldos() const { return TablasTrabajo().at(0); }
    std::int64_t RegistrosReporte() const { return registros_; }

protected:
    bool ExigeSaldos() const override { return true; }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::unique_ptr<Ui::frmRSaldosxCta> ui_;
    grid::XArrayDB plan1_, plan2_;
    std::int64_t registros_ = 0;
};

class RSaldosxCta : public common::ComandoPlugin {
public:
    void Execute() override { RSaldosxCta_Execute(); }
    void RSaldosxCta_Execute();
};

void registrarZQ0RSLCT(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
