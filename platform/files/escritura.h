#pragma once
// The writer of whole files: the content goes to a temporary name in the target folder and is
// renamed to the file's name only when all of it is written. A failure leaves no temporary file
// and keeps an older file of that name as it was; nobody ever sees half a file under its name.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlan::files {

// The reason a file could not be written, in Spanish, naming the file.
class ErrorArchivo : public std::runtime_error {
public:
    explicit ErrorArchivo(const std::string& mensaje, std::string causa = {})
        : std::runtime_error(mensaje), causa_(std::move(causa)) {}
    // The cause alone ("el disco está lleno"), without the file's name; empty when not known.
    const std::string& causa() const { return causa_; }

private:
    std::string causa_;
};

// The Spanish reason of a system error number (errno) of a write: disk full, file too large, no
// permission, folder missing...
std::string CausaEnEspanol(int error);

// A temporary file in the folder of `destino`, for content that another library writes by name
// (a workbook, a PDF): made at construction, renamed over `destino` by Confirmar once every byte
// is on the disk, removed when the object goes without being confirmed. Every failure throws
// ErrorArchivo with its Spanish reason, and then `destino` is as it was. The temporary's name
// carries the program's mark and the computer that made it, and it is locked while its object
// lives: one left by a process that was killed (a lock nobody holds) is removed by the next
// temporary of the same file, at once when this computer made it, after an hour unwritten when
// another did (a shared folder's locks are not seen across machines). No other file is touched.
class ArchivoTemporal {
public:
    explicit ArchivoTemporal(std::filesystem::path destino);
    ArchivoTemporal(const ArchivoTemporal&) = delete;
    ArchivoTemporal& operator=(const ArchivoTemporal&) = delete;
    ~ArchivoTemporal();

    const std::filesystem::path& Ruta() const { return temporal_; }
    // The whole content, written and flushed to the disk.
    void Escribir(std::string_view bytes);
    // `bytes` written after what the temporary holds (flushed to the disk by Confirmar).
    void Agregar(std::string_view bytes);
    // Flushes what is in the temporary to the disk and renames it to the target.
    void Confirmar();

private:
    void Descartar() noexcept;
    std::filesystem::path destino_;
    std::filesystem::path temporal_;
    int candado_ = -1;   // the descriptor that holds the temporary's lock
    bool sincronizado_ = false;
};

// Content that another library writes by name (a workbook, a PDF) held in memory until it is
// complete, so that the library never meets a full disk and nothing is beside the target before
// the content is ready. Guardar writes it into place through ArchivoTemporal, every write
// checked. Failures throw ErrorArchivo naming `destino`.
class ArchivoEnMemoria {
public:
    explicit ArchivoEnMemoria(std::filesystem::path destino);
    ArchivoEnMemoria(const ArchivoEnMemoria&) = delete;
    ArchivoEnMemoria& operator=(const ArchivoEnMemoria&) = delete;
    ~ArchivoEnMemoria();

    // The name under which a library opens it (and reopens it, emptied, for writing).
    std::filesystem::path Ruta() const;
    std::uint64_t Tamano() const;
    // The last `n` bytes (fewer when it is shorter).
    std::string Final(std::size_t n) const;
    // Writes the content whole as `destino` (created, or replaced when it exists).
    void Guardar() const;

private:
    std::filesystem::path destino_;
    int fd_ = -1;
};

// What the process's memory files held, for the figures of its memory: the largest one, and
// the bytes of every one so far (each counted when it goes).
struct UsoArchivosEnMemoria {
    std::uint64_t mayor = 0;
    std::uint64_t total = 0;
};
UsoArchivosEnMemoria UsoDeArchivosEnMemoria();

// Writes `bytes` as the whole content of `archivo` (created, or replaced when it exists).
// Every byte is written and flushed before the rename: a short write, a full disk or a size limit
// is a failure, never a short file. Throws ErrorArchivo naming the cause in Spanish.
void EscribirArchivo(const std::filesystem::path& archivo, std::string_view bytes);

// Reads the whole content of a file. Throws ErrorArchivo when it cannot be read.
std::string LeerArchivo(const std::filesystem::path& archivo);

} // namespace vorlan::files
