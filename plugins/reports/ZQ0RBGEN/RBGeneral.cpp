/*
 * Runs the plugin's command by showing a dialog built on the session, and registers the factory
 * that creates it.
 */
#include "RBGeneral.h"

#include "frmRBGeneral.h"

namespace vorlan::plugins {

void RBGeneral::RBGeneral_Execute() {
    frmRBGeneral dialogo(Parametros());
    dialogo.Mostrar();
}

void registrarZQ0RBGEN(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RBGEN.RBGeneral", [] { return std::make_unique<RBGeneral>(); });
}

} // namespace vorlan::plugins
