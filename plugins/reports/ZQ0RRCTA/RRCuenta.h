#pragma once
// ZQ0RRCTA: the cost-centre reports over "AnalisisxCC.rpt": 55 "Reporte de Análisis por Centros
// de Costo" (the month's lines under each balance) and 56 "Reporte de Saldos por Centros de
// Costo" (the balances alone), limited to a range of class 9 analysis accounts.
#include <memory>
#include <string>

#include "FormularioReporte.h"
#include "Plugins.h"
#include "grid/XArrayDB.h"

namespace Ui { class frmRRCuenta; }

namespace vorlan::plugins {

inline constexpr int kAnalisisCentros = 55;
inline constexpr int kSaldosCentros = 56;

class frmRRCuenta : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRRCuenta(const common::ParametrosdeSesion& sesion);
    ~frmRRCuenta() override;

    int iReporte = 0;
    bool PrepararReporte() override;
    void cmbPlan1_Change();
    // The record-selection formula of the current options.
    std::string Seleccion() const;
    Ui::frmRRCuenta& Controles() { return *ui_; }

protected:
    bool event(QEvent* e) override;

private:
    void GenerarAnalisisxCC(bool saldos);

    std::unique_ptr<Ui::frmRRCuenta> ui_;
    grid::XArrayDB plan1_, plan2_;
};

class RRCuenta : public common::ComandoPlugin {
public:
    void Execute() override { RRCuenta_Execute(); }
    void RRCuenta_Execute();
};

void registrarZQ0RRCTA(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
