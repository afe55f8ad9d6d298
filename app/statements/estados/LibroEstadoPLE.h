#pragma once
// The data side of the "&PLE" tab of the statement designs, without a window: the statement
// chosen computed by the statement generator into the window's work table, its book lines
// (`aLibro`, one per line with an item), the book file written under the tax authority's name and
// a book file loaded back.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "grid/XArrayDB.h"

namespace vorlan::shell { struct Sesion; }
namespace vorlan::common {
class FormatoAvance;
class RegistroPlugins;
} // namespace vorlan::common
namespace vorlan::common::ple { struct LibroPLE; }
namespace vorlan::plugins { class GenerarEstadosFinancieros; }

namespace vorlan::statements {

class LibroEstadoPLE {
public:
    // `tabla`: the window's statement work table (the structure of xCtbMEstFin). The generator is
    // created by name; throws std::runtime_error when the program has none.
    LibroEstadoPLE(shell::Sesion& s, std::string tabla, common::RegistroPlugins& registro,
                   common::FormatoAvance* formato);
    ~LibroEstadoPLE();

    // The message of a statement without a book of its own.
    static constexpr const char* kSinLibro = "El estado financiero no tiene libro electrónico.";

    // The four-digit book of the statement loaded last ("0301" the balance sheet ...); empty
    // before any and for a statement without a book.
    const std::string& sLibro() const { return sLibro_; }
    // Its six-digit code; empty without a book.
    std::string CodigoLibro() const { return sLibro_.empty() ? std::string() : sLibro_ + "00"; }
    bool Patrimonio() const { return patrimonio_; }

    // Computes the statement `estado` ("BG", "FD", "CP" ...) and makes the lines anew (empty when
    // it has no rows). Throws on failure, the lines as they were. Answers the rows computed.
    std::int64_t Cargar(const std::string& estado);
    std::shared_ptr<grid::XArrayDB> aLibro = std::make_shared<grid::XArrayDB>();

    // The file name of the book with `lineas` lines. Throws std::invalid_argument without a book.
    std::string NombreArchivo(std::int64_t lineas) const;
    struct Archivo {
        std::filesystem::path ruta;
        std::int64_t lineas = 0;
        std::int64_t sinEquivalente = 0;
    };
    // Writes the lines into `carpeta` (solo9 1: the corrections only). Throws, nothing written;
    // without a book with kSinLibro.
    Archivo Generar(const std::filesystem::path& carpeta, int solo9);
    // A book file in place of the lines; throws (a line with more fields than the book is refused
    // with its number; without a book kSinLibro), the lines as they were. Answers the lines read.
    std::int64_t CargarArchivo(const std::filesystem::path& archivo);

private:
    // The layout of the statement's book; throws kSinLibro without one.
    const common::ple::LibroPLE& LibroDelEstado() const;

    shell::Sesion& s_;
    std::string tabla_;
    std::unique_ptr<plugins::GenerarEstadosFinancieros> g_;
    std::string sLibro_;
    bool patrimonio_ = false;
};

} // namespace vorlan::statements
