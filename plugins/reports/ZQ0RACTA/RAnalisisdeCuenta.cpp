/*
 * Builds the options dialog anew for each run, shows any exception instead of passing it on, and
 * registers a factory that makes the command.
 */
#include "RAnalisisdeCuenta.h"

#include "frmRAnalisisdeCuenta.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void RAnalisisdeCuenta::RAnalisisdeCuenta_Execute() {
    try {
        frmRAnalisisdeCuenta form(parametros_);
        form.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RACTA(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RACTA.RAnalisisdeCuenta", [] { return std::make_unique<RAnalisisdeCuenta>(); });
}

} // namespace vorlan::plugins
