#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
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

// Headings show only over a visible entry of their group; a menu left empty stays out of the bar
// until a command registered into it (a query window's, say) brings it, its heading and its
// parent entry back.
TEST_F(OcultarTest, EmptyHeadingsAndMenusShowWhenACommandIsRegistered) {
    p->registrarComando("Formato_5_2", [] {});
    p->OcultarComandosSinAccion();
    QMenu* conta = menu("Contabilidad");
    QMenu* ple = menu("PLEMenu");
    ASSERT_TRUE(conta && ple);
    const auto encabezados = [](QMenu* m) {
        std::vector<std::string> r;
        for (QAction* a : m->actions())
            if (a->isSeparator() && !a->text().isEmpty() && a->isVisible()) r.push_back(a->text().toStdString());
        return r;
    };
    const auto separadoresSueltos = [](QMenu* m) {
        // Visible plain separators leading, trailing or doubled.
        std::vector<QAction*> v;
        for (QAction* a : m->actions())
            if (a->isVisible()) v.push_back(a);
        int sueltos = 0;
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i]->isSeparator() && v[i]->text().isEmpty() &&
                (i == 0 || i + 1 == v.size() || v[i - 1]->isSeparator() || v[i + 1]->isSeparator()))
                ++sueltos;
        return sueltos;
    };
    EXPECT_TRUE(conta->menuAction()->isVisible());
    EXPECT_EQ(encabezados(conta), std::vector<std::string>{});
    EXPECT_EQ(separadoresSueltos(conta), 0);
    EXPECT_FALSE(ple->menuAction()->isVisible());
    EXPECT_FALSE(menu("CtasCtes")->menuAction()->isVisible());

    p->registrarComando("IngyEgr", [] {});
    EXPECT_EQ(encabezados(conta), std::vector<std::string>{"Gestión de Negocios"});
    EXPECT_TRUE(h().isVisible("IngyEgr"));
    p->registrarVentana("PLECFG81", [] { return nullptr; });
    EXPECT_TRUE(ple->menuAction()->isVisible());
    EXPECT_EQ(encabezados(ple), std::vector<std::string>{"Consultas de los Libros"});
    EXPECT_EQ(separadoresSueltos(conta), 0);
    EXPECT_EQ(separadoresSueltos(ple), 0);
    p->registrarDialogo("ConsultaEstadodeCuentaxCuentas", [] { return std::unique_ptr<QDialog>(); });
    EXPECT_TRUE(menu("CtasCtes")->menuAction()->isVisible());
    EXPECT_TRUE(p->menuBar()->actions().contains(menu("CtasCtes")->menuAction()));
}

// Every "menú <em>A &gt; B</em>" of the help pages names a menu of the menu bar and one of its
// entries, as their captions read on screen.
TEST_F(OcultarTest, HelpPagesNameMenusThatExist) {
    const auto sinAtajo = [](QString t) { return t.remove(QLatin1Char('&')).trimmed(); };
    int citas = 0;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources/help")) {
        if (f.path().extension() != ".html") continue;
        std::ifstream in(f.path());
        const QString texto = QString::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
        static const QRegularExpression cita(QStringLiteral("menú <em>([^<]*)</em>"));
        for (auto it = cita.globalMatch(texto); it.hasNext();) {
            const QStringList ruta = it.next().captured(1).split(QStringLiteral("&gt;"));
            ASSERT_EQ(ruta.size(), 2) << f.path();
            ++citas;
            QMenu* encontrado = nullptr;
            for (QAction* a : p->menuBar()->actions())
                if (a->menu() && sinAtajo(a->text()) == ruta[0].trimmed()) encontrado = a->menu();
            ASSERT_NE(encontrado, nullptr) << f.path() << " " << ruta[0].toStdString();
            bool entrada = false;
            for (QAction* a : encontrado->actions()) entrada = entrada || sinAtajo(a->text()) == ruta[1].trimmed();
            EXPECT_TRUE(entrada) << f.path() << " " << ruta[1].toStdString();
        }
    }
    EXPECT_GT(citas, 0);
}
