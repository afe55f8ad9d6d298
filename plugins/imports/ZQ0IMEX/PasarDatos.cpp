/*
 * Opens the voucher-copy window modally for the plug-in command and registers that command under
 * its class name; when the window's constructor refuses the session, the user gets its message
 * instead.
 */
#include "PasarDatos.h"

#include <exception>
#include <memory>

#include "Mensajes.h"
#include "frmPasarDatos.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void PasarDatos::PasarDatos_Execute() {
    std::unique_ptr<frmPasarDatos> f;
    try {
        f = std::make_unique<frmPasarDatos>(Parametros());
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0IMEX(common::RegistroPlugins& registro) {
    registro.Registrar(kClasePasarDatos, [] { return std::make_unique<PasarDatos>(); });
}

} // namespace vorlan::plugins
