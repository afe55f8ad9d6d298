// The two windows inside the main window: their commands open them (one instance each), the
// summary reads the setting "Cta69" as it opens, and closing a window drops its work tables.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

#include "bancos/ConsultaResumendeCtaCte.h"
#include "bancos/MovimientosBancos.h"
#include "bancos/RegistroBancos.h"
#include "comun.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

// Runs a real main window over the posted company and drives it by command name, as a user's tool
// click would. SetUp prepares the settings, hands them to the window's commands through entorno,
// and shows the window. The test then finds the child windows by name and checks the work tables
// in BaseTrabajo before and after they close.
class BancosPrincipal : public Bancos {
protected:
    void SetUp() override {
        Bancos::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the window would be built on a half-made company.
        if (HasFatalFailure()) return;
        ajustes = std::make_unique<QSettings>(QString::fromStdString((tmp.path() / "ajustes.ini").string()),
                                              QSettings::IniFormat);
        ajustes->setValue(QStringLiteral("ApVorlan28/Cta69"), QStringLiteral("1"));
        entorno.settings = ajustes.get();
        principal = std::make_unique<app::Principal>();
        queries::RegistrarComandosBancos();
        // The registration just added stands last in the shared list; it is run on this window
        // alone, then removed so that entries don't pile up from test to test.
        shell::registrosComandos().back()(*principal, s, entorno);
        shell::registrosComandos().pop_back();
        principal->show();
    }
    void TearDown() override {
        CerrarPrincipal(principal);
    }
    // Declared before principal, so destroyed after it: entorno keeps only a raw pointer to these
    // settings.
    std::unique_ptr<QSettings> ajustes;
    shell::Entorno entorno;
    std::unique_ptr<app::Principal> principal;
};

TEST_F(BancosPrincipal, CommandsOpenOneWindowEachAndCloseDropsTables) {
    ASSERT_TRUE(principal->ActiveBar31_ToolClick("ConsultaBancos"));
    auto* m = dynamic_cast<queries::MovimientosBancos*>(principal->ventanaAbierta("MovimientosBancos"));
    ASSERT_NE(m, nullptr);
    principal->ActiveBar31_ToolClick("ConsultaBancos");
    EXPECT_EQ(principal->ventanaAbierta("MovimientosBancos"), m);
    EXPECT_FALSE(principal->herramientas().isEnabled("prMes"));   // active: period commands off
    ASSERT_TRUE(m->GenerarMovimientoBancos());
    // Kept by value, because the names are still needed once the window is gone.
    const auto tablas = m->Tablas();
    ASSERT_TRUE(s.BaseTrabajo.hasTable(tablas.estado));

    ASSERT_TRUE(principal->ActiveBar31_ToolClick("ResumendeCtaCte"));
    auto* r = dynamic_cast<queries::ConsultaResumendeCtaCte*>(principal->ventanaAbierta("ConsultaResumendeCtaCte"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->OpcionCta69(), 1);
    const auto resumen = r->Tablas();
    EXPECT_TRUE(s.BaseTrabajo.hasTable(resumen[6]));   // the chart's rows, made at load

    CerrarHijas(*principal);
    EXPECT_EQ(principal->ventanaAbierta("MovimientosBancos"), nullptr);
    for (const std::string& t : {tablas.estado, tablas.movimientos, tablas.movAnterior, tablas.saldoAnterior, resumen[6]})
        EXPECT_FALSE(s.BaseTrabajo.hasTable(t)) << t;
    EXPECT_TRUE(principal->herramientas().isEnabled("prMes"));
    // The streamed front() is evaluated only when the check fails, so never on an empty list.
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

} // namespace
} // namespace vorlan::test
