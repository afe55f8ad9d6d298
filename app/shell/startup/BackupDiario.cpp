#include "shell/startup/BackupDiario.h"

#include <zip.h>

#include <system_error>

#include "ui/messages.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

namespace {
// True when the folder lies on a network file system (the mount that holds it is one).
bool enRed(const fs::path& carpeta, const std::vector<VolumenMontado>& volumenes) {
    std::error_code ec;
    const std::string ruta = fs::weakly_canonical(fs::absolute(carpeta, ec), ec).string();
    const VolumenMontado* mejor = nullptr;
    for (const auto& v : volumenes) {
        if (v.raiz.empty() || ruta.compare(0, v.raiz.size(), v.raiz) != 0) continue;
        if (ruta.size() > v.raiz.size() && v.raiz != "/" && ruta[v.raiz.size()] != '/') continue;
        if (!mejor || v.raiz.size() > mejor->raiz.size()) mejor = &v;
    }
    return mejor && EsSistemaDeRed(mejor->tipo);
}
} // namespace

bool CarpetaBackup(const fs::path& carpetaDatos, const std::vector<VolumenMontado>& volumenes) {
    try {
        if (carpetaDatos.empty() || enRed(carpetaDatos, volumenes)) return false;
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
    fs::path destino = carpetaBackup / archivo;
    fs::path tmp = destino;
    tmp += ".part";
    fs::remove(tmp, ec);
    // The day's archive keeps the entries it already holds.
    int modo = ZIP_CREATE | ZIP_TRUNCATE;
    if (fs::is_regular_file(destino, ec) && fs::copy_file(destino, tmp, fs::copy_options::overwrite_existing, ec))
        modo = ZIP_CREATE;
    int err = 0;
    zip_t* z = zip_open(tmp.c_str(), modo, &err);
    if (!z && modo == ZIP_CREATE) z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    zip_source_t* src = zip_source_file(z, origen.c_str(), 0, -1);
    bool ok = src != nullptr;
    if (ok) {
        zip_int64_t idx = zip_file_add(z, nombreBase.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            ok = false;
        } else {
            zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 2);
        }
    }
    if (!ok) {
        zip_discard(z);
        fs::remove(tmp, ec);
        return false;
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        fs::remove(tmp, ec);
        return false;
    }
    fs::rename(tmp, destino, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return false;
    }
    try {
        if (FaltaBackupDiario(db, clave)) db.execute("INSERT INTO BackupDiario (Campo) VALUES (?)", {clave});
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

} // namespace vorlan::shell
