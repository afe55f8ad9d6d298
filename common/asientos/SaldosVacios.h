#pragma once
// The balance rows that hold nothing. The posting engine never deletes a row: a row whose
// postings were all taken back stays behind with every period at zero. A single-period recovery
// drops such rows before it posts its month again; a take-back drops the rows it emptied that no
// remaining line reaches (RehacerFilasRetiradas).
#include <string>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/database.h"

namespace vorlan::asientos {

// The condition (without "WHERE") of the rows of the balance table `tabla` of db that hold
// nothing: the debit and credit columns of the fourteen periods all 0 and, where the table has
// them, no quantity (`Cantidad`) and no value (`Valor`), so that a document row still holding a
// quantity or a value (posted in other periods) stays. Throws DbError for an invalid table name.
std::string CondicionSinSaldo(db::Database& db, const std::string& tabla);

} // namespace vorlan::asientos
