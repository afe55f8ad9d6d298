#pragma once
// The options dialog of the journal and the general ledger: currency, the tax authority's
// layout, the summary of purchases and sales, one voucher type (journal) or an account range
// and the detailed or summary layout (ledger), and the print panel.
#include <memory>

#include "FormularioReporte.h"
#include "LibrosDatos.h"
#include "grid/XArrayDB.h"


namespace Ui { class frmRAnalisisResumen; }

namespace vorlan::plugins {

class frmRAnalisisResumen : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRAnalisisResumen(const common::ParametrosdeSesion& sesion);
    ~frmRAnalisisResumen() override;

    // The book: 5051 journal ("Diario Formato 5.1"), 6061 ledger ("Reporte Libro Mayor"); any
    // other value leaves the dialog as it is.
    void Reporte(int selector);
    int iReporte() const { return iReporte_; }

    bool PrepararReporte() override;

    // The options as the builders read them.
    libros::OpcionesDiario OpcionesDiario() const;
    libros::OpcionesMayor OpcionesMayor() const;
    const libros::DatosLibro& Datos() const { return datos_; }

    Ui::frmRAnalisisResumen& Controles() { return *ui_; }

private:
    void cmbTipo_Change();
    void txtTipo_LostFocus();
    void cmbPlan1_Change();

    std::unique_ptr<Ui::frmRAnalisisResumen> ui_;
    libros::DatosLibro datos_;
    int iReporte_ = 0;
    grid::XArrayDB tipos_, cuentas_, cuentasFinal_;
};

} // namespace vorlan::plugins
