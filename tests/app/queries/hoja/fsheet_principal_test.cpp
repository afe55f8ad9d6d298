// The worksheet and the query frame inside the main window: the command opens the worksheet,
// a journal line opens its voucher in the real voucher window (switching the period when the
// line is of another one), and a query window sets the main window's commands while active.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "common/MarcoConsulta.h"
#include "fixtures/empresa_contable.h"
#include "hoja/fSheet.h"
#include "host/Herramientas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "mainwindow/Principal.h"
#include "vouchers/RegistroTransacciones.h"
#include "vouchers/Transacciones.h"
#include "principal_prueba.h"

namespace vorlan::test {
namespace {

using queries::fSheet;

class HojaPrincipal : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        principal = std::make_unique<app::Principal>();
        vouchers::RegistrarVentanaTransacciones(*principal, s);
        queries::RegistrarVentanaHojaBalance(*principal, s, &ventanas);
        principal->show();
    }
    void TearDown() override {
        CerrarPrincipal(principal);
    }
    fSheet* abrirHoja() {
        principal->ActiveBar31_ToolClick("ConsultaBalance");
        return dynamic_cast<fSheet*>(principal->ventanaAbierta("fSheet"));
    }
    // The journal row of a period; -1 when none.
    static int filaDelMes(fSheet& f, const std::string& mes) {
        const auto& a = *f.TDBGrid1()->Array();
        for (int r = 0; r < a.Count(1); ++r)
            if (a.Value(r, 8).toText() == mes) return r;
        return -1;
    }

    shell::TablaVentanas ventanas{};
    std::unique_ptr<app::Principal> principal;
};

TEST_F(HojaPrincipal, AJournalLineOpensItsVoucherSwitchingToItsPeriod) {
    fSheet* f = abrirHoja();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(abrirHoja(), f);   // one window at a time
    f->MovimientosCuenta("1041");
    ASSERT_GT(f->FilasMovimientos(), 0);

    // A line of the processing period: the voucher window shows it on the modify page.
    const int r05 = filaDelMes(*f, "05");
    const int r04 = filaDelMes(*f, "04");
    ASSERT_GE(r04, 0);
    if (r05 >= 0) {
        f->TDBGrid1()->setBookmark(r05);
        f->VerComprobante();
        auto* w = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->PestanaActual(), 3);
        EXPECT_EQ(s.MesProceso, "05");
    }
    // A line of April's period: the period follows the line.
    const std::string clave = f->TDBGrid1()->Array()->Value(r04, 7).toText();
    f->TDBGrid1()->setBookmark(r04);
    f->VerComprobante();
    EXPECT_EQ(s.MesProceso, "04");
    auto* w = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PestanaActual(), 3);
    const int actual = w->GridManager->Grid()->Bookmark();
    ASSERT_GE(actual, 0);
    EXPECT_EQ(w->GridManager->DataArray->Value(actual, 0).toText(), clave);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
}

TEST_F(HojaPrincipal, AnActiveQueryWindowTurnsThePeriodCommandsOffUntilLeft) {
    app::Herramientas& h = principal->herramientas();
    auto* consulta = new QWidget;
    consulta->setObjectName("ConsultaEstadodeCuentaxAuxiliar");
    new queries::MarcoConsulta(*consulta, s, principal.get(), &ventanas);
    QMdiSubWindow* sub = principal->mdi()->addSubWindow(consulta);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    principal->mdi()->setActiveSubWindow(sub);
    EXPECT_FALSE(h.isEnabled("prMes"));
    EXPECT_FALSE(h.isEnabled("edNuevo"));
    EXPECT_FALSE(h.isEnabled("prImprimir"));
    EXPECT_TRUE(h.isEnabled("arClose"));
    EXPECT_TRUE(h.isEnabled("arCloseAll"));

    // The worksheet changes no command state: the statement's deactivation turns them back.
    ASSERT_NE(abrirHoja(), nullptr);
    EXPECT_TRUE(h.isEnabled("prMes"));
    EXPECT_FALSE(h.isEnabled("arClose"));

    principal->mdi()->setActiveSubWindow(sub);
    EXPECT_FALSE(h.isEnabled("prMes"));
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(h.isEnabled("prMes"));   // its unload turns the period commands back on
    EXPECT_TRUE(msgs.boxes().empty());
}

} // namespace
} // namespace vorlan::test
