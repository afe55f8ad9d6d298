#include "db/copias.h"

#include <algorithm>

#include <sqlite3.h>

#include "db/error.h"
#include "db/text.h"

namespace vorlan::db {

bool HaySentenciaLeyendo(Database& base) {
    for (sqlite3_stmt* st = sqlite3_next_stmt(base.handle(), nullptr); st; st = sqlite3_next_stmt(base.handle(), st))
        if (sqlite3_stmt_busy(st)) return true;
    return false;
}

CopiasTemporales::CopiasTemporales(Database& base) : base_(base) {
    if (HaySentenciaLeyendo(base_))
        throw DbError(jet::General, "No se pueden copiar las tablas de la empresa mientras otra consulta de la "
                                    "misma conexión las está leyendo.");
}

CopiasTemporales::~CopiasTemporales() {
    try {
        Quitar();
    } catch (const std::exception&) {
        // Quitar reports a failure where the build can still fail; here the connection's
        // temporary tables go with it at the latest.
    }
}

void CopiasTemporales::anotar(const std::string& tabla) {
    if (!Tiene(tabla)) tablas_.push_back(tabla);
}

void CopiasTemporales::Anotar(const std::string& tabla) {
    if (!isValidName(tabla)) throw DbError(jet::General, "Nombre de tabla no válido: '" + tabla + "'.");
    anotar(tabla);
}

bool CopiasTemporales::Tiene(std::string_view tabla) const {
    return std::any_of(tablas_.begin(), tablas_.end(), [&](const std::string& t) { return text::equalsNoCase(t, tabla); });
}

void CopiasTemporales::Copiar(const TableDef& def, const std::string& origen, const std::string& condicion,
                              bool conClaves) {
    if (!isValidName(origen)) throw DbError(jet::General, "Nombre de tabla no válido: '" + origen + "'.");
    TableDef copia = def;
    copia.indexes.clear();
    anotar(copia.name);
    if (base_.hasTable(copia.name, "temp")) base_.dropTable(copia.name, "temp");
    base_.createTable(copia, "temp");
    // The row keys come along: a table without a counter keeps them apart from its columns.
    const bool conContador =
        std::any_of(copia.fields.begin(), copia.fields.end(), [](const FieldDef& f) { return f.counter; });
    std::string columnas = conClaves && !conContador ? "rowid" : "";
    for (const FieldDef& f : copia.fields) columnas += (columnas.empty() ? "" : ", ") + quoteName(f.name);
    base_.execute("INSERT INTO temp." + quoteName(copia.name) + " (" + columnas + ") SELECT " + columnas + " FROM main." +
                  quoteName(origen) + (condicion.empty() ? std::string() : " WHERE " + condicion) + " ORDER BY rowid");
}

void CopiasTemporales::CopiarComo(const std::string& destino, const std::string& columnas, const std::string& origen) {
    if (!isValidName(destino) || !isValidName(origen))
        throw DbError(jet::General, "Nombre de tabla no válido: '" + destino + "', '" + origen + "'.");
    anotar(destino);
    base_.execute("DROP TABLE IF EXISTS temp." + quoteName(destino));
    base_.execute("CREATE TABLE temp." + quoteName(destino) + " AS SELECT " + columnas + " FROM main." + quoteName(origen) +
                  " ORDER BY rowid");
}

void CopiasTemporales::Indexar(const std::string& tabla, const IndexDef& indice) { base_.createIndex(tabla, indice, "temp"); }

void CopiasTemporales::Quitar() {
    std::vector<std::string> quedan;
    std::string error;
    for (const std::string& t : tablas_) {
        try {
            base_.execute("DROP TABLE IF EXISTS temp." + quoteName(t));
        } catch (const DbError& e) {
            quedan.push_back(t);
            if (error.empty()) error = e.what();
        }
    }
    tablas_ = std::move(quedan);
    if (!tablas_.empty())
        throw DbError(jet::General, "No se pudo quitar la copia temporal '" + tablas_.front() + "': " + error);
}

} // namespace vorlan::db
