/*
 * Opens the options dialog for the command and shows any exception raised while building or
 * running it; a registered factory makes the command object.
 */
#include "RAgrupacionxCta.h"

#include "frmRAgrupacionxCta.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void RAgrupacionxCta::RAgrupacionxCta_Execute() {
    try {
        frmRAgrupacionxCta form(parametros_);
        form.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RGRPA(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RGRPA.RAgrupacionxCta", [] { return std::make_unique<RAgrupacionxCta>(); });
}

} // namespace vorlan::plugins
