/*
 * Builds the configurator's window from the session values and runs it application-modal; a window
 * that throws while being built is told to the user and never shown.
 */
#include "CfgRegistros.h"

#include <exception>
#include <memory>
#include <string>

#include "Mensajes.h"
#include "frmConfiguracionRegistro.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void CfgRegistros::CfgRegistro_Execute() {
    // Owned here, so leaving the method destroys the window and its configuration, which drops the
    // work tables.
    std::unique_ptr<frmConfiguracionRegistro> f;
    try {
        f = std::make_unique<frmConfiguracionRegistro>(Parametros());
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo abrir la configuración del registro: ") + e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0CFGRE(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseCfgRegistros, [] { return std::make_unique<CfgRegistros>(); });
}

} // namespace vorlan::plugins
