#pragma once
// Copies of a connection's tables into its temporary schema, for a build that reads the company
// file first and then works on what it copied: the copies (and the temporary tables the build
// adds beside them) are noted, and go with the object or at Quitar. SQLite refuses to drop a
// table while another statement of the connection is reading, so a set of copies is refused
// when such a statement is open: no copy can outlive its build unseen.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"

namespace vorlan::db {

class CopiasTemporales {
public:
    // Throws DbError (jet::General) when a statement of `base` is reading (has stepped and not
    // been reset): the copies could not be dropped while it reads.
    explicit CopiasTemporales(Database& base);
    // Drops what is left; a failure is not reported here (Quitar reports it).
    ~CopiasTemporales();
    CopiasTemporales(const CopiasTemporales&) = delete;
    CopiasTemporales& operator=(const CopiasTemporales&) = delete;

    // temp.`def.name` made as `def` declares it (its indexes aside: Indexar), holding the rows of
    // main.`origen` that `condicion` keeps (a condition over its columns, or empty for all), in
    // their order, with their row keys when `conClaves` (a counter column keeps its own).
    void Copiar(const TableDef& def, const std::string& origen, const std::string& condicion = {}, bool conClaves = true);
    // temp.`destino` made as "CREATE TABLE ... AS SELECT `columnas` FROM main.`origen`", the rows in
    // their order: the columns take the affinity of their values, the rows new keys 1, 2, ...
    void CopiarComo(const std::string& destino, const std::string& columnas, const std::string& origen);
    // A temporary table the caller makes itself, dropped with the copies (made or not).
    void Anotar(const std::string& tabla);
    // Whether `tabla` is one of the copies or noted tables (case aside).
    bool Tiene(std::string_view tabla) const;
    // Builds `indice` on the copy `tabla`.
    void Indexar(const std::string& tabla, const IndexDef& indice);
    // Drops every copy and noted table. Throws DbError when one cannot be dropped (those left
    // are tried again by the destructor).
    void Quitar();

private:
    void anotar(const std::string& tabla);
    Database& base_;
    std::vector<std::string> tablas_;
};

// The rows of one run of a statement read into memory, then walked as the statement's own rows
// are: for a build that reads what it needs in one short read state of the file and then works on
// its own data. Each value answers as the statement answered it (columnView, column typed by the
// column's declared type, columnCurrency); the rows keep their order and their values' storage
// types, packed (a small integer in the bytes it needs), without a value object per cell. A build
// may also keep the rows it makes itself this way (agregar), to bind them later.
class FilasLeidas {
public:
    FilasLeidas() = default;
    // Steps `q` (bound, not yet stepped) to its end, keeping every row; the statement is reset.
    explicit FilasLeidas(Statement& q);
    // No rows yet, of the columns `columnas` (no declared type; texts compared by the JET
    // collation), for the rows a build makes itself (agregar).
    explicit FilasLeidas(const std::vector<std::string>& columnas);
    // Adds a row of a value for each column, kept as Statement::bind hands each to the engine
    // (an amount or a truth value as its integer, a date as its text), so that column() and a
    // statement bound with what it answers give back what binding `fila` would. Refused
    // (std::logic_error) once rows are gone.
    void agregar(const std::vector<Value>& fila);

    std::size_t size() const { return filas_.size(); }
    // Back before the first row; refused (std::logic_error) once rows are gone (soltarAlPasar).
    void reset();
    // The walk from here on is the last: the memory of the rows it leaves goes as it moves on
    // (a block of rows once all of them are left), so that what the walk makes of them can take
    // its place.
    void soltarAlPasar();
    // Puts the rows in the order "ORDER BY" of the columns `columnas` gives them (each ascending,
    // its values compared as the engine compares them: NULL first, numbers by value, texts by the
    // collation of the table column it reads, blobs by their bytes); rows alike keep their order.
    // A collation other than BINARY and JET is refused (std::logic_error). Then back before the
    // first row.
    void ordenar(std::initializer_list<int> columnas);
    // The place (0 the first) of each row in that order, the rows left as they are.
    std::vector<std::size_t> puestos(std::initializer_list<int> columnas) const;
    // Whether the current row's value of column i is a text equal to `texto` as "= ?" compares
    // them in the engine (the column's collation).
    bool igual(int i, std::string_view texto) const;
    // Advances to the next row; false at the end.
    bool step();

    int columnCount() const { return static_cast<int>(columnas_.size()); }
    const std::string& columnName(int i) const { return columnas_[static_cast<std::size_t>(i)].nombre; }
    const std::string& columnDeclType(int i) const { return columnas_[static_cast<std::size_t>(i)].tipo; }
    // As Statement::columnView: the value's text (empty for NULL), valid until the next step.
    std::string_view columnView(int i) const;
    // As Statement::column: typed by the declared type.
    Value column(int i) const;
    // As Statement::columnCurrency: NULL is 0, any other value than an integer throws DbError.
    Currency columnCurrency(int i) const;

private:
    struct Columna {
        std::string nombre, tipo;
        Statement::DeclaredKind clase = Statement::OtherKind;   // how column() types it
        bool jet = false;   // a text compares by the JET collation (otherwise by its bytes)
        bool otraColacion = false;
    };
    // Where the current row keeps column i: its storage type and its bytes.
    struct Celda {
        std::uint8_t tipo;
        const char* datos;
    };
    Celda celda(int i) const;
    // A value as the engine holds it, about to be kept: its storage type (SQLITE_INTEGER ...) and
    // its number or bytes; with `conEntero` also the integer the engine reads it as (a BOOLEAN
    // column's value not stored as an integer).
    struct Leido {
        int tipo = 0;
        std::int64_t entero = 0;
        double real = 0;
        const char* texto = nullptr;
        std::size_t bytes = 0;
        bool conEntero = false;
    };
    static std::size_t tamCelda(const Leido& l);
    static char* escribirCelda(char* p, const Leido& l);
    // Keeps the row of the values `leidos_` hold, `tam` bytes.
    void guardar(std::size_t tam);
    // The rows' order "ORDER BY" `columnas` (stable), as the rows' indexes.
    std::vector<std::uint32_t> orden(std::initializer_list<int> columnas) const;
    // The start of each column of the row at `p`.
    static void ubicar(const char* p, std::vector<const char*>& celdas);
    // How two values compare in an ORDER BY of column i (negative, zero, positive).
    int comparar(int i, const char* a, const char* b) const;
    char* reservar(std::size_t n);
    std::vector<Columna> columnas_;
    std::vector<std::unique_ptr<char[]>> bloques_;
    std::size_t libre_ = 0, tamBloque_ = 0;
    // The block of each row, and for the last walk the rows of each block it has not left yet.
    std::vector<std::uint32_t> bloqueDeFila_, quedanEnBloque_;
    bool soltar_ = false, soltadas_ = false;
    std::vector<const char*> filas_;
    std::ptrdiff_t actual_ = -1;
    // The start of each column of the current row.
    std::vector<const char*> celdas_;
    // The text of a number of the current row, made when asked.
    mutable std::vector<std::string> textos_;
    // The values of the row being kept, and the texts of its dates.
    std::vector<Leido> leidos_;
    std::vector<std::string> fechas_;
};

// Whether a statement of the connection is reading: stepped and not yet reset or finished.
bool HaySentenciaLeyendo(Database& base);

} // namespace vorlan::db
