#pragma once
// The year the query benchmarks read: the company's auxiliaries table, a chart in the posting mix
// and `total` journal lines of the generated year written month by month (balances not posted).
#include <cstdio>

#include "anio.h"

namespace vorlan::bench {

inline Mezcla EscribirAnio(test::recovery::Compania& c, int total) {
    c.copiar("xCtbAux", c.s.ArchivosEmpresa[shell::tabla::Au]);
    Mezcla m = plan(c);
    Anio anio(m, total, kSemillaAnio);
    std::printf("Escribiendo %d líneas en 12 meses...\n", total);
    for (int p = 2; p <= 13; ++p) {
        auto lineas = anio.mes(p);
        auto tx = c.db().transaction();
        for (const auto& l : lineas) test::recovery::escribir(c, p, l);
        tx.commit();
    }
    return m;
}

} // namespace vorlan::bench
