/*
 * Runs the options window as a local object, destroyed once Mostrar returns, and registers a
 * factory that makes a fresh command per call.
 */
#include "RBimonetario.h"

#include "frmRBimonetario.h"

namespace vorlan::plugins {

void RBimonetario::RBimonetario_Execute() {
    frmRBimonetario ventana(parametros_, tcfWrk_, tcurSaldo_);
    ventana.Mostrar();
}

void registrarZQ0RBIMO(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RBIMO.RBimonetario", [] { return std::make_unique<RBimonetario>(); });
}

} // namespace vorlan::plugins
