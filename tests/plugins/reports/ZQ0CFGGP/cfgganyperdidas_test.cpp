// The profit and loss format configurator: the save's numbering and groups, the insert position
// with its renumbering, caption lines kept, one-transaction saves and template copies that leave
// the previous lines when they fail, and the window's commands, drop and cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include <QPushButton>
#include <QTableWidget>

#include "ZQ0CFGGP/CfgGanyPerdidas.h"
#include "ZQ0CFGGP/FormatoGanyPer.h"
#include "ZQ0CFGGP/frmCnfgGanyPer.h"
#include "reports/ZQ0RBGEN/empresa_balance.h"
#include "db/text.h"
#include "ui_frmCnfgGanyPer.h"

using namespace vorlan;
using plugins::cfggp::LineaFormato;
using plugins::cfggp::NumerarLineas;
using plugins::cfggp::OrdenEntre;

namespace {

LineaFormato A(const std::string& n) { return {0, 0, "", n, "70", "+"}; }
LineaFormato T(const std::string& n) { return {0, 0, "", n, "", "+"}; }

TEST(NumeracionFormato, RunsCloseWithTheirTotalLine) {
    struct Caso {
        std::vector<LineaFormato> lineas;
        std::vector<std::string> grupos;
    };
    const Caso casos[] = {
        {{A("A1"), A("A2"), T("T1"), A("A3"), T("T2")}, {"T1", "T1", "T1", "T2", "T2"}},
        {{T("T0"), A("A1"), T("T1")}, {"T0", "T0", "T0"}},
        {{A("A1"), T("T1"), A("A2"), A("A3")}, {"T1", "T1", "T1", "T1"}},
        {{A("A1"), A("A2")}, {"", ""}},
        {{}, {}},
    };
    for (const auto& c : casos) {
        const auto n = NumerarLineas(c.lineas);
        ASSERT_EQ(n.size(), c.grupos.size());
        for (std::size_t i = 0; i < n.size(); ++i) {
            EXPECT_EQ(n[i].orden, static_cast<std::int64_t>(100 * (i + 1)));
            EXPECT_EQ(n[i].grupo, c.grupos[i]) << i;
        }
    }
}

TEST(NumeracionFormato, InsertPositionAfterTheCurrentLine) {
    struct Caso {
        std::vector<std::int64_t> ordenes;
        int actual;
        std::optional<std::int64_t> orden;
    };
    const Caso casos[] = {
        {{100, 200, 300}, 2, 400}, {{100, 200}, 0, 150}, {{100, 103}, 0, 102}, {{100, 105}, 0, 102},
        {{100, 101}, 0, std::nullopt}, {{}, -1, 100}, {{100, 2147483600}, 1, std::nullopt},
        {{40000, 40001, 40010}, 1, 40006},   // beyond 16 bits
    };
    for (const auto& c : casos) EXPECT_EQ(OrdenEntre(c.ordenes, c.actual), c.orden) << c.actual << " of " << c.ordenes.size();
}

class Configurador : public test::EmpresaBalance {
protected:
    void SetUp() override { abrirBalance("03"); }

    std::vector<std::tuple<std::int64_t, std::string, std::string, std::string>> lineas(db::Database& base, const std::string& codigo) {
        std::vector<std::tuple<std::int64_t, std::string, std::string, std::string>> r;
        auto q = base.prepare("SELECT Orden, Grupo, Rubros, Cuenta FROM Formatos WHERE Codigo = ?1 ORDER BY Orden");
        q.bind(1, db::Value(codigo));
        while (q.step()) r.emplace_back(q.columnInt(0), q.columnText(1), db::text::trim(q.columnText(2)), q.columnText(3));
        return r;
    }
    plugins::Archivodb gestor;
};

TEST_F(Configurador, ASaveNumbersGroupsAndKeepsTypedCaptions) {
    const auto antes = lineas(s.BaseEmpresa, "001");
    const std::size_t n = antes.size();   // the shipped format's lines
    ASSERT_GT(n, 3u);
    ASSERT_FALSE(std::get<3>(antes[0]).empty());
    const std::size_t otros = lineas(s.BaseEmpresa, "002").size();
    {
        plugins::cfggp::FormatoGanyPer f(s.BaseSistema, s.BaseEmpresa, s.BaseTrabajo, "001", s.NivelesCuenta.LongitudCuenta, gestor);
        f.Cargar();
        ASSERT_EQ(f.Lineas().size(), n);
        // A caption with its text after the first line; an empty one at the end; an account at 100/101.
        EXPECT_EQ(f.AgregarRubro(0, "OTROS RUBROS"), 1);
        EXPECT_EQ(f.Lineas()[1].orden, 150);
        f.AgregarRubro(static_cast<int>(f.Lineas().size()) - 1);
        f.AgregarCuenta(0, "7011", "Mercaderías");
        f.AgregarCuenta(0, "7012", "Productos terminados");   // 100, 112, 125 ...
        EXPECT_EQ(f.Lineas()[1].cuenta, "7012");
        EXPECT_EQ(f.Lineas()[1].rubros, "          Productos terminados");
        EXPECT_TRUE(s.BaseTrabajo.hasTable(f.Tabla()));
        f.Grabar();
    }
    EXPECT_TRUE(tablasZ().empty());
    const auto despues = lineas(s.BaseEmpresa, "001");
    ASSERT_EQ(despues.size(), n + 3);   // the empty caption is left out
    for (std::size_t i = 0; i < despues.size(); ++i) EXPECT_EQ(std::get<0>(despues[i]), static_cast<std::int64_t>(100 * (i + 1)));
    EXPECT_EQ(std::get<2>(despues[3]), "OTROS RUBROS");
    // A caption line typed by the user closes the first run and names it.
    EXPECT_EQ(std::get<1>(despues[0]), "OTROS RUBROS");
    EXPECT_EQ(std::get<1>(despues[3]), "OTROS RUBROS");
    // The shipped second line, in the run of the first shipped caption.
    EXPECT_EQ(std::get<2>(despues[4]), std::get<2>(antes[1]));
    const auto rubro = std::find_if(antes.begin(), antes.end(), [](const auto& l) { return std::get<3>(l).empty(); });
    ASSERT_NE(rubro, antes.end());
    EXPECT_EQ(std::get<1>(despues[4]), std::get<2>(*rubro));
    auto monto = s.BaseEmpresa.scalar("SELECT Monto1 FROM Formatos WHERE Codigo = '001' AND Orden = 300");
    EXPECT_EQ(monto->toCurrency(), db::Currency::fromUnits(300));
    // The other format is untouched.
    EXPECT_EQ(lineas(s.BaseEmpresa, "002").size(), otros);
}

TEST_F(Configurador, LinesWithoutAGapAreRenumberedAndNoneIsLost) {
    s.BaseEmpresa.execute("UPDATE Formatos SET Orden = Orden / 100 + 1000 WHERE Codigo = '002'");   // 1001, 1002 ...
    plugins::cfggp::FormatoGanyPer f(s.BaseSistema, s.BaseEmpresa, s.BaseTrabajo, "002", s.NivelesCuenta.LongitudCuenta, gestor);
    f.Cargar();
    const auto antes = f.Lineas();
    EXPECT_EQ(f.AgregarCuenta(4, "6011", "Mercaderías"), 5);
    const auto despues = f.Lineas();
    ASSERT_EQ(despues.size(), antes.size() + 1);
    EXPECT_EQ(despues[5].cuenta, "6011");
    for (std::size_t i = 0; i < antes.size(); ++i) EXPECT_EQ(despues[i < 5 ? i : i + 1].rubros, antes[i].rubros);
    for (std::size_t i = 1; i < despues.size(); ++i) EXPECT_LT(despues[i - 1].orden, despues[i].orden);
}

TEST_F(Configurador, AFailedSaveOrTemplateKeepsThePreviousLines) {
    const auto empresa = lineas(s.BaseEmpresa, "001");
    const auto sistema = lineas(s.BaseSistema, "001");
    plugins::cfggp::FormatoGanyPer f(s.BaseSistema, s.BaseEmpresa, s.BaseTrabajo, "001", s.NivelesCuenta.LongitudCuenta, gestor);
    f.Cargar();
    f.Eliminar(0);
    f.AgregarRubro(0, "NUEVO");
    for (db::Database* base : {&s.BaseEmpresa, &s.BaseSistema}) {
        base->execute("CREATE TRIGGER falla BEFORE INSERT ON Formatos WHEN NEW.Rubros = 'NUEVO' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
        EXPECT_THROW(base == &s.BaseEmpresa ? f.Grabar() : f.Plantilla(), std::exception);
        base->execute("DROP TRIGGER falla");
    }
    EXPECT_EQ(lineas(s.BaseEmpresa, "001"), empresa);
    EXPECT_EQ(lineas(s.BaseSistema, "001"), sistema);
    // Once it can be written, the template takes the work lines as they stand.
    f.Plantilla();
    const auto plantilla = lineas(s.BaseSistema, "001");
    ASSERT_EQ(plantilla.size(), empresa.size());
    EXPECT_EQ(std::get<2>(plantilla[1]), "NUEVO");   // after the first line, once the old first one was removed
}

TEST_F(Configurador, TheWindowAddsDropsSavesAndCancels) {
    const auto antes = lineas(s.BaseEmpresa, "001");
    const int n = static_cast<int>(antes.size());   // the shipped format's lines
    // The first caption line of the format (a total).
    const int rubro = static_cast<int>(
        std::find_if(antes.begin(), antes.end(), [](const auto& l) { return std::get<3>(l).empty(); }) - antes.begin());
    ASSERT_LT(rubro, n);
    auto abrir = [&] {
        return std::make_unique<plugins::frmCnfgGanyPer>(s.BaseSistema, s.BaseEmpresa, s.BaseTrabajo, "001", s.AnoProceso,
                                                         "21112", s.NivelesCuenta.LongitudCuenta, nullptr);
    };
    {
        auto w = abrir();
        auto& u = w->ui();
        ASSERT_EQ(u.TDBGrid1->rowCount(), n);
        ASSERT_GT(u.TDBGrid2->rowCount(), 100);
        EXPECT_EQ(u.TDBGrid1->item(0, 1)->text().toStdString(), "70");
        // An account code dropped on a caption line changes nothing; on an account line it replaces its account.
        u.TDBGrid2->setCurrentCell(5, 0);
        const std::string codigo = u.TDBGrid2->item(5, 0)->data(Qt::UserRole).toString().toStdString();
        w->Soltar(rubro, false);
        EXPECT_TRUE(w->Formato().Lineas()[static_cast<std::size_t>(rubro)].cuenta.empty());
        w->Soltar(0, false);
        EXPECT_EQ(w->Formato().Lineas()[0].cuenta, codigo);
        // A whole account dropped adds a line after the one under the pointer.
        w->Soltar(0, true);
        EXPECT_EQ(u.TDBGrid1->rowCount(), n + 1);
        EXPECT_EQ(w->Formato().Lineas()[1].cuenta, codigo);
        u.TDBGrid1->setCurrentCell(n, 0);
        u.cmdRubro->click();
        u.TDBGrid1->item(n + 1, 0)->setText("UTILIDAD FINAL");
        u.cmdDel1->click();   // the first line
        if (const char* carpeta = std::getenv("VORLAN_CAPTURA"))
            w->grab().save(QString::fromStdString(std::string(carpeta) + "/frmCnfgGanyPer.png"));
        u.cmdStandard_1->click();   // cancel: nothing written
    }
    EXPECT_EQ(lineas(s.BaseEmpresa, "001"), antes);
    EXPECT_TRUE(tablasZ().empty());
    {
        auto w = abrir();
        w->ui().TDBGrid1->setCurrentCell(n - 1, 0);
        w->ui().cmdRubro->click();
        w->ui().TDBGrid1->item(n, 0)->setText("UTILIDAD FINAL");
        w->ui().cmdStandard_0->click();
        EXPECT_EQ(w->result(), QDialog::Accepted);
    }
    const auto despues = lineas(s.BaseEmpresa, "001");
    ASSERT_EQ(despues.size(), static_cast<std::size_t>(n) + 1);
    EXPECT_EQ(std::get<2>(despues.back()), "UTILIDAD FINAL");
    EXPECT_EQ(std::get<0>(despues.back()), 100 * (n + 1));
    // The template button asks first: No leaves the system database as it was.
    const auto sistema = lineas(s.BaseSistema, "001");
    {
        auto w = abrir();
        w->Formato().Eliminar(0);
        guion.answer(ui::Answer::No);
        w->ui().cmdPlantilla->click();
        EXPECT_EQ(lineas(s.BaseSistema, "001"), sistema);
        guion.answer(ui::Answer::Yes);
        w->ui().cmdPlantilla->click();
        EXPECT_EQ(lineas(s.BaseSistema, "001").size(), static_cast<std::size_t>(n));
    }
}

} // namespace
