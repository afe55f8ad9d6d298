#include "clsCalculoSaldos.h"

#include <stdexcept>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::common {

using db::Currency;

clsCalculoSaldos::clsCalculoSaldos(db::Database& db, int longCta) : db_(db), longCta_(longCta) {}

void clsCalculoSaldos::Periodo(std::string_view mesProceso) {
    int p = 0;
    if (mesProceso.size() == 2 && mesProceso[0] >= '0' && mesProceso[0] <= '9' && mesProceso[1] >= '0' &&
        mesProceso[1] <= '9')
        p = (mesProceso[0] - '0') * 10 + (mesProceso[1] - '0');
    if (p < 1 || p > 14) throw std::invalid_argument("Periodo de proceso no válido: " + std::string(mesProceso));
    periodo_ = p;
}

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

Currency clsSaldos::SaldoDeDocumento(std::string_view tipo, std::string_view serie, std::string_view numero,
                                     std::string_view cuenta, std::string_view auxiliar, const std::string& tabla,
                                     std::optional<int> desde, std::optional<int> hasta, std::optional<int> lado) const {
    const bool activos = tabla.size() >= 2 && (db::text::upper(tabla.substr(0, 2)) == "AN" || db::text::upper(tabla.substr(0, 2)) == "AE");
    if (activos) return c_.SaldoActivo(cuenta, auxiliar, tipo, numero, tabla, desde, hasta, lado);
    return c_.SaldoDocumento(tipo, serie, numero, cuenta, auxiliar, tabla, desde, hasta, lado);
}

Currency clsCalculoSaldos::saldo(const std::string& tabla, const char* campoClave, const std::string& clave,
                                 std::optional<int> desde, std::optional<int> hasta, std::optional<int> lado) const {
    const int d = desde.value_or(1);
    const int h = hasta.value_or(periodo_);
    if (d < 1 || d > 14 || h < 1 || h > 14) throw std::invalid_argument("Rango de periodos no válido.");
    if (lado && *lado != 0 && *lado != 1) throw std::invalid_argument("Lado no válido.");
    if (!db::isValidName(tabla)) throw db::DbError(db::jet::General, "Nombre de tabla no válido: " + tabla);
    std::string sql = "SELECT ";
    for (int p = d; p <= h; ++p) {
        if (p > d) sql += ", ";
        sql += clsCadenas::ColumnaSaldo(2 * (p - 1)) + ", " + clsCadenas::ColumnaSaldo(2 * (p - 1) + 1);
    }
    if (d > h) sql += "0";
    sql += " FROM " + db::quoteName(tabla) + " WHERE " + campoClave + " = ?1";
    auto& q = db_.cached(sql);
    struct Liberar {   // the kept statement lets go of the table on every way out
        db::Statement& q;
        ~Liberar() { q.reset(); }
    } liberar{q};
    q.bind(1, db::Value(clave));
    if (!q.step()) return Currency();   // no row: nothing was posted in that table
    Currency debe, haber;
    for (int i = 0; d <= h && i < 2 * (h - d + 1); i += 2) {
        debe += q.columnCurrency(i);
        haber += q.columnCurrency(i + 1);
    }
    if (lado) return *lado == 0 ? debe : haber;
    return debe - haber;
}

} // namespace vorlan::common
