#include "files/escritura.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <optional>
#include <random>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlan::files {

namespace {

QString nombre(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

[[noreturn]] void falla(const std::filesystem::path& archivo, const std::string& por) {
    throw ErrorArchivo("No se puede escribir el archivo " + archivo.string() + (por.empty() ? std::string() : ": " + por), por);
}

// The permissions a new file gets: what the process's mask leaves of read and write for all.
mode_t permisosNuevos() {
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return static_cast<mode_t>(0666 & ~mascara);
}

// A descriptor that closes itself.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes it now; false (errno set) when the close reports a failed write.
    bool cerrar() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A temporary's name says whose it is: "." + the target's name + ".~vorlan~" + the host that made
// it + "~" + six random characters + "~" + a check of those three in eight hex digits. No user
// chooses such a name, and the check marks it as this program's own: a look-alike a user or
// another program left is never taken for a leftover.
constexpr std::string_view kMarca = ".~vorlan~";
constexpr std::string_view kAzar = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A leftover another workstation may still be writing (a shared folder's locks are not seen
// across machines) goes only when it has not been written for this long: every writer adds to
// its temporary far more often than that.
constexpr auto kEdadDeUnResto = std::chrono::hours(1);

std::string anfitrion() {
    char h[256] = {};
    if (::gethostname(h, sizeof h - 1) != 0 || h[0] == '\0') return "local";
    std::string r;
    for (const char* c = h; *c != '\0' && r.size() < 32; ++c)
        r += (std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' || *c == '.') ? *c : '_';
    return r;
}

std::string control(std::string_view destino, std::string_view host, std::string_view azar) {
    std::uint32_t h = 2166136261u;
    const auto mezclar = [&h](std::string_view t) {
        for (const unsigned char c : t) h = (h ^ c) * 16777619u;
        h = (h ^ 0xFFu) * 16777619u;
    };
    mezclar(destino);
    mezclar(host);
    mezclar(azar);
    char r[9];
    std::snprintf(r, sizeof r, "%08x", h);
    return r;
}

std::string nombreTemporal(const std::string& destino, const std::string& host, const std::string& azar) {
    return "." + destino + std::string(kMarca) + host + "~" + azar + "~" + control(destino, host, azar);
}

// The host of a temporary of `destino` named by this program; nothing when the name is not one.
std::optional<std::string> hostDelTemporal(const std::string& nombre, const std::string& destino) {
    const std::string prefijo = "." + destino + std::string(kMarca);
    if (!nombre.starts_with(prefijo)) return std::nullopt;
    const std::string resto = nombre.substr(prefijo.size());   // host~azar~control
    if (resto.size() < 1 + 1 + 6 + 1 + 8) return std::nullopt;
    const std::string host = resto.substr(0, resto.size() - 16);
    const std::string azar = resto.substr(resto.size() - 15, 6);
    if (resto[resto.size() - 16] != '~' || resto[resto.size() - 9] != '~' || host.empty() ||
        azar.find_first_not_of(kAzar) != std::string::npos || resto.substr(resto.size() - 8) != control(destino, host, azar))
        return std::nullopt;
    return host;
}

// The temporaries of `destino` that this program made and nobody is writing any more: what an
// export killed half way left behind. Each goes only when nobody holds its lock and either this
// computer made it (its lock would be seen) or it has not been written for an hour.
void quitarRestos(const std::filesystem::path& carpeta, const std::filesystem::path& destino, const std::string& host) {
    const std::string objetivo = destino.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::optional<std::string> suHost = hostDelTemporal(it->path().filename().string(), objetivo);
        if (!suHost) continue;
        Descriptor d(::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        if (d.get() < 0 || ::fstat(d.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(d.get(), LOCK_EX | LOCK_NB) != 0) continue;
        const auto escrito = std::chrono::system_clock::time_point(std::chrono::seconds(st.st_mtim.tv_sec));
        if (*suHost != host && std::chrono::system_clock::now() - escrito < kEdadDeUnResto) continue;
        ::unlink(it->path().c_str());
    }
}

// Creates the temporary of `destino` in `carpeta`, readable by its owner only: its descriptor
// and its path. -1 (errno set) when it cannot be made.
int crearTemporal(const std::filesystem::path& carpeta, const std::string& destino, const std::string& host,
                  std::filesystem::path& ruta) {
    std::random_device azar;
    for (int intento = 0; intento < 100; ++intento) {
        std::string seis;
        for (int i = 0; i < 6; ++i) seis += kAzar[azar() % kAzar.size()];
        ruta = carpeta / nombreTemporal(destino, host, seis);
        const int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string CausaEnEspanol(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "el disco está lleno";
    case EFBIG: return "el archivo supera el tamaño máximo permitido";
    case EACCES:
    case EPERM: return "no tiene permiso para escribir en la carpeta";
    case EROFS: return "la carpeta está en un disco de solo lectura";
    case ENOENT:
    case ENOTDIR: return "la carpeta no existe";
    case EISDIR: return "el nombre es el de una carpeta";
    case ENAMETOOLONG: return "el nombre es demasiado largo";
    case EIO: return "error de lectura o escritura en el disco";
    case EMFILE:
    case ENFILE: return "hay demasiados archivos abiertos";
    default: return "error del sistema número " + std::to_string(error);
    }
}

ArchivoTemporal::ArchivoTemporal(std::filesystem::path destino) : destino_(std::move(destino)) {
    // A file the user made read-only is not replaced, whoever runs the program (the rename
    // below would take its name even so).
    struct stat actual {};
    if (::stat(destino_.c_str(), &actual) == 0 && S_ISREG(actual.st_mode) &&
        (actual.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        falla(destino_, "el archivo es de solo lectura");
    const std::filesystem::path carpeta = destino_.has_parent_path() ? destino_.parent_path() : std::filesystem::path(".");
    const std::string host = anfitrion();
    quitarRestos(carpeta, destino_, host);
    std::filesystem::path ruta;
    const int fd = crearTemporal(carpeta, destino_.filename().string(), host, ruta);
    if (fd < 0) falla(destino_, CausaEnEspanol(errno));
    temporal_ = ruta;
    candado_ = fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        Descartar();
        falla(destino_, CausaEnEspanol(e));
    }
    // The temporary is made readable by its owner only: the file keeps the rights of the one it
    // replaces, a new one gets a new file's usual rights.
    struct stat anterior {};
    (void)::fchmod(fd, ::stat(destino_.c_str(), &anterior) == 0 ? static_cast<mode_t>(anterior.st_mode & 07777)
                                                                 : permisosNuevos());
}

ArchivoTemporal::~ArchivoTemporal() { Descartar(); }

void ArchivoTemporal::Descartar() noexcept {
    if (!temporal_.empty()) ::unlink(temporal_.c_str());
    temporal_.clear();
    // The lock goes after the name: nobody else removes a temporary still in use.
    if (candado_ >= 0) ::close(candado_);
    candado_ = -1;
}

namespace {

// Every byte of `bytes` written to `fd`: a short write is retried, none at all is a full disk.
void escribirTodo(int fd, std::string_view bytes, const std::filesystem::path& destino) {
    const char* p = bytes.data();
    std::size_t resta = bytes.size();
    while (resta > 0) {
        const ssize_t n = ::write(fd, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            falla(destino, CausaEnEspanol(errno));
        }
        if (n == 0) falla(destino, CausaEnEspanol(ENOSPC));
        p += n;
        resta -= static_cast<std::size_t>(n);
    }
}

} // namespace

void ArchivoTemporal::Escribir(std::string_view bytes) {
    Descriptor d(::open(temporal_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (d.get() < 0) falla(destino_, CausaEnEspanol(errno));
    escribirTodo(d.get(), bytes, destino_);
    if (::fsync(d.get()) != 0) falla(destino_, CausaEnEspanol(errno));
    if (!d.cerrar()) falla(destino_, CausaEnEspanol(errno));
    sincronizado_ = true;
}

void ArchivoTemporal::Agregar(std::string_view bytes) {
    Descriptor d(::open(temporal_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
    if (d.get() < 0) falla(destino_, CausaEnEspanol(errno));
    escribirTodo(d.get(), bytes, destino_);
    if (!d.cerrar()) falla(destino_, CausaEnEspanol(errno));
    sincronizado_ = false;
}

void ArchivoTemporal::Confirmar() {
    if (!sincronizado_) {
        // Every byte on the disk before the name changes: a write that the system kept in its
        // cache and cannot store fails here.
        Descriptor d(::open(temporal_.c_str(), O_RDONLY | O_CLOEXEC));
        if (d.get() < 0) falla(destino_, CausaEnEspanol(errno));
        if (::fsync(d.get()) != 0) falla(destino_, CausaEnEspanol(errno));
    }
    if (::rename(temporal_.c_str(), destino_.c_str()) != 0) falla(destino_, CausaEnEspanol(errno));
    temporal_.clear();
    Descartar();
}

namespace {

std::atomic<std::uint64_t> mayorEnMemoria{0}, totalEnMemoria{0};

} // namespace

UsoArchivosEnMemoria UsoDeArchivosEnMemoria() { return {mayorEnMemoria.load(), totalEnMemoria.load()}; }

ArchivoEnMemoria::ArchivoEnMemoria(std::filesystem::path destino) : destino_(std::move(destino)) {
    fd_ = ::memfd_create("vorlan", MFD_CLOEXEC);
    if (fd_ < 0) falla(destino_, CausaEnEspanol(errno));
}

ArchivoEnMemoria::~ArchivoEnMemoria() {
    if (fd_ < 0) return;
    // A memory file only grows (a library that reopens it empties it first and writes it again):
    // its size as it goes is the most it held.
    const std::uint64_t tamano = Tamano();
    totalEnMemoria += tamano;
    for (std::uint64_t m = mayorEnMemoria.load(); tamano > m && !mayorEnMemoria.compare_exchange_weak(m, tamano);) {
    }
    ::close(fd_);
}

std::filesystem::path ArchivoEnMemoria::Ruta() const { return "/proc/self/fd/" + std::to_string(fd_); }

std::uint64_t ArchivoEnMemoria::Tamano() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

std::string ArchivoEnMemoria::Final(std::size_t n) const {
    const std::uint64_t largo = Tamano();
    std::string r(static_cast<std::size_t>(std::min<std::uint64_t>(n, largo)), '\0');
    const ssize_t leidos = ::pread(fd_, r.data(), r.size(), static_cast<off_t>(largo - r.size()));
    r.resize(leidos > 0 ? static_cast<std::size_t>(leidos) : 0);
    return r;
}

void ArchivoEnMemoria::Guardar() const {
    ArchivoTemporal t(destino_);
    std::string bloque(std::size_t{1} << 20, '\0');
    for (off_t desde = 0;;) {
        const ssize_t n = ::pread(fd_, bloque.data(), bloque.size(), desde);
        if (n < 0) {
            if (errno == EINTR) continue;
            falla(destino_, CausaEnEspanol(errno));
        }
        if (n == 0) break;
        t.Agregar(std::string_view(bloque.data(), static_cast<std::size_t>(n)));
        desde += n;
    }
    t.Confirmar();
}

void EscribirArchivo(const std::filesystem::path& archivo, std::string_view bytes) {
    // Replace the file by renaming the complete temporary over it, never by writing in place.
    ArchivoTemporal t(archivo);
    t.Escribir(bytes);
    t.Confirmar();
}

std::string LeerArchivo(const std::filesystem::path& archivo) {
    QFile f(nombre(archivo));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivo("No se puede leer el archivo " + archivo.string() + ": " + f.errorString().toStdString());
    const QByteArray b = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErrorArchivo("No se puede leer el archivo " + archivo.string() + ": " + f.errorString().toStdString());
    return b.toStdString();
}

} // namespace vorlan::files
