/*
 * Creates the exchange-difference window, runs its opening checks through Abrir and shows it
 * modally when they pass; an exception from either step becomes an error message, and nothing is
 * shown.
 */
#include "ActualizacionME.h"

#include <exception>
#include <memory>
#include <string>

#include "Mensajes.h"
#include "frmUpdateME.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void ActualizacionME::ActualizacionME_Execute() {
    std::unique_ptr<frmUpdateME> f;
    try {
        f = std::make_unique<frmUpdateME>(Parametros());
        if (!f->Abrir()) return;
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0UDME(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseActualizacionME, [] { return std::make_unique<ActualizacionME>(); });
}

} // namespace vorlan::plugins
