#pragma once
// The options dialog of the account analysis: the period range (cmbMes1, cmbMes2), the account
// range (cmbPlan1, cmbPlan2), the currency, the layout with accounts and the customer listing,
// and the print panel. Print and preview first check the first period's balances against its
// journal lines and warn when they disagree; the report is built all the same.
#include <memory>

#include "AnalisisDatos.h"
#include "FormularioReporte.h"
#include "grid/XArrayDB.h"

namespace Ui { class frmRAnalisisdeCuenta; }

namespace vorlan::plugins {

inline constexpr const char* kTransaccionesVacias = "Archivo de Transacciones vacio.";
inline constexpr const char* kSaldosDesfasados =
    "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte.\nOpción Recuperación de Saldos del Menú de Utilitarios.";

class frmRAnalisisdeCuenta : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRAnalisisdeCuenta(const common::ParametrosdeSesion& sesion);
    ~frmRAnalisisdeCuenta() override;

    bool PrepararReporte() override;
    // The normal analysis or the customer listing, as chkFormatoCliente says.
    bool PrepararReporteNormal();
    bool PrepararReporteCliente();

    analisis::OpcionesAnalisis Opciones() const;
    const analisis::DatosAnalisis& Datos() const { return datos_; }
    Ui::frmRAnalisisdeCuenta& Controles() { return *ui_; }

protected:
    bool event(QEvent* e) override;
    // No balance check of the frame: the period check runs on print and preview instead.
    bool VerificarSaldos() const override { return false; }

private:
    void cmbMes1_Click();
    void cmbPlan1_Change();
    // The period check of print and preview: a warning when the first period's balances
    // disagree with its lines.
    void VerificarPeriodo();
    bool Entregar(const std::optional<common::PreparacionReporte>& p);

    std::unique_ptr<Ui::frmRAnalisisdeCuenta> ui_;
    analisis::DatosAnalisis datos_;
    grid::XArrayDB cuentas_, cuentasFinal_;
    bool avisado_ = false;
};

} // namespace vorlan::plugins
