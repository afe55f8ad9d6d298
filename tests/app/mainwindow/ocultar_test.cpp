#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <memory>

#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"

using namespace vorlan;

namespace {

class OcultarTest : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        p = std::make_unique<app::Principal>();
    }
    app::Herramientas& h() { return p->herramientas(); }
    QMenu* menu(const char* nombre) { return p->findChild<QMenu*>(QString::fromLatin1(nombre)); }
    QToolBar* barra(const char* nombre) { return p->findChild<QToolBar*>(QString::fromLatin1(nombre)); }
    bool enBarraDeMenus(QMenu* m) { return p->menuBar()->actions().contains(m->menuAction()); }
    // The visible entries of a tool bar, separators as "-".
    std::vector<std::string> visibles(QToolBar* tb) {
        std::vector<std::string> r;
        for (QAction* a : tb->actions())
            if (a->isVisible()) r.push_back(a->isSeparator() ? std::string("-") : a->objectName().toStdString());
        return r;
    }
    std::unique_ptr<app::Principal> p;
};

} // namespace

TEST_F(OcultarTest, SoloQuedaLoQueTieneAccion) {
    // The program builds the chart of accounts (instance key of taPlan), the re-indexing and the
    // backup; the window's own commands (prSalir, arClose, ...) are registered by the window.
    for (const char* k : {"Plan", "utIndex", "Backup"}) p->registrarComando(k, [] {});
    p->OcultarComandosSinAccion();

    // Entries without an action are hidden; those with one stay, under every key of the master.
    for (const char* k : {"taAuxiliares", "Auxiliares", "edCopiar", "BusquedaPeriodo", "Consistencia", "Formato_5_1"})
        EXPECT_FALSE(h().isVisible(k)) << k;
    for (const char* k : {"taPlan", "Plan", "utIndex", "Backup", "prSalir", "arClose"}) EXPECT_TRUE(h().isVisible(k)) << k;

    // A menu left without a visible command is hidden in the menu bar (and in its parent menu);
    // menus that keep a command stay.
    QMenu* ctas = menu("CtasCtes");
    QMenu* edicion = menu("Edicion");
    QMenu* pdb = menu("PDB");
    ASSERT_TRUE(ctas && edicion && pdb);
    ASSERT_TRUE(enBarraDeMenus(ctas));
    EXPECT_FALSE(ctas->menuAction()->isVisible());
    EXPECT_FALSE(edicion->menuAction()->isVisible());
    EXPECT_FALSE(pdb->menuAction()->isVisible());
    EXPECT_FALSE(h().isVisible("CtasCtes"));
    EXPECT_TRUE(menu("Actualizacion")->menuAction()->isVisible());
    EXPECT_TRUE(menu("Archivo")->menuAction()->isVisible());
    EXPECT_TRUE(menu("Utilitarios")->menuAction()->isVisible());

    // Tool bars: a bar with nothing visible is hidden; separators survive only between two
    // visible entries (none leading, none trailing, never two in a row).
    QToolBar* edicionBarra = barra("bEdicion");
    QToolBar* utiles = barra("Utiles");
    QToolBar* standard = barra("aStandard");
    ASSERT_TRUE(edicionBarra && utiles && standard);
    EXPECT_TRUE(edicionBarra->isHidden());
    EXPECT_FALSE(utiles->isHidden());
    EXPECT_EQ(visibles(utiles), (std::vector<std::string>{"utIndex", "-", "Backup"}));
    for (QToolBar* tb : p->findChildren<QToolBar*>()) {
        auto v = visibles(tb);
        if (v.empty()) continue;
        EXPECT_NE(v.front(), "-") << tb->objectName().toStdString();
        EXPECT_NE(v.back(), "-") << tb->objectName().toStdString();
        for (std::size_t i = 1; i < v.size(); ++i)
            EXPECT_FALSE(v[i] == "-" && v[i - 1] == "-") << tb->objectName().toStdString();
    }

    // A command with an action stays shown and follows its right; one without stays hidden
    // whatever the right.
    shell::Sesion s;
    s.MesProceso = "05";
    s.DerechosUsuario[6][0] = 1;    // chart of accounts
    s.DerechosUsuario[7][0] = 1;    // auxiliaries: no action in this program
    s.DerechosUsuario[79][0] = 0;   // re-indexing refused
    shell::ConfigurarMenus(s, h(), true);
    EXPECT_TRUE(h().isVisible("taPlan"));
    EXPECT_TRUE(h().isEnabled("taPlan"));
    EXPECT_TRUE(h().isEnabled("Plan"));
    EXPECT_TRUE(h().accion("Plan")->isEnabled());
    EXPECT_TRUE(h().isVisible("utIndex"));
    EXPECT_FALSE(h().isEnabled("utIndex"));
    EXPECT_FALSE(h().isVisible("taAuxiliares"));
    EXPECT_TRUE(menu("Actualizacion")->menuAction()->isEnabled());
    EXPECT_TRUE(p->ActiveBar31_ToolClick("Plan"));
    EXPECT_FALSE(p->ActiveBar31_ToolClick("utIndex"));

    // The right taken away again (no company open): still shown, now disabled.
    shell::ConfigurarMenus(s, h(), false);
    EXPECT_TRUE(h().isVisible("taPlan"));
    EXPECT_FALSE(h().isEnabled("Plan"));
    EXPECT_FALSE(p->ActiveBar31_ToolClick("Plan"));
}
