#pragma once
// The install folder tree below the program's root folder, the copy of the shipped files and
// the folder choice.
#include <filesystem>
#include <string>

class QWidget;

namespace vorlan::shell {

// Makes sure that root/Vorlan/VORLAN20 with "Database Files" and "Layout Files", and root/Temp,
// exist, and copies the shipped databases (program folder/"Database Files"/*.db) and grid
// layouts (program folder/"Layout Files") that are missing. An existing file is never
// overwritten. False when a folder cannot be made or no shipped database was found.
bool VerificarDirectorios(const std::filesystem::path& raiz, const std::filesystem::path& carpetaPrograma);

// Copies every file of `origen` whose name ends with `extension` (empty: every file) into
// `destino`, never overwriting an existing file and passing over a failed copy. When no file
// matches, shows "Ningún  " + etiqueta + " Archivo encontrado." and returns false.
bool BuscaArchivos(const std::filesystem::path& origen, const std::string& extension,
                   const std::filesystem::path& destino, const std::string& etiqueta);

// A folder path without a trailing separator (the root "/" stays as it is).
std::string NormalizeFolderPath(const std::string& ruta);
// True when a file or folder of that name exists; false for the empty text.
bool FolderExists(const std::string& ruta);
// The folder the user chooses, or the empty text.
std::string BrowseForFolder(const std::string& titulo, const std::string& inicio);
std::string BrowseFolderOfForm(const std::string& titulo, QWidget* duenno);

} // namespace vorlan::shell
