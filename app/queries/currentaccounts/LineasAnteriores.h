#pragma once
// What the statements of current account and the bank movements share for their opening rows:
// the way into a month table for the lines dated before the start date. Those are the lines of
// the accounts a build opens (its current accounts, its bank accounts) whose document date is
// before the start; a month table reaches them through its index on the document date or
// through its index on the account, and the better way is the one that reaches fewer lines.
#include <cstdint>
#include <string>
#include <vector>

#include "db/database.h"
#include "db/date.h"

namespace vorlan::queries {

// Whether month table `tabla` (a name the work database reads, with alias Tr) holds no more
// lines dated before `fecha` than lines that `cuentas` selects (a condition on Tr.Cuenta with
// its bound values, numbered from 1): then its sums before the start date are read through the
// date's index, else through the account's. Both counts are taken from the indexes alone, that
// of the earlier lines stopping as soon as it passes the other. A way is held to by naming the other
// way's columns with a unary plus, which hides a column from the index choice and keeps its
// collation.
inline bool AnterioresPorFecha(db::Database& w, const std::string& tabla, const db::Date& fecha,
                               const std::string& cuentas, const std::vector<db::Value>& valores) {
    auto anteriores = w.prepare("SELECT COUNT(*) FROM (SELECT 1 FROM " + tabla +
                                " WHERE Fecha_Documento < ?1 LIMIT ?2)");
    // A table without earlier lines (the start of the year, a later month) needs no other count.
    anteriores.bindAll({db::Value(fecha), db::Value(1)});
    if (!anteriores.step() || anteriores.columnInt(0) == 0) return true;
    auto deCuentas = w.prepare("SELECT COUNT(*) FROM " + tabla + " Tr WHERE " + cuentas);
    deCuentas.bindAll(valores);
    const std::int64_t n = deCuentas.step() ? deCuentas.columnInt(0) : 0;
    anteriores.reset();
    anteriores.bind(2, db::Value(static_cast<long long>(n) + 1));
    return anteriores.step() && anteriores.columnInt(0) <= n;
}

} // namespace vorlan::queries
