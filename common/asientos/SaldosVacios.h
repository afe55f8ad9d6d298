#pragma once
// The balance rows that hold nothing. The posting engine never deletes a row: a row whose
// postings were all taken back stays behind with every period at zero. Balance recovery drops
// such rows after its run; deleting vouchers drops the rows that its reversal emptied.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/database.h"

namespace vorlan::asientos {

// The condition (without "WHERE") of the rows of the balance table `tabla` of db that hold
// nothing: the debit and credit columns of the fourteen periods all 0 and, where the table has
// them, no quantity (`Cantidad`) and no value (`Valor`), so that a document row still holding a
// quantity or a value (posted in other periods) stays. Throws DbError for an invalid table name.
std::string CondicionSinSaldo(db::Database& db, const std::string& tabla);

// The engine's account, document and fixed-asset tables (national, then foreign), those set.
std::vector<std::string> TablasSaldos(const plugins::UDSaldosCTB& motor);

// Notes, when made, the rows of `tablas` that hold nothing. EliminarVaciadas then deletes the
// rows that hold nothing and were not noted: those emptied since. Both run inside the caller's
// transaction together with the work between them, so a failure leaves every row in place.
class FilasSinSaldo {
public:
    FilasSinSaldo(db::Database& db, std::vector<std::string> tablas);
    // Returns the number of rows deleted.
    std::int64_t EliminarVaciadas();

private:
    std::vector<std::int64_t> vacias(std::size_t i);

    db::Database& db_;
    std::vector<std::string> tablas_;
    std::vector<std::string> condiciones_;
    std::vector<std::unordered_set<std::int64_t>> previas_;
};

} // namespace vorlan::asientos
