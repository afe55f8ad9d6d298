#pragma once
// The databases of earlier program versions, as the conversions read them: a list of tables,
// and for each table its field names and its rows front to back. The program reads Jet files
// through the Jet reader; tests hand in their own sources.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/value.h"

namespace vorlan::conversion {

class TablaOrigen {
public:
    virtual ~TablaOrigen() = default;
    virtual const std::vector<std::string>& campos() const = 0;
    // Moves to the next row (the first on the first call); false at the end.
    virtual bool siguiente() = 0;
    // The values of the current row, one per field.
    virtual const std::vector<vorlan::db::Value>& fila() const = 0;
};

class BaseOrigen {
public:
    virtual ~BaseOrigen() = default;
    // Every table in the order in which the file lists them, the engine's own tables included.
    virtual std::vector<std::string> tablas() = 0;
    virtual bool tieneTabla(const std::string& nombre) = 0;   // without regard to case
    // Throws vorlan::db::DbError(jet::TableNotFound) for an unknown table.
    virtual std::unique_ptr<TablaOrigen> tabla(const std::string& nombre) = 0;
};

// Opens an earlier-version database. Throws vorlan::db::DbError: jet::FileNotFound, or
// jet::Unrecognized when the file is not a database of the earlier engine.
using AbridorOrigen = std::function<std::unique_ptr<BaseOrigen>(const std::filesystem::path&)>;

// The opener of Jet ".mdb" files (read only; a Jet database password is not needed to read).
std::unique_ptr<BaseOrigen> abrirBaseJet(const std::filesystem::path& archivo);

} // namespace vorlan::conversion
