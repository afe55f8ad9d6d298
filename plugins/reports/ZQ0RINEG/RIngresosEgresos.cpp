/*
 * Shows the register's options dialog for the command and reports any exception on the spot; the
 * dialog object lives until Mostrar returns or throws.
 */
#include "RIngresosEgresos.h"

#include "frmRIngresosEgresos.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void RIngresosEgresos::RIngresosEgresos_Execute() {
    try {
        frmRIngresosEgresos form(parametros_);
        form.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RINEG(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RINEG.RIngresosEgresos", [] { return std::make_unique<RIngresosEgresos>(); });
}

} // namespace vorlan::plugins
