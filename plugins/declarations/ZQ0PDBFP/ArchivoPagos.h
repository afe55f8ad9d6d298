#pragma once
// The payment-method declaration file "F": the month's payments through a cash or bank account of
// purchase invoices (credits on 42 of a flagged voucher type), one record of 12 fields an invoice
// paid, with the amount the payment applies to it.
#include <filesystem>

#include "PDBComun/DeclaracionPDB.h"

namespace vorlan::plugins::pdb {

// Fills `pagos` with one result row an invoice paid, through `lineas` (every line of the month's
// vouchers that move a cash or bank account and an account 42). A voucher's debits on 42 name the
// invoices it pays (without one, its credit on 42 names the invoice it books and pays); one invoice
// takes the amount of the cash or bank line, several their own debits when these add up to the one
// line that pays them. The invoices are looked up wherever the year holds them up to the month
// (any earlier period, and the documents the opening carried); a payment whose invoice the year
// does not hold, and one that cannot be split among its invoices, are told in `avisos` and left
// out. One transaction; throws on failure.
void SeleccionarPagos(const SesionPDB& s, const std::string& pagos, const std::string& lineas,
                      std::vector<std::string>& avisos);
// The records of the result rows, in the order they were added.
void EscribirPagos(const SesionPDB& s, const std::string& pagos, RegistrosDeclaracion& escritor);

// The whole job of Accept: carpeta / "F" + RUC + year + month + ".TXT". Throws on any failure.
ResultadoArchivo GenerarArchivoPagos(const SesionPDB& s, const std::filesystem::path& carpeta);

} // namespace vorlan::plugins::pdb
