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

    // A cell read out, for `it->texto`.
    struct Flecha {
        Celda c;
        const Celda* operator->() const { return &c; }
    };
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Celda;
        using difference_type = std::ptrdiff_t;
        using pointer = Flecha;
        using reference = Celda;
        const_iterator() = default;
        const_iterator(const Fila& f, std::size_t i, std::uint32_t k) : f_(f.f_), desde_(f.desde_), hasta_(f.hasta_), i_(i), k_(k) {}
        Celda operator*() const;
        Flecha operator->() const { return {**this}; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            auto c = *this;
            ++*this;
            return c;
        }
        const_iterator& operator--();
        const_iterator operator--(int) {
            auto c = *this;
            --*this;
            return c;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

    private:
        const Filas* f_ = nullptr;   // the row's sheet and its cells (a copy of the view: an
        std::uint32_t desde_ = 0, hasta_ = 0;   // iterator outlives the row it came from)
        std::size_t i_ = 0;
        std::uint32_t k_ = 0;   // the first cell held at or after position i_
    };
    const_iterator begin() const { return {*this, 0, desde_}; }
    const_iterator end() const { return {*this, size(), hasta_}; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator(begin()); }

    // Only the cells held, in order of column: (column from 0, cell).
    class Entradas {
    public:
        class const_iterator {
        public:
            using iterator_category = std::bidirectional_iterator_tag;
            using value_type = std::pair<std::uint32_t, Celda>;
            using difference_type = std::ptrdiff_t;
            // A cell read out, for `it->second`.
            struct Flecha {
                value_type v;
                const value_type* operator->() const { return &v; }
            };
            using pointer = Flecha;
            using reference = value_type;
            const_iterator() = default;
            const_iterator(const Filas* f, std::uint32_t k) : f_(f), k_(k) {}
            value_type operator*() const;
            Flecha operator->() const { return {**this}; }
            const_iterator& operator++() {
                ++k_;
                return *this;
            }
            const_iterator operator++(int) {
                auto c = *this;
                ++k_;
                return c;
            }
            const_iterator& operator--() {
                --k_;
                return *this;
            }
            const_iterator operator--(int) {
                auto c = *this;
                --k_;
                return c;
            }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.k_ == b.k_; }

        private:
            const Filas* f_ = nullptr;
            std::uint32_t k_ = 0;
        };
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

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Fila;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Fila;
        const_iterator() = default;
        const_iterator(const Filas* f, std::size_t i, std::size_t k) : f_(f), i_(i), k_(k) {}
        Fila operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int) {
            auto c = *this;
            ++*this;
            return c;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

    private:
        const Filas* f_ = nullptr;
        std::size_t i_ = 0, k_ = 0;   // position, and the first row held at or after it
    };
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, tam_, filas_.size()}; }

    // Only the rows held, in order: (row from 0, row).
    class Entradas {
    public:
        class const_iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::pair<std::uint32_t, Fila>;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = value_type;
            const_iterator() = default;
            const_iterator(const Filas* f, std::size_t k) : f_(f), k_(k) {}
            value_type operator*() const { return {f_->filas_[k_].numero, f_->fila(k_)}; }
            const_iterator& operator++() {
                ++k_;
                return *this;
            }
            const_iterator operator++(int) {
                auto c = *this;
                ++k_;
                return c;
            }
            friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.k_ == b.k_; }

        private:
            const Filas* f_ = nullptr;
            std::size_t k_ = 0;
        };
        explicit Entradas(const Filas* f) : f_(f) {}
        const_iterator begin() const { return {f_, 0}; }
        const_iterator end() const { return {f_, f_->filas_.size()}; }
        std::size_t size() const { return f_->filas_.size(); }
        bool empty() const { return f_->filas_.empty(); }

    private:
        const Filas* f_;
    };
    Entradas entradas() const { return Entradas(this); }

    // The heap bytes the rows hold, the shared texts apart (they are counted once per workbook).
    std::uint64_t bytes() const;
    const std::vector<std::shared_ptr<const std::string>>& compartidos() const { return compartidos_; }

private:
    friend class Fila;
    friend class Fila::const_iterator;
    friend class Fila::Entradas::const_iterator;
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

inline Fila::Entradas::const_iterator::value_type Fila::Entradas::const_iterator::operator*() const {
    return {f_->columna(k_), f_->celda(k_)};
}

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
    std::uint64_t bytesParte = 256ULL << 20;          // of one part of a workbook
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
