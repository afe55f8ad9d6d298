#pragma once
// Writes that accepting a journal line leaves to the line command's transaction.
#include <string>

namespace vorlan::db { class Database; }

namespace vorlan::vouchers {

// Sets Contrato of every line of the voucher (TipoNumero) in the month's journal table to the
// contract as typed. An empty contract changes nothing. Runs inside the caller's transaction;
// the number of lines changed. The table name must be the session's month table.
long ActualizarContrato(db::Database& base, const std::string& tablaMes, const std::string& tipoNumero,
                        const std::string& contrato);

} // namespace vorlan::vouchers
