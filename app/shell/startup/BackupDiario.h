#pragma once
// The daily backup of the session company's database, made at start-up.
#include <filesystem>
#include <string>

#include <vector>

#include "db/database.h"
#include "shell/startup/Directorios.h"

namespace vorlan::shell {

// Makes sure the company data folder holds "Backup Files"; true when it exists afterwards. A data
// folder on a network file system gets no daily backup (false, no message). The data folder
// becomes the current directory.
bool CarpetaBackup(const std::filesystem::path& carpetaDatos,
                   const std::vector<VolumenMontado>& volumenes = VolumenesMontados());
// True when the database holds BackupDiario and the key is not recorded there yet.
bool FaltaBackupDiario(db::Database& db, const std::string& clave);
// Adds carpeta/nombreBase, without its folder, to backupFolder/archivo (zip): an entry of the
// same name is replaced, the archive's other entries are kept (companies that share a folder
// share the day's archive). Then records the key in BackupDiario. The archive is written under a
// temporary name, its checksums read back, and swapped in. True when both were done.
bool GrabaBackupDiario(db::Database& db, const std::string& clave, const std::filesystem::path& carpeta,
                       const std::string& nombreBase, const std::filesystem::path& carpetaBackup,
                       const std::string& archivo);

} // namespace vorlan::shell
