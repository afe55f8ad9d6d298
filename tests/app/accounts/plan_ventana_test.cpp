// The chart of accounts window: opened from the main window (F6), the edit cycle, the checks and
// their messages, deletion guarded by movements, the bulk edit and the group generation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <map>
#include <cstdlib>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <QTabBar>

#include "accounts/DialogosPlan.h"
#include "accounts/Plan.h"
#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "accounts/clsTDBGridPlan.h"
#include "grilla/BotonBuscar.h"
#include "report/visor.h"
#include "listgrid/Aperturas.h"
#include "app/mainwindow/qapp.h"
#include "database/TablasEmpresa.h"
#include "fixture.h"
#include "mainwindow/Principal.h"
#include "session/Sesion.h"
#include "ui/messages.h"
#include "ui_ModificaPlan.h"
#include "ui_Plan.h"

namespace {

using namespace vorlan;
using namespace vorlan::accounts;
using vorlan::db::Value;

// Answers yes to any permission query, so a command in the main window is never stopped by rights
// here; list changes and unloading are ignored.
struct Permisivo : app::ControladorPrincipal {
    bool permitido(const std::string&) override { return true; }
    void listaCambiada(const std::string&, int) override {}
    void descargar(app::Anfitrion&) override {}
    std::string nombreEmpresa() const override { return "EMPRESA"; }
};

// Builds a small chart in a temporary company and opens windows over it. Members are destroyed in
// reverse order of declaration, so the window goes first, while the session, the scripted messages
// and the database it was built over still exist.
class Ventana : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        // Sixteen summary accounts in four branches, each branch complete from two digits down to
        // five. With the five analysis accounts added next, the chart has 21 rows.
        for (const char* c : {"10", "101", "1011", "10111", "62", "621", "6211", "62111", "79", "791", "7911", "79111", "94",
                              "941", "9411", "94111"})
            e.cuenta(c, false, std::string("Cuenta ") + c);
        for (const char* c : {"1011101", "6211101", "6211102", "7911101", "9411101"}) e.cuenta(c, true, std::string("Cuenta ") + c);
        // This single balance row is what makes 1011101 an account with movements; the deletion
        // test depends on it, and on the other accounts having none. The code goes in padded, the
        // form in which the tables are searched.
        e.db.execute("INSERT INTO Sa2024 (Cuenta, Busqueda, Enero_Debe) VALUES (?1, 'k', 10)", {Value(e.c.padded("1011101"))});
        // The session opens its own connection to the file that the rows above were written to.
        s.BaseEmpresa = db::Database::open(e.db.path());
        s.AnoProceso = "2024";
        s.MesProceso = "03";
        // The year and month are put in the session before the table names are initialised from
        // it; the queries below expect the tables of 2024.
        shell::InitTableNames(s);
        // Digits added by each level of an account: 2, 1, 1, 1 and 2, so valid lengths are 2, 3,
        // 4, 5 and 7. That is why 1011101 is shown as 10.1.1.1.01 and why an analysis account has
        // seven digits.
        s.NivelesCuenta = shell::NivelesEmpresa::Desde("21112", "21", "21");
        s.UsuarioActual = "ANA";
        s.CarpetaInstalacion = e.dir / "instalacion";
        for (int i = 0; i < 4; ++i) s.DerechosUsuario[6][static_cast<std::size_t>(i)] = 1;
    }
    // Builds the window straight from the session, without the main window. It must run before
    // ui() or irA(), which both go through the plan pointer. The callback counts how often the
    // window reports the table as modified.
    Plan& abrir() {
        plan = std::make_unique<Plan>(s);
        plan->MarcarTablaModificada = [this] { ++marcas; };
        return *plan;
    }
    Ui::Plan& ui() { return *plan->controles(); }
    // Reads the stored value from the database and not from the window, so an expectation on it
    // proves what was saved. An account that does not exist gives a missing value, which is how
    // deletions are checked. The field name is pasted into the SQL and must be a column name; the
    // code is bound.
    Value campo(const std::string& c, const char* f) {
        return s.BaseEmpresa.scalar(std::string("SELECT ") + f + " FROM Pl2024 WHERE Cuenta = ?1", {Value(e.c.padded(c))})
            .value_or(Value::missing());
    }
    // Goes through the list first: the bookmark chooses the account there, and the tab change that
    // follows starts the work on it. Returning to tab 0 also guarantees that the last call is a
    // real change, since Qt signals nothing when the index stays the same. Tab 1 shows the record,
    // 3 edits it and 4 deletes it.
    void irA(const std::string& codigo, int tab) {
        ui().VSIndexTab->setCurrentIndex(0);
        ui().TDBGrid1->setBookmark(plan->filaDe(codigo));
        ui().VSIndexTab->setCurrentIndex(tab);
    }

    vorlan::test::EmpresaPlan e;
    shell::Sesion s;
    ui::ScriptedMessages msgs;
    std::unique_ptr<Plan> plan;
    int marcas = 0;
};

TEST_F(Ventana, OpensFromTheMainWindowOnce) {
    app::Principal p;
    Permisivo c;
    p.setControlador(&c);
    // The command has to be registered before the click, which finds it by its name.
    RegistrarComandosPlan(s, p);
    ASSERT_TRUE(p.ActiveBar31_ToolClick("Plan"));
    Plan* abierto = PlanAbierto();
    ASSERT_NE(abierto, nullptr);
    EXPECT_EQ(abierto->objectName(), "Plan");
    EXPECT_EQ(abierto->windowTitle(), "Plan de Cuentas");
    EXPECT_EQ(abierto->controles()->TDBGrid1->model()->rowCount(), 21);
    // A second click is still accepted, but it must reuse the open window: the number of
    // subwindows stays at one.
    ASSERT_TRUE(p.ActiveBar31_ToolClick("Plan"));
    EXPECT_EQ(p.mdi()->subWindowList().size(), 1);
    // The list shows the codes by level.
    EXPECT_EQ(abierto->celda(abierto->filaDe("1011101"), 0), "10.1.1.1.01");
    p.mdi()->closeAllSubWindows();
    // Closing leaves the deletion of the window to a deferred event. No event loop runs here, so
    // those events are delivered by hand; otherwise the window would still exist at the next
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PlanAbierto(), nullptr);
}

// Each shipped layout of the chart list shows under every column its own field of a known account.
TEST_F(Ventana, ShippedLayoutsShowEachColumnsOwnField) {
    // The layout file is copied into the test's own installation folder before the window is
    // built, so the columns come from the file in the resources and not from a copy written for
    // the test.
    std::filesystem::create_directories(s.CarpetaInstalacion / "Layout Files");
    std::filesystem::copy_file(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "layouts" / "Plan.grx",
                               s.CarpetaInstalacion / "Layout Files" / "Plan.grx");
    Plan& p = abrir();
    auto* grilla = ui().TDBGrid1;
    const int fila = p.filaDe("1011101");
    ASSERT_GE(fila, 0);
    const auto& a = *grilla->Array();
    for (const char* d : {"Default", "Usuario"}) {
        SCOPED_TRACE(d);
        grilla->LayoutName = d;
        grilla->LoadLayout();
        ASSERT_GT(grilla->ColumnCount(), 3);
        for (int col = 0; col < grilla->ColumnCount(); ++col) {
            const std::string nombre = grilla->DataField(col);
            SCOPED_TRACE(nombre);
            // Translates a column as displayed into a column of the data array, because a layout
            // may order or leave out fields. A negative result means that the layout names a field
            // the list does not load.
            const int datos = grilla->ColumnaArreglo(col);
            ASSERT_GE(datos, 0) << "the list has no field " << nombre;
            if (nombre == "Tipo") continue;   // the category's name
            // The value loaded in the list is compared with the one stored under the same field
            // name, so two swapped columns would fail. Both sides are turned into text first,
            // which leaves differences of type out of it.
            EXPECT_EQ(a.Value(fila, datos).toText(), campo("1011101", nombre.c_str()).toText());
        }
        // The loop looks at the array only; this reads through the model, which is what the user
        // sees.
        EXPECT_EQ(grilla->model()->index(fila, grilla->ColumnIndex("Nombre")).data().toString().toStdString(),
                  "Cuenta 1011101");
    }
}

TEST_F(Ventana, NewAccountWithItsParentsAndDestinationLines) {
    abrir();
    plan->cmdEditButtons_Click(0);
    ASSERT_EQ(ui().VSIndexTab->currentIndex(), 2);
    // CurrentOption tells the edit under way: 0 for a new account, 1 for a change, 2 for a
    // deletion and 3 when there is none.
    EXPECT_EQ(plan->CurrentOption, 0);
    EXPECT_TRUE(ui().txtCuenta->isEnabled());
    // The chart has no branch 63, so the four parents 63, 631, 6311 and 63111 are missing too.
    ui().txtCuenta->setText("6311101");
    ui().txtNombre->setText("Transporte");
    // The answer is queued before the validation, because the question is asked and answered
    // inside that call.
    msgs.answer(ui::Answer::Yes);   // create the missing parents
    ASSERT_TRUE(plan->ValidateField(ui().txtCuenta));
    // Full length selects the analysis kind; the class and the cost centre come from the code.
    EXPECT_TRUE(ui().opAnalisis_1->isChecked());
    EXPECT_EQ(plan->propiedades()[4], " 6 - Gastos");
    EXPECT_EQ(plan->propiedades()[3], "Si");
    // The cost centre value must also appear in the second grid, not only in the property list.
    EXPECT_EQ(ui().Flex1->item(13, 2)->text(), "Si");
    ASSERT_EQ(msgs.boxes().size(), 1u);
    // Each line holds the account, its name, and the debit and credit percentages. Both sides
    // reach 100, which saving demands.
    plan->GridManagerDetails->cargar({{"9411101", "", 100, 0}, {"7911101", "", 0, 100}});
    plan->cmdStandard_Click(0);
    EXPECT_EQ(ui().VSIndexTab->currentIndex(), 0);
    EXPECT_EQ(plan->CurrentOption, 3);
    // Five accounts were written, the new one and its four parents, but the table is reported as
    // modified once.
    EXPECT_EQ(marcas, 1);
    // Parents created on the way take the name of the account that needed them.
    for (const char* c : {"63", "631", "6311", "63111"}) EXPECT_EQ(campo(c, "Nombre"), Value("Transporte")) << c;
    EXPECT_EQ(campo("6311101", "Tipo").toInt(), 6);
    EXPECT_EQ(campo("6311101", "Costo").toInt(), 0);   // lines to a 9 and a 7 account
    EXPECT_EQ(LeerDestinos(plan->contexto(), "6311101").size(), 2u);
    // The parents must be in the list as well as in the database; a row of -1 would mean that the
    // list was not refreshed.
    EXPECT_GE(plan->filaDe("63111"), 0);
}

// Mouse and key events go directly to the box and are handled before sendEvent returns, so the
// text can be read at once.
TEST_F(Ventana, TheCodeBoxTakesDigitsWhereverItIsClicked) {
    abrir();
    plan->cmdEditButtons_Click(0);
    QLineEdit* caja = ui().txtCuenta;
    ASSERT_TRUE(caja->isEnabled());
    // A click far right in the empty box, then the code typed (a letter in lower case among them).
    caja->setFocus();
    // Four pixels from the right edge, well past any text. The cursor must still end up where the
    // first digit belongs.
    const QPoint punto(caja->width() - 4, caja->height() / 2);
    QMouseEvent clic(QEvent::MouseButtonPress, punto, caja->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(caja, &clic);
    // Eight characters for a code of seven: the final 9 has no place and must be dropped.
    for (const QString& t : {QString("6"), QString("3"), QString("1"), QString("1"), QString("1"), QString("0"),
                             QString("1"), QString("9")}) {
        // The key code is 0 and only the text is set, so the box has to work from the text of the
        // event.
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(caja, &k);
    }
    EXPECT_EQ(caja->text(), "6311101");   // no blank before it; nothing past the account's length
    caja->clear();
    // The lower-case letter is stored as a capital and the dash after it is refused, which leaves
    // just "A".
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(caja, &a);
    QKeyEvent guion(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QApplication::sendEvent(caja, &guion);
    EXPECT_EQ(caja->text(), "A");
}

// Typing in the chart's list finds the account as the list shows its code ("62", then "62.1");
// a "." or a "-" typed is a character, never the Delete or the Insert key whose codes it shares:
// with Enter after it nothing is deleted and nothing added.
TEST_F(Ventana, TypingFindsTheCodeAndAPeriodOrADashNeitherDeletesNorAdds) {
    abrir();
    auto* g = ui().TDBGrid1;
    // Sends each character with its own code as the key code, as Qt does for printable keys. A
    // period thus arrives as 46 and a dash as 45, the numbers that Windows gives to Delete and
    // Insert.
    const auto teclear = [g](const QString& texto) {
        for (const QChar c : texto) {
            QKeyEvent k(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(g, &k);
        }
    };
    // Keys without text. Pending events are processed afterwards, so that an action the key has
    // put off is finished before the expectations look at the window.
    const auto tecla = [g](Qt::Key k) {
        QKeyEvent evento(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(g, &evento);
        QApplication::processEvents();
    };
    const int filas = g->model()->rowCount();
    msgs.answer(ui::Answer::Yes);   // were a deletion asked, it would be taken
    teclear("62");
    EXPECT_EQ(g->Bookmark(), plan->filaDe("62"));
    // Continues the search begun with "62": the text is now "62.1", the way the list writes
    // account 621.
    teclear(".1");
    EXPECT_EQ(g->Bookmark(), plan->filaDe("621"));
    for (const char* t : {".", "-"}) {
        SCOPED_TRACE(t);
        msgs.clear();
        teclear(QString::fromLatin1(t));
        tecla(Qt::Key_Return);
        EXPECT_EQ(ui().VSIndexTab->currentIndex(), 0);
        EXPECT_EQ(plan->CurrentOption, 3);
        // The streamed part is evaluated only when the expectation fails, that is when there is a
        // text, so front() is not called on an empty list.
        EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
        EXPECT_EQ(g->model()->rowCount(), filas);
        EXPECT_EQ(campo("621", "Nombre"), Value("Cuenta 621"));
        tecla(Qt::Key_Escape);
    }
    // The Delete key is the delete command.
    tecla(Qt::Key_Delete);
    // The same row and the same grid as before: it is the real key, not the character sharing its
    // code, that starts the deletion.
    EXPECT_EQ(plan->CurrentOption, 2);
}

TEST_F(Ventana, RefusedSavesKeepTheEditAndShowingARecordShowsNoMessage) {
    abrir();
    // Tab 3 opens the account for editing. Its code box is locked, since the code identifies the
    // record being changed.
    irA("6211101", 3);
    ASSERT_EQ(plan->CurrentOption, 1);
    EXPECT_EQ(ui().txtCuenta->text(), "6211101");
    EXPECT_FALSE(ui().txtCuenta->isEnabled());
    // The debit side adds up to only 60, while the credit side reaches 100. One wrong side is
    // enough to refuse the save.
    plan->GridManagerDetails->cargar({{"9411101", "", 60, 0}, {"7911101", "", 0, 100}});
    plan->cmdStandard_Click(0);
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts()[0], "Ingrese proporciones que sumadas den 100% tanto al Debe como al Haber.");
    // After the refusal the edit is still open on its page and no line has been stored.
    EXPECT_EQ(ui().VSIndexTab->currentIndex(), 3);
    EXPECT_TRUE(LeerDestinos(plan->contexto(), "6211101").empty());

    // Cancel ends the edit; a cancelled new account leaves no duplicate-code rule behind.
    plan->cmdStandard_Click(1);
    EXPECT_EQ(plan->CurrentOption, 3);
    plan->cmdEditButtons_Click(0);
    plan->cmdStandard_Click(1);
    msgs.clear();
    // Tab 1 shows the record without editing it: the fields are filled but disabled, and loading
    // them must not set off any validation message.
    irA("6211101", 1);
    EXPECT_EQ(ui().txtNombre->text(), "Cuenta 6211101");
    EXPECT_FALSE(ui().txtNombre->isEnabled());
    EXPECT_FALSE(ui().cmdStandard_0->isVisible());
    EXPECT_TRUE(msgs.boxes().empty()) << ::testing::PrintToString(msgs.texts());
    // A summary account with sub-accounts cannot become an analysis account.
    irA("621", 3);
    // 621 has accounts below it, so its name can be changed but the analysis option cannot be
    // chosen.
    EXPECT_TRUE(ui().txtNombre->isEnabled());
    EXPECT_FALSE(ui().opAnalisis_1->isEnabled());
    plan->cmdStandard_Click(1);
    EXPECT_EQ(ui().Picture1->title(), "Cuentas de Transferencia");
}

TEST_F(Ventana, DeletionIsRefusedForAccountsWithMovements) {
    abrir();
    // Tab 4 is the deletion page, and 1011101 is the account with a balance row.
    irA("1011101", 4);
    plan->cmdStandard_Click(0);
    ASSERT_EQ(msgs.texts().size(), 1u);
    // Only the beginning of the message is compared; what follows the line break is left open.
    EXPECT_EQ(msgs.texts()[0].rfind("No se pueden borrar Cuentas que tienen transacciones.\n", 0), 0u);
    EXPECT_TRUE(campo("1011101", "Nombre").isText());

    // A selection asks once, deletes the accounts without movements and reports the others.
    msgs.clear();
    // One account with movements and one without, to show that a refusal does not stop the rest of
    // the selection.
    plan->seleccionar({"1011101", "6211102"});
    msgs.answer(ui::Answer::Yes);
    plan->cmdEditButtons_Click(2);
    // One question for the whole selection and one report at the end. The account is gone from the
    // table and from the list, where a code not found gives row -1.
    ASSERT_EQ(msgs.texts().size(), 2u);
    EXPECT_EQ(msgs.texts()[0], "Confirma eliminación de información");
    EXPECT_EQ(plan->CurrentOption, 3);
    EXPECT_TRUE(campo("6211102", "Nombre").isMissing());
    EXPECT_TRUE(campo("1011101", "Nombre").isText());
    EXPECT_EQ(plan->filaDe("6211102"), -1);
}

TEST_F(Ventana, DestinationGridChecksEachCell) {
    abrir();
    irA("6211101", 3);
    auto* g = plan->GridManagerDetails;
    g->AgregarLinea();
    auto* grid = ui().TDBGrid2;
    // A new line may have no item in the cell yet. Either branch changes the cell's content, and
    // it is that change that starts the check.
    grid->item(0, 0) ? grid->item(0, 0)->setText("94") : grid->setItem(0, 0, new QTableWidgetItem("94"));
    // A summary account stands for its first analysis sub-account.
    EXPECT_EQ(grid->item(0, 0)->text(), "9411101");
    EXPECT_EQ(grid->item(0, 1)->text(), "Cuenta 9411101");
    // A share above 100 is refused and the cell goes back to 0.00. Events are processed before
    // reading it, so that a correction put off until then has taken place.
    grid->item(0, 2)->setText("150");
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->item(0, 2)->text(), "0.00");
    // This is the account being edited, so the line would point back to its own origin.
    grid->item(0, 0)->setText("6211101");
    QCoreApplication::processEvents();
    EXPECT_EQ(msgs.texts(), (std::vector<std::string>{
                                "Ingrese proporciones que sumadas den 100% tanto al Debe como al Haber.",
                                "No se puede ligar la cuenta a si misma. Esto crearía un lazo redundante."}));
    // An account that is not in the chart: the user may have it created with the line.
    msgs.answer(ui::Answer::Yes);
    grid->item(0, 0)->setText("9511101");
    QCoreApplication::processEvents();
    // The flag records that the missing account is to be created along with the line. Having no
    // name of its own, it shows the name of the account being edited.
    EXPECT_TRUE(plan->boInsertDestinos);
    EXPECT_EQ(grid->item(0, 1)->text(), "Cuenta 6211101");
}

TEST_F(Ventana, BulkEditAndGroupGenerationActOnTheSelection) {
    abrir();
    // Two analysis accounts with a summary account between them. Both operations must change the
    // first two and leave 621 as it was.
    plan->seleccionar({"6211101", "621", "6211102"});
    {
        // The dialog lives in its own block, so it is destroyed before the second dialog is built
        // over the same window.
        ModificaPlan d(*plan);
        EXPECT_EQ(d.windowTitle(), "Modificación de Parametros Grupal");
        d.Check1(1)->setChecked(true);   // current account ticks auxiliary too
        EXPECT_TRUE(d.Check1(0)->isChecked());
        EXPECT_TRUE(d.chkUData(0)->isChecked());
        EXPECT_TRUE(d.chkUData(1)->isChecked());
        d.Check1(6)->setChecked(true);
        // Box 2 is ticked only to show that ticking box 3 afterwards clears it: of the two, the
        // last one chosen stays.
        d.Check1(2)->setChecked(true);
        d.Check1(3)->setChecked(true);   // exclusive with "Al Saldo"
        EXPECT_FALSE(d.Check1(2)->isChecked());
        EXPECT_FALSE(d.chkUData(6)->isChecked());
        d.cmdStandard_Click(0);
    }
    for (const char* c : {"6211101", "6211102"}) {
        EXPECT_EQ(campo(c, "Costo").toInt(), 1) << c;
        EXPECT_EQ(campo(c, "CtaCte").toInt(), 1) << c;
        EXPECT_EQ(campo(c, "DiferenciaMovimiento").toInt(), 1) << c;
        // The row in the list is updated too, and shows the setting as a word while the table
        // holds a number.
        EXPECT_EQ(plan->celda(plan->filaDe(c), 9), "TRANSACCIONES");
    }
    EXPECT_EQ(campo("621", "CtaCte").toInt(), 0);

    GeneracionAmarres g(*plan);
    // The credit side stops at 60, so the generation is refused as a whole and the selected
    // accounts get no lines.
    g.manager()->cargar({{"9411101", "", 100, 0}, {"7911101", "", 0, 60}});
    g.cmdStandard_Click(0);
    EXPECT_EQ(msgs.texts().back(), "Ingrese proporciones que sumadas den 100% tanto al Debe como al Haber.");
    EXPECT_TRUE(LeerDestinos(plan->contexto(), "6211102").empty());
    g.manager()->cargar({{"9411101", "", 100, 0}, {"7911101", "", 0, 100}});
    g.cmdStandard_Click(0);
    for (const char* c : {"6211101", "6211102"}) {
        EXPECT_EQ(LeerDestinos(plan->contexto(), c).size(), 2u) << c;
        // The bulk edit had left Costo at 1. Lines to a 9 and a 7 account turn it to 0, both in
        // the table and in column 6 of the list.
        EXPECT_EQ(campo(c, "Costo").toInt(), 0) << c;
        EXPECT_EQ(plan->celda(plan->filaDe(c), 6), "0");
    }
    EXPECT_TRUE(LeerDestinos(plan->contexto(), "621").empty());
}

} // namespace

// The tests from here on stand outside the unnamed namespace. The fixture and the using directives
// declared in it still apply, because an unnamed namespace is implicitly used by the scope around
// it.
TEST_F(Ventana, BudgetPickersOfferTheLastLevelAndWriteCodeAndName) {
    // One code of two digits and one of three. Only the longer one belongs to the last level,
    // hence the condition "Longitud = 3" that the picker must receive.
    s.BaseEmpresa.executeScript("CREATE TABLE IF NOT EXISTS El2024 (Presupuesto TEXT, Nombre TEXT, Longitud INTEGER);"
                                "INSERT INTO El2024 VALUES ('01', 'Ventas', 2), ('011', 'Ventas locales', 3);");
    abrir();
    irA("6211101", 3);
    std::vector<app::ParametrosBusqueda> pedidos;
    std::string respuesta = "011";
    // Replaces the search dialog by a function that records the request and answers at once. It
    // refers to local variables, so the hook is emptied again at the end of the test.
    app::AbridorBusqueda() = [&](const app::ParametrosBusqueda& p, QWidget*) {
        pedidos.push_back(p);
        return app::ResultadoBusqueda{respuesta, ""};
    };
    plan->BuscarPresupuestoIngreso(ui().flex, 9);
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caption, "Buscar en archivo de Presupuesto - Ingresos");
    EXPECT_EQ(pedidos[0].sWhere, "Longitud = 3");
    EXPECT_EQ(pedidos[0].sLayout, "Presupuesto");
    // The reply carries only the code; the name is found in the budget table. The same text goes
    // into the twin grid, at the row that FilaCategoria gives for row 9 and one column further
    // right.
    EXPECT_EQ(ui().flex->item(9, 1)->text(), "011 - Ventas locales");
    EXPECT_EQ(ui().Flex1->item(FilaCategoria(9), 2)->text(), "011 - Ventas locales");
    // Leaving the picker without a choice clears the link, in the twin grid too.
    respuesta.clear();
    plan->BuscarPresupuestoIngreso(ui().Flex1, FilaCategoria(9));
    EXPECT_EQ(ui().flex->item(9, 1)->text(), "(Ninguno)");
    app::AbridorBusqueda() = nullptr;
}

TEST_F(Ventana, PrintListsTheChartByAccountThroughItsDefinition) {
    namespace fs = std::filesystem;
    s.CodigoEmpresa = "C01";
    s.NombreEmpresa = "EMPRESA";
    shell::fijarUnidadPrograma(s, e.dir / "raiz");
    fs::create_directories(s.CarpetaInstalacion / "Report Files");
    fs::copy_file(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files" / "FilePlan.rpt",
                  s.CarpetaInstalacion / "Report Files" / "FilePlan.rpt");
    fs::create_directories(s.UnidadPrograma / "Temp");
    s.BaseTrabajo = db::Database::create(s.UnidadPrograma / "Temp" / "DmmC0124.db");
    // The plugin registry is shared by the tests of the process, so the report is registered only
    // if an earlier one has not done it.
    if (!common::RegistroPlugins::Instancia().Registrado("RFormato52"))
        plugins::registrarRFormato52(common::RegistroPlugins::Instancia());
    std::shared_ptr<const report::Documento> doc;
    // Takes the place of running the dialog, which would wait for a user. The shared pointer keeps
    // the document alive after the dialog is gone. A failed assertion in here leaves only this
    // function, and the check on doc later stops the test itself.
    app::MostrarDialogoModal() = [&](QDialog& d) {
        auto* v = d.findChild<report::VisorReporte*>();
        ASSERT_TRUE(v);
        doc = v->ReportSource();
        // Saves a picture of the dialog when the environment variable names a file; otherwise
        // nothing is written.
        if (const char* captura = std::getenv("VORLAN_CAPTURA")) d.grab().save(captura);
    };
    abrir();
    plan->cmdImprimir();
    // The normal way of showing dialogs is put back before the first assertion that could end the
    // test.
    app::MostrarDialogoModal() = [](QDialog& d) { d.exec(); };
    EXPECT_TRUE(msgs.texts().empty());
    ASSERT_TRUE(doc);
    std::vector<std::string> cuentas;
    // Keeps the rows whose first cell begins with 10 or 94, which leaves out titles and the other
    // branches. Sorted as text, a summary account comes before its sub-accounts: 10, 101, 1011.
    for (const auto& f : doc->filas)
        if (!f.empty() && (f[0].texto.rfind("10", 0) == 0 || f[0].texto.rfind("94", 0) == 0)) cuentas.push_back(f[0].texto);
    ASSERT_FALSE(cuentas.empty());
    EXPECT_TRUE(std::is_sorted(cuentas.begin(), cuentas.end()));
    // An analysis account says so in its column.
    bool analisis = false;
    // The size is checked before the third cell is read. If the account were not printed at all,
    // the variable would stay false and the test would fail.
    for (const auto& f : doc->filas)
        if (f.size() > 2 && f[0].texto.rfind("1011101", 0) == 0) analisis = f[2].texto == "Sí";
    EXPECT_TRUE(analisis);
}

// Modificar, then "&Cancelar" or Escape on the tab control: the list comes back without the
// record page's buttons, with the focus in the list.
TEST_F(Ventana, BackOnTheListTheRecordButtonsGo) {
    abrir();
    // A widget counts as visible only when its window is shown, so the checks on the buttons need
    // the window on screen.
    plan->show();
    QApplication::setActiveWindow(plan.get());
    QApplication::processEvents();
    EXPECT_FALSE(ui().cmdStandard_0->isVisible());
    for (const char* como : {"Cancelar", "Escape"}) {
        SCOPED_TRACE(como);
        irA("6211101", 3);
        QApplication::processEvents();
        ASSERT_TRUE(ui().cmdStandard_1->isVisible());
        if (std::string(como) == "Cancelar") ui().cmdStandard_1->click();
        else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // Escape goes to the tab bar itself, where the focus may be after a page change, and
            // not to the window.
            QApplication::sendEvent(ui().VSIndexTab->tabBar(), &escape);
        }
        QApplication::processEvents();
        ASSERT_EQ(ui().VSIndexTab->currentIndex(), 0);
        EXPECT_FALSE(ui().cmdStandard_0->isVisible());
        EXPECT_FALSE(ui().cmdStandard_1->isVisible());
        EXPECT_TRUE(ui().cmdEditButtons_1->isVisible());
        // A platform without window activation may have no focus widget at all. The focus is
        // compared only when there is one.
        if (QApplication::focusWidget()) {
            EXPECT_EQ(QApplication::focusWidget(), ui().TDBGrid1);
        }
    }
}

// The chart's search dialog: each access letter names one button or box, so that Alt+S is
// "&Salir" and the choice of the row found has a letter of its own.
TEST_F(Ventana, CadaLetraDeLaBusquedaEsDeUnSoloControl) {
    common::BotonBuscar d(s.BaseEmpresa);
    d.show();
    std::map<std::string, std::vector<std::string>> letras;
    for (QWidget* c : d.findChildren<QWidget*>()) {
        // Asks whether the control would be seen with the dialog open, so controls hidden on
        // purpose do not take up a letter. A label counts only if it has a buddy, because without
        // one its letter leads nowhere.
        if (!c->isVisibleTo(&d)) continue;
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) texto = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) texto = l->text();
        // Gives Alt+S for "&Salir" and an empty sequence for a text without a marked letter, which
        // includes the empty text of other kinds of widget.
        const QKeySequence letra = QKeySequence::mnemonic(texto);
        if (!letra.isEmpty()) letras[letra.toString().toStdString()].push_back(texto.toStdString());
    }
    // If no control had the letter, the map would create an empty entry here and the comparison
    // would fail as it should.
    EXPECT_EQ(letras["Alt+S"], std::vector<std::string>{"&Salir"});
    for (const auto& [letra, textos] : letras) EXPECT_EQ(textos.size(), 1u) << letra << ": " << ::testing::PrintToString(textos);
}
