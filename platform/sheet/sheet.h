#pragma once
// Reading the sheets of a workbook (.xlsx) or of a delimited text file (.csv). Cells come as
// values; a number keeps the decimal text it was written with, so that an amount parses
// exactly. Every read is bounded; a malformed or hostile file is an ErrorHoja naming the part.
// Files of the binary .xls format are not read.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/date.h"

namespace vorlan::sheet {

struct Celda {
    enum class Tipo { Vacia, Texto, Numero, Fecha, Booleano };
    Tipo tipo = Tipo::Vacia;
    // Text: the text. Number: its decimal text as written, exponents spelt out ("1180.5").
    // Date: the date's ISO text. Boolean: "1" or "0".
    std::string texto;
    db::Date fecha;         // a date cell's date (and time of day)
    bool vacia() const { return tipo == Tipo::Vacia; }
    // A number (or a text holding one) as an amount, parsed from its decimal text as
    // db::Currency::parse does; nullopt when it is none.
    std::optional<db::Currency> importe() const;
};

struct Hoja {
    std::string nombre;
    std::vector<std::vector<Celda>> filas;   // from row 1; a row holds up to its last cell
    // The cell at row and column (1-based); an empty cell beyond what the row holds.
    const Celda& celda(int fila, int columna) const;
};

struct Libro {
    std::vector<Hoja> hojas;   // in the workbook's order
    const Hoja* hoja(std::string_view nombre) const;   // by name, letter case ignored
};

struct Limites {
    int filas = 1'048'576;
    int columnas = 16'384;
    std::size_t caracteres = 32'767;                  // of one cell
    std::uint64_t bytesParte = 256ULL << 20;          // of one part of a workbook, or of a text file
};

class ErrorHoja : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A workbook: every sheet with its cells. Shared and inline strings, numbers, booleans, the
// cached values of formulas, dates by the cell's number format in the 1900 and 1904 systems.
Libro LeerXlsx(const std::filesystem::path& archivo, const Limites& limites = {});

// A delimited text file as one sheet named after the file: quoted fields with doubled quotes,
// lines ending in CR LF or LF, the delimiter (comma, semicolon or tab) that the first line
// uses most; UTF-8 with or without its mark, else Windows-1252. Every cell is text or empty.
Hoja LeerCsv(const std::filesystem::path& archivo, const Limites& limites = {});

// By the file's extension: ".xlsx" (and ".xlsm") or ".csv" / ".txt"; any other, ".xls"
// included, is an ErrorHoja.
Libro Leer(const std::filesystem::path& archivo, const Limites& limites = {});

// The column number of a column name ("A" 1, "AA" 27); 0 when it is not one.
int NumeroColumna(std::string_view nombre);

} // namespace vorlan::sheet
