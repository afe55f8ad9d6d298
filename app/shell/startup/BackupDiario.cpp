/*
 * Writes a company database into a zip archive and records the key in the database itself, so that
 * FaltaBackupDiario can tell whether that key is still due. The archive comes before the record: a
 * copy that fails leaves the key unrecorded and the backup still due. CarpetaBackup also changes
 * the current directory of the whole process.
 */
#include "shell/startup/BackupDiario.h"


#include <system_error>

#include "ui/messages.h"
#include "zip/zip.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

namespace {
// True when the folder lies on a network file system (the mount that holds it is one).
bool enRed(const fs::path& carpeta, const std::vector<VolumenMontado>& volumenes) {
    std::error_code ec;
    // Links are resolved first, so a folder reached through a link is judged by the mount it
    // really lies on.
    const std::string ruta = fs::weakly_canonical(fs::absolute(carpeta, ec), ec).string();
    const VolumenMontado* mejor = nullptr;
    for (const auto& v : volumenes) {
        if (v.raiz.empty() || ruta.compare(0, v.raiz.size(), v.raiz) != 0) continue;
        // The match must end at a folder boundary: the mount "/mnt/da" does not hold "/mnt/datos".
        if (ruta.size() > v.raiz.size() && v.raiz != "/" && ruta[v.raiz.size()] != '/') continue;
        // The longest root wins: for "/mnt/datos/x", "/mnt/datos" is preferred to "/".
        if (!mejor || v.raiz.size() > mejor->raiz.size()) mejor = &v;
    }
    return mejor && EsSistemaDeRed(mejor->tipo);
}
} // namespace

bool CarpetaBackup(const fs::path& carpetaDatos, const std::vector<VolumenMontado>& volumenes) {
    try {
        if (carpetaDatos.empty() || enRed(carpetaDatos, volumenes)) return false;
        // Throws when the data folder does not exist, so a missing one is reported below and not
        // created.
        fs::current_path(carpetaDatos);
        fs::path b = carpetaDatos / "Backup Files";
        if (!fs::exists(b)) fs::create_directories(b);
        return fs::is_directory(b);
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return false;
    }
}

bool FaltaBackupDiario(db::Database& db, const std::string& clave) {
    if (!db.isOpen() || !db.hasTable("BackupDiario")) return false;
    auto n = db.scalar("SELECT Count(*) FROM BackupDiario WHERE Campo = ?", {clave});
    return n && n->toInt() == 0;
}

bool GrabaBackupDiario(db::Database& db, const std::string& clave, const fs::path& carpeta,
                       const std::string& nombreBase, const fs::path& carpetaBackup, const std::string& archivo) {
    fs::path origen = carpeta / nombreBase;
    std::error_code ec;
    if (!fs::is_regular_file(origen, ec)) return false;
    const fs::path destino = carpetaBackup / archivo;
    // The day's archive keeps the entries it already holds; one that cannot be read is replaced.
    zip::Modo modo = zip::Modo::Agregar;
    if (fs::exists(destino, ec) && !zip::Lectura(destino).ok()) modo = zip::Modo::Nuevo;
    // An empty text from Escribir means success.
    if (!zip::Escribir(destino, {origen}, 2, modo).empty()) return false;
    try {
        // Checking again keeps a repeated run with the same key from adding a second row.
        if (FaltaBackupDiario(db, clave)) db.execute("INSERT INTO BackupDiario (Campo) VALUES (?)", {clave});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace vorlan::shell
