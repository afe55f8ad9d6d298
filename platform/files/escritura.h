#pragma once
// The writer of whole files: the content goes to a temporary name in the target folder and is
// renamed to the file's name only when all of it is written. A failure leaves no temporary file
// and keeps an older file of that name as it was; nobody ever sees half a file under its name.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlan::files {

// The reason a file could not be written, in Spanish, naming the file.
class ErrorArchivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The Spanish reason of a system error number (errno) of a write: disk full, file too large, no
// permission, folder missing...
std::string CausaEnEspanol(int error);

// A temporary file in the folder of `destino`, for content that another library writes by name
// (a workbook, a PDF): made at construction, renamed over `destino` by Confirmar once every byte
// is on the disk, removed when the object goes without being confirmed. Every failure throws
// ErrorArchivo with its Spanish reason, and then `destino` is as it was.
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
    bool sincronizado_ = false;
};

// Writes `bytes` as the whole content of `archivo` (created, or replaced when it exists).
// Every byte is written and flushed before the rename: a short write, a full disk or a size limit
// is a failure, never a short file. Throws ErrorArchivo naming the cause in Spanish.
void EscribirArchivo(const std::filesystem::path& archivo, std::string_view bytes);

// Reads the whole content of a file. Throws ErrorArchivo when it cannot be read.
std::string LeerArchivo(const std::filesystem::path& archivo);

} // namespace vorlan::files
