/*
 * Checks how account amounts are sorted into the columns of accounting registers. Much of it is
 * tables of cases: configuracion builds a grid of account prefixes and signs, Clasificar adds one
 * amount to a SumasDocumento under a register's rule, and the test compares the sums and both
 * flags. CerrarDocumento is tested on sums already gathered, as it moves amounts once a document's
 * lines are done. LeerConfiguracion is tested against a CueReporte table in a temporary database,
 * and ImporteRepetido against plain importe.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "db/database.h"
#include "db/schemafile.h"
#include "registers/Clasificador.h"
#include "registers/ValoresLinea.h"
#include "testutil.h"

using namespace vorlan;
using namespace vorlan::common::registros;
using db::Currency;

namespace {

// Row and column count from 0, while the database fields used further down count from 1: column 0
// here is Cuenta1 there.
struct Celda {
    int fila, columna;
    const char* prefijo;
    int signo = 1;
};

// Cells not listed hold an empty prefix with sign +1, as a loaded row would.
ConfiguracionRegistro configuracion(const std::vector<Celda>& celdas) {
    ConfiguracionRegistro c;
    int filas = 0;
    // The grid is as tall as the highest listed row plus one, so a single cell at row 99 makes 100
    // rows.
    for (const auto& k : celdas) filas = std::max(filas, k.fila + 1);
    for (int r = 0; r < filas; ++r)
        for (int col = 0; col < kColumnasRegistro; ++col) c.Fijar(r, col, "", 1);
    // Runs after the blanks are laid down, otherwise they would overwrite the listed cells.
    for (const auto& k : celdas) c.Fijar(k.fila, k.columna, k.prefijo, k.signo);
    return c;
}

Currency m(double v) { return Currency::fromDouble(v); }

struct Caso {
    const char* nombre;
    const ReglaClasificacion* regla;
    std::vector<Celda> celdas;
    const char* cuenta;
    double importe;
    const char* letra;
    bool impuestoAntes;
    bool resultado;
    std::map<int, double> esperado;   // column -> amount; every other column 0
    bool impuestoDespues;
    bool columnaDespues;
};

} // namespace

// In the kReglaRegistro cases an amount lands once even when two cells match, while
// kReglaRetenciones adds it per match. There, account 42121 matches 42 in column 0, 421 in column
// 2 and 4 in column 2 of the next row, so an amount of 10 gives 10 in column 0 and 20 in column 2.
TEST(Clasificador, EdgeCasesOfEveryRegisterKind) {
    const std::vector<Celda> c60 = {{0, 0, "60"}};
    // Some rows worth tracing. In "column before row" the prefix 60 sits at row 5 column 0 and at
    // row 0 column 3; column 0 wins, so the scan goes down a column before moving right. When tax
    // moves an amount, the sign stays that of the matched cell: column 2 with -1 puts -10 in
    // column 6. When a letter moves it, the sign comes from the target column in the matched row:
    // B matches at row 3 column 0, takes -1 from row 3 column 2 and gives -10 there.
    const Caso casos[] = {
        // The prefix match: exact, case-sensitive, the account untrimmed.
        {"prefix 601", &kReglaCompras81, c60, "601", 10, "", false, true, {{0, 10}}, false, false},
        {"prefix 6011", &kReglaCompras81, c60, "6011", 10, "", false, true, {{0, 10}}, false, false},
        {"prefix equal", &kReglaCompras81, c60, "60", 10, "", false, true, {{0, 10}}, false, false},
        {"shorter account", &kReglaCompras81, c60, "6", 10, "", false, false, {}, false, false},
        {"leading blank", &kReglaCompras81, c60, " 601", 10, "", false, false, {}, false, false},
        {"case-sensitive", &kReglaCompras81, {{0, 0, "A1"}}, "a1", 10, "", false, false, {}, false, false},
        {"column before row", &kReglaCompras81, {{5, 0, "60"}, {0, 3, "60"}}, "601", 10, "", false, true, {{0, 10}}, false, false},
        {"row 99 examined", &kReglaCompras81, {{99, 4, "60"}}, "601", 10, "", false, true, {{4, 10}}, false, false},
        // 8.1 without a letter.
        {"81 untaxed col 2", &kReglaCompras81, {{0, 2, "60"}}, "601", 10, "", false, true, {{2, 10}}, false, false},
        {"81 taxed col 2 to 6, sign of col 2", &kReglaCompras81, {{0, 2, "60", -1}}, "601", 10, "", true, true, {{6, -10}}, true, false},
        {"81 taxed col 8 stays", &kReglaCompras81, {{0, 8, "60"}}, "601", 10, "", true, true, {{8, 10}}, true, false},
        {"81 taxed only col 0: never dropped", &kReglaCompras81, c60, "601", 10, "", true, true, {{0, 10}}, true, false},
        {"81 taxed col 0 and later col 3", &kReglaCompras81, {{0, 0, "60"}, {1, 3, "60"}}, "601", 10, "", true, true, {{6, 10}}, true, false},
        {"81 tax account sets the flag", &kReglaCompras81, {{0, 1, "401"}}, "40111", 18, "", false, true, {{1, 18}}, true, false},
        {"81 167 is a tax account", &kReglaCompras81, {{0, 1, "16"}}, "1673", 18, "", false, true, {{1, 18}}, true, false},
        // 8.1 with a letter.
        {"81 B untaxed col 0 row 3", &kReglaCompras81, {{3, 0, "60"}, {3, 2, "", -1}}, "601", 10, "B", false, true, {{2, -10}}, false, true},
        {"81 B tax col 1 to 3", &kReglaCompras81, {{0, 1, "40"}}, "40111", 18, "B", false, true, {{3, 18}}, true, true},
        {"81 D tax col 1 to 6, no flag", &kReglaCompras81, {{0, 1, "40"}}, "40111", 18, "D", false, true, {{6, 18}}, false, true},
        {"81 A untaxed col 8 stays", &kReglaCompras81, {{0, 8, "60"}}, "601", 10, "A", false, true, {{8, 10}}, false, true},
        {"81 letter never reaches col 5 match", &kReglaCompras81, {{0, 5, "60"}}, "601", 10, "Z", false, true, {{5, 10}}, false, true},
        // Other purchase and fee registers.
        {"82 taxed to 1", &kReglaCompras82, {{0, 9, "60"}}, "601", 10, "", true, true, {{1, 10}}, true, false},
        {"83 letter ignored", &kReglaCompras83, {{0, 0, "60"}}, "601", 10, "B", false, true, {{0, 10}}, false, false},
        {"83 taxed col 4 to 2", &kReglaCompras83, {{0, 4, "60"}}, "601", 10, "", true, true, {{2, 10}}, true, false},
        {"fees taxed: added once", &kReglaHonorarios, {{0, 2, "42"}, {0, 5, "42"}}, "4212", 10, "", true, true, {{2, 10}}, true, false},
        {"fees scan stops at col 9", &kReglaHonorarios, {{0, 10, "42"}}, "4212", 10, "", false, false, {}, false, false},
        // Sales registers.
        {"141 C untaxed col 1 to 5", &kReglaVentas141, {{0, 1, "70"}}, "7011", 10, "C", false, true, {{5, 10}}, false, true},
        {"141 B untaxed col 1 to 1", &kReglaVentas141, {{0, 1, "70"}}, "7011", 10, "B", false, true, {{1, 10}}, false, true},
        {"141 C tax stays", &kReglaVentas141, {{0, 1, "40"}}, "40111", 18, "C", false, true, {{1, 18}}, true, true},
        {"141 taxed to 5", &kReglaVentas141, {{0, 3, "70"}}, "7011", 10, "", true, true, {{5, 10}}, true, false},
        {"142 taxed col 12 to 0", &kReglaVentas142, {{0, 12, "70"}}, "7011", 10, "", true, true, {{0, 10}}, true, false},
        {"142 taxed col 0 taken", &kReglaVentas142, {{0, 0, "70"}}, "7011", 10, "", true, true, {{0, 10}}, true, false},
        {"sign -1 on a negative amount", &kReglaVentas142, {{0, 0, "70", -1}}, "7011", -10, "", false, true, {{0, 10}}, false, false},
        // Register reports.
        {"registro 42/421 untaxed", &kReglaRegistro, {{0, 0, "42"}, {0, 2, "421"}}, "42121", 10, "", false, true, {{0, 10}}, false, false},
        {"registro 42/421 taxed", &kReglaRegistro, {{0, 0, "42"}, {0, 2, "421"}}, "42121", 10, "", true, true, {{2, 10}}, true, false},
        {"registro taxed cols 1 and 4: once", &kReglaRegistro, {{0, 1, "42"}, {0, 4, "42"}}, "4212", 10, "", true, true, {{1, 10}}, true, false},
        {"retenciones every match", &kReglaRetenciones, {{0, 0, "42"}, {0, 2, "421"}, {1, 2, "4"}}, "42121", 10, "", false, true, {{0, 10}, {2, 20}}, false, false},
        {"ventas B col 0 to 1", &kReglaRegistroVentas, {{0, 0, "70"}, {0, 1, "", -1}}, "7011", 10, "B", false, true, {{1, -10}}, false, true},
        {"ventas B col 5 stays", &kReglaRegistroVentas, {{0, 5, "70"}}, "7011", 10, "B", false, true, {{5, 10}}, false, true},
        {"ventas 401 B col 5 stays", &kReglaRegistroVentas, {{0, 5, "40"}}, "40111", 10, "B", false, true, {{5, 10}}, true, true},
        {"ventas 167 no tax", &kReglaRegistroVentas, {{0, 1, "16"}}, "1673", 10, "", false, true, {{1, 10}}, false, false},
        {"compras (reports) taxed col 7", &kReglaRegistroCompras, {{0, 7, "60"}}, "601", 10, "", true, true, {{7, 10}}, true, false},
        // Register queries.
        {"consulta ventas taxed to 3", &kReglaConsultaVentas, {{0, 1, "70"}}, "7011", 10, "", true, true, {{3, 10}}, true, false},
        {"consulta ventas 40 is tax", &kReglaConsultaVentas, {{0, 1, "40"}}, "4091", 10, "", false, true, {{1, 10}}, true, false},
        {"consulta compras A tax col 5 to 1", &kReglaConsultaCompras, {{0, 5, "40"}}, "40111", 18, "A", false, true, {{1, 18}}, true, true},
        {"consulta compras A untaxed col 5 stays", &kReglaConsultaCompras, {{0, 5, "60"}}, "601", 10, "A", false, true, {{5, 10}}, false, true},
        {"consulta compras IGV first, base only col 0", &kReglaConsultaCompras, {{0, 0, "60"}}, "601", 100, "", true, true, {{0, 100}}, true, false},
        {"consulta compras taxed col 9 to 6", &kReglaConsultaCompras, {{0, 9, "60"}}, "601", 100, "", true, true, {{6, 100}}, true, false},
        // Declaration files.
        {"declaracion 4011 vs 401", &kReglaDeclaracionCompra, {{0, 0, "4011"}}, "401", 10, "", false, false, {}, false, false},
        {"declaracion first in order wins", &kReglaDeclaracionCompra, {{0, 3, "4011"}, {2, 1, "40"}}, "40111", 10, "", false, true, {{1, 10}}, true, false},
        {"declaracion venta taxed to 3", &kReglaDeclaracionVenta, {{0, 2, "70"}}, "7011", 10, "", true, true, {{3, 10}}, true, false},
        {"declaracion compra D tax", &kReglaDeclaracionCompra, {{0, 0, "40"}}, "40111", 10, "D", false, true, {{6, 10}}, false, true},
    };
    for (const auto& c : casos) {
        const ConfiguracionRegistro config = configuracion(c.celdas);
        SumasDocumento doc;
        // Set before the call because it stands for a tax line already seen in the document, and
        // it changes where an account lands: in 8.1, column 2 then goes to 6.
        doc.impuesto = c.impuestoAntes;
        EXPECT_EQ(Clasificar(*c.regla, config, c.cuenta, m(c.importe), c.letra, doc), c.resultado) << c.nombre;
        for (int k = 0; k < 22; ++k) {
            // A column missing from esperado must be zero, so an amount added to a second column
            // fails the case too.
            const auto it = c.esperado.find(k);
            EXPECT_EQ(doc.sumas[static_cast<std::size_t>(k)], m(it == c.esperado.end() ? 0 : it->second)) << c.nombre << " column " << k;
        }
        EXPECT_EQ(doc.impuesto, c.impuestoDespues) << c.nombre;
        EXPECT_EQ(doc.columna, c.columnaDespues) << c.nombre;
    }
}

// An unusable letter matters only when the match falls in a column that letters redirect. In the
// cases above, Z with a match in column 5 passes; here L matches in column 0 and throws. Lower
// case a is refused as well, so it isn't taken for A.
TEST(Clasificador, LetterBeyondTheRegisterStopsTheBuild) {
    const auto config = configuracion({{0, 0, "60"}, {0, 1, "40"}});
    struct Caso {
        const ReglaClasificacion* regla;
        const char* cuenta;
        const char* letra;
    } casos[] = {{&kReglaCompras81, "601", "L"}, {&kReglaCompras81, "601", "a"}, {&kReglaCompras81, "40111", "K"},
                 {&kReglaVentas141, "601", "V"}, {&kReglaConsultaVentas, "601", "1"}};
    for (const auto& c : casos) {
        SumasDocumento doc;
        try {
            Clasificar(*c.regla, config, c.cuenta, m(10), c.letra, doc);
            ADD_FAILURE() << c.cuenta << " " << c.letra;
        } catch (const ErrorLetraColumna& e) {
            EXPECT_EQ(e.letra(), c.letra);
        }
        // The exception has to come before anything is added, so the failing line leaves no amount
        // in the document.
        for (const auto& s : doc.sumas) EXPECT_TRUE(s.isZero());
    }
    EXPECT_EQ(MensajeLetraFueraDeTabla("L", "601-000012"),
              "La letra de columna \"L\" del voucher 601-000012 no corresponde a ninguna columna del registro. "
              "Corrija la línea y vuelva a generar el registro.");
}

class ConfiguracionTest : public ::testing::Test {
protected:
    // Creates only CueReporte, from the schema file in resources, so the test keeps no copy of the
    // field definitions that could drift apart from it.
    void SetUp() override {
        for (const auto& t : db::readSchemaFile(std::string(VORLAN_SOURCE_DIR) + "/resources/schema/reports.schema"))
            if (t.name == "CueReporte") empresa.createTable(t);
    }
    // Writes one row with just the listed fields. Keys are the numbers in CuentaN and SignoN, and
    // each pair is the account prefix, then the sign.
    void fila(const std::string& codigo, int orden, std::map<int, std::pair<std::string, std::string>> columnas) {
        std::string sql = "INSERT INTO CueReporte (Codigo, Orden";
        std::string valores = "?, ?";
        std::vector<db::Value> v{db::Value(codigo), db::Value(orden)};
        for (const auto& [k, par] : columnas) {
            // Names, placeholders and bound values grow together in the same order, account before
            // sign; a change to one needs the same change in the other two.
            sql += ", Cuenta" + std::to_string(k) + ", Signo" + std::to_string(k);
            valores += ", ?, ?";
            v.emplace_back(par.first);
            v.emplace_back(par.second);
        }
        empresa.execute(sql + ") VALUES (" + valores + ")", v);
    }
    // Declared before empresa: members are built in this order and destroyed in reverse, so the
    // folder exists when the database file is created in it and outlasts the open database.
    test::TempDir d;
    db::Database empresa = db::Database::create(d / "empresa.db");
};

TEST_F(ConfiguracionTest, ReadsFieldsByPositionWithTheBaseSign) {
    // With base sign -1, an empty Signo keeps -1 and a minus flips it to +1. Field 1 lands in
    // column 0, trimmed from " 60 " to 60.
    fila("06", 0, {{1, {" 60 ", ""}}, {2, {"40", "-"}}});
    fila("06", 1, {{1, {"   ", "-"}}, {20, {"659", "-"}}});
    fila("06", 1, {{20, {"658", ""}}});   // a later row of the same ordinal replaces it
    fila("10", 0, {{1, {"70", ""}}});
    // The quotes are part of a code bound as data, so this row belongs to its own code and adds
    // nothing to 06.
    fila("0' OR '1'='1", 0, {{1, {"99", ""}}});

    const ConfiguracionRegistro c = LeerConfiguracion(empresa, "06", -1);
    // Three rows carry code 06, but two share ordinal 1, so the grid has rows 0 and 1.
    ASSERT_EQ(c.cuentas.size(), 2u);
    EXPECT_EQ(c.cuentas[0][0], "60");
    EXPECT_EQ(c.signos[0][0], -1);
    EXPECT_EQ(c.cuentas[0][1], "40");
    EXPECT_EQ(c.signos[0][1], 1);
    EXPECT_EQ(c.cuentas[1][0], "");
    EXPECT_EQ(c.cuentas[1][19], "658");
    // The replacing row brings its own sign: empty gives -1, where the replaced row's minus would
    // have given +1.
    EXPECT_EQ(c.signos[1][19], -1);
    EXPECT_TRUE(c.igvColumna2);

    const ConfiguracionRegistro v = LeerConfiguracion(empresa, "10");
    ASSERT_EQ(v.cuentas.size(), 1u);
    EXPECT_EQ(v.signos[0][0], 1);
    EXPECT_FALSE(v.igvColumna2);
    EXPECT_TRUE(LeerConfiguracion(empresa, "99").cuentas.empty());
}

TEST_F(ConfiguracionTest, RowPastTheGridStopsTheBuild) {
    fila("06", 0, {{1, {"60", ""}}});
    fila("06", 99, {{1, {"61", ""}}});
    // The size follows the highest ordinal, not the number of rows: ordinals 0 and 99 give 100.
    EXPECT_EQ(LeerConfiguracion(empresa, "06").cuentas.size(), 100u);
    fila("06", 100, {{1, {"62", ""}}});
    try {
        LeerConfiguracion(empresa, "06");
        FAIL() << "row 100 read";
    } catch (const ErrorConfiguracion& e) {
        EXPECT_STREQ(e.what(), kMensajeLimiteCuentas);
    }
    // The electronic registers read row 100 and search it; row 101 stops them.
    const ConfiguracionRegistro c = LeerConfiguracion(empresa, "06", 1, kFilasRegistrosElectronicos);
    EXPECT_EQ(c.cuentas.size(), 101u);
    SumasDocumento doc;
    // Rows 0 and 99 hold 60 and 61, so 6211 can only match the 62 in row 100; this shows that the
    // extra row is searched and not just stored.
    EXPECT_TRUE(ClasificarCuenta81(c, "6211", db::Currency::fromUnits(5), "", doc));
    EXPECT_EQ(doc.sumas[0], db::Currency::fromUnits(5));
    fila("06", 101, {{1, {"63", ""}}});
    EXPECT_THROW(LeerConfiguracion(empresa, "06", 1, kFilasRegistrosElectronicos), ErrorConfiguracion);
    // A negative ordinal stops the build too, as it can't index a row.
    fila("07", -1, {{1, {"62", ""}}});
    EXPECT_THROW(LeerConfiguracion(empresa, "07"), ErrorConfiguracion);
}

// The declaration files' end-of-document rules, after the lines of a document were classified.
TEST(Clasificador, EndOfDocumentRulesOfTheDeclarationFiles) {
    struct Fin {
        const char* nombre;
        const ReglaFinDocumento* regla;
        bool impuesto, columna, igvColumna2;
        std::map<int, double> antes, despues;
    };
    // In a taxed sale without a letter, column 3 moves into column 1 only if column 1 is zero at
    // two decimals and the tax isn't configured in column 2. With 0.004 and 50 the move happens
    // and the fraction stays: 50.004. With 0.01 nothing moves. In an untaxed sale, 80 in column 1
    // joins 1 in column 2 to make 81.
    const Fin casos[] = {
        {"purchase untaxed: base to 6", &kFinDeclaracionCompra, false, false, false, {{0, 100}}, {{6, 100}}},
        {"purchase untaxed joins what 6 holds", &kFinDeclaracionCompra, false, false, false, {{0, 100}, {6, 5}}, {{6, 105}}},
        {"purchase taxed unchanged", &kFinDeclaracionCompra, true, false, false, {{0, 100}, {1, 18}}, {{0, 100}, {1, 18}}},
        {"purchase with a letter unchanged", &kFinDeclaracionCompra, false, true, false, {{0, 100}}, {{0, 100}}},
        {"sale with a letter unchanged", &kFinDeclaracionVenta, true, true, false, {{3, 50}}, {{3, 50}}},
        {"sale taxed, col 1 zero to two decimals", &kFinDeclaracionVenta, true, false, false, {{1, 0.004}, {3, 50}}, {{1, 50.004}}},
        {"sale taxed, tax configured in col 2", &kFinDeclaracionVenta, true, false, true, {{1, 0}, {3, 50}}, {{3, 50}}},
        {"sale taxed, col 1 holds an amount", &kFinDeclaracionVenta, true, false, false, {{1, 0.01}, {3, 50}}, {{1, 0.01}, {3, 50}}},
        {"sale untaxed: col 1 to 2", &kFinDeclaracionVenta, false, false, false, {{1, 80}, {2, 1}}, {{2, 81}}},
    };
    for (const auto& c : casos) {
        ConfiguracionRegistro config;
        config.igvColumna2 = c.igvColumna2;
        SumasDocumento doc;
        doc.impuesto = c.impuesto;
        doc.columna = c.columna;
        for (const auto& [k, v] : c.antes) doc.sumas[static_cast<std::size_t>(k)] = m(v);
        CerrarDocumento(*c.regla, config, doc);
        // Source columns are checked as well: a rule that copied an amount instead of moving it
        // would leave the old one behind.
        for (int k = 0; k < kColumnasRegistro; ++k) {
            const auto it = c.despues.find(k);
            EXPECT_EQ(doc.sumas[static_cast<std::size_t>(k)], m(it == c.despues.end() ? 0 : it->second)) << c.nombre << " column " << k;
        }
    }
}

// A purchase document of 60 (debit 100), 40 (debit 18) and 42 (credit 118, not configured): the
// base sign -1 turns the debits into positive columns 0 and 1; the tax line keeps them there.
TEST(Clasificador, DeclarationPurchaseDocumentInLineOrder) {
    ConfiguracionRegistro config = configuracion({{0, 0, "60", -1}, {0, 1, "40", -1}});
    SumasDocumento doc;
    // -100 times the sign -1 adds +100 to column 0. The tax flag isn't set yet; the next line,
    // account 40111, sets it.
    EXPECT_TRUE(ClasificarCuentaCompra(config, "6011", m(-100), "", doc));
    EXPECT_TRUE(ClasificarCuentaCompra(config, "40111", m(-18), "", doc));
    // No cell holds a prefix of 4212, so the call returns false and the credit of 118 leaves the
    // sums as they were.
    EXPECT_FALSE(ClasificarCuentaCompra(config, "4212", m(118), "", doc));
    CerrarDocumento(kFinDeclaracionCompra, config, doc);
    EXPECT_EQ(doc.sumas[0], m(100));
    EXPECT_EQ(doc.sumas[1], m(18));
    EXPECT_EQ(doc.sumas[6], m(0));
    // Without its tax line the base is a non-taxed purchase.
    SumasDocumento sin;
    // No 40 line sets the tax flag this time, so closing moves the 100 from column 0 to column 6.
    EXPECT_TRUE(ClasificarCuentaCompra(config, "6011", m(-100), "", sin));
    CerrarDocumento(kFinDeclaracionCompra, config, sin);
    EXPECT_EQ(sin.sumas[0], m(0));
    EXPECT_EQ(sin.sumas[6], m(100));
}

// A field's amounts read over a walk, each value converted once while it repeats: every read
// equals importe of its own value, through repeats, changes, NULL and back.
TEST(ValoresLinea, ImporteRepetidoEqualsImporteOfEachValue) {
    // One reader serves the whole walk, since what it remembers from one value is what could spoil
    // the next.
    ImporteRepetido leer;
    // The order matters: 3.512 comes back after a NULL and is then followed by 0.0, so a reader
    // that kept the old amount for NULL or zero would differ from importe.
    const std::vector<db::Value> valores{db::Value::null(), db::Value(3.512), db::Value(3.512), db::Value::null(),
                                         db::Value(3.512), db::Value(0.0), db::Value(-2.25), db::Value(-2.25),
                                         db::Value(Currency::fromRaw(15)), db::Value(3.512)};
    for (std::size_t i = 0; i < valores.size(); ++i) EXPECT_EQ(leer(valores[i]), importe(valores[i])) << i;
}
