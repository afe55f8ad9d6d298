#pragma once
// The row clipboard: the text that a copy puts on the system clipboard and the checks a paste
// makes before it believes it. The text has four TAB-separated fields: the source table, the
// work database path + "." + the main clipboard table, the source company database, and a
// path + "." + the detail clipboard table.
#include <filesystem>
#include <optional>
#include <string>

#include "session/Sesion.h"

namespace vorlan::app {

struct TextoPortapapeles {
    std::string tablaOrigen;                 // field 1
    std::filesystem::path baseTrabajo;      // field 2, before the last "."
    std::string tablaA;                      // field 2, after the last "."
    std::filesystem::path baseOrigen;       // field 3
    std::string tablaB;                      // field 4, after the last "."
    std::string codigoEmpresa;               // the company whose work database holds the tables
};

// The four fields of a text; nullopt when it is not four TAB-separated fields.
std::optional<TextoPortapapeles> PartirPortapapeles(const std::string& texto);
// The text of a copy made now in this session.
std::string ComponerPortapapeles(const shell::Sesion& s, const std::string& tablaOrigen, const std::string& tablaA,
                                 const std::string& tablaB);

// Checks a clipboard text against this installation: the work database is one of this
// installation's work databases of a company registered in the shared system database, the
// source database is that company's database of the same year, the clipboard tables are work
// table names ("Z" and up to five digits) and the source table is a known table kind. Returns
// an empty text when the text is sound, otherwise the message to show.
std::string ValidarPortapapeles(shell::Sesion& s, const TextoPortapapeles& t);

// The kind of a physical table name ("Pl" of "Pl2024", "Tr" of "Tr032024"); empty when the name
// is not a table kind of a company-year database.
std::string TipoDeTabla(const std::string& tabla);

// A work-table name: "Z" followed by one to five digits.
bool EsTablaTrabajo(const std::string& tabla);

} // namespace vorlan::app
