// The formula evaluator: arithmetic, the status codes, names and calls through the callback,
// re-entrant use from the callback, and the IF resolution the voucher window builds on.
#include <gtest/gtest.h>

#include <map>

#include "expr/vsAwk.h"

using namespace vorlan::expr;

namespace {

// A callback over a fixed table of names; anything else is refused. Calls are recorded.
struct Nombres {
    // Keys match byte for byte, so a call such as "IF(A, B*(C+1), C)" is found only if it arrives
    // with the same spacing as its key.
    std::map<std::string, double> valores;
    // Grows in order of arrival, repeats and refused names included, and is not emptied between
    // expressions.
    std::vector<std::string> vistos;
    // The returned function holds a pointer to this object, so the table must stay in place for as
    // long as an evaluator may call it. A refused name leaves v as it came.
    vsAwk::Callback callback() {
        return [this](std::string& n, double& v, bool& ok) {
            vistos.push_back(n);
            auto it = valores.find(n);
            if (it == valores.end()) ok = false;
            else v = it->second;
        };
    }
};

} // namespace

// With A=1 and B=2, "-A+10/4" is -1+2.5=1.5. Comparisons yield 1 or 0, and a blank text is a valid
// expression worth 0. "A+ZZ*0" fails although the product would be zero: an unknown name is an
// error whatever it is multiplied by.
TEST(vsAwk, EvaluatesArithmeticAndReportsEachStatus) {
    struct Caso {
        const char* texto;
        int estado;
        double valor;
    } casos[] = {
        {"1+2*3", 0, 7},
        {" (1+2) * 3 ", 0, 9},
        {"-A+10/4", 0, 1.5},
        {"A+B*2", 0, 5},
        {"2.5*B", 0, 5},
        {"A=2", 0, 0},
        {"A<>2", 0, 1},
        {"B>=2", 0, 1},
        {"", 0, 0},
        {"   ", 0, 0},
        {"1+", kEstadoSintaxis, 0},
        {"1 2", kEstadoSintaxis, 0},
        {"1..2", kEstadoSintaxis, 0},
        {"A**B", kEstadoSintaxis, 0},
        {"2A", kEstadoSintaxis, 0},
        {"(A+B", kEstadoParentesis, 0},
        {"A+B)", kEstadoParentesis, 0},
        {"((A)", kEstadoParentesis, 0},
        {"A/(B-2)", kEstadoDivisionCero, 0},
        {"1/0", kEstadoDivisionCero, 0},
        {"AB", kEstadoVariable, 0},
        {"A+ZZ*0", kEstadoVariable, 0},
    };
    Nombres n;
    n.valores = {{"A", 1}, {"B", 2}};
    // One evaluator runs all the cases, so a status or value left over from a failed expression
    // would show up in the next one.
    vsAwk e;
    e.setCallback(n.callback());
    for (const auto& c : casos) {
        e.setExpression(c.texto);
        EXPECT_EQ(e.Status(), c.estado) << c.texto;
        // A failed expression must read as 0, not as a partial result or the value of the previous
        // case.
        EXPECT_DOUBLE_EQ(e.Value(), c.valor) << c.texto;
        EXPECT_EQ(e.Expression(), c.texto);
    }
    // Literal numbers tie each message to its code, so renumbering the statuses breaks these
    // lines.
    EXPECT_EQ(MensajeEstado(6), "Sintaxis errada");
    EXPECT_EQ(MensajeEstado(7), "Error en la Variable");
    EXPECT_EQ(MensajeEstado(8), "Falta un parentesis");
    EXPECT_EQ(MensajeEstado(9), "Division entre cero");
    EXPECT_EQ(MensajeEstado(0), "");
}

TEST(vsAwk, NamesAreWholeTokensAndCallsArriveWhole) {
    Nombres n;
    // The whole call is one key worth 5, which gives 3*2+5=11.
    n.valores = {{"SUMMN", 3}, {"TCC", 2}, {"IF(A, B*(C+1), C)", 5}};
    vsAwk e;
    e.setCallback(n.callback());
    e.setExpression("SUMMN*TCC + IF(A, B*(C+1), C)");
    EXPECT_EQ(e.Status(), 0);
    EXPECT_DOUBLE_EQ(e.Value(), 11);
    // The arguments of a call are not asked for one by one.
    EXPECT_EQ(n.vistos, (std::vector<std::string>{"SUMMN", "TCC", "IF(A, B*(C+1), C)"}));
    // A call's argument list is still checked for syntax.
    e.setExpression("IF(A, B");
    EXPECT_EQ(e.Status(), kEstadoParentesis);
    e.setExpression("IF(A, +, C)");
    EXPECT_EQ(e.Status(), kEstadoSintaxis);
}

TEST(vsAwk, IfResolvedFromTheCallbackIsReentrant) {
    vsAwk e;
    std::map<std::string, double> lineas = {{"A", 0}, {"B", 7}, {"C", 9}};
    // The lambda refers to the same evaluator that is calling it, so ResolverIF works on e while
    // the outer expression is still half evaluated.
    e.setCallback([&](std::string& n, double& v, bool& ok) {
        // A prefix test: any name that begins with "IF" takes this path, so the table must not
        // hold one.
        if (n.rfind("IF", 0) == 0) {
            ok = ResolverIF(e, n, v);
            return;
        }
        auto it = lineas.find(n);
        if (it == lineas.end()) ok = false;
        else v = it->second;
    });
    // Any nonzero condition is true, negatives included: (B-C)*1 is -2 and picks B=7. In the
    // nested case B=7 picks the inner IF, where A=0 gives 2, plus 1 is 3. A missing third argument
    // is refused, and so is the unknown Q, even though A=0 would pick C.
    struct Caso {
        const char* texto;
        int estado;
        double valor;
    } casos[] = {
        {"IF(A, B, C)", 0, 9},
        {"IF(A=0, B, C) * 2", 0, 14},
        {"IF(B, IF(A, 1, 2), 3) + 1", 0, 3},
        {"IF((B-C)*1, (B), C)", 0, 7},
        {"IF(A, B)", kEstadoVariable, 0},
        {"IF(A, Q, C)", kEstadoVariable, 0},
    };
    for (const auto& c : casos) {
        e.setExpression(c.texto);
        EXPECT_EQ(e.Status(), c.estado) << c.texto;
        EXPECT_DOUBLE_EQ(e.Value(), c.valor) << c.texto;
        // The outer expression is what stays after the inner evaluations.
        EXPECT_EQ(e.Expression(), c.texto);
    }
}

TEST(vsAwk, PartirLlamadaSplitsAtTopLevelCommas) {
    // Commas inside inner parentheses do not split, and blanks around the name and around each
    // argument are dropped.
    Llamada l = PartirLlamada(" IF ( A>(B,C), MAX(1,2) ,C )");
    EXPECT_EQ(l.nombre, "IF");
    EXPECT_EQ(l.argumentos, (std::vector<std::string>{"A>(B,C)", "MAX(1,2)", "C"}));
    EXPECT_TRUE(PartirLlamada("SUMMN").argumentos.empty());
}

TEST(vsAwk, PowerBindsAboveProductAndSignLeftToRight) {
    struct Caso {
        const char* texto;
        int estado;
        double valor;
    } casos[] = {
        {"2^3^2", 0, 64},   // left to right
        {"-2^2", 0, -4},    // the sign applies to the power
        {"2*3^2", 0, 18},
        {"2^-1", 0, 0.5},   // a sign after "^" belongs to the exponent
        {"(1+1)^(1+2)", 0, 8},
        {"10--5", 0, 15},   // a substituted negative amount after an operator
        {"10*-2", 0, -20},
        {"2^", kEstadoSintaxis, 0},
        {"0^-1", kEstadoDivisionCero, 0},
        {"([1011]+5", kEstadoParentesis, 0},
        {"[1011]/0", kEstadoDivisionCero, 0},
        {"VENTASX", kEstadoVariable, 0},
        {"[9999]", kEstadoVariable, 0},
        {"1 ^ ^ 2", kEstadoSintaxis, 0},
    };
    Nombres n;
    // "VENTASX" must fail even though its first six letters are a known name.
    n.valores = {{"[1011]", 4}, {"VENTAS", 3}};
    vsAwk e;
    e.setCallback(n.callback());
    for (const auto& c : casos) {
        e.setExpression(c.texto);
        EXPECT_EQ(e.Status(), c.estado) << c.texto;
        EXPECT_DOUBLE_EQ(e.Val(), c.valor) << c.texto;
    }
}

TEST(vsAwk, AccountOperandsAndNamesReachTheCallbackWhole) {
    Nombres n;
    // VENTA is a prefix of VENTAS, so a match on part of a name would give the wrong amount.
    // "[40111" has no closing bracket and still counts as a name.
    n.valores = {{"[1011]", 4}, {"VENTAS", 3}, {"VENTA", 100}, {"[40111", 2}};
    vsAwk e;
    e.setCallback(n.callback());
    e.setExpression("([1011]+VENTAS)^2/-3");
    EXPECT_EQ(e.Status(), 0);
    EXPECT_DOUBLE_EQ(e.Val(), -49.0 / 3);
    e.setExpression("VENTAS - VENTA + [40111 * 2");
    EXPECT_EQ(e.Status(), 0);
    EXPECT_DOUBLE_EQ(e.Val(), 3 - 100 + 4);
    // Both expressions add to the same list, hence VENTAS twice.
    EXPECT_EQ(n.vistos, (std::vector<std::string>{"[1011]", "VENTAS", "VENTAS", "VENTA", "[40111"}));
}

TEST(vsAwk, NamesWithAccentedLettersAreWhole) {
    Nombres n;
    // 2*5-3=7; a name cut at an accented letter would not be found in the table.
    n.valores = {{"AÑO", 2}, {"DEPRECIACIÓN_2", 5}, {"ÍNDICE", 3}};
    vsAwk e;
    e.setCallback(n.callback());
    e.setExpression("AÑO*DEPRECIACIÓN_2 - ÍNDICE");
    EXPECT_EQ(e.Status(), 0);
    EXPECT_DOUBLE_EQ(e.Val(), 7);
    EXPECT_EQ(n.vistos, (std::vector<std::string>{"AÑO", "DEPRECIACIÓN_2", "ÍNDICE"}));
}

TEST(vsAwk, SplitsAtEverySeparatorKeepingEmptyFields) {
    vsAwk e;
    // Each character is a separator by itself, so two in a row, as in ")^" or "/-", leave an empty
    // field between them, and a leading "(" leaves one in front. Blanks are not separators and
    // stay in the fields. An empty text has no fields at all.
    e.FS("()/*-+^");
    struct Caso {
        const char* texto;
        std::vector<std::string> campos;
    } casos[] = {
        {"([1011]+VENTAS)^2/-3", {"", "[1011]", "VENTAS", "", "2", "", "3"}},
        {"10--5", {"10", "", "5"}},
        {" A + B ", {" A ", " B "}},
        {"100", {"100"}},
        {"", {}},
    };
    for (const auto& c : casos) {
        e.F(0, c.texto);
        EXPECT_EQ(e.F(0), c.texto);
        // Must stop the test on a mismatch, because the loop below indexes campos by NF().
        ASSERT_EQ(e.NF(), static_cast<int>(c.campos.size())) << c.texto;
        for (int i = 1; i <= e.NF(); ++i) EXPECT_EQ(e.F(i), c.campos[static_cast<std::size_t>(i - 1)]) << c.texto << " " << i;
    }
    // The last case left zero fields, so field 1 is already out of range, for reading and for
    // assigning: an assignment does not create a field.
    EXPECT_THROW(e.F(e.NF() + 1), std::out_of_range);
    EXPECT_THROW(e.F(1, "x"), std::out_of_range);
    // Splitting does not touch the evaluation.
    e.setExpression("1+1");
    e.F(0, "a-b");
    EXPECT_DOUBLE_EQ(e.Val(), 2);
}
