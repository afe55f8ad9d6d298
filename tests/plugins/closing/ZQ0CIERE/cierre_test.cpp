// The year closing on the posted company opened in the closing period: the closing line of an
// account from its two balances; the run over the shipped steps leaves every closed account at
// 0.00 in both currencies, each closing line the negation of the year's journal on its account;
// the cases of a national account, an exchange-difference account and a national balance without
// foreign one; a rerun writes nothing and a later one continues the voucher's order; a failure at
// the third line, a held write lock, a locked period, balances that disagree with the journal and
// an empty step table change nothing; a missing closing journal table is made from its model; and
// the window's step grid saved in one transaction.
#include "empresa_contable.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <map>
#include <set>

#include "Plugins.h"
#include "ZQ0CIERE/Cierre.h"
#include "contexto_cierre.h"
#include "ZQ0CIERE/CierredeAno.h"
#include "ZQ0CIERE/CierredelEjercicio.h"
#include "CentrosCosto.h"
#include "asientos/LineaDiario.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "common/clsCalculoSaldos.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "recovery/Recuperacion.h"
#include "saldos_filas.h"
#include "session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
using plugins::CalcularLineaCierre;
using plugins::LineaCierre;
using plugins::PasoCierre;

Currency cur(const char* t) { return *Currency::parse(t); }

// ------------------------------------------------------------------ the line of an account

TEST(LineaCierre, CadaSaldoEnSuLadoYSuMoneda) {
    struct Caso {
        const char* mn;
        const char* me;
        bool dif;
        std::optional<LineaCierre> esperada;
    };
    auto L = [](const char* moneda, const char* debe, const char* haber, const char* mn, const char* me, double tasa) {
        return LineaCierre{moneda, cur(debe), cur(haber), cur(mn), cur(me), tasa};
    };
    const Caso casos[] = {
        // a national account: its amount in MN, the foreign balance beside it
        {"150.00", "40.00", false, L("N", "0", "150.00", "150.00", "40.00", 3.75)},
        {"-80.50", "-21.47", false, L("N", "80.50", "0", "80.50", "21.47", 3.749418)},
        // an exchange-difference account: its amount in ME
        {"3300.00", "1000.00", true, L("E", "0", "1000.00", "3300.00", "1000.00", 3.3)},
        // a national balance alone: a national line at rate 1 on a national account, the national
        // adjustment (foreign line at rate 0) on an exchange-difference one; nothing in ME
        {"0.35", "0", false, L("N", "0", "0.35", "0.35", "0", 1)},
        {"-776.40", "0", false, L("N", "776.40", "0", "776.40", "0", 1)},
        {"200.00", "0", true, L("E", "0", "200.00", "200.00", "0", 0)},
        {"0.01", "0", false, L("N", "0", "0.01", "0.01", "0", 1)},
        // a foreign balance alone closes too
        {"0", "-5.00", false, L("E", "5.00", "0", "0", "5.00", 0.000001)},
        // balances of opposite signs: the other one negative on the same side
        {"100.00", "-2.00", false, L("N", "0", "100.00", "100.00", "-2.00", 50)},
        // nothing to close
        {"0.004", "0", false, std::nullopt},
        {"0", "0.0049", true, std::nullopt},
    };
    for (const auto& c : casos) {
        const auto l = CalcularLineaCierre(cur(c.mn), cur(c.me), c.dif);
        ASSERT_EQ(l.has_value(), c.esperada.has_value()) << c.mn << " / " << c.me;
        if (!l) continue;
        EXPECT_EQ(l->Moneda, c.esperada->Moneda) << c.mn;
        EXPECT_EQ(l->Debe, c.esperada->Debe) << c.mn;
        EXPECT_EQ(l->Haber, c.esperada->Haber) << c.mn;
        EXPECT_EQ(l->MN, c.esperada->MN) << c.mn;
        EXPECT_EQ(l->ME, c.esperada->ME) << c.mn;
        EXPECT_NEAR(l->Tipo_de_Cambio, c.esperada->Tipo_de_Cambio, 1e-9) << c.mn;
    }
}

// ------------------------------------------------------------------ the run on the posted year

class Cierre : public EmpresaContable {
protected:
    std::string mes() const override { return "14"; }

    void SetUp() override {
        app::ReintentoPorBloqueo::ceder = [] {};
        paciencia_ = app::ReintentoPorBloqueo::paciencia();
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        msgs.clear();
    }
    void TearDown() override { app::ReintentoPorBloqueo::paciencia(paciencia_); }
    std::chrono::milliseconds paciencia_{};

    db::Database& b() { return s.BaseEmpresa; }
    std::string t(int i) const { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]); }
    static std::string tr(const std::string& mes) { return "Tr" + mes + "2024"; }

    plugins::ContextoCierre contexto() { return ContextoCierreDe(s); }
    plugins::ResultadoCierre correr() { return plugins::GenerarAsientosCierre(contexto()); }

    // A journal line of period `mes` written and posted as the voucher window does.
    void asiento(const std::string& mes, const std::string& numero, const std::string& cuenta, const char* debe,
                 const char* haber, const std::string& moneda, double tasa) {
        asientos::DatosTransaccion d;
        d.Tipo = "006";
        d.Numero = numero;
        d.Cuenta = cuenta;
        d.Auxiliar = std::string(11, ' ');
        d.Centro_de_Costo = std::string(7, ' ');
        d.Tipo_Documento = "00";
        d.Fecha_Documento = d.Vencimiento = "15/12/2024";
        d.Debe = cur(debe);
        d.Haber = cur(haber);
        d.Moneda = moneda;
        d.Tipo_de_Cambio = tasa;
        d.Cambio = "V";
        d.Detalle = "Movimiento de prueba";
        contable::LineaPosteada(s, mes, d);
    }

    // Accounts 1611 (national), 1612 (exchange difference), 1613 (national, no foreign balance) and
    // their counter account 1614, moved in December, and the step "161" of group 3; group 1 before
    // it closes nothing (no account begins with "1615"), and takes no voucher number.
    void CuentasDePrueba() {
        b().execute("DELETE FROM " + t(shell::tabla::Pl) + " WHERE Cuenta LIKE '161%'");
        for (const auto& [cuenta, dif] : std::vector<std::pair<std::string, int>>{
                 {"1611", 0}, {"1612", 1}, {"1613", 0}, {"1614", 0}})
            b().execute("INSERT INTO " + t(shell::tabla::Pl) +
                            " (Cuenta, Nombre, Analisis, Longitud, Diferencia_de_Cambio) VALUES (?1, 'Prueba', 1, 4, ?2)",
                        {Value(cuenta), Value(std::int64_t{dif})});
        asiento("13", "000101", "1611", "150.00", "0", "N", 3.75);
        asiento("13", "000101", "1612", "1000.00", "0", "E", 3.3);
        asiento("13", "000101", "1613", "0.35", "0", "N", 0);
        asiento("13", "000101", "1614", "0", "3450.35", "N", 0);
        plugins::GrabarCtasCierre(b(), {PasoCierre{1, 10, "1615", "", "", "Sin saldo"},
                                        PasoCierre{3, 10, "161", "", "", "Cierre de prueba"}});
    }

    // The balance of an account row over periods 01 to 14 in Sa or Ex.
    Currency saldo(const std::string& cuenta, int tabla) {
        common::clsSaldos c(b(), 7);
        return c.SaldoCuenta(cuenta, "", "", s.ArchivosEmpresa[static_cast<std::size_t>(tabla)], 1, 14);
    }

    struct Linea {
        std::string cuenta, moneda;
        Currency debe, haber, debeMN, haberMN, debeME, haberME;
        double tasa;
        std::int64_t orden;
    };
    std::vector<Linea> cierre(const std::string& tipoNumero = "") {
        auto st = b().prepare("SELECT Cuenta, Moneda, Debe, Haber, DebeMN, HaberMN, DebeME, HaberME, Tipo_de_Cambio, ORDEN"
                              " FROM " + tr("14") + " WHERE Tipo = '950'" +
                              (tipoNumero.empty() ? "" : " AND TipoNumero = ?1") + " ORDER BY Registro");
        if (!tipoNumero.empty()) st.bind(1, Value(tipoNumero));
        std::vector<Linea> v;
        while (st.step())
            v.push_back({db::text::trim(st.columnText(0)), st.columnText(1), st.columnCurrency(2), st.columnCurrency(3),
                         st.columnCurrency(4), st.columnCurrency(5), st.columnCurrency(6), st.columnCurrency(7),
                         st.columnDouble(8), st.columnInt(9)});
        return v;
    }

    // Every row of the journal of period 14 and of the account and document balances, as text.
    std::set<std::string> estado() {
        std::set<std::string> filas;
        for (const std::string& nombre : {tr("14"), s.ArchivosEmpresa[shell::tabla::Sa], s.ArchivosEmpresa[shell::tabla::Ex],
                                         s.ArchivosEmpresa[shell::tabla::SN], s.ArchivosEmpresa[shell::tabla::SE]}) {
            if (!b().hasTable(nombre)) continue;
            auto st = b().prepare("SELECT * FROM " + db::quoteName(nombre));
            while (st.step()) {
                std::string fila = nombre;
                for (int c = 0; c < st.columnCount(); ++c) fila += "|" + st.column(c).toText();
                filas.insert(fila);
            }
        }
        return filas;
    }
    // The year's balance (periods 01 to 14) of every account row of Sa or Ex as the trial balance
    // reads it: without the cost-centre pair the posting adds, by account code (trimmed).
    std::map<std::string, Currency> balanceDeComprobacion(bool extranjera) {
        const std::string origen = s.ArchivosEmpresa[extranjera ? shell::tabla::Ex : shell::tabla::Sa];
        b().execute("DROP TABLE IF EXISTS temp.Comprobacion");
        b().execute("CREATE TEMP TABLE Comprobacion AS SELECT * FROM " + db::quoteName(origen) + " WHERE Tipo = '01'");
        common::QuitarParCentroCosto(b(), "2024", extranjera, 7, s.NivelesCuenta.Niveles, b(), "Comprobacion", 14,
                                     common::ParConservado::Ninguno, "temp");
        std::string suma;
        for (int p = 1; p <= 14; ++p)
            suma += std::string(suma.empty() ? "" : " + ") + plugins::columnaPeriodo(p, 0) + " - " + plugins::columnaPeriodo(p, 1);
        std::map<std::string, Currency> r;
        auto st = b().prepare("SELECT TRIM(Cuenta), " + suma + " FROM temp.Comprobacion");
        while (st.step()) r[st.columnText(0)] = st.columnCurrency(1);
        b().execute("DROP TABLE temp.Comprobacion");
        return r;
    }
    // A sum of amounts read by a query of one row.
    Currency suma(const std::string& sql) {
        auto st = b().prepare(sql);
        return st.step() ? st.columnCurrency(0) : Currency();
    }
    bool diferenciaDeCambio(const std::string& cuenta) {
        auto v = b().scalar("SELECT Diferencia_de_Cambio FROM " + t(shell::tabla::Pl) + " WHERE Cuenta = ?1", {Value(cuenta)});
        return v && !v->isNull() && v->toInt() != 0;
    }
    bool enElPlan(const std::string& cuenta) {
        return b().scalar("SELECT COUNT(*) FROM " + t(shell::tabla::Pl) + " WHERE Cuenta = ?1", {Value(cuenta)})->toInt() > 0;
    }
    // Every balance row that holds an amount, as its key and amounts.
    std::map<std::string, std::vector<std::string>> saldosDelAno() {
        return FilasDeSaldos(b(), {"Sa2024", "Ex2024", "SN2024", "SE2024", "AN2024", "AE2024"});
    }
    bool hayCaja(const std::string& texto) {
        for (const auto& m : msgs.texts())
            if (m.find(texto) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Cierre, CadaCuentaCerradaQuedaEnCeroYSuLineaNiegaElDiarioDelAno) {
    ASSERT_TRUE(b().scalar("SELECT COUNT(*) FROM xCtbCtasCierre")->toInt() > 0);
    const auto r = correr();
    ASSERT_TRUE(r.completo) << r.error;
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    const auto lineas = cierre();
    ASSERT_EQ(static_cast<int>(lineas.size()), r.lineas);
    ASSERT_GT(r.lineas, 5);
    const auto mn = balanceDeComprobacion(false), me = balanceDeComprobacion(true);
    std::map<std::string, int> vistas;
    for (const auto& l : lineas) {
        ++vistas[l.cuenta];
        // Both balances at 0.00 over the year, the closing included, as the trial balance reads them.
        EXPECT_TRUE(mn.at(l.cuenta).rounded(2).isZero()) << l.cuenta << ": " << mn.at(l.cuenta).toPlain();
        EXPECT_TRUE(me.at(l.cuenta).rounded(2).isZero()) << l.cuenta << ": " << me.at(l.cuenta).toPlain();
        // The line is the negation of what the journal left on its account, the accounts of the
        // cost-centre pair included.
        Currency dmn, dme;
        for (int p = 1; p <= 13; ++p) {
            const std::string m = common::clsCadenas::PadLeft(std::to_string(p), 2, "0");
            if (!b().hasTable(tr(m))) continue;
            auto st = b().prepare("SELECT COALESCE(SUM(DebeMN), 0) - COALESCE(SUM(HaberMN), 0), COALESCE(SUM(DebeME), 0) - "
                                  "COALESCE(SUM(HaberME), 0) FROM " + tr(m) + " WHERE substr(Cuenta, 1, length(?1)) = ?1");
            st.bind(1, Value(l.cuenta));
            ASSERT_TRUE(st.step());
            dmn += st.columnCurrency(0);
            dme += st.columnCurrency(1);
        }
        EXPECT_EQ(l.haberMN - l.debeMN, dmn) << l.cuenta;
        EXPECT_EQ(l.haberME - l.debeME, dme) << l.cuenta;
        // The line's currency and rate: national on an account without exchange difference, at
        // rate 1 when it has no foreign balance.
        if (!diferenciaDeCambio(l.cuenta)) {
            EXPECT_EQ(l.moneda, "N") << l.cuenta;
            if (dme.isZero()) {
                EXPECT_DOUBLE_EQ(l.tasa, 1) << l.cuenta;
            }
        }
    }
    for (const auto& [cuenta, n] : vistas) EXPECT_EQ(n, 1) << cuenta << ": closed once";
    // The lines are those of period 14 and of the closing date.
    EXPECT_EQ(b().scalar("SELECT COUNT(*) FROM " + tr("14") + " WHERE Mes <> '14' OR Fecha_Documento <> '2024-12-31'"
                         " OR Fecha_Operacion <> '2024-12-31'")->toInt(), 0);
}

// The shipped steps on the posted year, whose expenses carry cost centres: each closing voucher
// balances in both currencies, every account of a result class ends at 0.00 as the trial balance
// reads it, and a full recovery of the closing period afterwards changes no balance cell.
TEST_F(Cierre, CadaAsientoDeCierreCuadraYUnaRecuperacionNoCambiaNingunSaldo) {
    ASSERT_GT(b().scalar("SELECT COUNT(*) FROM " + tr("02") + " WHERE TRIM(Centro_de_Costo) <> ''")->toInt(), 0);
    const auto r = correr();
    ASSERT_TRUE(r.completo) << r.error;
    // Each voucher balances in MN. In ME the journal itself is a cent off (the foreign amounts of
    // a voucher's national lines are each rounded on their own), and closing every account gives
    // that cent back: the closing vouchers together are off by the journal's difference, turned,
    // and by nothing of their own.
    auto st = b().prepare("SELECT TipoNumero, SUM(DebeMN), SUM(HaberMN), SUM(DebeME) - SUM(HaberME) FROM " + tr("14") +
                          " WHERE Tipo = '950' GROUP BY TipoNumero ORDER BY TipoNumero");
    int vouchers = 0;
    Currency cierreME;
    while (st.step()) {
        ++vouchers;
        EXPECT_EQ(st.columnCurrency(1).toPlain(), st.columnCurrency(2).toPlain()) << st.columnText(0) << " MN";
        cierreME += st.columnCurrency(3);
    }
    EXPECT_EQ(vouchers, 2);
    Currency diarioME;
    for (int p = 1; p <= 13; ++p) {
        const std::string m = common::clsCadenas::PadLeft(std::to_string(p), 2, "0");
        if (b().hasTable(tr(m))) diarioME += suma("SELECT COALESCE(SUM(DebeME), 0) - COALESCE(SUM(HaberME), 0) FROM " + tr(m));
    }
    EXPECT_EQ(cierreME.toPlain(), (-diarioME).toPlain());
    // The voucher of the analytic accounts and their counterparts balances in both.
    EXPECT_EQ(suma("SELECT SUM(DebeME) - SUM(HaberME) FROM " + tr("14") + " WHERE TipoNumero = '950000001'").toPlain(), "0.00");
    const auto mn = balanceDeComprobacion(false), me = balanceDeComprobacion(true);
    auto pasos = plugins::LeerPasosCierre(b());
    for (const auto& [cuenta, saldo] : mn) {
        const bool cerrada = std::any_of(pasos.begin(), pasos.end(), [&](const PasoCierre& p) {
            const std::string c = db::text::trim(p.Cuenta);
            return cuenta.compare(0, c.size(), c) == 0;
        });
        if (!cerrada || !enElPlan(cuenta)) continue;
        EXPECT_TRUE(saldo.rounded(2).isZero()) << cuenta << " MN " << saldo.toPlain();
        const auto enME = me.find(cuenta);
        const Currency saldoME = enME == me.end() ? Currency() : enME->second;
        EXPECT_TRUE(saldoME.rounded(2).isZero()) << cuenta << " ME " << saldoME.toPlain();
    }

    const auto antes = saldosDelAno();
    recovery::Avance avance;
    recovery::RecuperacionSaldos rec(s, avance);
    const auto rr = rec.Ejecutar({true, false});
    ASSERT_TRUE(rr.completo) << rr.error;
    const auto despues = saldosDelAno();
    for (const auto& [tabla, filas] : antes) {
        std::multiset<std::string> a(filas.begin(), filas.end()), d(despues.at(tabla).begin(), despues.at(tabla).end());
        for (const auto& f : a)
            if (!d.count(f)) ADD_FAILURE() << tabla << " - " << f;
        for (const auto& f : d)
            if (!a.count(f)) ADD_FAILURE() << tabla << " + " << f;
    }
}

TEST_F(Cierre, NacionalDiferenciaDeCambioYSaldoSinMonedaExtranjera) {
    CuentasDePrueba();
    const auto r = correr();
    ASSERT_TRUE(r.completo) << r.error;
    // The first voucher the run writes is the first number: group 1 wrote nothing and took none.
    const auto v = cierre("950000001");
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(cierre().size(), 4u);
    // 1611: 150.00 national with 40.00 foreign.
    EXPECT_EQ(v[0].cuenta, "1611");
    EXPECT_EQ(v[0].moneda, "N");
    EXPECT_EQ(v[0].haber, cur("150.00"));
    EXPECT_EQ(v[0].debe, Currency());
    EXPECT_EQ(v[0].haberMN, cur("150.00"));
    EXPECT_EQ(v[0].haberME, cur("40.00"));
    // 1612: 3300.00 / 1000.00 with exchange difference.
    EXPECT_EQ(v[1].moneda, "E");
    EXPECT_EQ(v[1].haber, cur("1000.00"));
    EXPECT_EQ(v[1].haberMN, cur("3300.00"));
    EXPECT_EQ(v[1].haberME, cur("1000.00"));
    EXPECT_DOUBLE_EQ(v[1].tasa, 3.3);
    // 1613: 0.35 without foreign balance: a national line at rate 1, nothing lands in ME.
    EXPECT_EQ(v[2].moneda, "N");
    EXPECT_DOUBLE_EQ(v[2].tasa, 1);
    EXPECT_EQ(v[2].haber, cur("0.35"));
    EXPECT_EQ(v[2].haberMN, cur("0.35"));
    EXPECT_EQ(v[2].haberME, Currency());
    // 1614: the credit counter account, closed by a debit.
    EXPECT_EQ(v[3].moneda, "N");
    EXPECT_DOUBLE_EQ(v[3].tasa, 1);
    EXPECT_EQ(v[3].debeMN, cur("3450.35"));
    EXPECT_EQ(v[3].debeME, Currency());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].orden, static_cast<std::int64_t>(i + 1));
    for (const char* c : {"1611", "1612", "1613", "1614"}) {
        EXPECT_EQ(saldo(c, shell::tabla::Sa), Currency()) << c;
        EXPECT_EQ(saldo(c, shell::tabla::Ex), Currency()) << c;
    }
    // Their parent levels close with them.
    EXPECT_EQ(saldo("161", shell::tabla::Sa), Currency());
    EXPECT_EQ(saldo("161", shell::tabla::Ex), Currency());
    EXPECT_EQ(b().scalar("SELECT Detalle FROM " + tr("14") + " WHERE TipoNumero = '950000001' LIMIT 1")->toText(),
              "Cierre de prueba - 2024");

    // A rerun writes nothing.
    const auto antes = estado();
    const auto r2 = correr();
    ASSERT_TRUE(r2.completo) << r2.error;
    EXPECT_EQ(r2.lineas, 0);
    EXPECT_EQ(estado(), antes);

    // A later movement closes by its difference, its line after the voucher's others, in the
    // group's voucher.
    asiento("13", "000102", "1611", "10.00", "0", "N", 4);
    asiento("13", "000102", "1614", "0", "10.00", "N", 4);
    const auto r3 = correr();
    ASSERT_TRUE(r3.completo) << r3.error;
    const auto w = cierre("950000001");
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(cierre().size(), 6u);
    EXPECT_EQ(w[4].cuenta, "1611");
    EXPECT_EQ(w[4].haberMN, cur("10.00"));
    EXPECT_EQ(w[4].haberME, cur("2.50"));
    EXPECT_EQ(w[4].orden, 5);
    EXPECT_EQ(w[5].orden, 6);
}

TEST_F(Cierre, UnaFallaEnLaTerceraLineaNoCambiaNada) {
    const auto antes = estado();
    b().execute("CREATE TRIGGER falla BEFORE INSERT ON " + tr("14") + " WHEN (SELECT COUNT(*) FROM " + tr("14") +
                " WHERE Tipo = '950') >= 2 BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END");
    const auto r = correr();
    EXPECT_FALSE(r.completo);
    EXPECT_TRUE(hayCaja("falla de prueba"));
    EXPECT_FALSE(hayCaja("Proceso completo."));
    EXPECT_EQ(estado(), antes);
}

TEST_F(Cierre, SinPasosPeriodoBloqueadoOSaldosQueNoCuadranNoEscribenNada) {
    const auto antes = estado();
    {
        // The closing period locked.
        b().execute("UPDATE xCtbCierres SET Cierre = 1 WHERE " + db::quoteName("Año") + " = '2024'");
        EXPECT_FALSE(correr().completo);
        EXPECT_TRUE(hayCaja(app::TextoMensajeEstandar(7)));
        b().execute("UPDATE xCtbCierres SET Cierre = 0 WHERE " + db::quoteName("Año") + " = '2024'");
    }
    {
        // No step.
        msgs.clear();
        plugins::GrabarCtasCierre(b(), {});
        EXPECT_FALSE(correr().completo);
        EXPECT_TRUE(hayCaja(plugins::kSinPasosCierre));
    }
    EXPECT_EQ(estado(), antes);
}

// Balances out of step with the journal stop the closing before it writes, whatever the chart's
// kind in the company row.
TEST_F(Cierre, SaldosQueNoCuadranConElDiarioPidenLaRecuperacion) {
    b().execute("UPDATE Gr SET Nombre = '00000000000000' WHERE PrefijoCodigo = 'VR999999'");
    b().execute("UPDATE " + t(shell::tabla::Sa) + " SET Marzo_Debe = SumaImporte(Marzo_Debe, 1000000) WHERE Cuenta = '101'"
                " AND Tipo = '01'");
    ASSERT_TRUE(b().hasTable("xCtbEmp"));
    for (int tipoPlan : {0, 1, 2}) {
        SCOPED_TRACE(tipoPlan);
        msgs.clear();
        b().execute("UPDATE xCtbEmp SET Tipo_Plan = ?1", {db::Value(std::int64_t{tipoPlan})});
        const auto r = correr();
        EXPECT_FALSE(r.completo);
        EXPECT_TRUE(hayCaja(app::MensajeRecuperacion(4)));
        EXPECT_EQ(b().scalar("SELECT COUNT(*) FROM " + tr("14") + " WHERE Tipo = '950'")->toInt(), 0);
    }
}

TEST_F(Cierre, LaTablaDelPeriodoDeCierreQueFaltaSeHaceDeSuModelo) {
    b().dropTable(tr("14"));
    const auto r = correr();
    ASSERT_TRUE(r.completo) << r.error;
    ASSERT_TRUE(b().hasTable(tr("14")));
    EXPECT_GT(r.lineas, 0);
    // With the model's indexes.
    db::Database::Options o;
    o.readOnly = true;
    auto modelos = db::Database::open(VORLAN_SYSTEM_DB, o);
    EXPECT_EQ(b().tableDef(tr("14")).indexes.size(), modelos.tableDef("xCtbTra").indexes.size());
}

TEST_F(Cierre, ConOtraConexionEscribiendoNiSeAbreNiEscribe) {
    const auto antes = estado();
    auto otra = db::Database::open(b().path(), s.ClaveBase);
    auto tx = otra.transaction();
    EXPECT_FALSE(plugins::VerificarUsoExclusivo(b()));
    ASSERT_FALSE(msgs.boxes().empty());
    EXPECT_EQ(msgs.boxes().back().text, plugins::kArchivosEnUso);
    EXPECT_EQ(msgs.boxes().back().icon, ui::Icon::Critical);

    // The window is not shown.
    msgs.clear();
    int mostradas = 0;
    auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog&) { ++mostradas; };
    common::RegistroPlugins registro;
    plugins::registrarZQ0CIERE(registro);
    EXPECT_EQ(common::EjecutarPlugin(registro, plugins::kClaseCierredelEjercicio, shell::ParametrosSesion(s, nullptr)),
              common::ResultadoPlugin::Ejecutado);
    EXPECT_EQ(mostradas, 0);
    EXPECT_TRUE(hayCaja(plugins::kArchivosEnUso));

    // The run asks to retry; declined, nothing is written.
    app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
    msgs.answer(ui::Answer::No);
    EXPECT_FALSE(correr().completo);
    EXPECT_FALSE(hayCaja("Proceso completo."));
    tx.rollback();
    otra.close();
    ui::modalDialogs() = previo;
    EXPECT_EQ(estado(), antes);
}

// ------------------------------------------------------------------ the window

class Ventana : public Cierre {
protected:
    std::vector<PasoCierre> guardados() { return plugins::LeerPasosCierre(b()); }
    static void fila(QTableWidget* g, int f, const std::vector<std::string>& celdas) {
        for (int c = 0; c < static_cast<int>(celdas.size()); ++c)
            g->item(f, c)->setText(QString::fromStdString(celdas[static_cast<std::size_t>(c)]));
    }
};

TEST_F(Ventana, ElComandoMuestraLaVentanaConLosPasosGuardados) {
    std::vector<int> filas;
    auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        auto* w = dynamic_cast<plugins::CierredeAno*>(&d);
        filas.push_back(w ? w->grilla()->rowCount() : -1);
    };
    common::RegistroPlugins registro;
    plugins::registrarZQ0CIERE(registro);
    EXPECT_EQ(common::EjecutarPlugin(registro, plugins::kClaseCierredelEjercicio, shell::ParametrosSesion(s, nullptr)),
              common::ResultadoPlugin::Ejecutado);
    ui::modalDialogs() = previo;
    EXPECT_EQ(filas, std::vector<int>{static_cast<int>(guardados().size()) + 1});
    EXPECT_TRUE(msgs.texts().empty());
}

// Each step's detail is read whole in its column while the grid has room for it: the codes'
// columns as wide as their headings, the detail taking what is left.
TEST_F(Ventana, ElDetalleSeLeeEnteroConLugarAlLado) {
    plugins::CierredeAno w(shell::ParametrosSesion(s, nullptr));
    ASSERT_TRUE(w.Cargado());
    w.resize(1000, 500);
    w.show();
    QApplication::processEvents();
    QTableWidget* t = w.grilla();
    const int detalle = t->columnCount() - 1;
    int ancho = 0;
    for (int f = 0; f < t->rowCount(); ++f)
        if (const QTableWidgetItem* i = t->item(f, detalle)) ancho = std::max(ancho, t->fontMetrics().horizontalAdvance(i->text()));
    ASSERT_GT(ancho, 0);
    int otras = 0;
    for (int c = 0; c < detalle; ++c) otras += t->columnWidth(c);
    ASSERT_LT(otras + ancho + 20, t->viewport()->width());   // the grid has the room
    EXPECT_GE(t->columnWidth(detalle), ancho + 8);
    EXPECT_GE(t->columnViewportPosition(detalle) + t->columnWidth(detalle), t->viewport()->width() - 2);
}

TEST_F(Ventana, GrabarCfgOrdenaYRenumeraLosPasos) {
    plugins::CierredeAno w(shell::ParametrosSesion(s, nullptr));
    ASSERT_TRUE(w.Cargado());
    EXPECT_EQ(w.objectName(), "CierredeAño");
    EXPECT_EQ(w.windowTitle(), "Asiento de Cierre de Ejercicio");
    QTableWidget* g = w.grilla();
    ASSERT_EQ(g->rowCount(), static_cast<int>(guardados().size()) + 1);
    while (g->rowCount() > 1) g->removeRow(0);
    // Columns: Orden, Contra Cuenta, Cuenta Debe, Cuenta Haber, Nro.Asiento, Detalle.
    fila(g, 0, {"5", " 10 ", "", "", "2", " Caja  "});
    ASSERT_EQ(g->rowCount(), 2);
    fila(g, 1, {"40", "60", "6011 ", "", "1", "Compras"});
    fila(g, 2, {"7", "70", "", " 70121", "1", "Ventas"});
    ASSERT_EQ(g->rowCount(), 4);
    w.cmdStandard(2)->click();
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    const std::vector<PasoCierre> esperados = {{1, 10, "70", "", "70121", "Ventas"},
                                               {1, 20, "60", "6011", "", "Compras"},
                                               {2, 30, "10", "", "", " Caja  "}};
    EXPECT_EQ(guardados(), esperados);
    EXPECT_EQ(g->item(0, 0)->text(), "10");
}

TEST_F(Ventana, UnaGrabacionFallidaNoCambiaNada) {
    const auto antes = guardados();
    b().execute("CREATE TRIGGER falla BEFORE INSERT ON xCtbCtasCierre WHEN NEW.Orden = 30 BEGIN "
                "SELECT RAISE(ABORT, 'falla de prueba'); END");
    plugins::CierredeAno w(shell::ParametrosSesion(s, nullptr));
    ASSERT_TRUE(w.Cargado());
    fila(w.grilla(), 0, {"1", "10", "", "", "9", "Cambiado"});
    EXPECT_FALSE(w.GrabarCtasCierre());
    EXPECT_TRUE(hayCaja("falla de prueba"));
    EXPECT_EQ(guardados(), antes);

    // A voucher number that is not a whole number is told, and nothing is saved.
    msgs.clear();
    fila(w.grilla(), 0, {"1", "10", "", "", "9x", "Cambiado"});
    EXPECT_FALSE(w.GrabarCtasCierre());
    EXPECT_TRUE(hayCaja("Nro.Asiento"));
    EXPECT_EQ(guardados(), antes);
}

TEST_F(Ventana, AceptarCierraConLosPasosGuardadosYDiceProcesoCompleto) {
    CuentasDePrueba();
    plugins::CierredeAno w(shell::ParametrosSesion(s, nullptr));
    ASSERT_TRUE(w.Cargado());
    // A change of the grid not saved takes no part in the run.
    fila(w.grilla(), 0, {"10", "1612", "", "", "7", "No guardado"});
    w.cmdStandard(0)->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Proceso completo.");
    EXPECT_EQ(cierre("950000001").size(), 4u);
    EXPECT_EQ(cierre("950000007").size(), 0u);
}

} // namespace
} // namespace vorlan::test
