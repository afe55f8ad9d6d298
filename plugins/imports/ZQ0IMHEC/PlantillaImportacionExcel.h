#pragma once
// The import layout file PlantillaImportacionExcel: a mapping kept as text (Windows-1252, lines
// ended by CR LF, every value followed by a TAB). One "A" line (title lines, voucher type), one
// "B" line (the sheet column of each field index 0..27), one "C" line (the word of each mapped
// field), then one "D" line per account row in Item order (Item, CtaDebe, ColDebe, CtaHaber,
// ColHaber, Nombre, Documento). The sample amounts are not kept: the loader reads them from the
// sheet shown.
#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZQ0IMHEC/Importacion.h"

namespace vorlan::plugins::imhec {

struct Plantilla {
    // On writing: the texts of txtLinea and txtTipo. On reading: set only when the file's value
    // reads as a number (a value that does not leaves its box as it is).
    std::optional<std::string> lineas;
    std::optional<std::string> tipo;
    std::array<std::string, 28> ColumnasAsignadas{};
    std::array<std::string, 28> CamposColocados{};
    std::vector<FilaCuenta> cuentas;   // Item, accounts, letters, Nombre and Documento
};

// A file that cannot be read as a layout; the text says why and where.
class ErrorPlantilla : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text (UTF-8, before encoding).
std::string TextoPlantilla(const Plantilla& p);
// Writes the file whole (temporary name, then renamed over the old one). Throws
// files::ErrorArchivo with the Spanish reason.
void GrabarPlantilla(const std::filesystem::path& archivo, const Plantilla& p);
// Reads a whole file; nothing is handed back unless every line reads. Lines of an unknown kind
// (a lower-case letter included) are passed over; an empty line, a line short of the values its
// kind needs, or an Item that is no whole number is an ErrorPlantilla naming the line. The
// account rows come back numbered 1..n in file order, so their Items never repeat. A file over
// 1 MB is refused unread.
Plantilla LeerPlantilla(const std::filesystem::path& archivo);
Plantilla LeerTextoPlantilla(const std::string& texto);

// The folder the layout dialogs open in: "Plantillas Excel" under the data folder.
std::filesystem::path CarpetaPlantillas(const std::filesystem::path& carpetaDatos);

} // namespace vorlan::plugins::imhec
