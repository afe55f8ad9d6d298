// The session values and selectors a command plug-in receives from the main window, and the
// guarded and fresh ways of running it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "Plugins.h"
#include "RegistroPrograma.h"
#include "host/Despachador.h"
#include "session/Sesion.h"
#include "shell/startup/ComandosPlugin.h"
#include "testutil.h"
#include "ui/messages.h"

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
    EXPECT_FALSE(r[0].AbrirBaseDatos);
    // "reRetenciones" sets neither the type nor the access level.
    EXPECT_EQ(r[1].tcTipo, "");
    EXPECT_EQ(r[1].tiAcceso, 0);
    // The foreign-currency update gets the bare RUC and the period's lock.
    EXPECT_EQ(r[2].tcRUC, "20100000001");
    EXPECT_EQ(r[2].tiCerrado, 1);
    // The data transfer finds its files in the system database's folder.
    EXPECT_EQ(r[3].LocalizacionExe, s.CarpetaInstalacion / "Database Files");
    // The data transfer and the converter open their own files through the main program.
    EXPECT_TRUE(r[3].AbrirBaseDatos);
    EXPECT_TRUE(r[4].AbrirBaseDatos);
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

// No row hands a plug-in the password. Those that open files of their own get an opener that
// opens a protected file with the session's password (the second one for the converter and the
// spreadsheet import), read when it runs; every other row gets none.
TEST_F(PluginsShellTest, NingunaFilaRecibeLaClave) {
    s.ClaveBase = "base";
    s.ClaveBaseNueva = "nueva";
    struct Archivo { const char* nombre; const char* clave; };
    const fs::path conBase = tmp.path() / "base.db", conNueva = tmp.path() / "nueva.db";
    db::Database::create(conBase, "base").close();
    db::Database::create(conNueva, "nueva").close();
    const std::map<std::string, fs::path> abren = {{"ZQ0CONVE.Convertidor", conNueva},
                                                   {"ZQ0IMHEC.ImportarHojaExcel", conNueva},
                                                   {"ZQ0BKRST.BackupRestore", conBase},
                                                   {"ZQ0IMEX.PasarDatos", conBase}};
    int filas = 0;
    for (const app::Comando& c : app::TablaComandos()) {
        if (c.patron != app::Patron::Plugin && c.patron != app::Patron::PluginNuevo) continue;
        SCOPED_TRACE(c.key);
        ++filas;
        const common::ParametrosdeSesion p = ParametrosPlugin(s, c, nullptr);
        const auto a = abren.find(c.destino);
        if (a == abren.end()) {
            EXPECT_FALSE(p.AbrirBaseDatos);
            continue;
        }
        ASSERT_TRUE(p.AbrirBaseDatos);
        EXPECT_TRUE(p.AbrirBaseDatos(a->second).isOpen());
        // The file of the other password does not open.
        EXPECT_ANY_THROW(p.AbrirBaseDatos(a->second == conBase ? conNueva : conBase));
    }
    EXPECT_GT(filas, 60);
    // The password is read when the plug-in opens the file, not copied at the click.
    const app::Comando* copia = app::BuscarComando("CopiarDB");
    ASSERT_NE(copia, nullptr);
    const auto p = ParametrosPlugin(s, *copia, nullptr);
    s.ClaveBase = "otra";
    EXPECT_ANY_THROW(p.AbrirBaseDatos(conBase));
}

// The build's registration list: every class that a command row names is registered when the
// build has its plug-in library.
TEST(RegistroDelPrograma, CadaClaseDeUnaFilaConSuBibliotecaEstaRegistrada) {
    common::RegistroPlugins registro;
    plugins::RegistrarPlugins(registro);
    const auto& construidos = plugins::PluginsDelPrograma();
    for (const char* p : {"ZQ0ARCDB", "ZQ0SACTB", "ZQ0VWRPT", "ZQ0VWWIN", "RFormato52"})
        EXPECT_NE(std::find(construidos.begin(), construidos.end(), p), construidos.end()) << p;
    int comprobadas = 0;
    for (const app::Comando& c : app::TablaComandos()) {
        if (c.patron != app::Patron::Plugin && c.patron != app::Patron::PluginNuevo) continue;
        const std::string biblioteca = c.destino.substr(0, c.destino.find('.'));
        if (std::find(construidos.begin(), construidos.end(), biblioteca) == construidos.end()) continue;
        ++comprobadas;
        EXPECT_TRUE(registro.Registrado(c.destino)) << c.key << " " << c.destino;
    }
    EXPECT_GT(comprobadas, 0);
    // The service libraries are registered under their class names.
    for (const char* clase : {"ZQ0ARCDB.Archivodb", "ZQ0VWRPT.clsViewReport", "ZQ0VWWIN.clsViewWin"})
        EXPECT_TRUE(registro.Registrado(clase)) << clase;
}

// A restore over the company in process says that the company is closed for it and opened again
// afterwards: answered No, nothing runs and the company stays open; answered Yes, the restore
// runs and the last word says how the company came back. A backup asks nothing.
TEST_F(PluginsShellTest, RestaurarSobreLaEmpresaAbiertaLoDice) {
    ui::ScriptedMessages msgs;
    s.NombreEmpresa = "Empresa de Prueba";
    s.BaseEmpresa = db::Database::create(tmp.path() / "abierta.db");
    msgs.answer(ui::Answer::No);
    EXPECT_EQ(correr("Restore"), common::ResultadoPlugin::Ignorado);
    EXPECT_TRUE(Espia::recibidos.empty());
    EXPECT_TRUE(s.BaseEmpresa.isOpen());
    ASSERT_EQ(msgs.texts().size(), 1u);
    const std::string pregunta = msgs.texts()[0];
    EXPECT_NE(pregunta.find("La empresa 20100000001 Empresa de Prueba en proceso se cerrará"), std::string::npos) << pregunta;
    EXPECT_NE(pregunta.find("se abrirá de nuevo"), std::string::npos) << pregunta;
    EXPECT_EQ(msgs.boxes()[0].defaultButton, ui::Answer::Yes);

    msgs.clear();
    msgs.answer(ui::Answer::Yes);
    EXPECT_EQ(correr("Restore"), common::ResultadoPlugin::Ejecutado);
    EXPECT_EQ(Espia::recibidos.size(), 1u);
    ASSERT_GE(msgs.texts().size(), 2u);
    EXPECT_EQ(msgs.texts().front(), pregunta);
    const std::string ultimo = msgs.texts().back();
    EXPECT_TRUE(ultimo.find("se abrió de nuevo") != std::string::npos ||
                ultimo.find("no se pudo abrir de nuevo") != std::string::npos)
        << ultimo;

    msgs.clear();
    s.BaseEmpresa = db::Database::create(tmp.path() / "abierta2.db");
    EXPECT_EQ(correr("Backup"), common::ResultadoPlugin::Ejecutado);
    for (const auto& t : msgs.texts()) EXPECT_EQ(t.find("se cerrará"), std::string::npos) << t;
}

// A company that cannot be opened again after a restore (another workstation holds its file,
// and the user does not wait for it) leaves the program running without a company: the session
// is not ended, the menus are those before a company is chosen, and the last word says to choose
// it again.
TEST_F(PluginsShellTest, UnaEmpresaQueNoSePuedeAbrirDeNuevoDejaElProgramaSinEmpresa) {
    ui::ScriptedMessages msgs;
    bool terminada = false;
    std::vector<bool> menus;
    s.enlaces.TerminarSesion = [&] { terminada = true; };
    s.enlaces.ConfigurarMenus = [&](bool on) { menus.push_back(on); };
    std::vector<std::pair<int, int>> estados;
    s.enlaces.MostrarEstado = [&](int panel, int modo) { estados.emplace_back(panel, modo); };
    s.NombreEmpresa = "Empresa de Prueba";
    s.CarpetaDatos = tmp.path() / "datos";
    s.BaseEmpresa = db::Database::create(tmp.path() / "abierta.db");
    // A first restore opens the company's own file again.
    msgs.answer(ui::Answer::Yes);
    ASSERT_EQ(correr("Restore"), common::ResultadoPlugin::Ejecutado);
    ASSERT_TRUE(s.BaseEmpresa.isOpen()) << ::testing::PrintToString(msgs.texts());
    const fs::path archivo = s.BaseEmpresa.path();
    // Then a colleague holds it whole, past the lock rule's question, answered No.
    db::Database otra = db::Database::open(archivo);
    otra.executeScript("BEGIN EXCLUSIVE");
    msgs.clear();
    msgs.answer(ui::Answer::Yes);
    for (int i = 0; i < 8; ++i) msgs.answer(ui::Answer::No);
    estados.clear();
    EXPECT_EQ(correr("Restore"), common::ResultadoPlugin::Ejecutado);
    EXPECT_FALSE(terminada);
    EXPECT_FALSE(s.BaseEmpresa.isOpen());
    EXPECT_EQ(s.CodigoEmpresa, "");
    EXPECT_EQ(menus, std::vector<bool>{false});
    // The status bar says to choose a company, and names no month or code.
    for (const std::pair<int, int>& panel : {std::pair{2, 1}, std::pair{3, 1}, std::pair{4, 1}})
        EXPECT_NE(std::find(estados.begin(), estados.end(), panel), estados.end()) << panel.first;
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_NE(msgs.texts().back().find("no se pudo abrir de nuevo"), std::string::npos) << msgs.texts().back();
    otra.executeScript("ROLLBACK");
}
