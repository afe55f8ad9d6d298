#include "ventana.h"
#include "vouchers/Numeracion.h"

namespace vorlan::test {
namespace {

using asientos::ConfirmarNumero;
using vouchers::PasoNumero;
using asientos::SiguienteNumero;

class Numeracion : public AsientosFebrero {};

TEST_F(Numeracion, PurchaseTypesShareOneSequenceOtherTypesRunAlone) {
    asiento("601", "000007", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    asiento("602", "000012", {{"6011101", 500000}, {"4211101", 0, 500000}});
    asiento("011", "000004", {{"1041101", 500000}, {"1211101", 0, 500000}});
    EXPECT_EQ(SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, "603"), "000013");
    EXPECT_EQ(SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, "601"), "000013");
    EXPECT_EQ(SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, "701"), "000001");
    EXPECT_EQ(SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, "011"), "000005");
    // A code with an apostrophe is a value, not SQL.
    EXPECT_EQ(SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, "0'1"), "000001");
    asiento("0'1", "000003", {{"1041101", 10000}, {"1211101", 0, 10000}});
    EXPECT_EQ(SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, "0'1"), "000004");
}

// The next number is read from the index that leads with Tipo, purchase types included: a month of
// many lines is never read whole to number a voucher.
TEST_F(Numeracion, TheSequenceOfEveryTypeIsReadThroughAnIndex) {
    asiento("601", "000002", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    for (const char* tipo : {"601", "011"}) {
        const std::string sql = "EXPLAIN QUERY PLAN SELECT MAX(Numero) FROM " + db::quoteName(s.ArchivoTrMes) +
                                " WHERE " + asientos::CondicionSecuencia(tipo);
        auto st = s.BaseEmpresa.prepare(sql);
        if (!asientos::TipoCompra(tipo)) st.bind(1, db::Value(std::string(tipo)));
        std::string plan;
        while (st.step()) plan += st.columnText(3) + "\n";
        // A search bounded on Tipo, not the whole index or table.
        EXPECT_EQ(plan.rfind("SEARCH", 0), 0u) << tipo << ": " << plan;
        EXPECT_NE(plan.find("(Tipo"), std::string::npos) << tipo << ": " << plan;
    }
    // The bounded range keeps exactly the purchase types.
    asiento("6A1", "000005", {{"6011101", 10000}, {"4211101", 0, 10000}});
    asiento("7", "000009", {{"6011101", 10000}, {"4211101", 0, 10000}});
    asiento("59Z", "000011", {{"6011101", 10000}, {"4211101", 0, 10000}});
    EXPECT_EQ(SiguienteNumero(s.BaseEmpresa, s.ArchivoTrMes, "603"), "000006");
}

TEST_F(Numeracion, AFirstLineTakesTheProposedNumberOnlyWhileItIsFree) {
    EXPECT_EQ(ConfirmarNumero(s.BaseEmpresa, s.ArchivoTrMes, "011", "000001"), "000001");
    // Another workstation wrote voucher 011-000001 after it was proposed here.
    asiento("011", "000001", {{"1041101", 10000}, {"1211101", 0, 10000}});
    EXPECT_EQ(ConfirmarNumero(s.BaseEmpresa, s.ArchivoTrMes, "011", "000001"), "000002");
}

TEST(PasoNumeroTest, StepsKeepSixDigits) {
    EXPECT_EQ(PasoNumero("000009", 1), "000010");
    EXPECT_EQ(PasoNumero("000010", -1), "000009");
    EXPECT_EQ(PasoNumero("", 1), "000001");
    EXPECT_EQ(PasoNumero("000001", -1), "000001");
    EXPECT_EQ(PasoNumero("000000", -1), "000001");
}

} // namespace
} // namespace vorlan::test
