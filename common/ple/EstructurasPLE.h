#pragma once
// The record layouts of the electronic books, by book code ("080100" for 8.1, "140100" for
// 14.1): each field's number, format and length rule, and the book's state field (its last
// field, the one that marks a line as a correction with "9"). The table is derived from the tax
// authority's published structures by tools/data/make_ple_layouts.py and shipped with the
// program.
#include <cstdint>
#include <span>
#include <string_view>

namespace vorlan::common::ple {

enum class FormatoPLE : std::uint8_t { Numerico, Texto, Alfanumerico, Fecha };

struct CampoPLE {
    std::int16_t numero;
    FormatoPLE formato;
    std::int16_t fijo;       // exact length, 0 when the field has none
    std::int16_t minimo;     // least length, 0 when none
    std::int16_t maximo;     // greatest length, 0 when none
    std::int16_t enteros;    // a number's integer digits at most, 0 when not given
    std::int16_t decimales;  // a number's decimals at most (exactly, with decimalesExactos)
    bool decimalesExactos;
    bool obligatorio;
    // The checkable part of the field's published remarks, rules split by ";" ("t:2" a code of
    // annex 3 table 2, "rs:4=99" required when field 4 holds "99", ...; RevisarRegistro reads
    // them); empty or null when none.
    const char* reglas;
    // The field's published description (its first sentence), by which a refusal names it; null
    // for a layout that is not a published book's.
    const char* descripcion;
};

// The codes of one annex 3 table that the remarks name.
struct TablaCodigosPLE {
    int numero;
    std::span<const std::string_view> codigos;
};

struct LibroPLE {
    std::string_view codigo;
    std::span<const CampoPLE> campos;
    std::int16_t libreDesde;   // the free fields at the end of a record that the structure allows
    std::int16_t libreHasta;

    // The number of fields of a record, and the position of the state field (the last).
    int CantidadCampos() const { return static_cast<int>(campos.size()); }
    int CampoEstado() const { return static_cast<int>(campos.size()); }
};

// The codes of annex 3 table n; empty when the table is not published.
std::span<const std::string_view> TablaCodigos(int n);

// Whether a code (blanks around it ignored) is a country of annex 3 table 35.
bool EnTablaPaises(std::string_view codigo);

// Every book of the table, in code order.
std::span<const LibroPLE> LibrosPLE();
// The book of a six-digit code; nullptr when the table has none.
const LibroPLE* BuscarLibroPLE(std::string_view codigo);

} // namespace vorlan::common::ple
