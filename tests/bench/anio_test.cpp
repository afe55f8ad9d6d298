// The benchmarks' year generator: one seed gives one year, line for line; another seed another.
#include <gtest/gtest.h>

#include "anio.h"

namespace vorlan::bench {
namespace {

std::string texto(const Linea& l) {
    return l.tipo + "|" + l.numero + "|" + l.cuenta + "|" + l.auxiliar + "|" + l.centro + "|" + l.tipoDoc + "|" + l.serie +
           "|" + l.numeroDoc + "|" + l.fecha + "|" + std::to_string(l.debe.raw()) + "|" + std::to_string(l.haber.raw()) + "|" + l.moneda + "|" +
           l.activo + "|" + l.tipoActivo + "|" + l.numeroActivo + "|" + std::to_string(l.orden);
}

std::vector<std::string> meses(const Mezcla& m, int lineas, std::uint32_t semilla) {
    Anio a(m, lineas, semilla);
    std::vector<std::string> r;
    for (int p = 2; p <= 13; ++p)
        for (const auto& l : a.mes(p)) r.push_back(std::to_string(p) + ":" + texto(l));
    return r;
}

TEST(AnioBench, UnaSemillaLasMismasLineas) {
    Compania c("13");
    const Mezcla m = plan(c);
    EXPECT_EQ(c.db().scalar("SELECT COUNT(*) FROM " + c.t(test::recovery::tabla::Pl))->toInt(), 80 + 120 + 60 + 20 + 30 + 60 + 11);
    const auto a = meses(m, 1200, 7), b = meses(m, 1200, 7), otra = meses(m, 1200, 8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, otra);
    EXPECT_EQ(a.size(), 1200u);   // 100 lines a month

    // Each month's vouchers balance, are numbered from 000001 and fall in their month; invoice
    // numbers run on over the year.
    Anio anio(m, 240, 7);
    int ultimaFactura = 0;
    for (int p = 2; p <= 13; ++p) {
        const auto lineas = anio.mes(p);
        ASSERT_EQ(lineas.size(), 20u);
        EXPECT_EQ(lineas.front().numero, "000001");
        for (std::size_t i = 0; i < lineas.size(); i += 2) {
            EXPECT_EQ(lineas[i].debe, lineas[i + 1].haber);
            EXPECT_EQ(lineas[i].numero, lineas[i + 1].numero);
            EXPECT_EQ(lineas[i].fecha.substr(2), lineas[i + 1].fecha.substr(2));
            const auto f = *db::Date::parse(lineas[i].fecha);
            EXPECT_EQ(f.month(), p - 1);
            if (!lineas[i].numeroDoc.empty()) {
                EXPECT_GT(std::stoi(lineas[i].numeroDoc), ultimaFactura);
                ultimaFactura = std::stoi(lineas[i].numeroDoc);
            }
        }
    }
}

} // namespace
} // namespace vorlan::bench
