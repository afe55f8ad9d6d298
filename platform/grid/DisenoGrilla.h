#pragma once
// Grid layout files: one file holds several named layouts of one grid (the shipped "Default",
// the user's "Usuario", special layouts). A layout lists the grid's columns in display order.
//
// The file is UTF-8 text, one item a line; blank lines and lines starting with "#" are ignored:
//
//   layout Default
//   column Codigo | Código | 90 | # | | visible
//   column Nombre | Nombre | 260 | | | visible
//   end
//
// A column line holds, separated by "|": the data field (the array column's field name; may be
// empty), the caption, the width in pixels, the column mark (the edit mask: "#" number, "&" date,
// "N" not searchable, "NO" searchable only on its own, anything else text), the number format
// ("FormatText Event" routes the cell's text to the window's formatter, or a pattern) and
// "visible" or "hidden". Captions and fields never hold "|". Saving a layout under a name that
// exists replaces it; the other layouts of the file stay as they were.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlan::grid {

struct ColumnaDiseno {
    std::string DataField;
    std::string Caption;
    int Width = 100;
    std::string EditMask;
    std::string NumberFormat;
    bool Visible = true;
    friend bool operator==(const ColumnaDiseno&, const ColumnaDiseno&) = default;
};

struct Diseno {
    std::string Nombre;
    std::vector<ColumnaDiseno> Columnas;
    friend bool operator==(const Diseno&, const Diseno&) = default;
};

// Every layout of a file, in file order. Throws std::runtime_error when the file cannot be read
// or a line is malformed (the message names the file and the line).
std::vector<Diseno> LeerArchivoDiseno(const std::filesystem::path& archivo);
// The named layout of a file (names compared without regard to case). Throws
// std::runtime_error when the file or the layout is missing.
Diseno CargarDiseno(const std::filesystem::path& archivo, const std::string& nombre);
// Adds the layout to the file, replacing a layout of the same name; creates the file when it is
// missing. Written to a temporary file first, then renamed over the old one. Throws
// std::runtime_error when the file cannot be written.
void GuardarDiseno(const std::filesystem::path& archivo, const Diseno& diseno);
// The text of a set of layouts, as the file holds it.
std::string TextoDisenos(const std::vector<Diseno>& disenos);

} // namespace vorlan::grid
