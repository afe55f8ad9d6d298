#pragma once
// Workbooks whose number cells hold exact decimals. libxlsxwriter writes a number with 16
// significant digits, so 9360.20 reaches the file as 9360.200000000001; a number written through
// LibroExacto holds the decimal it is given (9360.2), put into the sheet's rows as the library
// writes them, so the sheet is written and compressed once.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <xlsxwriter.h>

#include "db/currency.h"
#include "files/escritura.h"

namespace vorlan::report {

// What a libxlsxwriter error means, in Spanish; `sistema`, the errno of a failed file operation,
// adds its cause (for the errors of files and of the compressed workbook).
std::string TextoErrorLibro(lxw_error error, int sistema = 0);
// "B12" of a 0-based row and column.
std::string NombreCelda(lxw_row_t fila, lxw_col_t columna);

// The number cells of a sheet given their decimals in the row data the library writes: the
// bytes of the rows pass through in any pieces, and each noted cell, which the library writes as
// <c r="B12" s="3"><v>9360.200000000001</v></c>, leaves with <v>9360.2</v>. Every other cell
// passes as it came. What it does not understand it refuses (error() tells why, and nothing more
// is written): a noted cell of another shape (a text, a blank), cells out of the order of the
// rows and columns (one twice), a noted cell the rows never hold, rows cut inside a cell.
class DecimalesEnFilas {
public:
    // Cell `fila`, `columna` (0-based) holds the decimal.
    void Anotar(std::uint32_t fila, std::uint16_t columna, std::string decimal);
    // Another value written over the cell: it holds no noted decimal.
    void Olvidar(std::uint32_t fila, std::uint16_t columna);
    // The next bytes of the rows: what is complete is appended to `salida`. False once refused.
    bool Escribir(std::string_view bytes, std::string& salida);
    // The end of the rows: the rest appended to `salida`; false when refused or a noted cell is
    // still to come.
    bool Terminar(std::string& salida);
    const std::string& error() const { return error_; }

    // An amount's decimal: "9360.2", "-15", "0.125".
    static std::string Decimal(db::Currency importe);
    // The shortest decimal that reads back as the same double.
    static std::string Decimal(double valor);

private:
    bool Fallar(std::string por);
    bool Celda(std::string_view xml, std::string& salida);

    std::map<std::uint64_t, std::string> anotadas_;   // row << 16 | column -> decimal
    std::string pendiente_;                           // the start of a cell still to come
    std::uint64_t ultima_ = 0;
    bool hayUltima_ = false;
    std::string error_;
};

// A workbook of one sheet written through libxlsxwriter in its constant-memory mode: the rows
// are written in ascending order (a row once left takes no more cells; the library refuses
// them), and a number written with Numero holds its exact decimal. Closing it (or dropping it)
// frees the library's workbook.
class LibroExacto {
public:
    // `hoja`: the sheet's name, or nullptr for the library's. ok() tells whether it opened. The
    // workbook is assembled in memory and written as `archivo` by Cerrar once it was read back
    // whole, so nothing is beside `archivo` before its content is complete; the library's
    // temporary files (the rows, the parts of the workbook) go into the system's temporary
    // folder.
    LibroExacto(const std::filesystem::path& archivo, const char* hoja);
    ~LibroExacto();
    LibroExacto(const LibroExacto&) = delete;
    LibroExacto& operator=(const LibroExacto&) = delete;

    bool ok() const { return libro_ && hoja_; }
    lxw_workbook* libro() const { return libro_; }
    lxw_worksheet* hoja() const { return hoja_; }

    // A number cell holding `decimal`; `valor` is the same number as a double.
    lxw_error Numero(lxw_row_t fila, lxw_col_t columna, std::string decimal, double valor, lxw_format* formato);
    lxw_error Numero(lxw_row_t fila, lxw_col_t columna, db::Currency importe, lxw_format* formato) {
        return Numero(fila, columna, DecimalesEnFilas::Decimal(importe), importe.toDouble(), formato);
    }
    // Another value written over the cell through the library.
    void Olvidar(lxw_row_t fila, lxw_col_t columna) { decimales_.Olvidar(fila, columna); }

    // Writes and closes the workbook: empty text, or why it failed (an older file of the name is
    // then as it was).
    std::string Cerrar();
    // Closes the workbook writing nothing (what dropping it does).
    void Descartar();

    // The stream the library writes the rows into (used by the stream's own functions).
    struct Flujo;

private:
    std::string Comprobar(std::uint64_t largoFilas, unsigned long crcFilas, int sistema) const;
    // A temporary file in the library's folder that could not be written, and why.
    std::string TemporalFallido(int sistema) const;

    std::optional<files::ArchivoEnMemoria> memoria_;   // the workbook until it is written
    std::string carpeta_;   // where the library's temporary files go
    lxw_workbook* libro_ = nullptr;
    lxw_worksheet* hoja_ = nullptr;
    DecimalesEnFilas decimales_;
    std::unique_ptr<Flujo> flujo_;
    std::string error_;
};

} // namespace vorlan::report
