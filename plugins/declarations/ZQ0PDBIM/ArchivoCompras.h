#pragma once
// The purchases declaration file "C": one record of 30 fields a document of the month's
// document-summary table, apart from the window.
#include <filesystem>

#include "PDBComun/DeclaracionPDB.h"

namespace vorlan::plugins::pdb {

// The records of the purchase documents of `resumen` (in the order they were selected).
void EscribirCompras(const SesionPDB& s, const std::string& resumen, RegistrosDeclaracion& escritor,
                     std::vector<std::string>& avisos);

// The whole job of Accept: the documents of the month selected and written to
// carpeta / "C" + RUC + year + month + ".TXT". Throws on any failure (no file then).
ResultadoArchivo GenerarArchivoCompras(const SesionPDB& s, const std::filesystem::path& carpeta);

} // namespace vorlan::plugins::pdb
