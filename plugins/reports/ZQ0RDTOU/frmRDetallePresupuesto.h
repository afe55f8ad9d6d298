#pragma once
// The options dialog of the budget detail reports (frmRDetalledeEgresos, frmRDetalledeIngresos):
// currency, orientation, a range of complete budget items and the print panel.
#include <memory>

#include "DetallePresupuesto.h"
#include "FormularioReporte.h"
#include "grid/XArrayDB.h"

namespace Ui { class frmRDetallePresupuesto; }

namespace vorlan::plugins {

class frmRDetallePresupuesto : public common::FormularioReporte {
    Q_OBJECT
public:
    frmRDetallePresupuesto(const presupuesto::TipoDetalle& tipo, const common::ParametrosdeSesion& sesion);
    ~frmRDetallePresupuesto() override;

    bool PrepararReporte() override;

    const presupuesto::DatosDetalle& Datos() const { return datos_; }
    Ui::frmRDetallePresupuesto& Controles() { return *ui_; }

protected:
    bool event(QEvent* e) override;
    // Only an empty month is checked on activation.
    bool VerificarSaldos() const override { return false; }

private:
    void cmbPlan1_Change();

    const presupuesto::TipoDetalle& tipo_;
    std::unique_ptr<Ui::frmRDetallePresupuesto> ui_;
    presupuesto::DatosDetalle datos_;
    grid::XArrayDB plan1_, plan2_;
};

namespace presupuesto {
// The action of both plug-ins: shows the dialog of `tipo` modally over the main window.
void EjecutarDetalle(const TipoDetalle& tipo, const common::ParametrosdeSesion& sesion);
} // namespace presupuesto

} // namespace vorlan::plugins
