/*
 * Checks how a user's access rights, the period in process and the state of the active window
 * decide which commands of the main window are on. The menu tests write rights and period into a
 * Sesion, call a menu function with it and the toolbars of a new Principal, and read back what is
 * enabled, visible or captioned. Rights are a table of rows and columns in which only the value 1
 * grants. The last test fills that table from a database instead, through CargarAccesos.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include "host/Derechos.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "session/Sesion.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Login.h"
#include "shell/startup/Menus.h"
#include "testutil.h"
#include "ui/messages.h"

using namespace vorlan;
using namespace vorlan::shell;

namespace {
// Each test gets its own session and main window. The window is held by pointer because it can
// only be built after qapp(), while members are constructed before SetUp runs.
class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        p = std::make_unique<app::Principal>();
    }
    app::Herramientas& h() { return p->herramientas(); }
    void otorgar(int fila, int columna = 0, std::int16_t v = 1) {
        s.DerechosUsuario[static_cast<std::size_t>(fila)][static_cast<std::size_t>(columna)] = v;
    }
    // Counts only the commands listed in VinculosDerechos(), so prMes, barMes and barAno stay out
    // of the total.
    int habilitados() {
        int n = 0;
        for (const auto& v : app::VinculosDerechos()) n += h().isEnabled(std::string(v.maestro));
        return n;
    }
    Sesion s;
    std::unique_ptr<app::Principal> p;
};
} // namespace

// One granted row turns on exactly the commands listed for it: row 39 gives twelve, row 21 seven.
// Comparing the total as well as the names shows that nothing else in the table came on.
TEST_F(MenusTest, FilasDeDerechosHabilitanSusComandos) {
    struct Caso {
        int fila;
        std::vector<std::string> maestros;
    };
    const Caso casos[] = {
        {39, {"Formato_3_12", "FORMATO_13", "FORMATO_18", "FORMATO_43", "FORMATO_44", "FORMATO_45", "LibrosElectronicos",
              "PDBExportador", "PDBImportador", "PDBFormadePago", "PDBAnexo", "PDBTiposdeCambio"}},
        {21, {"ConsultaAnalisis", "reAnaCuentas", "SumasporCuenta", "ConsultaRegCompras", "ConsultaRegVentas",
              "ConsultaBalance", "ConsultaFF"}},
        {6, {"taPlan"}},
        {83, {"Restore"}},
    };
    for (const auto& c : casos) {
        s.DerechosUsuario = {};
        s.MesProceso = "05";
        otorgar(c.fila);
        ConfigurarMenus(s, h(), true);
        EXPECT_EQ(habilitados(), static_cast<int>(c.maestros.size())) << c.fila;
        for (const auto& m : c.maestros) EXPECT_TRUE(h().isEnabled(m)) << m;
    }
    EXPECT_TRUE(h().isEnabled("Plan") == h().isEnabled("taPlan"));
}

TEST_F(MenusTest, ApagadoTodoMenosLoFijo) {
    // Every right is granted, so whatever is off owes it to the false argument and not to a
    // missing right.
    for (auto& f : s.DerechosUsuario) f.fill(1);
    s.MesProceso = "13";
    ConfigurarMenus(s, h(), false);
    EXPECT_EQ(habilitados(), 1);   // only Restore, which follows its right
    EXPECT_TRUE(h().isEnabled("Restore"));
    for (const char* k : {"prMes", "barMes", "barAno", "edNuevo", "arClose", "CopyPlantilla"}) EXPECT_FALSE(h().isEnabled(k)) << k;
    for (const char* k : {"Archivo", "Utilitarios", "Presupuesto", "Inventarios", "prSalir", "Calculadora", "hpAcerca"})
        EXPECT_TRUE(h().isEnabled(k)) << k;
    EXPECT_FALSE(h().isVisible("ChangeTipo"));
    // On, with no access right at all: only the period commands.
    s.DerechosUsuario = {};
    otorgar(6, 0, -1);   // any value but 1 grants nothing
    ConfigurarMenus(s, h(), true);
    EXPECT_EQ(habilitados(), 0);
    for (const char* k : {"prMes", "barMes", "barAno"}) EXPECT_TRUE(h().isEnabled(k)) << k;
}

// Both rights stay granted throughout, so only the period decides: "13" opens CambiodeAño, "14"
// AsientodeCierre, and "01" and "12" neither.
TEST_F(MenusTest, CambioDeAnoYAsientoDeCierreSegunPeriodo) {
    otorgar(87);
    otorgar(88);
    struct Caso {
        const char* mes;
        bool cambio, cierre;
    };
    for (const auto& c : {Caso{"01", false, false}, Caso{"12", false, false}, Caso{"13", true, false}, Caso{"14", false, true}}) {
        s.MesProceso = c.mes;
        ConfigurarMenus(s, h(), true);
        EXPECT_EQ(h().isEnabled("CambiodeAño"), c.cambio) << c.mes;
        EXPECT_EQ(h().isEnabled("AsientodeCierre"), c.cierre) << c.mes;
        EXPECT_EQ(ComandoPermitido(s, "CambiodeAño"), c.cambio) << c.mes;
        EXPECT_EQ(ComandoPermitido(s, "AsientodeCierre"), c.cierre) << c.mes;
    }
    // The same right is checked again when the command runs.
    EXPECT_FALSE(ComandoPermitido(s, "taPlan"));
    // No ConfigurarMenus call follows: ComandoPermitido reads the session, not the menu's state.
    otorgar(6);
    EXPECT_TRUE(ComandoPermitido(s, "taPlan"));
    EXPECT_TRUE(ComandoPermitido(s, "prEmpresa"));
    // The check is built before row 82 is granted and still answers true afterwards, so it looks
    // at the session on each call.
    auto acceso = VerificacionDeAcceso(s, "Backup");
    EXPECT_FALSE(acceso());
    otorgar(82);
    EXPECT_TRUE(acceso());
}

TEST_F(MenusTest, EstadoDeLaVentanaActiva) {
    TablaVentanas t{};
    otorgar(6, 2);   // modify only
    otorgar(6, 4);   // print
    otorgar(82);     // backup
    // edPegar depends on the clipboard: text without a tab leaves it off, and "a\tb" turns it on
    // further down.
    QApplication::clipboard()->setText("sin tabulador");
    EstadoMenuGrilla(s, h(), t, 6, true, 2);
    EstadoMenuEdicion(s, h(), t, 6, true, 2);
    EXPECT_FALSE(h().isEnabled("edNuevo"));
    EXPECT_FALSE(h().isEnabled("edCopiar"));
    EXPECT_TRUE(h().isEnabled("edModificar"));
    EXPECT_FALSE(h().isEnabled("edPegar"));
    EXPECT_TRUE(h().isEnabled("prImprimir"));
    EXPECT_TRUE(h().isEnabled("CopyPlantilla"));
    EXPECT_EQ(t[2].estadoEdicion, (std::array<std::int16_t, 3>{0, -1, 0}));
    QApplication::clipboard()->setText("a\tb");
    EstadoMenuEdicion(s, h(), t, 6, true, 5);
    EXPECT_TRUE(h().isEnabled("edPegar"));
    // A window with slot 5 leaves CopyPlantilla as it was.
    EstadoMenuGrilla(s, h(), t, 4, false, 5);
    EXPECT_TRUE(h().isEnabled("CopyPlantilla"));

    s.MesProceso = "12";
    // Switched on by hand, so that finding it still on shows that the call did not touch it.
    h().setEnabled("CambiodeAño", true);
    EstadoMenuProceso(s, h(), true);
    EXPECT_TRUE(h().isEnabled("Backup"));
    EXPECT_FALSE(h().isEnabled("utIndex"));
    EXPECT_TRUE(h().isEnabled("CambiodeAño"));   // period 12 leaves it as it was
    EXPECT_FALSE(h().isEnabled("arClose"));
    EstadoMenuProceso(s, h(), false);
    EXPECT_FALSE(h().isEnabled("Backup"));
    EXPECT_FALSE(h().isEnabled("prMes"));
    EXPECT_TRUE(h().isEnabled("arCloseAll"));
}

TEST_F(MenusTest, MarcasDeRefresco) {
    // Table code 2 marks column 0 in every row, code 5 column 7, and code 14 maps to column 8.
    // Code 9 changes nothing.
    MarcarTablaModificada(s, 2, -1);
    for (const auto& f : s.TablasModificadas) EXPECT_EQ(f[0], -1);
    auto antes = s.TablasModificadas;
    MarcarTablaModificada(s, 9, -1);
    EXPECT_EQ(s.TablasModificadas, antes);
    MarcarTablaModificada(s, 5, -1);
    MarcarTablaModificada(s, 5, 0);
    for (const auto& f : s.TablasModificadas) EXPECT_EQ(f[7], 0);
    EXPECT_EQ(ColumnaRefresco(14), 8);
}

TEST_F(MenusTest, BarraDeEstado) {
    s.MesProceso = "02";
    s.AnoProceso = "2021";
    s.FechaTrabajo = "05/03/2024";
    s.MesBloqueado = 1;
    MostrarEstado(s, h(), 3, 2);
    // Period codes run one ahead of the calendar: "02" is January.
    EXPECT_EQ(h().caption("Mes"), "Enero 2021");
    EXPECT_TRUE(h().isVisible("Bloqueo"));
    MostrarEstado(s, h(), 5, 1, "ignorado");
    EXPECT_EQ(h().caption("Fecha"), "05-03-2024");
    MostrarEstado(s, h(), 1, 1, "texto");
    EXPECT_EQ(h().caption("Status"), "Listo...");
    MostrarEstado(s, h(), 1, 5, "");
    EXPECT_EQ(h().caption("Status"), "");
    s.MesBloqueado = 0;
    MostrarEstado(s, h(), 3, 3);
    EXPECT_FALSE(h().isVisible("Bloqueo"));
}

TEST(CargarAccesosTest, FilasPorPosicionYSoloElUnoOtorga) {
    test::TempDir tmp;
    std::filesystem::copy_file(VORLAN_SYSTEM_DB, tmp / "sistema.db");
    auto db = db::Database::open(tmp / "sistema.db");
    db.execute("DELETE FROM xCtbPas");
    db.execute("DELETE FROM xCtbPa1");
    db.execute("INSERT INTO xCtbPas (Abreviatura, Password) VALUES ('ANA', '')");
    // Orden values with gaps, inserted out of order: the row is the position, not the value.
    struct Fila {
        int orden, acceso, imprimir;
    };
    // Sorted by Orden, 10, 20, 30 and 50 become rows 0 to 3. The value 65537 is 65536 + 1 and
    // would turn into 1 if cut to 16 bits, so it has to be refused before any narrowing.
    for (Fila f : {Fila{50, 1, 0}, Fila{10, -1, 1}, Fila{30, 65537, 1}, Fila{20, 1, 2}})
        db.execute("INSERT INTO xCtbPa1 (Abreviatura, Orden, Acceso, Imprimir) VALUES ('ANA', ?, ?, ?)",
                   {f.orden, f.acceso, f.imprimir});
    // This user has a right but no row in xCtbPas, which is what makes the later load fail. Its
    // Orden of 1 would also come first if rows were not filtered by user.
    db.execute("INSERT INTO xCtbPa1 (Abreviatura, Orden, Acceso) VALUES ('OTRO', 1, 1)");

    Sesion s;
    s.DerechosUsuario[60][0] = 1;   // left over from an earlier load
    s.UsuarioActual = "ANA";
    ASSERT_TRUE(CargarAccesos(s, db, false));
    EXPECT_FALSE(TieneDerecho(s, 0, 0));   // Orden 10: -1 grants nothing
    EXPECT_TRUE(TieneDerecho(s, 0, 4));
    EXPECT_TRUE(TieneDerecho(s, 1, 0));    // Orden 20
    EXPECT_FALSE(TieneDerecho(s, 1, 4));   // 2 grants nothing
    EXPECT_FALSE(TieneDerecho(s, 2, 0));   // Orden 30: beyond 16 bits, grants nothing
    EXPECT_TRUE(TieneDerecho(s, 2, 4));
    EXPECT_TRUE(TieneDerecho(s, 3, 0));    // Orden 50
    EXPECT_FALSE(TieneDerecho(s, 4, 0));   // fewer than 90 rows: the rest stay refused
    EXPECT_FALSE(TieneDerecho(s, 60, 0));

    // A user who is not registered: every right 0, with the message unless silent.
    ui::ScriptedMessages guion;
    s.UsuarioActual = "OTRO";
    EXPECT_FALSE(CargarAccesos(s, db, true));
    EXPECT_TRUE(guion.boxes().empty());
    // Row 1 was granted to ANA, so a failed load must wipe the earlier user's rights and not keep
    // them.
    EXPECT_FALSE(TieneDerecho(s, 1, 0));
    EXPECT_FALSE(CargarAccesos(s, db, false));
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"No esta registrado como usuario de esta empresa."});
}
