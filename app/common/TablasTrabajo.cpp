/*
 * Refills a work table by emptying it, copying the matching rows and counting the result.
 */
#include "TablasTrabajo.h"

#include "ZQ0ARCDB/Archivodb.h"

namespace vorlan::app {

std::int64_t RecargarTablaTrabajo(plugins::Archivodb& gestor, db::Database& origen, db::Database& trabajo,
                                  const std::string& tablaOrigen, const std::string& tablaTrabajo,
                                  const std::string& condicion) {
    // A table name cannot be bound as a parameter, so it is checked before it becomes part of the
    // DELETE text.
    if (!db::isValidName(tablaTrabajo)) throw db::DbError(db::jet::TableNotFound, "Nombre de tabla no válido: " + tablaTrabajo);
    trabajo.execute("DELETE FROM " + db::quoteName(tablaTrabajo));
    if (origen.hasTable(tablaOrigen)) gestor.CopyFile(origen, trabajo, tablaOrigen, tablaTrabajo, condicion, "IdReg");
    return trabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tablaTrabajo)).value_or(db::Value(0)).toInt();
}

} // namespace vorlan::app
