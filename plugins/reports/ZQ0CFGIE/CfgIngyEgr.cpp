/*
 * Opens the income and expense configurator modally when its plugin command runs, and registers
 * that command.
 */
#include "CfgIngyEgr.h"

#include <exception>

#include "Mensajes.h"
#include "frmCnfgIngyEgr.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void CfgIngyEgr::CfgIngyEgr_Execute() {
    // Declared outside the try so the window outlives it; only construction is guarded, as it
    // queries the database and throws on failure.
    std::unique_ptr<frmCnfgIngyEgr> f;
    try {
        f = std::make_unique<frmCnfgIngyEgr>(Parametros());
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo abrir la configuración del reporte: ") + e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0CFGIE(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0CFGIE.CfgIngyEgr", [] { return std::make_unique<CfgIngyEgr>(); });
}

} // namespace vorlan::plugins
