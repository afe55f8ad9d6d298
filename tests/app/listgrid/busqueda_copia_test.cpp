// The find dialog over a real company-year database, the list's find command, and the copy of
// exchange rates and of the chart of accounts from another company.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "Empresas.h"
#include "grilla/BotonBuscar.h"
#include "listgrid/Busqueda.h"
#include "accounts/PlanDatos.h"
#include "listgrid/SeleccionCopia.h"

using namespace vorlan;
using vorlan::db::Value;
using vorlan::test::kEmpresaA;
using vorlan::test::kEmpresaB;

namespace {

class BusquedaTest : public test::Empresas {
protected:
    void SetUp() override {
        Empresas::SetUp();
        s.BaseEmpresa.executeScript("DELETE FROM Pl2024; DELETE FROM MPl2024;"
                                    "INSERT INTO Pl2024 (Cuenta, Nombre) VALUES ('1041101', 'Banco O''Higgins'),"
                                    " ('1041102', 'Banco Central'), ('6011101', 'Mercaderías');");
    }
    void TearDown() override {
        app::MostrarDialogoModal() = [](QDialog& d) { d.exec(); };
        Empresas::TearDown();
    }
};

} // namespace

TEST_F(BusquedaTest, FindDialogSearchesOneOrAllColumnsWithTheTextAsAValue) {
    auto& m = plan();
    app::ConsultasListas[app::lista::Plan].SqlImpresion = app::ConsultasListas[app::lista::Plan].SqlConsulta;
    struct Caso {
        const char* nombre;
        std::string texto;
        std::string columna;   // empty: all columns
        std::vector<std::string> filas;
    };
    const std::vector<Caso> casos = {
        {"todo", "%", "", {"1041101", "1041102", "6011101"}},
        {"aproximado", "banco", "", {"1041101", "1041102"}},
        {"una columna", "1102", "Cuenta", {"1041102"}},
        {"comilla", "O'Hig", "", {"1041101"}},
        {"comilla que cierra", "x' OR '1'='1", "", {}},
        {"nada", "zzz", "Nombre", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        msgs.clear();
        std::vector<std::string> vistas;
        app::MostrarDialogoModal() = [&](QDialog& d) {
            auto& b = dynamic_cast<app::BotonBuscar&>(d);
            EXPECT_EQ(b.windowTitle().toStdString(), "Buscar en archivo de Tipos de Documento");
            EXPECT_TRUE(b.opAproximacion->isChecked());
            EXPECT_EQ(b.txtTexto->text(), "%");
            EXPECT_FALSE(b.cmdStandard[2]->isEnabled());
            b.txtTexto->setText(QString::fromStdString(c.texto));
            if (!c.columna.empty()) {
                b.cmbBusqueda->setCurrentIndex(b.cmbBusqueda->findText(QString::fromStdString(c.columna)));
                b.opAproximacion->setChecked(false);
            }
            b.cmdStandard[0]->click();
            auto a = b.TDBGrid1()->Array();
            if (b.cmdStandard[2]->isEnabled())
                for (int i = 0; i < a->Count(1); ++i) vistas.push_back(a->Value(i, 0).toText());
            if (!vistas.empty()) {
                b.TDBGrid1()->setBookmark(static_cast<int>(vistas.size()) - 1);
                b.cmdStandard[2]->click();
            } else {
                b.cmdStandard[1]->click();
            }
        };
        m.SearchWithTable();
        EXPECT_EQ(vistas, c.filas);
        if (c.filas.empty()) {
            ASSERT_EQ(msgs.texts().size(), 1u);
            EXPECT_EQ(msgs.texts()[0], "Información no ha sido Encontrada");
            EXPECT_EQ(app::ConsultasListas[app::lista::Plan].ClaveHallada, "");
        } else {
            // The list moves to the chosen key.
            EXPECT_EQ(app::ConsultasListas[app::lista::Plan].ClaveHallada, c.filas.back());
            EXPECT_EQ(m.DataArray->Value(m.Grid()->Bookmark(), 0).toText(), c.filas.back());
        }
    }
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Pl2024")->toInt(), 3);
}

TEST_F(BusquedaTest, FindDialogComparesAmountColumnsAsAmounts) {
    s.BaseEmpresa.executeScript("CREATE TABLE Montos (Orden INTEGER, Cuenta TEXT, Debe CURRENCY, Haber CURRENCY);"
                                "INSERT INTO Montos VALUES (1, 'A', 1180000, 0), (2, 'B', 11800, 0),"
                                " (3, 'C', 11800000, 0), (4, 'D', 0, 1180000);");
    struct Caso {
        const char* texto;
        const char* columna;   // empty: all columns
        std::vector<std::string> filas;
        bool rechazado = false;   // the text is no amount: its message, no search
    };
    const Caso casos[] = {
        {"118", "Debe", {"A"}},
        {"118.00", "Debe", {"A"}},
        {"1.18", "Debe", {"B"}},
        {"1,180", "Debe", {"C"}},
        {"118", "Haber", {"D"}},
        {"118", "", {"A", "D"}},      // all columns: an amount in Debe or Haber, never 1.18 or 1,180
        {"118.5", "Debe", {}},
        {"11O", "Debe", {}, true},
        {"100,5", "Debe", {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " in " + c.columna);
        msgs.clear();
        app::BotonBuscar b(s.BaseEmpresa);
        b.sSqlString = "SELECT Orden, Cuenta, Debe, Haber FROM Montos";
        b.sKey = "Cuenta";
        b.sOrderBy = "Orden";
        b.sFileLayout = app::ArchivoDisenoGrilla(s, "Busquedas.grx");
        b.sLayout = "Lineas";
        b.LoaderFieldsSearch();
        b.txtTexto->setText(QString::fromUtf8(c.texto));
        if (*c.columna) {
            b.cmbBusqueda->setCurrentIndex(b.cmbBusqueda->findText(QString::fromUtf8(c.columna)));
            b.opAproximacion->setChecked(false);
        }
        b.Buscar();
        std::vector<std::string> vistas;
        if (b.cmdStandard[2]->isEnabled()) {
            auto a = b.TDBGrid1()->Array();
            for (int i = 0; i < a->Count(1); ++i) vistas.push_back(a->Value(i, 1).toText());
        }
        EXPECT_EQ(vistas, c.filas);
        if (c.filas.empty()) {
            ASSERT_EQ(msgs.texts().size(), 1u);
            if (c.rechazado) EXPECT_NE(msgs.texts()[0].find("Debe"), std::string::npos) << msgs.texts()[0];
            else EXPECT_EQ(msgs.texts()[0], "Información no ha sido Encontrada");
        }
    }
}

TEST_F(BusquedaTest, LayoutChangesAreSavedAsTheUsersLayoutWithoutTheSortMark) {
    auto& m = plan();
    m.HeadClick(1);
    m.Grid()->setColumnWidth(1, 333);   // a user resize saves at once
    auto d = grid::CargarDiseno(s.CarpetaInstalacion / "Layout Files" / "Plan.grx", "Usuario");
    EXPECT_EQ(d.Columnas[1].Width, 333);
    EXPECT_FALSE(m.Grid()->ColumnaMarcada(1));
    EXPECT_EQ(grid::CargarDiseno(s.CarpetaInstalacion / "Layout Files" / "Plan.grx", "Default").Columnas[1].Width, 300);
    // The layout command restores the shipped one.
    m.cmdGridDefault();
    EXPECT_EQ(m.Grid()->columnWidth(1), 300);
}

namespace {

class CopiaTest : public test::Empresas {
protected:
    void TearDown() override {
        app::MostrarDialogoModal() = [](QDialog& d) { d.exec(); };
        Empresas::TearDown();
    }
    std::filesystem::path baseB() { return carpeta(kEmpresaB) / ("D" + std::string(kEmpresaB) + "24.db"); }
    // Runs the window choosing company B and answering the question.
    bool elegirB(bool plan) {
        app::MostrarDialogoModal() = [](QDialog& d) {
            auto& w = dynamic_cast<app::SeleccionCopia&>(d);
            auto a = w.TDBGrid1()->Array();
            ASSERT_EQ(a->Count(1), 1);   // the open company is not listed
            EXPECT_EQ(a->Value(0, 0).toText(), kEmpresaB);
            w.cmdStandard[0]->click();
        };
        if (!plan) return app::MostrarSeleccionTC(s);
        return app::MostrarSeleccionPlan(s, [this](const std::filesystem::path& origen) {
            return accounts::CopiarPlanDeOtraEmpresa(accounts::ContextoPlan::desde(s), origen, s.ClaveBase);
        });
    }
};

} // namespace

TEST_F(CopiaTest, ExchangeRatesAddOnlyTheMissingDates) {
    abrir(kEmpresaB);
    s.BaseEmpresa.executeScript("DELETE FROM Ca; INSERT INTO Ca (Fecha, Compra, Venta) VALUES "
                                "('2024-01-02', 3.7, 3.71), ('2024-01-03', 3.72, 3.73);");
    abrir(kEmpresaA);
    s.BaseEmpresa.executeScript("DELETE FROM Ca; INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-01-02', 3.5, 3.51);");
    EXPECT_TRUE(elegirB(false));
    EXPECT_EQ(s.ResultadoDialogo, "1");
    EXPECT_EQ(filas("Ca"), 2);
    EXPECT_EQ(texto("SELECT Compra FROM Ca WHERE Fecha = '2024-01-02'"), "3.5");
    EXPECT_EQ(texto("SELECT Venta FROM Ca WHERE Fecha = '2024-01-03'"), "3.73");
    EXPECT_TRUE(elegirB(false));
    EXPECT_EQ(filas("Ca"), 2);
}

TEST_F(CopiaTest, ChartCopyReplacesTheChartOrLeavesItAsItWas) {
    abrir(kEmpresaB);
    s.BaseEmpresa.executeScript("DELETE FROM Pl2024; DELETE FROM MPl2024;"
                                "INSERT INTO Pl2024 (Cuenta, Nombre, Usuario) VALUES ('1011101', 'Caja B', 'EVA');"
                                "INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta) VALUES ('1011101', '9411101');");
    abrir(kEmpresaA);
    const auto plan = filas("Pl2024");
    ASSERT_GT(plan, 1);

    // No: nothing copied.
    msgs.answer(ui::Answer::No);
    EXPECT_FALSE(elegirB(true));
    EXPECT_EQ(filas("Pl2024"), plan);

    // A source whose destination lines cannot be read: the chart stays as it was.
    {
        auto b = db::Database::open(baseB(), s.ClaveBase);
        b.execute("ALTER TABLE MPl2024 RENAME TO Otra");
    }
    msgs.clear();
    msgs.answer(ui::Answer::Yes);
    EXPECT_FALSE(elegirB(true));
    EXPECT_EQ(msgs.boxes().back().title, "Error");
    EXPECT_EQ(filas("Pl2024"), plan);
    {
        auto b = db::Database::open(baseB(), s.ClaveBase);
        b.execute("ALTER TABLE Otra RENAME TO MPl2024");
    }

    // Other account levels: refused before anything is deleted.
    s.BaseSistema.execute("UPDATE xCtbEmp SET Niveles = '2222' WHERE Codigo = ?", {Value(kEmpresaB)});
    msgs.clear();
    EXPECT_FALSE(elegirB(true));
    EXPECT_EQ(filas("Pl2024"), plan);
    s.BaseSistema.execute("UPDATE xCtbEmp SET Niveles = '21112' WHERE Codigo = ?", {Value(kEmpresaB)});

    // Yes: the chart and its destination lines are B's, with B's audit values.
    msgs.answer(ui::Answer::Yes);
    EXPECT_TRUE(elegirB(true));
    EXPECT_EQ(filas("Pl2024"), 1);
    EXPECT_EQ(texto("SELECT Usuario FROM Pl2024 WHERE Cuenta = '1011101'"), "EVA");
    EXPECT_EQ(filas("MPl2024"), 1);
}

TEST_F(CopiaTest, ACompanyWithoutTheYearsDatabaseIsNamedInTheMessage) {
    std::filesystem::remove(baseB());
    EXPECT_FALSE(elegirB(false));
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("No se encuentra el Ejercicio 2024 de la empresa seleccionada."), std::string::npos);
    EXPECT_NE(msgs.texts()[0].find(baseB().string()), std::string::npos);
    EXPECT_TRUE(s.ResultadoDialogo.empty());
}

// An account with movements or balances is never deleted by the copy: it stays with its own
// destination lines, and the user is told which accounts stayed.
TEST_F(CopiaTest, ChartCopyOverAChartWithMovementsKeepsThoseAccounts) {
    abrir(kEmpresaB);
    s.BaseEmpresa.executeScript("DELETE FROM Pl2024; DELETE FROM MPl2024;"
                                "INSERT INTO Pl2024 (Cuenta, Nombre, Usuario) VALUES ('1011101', 'Caja B', 'EVA'), "
                                "('6011101', 'Mercaderias B', 'EVA'), ('9411101', 'Gastos B', 'EVA');"
                                "INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe) VALUES ('6011101', '9411101', 100);");
    abrir(kEmpresaA);
    s.BaseEmpresa.executeScript("DELETE FROM Pl2024; DELETE FROM MPl2024;"
                                "INSERT INTO Pl2024 (Cuenta, Nombre, Usuario) VALUES ('1041101', 'Banco A', 'ANA'), "
                                "('6011101', 'Mercaderias A', 'ANA'), ('6311101', 'Servicios A', 'ANA'), "
                                "('9411101', 'Gastos A', 'ANA');"
                                "INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe) VALUES ('6311101', '9411101', 100);");
    // 1041101 has a balance in March, 6311101 a journal line (with its destination line).
    s.BaseEmpresa.execute("INSERT INTO Sa2024 (Busqueda, Cuenta, Marzo_Debe) VALUES ('1041101', '1041101', 1000000)");
    ASSERT_TRUE(s.BaseEmpresa.hasTable("Tr032024"));
    s.BaseEmpresa.execute("INSERT INTO Tr032024 (Cuenta) VALUES ('6311101')");
    msgs.answer(ui::Answer::Yes);
    EXPECT_TRUE(elegirB(true));
    EXPECT_EQ(texto("SELECT group_concat(Cuenta || '=' || Nombre, ' ') FROM (SELECT Cuenta, Nombre FROM Pl2024 ORDER BY Cuenta)"),
              "1011101=Caja B 1041101=Banco A 6011101=Mercaderias B 6311101=Servicios A 9411101=Gastos B");
    EXPECT_EQ(texto("SELECT group_concat(Cuenta_Generadora, ' ') FROM (SELECT Cuenta_Generadora FROM MPl2024 ORDER BY 1)"),
              "6011101 6311101");
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_EQ(msgs.texts().back(), "Se conservaron 2 cuenta(s) con movimientos o saldos, con sus destinos:\n1041101\n6311101");
}
