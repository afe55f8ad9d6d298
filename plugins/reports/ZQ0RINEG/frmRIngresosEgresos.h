#pragma once
// The options dialog of the income and expense register: currency, the level shown (in detail
// or the totals of one level), the configurator of the income and expense lists, and the print
// panel. Its five work tables live in the work database from its load to its unload.
#include <memory>

#include "FormularioReporte.h"
#include "IngresosEgresos.h"

namespace Ui { class frmRIngresosEgresos; }

namespace vorlan::plugins {

// The configurator of the income and expense lists, run when a library registers it.
inline constexpr const char* kClaseCfgIngyEgr = "ZQ0CFGIE.CfgIngyEgr";

class frmRIngresosEgresos : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRIngresosEgresos(const common::ParametrosdeSesion& sesion,
                                 common::RegistroPlugins& registro = common::RegistroPlugins::Instancia());
    ~frmRIngresosEgresos() override;

    // Builds the work tables and hands the report to the viewer; without an income list, or when
    // the build fails (shown), nothing is handed over and the answer is false.
    bool PrepararReporte() override;

    ingresos::OpcionesIngresos Opciones() const;
    const ingresos::DatosIngresos& Datos() const { return datos_; }
    // ForIngyEgr held no row the last time the dialog was activated.
    bool SinConfiguracion() const { return sinConfiguracion_; }

    Ui::frmRIngresosEgresos& Controles() { return *ui_; }

    // Runs the configurator over this dialog, then enables Preliminar and Aceptar exactly when
    // the lists hold a row.
    void cmdConfiguracion_Click();

protected:
    bool event(QEvent* e) override;
    bool VerificarSaldos() const override { return false; }

private:
    void Activar();
    bool LeerConfiguracion();
    void HabilitarImpresion(bool si);

    std::unique_ptr<Ui::frmRIngresosEgresos> ui_;
    common::RegistroPlugins& registro_;
    ingresos::DatosIngresos datos_;
    bool sinConfiguracion_ = false;
    bool configurando_ = false;
    bool avisado_ = false;
};

} // namespace vorlan::plugins
