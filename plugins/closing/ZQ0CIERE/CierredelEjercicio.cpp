/*
 * Builds the closing dialog with the session's parameters and shows it modally, provided its
 * constructor managed to load the data; the registration function ties the plug-in's class name to
 * a factory.
 */
#include "CierredelEjercicio.h"

#include <exception>
#include <memory>
#include <string>

#include "CierredeAno.h"
#include "Mensajes.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void CierredelEjercicio::CierredelEjercicio_Execute() {
    std::unique_ptr<CierredeAno> f;
    try {
        f = std::make_unique<CierredeAno>(Parametros(), Parametros().NewHDC);
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo abrir el cierre del ejercicio: ") + e.what());
        return;
    }
    // The constructor has already told the user why.
    if (!f->Cargado()) return;
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0CIERE(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseCierredelEjercicio, [] { return std::make_unique<CierredelEjercicio>(); });
}

} // namespace vorlan::plugins
