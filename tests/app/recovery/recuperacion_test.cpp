// The balance recovery run and its steps: the split of destination lines, the preparation and
// renumbering of a month's lines, failures that must leave everything as it was, and the
// identity property: a recovery of balances that posting left right changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "indices_tabla.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0UDME/DiferenciaCambio.h"
#include "fixtures/empresa_prueba.h"
#include "fixtures/plan_siete.h"
#include "fixtures/recuperacion_completa.h"
#include "common/nucleo/ZQ0SACTB/empresa_fixture.h"
#include "asientos/Destinos.h"
#include "recovery/Recuperacion.h"
#include "db/text.h"
#include "saldos_filas.h"
#include "ui/messages.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/posting/Comandos.h"

using namespace vorlan::recovery;
using namespace vorlan::asientos;
using namespace vorlan::test::recovery;
using vorlan::db::DbError;
using vorlan::db::FieldType;
using vorlan::db::quoteName;
using vorlan::ui::ScriptedMessages;

namespace {

// ------------------------------------------------------------------- the closing message

// The first ten unbalanced vouchers are named, then how many more; one is named alone.
TEST(MensajeFinal, TheFirstTenUnbalancedVouchersThenHowManyMore) {
    auto voucher = [](int i) {
        return VoucherDescuadrado{"05", "006", "0000" + std::to_string(10 + i), *vorlan::db::Currency::parse("377.02"),
                                  *vorlan::db::Currency::parse("370")};
    };
    const std::string uno = "Voucher 006-000011 de Abril descuadrado en MN: Debe 377.02 Haber 370.00";
    EXPECT_EQ(TextoDescuadrado(voucher(1)), uno);
    struct Caso {
        int vouchers;
        int nombrados;
        std::string cola;
    };
    for (const Caso& c : {Caso{0, 0, ""}, Caso{1, 1, ""}, Caso{10, 10, ""}, Caso{11, 10, "\ny 1 más."}}) {
        SCOPED_TRACE(c.vouchers);
        ResultadoRecuperacion r;
        r.completo = true;
        for (int i = 1; i <= c.vouchers; ++i) r.descuadrados.push_back(voucher(i));
        std::string esperado = "Proceso completo.";
        if (c.vouchers > 0)
            esperado += std::string(c.vouchers == 1 ? "\n\nQueda " : "\n\nQuedan ") + std::to_string(c.vouchers) +
                        (c.vouchers == 1 ? " voucher descuadrado" : " vouchers descuadrados") + " en moneda nacional:";
        for (int i = 1; i <= c.nombrados; ++i) esperado += "\n" + TextoDescuadrado(voucher(i));
        EXPECT_EQ(MensajeFinal(r), esperado + c.cola);
    }
}

// ----------------------------------------------------------------------------- the split

TEST(RepartirDestino, SharesInCentsAndTheRemainderToTheRowThatReaches100) {
    struct Caso {
        const char *nombre, *debe, *haber;
        std::vector<FilaDestino> filas;
        std::vector<std::tuple<std::string, const char*, int>> partes;
    };
    const Caso casos[] = {
        {"123.45 at 40/60", "123.45", "0", {{"9A", 40, 0}, {"9B", 60, 0}}, {{"9A", "49.38", 0}, {"9B", "74.07", 0}}},
        {"0.05 at 50/50", "0.05", "0", {{"9A", 50, 0}, {"9B", 50, 0}}, {{"9A", "0.02", 0}, {"9B", "0.03", 0}}},
        {"40/40 never reaches 100", "123.45", "0", {{"9A", 40, 0}, {"9B", 40, 0}}, {{"9A", "49.38", 0}, {"9B", "49.38", 0}}},
        {"100.01 at 50/50", "100.01", "0", {{"9A", 50, 0}, {"9B", 50, 0}}, {{"9A", "50.00", 0}, {"9B", "50.01", 0}}},
        {"debit and credit kinds apart", "1000", "0", {{"9A", 60, 0}, {"9B", 40, 0}, {"79", 0, 100}},
         {{"9A", "600", 0}, {"9B", "400", 0}, {"79", "1000", 1}}},
        {"a credit line turns the sides", "0", "500", {{"9A", 100, 0}, {"79", 0, 100}}, {{"9A", "500", 1}, {"79", "500", 0}}},
        {"a negative debit is a credit line of its credit", "-20", "0", {{"9A", 100, 0}}, {{"9A", "0", 1}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto partes = RepartirLinea(cur(c.debe), cur(c.haber), c.filas);
        ASSERT_EQ(partes.size(), c.partes.size());
        for (std::size_t i = 0; i < partes.size(); ++i) {
            EXPECT_EQ(partes[i].Cuenta, std::get<0>(c.partes[i]));
            EXPECT_EQ(partes[i].Importe, cur(std::get<1>(c.partes[i])));
            EXPECT_EQ(partes[i].Lado, std::get<2>(c.partes[i]));
        }
    }
}

// ----------------------------------------------------------------------------- preparation

LineaMes linea(const char* tipo, const char* cuenta, const char* cambio, double tasa, const char* moneda = "N") {
    LineaMes l;
    l.Registro = 1;
    l.Tipo = tipo;
    l.Numero = "000001";
    l.TipoNumero = l.Tipo + l.Numero;
    l.Cuenta = cuenta;
    l.Cambio = cambio;
    l.Tipo_de_Cambio = tasa;
    l.Moneda = moneda;
    l.Fecha_Documento = "15/04/2024";
    l.Debe = cur("100");
    return l;
}

ContextoPreparacion contexto() {
    ContextoPreparacion c;
    c.longCta = 7;
    c.mesProceso = "05";
    c.tasas["2024-04-15"] = {3.456, 3.462};
    c.cuentaCorriente[ContextoPreparacion::clave("1212")] = true;
    c.cuentaCorriente[ContextoPreparacion::clave("1041")] = false;
    return c;
}

TEST(NormalizarLinea, RateOfTheDateAmountsPaddingAndExemptions) {
    const auto c = contexto();
    struct Caso {
        const char* nombre;
        LineaMes l;
        const char* cambio;
        double tasa;
        const char* cuenta;
        const char *debeMN, *debeME;
    };
    auto conFecha = [](LineaMes l, const char* fecha) { l.Fecha_Documento = fecha; return l; };
    auto extranjera = [](LineaMes l, const char* debe) { l.Debe = cur(debe); return l; };
    const Caso casos[] = {
        {"C takes the buying rate", linea("005", "1041", "C", 1), "C", 3.456, "1041   ", "100", "28.94"},
        {"V takes the selling rate", linea("005", "1041", "V", 1), "V", 3.462, "1041   ", "100", "28.89"},
        {"a special rate is kept", linea("005", "1041", "E", 3.6), "E", 3.6, "1041", "0", "0"},
        {"E without rate becomes V", linea("005", "1041", "E", 0), "V", 3.462, "1041   ", "100", "28.89"},
        {"991 keeps its special line", linea("991", "1041", "E", 0), "E", 0, "1041", "0", "0"},
        {"991 still takes C", linea("991", "1041", "C", 0), "C", 3.456, "1041   ", "100", "28.94"},
        {"800 is untouched", linea("800", "1041", "V", 1), "V", 1, "1041", "0", "0"},
        {"no rate row: untouched", conFecha(linea("005", "1041", "V", 1), "16/04/2024"), "V", 1, "1041", "0", "0"},
        {"foreign in whole cents", extranjera(linea("005", "1041", "V", 1, "E"), "10.01"), "V", 3.462, "1041   ",
         "34.65", "10.01"},
        // The journal holds a foreign special line at rate 0 as an adjustment in MN: it stays one.
        {"foreign E at rate 0 stays MN only", linea("005", "1041", "E", 0, "E"), "E", 0, "1041", "0", "0"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        LineaMes l = k.l;
        NormalizarLinea(l, "", c);
        EXPECT_EQ(l.Cambio, k.cambio);
        EXPECT_DOUBLE_EQ(l.Tipo_de_Cambio, k.tasa);
        EXPECT_EQ(l.Cuenta, k.cuenta);
        EXPECT_EQ(l.DebeMN, cur(k.debeMN));
        EXPECT_EQ(l.DebeME, cur(k.debeME));
        EXPECT_EQ(l.Debe, k.l.Debe);   // the own amount never changes
    }
}

// The month's read shows each stored date as "DD/MM/YYYY": dates met again after others, a
// document date and due date that differ, and NULL (empty).
TEST(LeerLineasMes, EachLineReadsItsOwnDatesWhateverTheOrder) {
    vorlan::db::Database db = vorlan::db::Database::memory();
    const vorlan::test::sactb::Empresa e;
    vorlan::test::sactb::crearEmpresa(db, e, true);
    const std::string tr = "Tr" + e.mes + e.ano;
    struct Caso {
        const char *fecha, *vencimiento, *vista, *vistaVencimiento;
    };
    const Caso casos[] = {
        {"2024-04-03", "2024-05-03", "03/04/2024", "03/05/2024"}, {"2024-04-03", "2024-05-03", "03/04/2024", "03/05/2024"},
        {"2024-04-17", "2024-04-03", "17/04/2024", "03/04/2024"}, {"2024-04-03", "2024-04-17", "03/04/2024", "17/04/2024"},
        {nullptr, "2024-04-17", "", "17/04/2024"},                {"2024-04-17", nullptr, "17/04/2024", ""},
        {"2024-05-03", "2024-05-03", "03/05/2024", "03/05/2024"}, {"2024-04-17", "2024-04-17", "17/04/2024", "17/04/2024"},
    };
    int orden = 0;
    for (const Caso& k : casos) {
        const auto texto = [](const char* t) { return t ? vorlan::db::Value(std::string(t)) : vorlan::db::Value::null(); };
        db.execute("INSERT INTO " + quoteName(tr) + " (Tipo, Numero, TipoNumero, ORDEN, Cuenta, Fecha_Documento, Vencimiento)"
                   " VALUES ('005', '000001', '005000001', ?1, '1041', ?2, ?3)",
                   {vorlan::db::Value(static_cast<long long>(++orden)), texto(k.fecha), texto(k.vencimiento)});
    }
    const auto lineas = LeerLineasMes(db, tr);
    ASSERT_EQ(lineas.size(), std::size(casos));
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lineas[i].Fecha_Documento, casos[i].vista);
        EXPECT_EQ(lineas[i].Vencimiento, casos[i].vistaVencimiento);
    }
}

TEST(NormalizarLinea, PlaceholderDocumentNumberAndCompanionAccounts) {
    const auto c = contexto();
    LineaMes cc = linea("005", "1212", "V", 0);
    NormalizarLinea(cc, "", c);
    EXPECT_EQ(cc.Numero_Documento, "999999999999");
    LineaMes sin = linea("005", "1041", "V", 0);
    NormalizarLinea(sin, "", c);
    EXPECT_EQ(sin.Numero_Documento, "");
    LineaMes otro = linea("005", "1212", "V", 0);
    otro.Numero_Documento = "123";
    NormalizarLinea(otro, "", c);
    EXPECT_EQ(otro.Numero_Documento, "123");

    // Companions: the line a generated line comes from, else Nro_Al.
    std::unordered_map<std::int64_t, std::string> cuentas = {{10, "6311   "}, {11, "9411   "}, {12, "1041   "}};
    LineaMes nueve = linea("005", "9411", "V", 0);
    nueve.Chain = 10;
    EXPECT_EQ(CuentaCompanera(nueve, cuentas), "6311   ");
    NormalizarLinea(nueve, "6311   ", c);
    EXPECT_EQ(nueve.Nro_Al, "");   // a class 6 companion is not stored
    LineaMes seis = linea("005", "6311", "V", 0);
    seis.Chain = 11;
    EXPECT_EQ(CuentaCompanera(seis, cuentas), "9411   ");
    NormalizarLinea(seis, "9411   ", c);
    EXPECT_EQ(seis.Nro_Al, "9411   ");
    LineaMes aMano = linea("005", "6311", "V", 0);
    aMano.Nro_Al = "9411";
    EXPECT_EQ(CuentaCompanera(aMano, cuentas), "9411");
    LineaMes conCentro = linea("005", "6311", "V", 0);
    conCentro.Centro_de_Costo = "9411";
    conCentro.Chain = 11;
    EXPECT_EQ(CuentaCompanera(conCentro, cuentas), "");
    NormalizarLinea(conCentro, "", c);
    EXPECT_EQ(conCentro.Nro_Al, "6311   ");
    LineaMes deUnaPlana = linea("005", "6311", "V", 0);
    deUnaPlana.Chain = 12;
    EXPECT_EQ(CuentaCompanera(deUnaPlana, cuentas), "");
}

// ----------------------------------------------------------------------------- runs

class Silencio : public Avance {};

// The test company with the seven-digit chart, budget levels "222" and "22", asset and rates of
// PlanSiete in place of the shipped chart (built once per test program for each period), opened
// in a period as the program opens it.
void PrepararPlanSiete(vorlan::shell::Sesion& t) {
    t.BaseEmpresa.execute("UPDATE xCtbEmp SET INiveles = '222', ENiveles = '22'");
    PlanSiete c(t);
    for (int i : {tabla::Pl, tabla::MPl, tabla::Pr, tabla::El, tabla::Ca, tabla::Ac})
        c.db().execute("DELETE FROM " + c.t(i));
    c.db().execute("DELETE FROM " + c.t(tabla::Gr) + " WHERE PrefijoCodigo = 'VR999999'");
    c.db().execute("INSERT INTO " + c.t(tabla::Gr) +
                   " (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('VR', '999999', 'VR999999', '00000000000000')");
    c.sembrar();
}

class CompaniaSiete : public vorlan::test::EmpresaPrueba {
protected:
    // Opens a fresh copy of the company in the period `mes`; `carpeta` names a folder of its own
    // for a second company of one test.
    void abrirCompania(const std::string& mes, const std::string& carpeta = {}) {
        abrirEmpresa(mes, "plan-siete", PrepararPlanSiete, carpeta.empty() ? tmp.path() : tmp.path() / carpeta);
        if (HasFatalFailure()) return;
        ASSERT_EQ(s.NivelesCuenta.INiveles, "222");
        s.GestorBases = std::make_unique<vorlan::plugins::Archivodb>();
        s.UsuarioActual = "PRUEBA";
        // Opening seeds the closing table's row of the year; the suites lock a period by adding it.
        s.BaseEmpresa.execute("DELETE FROM xCtbCierres");
    }

    PlanSiete c{s};
};

class Recuperacion : public CompaniaSiete {};

using vorlan::test::sactb::Celdas;

// The non-zero amount cells of every balance table, and the quantities of the document rows.
std::map<std::string, Celdas> saldos(PlanSiete& c) {
    std::map<std::string, Celdas> out;
    for (int t : {tabla::Sa, tabla::Ex, tabla::SN, tabla::SE, tabla::AN, tabla::AE, tabla::El, tabla::Pr}) {
        const std::string nombre = c.s.ArchivosEmpresa[static_cast<std::size_t>(t)];
        Celdas& celdas = out[nombre] = vorlan::test::sactb::celdas(c.db(), nombre);
        if (t != tabla::SN && t != tabla::SE) continue;
        auto st = c.db().prepare("SELECT BusquedaDoc, Cantidad FROM " + quoteName(nombre) + " WHERE Cantidad <> 0");
        while (st.step()) celdas[st.columnText(0) + "|Cantidad"] = Currency::fromDouble(st.columnDouble(1));
    }
    return out;
}

// Every journal line of a month, as text rows, every column.
std::vector<std::string> diarioMes(PlanSiete& c, int mes) {
    std::vector<std::string> out;
    auto st = c.db().prepare("SELECT * FROM " + PlanSiete::tr(mes) + " ORDER BY Registro");
    while (st.step()) {
        std::string fila;
        for (int i = 0; i < st.columnCount(); ++i) fila += (st.isNull(i) ? "<null>" : st.columnText(i)) + "|";
        out.push_back(fila);
    }
    return out;
}

// Every journal line of the year's months, as text rows.
std::vector<std::string> diario(PlanSiete& c, int hasta) {
    std::vector<std::string> out;
    for (int k = 1; k <= hasta; ++k) {
        auto mes = diarioMes(c, k);
        out.insert(out.end(), mes.begin(), mes.end());
    }
    return out;
}

std::string marca(PlanSiete& c) {
    return c.db().scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'")->toText();
}

// Random vouchers over February to April as posting writes them: documents, assets, budget,
// foreign lines, and class 6 lines with the class 9 line generated from them; documents of an
// auxiliary of their own whose lines spell the number and the series in other letters, with the
// auxiliary typed with a blank before it on one line, a line and a cent whose foreign amount
// rounds to 0.00 on another auxiliary of their own, and a national line at rate 0 on the bank (revalued by its balance), in an automatic
// voucher; expenses on a cost centre of their own (a class
// 9 account of the chart).
void vouchersAlAzar(PlanSiete& c, unsigned semilla, int porMes) {
    std::mt19937 rnd(semilla);
    auto azar = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    for (int mes = 2; mes <= 4; ++mes) {
        vorlan::plugins::UDSaldosCTB motor;
        c.configurar(motor, PlanSiete::tr(mes).substr(2, 2));
        auto tx = c.db().transaction();
        for (int v = 1; v <= porMes; ++v) {
            const std::string numero = std::string(5, '0') + std::to_string(v);
            const std::string fecha = (azar(1, 28) < 10 ? "0" : "") + std::to_string(azar(1, 28)) + "/0" +
                                      std::to_string(mes - 1) + "/2024";
            const Currency importe = Currency::fromRaw(static_cast<std::int64_t>(azar(1, 5000000)) * 100);
            const std::string moneda = azar(0, 2) == 0 ? "E" : "N";
            const std::string cambio = azar(0, 3) == 0 ? "C" : "V";
            int orden = 0;
            auto base = [&](const char* cuenta) {
                Linea l;
                l.numero = numero.substr(numero.size() - 6);
                l.cuenta = cuenta;
                l.fecha = fecha;
                l.moneda = moneda;
                l.cambio = cambio;
                l.orden = ++orden;
                return l;
            };
            switch (azar(0, 5)) {
            case 0: {   // a sale with its document
                Linea d = base("1212101");
                d.auxiliar = "C000" + std::to_string(azar(1, 5));
                d.tipoDoc = "01";
                d.serie = "F001";
                d.numeroDoc = std::to_string(azar(1, 40));
                d.debe = importe;
                escribir(c, mes, d, &motor);
                Linea h = base("7011101");
                h.haber = importe;
                escribir(c, mes, h, &motor);
                break;
            }
            case 1: {   // an asset bought on a supplier's invoice
                Linea d = base("3351101");
                d.activo = "00001";
                d.tipoActivo = "000002";
                d.numeroActivo = "001";
                d.debe = importe;
                escribir(c, mes, d, &motor);
                Linea h = base("4212101");
                h.auxiliar = "P0001";
                h.tipoDoc = "01";
                h.serie = "E001";
                h.numeroDoc = std::to_string(azar(1, 40));
                h.haber = importe;
                escribir(c, mes, h, &motor);
                break;
            }
            case 2: {   // an expense with its class 9 line and the counterpart
                Linea g = base("6361101");
                g.debe = importe;
                const auto registro = escribir(c, mes, g, &motor);
                Linea nueve = base("9411101");
                nueve.debe = importe;
                nueve.chain = registro;
                escribir(c, mes, nueve, &motor);
                const int dia = std::stoi(fecha);
                motor.SaldosdeCuentasEspecial("6361101", "9411101", importe, 0, moneda,
                                              cambio == "C" ? compra(mes - 1, dia) : venta(mes - 1, dia));
                Linea contra = base("7911101");
                contra.haber = importe;
                contra.chain = registro;
                escribir(c, mes, contra, &motor);
                Linea h = base("1041101");
                h.haber = importe;
                escribir(c, mes, h, &motor);
                break;
            }
            case 4: {   // a document of its own auxiliary, spelled otherwise by its payment
                const std::string propio = "Q" + std::to_string(mes) + numero.substr(numero.size() - 4);
                const std::string documento = std::to_string(azar(1, 9));
                Linea d = base("1212101");
                d.auxiliar = propio;
                d.tipoDoc = "01";
                d.serie = "F002";
                d.numeroDoc = "B" + documento;
                d.debe = importe;
                escribir(c, mes, d, &motor);
                const Currency parte = Currency::fromRaw(importe.raw() / 200 * 100);
                Linea pago = base("1212101");
                pago.auxiliar = azar(0, 1) == 0 ? " " + propio : "q" + propio.substr(1);
                pago.tipoDoc = "01";
                pago.serie = "f002";
                pago.numeroDoc = "b" + documento;
                pago.haber = parte;
                escribir(c, mes, pago, &motor);
                // A second auxiliary of its own: a line, and a cent whose foreign amount is 0.00
                // (the foreign row stays when the line goes: the cent still reaches it).
                const std::string otro = "R" + propio.substr(1);
                const Currency tercio = Currency::fromRaw(importe.raw() / 300 * 100);
                Linea deOtro = base("1212101");
                deOtro.auxiliar = otro;
                deOtro.tipoDoc = "01";
                deOtro.serie = "F003";
                deOtro.numeroDoc = documento;
                deOtro.debe = tercio;
                escribir(c, mes, deOtro, &motor);
                Linea centimo = deOtro;
                centimo.orden = ++orden;
                centimo.moneda = "N";
                centimo.debe = cur("0.01");
                escribir(c, mes, centimo, &motor);
                Linea banco = base("1041101");
                banco.haber = importe - parte + tercio;
                escribir(c, mes, banco, &motor);
                // As an automatic voucher (8xx) writes it: a rate of 0 that a recovery keeps.
                Linea sinTasa = base("1041101");
                sinTasa.tipo = "810";
                sinTasa.moneda = "N";
                sinTasa.cambio = "E";
                sinTasa.tasa = 0;
                sinTasa.haber = cur("0.01");
                escribir(c, mes, sinTasa, &motor);
                break;
            }
            case 5: {   // an expense on a cost centre of its own
                const std::string centro = "94" + std::to_string(mes) + numero.substr(numero.size() - 4);
                c.cuenta(centro);
                Linea g = base("6561101");
                g.centro = centro;
                g.debe = importe;
                escribir(c, mes, g, &motor);
                Linea h = base("1041101");
                h.haber = importe;
                escribir(c, mes, h, &motor);
                break;
            }
            default: {   // cash against a budgeted income, and a special-rate line
                Linea d = base("1041101");
                d.debe = importe;
                d.cambio = "E";
                d.tasa = 3.5;
                escribir(c, mes, d, &motor);
                Linea h = base("7011101");
                h.haber = importe;
                h.cambio = "E";
                h.tasa = 3.5;
                escribir(c, mes, h, &motor);
                break;
            }
            }
        }
        tx.commit();
    }
}

TEST_F(Recuperacion, ARecoveryOfBalancesThatPostingKeptChangesNothing) {
    for (unsigned semilla : {7u, 1234u, 99991u}) {
        SCOPED_TRACE(semilla);
        ScriptedMessages mensajes;
        ASSERT_NO_FATAL_FAILURE(abrirCompania("04", std::to_string(semilla)));
        vouchersAlAzar(c, semilla, 40);
        const auto posteados = saldos(c);
        for (const auto& [tabla, celdas] : posteados) EXPECT_FALSE(celdas.empty()) << tabla;
        Silencio silencio;

        // Single period, then the full rebuild, then the full rebuild again.
        RecuperacionSaldos uno(c.s, silencio);
        auto r = uno.Ejecutar({false, false});
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(saldos(c), posteados);
        EXPECT_EQ(marca(c), "00010000000000");

        RecuperacionSaldos todo(c.s, silencio);
        r = todo.Ejecutar({true, false});
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(saldos(c), posteados);
        EXPECT_EQ(marca(c), "11110000000000");
        const auto lineas = diario(c, 4);

        RecuperacionSaldos otra(c.s, silencio);
        r = otra.Ejecutar({true, false});
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(saldos(c), posteados);
        EXPECT_EQ(diario(c, 4), lineas);   // a second run rewrites nothing
        EXPECT_EQ(c.s.MesProceso, "04");
        EXPECT_EQ(c.s.ArchivoTrMes, "Tr042024");
        EXPECT_TRUE(mensajes.boxes().empty());
    }
}

// Random vouchers of February to April, then lines deleted and modified through the voucher
// window's line command in each month (dates, amounts, the first and the latest movements of
// documents and assets among them): every document and asset row is, on every column, the row a
// full recovery builds from the lines that remain; the exchange difference of March booked on
// that posted state is the one booked after the recovery, and a run repeated books the same.
// On these seeds (data 20261229, edits 1229) the rows of the take-back's rebuild differ from the
// recovered ones when it: keeps a row no remaining line reaches (the foreign rows of the own
// auxiliaries "Q…" and "R…" and the rows of the own cost centres "942…"); deletes a row a
// remaining line still reaches (the foreign row of an auxiliary "R…" that only its cent reaches);
// misses a document's line spelled in other letters ("f002"/"b…" and "q…" beside "F002"/"B…");
// misses one whose auxiliary is stored with a blank before it (" Q…").
TEST_F(Recuperacion, AfterTakeBacksEveryRowIsTheRowARecoveryBuildsAndTheDifferenceTheSame) {
    ScriptedMessages mensajes;
    ASSERT_NO_FATAL_FAILURE(abrirCompania("04"));
    vouchersAlAzar(c, 20261229, 700);
    c.s.DerechosUsuario[vorlan::vouchers::kFilaDerechos].fill(1);
    for (const char* cuenta : {"6761101", "7761101"}) c.cuenta(cuenta);
    c.db().execute("UPDATE " + c.t(tabla::Pl) + " SET DiferenciaMovimiento = 1 WHERE Cuenta IN ('1212101', '4212101')");
    c.db().execute("UPDATE " + c.t(tabla::Pl) + " SET Diferencia_de_Cambio = 1 WHERE Cuenta = '1041101'");
    auto periodo = [&](int mes) {
        c.s.MesProceso = std::string(mes < 10 ? "0" : "") + std::to_string(mes);
        vorlan::shell::InitTableNames(c.s);
    };
    std::mt19937 rnd(1229);
    for (int mes = 2; mes <= 4; ++mes) {
        SCOPED_TRACE(mes);
        periodo(mes);
        auto motor = vorlan::vouchers::CrearSaldos(c.s);
        vorlan::vouchers::Posteo p(c.s, *motor);
        auto lineas = LeerLineas(c.db(), PlanSiete::tr(mes), " WHERE Chain = 0 ORDER BY Registro");
        std::shuffle(lineas.begin(), lineas.end(), rnd);
        for (std::size_t i = 0; i < 40 && i < lineas.size(); ++i) {
            const auto l = LeerLinea(c.db(), PlanSiete::tr(mes), lineas[i].Registro);
            if (!l) continue;
            p.cabecera = {l->Tipo, l->Numero, *vorlan::db::Date::make(2024, mes - 1, 15), {}};
            if (rnd() % 2 == 0) {
                ASSERT_TRUE(vorlan::vouchers::ComandoEliminarLinea(p, l->Registro)) << mensajes.texts().back();
                continue;
            }
            auto e = vorlan::vouchers::EntradaDesde(*l);
            const int dia = static_cast<int>(rnd() % 28) + 1;
            e.FechaDocumento = e.Vencimiento = *vorlan::db::Date::make(2024, mes - 1, dia);
            if (e.OpcionCambio != 2) e.Cambio = e.OpcionCambio == 0 ? compra(mes - 1, dia) : venta(mes - 1, dia);
            (e.esDebe() ? e.Debe : e.Haber) = Currency::fromRaw(static_cast<std::int64_t>(rnd() % 5000000 + 1) * 100);
            ASSERT_TRUE(vorlan::vouchers::ComandoModificarLinea(p, l->Registro, e)) << mensajes.texts().back();
        }
        // Whole vouchers removed as the voucher window removes them.
        std::vector<std::string> claves;
        for (std::size_t i = 40; i < 44 && i < lineas.size(); ++i) claves.push_back(lineas[i].TipoNumero);
        vorlan::vouchers::EliminarVouchers(c.s, *motor, claves, [&](const std::string& k, vorlan::plugins::UDSaldosCTB& m) {
            vorlan::asientos::ActualizarSaldosVoucher(c.db(), c.s.ArchivoTrMes, k, m);
        });
    }

    periodo(4);
    namespace udme = vorlan::plugins::udme;
    udme::Contexto ctx;
    ctx.empresa = &c.s.BaseEmpresa;
    ctx.modelos = &c.s.BaseSistemaLocal;
    ctx.ano = "2024";
    ctx.mes = "04";
    ctx.longCta = 7;
    ctx.niveles = "21112";
    ctx.nivelesIngresos = "222";
    ctx.nivelesEgresos = "22";
    ctx.longIngresos = 6;
    ctx.longEgresos = 4;
    ctx.ruc = "20100000001";
    ctx.usuario = "PRUEBA";
    udme::DatosDiferencia d = udme::CargarDatosDiferencia(ctx);
    d.cuentaPerdida = "6761101";
    d.cuentaGanancia = "7761101";
    d.centroCosto = "9411101";
    auto diferencia = [&] {
        const auto r = udme::Ejecutar(ctx, d);
        EXPECT_TRUE(r.completo) << r.error;
        std::vector<std::string> out;
        auto st = c.db().prepare("SELECT Numero, Cuenta, Auxiliar, Serie_Documento, Numero_Documento, DebeMN, HaberMN FROM " +
                                 PlanSiete::tr(4) + " WHERE Tipo = '800'");
        while (st.step()) {
            std::string fila;
            for (int i = 0; i < 7; ++i) fila += vorlan::db::text::trim(st.columnText(i)) + "|";
            out.push_back(fila);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto posteada = diferencia();
    EXPECT_GT(posteada.size(), 20u);
    EXPECT_EQ(diferencia(), posteada);

    // Every row of every balance table, empty rows included.
    std::vector<std::string> tablas;
    for (int t : {tabla::Sa, tabla::Ex, tabla::SN, tabla::SE, tabla::AN, tabla::AE}) tablas.push_back(c.s.ArchivosEmpresa[t]);
    const auto filas = vorlan::test::FilasDeSaldos(c.db(), tablas, true, {}, true);
    Silencio silencio;
    const auto r = RecuperacionSaldos(c.s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(r.completo) << r.error;
    const auto recuperadas = vorlan::test::FilasDeSaldos(c.db(), tablas, true, {}, true);
    for (const auto& t : tablas) EXPECT_FALSE(filas.at(t).empty()) << t;
    EXPECT_EQ(vorlan::test::MostrarFilas(vorlan::test::DiferenciaFilas(filas, recuperadas)), "");
    EXPECT_EQ(diferencia(), posteada);
}

// A recovery of one period gives the documents its lines reach their later movements as a full
// recovery does: a document met again in the next period under another spelling (the series in
// small letters, the auxiliary with a blank before it), and the tickets of the anonymous customer,
// whose numbers all keep one row.
TEST_F(Recuperacion, OnePeriodGivesItsDocumentsTheirLaterMovementsAsAFullRecovery) {
    ScriptedMessages mensajes;
    ASSERT_NO_FATAL_FAILURE(abrirCompania("04"));
    vouchersAlAzar(c, 31, 15);
    const auto lineas = [&](int mes, const char* fecha, const char* numero, std::vector<Linea> ls) {
        vorlan::plugins::UDSaldosCTB motor;
        c.configurar(motor, PlanSiete::tr(mes).substr(2, 2));
        auto tx = c.db().transaction();
        int orden = 0;
        for (Linea& l : ls) {
            l.tipo = "060";
            l.numero = numero;
            l.fecha = fecha;
            l.orden = ++orden;
            escribir(c, mes, l, &motor);
        }
        tx.commit();
    };
    const auto documento = [](const char* auxiliar, const char* tipo, const char* serie, const char* numero,
                              const char* debe, const char* haber) {
        Linea l;
        l.cuenta = "1212101";
        l.auxiliar = auxiliar;
        l.tipoDoc = tipo;
        l.serie = serie;
        l.numeroDoc = numero;
        l.debe = cur(debe);
        l.haber = cur(haber);
        return l;
    };
    const auto contra = [](const char* debe, const char* haber) {
        Linea l;
        l.cuenta = "7011101";
        l.debe = cur(debe);
        l.haber = cur(haber);
        return l;
    };
    lineas(3, "10/02/2024", "000101",
           {documento("20100000001", "01", "F001", "7", "100.00", "0"), documento("99998", "03", "B001", "5", "10.00", "0"),
            contra("0", "110.00")});
    lineas(4, "20/03/2024", "000102",
           {documento(" 20100000001", "01", "f001", "7", "0", "40.00"), documento("99998", "03", "B001", "9", "20.00", "0"),
            contra("20.00", "0")});
    std::vector<std::string> tablas;
    for (int t : {tabla::Sa, tabla::Ex, tabla::SN, tabla::SE, tabla::AN, tabla::AE}) tablas.push_back(c.s.ArchivosEmpresa[t]);
    // February recovered alone.
    c.s.MesProceso = "03";
    vorlan::shell::InitTableNames(c.s);
    Silencio silencio;
    ASSERT_TRUE(RecuperacionSaldos(c.s, silencio).Ejecutar({false, false}).completo);
    const auto unPeriodo = vorlan::test::FilasDeSaldos(c.db(), tablas, true, {}, true);
    // The whole year, up to its last month.
    c.s.MesProceso = "04";
    vorlan::shell::InitTableNames(c.s);
    ASSERT_TRUE(RecuperacionSaldos(c.s, silencio).Ejecutar({true, false}).completo);
    const auto completa = vorlan::test::FilasDeSaldos(c.db(), tablas, true, {}, true);
    EXPECT_EQ(vorlan::test::MostrarFilas(vorlan::test::DiferenciaFilas(unPeriodo, completa)), "");
    EXPECT_TRUE(mensajes.boxes().empty());
}

// A full run fills the balance tables it makes again before their plain indexes are built:
// once it ends, each holds every index of its model, and a run that fails leaves them in place.
TEST_F(Recuperacion, AFullRunLeavesTheBalanceTablesWithTheIndexesOfTheirModels) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("04"));
    vouchersAlAzar(c, 7u, 20);
    const auto indices = vorlan::test::IndicesDeTabla;
    const std::pair<int, const char*> tablas[] = {{tabla::Sa, "xCtbSal"},  {tabla::Ex, "xCtbSal"},
                                                  {tabla::SN, "xCtbNum"},  {tabla::SE, "xCtbNum"},
                                                  {tabla::AN, "xCtbSAct"}, {tabla::AE, "xCtbSAct"}};
    auto comparar = [&](const char* cuando) {
        SCOPED_TRACE(cuando);
        for (const auto& [t, modelo] : tablas) {
            const auto esperados = indices(c.s.BaseSistemaLocal, modelo);
            EXPECT_FALSE(esperados.empty()) << modelo;
            EXPECT_EQ(indices(c.db(), c.s.ArchivosEmpresa[static_cast<std::size_t>(t)]), esperados) << modelo;
        }
    };
    Silencio silencio;
    const auto r = RecuperacionSaldos(c.s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(r.completo) << r.error;
    comparar("after a full run");
    EXPECT_GT(c.db().scalar("SELECT COUNT(*) FROM SN2024")->toInt(), 0);

    Linea l;
    l.cuenta = "1041101";
    l.fecha = "15/03/2024";
    l.debe = cur("10");
    const auto registro = escribir(c, 4, l);
    c.db().execute("UPDATE Tr042024 SET Tipo_de_Cambio = 'x3.7' WHERE Registro = ?1", {Value(static_cast<long long>(registro))});
    EXPECT_FALSE(RecuperacionSaldos(c.s, silencio).Ejecutar({true, false}).completo);
    comparar("after a failed full run");
}

// The lines a rebuild prepares are written back with their amounts only where it changed them:
// a line renumbered alone sets no column the kept sums read, so none of their triggers runs for
// it; a line whose national amount it worked out again sets them, and the sums follow.
TEST_F(Recuperacion, TheLinesWrittenBackSetTheirAmountsOnlyWhereTheyChanged) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("02"));
    Linea debe;
    debe.cuenta = "1011101";
    debe.fecha = "10/01/2024";
    debe.debe = cur("100");
    debe.orden = 7;
    const auto renumerada = escribir(c, 2, debe);
    Linea haber = debe;
    haber.cuenta = "1041101";
    haber.debe = Currency();
    haber.haber = cur("100");
    const auto recalculada = escribir(c, 2, haber);
    c.db().execute("UPDATE Tr022024 SET HaberMN = 0 WHERE Registro = ?1", {Value(recalculada)});
    c.db().execute("CREATE TABLE importes_puestos (Registro INTEGER)");
    c.db().execute("CREATE TRIGGER importes_puestos AFTER UPDATE OF DebeMN, DebeME, HaberMN, HaberME ON Tr022024 "
                   "BEGIN INSERT INTO importes_puestos VALUES (NEW.Registro); END");
    Silencio silencio;
    ASSERT_TRUE(RecuperacionSaldos(c.s, silencio).Ejecutar({false, false}).completo);
    EXPECT_EQ(c.db().scalar("SELECT ORDEN FROM Tr022024 WHERE Registro = ?1", {Value(renumerada)})->toInt(), 1);
    auto st = c.db().prepare("SELECT HaberMN FROM Tr022024 WHERE Registro = ?1");
    st.bind(1, Value(recalculada));
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnCurrency(0).toPlain(), "100.00");
    std::vector<long long> puestos;
    st = c.db().prepare("SELECT Registro FROM importes_puestos");
    while (st.step()) puestos.push_back(st.columnInt(0));
    EXPECT_EQ(puestos, std::vector<long long>{recalculada});
    c.db().execute("DROP TRIGGER importes_puestos");
    EXPECT_EQ(vorlan::test::CambiosDeUnaRecuperacionCompleta(c.s), "");
}

TEST_F(Recuperacion, VouchersAreRenumberedInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("02"));
    for (auto [numero, orden] : {std::pair{"000001", 9}, std::pair{"000001", 3}, std::pair{"000002", 5},
                                 std::pair{"000001", 7}}) {
        Linea l;
        l.numero = numero;
        l.cuenta = "1041101";
        l.fecha = "10/01/2024";
        l.debe = cur("10");
        l.orden = orden;
        escribir(c, 2, l);
    }
    // An index lost since the table was made comes back from the journal's model.
    for (const auto& ix : c.db().tableDef("Tr022024").indexes)
        if (ix.name == "TIPOCTAAUXTDSNRO") c.db().dropIndex("Tr022024", ix);
    Silencio silencio;
    RecuperacionSaldos r(c.s, silencio);
    ASSERT_TRUE(r.Ejecutar({false, false}).completo);
    auto st = c.db().prepare("SELECT Registro, ORDEN, ORDENId FROM Tr022024 ORDER BY Registro");
    std::vector<std::pair<long long, long long>> ordenes;
    while (st.step()) {
        ordenes.emplace_back(st.columnInt(0), st.columnInt(1));
        EXPECT_EQ(st.columnInt(1), st.columnInt(2));
    }
    EXPECT_EQ(ordenes, (std::vector<std::pair<long long, long long>>{{1, 3}, {2, 1}, {3, 1}, {4, 2}}));
    const auto indices = c.db().tableDef("Tr022024").indexes;
    for (const char* nombre :
         {"Chain", "EnFacturacion", "FechaDocRegistro", "Orden", "TipoNumero", "CuentaAuxiliar", "TIPOCTAAUXTDSNRO"})
        EXPECT_TRUE(std::any_of(indices.begin(), indices.end(), [&](const auto& ix) { return ix.name == nombre; })) << nombre;
    // None of its own for the row key, nor for Tipo or Cuenta, which lead longer indexes.
    for (const char* nombre : {"Registro", "Tipo", "Cuenta"})
        EXPECT_FALSE(std::any_of(indices.begin(), indices.end(), [&](const auto& ix) { return ix.name == nombre; })) << nombre;
}

class Destinos : public CompaniaSiete {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(abrirCompania("02"));
        if (HasFatalFailure()) return;
        destinos();
    }

    // The destinations of 6011101 (to 9411101 and 7911101) and of 9411101 (half to 9511101, half
    // to 9611101).
    void destinos() {
        for (auto [g, d, debe, haber] : {std::tuple{"6011101", "9411101", 100.0, 0.0},
                                         std::tuple{"6011101", "7911101", 0.0, 100.0},
                                         std::tuple{"9411101", "9511101", 50.0, 0.0},
                                         std::tuple{"9411101", "9611101", 50.0, 0.0}})
            c.db().execute("INSERT INTO " + c.t(tabla::MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES (?1, ?2, ?3, ?4)",
                           {Value(g), Value(d), Value(debe), Value(haber)});
        for (const char* cta : {"6011101", "9511101", "9611101"}) c.cuenta(cta);
    }

    std::vector<std::tuple<std::string, std::string, std::string, long long>> lineas() {
        std::vector<std::tuple<std::string, std::string, std::string, long long>> out;
        auto st = c.db().prepare("SELECT Cuenta, Debe, Haber, Chain FROM Tr022024 ORDER BY Registro");
        while (st.step())
            out.emplace_back(vorlan::db::text::trim(st.columnText(0)), st.columnCurrency(1).toPlain(),
                             st.columnCurrency(2).toPlain(), st.columnInt(3));
        return out;
    }
};

TEST_F(Destinos, TheChainIsRegeneratedToEveryDepthWithTheStartingLineInChain) {
    Linea l;
    l.cuenta = "6011101";
    l.fecha = "10/01/2024";
    l.debe = cur("100");
    const auto registro = escribir(c, 2, l);
    Linea viejo = l;   // a stale generated line and a hand line on a destination account go
    viejo.cuenta = "9411101";
    viejo.chain = registro;
    viejo.debe = cur("1");
    escribir(c, 2, viejo);
    Linea ajuste = viejo;   // a line of an adjustment voucher stays
    ajuste.tipo = "900";
    escribir(c, 2, ajuste);
    Silencio silencio;
    RecuperacionSaldos r(c.s, silencio);
    auto res = r.Ejecutar({false, true});
    ASSERT_TRUE(res.completo) << res.error;
    const std::vector<std::tuple<std::string, std::string, std::string, long long>> esperadas = {
        {"6011101", "100.00", "0.00", 0},          {"9411101", "1.00", "0.00", registro},
        {"9411101", "100.00", "0.00", registro},   {"9511101", "50.00", "0.00", registro},
        {"9611101", "50.00", "0.00", registro},    {"7911101", "0.00", "100.00", registro}};
    EXPECT_EQ(lineas(), esperadas);
    // A second regeneration gives the same lines.
    RecuperacionSaldos otra(c.s, silencio);
    ASSERT_TRUE(otra.Ejecutar({false, true}).completo);
    auto segunda = lineas();
    EXPECT_EQ(std::multiset(segunda.begin(), segunda.end()), std::multiset(esperadas.begin(), esperadas.end()));
}

// A recovery of one period that generates the chains again, after the destinations changed,
// leaves no row that only the replaced chain reached: the rows a full recovery builds, whether
// or not another period holds lines.
TEST_F(Destinos, ARecoveryOfOnePeriodDropsTheRowsOnlyTheReplacedChainReached) {
    for (const bool otroPeriodo : {false, true}) {
        SCOPED_TRACE(otroPeriodo ? "another period holds a line" : "no other period holds a line");
        if (otroPeriodo) {
            ASSERT_NO_FATAL_FAILURE(abrirCompania("02", "otra"));
            destinos();
        }
        c.cuenta("9711101");
        Linea l;
        l.cuenta = "6011101";
        l.fecha = "10/01/2024";
        l.debe = cur("100");
        escribir(c, 2, l);
        if (otroPeriodo) {
            Linea apertura;
            apertura.cuenta = "1011101";
            apertura.fecha = "01/01/2024";
            apertura.debe = cur("5");
            escribir(c, 1, apertura);
        }
        Silencio silencio;
        ASSERT_TRUE(RecuperacionSaldos(c.s, silencio).Ejecutar({true, true}).completo);
        const std::string filas95 = "SELECT COUNT(*) FROM " + c.t(tabla::Sa) + " WHERE Cuenta LIKE '95%'";
        ASSERT_GT(c.db().scalar(filas95)->toInt(), 0);
        // 9411101 goes whole to 9711101 now.
        c.db().execute("DELETE FROM " + c.t(tabla::MPl) + " WHERE Cuenta_Generadora = '9411101'");
        c.db().execute("INSERT INTO " + c.t(tabla::MPl) +
                       " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('9411101', '9711101', 100, 0)");
        ASSERT_TRUE(RecuperacionSaldos(c.s, silencio).Ejecutar({false, true}).completo);
        EXPECT_EQ(c.db().scalar(filas95)->toInt(), 0);
        EXPECT_EQ(vorlan::test::CambiosDeUnaRecuperacionCompleta(c.s), "");
    }
}

// A full recovery in an earlier period generates the destination lines of the periods up to it
// and posts the later periods' lines as they stand: a later journal keeps every line and every
// column, even where its accounts have destinations its lines were written without.
TEST_F(Destinos, AFullRecoveryInAnEarlierPeriodKeepsTheLaterJournalsAsTheyStand) {
    // A company opened in April, whose processing period is then February.
    ASSERT_NO_FATAL_FAILURE(abrirCompania("04", "abril"));
    destinos();
    c.s.MesProceso = "02";
    vorlan::shell::InitTableNames(c.s);
    Linea l;
    l.cuenta = "6011101";
    l.fecha = "10/02/2024";
    l.debe = cur("100");
    escribir(c, 2, l);
    Linea abril = l;   // written before its account had destinations: it has none
    abril.numero = "000002";
    abril.fecha = "10/04/2024";
    const auto registro = escribir(c, 4, abril);
    Linea generada = abril;   // and a line generated from it once, with destinations since changed
    generada.cuenta = "9411101";
    generada.chain = registro;
    generada.debe = cur("3");
    generada.orden = 2;
    escribir(c, 4, generada);
    // April's lines as a full run that generates nothing leaves them (prepared as every run
    // prepares a month's lines).
    Silencio silencio;
    const auto sinAmarres = RecuperacionSaldos(c.s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(sinAmarres.completo) << sinAmarres.error;
    EXPECT_EQ(c.db().scalar("SELECT COUNT(*) FROM " + PlanSiete::tr(2) + " WHERE COALESCE(Chain, 0) <> 0")->toInt(), 0);
    const auto abrilComoEsta = diarioMes(c, 4);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const auto res = RecuperacionSaldos(c.s, silencio).Ejecutar({true, true});
        ASSERT_TRUE(res.completo) << res.error;
        // The processing period's destination lines are generated ...
        EXPECT_EQ(c.db().scalar("SELECT COUNT(*) FROM " + PlanSiete::tr(2) + " WHERE COALESCE(Chain, 0) <> 0")->toInt(), 4);
        // ... and April's lines are those the run without them left, byte for byte.
        EXPECT_EQ(diarioMes(c, 4), abrilComoEsta);
    }
}

TEST_F(Destinos, ACycleStopsTheRunAndChangesNothing) {
    c.db().execute("INSERT INTO " + c.t(tabla::MPl) + " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('9511101', '9411101', 100, 0)");
    Linea l;
    l.cuenta = "6011101";
    l.fecha = "10/01/2024";
    l.debe = cur("100");
    escribir(c, 2, l);
    const auto antes = lineas();
    const auto saldosAntes = saldos(c);
    Silencio silencio;
    RecuperacionSaldos r(c.s, silencio);
    auto res = r.Ejecutar({false, true});
    EXPECT_FALSE(res.completo);
    EXPECT_NE(res.error.find("ciclo"), std::string::npos) << res.error;
    EXPECT_EQ(lineas(), antes);
    EXPECT_EQ(saldos(c), saldosAntes);
    EXPECT_EQ(marca(c), "00000000000000");
}

TEST_F(Recuperacion, AnErrorInPeriod3Of5ChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("05"));
    vouchersAlAzar(c, 5, 10);
    // A line whose auxiliary does not fit its balance key.
    Linea malo;
    malo.cuenta = "1212101";
    malo.auxiliar = "123456789012345";
    malo.fecha = "10/02/2024";
    malo.debe = cur("5");
    escribir(c, 3, malo);
    c.db().execute("UPDATE Tr022024 SET ORDEN = 99");   // something the run would rewrite
    const auto antes = saldos(c);
    const auto lineas = diario(c, 5);
    Silencio silencio;
    for (bool todo : {true, false}) {
        RecuperacionSaldos r(c.s, silencio);
        c.s.MesProceso = todo ? "05" : "03";
        c.s.ArchivoTrMes = todo ? "Tr052024" : "Tr032024";
        auto res = r.Ejecutar({todo, true});
        EXPECT_FALSE(res.completo);
        EXPECT_FALSE(res.error.empty());
        EXPECT_EQ(saldos(c), antes);
        EXPECT_EQ(diario(c, 5), lineas);
        EXPECT_EQ(marca(c), "00000000000000");
        EXPECT_EQ(c.s.MesProceso, todo ? "05" : "03");
    }
}

TEST_F(Recuperacion, AHeldWriteLockIsMessage20AndNothingRuns) {
    ScriptedMessages mensajes;
    ASSERT_NO_FATAL_FAILURE(abrirCompania("02"));
    {   // the other station's lock is met after a short wait, not the program's usual one
        vorlan::db::Database::Options rapido;
        rapido.busyTimeoutMs = 20;
        const auto ruta = c.db().path();
        c.s.BaseEmpresa = vorlan::db::Database::open(ruta, rapido);
    }
    auto otra = Database::open(c.db().path());
    otra.executeScript("BEGIN IMMEDIATE");
    Silencio silencio;
    RecuperacionSaldos r(c.s, silencio);
    EXPECT_TRUE(r.TablasEnUso());
    auto res = r.Ejecutar({false, false});
    EXPECT_FALSE(res.completo);
    ASSERT_EQ(mensajes.boxes().size(), 2u);
    EXPECT_NE(mensajes.boxes()[0].text.find("La Base de Datos a ser actualizada está siendo usada."), std::string::npos);
    EXPECT_FALSE(AbrirTablasCambioAno(c.s));
    otra.executeScript("ROLLBACK");
    EXPECT_FALSE(r.TablasEnUso());
    EXPECT_TRUE(AbrirTablasCambioAno(c.s));
    c.db().execute("DROP TABLE " + c.t(tabla::SE));
    EXPECT_FALSE(AbrirTablasCambioAno(c.s));   // a missing table is not free
}

TEST_F(Recuperacion, SinglePeriodRunsNeverDoubleABudgetParent) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("02"));
    auto padre = [&] {
        return c.db().scalar("SELECT Enero_Debe FROM " + c.t(tabla::El) + " WHERE Presupuesto = '01    '")->toCurrency();
    };
    const Currency antes = Currency::fromRaw(padre().raw());
    EXPECT_EQ(antes, Currency::fromRaw(cur("1750.50").raw() * 1));   // 1500 + 250.50
    Silencio silencio;
    for (int i = 0; i < 2; ++i) {
        RecuperacionSaldos r(c.s, silencio);
        ASSERT_TRUE(r.Ejecutar({false, false}).completo);
        EXPECT_EQ(padre(), antes);
    }
}

TEST_F(Recuperacion, ALockedPeriodIsRecomputedFromItsLinesAsStored) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("02"));
    Linea l;
    l.cuenta = "1041101";
    l.fecha = "10/01/2024";
    l.debe = cur("10");
    l.tasa = 9;   // not the rate of the date
    escribir(c, 2, l);
    c.db().execute("INSERT INTO xCtbCierres (\"Año\", Enero) VALUES ('2024', 1)");
    const auto lineas = diario(c, 2);
    Silencio silencio;
    RecuperacionSaldos r(c.s, silencio);
    auto res = r.Ejecutar({false, false});
    ASSERT_TRUE(res.completo) << res.error;
    EXPECT_EQ(res.periodosBloqueados, std::vector<std::string>{"Enero"});
    EXPECT_EQ(diario(c, 2), lineas);
    auto me = c.db().scalar("SELECT Enero_Debe FROM " + c.t(tabla::Ex) + " WHERE Cuenta = '1041101' AND Tipo = '01'");
    ASSERT_TRUE(me);
    EXPECT_EQ(me->toCurrency(), cur("1.11"));   // 10 / 9, as stored
}

} // namespace

namespace {

// Quantity and value of every document row, by its key.
std::map<std::string, std::string> cantidades(PlanSiete& c) {
    std::map<std::string, std::string> r;
    for (int t : {tabla::SN, tabla::SE}) {
        auto st = c.db().prepare("SELECT BusquedaDoc, Cantidad, Valor FROM " + c.t(t));
        while (st.step())
            r[std::to_string(t) + "|" + st.columnText(0)] = st.column(1).toText() + " / " + st.column(2).toText();
    }
    return r;
}

} // namespace

TEST_F(Recuperacion, DocumentsKeepTheirQuantityAndValueAndNoPlaceholderBalanceIsMade) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("04"));
    auto documento = [&](int mes, const char* fecha, const char* numero, const char* debe, const char* haber) {
        Linea l;
        l.cuenta = "1212101";
        l.auxiliar = "20100070970";
        l.tipoDoc = "01";
        l.serie = "F001";
        l.numeroDoc = numero;
        l.fecha = fecha;
        l.debe = cur(debe);
        l.haber = cur(haber);
        return escribir(c, mes, l);
    };
    auto cantidad = [&](int mes, std::int64_t registro, double unidades, const char* valor) {
        c.db().execute("UPDATE " + PlanSiete::tr(mes) + " SET Cantidad = ?1, Valor = ?2 WHERE Registro = ?3",
                       {Value(unidades), Value(cur(valor)), Value(static_cast<long long>(registro))});
    };
    // A document with lines in two periods, one whose only line is of zero amount, and a line
    // without a document number on a current account.
    cantidad(3, documento(3, "15/02/2024", "101", "100", "0"), 1, "40");
    cantidad(4, documento(4, "15/03/2024", "101", "0", "100"), 1, "10");
    cantidad(3, documento(3, "16/02/2024", "102", "0", "0"), 2, "10");
    documento(4, "16/03/2024", "", "25", "0");
    Silencio silencio;
    ASSERT_TRUE(RecuperacionSaldos(c.s, silencio).Ejecutar({true, false}).completo);
    const auto completas = cantidades(c);
    ASSERT_EQ(completas.size(), 4u);   // two documents in both currencies, none for the placeholder
    for (const auto& [clave, valores] : completas) EXPECT_EQ(clave.find("999999999999"), std::string::npos) << clave;
    EXPECT_EQ(c.db().scalar("SELECT COUNT(*) FROM Tr042024 WHERE Numero_Documento = '999999999999'")->toInt(), 1);
    const auto montos = saldos(c);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const auto r = RecuperacionSaldos(c.s, silencio).Ejecutar({false, false});
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(cantidades(c), completas);
        EXPECT_EQ(saldos(c), montos);
    }
}

TEST_F(Recuperacion, ARateHoldingTextStopsTheRunNamingTheLine) {
    ASSERT_NO_FATAL_FAILURE(abrirCompania("04"));
    Linea l;
    l.cuenta = "1041101";
    l.fecha = "15/03/2024";
    l.debe = cur("10");
    const auto registro = escribir(c, 4, l);
    c.db().execute("UPDATE Tr042024 SET Tipo_de_Cambio = 'x3.7' WHERE Registro = ?1", {Value(static_cast<long long>(registro))});
    const auto antes = saldos(c);
    Silencio silencio;
    for (bool todo : {true, false}) {
        const auto r = RecuperacionSaldos(c.s, silencio).Ejecutar({todo, false});
        EXPECT_FALSE(r.completo);
        EXPECT_NE(r.error.find("línea " + std::to_string(registro)), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("x3.7"), std::string::npos) << r.error;
        EXPECT_EQ(saldos(c), antes);
    }
}
