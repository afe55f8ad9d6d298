#pragma once
// ZQ0RRAUX: the balance reports by auxiliary, read straight from the company-year database's
// balances kept by account and auxiliary of the current accounts: 66 "Saldos de Auxiliares por
// Categoria" ("SaldosxAuxiliar.rpt") and 67 "Resumen de Cuentas por Auxiliar"
// ("AnalisisxAuxiliar.rpt"), each limited to a range of auxiliaries and to one account
// category, in national or foreign currency.
#include <memory>
#include <string>
#include <vector>

#include "FormularioReporte.h"
#include "Plugins.h"
#include "grid/XArrayDB.h"

namespace Ui { class frmRRAuxiliar; }

namespace vorlan::plugins {

inline constexpr int kSaldosAuxiliares = 66;
inline constexpr int kResumenAuxiliares = 67;

// The options a run reads.
struct OpcionesAuxiliares {
    bool soloRango = false;
    std::string inicial, final_;        // auxiliary codes of the range
    std::string categoria;              // the category's code ("" for none)
};

// The record-selection formula: balance rows by account and auxiliary of the current accounts,
// the range when both codes are given, the category when one is chosen. Codes enter the
// formula as quoted literals.
std::string SeleccionAuxiliares(const OpcionesAuxiliares& o);

class frmRRAuxiliar : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRRAuxiliar(const common::ParametrosdeSesion& sesion);
    ~frmRRAuxiliar() override;

    int iReporte = 0;
    bool PrepararReporte() override;
    // The choice of an initial auxiliary: the final list holds the auxiliaries from it on.
    void cmbAuxiliares1_Change();
    Ui::frmRRAuxiliar& Controles() { return *ui_; }

protected:
    bool ExigeSaldos() const override { return true; }

private:
    void GenerarSaldosxAuxiliar(const std::string& where);
    void GenerarAnalisisxAuxiliar(const std::string& where);
    OpcionesAuxiliares Opciones() const;

    std::unique_ptr<Ui::frmRRAuxiliar> ui_;
    grid::XArrayDB auxiliares1_, auxiliares2_, categorias_;
};

class RRAuxiliar : public common::ComandoPlugin {
public:
    void Execute() override { RRAuxiliar_Execute(); }
    void RRAuxiliar_Execute();
};

void registrarZQ0RRAUX(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
