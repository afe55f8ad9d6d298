/*
 * Runs the import window as an application-modal dialog when the command executes, and gives the
 * plug-in registry a factory for the command.
 */
#include "Convertidor.h"

#include <exception>
#include <memory>

#include "Mensajes.h"
#include "frmConvertidor.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void Convertidor::Convertidor_Execute() {
    std::unique_ptr<frmConvertidor> f;
    try {
        // The window's constructor throws when the session has no open company database; that ends
        // as a message.
        f = std::make_unique<frmConvertidor>(Parametros());
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0CONVE(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseConvertidor, [] { return std::make_unique<Convertidor>(); });
}

} // namespace vorlan::plugins
