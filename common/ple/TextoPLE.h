#pragma once
// Electronic-book files and the result arrays that show them on screen.
//
// A file holds one record per line, no header: every field followed by "|", every line ended
// by CR LF, in Windows-1252 (a character without equivalent is written as "?" and counted). A
// "|" or a control character (CR, LF, TAB, NUL...) inside a value is written as a blank, so it
// never breaks a record; invalid UTF-8 is "?" and counted.
//
// An array holds one record per row: column 0 a label that never goes to the file, columns 1
// to N the record's fields, N being the book's number of fields; a window may hand in a wider
// array (its own columns after the fields) or a narrower one (missing cells are empty fields).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/escritura.h"
#include "grid/XArrayDB.h"
#include "ple/EstructurasPLE.h"

namespace vorlan::common::ple {

struct ResultadoEscritura {
    std::int64_t lineas = 0;           // records written
    std::int64_t sinEquivalente = 0;   // characters written as "?"
};

// A fingerprint of a file's bytes (64-bit FNV-1a), given piece by piece: each piece's
// fingerprint started from the one before it.
inline constexpr std::uint64_t kHuellaInicial = 14695981039346656037ULL;
std::uint64_t HuellaDeBytes(std::string_view bytes, std::uint64_t desde = kHuellaInicial);

// Copies the book file `origen` to `destino` (under a temporary name renamed into place) when its
// bytes have the fingerprint `huella`, a block at a time; false, and `destino` as it was, when they
// have another or `origen` cannot be read whole. Throws files::ErrorArchivo when `destino` cannot
// be written.
bool CopiarConHuella(const std::filesystem::path& origen, const std::filesystem::path& destino, std::uint64_t huella);

// A book file built in memory record by record and written whole. A large book may go to a
// temporary beside its file as it grows (VolcarA), a block at a time, so that its memory does not
// grow with its records; a failure before Escribir leaves no file and an older one as it was.
class EscritorPLE {
public:
    // Records of the book's fields, and `camposLibres` of the free fields the structure allows
    // after them (a count beyond them throws std::invalid_argument).
    explicit EscritorPLE(const LibroPLE& libro, int camposLibres = 0);
    // A file of the same record format without a published book layout (the declaration
    // programs' files): `campos` fields a record.
    explicit EscritorPLE(std::int32_t campos) : campos_(campos) {}
    // One record from a row laid out as an array row: column 0 the label, columns 1 to N the
    // fields (N the book's fields and the free ones asked for); missing columns are empty
    // fields, columns past N are left out.
    void Registro(const std::vector<std::string>& fila);
    // From now on the records go to a temporary beside `archivo` once they fill a block; Escribir
    // (of the same file) renames it into place. Throws files::ErrorArchivo.
    void VolcarA(std::filesystem::path archivo);
    // The records to the file, under a temporary name renamed into place. Throws files::ErrorArchivo.
    ResultadoEscritura Escribir(const std::filesystem::path& archivo);
    // The bytes of the records so far, and their fingerprint (HuellaDeBytes of all of them).
    std::uint64_t Bytes() const { return volcados_ + bytes_.size(); }
    std::uint64_t Huella() const;

private:
    void volcar();
    std::int32_t campos_;
    std::string bytes_;
    ResultadoEscritura r_;
    std::filesystem::path volcado_;
    std::unique_ptr<files::ArchivoTemporal> temporal_;
    std::uint64_t volcados_ = 0;   // bytes already in the temporary
    std::uint64_t huella_ = kHuellaInicial;   // of those bytes
};

// Writes the rows of the array as the book's records, exactly the book's fields each.
// Solo9: 0 every row; 1 only the rows whose state field holds "9" (the corrections); any other
// value no row (an empty file). The file is written whole under a temporary name and renamed
// into place, so a failure leaves an older file as it was. Throws files::ErrorArchivo.
ResultadoEscritura ImprimirDesdeArray(const std::filesystem::path& gPrint_File, const grid::XArrayDB& aResultado,
                                      const LibroPLE& libro, int Solo9 = 0);

// What a loaded row holds in column 0.
enum class EtiquetaFila { NumeroDeLinea, UltimoCampo };

// How large a book file a load takes: every row is as wide as the book, whatever its line holds.
struct LimitesCarga {
    std::uint64_t bytes = 64ULL << 20;
    std::int64_t lineas = 100'000;   // lines that hold something
};

// Reads a book file into aResultado: one row per line that holds something (an empty line is
// no row), column 0 the line's 1-based number in the file (or its last field), columns 1 to N
// the fields whole, also the last one of a line without its final "|". The new array is as wide
// as the one handed in, at least N + 1 columns. A line with more fields than the book has is
// refused with its line number (files::ErrorArchivo), and so are a file past the bounds (the
// message names the bound) and a file that cannot be read; aResultado is then unchanged. An
// empty name loads nothing. Returns the number of rows loaded.
std::int64_t LoadFileTxt(const std::filesystem::path& cFileName, grid::XArrayDB& aResultado, const LibroPLE& libro,
                         EtiquetaFila etiqueta = EtiquetaFila::NumeroDeLinea, const LimitesCarga& limites = {});

} // namespace vorlan::common::ple
