#pragma once
// The exchange rates of the processing year for the declaration programs: folder / RUC + ".TC",
// one record a date in ascending order: "DD/MM/YYYY", buying and selling rate as "###.000".
#include <filesystem>
#include <string>

#include "PDBComun/DeclaracionPDB.h"

namespace vorlan::plugins::pdb {

// A rate with three decimals, rounded, without a leading zero (0.85 -> ".850").
std::string Tasa000(double tasa);

// Writes the file whole (an older one is replaced only by a complete new one). Throws on failure.
ResultadoArchivo GenerarArchivoTC(const SesionPDB& s, const std::filesystem::path& carpeta);

} // namespace vorlan::plugins::pdb
