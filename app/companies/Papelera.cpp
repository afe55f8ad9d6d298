#include "Papelera.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace vorlan::app::empresas {

namespace fs = std::filesystem;

namespace {

fs::path papeleraPersonal() {
    const char* datos = std::getenv("XDG_DATA_HOME");
    if (datos && *datos && fs::path(datos).is_absolute()) return fs::path(datos) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".local" / "share" / "Trash";
}

// The device of a path, or of its nearest existing parent.
bool dispositivo(fs::path p, dev_t& dev) {
    struct stat st {};
    while (true) {
        if (::stat(p.c_str(), &st) == 0) {
            dev = st.st_dev;
            return true;
        }
        if (!p.has_parent_path() || p.parent_path() == p) return false;
        p = p.parent_path();
    }
}

// The top folder of the volume that holds a path: the last parent on the same device.
fs::path raizVolumen(const fs::path& archivo, dev_t dev) {
    fs::path actual = archivo.parent_path();
    while (actual.has_parent_path() && actual.parent_path() != actual) {
        struct stat st {};
        if (::stat(actual.parent_path().c_str(), &st) != 0 || st.st_dev != dev) break;
        actual = actual.parent_path();
    }
    return actual;
}

// Percent-encoding of a path for the information file: unreserved characters and "/" stay.
std::string codificar(const std::string& ruta) {
    static const char* hex = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : ruta) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += hex[c >> 4];
            r += hex[c & 15];
        }
    }
    return r;
}

std::string decodificar(const std::string& texto) {
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '%' && i + 2 < texto.size() && std::isxdigit(static_cast<unsigned char>(texto[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(texto[i + 2]))) {
            r += static_cast<char>(std::stoi(texto.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r += texto[i];
        }
    }
    return r;
}

std::string fechaLocal() {
    std::time_t t = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

void crearCarpeta(const fs::path& carpeta) {
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (!fs::is_directory(carpeta)) throw std::runtime_error("no se puede crear " + carpeta.string());
    fs::permissions(carpeta, fs::perms::owner_all, fs::perm_options::replace, ec);
}

// The trash of a file and the folder its information paths are relative to (empty: absolute).
struct Destino {
    fs::path papelera;
    fs::path base;
};

Destino destino(const fs::path& archivo) {
    const fs::path personal = papeleraPersonal();
    dev_t devArchivo {}, devPersonal {};
    if (!dispositivo(archivo, devArchivo) || (dispositivo(personal, devPersonal) && devArchivo == devPersonal))
        return {personal, {}};
    const fs::path raiz = raizVolumen(archivo, devArchivo);
    return {raiz / (".Trash-" + std::to_string(::getuid())), raiz};
}

ElementoPapelera mover(const fs::path& entrada) {
    const fs::path archivo = fs::absolute(entrada).lexically_normal();
    struct stat st {};
    if (::lstat(archivo.c_str(), &st) != 0) throw std::runtime_error(std::strerror(errno));
    const Destino d = destino(archivo);
    crearCarpeta(d.papelera / "files");
    crearCarpeta(d.papelera / "info");

    const std::string ruta = d.base.empty() ? archivo.string() : archivo.lexically_relative(d.base).string();
    const std::string contenido = "[Trash Info]\nPath=" + codificar(ruta) + "\nDeletionDate=" + fechaLocal() + "\n";
    const std::string nombre = archivo.filename().string();
    // The information file is created first and exclusively: it reserves the name.
    for (int n = 1; n < 10000; ++n) {
        const std::string candidato = n == 1 ? nombre : nombre + "." + std::to_string(n);
        const fs::path info = d.papelera / "info" / (candidato + ".trashinfo");
        const fs::path destinoArchivo = d.papelera / "files" / candidato;
        int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw std::runtime_error(std::strerror(errno));
        }
        const bool escrito = ::write(fd, contenido.data(), contenido.size()) == static_cast<ssize_t>(contenido.size());
        ::close(fd);
        std::error_code ec;
        if (!escrito) {
            fs::remove(info, ec);
            throw std::runtime_error("no se puede escribir " + info.string());
        }
        if (fs::exists(destinoArchivo, ec)) {   // a file left without information: keep it
            fs::remove(info, ec);
            continue;
        }
        if (::rename(archivo.c_str(), destinoArchivo.c_str()) != 0) {
            const int err = errno;
            fs::remove(info, ec);
            throw std::runtime_error(std::strerror(err));
        }
        return {destinoArchivo, info, archivo};
    }
    throw std::runtime_error("no hay un nombre libre en la papelera");
}

} // namespace

fs::path CarpetaPapelera(const fs::path& archivo) { return destino(fs::absolute(archivo).lexically_normal()).papelera; }

ResultadoPapelera MoverAPapelera(const std::vector<fs::path>& archivos) {
    ResultadoPapelera r;
    for (const auto& a : archivos) {
        try {
            r.movidos.push_back(mover(a));
        } catch (const std::exception& e) {
            r.fallidos.push_back(a.string() + ": " + e.what());
        }
    }
    return r;
}

fs::path RutaOriginal(const fs::path& info) {
    std::ifstream in(info);
    std::string linea;
    bool cabecera = false;
    while (std::getline(in, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea == "[Trash Info]") {
            cabecera = true;
            continue;
        }
        if (cabecera && linea.rfind("Path=", 0) == 0) {
            fs::path p(decodificar(linea.substr(5)));
            if (p.is_relative()) p = info.parent_path().parent_path().parent_path() / p;
            return p.lexically_normal();
        }
    }
    return {};
}

void RestaurarDePapelera(const ElementoPapelera& elemento) {
    const fs::path original = elemento.original.empty() ? RutaOriginal(elemento.info) : elemento.original;
    if (original.empty()) throw std::runtime_error("información de papelera no válida: " + elemento.info.string());
    std::error_code ec;
    if (fs::exists(original, ec)) throw std::runtime_error("ya existe " + original.string());
    fs::create_directories(original.parent_path(), ec);
    if (::rename(elemento.enPapelera.c_str(), original.c_str()) != 0)
        throw std::runtime_error(original.string() + ": " + std::strerror(errno));
    fs::remove(elemento.info, ec);
}

} // namespace vorlan::app::empresas
