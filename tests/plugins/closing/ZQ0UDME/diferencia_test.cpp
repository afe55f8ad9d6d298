// The month's exchange difference on the posted company-year (period 05, April): the accounts and
// rates of the year, the difference lines against sums of the journal, the vouchers, a rerun, the
// balances against a recovery of the month and of the year, a held write lock waited for, and the
// failures that must change nothing.
#include <gtest/gtest.h>

#include <chrono>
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
#include "bloqueo_en_espera.h"
#include "common/ControlErrores.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "recovery/Recuperacion.h"
#include "session/ParametrosSesion.h"
#include "recuperacion_completa.h"
#include "saldos_filas.h"
#include "vouchers/AsientosDatos.h"
#include "vouchers/posting/Comandos.h"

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

// The run's context for the session's company-year and the period `mes`, as the plug-in builds it.
udme::Contexto ContextoDe(shell::Sesion& s, const std::string& mes) {
    udme::Contexto c = udme::ContextoDe(shell::ParametrosSesion(s, nullptr));
    c.mes = mes;
    c.ruc = "20100000001";
    c.usuario = "ANA";
    return c;
}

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

    udme::Contexto contexto() { return ContextoDe(s, s.MesProceso); }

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


    // The number of the run's voucher whose lines carry `detalle`: the documents' or the
    // balances' ("-" when the run wrote none).
    std::string numero800(const char* detalle) {
        const auto v = db().scalar("SELECT Numero FROM Tr052024 WHERE Tipo = '800' AND Chain = 0 AND trim(Detalle) = ?1"
                                   " ORDER BY Registro LIMIT 1",
                                   {Value(detalle)});
        return v && !v->isNull() ? v->toText() : std::string("-");
    }
    std::string numeroDocumentos() { return numero800(udme::kDetalleDocumentos); }
    std::string numeroSaldos() { return numero800(udme::kDetalleSaldos); }

    // The lines of the run's two vouchers, whatever their keys.
    std::multiset<Linea> lineasDiferencia() {
        std::multiset<Linea> out;
        for (const std::string& n : {numeroDocumentos(), numeroSaldos()})
            for (auto l : lineas800(n)) {
                l.chain = 0;
                out.insert(l);
            }
        return out;
    }

    long long contar(const std::string& sql) { return db().scalar(sql)->toInt(); }

    // What a run that fails must leave as it was: the month's journal, "Di", the assets and the
    // balances.
    std::pair<std::vector<std::string>, std::map<std::string, Currency>> foto() {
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
    }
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
    for (const auto& l : lineas800(numeroDocumentos())) {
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
    const auto saldos = lineas800(numeroSaldos());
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
    // The month's earlier difference vouchers are gone (the run's own are numbered from 000001);
    // the year's row holds the set-up.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND trim(Detalle) NOT IN "
                     "('DCP Asiento por Diferencia de Cambio', 'Asiento por Diferencia de Cambio Saldos')"),
              0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Di WHERE Ano = '2024' AND Cuenta = '676' AND Cuenta_Generadora = '776'"), 1);
}

TEST_F(Diferencia, ASecondRunChangesNothingAndBalancesEqualARecoveryOfTheMonth) {
    // A line of negative credit on one of two accounts, posted as it stands: the rebuild posts
    // them as the recovery does.
    for (auto [cuenta, haber] : {std::pair{"1041", -30}, std::pair{"101", 30}}) {
        contable::LineaSuelta l;
        l.mes = "05";
        l.tipo = "006";
        l.numero = "000009";
        l.cuenta = cuenta;
        l.haber = haber;
        contable::AgregarLinea(db(), l);
    }
    {
        plugins::UDSaldosCTB motor;
        contable::ConfigurarMotorDe(s, motor, "05");
        auto postings = asientos::PostingsDeLineas(asientos::LeerLineas(db(), "Tr052024", " WHERE TipoNumero = '006000009'"), 1);
        asientos::Postear(motor, postings);
    }
    ASSERT_TRUE(correr(datos()).completo);
    const auto celdasUna = CeldasSaldos();
    const auto lineasUna = lineasDiferencia();
    const auto total = contar("SELECT COUNT(*) FROM Tr052024");

    const auto r = correr(datos());
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(lineasDiferencia(), lineasUna);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024"), total);
    EXPECT_EQ(CeldasSaldos(), celdasUna);
    EXPECT_EQ(celdasUna.at("Sa2024|1041|" + plugins::columnaPeriodo(5, 1)), cur("-30"));

    recovery::Avance silencio;
    const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({false, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    EXPECT_EQ(CeldasSaldos(), celdasUna);
}

// A run in March, a month without difference vouchers of before (the runs of April take the
// posted year's own ones back): a full recovery after it, and after a second run, changes no
// column of any balance row.
TEST_F(Diferencia, AFullRecoveryAfterARunChangesNoColumnOfAnyBalanceRow) {
    // Period 05 first: its run takes back the year's own voucher 800-000002, whose line is the
    // latest movement of a foreign document; then April, at rates of its own.
    for (const char* mes : {"05", "04"}) {
        auto c = contexto();
        c.mes = mes;
        auto d = datos();
        d.compra[3] = 3.81;
        d.venta[3] = 3.815;
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(std::string(mes) + " " + std::to_string(vez));
            const auto r = udme::Ejecutar(c, d);
            ASSERT_TRUE(r.completo) << r.error;
            EXPECT_GT(r.lineasDocumentos, 0);
            EXPECT_GT(r.lineasSaldos, 0);
            EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
        }
    }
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
        for (const auto& l : lineas800(numeroDocumentos()))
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

// A foreign invoice of January paid in March by a national payment, the invoice then taken back
// (its voucher removed, its line deleted through the line command, or moved by it to another
// document): the document's row is the
// row a recovery builds from the payment alone, national, with the payment's date, period and
// detail, so the difference of April books nothing for it, before and after a recovery.
TEST_F(Diferencia, AnInvoiceTakenBackLeavesItsDocumentAsARecoveryBuildsItFromWhatRemains) {
    db().execute("UPDATE Pl2024 SET DiferenciaMovimiento = 1 WHERE Cuenta = '1212'");
    db().execute("DELETE FROM xCtbCierres");   // January open again
    struct Caso {
        const char* como;
        const char* numero;   // of the document
        const char* voucher;  // of the invoice and of the payment
    };
    for (const auto& [como, numero, voucher] : {Caso{"voucher", "00000909", "000050"}, Caso{"linea", "00000910", "000060"},
                                                Caso{"modificada", "00000911", "000070"}}) {
        SCOPED_TRACE(como);
        contable::Asentador a(s);
        a.periodo("02");
        a.dia(10);
        auto factura = a.documento("1212", "100.00", "0", contable::kCliente, "01", "F001", numero, "E");
        factura.Detalle = "Factura en dolares";
        ASSERT_TRUE(a.voucher("700", voucher, {factura, a.linea("70121", "0", "100.00", "E")}));
        a.periodo("04");
        a.dia(15);
        auto pago = a.documento("1212", "0", "200.00", contable::kCliente, "01", "F001", numero);
        pago.Detalle = "Cobranza";
        ASSERT_TRUE(a.voucher("011", voucher, {a.documento("1041", "200.00", "0", contable::kCliente, "00", "", "0050"), pago}));

        a.periodo("02");
        auto saldos = vouchers::CrearSaldos(s);
        if (std::string(como) == "voucher") {
            vouchers::EliminarVouchers(s, *saldos, {std::string("700") + voucher}, [&](const std::string& k, plugins::UDSaldosCTB& m) {
                asientos::ActualizarSaldosVoucher(s.BaseEmpresa, s.ArchivoTrMes, k, m);
            });
        } else {
            vouchers::Posteo p(s, *saldos);
            p.cabecera = {"700", voucher, *db::Date::make(2024, 1, 10), {}};
            const auto registro = db().scalar("SELECT Registro FROM Tr022024 WHERE TipoNumero = ?1 AND trim(Cuenta) = '1212'",
                                              {Value(std::string("700") + voucher)});
            ASSERT_TRUE(registro);
            const auto r = static_cast<std::int32_t>(registro->toInt());
            if (std::string(como) == "linea") {
                ASSERT_TRUE(vouchers::ComandoEliminarLinea(p, r));
            } else {   // the invoice moved to another document
                auto e = vouchers::EntradaDesde(*asientos::LeerLinea(db(), "Tr022024", r));
                e.NumeroDocumento = "00000999";
                ASSERT_TRUE(vouchers::ComandoModificarLinea(p, r, e));
            }
        }
        a.periodo("05");

        auto fila = [&] {
            auto st = db().prepare("SELECT Original, Fecha, MesPro, Detalle, TipoNumero, Ultimo FROM SN2024 WHERE "
                                   "trim(Cuenta) = '1212' AND Numero = ?1");
            st.bind(1, Value(numero));
            std::vector<std::string> v;
            if (st.step())
                for (int i = 0; i < 6; ++i) v.push_back(st.columnText(i));
            return v;
        };
        EXPECT_EQ(fila(), (std::vector<std::string>{"N", "2024-03-15", "04", "Cobranza", std::string("011") + voucher,
                                                    "2024-03-15"}));
        // The foreign row: the payment at its rate is all that remains.
        EXPECT_EQ(db().scalar("SELECT Original FROM SE2024 WHERE trim(Cuenta) = '1212' AND Numero = ?1",
                              {Value(numero)})->toText(), "N");
        auto documento = [&] {
            std::vector<Linea> v;
            for (const auto& l : lineas800(numeroDocumentos()))
                if (l.documento == numero) v.push_back(l);
            return v;
        };
        ASSERT_TRUE(correr(datos()).completo);
        EXPECT_TRUE(documento().empty());
        const auto filas = FilasDeSaldos(db(), {"SN2024", "SE2024"}, true);
        recovery::Avance silencio;
        const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
        ASSERT_TRUE(rec.completo) << rec.error;
        EXPECT_EQ(FilasDeSaldos(db(), {"SN2024", "SE2024"}, true), filas);
        ASSERT_TRUE(correr(datos()).completo);
        EXPECT_TRUE(documento().empty());
    }
}

// The difference lines a run booked on an account, as "D 640.07" or "H 0.01".
std::vector<std::string> lineasDeCuenta(db::Database& db, const std::string& cuenta) {
    std::vector<std::string> out;
    auto st = db.prepare("SELECT DebeMN, HaberMN FROM Tr052024 WHERE Tipo = '800' AND trim(Cuenta) = ?1 ORDER BY Registro");
    st.bind(1, Value(cuenta));
    while (st.step())
        out.push_back(st.columnCurrency(0).isZero() ? "H " + st.columnCurrency(1).toPlain(2)
                                                   : "D " + st.columnCurrency(0).toPlain(2));
    return out;
}

// How the foreign movement of an account revalued by balance goes, and what the run then books
// on it: its rows (the all-zero foreign row among them) exist while a line reaches them, whatever
// their amounts, and never after.
struct RetiroPorSaldo {
    const char* nombre;
    const char* cuenta;
    const char* debeNacional;      // the national line at `tasaNacional` that stays
    double tasaNacional;
    const char* retirado;          // the movement taken back (of voucher 006-000072), or "nunca"
    std::vector<std::string> esperadas;
    friend void PrintTo(const RetiroPorSaldo& c, std::ostream* os) { *os << c.nombre; }
};

class DiferenciaRetiro : public Diferencia, public ::testing::WithParamInterface<RetiroPorSaldo> {};

TEST_P(DiferenciaRetiro, RowsExistWhileALineReachesThemAndTheRunBooksWhatARecoveryGives) {
    const RetiroPorSaldo& c = GetParam();
    db().execute("UPDATE Pl2024 SET Diferencia_de_Cambio = 1 WHERE Cuenta = ?1", {Value(c.cuenta)});
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(10);
    const bool debe = c.debeNacional[0] != '-';
    const char* importe = debe ? c.debeNacional : c.debeNacional + 1;
    auto propia = a.linea(c.cuenta, debe ? importe : "0", debe ? "0" : importe);
    auto contra = a.linea("1041", debe ? "0" : importe, debe ? importe : "0");
    propia.Cambio = contra.Cambio = c.tasaNacional;
    if (c.tasaNacional == 0)   // dated on a day without a rate: a recovery keeps its rate 0
        for (auto* e : {&propia, &contra}) e->FechaDocumento = e->Vencimiento = *db::Date::make(2024, 4, 12);
    ASSERT_TRUE(a.voucher("006", "000071", {propia, contra}));
    const std::string retirado = c.retirado;
    if (retirado != "nunca") {
        // A movement of 100.00 at 3.7702, foreign or national as the case has it.
        const std::string moneda = retirado == "nacional quitado" ? "N" : "E";
        auto d = a.linea(c.cuenta, "100.00", "0", moneda);
        auto h = a.linea("1041", "0", "100.00", moneda);
        d.Cambio = h.Cambio = 3.7702;
        ASSERT_TRUE(a.voucher("006", "000072", {d, h}));
        if (retirado == "lineas") {
            a.abrir("006", "000072");
            const auto registros = asientos::LeerLineas(db(), "Tr052024", " WHERE TipoNumero = '006000072' ORDER BY Registro");
            ASSERT_EQ(registros.size(), 2u);
            for (const auto& l : registros) ASSERT_TRUE(a.eliminar(static_cast<std::int32_t>(l.Registro)));
        } else {
            a.eliminarVouchers({"006000072"});
        }
    }
    ASSERT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    ASSERT_TRUE(correr(datos()).completo);
    EXPECT_EQ(lineasDeCuenta(db(), c.cuenta), c.esperadas);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    ASSERT_TRUE(correr(datos()).completo);
    EXPECT_EQ(lineasDeCuenta(db(), c.cuenta), c.esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DiferenciaRetiro,
    ::testing::Values(
        // 32231: H 640.07 national at rate 0; the foreign D 100.00 deleted line by line, removed
        // with its voucher, or never posted: no foreign row, nothing to revalue.
        RetiroPorSaldo{"lineas", "32231", "-640.07", 0, "lineas", {}},
        RetiroPorSaldo{"voucher", "32231", "-640.07", 0, "voucher", {}},
        RetiroPorSaldo{"nunca", "32231", "-640.07", 0, "nunca", {}},
        // 35213: D 0.01 national at 3.7019 (0.00 in ME) keeps its foreign rows, with or without a
        // national D 100.00 removed with its voucher: 0.01 to revalue.
        RetiroPorSaldo{"centimo", "35213", "0.01", 3.7019, "nunca", {"H 0.01"}},
        RetiroPorSaldo{"centimoQuitado", "35213", "0.01", 3.7019, "nacional quitado", {"H 0.01"}}),
    [](const ::testing::TestParamInfo<RetiroPorSaldo>& i) { return std::string(i.param.nombre); });

// One document spelt in other letters by its lines ("A0910" and "a0910"; the row key is blind to
// case): posting and a recovery keep the spelling of its first movement, and once the invoice is
// removed the row is the payment's, found whatever its letters, with nothing to revalue.
TEST_F(Diferencia, ADocumentNumberInOtherLettersIsOneDocument) {
    db().execute("UPDATE Pl2024 SET DiferenciaMovimiento = 1 WHERE Cuenta = '1212'");
    db().execute("DELETE FROM xCtbCierres");   // January open again
    contable::Asentador a(s);
    // The payment is posted before the invoice it pays.
    a.periodo("04");
    a.dia(15);
    auto pago = a.documento("1212", "0", "200.00", contable::kCliente, "01", "F001", "a0910");
    pago.Detalle = "Cobranza";
    ASSERT_TRUE(a.voucher("011", "000080", {a.documento("1041", "200.00", "0", contable::kCliente, "00", "", "0080"), pago}));
    a.periodo("02");
    a.dia(10);
    ASSERT_TRUE(a.voucher("700", "000080", {a.documento("1212", "100.00", "0", contable::kCliente, "01", "F001", "A0910", "E"),
                                            a.linea("70121", "0", "100.00", "E")}));
    auto fila = [&](const char* tabla) {
        auto st = db().prepare(std::string("SELECT Numero, Original, Fecha, MesPro FROM ") + tabla +
                               " WHERE trim(Cuenta) = '1212' AND Numero = 'A0910'");
        std::vector<std::string> v;
        while (st.step())
            for (int i = 0; i < 4; ++i) v.push_back(st.columnText(i));
        return v;
    };
    EXPECT_EQ(fila("SN2024"), (std::vector<std::string>{"A0910", "E", "2024-01-10", "02"}));
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");

    a.eliminarVouchers({"700000080"});
    EXPECT_EQ(fila("SN2024"), (std::vector<std::string>{"a0910", "N", "2024-03-15", "04"}));
    EXPECT_EQ(fila("SE2024"), fila("SN2024"));
    a.periodo("05");
    ASSERT_TRUE(correr(datos()).completo);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND Numero_Documento = 'A0910'"), 0);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

// A payment whose auxiliary is stored with a blank before it (" 20600000005") belongs to the
// document of its invoice, as posting and a recovery group it: once the invoice's voucher is
// removed the row is the payment's, with nothing to revalue, and a recovery changes nothing.
TEST_F(Diferencia, AnAuxiliaryStoredWithABlankBeforeItIsOneDocument) {
    db().execute("UPDATE Pl2024 SET DiferenciaMovimiento = 1 WHERE Cuenta = '1212'");
    db().execute("DELETE FROM xCtbCierres");   // January open again
    contable::Asentador a(s);
    a.periodo("02");
    a.dia(10);
    ASSERT_TRUE(a.voucher("700", "000090", {a.documento("1212", "100.00", "0", contable::kCliente, "01", "F001", "A0000910", "E"),
                                            a.linea("70121", "0", "100.00", "E")}));
    a.periodo("04");
    a.dia(15);
    const std::string blanco = std::string(" ") + contable::kCliente;
    auto pago = a.documento("1212", "0", "200.00", blanco.c_str(), "01", "F001", "A0000910");
    ASSERT_TRUE(a.voucher("011", "000090", {a.documento("1041", "200.00", "0", contable::kCliente, "00", "", "0090"), pago}));
    ASSERT_EQ(contar("SELECT COUNT(*) FROM Tr042024 WHERE Auxiliar = ' " + std::string(contable::kCliente) + "'"), 1);
    auto fila = [&](const char* tabla) {
        auto st = db().prepare(std::string("SELECT Original, Fecha, MesPro FROM ") + tabla +
                               " WHERE trim(Cuenta) = '1212' AND Numero = 'A0000910'");
        std::vector<std::string> v;
        while (st.step())
            for (int i = 0; i < 3; ++i) v.push_back(st.columnText(i));
        return v;
    };
    EXPECT_EQ(fila("SN2024"), (std::vector<std::string>{"E", "2024-01-10", "02"}));
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");

    a.periodo("02");
    a.eliminarVouchers({"700000090"});
    ASSERT_EQ(contar("SELECT COUNT(*) FROM Tr022024 WHERE TipoNumero = '700000090'"), 0);
    EXPECT_EQ(fila("SN2024"), (std::vector<std::string>{"N", "2024-03-15", "04"}));
    EXPECT_EQ(fila("SE2024"), fila("SN2024"));
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    a.periodo("05");
    ASSERT_TRUE(correr(datos()).completo);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND Numero_Documento = 'A0000910'"), 0);
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

// A foreign line of the selling kind typed at 3.70 where the rate table gives 3.7702: the run of
// its month re-rates it to 377.02 against the 370.00 of its national counter line, and names the
// voucher; so does a run repeated (nothing moves, the voucher still stands unbalanced) and a
// recovery of the year, whichever step moved it. A voucher written unbalanced before any run (its
// line stored at 377.02 already) is named as well; the error list holds them all.
TEST_F(Diferencia, TheVouchersThatStandUnbalancedAreNamedWhicheverStepMovedThem) {
    db().execute("DELETE FROM xCtbCierres");   // January open again
    db().execute("DELETE FROM Ca WHERE Fecha = '2024-01-10'");
    db().execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-01-10', 3.7662, 3.7702)");
    contable::Asentador a(s);
    a.periodo("02");
    a.dia(10);
    auto cobro = a.documento("1212", "100.00", "0", contable::kCliente, "01", "F001", "00000601", "E");
    cobro.Cambio = 3.70;
    ASSERT_TRUE(a.voucher("050", "000001", {cobro, a.documento("4699", "0", "370.00", contable::kProveedor, "01",
                                                                 "F001", "00000601")}));
    auto c = contexto();
    c.mes = "02";
    auto d = datos();
    d.compra[1] = 3.7662;
    d.venta[1] = 3.7702;
    const asientos::VoucherDescuadrado esperado{"02", "050", "000001", cur("377.02"), cur("370.00")};
    const std::string mensaje = "Proceso completo.\n\nQueda 1 voucher descuadrado en moneda nacional:\n"
                                "Voucher 050-000001 de Enero descuadrado en MN: Debe 377.02 Haber 370.00";
    for (const char* corrida : {"the run that re-rates it", "a run repeated"}) {
        SCOPED_TRACE(corrida);
        const auto r = udme::Ejecutar(c, d);
        ASSERT_TRUE(r.completo) << r.error;
        EXPECT_EQ(r.descuadrados, std::vector<asientos::VoucherDescuadrado>{esperado});
        EXPECT_EQ(udme::MensajeFinal(r), mensaje);
    }
    recovery::Avance silencio;
    {
        const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
        ASSERT_TRUE(rec.completo) << rec.error;
        EXPECT_EQ(rec.descuadrados, std::vector<asientos::VoucherDescuadrado>{esperado});
        EXPECT_EQ(recovery::MensajeFinal(rec), mensaje);
    }

    // Stored unbalanced before any run: a national line of 400.00 against a credit of 390.00.
    ASSERT_TRUE(a.voucher("050", "000002", {a.linea("1041", "400.00", "0"), a.linea("70121", "0", "390.00")}));
    const asientos::VoucherDescuadrado otro{"02", "050", "000002", cur("400.00"), cur("390.00")};
    const auto r = udme::Ejecutar(c, d);
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(r.descuadrados, (std::vector<asientos::VoucherDescuadrado>{esperado, otro}));

    // Eleven of them: the message names ten and tells how many more.
    udme::Resultado muchos;
    for (int i = 0; i < 11; ++i) muchos.descuadrados.push_back(esperado);
    EXPECT_NE(udme::MensajeFinal(muchos).find("Quedan 11 vouchers descuadrados"), std::string::npos);
    EXPECT_NE(udme::MensajeFinal(muchos).find("\ny 1 más."), std::string::npos);
}

// A foreign invoice dated on the month's last day, of a voucher type after "800": the difference
// line of that date never becomes the document's first movement, so the document stays foreign
// and a run repeated gives the first run's lines.
TEST_F(Diferencia, ADifferenceLineOnTheInvoicesDateNeverBecomesItsFirstMovement) {
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(30);
    auto factura = a.documento("4212", "0", "100.00", contable::kProveedor, "01", "F009", "00000500", "E");
    auto gasto = a.linea("6011", "100.00", "0", "E");
    for (auto* e : {&factura, &gasto}) {   // a rate of its own, away from the closing rates
        e->Cambio = 3.7;
        e->OpcionCambio = 2;
    }
    ASSERT_TRUE(a.voucher("850", "000001", {gasto, factura}));
    auto original = [&] {
        return db().scalar("SELECT Original FROM SN2024 WHERE trim(Cuenta) = '4212' AND Numero = '00000500'")->toText();
    };
    auto documento = [&] {
        std::vector<Linea> v;
        for (auto l : lineas800(numeroDocumentos()))
            if (l.documento == "00000500") {
                l.chain = 0;
                v.push_back(l);
            }
        return v;
    };
    ASSERT_TRUE(correr(datos()).completo);
    const auto primera = documento();
    ASSERT_EQ(primera.size(), 1u);
    EXPECT_EQ(primera.front().haber, cur("15.40"));   // 100.00 at 3.854 against 370.00
    EXPECT_EQ(original(), "E");
    const auto todas = lineas800(numeroDocumentos());
    ASSERT_TRUE(correr(datos()).completo);
    EXPECT_EQ(documento(), primera);
    EXPECT_EQ(lineas800(numeroDocumentos()).size(), todas.size());
    EXPECT_EQ(original(), "E");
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
    EXPECT_EQ(voucher(numeroDocumentos()), (std::vector<std::tuple<std::string, Currency, long long>>{
                                     {activo, cur("50"), 1}, {pasivo, cur("-30"), 2}, {kGanancia, cur("-20"), 3}}));
}

// The vouchers a run writes are numbered one after another from 000001: a run that writes none
// (no account flagged) takes no number, nor does the documents' voucher when no document differs.
TEST_F(Ejemplos, AVoucherThatGetsNoLineTakesNoNumber) {
    const auto numeros = [&] {
        std::vector<std::string> v;
        auto st = db().prepare("SELECT DISTINCT Numero FROM Tr052024 WHERE Tipo = '800' ORDER BY Numero");
        while (st.step()) v.push_back(st.columnText(0));
        return v;
    };
    ASSERT_TRUE(correr(datos(3.40, 3.41)).completo);
    EXPECT_TRUE(numeros().empty()) << ::testing::PrintToString(numeros());

    // Balances only: their voucher is the first.
    const std::string a = cuentaLibre(1, "Sa2024");
    db().execute("UPDATE Pl2024 SET Diferencia_de_Cambio = 1 WHERE Cuenta = ?1", {Value(a)});
    cuenta(a, cur("6760"), cur("2000"));
    ASSERT_TRUE(correr(datos(3.40, 3.41)).completo);
    EXPECT_EQ(numeros(), std::vector<std::string>{"000001"});
    EXPECT_EQ(numeroSaldos(), "000001");

    // Documents and balances: the documents' first, the balances' next.
    const std::string d = cuentaLibre(1, "SN2024");
    db().execute("UPDATE Pl2024 SET DiferenciaMovimiento = 1 WHERE Cuenta = ?1", {Value(d)});
    documento(d, "00000001", cur("3400"), cur("1000"));
    ASSERT_TRUE(correr(datos(3.45, 3.46)).completo);
    EXPECT_EQ(numeros(), (std::vector<std::string>{"000001", "000002"}));
    EXPECT_EQ(numeroDocumentos(), "000001");
    EXPECT_EQ(numeroSaldos(), "000002");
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
    EXPECT_EQ(voucher(numeroSaldos()), (std::vector<std::tuple<std::string, Currency, long long>>{
                                     {libres[0], cur("40"), 1},
                                     {libres[1], cur("-30"), 2},
                                     {libres[2], cur("-0.35"), 3},
                                     {kGanancia, cur("-9.65"), 4}}));
    // Every line of the voucher carries the company's RUC.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND Numero = ?1 AND Chain = 0 "
                          "AND Auxiliar <> '20100000001'",
                          {Value(numeroSaldos())})->toInt(),
              0);
}

// ---------------------------------------------------------------------------------- faults

TEST_F(Diferencia, RefusalsAndFailuresChangeNothing) {
    const auto antes = foto();
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::function<void()> deshacer;
        udme::DatosDiferencia datos;
        std::string mensaje;   // what the failure's text holds
    };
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
        {"a destination cycle on the loss account",
         [&] {
             db().execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES "
                          "('676', '941', 100, 0), ('676', '7911101', 0, 100), ('941', '676', 100, 0)");
         },
         [&] { db().execute("DELETE FROM MPl2024 WHERE Cuenta_Generadora IN ('676', '941') AND Cuenta IN ('941', '676', '7911101')"); },
         d, "Las cuentas de destino forman un ciclo: "},
        {"a failure at the balance voucher",
         [&] {
             db().execute("CREATE TRIGGER falla AFTER INSERT ON Tr052024 WHEN trim(NEW.Detalle) = 'Asiento por Diferencia de Cambio Saldos' "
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

// Another station holds the company's write lock when the run starts. Released while the run
// waits, the run goes on and writes what it writes without the wait; never released, the user is
// asked whether to go on waiting and, declining, gets the "in use" message with nothing written.
TEST_F(Diferencia, AHeldWriteLockIsWaitedForUnderTheRetryRule) {
    ASSERT_TRUE(correr(datos()).completo);
    const auto lineasLibre = lineasDiferencia();
    const auto celdasLibre = CeldasSaldos();
    ASSERT_FALSE(lineasLibre.empty());
    const auto opciones = ReabrirConEsperaCorta(db(), s.ClaveBase);
    auto otra = db::Database::open(db().path(), opciones);
    const auto ceder = app::ReintentoPorBloqueo::ceder;
    const auto paciencia = app::ReintentoPorBloqueo::paciencia();
    struct Restaurar {
        std::function<void()> ceder;
        std::chrono::milliseconds paciencia;
        ~Restaurar() {
            app::ReintentoPorBloqueo::ceder = std::move(ceder);
            app::ReintentoPorBloqueo::paciencia(paciencia);
        }
    } restaurar{ceder, paciencia};

    // Released at the run's first wait.
    otra.execute("BEGIN IMMEDIATE");
    bool retenida = true;
    app::ReintentoPorBloqueo::ceder = [&] {
        if (!retenida) return;
        otra.execute("ROLLBACK");
        retenida = false;
    };
    auto r = correr(datos());
    EXPECT_FALSE(retenida) << "the run did not wait for the other station";
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_EQ(lineasDiferencia(), lineasLibre);
    EXPECT_EQ(CeldasSaldos(), celdasLibre);
    EXPECT_TRUE(msgs.texts().empty());

    // Never released: after the quiet waits the question; No leaves everything as it was.
    app::ReintentoPorBloqueo::ceder = [] {};
    app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
    const auto antes = foto();
    otra.execute("BEGIN IMMEDIATE");
    msgs.answer(ui::Answer::No);
    r = correr(datos());
    otra.execute("ROLLBACK");
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, udme::kEnUso);
    EXPECT_EQ(r.lineasDocumentos + r.lineasSaldos, 0);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find(" ¿Desea reintentar?"), std::string::npos) << msgs.texts()[0];
    EXPECT_TRUE(foto() == antes);
}

// A supervisor locks the month while the run waits for another station: the lock is read under
// the run's own write lock, and nothing is written.
TEST_F(Diferencia, AMonthLockedWhileTheRunWaitsIsRefused) {
    const auto antes = foto();
    const auto r = ConBloqueoMientrasEspera(db(), s.ClaveBase, "2024", "05", [&] { return correr(datos()); });
    EXPECT_FALSE(r.completo);
    EXPECT_EQ(r.error, udme::kMesBloqueado);
    db().execute("UPDATE xCtbCierres SET Abril = 0 WHERE " + db::quoteName("Año") + " = '2024'");
    EXPECT_TRUE(foto() == antes);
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

// A company as a new user makes it (the shipped chart and tables), one voucher of period 02 dated
// 10/01/2024: 1212 of an auxiliary, document 01 F001-9, 100.00 in foreign currency of the selling
// kind typed at 3.70 where the rate table gives 3.7702, against 4699 370.00 in national currency;
// 1212 revalued "A las Transacciones" (DiferenciaMovimiento = 1). The exchange difference of 02
// with the month's rates 3.701 / 3.705 re-rates the line to 377.02 and revalues its document:
// its end names the voucher left at 377.02 against 370.00, as a recovery does afterwards.
class DiferenciaEmpresaNueva : public EmpresaPrueba {
protected:
    void SetUp() override {
        s.ClaveBase = "qzk";
        s.FechaTrabajo = "10-01-2024";
        s.DerechosUsuario[vouchers::kFilaDerechos].fill(1);
        abrirEmpresa("02");
    }
    long long contar(const std::string& sql) { return s.BaseEmpresa.scalar(sql)->toInt(); }
    // Voucher 050-000001 of February dated 10/01: a customer's invoice of 100.00 E on 1212 (revalued
    // by document) at the selling rate typed as 3.70, and 4699 370.00 N at 3.70; the rate table
    // gives 3.7702 for that day.
    // The customer, 1212 revalued "A las Transacciones" and the rates of 10/01/2024.
    void Cliente() {
        auto& b = s.BaseEmpresa;
        b.execute("INSERT INTO " + db::quoteName(s.ArchivosEmpresa[shell::tabla::Au]) +
                  " (Auxiliar, Nombre, Tipo_Documento, RUC) VALUES ('20100000001', 'Cliente Uno S.A.', '6', '20100000001')");
        b.execute("UPDATE Pl2024 SET DiferenciaMovimiento = 1 WHERE trim(Cuenta) = '1212'");
        b.execute("DELETE FROM Ca WHERE Fecha = '2024-01-10'");
        b.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-01-10', 3.7662, 3.7702)");
    }
    void CobroRevaluado(contable::Asentador& a) {
        Cliente();
        a.periodo("02");
        a.dia(10);
        auto cobro = a.documento("1212", "100.00", "0", "20100000001", "01", "F001", "9", "E");
        cobro.Cambio = 3.70;
        auto contra = a.linea("4699", "0", "370.00");
        contra.Cambio = 3.70;
        ASSERT_TRUE(a.voucher("050", "000001", {cobro, contra})) << msgs.texts().back();
    }
    // February's rates 3.701 / 3.705.
    static udme::DatosDiferencia datos() {
        udme::DatosDiferencia d;
        d.cuentaPerdida = kPerdida;
        d.cuentaGanancia = kGanancia;
        d.centroCosto = kCentro;
        d.compra[1] = 3.701;
        d.venta[1] = 3.705;
        return d;
    }
    // The run of February, then a run repeated, name 050-000001 left at 377.02 against 370.00; so does
    // a recovery of the year after them.
    void NombraElCobro() {
        const udme::Contexto c = ContextoDe(s, "02");
        const udme::DatosDiferencia d = datos();
        const asientos::VoucherDescuadrado esperado{"02", "050", "000001", cur("377.02"), cur("370.00")};
        for (const char* corrida : {"the run", "a run repeated"}) {
            SCOPED_TRACE(corrida);
            const auto r = udme::Ejecutar(c, d);
            ASSERT_TRUE(r.completo) << r.error;
            EXPECT_EQ(contar("SELECT COUNT(*) FROM Tr022024 WHERE TipoNumero = '050000001' AND DebeMN = 3770200"), 1);
            EXPECT_GT(r.lineasDocumentos, 0);
            EXPECT_EQ(r.descuadrados, std::vector<asientos::VoucherDescuadrado>{esperado});
            EXPECT_EQ(udme::MensajeFinal(r), "Proceso completo.\n\nQueda 1 voucher descuadrado en moneda nacional:\n"
                                             "Voucher 050-000001 de Enero descuadrado en MN: Debe 377.02 Haber 370.00");
        }
        recovery::Avance silencio;
        const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
        ASSERT_TRUE(rec.completo) << rec.error;
        EXPECT_EQ(rec.descuadrados, std::vector<asientos::VoucherDescuadrado>{esperado});
    }
    ui::ScriptedMessages msgs;
};

TEST_F(DiferenciaEmpresaNueva, TheVoucherItsRunLeavesUnbalancedIsNamed) {
    contable::Asentador a(s);
    ASSERT_NO_FATAL_FAILURE(CobroRevaluado(a));
    NombraElCobro();
}

// The same voucher stored as an import or an earlier version stores it, its two lines written
// directly: the foreign one of the selling kind at 3.70 (370.00 in MN), the national counter line
// of the same kind at 3.70. The run re-rates both to the table's 3.7702 and names the voucher it
// leaves at 377.02 against 370.00, as the recovery right after does.
TEST_F(DiferenciaEmpresaNueva, AVoucherStoredAtTheTypedRateIsNamedWhenTheRunLeavesItUnbalanced) {
    Cliente();
    auto linea = [&](const char* cuenta, const char* auxiliar, const char* tipoDoc, const char* serie, const char* numero,
                     const char* debe, const char* haber, const char* moneda, std::int32_t orden) {
        asientos::DatosTransaccion d;
        d.Tipo = "050";
        d.Numero = "000001";
        d.Cuenta = cuenta;
        d.Auxiliar = auxiliar;
        d.Centro_de_Costo = std::string(7, ' ');
        d.Tipo_Documento = tipoDoc;
        d.Serie_Documento = serie;
        d.Numero_Documento = numero;
        d.Fecha_Documento = d.Vencimiento = "10/01/2024";
        d.Debe = cur(debe);
        d.Haber = cur(haber);
        d.Moneda = moneda;
        d.Tipo_de_Cambio = 3.70;
        d.Cambio = "V";
        d.Detalle = "Cobro";
        return contable::LineaPosteada(s, "02", d, orden);
    };
    ASSERT_EQ(linea("1212", "20100000001", "01", "F001", "9", "100.00", "0", "E", 1).DebeMN, cur("370.00"));
    linea("4699", "           ", "00", "", "", "0", "370.00", "N", 2);
    NombraElCobro();
}

// A voucher is its type and number as the text collation compares them: trailing blanks and
// letter case aside, a blank in front kept. 050/"000001" D 100.00 and 050/" 000001" H 100.00 are
// two vouchers, each unbalanced, and both are named; "000001 " is the first one's.
TEST(DescuadresMes, AVoucherIsItsKeyAsTheCollationComparesIt) {
    auto l = [](const char* tipo, const char* numero, const char* debe, const char* haber) {
        asientos::LineaMes m;
        m.Tipo = tipo;
        m.Numero = numero;
        m.TipoNumero = std::string(tipo) + numero;
        m.DebeMN = cur(debe);
        m.HaberMN = cur(haber);
        return m;
    };
    {
        asientos::DescuadresMes d("02");
        d.Linea(l("050", "000001", "100.00", "0"));
        d.Linea(l("050", " 000001", "0", "100.00"));
        EXPECT_EQ(d.Terminar(), (std::vector<asientos::VoucherDescuadrado>{{"02", "050", "000001", cur("100.00"), cur("0")},
                                                                            {"02", "050", " 000001", cur("0"), cur("100.00")}}));
    }
    {
        asientos::DescuadresMes d("02");
        d.Linea(l("050", "000001", "100.00", "0"));
        d.Linea(l("050", "000002", "5.00", "5.00"));
        d.Linea(l("050", "000001 ", "0", "100.00"));
        d.Linea(l("05a", "000003", "1.00", "0"));
        d.Linea(l("05A", "000003  ", "0", "1.00"));
        EXPECT_EQ(d.Terminar(), std::vector<asientos::VoucherDescuadrado>{});
    }
}

// The same month after a recovery of an older file: a line of each voucher holds its number
// padded, another its type in other letters, as the text collation reads them alike. Each
// voucher is one voucher: the balanced one is named nowhere, the unbalanced one once, with the
// sums of all its lines, at the run's end as by a recovery.
TEST_F(DiferenciaEmpresaNueva, AVoucherWhoseLinesSpellItsKeyApartIsOneVoucher) {
    auto& b = s.BaseEmpresa;
    contable::Asentador a(s);
    ASSERT_NO_FATAL_FAILURE(CobroRevaluado(a));
    ASSERT_TRUE(a.voucher("05a", "000002", {a.linea("1041", "250.00", "0"), a.linea("4699", "0", "250.00")}))
        << msgs.texts().back();
    b.execute("UPDATE Tr022024 SET Numero = '000001 ', TipoNumero = '050000001 ' WHERE Tipo = '050' AND trim(Cuenta) = '4699'");
    b.execute("UPDATE Tr022024 SET Tipo = '05A', TipoNumero = '05A000002' WHERE Tipo = '05a' AND trim(Cuenta) = '4699'");
    NombraElCobro();
}

} // namespace
} // namespace vorlan::test
