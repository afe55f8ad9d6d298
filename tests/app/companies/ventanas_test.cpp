// The company registry and users windows, opened from the main window's commands.
#include "Fixture.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <fstream>

#include "Comandos.h"
#include "disenos.h"
#include "Empresas.h"
#include "RegistroUsuarios.h"
#include "Usuarios.h"
#include "database/ClavePortal.h"
#include "grid/DisenoGrilla.h"
#include "grid/TDBGrid.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "shell/startup/Claves.h"
#include "datos_publicados.h"

using namespace vorlan;

namespace {

// Finds the first open MDI window whose content is a T, or null when there is none. The pointer
// belongs to the window and must not be used once that window has been closed and destroyed.
template <typename T>
T* ventana(app::Principal& p) {
    for (QMdiSubWindow* w : p.mdi()->subWindowList())
        if (auto* v = qobject_cast<T*>(w->widget())) return v;
    return nullptr;
}

// Looks through all descendants, so a control is found on whichever tab page it sits. A name not
// found is reported but the test goes on, because a fatal assertion cannot be used in a function
// that returns a value; the caller then holds null.
template <typename T = QLineEdit>
T* control(QWidget* w, const char* nombre) {
    T* c = w->findChild<T*>(nombre);
    EXPECT_NE(c, nullptr) << nombre;
    return c;
}

// click() runs the connected handlers before it returns and does nothing on a disabled button.
// Scripted answers must therefore be queued before this call.
void pulsar(QWidget* w, const char* nombre) { control<QPushButton>(w, nombre)->click(); }

// Leaves a picture in the system's temporary folder. The result of the save is ignored, so no test
// depends on it, but the window keeps its new size.
void guardarImagen(QWidget* w, const std::string& nombre) {
    w->resize(980, 640);
    w->grab().save(QString::fromStdString((std::filesystem::temp_directory_path() / nombre).string()));
}

// Starts the program with the company commands registered and the user's trash inside the test's
// folder, so that deleted databases do not reach the real one.
class VentanasEmpresas : public ArranqueTest {
protected:
    void SetUp() override {
        ArranqueTest::SetUp();
        // The old value is copied into a string at once, because the pointer from getenv may
        // become invalid when setenv changes the variable. Unset and empty are both kept as empty,
        // and TearDown unsets the variable in either case.
        const char* antes = std::getenv("XDG_DATA_HOME");
        xdgAntes = antes ? antes : "";
        ::setenv("XDG_DATA_HOME", (tmp.path() / "xdg").c_str(), 1);
        // Registered before the start, so that the commands exist when the main window is used.
        app::RegistrarComandosEmpresas();
        claves = {{0, "Secreto"}};
        // A failed start skips the test body, but TearDown still runs and puts the variable back.
        ASSERT_TRUE(arrancar()) << ::testing::PrintToString(guion.texts());
    }
    void TearDown() override {
        if (xdgAntes.empty()) ::unsetenv("XDG_DATA_HOME");
        else ::setenv("XDG_DATA_HOME", xdgAntes.c_str(), 1);
        ArranqueTest::TearDown();
    }
    std::string xdgAntes;
};

} // namespace

// An RUC with a wrong check digit refused by Aceptar, by its letter and by a click: said once, the
// focus back in the RUC's box with its text selected, so that the RUC typed next replaces it.
TEST_F(VentanasEmpresas, ElRucErradoSeDiceUnaVezYQuedaElegido) {
    app::Principal& p = *principal;
    ASSERT_TRUE(p.ActiveBar31_ToolClick("prCreaEmp"));
    app::Empresas* f = ventana<app::Empresas>(p);
    ASSERT_NE(f, nullptr);
    pulsar(f, "cmdEditButtons_0");
    QApplication::setActiveWindow(f->window());
    QApplication::processEvents();
    auto* ruc = control<QLineEdit>(f, "txtRuc");
    // Both passes use the same window. The second finds the boxes filled by the first, which is
    // why each box is selected in full before typing.
    for (bool porLetra : {true, false}) {
        SCOPED_TRACE(porLetra ? "Alt+A" : "clic");
        // The RUC comes last so that the focus is still in its box when Aceptar is pressed. With
        // weights 5 4 3 2 7 6 5 4 3 2 its first ten digits add up to 110, remainder 0 by 11, which
        // calls for a final 1; this one ends in 2.
        for (auto [caja, texto] : {std::pair{"txtCodigo", "ANDINA"}, std::pair{"txtNombre", "Comercial Andina"},
                                   std::pair{"txtRuc", "20541234562"}}) {
            auto* box = control<QLineEdit>(f, caja);
            box->setFocus(Qt::OtherFocusReason);
            box->selectAll();
            QTest::keyClicks(box, QString::fromUtf8(texto));
        }
        if (QApplication::focusWidget() != ruc) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        guion.clear();
        if (porLetra) QTest::keyClick(ruc, Qt::Key_A, Qt::AltModifier);
        else QTest::mouseClick(control<QPushButton>(f, "cmdStandard_0"), Qt::LeftButton);
        QTest::qWait(300);   // a button's click comes a moment after its letter
        // Both leaving the box and accepting the form could check the RUC. Comparing the whole
        // list fails if the message appears twice.
        EXPECT_EQ(guion.texts(), std::vector<std::string>{"Código RUC errado..."});
        EXPECT_EQ(QApplication::focusWidget(), ruc);
        // The selection covers all eleven digits, so the next key typed replaces them.
        EXPECT_EQ(ruc->selectedText().toStdString(), "20541234562");
    }
}

TEST_F(VentanasEmpresas, EmpresaNuevaSeGrabaYSeEliminaConSusBasesALaPapelera) {
    app::Principal& p = *principal;
    ASSERT_TRUE(p.ActiveBar31_ToolClick("prCreaEmp"));
    app::Empresas* f = ventana<app::Empresas>(p);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "Empresas");
    EXPECT_EQ(s.NombreEmpresa, "Vorlan Vers. 2.0.0");
    EXPECT_TRUE(s.CodigoEmpresa.empty());
    // Later counts are compared with this one, so the test does not depend on how many companies
    // the shipped database holds.
    const int antes = f->GridManager->lRegistros;

    // New: the default levels and their labels.
    pulsar(f, "cmdEditButtons_0");
    auto* tabs = control<QTabWidget>(f, "VSIndexTab");
    // Page 2 is the entry page for a new record and page 0 the list. CurrentOption is 0 while
    // adding and 3 once back at the list.
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(f->CurrentOption, 0);
    // The default levels 2, 1, 1, 1 and 2, saved below as "21112", add up to 7.
    EXPECT_EQ(control<QLabel>(f, "Label11")->text(), "7");
    EXPECT_EQ(control<QLabel>(f, "Label2")->text(), "3");
    EXPECT_EQ(control<QLineEdit>(f, "txtDirectorio")->text().toStdString(), s.UnidadDatos.string());

    control(f, "txtCodigo")->setText("ANDINA");
    control(f, "txtNombre")->setText("Comercial Andina");
    control(f, "txtRuc")->setText("20100070971");   // wrong check digit
    control(f, "txtPsw")->setText("sol-secreta");
    guion.clear();
    pulsar(f, "cmdStandard_0");
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"Código RUC errado..."});
    EXPECT_EQ(tabs->currentIndex(), 2);   // the page stays with what was typed
    // The refusal comes before any write, so the registry has no trace of the company yet.
    EXPECT_EQ(s.BaseSistema.scalar("SELECT count(*) FROM xCtbEmp WHERE Codigo = 'ANDINA'")->toInt(), 0);

    control(f, "txtRuc")->setText("20100070970");
    guardarImagen(f, "w11_empresas.png");
    pulsar(f, "cmdStandard_0");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(f->CurrentOption, 3);
    EXPECT_EQ(f->GridManager->lRegistros, antes + 1);
    auto fila = s.BaseSistema.prepare("SELECT Nombre, Niveles, Password FROM xCtbEmp WHERE Codigo = 'ANDINA'");
    ASSERT_TRUE(fila.step());
    EXPECT_EQ(fila.columnText(0), "Comercial Andina");
    EXPECT_EQ(fila.columnText(1), "21112");
    // What was typed as "sol-secreta" must reach the registry encrypted.
    EXPECT_TRUE(shell::esClaveCifrada(fila.columnText(2)));
    // Releases the statement, which is still on its row, before the deletion writes to the same
    // table.
    fila = db::Statement();

    // Delete with no line selected: asked, the databases go to the trash, the row goes.
    const std::filesystem::path base = s.UnidadDatos / "DANDINA24.db";
    // Plain text is enough here: the file is picked up by its name, D + code + two-digit year, and
    // moved as it is.
    std::ofstream(base) << "base";
    const int filaAndina = f->GridManager->LocalizarLinea("ANDINA", 0);
    ASSERT_GE(filaAndina, 0);
    guion.clear();
    // One answer for each question, queued in the order the questions come: first the record, then
    // its databases.
    guion.answer(ui::Answer::Yes);
    guion.answer(ui::Answer::Yes);
    pulsar(f, "cmdEditButtons_2");
    EXPECT_EQ(guion.texts(), (std::vector<std::string>{"Confirma eliminación de información",
                                                      "¿ Desea eliminar la base de datos de la Empresa ?"}));
    EXPECT_FALSE(std::filesystem::exists(base));
    EXPECT_TRUE(std::filesystem::exists(tmp.path() / "xdg" / "Trash" / "files" / "DANDINA24.db"));
    EXPECT_EQ(s.BaseSistema.scalar("SELECT count(*) FROM xCtbEmp WHERE Codigo = 'ANDINA'")->toInt(), 0);
    // The list is refreshed as well as the table, so its count is back to the one taken at the
    // start.
    EXPECT_EQ(f->GridManager->lRegistros, antes);
    EXPECT_EQ(f->CurrentOption, 3);

    // Closing leaves the company choice on when a company is registered.
    p.mdi()->closeAllSubWindows();
    EXPECT_EQ(h().isEnabled("prEmpresa"), antes > 0);
    EXPECT_TRUE(h().isEnabled("Restore"));
    EXPECT_FALSE(h().isEnabled("prMes"));
}

TEST_F(VentanasEmpresas, AdministradorCreaUnUsuarioYLosDemasCambianSuPassword) {
    app::Principal& p = *principal;
    // The command is switched on by hand, so the test does not rest on what the start enabled.
    h().setEnabled("utAccesos", true);
    ASSERT_TRUE(p.ActiveBar31_ToolClick("utAccesos"));
    app::Usuarios* f = ventana<app::Usuarios>(p);
    ASSERT_NE(f, nullptr);

    pulsar(f, "cmdEditButtons_0");
    EXPECT_EQ(f->derechos.rowCount(), 90);   // the administrator's options
    control(f, "txtAbreviatura")->setText("ANA");
    control(f, "txtNombre")->setText("Ana Pérez");
    guion.clear();
    pulsar(f, "cmdStandard_0");   // no password: refused
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"Ingrese el password del usuario."});
    // scalar gives no value when no row matches, so the refused save is checked by its absence.
    EXPECT_FALSE(s.BaseSistema.scalar("SELECT 1 FROM xCtbPas WHERE Abreviatura = 'ANA'").has_value());
    control(f, "txtPassword1")->setText("clave");
    // The trailing blank is deliberate: the confirmation is trimmed before it is compared, so the
    // save goes through.
    control(f, "txtPassword2")->setText("clave ");
    guardarImagen(f, "w11_usuarios.png");
    pulsar(f, "cmdStandard_0");
    EXPECT_EQ(control<QTabWidget>(f, "VSIndexTab")->currentIndex(), 0);
    const auto hash = s.BaseSistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'ANA'");
    ASSERT_TRUE(hash);
    EXPECT_EQ(shell::VerificarClave(hash->toText(), "CLAVE"), shell::ResultadoClave::Aceptada);
    // The rights rows are written together with the user, one for each of the 90 options shown.
    EXPECT_EQ(s.BaseSistema.scalar("SELECT count(*) FROM xCtbPa1 WHERE Abreviatura = 'ANA'")->toInt(), 90);

    // Deleting the administrator from the list does nothing.
    ASSERT_GE(f->GridManager->LocalizarLinea("DIVUDAVO", 0), 0);
    guion.clear();
    pulsar(f, "cmdEditButtons_2");
    // Not even the confirmation is asked for the administrator; a question here would show up in
    // the texts.
    EXPECT_TRUE(guion.texts().empty());
    EXPECT_EQ(control<QTabWidget>(f, "VSIndexTab")->currentIndex(), 0);
    EXPECT_TRUE(s.BaseSistema.scalar("SELECT 1 FROM xCtbPas WHERE Abreviatura = 'DIVUDAVO'").has_value());
    p.mdi()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);   // as the event loop would

    // Another user gets the password change, not the users window.
    s.UsuarioActual = "ANA";
    int dialogos = 0;
    // Stands in for showing the dialog: it counts and checks it, then returns at once, so the test
    // does not wait for someone to close it.
    app->mostrarDialogo = [&](QDialog& d) {
        ++dialogos;
        EXPECT_EQ(d.objectName(), "CambioPassword");
    };
    ASSERT_TRUE(p.ActiveBar31_ToolClick("utAccesos"));
    EXPECT_EQ(dialogos, 1);
    // This holds only because the earlier users window was already destroyed; one still awaiting
    // deletion could be found here.
    EXPECT_EQ(ventana<app::Usuarios>(p), nullptr);
}

TEST_F(VentanasEmpresas, RucBusquedaWebYExaminarCarpeta) {
    app::Principal& p = *principal;
    ASSERT_TRUE(p.ActiveBar31_ToolClick("prCreaEmp"));
    app::Empresas* f = ventana<app::Empresas>(p);
    ASSERT_NE(f, nullptr);
    pulsar(f, "cmdEditButtons_0");
    auto* ruc = control(f, "txtRuc");

    // Only an RUC of eleven characters is checked, by its module-11 digit.
    const std::pair<const char*, bool> casos[] = {{"20100070970", true}, {"20100070971", false}, {"10088888880", false},
                                                  {"2010", true},        {"201000709701", true}, {"", true},
                                                  {" 20100070970 ", true}};
    for (const auto& [texto, valido] : casos) {
        guion.clear();
        ruc->setText(texto);
        EXPECT_EQ(f->ValidateField(ruc), valido) << texto;
        EXPECT_EQ(guion.texts().size(), valido ? 0u : 1u) << texto;
    }
    // Typed or pasted, the box takes digits only, eleven at most.
    ruc->clear();
    // Letters, the dash and the blank are dropped key by key. The digits left are 2010007097099,
    // of which the box keeps the first eleven.
    QTest::keyClicks(ruc, "20a1-0b0070970 99");
    EXPECT_EQ(ruc->text(), "20100070970");
    ruc->clear();
    // An insertion is taken or refused as a whole: the digits are not picked out of the text, so
    // the box stays empty.
    ruc->insert("RUC 2010");
    EXPECT_EQ(ruc->text(), "");

    // The look-up: nothing without a connection; a failed one keeps the typed name; a found
    // one takes the name; an empty RUC takes a code that is a valid RUC first.
    bool conexion = false;
    std::vector<std::string> pedidos;
    std::string respuesta;
    // Both hooks replace the network and read the local variables by reference, so changing
    // conexion or respuesta below changes what the next click meets.
    f->hayInternet = [&] { return conexion; };
    f->consultarContribuyente = [&](const std::string& r, std::string& nombre) {
        pedidos.push_back(r);
        // An empty respuesta plays the part of a failed look-up and leaves nombre untouched.
        if (respuesta.empty()) return false;
        nombre = respuesta;
        return true;
    };
    control(f, "txtNombre")->setText("Tecleado");
    control(f, "txtCodigo")->setText("20100070970");
    ruc->clear();
    control<QToolButton>(f, "cmdAuxiliar")->click();
    EXPECT_TRUE(pedidos.empty());
    conexion = true;
    control<QToolButton>(f, "cmdAuxiliar")->click();
    // The RUC was copied from the code box before the look-up, so it stays although that look-up
    // failed.
    EXPECT_EQ(ruc->text(), "20100070970");
    EXPECT_EQ(pedidos, std::vector<std::string>{"20100070970"});
    EXPECT_EQ(control(f, "txtNombre")->text(), "Tecleado");
    respuesta = "EMPRESA HALLADA SAC";
    control<QToolButton>(f, "cmdAuxiliar")->click();
    EXPECT_EQ(control(f, "txtNombre")->text(), "EMPRESA HALLADA SAC");

    // Examining: a cancelled dialog changes nothing; a folder with a copied database registers it.
    const QString directorio = control(f, "txtDirectorio")->text();
    const auto filas = s.BaseSistema.scalar("SELECT count(*) FROM xCtbEmp")->toInt();
    // An empty choice is how the script cancels the folder dialog.
    guion.choice(std::nullopt);
    pulsar(f, "cmdExaminar");
    EXPECT_EQ(control(f, "txtDirectorio")->text(), directorio);
    EXPECT_EQ(s.BaseSistema.scalar("SELECT count(*) FROM xCtbEmp")->toInt(), filas);

    const std::filesystem::path copia = tmp.path() / "copiadas";
    std::filesystem::create_directories(copia);
    {
        // The inner block closes the new database before the window examines the folder.
        auto b = db::Database::create(copia / "DCOPIADA24.db");
        b.createTable(s.BaseSistema.tableDef("xCtbEmp"));
        b.execute("INSERT INTO xCtbEmp (Codigo, Nombre, Niveles) VALUES ('COPIADA', 'Copiada SAC', '21112')");
    }
    guion.choice(copia);
    pulsar(f, "cmdExaminar");
    EXPECT_EQ(control(f, "txtDirectorio")->text().toStdString(), copia.string());
    // The registry stores the folder that was chosen, and the row appears without the user
    // pressing Aceptar.
    EXPECT_EQ(s.BaseSistema.scalar("SELECT Path FROM xCtbEmp WHERE Codigo = 'COPIADA'")->toText(), copia.string());
    EXPECT_GE(f->GridManager->LocalizarLinea("COPIADA", 0), 0);
    p.mdi()->closeAllSubWindows();
}

// Rows marked in the list are deleted together; the administrator among them is kept.
TEST_F(VentanasEmpresas, FilasMarcadasSeEliminanJuntas) {
    app::Principal& p = *principal;
    // Inserted before the window opens, so that its list is loaded with them.
    s.BaseSistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, Niveles) VALUES ('ALFA', 'Alfa SAC', '21112'), "
                          "('BETA', 'Beta SAC', '21112'), ('GAMMA', 'Gamma SAC', '21112')");
    ASSERT_TRUE(p.ActiveBar31_ToolClick("prCreaEmp"));
    app::Empresas* f = ventana<app::Empresas>(p);
    ASSERT_NE(f, nullptr);
    const int antes = f->GridManager->lRegistros;
    for (const char* c : {"ALFA", "GAMMA"}) {
        const int fila = f->GridManager->LocalizarLinea(c, 0);
        ASSERT_GE(fila, 0) << c;
        // Marks the row in addition to those already marked. BETA is left out on purpose, to lie
        // between two marked rows.
        f->GridManager->Grid()->AddSelBookmark(fila);
    }
    pulsar(f, "cmdEditButtons_2");
    // With rows marked, the button opens the deletion page instead of asking, and Aceptar on that
    // page is the confirmation.
    EXPECT_EQ(control<QTabWidget>(f, "VSIndexTab")->currentIndex(), 4);
    guion.clear();
    pulsar(f, "cmdStandard_0");
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(control<QTabWidget>(f, "VSIndexTab")->currentIndex(), 0);
    EXPECT_EQ(f->CurrentOption, 3);
    EXPECT_EQ(s.BaseSistema.scalar("SELECT group_concat(Codigo) FROM xCtbEmp WHERE Codigo IN ('ALFA', 'BETA', 'GAMMA')")->toText(),
              "BETA");
    EXPECT_EQ(f->GridManager->lRegistros, antes - 2);
    p.mdi()->closeAllSubWindows();
    // Destroys the closed companies window before the users window is opened in the same main
    // window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const auto derechos = app::usuarios::LeerDerechos(s.BaseSistema, "DIVUDAVO");
    for (const char* u : {"ANA", "LUIS", "EVA"})
        app::usuarios::GrabarUsuario(s.BaseSistema, {u, u, std::string("clave")}, true, derechos, "DIVUDAVO");
    h().setEnabled("utAccesos", true);
    ASSERT_TRUE(p.ActiveBar31_ToolClick("utAccesos"));
    app::Usuarios* u = ventana<app::Usuarios>(p);
    ASSERT_NE(u, nullptr);
    for (const char* c : {"ANA", "DIVUDAVO", "EVA"}) {
        const int fila = u->GridManager->LocalizarLinea(c, 0);
        ASSERT_GE(fila, 0) << c;
        u->GridManager->Grid()->AddSelBookmark(fila);
    }
    guion.clear();
    guion.answer(ui::Answer::Yes);
    pulsar(u, "cmdEditButtons_2");
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"Confirma eliminación de información"});
    EXPECT_EQ(u->CurrentOption, 3);
    // The inner query sorts the codes first, because group_concat by itself promises no order.
    EXPECT_EQ(s.BaseSistema.scalar("SELECT group_concat(Abreviatura) FROM (SELECT Abreviatura FROM xCtbPas ORDER BY Abreviatura)")->toText(),
              "DIVUDAVO,LUIS");
    // The rights go with their users; rows left here would be taken up by a new user of the same
    // code.
    EXPECT_EQ(s.BaseSistema.scalar("SELECT count(*) FROM xCtbPa1 WHERE Abreviatura IN ('ANA', 'EVA')")->toInt(), 0);
    EXPECT_LT(u->GridManager->LocalizarLinea("ANA", 0), 0);
    EXPECT_GE(u->GridManager->LocalizarLinea("LUIS", 0), 0);
    p.mdi()->closeAllSubWindows();
}

// Opening the registry over an open company closes the company and says so; the record pages
// always show a company of the list, the first one when none is current.
TEST_F(VentanasEmpresas, LaEmpresaAbiertaSeCierraConAvisoYLasPaginasMuestranUnaEmpresa) {
    app::Principal& p = *principal;
    s.BaseSistema.execute("INSERT INTO xCtbEmp (Codigo, Nombre, Niveles) VALUES ('ALFA', 'Alfa SAC', '21112'), "
                          "('BETA', 'Beta SAC', '21112')");
    // An open database and a company code together make the session look as if BETA had been
    // chosen.
    s.BaseEmpresa = db::Database::create(tmp.path() / "abierta.db");
    s.CodigoEmpresa = "BETA";
    s.NombreEmpresa = "Beta SAC";
    guion.clear();
    ASSERT_TRUE(p.ActiveBar31_ToolClick("prCreaEmp"));
    app::Empresas* f = ventana<app::Empresas>(p);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(s.BaseEmpresa.isOpen());
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, "Se cerró la empresa BETA Beta SAC: el archivo de empresas se trabaja sin empresa "
                                     "abierta.\nAl terminar, elija la empresa en Archivo - Seleccionar una Empresa (F2).");
    EXPECT_EQ(guion.boxes()[0].icon, ui::Icon::Information);

    auto* tabs = control<QTabWidget>(f, "VSIndexTab");
    // The first column of the first row is the code expected on both pages. It is read from the
    // list, since the shipped database may hold companies that come before ALFA.
    const std::string primera = f->GridManager->DataArray->Value(0, 0).toText();
    for (const int pagina : {1, 3}) {   // "&Detalle", then "&Modificar" by its button
        SCOPED_TRACE(pagina);
        tabs->setCurrentIndex(0);
        // Leaves the grid with no current row, the state in which a page would otherwise have no
        // company to show. It is repeated on both passes because showing a page may make a row
        // current.
        f->GridManager->Grid()->setBookmark(-1);
        ASSERT_LT(f->GridManager->Grid()->Bookmark(), 0);
        // The two pages are reached in different ways, by the tab itself and by the edit button,
        // and both must pick a company.
        if (pagina == 1) tabs->setCurrentIndex(1);
        else pulsar(f, "cmdEditButtons_1");
        EXPECT_EQ(tabs->currentIndex(), pagina);
        EXPECT_EQ(control(f, "txtCodigo")->text().toStdString(), primera);
        EXPECT_FALSE(control(f, "txtNombre")->text().isEmpty());
        pulsar(f, "cmdStandard_1");
    }
    p.mdi()->closeAllSubWindows();
}

// The edit buttons of both lists are pictures with Spanish tips, pressed by Alt and their digit.
TEST_F(VentanasEmpresas, BotonesDeEdicionSonDibujosConAyuda) {
    app::Principal& p = *principal;
    const char* ayudas[3] = {"Nuevo", "Modificar", "Eliminar"};
    for (const char* comando : {"prCreaEmp", "utAccesos"}) {
        h().setEnabled(comando, true);
        ASSERT_TRUE(p.ActiveBar31_ToolClick(comando)) << comando;
        // The window just opened is the last of the list, and the only one, since the previous
        // pass closed and destroyed its own.
        QWidget* w = p.mdi()->subWindowList().isEmpty() ? nullptr : p.mdi()->subWindowList().back()->widget();
        ASSERT_NE(w, nullptr) << comando;
        for (int i = 0; i < 3; ++i) {
            auto* b = control<QPushButton>(w, QStringLiteral("cmdEditButtons_%1").arg(i).toUtf8().constData());
            ASSERT_NE(b, nullptr) << comando << " " << i;
            EXPECT_TRUE(b->text().isEmpty()) << comando << " " << i;
            EXPECT_FALSE(b->icon().isNull()) << comando << " " << i;
            EXPECT_EQ(b->toolTip().toStdString(), ayudas[i]) << comando;
            // Button i answers to Alt and the digit i: Alt+0 for Nuevo, Alt+1 for Modificar and
            // Alt+2 for Eliminar.
            EXPECT_EQ(b->shortcut(), QKeySequence(static_cast<int>(Qt::ALT) | (Qt::Key_0 + i))) << comando;
        }
        p.mdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Both lists end with the audit columns, in the query and in the layout written when the
// shipped one is missing.
TEST_F(VentanasEmpresas, ListasTerminanConLasColumnasDeAuditoria) {
    app::Principal& p = *principal;
    const std::filesystem::path disenos = s.CarpetaInstalacion / "Layout Files";
    // With both files gone, opening the windows has to write them again, and that is the layout
    // read below.
    std::filesystem::remove(disenos / "Empresa.grx");
    std::filesystem::remove(disenos / "Password.grx");
    struct Caso {
        const char* comando;
        int lista;
        const char* archivo;
        std::string consulta;
        std::vector<std::string> campos;
    };
    // The order counts: the fields of each list are compared as sequences with these four at the
    // end.
    const std::vector<std::string> auditoria{"Usuario", "Fecha", "Usuario_mod", "Actualizacion"};
    const Caso casos[] = {
        {"prCreaEmp", app::lista::Empresas, "Empresa.grx", "SELECT Codigo, Nombre, RUC, Path, Usuario, Fecha, Usuario_mod, Actualizacion FROM " + s.TablaEmpresas,
         {"Codigo", "Nombre", "RUC", "Path"}},
        {"utAccesos", app::lista::Usuarios, "Password.grx", "SELECT Abreviatura, Nombre, Usuario, Fecha, Usuario_mod, Actualizacion FROM xCtbPas",
         {"Abreviatura", "Nombre"}},
    };
    for (const Caso& c : casos) {
        h().setEnabled(c.comando, true);
        ASSERT_TRUE(p.ActiveBar31_ToolClick(c.comando)) << c.comando;
        // The window is closed and destroyed before its layout file is read, so anything it writes
        // on closing is already there.
        p.mdi()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app::DefinicionListas.at(static_cast<std::size_t>(c.lista)).SqlConsulta, c.consulta);
        std::vector<std::string> esperados = c.campos;
        esperados.insert(esperados.end(), auditoria.begin(), auditoria.end());
        const auto leidos = grid::LeerArchivoDiseno(disenos / c.archivo);
        ASSERT_EQ(leidos.size(), 2u) << c.archivo;   // "Default" and "Usuario"
        // Both layouts in the file must hold the same columns, not just the default one.
        for (const grid::Diseno& d : leidos) {
            std::vector<std::string> campos;
            for (const auto& col : d.Columnas) campos.push_back(col.DataField);
            EXPECT_EQ(campos, esperados) << c.archivo << " " << d.Nombre;
            // The last column is Actualizacion, shown under the heading "Fecha" like the creation
            // date.
            EXPECT_EQ(d.Columnas.back().Caption, "Fecha");
            EXPECT_EQ(d.Columnas.back().EditMask, "&");
        }
    }
}

// A new company whose database is already in the data folder takes the file's header once, when
// its code is entered; what the user types afterwards is what the save stores.
TEST_F(VentanasEmpresas, EmpresaNuevaConservaLoTecleadoTrasLeerLaCabecera) {
    {
        // Created with the session's database key, so that the window can open it, and closed at
        // the end of the block, before the window looks for it.
        auto base = db::Database::create(s.UnidadDatos / "DHALLADA24.db", s.ClaveBase);
        base.createTable(s.BaseSistema.tableDef("xCtbEmp"));
        base.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Nivel1, Nivel2, Nivel3, Nivel4, Nivel5, Niveles) "
                     "VALUES ('HALLADA', 'NOMBRE DEL ARCHIVO', '20100070970', 2, 1, 1, 1, 2, '21112')");
    }
    app::Principal& p = *principal;
    ASSERT_TRUE(p.ActiveBar31_ToolClick("prCreaEmp"));
    app::Empresas* f = ventana<app::Empresas>(p);
    ASSERT_NE(f, nullptr);
    pulsar(f, "cmdEditButtons_0");
    control(f, "txtCodigo")->setText("HALLADA");
    // Called by hand in place of the focus leaving the box; this is the step that reads the header
    // from the file.
    ASSERT_TRUE(f->ValidateField(control(f, "txtCodigo")));   // leaving the code box
    EXPECT_EQ(control(f, "txtNombre")->text(), "NOMBRE DEL ARCHIVO");
    EXPECT_EQ(control(f, "txtRuc")->text(), "20100070970");
    // Typed after the header was read. If saving read the header again, the name in the file would
    // replace this one.
    control(f, "txtNombre")->setText("Nombre Tecleado");
    guion.clear();
    pulsar(f, "cmdStandard_0");
    EXPECT_EQ(control<QTabWidget>(f, "VSIndexTab")->currentIndex(), 0) << ::testing::PrintToString(guion.texts());
    EXPECT_EQ(s.BaseSistema.scalar("SELECT Nombre FROM xCtbEmp WHERE Codigo = 'HALLADA'")->toText(), "Nombre Tecleado");
}

// The shipped layouts of the company and users lists show each field under its own column.
TEST_F(VentanasEmpresas, CadaDisenoMuestraElCampoDeSuColumna) {
    app::Principal& p = *principal;
    // The RUC ends in X so that it differs from the code, and the users and dates of creation and
    // change differ too. With equal values, a field shown under a neighbour's column would go
    // unnoticed.
    s.BaseSistema.execute("INSERT INTO " + s.TablaEmpresas +
                          " (Codigo, Nombre, RUC, Path, Usuario, Fecha, Usuario_mod, Actualizacion) VALUES "
                          "('20555000001', 'ACME DEL PERU SAC', '20555000001X', '/datos/acme', 'ANA', '2024-03-01', 'LUIS', "
                          "'2024-03-02')");
    s.BaseSistema.execute("INSERT INTO xCtbPas (Abreviatura, Nombre, Usuario, Fecha, Usuario_mod, Actualizacion) VALUES "
                          "('EVA', 'EVA PAREDES', 'ANA', '2024-03-01', 'LUIS', '2024-03-02')");
    struct Caso {
        const char* comando;
        const char* clave;
        std::map<std::string, std::string> esperados;
    };
    // The dates are stored year first and shown day first: 2024-03-01 appears as 01/03/2024.
    const std::map<std::string, std::string> auditoria{
        {"Usuario", "ANA"}, {"Fecha", "01/03/2024"}, {"Usuario_mod", "LUIS"}, {"Actualizacion", "02/03/2024"}};
    std::vector<Caso> casos = {
        {"prCreaEmp", "20555000001",
         {{"Codigo", "20555000001"}, {"Nombre", "ACME DEL PERU SAC"}, {"RUC", "20555000001X"}, {"Path", "/datos/acme"}}},
        {"utAccesos", "EVA", {{"Abreviatura", "EVA"}, {"Nombre", "EVA PAREDES"}}},
    };
    for (Caso& c : casos) {
        SCOPED_TRACE(c.comando);
        // Adds the audit fields to the row's own; the names do not overlap, and insert would keep
        // the existing value if they did.
        c.esperados.insert(auditoria.begin(), auditoria.end());
        h().setEnabled(c.comando, true);
        ASSERT_TRUE(p.ActiveBar31_ToolClick(c.comando));
        app::clsTDBGridOLE6* gestor = nullptr;
        // One of the two windows is open on each pass, so one of these finds its grid. The pointer
        // is borrowed from the window and is not used after it closes.
        if (auto* emp = ventana<app::Empresas>(p)) gestor = emp->GridManager.get();
        if (auto* u = ventana<app::Usuarios>(p)) gestor = u->GridManager.get();
        ASSERT_NE(gestor, nullptr);
        // The row is located by its code in column 0, then checked field by field under both named
        // layouts.
        test::ComprobarDisenos(*gestor->Grid(), gestor->LocalizarLinea(c.clave, 0), {"Default", "Usuario"}, c.esperados);
        p.mdi()->closeAllSubWindows();
        // Without this the companies window could still be found on the next pass, along with the
        // users one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
