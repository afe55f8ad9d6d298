/*
 * Gives work-table builds their common pieces: free names drawn from the work database, tables
 * created from column lists, and company tables named through the attached alias.
 */
#include "bancos/TablasBancos.h"

#include <algorithm>
#include <stdexcept>

#include "ZQ0ARCDB/Archivodb.h"
#include "session/Sesion.h"

namespace vorlan::queries {

std::string TablaEmpresa(const shell::Sesion& s, int indice) {
    const std::string& t = s.ArchivosEmpresa.at(static_cast<std::size_t>(indice));
    // The name becomes part of the statement text and cannot be a bound value, so it is checked
    // before it is quoted. An index outside the array has already thrown in at().
    if (!db::isValidName(t)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + t);
    return std::string(kAliasEmpresa) + "." + db::quoteName(t);
}

void CrearTabla(db::Database& base, const std::string& nombre, const std::vector<Campo>& campos) {
    db::TableDef d;
    d.name = nombre;
    for (const Campo& c : campos) {
        db::FieldDef f;
        f.name = c.nombre;
        f.type = c.tipo;
        f.size = c.tam;
        d.fields.push_back(f);
    }
    base.createTable(d);
}

std::vector<std::string> NombresLibres(shell::Sesion& s, int cuantas) {
    if (!s.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    std::vector<std::string> nombres;
    // The size counts distinct names only; a cuantas of zero or less gives an empty list.
    while (static_cast<int>(nombres.size()) < cuantas) {
        // Two draws of one load may give the same number: the later one is drawn again.
        std::string n = s.GestorBases->FileTemp(s.BaseTrabajo);
        if (std::find(nombres.begin(), nombres.end(), n) == nombres.end()) nombres.push_back(std::move(n));
    }
    return nombres;
}

} // namespace vorlan::queries
