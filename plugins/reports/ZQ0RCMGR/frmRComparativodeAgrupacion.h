#pragma once
#include <optional>
// The options dialog of the grouping comparison: the level of the grouping code, the document
// dates, the currency, the chart, and the print panel.
#include <memory>

#include "AgrupacionxCta.h"
#include "FormularioReporte.h"

namespace Ui { class frmRComparativodeAgrupacion; }

namespace vorlan::plugins {

class frmRComparativodeAgrupacion : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRComparativodeAgrupacion(const common::ParametrosdeSesion& sesion);
    ~frmRComparativodeAgrupacion() override;

    bool PrepararReporte() override;

    // The options chosen; none when a date box holds no date (the user was told).
    std::optional<agrupacion::OpcionesAgrupacion> Opciones() const;
    const agrupacion::DatosAgrupacion& Datos() const { return datos_; }
    Ui::frmRComparativodeAgrupacion& Controles() { return *ui_; }

protected:
    // The report reads the journal lines alone: no balance check on activation.
    bool VerificarSaldos() const override { return false; }

private:
    std::unique_ptr<Ui::frmRComparativodeAgrupacion> ui_;
    agrupacion::DatosAgrupacion datos_;
};

} // namespace vorlan::plugins
