#pragma once
// The desktop's trash (the freedesktop.org trash layout): files sent there can be restored
// by the desktop's file manager, or by RestaurarDePapelera. A file on the home volume goes to
// $XDG_DATA_HOME/Trash (~/.local/share/Trash by default); a file on another volume goes to the
// volume's own "$topdir/.Trash-$uid", so that nothing is copied across volumes.
#include <filesystem>
#include <string>
#include <vector>

namespace vorlan::app::empresas {

// One file in the trash: where it is now, its information file and where it came from.
struct ElementoPapelera {
    std::filesystem::path enPapelera;   // .../Trash/files/<name>
    std::filesystem::path info;         // .../Trash/info/<name>.trashinfo
    std::filesystem::path original;     // absolute path before the move
};

struct ResultadoPapelera {
    std::vector<ElementoPapelera> movidos;
    std::vector<std::string> fallidos;   // "file: reason" of each file that stayed in place
};

// The trash folder (holding "files" and "info") that a file goes to.
std::filesystem::path CarpetaPapelera(const std::filesystem::path& archivo);

// Moves each file to the trash. A file that cannot be moved stays where it is and is listed in
// fallidos; the others are moved all the same.
ResultadoPapelera MoverAPapelera(const std::vector<std::filesystem::path>& archivos);

// Puts a trashed file back where it came from and removes its information file. Throws
// std::runtime_error when the original place is taken or the move fails.
void RestaurarDePapelera(const ElementoPapelera& elemento);

// Reads the original path of an information file; empty when the file is not one.
std::filesystem::path RutaOriginal(const std::filesystem::path& info);

} // namespace vorlan::app::empresas
