#pragma once
// Zip archives over libzip. The writer adds files as flat members (their own base name, no
// folders) and swaps the archive into place only after its checksums were read back. The
// extractor writes members by their base name into one folder and refuses what could write
// elsewhere or without bound.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;        // libzip's archive
struct zip_file;   // one of its members opened for reading

namespace vorlan::zip {

// The Spanish text of a libzip error: its code (ZIP_ER_...) and, for the codes that carry one,
// the system error number (errno) or zlib code beside it. Every message of this layer that
// names a library or system failure uses it.
std::string TextoErrorZip(int codigo, int sistema = 0);
// The Spanish text of a system error number (errno) met reading or writing a file.
std::string TextoErrorSistema(int numero);

enum class Modo {
    Nuevo,     // the archive holds the files given and nothing else
    Agregar,   // an existing archive keeps its members; a member of the same name is replaced
};

// Writes `archivo` holding each file of `archivos` under its base name, deflated at `nivel`
// (0-9). The archive is written under a temporary name in its folder, reopened and every
// member's checksum read back, then renamed into place; on any failure the former archive is
// untouched and no temporary file stays. Returns the error's text, empty on success.
std::string Escribir(const std::filesystem::path& archivo, const std::vector<std::filesystem::path>& archivos,
                     int nivel, Modo modo = Modo::Nuevo);

// The defaults fit the backups of company databases (a year's database, or every company's
// in one archive); a caller that expects more passes larger bounds.
struct Limites {
    std::uint64_t miembros = 10'000;                        // members in the archive
    std::uint64_t tamanoMiembro = 4ULL << 30;               // bytes of one member, inflated
    std::uint64_t tamanoTotal = 8ULL << 30;                 // bytes of every member extracted
    double razon = 1000;                                    // inflated to compressed size
    std::uint64_t razonDesde = 1ULL << 20;                  // members smaller than this pass any ratio
};

struct Rechazo {
    std::string nombre;   // the member's name as stored
    std::string motivo;
};

struct ResultadoExtraccion {
    std::vector<std::string> escritos;    // base names written into the folder, in archive order
    std::vector<Rechazo> rechazados;
    std::string error;                    // the archive as a whole could not be read or is past a bound
    bool ok() const { return error.empty() && rechazados.empty(); }
};

// Extracts the members whose base name matches `patron` ("*.*" or "*" for all; "*" and "?"
// wildcards, letter case ignored) into the existing folder `carpeta`, each under its own
// base name: stored folders are dropped. Refused, by name: a name that is absolute or holds
// "..", a drive letter or a backslash; a link or another non-regular member; an encrypted
// member; a second member of the same base name; a member whose declared or inflated size or
// whose ratio passes the bounds, or whose checksum fails. An archive past the member count or
// the total declared size is refused whole and nothing is written. Every member is written
// under a temporary name and renamed when complete, so a refused member leaves no file.
ResultadoExtraccion Extraer(const std::filesystem::path& archivo, const std::filesystem::path& carpeta,
                            std::string_view patron = "*.*", const Limites& limites = {});

// An archive opened for reading members into memory (the parts of a workbook).
class Lectura {
public:
    // Opens the archive; on failure ok() is false and error() says why.
    explicit Lectura(const std::filesystem::path& archivo);
    ~Lectura();
    Lectura(const Lectura&) = delete;
    Lectura& operator=(const Lectura&) = delete;

    bool ok() const { return z_ != nullptr; }
    const std::string& error() const { return error_; }
    std::vector<std::string> Nombres() const;
    bool Existe(std::string_view nombre) const;
    // The member's bytes. Returns false, with error(), when it is missing, larger than
    // `maximo` bytes (declared or inflated), encrypted, or fails its checksum.
    bool Leer(std::string_view nombre, std::uint64_t maximo, std::string& datos);
    // The same a piece at a time, each handed to `sumidero` (which returns false to stop, an
    // error); nothing of a member is held whole.
    bool Recorrer(std::string_view nombre, std::uint64_t maximo, const std::function<bool(std::string_view)>& sumidero);

    // A member read a piece at a time, as its reader asks: nothing of it is held whole.
    class Flujo {
    public:
        Flujo(const Flujo&) = delete;
        Flujo& operator=(const Flujo&) = delete;
        ~Flujo();
        // Up to `n` next bytes into `b`: how many, 0 at the member's end, -1 on an error (its
        // text in error(): past `maximo`, a failed checksum, a damaged archive).
        std::int64_t Leer(char* b, std::size_t n);
        const std::string& error() const { return error_; }

    private:
        friend class Lectura;
        Flujo(struct zip_file* f, std::string nombre, std::uint64_t maximo);
        struct zip_file* f_;
        std::string nombre_, error_;
        std::uint64_t maximo_, leidos_ = 0;
    };
    // Opens the member `nombre` for reading as a stream; nullptr, with error(), when it is
    // missing or declares more than `maximo` bytes.
    std::unique_ptr<Flujo> Abrir(std::string_view nombre, std::uint64_t maximo);

private:
    ::zip* z_ = nullptr;
    std::string error_;
};

// True when `nombre` matches the wildcard pattern, letter case ignored.
bool Coincide(std::string_view nombre, std::string_view patron);

} // namespace vorlan::zip
