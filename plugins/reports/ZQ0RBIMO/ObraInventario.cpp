/*
 * Builds the work tables of a book out of the company tables through one connection. The
 * constructor attaches the work database to it, and from then on the schema prefix, main or
 * kAlias, tells the two sets of tables apart. Copiar needs the table Crear made, because it takes
 * its column list from that table's definition.
 */
#include "ObraInventario.h"

#include "ZQ0ARCDB/Archivodb.h"
#include "db/error.h"
#include "db/text.h"

namespace vorlan::plugins::libros {

namespace {

constexpr const char* kAlias = "trabajo_libro";

// Turns a null or closed database into a DbError here, so the members can be references and need
// no further checks.
db::Database& Exigir(db::Database* d) {
    if (!d || !d->isOpen()) throw db::DbError(db::jet::General, "La base de datos no está abierta.");
    return *d;
}

std::string Nombre(const std::string& tabla) {
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tabla);
    return db::quoteName(tabla);
}

} // namespace

// empresa_ is declared before adjunta_ and so is ready when the attach uses it. c_ is kept by
// reference: the context must outlive this object.
ObraInventario::ObraInventario(const ContextoLibro& c)
    : c_(c), empresa_(Exigir(c.sesion.tdbEmpresa)),
      adjunta_(empresa_, Exigir(c.sesion.tdbWork).path(), kAlias, std::string()) {}

const char* ObraInventario::Esquema() { return kAlias; }

// Deferred: the first read of the company file takes its shared lock, the first write to the
// work database that file's write lock; the company file's write lock is never asked for.
db::Transaction ObraInventario::Escritura() { return db::Transaction(empresa_, true); }

std::string ObraInventario::Empresa(const std::string& tabla) const { return "main." + Nombre(tabla); }
std::string ObraInventario::Trabajo(const std::string& tabla) const { return std::string(kAlias) + "." + Nombre(tabla); }

void ObraInventario::Crear(const std::string& modelo, const std::string& tabla) {
    Crear(c_.gestor.EstructuraCTB(Exigir(c_.sesion.tdb), modelo, tabla, c_.sesion.tiLongCta));
}

void ObraInventario::Crear(db::TableDef def) {
    // Called for its check alone: an invalid name throws before an existing table is dropped.
    Nombre(def.name);
    def.indexes.clear();
    if (empresa_.hasTable(def.name, kAlias)) empresa_.dropTable(def.name, kAlias);
    empresa_.createTable(def, kAlias);
}

std::int64_t ObraInventario::Copiar(const std::string& tablaEmpresa, const std::string& tablaTrabajo,
                                    const std::string& condicion, const std::vector<db::Value>& valores) {
    const db::TableDef origen = empresa_.tableDef(tablaEmpresa);
    const db::TableDef destino = empresa_.tableDef(tablaTrabajo, kAlias);
    std::string lista;
    for (const db::FieldDef& f : destino.fields) {
        // Shared columns are found by name. With Id (a counter), Cuenta and Nombre in the work
        // table, and Cuenta and Saldo in the company table, the list is Cuenta alone.
        const db::FieldDef* o = origen.field(f.name);
        if (f.counter || !o || o->counter) continue;
        lista += (lista.empty() ? "" : ", ") + db::quoteName(f.name);
    }
    // No shared column counts as nothing to copy, not as an error; CopiarFilas throws in the same
    // case.
    if (lista.empty()) return 0;
    // The same list names both sides, so the column order of the two tables may differ.
    return empresa_.execute("INSERT INTO " + Trabajo(tablaTrabajo) + " (" + lista + ") SELECT " + lista + " FROM " +
                                Empresa(tablaEmpresa) + (condicion.empty() ? std::string() : " WHERE " + condicion),
                            valores);
}

std::int64_t ObraInventario::Filas(const std::string& tabla) {
    // COUNT(*) answers one row even for an empty table, so there is a value to dereference.
    return empresa_.scalar("SELECT COUNT(*) FROM " + Trabajo(tabla))->toInt();
}

} // namespace vorlan::plugins::libros
