#pragma once
// The build of the inventory-book formats 3.8 and 3.9: the work database attached to the
// company-year connection for the length of one build, so that the company tables are read and
// the work tables written by the same statements, in one transaction of that connection. The
// work database is attached (by its bound path) rather than the company file: the work file has
// no password, and the plug-ins hold none.
#include <string>
#include <vector>

#include "ContextoLibro.h"
#include "db/adjunta.h"
#include "db/database.h"

namespace vorlan::plugins::libros {

class ObraInventario {
public:
    // Attaches the session's work database to the company-year connection. Throws when either
    // database is missing or the attach fails.
    explicit ObraInventario(const ContextoLibro& c);

    db::Database& empresa() { return empresa_; }
    // The build's transaction. A build writes the work database alone, so its transaction takes
    // no write lock of the company file (a colleague's open write transaction does not stop it);
    // the company tables it reads are read in one read state of the file, which ends with it.
    db::Transaction Escritura();
    // The name the work database is attached under (the schema of its tables).
    static const char* Esquema();
    // A company table, checked as a table name and quoted: "main"."Pl2024".
    std::string Empresa(const std::string& tabla) const;
    // A work table, checked and quoted: "trabajo_libro"."Z12".
    std::string Trabajo(const std::string& tabla) const;

    // Drops the work table when it exists and makes it anew without indexes: from the model
    // `modelo` of the system database (account fields sized to the account length), or from the
    // definition given.
    void Crear(const std::string& modelo, const std::string& tabla);
    void Crear(db::TableDef def);
    // Copies every row of the company table into the work table, the columns they share (no
    // counter); with `condicion`, only the rows that meet it (an SQL condition over the company
    // table's columns, its values bound from `valores`). Answers the rows copied.
    std::int64_t Copiar(const std::string& tablaEmpresa, const std::string& tablaTrabajo, const std::string& condicion = {},
                        const std::vector<db::Value>& valores = {});
    // The rows of a work table.
    std::int64_t Filas(const std::string& tabla);

private:
    const ContextoLibro& c_;
    db::Database& empresa_;
    db::Adjunta adjunta_;
};

} // namespace vorlan::plugins::libros
