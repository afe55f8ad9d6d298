#pragma once
// ZQ0BKRST: backup and restore of the company-year databases (command plug-in
// "ZQ0BKRST.BackupRestore"). The main program runs it for "Backup" (boBackupRestore true) and
// "Restore" (false) with the company database closed, the work database in tdbWorkArea, the
// system database in tdb, the data folder in tcPath and the opener of company files in
// AbrirBaseDatos; it opens the company again afterwards. No password is read or kept here.
#include "Plugins.h"

namespace vorlan::plugins {

inline constexpr const char* kClaseBackupRestore = "ZQ0BKRST.BackupRestore";

class BackupRestore : public common::ComandoPlugin {
public:
    void Execute() override { BackupRestore_Execute(); }
    // Shows the window frmBackupRestore modally in the mode of boBackupRestore.
    void BackupRestore_Execute();
};

void registrarZQ0BKRST(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
