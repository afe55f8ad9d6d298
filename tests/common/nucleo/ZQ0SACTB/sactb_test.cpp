// The balance posting engine: conversions, keys, the rows and columns a line lands in, taking
// lines back, concurrent postings and failures that must leave the balances untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/text.h"
#include "empresa_fixture.h"
#include "testutil.h"

using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::FieldType;
using vorlan::db::Value;
using vorlan::db::quoteName;
using namespace vorlan::plugins;
namespace sa = vorlan::test::sactb;
namespace jet = vorlan::db::jet;

namespace {

Currency cur(const char* s) { return *Currency::parse(s); }

std::string pad(const std::string& s, std::size_t n) { return vorlan::db::text::padRight(s, n); }

using sa::Celdas;
using sa::celdas;

Value campo(Database& db, const std::string& tabla, const std::string& clave, const std::string& columna) {
    const char* campoClave = tabla.rfind("SN", 0) == 0 || tabla.rfind("SE", 0) == 0 ? "BusquedaDoc" : "Busqueda";
    auto v = db.scalar("SELECT " + quoteName(columna) + " FROM " + quoteName(tabla) + " WHERE " + campoClave + " = ?1",
                       {Value(clave)});
    return v ? *v : Value::missing();
}

class Saldos : public ::testing::Test {
protected:
    void SetUp() override {
        db = Database::memory();
        sa::crearEmpresaConAnalisis(db, e,
                                    {{"6361101", 0, 0, 1, "", "", 0, 0},
                                     {"7011101", 0, 0, 0, "010203", "", 0, 0},
                                     {"3351101", 0, 0, 0, "", "", 1, 0}});
        db.execute("INSERT INTO " + quoteName(t("Ac")) + " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES "
                   "('00001', '000002', '001', '2024-02-01'), ('00002', '000002', '001', '1980-01-01')");
        sa::configurar(motor, db, e);
    }

    std::string t(const char* prefijo) const { return nombreTabla(prefijo, e.ano); }

    LineaSaldos linea(const std::string& cuenta, const char* importe, int partida = 0) const {
        LineaSaldos l;
        l.Cuenta = cuenta;
        l.Importe = cur(importe);
        l.Partida = partida;
        l.FechDoc = "15/04/2024";
        l.FechVen = "15/05/2024";
        l.TipoVoucher = "050";
        l.NumeroVoucher = "000001";
        return l;
    }
    // A line of a document of auxiliary C0001.
    LineaSaldos documento(const std::string& cuenta, const char* importe, const std::string& serie,
                          const std::string& numero, int partida = 0, const std::string& tipo = "01") const {
        LineaSaldos l = linea(cuenta, importe, partida);
        l.Auxiliar = "C0001";
        l.TipDoc = tipo;
        l.SerieDoc = serie;
        l.NumDoc = numero;
        return l;
    }

    // Every amount cell of every balance table.
    std::map<std::string, Celdas> todasLasCeldas() {
        std::map<std::string, Celdas> out;
        for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE", "El", "Pr"}) out[p] = celdas(db, t(p));
        return out;
    }

    bool sinSaldos() {
        for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE", "El", "Pr"})
            if (!celdas(db, t(p)).empty()) return false;
        return true;
    }

    sa::Empresa e;
    Database db;
    UDSaldosCTB motor;
    ClaveSaldos k{7};
};

} // namespace

// ------------------------------------------------------------------------- conversions, keys

TEST(SaldosConversion, BothDerivedAmountsAreWholeCents) {
    struct Caso {
        const char* importe;
        const char* moneda;
        double cambio;
        const char* nacional;
        const char* extranjera;
        bool conExtranjera;
    };
    const Caso casos[] = {
        {"100.00", "N", 3.333, "100.00", "30.00", true},       // foreign rounded to cents
        {"100.00", "N", 3.0, "100.00", "33.33", true},
        {"-100.00", "N", 3.333, "-100.00", "-30.00", true},    // a take-back mirrors the posting
        {"0.25", "N", 10.0, "0.25", "0.02", true},             // 0.025: half to even
        {"0.35", "N", 10.0, "0.35", "0.04", true},             // 0.035: half to even
        {"0.88", "N", 3.745, "0.88", "0.23", true},            // 0.23497...: one rounding, not 0.2350 -> 0.24
        {"2.94", "N", 3.745, "2.94", "0.79", true},            // 0.78504...: not 0.7850 -> 0.78
        {"-4.55", "N", 3.745, "-4.55", "-1.21", true},         // -1.21495...
        {"1000000184.88", "N", 3.7123, "1000000184.88", "269374830.93", true},   // ...830.93499998...
        {"12.34", "E", 3.3456, "41.28", "12.34", true},        // 41.284704: national to cents too
        {"10.01", "E", 3.335, "33.38", "10.01", true},         // 33.38335
        {"0.01", "E", 0.5, "0.01", "0.01", true},              // 0.005: half away from zero
        {"-0.01", "E", 0.5, "-0.01", "-0.01", true},
        {"0.03", "E", 0.5, "0.02", "0.03", true},              // 0.015
        {"595463", "E", 3.335, "1985869.11", "595463", true},  // 1985869.105
        {"2700000.1187", "E", 3.7123, "10023210.44", "2700000.1187", true},
        {"15109842.77", "E", 4.811722, "72704362.87", "15109842.77", true},
        {"100.00", "N", 0, "100.00", "0", false},              // rate 0: no foreign amount
        {"12.34", "E", 0, "12.34", "0", false},                // rate 0: the amount unconverted, national only
        {"0", "E", 3.5, "0", "0", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.importe) + " " + c.moneda + " @ " + std::to_string(c.cambio));
        const auto r = importesLinea(cur(c.importe), c.moneda, c.cambio);
        EXPECT_EQ(r.nacional, cur(c.nacional));
        EXPECT_EQ(r.extranjera, cur(c.extranjera));
        EXPECT_EQ(r.conExtranjera, c.conExtranjera);
    }
    // The cost-centre posting keeps four decimals, half to even, in both directions.
    EXPECT_EQ(importesLinea(cur("100"), "N", 3.333, false).extranjera, cur("30.003"));
    EXPECT_EQ(importesLinea(cur("12.34"), "E", 3.3456, false).nacional, cur("41.2847"));
    EXPECT_EQ(importesLinea(cur("2700000.1187"), "E", 3.7123, false).nacional, cur("10023210.4407"));

    EXPECT_THROW(importesLinea(cur("1"), "E", -3.5), DbError);
    try {
        importesLinea(cur("900000000000000"), "E", 3.5);
        ADD_FAILURE() << "expected an overflow";
    } catch (const DbError& err) {
        EXPECT_EQ(err.code(), jet::Overflow);
    }
}

TEST(SaldosClave, KeysHaveFixedWidthFieldsAndNormalisedPadding) {
    const ClaveSaldos k(7);
    EXPECT_EQ(k.busqueda("6361101", "20100070970", ""), "6361101" "20100070970" "       ");
    EXPECT_EQ(k.busqueda("63", "", ""), pad("63", 7) + pad("", 11) + pad("", 7));
    EXPECT_EQ(k.busqueda(" 6361101  ", "C0001   ", ""), k.busqueda("6361101", "C0001", ""));
    EXPECT_EQ(k.busqueda("94", "", "6361101"), pad("94", 18) + "6361101");
    EXPECT_EQ(k.nivel("6361101", 3), "636    ");

    EXPECT_EQ(k.busquedaDoc("1212101", "C0001", "01", "F001", "123"), "1212101" + pad("C0001", 11) + "01" + pad("F001", 20) + "123");
    EXPECT_NE(k.busquedaDoc("1212101", "C0001", "01", "B001", "123"), k.busquedaDoc("1212101", "C0001", "01", "B00", "1123"));
    EXPECT_EQ(k.busquedaDoc("1212101 ", "C0001", "01", "  F001 ", " 123 "), k.busquedaDoc("1212101", "C0001     ", "01", "F001", "123"));
    EXPECT_NE(k.busquedaActivo("A1", "2", "000001", "001"), k.busquedaActivo("A", "12", "000001", "001"));
    EXPECT_EQ(k.busquedaActivo("3351101", "00001", "000002", "001"), "3351101" "00001" "000002" "001");
    EXPECT_EQ(k.busquedaDoc("1212101", "C1", "01", "F1", "123456789012345678901234").size(), 7u + 53u + 4u);

    // A field that does not fit its width cannot be placed.
    EXPECT_THROW(k.busqueda("63611011", "", ""), DbError);
    EXPECT_THROW(k.busqueda("6361101", "201000709701", ""), DbError);
    EXPECT_THROW(k.busquedaDoc("1212101", "C1", "011", "F1", "1"), DbError);
    EXPECT_THROW(k.busquedaDoc("1212101", "C1", "01", std::string(21, 'S'), "1"), DbError);
    EXPECT_THROW(k.busquedaActivo("3351101", "000011", "000002", "1"), DbError);

    EXPECT_EQ(longitudesNiveles("21112"), (std::vector<int>{2, 3, 4, 5, 7}));
    EXPECT_TRUE(longitudesNiveles("").empty());
    EXPECT_THROW(longitudesNiveles("2a"), DbError);
}

TEST(SaldosClave, TableNamesComeFromTheYearOnly) {
    EXPECT_EQ(nombreTabla("Sa", "2024"), "Sa2024");
    EXPECT_EQ(nombreTabla("SN", "2025"), "SN2025");
    EXPECT_THROW(nombreTabla("Sa", "24"), DbError);
    EXPECT_THROW(nombreTabla("Sa", "2024; DROP TABLE Pl2024"), DbError);
    EXPECT_THROW(nombreTabla("Xx", "2024"), DbError);
    UDSaldosCTB motor;
    EXPECT_THROW(motor.trsControlMN("Sa2024\"; --"), DbError);
    EXPECT_THROW(motor.trsPlan(""), DbError);
}

// ------------------------------------------------------------------------------ where it lands

TEST_F(Saldos, OneLineLandsInExactlyItsRowsAndColumnsAtEveryLevel) {
    auto l = linea("6561101", "100.00");
    l.Auxiliar = "20100070970";
    l.CC = "9411101";
    l.Moneda = "E";
    l.TipodeCambio = 3.5;                 // 350.00 national
    l.TipDoc = "01";
    l.SerieDoc = "F001";
    l.NumDoc = "123";
    l.Registro = 7;
    l.Activo = "00001";
    l.Tipo_Activo = "000002";
    l.Numero_Activo = "001";
    motor.SaldosdeCuentas(l);

    for (int moneda = 0; moneda < 2; ++moneda) {
        const Currency a = cur(moneda == 0 ? "350" : "100");
        Celdas esperado;
        auto fila = [&](const std::string& clave, const char* col, Currency v) { esperado[clave + "|" + col] = v; };
        fila(k.busqueda("6561101", "20100070970", ""), "Abril_Debe", a);
        for (int n : {2, 3, 4, 5, 7}) {
            fila(k.busqueda(k.nivel("6561101", n), "", ""), "Abril_Debe", a);
            fila(k.busqueda(k.nivel("9411101", n), "", ""), "Abril_Debe", a);
            fila(k.busqueda(k.nivel("9411101", n), "", "6561101"), "Abril_Debe", a);
            fila(k.busqueda(k.nivel("7911101", n), "", ""), "Abril_Haber", a);   // counterpart, other side
        }
        EXPECT_EQ(celdas(db, t(moneda == 0 ? "Sa" : "Ex")), esperado);

        EXPECT_EQ(celdas(db, t(moneda == 0 ? "SN" : "SE")),
                  (Celdas{{k.busquedaDoc("6561101", "20100070970", "01", "F001", "123") + "|Abril_Debe", a}}));
        EXPECT_EQ(celdas(db, t(moneda == 0 ? "AN" : "AE")),
                  (Celdas{{k.busquedaActivo("6561101", "00001", "000002", "001") + "|Abril_Debe", a}}));
    }
    // Budget execution: income unchanged on the debit side, expense negated; element and ancestors.
    EXPECT_EQ(celdas(db, t("El")), (Celdas{{pad("01", 6) + "|Abril_Haber", cur("350")},
                                           {pad("01", 6) + "|EAbril_Haber", cur("100")},
                                           {pad("0102", 6) + "|Abril_Haber", cur("350")},
                                           {pad("0102", 6) + "|EAbril_Haber", cur("100")},
                                           {"010203|Abril_Haber", cur("350")},
                                           {"010203|EAbril_Haber", cur("100")}}));
    EXPECT_EQ(celdas(db, t("Pr")), (Celdas{{pad("01", 4) + "|Abril_Haber", cur("-350")},
                                           {pad("01", 4) + "|EAbril_Haber", cur("-100")},
                                           {"0102|Abril_Haber", cur("-350")},
                                           {"0102|EAbril_Haber", cur("-100")}}));

    // What the new rows describe.
    const std::string sa = t("Sa");
    EXPECT_EQ(campo(db, sa, k.busqueda("6561101", "20100070970", ""), "Tipo").toText(), "02");
    EXPECT_EQ(campo(db, sa, k.busqueda("94", "", "6561101"), "Tipo").toText(), "03");
    EXPECT_EQ(campo(db, sa, k.busqueda("94", "", "6561101"), "Longitud").toInt(), 2);
    EXPECT_EQ(campo(db, sa, k.busqueda("6561", "", ""), "Tipo").toText(), "01");
    EXPECT_EQ(campo(db, sa, k.busqueda("6561", "", ""), "Longitud").toInt(), 4);
    const std::string doc = k.busquedaDoc("6561101", "20100070970", "01", "F001", "123");
    EXPECT_EQ(campo(db, t("SN"), doc, "Original").toText(), "E");
    EXPECT_EQ(campo(db, t("SN"), doc, "Condicion").toText(), "00");
    EXPECT_EQ(campo(db, t("SN"), doc, "MesPro").toText(), "05");
    EXPECT_EQ(campo(db, t("SN"), doc, "Fecha").toDate().iso(), "2024-04-15");
    EXPECT_EQ(campo(db, t("SN"), doc, "TipoNumero").toText(), "050000001");
    EXPECT_EQ(campo(db, t("SN"), doc, "Operacion").toInt(), 7);
    const std::string act = k.busquedaActivo("6561101", "00001", "000002", "001");
    EXPECT_EQ(campo(db, t("AN"), act, "Fecha_Adquisicion").toDate().iso(), "2024-04-15");
    EXPECT_EQ(campo(db, t("AN"), act, "Fecha_IDepresiacion").toDate().iso(), "2024-02-01");   // from the master
}

TEST(SaldosNiveles, AccountLevelsCostCentresAndCounterpartByLevelString) {
    struct Caso {
        const char* niveles;
        int largo;
        const char* cuenta;
        const char* auxiliar;
        const char* centro;
        std::vector<std::pair<std::string, const char*>> filas;   // (Cuenta, Auxiliar, Centro) keys, column
    };
    // Keys written as "cuenta/auxiliar/centro".
    const Caso casos[] = {
        {"21", 3, "636", "C0001", "", {{"63//", "Abril_Debe"}, {"636//", "Abril_Debe"}, {"636/C0001/", "Abril_Debe"}}},
        {"21", 3, "636", "", "941",
         {{"63//", "Abril_Debe"}, {"636//", "Abril_Debe"}, {"94//", "Abril_Debe"}, {"941//", "Abril_Debe"},
          {"94//636", "Abril_Debe"}, {"941//636", "Abril_Debe"}, {"79//", "Abril_Haber"}, {"791//", "Abril_Haber"}}},
        // "7911101 " cut to 8: its length 7 is no level length, so its own row is left out.
        {"21113", 8, "63611011", "", "94111011",
         {{"63//", "Abril_Debe"}, {"636//", "Abril_Debe"}, {"6361//", "Abril_Debe"}, {"63611//", "Abril_Debe"},
          {"63611011//", "Abril_Debe"}, {"94//", "Abril_Debe"}, {"941//", "Abril_Debe"}, {"9411//", "Abril_Debe"},
          {"94111//", "Abril_Debe"}, {"94111011//", "Abril_Debe"}, {"94//63611011", "Abril_Debe"},
          {"941//63611011", "Abril_Debe"}, {"9411//63611011", "Abril_Debe"}, {"94111//63611011", "Abril_Debe"},
          {"94111011//63611011", "Abril_Debe"}, {"79//", "Abril_Haber"}, {"791//", "Abril_Haber"},
          {"7911//", "Abril_Haber"}, {"79111//", "Abril_Haber"}}},
        {"21", 3, "6", "C0001", "", {{"6/C0001/", "Abril_Debe"}}},   // shorter than the first level
        {"", 3, "636", "C0001", "", {{"636/C0001/", "Abril_Debe"}}},  // no levels: the auxiliary row only
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.niveles) + " " + c.cuenta + " " + c.centro);
        sa::Empresa e;
        e.niveles = c.niveles;
        e.longCta = c.largo;
        Database db = Database::memory();
        sa::crearEmpresa(db, e);
        sa::agregarCuenta(db, e, {c.cuenta, 1, 0, 1, "", "", 0, 0});
        UDSaldosCTB motor;
        sa::configurar(motor, db, e);
        LineaSaldos l;
        l.Cuenta = c.cuenta;
        l.Auxiliar = c.auxiliar;
        l.CC = c.centro;
        l.Importe = cur("100");
        motor.SaldosdeCuentas(l);

        const ClaveSaldos k(c.largo);
        Celdas esperado;
        for (const auto& [f, col] : c.filas) {
            const auto a = f.find('/'), b = f.find('/', a + 1);
            esperado[k.busqueda(f.substr(0, a), f.substr(a + 1, b - a - 1), f.substr(b + 1)) + "|" + col] = cur("100");
        }
        EXPECT_EQ(celdas(db, nombreTabla("Sa", e.ano)), esperado);
        // The credit side mirrors every column, the counterpart's included.
        l.Partida = 1;
        l.Importe = cur("-100");
        motor.SaldosdeCuentas(l);
        Celdas espejo;
        for (const auto& [clave, v] : esperado) {
            const bool debe = clave.ends_with("_Debe");
            espejo[clave.substr(0, clave.rfind('|')) + (debe ? "|Abril_Haber" : "|Abril_Debe")] = -v;
        }
        for (const auto& [clave, v] : esperado) espejo[clave] = v;
        EXPECT_EQ(celdas(db, nombreTabla("Sa", e.ano)), espejo);
    }
}

TEST_F(Saldos, SpecialPostingReachesOnlyTheCostCentreByAccountRows) {
    motor.SaldosdeCuentasEspecial("6361101", "9411101", cur("100"), 0, "N", 3.333);
    Celdas mn, me;
    for (int n : {2, 3, 4, 5, 7}) {
        mn[k.busqueda(k.nivel("9411101", n), "", "6361101") + "|Abril_Debe"] = cur("100");
        me[k.busqueda(k.nivel("9411101", n), "", "6361101") + "|Abril_Debe"] = cur("30.003");
    }
    EXPECT_EQ(celdas(db, t("Sa")), mn);
    EXPECT_EQ(celdas(db, t("Ex")), me);

    motor.SaldosdeCuentasEspecial("6361101", "9411101", cur("-100"), 0, "N", 0);   // rate 0: national only
    EXPECT_TRUE(celdas(db, t("Sa")).empty());
    EXPECT_EQ(celdas(db, t("Ex")), me);
}

TEST_F(Saldos, AccountFlagsDecideWhatALineTakes) {
    // No auxiliary flag: the auxiliary is ignored, no document. No cost flag: no centre rows.
    auto l = documento("7011101", "50", "", "1");
    l.CC = "9411101";
    l.NPresupuesto = "1";
    motor.SaldosdeCuentas(l);
    EXPECT_EQ(celdas(db, t("Sa")).size(), 5u);
    EXPECT_TRUE(celdas(db, t("SN")).empty());
    EXPECT_TRUE(celdas(db, t("El")).empty());   // NPresupuesto "1": no budget
    l.NPresupuesto = " 0";
    motor.SaldosdeCuentas(l);
    EXPECT_TRUE(celdas(db, t("El")).empty());
    // An account missing from the chart still posts its levels.
    auto fuera = linea("5011101", "10");
    motor.SaldosdeCuentas(fuera);
    EXPECT_EQ(celdas(db, t("Sa")).count(k.busqueda("5011101", "", "") + "|Abril_Debe"), 1u);
    // A zero amount creates the rows it touches, amounts unchanged.
    auto cero = linea("4212101", "0");
    cero.Moneda = "E";
    cero.TipodeCambio = 3.5;
    motor.SaldosdeCuentas(cero);
    for (const char* p : {"Sa", "Ex"})
        EXPECT_TRUE(db.scalar("SELECT COUNT(*) FROM " + quoteName(t(p)) + " WHERE Busqueda = ?1",
                              {Value(k.busqueda("4212101", "", ""))})->toInt() == 1);
}

// ---------------------------------------------------------------------------------- documents

TEST_F(Saldos, DocumentRowsFollowTheOwnSideRulesAndTheCallersVariablesAreTrimmed) {
    // Type "03" of the auxiliary "99998" posts to one document number; series and number come
    // back trimmed in the caller's variables.
    std::string serie = "  B001 ", numero = " 456 ";
    motor.SaldosdeCuentas("1212101", "99998", "", cur("20"), 0, "N", 0, "03", serie, numero, "15/04/2024", "15/04/2024",
                          "050", "000002", 3, "", "", "", "", Currency(), 0, "", "", "0", "", "", "", "Boletas");
    EXPECT_EQ(serie, "B001");
    EXPECT_EQ(numero, "99999999");
    EXPECT_EQ(celdas(db, t("SN")).count(k.busquedaDoc("1212101", "99998", "03", "B001", "99999999") + "|Abril_Debe"), 1u);

    // An invoice (own side: debit on an account of type 1), then its payment on the other side.
    auto factura = documento("1212101", "118", "F001", "77");
    factura.Detalle = "Venta";
    factura.Cantidad = 5;
    factura.Valor = cur("10");
    motor.SaldosdeCuentas(factura);
    auto pago = factura;
    pago.Partida = 1;
    pago.TipoVoucher = "010";
    pago.NumeroVoucher = "000009";
    pago.Registro = 12;
    pago.FechDoc = "30/04/2024 10:30";   // the rows keep the day only
    pago.FechVen = "30/06/2024";
    pago.Detalle = "Cobranza";
    pago.Codigo_Referencia = "01";
    pago.SerieReferencia = "F001";
    pago.Numero_Referencia = "77";
    motor.SaldosdeCuentas(pago);

    const std::string d = k.busquedaDoc("1212101", "C0001", "01", "F001", "77");
    const std::string sn = t("SN");
    EXPECT_EQ(celdas(db, sn)[d + "|Abril_Debe"], cur("118"));
    EXPECT_EQ(celdas(db, sn)[d + "|Abril_Haber"], cur("118"));
    EXPECT_EQ(campo(db, sn, d, "Vencimiento").toDate().iso(), "2024-05-15");   // own side only
    EXPECT_EQ(campo(db, sn, d, "Detalle").toText(), "Venta");
    EXPECT_EQ(campo(db, sn, d, "TipoNumero").toText(), "010000009");          // any posting
    EXPECT_EQ(campo(db, sn, d, "Operacion").toInt(), 12);
    EXPECT_EQ(campo(db, sn, d, "Numero_Referencia").toText(), "77");
    EXPECT_EQ(campo(db, sn, d, "Ultimo").toDate().iso(), "2024-04-30");
    EXPECT_EQ(campo(db, sn, d, "Cantidad").toDouble(), 0.0);                   // +5 on the debit, -5 on the credit
    EXPECT_EQ(campo(db, sn, d, "Valor").toCurrency(), Currency());

    // Taking the invoice back removes its quantity and value instead of adding them again.
    auto otra = factura;
    otra.NumDoc = "78";
    motor.SaldosdeCuentas(otra);
    const std::string d78 = k.busquedaDoc("1212101", "C0001", "01", "F001", "78");
    EXPECT_EQ(campo(db, sn, d78, "Cantidad").toDouble(), 5.0);
    otra.Importe = -otra.Importe;
    motor.SaldosdeCuentas(otra);
    EXPECT_EQ(campo(db, sn, d78, "Cantidad").toDouble(), 0.0);
    EXPECT_EQ(campo(db, sn, d78, "Valor").toCurrency(), Currency());
    EXPECT_EQ(celdas(db, sn).count(d78 + "|Abril_Debe"), 0u);
}

TEST_F(Saldos, AMissingDocumentDateIsFilledOnlyByAnOwnSidePostingOfThePeriodsMonth) {
    struct Caso {
        const char* tipoDoc;
        const char* voucher;
        const char* fecha;
        int partida;
        const char* esperada;
    };
    const Caso casos[] = {
        {"01", "050", "20/04/2024", 0, "2024-04-20"},   // April is the month of period "05"
        {"01", "050", "10/03/2024", 0, "2013-01-01"},   // another month
        {"07", "050", "20/04/2024", 0, "2013-01-01"},   // credit notes keep theirs
        {"01", "800", "20/04/2024", 0, "2013-01-01"},   // generated vouchers are not the own side
        {"01", "350", "20/04/2024", 0, "2013-01-01"},
        {"01", "050", "20/04/2024", 1, "2013-01-01"},   // a credit on an account of type 1
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipoDoc) + " " + c.voucher + " " + c.fecha);
        const std::string numero = std::to_string(++n);
        const std::string clave = k.busquedaDoc("1212101", "C0001", c.tipoDoc, "F001", numero);
        db.execute("INSERT INTO " + quoteName(t("SN")) + " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha)"
                   " VALUES ('1212101', 'C0001', ?1, 'F001', ?2, ?3, '2013-01-01')",
                   {Value(c.tipoDoc), Value(numero), Value(clave)});
        auto l = documento("1212101", "5", "F001", numero, c.partida, c.tipoDoc);
        l.TipoVoucher = c.voucher;
        l.FechDoc = c.fecha;
        motor.SaldosdeCuentas(l);
        EXPECT_EQ(campo(db, t("SN"), clave, "Fecha").toDate().iso(), c.esperada);
    }
}

// ------------------------------------------------------------------------------- fixed assets

TEST_F(Saldos, AssetRowsTakeTheDepreciationStartOfTheMasterOrTheDocumentDate) {
    auto l = linea("3351101", "1000");
    l.Activo = "00002";          // in the master with the empty date as its start
    l.Tipo_Activo = "000002";
    l.Numero_Activo = "001";
    motor.SaldosdeCuentas(l);
    const std::string clave = k.busquedaActivo("3351101", "00002", "000002", "001");
    EXPECT_EQ(campo(db, t("AN"), clave, "Fecha_IDepresiacion").toDate().iso(), "2024-04-15");
    // A start date held with a time of day: the row keeps the day.
    db.execute("UPDATE " + quoteName(t("Ac")) +
               " SET FDepreciacion_Inicial = '2024-05-01 08:00:00' WHERE Codigo = '00002'");
    l.Partida = 1;
    l.FechDoc = "20/04/2024";
    motor.SaldosdeCuentas(l);
    EXPECT_EQ(campo(db, t("AN"), clave, "Fecha_IDepresiacion").toDate().iso(), "2024-05-01");
    EXPECT_EQ(campo(db, t("AN"), clave, "Fecha_Adquisicion").toDate().iso(), "2024-04-15");
    EXPECT_EQ(celdas(db, t("AN")), (Celdas{{clave + "|Abril_Debe", cur("1000")}, {clave + "|Abril_Haber", cur("1000")}}));
    EXPECT_TRUE(celdas(db, t("AE")).empty());   // rate 0
    // Without a complete asset (type or number blank) nothing is posted to the asset balances.
    l.Numero_Activo = " ";
    motor.SaldosdeCuentas(l);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + quoteName(t("AN")))->toInt(), 1);
}

// The dates of an asset row do not follow the order of its lines: the acquisition date is the
// earliest document date of its lines, the depreciation start the master's, else that date; line
// by line or in a batch. A line without a document date has no date: the dated lines decide, and
// the empty date stands only when no line is dated.
TEST_F(Saldos, AssetRowDatesDoNotDependOnTheOrderOfItsLines) {
    const std::string clave = k.busquedaActivo("3351101", "00002", "000002", "001");
    struct Caso {
        std::vector<const char*> fechas;
        bool lote;
        const char* esperada = "2024-04-10";
    };
    for (const Caso& c : {Caso{{"10/04/2024", "20/04/2024"}, false}, Caso{{"20/04/2024", "10/04/2024"}, false},
                          Caso{{"20/04/2024", "10/04/2024"}, true}, Caso{{"10/04/2024", ""}, false},
                          Caso{{"", "10/04/2024"}, false}, Caso{{"", "10/04/2024"}, true},
                          Caso{{"10/04/2024", ""}, true}, Caso{{"", ""}, false, "1980-01-01"},
                          Caso{{""}, true, "1980-01-01"}}) {
        SCOPED_TRACE(std::string(c.fechas.front()) + "," + (c.fechas.size() > 1 ? c.fechas[1] : "") + (c.lote ? " lote" : ""));
        db.execute("DELETE FROM " + quoteName(t("AN")));
        std::vector<LineaSaldos> lineas;
        for (const char* fecha : c.fechas) {
            auto l = linea("3351101", "1000");
            l.Activo = "00002";   // in the master with the empty date as its start
            l.Tipo_Activo = "000002";
            l.Numero_Activo = "001";
            l.FechDoc = fecha;
            lineas.push_back(l);
        }
        if (c.lote) motor.SaldosdeLineas(lineas);
        else
            for (auto& l : lineas) motor.SaldosdeCuentas(l);
        EXPECT_EQ(campo(db, t("AN"), clave, "Fecha_Adquisicion").toDate().iso(), c.esperada);
        EXPECT_EQ(campo(db, t("AN"), clave, "Fecha_IDepresiacion").toDate().iso(), c.esperada);
    }
}

// ----------------------------------------------------------------------------------- budgets

TEST_F(Saldos, BudgetExecutionPostsTheElementAndItsAncestorsNeverCreatingRows) {
    db.execute("DELETE FROM " + quoteName(t("El")) + " WHERE Presupuesto = '0102'");
    auto l = linea("7011101", "100", 1);     // a credit on an income element: -100
    l.Moneda = "E";
    l.TipodeCambio = 2;
    motor.SaldosdeCuentas(l);
    EXPECT_EQ(celdas(db, t("El")), (Celdas{{pad("01", 6) + "|Abril_Haber", cur("-200")},
                                           {pad("01", 6) + "|EAbril_Haber", cur("-100")},
                                           {"010203|Abril_Haber", cur("-200")},
                                           {"010203|EAbril_Haber", cur("-100")}}));
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + quoteName(t("El")))->toInt(), 2);

    // An account linked to both trees, on the credit side: income negated, expense unchanged.
    db.execute("DELETE FROM " + quoteName(t("El")));
    sa::agregarElemento(db, t("El"), "010203", 6);
    auto ambos = linea("6561101", "40", 1);
    motor.SaldosdeCuentas(ambos);
    EXPECT_EQ(celdas(db, t("El")), (Celdas{{"010203|Abril_Haber", cur("-40")}}));
    EXPECT_EQ(celdas(db, t("Pr")), (Celdas{{pad("01", 4) + "|Abril_Haber", cur("40")}, {"0102|Abril_Haber", cur("40")}}));

    // The closing period posts to the closing column.
    UDSaldosCTB cierre;
    sa::configurar(cierre, db, e);
    cierre.tcMespro("14");
    cierre.SaldosdeCuentas(ambos);
    EXPECT_EQ(celdas(db, t("El"))["010203|Cierre_Haber"], cur("-40"));
}

TEST_F(Saldos, BudgetRollUpAddsAndTakesTheLeafOutOfItsAncestorsOnly) {
    const std::string el = t("El");
    db.execute("UPDATE " + quoteName(el) + " SET Apertura_Debe = 10000, Enero_Debe = 200000, EDiciembre_Debe = 50000,"
               " Enero_Haber = 70000 WHERE Presupuesto = '010203'");
    const Celdas antes = celdas(db, el);
    motor.UpDateSaldoElementoIngreso(0, "010203", el, el);
    Celdas esperado = antes;
    for (const char* anc : {"01", "0102"}) {
        esperado[pad(anc, 6) + "|Apertura_Debe"] = cur("1");
        esperado[pad(anc, 6) + "|Enero_Debe"] = cur("20");
        esperado[pad(anc, 6) + "|EDiciembre_Debe"] = cur("5");
    }
    EXPECT_EQ(celdas(db, el), esperado);   // executed columns and the leaf itself untouched
    motor.UpDateSaldoElementoIngreso(1, "010203  ", el, el);
    EXPECT_EQ(celdas(db, el), antes);

    // The expense tree has its own levels and length: "22", 4.
    const std::string pr = t("Pr");
    db.execute("UPDATE " + quoteName(pr) + " SET Marzo_Debe = 30000 WHERE Presupuesto = '0102'");
    motor.UpDateSaldoElementoEgreso(0, "0102", pr, pr);
    EXPECT_EQ(celdas(db, pr), (Celdas{{"0102|Marzo_Debe", cur("3")}, {pad("01", 4) + "|Marzo_Debe", cur("3")}}));
    EXPECT_THROW(motor.UpDateSaldoElementoEgreso(0, "0199", pr, pr), DbError);
}

// -------------------------------------------------------------------- taking lines back: zero

TEST_F(Saldos, PostingThenTakingBackReturnsEveryBalanceToZero) {
    std::mt19937 rnd(20240415);
    auto elegir = [&](auto const& v) { return v[std::uniform_int_distribution<std::size_t>(0, std::size(v) - 1)(rnd)]; };
    const std::vector<std::string> cuentas = {"6561101", "1212101", "4212101", "6361101", "7011101", "3351101", "5011101"};
    const std::vector<std::string> auxiliares = {"", "C0001", "20100070970", "99998"};
    const std::vector<std::string> centros = {"", "9411101", "9421", "94"};
    const std::vector<std::string> tiposDoc = {"01", "03", "07", ""};
    const std::vector<std::string> series = {"F001", "B001", " F002 ", ""};
    const std::vector<std::string> numeros = {"1", "123", "  1123", "9"};
    const std::vector<std::string> activos = {"00001", "00002", ""};
    const std::vector<std::string> vouchers = {"050", "010", "800", "350"};
    const std::vector<double> cambios = {0, 3.333, 3.75, 3.4567};
    const std::vector<std::string> fechas = {"15/04/2024", "03/01/2024", "30/04/2024", ""};

    std::vector<LineaSaldos> lineas;
    for (int i = 0; i < 300; ++i) {
        LineaSaldos l;
        l.Cuenta = elegir(cuentas);
        l.Auxiliar = elegir(auxiliares);
        l.CC = elegir(centros);
        const auto centavos = std::uniform_int_distribution<std::int64_t>(1, 5000000)(rnd);
        l.Importe = Currency::fromRaw((i % 7 == 0 ? -centavos : centavos) * 100 + (i % 3));
        l.Partida = i % 2;
        l.Moneda = i % 3 == 0 ? "E" : "N";
        l.TipodeCambio = elegir(cambios);
        l.TipDoc = elegir(tiposDoc);
        l.SerieDoc = elegir(series);
        l.NumDoc = elegir(numeros);
        l.FechDoc = elegir(fechas);
        l.FechVen = elegir(fechas);
        l.TipoVoucher = elegir(vouchers);
        l.NumeroVoucher = "000001";
        l.Cantidad = static_cast<double>(std::uniform_int_distribution<int>(0, 50)(rnd));
        l.Valor = Currency::fromRaw(std::uniform_int_distribution<std::int64_t>(0, 1000000)(rnd));
        l.NPresupuesto = i % 5 == 0 ? "1" : "0";
        l.Activo = elegir(activos);
        l.Tipo_Activo = "000002";
        l.Numero_Activo = "001";
        lineas.push_back(l);
    }
    // Posted in vouchers of four lines, taken back one by one in another order.
    for (std::size_t i = 0; i < lineas.size(); i += 4) {
        std::vector<LineaSaldos> voucher(lineas.begin() + static_cast<long>(i),
                                         lineas.begin() + static_cast<long>(std::min(i + 4, lineas.size())));
        motor.SaldosdeLineas(voucher);
        std::copy(voucher.begin(), voucher.end(), lineas.begin() + static_cast<long>(i));
    }
    for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE", "El", "Pr"}) EXPECT_FALSE(celdas(db, t(p)).empty()) << p;
    EXPECT_GT(db.scalar("SELECT COUNT(*) FROM " + quoteName(t("SN")) + " WHERE Cantidad <> 0")->toInt(), 0);

    std::shuffle(lineas.begin(), lineas.end(), rnd);
    for (auto l : lineas) {
        l.Importe = -l.Importe;
        motor.SaldosdeCuentas(l);
    }
    for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE", "El", "Pr"}) EXPECT_EQ(celdas(db, t(p)), Celdas{}) << p;
    for (const char* p : {"SN", "SE"})
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + quoteName(t(p)) + " WHERE Cantidad <> 0")->toInt(), 0) << p;
}

// Every column of every row of a table, sorted.
std::vector<std::string> filas(Database& db, const std::string& tabla) {
    std::vector<std::string> out;
    auto st = db.prepare("SELECT * FROM " + quoteName(tabla));
    while (st.step()) {
        std::string fila;
        for (int i = 0; i < st.columnCount(); ++i) fila += (st.isNull(i) ? "<null>" : st.columnText(i)) + "|";
        out.push_back(fila);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The columns of a document row that follow its latest movement are the latest movement's by
// date, whatever the order the lines come in: posting keeps the lines as they are entered, the
// recovery reads them by voucher key.
TEST_F(Saldos, ADocumentRowKeepsItsLatestMovementInAnyOrder) {
    auto factura = documento("1212101", "118", "F001", "55");
    factura.TipoVoucher = "600";
    factura.Registro = 1;
    factura.FechDoc = "05/04/2024";
    auto pago = factura;
    pago.Partida = 1;
    pago.TipoVoucher = "011";
    pago.Registro = 2;
    pago.FechDoc = "15/04/2024";
    pago.Codigo_Referencia = "01";
    const std::string d = k.busquedaDoc("1212101", "C0001", "01", "F001", "55");
    const std::string sn = t("SN");
    struct Caso {
        const char* nombre;
        std::vector<LineaSaldos> lineas;
        bool lote;
    };
    const Caso casos[] = {{"entered order", {factura, pago}, false},
                          {"voucher key order", {pago, factura}, false},
                          {"voucher key order, batch", {pago, factura}, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        db.execute("DELETE FROM " + quoteName(sn));
        auto lineas = c.lineas;
        if (c.lote) motor.SaldosdeLineas(lineas);
        else
            for (auto& l : lineas) motor.SaldosdeCuentas(l);
        EXPECT_EQ(campo(db, sn, d, "TipoNumero").toText(), "011000001");
        EXPECT_EQ(campo(db, sn, d, "Operacion").toInt(), 2);
        EXPECT_EQ(campo(db, sn, d, "Ultimo").toDate().iso(), "2024-04-15");
        EXPECT_EQ(campo(db, sn, d, "Codigo_Referencia").toText(), "01");
    }
}

// Two lines of two periods that tie on the document date, the voucher key and the line (voucher
// numbers start again each month): the row's latest movement is the later period's, whatever the
// order in which the lines are added to the description of a noted row.
TEST_F(Saldos, ADescriptionOfANotedRowGivesATieToTheLaterPeriodInAnyOrder) {
    auto marzo = documento("1212101", "50.00", "F009", "42");
    marzo.TipoVoucher = "006";
    marzo.NumeroVoucher = "000077";
    marzo.Registro = 1;
    marzo.FechDoc = "05/02/2024";
    auto mayo = marzo;
    mayo.Partida = 1;
    mayo.Importe = cur("20.00");
    mayo.Codigo_Referencia = "01";
    mayo.SerieReferencia = "F777";
    mayo.Numero_Referencia = "777";
    const std::string d = k.busquedaDoc("1212101", "C0001", "01", "F009", "42");
    const std::string sn = t("SN");
    for (const bool mayoPrimero : {false, true}) {
        SCOPED_TRACE(mayoPrimero ? "the later period first" : "the earlier period first");
        db.execute("DELETE FROM " + quoteName(sn));
        FilasRetiradas filas;
        for (auto [mes, l] : {std::pair{"04", marzo}, std::pair{"06", mayo}}) {
            motor.tcMespro(mes);
            motor.SaldosdeCuentas(l);
            motor.NotarFilas({l}, filas);
        }
        db.execute("UPDATE " + quoteName(sn) + " SET MesUltimo = '', Numero_Referencia = ''");
        UDSaldosCTB::Redescripcion rehacer(motor, filas);
        for (auto [periodo, l] : mayoPrimero ? std::vector{std::pair{6, mayo}, std::pair{4, marzo}}
                                             : std::vector{std::pair{4, marzo}, std::pair{6, mayo}})
            rehacer.Agregar(periodo, l);
        EXPECT_TRUE(rehacer.Escribir().empty());
        EXPECT_EQ(campo(db, sn, d, "MesUltimo").toText(), "06");
        EXPECT_EQ(campo(db, sn, d, "Numero_Referencia").toText(), "777");
    }
}

// The other descriptive columns of a document row are its first movement's by date, voucher key
// and line (currency of origin, period, date), and its latest own-side movement's (due date and
// detail), whatever the order the lines come in: a payment of April entered before its foreign
// invoice of February, and a correction of the invoice, in every order, line by line and in
// batches of a period, leave one row in each currency.
TEST_F(Saldos, ADocumentRowTakesItsFirstAndLatestOwnSideMovementInAnyOrder) {
    struct Movimiento {
        const char* mes;
        LineaSaldos l;
    };
    auto mov = [&](const char* mes, const char* importe, int partida, const char* moneda, const char* voucher,
                   const char* numero, const char* fecha, const char* vence, const char* detalle) {
        LineaSaldos l = documento("1212101", importe, "F001", "90", partida);
        l.Moneda = moneda;
        l.TipodeCambio = 3.5;
        l.TipoVoucher = voucher;
        l.NumeroVoucher = numero;
        l.Registro = 1;
        l.FechDoc = fecha;
        l.FechVen = vence;
        l.Detalle = detalle;
        return Movimiento{mes, l};
    };
    const std::vector<Movimiento> movimientos = {
        mov("03", "100", 0, "E", "060", "000001", "10/02/2024", "10/03/2024", "Factura"),
        mov("05", "350", 1, "N", "011", "000004", "15/04/2024", "15/04/2024", "Pago"),
        mov("03", "35", 0, "N", "060", "000002", "20/02/2024", "20/04/2024", "Ajuste"),
    };
    const std::string d = k.busquedaDoc("1212101", "C0001", "01", "F001", "90");
    std::vector<int> orden = {0, 1, 2};
    std::optional<std::vector<std::string>> primera;
    do {
        for (const bool lote : {false, true}) {
            SCOPED_TRACE(std::to_string(orden[0]) + std::to_string(orden[1]) + std::to_string(orden[2]) +
                         (lote ? " batch" : ""));
            for (const char* p : {"SN", "SE"}) db.execute("DELETE FROM " + quoteName(t(p)));
            for (std::size_t i = 0; i < orden.size(); ++i) {
                const Movimiento& m = movimientos[static_cast<std::size_t>(orden[i])];
                motor.tcMespro(m.mes);
                if (!lote) {
                    auto l = m.l;
                    motor.SaldosdeCuentas(l);
                    continue;
                }
                // A batch per period: this line and those after it of the same period.
                std::vector<LineaSaldos> v;
                bool propia = true;
                for (std::size_t j = 0; j < i; ++j) propia = propia && movimientos[static_cast<std::size_t>(orden[j])].mes != std::string(m.mes);
                if (!propia) continue;
                for (std::size_t j = i; j < orden.size(); ++j)
                    if (movimientos[static_cast<std::size_t>(orden[j])].mes == std::string(m.mes))
                        v.push_back(movimientos[static_cast<std::size_t>(orden[j])].l);
                motor.SaldosdeLineas(v);
            }
            for (const char* p : {"SN", "SE"}) {
                SCOPED_TRACE(p);
                EXPECT_EQ(campo(db, t(p), d, "Original").toText(), "E");
                EXPECT_EQ(campo(db, t(p), d, "MesPro").toText(), "03");
                EXPECT_EQ(campo(db, t(p), d, "Fecha").toDate().iso(), "2024-02-10");
                EXPECT_EQ(campo(db, t(p), d, "Vencimiento").toDate().iso(), "2024-04-20");
                EXPECT_EQ(campo(db, t(p), d, "Detalle").toText(), "Ajuste");
                EXPECT_EQ(campo(db, t(p), d, "TipoNumero").toText(), "011000004");
            }
            std::vector<std::string> estado = filas(db, t("SN"));
            for (auto& f : filas(db, t("SE"))) estado.push_back(f);
            if (!primera) primera = estado;
            else EXPECT_EQ(estado, *primera);
        }
    } while (std::next_permutation(orden.begin(), orden.end()));

    // A row without an own-side movement takes its first movement's due date and detail.
    for (const char* p : {"SN", "SE"}) db.execute("DELETE FROM " + quoteName(t(p)));
    for (const int i : {1, 0}) {
        auto l = movimientos[static_cast<std::size_t>(i)].l;
        l.Partida = 1;
        motor.tcMespro(movimientos[static_cast<std::size_t>(i)].mes);
        motor.SaldosdeCuentas(l);
    }
    EXPECT_EQ(campo(db, t("SN"), d, "Detalle").toText(), "Factura");
    EXPECT_EQ(campo(db, t("SN"), d, "Vencimiento").toDate().iso(), "2024-03-10");
}

// A document table made before its rows kept their movement keys gains them at its first
// posting, and its rows keep their columns.
TEST_F(Saldos, ADocumentTableWithoutMovementKeysGainsThem) {
    const std::string sn = t("SN");
    const std::string d = k.busquedaDoc("1212101", "C0001", "01", "F001", "5");
    db.execute("INSERT INTO " + quoteName(sn) + " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Original, Fecha,"
               " MesPro) VALUES (?1, ?2, '01', 'F001', '5', ?3, 'N', '2024-04-20', '05')",
               {Value(k.cuenta("1212101")), Value(k.auxiliar("C0001")), Value(d)});
    for (const char* c : {"UltimoPropio", "Primero"}) db.execute("ALTER TABLE " + quoteName(sn) + " DROP COLUMN " + c);
    auto l = documento("1212101", "40", "F001", "5");
    l.Moneda = "E";
    l.TipodeCambio = 3.5;
    l.FechDoc = "01/04/2024";
    motor.SaldosdeCuentas(l);
    EXPECT_TRUE(db.tableDef(sn).field("Primero"));
    EXPECT_TRUE(db.tableDef(sn).field("UltimoPropio"));
    EXPECT_EQ(celdas(db, sn)[d + "|Abril_Debe"], cur("140"));
    EXPECT_EQ(campo(db, sn, d, "Original").toText(), "N");
    EXPECT_EQ(campo(db, sn, d, "Fecha").toDate().iso(), "2024-04-20");
}

TEST_F(Saldos, ABatchLeavesEveryRowAsPostingItsLinesOneByOneDoes) {
    // A second database with the same chart and a document row already there, still undated.
    Database uno = Database::memory();
    sa::crearEmpresa(uno, e);
    for (auto* d : {&db, &uno}) {
        d->execute("INSERT INTO " + quoteName(t("Pl")) + " (Cuenta, Auxiliar, CtaCte, Costo, Tipo) VALUES ('1212101', 1, 1, 0, 1), ('4212101', 1, 1, 0, 3)");
        d->execute("INSERT INTO " + quoteName(t("SN")) + " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha, Detalle) VALUES "
                   "(?1, ?2, '01', 'F001', '7', ?3, '2013-01-01', 'antes')",
                   {Value(k.cuenta("1212101")), Value(k.auxiliar("C0001")), Value(k.busquedaDoc("1212101", "C0001", "01", "F001", "7"))});
    }
    // The asset account and register of the fixture, and an asset row already there.
    uno.execute("INSERT INTO " + quoteName(t("Pl")) + " (Cuenta, Activo_Fijo) VALUES ('3351101', 1)");
    uno.execute("INSERT INTO " + quoteName(t("Ac")) + " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES "
                "('00001', '000002', '001', '2024-02-01'), ('00002', '000002', '001', '1980-01-01')");
    UDSaldosCTB otro;
    sa::configurar(otro, uno, e);
    // One asset line posted by itself into both.
    const auto activoEnAmbos = [&](const char* importe, const char* activo, const char* numero) {
        for (UDSaldosCTB* m : {&motor, &otro}) {
            LineaSaldos l = linea("3351101", importe);
            l.Activo = activo;
            l.Tipo_Activo = "000002";
            l.Numero_Activo = numero;
            m->SaldosdeCuentas(l);
        }
    };
    activoEnAmbos("5", "00002", "001");
    std::mt19937 rnd(42);
    auto azar = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    std::vector<LineaSaldos> lineas;
    for (int i = 0; i < 200; ++i) {
        LineaSaldos l = linea(azar(0, 1) ? "1212101" : "4212101", "10", azar(0, 1));
        l.Importe = Currency::fromRaw(static_cast<std::int64_t>(azar(-5000, 90000)) * 100);
        l.Auxiliar = azar(0, 1) ? "C0001" : "C0002";
        l.TipDoc = azar(0, 4) ? "01" : "07";
        l.SerieDoc = "F001";
        l.NumDoc = std::to_string(azar(1, 9));
        l.FechDoc = azar(0, 1) ? "03/04/2024" : (azar(0, 1) ? "01/01/2013" : "20/03/2024");
        l.FechVen = std::to_string(azar(10, 28)) + "/05/2024";
        l.Detalle = "línea " + std::to_string(i);
        l.TipoVoucher = azar(0, 5) ? "050" : "800";
        l.Registro = i + 1;
        l.Cantidad = azar(0, 3);
        l.Valor = Currency::fromUnits(azar(0, 9));
        l.Moneda = azar(0, 2) ? "N" : "E";
        l.TipodeCambio = 3.5;
        if (azar(0, 3) == 0) {   // an asset line: master dates, the empty date, no master
            l.Cuenta = "3351101";
            l.Activo = "0000" + std::to_string(azar(1, 3));
            l.Tipo_Activo = "000002";
            l.Numero_Activo = "001";
        }
        lineas.push_back(l);
    }
    for (auto l : lineas) otro.SaldosdeCuentas(l);
    auto lote = lineas;
    motor.SaldosdeLineas(lote);
    // Asset rows are numbered by a counter every posting draws from: a row added afterwards
    // takes the same number in both.
    activoEnAmbos("7", "00009", "002");
    for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE"}) EXPECT_EQ(filas(db, t(p)), filas(uno, t(p))) << p;
}

// The keys a set of postings reaches, gathered without writing, are those of the account rows
// that posting them one by one makes, in both currencies: auxiliaries in capitals and in small
// letters, cost centres, the counterpart levels, cross postings, amounts of 0 and a rate of 0.
TEST_F(Saldos, TheKeysPostingsReachAreTheAccountRowsThatPostingThemMakes) {
    std::mt19937 rnd(7);
    auto azar = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    const char* cuentas[] = {"6561101", "1212101", "4212101", "6361101", "7011101", "3351101", "1041101"};
    const char* auxiliares[] = {"", "C0001", "c0001", "20100070970"};
    const char* centros[] = {"", "9411101", "94111"};
    std::vector<LineaSaldos> postings;
    for (int i = 0; i < 120; ++i) {
        LineaSaldos l = linea(cuentas[azar(0, 6)], azar(0, 5) ? "12.34" : "0", azar(0, 1));
        l.Auxiliar = auxiliares[azar(0, 3)];
        l.CC = centros[azar(0, 2)];
        l.Moneda = azar(0, 1) ? "N" : "E";
        l.TipodeCambio = azar(0, 4) ? 3.5 : 0;
        if (azar(0, 5) == 0) {
            l = LineaSaldos{};
            l.Especial = true;
            l.Cuenta = "6361101";
            l.CC = azar(0, 1) ? "9411101" : "9511101";
            l.Importe = cur("5");
            l.Partida = azar(0, 1);
            l.Moneda = "N";
            l.TipodeCambio = azar(0, 1) ? 3.5 : 0;
        }
        postings.push_back(l);
    }
    UDSaldosCTB::Alcance alcance(motor);
    for (auto p : postings) alcance.Agregar(p);
    const auto claves = alcance.Cuentas();
    EXPECT_TRUE(sinSaldos());
    for (auto& p : postings) {
        if (p.Especial) motor.SaldosdeCuentasEspecial(p.Cuenta, p.CC, p.Importe, p.Partida, p.Moneda, p.TipodeCambio);
        else motor.SaldosdeCuentas(p);
    }
    for (int m = 0; m < 2; ++m) {
        const auto hechas = sa::clavesJet(db, t(m == 0 ? "Sa" : "Ex"));
        EXPECT_EQ(sa::clavesJet(claves[static_cast<std::size_t>(m)]), hechas) << (m == 0 ? "national" : "foreign");
        EXPECT_GT(hechas.size(), 40u);
    }
}

// An account row stored under one spelling of its key (the key is blind to case) and met again
// by a batch under another, as a one-period recovery or an import meets the rows of the other
// months: the row takes the spelling that comes first byte for byte, as posting the lines one by
// one does, whichever was stored first. A key of digits alone keeps its one spelling.
TEST_F(Saldos, ABatchMeetingAStoredRowUnderAnotherSpellingKeysItAsPostingOneByOneDoes) {
    Database uno = Database::memory();
    sa::crearEmpresa(uno, e);
    for (auto* d : {&db, &uno})
        d->execute("INSERT INTO " + quoteName(t("Pl")) + " (Cuenta, Auxiliar, CtaCte, Costo, Tipo) VALUES ('4699101', 1, 0, 0, 3)");
    UDSaldosCTB otro;
    sa::configurar(otro, uno, e);
    struct Caso {
        const char* guardada;   // posted first, by itself
        const char* lote;       // then in a batch
        const char* queda;      // the row's auxiliary
    } casos[] = {{"c0001x", "C0001X", "C0001X"}, {"D0002Y", "d0002y", "D0002Y"}, {"00003", "00003", "00003"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.guardada);
        LineaSaldos primera = linea("4699101", "10");
        primera.Auxiliar = c.guardada;
        for (UDSaldosCTB* m : {&motor, &otro}) {
            LineaSaldos l = primera;
            m->SaldosdeCuentas(l);
        }
        LineaSaldos segunda = linea("4699101", "4", 1);
        segunda.Auxiliar = c.lote;
        {
            LineaSaldos l = segunda;
            otro.SaldosdeCuentas(l);
        }
        std::vector<LineaSaldos> lote{segunda};
        motor.SaldosdeLineas(lote);
        EXPECT_EQ(db.scalar("SELECT Auxiliar FROM " + quoteName(t("Sa")) + " WHERE Busqueda = ?1",
                            {Value(k.busqueda("4699101", c.queda, ""))})
                      ->toText(),
                  pad(c.queda, 11));
    }
    for (const char* p : {"Sa", "Ex"}) EXPECT_EQ(filas(db, t(p)), filas(uno, t(p))) << p;
}

// The recovery's pass over a year: one accumulator takes the months in their order, writing what
// it writes per period after each (EscribirPeriodo) and the rest at the end. Documents with lines
// in several months, dated in and outside the period's month, undated (01/01/2013) and on the
// system's vouchers, one of them already stored: every column of every row as posting the lines
// one by one, month after month, leaves it (the first month's MesPro, the latest movement, the
// completed date, the last own-side due date and detail, the quantities).
TEST_F(Saldos, AYearPostedMonthByMonthInOneBatchLeavesEveryRowAsPostingItsLinesOneByOneDoes) {
    Database uno = Database::memory();
    sa::crearEmpresa(uno, e);
    for (auto* d : {&db, &uno}) {
        d->execute("INSERT INTO " + quoteName(t("Pl")) + " (Cuenta, Auxiliar, CtaCte, Costo, Tipo) VALUES ('1212101', 1, 1, 0, 1), ('4212101', 1, 1, 0, 3)");
        d->execute("INSERT INTO " + quoteName(t("SN")) + " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha, Detalle, MesPro) VALUES "
                   "(?1, ?2, '01', 'F001', '7', ?3, '2013-01-01', 'antes', '01')",
                   {Value(k.cuenta("1212101")), Value(k.auxiliar("C0001")), Value(k.busquedaDoc("1212101", "C0001", "01", "F001", "7"))});
    }
    uno.execute("INSERT INTO " + quoteName(t("Pl")) + " (Cuenta, Activo_Fijo) VALUES ('3351101', 1)");
    uno.execute("INSERT INTO " + quoteName(t("Ac")) + " (Codigo, Tipo, Numero, FDepreciacion_Inicial) VALUES "
                "('00001', '000002', '001', '2024-02-01'), ('00002', '000002', '001', '1980-01-01')");
    UDSaldosCTB otro;
    sa::configurar(otro, uno, e);
    std::mt19937 rnd(2024);
    auto azar = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    std::map<int, std::vector<LineaSaldos>> porMes;
    for (int i = 0; i < 300; ++i) {
        const int mes = azar(2, 5);
        LineaSaldos l = linea(azar(0, 1) ? "1212101" : "4212101", "10", azar(0, 1));
        l.Importe = Currency::fromRaw(static_cast<std::int64_t>(azar(-5000, 90000)) * 100);
        l.Auxiliar = azar(0, 1) ? "C0001" : "C0002";
        l.TipDoc = azar(0, 4) ? "01" : "07";
        l.SerieDoc = "F001";
        l.NumDoc = std::to_string(azar(1, 9));
        // In the period's month, in another one, or undated.
        const int dia = azar(1, 28);
        const int mesFecha = azar(0, 2) ? mes - 1 : azar(1, 4);
        l.FechDoc = azar(0, 5) ? (dia < 10 ? "0" : "") + std::to_string(dia) + "/0" + std::to_string(mesFecha) + "/2024"
                               : "01/01/2013";
        l.FechVen = std::to_string(azar(10, 28)) + "/06/2024";
        l.Detalle = "línea " + std::to_string(i);
        l.TipoVoucher = azar(0, 5) ? "050" : "800";
        l.NumeroVoucher = "00000" + std::to_string(azar(1, 3));
        l.Registro = azar(1, 40);
        l.Denominacion = "D" + std::to_string(i);
        l.Codigo_Referencia = std::to_string(azar(0, 9));
        l.Cantidad = azar(0, 6) * 0.5;
        l.Valor = Currency::fromUnits(azar(0, 9));
        l.Moneda = azar(0, 2) ? "N" : "E";
        l.TipodeCambio = 3.5;
        if (azar(0, 4) == 0) {
            l.Cuenta = "3351101";
            l.Activo = "0000" + std::to_string(azar(1, 3));
            l.Tipo_Activo = "000002";
            l.Numero_Activo = "001";
        }
        porMes[mes].push_back(l);
    }
    const auto periodo = [](int mes) { return std::string("0") + std::to_string(mes); };
    for (auto& [mes, lineas] : porMes) {
        otro.tcMespro(periodo(mes));
        for (auto l : lineas) otro.SaldosdeCuentas(l);
    }
    motor.tcMespro(periodo(porMes.begin()->first));
    {
        auto tx = db.transaction();
        UDSaldosCTB::Acumulador ano(motor);
        for (auto& [mes, lineas] : porMes) {
            motor.tcMespro(periodo(mes));
            ano.TomarPeriodo();
            for (auto l : lineas) ano.Agregar(l);
            ano.EscribirPeriodo();
        }
        ano.Escribir();
        tx.commit();
    }
    // Documents met in more than one month make the case.
    EXPECT_GT(db.scalar("SELECT COUNT(*) FROM " + quoteName(t("SN")) +
                        " WHERE (Enero_Debe <> 0 OR Enero_Haber <> 0) + (Febrero_Debe <> 0 OR Febrero_Haber <> 0) +"
                        " (Marzo_Debe <> 0 OR Marzo_Haber <> 0) + (Abril_Debe <> 0 OR Abril_Haber <> 0) > 1")->toInt(), 5);
    for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE"}) EXPECT_EQ(filas(db, t(p)), filas(uno, t(p))) << p;
}

// The full recovery's pass fills the emptied document tables without their unique keys: a row is
// inserted when first written and updated by its row number when a later month meets it again.
// Against the same year posted line by line: documents met in several months (a late one among
// them) with a month without lines between, keys that differ only in case or blanks, lines without
// auxiliary, cost-centre lines, both currencies, undated and system vouchers' lines.
TEST_F(Saldos, AYearIntoEmptiedDocumentTablesLeavesEveryRowAsPostingItsLinesOneByOneDoes) {
    const std::vector<sa::CuentaPlan> otras = {{"6361101", 0, 0, 1, "", "", 0, 0}};
    Database uno = Database::memory();
    sa::crearEmpresaConAnalisis(uno, e, otras);
    for (auto* d : {&db, &uno})
        d->execute("INSERT INTO " + quoteName(t("Pl")) + " (Cuenta, Auxiliar, CtaCte, Costo, Tipo) VALUES "
                   "('1212101', 1, 1, 0, 1), ('4212101', 1, 1, 0, 3)");
    UDSaldosCTB otro;
    sa::configurar(otro, uno, e);
    std::mt19937 rnd(75);
    auto azar = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    const int meses[] = {2, 3, 5, 6};   // April without lines
    std::map<int, std::vector<LineaSaldos>> porMes;
    for (int mes : meses) porMes[mes];
    for (int i = 0; i < 400; ++i) {
        const int mes = meses[azar(0, 3)];
        LineaSaldos l = linea(azar(0, 1) ? "1212101" : "4212101", "10", azar(0, 1));
        l.Importe = Currency::fromRaw(static_cast<std::int64_t>(azar(-5000, 90000)) * 100);
        l.Auxiliar = azar(0, 4) ? (azar(0, 1) ? "C0001" : "c0001 ") : "";
        l.TipDoc = azar(0, 4) ? "01" : "07";
        l.SerieDoc = azar(0, 2) ? "F001" : (azar(0, 1) ? "f001" : " F001 ");
        l.NumDoc = std::to_string(azar(1, 12));
        const int dia = azar(1, 28);
        const int mesFecha = azar(0, 2) ? mes - 1 : azar(1, 5);
        l.FechDoc = azar(0, 5) ? (dia < 10 ? "0" : "") + std::to_string(dia) + "/0" + std::to_string(mesFecha) + "/2024"
                               : "01/01/2013";
        l.FechVen = std::to_string(azar(10, 28)) + "/07/2024";
        l.Detalle = "línea " + std::to_string(i);
        l.TipoVoucher = azar(0, 5) ? "050" : "800";
        l.NumeroVoucher = "00000" + std::to_string(azar(1, 3));
        l.Registro = azar(1, 60);
        l.Denominacion = "D" + std::to_string(i);
        l.Codigo_Referencia = std::to_string(azar(0, 9));
        l.Cantidad = azar(0, 6) * 0.5;
        l.Valor = Currency::fromUnits(azar(0, 9));
        l.Moneda = azar(0, 2) ? "N" : "E";
        l.TipodeCambio = azar(0, 5) ? 3.5 : 0;
        if (azar(0, 5) == 0) {   // a cost-centre line
            l.Cuenta = "6361101";
            l.CC = azar(0, 1) ? "9411101" : "";
        }
        porMes[mes].push_back(l);
    }
    const auto periodo = [](int mes) { return std::string("0") + std::to_string(mes); };
    for (auto& [mes, lineas] : porMes) {
        otro.tcMespro(periodo(mes));
        for (auto l : lineas) otro.SaldosdeCuentas(l);
    }
    motor.tcMespro(periodo(porMes.begin()->first));
    {
        auto tx = db.transaction();
        UDSaldosCTB::Acumulador ano(motor);
        ano.DocumentosDesdeVacias();
        for (auto& [mes, lineas] : porMes) {
            motor.tcMespro(periodo(mes));
            ano.TomarPeriodo();
            for (auto l : lineas) ano.Agregar(l);
            ano.EscribirPeriodo();
        }
        ano.Escribir();
        tx.commit();
    }
    // Documents met in more than one month make the case.
    for (const char* p : {"SN", "SE"})
        EXPECT_GT(db.scalar("SELECT COUNT(*) FROM " + quoteName(t(p)) +
                            " WHERE (Enero_Debe <> 0 OR Enero_Haber <> 0) + (Febrero_Debe <> 0 OR Febrero_Haber <> 0) +"
                            " (Abril_Debe <> 0 OR Abril_Haber <> 0) + (Mayo_Debe <> 0 OR Mayo_Haber <> 0) > 1")->toInt(), 3)
            << p;
    for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE"}) EXPECT_EQ(filas(db, t(p)), filas(uno, t(p))) << p;
    // The keys are back: a line posted afterwards merges into its document's row.
    for (const char* p : {"SN", "SE"}) {
        std::vector<std::string> claves, modelo;
        for (const auto& ix : db.tableDef(t(p)).indexes) claves.push_back(ix.name + (ix.unique ? " unique" : ""));
        for (const auto& ix : uno.tableDef(t(p)).indexes) modelo.push_back(ix.name + (ix.unique ? " unique" : ""));
        std::sort(claves.begin(), claves.end());
        std::sort(modelo.begin(), modelo.end());
        EXPECT_EQ(claves, modelo) << p;
    }
    motor.tcMespro("07");
    otro.tcMespro("07");
    LineaSaldos despues = porMes[2].front();
    despues.Moneda = "N";
    despues.TipodeCambio = 3.5;
    for (UDSaldosCTB* m : {&motor, &otro}) {
        LineaSaldos l = despues;
        m->SaldosdeCuentas(l);
    }
    for (const char* p : {"SN", "SE"}) EXPECT_EQ(filas(db, t(p)), filas(uno, t(p))) << p;
}

// The document tables are filled from empty only inside the caller's transaction (which takes
// the dropped keys back with it), and only when both are empty.
TEST_F(Saldos, DocumentTablesAreFilledFromEmptyOnlyWhenEmptyAndInsideATransaction) {
    {
        UDSaldosCTB::Acumulador ano(motor);
        EXPECT_THROW(ano.DocumentosDesdeVacias(), DbError);
    }
    LineaSaldos factura = documento("1212101", "10", "F001", "1");
    motor.SaldosdeCuentas(factura);
    const auto indices = [&] { return db.tableDef(t("SN")).indexes.size(); };
    const std::size_t antes = indices();
    {
        auto tx = db.transaction();
        UDSaldosCTB::Acumulador ano(motor);
        EXPECT_THROW(ano.DocumentosDesdeVacias(), DbError);
    }
    EXPECT_EQ(indices(), antes);
    db.execute("DELETE FROM " + quoteName(t("SN")));
    {
        auto tx = db.transaction();
        UDSaldosCTB::Acumulador ano(motor);
        ano.DocumentosDesdeVacias();
        EXPECT_LT(indices(), antes);
    }   // the run fails: its transaction rolls back
    EXPECT_EQ(indices(), antes);
}

// ------------------------------------------------------------------------ concurrency, failure

TEST(SaldosConcurrencia, TwoConnectionsPostingIntoOneRowBothCount) {
    vorlan::test::TempDir dir;
    const auto archivo = dir / "D20100070970_24.db";
    sa::Empresa e;
    {
        Database db = Database::create(archivo);
        sa::crearEmpresa(db, e);
        sa::agregarCuenta(db, e, {"6361101", 0, 0, 0, "", "", 0, 0});
    }
    Database::Options rapido;
    rapido.busyTimeoutMs = 50;
    Database a = Database::open(archivo, rapido);
    Database b = Database::open(archivo, rapido);
    UDSaldosCTB ma, mb;
    sa::configurar(ma, a, e);
    sa::configurar(mb, b, e);
    LineaSaldos l;
    l.Cuenta = "6361101";
    l.Importe = cur("100");
    ma.SaldosdeCuentas(l);
    l.Importe = cur("50");
    mb.SaldosdeCuentas(l);

    // While one workstation holds its voucher open, the other meets the lock conflict and
    // retries afterwards; nothing is lost.
    {
        auto tx = a.transaction();
        l.Importe = cur("10");
        ma.SaldosdeCuentas(l);
        l.Importe = cur("5");
        try {
            mb.SaldosdeCuentas(l);
            ADD_FAILURE() << "expected a lock conflict";
        } catch (const DbError& err) {
            EXPECT_TRUE(jet::isLockConflict(err.code())) << err.code();
        }
        tx.commit();
    }
    mb.SaldosdeCuentas(l);
    const ClaveSaldos k(7);
    EXPECT_EQ(celdas(a, nombreTabla("Sa", e.ano))[k.busqueda("6361101", "", "") + "|Abril_Debe"], cur("165"));
    EXPECT_EQ(celdas(b, nombreTabla("Sa", e.ano))[k.busqueda("63", "", "") + "|Abril_Debe"], cur("165"));
}

TEST_F(Saldos, AFailureInsideAVoucherLeavesNoBalanceChanged) {
    auto l1 = documento("1212101", "100", " F001", "1");
    auto l2 = linea("4212101", "100", 1);
    auto l3 = documento("6561101", "100", std::string(21, 'S'), "1");   // a series the document key cannot hold
    const std::vector<LineaSaldos> lineas = {l1, l2, l3};

    // The caller's transaction spans the voucher: the error reaches it and nothing stays.
    try {
        auto tx = db.transaction();
        motor.SaldosdeCuentas(l1);
        motor.SaldosdeCuentas(l2);
        motor.SaldosdeCuentas(l3);
        tx.commit();
        ADD_FAILURE() << "expected the third line to fail";
    } catch (const DbError& err) {
        EXPECT_EQ(err.code(), jet::General);
    }
    EXPECT_TRUE(sinSaldos());

    // The convenience for callers without a transaction: all lines or none.
    std::vector<LineaSaldos> voucher = lineas;
    EXPECT_THROW(motor.SaldosdeLineas(voucher), DbError);
    EXPECT_TRUE(sinSaldos());
    EXPECT_EQ(voucher[0].SerieDoc, " F001");   // the caller's values are left as they were

    // A failed line leaves nothing of itself even when the caller goes on with its voucher.
    {
        auto tx = db.transaction();
        motor.SaldosdeCuentas(l1);
        EXPECT_THROW(motor.SaldosdeCuentas(l3), DbError);   // its account rows were written first
        tx.commit();
    }
    EXPECT_EQ(celdas(db, t("Sa")).count(k.busqueda("6561101", "", "") + "|Abril_Debe"), 0u);
    EXPECT_EQ(celdas(db, t("Sa"))[k.busqueda("1212101", "", "") + "|Abril_Debe"], cur("100"));
}

TEST_F(Saldos, AMissingBalanceTableFailsTheWholeLine) {
    db.dropTable(t("SE"));
    auto l = documento("1212101", "100", "", "5");
    l.Moneda = "E";
    l.TipodeCambio = 3.5;
    try {
        motor.SaldosdeCuentas(l);
        ADD_FAILURE() << "expected the missing table to be reported";
    } catch (const DbError& err) {
        EXPECT_EQ(err.code(), jet::TableNotFound);
    }
    for (const char* p : {"Sa", "Ex", "SN"}) EXPECT_TRUE(celdas(db, t(p)).empty()) << p;

    // A batch writes its account rows at the end: a table missing there fails the whole batch.
    db.dropTable(t("Ex"));
    std::vector<LineaSaldos> lote = {linea("6361101", "10"), linea("6361101", "20", 1)};
    lote[1].TipodeCambio = 3.5;
    try {
        motor.SaldosdeLineas(lote);
        ADD_FAILURE() << "expected the missing table to be reported";
    } catch (const DbError& err) {
        EXPECT_EQ(err.code(), jet::TableNotFound);
    }
    EXPECT_TRUE(celdas(db, t("Sa")).empty());
}

TEST_F(Saldos, SettingsAndValuesTheEngineCannotPostAreReported) {
    auto l = linea("6361101", "1");
    UDSaldosCTB sinBase;
    EXPECT_THROW(sinBase.SaldosdeCuentas(l), DbError);
    UDSaldosCTB sinPlan;   // every setting but the chart
    sinPlan.tdbEmpresa(db);
    sinPlan.tiLongcta(7);
    sinPlan.tcNiveles("21112");
    sinPlan.tcMespro("05");
    sinPlan.trsControlMN(t("Sa"));
    EXPECT_THROW(sinPlan.SaldosdeCuentas(l), DbError);
    motor.tcMespro("15");
    EXPECT_THROW(motor.SaldosdeCuentas(l), DbError);
    motor.tcMespro("05");
    l.Partida = 2;
    EXPECT_THROW(motor.SaldosdeCuentas(l), DbError);
    l = documento("1212101", "1", "", "1");
    l.FechDoc = "31/02/2024";
    EXPECT_THROW(motor.SaldosdeCuentas(l), DbError);
    EXPECT_TRUE(sinSaldos());
}

// ----------------------------------------------------------------- the limits of the amounts

namespace {

// Sets every non-zero amount cell of a table to a value, in place.
void fijarCeldas(Database& db, const std::string& tabla, const Value& valor) {
    const char* campoClave = tabla.rfind("SN", 0) == 0 || tabla.rfind("SE", 0) == 0
                                 ? "BusquedaDoc"
                                 : (tabla.rfind("El", 0) == 0 || tabla.rfind("Pr", 0) == 0 ? "Presupuesto" : "Busqueda");
    for (const auto& [clave, importe] : celdas(db, tabla)) {
        const auto barra = clave.rfind('|');
        db.execute("UPDATE " + quoteName(tabla) + " SET " + quoteName(clave.substr(barra + 1)) + " = ?1 WHERE " +
                       campoClave + " = ?2",
                   {valor, Value(clave.substr(0, barra))});
    }
}

} // namespace

TEST_F(Saldos, AnAccountCellThatWouldLeaveTheRangeIsAnErrorAndNothingIsWritten) {
    struct Caso { std::int64_t cerca; const char* importe; bool lote; };
    const Caso casos[] = {
        {INT64_MAX - 7, "1", false},   // 922337203685477.58, whole cents in both currencies
        {INT64_MAX - 7, "1", true},
        {INT64_MIN + 8, "-1", false},
        {INT64_MIN + 8, "-1", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.importe) + (c.lote ? " in a batch" : " line by line"));
        auto cerca = linea("6361101", "0");
        cerca.Importe = Currency::fromRaw(c.cerca);
        cerca.Moneda = "E";
        cerca.TipodeCambio = 1;   // both currencies at the limit
        motor.SaldosdeCuentas(cerca);
        const auto antes = todasLasCeldas();
        ASSERT_EQ(antes.at("Sa").at(k.busqueda("63", "", "") + "|Abril_Debe").raw(), c.cerca);

        auto otra = linea("7011101", "5");
        auto mas = linea("6361101", c.importe);
        try {
            if (c.lote) {
                std::vector<LineaSaldos> voucher = {otra, mas};
                motor.SaldosdeLineas(voucher);
            } else {
                auto tx = db.transaction();
                motor.SaldosdeCuentas(otra);
                motor.SaldosdeCuentas(mas);
                tx.commit();
            }
            ADD_FAILURE() << "expected an overflow";
        } catch (const DbError& err) {
            EXPECT_EQ(err.code(), jet::Overflow);
        }
        EXPECT_EQ(todasLasCeldas(), antes);
        for (const char* p : {"Sa", "Ex"})
            EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + quoteName(t(p)) + " WHERE typeof(Abril_Debe) = 'real'")->toInt(),
                      0);

        cerca.Importe = -cerca.Importe;
        motor.SaldosdeCuentas(cerca);
        ASSERT_TRUE(sinSaldos());
    }
    // Two lines that overflow only together, in one batch.
    std::vector<LineaSaldos> dos = {linea("6361101", "0"), linea("6361101", "0")};
    dos[0].Importe = dos[1].Importe = Currency::fromRaw(INT64_MAX / 2 + 1);
    EXPECT_THROW(motor.SaldosdeLineas(dos), DbError);
    EXPECT_TRUE(sinSaldos());
}

TEST_F(Saldos, DocumentAssetAndBudgetCellsAtTheLimitFailTheWholeLine) {
    auto factura = documento("1212101", "1", "", "7");
    factura.Valor = cur("1");
    auto activo = linea("3351101", "1");
    activo.Activo = "00001";
    activo.Tipo_Activo = "000002";
    activo.Numero_Activo = "001";
    auto presupuesto = linea("7011101", "1");   // income budget, debit side
    struct Caso { const char* tabla; LineaSaldos linea; };
    const Caso casos[] = {{"SN", factura}, {"AN", activo}, {"El", presupuesto}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        for (bool lote : {false, true}) {
            auto l = c.linea;
            motor.SaldosdeCuentas(l);
            fijarCeldas(db, t(c.tabla), Value(Currency::fromRaw(INT64_MAX)));
            const auto antes = todasLasCeldas();
            l = c.linea;
            try {
                if (lote) {
                    std::vector<LineaSaldos> v = {l};
                    motor.SaldosdeLineas(v);
                } else {
                    motor.SaldosdeCuentas(l);
                }
                ADD_FAILURE() << "expected an overflow";
            } catch (const DbError& err) {
                EXPECT_EQ(err.code(), jet::Overflow);
            }
            // The account rows written before the failing cell are gone with it.
            EXPECT_EQ(todasLasCeldas(), antes);
            for (const char* p : {"Sa", "Ex", "SN", "SE", "AN", "AE"}) db.execute("DELETE FROM " + quoteName(t(p)));
            fijarCeldas(db, t("El"), Value::null());
            fijarCeldas(db, t("Pr"), Value::null());
        }
    }
}

TEST_F(Saldos, AStoredAmountThatIsNotAnIntegerIsAnErrorNeverAValue) {
    auto diez = linea("6361101", "10");
    motor.SaldosdeCuentas(diez);
    const std::string sa = quoteName(t("Sa"));
    db.execute("UPDATE " + sa + " SET Abril_Debe = 9.3e18 WHERE Busqueda = ?1", {Value(k.busqueda("63", "", ""))});
    // Reading it is refused, and so is adding to it: the cell stays as it was.
    EXPECT_THROW(celdas(db, t("Sa")), DbError);
    auto uno = linea("6361101", "1");
    EXPECT_THROW(motor.SaldosdeCuentas(uno), DbError);
    std::vector<LineaSaldos> v = {linea("6361101", "1")};
    EXPECT_THROW(motor.SaldosdeLineas(v), DbError);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + sa + " WHERE Abril_Debe = 100000")->toInt(), 4);
    EXPECT_EQ(db.scalar("SELECT typeof(Abril_Debe) FROM " + sa + " WHERE Busqueda = ?1", {Value(k.busqueda("63", "", ""))})
                  ->toText(),
              "real");
}

TEST_F(Saldos, ALineWithoutAccountIsRefused) {
    for (const char* cuenta : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + cuenta + "'");
        auto l = linea(cuenta, "10");
        try {
            motor.SaldosdeCuentas(l);
            ADD_FAILURE() << "expected the line to be refused";
        } catch (const DbError& err) {
            EXPECT_EQ(err.code(), jet::General);
        }
        std::vector<LineaSaldos> voucher = {linea("6361101", "10"), l};
        EXPECT_THROW(motor.SaldosdeLineas(voucher), DbError);
        EXPECT_THROW(motor.SaldosdeCuentasEspecial(cuenta, "9411101", cur("10"), 0, "N", 3.5), DbError);
        EXPECT_TRUE(sinSaldos());
    }
}
