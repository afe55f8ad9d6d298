/*
 * Builds the text of an SQL condition, running nothing itself: a name check, fixed period terms,
 * then terms the table's definition calls for.
 */
#include "SaldosVacios.h"

#include "db/text.h"

namespace vorlan::asientos {

namespace {

void validar(const std::string& tabla) {
    if (!db::isValidName(tabla))
        throw db::DbError(db::jet::General, "Nombre de tabla no válido: '" + tabla + "'.");
}

} // namespace

std::string CondicionSinSaldo(db::Database& db, const std::string& tabla) {
    validar(tabla);
    std::string condicion;
    // A NULL period column fails its comparison, so that row never matches.
    for (int p = 1; p <= 14; ++p)
        for (int lado : {0, 1})
            condicion += (condicion.empty() ? "" : " AND ") + db::quoteName(plugins::columnaPeriodo(p, lado)) + " = 0";
    // The 28 period terms already stand, so " AND " can lead; NULL counts as zero here.
    for (const auto& f : db.tableDef(tabla).fields)
        if (db::text::equalsNoCase(f.name, "Cantidad") || db::text::equalsNoCase(f.name, "Valor"))
            condicion += " AND COALESCE(" + db::quoteName(f.name) + ", 0) = 0";
    return condicion;
}

} // namespace vorlan::asientos
