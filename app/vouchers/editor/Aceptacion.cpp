/*
 * Stamps a contract on the lines of one voucher with a single UPDATE, whose two values are bound
 * as parameters.
 */
#include "Aceptacion.h"

#include <stdexcept>

#include "db/text.h"
#include "db/database.h"

namespace vorlan::vouchers {

long ActualizarContrato(db::Database& base, const std::string& tablaMes, const std::string& tipoNumero,
                        const std::string& contrato) {
    if (db::text::trim(contrato).empty()) return 0;
    // A table name cannot be bound, so it is checked before it enters the SQL.
    if (!db::isValidName(tablaMes)) throw std::invalid_argument("Nombre de tabla no válido: " + tablaMes);
    return static_cast<long>(base.execute("UPDATE " + db::quoteName(tablaMes) + " SET Contrato = ? WHERE TipoNumero = ?",
                                          {db::Value(contrato), db::Value(tipoNumero)}));
}

} // namespace vorlan::vouchers
