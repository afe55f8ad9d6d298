/*
 * Builds the import window, shows a construction failure as a message, and otherwise runs the
 * window maximised through the shared modal-dialog hook; registration supplies a factory that
 * makes a new command object each time it is called.
 */
#include "ImportarHojaExcel.h"

#include <exception>
#include <memory>

#include "Mensajes.h"
#include "frmImportarHojaExcel.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void ImportarHojaExcel::ImportarHojaExcel_Execute() {
    std::unique_ptr<frmImportarHojaExcel> f;
    try {
        f = std::make_unique<frmImportarHojaExcel>(Parametros());
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    ui::modalDialogs()(*f);
}

void registrarZQ0IMHEC(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseImportarHojaExcel, [] { return std::make_unique<ImportarHojaExcel>(); });
}

} // namespace vorlan::plugins
