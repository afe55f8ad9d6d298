// The income and expense lists: saved by side in list order and read back the same, and a save
// that fails keeps the rows as they were, in the company-year database and in the template.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>

#include "CfgIngyEgr.h"
#include "ListasIngresosEgresos.h"
#include "fixtures/empresa_contable.h"
#include "frmCnfgIngyEgr.h"
#include "host/Despachador.h"
#include "shell/startup/ComandosPlugin.h"
#include "ui_frmCnfgIngyEgr.h"

namespace vorlan::test {
namespace {

namespace cfg = plugins::cfgingresos;

class ListasIngresosEgresos : public EmpresaContable {};

std::vector<std::string> Filas(db::Database& b) {
    std::vector<std::string> r;
    auto q = b.prepare("SELECT Codigo, Grupo, Orden, Rubros, Cuenta, Signo FROM ForIngyEgr ORDER BY Codigo, Orden");
    while (q.step()) r.push_back(q.columnText(0) + "|" + q.columnText(1) + "|" + std::to_string(q.columnInt(2)) + "|" +
                                 q.columnText(3) + "|" + q.columnText(4) + "|" + q.columnText(5));
    return r;
}

TEST_F(ListasIngresosEgresos, EachSideIsSavedInListOrder) {
    cfg::Listas l;
    l.ingresos = {{"Ventas", "70", "+"}, {"Otros ingresos", "75", "+"}};
    // The same account may stand on both sides; an expense list's order is its own.
    l.egresos = {{"Compras", "60", "-"}, {"Ventas devueltas", "70", "-"}, {"Servicios", "63", "+"}};
    for (db::Database* b : {&s.BaseEmpresa, &s.BaseSistemaLocal}) {
        cfg::GuardarListas(*b, l);
        EXPECT_EQ(Filas(*b), (std::vector<std::string>{"01|Ingresos|10|Ventas|70|+", "01|Ingresos|20|Otros ingresos|75|+",
                                                       "02|Egresos|10|Compras|60|-", "02|Egresos|20|Ventas devueltas|70|-",
                                                       "02|Egresos|30|Servicios|63|+"}));
        const auto leidas = cfg::LeerListas(*b);
        ASSERT_EQ(leidas.egresos.size(), 3u);
        EXPECT_EQ(leidas.egresos[1].cuenta, "70");
        EXPECT_EQ(leidas.ingresos[1].rubros, "Otros ingresos");
    }
}

TEST_F(ListasIngresosEgresos, AFailingSaveKeepsTheRows) {
    cfg::Listas l;
    l.ingresos = {{"Ventas", "70", "+"}};
    cfg::GuardarListas(s.BaseEmpresa, l);
    const auto antes = Filas(s.BaseEmpresa);
    // A row the database refuses, after the old rows were deleted and others written.
    s.BaseEmpresa.execute("CREATE TRIGGER NoGuardar BEFORE INSERT ON ForIngyEgr WHEN NEW.Cuenta = '99' "
                          "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    l.egresos = {{"Gastos", "6", "+"}, {"Rechazada", "99", "+"}};
    EXPECT_ANY_THROW(cfg::GuardarListas(s.BaseEmpresa, l));
    EXPECT_EQ(Filas(s.BaseEmpresa), antes);
}

TEST_F(ListasIngresosEgresos, TheDialogSavesWhatItShowsAndKeepsItOnFailure) {
    ui::ScriptedMessages guion;
    cfg::Listas l;
    l.ingresos = {{"Ventas", "70", "+"}};
    cfg::GuardarListas(s.BaseEmpresa, l);
    const app::Comando* c = app::BuscarComando("IngyEgr");
    ASSERT_NE(c, nullptr);
    plugins::frmCnfgIngyEgr d(shell::ParametrosPlugin(s, *c, nullptr));
    auto& u = d.Controles();
    EXPECT_EQ(d.windowTitle().toStdString(), "Configuración del Reporte de Ingresos y Egresos");
    ASSERT_EQ(u.TDBGrid1->rowCount(), 1);
    // The chart's account 656 to the expenses, its heading from the name.
    const auto hallados = u.TDBGrid2->findItems("656", Qt::MatchExactly);
    ASSERT_FALSE(hallados.empty());
    u.TDBGrid2->setCurrentCell(hallados.front()->row(), 0);
    d.cmdAdd1_Click(1);
    ASSERT_EQ(u.TDBGrid3->rowCount(), 1);
    EXPECT_FALSE(u.TDBGrid3->item(0, 0)->text().isEmpty());
    u.TDBGrid3->item(0, 2)->setText("-");

    // The template: No changes nothing, Yes writes both lists.
    s.BaseSistemaLocal.execute("DELETE FROM ForIngyEgr");
    guion.answer(ui::Answer::No);
    d.CopiarPlantilla();
    EXPECT_TRUE(Filas(s.BaseSistemaLocal).empty());
    guion.answer(ui::Answer::Yes);
    d.CopiarPlantilla();
    EXPECT_EQ(Filas(s.BaseSistemaLocal).size(), 2u);

    // A save the database refuses: told, nothing lost, the dialog stays with its lists.
    s.BaseEmpresa.execute("CREATE TRIGGER NoGuardar BEFORE INSERT ON ForIngyEgr WHEN NEW.Cuenta = '656' "
                          "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    const auto antes = Filas(s.BaseEmpresa);
    const auto mensajes = guion.boxes().size();
    d.Guardar();
    EXPECT_EQ(guion.boxes().size(), mensajes + 1);
    EXPECT_EQ(Filas(s.BaseEmpresa), antes);
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(u.TDBGrid3->rowCount(), 1);
    s.BaseEmpresa.execute("DROP TRIGGER NoGuardar");
    d.Guardar();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(Filas(s.BaseEmpresa), (std::vector<std::string>{"01|Ingresos|10|Ventas|70|+",
                                                              "02|Egresos|10|" + u.TDBGrid3->item(0, 0)->text().toStdString() + "|656|-"}));
}

TEST_F(ListasIngresosEgresos, TheCommandShowsTheDialog) {
    common::RegistroPlugins registro;
    plugins::registrarZQ0CFGIE(registro);
    bool visto = false;
    auto anterior = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        visto = dynamic_cast<plugins::frmCnfgIngyEgr*>(&d) != nullptr;
        d.reject();
    };
    const app::Comando* c = app::BuscarComando("IngyEgr");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(common::EjecutarPlugin(registro, "ZQ0CFGIE.CfgIngyEgr", shell::ParametrosPlugin(s, *c, nullptr)),
              common::ResultadoPlugin::Ejecutado);
    ui::modalDialogs() = anterior;
    EXPECT_TRUE(visto);
}

} // namespace
} // namespace vorlan::test
