// The voucher-types window and its dialogs offscreen, over a company database made from the
// shipped models, with the scripted message service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "common/Mensajes.h"
#include "disenos.h"
#include "empresa.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "report/reporte.h"
#include "session/Sesion.h"
#include "ui/messages.h"
#include "vouchertypes/Dialogos.h"
#include "vouchertypes/Impresion.h"
#include "vouchertypes/RegistroVouchers.h"
#include "vouchertypes/Vouchers.h"

using namespace vorlan;
using namespace vorlan::vouchertypes;
using vorlan::db::Value;

namespace {

// Gives each window test its own company, session and services. The helpers write straight into
// the tables through the session's connection, so the windows meet data they did not create
// themselves.
struct Ventanas : ::testing::Test {
    void SetUp() override {
        // Qt needs its application object before the first widget is built.
        qapp();
        e.crearDiario("06");
        s.ArchivosEmpresa = e.t.archivos;
        s.ArchivoTrMes = e.t.trMes;
        s.ArchivoMTrMes = e.t.mTrMes;
        s.AnoProceso = "2024";
        s.MesProceso = "06";
        s.UsuarioActual = "ANA";
        s.CodigoEmpresa = "20123456789";
        s.NivelesCuenta = shell::NivelesEmpresa::Desde("21112", "21", "21");
        // The session looks for layouts and reports below an installation folder, so one is set up
        // inside the temporary directory and filled from the source tree. Nothing the windows may
        // write there touches the shipped files.
        s.CarpetaInstalacion = e.dir / "instalacion";
        const std::filesystem::path fuentes(VORLAN_SOURCE_DIR);
        std::filesystem::create_directories(s.CarpetaInstalacion / "Layout Files");
        for (const auto& f : std::filesystem::directory_iterator(fuentes / "resources" / "layouts"))
            std::filesystem::copy_file(f.path(), s.CarpetaInstalacion / "Layout Files" / f.path().filename());
        std::filesystem::create_directories(s.CarpetaInstalacion / "Report Files");
        std::filesystem::copy_file(fuentes / "resources" / "reports" / "Report Files" / "FileVouchers.rpt",
                                   s.CarpetaInstalacion / "Report Files" / "FileVouchers.rpt");
        // The currencies that the combo and the list show by name; 000001 is the one a new type
        // starts with.
        e.base.execute("INSERT INTO " + e.t.archivos[shell::tabla::Gr] +
                       " (Prefijo, Codigo, Nombre) VALUES ('MN', '000001', 'Soles'), ('MN', '000002', 'Dólares')");
        // A second connection to the same file. What a test writes through e, such as a journal
        // line, is committed at once and can be read by the windows through this one.
        s.BaseEmpresa = db::Database::open(e.base.path());
        for (int c : {1, 2, 3}) s.DerechosUsuario[11][static_cast<size_t>(c)] = 1;
        sv.sesion = &s;
        // Records the table numbers the windows report as changed, for a test to compare.
        sv.marcarTablaModificada = [this](int t) { marcadas.push_back(t); };
    }
    // A query without rows gives a marker text, so the comparison fails with a readable message
    // instead of reading an empty result.
    std::string texto(const std::string& sql, std::initializer_list<Value> p = {}) {
        const auto v = s.BaseEmpresa.scalar(sql, p);
        return v ? v->toText() : "<sin fila>";
    }
    // Cuentas is fixed at 1, so a type looks as if it had lines until a test calls linea for it.
    void tipo(const std::string& codigo, const std::string& vinculo = "", const std::string& fila = "") {
        s.BaseEmpresa.execute("INSERT INTO Vo2024 (Codigo, Nombre, Abreviatura, Moneda, Cuentas, Vinculo, Fila) "
                              "VALUES (?,?,?,'000001',1,?,?)",
                              {Value(codigo), Value("Tipo " + codigo), Value("T" + codigo), Value(vinculo), Value(fila)});
    }
    // The account is written to Cuenta and Debe with side D, the form a saved debit line has.
    void linea(const std::string& codigo, const std::string& fila, const std::string& debe, const std::string& formula = "") {
        s.BaseEmpresa.execute("INSERT INTO MVo2024 (Codigo, Fila, Cuenta, Partida, Debe, Haber, Formula, Moneda) "
                              "VALUES (?,?,?,'D',?,'',?,'A')",
                              {Value(codigo), Value(fila), Value(debe), Value(debe), Value(formula)});
    }
    // Runs the events waiting in the queue. Tests call it where a window shows its message or
    // closes after the handler has returned.
    static void procesar() { QApplication::processEvents(); }
    // A look at a window: its picture goes to VORLAN_CAPTURAS when that folder is set.
    static void mirar(QWidget& w, const char* nombre) {
        if (const char* carpeta = std::getenv("VORLAN_CAPTURAS")) {
            w.show();
            procesar();
            w.grab().save(QString::fromUtf8(carpeta) + "/" + nombre + ".png");
        }
    }
    // Declared first and so destroyed last: the session's connection closes before the temporary
    // folder goes.
    test::EmpresaVouchers e;
    shell::Sesion s;
    // Holds a pointer to s, which has to live at least as long.
    masters::ServiciosMaestros sv;
    // Stands in for the message boxes: the texts shown are collected, and a question takes the
    // next answer queued with answer.
    ui::ScriptedMessages guion;
    std::vector<int> marcadas;
};

} // namespace

TEST_F(Ventanas, AddSaveAndReopenAType) {
    Vouchers v(sv);
    EXPECT_EQ(v.filas(), 0);
    // The buttons go by number: 0 adds, 1 opens the selected type, 2 deletes. The list is empty,
    // so the first code proposed is 001.
    v.cmdEditButtons_Click(0);
    EXPECT_EQ(v.ui.txtCodigo->text(), "001");
    EXPECT_EQ(common::clsCombo::CodigoCombo(v.ui.cmbMoneda), "000001");
    EXPECT_FALSE(v.ui.txtTipo->isEnabled());   // no lines yet: no link
    v.ui.txtNombre->setText("Compras");
    v.ui.txtAbreviatura->setText("CP");
    v.AgregarLinea();
    ASSERT_EQ(v.Lineas().size(), 1u);
    EXPECT_EQ(v.Lineas()[0].Fila, "A");
    // Grid columns used in these tests: 2 is the debit account, 3 the credit, 5 the formula and 8
    // the auxiliary requirement.
    EXPECT_TRUE(v.EditarCelda(0, 2, "101"));
    // A title account is refused: the cell keeps its value, the message comes afterwards.
    EXPECT_FALSE(v.EditarCelda(0, 2, "10"));
    EXPECT_EQ(v.Lineas()[0].Debe, "101");
    // The grid item and the line are checked separately, since a refused edit must leave both on
    // the old value.
    EXPECT_EQ(v.ui.TDBGrid2->item(0, 2)->text(), "101");
    // The message is posted, not shown inside EditarCelda, so it appears only once the events have
    // run.
    procesar();
    ASSERT_EQ(guion.texts().size(), 1u);
    EXPECT_EQ(guion.texts()[0], "Información no ha sido Encontrada");
    v.AgregarLinea();
    EXPECT_TRUE(v.EditarCelda(1, 3, "401"));
    EXPECT_TRUE(v.EditarCelda(1, 5, " a*2 "));
    EXPECT_EQ(v.Lineas()[1].Formula, "A*2");
    // The link field opens as soon as the template has lines.
    EXPECT_TRUE(v.ui.txtTipo->isEnabled());
    v.cmdStandard_Click(0);
    EXPECT_EQ(v.VSIndexTab->currentIndex(), 0);
    EXPECT_EQ(texto("SELECT Nombre || '|' || Cuentas || '|' || Usuario FROM Vo2024 WHERE Codigo = '001'"), "Compras|1|ANA");
    // The inner query fixes the order, because group_concat takes rows as they come. A1D101 reads
    // as line A, variable account, debit, 101; B0H401A*2 as line B, requirement 0, credit, 401,
    // with its formula.
    EXPECT_EQ(texto("SELECT group_concat(Fila || CodCuenta || Partida || Cuenta || Formula, ',') FROM "
                    "(SELECT * FROM MVo2024 ORDER BY Fila)"),
              "A1D101,B0H401A*2");
    // One save must report the change exactly once.
    EXPECT_EQ(marcadas, std::vector<int>{4});
    // Reopened: the lines come back from the table.
    v.cmdEditButtons_Click(1);
    ASSERT_EQ(v.Lineas().size(), 2u);
    EXPECT_EQ(v.ui.txtNombre->text(), "Compras");
    EXPECT_EQ(v.ui.TDBGrid2->item(1, 1)->text(), "Tributos");   // the title from the chart
    EXPECT_EQ(v.ui.TDBGrid2->item(0, 4)->text(), "VARIABLE");
    v.IrALinea(1, 5);
    mirar(v, "Vouchers");
}

TEST_F(Ventanas, RefusedLineKeepsTabAndInput) {
    Vouchers v(sv);
    v.cmdEditButtons_Click(0);
    v.ui.txtNombre->setText("Ventas");
    v.ui.txtAbreviatura->setText("VT");
    v.AgregarLinea();
    v.EditarCelda(0, 2, "101");
    // An auxiliary fixed but missing on an account that asks for one: the save is refused.
    v.EditarCelda(0, 8, "2");
    // Drops what the edits above may have shown, so the last text belongs to the save.
    guion.clear();
    v.cmdStandard_Click(0);
    procesar();
    // The edit tab stays in front with the typed name, so the user can correct the line without
    // entering everything again.
    EXPECT_EQ(v.VSIndexTab->currentIndex(), 2);
    EXPECT_EQ(v.ui.txtNombre->text(), "Ventas");
    // The header must not be stored without its refused line.
    EXPECT_EQ(texto("SELECT Count(*) FROM Vo2024"), "0");
    ASSERT_FALSE(guion.texts().empty());
    EXPECT_EQ(guion.texts().back(), "Auxiliar No consignado para Requerimiento FIJO.");
}

TEST_F(Ventanas, RowCommandsAndSheetWriteBack) {
    tipo("001");
    linea("001", "A", "101");
    linea("001", "B", "101");
    linea("001", "C", "101", "B*2");
    Vouchers v(sv);
    // The modify button works on the list's current row, so that row is set first.
    v.seleccionarFila(0);
    v.cmdEditButtons_Click(1);
    ASSERT_EQ(v.Lineas().size(), 3u);
    v.IrALinea(1);
    // Inserts before the current line, B. The old B and C become C and D, and D's formula follows
    // from B*2 to C*2.
    v.cmdInsertOneRegister();
    ASSERT_EQ(v.Lineas().size(), 4u);
    EXPECT_EQ(v.Lineas()[3].Formula, "C*2");   // the former B is C now
    // A line another one names cannot be deleted.
    v.IrALinea(2);
    guion.clear();
    v.EliminarLinea();
    EXPECT_EQ(v.Lineas().size(), 4u);
    ASSERT_EQ(guion.texts().size(), 1u);
    // The sheet: an 8-digit DNI picked as "code - name" is stored whole, in both sheets.
    v.IrALinea(0);
    // Flex1 is the sheet by category and flex the alphabetical one: the auxiliary is row 8 in the
    // first and row 4 in the second. An edit in either has to refresh the other.
    v.EditarHoja(v.ui.Flex1, 8, "12345678 - Pérez");
    EXPECT_EQ(v.Lineas()[0].Auxiliar, "12345678");
    EXPECT_EQ(v.ui.flex->item(4, 1)->text(), "12345678 - Pérez");
    v.EditarHoja(v.ui.flex, 7, "(Ninguna)");
    EXPECT_EQ(v.Lineas()[0].Debe, "");
    // The formula editor answered through the window's opener.
    v.abrirFormula = [](const std::string&) { return std::optional<std::string>("b+1"); };
    v.IrALinea(1);
    v.EditarFormula();
    EXPECT_EQ(v.Lineas()[1].Formula, "B+1");
    EXPECT_EQ(v.ui.flex->item(15, 1)->text(), "B+1");
    // Enter goes on to the next column.
    v.IrALinea(1, 2);
    // Sent to the grid itself, since it is the grid's handling of the key that moves the column.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(v.ui.TDBGrid2, &enter);
    EXPECT_EQ(v.ui.TDBGrid2->currentColumn(), 3);
    // Removing all lines at once also closes the link field again, as a type without lines cannot
    // be linked.
    v.Eliminartodaslaslineas();
    EXPECT_TRUE(v.Lineas().empty());
    EXPECT_FALSE(v.ui.txtTipo->isEnabled());
}

TEST_F(Ventanas, LinkFieldsAndDeleteWithJournalUse) {
    tipo("001");
    linea("001", "A", "101");
    tipo("002", "003");
    linea("002", "A", "101");
    tipo("003");
    linea("003", "A", "101");
    // This line makes 003 a type in use for the deletion at the end.
    e.asiento("06", "003", "000001", "101", 100);
    Vouchers v(sv);
    v.seleccionarFila(0);
    v.cmdEditButtons_Click(1);
    // The code is padded to 002 before the check. That type already links to 003, so 001 may not
    // link to it.
    v.ui.txtTipo->setText("2");
    EXPECT_FALSE(v.ValidateField(v.ui.txtTipo));
    EXPECT_EQ(guion.texts().back(),
              "Código a vincular provoca una referencia circular con el voucher 003\nEsto crearía un lazo redundante.");
    v.ui.txtTipo->setText("3");
    EXPECT_TRUE(v.ValidateField(v.ui.txtTipo));
    EXPECT_EQ(v.ui.txtTipo->text(), "003");
    // Accepting the code also loads the lines of the linked type, against which the row letter is
    // checked next.
    EXPECT_EQ(v.LineasVinculo().size(), 1u);
    // A link needs a row of the linked template: an empty one and the missing B are refused. The
    // lower-case a is accepted and stored as A.
    v.ui.txtFila->setText("");
    EXPECT_FALSE(v.ValidateField(v.ui.txtFila));
    v.ui.txtFila->setText("b");
    EXPECT_FALSE(v.ValidateField(v.ui.txtFila));
    v.ui.txtFila->setText("a");
    EXPECT_TRUE(v.ValidateField(v.ui.txtFila));
    v.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Vinculo || Fila FROM Vo2024 WHERE Codigo = '001'"), "003A");
    // Delete: 001 goes, 003 has journal lines and stays.
    v.TDBGrid1->ClearSelBookmarks();
    // Rows 0 and 2 of the list are 001 and 003; 002 is not marked and must not be touched.
    v.TDBGrid1->AddSelBookmark(0);
    v.TDBGrid1->AddSelBookmark(2);
    guion.clear();
    // The answer has to be queued before the click, because the deletion asks first. The two texts
    // are that question and the notice about 003.
    guion.answer(ui::Answer::Yes);
    v.cmdEditButtons_Click(2);
    EXPECT_EQ(texto("SELECT group_concat(Codigo) FROM Vo2024"), "002,003");
    EXPECT_EQ(texto("SELECT Count(*) FROM MVo2024 WHERE Codigo = '001'"), "0");
    ASSERT_EQ(guion.texts().size(), 2u);
    // Compares just the fixed beginning of the message.
    EXPECT_EQ(guion.texts()[1].substr(0, 56), "No se pueden borrar los Voucher que tienen transacciones");
}

TEST_F(Ventanas, FormulaEditorAnswers) {
    // A recognisable value, to show that a refused formula leaves the result alone.
    s.ResultadoDialogo = "previo";
    {
        Formula f(s, 3, "a+b", nullptr);
        // The editor was told of 3 lines, so D is not a known name.
        f.txtFormula->setText("D");
        f.cmdStandard_Click(0);   // refused: stays open
        EXPECT_EQ(guion.texts().back(), "Error en la Variable");
        EXPECT_EQ(s.ResultadoDialogo, "previo");
        f.txtFormula->setText("a+b*2   ");
        f.cmdStandard_Click(0);
        // On acceptance the result is empty and the formula comes back in ValorDialogo, so an
        // empty formula cannot be mistaken for a cancel.
        EXPECT_EQ(s.ResultadoDialogo, "");
        EXPECT_EQ(f.ValorDialogo, "A+B*2");
    }
    // Cleared so that the cancel mark below can come only from the close event.
    s.ResultadoDialogo = "";
    Formula f(s, 3, "", nullptr);
    mirar(f, "Formula");
    QCloseEvent cierre;
    QApplication::sendEvent(&f, &cierre);
    EXPECT_EQ(s.ResultadoDialogo, "Ç");   // closed from its frame: a cancel
}

TEST_F(Ventanas, CodeChangeDialog) {
    tipo("001");
    linea("001", "A", "101");
    tipo("002");
    ChangeTipo d(s, "001");
    // Padded to 002, which exists, so the change is refused and the result stays the cancel mark.
    d.txtTipo->setText("2");
    d.cmdStandard_Click(0);
    EXPECT_EQ(guion.texts().back(), "Campo ya ingresado.");
    EXPECT_EQ(s.ResultadoDialogo, "Ç");
    d.txtTipo->setText("5");
    d.cmdStandard_Click(0);
    // On success the result is the new code in full, and the template lines move to it as well.
    EXPECT_EQ(s.ResultadoDialogo, "005");
    EXPECT_EQ(texto("SELECT Codigo FROM MVo2024"), "005");
    // Through the window: the list is read again on the new code.
    Vouchers v(sv);
    // Sorted by code the list now holds 002 and 005, so row 1 is the renamed type.
    v.seleccionarFila(1);
    ChangeTipo* abierto = nullptr;
    // The window runs the dialog modally, so cmdChangeTipo does not return until it closes. The
    // timer fires inside the dialog's own event loop and fills it in from there.
    QTimer::singleShot(0, [&] {
        // The dialog d from above is also a top-level widget; the visibility test is what leaves
        // it out.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<ChangeTipo*>(w); c && c->isVisible()) abierto = c;
        if (!abierto) return;
        abierto->txtTipo->setText("9");
        abierto->cmdStandard_Click(0);
    });
    v.cmdChangeTipo();
    // Just shows that the dialog did open; the pointer must not be used any more, since its dialog
    // may be gone.
    ASSERT_NE(abierto, nullptr);
    EXPECT_EQ(texto("SELECT group_concat(Codigo) FROM (SELECT Codigo FROM Vo2024 ORDER BY Codigo)"), "002,009");
    mirar(d, "ChangeTipo");
}

TEST_F(Ventanas, RenumberDialog) {
    tipo("001");
    tipo("002");
    e.asiento("06", "001", "000001", "101", 100);
    e.asiento("06", "002", "000007", "101", 50);
    {
        ChangeVoucher d(s, "001", "000001");
        // The constructor sets the result to 0, the value for nothing changed, so leaving the
        // dialog in any way short of a change reads as such.
        EXPECT_EQ(s.ResultadoDialogo, "0");
        EXPECT_EQ(d.cmbTipo->currentText(), "Tipo 001");
        d.cmdStandard_Click(0);   // the same key: nothing
        EXPECT_EQ(s.ResultadoDialogo, "0");
        d.txtNumero->setText("45");
        d.cmdStandard_Click(0);
        // The result joins the type's 3 characters, the number padded to 6 digits and the type's
        // name: 001, 000045, Tipo 001.
        EXPECT_EQ(s.ResultadoDialogo, "001000045Tipo 001");
        EXPECT_EQ(texto("SELECT TipoNumero FROM Tr062024 WHERE Tipo = '001'"), "001000045");
        mirar(d, "ChangeVoucher");
    }
    // Into an existing voucher: two questions, both yes.
    ChangeVoucher d(s, "001", "000045");
    d.txtTipo->setText("002");
    // setText does not move the focus, so the handler that reads the new type is called by hand.
    d.txtTipo_LostFocus();
    d.txtNumero->setText("7");
    // Both answers must wait in the queue beforehand, since the two questions come within one
    // click.
    guion.answer(ui::Answer::Yes);
    guion.answer(ui::Answer::Yes);
    d.cmdStandard_Click(0);
    EXPECT_EQ(s.ResultadoDialogo, "002000007Tipo 002");
    // The lines of both vouchers now share one key: one from each, so 2.
    EXPECT_EQ(texto("SELECT Count(*) FROM Tr062024 WHERE TipoNumero = '002000007'"), "2");
    // A locked month: refused before the dialog opens.
    s.MesBloqueado = 1;
    guion.clear();
    // The opener checks the lock itself and returns the same 0 as an unchanged dialog, so a caller
    // needs no separate case.
    EXPECT_EQ(AbrirChangeVoucher(s, "002", "000007", nullptr), "0");
    ASSERT_EQ(guion.texts().size(), 1u);
    EXPECT_EQ(guion.texts()[0].substr(0, 14), "Mes Bloqueado.");
}

// The upper grid shows the type's own lines, the lower one those of the type it links to.
TEST_F(Ventanas, TemplateViewShowsBothTemplates) {
    tipo("001", "002", "A");
    linea("001", "A", "101");
    linea("001", "B", "10");
    tipo("002");
    linea("002", "A", "401");
    ViewVoucher v(s, "001", "Tipo 001");
    EXPECT_EQ(v.TDBGrid2->rowCount(), 2);
    // The account mark is kept as user data on the first cell: true for 101, false for the title
    // account 10.
    EXPECT_TRUE(v.TDBGrid2->item(0, 0)->data(Qt::UserRole).toBool());
    EXPECT_FALSE(v.TDBGrid2->item(1, 0)->data(Qt::UserRole).toBool());
    EXPECT_EQ(v.txtNVinculo->text(), "Tipo 002");
    // The title was not stored with the line; it is the chart's name for 401.
    EXPECT_EQ(v.TDBGrid3->item(0, 8)->text(), "Tributos");
    mirar(v, "ViewVoucher");
    ViewVoucher solo(s, "002", "Tipo 002", "", "");
    // Without a link the lower half is hidden. isHidden is asked because the window is never shown
    // here, so isVisible would be false in any case.
    EXPECT_TRUE(solo.vsBottom->isHidden());
}

TEST_F(Ventanas, CopyFromARegisteredCompanyBuildsThePathFromTheRegistry) {
    s.BaseSistema = db::Database::create(e.dir / "sistema.db");
    s.BaseSistema.execute("CREATE TABLE xCtbEmp (Codigo TEXT, Nombre TEXT, Path TEXT)");
    // The quote and brackets in the folder name would break a path pasted into an SQL text, and
    // the blanks stored around it have to be trimmed before use.
    const auto carpeta = e.dir / "Otra ']' Empresa";
    std::filesystem::create_directories(carpeta);
    s.BaseSistema.execute("INSERT INTO xCtbEmp VALUES (?, 'Esta', ''), ('20999999999', 'Otra', ?)",
                          {Value(s.CodigoEmpresa), Value(" " + carpeta.string() + " ")});
    {
        auto modelos = db::Database::open(VORLAN_SYSTEM_DB);
        // The source file is found by name: D, the company code 20999999999 and the year 24,
        // inside the registered folder. The inner block closes it before the dialog opens it.
        auto origen = db::Database::create(carpeta / "D2099999999924.db");
        for (auto [modelo, i] : {std::pair{"xCtbVou", shell::tabla::Vo}, std::pair{"xCtbMVou", shell::tabla::MVo}}) {
            db::TableDef def = modelos.tableDef(modelo);
            def.name = s.ArchivosEmpresa[static_cast<size_t>(i)];
            origen.createTable(def);
        }
        // Cuentas is not given, 008 has no lines, and its link points to 099, which the source
        // does not have.
        origen.execute("INSERT INTO Vo2024 (Codigo, Nombre, Vinculo) VALUES ('007', 'Caja', ''), ('008', 'Banco', '099')");
        origen.execute("INSERT INTO MVo2024 (Codigo, Fila, Cuenta) VALUES ('007', 'A', '101')");
    }
    SeleccionVoucher d(s);
    ASSERT_EQ(d.TDBGrid1->rowCount(), 1);   // the open company is not listed
    mirar(d, "SeleccionVoucher");
    d.TDBGrid1->setCurrentCell(0, 0);
    d.cmdStandard_Click(0);
    EXPECT_EQ(s.ResultadoDialogo, "1");
    // Cuentas is worked out from the lines copied: 1 for 007 and 0 for 008. The link to 099 is
    // emptied, as its target is not there, and vinculosLimpios reports that one.
    EXPECT_EQ(texto("SELECT group_concat(Codigo || ':' || Cuentas || ':' || Vinculo) FROM Vo2024"), "007:1:,008:0:");
    EXPECT_EQ(d.vinculosLimpios.size(), 1u);
}

TEST_F(Ventanas, PrintoutListsTypesWithTheirLines) {
    tipo("001");
    linea("001", "A", "101", "A*2");
    tipo("002");
    // The list of codes limits the printout to 001. The report template is the file copied in
    // SetUp.
    auto r = ReporteTipos(s, TablasDeSesion(s), "Tipos de Vouchers", {"001"});
    const report::Documento doc = r->Ejecutar();
    EXPECT_GE(doc.paginas.size(), 1u);
}

TEST_F(Ventanas, MainWindowAddsSavesAndReopensAType) {
    app::Principal p;
    // The services must know the main window and its toolbar before the command is registered, as
    // the window it opens is given these services.
    sv.ventanaPrincipal = &p;
    sv.herramientas = &p.herramientas();
    RegistrarVouchers(p, sv);
    ASSERT_TRUE(p.tieneComando("Vouchers"));
    p.ActiveBar31_ToolClick("Vouchers");
    QMdiSubWindow* sub = p.mdi()->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* v = qobject_cast<Vouchers*>(sub->widget());
    ASSERT_NE(v, nullptr);
    // Toolbar commands go through the main window to the active child, so this test covers the
    // passing on, not just the window's own methods.
    p.ActiveBar31_ToolClick("edNuevo");
    ASSERT_EQ(v->VSIndexTab->currentIndex(), 2);
    v->ui.txtNombre->setText("Caja");
    v->ui.txtAbreviatura->setText("CJ");
    p.ActiveBar31_ToolClick("AgregarLinea");
    ASSERT_EQ(v->Lineas().size(), 1u);
    v->EditarCelda(0, 2, "101");
    p.ActiveBar31_ToolClick("AgregarLinea");
    v->EditarCelda(1, 3, "401");
    p.ActiveBar31_ToolClick("InsertarLinea");   // before the current line B
    ASSERT_EQ(v->Lineas().size(), 3u);
    // The inserted blank became the current line, and no other line names it, so the deletion is
    // allowed.
    p.ActiveBar31_ToolClick("EliminarLinea");   // the new blank line goes again
    ASSERT_EQ(v->Lineas().size(), 2u);
    v->cmdStandard(0)->click();
    EXPECT_EQ(v->VSIndexTab->currentIndex(), 0);
    EXPECT_EQ(texto("SELECT Nombre FROM Vo2024 WHERE Codigo = '001'"), "Caja");
    EXPECT_TRUE(p.herramientas().isEnabled("ChangeTipo"));
    // The table stores 000001; the list shows the name found for it.
    EXPECT_EQ(v->TDBGrid1->model()->index(0, 3).data().toString(), "Soles");   // the list's currency name
    mirar(*v, "VouchersLista");
    p.ActiveBar31_ToolClick("edModificar");
    // Opening an existing type starts on tab 3, whereas a new one starts on tab 2.
    ASSERT_EQ(v->VSIndexTab->currentIndex(), 3);
    ASSERT_EQ(v->Lineas().size(), 2u);
    EXPECT_EQ(v->Lineas()[1].Haber, "401");
    p.ActiveBar31_ToolClick("arClose");
    // The sub-window is removed through queued events, so they must run before the list is
    // checked.
    procesar();
    EXPECT_TRUE(p.mdi()->subWindowList().isEmpty());
}

// The template grids show every heading whole, "Requerido Auxiliar" among them.
TEST_F(Ventanas, TemplateHeadingsShowWhole) {
    Vouchers v(sv);
    for (QTableWidget* g : {v.ui.TDBGrid2, v.ui.TDBGrid3}) {
        const QFontMetrics fm(g->horizontalHeader()->font());
        // Column 0 is left out. The others need the text's width plus 12 pixels, measured in the
        // header's own font.
        for (int c = 1; c < g->columnCount(); ++c) {
            const QString t = g->horizontalHeaderItem(c)->text();
            EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(t) + 12) << t.toStdString();
        }
    }
}

// The shipped layouts of the voucher-type list show each field under its own column: the
// currency and the linked type by name.
TEST_F(Ventanas, CadaDisenoMuestraElCampoDeSuColumna) {
    // The target of the link below, whose name the list has to fetch.
    tipo("002");
    // The values are chosen to expose a shifted column: PDB is 0 between two fields with 1, the
    // two users and the two dates differ, and the currency is not the one tipo writes.
    s.BaseEmpresa.execute("INSERT INTO Vo2024 (Codigo, Nombre, Abreviatura, Moneda, Cuentas, SubDiario, PDB, FF, Vinculo, Fila, "
                          "Usuario, Fecha, Usuario_Mod, Actualizacion) VALUES ('011', 'Caja Soles', 'CJS', '000002', 7, 1, 0, 1, "
                          "'002', 'A', 'ANA', '2024-03-01', 'LUIS', '2024-03-02')");
    Vouchers v(sv);
    // The row is found by its code, since 002 is in the list too. The field names are checked in
    // both layouts; NombreVinculo is not stored but comes from type 002, and dates are shown day
    // first.
    test::ComprobarDisenos(*v.TDBGrid1, v.GridManager->LocalizarLinea("011", 0), {"Default", "Usuario"},
                           {{"Codigo", "011"}, {"Nombre", "Caja Soles"}, {"Abreviatura", "CJS"}, {"Moneda", "Dólares"},
                            {"Cuentas", "7"}, {"SubDiario", "1"}, {"PDB", "0"}, {"FF", "1"}, {"Vinculo", "002"},
                            {"NombreVinculo", "Tipo 002"}, {"Usuario", "ANA"}, {"Fecha", "01/03/2024"},
                            {"Usuario_mod", "LUIS"}, {"Actualizacion", "02/03/2024"}});
}
