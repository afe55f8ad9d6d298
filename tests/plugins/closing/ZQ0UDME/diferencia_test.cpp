// The month's exchange difference on the posted company-year (period 05, April): the accounts and
// rates of the year, the difference lines against sums of the journal, the vouchers, a rerun, the
// balances against a recovery of the month, and the failures that must change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "ZQ0UDME/DiferenciaCambio.h"
#include "asientos/LineaDiario.h"
#include "asientos/Transaccion.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "recovery/Recuperacion.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
namespace udme = plugins::udme;

Currency cur(const char* t) { return *Currency::parse(t); }

constexpr const char* kPerdida = "676";
constexpr const char* kGanancia = "776";
constexpr const char* kCentro = "921";
const double kCompra = 3.85, kVenta = 3.854;   // the rates of 30/04/2024 in "Ca"

class Diferencia : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // 4212 (chart type 3) revalued by document, 1042 (type 1) by balance.
        db().execute("UPDATE Pl2024 SET DiferenciaMovimiento = 1 WHERE Cuenta = '4212'");
        db().execute("UPDATE Pl2024 SET Diferencia_de_Cambio = 1 WHERE Cuenta = '1042'");
    }

    db::Database& db() { return s.BaseEmpresa; }

    udme::Contexto contexto() {
        udme::Contexto c;
        c.empresa = &s.BaseEmpresa;
        c.modelos = &s.BaseSistemaLocal;
        c.ano = s.AnoProceso;
        c.mes = s.MesProceso;
        c.longCta = s.NivelesCuenta.LongitudCuenta;
        c.niveles = s.NivelesCuenta.Niveles;
        c.nivelesIngresos = s.NivelesCuenta.INiveles;
        c.nivelesEgresos = s.NivelesCuenta.ENiveles;
        c.longIngresos = s.NivelesCuenta.LongitudIngresos;
        c.longEgresos = s.NivelesCuenta.LongitudEgresos;
        c.ruc = "20100000001";
        c.usuario = "ANA";
        return c;
    }

    udme::DatosDiferencia datos(double compra = kCompra, double venta = kVenta) {
        udme::DatosDiferencia d;
        d.cuentaPerdida = kPerdida;
        d.cuentaGanancia = kGanancia;
        d.centroCosto = kCentro;
        d.compra[4] = compra;
        d.venta[4] = venta;
        return d;
    }

    udme::Resultado correr(const udme::DatosDiferencia& d) { return udme::Ejecutar(contexto(), d); }

    // The national and foreign sums of the journal of periods 01..05 over a condition, the
    // month's earlier difference vouchers left out.
    std::pair<Currency, Currency> sumas(const std::string& donde, const std::vector<Value>& v) {
        std::string uno;
        for (int k = 1; k <= 5; ++k)
            uno += std::string(k > 1 ? " UNION ALL " : "") + "SELECT * FROM Tr0" + std::to_string(k) + "2024";
        auto q = db().prepare("SELECT COALESCE(SUM(DebeMN - HaberMN), 0), COALESCE(SUM(DebeME - HaberME), 0) FROM (" + uno +
                              ") WHERE Tipo <> '800' AND " + donde);
        q.bindAll(v);
        EXPECT_TRUE(q.step());
        return {Currency::fromRaw(q.columnInt(0)), Currency::fromRaw(q.columnInt(1))};
    }

    struct Linea {
        std::string numero, cuenta, centro, auxiliar, serie, documento;
        Currency debe, haber;
        long long chain = 0;
        bool operator==(const Linea& o) const { return !(*this < o) && !(o < *this); }
        bool operator<(const Linea& o) const {
            return std::tie(numero, cuenta, centro, auxiliar, serie, documento, debe, haber) <
                   std::tie(o.numero, o.cuenta, o.centro, o.auxiliar, o.serie, o.documento, o.debe, o.haber);
        }
    };
    std::vector<Linea> lineas800(const std::string& numero) {
        std::vector<Linea> out;
        auto st = db().prepare("SELECT Numero, Cuenta, Centro_de_Costo, Auxiliar, Serie_Documento, Numero_Documento, "
                               "DebeMN, HaberMN, Chain FROM Tr052024 WHERE Tipo = '800' AND Numero = ?1 ORDER BY Registro");
        st.bind(1, Value(numero));
        while (st.step())
            out.push_back({st.columnText(0), db::text::trim(st.columnText(1)), db::text::trim(st.columnText(2)),
                           db::text::trim(st.columnText(3)), st.columnText(4), st.columnText(5), st.columnCurrency(6),
                           st.columnCurrency(7), st.columnInt(8)});
        return out;
    }


    long long contar(const std::string& sql) { return db().scalar(sql)->toInt(); }
};

// ------------------------------------------------------------------------ accounts and rates

TEST_F(Diferencia, RatesOfThePeriodComeFromTheRateTableUnlessStored) {
    db().execute("DELETE FROM Di WHERE Ano = '2024'");
    auto d = udme::CargarDatosDiferencia(contexto());
    EXPECT_EQ(d.cuentaPerdida, "");
    EXPECT_DOUBLE_EQ(d.compra[4], kCompra);
    EXPECT_DOUBLE_EQ(d.venta[4], kVenta);
    EXPECT_DOUBLE_EQ(d.compra[3], udme::kTasaVacia);

    // The year's row is added when missing, then rewritten; a stored rate wins over the table.
    d.cuentaPerdida = kPerdida;
    d.cuentaGanancia = kGanancia;
    d.centroCosto = kCentro;
    d.compra[4] = 3.7;
    d.venta[4] = udme::kTasaVacia;
    udme::GrabarDatosDiferencia(db(), "Di", "2024", d);
    udme::GrabarDatosDiferencia(db(), "Di", "2024", d);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Di WHERE Ano = '2024'"), 1);
    const auto leidos = udme::CargarDatosDiferencia(contexto());
    EXPECT_EQ(leidos.cuentaPerdida, kPerdida);
    EXPECT_EQ(leidos.cuentaGanancia, kGanancia);
    EXPECT_EQ(leidos.centroCosto, kCentro);
    EXPECT_DOUBLE_EQ(leidos.compra[4], 3.7);
    EXPECT_DOUBLE_EQ(leidos.venta[4], kVenta);

    // Period "02": the closing rates of the year before in element 0.
    db().execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2023-12-31', 3.71, 3.72)");
    auto c = contexto();
    c.mes = "02";
    const auto febrero = udme::CargarDatosDiferencia(c);
    EXPECT_DOUBLE_EQ(febrero.compra[0], 3.71);
    EXPECT_DOUBLE_EQ(febrero.venta[0], 3.72);
    EXPECT_EQ(udme::FechaDelPeriodo("2024", "01").display(), "01/01/2024");
    EXPECT_EQ(udme::FechaDelPeriodo("2024", "14").display(), "31/12/2024");
    EXPECT_EQ(udme::FechaDelPeriodo("2024", "03").display(), "29/02/2024");
}

// --------------------------------------------------------------------------------- the run

TEST_F(Diferencia, DifferenceLinesAreTheRevaluationLessTheNationalBalance) {
    // An earlier difference line naming a blank asset: the register keeps its asset of blank code.
    db().execute("INSERT INTO Ac2024 (Codigo) VALUES ('')");
    db().execute("UPDATE Tr052024 SET Activo = ' ' WHERE Tipo = '800'");
    const auto activos = contar("SELECT COUNT(*) FROM Ac2024");
    const auto r = correr(datos());
    ASSERT_TRUE(r.completo) << r.error;

    // Documents: each foreign document of 4212, valued at the selling rate (chart type 3).
    std::map<std::string, Currency> esperado;
    for (const char* serieNumero : {"F001|00000102", "F003|00000009"}) {
        const std::string sn = serieNumero;
        const std::string serie = sn.substr(0, 4), numero = sn.substr(5);
        const auto [mn, me] = sumas("Cuenta = '4212' AND Serie_Documento = ?1 AND Numero_Documento = ?2",
                                    {Value(serie), Value(numero)});
        const Currency D = mn.rounded(2) - me.times(db::Rate::fromDouble(kVenta), 2);
        if (!D.isZero()) esperado[numero] = D;
    }
    ASSERT_FALSE(esperado.empty());
    Currency netoDocs;
    std::map<std::string, Currency> escritos;
    for (const auto& l : lineas800("000002")) {
        if (l.chain != 0) continue;
        if (l.cuenta == "4212") {
            escritos[l.documento] = l.haber - l.debe;
            EXPECT_EQ(l.auxiliar, contable::kProveedor);
        }
        netoDocs = netoDocs + l.debe - l.haber;
    }
    EXPECT_EQ(escritos, esperado);
    EXPECT_TRUE(netoDocs.isZero());

    // Balances: 1042 valued at the buying rate of its debit balance, the national balance read
    // after the document lines (none on 1042).
    const auto [mn, me] = sumas("Cuenta = '1042'", {});
    ASSERT_GT(me, Currency());
    const Currency D = (mn - me.times(db::Rate::fromDouble(kCompra), 4)).rounded(2);
    const auto saldos = lineas800("000003");
    ASSERT_FALSE(saldos.empty());
    EXPECT_EQ(saldos.front().cuenta, "1042");
    EXPECT_EQ(saldos.front().haber - saldos.front().debe, D);
    EXPECT_EQ(saldos.front().auxiliar, "20100000001");
    Currency netoSaldos;
    for (const auto& l : saldos) netoSaldos = netoSaldos + l.debe - l.haber;
    EXPECT_TRUE(netoSaldos.isZero());
    // The counterpart: a loss on 676 with the cost centre, or a gain on 776.
    const Linea& contra = saldos[1];
    if (D > Currency()) {
        EXPECT_EQ(contra.cuenta + "/" + contra.centro, std::string(kPerdida) + "/" + kCentro);
    } else {
        EXPECT_EQ(contra.cuenta, kGanancia);
    }

    EXPECT_EQ(contar("SELECT COUNT(*) FROM Ac2024"), activos);
    // The month's earlier difference voucher 000001 is gone; the year's row holds the set-up.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND Numero = '000001'"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Di WHERE Ano = '2024' AND Cuenta = '676' AND Cuenta_Generadora = '776'"), 1);
}

TEST_F(Diferencia, ASecondRunChangesNothingAndBalancesEqualARecoveryOfTheMonth) {
    // A line of negative credit on each of two accounts, the credit total unchanged: the rebuild
    // posts them as the recovery does.
    for (auto [cuenta, haber] : {std::pair{"1041", -30}, std::pair{"101", 30}}) {
        contable::LineaSuelta l;
        l.mes = "05";
        l.tipo = "006";
        l.numero = "000009";
        l.cuenta = cuenta;
        l.haber = haber;
        contable::AgregarLinea(db(), l);
    }
    ASSERT_TRUE(correr(datos()).completo);
    const auto celdasUna = CeldasSaldos();
    auto contenido = [&] {
        std::multiset<Linea> out;
        for (const char* n : {"000002", "000003"})
            for (auto l : lineas800(n)) {
                l.chain = 0;
                out.insert(l);
            }
        return out;
    };
    const auto lineasUna = contenido();
    const auto total = contar("SELECT COUNT(*) FROM Tr052024");

    const auto r = correr(datos());
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(contenido(), lineasUna);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024"), total);
    EXPECT_EQ(CeldasSaldos(), celdasUna);
    EXPECT_EQ(celdasUna.at("Sa2024|1041|" + plugins::columnaPeriodo(5, 1)), cur("-30"));

    recovery::Avance silencio;
    const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({false, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    EXPECT_EQ(CeldasSaldos(), celdasUna);
}

// A payment of April entered before its foreign invoice of February: the document's row is the
// same whichever was entered first, so the difference revalues it on the posted state as after a
// full recovery, and the recovery after the run changes no balance cell.
TEST_F(Diferencia, ADocumentPaidBeforeItsInvoiceIsEnteredIsRevaluedWithAndWithoutARecovery) {
    // A line written and posted as the voucher window does, at its own rate (kept by a recovery).
    auto asiento = [&](const std::string& mes, const std::string& numero, std::int32_t orden, const std::string& cuenta,
                       const std::string& auxiliar, const char* debe, const char* haber, const std::string& moneda,
                       double tasa, const std::string& fecha) {
        asientos::DatosTransaccion d;
        d.Tipo = "006";
        d.Numero = numero;
        d.Cuenta = cuenta;
        d.Auxiliar = db::text::padRight(auxiliar, 11);
        d.Centro_de_Costo = std::string(7, ' ');
        d.Tipo_Documento = auxiliar.empty() ? "00" : "01";
        d.Serie_Documento = auxiliar.empty() ? "" : "F009";
        d.Numero_Documento = auxiliar.empty() ? "" : "00000077";
        d.Fecha_Documento = d.Vencimiento = fecha;
        d.Debe = cur(debe);
        d.Haber = cur(haber);
        d.Moneda = moneda;
        d.Tipo_de_Cambio = tasa;
        d.Cambio = "E";
        d.Detalle = "Documento pagado antes";
        contable::LineaPosteada(s, mes, d, orden);
    };
    asiento("05", "000031", 1, "4212", contable::kProveedor, "200.00", "0", "N", 3.8, "20/04/2024");
    asiento("05", "000031", 2, "1041", "", "0", "200.00", "N", 3.8, "20/04/2024");
    asiento("03", "000031", 1, "4212", contable::kProveedor, "0", "100.00", "E", 3.5, "15/02/2024");
    asiento("03", "000031", 2, "1041", "", "100.00", "0", "E", 3.5, "15/02/2024");
    EXPECT_EQ(db().scalar("SELECT Original FROM SN2024 WHERE Numero = '00000077'")->toText(), "E");

    auto documento = [&] {
        std::vector<Linea> v;
        for (const auto& l : lineas800("000002"))
            if (l.documento == "00000077") v.push_back(l);
        return v;
    };
    ASSERT_TRUE(correr(datos()).completo);
    const auto posteado = documento();
    ASSERT_FALSE(posteado.empty());
    // Its foreign balance at the selling rate against its national balance.
    const auto [mn, me] = sumas("Cuenta = '4212' AND Numero_Documento = '00000077'", {});
    EXPECT_EQ(me, cur("-47.37"));
    EXPECT_EQ(posteado.front().haber - posteado.front().debe, mn.rounded(2) - me.times(db::Rate::fromDouble(kVenta), 2));
    const auto celdas = CeldasSaldos();

    recovery::Avance silencio;
    const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    EXPECT_EQ(CeldasSaldos(), celdas);
    ASSERT_TRUE(correr(datos()).completo);
    EXPECT_EQ(documento(), posteado);
    EXPECT_EQ(CeldasSaldos(), celdas);
}

TEST_F(Diferencia, TheJournalKeepsItsRowKeyAndTheModelsIndexes) {
    for (const auto& ix : db().tableDef("Tr052024").indexes)
        if (ix.name == "TIPOCTAAUXTDSNRO" || ix.name == "Orden") db().dropIndex("Tr052024", ix);
    db().createIndex("Tr052024", db::IndexDef{"Registro", {{"Registro", false}}, true, false});
    ASSERT_TRUE(correr(datos()).completo);
    const auto def = db().tableDef("Tr052024");
    std::set<std::string> nombres;
    for (const auto& ix : def.indexes) {
        nombres.insert(ix.name);
        EXPECT_FALSE(ix.unique) << ix.name;
    }
    EXPECT_EQ(nombres, (std::set<std::string>{"Chain", "EnFacturacion", "FechaDocRegistro", "TIPOCTAAUXTDSNRO", "Orden",
                                              "TipoNumero", "CuentaAuxiliar"}));
    EXPECT_TRUE(def.field("Registro")->counter);
}

// The examples of the rules on balances of their own: rows of the opening period, which the
// month's rebuild leaves as they are, on accounts without lines; the periods' balances marked
// verified, as a recovery leaves them.
class Ejemplos : public Diferencia {
protected:
    void SetUp() override {
        Diferencia::SetUp();
        if (HasFatalFailure()) return;
        db().execute("UPDATE Pl2024 SET DiferenciaMovimiento = 0, Diferencia_de_Cambio = 0");
        db().execute("UPDATE Gr SET Nombre = '11111000000000' WHERE PrefijoCodigo = 'VR999999'");
    }

    // An analysis account of a chart type that no balance row names yet.
    std::string cuentaLibre(int tipo, const char* tabla) {
        auto v = db().scalar("SELECT Cuenta FROM Pl2024 WHERE Tipo = ?1 AND Analisis <> 0 AND Cuenta NOT IN "
                             "(SELECT Cuenta FROM " + std::string(tabla) + ") AND Cuenta NOT IN (SELECT Cuenta FROM MPl2024) "
                             "AND Cuenta NOT IN (SELECT Cuenta_Generadora FROM MPl2024) ORDER BY Cuenta LIMIT 1",
                             {Value(tipo)});
        EXPECT_TRUE(v && !v->isNull()) << "tipo " << tipo;
        return v ? db::text::trim(v->toText()) : std::string();
    }

    // Opening debit (positive) or credit (negative) of a balance row.
    void apertura(const std::string& tabla, std::vector<std::pair<std::string, Value>> claves, Currency saldo) {
        std::string columnas, marcas;
        std::vector<Value> v;
        for (auto& [c, valor] : claves) {
            columnas += c + ", ";
            marcas += "?, ";
            v.push_back(valor);
        }
        v.push_back(Value(saldo > Currency() ? saldo : Currency()));
        v.push_back(Value(saldo < Currency() ? -saldo : Currency()));
        db().execute("INSERT INTO " + tabla + " (" + columnas + "Apertura_Debe, Apertura_Haber) VALUES (" + marcas + "?, ?)", v);
    }

    void documento(const std::string& cuenta, const char* numero, Currency mn, Currency me) {
        const plugins::ClaveSaldos k(s.NivelesCuenta.LongitudCuenta);
        const std::string clave = k.busquedaDoc(cuenta, contable::kCliente, "01", "F009", numero);
        for (auto [tabla, saldo] : {std::pair{"SN2024", mn}, std::pair{"SE2024", me}})
            apertura(tabla, {{"Cuenta", Value(cuenta)}, {"Auxiliar", Value(contable::kCliente)}, {"Tipo", Value("01")},
                             {"Serie", Value("F009")}, {"Numero", Value(numero)}, {"BusquedaDoc", Value(clave)},
                             {"Original", Value("E")}},
                     saldo);
    }

    void cuenta(const std::string& cuenta, Currency mn, Currency me) {
        const plugins::ClaveSaldos k(s.NivelesCuenta.LongitudCuenta);
        for (auto [tabla, saldo] : {std::pair{"Sa2024", mn}, std::pair{"Ex2024", me}})
            apertura(tabla, {{"Cuenta", Value(cuenta)}, {"Busqueda", Value(k.busqueda(cuenta, "", ""))}, {"Tipo", Value("01")},
                             {"Longitud", Value(static_cast<long long>(cuenta.size()))}},
                     saldo);
    }

    // The lines of a voucher without destination lines: account, debit - credit, order.
    std::vector<std::tuple<std::string, Currency, long long>> voucher(const std::string& numero) {
        std::vector<std::tuple<std::string, Currency, long long>> out;
        auto st = db().prepare("SELECT Cuenta, DebeMN - HaberMN, ORDEN FROM Tr052024 WHERE Tipo = '800' AND Numero = ?1"
                               " AND Chain = 0 ORDER BY ORDEN, Registro");
        st.bind(1, Value(numero));
        while (st.step()) out.emplace_back(db::text::trim(st.columnText(0)), Currency::fromRaw(st.columnInt(1)), st.columnInt(2));
        return out;
    }
};

TEST_F(Ejemplos, DocumentsValuedAtTheRateOfTheirChartType) {
    const std::string activo = cuentaLibre(1, "SN2024"), pasivo = cuentaLibre(4, "SN2024");
    db().execute("UPDATE Pl2024 SET DiferenciaMovimiento = 1 WHERE Cuenta IN (?1, ?2)", {Value(activo), Value(pasivo)});
    documento(activo, "00000001", cur("3400"), cur("1000"));
    documento(pasivo, "00000002", cur("-1700"), cur("-500"));
    const auto r = correr(datos(3.45, 3.46));
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(voucher("000002"), (std::vector<std::tuple<std::string, Currency, long long>>{
                                     {activo, cur("50"), 1}, {pasivo, cur("-30"), 2}, {kGanancia, cur("-20"), 3}}));
}

TEST_F(Ejemplos, BalancesValuedAtTheRateOfTheirSign) {
    const std::string a = cuentaLibre(1, "Sa2024");
    db().execute("UPDATE Pl2024 SET Diferencia_de_Cambio = 1 WHERE Tipo = 1 AND Analisis <> 0 AND Cuenta NOT IN "
                 "(SELECT Cuenta FROM Sa2024) AND Cuenta NOT IN (SELECT Cuenta FROM MPl2024) AND Cuenta NOT IN "
                 "(SELECT Cuenta_Generadora FROM MPl2024)");
    const auto libres = [&] {
        std::vector<std::string> v;
        auto st = db().prepare("SELECT Cuenta FROM Pl2024 WHERE Diferencia_de_Cambio = 1 ORDER BY Cuenta LIMIT 3");
        while (st.step()) v.push_back(db::text::trim(st.columnText(0)));
        return v;
    }();
    ASSERT_EQ(libres.size(), 3u);
    ASSERT_EQ(libres[0], a);
    cuenta(libres[0], cur("6760"), cur("2000"));
    cuenta(libres[1], cur("-3380"), cur("-1000"));
    cuenta(libres[2], cur("0.35"), cur("0"));
    const auto r = correr(datos(3.40, 3.41));
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(voucher("000003"), (std::vector<std::tuple<std::string, Currency, long long>>{
                                     {libres[0], cur("40"), 1},
                                     {libres[1], cur("-30"), 2},
                                     {libres[2], cur("-0.35"), 3},
                                     {kGanancia, cur("-9.65"), 4}}));
    // Every line of the voucher carries the company's RUC.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND Numero = '000003' AND Chain = 0 "
                     "AND Auxiliar <> '20100000001'"),
              0);
}

// ---------------------------------------------------------------------------------- faults

TEST_F(Diferencia, RefusalsAndFailuresChangeNothing) {
    auto foto = [&] {
        std::vector<std::string> filas;
        for (const char* t : {"Tr052024", "Di", "Ac2024"}) {
            auto st = db().prepare(std::string("SELECT * FROM ") + t + " ORDER BY 1");
            while (st.step()) {
                std::string f = t;
                for (int i = 0; i < st.columnCount(); ++i) f += "|" + st.column(i).toText();
                filas.push_back(f);
            }
        }
        return std::make_pair(filas, CeldasSaldos());
    };
    const auto antes = foto();
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::function<void()> deshacer;
        udme::DatosDiferencia datos;
        std::string mensaje;   // what the failure's text holds
    };
    std::optional<db::Database> otra;
    std::optional<db::Transaction> retenida;
    auto d = datos();
    auto sinCentro = d;
    sinCentro.centroCosto = "";
    auto ajena = d;
    ajena.cuentaGanancia = "7999999";
    const std::vector<Caso> casos = {
        {"buying rate 0.001", [] {}, [] {}, datos(udme::kTasaVacia, kVenta), udme::kSinTasas},
        {"selling rate 0.001", [] {}, [] {}, datos(kCompra, udme::kTasaVacia), udme::kSinTasas},
        {"no cost-centre account", [] {}, [] {}, sinCentro, "Es indispensable completar información"},
        {"an account not in the chart", [] {}, [] {}, ajena, "Cuenta no encontrada."},
        {"the month locked",
         [&] { db().execute("UPDATE xCtbCierres SET Abril = 1 WHERE " + db::quoteName("Año") + " = '2024'"); },
         [&] { db().execute("UPDATE xCtbCierres SET Abril = 0 WHERE " + db::quoteName("Año") + " = '2024'"); }, d,
         udme::kMesBloqueado},
        {"the write lock held by another station",
         [&] {
             otra.emplace(db::Database::open(db().path(), s.ClaveBase));
             retenida.emplace(otra->transaction());
             otra->execute("UPDATE Di SET Usuario = Usuario");
         },
         [&] {
             retenida.reset();
             otra.reset();
         },
         d, udme::kEnUso},
        {"a destination cycle on the loss account",
         [&] {
             db().execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES "
                          "('676', '941', 100, 0), ('676', '7911101', 0, 100), ('941', '676', 100, 0)");
         },
         [&] { db().execute("DELETE FROM MPl2024 WHERE Cuenta_Generadora IN ('676', '941') AND Cuenta IN ('941', '676', '7911101')"); },
         d, "Las cuentas de destino forman un ciclo: "},
        {"a failure at the balance voucher",
         [&] {
             db().execute("CREATE TRIGGER falla AFTER INSERT ON Tr052024 WHEN NEW.Numero = '000003' "
                          "BEGIN SELECT RAISE(ABORT, 'falla inyectada'); END");
         },
         [&] { db().execute("DROP TRIGGER falla"); }, d, "falla inyectada"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.preparar();
        const auto r = correr(c.datos);
        c.deshacer();
        EXPECT_FALSE(r.completo);
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.error.find(c.mensaje), std::string::npos) << r.error;
        EXPECT_TRUE(foto() == antes);
    }
}

TEST_F(Diferencia, OpeningChecksInTheirOrder) {
    auto c = contexto();
    EXPECT_EQ(udme::RevisarApertura(c, 0), "");
    EXPECT_EQ(udme::RevisarApertura(c, 1), udme::kMesBloqueado);
    // Balances out of step with the journal: a recovery is asked for, naming the period.
    db().execute("UPDATE Sa2024 SET Abril_Debe = Abril_Debe + 10000");
    db().execute("UPDATE Gr SET Nombre = '00000000000000' WHERE PrefijoCodigo = 'VR999999'");
    EXPECT_NE(udme::RevisarApertura(c, 0).find("Recuperación de Saldos, previo al Reporte. Periodo Abril."), std::string::npos);
    EXPECT_EQ(udme::RevisarApertura(c, 1), udme::kMesBloqueado);
    db().execute("DELETE FROM Sa2024");
    EXPECT_EQ(udme::RevisarApertura(c, 1), udme::kSaldosVacios);
}

} // namespace
} // namespace vorlan::test
