#pragma once
// The payment-method declaration file "F": the month's vouchers that pay a purchase invoice of a
// flagged voucher type through a cash or bank account, one record of 12 fields each.
#include <filesystem>

#include "PDBComun/DeclaracionPDB.h"

namespace vorlan::plugins::pdb {

// Fills `pagos` with one result row a paying voucher, through `lineas` (the invoices, then every
// line of the paying vouchers). One transaction; throws on failure.
void SeleccionarPagos(const SesionPDB& s, const std::string& pagos, const std::string& lineas,
                      std::vector<std::string>& avisos);
// The records of the result rows, in the order they were added.
void EscribirPagos(const SesionPDB& s, const std::string& pagos, RegistrosDeclaracion& escritor);

// The whole job of Accept: carpeta / "F" + RUC + year + month + ".TXT". Throws on any failure.
ResultadoArchivo GenerarArchivoPagos(const SesionPDB& s, const std::filesystem::path& carpeta);

} // namespace vorlan::plugins::pdb
