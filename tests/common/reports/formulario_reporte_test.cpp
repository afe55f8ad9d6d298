// The report dialogs' frame on a test dialog: the balance check on activation, the work tables
// dropped at unload whatever happened before, and the session values of each dialog its own.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "FormularioReporte.h"
#include "app/mainwindow/qapp.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/error.h"
#include "testutil.h"
#include "ui/messages.h"

using namespace vorlan;
namespace fs = std::filesystem;

namespace {

// Names February because the fixture's default period is 03: the text gives the month before it.
const std::string kRecuperacion =
    "El sistema requiere se haga una Recuperación de Saldos, previo al Reporte. Periodo Febrero.\n"
    "Opción Recuperación de Saldos del Menú de Utilitarios.";

// A report dialog with the print panel and a preparation the test sets.
class DialogoPrueba : public common::FormularioReporte {
public:
    DialogoPrueba(const common::ParametrosdeSesion& p, int tablas) : FormularioReporte(p) {
        // The parent deletes each widget, so nothing here deletes them by hand; the object name is
        // what tells them apart.
        auto nuevo = [this](QWidget* w, const char* nombre) {
            w->setObjectName(QLatin1String(nombre));
            w->setParent(this);
        };
        nuevo(new QComboBox, "cmbImpresoras");
        nuevo(new QLabel, "Label2_0");
        nuevo(new QLabel, "Label2_1");
        nuevo(new QLineEdit, "txtCopias");
        nuevo(new QSpinBox, "UpDown1");
        nuevo(new QRadioButton, "opTodo");
        nuevo(new QRadioButton, "opIntervalo");
        nuevo(new QLineEdit, "txtDesde");
        nuevo(new QLineEdit, "txtHasta");
        nuevo(new QCheckBox, "chkIntercalar");
        nuevo(new QCheckBox, "chkArchivo");
        nuevo(new QCheckBox, "chkSansSerif");
        nuevo(new QRadioButton, "opOrientacion_0");
        nuevo(new QRadioButton, "opOrientacion_1");
        nuevo(cmdAceptar = new QPushButton, "cmdAceptar");
        nuevo(cmdPreliminar = new QPushButton, "cmdPreliminar");
        nuevo(cmdCancelar = new QPushButton, "cmdCancelar");
        // Comes last, once the controls exist and have their names. The argument is how many work
        // table names the dialog draws.
        Cargar(tablas);
    }
    // With no preparation set it returns false and does nothing else, which is enough for tests
    // that don't press a button.
    bool PrepararReporte() override { return preparar ? preparar(*this) : false; }

    std::function<bool(DialogoPrueba&)> preparar;
    QPushButton *cmdAceptar, *cmdPreliminar, *cmdCancelar;
};

// A statement dialog: built from the year's balances alone, checked whatever the period holds.
class DialogoEstados : public DialogoPrueba {
public:
    using DialogoPrueba::DialogoPrueba;

protected:
    // Replaces the base behaviour, where a period without lines passes unchecked, as
    // BalanceCheckOnActivation shows.
    bool VerificarSaldos() const override { return true; }
    bool ExigeSaldos() const override { return true; }
};

// p holds pointers to the two databases beside it, so an Empresa must stay at one address. The
// helper therefore returns it by unique_ptr, and it must outlive the dialogs made from p.
struct Empresa {
    db::Database empresa, trabajo;
    common::ParametrosdeSesion p;
};

class FormularioReporteTest : public ::testing::Test {
protected:
    // Qt needs an application object before a widget is built.
    void SetUp() override { qapp(); }

    // A company-year database of 2024 whose period 03 has `lineas` journal lines of 100.00 and
    // whose balances of that period are 50.00 above the journal when `fueraDePaso`.
    std::unique_ptr<Empresa> empresa(const std::string& nombre, bool lineas, bool fueraDePaso, int tipoPlan,
                                     const std::string& mes = "03") {
        auto e = std::make_unique<Empresa>();
        e->empresa = db::Database::memory();
        e->trabajo = db::Database::memory();
        std::string columnas;
        // The 28 amount columns take their names from ColumnaSaldo, so the test doesn't repeat the
        // naming.
        for (int i = 0; i < 28; ++i) columnas += ", " + db::quoteName(common::clsCadenas::ColumnaSaldo(i)) + " CURRENCY DEFAULT 0";
        e->empresa.executeScript(
            "CREATE TABLE Gr (Prefijo TEXT, Codigo TEXT, PrefijoCodigo TEXT, Nombre TEXT);"
            "INSERT INTO Gr VALUES ('VR', '999999', 'VR999999', '11000000000000');"
            "CREATE TABLE Pl2024 (Cuenta TEXT, Analisis BOOLEAN);"
            "INSERT INTO Pl2024 VALUES ('1011101', 1);"
            "CREATE TABLE Sa2024 (Cuenta TEXT, Tipo TEXT" + columnas + ");"
            "CREATE TABLE Tr" + mes + "2024 (Cuenta TEXT, DebeMN CURRENCY DEFAULT 0, HaberMN CURRENCY DEFAULT 0);"
            "CREATE TABLE xCtbEmp (Tipo_Plan INTEGER);");
        e->empresa.execute("INSERT INTO xCtbEmp VALUES (?1)", {db::Value(std::int64_t{tipoPlan})});
        // Amounts are raw integers with four decimals: 1000000 is 100.00, and the 500000 added
        // below is 50.00.
        const std::int64_t diario = lineas ? 1000000 : 0;
        if (lineas) e->empresa.execute("INSERT INTO Tr" + mes + "2024 (Cuenta, DebeMN) VALUES ('1011101', ?1)", {db::Value(diario)});
        // With fueraDePaso but no lines, the journal is empty and the balance is 50.00; with
        // neither, the row is still there and holds 0.
        e->empresa.execute("INSERT INTO Sa2024 (Cuenta, Tipo, " + db::quoteName(common::clsCadenas::ColumnaSaldo(4)) +
                               ") VALUES ('1011101', '01', ?1)",
                           {db::Value(diario + (fueraDePaso ? 500000 : 0))});
        e->p.tdbEmpresa = &e->empresa;
        e->p.setWorkDatabase(&e->trabajo);
        e->p.setDataFolder(tmp.path());
        e->p.LocalizacionExe = tmp.path() / "Vorlan" / "VORLAN20";
        e->p.tcEmpPro = nombre;
        e->p.tcMesPro = mes;
        e->p.tcAnoPro = "2024";
        e->p.tpsUserName = "ADMIN";
        return e;
    }

    test::TempDir tmp;
};

TEST_F(FormularioReporteTest, BalanceCheckOnActivation) {
    struct Caso {
        bool fueraDePaso;
        int tipoPlan;
        bool lineas;
        bool mensaje;
    };
    // Only the first case demands the recovery: balances off, plan type 0 and lines in the period.
    // Changing any one of the three removes the message.
    const Caso casos[] = {
        {true, 0, true, true},    {true, 1, true, false},  {false, 0, true, false}, {false, 1, true, false},
        {true, 0, false, false},  {true, 1, false, false}, {false, 0, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "fuera " << c.fueraDePaso << " plan " << c.tipoPlan << " lineas " << c.lineas);
        // The expression &c - casos is the case's index, and works only because c is a reference
        // into the array. It gives each case its own company name.
        auto e = empresa("C" + std::to_string(&c - casos), c.lineas, c.fueraDePaso, c.tipoPlan);
        // In place before the dialog exists, so that boxes opened from here on are recorded for
        // the checks.
        ui::ScriptedMessages guion;
        DialogoPrueba d(e->p, 2);
        d.show();
        EXPECT_EQ(d.PeriodoSinLineas(), !c.lineas);
        EXPECT_EQ(d.Form_Activate(), !c.mensaje);
        if (c.mensaje) {
            ASSERT_EQ(guion.boxes().size(), 1u);
            EXPECT_EQ(guion.boxes()[0].text, kRecuperacion);
            EXPECT_EQ(guion.boxes()[0].title, "Error");
            EXPECT_EQ(guion.boxes()[0].icon, ui::Icon::Critical);
            EXPECT_FALSE(d.isVisible());
            EXPECT_TRUE(d.TablasTrabajo().empty());
        } else {
            EXPECT_TRUE(guion.boxes().empty());
            EXPECT_TRUE(d.isVisible());
            // Every activation checks again, as after a preview.
            EXPECT_TRUE(d.Form_Activate());
            EXPECT_TRUE(guion.boxes().empty());
        }
    }
}

TEST_F(FormularioReporteTest, AStatementDialogClosesOnAnEmptyBalanceTableAfterTheRecoveryDemand) {
    struct Caso {
        bool saldos;
        bool fueraDePaso;
        int tipoPlan;
        std::string mensaje;
    };
    // The empty table is reported for plan types 0 and 1 alike, unlike the recovery demand, which
    // type 1 doesn't get in the test above.
    const Caso casos[] = {
        {false, false, 0, "Archivo de Saldos vacio."},
        {false, false, 1, "Archivo de Saldos vacio."},
        {false, true, 0, kRecuperacion},  // both hold: only the recovery demand
        {true, false, 0, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "saldos " << c.saldos << " fuera " << c.fueraDePaso << " plan " << c.tipoPlan);
        // The mismatch is made differently here: c.fueraDePaso is passed as the request for
        // journal lines, and the balances that would match them are deleted below. The third case
        // thus has 100.00 in the journal and no balance row, so both conditions hold.
        auto e = empresa("E" + std::to_string(&c - casos), c.fueraDePaso, false, c.tipoPlan);
        if (!c.saldos) e->empresa.execute("DELETE FROM Sa2024");
        ui::ScriptedMessages guion;
        DialogoEstados d(e->p, 2);
        d.show();
        EXPECT_EQ(d.Form_Activate(), c.mensaje.empty());
        if (c.mensaje.empty()) {
            EXPECT_TRUE(guion.boxes().empty());
            continue;
        }
        ASSERT_EQ(guion.boxes().size(), 1u);
        EXPECT_EQ(guion.boxes()[0].text, c.mensaje);
        EXPECT_EQ(guion.boxes()[0].icon, ui::Icon::Critical);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.TablasTrabajo().empty());
    }
}

TEST_F(FormularioReporteTest, EveryDrawnTableIsDroppedAtUnloadAlsoAfterAFailedPreparation) {
    auto e = empresa("C01", true, false, 0);
    ui::ScriptedMessages guion;
    DialogoPrueba d(e->p, 3);
    d.show();
    // A copy, because the dialog empties its own list at unload and the names are still needed to
    // check that the tables are gone.
    const std::vector<std::string> tablas = d.TablasTrabajo();
    ASSERT_EQ(tablas.size(), 3u);
    EXPECT_NE(tablas[0], tablas[1]);
    // The preparation builds two of the three tables, then the database fails.
    d.preparar = [&](DialogoPrueba&) -> bool {
        // The third name gets no table, so the unload must also cope with one that was never
        // created.
        for (int i = 0; i < 2; ++i) e->trabajo.execute("CREATE TABLE " + db::quoteName(tablas[static_cast<std::size_t>(i)]) + " (x)");
        throw db::DbError(3078, "No se encuentra la tabla Tr032024.");
    };
    // click() runs the handler before it returns, so the exception has already been caught and
    // shown when the next line looks.
    d.cmdPreliminar->click();
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_NE(guion.boxes()[0].text.find("No se encuentra la tabla Tr032024."), std::string::npos);
    EXPECT_EQ(guion.boxes()[0].title, "Error");
    // The dialog stays, usable: its buttons are enabled again.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.cmdAceptar->isEnabled());
    // The failure itself drops nothing; the tables stay until the dialog unloads.
    EXPECT_TRUE(e->trabajo.hasTable(tablas[0]));
    // A preparation that fails some other way is shown too.
    d.preparar = [](DialogoPrueba&) -> bool { throw std::out_of_range("fuera de rango"); };
    d.cmdAceptar->click();
    ASSERT_EQ(guion.boxes().size(), 2u);
    EXPECT_EQ(guion.boxes()[1].text, "fuera de rango");
    EXPECT_TRUE(d.isVisible());

    d.cmdCancelar->click();
    EXPECT_FALSE(d.isVisible());
    for (const auto& t : tablas) EXPECT_FALSE(e->trabajo.hasTable(t)) << t;
    EXPECT_TRUE(d.TablasTrabajo().empty());
}

TEST_F(FormularioReporteTest, TwoDialogsKeepTheirOwnSessionAndTables) {
    auto a = empresa("C01", true, false, 0, "03");
    auto b = empresa("C02", true, false, 0, "05");
    // Both dialogs on the same work database, as in one session.
    b->p.setWorkDatabase(&a->trabajo);
    ui::ScriptedMessages guion;
    // Held by pointer so it can be destroyed while dos still exists. a and b are declared earlier
    // and so outlive both dialogs.
    auto uno = std::make_unique<DialogoPrueba>(a->p, 2);
    DialogoPrueba dos(b->p, 2);
    // Read after both were built: a value shared between the dialogs would show 05 in the first
    // one.
    EXPECT_EQ(uno->VisorReporte().Estado().reporte.tcMesPro, "03");
    EXPECT_EQ(dos.VisorReporte().Estado().reporte.tcMesPro, "05");
    EXPECT_EQ(uno->VisorReporte().Estado().reporte.tcEmpPro, "C01");
    EXPECT_EQ(dos.VisorReporte().Estado().reporte.tcEmpPro, "C02");
    EXPECT_EQ(dos.VisorReporte().Estado().reporte.sFilePrefix, "Dmm");
    EXPECT_EQ(uno->Sesion().tcMesPro, "03");
    EXPECT_EQ(dos.Sesion().tcMesPro, "05");
    std::vector<std::string> todas = uno->TablasTrabajo();
    todas.insert(todas.end(), dos.TablasTrabajo().begin(), dos.TablasTrabajo().end());
    // std::unique compares neighbours only, so the names must be sorted first; it returns end()
    // when there is no duplicate.
    std::sort(todas.begin(), todas.end());
    EXPECT_EQ(std::unique(todas.begin(), todas.end()), todas.end());
    for (const auto& t : todas) a->trabajo.execute("CREATE TABLE " + db::quoteName(t) + " (x)");
    // Closing one drops its tables only.
    const std::vector<std::string> deDos = dos.TablasTrabajo();
    // Destroys the dialog with no click on cmdCancelar. The tables of dos are then checked to be
    // still there.
    uno.reset();
    for (const auto& t : deDos) EXPECT_TRUE(a->trabajo.hasTable(t)) << t;
    EXPECT_TRUE(guion.boxes().empty());
}

} // namespace
