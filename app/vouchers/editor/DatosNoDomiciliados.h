#pragma once
// The non-domiciled supplier data of one voucher, as the dialog NoDomiciliados holds them and the
// voucher's header row stores them.
#include <string>

#include "db/currency.h"

namespace vorlan::vouchers {

struct DatosNoDomiciliados {
    std::string NroFiscalBeneficiario;
    std::string VinculoContribuyente;
    db::Currency RentaBruta;
    db::Currency Deduccion;
    db::Currency RentaNeta;
    double Tasa = 0;
    db::Currency ImpuestoRetenido;
    std::string Convenio;
    std::string TablaExoneracion;
    std::string TipoRenta;
    std::string ModalidaddeServicio;
    int AplicacionParrafo = 0;

    bool operator==(const DatosNoDomiciliados&) const = default;
};

} // namespace vorlan::vouchers
