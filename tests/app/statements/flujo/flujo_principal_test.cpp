// The cash-flow window inside the main window: the command opens it once, and the commands of
// the active window reach it (the removal of a line's code, the edit buttons, the print right).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "fixtures/empresa_contable.h"
#include "flujo/AgregarFinancieros.h"
#include "flujo/ConfiguraFlujo.h"
#include "flujo/FlujoDatos.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

using flujo::ConfiguraFlujo;

class FlujoPrincipal : public EmpresaContable {
protected:
    std::string mes() const override { return "03"; }
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.DerechosUsuario[ConfiguraFlujo::kFilaDerechos].fill(1);
        contable::AgregarLinea(s.BaseEmpresa, {"03", "011", "000101", "1041", "", "", "", "", 0, 200});
        linea = s.BaseEmpresa.lastInsertId();
        flujo::AsignarLineas(s.BaseEmpresa, "Tr032024", {linea}, "A0001");
        principal = std::make_unique<app::Principal>();
        flujo::RegistrarVentanaFlujo(*principal, s, &ventanas);
        principal->show();
    }
    void TearDown() override {
        CerrarPrincipal(principal);
    }
    ConfiguraFlujo* abrir() {
        principal->ActiveBar31_ToolClick("Formato_3_18");
        return dynamic_cast<ConfiguraFlujo*>(principal->ventanaAbierta("ConfiguraFlujo"));
    }

    shell::TablaVentanas ventanas{};
    std::unique_ptr<app::Principal> principal;
    std::int64_t linea = 0;
};

TEST_F(FlujoPrincipal, ComandosDeLaVentana) {
    ConfiguraFlujo* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(abrir(), v);   // one window at a time
    EXPECT_TRUE(principal->herramientas().isEnabled("prImprimir"));
    v->SeleccionarNodo(v->Nodo("A0001"));
    ASSERT_EQ(v->rsAsignadas().Count(1), 1);
    principal->ActiveBar31_ToolClick("Eliminar");
    EXPECT_EQ(v->rsAsignadas().Count(1), 0);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Flujo FROM Tr032024 WHERE Registro = ?1",
                                   {db::Value(static_cast<long long>(linea))})->isNull(), true);

    // "edNuevo" presses the window's add button: the dialog opens over the main window.
    int dialogos = 0;
    principal->mostrarDialogo = [&](QDialog& d) {
        ++dialogos;
        auto* a = dynamic_cast<flujo::AgregarFinancieros*>(&d);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Códigos Financieros"));
        a->txtCodigo->setText(QStringLiteral("A0100"));
        a->txtNombre->setText(QStringLiteral("Cobro nuevo"));
        a->Aceptar();
    };
    principal->herramientas().setEnabled("edNuevo", true);
    principal->ActiveBar31_ToolClick("edNuevo");
    EXPECT_EQ(dialogos, 1);
    EXPECT_NE(v->Nodo("A0100"), nullptr);
    EXPECT_TRUE(msgs.texts().empty());
    // After an edit the edit commands stay off until the next click in the tree.
    EXPECT_FALSE(principal->herramientas().isEnabled("edModificar"));
    v->SeleccionarNodo(v->Nodo("A0100"));
    EXPECT_TRUE(principal->herramientas().isEnabled("edModificar"));
}

} // namespace
} // namespace vorlan::test
