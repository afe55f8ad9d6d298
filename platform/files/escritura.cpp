#include "files/escritura.h"

#include <QFile>

#include <algorithm>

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

// The temporaries of `destino` ("." + its name + "." + six characters) that no living
// temporary holds locked: what an export killed half way left behind.
void quitarRestos(const std::filesystem::path& carpeta, const std::filesystem::path& destino) {
    const std::string prefijo = "." + destino.filename().string() + ".";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if (nombre.size() != prefijo.size() + 6 || !nombre.starts_with(prefijo)) continue;
        Descriptor d(::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        struct stat st {};
        if (d.get() < 0 || ::fstat(d.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(d.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
    }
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
    quitarRestos(carpeta, destino_);
    std::string plantilla = (carpeta / ("." + destino_.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd < 0) falla(destino_, CausaEnEspanol(errno));
    temporal_ = plantilla;
    candado_ = fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        Descartar();
        falla(destino_, CausaEnEspanol(e));
    }
    // mkstemp makes the file readable by its owner only: the file keeps the rights of the one it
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

ArchivoEnMemoria::ArchivoEnMemoria(std::filesystem::path destino) : destino_(std::move(destino)) {
    fd_ = ::memfd_create("vorlan", MFD_CLOEXEC);
    if (fd_ < 0) falla(destino_, CausaEnEspanol(errno));
}

ArchivoEnMemoria::~ArchivoEnMemoria() {
    if (fd_ >= 0) ::close(fd_);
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
