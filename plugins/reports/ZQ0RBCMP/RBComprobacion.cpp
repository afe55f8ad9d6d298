/*
 * Runs the trial balance dialog from the session parameters, reports any exception instead of
 * passing it on, and registers the command's factory.
 */
#include "RBComprobacion.h"

#include "frmRBComprobacion.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void RBComprobacion::RBComprobacion_Execute() {
    try {
        frmRBComprobacion d(parametros_);
        d.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RBCMP(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RBCMP.RBComprobacion", [] { return std::make_unique<RBComprobacion>(); });
}

} // namespace vorlan::plugins
