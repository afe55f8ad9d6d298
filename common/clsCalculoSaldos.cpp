/*
 * Turns the parts of a document, account or asset into a row key, reads the debit and credit
 * columns of a span of periods for that key, and returns debit minus credit or just one side.
 * Single lookups end in one private query method, which checks the range and the table name, runs
 * a cached statement and sums the columns. Two bulk readers scan a table once in their
 * constructors and then answer from memory. Rows they could not convert or sum are sent back to
 * the single lookup. The bulk readers keep a reference to the calculator, so it must outlive them.
 */
#include "clsCalculoSaldos.h"

#include <stdexcept>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::common {

using db::Currency;

// Only the reference to the database is kept, so the database must outlive this object. Until
// Periodo is called, balances run to period 14.
clsCalculoSaldos::clsCalculoSaldos(db::Database& db, int longCta) : db_(db), longCta_(longCta) {}

// Accepts exactly two digits: "07" gives 7, while "7", "00" and "15" throw. A malformed text
// leaves p at 0, so the one range check rejects it too. The member is assigned last, so a failed
// call keeps the previous period.
void clsCalculoSaldos::Periodo(std::string_view mesProceso) {
    int p = 0;
    if (mesProceso.size() == 2 && mesProceso[0] >= '0' && mesProceso[0] <= '9' && mesProceso[1] >= '0' &&
        mesProceso[1] <= '9')
        p = (mesProceso[0] - '0') * 10 + (mesProceso[1] - '0');
    if (p < 1 || p > 14) throw std::invalid_argument("Periodo de proceso no válido: " + std::string(mesProceso));
    periodo_ = p;
}

// The key takes account and auxiliary first, then type, series and number, which is not the order
// of this method's own parameters. Document rows are found by the column BusquedaDoc, while
// account and asset rows use Busqueda.
Currency clsCalculoSaldos::SaldoDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                          std::string_view cuenta, std::string_view auxiliar, const std::string& tabla,
                                          std::optional<int> desde, std::optional<int> hasta,
                                          std::optional<int> lado) const {
    const plugins::ClaveSaldos clave(longCta_);
    return saldo(tabla, "BusquedaDoc", clave.busquedaDoc(cuenta, auxiliar, tipo, serie, numero), desde, hasta, lado);
}

Currency clsCalculoSaldos::SaldoCuenta(std::string_view cuenta, std::string_view auxiliar,
                                       std::string_view centroCosto, const std::string& tabla,
                                       std::optional<int> desde, std::optional<int> hasta,
                                       std::optional<int> lado) const {
    const plugins::ClaveSaldos clave(longCta_);
    return saldo(tabla, "Busqueda", clave.busqueda(cuenta, auxiliar, centroCosto), desde, hasta, lado);
}

Currency clsCalculoSaldos::SaldoActivo(std::string_view cuenta, std::string_view activo, std::string_view tipo,
                                       std::string_view numero, const std::string& tabla, std::optional<int> desde,
                                       std::optional<int> hasta, std::optional<int> lado) const {
    const plugins::ClaveSaldos clave(longCta_);
    return saldo(tabla, "Busqueda", clave.busquedaActivo(cuenta, activo, tipo, numero), desde, hasta, lado);
}

// The first two letters of the table name choose the kind of row, in either case: "an2021" goes to
// the asset lookup, "SN2021" to the document lookup. For an asset, `auxiliar` is handed on as the
// asset code and `serie` is dropped.
Currency clsSaldos::SaldoDeDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                     std::string_view cuenta, std::string_view auxiliar, const std::string& tabla,
                                     std::optional<int> desde, std::optional<int> hasta, std::optional<int> lado) const {
    const bool activos = tabla.size() >= 2 && (db::text::upper(tabla.substr(0, 2)) == "AN" || db::text::upper(tabla.substr(0, 2)) == "AE");
    if (activos) return c_.SaldoActivo(cuenta, auxiliar, tipo, numero, tabla, desde, hasta, lado);
    return c_.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, tabla, desde, hasta, lado);
}

namespace {

// The debit and credit columns of the periods d to h, in order ("0" for an empty range).
std::string ColumnasPeriodos(int d, int h) {
    std::string sql;
    for (int p = d; p <= h; ++p) {
        if (p > d) sql += ", ";
        sql += clsCadenas::ColumnaSaldo(2 * (p - 1)) + ", " + clsCadenas::ColumnaSaldo(2 * (p - 1) + 1);
    }
    if (d > h) sql += "0";
    return sql;
}

// The balance (or one side) of the row at q of the columns ColumnasPeriodos(d, h), from column
// `primera` on.
Currency SumaPeriodos(const db::Statement& q, int primera, int d, int h, std::optional<int> lado) {
    // Both sides are added up even when one is asked for, so a bad amount or an overflow on the
    // other side throws as well. For periods 2 to 3 with `primera` 0, the loop reads columns 0 to
    // 3.
    Currency debe, haber;
    for (int i = 0; d <= h && i < 2 * (h - d + 1); i += 2) {
        debe += q.columnCurrency(primera + i);
        haber += q.columnCurrency(primera + i + 1);
    }
    if (lado) return *lado == 0 ? debe : haber;
    return debe - haber;
}

// Each bound is checked on its own, so a reversed range such as 5 to 3 passes and later sums to
// zero.
void RevisarRango(int d, int h, std::optional<int> lado) {
    if (d < 1 || d > 14 || h < 1 || h > 14) throw std::invalid_argument("Rango de periodos no válido.");
    if (lado && *lado != 0 && *lado != 1) throw std::invalid_argument("Lado no válido.");
}

} // namespace

Currency clsCalculoSaldos::saldo(const std::string& tabla, const char* campoClave, const std::string& clave,
                                 std::optional<int> desde, std::optional<int> hasta, std::optional<int> lado) const {
    const int d = desde.value_or(1);
    const int h = hasta.value_or(periodo_);
    // This must come before the SQL is built, because the column names exist only for periods 1 to
    // 14.
    RevisarRango(d, h, lado);
    // A table name cannot be a bound parameter and becomes part of the SQL text, so it is checked
    // here and quoted below. The key is bound.
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tabla);
    const std::string sql =
        "SELECT " + ColumnasPeriodos(d, h) + " FROM " + db::quoteName(tabla) + " WHERE " + campoClave + " = ?1";
    // The SQL text varies with table, key column and range but not with the key, so repeated
    // lookups over one range share a statement.
    auto& q = db_.cached(sql);
    struct Liberar {   // the kept statement lets go of the table on every way out
        db::Statement& q;
        ~Liberar() { q.reset(); }
    } liberar{q};
    q.bind(1, db::Value(clave));
    if (!q.step()) return Currency();   // no row: nothing was posted in that table
    return SumaPeriodos(q, 0, d, h, lado);
}

MovimientosDeActivos::MovimientosDeActivos(const clsCalculoSaldos& saldos, db::Database& db, const std::string& tabla)
    : saldos_(saldos), tabla_(tabla) {
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tabla);
    // In the table's order: of two rows with one key the first is the one a single-row read finds.
    auto q = db.prepare("SELECT Busqueda, " + ColumnasDeSaldo() + " FROM " + db::quoteName(tabla) + " ORDER BY rowid");
    while (q.step()) {
        // try_emplace leaves an existing entry alone, so later rows with the same key are ignored.
        const auto [it, nueva] = filas_.try_emplace(db::text::claveJet(q.columnView(0)));
        if (nueva) it->second = ColumnasDeFila::Leer(q, 1);
    }
}

// A failed conversion leaves the remaining columns at zero, so `columnas` must not be summed once
// `aparte` is set.
ColumnasDeFila ColumnasDeFila::Leer(const db::Statement& q, int primera) {
    ColumnasDeFila f;
    try {
        for (std::size_t i = 0; i < f.columnas.size(); ++i) f.columnas[i] = q.columnCurrency(primera + static_cast<int>(i));
    } catch (const std::exception&) {
        f.aparte = true;
    }
    return f;
}

Currency ColumnasDeFila::Saldo(int desde, int hasta, std::optional<int> lado) const {
    RevisarRango(desde, hasta, lado);
    Currency debe, haber;
    for (int p = desde; p <= hasta; ++p) {
        debe += columnas[static_cast<std::size_t>(2 * (p - 1))];
        haber += columnas[static_cast<std::size_t>(2 * (p - 1) + 1)];
    }
    if (lado) return *lado == 0 ? debe : haber;
    return debe - haber;
}

std::string ColumnasDeSaldo() { return ColumnasPeriodos(1, 14); }

Currency MovimientosDeActivos::Saldo(std::string_view cuenta, std::string_view activo, std::string_view tipo,
                                     std::string_view numero, int desde, int hasta, std::optional<int> lado) const {
    // Checked before the lookup, so a bad range or side throws even when the asset has no row.
    RevisarRango(desde, hasta, lado);
    const plugins::ClaveSaldos clave(saldos_.LongitudCuenta());
    const auto it = filas_.find(db::text::claveJet(clave.busquedaActivo(cuenta, activo, tipo, numero)));
    if (it == filas_.end()) return Currency();   // no row: nothing was posted in that table
    // Read at the time of the call over just the requested range, so a bad column outside that
    // range does no harm.
    if (it->second.aparte) return saldos_.SaldoActivo(cuenta, activo, tipo, numero, tabla_, desde, hasta, lado);
    return it->second.Saldo(desde, hasta, lado);
}

SaldosDeTabla::SaldosDeTabla(const clsCalculoSaldos& saldos, db::Database& db, const std::string& tabla,
                             std::vector<std::string> prefijosCuenta)
    : saldos_(saldos), tabla_(tabla), prefijos_(std::move(prefijosCuenta)) {
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tabla);
    // Digits have no other case: a key begins with one exactly when its text does.
    for (const std::string& p : prefijos_)
        if (p.empty() || p.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("Prefijo de cuenta no válido: " + p);
    // The sums are fixed to this period, while the fallback lookups use the calculator's period at
    // the time of the call. The calculator's period must therefore stay unchanged while this
    // object is in use.
    const int h = saldos.Periodo();
    // In the table's order: of two rows with one key (a table without its unique index) the
    // first is the one a single-row read finds.
    if (prefijos_.empty())
        if (const auto filas = db.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla)); filas && !filas->isNull())
            saldo_.reserve(static_cast<std::size_t>(filas->toInt()));
    auto q = db.prepare("SELECT BusquedaDoc, " + ColumnasPeriodos(1, h) + " FROM " + db::quoteName(tabla) +
                        " ORDER BY rowid");
    while (q.step()) {
        // The key begins with the account: its other rows are never asked for here.
        if (!deLasCuentas(q.columnView(0))) continue;
        std::string k = db::text::claveJet(q.columnView(0));
        // A row that failed to sum is no longer in `saldo_`, so without this test a later row with
        // the same key would be taken as the first.
        if (aparte_.count(k)) continue;
        const auto [it, nueva] = saldo_.try_emplace(std::move(k));
        if (!nueva) continue;
        try {
            it->second = SumaPeriodos(q, 1, 1, h, std::nullopt);
        } catch (const std::exception&) {
            // The key is copied before the erase, which invalidates `it`.
            aparte_.insert(it->first);
            saldo_.erase(it);
        }
    }
}

Currency SaldosDeTabla::SaldoDeDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                         std::string_view cuenta, std::string_view auxiliar) const {
    // Rows of other accounts were skipped during the scan, so their absence from the map does not
    // mean zero. They have to be queried before the map is consulted.
    if (!deLasCuentas(db::text::trimmed(cuenta)))
        return saldos_.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, tabla_);
    const plugins::ClaveSaldos clave(saldos_.LongitudCuenta());
    const std::string k = db::text::claveJet(clave.busquedaDoc(cuenta, auxiliar, tipo, serie, numero));
    if (const auto it = saldo_.find(k); it != saldo_.end()) return it->second;
    if (aparte_.count(k)) return saldos_.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, tabla_);
    return Currency();   // no row: nothing was posted in that table
}

// An empty list accepts every account. With "10" and "42", "4211" matches and "1210" does not,
// since only the beginning counts.
bool SaldosDeTabla::deLasCuentas(std::string_view texto) const {
    if (prefijos_.empty()) return true;
    for (const std::string& p : prefijos_)
        if (texto.starts_with(p)) return true;
    return false;
}

} // namespace vorlan::common
