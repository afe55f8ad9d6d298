// The cost-centre reports on the posted company: which month lines are gathered under which
// account and cost centre, the balance rows of the analysis accounts in either currency, both
// keys run from the dispatcher's table, and a failing build that prints nothing.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <filesystem>
#include <map>
#include <optional>

#include "ZQ0RRCTA/AnalisisCC.h"
#include "ZQ0RRCTA/RRCuenta.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "host/Despachador.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmRRCuenta.h"
#include "vista_reporte.h"

using namespace vorlan;
namespace cc = vorlan::plugins::centros;

namespace {

class CentrosCosto : public test::EmpresaContable {
protected:
    std::string mes() const override { return "02"; }
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        test::CopiarDefiniciones(s.CarpetaInstalacion);
        plugins::registrarZQ0RRCTA(registro);
    }
    // A line of period 02 told apart by its detail; nullopt writes a missing value.
    void linea(const std::string& detalle, const std::string& cuenta, std::optional<std::string> centro,
               std::optional<std::string> nroAl, const std::string& auxiliar = "") {
        auto v = [](const std::optional<std::string>& t) { return t ? db::Value(*t) : db::Value(); };
        s.BaseEmpresa.execute("INSERT INTO Tr022024 (Tipo, Numero, TipoNumero, Mes, Cuenta, Centro_de_Costo, Nro_Al, Auxiliar, "
                              "Detalle, Debe, DebeMN) VALUES ('601', '000099', '601000099', '02', ?1, ?2, ?3, ?4, ?5, ?6, ?6)",
                              {db::Value(cuenta), v(centro), v(nroAl), db::Value(auxiliar), db::Value(detalle),
                               db::Value(db::Currency::fromUnits(10))});
    }
    cc::EntradaCC entrada(bool nacional = true) {
        cc::EntradaCC e;
        e.empresa = &s.BaseEmpresa;
        e.trabajo = &s.BaseTrabajo;
        e.tablaLineas = "ZLineasCC";
        e.tablaPlan = "ZPlanCC";
        e.tablaSaldos = "ZSaldosCC";
        e.anio = "2024";
        e.mes = "02";
        e.longitudCuenta = s.NivelesCuenta.LongitudCuenta;
        e.nacional = nacional;
        return e;
    }
    common::RegistroPlugins registro;
};

// A class 6 line counts under its own cost centre or under its Nro_Al, a class 9 line under its
// Nro_Al as the account; a missing value counts as blank.
TEST_F(CentrosCosto, LasLineasSeReunenPorCentroDeCosto) {
    struct Caso {
        const char* detalle;
        const char* cuenta;
        std::optional<std::string> centro, nroAl;
        bool entra;
        const char* cuentaTabla;
        const char* centroTabla;
    };
    const std::optional<std::string> nulo;
    const Caso casos[] = {
        {"L1", "6361", "9411", "", true, "6361", "9411"},
        {"L2", "6361", "", "9411", true, "6361", "9411"},
        {"L3", "9411", "", "6361", true, "6361", "9411"},
        {"L4", "6361", "9411", "9411", false, "", ""},
        {"L5", "6361", "", "", false, "", ""},
        {"L6", "9411", "9411", "", false, "", ""},
        {"L7", "6361", nulo, "9411", true, "6361", "9411"},
        {"L8", "6361", "9411", nulo, true, "6361", "9411"},
        {"L9", "6361", nulo, nulo, false, "", ""},
        {"L10", "1041", "", "9411", false, "", ""},
    };
    for (const auto& c : casos) linea(c.detalle, c.cuenta, c.centro, c.nroAl, "20100000009");
    cc::GenerarTablasCC(entrada());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.detalle);
        auto st = s.BaseTrabajo.prepare("SELECT Cuenta, Centro_de_Costo, Nro_Al, Auxiliar FROM ZLineasCC WHERE Detalle = ?1");
        st.bindAll({db::Value(std::string(c.detalle))});
        ASSERT_EQ(st.step(), c.entra);
        if (!c.entra) continue;
        EXPECT_EQ(db::text::trim(st.columnText(0)), c.cuentaTabla);
        EXPECT_EQ(db::text::trim(st.columnText(1)), c.centroTabla);
        if (std::string(c.detalle) != "L1" && std::string(c.detalle) != "L8") {
            EXPECT_TRUE(st.isNull(2));
        }
        EXPECT_EQ(st.columnText(3), "");   // 6361 carries no auxiliaries
        EXPECT_FALSE(st.step());           // once
    }
}

// The balances are the analysis accounts' rows by cost centre of the currency chosen; the
// foreign ones replace the national ones on the next build.
TEST_F(CentrosCosto, LosSaldosSonLosDeCentroDeCostoDeLaMonedaElegida) {
    const auto contar = [&](const std::string& sql) { return s.BaseTrabajo.scalar(sql)->toInt(); };
    for (const bool nacional : {true, false}) {
        SCOPED_TRACE(nacional);
        cc::GenerarTablasCC(entrada(nacional));
        const std::string origen = nacional ? "Sa2024" : "Ex2024";
        const std::int64_t esperadas =
            s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + origen + " s WHERE s.Tipo = '03' AND s.Cuenta IN "
                                 "(SELECT Cuenta FROM Pl2024 WHERE Analisis <> 0)")->toInt();
        EXPECT_GT(esperadas, 0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM ZSaldosCC"), esperadas);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM ZSaldosCC WHERE Tipo <> '03'"), 0);
        EXPECT_EQ(contar("SELECT COUNT(*) FROM ZPlanCC"), s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Pl2024")->toInt());
        const db::Currency suma = s.BaseTrabajo.scalar("SELECT SUM(Febrero_Debe) FROM ZSaldosCC")->toCurrency();
        const db::Currency sumaOrigen = s.BaseEmpresa.scalar("SELECT SUM(Febrero_Debe) FROM " + origen + " WHERE Tipo = '03' AND Cuenta IN "
                                                             "(SELECT Cuenta FROM Pl2024 WHERE Analisis <> 0)")->toCurrency();
        EXPECT_EQ(suma, sumaOrigen);
    }
}

// Both keys open the dialog with their title; the analysis shows the lines under their
// balances, the balances report only the balances; a failing build prints nothing; the work
// tables go with the dialog.
TEST_F(CentrosCosto, LasClavesMuestranAnalisisYSaldos) {
    const auto tablasZ = [&] {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Z%'")->toInt();
    };
    const std::int64_t antes = tablasZ();
    struct Caso {
        const char* clave;
        const char* titulo;
        bool extranjera;
    };
    for (const Caso c : {Caso{"reAnalisisCC", "Reporte de Análisis por Centros de Costo", false},
                         Caso{"reCentrosdeC", "Reporte de Saldos por Centros de Costo", false},
                         Caso{"reAnalisisCC", "Reporte de Análisis por Centros de Costo", true}}) {
        SCOPED_TRACE(std::string(c.clave) + (c.extranjera ? " falla" : ""));
        if (c.extranjera) s.BaseEmpresa.execute("ALTER TABLE Ex2024 RENAME TO ExAparte");
        msgs.clear();
        const app::Comando* k = app::BuscarComando(c.clave);
        ASSERT_TRUE(k);
        const auto r = test::CorrerReporte(
            [&] { EXPECT_EQ(shell::EjecutarComandoPlugin(s, *k, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado); },
            [&](QDialog& d) {
                auto* f = qobject_cast<plugins::frmRRCuenta*>(&d);
                EXPECT_TRUE(f);
                if (!f) return false;
                if (c.extranjera) f->Controles().opMoneda_1->setChecked(true);
                return true;
            });
        EXPECT_EQ(r.titulo, c.titulo);
        EXPECT_EQ(tablasZ(), antes);
        if (c.extranjera) {
            EXPECT_FALSE(r.doc);
            EXPECT_FALSE(msgs.boxes().empty());
            continue;
        }
        ASSERT_TRUE(r.doc) << (msgs.texts().empty() ? "" : msgs.texts().front());
        ASSERT_FALSE(r.doc->paginas.empty());
        std::string texto;
        for (const auto& p : r.doc->paginas)
            for (const auto& t : p.trazos) texto += t.texto + "\n";
        const bool saldos = std::string(c.clave) == "reCentrosdeC";
        EXPECT_NE(texto.find(saldos ? "SALDOS POR CENTRO DE COSTO A ENERO 2024" : "ANALISIS POR CENTRO DE COSTO A ENERO 2024"),
                  std::string::npos);
        // The month's lines show under their balances in the analysis only.
        EXPECT_EQ(texto.find("Asiento de prueba") != std::string::npos, !saldos);
    }
}

// The range: both accounts given narrow the balances; the initial one alone does not.
TEST_F(CentrosCosto, ElRangoNecesitaAmbasCuentas) {
    plugins::frmRRCuenta f(shell::ParametrosSesion(s, nullptr));
    auto& u = f.Controles();
    ASSERT_GT(u.cmbPlan1->count(), 0);
    for (int i = 0; i < u.cmbPlan1->count(); ++i) EXPECT_EQ(u.cmbPlan1->itemText(i).left(1), "9");
    const QString primera = u.cmbPlan1->itemText(0);
    u.cmbPlan1->setEditText(primera);
    EXPECT_TRUE(u.opRango_1->isChecked());
    EXPECT_EQ(f.Seleccion(), "{Sa.Tipo} = '03' AND {Pl.Analisis}");
    u.cmbPlan2->setEditText(primera);
    EXPECT_EQ(f.Seleccion(), "{Sa.Cuenta} >= '" + primera.toStdString() + "' AND {Sa.Cuenta} <= '" + primera.toStdString() +
                                 "' AND {Sa.Tipo} = '03' AND {Pl.Analisis}");
    u.cmbPlan1->setEditText(QString());
    EXPECT_TRUE(u.opRango_0->isChecked());
    EXPECT_TRUE(u.cmbPlan2->currentText().isEmpty());
}

} // namespace
