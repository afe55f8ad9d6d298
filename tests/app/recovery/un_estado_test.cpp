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
    const auto antes = par();
    // One more sol on a cost-centre line of February and a new one of one sol in May, in one
    // commit, tried when the pair comes to May: February's is read already.
    const auto escribir = [](db::Database& b) {
        const std::string linea = "(SELECT MIN(Registro) FROM Tr022024 WHERE trim(Centro_de_Costo) <> '' AND Debe > 0 AND DebeMN > 0)";
        EXPECT_EQ(b.execute("UPDATE Tr022024 SET DebeMN = DebeMN + 10000 WHERE Registro = " + linea), 1);
        EXPECT_EQ(b.execute("INSERT INTO Tr052024 (Cuenta, Centro_de_Costo, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME) "
                            "SELECT Cuenta, "
                            "Centro_de_Costo, 10000, 0, 10000, 0, 0, 0 FROM Tr022024 WHERE Registro = " + linea),
                  1);
    };
    EscrituraEntreLecturas otra(s.BaseEmpresa, "Tr052024", escribir, s.ClaveBase);
    EXPECT_EQ(par(), antes);
    otra.quitar();
    EXPECT_TRUE(otra.intentada());
    EXPECT_FALSE(otra.escrita());
    otra.escribirPendiente();
    ASSERT_TRUE(otra.escrita());
    const auto despues = par();
    for (const std::size_t mes : {1u, 4u}) {
        db::Currency antesDebe, despuesDebe;
        for (const auto& [fila, lados] : antes[mes]) antesDebe += lados.first;
        for (const auto& [fila, lados] : despues[mes]) despuesDebe += lados.first;
        EXPECT_GT(despuesDebe, antesDebe) << mes;
    }
}

} // namespace
} // namespace vorlan::test
