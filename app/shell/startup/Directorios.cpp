#include "shell/startup/Directorios.h"

#include <system_error>

#include "common/Mensajes.h"
#include "ui/messages.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

bool BuscaArchivos(const fs::path& origen, const std::string& extension, const fs::path& destino,
                   const std::string& etiqueta) {
    std::error_code ec;
    std::vector<fs::path> archivos;
    if (fs::is_directory(origen, ec)) {
        for (const auto& e : fs::directory_iterator(origen, ec)) {
            if (!e.is_regular_file(ec)) continue;
            if (!extension.empty() && e.path().extension() != extension) continue;
            archivos.push_back(e.path());
        }
    }
    if (archivos.empty()) {
        ui::showMessage("Ningún  " + etiqueta + " Archivo encontrado.", ui::applicationTitle(), ui::Icon::None);
        return false;
    }
    for (const auto& a : archivos) {
        fs::path d = destino / a.filename();
        if (fs::exists(d, ec)) continue;
        // Copied under a temporary name first, so that an interrupted copy never leaves a
        // partial file under the real name.
        fs::path tmp = d;
        tmp += ".part";
        if (fs::copy_file(a, tmp, fs::copy_options::overwrite_existing, ec)) {
            if (!fs::exists(d)) fs::rename(tmp, d, ec);
            if (ec || fs::exists(tmp)) fs::remove(tmp, ec);
        }
    }
    return true;
}

bool VerificarDirectorios(const fs::path& raiz, const fs::path& carpetaPrograma) {
    bool resultado = false;
    try {
        const fs::path instalacion = raiz / "Vorlan" / "VORLAN20";
        for (const fs::path& p : {raiz / "Vorlan", instalacion, instalacion / "Database Files",
                                  instalacion / "Layout Files", raiz / "Temp"}) {
            if (!fs::exists(p)) fs::create_directories(p);
        }
        fs::current_path(instalacion);
        resultado = BuscaArchivos(carpetaPrograma / "Database Files", ".db", instalacion / "Database Files", "*.db");
        if (resultado) {
            // Grid layouts are optional: a program folder without them copies nothing.
            std::error_code ec;
            fs::path layouts = carpetaPrograma / "Layout Files";
            if (fs::is_directory(layouts, ec) && !fs::is_empty(layouts, ec))
                resultado = BuscaArchivos(layouts, "", instalacion / "Layout Files", "*.grx");
        }
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
    }
    return resultado;
}

std::string NormalizeFolderPath(const std::string& ruta) {
    std::string r = ruta;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
}

bool FolderExists(const std::string& ruta) {
    if (ruta.empty()) return false;
    std::error_code ec;
    return fs::exists(fs::path(ruta), ec);
}

std::string BrowseForFolder(const std::string& titulo, const std::string& inicio) {
    ui::FileChoice c;
    c.title = titulo;
    c.folder = true;
    std::string n = NormalizeFolderPath(inicio);
    if (FolderExists(n)) c.startFolder = n;
    auto r = ui::messages().choose(c);
    return r ? r->string() : std::string();
}

std::string BrowseFolderOfForm(const std::string& titulo, QWidget*) { return BrowseForFolder(titulo, {}); }

} // namespace vorlan::shell
