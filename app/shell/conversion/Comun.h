#pragma once
// Pieces shared by the conversion files of this folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Conversion.h"
#include "db/database.h"

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::shell::conversion::detalle {

using vorlan::conversion::ajustarTipo;
using vorlan::conversion::Convertidor;
using vorlan::conversion::empiezaCon;
using vorlan::conversion::longitudCuenta;
using vorlan::conversion::longitudCuentaOrigen;
using vorlan::conversion::Modo;
using vorlan::conversion::nombreTablaSeguro;
using vorlan::conversion::OpcionesConversion;
using vorlan::conversion::valorNivel;

// Error box titled "Error" with the stop icon.
void msgError(const std::string& texto);
// "No se encuentra el archivo: " + line feed + path.
void msgNoSeEncuentra(const std::filesystem::path& archivo);
// A plain lookup: a regular file that is not hidden.
bool archivoVisible(const std::filesystem::path& archivo);
// The files of a folder whose names end in the extension (without regard to case), sorted by
// name; none when the folder cannot be read.
std::vector<std::filesystem::path> listarArchivos(const std::filesystem::path& carpeta, const std::string& extension);

// The shell's converter options: table errors shown in a box, and the portal password of an
// earlier company row stored encrypted with the installation's key.
OpcionesConversion opcionesShell(Sesion& s);

// The start-up conversion without its progress window (ConvertirBaseEmpresa shows one).
Informe convertirBaseEmpresa(Sesion& s, const std::filesystem::path& baseAnterior,
                             const std::filesystem::path& destino, const AbridorOrigen& abrir, const Avance& avance);

// The work of the window Convertir2020 after accepting: opens the system database of the
// install folder, converts the folder, registers the destination's companies and shows the
// closing box. `origen` is a file of the source folder (only its folder is used).
void ejecutarConvertidor(Sesion& s, const std::filesystem::path& origen, const std::filesystem::path& destino,
                         const AbridorOrigen& abrir, const Avance& avance);

// The file letter of the company databases of an earlier system database: "M" for version 29,
// "C" for 28 and 27, empty (either letter) otherwise.
std::string letraArchivo(const std::filesystem::path& baseAnterior);

} // namespace vorlan::shell::conversion::detalle
