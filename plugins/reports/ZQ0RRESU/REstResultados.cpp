/*
 * Runs the results dialog as a plugin command; a failure while loading or showing it ends in a
 * message instead of reaching the caller.
 */
#include "REstResultados.h"

#include "frmREstResultados.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void REstResultados::REstResultados_Execute() {
    try {
        frmREstResultados d(parametros_);
        d.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RRESU(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RRESU.REstResultados", [] { return std::make_unique<REstResultados>(); });
}

} // namespace vorlan::plugins
