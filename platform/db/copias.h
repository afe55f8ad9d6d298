#pragma once
// Copies of a connection's tables into its temporary schema, for a build that reads the company
// file first and then works on what it copied: the copies (and the temporary tables the build
// adds beside them) are noted, and go with the object or at Quitar. SQLite refuses to drop a
// table while another statement of the connection is reading, so a set of copies is refused
// when such a statement is open: no copy can outlive its build unseen.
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

// Whether a statement of the connection is reading: stepped and not yet reset or finished.
bool HaySentenciaLeyendo(Database& base);

} // namespace vorlan::db
