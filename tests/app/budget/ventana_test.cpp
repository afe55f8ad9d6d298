// The budget element windows offscreen, on a company with the levels 2112: the record page's
// checks, the amounts and their total, and the saves with the group totals.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <filesystem>

#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "budget/ElementosPresupuesto.h"
#include "grilla/BotonBuscar.h"
#include "mainwindow/Principal.h"
#include "principal_prueba.h"
#include "report/visor.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "budget/RegistroPresupuesto.h"
#include "common/Mensajes.h"
#include "compania.h"
#include "db/text.h"
#include "qapp.h"
#include "ui/messages.h"

namespace vorlan::test::budget {
namespace {

using vorlan::budget::Egreso;
using vorlan::budget::Ingreso;

// Joins the test company with the services the windows take. The windows hold on to sv, and sv
// points to the session inside c, so both live in the fixture and outlast a window created in a
// test body. Messages go to guion, where a test reads their texts or queues an answer.
struct VentanaPresupuesto : ::testing::Test {
    void SetUp() override {
        qapp();
        c.s.NombreEmpresa = "Comercial Andina SAC";
        // Comes first because the folders created below are paths under the session's installation
        // and program folders.
        shell::fijarUnidadPrograma(c.s, c.dir.path() / "raiz");
        for (const char* carpeta : {"Layout Files", "Report Files"}) {
            std::filesystem::create_directories(c.s.CarpetaInstalacion / carpeta);
            // The first letter of the folder name picks the matching source folder; each folder
            // receives only those of the four files that its source has.
            const auto fuente = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" /
                                (carpeta[0] == 'L' ? "layouts" : "reports/Report Files");
            for (const char* f : {"Ingreso.grx", "Gastos.grx", "FileIngreso.rpt", "FilePresupuesto.rpt"})
                if (std::filesystem::exists(fuente / f))
                    std::filesystem::copy_file(fuente / f, c.s.CarpetaInstalacion / carpeta / f);
        }
        std::filesystem::create_directories(c.s.UnidadPrograma / "Temp");
        c.s.BaseTrabajo = db::Database::create(c.s.UnidadPrograma / "Temp" / ("Dmm" + c.s.CodigoEmpresa + "24.db"));
        for (int acceso : {12, 13})
            for (int k : {1, 2, 3}) c.s.DerechosUsuario[static_cast<std::size_t>(acceso)][static_cast<std::size_t>(k)] = 1;
        sv.sesion = &c.s;
        // Records the table number of each notification, so a test can tell whether a save
        // announced a change.
        sv.marcarTablaModificada = [this](int t) { marcadas.push_back(t); };
    }
    // Adds an element through the record page: the code, the name, then the amounts when given.
    static void nuevo(vorlan::budget::ElementosPresupuesto& f, const QString& codigo, const QString& cambio = {},
                      const QString& enero = {}, bool nacional = true) {
        // Follows the order of a user's input: open a new record, enter the code and validate it,
        // which opens or closes the amount fields, then fill in the rest and save. An empty rate
        // or amount leaves its field as the window set it. Nothing is checked here, so a refused
        // save shows only in guion and in the current tab.
        f.cmdEditButtons_Click(0);
        f.ui.txtCodigo->setText(codigo);
        f.ValidateField(f.ui.txtCodigo);
        f.ui.txtNombre->setText(QStringLiteral("Elemento ") + codigo);
        if (!cambio.isEmpty()) f.ui.txtCambio->setText(cambio);
        if (!enero.isEmpty()) f.ui.txtEnero->setText(enero);
        (nacional ? f.ui.opMoneda_0 : f.ui.opMoneda_1)->setChecked(true);
        f.cmdStandard_Click(0);
    }
    // Works by selecting row after row, so the row found stays selected. When the code is missing
    // it returns -1 and the last row is left selected.
    int fila(vorlan::budget::ElementosPresupuesto& f, const std::string& codigo) {
        for (int i = 0; i < f.filas(); ++i) {
            f.seleccionarFila(i);
            if (db::text::trim(f.GridManager->DataArray->Value(i, 0).toText()) == codigo) return i;
        }
        return -1;
    }
    // Reads the database and not the window, so it sees only what was really saved. The short code
    // is padded to the stored form first.
    Currency enero(const std::string& codigo, int t = tabla::El) {
        return c.celda(t, vorlan::budget::CodigoAlmacenado(codigo, 6), "Enero_Debe");
    }

    Compania c;
    masters::ServiciosMaestros sv;
    ui::ScriptedMessages guion;
    std::vector<int> marcadas;
};

TEST_F(VentanaPresupuesto, AddsGroupsAndDetailsAndRollsUp) {
    Ingreso f(sv);
    EXPECT_EQ(f.windowTitle(), "Clasificador de Presupuestos - Ingreso");
    for (const char* g : {"01", "010", "0102"}) {
        nuevo(f, g);
        EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
        // Back on the first tab means that the save went through; a refused one stays on the
        // record's tab, index 2.
        EXPECT_EQ(f.VSIndexTab->currentIndex(), 0) << g;
    }
    // A group code keeps the amounts, the currency and the rate closed; a detail code opens them.
    f.cmdEditButtons_Click(0);
    f.ui.txtCodigo->setText("0103");
    f.ValidateField(f.ui.txtCodigo);
    EXPECT_FALSE(f.ui.txtEnero->isEnabled());
    EXPECT_FALSE(f.ui.txtCambio->isEnabled());
    // The code is retyped in the same open record, so the validation must also reopen fields that
    // it closed for the group code.
    f.ui.txtCodigo->setText("010203");
    EXPECT_EQ(f.Codigo(), "010203");
    f.ValidateField(f.ui.txtCodigo);
    EXPECT_TRUE(f.ui.txtEnero->isEnabled());
    EXPECT_TRUE(f.ui.opMoneda_1->isEnabled());
    // Button 1 abandons the record. The four rows counted at the end show that neither 0103 nor
    // this first 010203 was stored.
    f.cmdStandard_Click(1);
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 0);

    nuevo(f, "010203", "3.5", "350.00");
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    for (const char* g : {"010203", "01", "010", "0102"}) EXPECT_EQ(enero(g), cur("350")) << g;
    // The foreign side rolls up as well: 350 / 3.5 = 100.
    EXPECT_EQ(c.celda(tabla::El, "0102  ", "EEnero_Debe"), cur("100"));
    EXPECT_EQ(f.filas(), 4);
    // One notification for each of the four saves and none for the abandoned record.
    EXPECT_EQ(marcadas, (std::vector<int>{11, 11, 11, 11}));
}

TEST_F(VentanaPresupuesto, RefusedFieldsKeepTheTabAndWriteNothing) {
    Ingreso f(sv);
    // Stored beforehand so that the first case below runs into an existing code.
    nuevo(f, "01");
    guion.clear();
    struct Caso {
        const char* codigo;
        const char* nombre;
        const char* cambio;
        const char* enero;
        std::string mensaje;
    } casos[] = {
        {"01", "Otro", "", "", app::TextoMensajeEstandar(9)},           // the code exists
        {"", "Sin código", "", "", app::TextoMensajeEstandar(1)},
        {"02", "  ", "", "", app::TextoMensajeEstandar(1)},             // no name
        {"020101", "Sin tasa", "0", "10", app::TextoMensajeEstandar(1)},
        {"020101", "Tasa en cero", "0.000", "10", app::TextoMensajeEstandar(1)},
        {"020101", "Tasa escrita mal", "3,5x", "10", "Tipo de Cambio"},
        {"020101", "Importe escrito mal", "3.5", "12a", "Enero"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        const std::string antes = c.volcado(tabla::El);
        f.cmdEditButtons_Click(0);
        f.ui.txtCodigo->setText(k.codigo);
        f.ValidateField(f.ui.txtCodigo);
        f.ui.txtNombre->setText(k.nombre);
        f.ui.txtCambio->setText(k.cambio);
        f.ui.txtEnero->setText(k.enero);
        // Drops whatever filling in the fields may have raised, so that the single message counted
        // next belongs to the save.
        guion.clear();
        f.cmdStandard_Click(0);
        ASSERT_EQ(guion.texts().size(), 1u);
        // The message is searched for a fragment: a standard text for missing or repeated data, or
        // the name of the field that could not be read as a number.
        EXPECT_NE(guion.texts()[0].find(k.mensaje), std::string::npos) << guion.texts()[0];
        EXPECT_EQ(f.VSIndexTab->currentIndex(), 2);
        // The window must still be in the mode of adding, so that a corrected record can be saved
        // again without starting over.
        EXPECT_EQ(f.CurrentOption, 0);
        EXPECT_EQ(f.ui.txtNombre->text().toStdString(), k.nombre);   // what the user typed stays
        EXPECT_EQ(c.volcado(tabla::El), antes);
        // Abandons the refused record, so that the next case opens a new one and inherits nothing.
        f.cmdStandard_Click(1);
    }
    // A group element takes any rate.
    guion.clear();
    // The same zero rate was refused for the detail code 020101 above.
    nuevo(f, "02", "0");
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
}

TEST_F(VentanaPresupuesto, TotalOfTheThirteenAmounts) {
    Egreso f(sv);
    EXPECT_EQ(f.windowTitle(), "Clasificador de Presupuestos - Egresos");
    f.cmdEditButtons_Click(0);
    f.ui.txtAnterior->setText("500.00");
    // Starts at 1 because index 0 is the opening amount just set. The thousands separators are
    // accepted on input, while the total is shown without them.
    for (std::size_t i = 1; i < f.importes.size(); ++i) f.importes[i]->setText("1,000.00");
    EXPECT_EQ(f.ui.txtTotal->text(), "12500.00");
    f.ui.txtMarzo->setText("-0.01");
    // Follows the text of the fields with no save in between: 12500 less the 1000 of March, less
    // 0.01.
    EXPECT_EQ(f.ui.txtTotal->text(), "11499.99");
}

TEST_F(VentanaPresupuesto, ModifyChangesTheSelectedElementAndDeleteTakesItOut) {
    Ingreso f(sv);
    for (const char* g : {"01", "010", "0102"}) nuevo(f, g);
    nuevo(f, "010203", "3.5", "350.00");
    nuevo(f, "010204", "3.5", "35.00");
    // Starting point for the figures below: 350 + 35.
    ASSERT_EQ(enero("01"), cur("385"));
    // Modify: the code of the selected element is closed; the new amount replaces the old one.
    f.seleccionarFila(fila(f, "010203"));
    f.cmdEditButtons_Click(1);
    EXPECT_FALSE(f.ui.txtCodigo->isEnabled());
    EXPECT_EQ(f.ui.txtEnero->text(), "350.00");
    // The rate typed as 3.5 comes back with three decimals.
    EXPECT_EQ(f.ui.txtCambio->text(), "3.500");
    f.ui.txtEnero->setText("700.00");
    f.cmdStandard_Click(0);
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(enero("010203"), cur("700"));
    EXPECT_EQ(enero("010204"), cur("35"));
    // 700 + 35: the old 350 has left the total and the sibling's share is intact.
    EXPECT_EQ(enero("0102"), cur("735"));
    // A group element shows its totals, closed, and keeps them.
    f.seleccionarFila(fila(f, "010"));
    f.cmdEditButtons_Click(1);
    EXPECT_FALSE(f.ui.txtEnero->isEnabled());
    EXPECT_EQ(f.ui.txtEnero->text(), "735.00");
    f.ui.txtNombre->setText("Ventas");
    f.cmdStandard_Click(0);
    // Saving the group with the new name must not write the displayed total back as an amount of
    // its own or roll it up again.
    EXPECT_EQ(enero("010"), cur("735"));
    // Delete one detail element: its amounts leave the ancestors.
    f.seleccionarFila(fila(f, "010203"));
    f.cmdEditButtons_Click(2);
    // Button 2 only opens the record for deletion; this second click carries it out.
    f.cmdStandard_Click(0);
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    // 735 less the 700 of the deleted element leaves what 010204 holds.
    for (const char* g : {"01", "010", "0102"}) EXPECT_EQ(enero(g), cur("35")) << g;
    EXPECT_EQ(f.filas(), 4);
    // The select-all delete empties the table and the list.
    f.definicion().ModoSeleccion = -1;
    // The question comes up inside the click that follows, so the answer has to be queued first.
    // This way of deleting needs no confirmation on the record page.
    guion.answer(ui::Answer::Yes);
    f.cmdEditButtons_Click(2);
    EXPECT_EQ(c.volcado(tabla::El), "");
    EXPECT_EQ(f.filas(), 0);
}

TEST_F(VentanaPresupuesto, AFailedSaveIsShownAndKeepsTheTab) {
    Egreso f(sv);
    // Group 0101 is left out, so only 01 and 010 are there to take the roll-up, and the trigger
    // makes the second refuse it.
    for (const char* g : {"01", "010"}) nuevo(f, g);
    c.db().executeScript("CREATE TRIGGER falla BEFORE UPDATE ON " + db::quoteName(c.nombre(tabla::Pr)) +
                         " WHEN trim(OLD.Presupuesto) = '010' BEGIN SELECT RAISE(ABORT, 'bloqueado'); END;");
    const std::string antes = c.volcado(tabla::Pr);
    // Adding the two groups has already sent notifications; from here on one could come only from
    // the failing save.
    marcadas.clear();
    nuevo(f, "010101", "4", "40.00", false);
    ASSERT_EQ(guion.texts().size(), 1u);
    // The database's own error text has to reach the user.
    EXPECT_NE(guion.texts()[0].find("bloqueado"), std::string::npos) << guion.texts()[0];
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 2);
    // The typed amount is still there, so the user can try again without entering it anew.
    EXPECT_EQ(f.ui.txtEnero->text(), "40.00");
    EXPECT_EQ(c.volcado(tabla::Pr), antes);
    EXPECT_TRUE(marcadas.empty());
}

TEST_F(VentanaPresupuesto, AnElementWithoutCurrencyShowsItsForeignAmounts) {
    // Written straight into the table, because saving from the record page always goes with one of
    // the two currencies chosen and could not leave the column NULL.
    c.db().execute("INSERT INTO " + db::quoteName(c.nombre(tabla::El)) +
                       " (Presupuesto, Nombre, Longitud, Moneda, Cambio, Enero_Debe, EEnero_Debe) VALUES ('010203', 'X', 6, NULL, 3.5, ?1, ?2)",
                   {Value(cur("350")), Value(cur("100"))});
    Ingreso f(sv);
    f.seleccionarFila(0);
    f.cmdEditButtons_Click(1);
    // A NULL currency counts as foreign, so the field shows the 100 of the foreign column and not
    // the 350 of the national one.
    EXPECT_TRUE(f.ui.opMoneda_1->isChecked());
    EXPECT_EQ(f.ui.txtEnero->text(), "100.00");
}

// The commands of the main window open one window of each kind; its print command prints the
// list through the kind's report, in the list's order.
TEST_F(VentanaPresupuesto, MainWindowCommandsAndPrint) {
    shell::Entorno entorno;
    auto principal = std::make_unique<app::Principal>();
    vorlan::budget::RegistrarComandosPresupuesto();
    // The registration has just appended its entry to the end of the shared list. It is run by
    // hand on this main window and then taken out again, so that later tests find the list as it
    // was.
    shell::registrosComandos().back()(*principal, c.s, entorno);
    shell::registrosComandos().pop_back();
    ASSERT_TRUE(principal->ActiveBar31_ToolClick("Ingreso"));
    auto* f = dynamic_cast<Ingreso*>(principal->ventanaAbierta("Ingreso"));
    ASSERT_NE(f, nullptr);
    principal->ActiveBar31_ToolClick("Ingreso");
    // The same pointer shows that the second click went to the open window instead of creating
    // another.
    EXPECT_EQ(principal->ventanaAbierta("Ingreso"), f);
    ASSERT_TRUE(principal->ActiveBar31_ToolClick("Egreso"));
    EXPECT_NE(dynamic_cast<Egreso*>(principal->ventanaAbierta("Egreso")), nullptr);

    // Added in reverse, so that the printed order 01, 02 can only come from the list and not from
    // the order of entry.
    nuevo(*f, "02");
    nuevo(*f, "01");
    // The registry is shared by the whole process and another test may have registered the plugin
    // already.
    if (!common::RegistroPlugins::Instancia().Registrado("RFormato52"))
        plugins::registrarRFormato52(common::RegistroPlugins::Instancia());
    std::shared_ptr<const report::Documento> doc;
    std::string titulo;
    // Replaces the function that shows modal dialogs, since a real one would wait for a user. The
    // document is held by a shared pointer and so stays readable after the dialog is gone. The
    // assertion inside ends only this function, which is why doc is checked again after printing.
    app::MostrarDialogoModal() = [&](QDialog& d) {
        titulo = d.windowTitle().toStdString();
        auto* v = d.findChild<report::VisorReporte*>();
        ASSERT_TRUE(v);
        doc = v->ReportSource();
    };
    f->cmdImprimir();
    // Puts normal display back before the test ends: the replacement refers to local variables
    // that are about to disappear.
    app::MostrarDialogoModal() = [](QDialog& d) { d.exec(); };
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    ASSERT_TRUE(doc);
    EXPECT_EQ(titulo, "Clasificador de Presupuestos - Ingreso");
    // Collects only the cells that start with the names given by nuevo, which skips titles, codes
    // and amounts.
    std::vector<std::string> filas;
    for (const auto& l : doc->filas)
        for (const auto& celda : l)
            if (celda.texto.rfind("Elemento", 0) == 0) filas.push_back(celda.texto);
    EXPECT_EQ(filas, (std::vector<std::string>{"Elemento 01", "Elemento 02"}));
    CerrarPrincipal(principal);
}

} // namespace
} // namespace vorlan::test::budget
