#pragma once
// The budget detail reports on the posted company, for one kind (expense or income) at a time:
// three complete items, two of them on accounts with lines in the month; the report run from the
// dispatcher's key lists only the lines of the range's accounts, a range that cannot be
// reported says why and prints nothing, a failed build keeps the last work table, and no work
// table outlives the dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QRadioButton>
#include <map>
#include <ostream>
#include <set>

#include "DetallePresupuesto.h"
#include "NombresTablas.h"
#include "db/text.h"
#include "empresa_contable.h"
#include "frmRDetallePresupuesto.h"
#include "host/Despachador.h"
#include "shell/session/ParametrosSesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmRDetallePresupuesto.h"
#include "vista_reporte.h"

namespace vorlan::test {

// What the suite needs of one kind.
struct TipoPrueba {
    const plugins::presupuesto::TipoDetalle* tipo;
    const char* clave;                                  // the dispatcher's key
    void (*registrar)(common::RegistroPlugins&);
};

// The kind by its key, so that the cases keep their names from run to run.
inline void PrintTo(const TipoPrueba& t, std::ostream* os) { *os << t.clave; }

class DetallePresupuesto : public EmpresaContable, public ::testing::WithParamInterface<TipoPrueba> {
protected:
    const plugins::presupuesto::TipoDetalle& tipo() const { return *GetParam().tipo; }

    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        CopiarDefiniciones(s.CarpetaInstalacion);
        GetParam().registrar(registro);
        const bool egresos = std::string(tipo().tablaElementos) == "Pr";
        const int largo = egresos ? s.NivelesCuenta.LongitudEgresos : s.NivelesCuenta.LongitudIngresos;
        ASSERT_GE(largo, 4);
        const auto codigo = [&](int n) { return "01" + std::string(static_cast<std::size_t>(largo - 3), '0') + std::to_string(n); };
        a = codigo(1), b = codigo(2), c = codigo(3);
        // Three complete items; the month's first two accounts get the first two, the third
        // account an item outside every range used here.
        const std::string elementos = db::quoteName(common::NombreTablaAnual(tipo().tablaElementos, "2024"));
        for (const auto& e : {a, b, c})
            s.BaseEmpresa.execute("INSERT INTO " + elementos + " (Presupuesto, Nombre, Longitud) VALUES (?1, ?2, ?3)",
                                  {db::Value(e), db::Value("Elemento " + e), db::Value(std::int64_t{largo})});
        auto st = s.BaseEmpresa.prepare("SELECT DISTINCT Cuenta FROM Tr052024 ORDER BY Cuenta LIMIT 3");
        while (st.step()) cuentas.push_back(st.columnText(0));
        ASSERT_EQ(cuentas.size(), 3u);
        const std::string plan = "UPDATE Pl2024 SET " + db::quoteName(tipo().columnaPlan) + " = ?1 WHERE Cuenta = ?2";
        s.BaseEmpresa.execute("UPDATE Pl2024 SET " + db::quoteName(tipo().columnaPlan) + " = NULL");
        s.BaseEmpresa.execute(plan, {db::Value(a), db::Value(cuentas[0])});
        s.BaseEmpresa.execute(plan, {db::Value(b), db::Value(cuentas[1])});
        s.BaseEmpresa.execute(plan, {db::Value("99" + a.substr(2)), db::Value(cuentas[2])});
    }

    std::int64_t lineas(const std::string& cuenta) {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr052024 WHERE Cuenta = ?1", {db::Value(cuenta)})->toInt();
    }

    // Runs the report from the dispatcher's key with the range [inicial, final].
    VistaReporte correr(const std::string& inicial, const std::string& final, const std::function<void()>& antes = {}) {
        const app::Comando* cmd = app::BuscarComando(GetParam().clave);
        EXPECT_TRUE(cmd);
        return CorrerReporte(
            [&] { EXPECT_EQ(shell::EjecutarComandoPlugin(s, *cmd, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado); },
            [&](QDialog& d) {
                auto* f = qobject_cast<plugins::frmRDetallePresupuesto*>(&d);
                EXPECT_TRUE(f);
                if (!f) return false;
                EXPECT_EQ(f->objectName().toStdString(), tipo().formulario);
                tablas = f->TablasTrabajo();
                f->Controles().cmbPlan1->setEditText(QString::fromStdString(inicial));
                f->Controles().cmbPlan2->setEditText(QString::fromStdString(final));
                if (antes) antes();
                return true;
            });
    }

    common::RegistroPlugins registro;
    std::string a, b, c;
    std::vector<std::string> cuentas;
    std::vector<std::string> tablas;
};

// A range lists every month line of its items' accounts and nothing else; no work table is
// left once the dialog closed.
TEST_P(DetallePresupuesto, ElRangoListaSoloLasLineasDeSusCuentas) {
    struct Caso {
        std::string inicial, final;
        std::set<std::string> cuentas;
    };
    const Caso casos[] = {{c, c, {}}, {a, a, {cuentas[0]}}, {b, b, {cuentas[1]}}, {a, c, {cuentas[0], cuentas[1]}}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.inicial + ".." + caso.final);
        const auto r = correr(caso.inicial, caso.final);
        EXPECT_EQ(r.titulo.toStdString(), tipo().titulo);
        ASSERT_TRUE(r.doc) << (msgs.texts().empty() ? "" : msgs.texts().front());
        EXPECT_TRUE(r.siguioAbierta);
        std::map<std::string, std::int64_t> vistas;
        for (const auto& reg : r.doc->registros) {
            const auto f = Campos(reg);
            ASSERT_EQ(f.size(), 7u) << reg;
            const std::string elemento = db::text::trim(f[0]);
            EXPECT_TRUE(elemento >= caso.inicial && elemento <= caso.final) << reg;
            ++vistas[db::text::trim(f[1])];
        }
        std::map<std::string, std::int64_t> esperadas;
        for (const auto& cta : caso.cuentas) esperadas[cta] = lineas(cta);
        EXPECT_EQ(vistas, esperadas);
        ASSERT_EQ(tablas.size(), 3u);
        for (const auto& t : tablas) EXPECT_FALSE(s.BaseTrabajo.hasTable(t)) << t;
    }
}

// An empty or reversed range is refused with its reason; nothing is previewed and the dialog
// stays open with the user's choice.
TEST_P(DetallePresupuesto, UnRangoInvalidoDiceElMotivo) {
    struct Caso {
        std::string inicial, final, mensaje;
    };
    const Caso casos[] = {{b, a, "El elemento final es menor que el elemento inicial."},
                          {a, "", "Elija el elemento inicial y el elemento final del rango."},
                          {"", "", "Elija el elemento inicial y el elemento final del rango."}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.inicial + ".." + caso.final);
        msgs.clear();
        const auto r = correr(caso.inicial, caso.final);
        EXPECT_FALSE(r.doc);
        EXPECT_TRUE(r.siguioAbierta);
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_EQ(msgs.texts().front(), caso.mensaje);
    }
}

// A build that fails half-way shows the error, previews nothing and leaves the journal work
// table of the last good run as it was.
TEST_P(DetallePresupuesto, UnaFallaNoImprimeYDejaLaTablaAnterior) {
    const auto r = correr(a, a, [&] { s.BaseEmpresa.execute("ALTER TABLE Pl2024 RENAME TO PlRenombrado"); });
    EXPECT_FALSE(r.doc);
    EXPECT_TRUE(r.siguioAbierta);
    EXPECT_EQ(msgs.texts().size(), 1u);
    s.BaseEmpresa.execute("ALTER TABLE PlRenombrado RENAME TO Pl2024");

    plugins::frmRDetallePresupuesto f(tipo(), shell::ParametrosSesion(s, nullptr));
    auto& u = f.Controles();
    u.cmbPlan1->setEditText(QString::fromStdString(a));
    u.cmbPlan2->setEditText(QString::fromStdString(b));
    ASSERT_TRUE(f.PrepararReporte());
    const std::string tabla = f.Datos().lineas;
    const auto filas = [&] { return s.BaseTrabajo.scalar("SELECT COUNT(*) FROM " + db::quoteName(tabla))->toInt(); };
    EXPECT_EQ(filas(), lineas(cuentas[0]) + lineas(cuentas[1]));
    s.BaseEmpresa.execute("ALTER TABLE Pl2024 RENAME TO PlRenombrado");
    u.cmbPlan2->setEditText(QString::fromStdString(a));
    EXPECT_ANY_THROW(f.PrepararReporte());
    EXPECT_EQ(filas(), lineas(cuentas[0]) + lineas(cuentas[1]));
    s.BaseEmpresa.execute("ALTER TABLE PlRenombrado RENAME TO Pl2024");
}

// The lists offer complete items only; the final list starts at the initial item, and emptying
// the initial item empties the final one.
TEST_P(DetallePresupuesto, LasListasOfrecenElementosCompletos) {
    plugins::frmRDetallePresupuesto f(tipo(), shell::ParametrosSesion(s, nullptr));
    auto& u = f.Controles();
    EXPECT_TRUE(u.opMoneda_0->isChecked());
    EXPECT_TRUE(u.opOrientacion_0->isChecked());
    EXPECT_EQ(u.Label5_1->text().toStdString(), tipo().etiqueta);
    const auto lista = [](QComboBox* cmb) {
        std::vector<std::string> r;
        for (int i = 0; i < cmb->count(); ++i) r.push_back(cmb->itemText(i).toStdString());
        return r;
    };
    EXPECT_EQ(lista(u.cmbPlan1), (std::vector<std::string>{a, b, c}));
    EXPECT_TRUE(lista(u.cmbPlan2).empty());
    u.cmbPlan1->setEditText(QString::fromStdString(b));
    EXPECT_EQ(lista(u.cmbPlan2), (std::vector<std::string>{b, c}));
    u.cmbPlan2->setEditText(QString::fromStdString(c));
    u.cmbPlan1->setEditText(QString());
    EXPECT_TRUE(u.cmbPlan2->currentText().isEmpty());
}

} // namespace vorlan::test
