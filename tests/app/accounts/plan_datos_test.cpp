// The chart of accounts as data: parents, properties, saving with destination lines, deletion
// guarded by movements, bulk edit, group generation and the template.
#include <gtest/gtest.h>

#include "accounts/Niveles.h"
#include "accounts/PlanDatos.h"
#include "fixture.h"

namespace {

using namespace vorlan::accounts;
using vorlan::db::Value;
using vorlan::test::EmpresaPlan;

// Returns the codes trimmed and in code order, so expected lists can be written without padding.
// The condition is SQL text.
std::vector<std::string> codigos(EmpresaPlan& e, const std::string& condicion = "1 = 1") {
    std::vector<std::string> r;
    auto st = e.db.prepare("SELECT Cuenta FROM Pl2024 WHERE " + condicion + " ORDER BY Cuenta");
    while (st.step()) r.push_back(Recortar(st.column(0).toText()));
    return r;
}

// Writes each line as account:debit/credit in whole hundredths, so 33.33 reads 3333 and a full
// side reads 10000. Lists of strings then compare exactly, with no doubles in the expectation.
std::vector<std::string> destinos(EmpresaPlan& e, const std::string& generadora) {
    std::vector<std::string> r;
    for (const auto& l : LeerDestinos(e.c, generadora))
        r.push_back(l.cuenta + ":" + std::to_string(static_cast<int>(l.debe * 100)) + "/" +
                    std::to_string(static_cast<int>(l.haber * 100)));
    return r;
}

// The levels "21112" end at lengths 2, 3, 4, 5 and 7, so the parents of 6011101 are 60, 601, 6011
// and 60111. Two of them exist beforehand, which leaves two gaps at different depths.
TEST(Divisionarias, MissingParentsAreCreatedWithTheCallersNameAndClass) {
    EmpresaPlan e;
    e.cuenta("60", false, "COMPRAS");
    e.cuenta("6011", false, "Existente");   // an existing parent is never changed

    // Validation: level 1 exists, the three-digit parent is missing.
    EXPECT_EQ(DivisionariaFaltante(e.c, "6011101", 1), 0);
    // The answer is the length of the missing parent, here 3 for 601, and 0 when there is nothing
    // to create.
    EXPECT_EQ(DivisionariaFaltante(e.c, "6011101", 2), 3);
    EXPECT_EQ(DivisionariaFaltante(e.c, "601", 2), 0);   // not longer than the level: nothing to ask

    // The last argument leaves out the account itself, so only the two gaps are filled and 6011101
    // is not among the rows.
    auto creadas = AgregarDivisionarias(e.c, "6011101", "Mercaderías", 6, false);
    EXPECT_EQ(creadas, (std::vector<std::string>{"601", "60111"}));
    EXPECT_EQ(codigos(e), (std::vector<std::string>{"60", "601", "6011", "60111"}));
    EXPECT_EQ(e.campo("601", "Nombre"), Value("Mercaderías"));
    EXPECT_EQ(e.campo("60111", "Tipo").toInt(), 6);
    // Tipo1 is the class number as text, padded with zeros to three digits: 6 gives "006".
    EXPECT_EQ(e.campo("60111", "Tipo1"), Value("006"));
    EXPECT_EQ(e.campo("60111", "Longitud").toInt(), 5);
    EXPECT_FALSE(e.campo("60111", "Analisis").toBool());
    EXPECT_EQ(e.campo("60111", "Usuario"), Value("ANA"));
    EXPECT_EQ(e.campo("6011", "Nombre"), Value("Existente"));

    // With its own level: the account itself, as an analysis account.
    creadas = AgregarDivisionarias(e.c, "6011102", "Otra", 6, true);
    EXPECT_EQ(creadas, (std::vector<std::string>{"6011102"}));
    EXPECT_TRUE(e.campo("6011102", "Analisis").toBool());

    EXPECT_TRUE(AgregarDivisionarias(e.c, "70", "Ventas", 7, false).empty());     // level 1: no parent
    EXPECT_TRUE(AgregarDivisionarias(e.c, "701110", "Ventas", 7, true).empty());  // fits no level
    // The five rows are 60, 601, 6011, 60111 and 6011102; the two calls that returned nothing also
    // wrote nothing.
    EXPECT_EQ(e.contar("Pl2024"), 5);
}

// The expected class numbers follow the order in which the fixture inserts the headings, so
// reordering those rows changes the results here.
TEST(Propiedades, ClassAndCostCentreDeriveFromTheBalanceHeadings) {
    EmpresaPlan e;
    struct Caso {
        const char* codigo;
        int clase;
        bool centroCosto;
    };
    // The first two digits are matched against the ranges of the headings: 3311 gives 33, which
    // lies in 30 to 39, the second heading. 94 lies in none, so no class comes back and the test
    // counts it as 0. Within class 6 the default cost centre still depends on the code: 631 and
    // 6211 have it, 601, 671 and 691 do not.
    const Caso casos[] = {{"101", 1, false}, {"3311", 2, false}, {"421", 3, false}, {"601", 6, false},
                          {"631", 6, true},  {"6211", 6, true},  {"671", 6, false}, {"691", 6, false},
                          {"701", 7, false}, {"94", 0, false}};
    for (const auto& k : casos) {
        auto clase = ClaseDeCodigo(e.c, k.codigo);
        EXPECT_EQ(clase ? clase->Id : 0, k.clase) << k.codigo;
        EXPECT_EQ(clase && CentroCostoPorDefecto(clase->Id, k.codigo), k.centroCosto) << k.codigo;
    }
    // The number is right-aligned in two places, hence the leading space before a single digit.
    EXPECT_EQ(TextoClase(6, "Gastos"), " 6 - Gastos");
}

// Properties travel as display texts addressed by position, and the saved fields are parsed from
// them. The test goes from texts to fields first, then from a row to texts and back, so the
// wording and the parsing must change together.
TEST(Propiedades, FieldsFollowThePropertyTexts) {
    EmpresaPlan e;
    auto p = PropiedadesPorDefecto();
    // Current account implies auxiliary; a category keeps its code padded to six digits.
    p[5] = "Si";
    p[2] = " 5 - Proveedores";
    // The number before the dash is what is kept: 12 becomes Tipo 12 and Tipo1 "012", although the
    // fixture has no heading with that number.
    p[4] = " 12 - Otra";
    p[6] = "A las Transacciones";
    p[8] = "Ingresos";
    p[9] = "011 - Ventas";
    auto f = CamposDesdePropiedades(e.c, "4211", "Facturas", true, p, false);
    EXPECT_EQ(f.Auxiliar, 1);
    EXPECT_EQ(f.CtaCte, 1);
    EXPECT_EQ(f.Categoria, "000005");
    EXPECT_EQ(f.Tipo, 12);
    EXPECT_EQ(f.Tipo1, "012");
    // The two difference fields exclude each other: this text sets the movement one and leaves the
    // exchange one at 0, while "Al Saldo" further down does the reverse.
    EXPECT_EQ(f.DiferenciaMovimiento, 1);
    EXPECT_EQ(f.Diferencia_de_Cambio, 0);
    EXPECT_EQ(f.Costo_Ingreso, 1);
    // Ingreso_Egreso stores a letter for the chosen grouping: "A" for Ingresos, "B" for Egresos.
    EXPECT_EQ(f.Ingreso_Egreso, "A");
    EXPECT_EQ(f.Ingreso_Presupuesto, "011");
    EXPECT_EQ(f.Longitud, 4);

    // A summary account carries none of the posting attributes but keeps class and budget.
    p[0] = "Si";
    // The same texts are passed again with the analysis flag off, so the differences in the result
    // come from that flag, the code and the first property.
    f = CamposDesdePropiedades(e.c, "42", "Cuentas", false, p, false);
    EXPECT_EQ(f.Auxiliar + f.CtaCte + f.Activo_Fijo + f.DiferenciaMovimiento + f.Costo_Ingreso, 0);
    EXPECT_EQ(f.Categoria, "");
    EXPECT_EQ(f.Ingreso_Egreso, "");
    EXPECT_EQ(f.Tipo1, "012");
    EXPECT_EQ(f.Ingreso_Presupuesto, "011");

    // Cost centre: class 6 only, and not when the lines go to a 6/9 and a 7 account.
    p = PropiedadesPorDefecto();
    p[3] = "Si";
    // Starting from this call, the next two each change one thing, first the destination flag and
    // then the class of the code, and each change alone turns the cost centre off.
    EXPECT_EQ(CamposDesdePropiedades(e.c, "6311", "S", true, p, false).Costo, 1);
    EXPECT_EQ(CamposDesdePropiedades(e.c, "6311", "S", true, p, true).Costo, 0);
    EXPECT_EQ(CamposDesdePropiedades(e.c, "7011", "S", true, p, false).Costo, 0);
    EXPECT_EQ(CamposDesdePropiedades(e.c, "6311", "S", true, p, false).Tipo1, "000");

    // The record display writes texts that the save reads back to the same fields.
    e.cuenta("4211", true);
    FilaCuenta g{};
    g.Cuenta = "4211";
    g.Categoria = "000005";
    g.Tipo = 3;
    g.Auxiliar = 1;
    g.Diferencia_de_Cambio = 1;
    g.Costo_Egreso = 1;
    g.Egreso_Presupuesto = "021";
    // The names come from the fixture's rows: category 000005 finds Proveedores and class 3 finds
    // Pasivo Corriente.
    auto q = PropiedadesDesdeFila(e.c, g);
    EXPECT_EQ(q[2], " 5 - Proveedores");
    EXPECT_EQ(q[4], " 3 - Pasivo Corriente");
    EXPECT_EQ(q[6], "Al Saldo");
    EXPECT_EQ(q[8], "Egresos");
    // No name is found for budget code 021, so nothing follows the dash; the code still has to
    // survive the way back.
    EXPECT_EQ(q[10], "021 - ");
    auto h = CamposDesdePropiedades(e.c, "4211", "N", true, q, false);
    EXPECT_EQ(h.Categoria, "000005");
    EXPECT_EQ(h.Tipo, 3);
    EXPECT_EQ(h.Diferencia_de_Cambio, 1);
    EXPECT_EQ(h.Ingreso_Egreso, "B");
    EXPECT_EQ(h.Egreso_Presupuesto, "021");
}

// Saves are tried on 6211101, which already has a valid pair of destination lines. GoogleTest
// builds a new object for each test, so no test sees the rows of another.
class Guardar : public ::testing::Test {
protected:
    void SetUp() override {
        // The summary accounts above each analysis account are complete, so a row that appears
        // later was created by the save under test.
        for (const char* s : {"62", "621", "6211", "62111", "94", "941", "9411", "94111", "79", "791", "7911", "79111"})
            e.cuenta(s, false);
        for (const char* a : {"6211101", "9411101", "9411102", "9411103", "7911101"}) e.cuenta(a, true);
        // These are the former lines that a refused save must leave in place and an accepted one
        // must replace.
        e.linea("6211101", "9411101", 100, 0);
        e.linea("6211101", "7911101", 0, 100);
    }
    // Option 1 modifies an existing account and 0 adds a new one. With crear set, destination
    // accounts missing from the chart are created during the save.
    Resultado guardar(const std::vector<LineaDestino>& lineas, bool crear = false, int opcion = 1,
                      const std::string& codigo = "6211101") {
        return GuardarCuenta(e.c, opcion, codigo, "Sueldos", true, PropiedadesPorDefecto(), lineas, false, crear);
    }
    EmpresaPlan e;
};

TEST_F(Guardar, LinesAreRefusedUnlessTheySumOneHundredOnBothSides) {
    struct Caso {
        std::vector<LineaDestino> lineas;
        int mensaje;
    };
    // Each side is summed by itself: 60 + 40.01 gives 100.01 on the debit side and is refused even
    // though the credit side is exact. A line without an amount or without an account answers 1,
    // not 17, although the line with no amount also leaves the debit side at 0.
    const std::vector<Caso> casos = {
        {{{"9411101", "", 60, 0}, {"9411102", "", 40.01, 0}, {"7911101", "", 0, 100}}, 17},
        {{{"9411101", "", 100, 0}, {"7911101", "", 0, 99.99}}, 17},
        {{{"9411101", "", 100, 0}}, 17},
        {{{"6211101", "", 100, 0}, {"7911101", "", 0, 100}}, 25},        // itself
        {{{"9411", "", 100, 0}, {"7911101", "", 0, 100}}, 12},           // a summary account
        {{{"9411199", "", 100, 0}, {"7911101", "", 0, 100}}, 0},         // not in the chart
        {{{"9411101", "", 150, 0}, {"7911101", "", 0, 100}}, 17},
        {{{"9411101", "", 0, 0}, {"7911101", "", 0, 100}}, 1},
        {{{"", "", 100, 0}, {"7911101", "", 0, 100}}, 1},
    };
    for (const auto& k : casos) {
        auto r = guardar(k.lineas);
        EXPECT_FALSE(r.ok);
        // A 0 in the table marks the account that is not in the chart; it is expected to answer
        // 12, the same number as a summary account.
        EXPECT_EQ(r.mensaje, k.mensaje == 0 ? 12 : k.mensaje);
        // Nothing changed: the former lines stand.
        EXPECT_EQ(destinos(e, "6211101"), (std::vector<std::string>{"9411101:10000/0", "7911101:0/10000"}));
    }
}

TEST_F(Guardar, LinesSummingOneHundredInHundredthsAreWrittenWithTheRow) {
    // In hundredths the debit side is 3333 + 3333 + 3334 = 10000, which meets the rule exactly.
    auto r = guardar({{"9411101", "", 33.33, 0}, {"9411102", "", 33.33, 0}, {"9411103", "", 33.34, 0}, {"7911101", "", 0, 100}});
    ASSERT_TRUE(r.ok) << r.mensaje << r.texto;
    EXPECT_EQ(destinos(e, "6211101"),
              (std::vector<std::string>{"9411101:3333/0", "9411102:3333/0", "9411103:3334/0", "7911101:0/10000"}));
    // Lines to a 9 and a 7 account: no cost centre; the modify pair of audit fields is written.
    EXPECT_EQ(e.campo("6211101", "Costo").toInt(), 0);
    EXPECT_EQ(e.campo("6211101", "Nombre"), Value("Sueldos"));
    EXPECT_EQ(e.campo("6211101", "Usuario_mod"), Value("ANA"));
    EXPECT_EQ(e.campo("6211101", "Usuario"), Value(""));
    // No line: the former lines are gone.
    ASSERT_TRUE(guardar({}).ok);
    EXPECT_TRUE(destinos(e, "6211101").empty());
}

TEST_F(Guardar, MissingDestinationAccountsAreCreatedWithTheLineOrNotAtAll) {
    // None of the accounts under 95 exist yet. The line's own name, Sueldos, is given to the
    // parents that are created for it.
    auto r = guardar({{"9511101", "Sueldos", 100, 0}, {"7911101", "", 0, 100}}, true);
    ASSERT_TRUE(r.ok) << r.mensaje;
    for (const char* s : {"95", "951", "9511", "95111"}) EXPECT_FALSE(e.campo(s, "Analisis").toBool()) << s;
    EXPECT_TRUE(e.campo("9511101", "Analisis").toBool());
    EXPECT_EQ(e.campo("951", "Nombre"), Value("Sueldos"));

    // A code that fits no level cannot be created: the whole save is undone.
    const auto antes = codigos(e);
    // 961110 has six digits, and no level ends at six. The list of codes taken before the call
    // shows that no parent such as 96 or 961 stays behind.
    r = guardar({{"961110", "X", 100, 0}, {"7911101", "", 0, 100}}, true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, 11);
    EXPECT_EQ(codigos(e), antes);
    // The lines are those of the first save in this test, not the ones from the set-up.
    EXPECT_EQ(destinos(e, "6211101"), (std::vector<std::string>{"9511101:10000/0", "7911101:0/10000"}));
}

TEST_F(Guardar, NewAccountsFitTheLevelsAndGetTheirParents) {
    const auto p = PropiedadesPorDefecto();
    struct Caso {
        const char* codigo;
        bool analisis;
        int mensaje;
    };
    // Six and eight digits match no level and answer 11, an account already in the chart answers
    // 9, and an empty code answers 1.
    const Caso casos[] = {{"621110", true, 11}, {"6211101", true, 9}, {"", true, 1}, {"62111011", true, 11}};
    for (const auto& k : casos) EXPECT_EQ(GuardarCuenta(e.c, 0, k.codigo, "N", k.analisis, p, {}, false, false).mensaje, k.mensaje) << k.codigo;

    // Nothing under 63 is in the set-up, so this one call has to create four parents as well as
    // the account.
    ASSERT_TRUE(GuardarCuenta(e.c, 0, "6311101", "Transporte", false, p, {}, true, false).ok);
    // Full length: always an analysis account; parents created as summary accounts.
    EXPECT_TRUE(e.campo("6311101", "Analisis").toBool());
    EXPECT_EQ(e.campo("6311101", "Usuario"), Value("ANA"));
    EXPECT_EQ(e.campo("6311101", "Usuario_mod"), Value(""));
    for (const char* s : {"63", "631", "6311", "63111"}) EXPECT_EQ(e.campo(s, "Nombre"), Value("Transporte")) << s;
    EXPECT_EQ(FilaLista(e.c, "6311101").size(), 17u);
}

// Movements are looked for in three places: the balances, the Ex2024 table and the monthly
// journal. Each is given one account that only it can protect, so losing one of the checks shows
// up as a wrong deletion.
TEST(Eliminar, AccountsWithMovementsAreNeverDeleted) {
    EmpresaPlan e;
    for (const char* a : {"1011101", "1011102", "1011103", "1041101", "10"}) e.cuenta(a, std::string(a).size() == 7);
    e.linea("1011101", "1011102", 100, 0);
    e.linea("1011103", "1011102", 100, 0);
    e.linea("1041101", "1011102", 100, 0);
    e.db.execute("INSERT INTO Sa2024 (Cuenta, Busqueda, Marzo_Debe) VALUES (?1, 'k1', 1000)", {Value(e.c.padded("1011101"))});
    // A balance row by itself is no movement; one of its amounts has to differ from zero.
    e.db.execute("INSERT INTO Sa2024 (Cuenta, Busqueda) VALUES (?1, 'k2')", {Value(e.c.padded("1011102"))});   // all zero
    e.db.execute("INSERT INTO Ex2024 (Cuenta, Busqueda, Cierre_Haber) VALUES (?1, 'k3', 5)", {Value(e.c.padded("10"))});
    // In the journal the presence of a row is enough, with no amount given.
    e.db.execute("INSERT INTO Tr032024 (Cuenta) VALUES (?1)", {Value(e.c.padded("1041101"))});

    struct Caso {
        const char* codigo;
        bool movimientos;
    };
    for (const auto& k : {Caso{"1011101", true}, Caso{"1011102", false}, Caso{"10", true}, Caso{"1041101", true},
                          Caso{"1011103", false}})
        EXPECT_EQ(TieneMovimientos(e.c, k.codigo), k.movimientos) << k.codigo;

    // A selection: the accounts without movements go, with their lines; the others are reported.
    auto rechazadas = EliminarCuentas(e.c, {"1011101", "1011103"});
    EXPECT_EQ(rechazadas, (std::vector<std::string>{"1011101"}));
    EXPECT_EQ(codigos(e), (std::vector<std::string>{"10", "1011101", "1011102", "1041101"}));
    EXPECT_EQ(e.contar("MPl2024"), 2);

    // The whole chart keeps the accounts with movements and their lines.
    auto conservadas = EliminarTodo(e.c);
    // 1011102 is deleted although both remaining lines name it as their destination: lines are
    // kept or removed with the account that generates them.
    EXPECT_EQ(conservadas, (std::vector<std::string>{"10", "1011101", "1041101"}));
    EXPECT_EQ(codigos(e), conservadas);
    EXPECT_EQ(e.contar("MPl2024"), 2);
    e.db.execute("DELETE FROM Sa2024");
    e.db.execute("DELETE FROM Ex2024");
    e.db.execute("DELETE FROM Tr032024");
    // With the movements gone the same call has nothing to keep, so its list is empty and both
    // tables end without rows.
    EXPECT_TRUE(EliminarTodo(e.c).empty());
    EXPECT_EQ(e.contar("Pl2024") + e.contar("MPl2024"), 0);
}

TEST(Consultas, TypedCodesAreBoundAndPatternsEscaped) {
    EmpresaPlan e;
    for (const char* s : {"10", "104", "1041", "10411"}) e.cuenta(s, false);
    e.cuenta("1041102", true);
    // Added after 1041102 on purpose: the first analysis account has to be found by code order,
    // not by the order of insertion.
    e.cuenta("1041101", true);
    e.cuenta("1_", false);
    // The five are 104, 1041, 10411, 1041101 and 1041102; the shorter code 10 is not counted.
    EXPECT_EQ(ContarConPrefijo(e.c, "104"), 5);   // the account and its four sub-accounts
    EXPECT_EQ(ContarConPrefijo(e.c, "1_"), 1);   // "_" is no wildcard
    EXPECT_EQ(ContarConPrefijo(e.c, "%"), 0);
    EXPECT_EQ(PrimeraAnaliticaBajo(e.c, "104"), std::optional<std::string>("1041101"));
    // The quote is part of the value looked for. Were the text joined into the statement, the
    // condition would hold for the rows and a code would come back.
    EXPECT_FALSE(PrimeraAnaliticaBajo(e.c, "10' OR '1'='1"));
    EXPECT_FALSE(ExisteCuenta(e.c, "10' OR '1'='1"));
    EXPECT_TRUE(PadreEsAnalitico(e.c, "10411011") == false);
    e.db.execute("UPDATE Pl2024 SET Analisis = 1 WHERE Cuenta = '104'");
    // One analysis account among the parents is enough, however far up: 104 is now one, while 1041
    // and 10411 are still summary accounts.
    EXPECT_TRUE(PadreEsAnalitico(e.c, "1041103"));
}

class Grupal : public ::testing::Test {
protected:
    void SetUp() override {
        e.cuenta("42", false);
        e.cuenta("4211101", true);
        e.cuenta("4212101", true);
        reiniciar();
    }
    // The starting values mix 0 and 1 and include a category, so both setting and clearing an
    // attribute can show. The update covers the summary account too, which gives it known values
    // to be compared with afterwards.
    void reiniciar() {
        e.db.execute("UPDATE Pl2024 SET Auxiliar = 0, CtaCte = 0, Costo = 1, Flujo_de_Efectivo = 1, Activo_Fijo = 0, "
                     "Diferencia_de_Cambio = 0, DiferenciaMovimiento = 1, Categoria = '000001', Costo_Ingreso = 0, "
                     "Costo_Egreso = 1, Ingreso_Egreso = 'B'");
    }
    EmpresaPlan e;
};

TEST_F(Grupal, BulkEditWritesMarkedAttributesOfAnalysisAccountsOnly) {
    struct Caso {
        const char* nombre;
        // A mark says that an attribute is to be written and an option gives its value; a mark
        // without its option clears it. The two lists are numbered separately: the cost centre is
        // mark 8 but option 6.
        std::vector<int> marcas, opciones;
        std::string categoria;
        std::vector<std::pair<const char*, Value>> esperado;
    };
    // Some attributes move together. Marking the auxiliary alone also empties the category, from
    // 000001 to nothing, and clearing the balance difference sets the movement difference back to
    // 1.
    const std::vector<Caso> casos = {
        {"cost centre", {8}, {6}, "", {{"Costo", Value(1)}}},
        {"cash flow cleared", {9}, {}, "", {{"Flujo_de_Efectivo", Value(0)}}},
        {"auxiliary alone", {0}, {0}, "", {{"Auxiliar", Value(1)}, {"CtaCte", Value(0)}, {"Categoria", Value("")}}},
        {"current account and category", {0, 1, 3}, {0, 1}, "000005",
         {{"Auxiliar", Value(1)}, {"CtaCte", Value(1)}, {"Categoria", Value("000005")}}},
        {"income grouping cleared", {4}, {}, "", {{"Costo_Ingreso", Value(0)}, {"Costo_Egreso", Value(0)}, {"Ingreso_Egreso", Value(" ")}}},
        {"balance difference", {6}, {2}, "", {{"Diferencia_de_Cambio", Value(1)}, {"DiferenciaMovimiento", Value(0)}}},
        {"balance difference cleared", {6}, {}, "", {{"Diferencia_de_Cambio", Value(0)}, {"DiferenciaMovimiento", Value(1)}}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The cases share one database, so without this reset a case would start from the values
        // left by the one before it.
        reiniciar();
        OpcionesGrupales o;
        for (int m : k.marcas) o.marca[static_cast<std::size_t>(m)] = true;
        for (int x : k.opciones) o.opcion[static_cast<std::size_t>(x)] = true;
        o.categoriaCodigo = k.categoria;
        o.categoriaNombre = k.categoria.empty() ? "" : "Proveedores";
        // Four codes go in and two changes come out: 42 is a summary account and 4299999 is not in
        // the chart, and both are passed over without an error.
        auto cambios = ModificarGrupal(e.c, {"4211101", "42", "4212101", "4299999"}, o);
        ASSERT_EQ(cambios.size(), 2u);
        // Values are compared as text, so a stored number and the expected one meet in the same
        // form.
        for (const char* cta : {"4211101", "4212101"})
            for (const auto& [campo, valor] : k.esperado) EXPECT_EQ(e.campo(cta, campo).toText(), valor.toText()) << cta << " " << campo;
        EXPECT_EQ(e.campo("42", "Costo").toInt(), 1);   // the summary account is untouched
        EXPECT_EQ(e.campo("42", "Categoria"), Value("000001"));
    }
}

TEST_F(Grupal, GroupGenerationReplacesTheLinesOfAnalysisAccounts) {
    for (const char* s : {"94", "941", "9411", "94111", "79", "791", "7911", "79111"}) e.cuenta(s, false);
    e.cuenta("9411101", true);
    e.cuenta("7911101", true);
    // This lone line of 50 must be replaced, not added to, while the line of 42 below must stay
    // because that account is a summary one.
    e.linea("4211101", "9411101", 50, 0);
    e.linea("42", "9411101", 100, 0);
    const std::vector<LineaDestino> lista = {{"9411101", "G", 100, 0}, {"7911101", "I", 0, 100}};

    struct Caso {
        std::vector<LineaDestino> lineas;
        int mensaje;
    };
    // The same checks and numbers as for a single save apply to the shared list, except that an
    // empty list is refused here, with message 0, instead of clearing the lines.
    const std::vector<Caso> rechazos = {
        {{{"9411101", "", 60, 0}, {"7911101", "", 0, 100}}, 17},
        {{{"4212101", "", 100, 0}, {"7911101", "", 0, 100}}, 25},   // one of the generating accounts
        {{{"94111", "", 100, 0}, {"7911101", "", 0, 100}}, 12},
        {{}, 0},
    };
    for (const auto& k : rechazos) {
        auto r = GenerarAmarres(e.c, {"4211101", "42", "4212101"}, k.lineas);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensaje, k.mensaje);
        // The count covers the former lines of both accounts, so a refusal must come before the
        // old lines are removed or undo their removal.
        EXPECT_EQ(e.contar("MPl2024"), 2);
    }
    std::vector<std::string> procesadas;
    ASSERT_TRUE(GenerarAmarres(e.c, {"4211101", "42", "4212101"}, lista, &procesadas).ok);
    EXPECT_EQ(procesadas, (std::vector<std::string>{"4211101", "4212101"}));
    for (const char* g : {"4211101", "4212101"}) {
        EXPECT_EQ(destinos(e, g), (std::vector<std::string>{"9411101:10000/0", "7911101:0/10000"})) << g;
        // The lines go to a 9 and a 7 account, so the cost centre set to 1 in the set-up is
        // cleared along with the replacement.
        EXPECT_EQ(e.campo(g, "Costo").toInt(), 0);
    }
    EXPECT_EQ(destinos(e, "42"), (std::vector<std::string>{"9411101:10000/0"}));
    EXPECT_EQ(e.campo("42", "Costo").toInt(), 1);
}

TEST(Plantilla, TheChartBecomesTheTemplateInOneSwap) {
    EmpresaPlan e;
    e.cuenta("10", false, "Caja y bancos");
    e.cuenta("1011101", true, "Caja");
    e.linea("1011101", "10", 100, 0);
    auto sistema = vorlan::db::Database::create(e.dir / "VORLAN20.db");
    // The old template has a different layout and no table of lines, so the save has to replace
    // the table itself, not just its rows.
    sistema.execute("CREATE TABLE PlanEmpresarial (Cuenta TEXT, Nombre TEXT)");
    sistema.execute("INSERT INTO PlanEmpresarial VALUES ('99', 'Antigua')");
    // The second pass meets the tables made by the first. The counts stay at 2 only if the
    // template is replaced and not appended to, and if no working table is left behind.
    for (int vez = 0; vez < 2; ++vez) {
        GuardarPlantilla(e.c, sistema);
        EXPECT_EQ(sistema.scalar("SELECT COUNT(*) FROM PlanEmpresarial")->toInt(), 2);
        EXPECT_EQ(sistema.scalar("SELECT Nombre FROM PlanEmpresarial WHERE Cuenta = '1011101'")->toText(), "Caja");
        EXPECT_EQ(sistema.scalar("SELECT Debe FROM MPlanEmpresarial WHERE Cuenta_Generadora = '1011101'")->toDouble(), 100);
        EXPECT_EQ(sistema.tableNames().size(), 2u);
    }
    // The indexes have to come along with the rows; a plain copy of the data would lose them.
    EXPECT_EQ(sistema.tableDef("PlanEmpresarial").indexes.size(), e.db.tableDef("Pl2024").indexes.size());

    // A failure leaves the former template whole.
    e.db.execute("DROP TABLE MPl2024");
    // With the table of lines gone from the company database, the copy cannot be completed. The
    // single template line and the count of two tables show that neither a partial swap nor a
    // half-built table remains.
    EXPECT_THROW(GuardarPlantilla(e.c, sistema), std::exception);
    EXPECT_EQ(sistema.scalar("SELECT COUNT(*) FROM MPlanEmpresarial")->toInt(), 1);
    EXPECT_EQ(sistema.tableNames().size(), 2u);
}

} // namespace
