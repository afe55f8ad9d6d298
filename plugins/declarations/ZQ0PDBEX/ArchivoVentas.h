#pragma once
// The sales declaration file "V": one record of 30 fields a document of the month's
// document-summary table, apart from the window.
#include <filesystem>

#include "PDBComun/DeclaracionPDB.h"

namespace vorlan::plugins::pdb {

// The records of the sales documents of `resumen` (in the order they were selected).
void EscribirVentas(const SesionPDB& s, const std::string& resumen, RegistrosDeclaracion& escritor,
                    std::vector<std::string>& avisos);

// The whole job of Accept: the month's sales documents written to
// carpeta / "V" + RUC + year + month + ".TXT". Throws on any failure (no file then).
ResultadoArchivo GenerarArchivoVentas(const SesionPDB& s, const std::filesystem::path& carpeta);

} // namespace vorlan::plugins::pdb
