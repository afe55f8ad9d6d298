/*
 * Small helpers for the conversions: finding the local form of a path from the earlier program,
 * showing file errors, listing files by extension, and supplying the converter's options. File
 * system errors in the checks and listings are taken through error codes and treated as "not
 * there" or "nothing found", so an unreadable folder does not stop a conversion with an exception.
 */
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "Comun.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "db/text.h"
#include "common/Mensajes.h"
#include "database/ClavePortal.h"
#include "session/Sesion.h"
#include "ui/messages.h"

namespace vorlan::shell::conversion {

namespace fs = std::filesystem;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;
namespace text = vorlan::db::text;

// With root /srv/app holding vorlan/datos, "C:\Vorlan\DATOS" gives /srv/app/vorlan/datos. An empty
// path gives the root itself, and a part that matches nothing is kept as written, so the result
// may not exist.
fs::path rutaLocal(const fs::path& raiz, const std::string& rutaWindows) {
    std::string r = text::trim(rutaWindows);
    const bool windows = r.find('\\') != std::string::npos || (r.size() >= 2 && r[1] == ':');
    if (!windows && !r.empty() && r[0] == '/') return fs::path(r);   // already a path of this system
    std::replace(r.begin(), r.end(), '\\', '/');
    if (r.size() >= 2 && std::isalpha(static_cast<unsigned char>(r[0])) && r[1] == ':') r = r.substr(2);
    // Removes the leading slash left once the drive is gone. Joining an absolute part to a path
    // discards what came before it, and the root would be lost.
    const fs::path relativa = fs::path(r).relative_path();
    // Each part as it stands, or the entry of the folder that differs from it only in case.
    fs::path actual = raiz;
    for (const auto& parte : relativa) {
        if (parte.empty() || parte == ".") continue;
        fs::path exacta = actual / parte;
        std::error_code ec;
        // The folder is searched only when the exact name is missing, so an exact match wins over
        // one that differs in case.
        if (!fs::exists(exacta, ec) && fs::is_directory(actual, ec)) {
            for (const auto& e : fs::directory_iterator(actual, ec)) {
                if (text::equalsNoCase(e.path().filename().string(), parte.string())) {
                    exacta = e.path();
                    break;
                }
            }
        }
        actual = exacta;
    }
    return actual;
}

namespace detalle {

void msgError(const std::string& texto) { app::MsgError(texto); }

void msgNoSeEncuentra(const fs::path& archivo) {
    // A file that is there but cannot be opened is not a missing file.
    std::error_code ec;
    if (fs::exists(archivo, ec)) msgError("No se puede abrir el archivo: \n" + archivo.string());
    else msgError("No se encuentra el archivo: \n" + archivo.string());
}

// A name that begins with a dot counts as hidden. A path that cannot be examined gives false.
bool archivoVisible(const fs::path& archivo) {
    std::error_code ec;
    std::string nombre = archivo.filename().string();
    return !nombre.empty() && nombre[0] != '.' && fs::is_regular_file(archivo, ec);
}

std::vector<fs::path> listarArchivos(const fs::path& carpeta, const std::string& extension) {
    std::vector<fs::path> r;
    std::error_code ec;
    // An empty folder path stands for the current directory.
    fs::directory_iterator it(carpeta.empty() ? fs::current_path(ec) : carpeta, ec);
    if (ec) return r;
    for (const auto& e : it) {
        std::string nombre = e.path().filename().string();
        // The name must be longer than the extension, so a file called just ".db" is not listed
        // for ".db".
        if (nombre.size() > extension.size() &&
            text::equalsNoCase(nombre.substr(nombre.size() - extension.size()), extension))
            r.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes repeated runs take the files in the same
    // order.
    std::sort(r.begin(), r.end());
    return r;
}

// The installation folder is captured by copy, so the returned options do not depend on the
// session staying alive.
OpcionesConversion opcionesShell(Sesion& s) {
    OpcionesConversion o;
    o.error = [](const std::string& texto) { msgError(texto); };
    // The portal password of an earlier version's company row is never kept in the clear.
    o.completar = [carpeta = s.CarpetaInstalacion](Database& nueva) { vorlan::shell::cifrarClavesPlanas(nueva, carpeta); };
    return o;
}

} // namespace detalle
} // namespace vorlan::shell::conversion
