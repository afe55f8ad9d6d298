/*
 * Drives EjecutarPlugin and RegistroPlugins with two small plug-ins, one that runs an action and
 * one that is only a service. The fixture registers both under dotted names, and the running
 * plug-in writes its creation, execution, release and received parameters into a Registro that
 * outlives it. The tests compare those counters with the returned ResultadoPlugin, covering merged
 * parameters, unknown names, a second call during a run, exceptions and refused access.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Plugins.h"

using namespace vorlan::common;

namespace {

struct Registro {
    int creados = 0;
    int liberados = 0;
    int ejecutados = 0;
    ParametrosdeSesion recibidos;
    std::function<void()> alEjecutar;   // what the action does besides recording
};

class ReportePrueba : public ComandoPlugin {
public:
    explicit ReportePrueba(Registro& r) : r_(r) { ++r_.creados; }
    ~ReportePrueba() override { ++r_.liberados; }
    void Execute() override { RBGeneral_Execute(); }
    void RBGeneral_Execute() {
        ++r_.ejecutados;
        r_.recibidos = Parametros();
        // Tested first because calling an empty std::function throws, and several tests leave it
        // empty.
        if (r_.alEjecutar) r_.alEjecutar();
    }

private:
    Registro& r_;
};

class ServicioPrueba : public ServicioPlugin {};

class PluginsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registro.Registrar("ZQ0RBGEN.RBGeneral", [this] { return std::make_unique<ReportePrueba>(r); });
        registro.Registrar("ZQ0ARCDB.Archivodb", [] { return std::make_unique<ServicioPrueba>(); });
        sesion.tcEmpPro = "20123456789";
        sesion.tcMesPro = "05";
        sesion.tcAnoPro = "2021";
        sesion.tiLongCta = 7;
    }
    RegistroPlugins registro;
    Registro r;
    ParametrosdeSesion sesion;
};

TEST_F(PluginsTest, RunsWithSessionAndSelectorThenReleases) {
    SelectorPlugin sel;
    sel.tiReporte = 3;
    sel.tsCodigo = "010";
    // The name was registered in mixed case and is requested in lower case, so this also shows
    // that lookup ignores case.
    EXPECT_EQ(EjecutarPlugin(registro, "zq0rbgen.rbgeneral", sesion, sel), ResultadoPlugin::Ejecutado);
    EXPECT_EQ(r.creados, 1);
    EXPECT_EQ(r.ejecutados, 1);
    EXPECT_EQ(r.liberados, 1);
    EXPECT_EQ(r.recibidos.tcEmpPro, "20123456789");
    EXPECT_EQ(r.recibidos.tiLongCta, 7);
    EXPECT_EQ(r.recibidos.tiReporte, 3);
    EXPECT_EQ(r.recibidos.tsCodigo, "010");
    EXPECT_FALSE(registro.EnUso("ZQ0RBGEN.RBGeneral"));

    // Service libraries are created by name and kept by their callers.
    EXPECT_NE(registro.Crear<ServicioPlugin>("ZQ0ARCDB.Archivodb"), nullptr);
    // The name exists but its class isn't a ComandoPlugin, so the typed request gives null.
    EXPECT_EQ(registro.Crear<ComandoPlugin>("ZQ0ARCDB.Archivodb"), nullptr);
    EXPECT_EQ(EjecutarPlugin(registro, "ZQ0ARCDB.Archivodb", sesion), ResultadoPlugin::NoEsComando);
}

TEST_F(PluginsTest, UnknownNameIsReported) {
    EXPECT_EQ(EjecutarPlugin(registro, "ZQ0NADA.Nada", sesion), ResultadoPlugin::NoRegistrado);
    EXPECT_EQ(registro.Crear("ZQ0NADA.Nada"), nullptr);
    // Differs from the name registered in SetUp only by case, so it counts as a duplicate.
    EXPECT_THROW(registro.Registrar("ZQ0RBGEN.RBGENERAL", [this] { return std::make_unique<ReportePrueba>(r); }),
                 std::invalid_argument);
    EXPECT_THROW(registro.Registrar("", [] { return std::make_unique<ServicioPrueba>(); }), std::invalid_argument);
}

TEST_F(PluginsTest, ClickWhileHeldIsIgnored) {
    // Starts at a value the test doesn't expect, so a callback that didn't run would fail the
    // check on Ignorado.
    ResultadoPlugin interno = ResultadoPlugin::Ejecutado;
    r.alEjecutar = [&] {
        // A second click on the same command while the plug-in's window is up.
        interno = EjecutarPlugin(registro, "ZQ0RBGEN.RBGeneral", sesion);
    };
    EXPECT_EQ(EjecutarPlugin(registro, "ZQ0RBGEN.RBGeneral", sesion), ResultadoPlugin::Ejecutado);
    EXPECT_EQ(interno, ResultadoPlugin::Ignorado);
    EXPECT_EQ(r.creados, 1);
    EXPECT_EQ(r.ejecutados, 1);

    // An action that fails releases the instance; the error reaches the caller and the class
    // can run again afterwards.
    r.alEjecutar = [] { throw std::runtime_error("falla"); };
    EXPECT_THROW((void)EjecutarPlugin(registro, "ZQ0RBGEN.RBGeneral", sesion), std::runtime_error);
    // One release from the first run and one from the run that threw; the ignored inner call
    // created nothing to release.
    EXPECT_EQ(r.liberados, 2);
    EXPECT_FALSE(registro.EnUso("ZQ0RBGEN.RBGeneral"));
    r.alEjecutar = nullptr;
    EXPECT_EQ(EjecutarPlugin(registro, "ZQ0RBGEN.RBGeneral", sesion), ResultadoPlugin::Ejecutado);
}

TEST_F(PluginsTest, RefusedAccessDoesNotRun) {
    int consultas = 0;
    EXPECT_EQ(EjecutarPlugin(registro, "ZQ0RBGEN.RBGeneral", sesion, {}, [&] { ++consultas; return false; }),
              ResultadoPlugin::AccesoDenegado);
    // Access is asked once and before construction: creados stays 0 when the answer is no.
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(r.creados, 0);
    EXPECT_EQ(r.ejecutados, 0);
    EXPECT_EQ(EjecutarPlugin(registro, "ZQ0RBGEN.RBGeneral", sesion, {}, [] { return true; }),
              ResultadoPlugin::Ejecutado);
    EXPECT_EQ(r.ejecutados, 1);
}

} // namespace
