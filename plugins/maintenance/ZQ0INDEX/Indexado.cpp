/*
 * Opens the re-index window modally once the session has an open company database and a system
 * database, and registers the factory.
 */
#include "Indexado.h"

#include <exception>
#include <memory>
#include <string>

#include "Mensajes.h"
#include "frmIndexado.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void Indexado::Indexado_Execute() {
    // The pointer is tested before isOpen is asked through it.
    if (!Parametros().tdbEmpresa || !Parametros().tdbEmpresa->isOpen() || !Parametros().tdb) {
        app::MsgError("No hay una empresa abierta.");
        return;
    }
    frmIndexado f(Parametros());
    f.setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(f);
}

void registrarZQ0INDEX(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseIndexado, [] { return std::make_unique<Indexado>(); });
}

} // namespace vorlan::plugins
