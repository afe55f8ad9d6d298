#pragma once
// Reading the sheets of a workbook (.xlsx) or of a delimited text file (.csv). Cells come as
// values; a number keeps the decimal text it was written with, so that an amount parses
// exactly. Every read is bounded; a malformed or hostile file is an ErrorHoja naming the part.
// Files of the binary .xls format are not read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/currency.h"
#include "db/date.h"

namespace vorlan::sheet {

// A cell's text. A text that several cells cite (a workbook's shared string) is held once and
// shared by them; any other is the cell's own. Reads as a std::string.
class Texto {
public:
    Texto() = default;
    Texto(std::string propio) : propio_(std::move(propio)) {}
    Texto(const char* propio) : propio_(propio) {}
    static Texto Compartido(std::shared_ptr<const std::string> texto) {
        Texto t;
        t.compartido_ = std::move(texto);
        return t;
    }
    const std::string& str() const { return compartido_ ? *compartido_ : propio_; }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    const char* c_str() const { return str().c_str(); }
    // The heap bytes of the cell's own text; the shared text, when it has one (held once for
    // every cell that cites it).
    std::size_t bytesPropios() const;
    const std::string* compartido() const { return compartido_.get(); }

    friend bool operator==(const Texto& a, std::string_view b) { return a.str() == b; }
    friend std::string operator+(const Texto& a, std::string_view b) { return a.str() + std::string(b); }
    friend std::string operator+(std::string_view a, const Texto& b) { return std::string(a) + b.str(); }
    friend std::ostream& operator<<(std::ostream& o, const Texto& t) { return o << t.str(); }

private:
    std::string propio_;
    std::shared_ptr<const std::string> compartido_;
};

struct Celda {
    enum class Tipo { Vacia, Texto, Numero, Fecha, Booleano };
    Tipo tipo = Tipo::Vacia;
    // Text: the text. Number: its decimal text as written, exponents spelt out ("1180.5").
    // Date: the date's ISO text. Boolean: "1" or "0".
    sheet::Texto texto;
    db::Date fecha;         // a date cell's date (and time of day)
    bool vacia() const { return tipo == Tipo::Vacia; }
    // A number (or a text holding one) as an amount, parsed from its decimal text as
    // db::Currency::parse does; nullopt when it is none.
    std::optional<db::Currency> importe() const;
};

class Filas;

namespace detalle {

// A value read out of its sheet, for `it->member`.
template <class V>
struct Flecha {
    V v;
    const V* operator->() const { return &v; }
};

// The iterators over what a sheet holds in one of its lists (a row's cells, the sheet's rows): the
// entries [desde, hasta) of the list, each at a position (a cell's column, a row's number, from 0,
// rising). `Lista` gives an entry's position and its value read out (`Lista::posicion(f, k)`,
// `Lista::valor(f, k)`); a position that holds nothing reads as `Lista::Valor{}`.

// Every position from 0, an unset one read as the empty value.
template <class Lista>
class IteradorPosiciones {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = typename Lista::Valor;
    using difference_type = std::ptrdiff_t;
    using pointer = Flecha<value_type>;
    using reference = value_type;
    IteradorPosiciones() = default;
    // At position i, whose first entry at or after it is k.
    IteradorPosiciones(const Filas* f, std::uint32_t desde, std::uint32_t hasta, std::size_t i, std::uint32_t k)
        : f_(f), desde_(desde), hasta_(hasta), i_(i), k_(k) {}
    value_type operator*() const { return tiene() ? Lista::valor(*f_, k_) : value_type{}; }
    pointer operator->() const { return {**this}; }
    IteradorPosiciones& operator++() {
        if (tiene()) ++k_;
        ++i_;
        return *this;
    }
    IteradorPosiciones operator++(int) {
        auto c = *this;
        ++*this;
        return c;
    }
    IteradorPosiciones& operator--() {
        --i_;
        if (k_ > desde_ && Lista::posicion(*f_, k_ - 1) >= i_) --k_;
        return *this;
    }
    IteradorPosiciones operator--(int) {
        auto c = *this;
        --*this;
        return c;
    }
    friend bool operator==(const IteradorPosiciones& a, const IteradorPosiciones& b) { return a.i_ == b.i_; }

private:
    bool tiene() const { return k_ < hasta_ && Lista::posicion(*f_, k_) == i_; }
    const Filas* f_ = nullptr;   // the sheet and the list's entries (a copy of the view: an
    std::uint32_t desde_ = 0, hasta_ = 0;   // iterator outlives the row it came from)
    std::size_t i_ = 0;
    std::uint32_t k_ = 0;   // the first entry at or after position i_
};

// Only the entries held, in order: (position, value).
template <class Lista>
class IteradorEntradas {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::pair<std::uint32_t, typename Lista::Valor>;
    using difference_type = std::ptrdiff_t;
    using pointer = Flecha<value_type>;
    using reference = value_type;
    IteradorEntradas() = default;
    IteradorEntradas(const Filas* f, std::uint32_t k) : f_(f), k_(k) {}
    value_type operator*() const { return {Lista::posicion(*f_, k_), Lista::valor(*f_, k_)}; }
    pointer operator->() const { return {**this}; }
    IteradorEntradas& operator++() {
        ++k_;
        return *this;
    }
    IteradorEntradas operator++(int) {
        auto c = *this;
        ++k_;
        return c;
    }
    IteradorEntradas& operator--() {
        --k_;
        return *this;
    }
    IteradorEntradas operator--(int) {
        auto c = *this;
        --k_;
        return c;
    }
    friend bool operator==(const IteradorEntradas& a, const IteradorEntradas& b) { return a.k_ == b.k_; }

private:
    const Filas* f_ = nullptr;
    std::uint32_t k_ = 0;
};

// The entries [desde, hasta) held, as a range.
template <class Lista>
class Entradas {
public:
    using const_iterator = IteradorEntradas<Lista>;
    Entradas(const Filas* f, std::uint32_t desde, std::uint32_t hasta) : f_(f), desde_(desde), hasta_(hasta) {}
    const_iterator begin() const { return {f_, desde_}; }
    const_iterator end() const { return {f_, hasta_}; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator(begin()); }
    std::size_t size() const { return hasta_ - desde_; }
    bool empty() const { return hasta_ == desde_; }

private:
    const Filas* f_;
    std::uint32_t desde_, hasta_;
};

} // namespace detalle

// The cells of one row as its sheet holds them: positions 0 to size() - 1 (up to the row's last
// cell), of which only the cells that have something are held; an unset one reads as an empty
// Celda. A view into its sheet, read like a vector of cells (size, [], iteration over every
// position); each cell is read out as a value. Valid while its sheet lives.
class Fila {
public:
    Fila() = default;
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    Celda operator[](std::size_t i) const;
    Celda at(std::size_t i) const {
        if (i >= size()) throw std::out_of_range("Fila::at");
        return (*this)[i];
    }
    Celda front() const { return (*this)[0]; }
    Celda back() const { return (*this)[size() - 1]; }

    // The cells of the row's list: position a cell's column.
    struct Celdas {
        using Valor = Celda;
        static std::uint32_t posicion(const Filas& f, std::uint32_t k);
        static Celda valor(const Filas& f, std::uint32_t k);
    };
    // Every position; `it->texto`.
    using const_iterator = detalle::IteradorPosiciones<Celdas>;
    const_iterator begin() const { return {f_, desde_, hasta_, 0, desde_}; }
    const_iterator end() const { return {f_, desde_, hasta_, size(), hasta_}; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator(begin()); }

    // Only the cells held, in order of column: (column from 0, cell); `it->second`.
    using Entradas = detalle::Entradas<Celdas>;
    Entradas entradas() const { return {f_, desde_, hasta_}; }

private:
    friend class Filas;
    Fila(const Filas* f, std::uint32_t desde, std::uint32_t hasta) : f_(f), desde_(desde), hasta_(hasta) {}
    const Filas* f_ = nullptr;
    std::uint32_t desde_ = 0, hasta_ = 0;   // the row's cells held, [desde_, hasta_)
};

class ConstructorHoja;

// The rows of a sheet: positions 0 to size() - 1 (from row 1 up to the last row with a cell), of
// which only the rows with cells are held; an unset one reads as an empty Fila. Read like a
// vector of rows. The cells are held compactly: the texts of every cell one after another in one
// buffer, and for each cell held its column, its kind and where its text ends (eight bytes); a
// text that several cells cite (a workbook's shared string) is held once.
class Filas {
public:
    std::size_t size() const { return tam_; }
    bool empty() const { return tam_ == 0; }
    Fila operator[](std::size_t i) const;
    Fila at(std::size_t i) const {
        if (i >= tam_) throw std::out_of_range("Filas::at");
        return (*this)[i];
    }
    Fila front() const { return (*this)[0]; }
    Fila back() const { return (*this)[tam_ - 1]; }

    // The rows of the sheet's list: position a row's number.
    struct FilasHoja {
        using Valor = Fila;
        static std::uint32_t posicion(const Filas& f, std::uint32_t k) { return f.filas_[k].numero; }
        static Fila valor(const Filas& f, std::uint32_t k) { return f.fila(k); }
    };
    // Every position.
    using const_iterator = detalle::IteradorPosiciones<FilasHoja>;
    const_iterator begin() const { return {this, 0, guardadas(), 0, 0}; }
    const_iterator end() const { return {this, 0, guardadas(), tam_, guardadas()}; }

    // Only the rows held, in order: (row from 0, row).
    using Entradas = detalle::Entradas<FilasHoja>;
    Entradas entradas() const { return {this, 0, guardadas()}; }

    // The heap bytes the rows hold, the shared texts apart (they are counted once per workbook).
    std::uint64_t bytes() const;
    const std::vector<std::shared_ptr<const std::string>>& compartidos() const { return compartidos_; }

private:
    friend class Fila;
    friend struct Fila::Celdas;
    friend class ConstructorHoja;
    // A cell held: its column (from 0) in the low bits and its kind in the high ones; its text
    // ends at `fin` in the buffer and starts where the cell before it ends.
    struct CeldaGuardada {
        std::uint32_t columnaTipo;
        std::uint32_t fin;
    };
    struct FilaGuardada {
        std::uint32_t numero;   // from 0
        std::uint32_t desde;    // its first cell
    };
    static constexpr int kBitsColumna = 28;
    std::uint32_t guardadas() const { return static_cast<std::uint32_t>(filas_.size()); }
    std::uint32_t inicio(std::uint32_t k) const { return k == 0 ? 0 : celdas_[k - 1].fin; }
    std::uint32_t columna(std::uint32_t k) const { return celdas_[k].columnaTipo & ((1u << kBitsColumna) - 1); }
    Celda celda(std::uint32_t k) const;
    Fila fila(std::size_t k) const {
        const auto hasta = k + 1 < filas_.size() ? filas_[k + 1].desde : static_cast<std::uint32_t>(celdas_.size());
        return Fila(this, filas_[k].desde, hasta);
    }

    std::string texto_;
    std::vector<CeldaGuardada> celdas_;
    std::vector<FilaGuardada> filas_;
    std::vector<std::shared_ptr<const std::string>> compartidos_;   // the shared texts the sheet cites
    std::size_t tam_ = 0;
};

inline std::uint32_t Fila::Celdas::posicion(const Filas& f, std::uint32_t k) { return f.columna(k); }
inline Celda Fila::Celdas::valor(const Filas& f, std::uint32_t k) { return f.celda(k); }

struct Hoja {
    std::string nombre;
    Filas filas;   // from row 1; a row up to its last cell
    // The cell at row and column (1-based); an empty cell beyond what the row holds.
    Celda celda(int fila, int columna) const;
};

struct Libro {
    std::vector<Hoja> hojas;   // in the workbook's order
    const Hoja* hoja(std::string_view nombre) const;   // by name, letter case ignored
};

struct Limites {
    int filas = 1'048'576;
    int columnas = 16'384;
    std::size_t caracteres = 32'767;                  // of one cell
    std::uint64_t bytesParte = 256ULL << 20;          // of a part read whole (shared texts, styles, the workbook)
    std::uint64_t bytesHoja = 16ULL << 30;            // of a sheet's part, read as a stream
    std::uint64_t bytesTexto = 16ULL << 20;           // of a delimited text file
};

// The bytes the sheets hold in memory by the reader's own count: rows, cells and their texts, a
// shared text once. A read keeps this within a small multiple of the file's unpacked size.
std::uint64_t Memoria(const Libro& libro);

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

// Delimited text held in memory (what a spreadsheet puts on the clipboard: cells separated by
// tabs, rows by CR LF) as one sheet named `nombre`, read as LeerCsv reads a file with the
// given delimiter; a last line without its CR LF is kept. UTF-8, else Windows-1252.
Hoja LeerTexto(std::string_view texto, std::string nombre, const Limites& limites = {}, char separador = '\t');

// By the file's extension: ".xlsx" (and ".xlsm") or ".csv" / ".txt"; any other, ".xls"
// included, is an ErrorHoja.
Libro Leer(const std::filesystem::path& archivo, const Limites& limites = {});

// The column number of a column name ("A" 1, "AA" 27); 0 when it is not one.
int NumeroColumna(std::string_view nombre);

} // namespace vorlan::sheet
