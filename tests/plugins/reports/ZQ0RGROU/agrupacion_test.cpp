// The grouping reports on the posted company plus lines on the groupings "1", "101", "101001":
// which lines each grouping takes, the totals per account (credit minus debit, a refund on an
// income account negative), the months of the by-period table, and a failing build that keeps
// the tables of the last good one.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>

#include "ZQ0RGROU/AgrupacionDatos.h"
#include "ZQ0RGROU/RAgrupacion.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "host/Despachador.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmRAgrupacion.h"
#include "vista_reporte.h"

using namespace vorlan;
namespace ag = vorlan::plugins::agrupacion;

namespace {

// One added journal line, told apart by its detail.
struct Linea {
    const char* detalle;
    const char* mes;           // period of the month table
    const char* cuenta;
    std::optional<std::string> grupo;
    int nGrupo;
    int dia, mesFecha;         // document date in 2024
    std::int64_t debe, haber;  // national units; the foreign amounts are a tenth
};

const std::optional<std::string> kNulo;
const Linea kLineas[] = {
    {"G1", "02", "70121", "1", 0, 10, 2, 0, 100},        // income
    {"G2", "03", "70121", "101", 0, 5, 3, 30, 0},        // a refund on the same income account
    {"G3", "02", "6361", "101001", 0, 15, 2, 50, 0},     // expense
    {"G4", "02", "6361", "101001", 1, 15, 2, 999, 0},    // kept out of the groupings
    {"G5", "02", "6361", "2", 0, 15, 2, 7, 0},           // another grouping
    {"G6", "02", "1041", "1", 0, 15, 2, 11, 0},          // an account not taken by groupings
    {"G7", "03", "6361", "101001", 0, 1, 6, 20, 0},      // dated after the range
    {"G8", "03", "70122", "101", 0, 20, 3, 40, 0},       // an income account only refunded
    {"G9", "03", "6361", "101002", 0, 28, 2, 5, 0},
    {"G10", "02", "6361", kNulo, 0, 15, 2, 3, 0},        // no grouping
    {"G11", "02", "6361", "", 0, 15, 2, 4, 0},           // the empty grouping
};

class Agrupaciones : public test::EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.BaseEmpresa.execute("UPDATE Pl2024 SET Costo_Ingreso = 1, Costo_Egreso = 0, Ingreso_Egreso = 'A' WHERE Cuenta IN ('70121', '70122')");
        s.BaseEmpresa.execute("UPDATE Pl2024 SET Costo_Ingreso = 0, Costo_Egreso = 1, Ingreso_Egreso = 'B' WHERE Cuenta = '6361'");
        s.BaseEmpresa.execute("UPDATE Pl2024 SET Costo_Ingreso = 0, Costo_Egreso = 0 WHERE Cuenta = '1041'");
        s.BaseEmpresa.execute("INSERT INTO Ag2024 (Codigo, Nombre, Longitud) VALUES ('1', 'Obras', 1), "
                              "('101', 'Obras Norte', 3), ('101001', 'Puente Norte', 6)");
        test::CopiarDefiniciones(s.CarpetaInstalacion);
        plugins::registrarZQ0RGROU(registro);
        for (const Linea& l : kLineas) {
            const auto unidades = [](std::int64_t u) { return db::Value(db::Currency::fromUnits(u)); };
            const auto decimos = [](std::int64_t u) { return db::Value(db::Currency::fromRaw(u * 1000)); };
            s.BaseEmpresa.execute(
                "INSERT INTO " + db::quoteName(std::string("Tr") + l.mes + "2024") +
                    " (Tipo, Numero, TipoNumero, Mes, Cuenta, Grupo, NGrupo, Fecha_Documento, Detalle, Serie_Documento, "
                    "DebeMN, HaberMN, DebeME, HaberME) VALUES ('601', '000099', '601000099', ?1, ?2, ?3, ?4, ?5, ?6, 'S1', ?7, ?8, ?9, ?10)",
                {db::Value(std::string(l.mes)), db::Value(std::string(l.cuenta)), l.grupo ? db::Value(*l.grupo) : db::Value(),
                 db::Value(std::int64_t{l.nGrupo}), db::Value(*db::Date::make(2024, l.mesFecha, l.dia)),
                 db::Value(std::string(l.detalle)), unidades(l.debe), unidades(l.haber), decimos(l.debe), decimos(l.haber)});
        }
    }
    ag::EntradaAgrupacion entrada(const std::string& grupo, ag::Modo modo, bool nacional = true) {
        ag::EntradaAgrupacion e;
        e.sistema = &s.BaseSistemaLocal;
        e.empresa = &s.BaseEmpresa;
        e.trabajo = &s.BaseTrabajo;
        e.tablaLineas = "ZLineasAg";
        e.tablaResumen = "ZResumenAg";
        e.tablaResultado = "ZResultadoAg";
        e.anio = "2024";
        e.mes = "05";
        e.longitudCuenta = s.NivelesCuenta.LongitudCuenta;
        e.grupo = grupo;
        e.desde = *db::Date::make(2024, 1, 1);
        e.hasta = *db::Date::make(2024, 5, 31);
        e.nacional = nacional;
        e.modo = modo;
        return e;
    }
    // The added lines the line table holds, by detail.
    std::set<std::string> lineasTomadas() {
        std::set<std::string> r;
        auto st = s.BaseTrabajo.prepare("SELECT Detalle FROM ZLineasAg WHERE Detalle LIKE 'G%'");
        while (st.step()) r.insert(st.columnText(0));
        return r;
    }
    common::RegistroPlugins registro;
    const Linea& linea(const std::string& detalle) {
        for (const Linea& l : kLineas)
            if (detalle == l.detalle) return l;
        throw std::runtime_error(detalle);
    }
};

// Each grouping takes the lines of its code and the codes below it, within the document dates
// (both included); NGrupo 1, other groupings, unmarked accounts and a missing grouping stay out.
TEST_F(Agrupaciones, CadaAgrupacionTomaSusLineas) {
    struct Caso {
        const char* grupo;
        int desdeDia, desdeMes, hastaDia, hastaMes;
        std::set<std::string> lineas;
    };
    const Caso casos[] = {
        {"1", 1, 1, 31, 5, {"G1", "G2", "G3", "G8", "G9"}},
        {"101", 1, 1, 31, 5, {"G2", "G3", "G8", "G9"}},
        {"101001", 1, 1, 31, 5, {"G3"}},
        {"101001", 1, 1, 30, 6, {"G3", "G7"}},
        {"1", 10, 2, 15, 2, {"G1", "G3"}},
        {"1  ", 1, 1, 31, 5, {"G1", "G2", "G3", "G8", "G9"}},
        {"", 1, 1, 31, 5, {"G1", "G2", "G3", "G5", "G8", "G9", "G11"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string("'") + c.grupo + "' " + std::to_string(c.hastaMes));
        auto e = entrada(c.grupo, ag::Modo::Detalle);
        e.desde = *db::Date::make(2024, c.desdeMes, c.desdeDia);
        e.hasta = *db::Date::make(2024, c.hastaMes, c.hastaDia);
        const std::int64_t filas = ag::GenerarTablasAgrupacion(e);
        EXPECT_EQ(lineasTomadas(), c.lineas);
        EXPECT_EQ(filas, s.BaseTrabajo.scalar("SELECT COUNT(*) FROM ZLineasAg")->toInt());
        // The detail keeps the series and the account's kind; the summary table stays empty.
        EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM ZLineasAg WHERE Detalle LIKE 'G%' AND Serie_Documento <> 'S1'")->toInt(), 0);
        EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM ZResumenAg")->toInt(), 0);
    }
}

// The summary: one row per account, credit minus debit of the currency chosen, income accounts
// in SubGrupo 1 and the others in 2; a refunded income account shows its negative amount.
TEST_F(Agrupaciones, ElResumenSumaHaberMenosDebePorCuenta) {
    for (const bool nacional : {true, false}) {
        for (const std::string grupo : {"1", "101"}) {
            SCOPED_TRACE(grupo + (nacional ? " MN" : " ME"));
            ag::GenerarTablasAgrupacion(entrada(grupo, ag::Modo::Resumen, nacional));
            // The test's own sums over the lines the grouping takes.
            std::map<std::string, db::Currency> esperado;
            for (const std::string& d : lineasTomadas()) {
                const Linea& l = linea(d);
                const std::int64_t u = l.haber - l.debe;
                esperado[l.cuenta] += nacional ? db::Currency::fromUnits(u) : db::Currency::fromRaw(u * 1000);
            }
            std::map<std::string, db::Currency> hallado;
            auto st = s.BaseTrabajo.prepare("SELECT Cuenta, Saldo1, Grupo, SubGrupo FROM ZResumenAg");
            while (st.step()) {
                const std::string cuenta = db::text::trim(st.columnText(0));
                hallado[cuenta] = st.columnCurrency(1);
                EXPECT_EQ(st.columnInt(2), 1);
                EXPECT_EQ(st.columnInt(3), cuenta.rfind("7", 0) == 0 ? 1 : 2) << cuenta;
            }
            EXPECT_EQ(hallado, esperado);
            if (grupo == "101") {
                EXPECT_EQ(hallado["70122"], nacional ? db::Currency::fromUnits(-40) : db::Currency::fromUnits(-4));
            }
        }
    }
}

// By period: each account's months from its lines' periods (period 02 is January), the lines
// dated outside the range included, the opening and closing periods out of the result table.
TEST_F(Agrupaciones, PorPeriodoCadaMesSumaSusLineas) {
    // Twice: the second run replaces the result table of the first.
    for (int vez = 0; vez < 2; ++vez) {
        const std::int64_t filas = ag::GenerarTablasAgrupacion(entrada("1", ag::Modo::PorMes));
        std::map<std::pair<std::string, int>, db::Currency> esperado;
        std::set<std::string> cuentas;
        for (const Linea& l : kLineas) {
            const std::string g = l.grupo.value_or("");
            if (g.rfind("1", 0) != 0 || l.nGrupo != 0 || std::string(l.cuenta) == "1041") continue;
            esperado[{l.cuenta, std::stoi(l.mes) - 1}] += db::Currency::fromUnits(l.haber - l.debe);
            cuentas.insert(l.cuenta);
        }
        EXPECT_EQ(lineasTomadas(), (std::set<std::string>{"G1", "G2", "G3", "G7", "G8", "G9"}));
        EXPECT_EQ(filas, static_cast<std::int64_t>(cuentas.size()));
        std::string sql = "SELECT Cuenta, SubGrupo";
        for (const char* m : ag::kMeses) sql += std::string(", ") + m;
        auto st = s.BaseTrabajo.prepare(sql + " FROM ZResultadoAg");
        std::set<std::string> vistas;
        while (st.step()) {
            const std::string cuenta = db::text::trim(st.columnText(0));
            vistas.insert(cuenta);
            for (int m = 1; m <= 12; ++m) {
                const auto it = esperado.find({cuenta, m});
                EXPECT_EQ(st.columnCurrency(m + 1), it == esperado.end() ? db::Currency() : it->second) << cuenta << " " << m;
            }
        }
        EXPECT_EQ(vistas, cuentas);
    }
}

// A build that fails part-way leaves the work tables of the last good build.
TEST_F(Agrupaciones, UnFalloDejaLasTablasAnteriores) {
    ag::GenerarTablasAgrupacion(entrada("1", ag::Modo::Resumen));
    const std::set<std::string> antes = lineasTomadas();
    const std::int64_t resumen = s.BaseTrabajo.scalar("SELECT COUNT(*) FROM ZResumenAg")->toInt();
    ASSERT_GT(resumen, 0);
    s.BaseEmpresa.execute("ALTER TABLE Tr042024 RENAME TO TrAparte");
    EXPECT_THROW(ag::GenerarTablasAgrupacion(entrada("101001", ag::Modo::PorMes)), std::exception);
    EXPECT_EQ(lineasTomadas(), antes);
    EXPECT_EQ(s.BaseTrabajo.scalar("SELECT COUNT(*) FROM ZResumenAg")->toInt(), resumen);
    EXPECT_FALSE(s.BaseTrabajo.hasTable("ZResultadoAg"));
}

// The key opens "Cuentas en Agrupación"; each report previews its grouping's accounts and
// amounts; an empty detail says so and prints nothing; a failing build prints nothing; the
// dialog leaves no work table behind.
TEST_F(Agrupaciones, LaClaveMuestraLosTresReportes) {
    const auto tablasZ = [&] {
        return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'Z%'")->toInt();
    };
    const std::int64_t antes = tablasZ();
    struct Caso {
        const char* nombre;
        const char* grupo;
        int pestana;
        bool detalle, falla;
        std::vector<std::string> textos;   // shown in the preview
    };
    const Caso casos[] = {
        {"resumen", "101", 0, false, false, {"CTAS. EN AGRUPACION DEL 01/01 AL 31/05 Abr 2024", "101  Obras Norte", "70121", "-30.00", "-40.00", "-55.00", "RESULTADO", "-125.00"}},
        {"detalle", "101001", 0, true, false, {"101001  Puente Norte (Detalle)", "G3", "-50.00"}},
        {"vacio", "101003", 0, true, false, {}},
        {"por mes", "1", 1, false, false, {"Enero", "100.00", "-50.00", "-25.00", "-70.00"}},
        {"falla", "1", 0, false, true, {}},
        {"fecha", "1", 0, false, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        msgs.clear();
        const bool fecha = std::string(c.nombre) == "fecha";
        if (c.falla && !fecha) s.BaseEmpresa.execute("ALTER TABLE Tr032024 RENAME TO TrAparte");
        const app::Comando* k = app::BuscarComando("AporAgrupacion");
        ASSERT_TRUE(k);
        const auto r = test::CorrerReporte(
            [&] { EXPECT_EQ(shell::EjecutarComandoPlugin(s, *k, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado); },
            [&](QDialog& d) {
                auto* f = qobject_cast<plugins::frmRAgrupacion*>(&d);
                EXPECT_TRUE(f);
                if (!f) return false;
                auto& u = f->Controles();
                u.txtFFinal->setText(fecha ? "31/02/2024" : "31/05/2024");
                u.vsIndexTab1->setCurrentIndex(c.pestana);
                const int fila = u.cmbAgrupacion1->findText(QString::fromUtf8(c.grupo));
                if (fila >= 0) u.cmbAgrupacion1->setCurrentIndex(fila);
                u.cmbAgrupacion1->setEditText(QString::fromUtf8(c.grupo));
                if (c.detalle) u.chkAnalisis->click();
                EXPECT_EQ(u.chkAnalisis->isChecked(), c.detalle);
                return true;
            });
        EXPECT_EQ(r.titulo, QStringLiteral("Cuentas en Agrupación"));
        EXPECT_EQ(tablasZ(), antes);
        if (c.textos.empty()) {
            EXPECT_FALSE(r.doc);
            ASSERT_FALSE(msgs.texts().empty());
            // The empty detail closes the dialog; a failure keeps it open with the user's choices.
            EXPECT_EQ(r.siguioAbierta, c.falla);
            if (!c.falla) {
                EXPECT_EQ(msgs.texts().front(), "Archivo de Agrupaciones Vacio, Verifique...");
            } else if (fecha) {
                EXPECT_EQ(msgs.texts().front(), "Fecha no válida.");
            }
            continue;
        }
        ASSERT_TRUE(r.doc) << (msgs.texts().empty() ? "" : msgs.texts().front());
        std::string texto;
        for (const auto& p : r.doc->paginas)
            for (const auto& tr : p.trazos) texto += tr.texto + "\n";
        for (const std::string& esperado : c.textos) EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
    }
}

// "En Detalle" follows the grouping and the tab: a first-level grouping and the period tab
// clear and disable it; ticking it hides the chart choice.
TEST_F(Agrupaciones, EnDetalleSigueLaAgrupacionYLaPestana) {
    plugins::frmRAgrupacion f(shell::ParametrosSesion(s, nullptr));
    auto& u = f.Controles();
    EXPECT_FALSE(u.chkAnalisis->isEnabled());
    EXPECT_EQ(u.txtFInicial->text(), "01/01/2024");
    u.cmbAgrupacion1->setEditText("101");
    ASSERT_TRUE(u.chkAnalisis->isEnabled());
    u.chkAnalisis->click();
    EXPECT_TRUE(u.chkAnalisis->isChecked());
    EXPECT_TRUE(u.frmGrafico->isHidden());
    u.cmbAgrupacion1->setEditText("1");
    EXPECT_FALSE(u.chkAnalisis->isChecked());
    EXPECT_FALSE(u.chkAnalisis->isEnabled());
    EXPECT_FALSE(u.frmGrafico->isHidden());
    u.cmbAgrupacion1->setEditText("101001");
    u.chkAnalisis->click();
    u.vsIndexTab1->setCurrentIndex(1);
    EXPECT_FALSE(u.chkAnalisis->isChecked());
    EXPECT_FALSE(u.chkAnalisis->isEnabled());
    u.vsIndexTab1->setCurrentIndex(0);
    EXPECT_TRUE(u.chkAnalisis->isEnabled());
}

} // namespace
