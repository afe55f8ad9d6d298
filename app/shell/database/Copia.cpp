#include "database/Copia.h"

#include <functional>
#include <stdexcept>

#include "db/text.h"

namespace vorlan::shell::interno {

bool tablaVacia(db::Database& base, const std::string& tabla) {
    return !base.scalar("SELECT 1 FROM " + db::quoteName(tabla) + " LIMIT 1").has_value();
}

namespace {

// The fields of the source that the target also has, without the counters IdReg and Registro.
struct CamposComunes {
    std::vector<std::string> nombres;
    std::string lista, marcas;
};

CamposComunes camposComunes(db::Database& origen, const std::string& tablaOrigen, db::Database& destino,
                            const std::string& tablaDestino) {
    if (!db::isValidName(tablaOrigen) || !db::isValidName(tablaDestino))
        throw std::invalid_argument("Nombre de tabla no válido");
    const db::TableDef de = origen.tableDef(tablaOrigen);
    const db::TableDef a = destino.tableDef(tablaDestino);
    CamposComunes c;
    for (const auto& f : de.fields) {
        if (db::text::equalsNoCase(f.name, "IdReg") || db::text::equalsNoCase(f.name, "Registro")) continue;
        if (!a.field(f.name)) continue;
        c.lista += (c.nombres.empty() ? "" : ", ") + db::quoteName(f.name);
        c.marcas += (c.nombres.empty() ? "?" : ", ?");
        c.nombres.push_back(f.name);
    }
    return c;
}

// Inserts the source rows meeting the condition, each unless `omitir` answers true for it (the
// read statement positioned on the row, its columns those of `c`).
std::int64_t insertarFilas(db::Database& origen, const std::string& tablaOrigen, db::Database& destino,
                           const std::string& tablaDestino, const CamposComunes& c, const std::string& condicion,
                           const std::vector<db::Value>& parametros,
                           const std::function<bool(const db::Statement&)>& omitir) {
    auto lectura = origen.prepare("SELECT " + c.lista + " FROM " + db::quoteName(tablaOrigen) +
                                  (condicion.empty() ? std::string() : " WHERE " + condicion));
    lectura.bindAll(parametros);
    auto escritura = destino.prepare("INSERT INTO " + db::quoteName(tablaDestino) + " (" + c.lista + ") VALUES (" +
                                     c.marcas + ")");
    const int n = static_cast<int>(c.nombres.size());
    std::int64_t copiadas = 0;
    while (lectura.step()) {
        if (omitir && omitir(lectura)) continue;
        for (int i = 0; i < n; ++i) escritura.bind(i + 1, lectura.column(i));
        escritura.run();
        escritura.reset();
        ++copiadas;
    }
    return copiadas;
}

} // namespace

std::int64_t copiarFilas(db::Database& origen, const std::string& tablaOrigen, db::Database& destino,
                         const std::string& tablaDestino, const std::string& condicion,
                         const std::vector<db::Value>& parametros, bool soloSiVacia) {
    const CamposComunes c = camposComunes(origen, tablaOrigen, destino, tablaDestino);
    if (c.nombres.empty()) return 0;
    // A table that has its rows (or the rows the template has) is found so without the write lock.
    auto tr = destino.transactionOnFirstWrite();
    if (soloSiVacia && !tablaVacia(destino, tablaDestino)) return 0;
    const std::int64_t copiadas = insertarFilas(origen, tablaOrigen, destino, tablaDestino, c, condicion, parametros, {});
    tr.commit();
    return copiadas;
}

std::int64_t completarFilas(db::Database& origen, const std::string& tablaOrigen, db::Database& destino,
                            const std::string& tablaDestino, const std::vector<std::string>& clave,
                            const std::string& condicion, const std::vector<db::Value>& parametros) {
    const CamposComunes c = camposComunes(origen, tablaOrigen, destino, tablaDestino);
    if (c.nombres.empty() || clave.empty()) return 0;
    // The key's positions among the copied fields, and the look-up of a key in the target.
    std::vector<int> posiciones;
    std::string donde;
    for (const auto& k : clave) {
        int i = 0;
        while (i < static_cast<int>(c.nombres.size()) && !db::text::equalsNoCase(c.nombres[static_cast<std::size_t>(i)], k)) ++i;
        if (i == static_cast<int>(c.nombres.size()))
            throw std::invalid_argument("Campo de la clave no presente en ambas tablas: " + k);
        posiciones.push_back(i);
        donde += (donde.empty() ? "" : " AND ") + db::quoteName(k) + " = ?" + std::to_string(posiciones.size());
    }
    auto tr = destino.transactionOnFirstWrite();
    auto existe = destino.prepare("SELECT 1 FROM " + db::quoteName(tablaDestino) + " WHERE " + donde + " LIMIT 1");
    const auto presente = [&](const db::Statement& fila) {
        existe.reset();
        for (std::size_t k = 0; k < posiciones.size(); ++k) existe.bind(static_cast<int>(k + 1), fila.column(posiciones[k]));
        return existe.step();
    };
    const std::int64_t copiadas =
        insertarFilas(origen, tablaOrigen, destino, tablaDestino, c, condicion, parametros, presente);
    tr.commit();
    return copiadas;
}

} // namespace vorlan::shell::interno
