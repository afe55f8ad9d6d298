#include "SaldosDocumentos.h"

#include "db/database.h"

namespace vorlan::plugins::gereg {

namespace {

// The rows of a balance table per journal line of the book up to which the table is read whole
// rather than one document at a time: a row read in a pass costs a fraction of one looked up.
constexpr std::int64_t kFilasSaldoPorLinea = 2;

} // namespace

SaldosDocumentos::SaldosDocumentos(db::Database& empresa, const common::clsSaldos& saldos, const TablasPeriodo& t,
                                   std::vector<std::string> prefijos, std::vector<std::string> diarios,
                                   std::string tipoDesde, std::string tipoHasta)
    : e_(empresa), saldos_(saldos), prefijos_(std::move(prefijos)), diarios_(std::move(diarios)),
      desde_(std::move(tipoDesde)), hasta_(std::move(tipoHasta)) {
    sn_.nombre = t.sn;
    se_.nombre = t.se;
}

std::int64_t SaldosDocumentos::LineasDelLibro() const {
    std::int64_t n = 0;
    for (const std::string& tabla : diarios_)
        n += e_.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla) + " WHERE Tipo >= ?1 AND Tipo <= ?2",
                       {db::Value(desde_), db::Value(hasta_)})
                 ->toInt();
    return n;
}

void SaldosDocumentos::LeerTablas(bool nacional, bool extranjera) {
    for (Tabla* t : {&sn_, &se_}) {
        if (!(t == &sn_ ? nacional : extranjera)) continue;
        t->decidido = true;
        t->leida.emplace(saldos_.Calculo(), e_, t->nombre, prefijos_);
    }
}

db::Currency SaldosDocumentos::Saldo(bool nacional, std::string_view tipo, std::string_view serie,
                                     std::string_view numero, std::string_view cuenta, std::string_view auxiliar) {
    Tabla& t = nacional ? sn_ : se_;
    if (!t.decidido) {
        t.decidido = true;
        if (e_.scalar("SELECT COUNT(*) FROM " + db::quoteName(t.nombre))->toInt() <= kFilasSaldoPorLinea * LineasDelLibro())
            t.leida.emplace(saldos_.Calculo(), e_, t.nombre, prefijos_);
    }
    return t.leida ? t.leida->SaldoDeDocumento(tipo, serie, numero, cuenta, auxiliar)
                   : saldos_.SaldoDeDocumento(tipo, serie, numero, cuenta, auxiliar, t.nombre);
}

} // namespace vorlan::plugins::gereg
