// The cost-centre pair read in one state of the company file: another workstation's commit that
// changes two months' lines at once, made while the pair is being read, is either wholly in the
// pair or wholly out of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CentrosCosto.h"
#include "fixtures/empresa_contable.h"
#include "otra_estacion.h"

namespace vorlan::test {
namespace {

class ParEnUnEstado : public EmpresaContable {};

TEST_F(ParEnUnEstado, ACommitOfAnotherStationWhileThePairIsReadIsWhollyOutOfIt) {
    const auto par = [&] {
        return common::ParCentroCosto(s.BaseEmpresa, "2024", false, s.NivelesCuenta.LongitudCuenta, s.NivelesCuenta.Niveles, 14);
    };
    const auto tabla = [](int periodo) { return "Tr" + std::string(periodo < 10 ? "0" : "") + std::to_string(periodo) + "2024"; };
    for (int p = 1; p <= 14; ++p) contable::TablaLineas(s.BaseEmpresa, tabla(p).substr(2, 2), "2024");
    const auto debeDe = [](const common::ParPeriodo& periodo) {
        db::Currency d;
        for (const auto& [fila, lados] : periodo) d += lados.first;
        return d;
    };
    // Every period the read comes to: one sol more on a cost-centre line of the period before and
    // of that period, in one commit, tried when the pair comes to that period's table.
    for (int p = 2; p <= 14; ++p) {
        SCOPED_TRACE(tabla(p));
        const auto antes = par();
        const auto escribir = [&](db::Database& b) {
            const std::string linea = "(SELECT MIN(Registro) FROM Tr022024 WHERE trim(Centro_de_Costo) <> '' AND Debe > 0 AND DebeMN > 0)";
            for (const int periodo : {p - 1, p})
                EXPECT_EQ(b.execute("INSERT INTO " + tabla(periodo) + " (Cuenta, Centro_de_Costo, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME) "
                                    "SELECT Cuenta, Centro_de_Costo, 10000, 0, 10000, 0, 0, 0 FROM Tr022024 WHERE Registro = " + linea),
                          1);
        };
        EscrituraEntreLecturas otra(s.BaseEmpresa, tabla(p), escribir, s.ClaveBase);
        EXPECT_EQ(par(), antes);
        otra.quitar();
        EXPECT_TRUE(otra.intentada());
        EXPECT_FALSE(otra.escrita());
        otra.escribirPendiente();
        ASSERT_TRUE(otra.escrita());
        const auto despues = par();
        for (const int periodo : {p - 1, p}) {
            const auto i = static_cast<std::size_t>(periodo - 1);
            EXPECT_GT(debeDe(despues[i]), debeDe(antes[i])) << periodo;
        }
    }
}

} // namespace
} // namespace vorlan::test
