/*
 * Registers the ratios command under its name and shows its dialog, handing any exception to the
 * report module so none reaches the caller.
 */
#include "RRatios.h"

#include "frmRRATIOS.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void RRatios::RRatios_Execute() {
    try {
        frmRRATIOS d(parametros_);
        d.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RRATI(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RRATI.RRatios", [] { return std::make_unique<RRatios>(); });
}

} // namespace vorlan::plugins
