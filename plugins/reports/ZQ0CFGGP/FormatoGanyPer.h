#pragma once
// The lines of one profit and loss format, edited in a work copy apart from any window: the
// code's rows of `Formatos` copied into a work table of the work database, lines added after the
// current one, removed or changed there, and on saving numbered 100, 200 ... and grouped under
// their total lines, then written back in place of the code's rows in one transaction (a failure
// leaves the code's previous lines). The template copy writes the work lines into the system
// database's `Formatos`, also in one transaction. The work table is dropped with the object.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlan::db {
class Database;
}

namespace vorlan::plugins {

class Archivodb;

namespace cfggp {

struct LineaFormato {
    std::int64_t id = 0;      // the work row
    std::int64_t orden = 0;
    std::string grupo, rubros, cuenta, signo;
    bool EsTotal() const;     // no account: a total (caption) line
};

// The `Orden` of a line added after line `actual` of `ordenes` (ascending): 100 after the last
// one (or 100 in an empty format), else the mean of the two, halves to the even number. nullopt
// when the two leave no whole number between them.
std::optional<std::int64_t> OrdenEntre(const std::vector<std::int64_t>& ordenes, int actual);

// The numbering and groups of a save, for lines in order: each line's new Orden (100, 200 ...)
// and caption. A run of lines ends with the first total line after its start and takes the
// text of the first total line at or after its start; where none follows, the previous run's.
struct Numeracion {
    std::int64_t orden;
    std::string grupo;
};
std::vector<Numeracion> NumerarLineas(const std::vector<LineaFormato>& lineas);

class FormatoGanyPer {
public:
    FormatoGanyPer(db::Database& sistema, db::Database& empresa, db::Database& trabajo, std::string codigo, int longCta,
                   Archivodb& gestor);
    ~FormatoGanyPer();
    FormatoGanyPer(const FormatoGanyPer&) = delete;
    FormatoGanyPer& operator=(const FormatoGanyPer&) = delete;

    // Copies the code's lines, in Orden order, into the work table.
    void Cargar();
    std::vector<LineaFormato> Lineas();
    const std::string& Tabla() const { return tabla_; }
    const std::string& Codigo() const { return codigo_; }

    // Line commands; `actual` is the index of the current line (-1 when the format is empty).
    // Each answers the index of the new line.
    int AgregarRubro(int actual, const std::string& texto = {});
    int AgregarCuenta(int actual, const std::string& cuenta, const std::string& nombre);
    void Eliminar(int indice);
    // Replaces the account of an account line; a total line is left as it is (false).
    bool CambiarCuenta(int indice, const std::string& cuenta);
    void CambiarRubro(int indice, const std::string& texto);
    void CambiarSigno(int indice, const std::string& signo);

    // Writes the lines back in place of the code's rows of the company-year database; blank
    // lines (no account, no text, no group) are left out.
    void Grabar();
    // Writes the work lines, as they are, in place of the code's rows of the system database.
    void Plantilla();

private:
    int Agregar(int actual, const std::string& rubros, const std::string& cuenta);
    void Renumerar();
    std::int64_t Id(int indice);
    // Copies the rows of the work table into `destino`'s Formatos, the columns both share but
    // the counter, with Orden, Grupo and Monto1 as `numeracion` gives them when not empty.
    void CopiarLineas(db::Database& destino, const std::vector<LineaFormato>& lineas,
                      const std::vector<Numeracion>& numeracion);

    db::Database& sistema_;
    db::Database& empresa_;
    db::Database& trabajo_;
    std::string codigo_;
    std::string tabla_;
};

} // namespace cfggp
} // namespace vorlan::plugins
