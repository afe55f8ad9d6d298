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

// Positions 0 to size() - 1 of which only those that were set are held: an unset one reads as an
// empty T. So a sheet holds only the rows that have cells, and a row only its cells, however far
// apart they stand. Read like a vector (size, [], iteration over every position).
template <class T> class Disperso {
public:
    using Entrada = std::pair<std::uint32_t, T>;

    std::size_t size() const { return tam_; }
    bool empty() const { return tam_ == 0; }
    const T& operator[](std::size_t i) const {
        const auto p = std::lower_bound(e_.begin(), e_.end(), i, [](const Entrada& a, std::size_t b) { return a.first < b; });
        return p != e_.end() && p->first == i ? p->second : vacio();
    }
    const T& at(std::size_t i) const {
        if (i >= tam_) throw std::out_of_range("Disperso::at");
        return (*this)[i];
    }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[tam_ - 1]; }
    // Only the positions held, in order (the readers also change them in place).
    const std::vector<Entrada>& entradas() const { return e_; }
    std::vector<Entrada>& entradas() { return e_; }

    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator() = default;
        const_iterator(const Disperso* d, std::size_t i, std::size_t k) : d_(d), i_(i), k_(k) {}
        reference operator*() const {
            return k_ < d_->e_.size() && d_->e_[k_].first == i_ ? d_->e_[k_].second : vacio();
        }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            if (k_ < d_->e_.size() && d_->e_[k_].first == i_) ++k_;
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            auto c = *this;
            ++*this;
            return c;
        }
        const_iterator& operator--() {
            --i_;
            if (k_ > 0 && d_->e_[k_ - 1].first >= i_) --k_;
            return *this;
        }
        const_iterator operator--(int) {
            auto c = *this;
            --*this;
            return c;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }

    private:
        const Disperso* d_ = nullptr;
        std::size_t i_ = 0, k_ = 0;
    };
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, tam_, e_.size()}; }
    std::reverse_iterator<const_iterator> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const_iterator> rend() const { return std::reverse_iterator(begin()); }

    // For the readers: the entry at position i, added when it is not the last one held. Entries
    // added out of order (or twice) are put in order by ordenar().
    T& en(std::uint32_t i) {
        if (!e_.empty() && e_.back().first == i) return e_.back().second;
        if (!e_.empty() && e_.back().first > i) desordenado_ = true;
        e_.emplace_back(i, T{});
        tam_ = std::max<std::size_t>(tam_, std::size_t{i} + 1);
        return e_.back().second;
    }
    // Puts the entries in order of position; of two entries at one position `unir(primera,
    // segunda)` keeps what they hold (the later one wins where both hold something).
    template <class Unir> void ordenar(Unir&& unir) {
        if (!desordenado_) return;
        std::stable_sort(e_.begin(), e_.end(), [](const Entrada& a, const Entrada& b) { return a.first < b.first; });
        std::vector<Entrada> r;
        r.reserve(e_.size());
        for (auto& x : e_) {
            if (!r.empty() && r.back().first == x.first) unir(r.back().second, std::move(x.second));
            else r.push_back(std::move(x));
        }
        e_ = std::move(r);
        desordenado_ = false;
    }
    void reducir() { e_.shrink_to_fit(); }
    std::size_t bytesEntradas() const { return e_.capacity() * sizeof(Entrada); }

private:
    static const T& vacio() {
        static const T v{};
        return v;
    }
    std::vector<Entrada> e_;
    std::size_t tam_ = 0;
    bool desordenado_ = false;
};

using Fila = Disperso<Celda>;

struct Hoja {
    std::string nombre;
    Disperso<Fila> filas;   // from row 1; a row up to its last cell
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
    std::uint64_t bytesParte = 256ULL << 20;          // of one part of a workbook
    std::uint64_t bytesTexto = 16ULL << 20;           // of a delimited text file (a field held takes
                                                      // some 80 bytes however short it is)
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
