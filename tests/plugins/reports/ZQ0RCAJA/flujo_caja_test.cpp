// The cash-flow report on the posted company's chart with a journal of its own: which lines
// enter, their groups, totals, averages and shares, the opening balance of each month, the
// closing period, a declined lock retry and a failing build (nothing printed, no work table
// left), and the report run from its command key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <map>

#include "ControlErrores.h"
#include "ZQ0RCAJA/FlujoCaja.h"
#include "ZQ0RCAJA/RFlujodeCaja.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "empresa_contable.h"
#include "host/Despachador.h"
#include "report/visor.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "vista_reporte.h"

using namespace vorlan;
namespace caja = vorlan::plugins::caja;
using db::Currency;

namespace {

Currency m(long long unidades) { return Currency::fromUnits(unidades); }

class FlujoCaja : public test::EmpresaContable {
protected:
    std::string mes() const override { return "03"; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // A small company of its own on the posted chart: the journal starts empty.
        for (int p = 1; p <= 14; ++p) {
            const std::string t = "Tr" + common::clsCadenas::PadLeft(std::to_string(p), 2, "0") + "2024";
            if (s.BaseEmpresa.hasTable(t)) s.BaseEmpresa.execute("DELETE FROM " + db::quoteName(t));
        }
        app::ReintentoPorBloqueo::ceder = [] {};
    }

    void linea(const std::string& mesLinea, const std::string& numero, const std::string& cuenta, long long debe,
               long long haber, const std::string& tipoDoc = "", const std::string& serie = "",
               const std::string& numeroDoc = "", const std::string& auxiliar = "") {
        test::contable::LineaSuelta l;
        l.mes = mesLinea;
        l.tipo = "011";
        l.numero = numero;
        l.cuenta = cuenta;
        l.tipoDoc = tipoDoc;
        l.serie = serie;
        l.numeroDoc = numeroDoc;
        l.auxiliar = auxiliar;
        l.debe = debe;
        l.haber = haber;
        test::contable::AgregarLinea(s.BaseEmpresa, l);
    }

    caja::EntradaFlujo entrada(const std::string& periodo = "03") {
        caja::EntradaFlujo e;
        e.empresa = &s.BaseEmpresa;
        e.trabajo = &s.BaseTrabajo;
        e.sistema = &s.BaseSistema;
        e.tablaFlujo = "ZFlujoPrueba";
        e.anio = "2024";
        e.mes = periodo;
        e.longitudCuenta = s.NivelesCuenta.LongitudCuenta;
        return e;
    }

    // The rows by (group, account), or (group, name) for the rows without account.
    static std::map<std::pair<int, std::string>, caja::FilaFlujo> porClave(const std::vector<caja::FilaFlujo>& filas) {
        std::map<std::pair<int, std::string>, caja::FilaFlujo> r;
        for (const auto& f : filas) {
            const auto clave = std::make_pair(f.grupo, f.cuenta.empty() ? f.nombre : f.cuenta);
            EXPECT_TRUE(r.emplace(clave, f).second) << f.grupo << " " << clave.second;
        }
        return r;
    }
};

// Jan: Dr 1041 1,000 / Cr 451 1,000; Feb: Dr 6361 200 / Cr 1041 200. The loan enters once, the
// expense is an outflow; totals, averages over the months and shares follow.
TEST_F(FlujoCaja, CadaContrapartidaEntraUnaVezConSuGrupoTotalYPromedio) {
    linea("02", "000001", "1041", 1000, 0);
    linea("02", "000001", "451", 0, 1000);
    linea("03", "000002", "6361", 200, 0);
    linea("03", "000002", "1041", 0, 200);
    const auto f = porClave(caja::CalcularFlujo(entrada()));

    ASSERT_TRUE(f.count({1, "451"}));
    const auto& prestamo = f.at({1, "451"}).saldo;
    EXPECT_EQ(prestamo[2], m(1000));   // not 2,000
    EXPECT_EQ(prestamo[4], m(1000));   // total of periods 01..03
    EXPECT_EQ(prestamo[5], m(500));    // over two months
    EXPECT_EQ(prestamo[6], m(100));    // share of the inflows
    EXPECT_EQ(f.at({1, "451"}).subGrupo, 1);
    ASSERT_TRUE(f.count({2, "6361"}));
    const auto& gasto = f.at({2, "6361"}).saldo;
    EXPECT_EQ(gasto[3], m(200));
    EXPECT_EQ(gasto[4], m(200));
    EXPECT_EQ(gasto[5], m(100));
    EXPECT_EQ(gasto[6], m(100));
    EXPECT_FALSE(f.count({1, "1041"}) || f.count({2, "1041"}));   // the cash lines themselves

    EXPECT_EQ(f.at({3, "Total Ingresos"}).saldo[2], m(1000));
    EXPECT_EQ(f.at({3, "Total Ingresos"}).saldo[5], m(500));
    EXPECT_EQ(f.at({3, "Total Egresos"}).saldo[3], m(-200));
    EXPECT_EQ(f.at({3, "Total Egresos"}).saldo[4], m(-200));
    EXPECT_EQ(f.at({4, "Total Egresos"}).saldo[3], m(-200));
    EXPECT_EQ(f.at({4, "Total Egresos"}).saldo[4], Currency());   // periods only
    EXPECT_EQ(f.at({4, "Saldo Anterior"}).saldo[3], m(1000));

    const auto v = caja::ValoresFlujo("03", "Empresa", "2024", "30-04-2024", "ADMIN", "RUC:20100000001", false);
    ASSERT_EQ(v.size(), 22u);
    EXPECT_EQ(v[1], "FLUJO DE CAJA A 2024");
    EXPECT_EQ(v[4], "M.Extranjera");
    EXPECT_EQ(v[5], "RUC:20100000001");
    EXPECT_EQ(v[7], "ENERO");
    EXPECT_EQ(v[9], "TOTAL");
    EXPECT_EQ(v[10], "PROM.");
    EXPECT_EQ(v[11], "PORC.");
    EXPECT_EQ(v[12], "");
}

// The class code decides the group with the sign of the net; a code outside the known ones
// (5, equity) is grouped by its own net, whatever account came before it.
TEST_F(FlujoCaja, ElGrupoSigueAlCodigoYAlSignoDelNeto) {
    linea("02", "000001", "1041", 300, 0);
    linea("02", "000001", "5011", 0, 300);   // capital paid in: an inflow
    linea("03", "000002", "3361", 80, 0);    // code 2, bought: an outflow
    linea("03", "000002", "1041", 0, 80);
    linea("03", "000003", "5011", 50, 0);    // capital returned: an outflow
    linea("03", "000003", "1041", 0, 50);
    const auto f = porClave(caja::CalcularFlujo(entrada()));
    EXPECT_EQ(f.at({1, "5011"}).saldo[2], m(300));
    EXPECT_EQ(f.at({2, "5011"}).saldo[3], m(50));
    EXPECT_EQ(f.at({2, "3361"}).saldo[3], m(80));
    for (const auto& [clave, fila] : f) EXPECT_NE(clave.first, 0) << clave.second;
}

// In foreign currency the amounts are the foreign nets, grouped by the sign of the national net.
TEST_F(FlujoCaja, EnMonedaExtranjeraElNetoNacionalDecideElGrupo) {
    linea("02", "000001", "6361", 10, 0);
    linea("02", "000001", "1041", 0, 10);
    // The same line carries a foreign credit of 3: seen from the cash, a foreign debit.
    s.BaseEmpresa.execute("UPDATE Tr022024 SET HaberME = ?1 WHERE Cuenta = '6361'", {db::Value(m(3))});
    auto e = entrada();
    e.nacional = false;
    const auto f = porClave(caja::CalcularFlujo(e));
    ASSERT_TRUE(f.count({2, "6361"}));   // national net -10: an outflow
    EXPECT_EQ(f.at({2, "6361"}).saldo[2], m(3));
}

// A document paid from the bank brings in the lines of its invoice in their own period; a
// current-account line that names no document brings in nothing.
TEST_F(FlujoCaja, LosDocumentosPagadosTraenSusLineas) {
    linea("02", "000001", "6361", 100, 0, "01", "F001", "00000001");
    linea("02", "000001", "40111", 18, 0, "01", "F001", "00000001");
    linea("02", "000001", "4212", 0, 118, "01", "F001", "00000001");
    linea("02", "000002", "6361", 50, 0);   // another expense, without document
    linea("02", "000002", "4699", 0, 50);
    linea("03", "000003", "4212", 118, 0, "01", " F001", "00000001 ");
    linea("03", "000003", "1041", 0, 118);
    linea("03", "000004", "1041", 10, 0);
    linea("03", "000004", "1212", 0, 10);   // collected without naming a document
    const auto f = porClave(caja::CalcularFlujo(entrada()));
    ASSERT_TRUE(f.count({2, "6361"}));
    EXPECT_EQ(f.at({2, "6361"}).saldo[2], m(100));
    EXPECT_EQ(f.at({2, "40111"}).saldo[2], m(18));
    EXPECT_EQ(f.at({2, "40111"}).subGrupo, 2);
    EXPECT_FALSE(f.count({1, "40111"}));   // no debit side: no amount, left out
    EXPECT_FALSE(f.count({2, "4212"}) || f.count({1, "4212"}));
}

// The opening's cash lines enter with their sides swapped, and a cash-voucher line whose
// account, auxiliary and document stand together on an opening line enters as it stands, next
// to the counterparts of the other lines and the lines of the documents they pay.
TEST_F(FlujoCaja, LaAperturaTraeSusLineasDeCajaYLasQueCoincidenConElla) {
    linea("01", "000001", "1041", 500, 0);
    linea("01", "000001", "4212", 0, 500, "01", "F001", "00000009", "20100000001");
    linea("01", "000001", "6361", 40, 0);   // class 6 in the opening: left out
    linea("01", "000001", "1041", 0, 40);
    linea("02", "000002", "4212", 500, 0, "01", "F001", "00000009", "20100000001");
    linea("02", "000002", "1041", 0, 500);
    linea("02", "000003", "6361", 70, 0, "01", "F002", "00000001");
    linea("02", "000003", "4212", 0, 70, "01", "F002", "00000001", "20100000002");
    linea("03", "000004", "4212", 70, 0, "01", "F002", "00000001", "20100000002");
    linea("03", "000004", "1041", 0, 70);
    linea("03", "000005", "1041", 25, 0);
    linea("03", "000005", "451", 0, 25);
    const auto f = porClave(caja::CalcularFlujo(entrada()));
    struct Caso {
        int grupo;
        std::string cuenta;
        std::vector<long long> periodos;   // 01, 02, 03
    };
    for (const Caso& c : {Caso{1, "1041", {460, 500, 45}},   // the opening's cash, and the lines its blank key matches
                          Caso{1, "4212", {0, 500, 0}},      // matches the opening's invoice: enters as it stands
                          Caso{1, "451", {0, 0, 25}},
                          Caso{2, "6361", {0, 70, 0}}}) {    // the line of the document paid in March
        SCOPED_TRACE(c.cuenta);
        ASSERT_TRUE(f.count({c.grupo, c.cuenta}));
        for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(f.at({c.grupo, c.cuenta}).saldo[p + 1], m(c.periodos[p])) << p + 1;
    }
    EXPECT_FALSE(f.count({2, "4212"}) || f.count({1, "6361"}) || f.count({2, "1041"}));
    EXPECT_EQ(f.at({3, "Total Ingresos"}).saldo[4], m(1530));
    EXPECT_EQ(f.at({3, "Total Egresos"}).saldo[4], m(-70));
    EXPECT_EQ(f.at({4, "Saldo Anterior"}).saldo[3], m(1390));
}

// Totals and summary rows over given account rows.
TEST(CompletarFlujo, TotalesSaldoAnteriorYGrupoEnCero) {
    auto fila = [](int grupo, const std::string& cuenta, std::vector<long long> montos) {
        caja::FilaFlujo f;
        f.grupo = grupo;
        f.cuenta = cuenta;
        for (std::size_t i = 0; i < montos.size(); ++i) f.saldo[i + 1] = m(montos[i]);
        return f;
    };
    // Income 100 and 50, expenses 40 and 80 in periods 01 and 02: the month opens with 60, then 30.
    std::vector<caja::FilaFlujo> filas = {fila(1, "A", {100, 50}), fila(2, "B", {40, 80})};
    caja::CompletarFlujo(filas, 3);
    const caja::FilaFlujo* anterior = nullptr;
    for (const auto& f : filas)
        if (f.nombre == "Saldo Anterior") anterior = &f;
    ASSERT_TRUE(anterior);
    EXPECT_EQ(anterior->grupo, 4);
    EXPECT_EQ(anterior->saldo[1], Currency());
    EXPECT_EQ(anterior->saldo[2], m(60));
    EXPECT_EQ(anterior->saldo[3], m(30));

    // Two rows of one group share its total; a group whose total is 0 gives 0 %.
    filas = {fila(1, "A", {30}), fila(1, "C", {70}), fila(2, "D", {0})};
    caja::CompletarFlujo(filas, 1);
    std::map<std::string, caja::FilaFlujo> r;
    for (const auto& f : filas) r[f.cuenta.empty() ? f.nombre + std::to_string(f.grupo) : f.cuenta] = f;
    EXPECT_EQ(r.at("A").saldo[4], m(30));
    EXPECT_EQ(r.at("C").saldo[4], m(70));
    EXPECT_EQ(r.at("A").saldo[2], m(30));   // total of period 01
    EXPECT_EQ(r.at("A").saldo[3], m(30));   // average over one
    EXPECT_FALSE(r.count("D"));             // no amount: left out
    EXPECT_FALSE(r.count("Saldo Anterior4"));   // nothing before the opening period
    EXPECT_EQ(r.at("Total Ingresos3").saldo[1], m(100));
}

// The closing period builds the year's thirteen periods.
TEST_F(FlujoCaja, ElPeriodoDeCierreConstruyeLosTrecePeriodos) {
    test::contable::TablaLineas(s.BaseEmpresa, "13", "2024");
    linea("13", "000001", "1041", 0, 240);
    linea("13", "000001", "6361", 240, 0);
    const auto f = porClave(caja::CalcularFlujo(entrada("14")));
    ASSERT_TRUE(f.count({2, "6361"}));
    const auto& g = f.at({2, "6361"}).saldo;
    EXPECT_EQ(g[13], m(240));
    EXPECT_EQ(g[14], m(240));
    EXPECT_EQ(g[15], m(20));    // over twelve months
    EXPECT_EQ(g[16], m(100));
    const auto v = caja::ValoresFlujo("14", "", "2024", "", "", "", true);
    EXPECT_EQ(v[6 + 12], "DICIEMBRE");
    EXPECT_EQ(v[6 + 13], "TOTAL");
    EXPECT_EQ(v[6 + 15], "PORC.");
}

// A lock conflict that the user declines to retry, or any other failure, leaves the work
// table as the last good build left it.
TEST_F(FlujoCaja, UnFalloDejaLaTablaComoEstaba) {
    linea("02", "000001", "1041", 1000, 0);
    linea("02", "000001", "451", 0, 1000);
    auto e = entrada();
    const std::int64_t filas = caja::GenerarFlujodeCaja(e);
    ASSERT_GT(filas, 0);
    linea("03", "000002", "6361", 200, 0);
    linea("03", "000002", "1041", 0, 200);
    const auto contar = [&] { return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM ZFlujoPrueba")->toInt(); };
    struct Caso {
        int numero;
        bool pregunta;
    };
    for (const Caso c : {Caso{db::jet::Locked, true}, Caso{db::jet::General, false}}) {
        SCOPED_TRACE(c.numero);
        ui::ScriptedMessages guion;   // the retry question answered with its default, No
        e.fase = [&](const std::string& t) {
            if (t == "Cerrando para Imprimir...") throw db::DbError(c.numero, "La tabla está bloqueada.");
        };
        EXPECT_THROW(caja::GenerarFlujodeCaja(e), db::DbError);
        EXPECT_EQ(contar(), filas);
        if (c.pregunta) {
            ASSERT_EQ(guion.boxes().size(), 1u);   // three silent retries, then the question
            EXPECT_EQ(guion.boxes()[0].title, "Pregunta");
            EXPECT_NE(guion.boxes()[0].text.find("¿Desea reintentar?"), std::string::npos);
        } else {
            EXPECT_TRUE(guion.boxes().empty());
        }
    }
}

// The command key opens the window over the main window; a preview shows the report, a
// build that fails prints nothing, and every work table goes with the window.
TEST_F(FlujoCaja, LaClaveAbreLaVentanaYSuVistaPrevia) {
    test::CopiarDefiniciones(s.CarpetaInstalacion);
    linea("02", "000001", "1041", 1000, 0);
    linea("02", "000001", "451", 0, 1000);
    linea("03", "000002", "6361", 200, 0);
    linea("03", "000002", "1041", 0, 200);
    common::RegistroPlugins registro;
    plugins::registrarZQ0RCAJA(registro);
    const app::Comando* c = app::BuscarComando("FlujodeCaja");
    ASSERT_TRUE(c);
    const auto tablasZ = [&] {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Z%'")->toInt();
    };
    const std::int64_t antes = tablasZ();

    for (const bool falla : {false, true}) {
        SCOPED_TRACE(falla);
        if (falla) s.BaseEmpresa.execute("ALTER TABLE Pl2024 RENAME TO PlAparte");
        msgs.clear();
        const auto r = test::CorrerReporte(
            [&] { EXPECT_EQ(shell::EjecutarComandoPlugin(s, *c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado); },
            [&](QDialog& d) {
                auto* f = qobject_cast<plugins::frmFlujodeCaja*>(&d);
                EXPECT_TRUE(f);
                if (!f) return false;
                EXPECT_TRUE(d.findChild<QRadioButton*>("opOrientacion_1")->isChecked());   // landscape
                EXPECT_TRUE(f->opMoneda(0)->isChecked());
                EXPECT_TRUE(f->lblScore());
                return true;
            });
        EXPECT_EQ(r.titulo, "Flujo de Caja");
        const auto& doc = r.doc;
        EXPECT_EQ(tablasZ(), antes);
        EXPECT_EQ(r.siguioAbierta, !falla);   // a failed build closes the dialog
        if (!falla) {
            EXPECT_TRUE(msgs.boxes().empty()) << msgs.texts().front();
            ASSERT_TRUE(doc);
            ASSERT_FALSE(doc->paginas.empty());
            std::string texto;
            for (const auto& t : doc->paginas[0].trazos) texto += t.texto + "\n";
            for (const char* t : {"FLUJO DE CAJA A 2024", "ENERO", "FEBRERO", "TOTAL", "PROM.", "PORC.", "Total Ingresos",
                                  "Total Egresos", "Saldo Anterior", "1,000.00"})
                EXPECT_NE(texto.find(t), std::string::npos) << t;
        } else {
            EXPECT_FALSE(doc);   // nothing printed
            ASSERT_EQ(msgs.boxes().size(), 1u);
            EXPECT_EQ(msgs.boxes()[0].text.rfind("Error:", 0), 0u) << msgs.boxes()[0].text;
        }
    }
}

// A processing month without lines closes the window as soon as it is active.
TEST_F(FlujoCaja, UnMesSinLineasCierraLaVentana) {
    linea("02", "000001", "1041", 1000, 0);
    plugins::frmFlujodeCaja f(shell::ParametrosSesion(s, nullptr));
    EXPECT_TRUE(f.MesSinMovimientos());
    f.show();
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activa);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, "Archivo de Transacciones vacio.");
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.TablasTrabajo().empty());
}

// The progress bar at a fraction, rounded to whole percent.
TEST_F(FlujoCaja, ElAvanceMuestraElPorcentaje) {
    linea("03", "000001", "1041", 10, 0);
    plugins::frmFlujodeCaja f(shell::ParametrosSesion(s, nullptr));
    f.MostrarAvance(0.125);
    EXPECT_EQ(f.Flood()->value(), 12);
    EXPECT_EQ(f.Flood()->format(), "12%");
    f.MostrarAvance(1);
    EXPECT_EQ(f.Flood()->value(), 100);
}

} // namespace
