/*
 * Keeps the account configuration of two inventory books as rows of xCtbLibroInv, filed under a
 * book code, and supplies the lists used to choose accounts and codes. A report number is first
 * resolved to its book code, which then selects the rows to read or replace. Reading and saving
 * share one column list, so their field order must stay in step.
 */
#include "LibroInventarioDatos.h"

#include "clsCadenas.h"
#include "db/error.h"

namespace vorlan::plugins::libros {

namespace {

// BuscarLibroInventario returns pointers into this static array, so callers never free them.
constexpr LibroInventario kLibros[] = {
    {3038, "Valores Formato 3.8", "000007", "DV"},
    {3039, "Intangibles Formato 3.9", "000008", "TI"},
};

// Sixteen columns whose order is a contract: LeerLineasLibro reads them as 0 to 15, and
// GrabarLineasLibro binds them as ?2 to ?17, after Codigo. Adding or moving one means changing
// both.
constexpr const char* kColumnas =
    "Tipo, Numero, Apellidos, Denominacion, Valor, Cantidad, Cuenta1, Cuenta2, Cuenta3, Cuenta4, Cuenta5, Cuenta6, "
    "Cuenta7, Signo1, Signo2, Total";

// A table name cannot be a bound parameter, so it is validated and quoted before being joined to
// the SQL; an invalid name throws.
std::string Tabla(const std::string& nombre) {
    if (!db::isValidName(nombre)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + nombre);
    return db::quoteName(nombre);
}

std::string Texto(const db::Statement& q, int i) { return common::clsCadenas::LeerCampo(q, i).toText(); }

// The query must give the code as its first column and the name as its second.
ListaCodigos Lista(db::Database& empresa, const std::string& sql, const std::vector<db::Value>& valores) {
    ListaCodigos r;
    auto q = empresa.prepare(sql);
    q.bindAll(valores);
    while (q.step()) r.emplace_back(Texto(q, 0), Texto(q, 1));
    return r;
}

} // namespace

const LibroInventario* BuscarLibroInventario(int reporte) {
    for (const auto& l : kLibros)
        if (l.reporte == reporte) return &l;
    return nullptr;
}

std::vector<LineaLibro> LeerLineasLibro(db::Database& empresa, const std::string& codigo) {
    std::vector<LineaLibro> r;
    auto q = empresa.prepare(std::string("SELECT ") + kColumnas + " FROM xCtbLibroInv WHERE Codigo = ?1 ORDER BY IdReg");
    q.bind(1, db::Value(codigo));
    while (q.step()) {
        LineaLibro l;
        l.tipo = Texto(q, 0);
        l.numero = Texto(q, 1);
        l.apellidos = Texto(q, 2);
        l.denominacion = Texto(q, 3);
        l.valor = common::clsCadenas::LeerCampo(q, 4).toCurrency();
        l.cantidad = common::clsCadenas::LeerCampo(q, 5).toDouble();
        // Cuenta1 is column 6, so Cuenta7 is column 12 and the signs start at 13.
        for (int i = 0; i < 7; ++i) l.cuentas[static_cast<std::size_t>(i)] = Texto(q, 6 + i);
        l.signo1 = Texto(q, 13);
        l.signo2 = Texto(q, 14);
        l.total = common::clsCadenas::LeerCampo(q, 15).toCurrency();
        r.push_back(std::move(l));
    }
    return r;
}

// An empty `lineas` leaves the book with no rows, since the delete still commits.
void GrabarLineasLibro(db::Database& empresa, const std::string& codigo, const std::vector<LineaLibro>& lineas) {
    auto tx = empresa.transaction();
    empresa.execute("DELETE FROM xCtbLibroInv WHERE Codigo = ?1", {db::Value(codigo)});
    auto alta = empresa.prepare(std::string("INSERT INTO xCtbLibroInv (Codigo, ") + kColumnas +
                                ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    for (const LineaLibro& l : lineas) {
        std::vector<db::Value> v{db::Value(codigo), db::Value(l.tipo), db::Value(l.numero), db::Value(l.apellidos),
                                 db::Value(l.denominacion), db::Value(l.valor), db::Value(l.cantidad)};
        // The seven accounts take ?8 to ?14, following the seven values above.
        for (const auto& cta : l.cuentas) v.emplace_back(cta);
        v.emplace_back(l.signo1);
        v.emplace_back(l.signo2);
        v.emplace_back(l.total);
        alta.reset();
        alta.bindAll(v);
        alta.run();
    }
    alta.reset();
    tx.commit();
}

ListaCodigos CuentasLibro(db::Database& empresa, const std::string& plan, int longitud) {
    // With `longitud` 8, a 5-digit account is listed only if its Analisis is not zero.
    return Lista(empresa, "SELECT Cuenta, Nombre FROM " + Tabla(plan) + " WHERE Longitud = ?1 OR Analisis <> 0 ORDER BY Cuenta",
                 {db::Value(longitud)});
}

ListaCodigos CodigosLibro(db::Database& empresa, const std::string& tablaCodigos, const std::string& prefijo) {
    return Lista(empresa, "SELECT Codigo, Nombre FROM " + Tabla(tablaCodigos) + " WHERE Prefijo = ?1 ORDER BY Nombre",
                 {db::Value(prefijo)});
}

} // namespace vorlan::plugins::libros
