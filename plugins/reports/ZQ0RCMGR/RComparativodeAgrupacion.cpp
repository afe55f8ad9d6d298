/*
 * Runs the grouping comparison dialog for the plugin command and registers that command; an
 * exception from building or showing the dialog is reported here and goes no further.
 */
#include "RComparativodeAgrupacion.h"

#include "frmRComparativodeAgrupacion.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void RComparativodeAgrupacion::RComparativodeAgrupacion_Execute() {
    try {
        frmRComparativodeAgrupacion form(parametros_);
        form.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RCMGR(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RCMGR.RComparativodeAgrupacion", [] { return std::make_unique<RComparativodeAgrupacion>(); });
}

} // namespace vorlan::plugins
