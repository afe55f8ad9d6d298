// The session values and selectors a command plug-in receives from the main window, and the
// guarded and fresh ways of running it.
#include <gtest/gtest.h>

#include <functional>

#include "Plugins.h"
#include "mainwindow/Despachador.h"
#include "session/Sesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "testutil.h"

using namespace vorlan;
using namespace vorlan::shell;
namespace fs = std::filesystem;

namespace {

// A plug-in that hands the values it receives to the test, and may click again while it runs.
struct Espia : common::ComandoPlugin {
    static inline std::vector<common::ParametrosdeSesion> recibidos;
    static inline std::function<void()> durante;
    void Execute() override {
        recibidos.push_back(Parametros());
        if (durante) {
            auto f = durante;
            durante = nullptr;
            f();
        }
    }
};

struct PluginsShellTest : ::testing::Test {
    void SetUp() override {
        Espia::recibidos.clear();
        Espia::durante = nullptr;
        fijarUnidadPrograma(s, tmp.path());
        fs::create_directories(s.CarpetaInstalacion / "Database Files");
        s.BaseSistemaLocal = db::Database::create(s.CarpetaInstalacion / "Database Files" / "VORLAN20.db");
        s.CodigoEmpresa = "20100000001";
        s.AnoProceso = "2024";
        s.MesProceso = "05";
        s.RucEmpresa = "RUC: 20100000001";
        s.NivelesCuenta.LongitudCuenta = 7;
        for (const char* clase : {"ZQ0RREGI.RRegistros", "ZQ0UDME.ActualizacionME", "ZQ0IMEX.PasarDatos",
                                  "ZQ0RGROU.RAgrupacion", "ZQ0BKRST.BackupRestore", "ZQ0CONVE.Convertidor"})
            registro.Registrar(clase, [] { return std::make_unique<Espia>(); });
    }
    common::ResultadoPlugin correr(const char* key) {
        const app::Comando* c = app::BuscarComando(key);
        EXPECT_NE(c, nullptr) << key;
        return EjecutarComandoPlugin(s, *c, nullptr, {}, registro);
    }
    test::TempDir tmp;
    Sesion s;
    common::RegistroPlugins registro;
};

} // namespace

TEST_F(PluginsShellTest, ValoresYSelectoresPorClase) {
    s.DerechosUsuario[48][5] = 3;
    s.MesBloqueado = 1;
    s.ClaveBaseNueva = "nueva";
    s.ClaveBase = "base";

    ASSERT_EQ(correr("Formato_8_1"), common::ResultadoPlugin::Ejecutado);
    ASSERT_EQ(correr("reRetenciones"), common::ResultadoPlugin::Ejecutado);
    ASSERT_EQ(correr("UtDifdeCambio"), common::ResultadoPlugin::Ejecutado);
    ASSERT_EQ(correr("CopiarDB"), common::ResultadoPlugin::Ejecutado);
    ASSERT_EQ(correr("ImportarDatosExcel"), common::ResultadoPlugin::Ejecutado);
    const auto& r = Espia::recibidos;
    ASSERT_EQ(r.size(), 5u);
    // The purchase register: type "06" and the access level of option row 48.
    EXPECT_EQ(r[0].tcTipo, "06");
    EXPECT_EQ(r[0].tiAcceso, 3);
    EXPECT_EQ(r[0].tcRUC, "RUC: 20100000001");
    EXPECT_EQ(r[0].RUC, "20100000001");
    EXPECT_EQ(r[0].tiLongCta, 7);
    EXPECT_EQ(r[0].tpsUserPasswordDBase.revelar(), "base");
    // "reRetenciones" sets neither the type nor the access level.
    EXPECT_EQ(r[1].tcTipo, "");
    EXPECT_EQ(r[1].tiAcceso, 0);
    // The foreign-currency update gets the bare RUC and the period's lock.
    EXPECT_EQ(r[2].tcRUC, "20100000001");
    EXPECT_EQ(r[2].tiCerrado, 1);
    // The data transfer finds its files in the system database's folder.
    EXPECT_EQ(r[3].LocalizacionExe, s.CarpetaInstalacion / "Database Files");
    // The converter opens its files with the second password.
    EXPECT_EQ(r[4].tpsUserPasswordDBase.revelar(), "nueva");
}

TEST_F(PluginsShellTest, GuardadoIgnoraElSegundoClicYNuevoNo) {
    // A guarded class clicked again while it runs is ignored.
    Espia::durante = [&] { EXPECT_EQ(correr("Formato_14_1"), common::ResultadoPlugin::Ignorado); };
    EXPECT_EQ(correr("Formato_8_1"), common::ResultadoPlugin::Ejecutado);
    EXPECT_EQ(Espia::recibidos.size(), 1u);
    // A fresh class gets a new instance on every click, also while one runs.
    Espia::durante = [&] { EXPECT_EQ(correr("AporAgrupacion"), common::ResultadoPlugin::Ejecutado); };
    EXPECT_EQ(correr("AporAgrupacion"), common::ResultadoPlugin::Ejecutado);
    EXPECT_EQ(Espia::recibidos.size(), 3u);
}

TEST_F(PluginsShellTest, BackupSinEmpresaUsaLaCarpetaDeInstalacion) {
    s.CodigoEmpresa.clear();
    s.CarpetaDatos.clear();
    ASSERT_EQ(correr("Backup"), common::ResultadoPlugin::Ejecutado);
    ASSERT_EQ(correr("Restore"), common::ResultadoPlugin::Ejecutado);
    ASSERT_EQ(Espia::recibidos.size(), 2u);
    EXPECT_TRUE(Espia::recibidos[0].boBackupRestore);
    EXPECT_FALSE(Espia::recibidos[1].boBackupRestore);
    EXPECT_EQ(Espia::recibidos[0].tcPath, s.CarpetaInstalacion / "Database Files");
    EXPECT_EQ(Espia::recibidos[0].tadoCn1, s.ConexionesADO[kConexionTrabajo].get());
    // Without a company no company database is opened again.
    EXPECT_FALSE(s.BaseEmpresa.isOpen());
}
