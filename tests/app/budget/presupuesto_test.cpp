// The budget elements without a window: codes, ancestors, the amounts of both currencies and the
// saving with the group totals, each save one transaction.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "budget/Presupuesto.h"
#include "recovery/Recuperacion.h"
#include "asientos/Transaccion.h"
#include "compania.h"
#include "db/numero.h"

namespace vorlan::test::budget {
namespace {

using vorlan::budget::Ancestros;
using vorlan::budget::CodigoAlmacenado;
using vorlan::budget::Derivar;
using vorlan::budget::Elemento;
using vorlan::budget::EsDetalle;
using vorlan::budget::Presupuesto;
using vorlan::budget::TipoPresupuesto;

// The text must parse as a rate, since the result is dereferenced without a check.
db::Rate tasa(const char* t) { return *db::LeerTasa(t, 3); }

// Fills a single amount and leaves the other twelve at their default. Index 0 is the opening
// amount, 1 is January and 12 is December, as the column names read back by the tests show. The
// blanks around the name are deliberate: the stored row is expected without them.
Elemento elemento(const std::string& codigo, bool nacional, const char* cambio, int mes, const char* monto) {
    Elemento e;
    e.codigo = codigo;
    e.nombre = "  Elemento " + codigo + " ";
    e.nacional = nacional;
    e.cambio = tasa(cambio);
    e.importes[static_cast<std::size_t>(mes)] = cur(monto);
    return e;
}

TEST(CodigosPresupuesto, StoredFormDetailTestAndAncestors) {
    EXPECT_EQ(CodigoAlmacenado(" 01 ", 6), "01    ");
    EXPECT_EQ(CodigoAlmacenado("010203", 6), "010203");
    struct Caso {
        const char* codigo;
        bool detalle;
    } casos[] = {{"010203", true}, {"0102", false}, {"01020", false}, {" 010203  ", true}, {"", false}};
    // Only the code without its outer blanks counts: " 010203  " has the full six characters and
    // is a detail, while "01020" has five and is not.
    for (const auto& c : casos) EXPECT_EQ(EsDetalle(c.codigo, 6), c.detalle) << c.codigo;
    // The digits of the level string are widths that add up: 2, 1, 1, 2 end at lengths 2, 3, 4 and
    // 6. The ancestors are the prefixes at each length short of the full one, shortest first and
    // padded to the stored width.
    EXPECT_EQ(Ancestros("010203", "2112", 6), (std::vector<std::string>{"01    ", "010   ", "0102  "}));
    // Widths 2 and 2 end at 4, the code's own length, which leaves one ancestor.
    EXPECT_EQ(Ancestros("0102", "22", 4), (std::vector<std::string>{"01  "}));
}

TEST(CodigosPresupuesto, SecondCurrencyByTheRateAsTyped) {
    struct Caso {
        bool nacional;
        const char* cambio;
        const char* monto;
        const char* mn;
        const char* me;
        bool conME;
    } casos[] = {
        {true, "3.5", "350.00", "350", "100", true},
        {false, "3.5", "100.00", "350", "100", true},
        {true, "3.333", "100.00", "100", "30.003", true},   // 30.0030003 kept to the ten-thousandth
        {false, "3.713", "0.01", "0.0371", "0.01", true},
        {true, "0", "100.00", "100", "0", false},           // no rate: the foreign columns stay
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cambio);
        // National amounts are divided by the rate and foreign ones multiplied by it: 350 / 3.5 =
        // 100, and 0.01 x 3.713 = 0.03713, kept as 0.0371.
        const auto m = Derivar(elemento("010203", c.nacional, c.cambio, 2, c.monto));
        EXPECT_EQ(m.nacional[2], cur(c.mn));
        EXPECT_EQ(m.extranjera[2], cur(c.me));
        // A foreign amount of zero is ambiguous by itself; this flag tells a real zero from a
        // missing rate, where the stored foreign columns have to be left alone.
        EXPECT_EQ(m.conExtranjera, c.conME);
        EXPECT_TRUE(m.nacional[1].isZero());
    }
    std::array<Currency, 13> importes;
    importes.fill(cur("1000"));
    // The opening amount is part of the total: 500 + 12 x 1000 = 12500.
    importes[0] = cur("500");
    EXPECT_EQ(vorlan::budget::Total(importes), cur("12500.00"));
}

// Each test starts with the three groups above 010203 in place, because a save rolls amounts only
// into ancestors that already exist and does not create them.
class GuardarPresupuesto : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* g : {"01", "010", "0102"}) p.Agregar(elemento(g, true, "0", 0, "0"));
    }
    Currency mn(const std::string& c) { return c_.celda(tabla::El, CodigoAlmacenado(c, 6), "Enero_Debe"); }
    Currency me(const std::string& c) { return c_.celda(tabla::El, CodigoAlmacenado(c, 6), "EEnero_Debe"); }
    // Holds only while 010203 is the one detail element below these groups: each group total is
    // then the element's own amount.
    void esperarEnTodos(const char* nacional, const char* extranjera) {
        for (const char* c : {"010203", "01", "010", "0102"}) {
            EXPECT_EQ(mn(c), cur(nacional)) << c;
            EXPECT_EQ(me(c), cur(extranjera)) << c;
        }
    }

    Compania c_;
    // Built from c_, so it has to stay declared after it: members are initialized in declaration
    // order.
    Presupuesto p{c_.db(), TipoPresupuesto::De(c_.s, true), "PRUEBA"};
};

TEST_F(GuardarPresupuesto, AddModifyAndDeleteKeepTheAncestors) {
    p.Agregar(elemento("010203", true, "3.5", 1, "350.00"));
    esperarEnTodos("350", "100");
    // The groups must move by the difference. Adding the new amount on top would leave them at
    // 1050 instead of 700.
    EXPECT_TRUE(p.Modificar(elemento("010203", true, "3.5", 1, "700.00")));
    esperarEnTodos("700", "200");
    // The same element changes currency: the 100 is now foreign, so the national side becomes 100
    // x 3.5 = 350 and both columns of the ancestors follow.
    EXPECT_TRUE(p.Modificar(elemento("010203", false, "3.5", 1, "100.00")));
    esperarEnTodos("350", "100");
    EXPECT_TRUE(p.Eliminar({"010203"}));
    for (const char* g : {"01", "010", "0102"}) {
        EXPECT_TRUE(mn(g).isZero()) << g;
        EXPECT_TRUE(me(g).isZero()) << g;
    }
    // celdas leaves out zeros, so an empty map means that no month of any remaining group kept a
    // remnant.
    EXPECT_TRUE(c_.celdas(tabla::El).empty());
}

TEST_F(GuardarPresupuesto, StoredRowAndAuditColumns) {
    // The leading blank of the code also lands inside the name, which gives the double blank
    // expected below: the name is trimmed at its ends but not within.
    p.Agregar(elemento(" 010203", false, "3.5", 0, "10.00"));
    auto st = c_.db().prepare("SELECT Presupuesto, Nombre, Longitud, Moneda, Cambio, Usuario, Apertura_Debe FROM " +
                              db::quoteName(c_.nombre(tabla::El)) + " WHERE Longitud = 6");
    // The three groups are shorter than six characters, so the filter can match only the new
    // detail element; the last step confirms that it was stored once.
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "010203");
    EXPECT_EQ(st.columnText(1), "Elemento  010203");   // blanks at the ends only
    EXPECT_EQ(st.column(3).toInt(), 0);
    EXPECT_DOUBLE_EQ(st.columnDouble(4), 3.5);
    EXPECT_EQ(st.columnText(5), "PRUEBA");
    // Entered as 10 in foreign currency, so the national column holds 10 x 3.5 = 35.
    EXPECT_EQ(st.columnCurrency(6), cur("35"));
    EXPECT_FALSE(st.step());
}

TEST_F(GuardarPresupuesto, GroupElementsAndMissingAncestors) {
    // No ancestor of 0201..: only the element is stored.
    const auto antes = c_.celdas(tabla::El);
    p.Agregar(elemento("020101", true, "3.5", 1, "35.00"));
    auto despues = c_.celdas(tabla::El);
    // The two new cells are the element's January amount in each currency; a group taking part in
    // the save would add more.
    EXPECT_EQ(despues.size(), antes.size() + 2);
    // A group added later holds nothing of what was saved before it; the next save rolls into it.
    p.Agregar(elemento("02", true, "0", 0, "0"));
    EXPECT_TRUE(mn("02").isZero());
    p.Agregar(elemento("020102", true, "3.5", 1, "70.00"));
    // The 35 of 020101 was saved before the group existed and stays out, so the total is 70 and
    // not 105.
    EXPECT_EQ(mn("02"), cur("70"));
    // A five-character code is a group no roll-up reaches.
    p.Agregar(elemento("01020", true, "0", 0, "0"));
    p.Agregar(elemento("010203", true, "3.5", 1, "350.00"));
    EXPECT_TRUE(mn("01020").isZero());
    // Modifying a group changes its name and keeps its totals.
    Elemento g = elemento("010", true, "9", 1, "999.00");
    g.nombre = "Ventas";
    EXPECT_TRUE(p.Modificar(g));
    EXPECT_EQ(mn("010"), cur("350"));
    EXPECT_EQ(me("010"), cur("100"));
    auto st = c_.db().prepare("SELECT Nombre, Usuario_mod FROM " + db::quoteName(c_.nombre(tabla::El)) + " WHERE Presupuesto = '010'");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "Ventas");
    EXPECT_EQ(st.columnText(1), "PRUEBA");
}

TEST_F(GuardarPresupuesto, NationalWithoutRateKeepsTheForeignColumns) {
    p.Agregar(elemento("010203", false, "3.5", 1, "100.00"));
    EXPECT_TRUE(p.Modificar(elemento("010203", true, "0", 1, "500.00")));
    EXPECT_EQ(mn("010203"), cur("500"));
    EXPECT_EQ(me("010203"), cur("100"));
    // The ancestors take the national change from 350 to 500, while their foreign total stays at
    // 100 like that of the element.
    esperarEnTodos("500", "100");
}

TEST_F(GuardarPresupuesto, AFailureOnAnAncestorChangesNothing) {
    p.Agregar(elemento("010203", true, "3.5", 1, "350.00"));
    const std::string t = db::quoteName(c_.nombre(tabla::El));
    // The second ancestor refuses every change.
    c_.db().executeScript("CREATE TRIGGER falla BEFORE UPDATE ON " + t +
                          " WHEN trim(OLD.Presupuesto) = '010' BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;");
    // Taken after the trigger is in place and before the first failing save, so each of the three
    // operations is held to the same starting state.
    const std::string antes = c_.volcado(tabla::El);
    // RAISE(ABORT) undoes only the statement that failed. Rows written by earlier statements of
    // the save come back only if the save rolls back its whole transaction, which is what the
    // equal dumps show.
    EXPECT_ANY_THROW(p.Agregar(elemento("010204", true, "3.5", 1, "35.00")));
    EXPECT_EQ(c_.volcado(tabla::El), antes);
    EXPECT_ANY_THROW(p.Modificar(elemento("010203", true, "3.5", 1, "700.00")));
    EXPECT_EQ(c_.volcado(tabla::El), antes);
    EXPECT_ANY_THROW(p.Eliminar({"010203"}));
    EXPECT_EQ(c_.volcado(tabla::El), antes);
    // A transaction left open by a failed save would keep later work on this connection from
    // starting its own.
    EXPECT_FALSE(c_.db().inTransaction());
}

TEST_F(GuardarPresupuesto, UnknownCodesChangeNothing) {
    p.Agregar(elemento("010203", true, "3.5", 1, "350.00"));
    const std::string antes = c_.volcado(tabla::El);
    // An unknown code is reported by the return value, not by an exception, and leaves no row
    // behind.
    EXPECT_FALSE(p.Modificar(elemento("010299", true, "3.5", 1, "700.00")));
    // A list naming one element that is gone deletes none of them.
    EXPECT_FALSE(p.Eliminar({"010203", "010299"}));
    EXPECT_EQ(c_.volcado(tabla::El), antes);
}

TEST_F(GuardarPresupuesto, ExpenseKindWritesItsOwnTable) {
    Presupuesto egreso{c_.db(), TipoPresupuesto::De(c_.s, false), "PRUEBA"};
    egreso.Agregar(elemento("01", true, "0", 0, "0"));
    egreso.Agregar(elemento("010101", true, "4", 12, "40.00"));
    EXPECT_EQ(c_.celda(tabla::Pr, "01    ", "Diciembre_Debe"), cur("40"));
    EXPECT_EQ(c_.celda(tabla::Pr, "01    ", "EDiciembre_Debe"), cur("10"));
    // Both kinds use the same group code here, so a save sent to the wrong table would show up as
    // an amount in this row.
    EXPECT_TRUE(c_.celda(tabla::El, "01    ", "Diciembre_Debe").isZero());
    egreso.EliminarTodos();
    EXPECT_TRUE(c_.volcado(tabla::Pr).empty());
}

// What the saves leave equals what the recovery rebuilds from the detail elements.
TEST(PresupuestoAleatorio, AncestorsEqualTheRecoveryRebuild) {
    Compania c;
    // The fixed seed lets a failing sequence be run again.
    std::mt19937 azar(20241217);
    for (bool ingreso : {true, false}) {
        Presupuesto p{c.db(), TipoPresupuesto::De(c.s, ingreso), "PRUEBA"};
        // The groups cover the first three levels of four of the parents used below. Nothing
        // exists above 0300, so its details exercise saves without ancestors.
        for (const char* g : {"01", "02", "010", "011", "020", "0100", "0101", "0110", "0200"})
            p.Agregar(elemento(g, true, "0", 0, "0"));
        // Mirrors the detail codes now in the table, so that changes and deletes always pick one
        // that exists; it starts empty for each kind.
        std::vector<std::string> hojas;
        const char* tasas[] = {"0", "3.5", "3.713", "1"};
        for (int paso = 0; paso < 40; ++paso) {
            const int accion = static_cast<int>(azar() % 3);
            Elemento e = elemento("", azar() % 2 == 0, tasas[azar() % 4], 0, "0");
            // A foreign amount needs a rate to yield its national value. National elements keep
            // the zero rate, which leaves the foreign columns as they were.
            if (!e.nacional && e.cambio.isZero()) e.cambio = tasa("2.5");
            for (auto& m : e.importes) m = Currency::fromRaw(static_cast<std::int64_t>(azar() % 2000000) * 100);
            // With no detail element left there is nothing to change or delete, so the step
            // becomes an add.
            if (accion == 0 || hojas.empty()) {
                const std::string padres[] = {"0100", "0101", "0110", "0200", "0300"};
                std::string codigo;
                // The suffix runs from 10 to 99, so the code always has six characters and is a
                // detail. Five parents with 90 suffixes give 450 codes against at most 40 in use,
                // so the search for a free one ends.
                do codigo = padres[azar() % 5] + std::to_string(10 + azar() % 90);
                while (std::find(hojas.begin(), hojas.end(), codigo) != hojas.end());
                e.codigo = codigo;
                p.Agregar(e);
                hojas.push_back(codigo);
            } else if (accion == 1) {
                e.codigo = hojas[azar() % hojas.size()];
                ASSERT_TRUE(p.Modificar(e));
            } else {
                const std::size_t i = azar() % hojas.size();
                ASSERT_TRUE(p.Eliminar({hojas[i]}));
                hojas.erase(hojas.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    // Copied before the recovery runs, because it works on the same tables.
    const auto guardado = std::make_pair(c.celdas(tabla::El), c.celdas(tabla::Pr));
    recovery::Avance avance;
    recovery::RecuperacionSaldos r(c.s, avance);
    const auto& n = c.s.NivelesCuenta;
    // The engine gets its database, levels, period and table names here, so this has to come
    // before the calculation.
    asientos::ConfigurarMotor(r.motor(), {&c.s.BaseEmpresa, n.Niveles, n.INiveles, n.ENiveles, n.LongitudCuenta,
                                          n.LongitudIngresos, n.LongitudEgresos, c.s.MesProceso, c.s.AnoProceso,
                                          c.nombre(tabla::Pl), c.nombre(tabla::Sa), c.nombre(tabla::Ex), c.nombre(tabla::SN),
                                          c.nombre(tabla::SE), c.nombre(tabla::AN), c.nombre(tabla::AE), c.nombre(tabla::El),
                                          c.nombre(tabla::Pr)});
    r.CalcularSaldosPresupuesto();
    EXPECT_EQ(c.celdas(tabla::El), guardado.first);
    EXPECT_EQ(c.celdas(tabla::Pr), guardado.second);
    // Two empty maps would also be equal; this makes sure that the comparison had amounts to
    // compare.
    EXPECT_FALSE(guardado.first.empty());
}

} // namespace
} // namespace vorlan::test::budget
