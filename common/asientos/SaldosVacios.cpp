#include "SaldosVacios.h"

#include <utility>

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
    for (int p = 1; p <= 14; ++p)
        for (int lado : {0, 1})
            condicion += (condicion.empty() ? "" : " AND ") + db::quoteName(plugins::columnaPeriodo(p, lado)) + " = 0";
    for (const auto& f : db.tableDef(tabla).fields)
        if (db::text::equalsNoCase(f.name, "Cantidad") || db::text::equalsNoCase(f.name, "Valor"))
            condicion += " AND COALESCE(" + db::quoteName(f.name) + ", 0) = 0";
    return condicion;
}

std::vector<std::string> TablasSaldos(const plugins::UDSaldosCTB& motor) {
    std::vector<std::string> r;
    for (const std::string* t : {&motor.trsControlMN(), &motor.trsControlME(), &motor.trsControlDocMN(),
                                 &motor.trsControlDocME(), &motor.trsControlActMN(), &motor.trsControlActME()})
        if (!t->empty()) r.push_back(*t);
    return r;
}

FilasSinSaldo::FilasSinSaldo(db::Database& db, std::vector<std::string> tablas) : db_(db), tablas_(std::move(tablas)) {
    for (std::size_t i = 0; i < tablas_.size(); ++i) {
        condiciones_.push_back(CondicionSinSaldo(db_, tablas_[i]));
        const auto filas = vacias(i);
        previas_.emplace_back(filas.begin(), filas.end());
    }
}

std::vector<std::int64_t> FilasSinSaldo::vacias(std::size_t i) {
    std::vector<std::int64_t> r;
    auto st = db_.prepare("SELECT rowid FROM " + db::quoteName(tablas_[i]) + " WHERE " + condiciones_[i]);
    while (st.step()) r.push_back(st.columnInt(0));
    return r;
}

std::int64_t FilasSinSaldo::EliminarVaciadas() {
    std::int64_t borradas = 0;
    for (std::size_t i = 0; i < tablas_.size(); ++i) {
        auto st = db_.prepare("DELETE FROM " + db::quoteName(tablas_[i]) + " WHERE rowid = ?");
        for (const std::int64_t id : vacias(i)) {
            if (previas_[i].count(id)) continue;
            st.bindAll({db::Value(id)});
            st.run();
            ++borradas;
        }
    }
    return borradas;
}

} // namespace vorlan::asientos
