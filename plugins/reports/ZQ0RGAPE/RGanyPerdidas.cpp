/*
 * Creates the statement's options dialog from the command's session parameters and keeps it alive
 * until Mostrar returns.
 */
#include "RGanyPerdidas.h"

#include "frmRGanyPerdidas.h"

namespace vorlan::plugins {

void RGanyPerdidas::RGanyPerdidas_Execute() {
    frmRGanyPerdidas dialogo(Parametros());
    dialogo.Mostrar();
}

void registrarZQ0RGAPE(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RGAPE.RGanyPerdidas", [] { return std::make_unique<RGanyPerdidas>(); });
}

} // namespace vorlan::plugins
