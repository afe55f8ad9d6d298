#pragma once
// Vouchers through the list clipboard: the journal lines of copied vouchers (of any month, year or
// company) written into the processing month as the line command writes a new line, numbered as
// a new voucher is numbered; and the removal of cut vouchers from the month they came from, as
// the voucher window deletes a voucher.
#include <filesystem>
#include <string>
#include <vector>

#include "Posteo.h"

namespace vorlan::vouchers {

// A voucher of the clipboard and the key it was written under.
struct VoucherPegado {
    std::string origen;   // its key in the clipboard
    std::string clave;    // its key in the processing month
};

// Writes the vouchers whose journal lines are `lineas` (in any order) into the processing month
// through `p` (its header and grid are used as the command's own; p.grilla should be empty), in
// key order, inside the caller's command transaction (EjecutarTransaccion). A voucher keeps its
// number while the month has no line under its key, otherwise it takes the next free number of
// its type (SiguienteNumero; purchase types share one sequence). Each of its own lines is written
// and posted in its order as a new line of the line command, with the automatic lines this
// company's destination rows generate (the copied automatic lines are not written), and the
// voucher gets its header row as a new voucher of the line command does. The
// operation date is the voucher's own when it lies in the processing period, otherwise the date a
// new voucher proposes. Throws what failed (an account this chart lacks, ...).
std::vector<VoucherPegado> PegarVouchers(Posteo& p, const std::vector<asientos::LineaDiario>& lineas);

// Removes the cut vouchers `claves` from the journal-line table `tabla` ("Tr" + period + year) of
// the company-year database `ruta` of the company `codigoEmpresa`: for each, its balances in that
// database are taken back and its lines deleted, as the voucher window's delete does, in one
// transaction. Refused (std::runtime_error, nothing changed) when that period is locked. `s` gives
// the password, the company table and the user.
void BorrarVouchersCortados(shell::Sesion& s, const std::filesystem::path& ruta, const std::string& codigoEmpresa,
                            const std::string& tabla, const std::vector<std::string>& claves);

} // namespace vorlan::vouchers
