#pragma once
// ZQ0RGROU: the accounts of one grouping, "Cuentas en Agrupación": the summary over document
// dates ("Agrupacion.rpt"), its detail ("AnalisisdeAgrupacion.rpt") and the months of the
// accounting periods ("AgrupacionxMes.rpt").
#include <memory>
#include <string>

#include "FormularioReporte.h"
#include "Plugins.h"
#include "grid/XArrayDB.h"

namespace Ui { class frmRAgrupacion; }

namespace vorlan::plugins {

class frmRAgrupacion : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRAgrupacion(const common::ParametrosdeSesion& sesion);
    ~frmRAgrupacion() override;

    bool PrepararReporte() override;
    Ui::frmRAgrupacion& Controles() { return *ui_; }
    // The rows of the table the last build left for the report.
    std::int64_t Registros() const { return registros_; }

    void cmbAgrupacion1_Change();
    void vsIndexTab1_Click(int pestana);
    void chkAnalisis_Click();

protected:
    bool VerificarSaldos() const override { return false; }

private:
    std::unique_ptr<Ui::frmRAgrupacion> ui_;
    grid::XArrayDB agrupaciones_;
    std::int64_t registros_ = 0;
};

class RAgrupacion : public common::ComandoPlugin {
public:
    void Execute() override { RAgrupacion_Execute(); }
    void RAgrupacion_Execute();
};

void registrarZQ0RGROU(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
