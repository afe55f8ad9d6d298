// The arithmetic of the predefined-voucher walk and the editor's description list.
#include <gtest/gtest.h>

#include "vouchers/posting/Detalles.h"
#include "vouchers/posting/Recorrido.h"

using namespace vorlan;
using namespace vorlan::vouchers;
using vorlan::db::Currency;

namespace {

// Amounts stand by letter, A = 100 and B = 18. The tests copy this context before changing a rate
// or an amount, so the cases stay independent.
ContextoFormula contexto() {
    ContextoFormula c;
    c.montos = {100, 18, 0, 0};
    // Negative on purpose: the SUMMN and SUMMX cases expect 12.5, so the substituted text drops
    // the sign.
    c.sumas[2][0] = *Currency::parse("-12.50");
    c.sumas[2][1] = *Currency::parse("3.25");
    c.compra = 3.72;
    c.venta = 3.745;
    return c;
}

} // namespace

TEST(Recorrido, LettersAndVariablesAreReplacedAsWholeNames) {
    const auto c = contexto();
    struct Caso {
        const char* formula;
        std::size_t k;
        const char* esperado;
    };
    // k is the index of the last letter replaced: B, index 1, becomes 18 at k = 1 and stays a
    // letter at k = 0.
    const Caso casos[] = {
        {"A*0.18", 1, "100*0.18"},
        {"A+B", 2, "100+18"},
        {"IF(A>50,A*TCV,0)", 1, "IF(100>50,100*3.745,0)"},
        {"B", 0, "B"},                        // a later line is not known yet
        {"SUMMN + SUMME + SUMMX", 1, "12.5 + 3.25 + 12.5"},
        {"TCC*A", 1, "3.72*100"},
    };
    for (const auto& caso : casos) EXPECT_EQ(SustituirFormula(caso.formula, caso.k, c), caso.esperado) << caso.formula;
    auto sinTasa = c;
    sinTasa.compra.reset();
    sinTasa.venta.reset();
    EXPECT_EQ(SustituirFormula("A*TCV", 1, sinTasa), "100*TCV");
    auto negativo = c;
    // Without the parentheses the text would read 18--5.
    negativo.montos[0] = -5;
    EXPECT_EQ(SustituirFormula("B-A", 1, negativo), "18-(-5)");
}

TEST(Recorrido, FormulaValueOrNothing) {
    EXPECT_DOUBLE_EQ(*EvaluarFormula("100*0.18"), 18);
    // The outer condition 1 picks the inner IF, whose condition 0 picks 4.
    EXPECT_DOUBLE_EQ(*EvaluarFormula("IF(1,IF(0,3,4),0)"), 4);
    EXPECT_DOUBLE_EQ(*EvaluarFormula("18-(-5)"), 23);
    EXPECT_FALSE(EvaluarFormula("100*TCV"));     // a missing rate opens the editor
    EXPECT_FALSE(EvaluarFormula("100*"));
    EXPECT_FALSE(EvaluarFormula("MAX(1,2)"));
    EXPECT_FALSE(EvaluarFormula("1/0"));
}

TEST(Recorrido, ZeroLinesSideAndAmount) {
    // The three cases after this one each change a single argument, and each is enough to keep the
    // line.
    EXPECT_TRUE(SaltarLineaCero("101", 1, 0));
    EXPECT_FALSE(SaltarLineaCero("601", 1, 0));
    EXPECT_FALSE(SaltarLineaCero("101", 0, 0));
    EXPECT_FALSE(SaltarLineaCero("101", 1, 0.01));
    EXPECT_TRUE(PartidaContradice("D", Currency(), *Currency::parse("1")));
    EXPECT_FALSE(PartidaContradice("D", *Currency::parse("1"), Currency()));
    EXPECT_TRUE(PartidaContradice("H", *Currency::parse("1"), Currency()));
    // The double nearest 100.005 lies just below it, so rounding its exact binary value to cents
    // would give 100.00.
    EXPECT_EQ(MontoDeFormula(100.005), *Currency::parse("100.01"));
    EXPECT_EQ(MontoDeFormula(18.0), *Currency::parse("18"));
}

TEST(Recorrido, RememberedDescriptionsStaySorted) {
    grid::XArrayDB lista;
    lista.ReDim(0, 1);
    EXPECT_EQ(RecordarDetalle(lista, "PAGO"), 0);
    EXPECT_EQ(RecordarDetalle(lista, "ALQUILER"), 0);
    // ALQUILER sorted in ahead and moved PAGO to row 1; repeating PAGO returns that row and adds
    // none.
    EXPECT_EQ(RecordarDetalle(lista, "PAGO"), 1);
    EXPECT_EQ(lista.Count(1), 2);
    EXPECT_EQ(lista.Value(1, 0).toText(), "PAGO");
}
