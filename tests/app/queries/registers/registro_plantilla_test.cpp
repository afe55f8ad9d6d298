// The register configurations a company receives from the template (codes "10" and "06", not
// set up by the test): an ordinary taxed sale and purchase of the posted company land in the
// columns whose captions name them.
#include "comun.h"

namespace vorlan::test {
namespace {

class RegistroPlantillaTest : public RegistroBase {
protected:
    std::string mes() const override { return "03"; }

    // Every amount column of the document row `f` from `primera` to `ultima`: the ones given
    // hold their amount, the others zero.
    static void Columnas(const std::vector<Value>& f, int primera, int ultima, const std::map<int, const char*>& llenas) {
        for (int c = primera; c <= ultima; ++c) {
            const auto it = llenas.find(c - primera + 1);
            const Currency esperado = it == llenas.end() ? Currency() : pesos(it->second);
            EXPECT_EQ(monto(f[static_cast<std::size_t>(c)]), esperado) << "Columna" << (c - primera + 1);
        }
    }
};

// Sales: the net of 70121 is the taxed base ("Base Imponible de la Operación Gravada", column 2)
// and its IGV on 40111 goes under "IGV y/o IPM" (column 6); nothing under the export's column 1.
TEST_F(RegistroPlantillaTest, UnaVentaGravadaVaABaseImponibleEIgv) {
    RegistroConsulta r(s, ClaseRegistro::Ventas);
    r.Construir({});
    auto m = RegistroBase::PorDocumento(r, {0, 1, 2});
    constexpr int kPrimera = 11, kUltima = 18;   // Columna1 .. Columna8 of the sales rows
    struct Caso {
        const char* clave;
        const char* base;
        const char* igv;
    };
    for (const Caso& c : {Caso{"01-F001-00000001", "2000", "360"}, Caso{"01-F002-00000001", "1000", "180"}}) {
        SCOPED_TRACE(c.clave);
        ASSERT_TRUE(m.count(c.clave));
        Columnas(m[c.clave], kPrimera, kUltima, {{2, c.base}, {6, c.igv}});
    }
}

// Purchases: the expense is column A's base (column 1), its IGV column A's tax (column 2).
TEST_F(RegistroPlantillaTest, UnaCompraGravadaVaALaColumnaA) {
    s.MesProceso = "02";
    shell::InitTableNames(s);
    RegistroConsulta r(s, ClaseRegistro::Compras);
    r.Construir({});
    auto m = RegistroBase::PorDocumento(r, {2, 1, 3, 4});
    constexpr int kPrimera = 12, kUltima = 22;   // Columna1 .. Columna11 of the purchase rows
    ASSERT_TRUE(m.count("600-000002-F002-00000007"));
    Columnas(m["600-000002-F002-00000007"], kPrimera, kUltima, {{1, "500"}, {2, "90"}});
}

} // namespace
} // namespace vorlan::test
