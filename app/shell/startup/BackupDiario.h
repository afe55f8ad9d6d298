#pragma once
// The daily backup of the session company's database, made at start-up.
#include <filesystem>
#include <string>

#include "db/database.h"

namespace vorlan::shell {

// Makes sure the company data folder holds "Backup Files"; true when it exists afterwards.
bool CarpetaBackup(const std::filesystem::path& carpetaDatos);
// True when the database holds BackupDiario and the key is not recorded there yet.
bool FaltaBackupDiario(db::Database& db, const std::string& clave);
// Writes backupFolder/archivo (zip) holding carpeta/nombreBase without paths, then records the
// key in BackupDiario. The archive is written under a temporary name and swapped in. True when
// both were done.
bool GrabaBackupDiario(db::Database& db, const std::string& clave, const std::filesystem::path& carpeta,
                       const std::string& nombreBase, const std::filesystem::path& carpetaBackup,
                       const std::string& archivo);

} // namespace vorlan::shell
