// The year closing followed by a full balance recovery and by the removal of its vouchers: the
// balances take the closing lines' stored amounts in both currencies, so the recovery changes no
// balance cell and the removal gives back the balances of before. On the posted year with the
// shipped steps, and on a month of random movements in both currencies whose balances may differ
// in sign.
#include "empresa_contable.h"

#include <map>
#include <random>
#include <set>

#include "ZQ0CIERE/Cierre.h"
#include "contexto_cierre.h"
#include "asientos/LineaDiario.h"
#include "asientos/Transaccion.h"
#include "common/ControlErrores.h"
#include "database/TablasEmpresa.h"
#include "recovery/Recuperacion.h"
#include "recuperacion_completa.h"
#include "session/ParametrosSesion.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;
namespace tabla = shell::tabla;

class CierreRecuperacion : public EmpresaContable {
protected:
    std::string mes() const override { return "14"; }

    void SetUp() override {
        app::ReintentoPorBloqueo::ceder = [] {};
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        msgs.clear();
    }

    db::Database& b() { return s.BaseEmpresa; }
    const std::string& t(int i) const { return s.ArchivosEmpresa[static_cast<std::size_t>(i)]; }

    plugins::ResultadoCierre cerrar() { return plugins::GenerarAsientosCierre(ContextoCierreDe(s)); }

    void configurar(plugins::UDSaldosCTB& motor, const std::string& mes) { contable::ConfigurarMotorDe(s, motor, mes); }

    // A line of December written and posted as the voucher window does, at its own rate.
    void asiento(const std::string& numero, std::int32_t orden, const std::string& cuenta, Currency debe, Currency haber,
                 const std::string& moneda, double tasa) {
        asientos::DatosTransaccion d;
        d.Tipo = "006";
        d.Numero = numero;
        d.Cuenta = cuenta;
        d.Auxiliar = std::string(11, ' ');
        d.Centro_de_Costo = std::string(7, ' ');
        d.Tipo_Documento = "00";
        d.Fecha_Documento = d.Vencimiento = "15/12/2024";
        d.Debe = debe;
        d.Haber = haber;
        d.Moneda = moneda;
        d.Tipo_de_Cambio = tasa;
        d.Cambio = "E";
        d.Detalle = "Movimiento al azar";
        contable::LineaPosteada(s, "13", d, orden);
    }

    // The closing vouchers taken out of the balances and deleted, as the voucher window does.
    void quitarCierre() {
        std::vector<std::string> claves;
        {
            auto st = b().prepare("SELECT DISTINCT TipoNumero FROM Tr142024 WHERE Tipo = '950' ORDER BY TipoNumero");
            while (st.step()) claves.push_back(st.columnText(0));
        }
        ASSERT_FALSE(claves.empty());
        plugins::UDSaldosCTB motor;
        configurar(motor, "14");
        auto tx = b().transaction();
        for (const auto& clave : claves) {
            asientos::ActualizarSaldosVoucher(b(), "Tr142024", clave, motor);
            b().execute("DELETE FROM Tr142024 WHERE TipoNumero = ?1", {Value(clave)});
        }
        tx.commit();
    }

    // The cells that differ between two states, for a readable failure.
    static std::string diferencias(const std::map<std::string, Currency>& a, const std::map<std::string, Currency>& b) {
        std::set<std::string> claves;
        for (const auto& [k, v] : a) claves.insert(k);
        for (const auto& [k, v] : b) claves.insert(k);
        std::string r;
        int n = 0;
        for (const auto& k : claves) {
            const Currency x = a.count(k) ? a.at(k) : Currency(), y = b.count(k) ? b.at(k) : Currency();
            if (x != y && ++n <= 20) r += k + ": " + x.toPlain() + " / " + y.toPlain() + "\n";
        }
        return std::to_string(n) + " cells differ\n" + r;
    }

    void cerrarRecuperarYQuitar() {
        const auto antes = CeldasSaldos();
        const auto r = cerrar();
        ASSERT_TRUE(r.completo) << r.error;
        ASSERT_GT(r.lineas, 0);
        // A full recovery changes no column of any balance row, after the closing and after its
        // removal.
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
        quitarCierre();
        const auto quitado = CeldasSaldos();
        EXPECT_TRUE(quitado == antes) << diferencias(antes, quitado);
        EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
    }
};

TEST_F(CierreRecuperacion, ThePostedYearsClosingSurvivesARecoveryAndItsRemovalGivesBackTheBalances) {
    cerrarRecuperarYQuitar();
}

// The closing run again after a full recovery run in an earlier month (March): the recovery posts
// every period with lines again, the closing period's among them, so the second run finds each
// account closed and adds no line to the closing vouchers; nor does a third; and a full recovery
// changes nothing.
TEST_F(CierreRecuperacion, AClosingRunAgainAfterARecoveryOfAnEarlierMonthAddsNothing) {
    auto lineasCierre = [&] { return b().scalar("SELECT COUNT(*) FROM Tr142024 WHERE Tipo = '950'")->toInt(); };
    const auto primera = cerrar();
    ASSERT_TRUE(primera.completo) << primera.error;
    ASSERT_GT(primera.lineas, 0);
    const auto escritas = lineasCierre();
    s.MesProceso = "03";
    shell::InitTableNames(s);
    recovery::Avance silencio;
    const auto rec = recovery::RecuperacionSaldos(s, silencio).Ejecutar({true, false});
    ASSERT_TRUE(rec.completo) << rec.error;
    s.MesProceso = "14";
    shell::InitTableNames(s);
    for (const char* corrida : {"the second run", "a third run"}) {
        SCOPED_TRACE(corrida);
        const auto otra = cerrar();
        ASSERT_TRUE(otra.completo) << otra.error;
        EXPECT_EQ(otra.lineas, 0);
        EXPECT_EQ(lineasCierre(), escritas);
    }
    EXPECT_EQ(CambiosDeUnaRecuperacionCompleta(s), "");
}

TEST_F(CierreRecuperacion, AMonthOfRandomMovementsInBothCurrencies) {
    b().execute("DELETE FROM " + db::quoteName(t(tabla::Pl)) + " WHERE Cuenta LIKE '161%'");
    for (const auto& [cuenta, dif] : std::vector<std::pair<std::string, int>>{
             {"1611", 0}, {"1612", 1}, {"1613", 0}, {"1614", 1}, {"1615", 0}})
        b().execute("INSERT INTO " + db::quoteName(t(tabla::Pl)) +
                        " (Cuenta, Nombre, Analisis, Longitud, Diferencia_de_Cambio) VALUES (?1, 'Prueba', 1, 4, ?2)",
                    {Value(cuenta), Value(std::int64_t{dif})});
    contable::TablaLineas(b(), "13", "2024");
    std::mt19937 rnd(7201);
    auto azar = [&](int a, int z) { return std::uniform_int_distribution<int>(a, z)(rnd); };
    const char* cuentas[] = {"1611", "1612", "1613", "1614"};
    for (int i = 0; i < 60; ++i) {
        const std::string numero = "0002" + std::to_string(10 + i);
        const Currency importe = Currency::fromRaw(static_cast<std::int64_t>(azar(1, 500000000)) * 100);
        const std::string moneda = azar(0, 1) ? "N" : "E";
        const double tasa = azar(2800, 4200) / 1000.0 + (azar(0, 3) == 0 ? 0.0001 * azar(1, 9) : 0);
        const bool debe = azar(0, 1) != 0;
        asiento(numero, 1, cuentas[azar(0, 3)], debe ? importe : Currency(), debe ? Currency() : importe, moneda, tasa);
        asiento(numero, 2, "1615", debe ? Currency() : importe, debe ? importe : Currency(), moneda, tasa);
    }
    // Balances that no rate gives back from one of them: of opposite signs (1616: 10.00 / -5.00)
    // and a foreign balance without a national one (1617: 0.00 / 6,000.00).
    for (const auto& [cuenta, dif] : std::vector<std::pair<std::string, int>>{{"1616", 0}, {"1617", 0}})
        b().execute("INSERT INTO " + db::quoteName(t(tabla::Pl)) +
                        " (Cuenta, Nombre, Analisis, Longitud, Diferencia_de_Cambio) VALUES (?1, 'Prueba', 1, 4, ?2)",
                    {Value(cuenta), Value(std::int64_t{dif})});
    const auto c = [](const char* x) { return *Currency::parse(x); };
    asiento("000301", 1, "1616", c("100.00"), Currency(), "N", 4);
    asiento("000301", 2, "1615", Currency(), c("100.00"), "N", 4);
    asiento("000302", 1, "1616", Currency(), c("30.00"), "E", 3);
    asiento("000302", 2, "1615", c("30.00"), Currency(), "E", 3);
    asiento("000303", 1, "1617", c("20000.00"), Currency(), "E", 3.5);
    asiento("000303", 2, "1615", Currency(), c("20000.00"), "E", 3.5);
    asiento("000304", 1, "1617", Currency(), c("70000.00"), "N", 5);
    asiento("000304", 2, "1615", c("70000.00"), Currency(), "N", 5);
    plugins::GrabarCtasCierre(b(), {plugins::PasoCierre{3, 10, "161", "", "", "Cierre al azar"}});
    cerrarRecuperarYQuitar();
}

} // namespace
} // namespace vorlan::test
