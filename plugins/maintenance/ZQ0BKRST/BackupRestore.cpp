/*
 * Opens the backup and restore window as a modal command and registers that command under its
 * class name, so that the registry can make a new instance when asked.
 */
#include "BackupRestore.h"

#include <exception>
#include <memory>
#include <string>

#include "Mensajes.h"
#include "frmBackupRestore.h"
#include "ui/messages.h"

namespace vorlan::plugins {

void BackupRestore::BackupRestore_Execute() {
    std::unique_ptr<frmBackupRestore> f;
    try {
        // Only the making of the window is guarded: a failure there becomes a message and no
        // window is shown.
        f = std::make_unique<frmBackupRestore>(Parametros(), Parametros().boBackupRestore);
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo abrir la ventana de copias de respaldo: ") + e.what());
        return;
    }
    f->setWindowModality(Qt::ApplicationModal);
    ui::modalDialogs()(*f);
}

void registrarZQ0BKRST(common::RegistroPlugins& registro) {
    registro.Registrar(kClaseBackupRestore, [] { return std::make_unique<BackupRestore>(); });
}

} // namespace vorlan::plugins
