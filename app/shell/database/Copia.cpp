#include "database/Copia.h"

#include <stdexcept>

#include "db/text.h"

namespace vorlan::shell::interno {

bool tablaVacia(db::Database& base, const std::string& tabla) {
    return !base.scalar("SELECT 1 FROM " + db::quoteName(tabla) + " LIMIT 1").has_value();
}

std::int64_t copiarFilas(db::Database& origen, const std::string& tablaOrigen, db::Database& destino,
                         const std::string& tablaDestino, const std::string& condicion,
                         const std::vector<db::Value>& parametros, bool soloSiVacia) {
    if (!db::isValidName(tablaOrigen) || !db::isValidName(tablaDestino))
        throw std::invalid_argument("Nombre de tabla no válido");
    const db::TableDef de = origen.tableDef(tablaOrigen);
    const db::TableDef a = destino.tableDef(tablaDestino);
    std::string lista, marcas;
    int n = 0;
    for (const auto& f : de.fields) {
        if (db::text::equalsNoCase(f.name, "IdReg") || db::text::equalsNoCase(f.name, "Registro")) continue;
        if (!a.field(f.name)) continue;
        lista += (n ? ", " : "") + db::quoteName(f.name);
        marcas += (n ? ", ?" : "?");
        ++n;
    }
    if (n == 0) return 0;

    auto tr = destino.transaction();
    if (soloSiVacia && !tablaVacia(destino, tablaDestino)) return 0;
    auto lectura = origen.prepare("SELECT " + lista + " FROM " + db::quoteName(tablaOrigen) +
                                  (condicion.empty() ? std::string() : " WHERE " + condicion));
    lectura.bindAll(parametros);
    auto escritura = destino.prepare("INSERT INTO " + db::quoteName(tablaDestino) + " (" + lista + ") VALUES (" +
                                     marcas + ")");
    std::int64_t copiadas = 0;
    while (lectura.step()) {
        for (int i = 0; i < n; ++i) escritura.bind(i + 1, lectura.column(i));
        escritura.run();
        escritura.reset();
        ++copiadas;
    }
    tr.commit();
    return copiadas;
}

} // namespace vorlan::shell::interno
