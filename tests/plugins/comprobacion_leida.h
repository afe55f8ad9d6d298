#pragma once
// A printed trial balance read back from its workbook export: its rows as texts and amounts, and
// the identities its totals must show.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "db/currency.h"
#include "sheet/sheet.h"

namespace vorlan::test {

// The rows of the exported workbook, each as its texts and amounts.
struct FilaLeida {
    std::vector<std::string> textos;
    std::vector<db::Currency> importes;
};

inline std::vector<FilaLeida> FilasDelLibro(const std::filesystem::path& archivo) {
    std::vector<FilaLeida> r;
    const auto libro = sheet::LeerXlsx(archivo);
    EXPECT_FALSE(libro.hojas.empty());
    if (libro.hojas.empty()) return r;
    for (const auto& f : libro.hojas[0].filas) {
        FilaLeida l;
        for (const auto& c : f) {
            if (auto i = c.importe()) l.importes.push_back(*i);
            else if (!c.texto.empty()) l.textos.push_back(c.texto);
        }
        r.push_back(std::move(l));
    }
    return r;
}

inline const FilaLeida* Fila(const std::vector<FilaLeida>& filas, const std::string& etiqueta) {
    for (const auto& f : filas)
        if (!f.textos.empty() && f.textos[0] == etiqueta) return &f;
    return nullptr;
}

// The identities of one printed trial balance: its movements (or sums) are the journal's on both
// sides, the balances pair, and the balance sheet's result is the result by nature (class 79,
// the counterpart of class 9, stays out of it). Foreign amounts are converted line by line at
// four decimals, so in that currency the journal itself may miss balancing by a cent or two:
// `tolerancia` is what the pairs may then differ by.
inline void RevisarTotales(const std::vector<FilaLeida>& filas, std::size_t pares, std::size_t par, db::Currency debe,
                           db::Currency haber, db::Currency tolerancia = {}) {
    const FilaLeida* totales = Fila(filas, "TOTALES");
    const FilaLeida* iguales = Fila(filas, "SUMAS IGUALES");
    ASSERT_TRUE(totales && iguales);
    ASSERT_EQ(totales->importes.size(), 2 * pares);
    ASSERT_EQ(iguales->importes.size(), 2 * pares);
    const auto& i = totales->importes;
    EXPECT_EQ(i[2 * par], debe) << i[2 * par].toPlain() << " / " << debe.toPlain();
    EXPECT_EQ(i[2 * par + 1], haber) << i[2 * par + 1].toPlain() << " / " << haber.toPlain();
    const auto cerca = [&](db::Currency a, db::Currency b) { return (a > b ? a - b : b - a) <= tolerancia; };
    const std::size_t saldos = pares == 5 ? 1 : 3, inventario = saldos + 1, naturaleza = saldos + 2;
    EXPECT_TRUE(cerca(i[2 * saldos], i[2 * saldos + 1])) << i[2 * saldos].toPlain() << " / " << i[2 * saldos + 1].toPlain();
    EXPECT_TRUE(cerca(i[2 * inventario] - i[2 * inventario + 1], i[2 * naturaleza + 1] - i[2 * naturaleza]))
        << (i[2 * inventario] - i[2 * inventario + 1]).toPlain() << " / " << (i[2 * naturaleza + 1] - i[2 * naturaleza]).toPlain();
    for (std::size_t k = 0; k < pares; ++k) {
        // Both sides of the last line are equal: the larger total of the pair.
        EXPECT_EQ(iguales->importes[2 * k], iguales->importes[2 * k + 1]) << "par " << k;
        EXPECT_EQ(iguales->importes[2 * k], std::max(totales->importes[2 * k], totales->importes[2 * k + 1])) << "par " << k;
    }
}

} // namespace vorlan::test
