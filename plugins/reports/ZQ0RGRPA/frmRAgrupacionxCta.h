#pragma once
#include <optional>
// The options dialog of the grouping-by-account report: the account, the document dates, the
// detail instead of the summary, the currency, the chart, and the print panel.
#include <memory>

#include "AgrupacionxCta.h"
#include "FormularioReporte.h"
#include "grid/XArrayDB.h"

namespace Ui { class frmRAgrupacionxCta; }

namespace vorlan::plugins {

class frmRAgrupacionxCta : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRAgrupacionxCta(const common::ParametrosdeSesion& sesion);
    ~frmRAgrupacionxCta() override;

    bool PrepararReporte() override;

    // The options as the builders read them; the dates are checked by PrepararReporte.
    // The options chosen; none when a date box holds no date (the user was told).
    std::optional<agrupacion::OpcionesAgrupacion> Opciones() const;
    const agrupacion::DatosAgrupacion& Datos() const { return datos_; }
    Ui::frmRAgrupacionxCta& Controles() { return *ui_; }

protected:
    // The report reads the journal lines alone: no balance check on activation.
    bool VerificarSaldos() const override { return false; }

private:
    void cmbPlan1_Change();
    std::string Cuenta() const;

    std::unique_ptr<Ui::frmRAgrupacionxCta> ui_;
    agrupacion::DatosAgrupacion datos_;
    grid::XArrayDB cuentas_;
};

} // namespace vorlan::plugins
