#pragma once
// The payment-method declaration file "F": the month's payments through a cash or bank account of
// purchase invoices (credits on 42 of a flagged voucher type), one record of 12 fields for each
// payment line that pays an invoice, with the amount that line pays on it.
#include <filesystem>

#include "PDBComun/DeclaracionPDB.h"

namespace vorlan::plugins::pdb {

// Fills `pagos` with one result row for each payment line that pays an invoice, through `lineas`
// (every line of the month's vouchers that move a cash or bank account and an account 42). An
// invoice is its supplier, type, series and number. A voucher's debits on 42 name the invoices it
// pays (without one, its credits on 42 name the invoices it books and pays); its credits on cash
// and bank accounts are its payment lines, each declared with its own document, date, means and
// the amount it pays on the invoice (Repartir), so the records of an invoice add up to what was
// paid on it. The exchange difference's own lines pay nothing, nor does a bank's charge (a credit
// on cash or bank whose counterpart is an expense of the voucher). An invoice is declared at most
// what it still owes on the day of the payment: its document's balance over the accounts 42, every
// movement of the earlier months counted (the exchange difference's lines, reversals, moves
// between accounts 42) and the month's own up to that day, the month's payments taken by date,
// then voucher, then line; the excess is told in `avisos`. Money brought back on the invoice (a
// refund, a bank's reversal) returns that excess first and then undoes the month's payments of it:
// a payment reversed and made again is declared once. The invoices are looked up wherever
// the year holds them up to the month (any earlier period, and the documents the opening carried);
// a payment whose invoice the year does not hold is told in `avisos` and left out. One
// transaction; throws on failure.
void SeleccionarPagos(const SesionPDB& s, const std::string& pagos, const std::string& lineas,
                      std::vector<std::string>& avisos);
// The records of the result rows, in the order they were added.
void EscribirPagos(const SesionPDB& s, const std::string& pagos, RegistrosDeclaracion& escritor);

// The whole job of Accept: carpeta / "F" + RUC + year + month + ".TXT". Throws on any failure.
ResultadoArchivo GenerarArchivoPagos(const SesionPDB& s, const std::filesystem::path& carpeta);

} // namespace vorlan::plugins::pdb
