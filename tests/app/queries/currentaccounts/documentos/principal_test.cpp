// The pending-documents window inside the main window: its command opens one instance, the
// window turns the period commands off while it is active and gives them back when it closes,
// unless another window that blocks period changes is still open.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/clsStack.h"
#include "documentos/ActualizacionDocumentos.h"
#include "fixtures/empresa_contable.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

class DocumentosPrincipal : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        principal = std::make_unique<app::Principal>();
        queries::RegistrarVentanaDocumentos(*principal, s, &ventanas);
        principal->show();
    }
    void TearDown() override {
        CerrarPrincipal(principal);
    }
    queries::ActualizacionDocumentos* abrir() {
        principal->ActiveBar31_ToolClick("ActualizacionDocumentos");
        return dynamic_cast<queries::ActualizacionDocumentos*>(principal->ventanaAbierta("ActualizacionDocumentos"));
    }
    void cerrar(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    shell::TablaVentanas ventanas{};
    std::unique_ptr<app::Principal> principal;
};

TEST_F(DocumentosPrincipal, ElComandoAbreUnaVentanaQueBloqueaElPeriodo) {
    app::Herramientas& h = principal->herramientas();
    auto* v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(abrir(), v);   // one window at a time
    EXPECT_EQ(principal->mdi()->subWindowList().size(), 1);
    EXPECT_FALSE(h.isEnabled("prMes"));
    EXPECT_TRUE(h.isEnabled("arClose"));
    EXPECT_TRUE(h.isEnabled("arCloseAll"));
    const std::string tabla = v->TablaPendientes();
    ASSERT_TRUE(v->HeaderIcon(1, {"4212"}));
    ASSERT_TRUE(s.BaseTrabajo.hasTable(tabla));

    // Another window that blocks period changes is still open: the period stays closed.
    s.PilaCursor[1]->Push(db::Value(0));
    cerrar(v);
    EXPECT_FALSE(h.isEnabled("prMes"));
    EXPECT_FALSE(s.BaseTrabajo.hasTable(tabla));
    s.PilaCursor[1]->Pop();

    // The last one gives the period commands back.
    v = abrir();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(h.isEnabled("prMes"));
    cerrar(v);
    EXPECT_TRUE(h.isEnabled("prMes"));
    EXPECT_EQ(s.PilaCursor[1]->StackCount(), 0);
    EXPECT_TRUE(msgs.boxes().empty());
}

} // namespace
} // namespace vorlan::test
