// The destination-folder window, the network listing, the key filter of the password fields
// and the help of the main window.
#include "Fixture.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "clsCadenas.h"
#include "common/Ayuda.h"
#include "common/FiltroTeclas.h"
#include "host/Despachador.h"
#include "shell/startup/ApoyoConectores.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Login.h"
#include "shell/startup/Meses.h"
#include "shell/startup/Directorios.h"
#include "shell/startup/Seleccion.h"
#include "ui/messages.h"

using namespace vorlan;
using namespace vorlan::shell;

namespace {

// Gives the folder-window tests a session whose program folder is a temporary directory, and a
// message script that stands in for the user. qapp() runs first, because Qt allows no widget
// before the application object exists.
struct DirectorioTest : ::testing::Test {
    void SetUp() override {
        qapp();
        fijarUnidadPrograma(s, tmp.path());
        fs::create_directories(s.CarpetaInstalacion / "Database Files");
    }
    std::string defecto() const { return (s.CarpetaInstalacion / "Database Files").string(); }
    test::TempDir tmp;
    Sesion s;
    ui::ScriptedMessages guion;
};

} // namespace

TEST_F(DirectorioTest, ExaminarYAceptarDejanLaCarpetaElegida) {
    const fs::path elegida = tmp.path() / "convertidos";
    fs::create_directories(elegida);
    Directorio d(s);
    EXPECT_EQ(d.objectName(), "Directorio");
    EXPECT_EQ(d.windowTitle(), "Directorio de destino de archivos actualizados 2020");
    EXPECT_EQ(d.txtDirectorio->text().toStdString(), defecto());
    EXPECT_EQ(d.cmdExaminar->text(), "E&xaminar");
    EXPECT_EQ(d.cmdStandard[0]->text(), "&Aceptar");
    EXPECT_EQ(d.cmdStandard[1]->text(), "&Cancelar");

    // The answer is queued before the click, because the click asks for a folder and has changed
    // the text by the time it returns.
    guion.choice(elegida);
    d.cmdExaminar->click();
    EXPECT_EQ(d.txtDirectorio->text().toStdString(), elegida.string());
    d.cmdStandard[0]->click();
    EXPECT_EQ(s.ResultadoDialogo, elegida.string());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// Cancelling the folder choice does not keep what was typed: "/otra/carpeta" gives way to the
// default folder. Leaving the window itself without accepting empties the result.
TEST_F(DirectorioTest, ExaminarCanceladoVuelveAlDefectoYCancelarDejaVacio) {
    Directorio d(s);
    d.txtDirectorio->setText("/otra/carpeta");
    guion.choice(std::nullopt);
    d.cmdExaminar->click();
    EXPECT_EQ(d.txtDirectorio->text().toStdString(), defecto());

    s.ResultadoDialogo = "anterior";
    d.cmdStandard[1]->click();
    EXPECT_EQ(s.ResultadoDialogo, "");
    EXPECT_EQ(d.result(), QDialog::Rejected);

    Directorio e(s);
    // Set after the window is built, so the emptying can only come from reject() and not from the
    // constructor.
    s.ResultadoDialogo = "anterior";
    e.reject();   // Escape or the window's close button
    EXPECT_EQ(s.ResultadoDialogo, "");
}

// MostrarDirectorio runs whatever function dialogoDirectorio() holds. The test puts in one that
// builds the real window and clicks a button without a modal loop, and the answer comes back
// through s.ResultadoDialogo.
TEST_F(DirectorioTest, MostrarDirectorioUsaLaVentanaInstalada) {
    const fs::path elegida = tmp.path() / "destino";
    dialogoDirectorio() = [&](Sesion& sesion) {
        Directorio d(sesion);
        d.txtDirectorio->setText(QString::fromStdString(elegida.string()));
        d.cmdStandard[0]->click();
    };
    MostrarDirectorio(s);
    EXPECT_EQ(s.ResultadoDialogo, elegida.string());
    dialogoDirectorio() = [](Sesion& sesion) { Directorio(sesion).cmdStandard[1]->click(); };
    MostrarDirectorio(s);
    EXPECT_EQ(s.ResultadoDialogo, "");
    // The hook outlives the test, so it is emptied here; otherwise later callers would still get
    // this window.
    dialogoDirectorio() = nullptr;
    EXPECT_TRUE(guion.boxes().empty());
}

// Of the six volumes only nfs4, cifs and fuse.sshfs count as network ones, so 3 is returned, and
// each entry reads mount point, tab, source.
TEST(ConexionesRed, SoloLosSistemasDeArchivosDeRed) {
    qapp();
    const std::vector<VolumenMontado> volumenes = {
        {"/", "/dev/sda1", "ext4"},
        {"/mnt/contab", "servidor:/export/contab", "nfs4"},
        {"/proc", "proc", "proc"},
        {"/mnt/oficina", "//servidor/oficina", "cifs"},
        {"/home/u/remoto", "u@servidor:/datos", "fuse.sshfs"},
        {"/tmp", "tmpfs", "tmpfs"},
    };
    // Both lists start with old content, four strings and one row, so ending with exactly three
    // entries shows that it is replaced and not added to.
    std::vector<std::string> lista{"viejo1", "viejo2", "viejo3", "viejo4"};
    QListWidget lb;
    lb.addItem("previo");
    EXPECT_EQ(ListarConexionesRed(lista, &lb, "/raiz", volumenes), 3);
    const std::vector<std::string> esperadas = {"/mnt/contab\tservidor:/export/contab", "/mnt/oficina\t//servidor/oficina",
                                                "/home/u/remoto\tu@servidor:/datos"};
    EXPECT_EQ(lista, esperadas);
    ASSERT_EQ(lb.count(), 3);
    EXPECT_EQ(lb.item(0)->text().toStdString(), esperadas[0]);

    // No network connection: -1, the list reset and the two lines in the list box.
    EXPECT_EQ(ListarConexionesRed(lista, &lb, "/raiz", {volumenes[0], volumenes[2]}), -1);
    // After a failed listing the vector holds one empty string, so lista.empty() does not tell
    // failure; the -1 does.
    EXPECT_EQ(lista, std::vector<std::string>{""});
    ASSERT_EQ(lb.count(), 2);
    EXPECT_EQ(lb.item(0)->text(), "/raiz/Database Files/VORLAN20");
    EXPECT_EQ(lb.item(1)->text(), "Error en la Red o no existen Conectores Logicos.");
    EXPECT_EQ(ListarConexionesRed(lista, nullptr, "/raiz", {}), -1);
    // Letter case does not matter, and "fuse" alone is not a network type although "fuse.sshfs"
    // is.
    EXPECT_TRUE(EsSistemaDeRed("NFS"));
    EXPECT_FALSE(EsSistemaDeRed("fuse"));
}

namespace {
// Types a character into a control as the keyboard would.
void teclear(QWidget* w, QChar c) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    // sendEvent delivers before it returns, through the installed event filters, and does not take
    // ownership, so an event on the stack will do.
    QCoreApplication::sendEvent(w, &press);
}
} // namespace

// The connection picker hands back the chosen connection's folder, the program's database
// folder for the error line, and nothing without a choice or on "Cancelar".
TEST(ApoyoConectores, DevuelveLaConexionElegida) {
    qapp();
    Sesion s;
    fijarUnidadPrograma(s, "/raiz");
    const std::vector<VolumenMontado> red = {{"/mnt/contab", "servidor:/export/contab", "nfs4"},
                                             {"/mnt/oficina", "//servidor/oficina", "cifs"}};
    const std::string carpetaPrograma = (fs::path("/raiz") / "Database Files" / "VORLAN20").string();
    struct Caso {
        bool conRed;
        int fila;     // -1: nothing selected
        int boton;
        std::string esperado;
    };
    // Row 1 with button 0 gives "/mnt/oficina"; no row, or button 1 with row 0 selected, gives an
    // empty string. Without a network both rows, the folder and the error text, give the program's
    // folder.
    const Caso casos[] = {
        {true, 1, 0, "/mnt/oficina"},        {true, -1, 0, ""},     {true, 0, 1, ""},
        {false, 0, 0, carpetaPrograma},      {false, 1, 0, carpetaPrograma},
    };
    for (const auto& c : casos) {
        s.ResultadoDialogo = "anterior";
        ApoyoConectores d(s);
        EXPECT_EQ(d.windowTitle(), "Seleccione la conección");
        EXPECT_TRUE(s.ResultadoDialogo.empty());
        std::vector<std::string> lista;
        d.LoadDrivesLogicalList(lista, c.conRed ? red : std::vector<VolumenMontado>{});
        ASSERT_EQ(d.List1->count(), 2);
        if (c.fila >= 0) d.List1->setCurrentRow(c.fila);
        d.cmdStandard_Click(c.boton);
        EXPECT_EQ(s.ResultadoDialogo, c.esperado) << c.conRed << " " << c.fila << " " << c.boton;
        EXPECT_EQ(app::BotonDeArreglo(&d, "cmdStandard", 1), d.cmdStandard[1]);
    }
    // The opener's connection is selected when the window shows.
    std::string elegida = ElegirConexion(s, "/MNT/CONTAB", nullptr, [&](QDialog& dlg) {
        auto& d = static_cast<ApoyoConectores&>(dlg);
        std::vector<std::string> lista;
        d.LoadDrivesLogicalList(lista, red);
        // The list is filled before show(), because showing selects the row. "/MNT/CONTAB" finds
        // row 0 whatever its case, and the caller gets the listed spelling, "/mnt/contab".
        d.show();
        EXPECT_EQ(d.List1->currentRow(), 0);
        d.cmdStandard_Click(0);
    });
    EXPECT_EQ(elegida, "/mnt/contab");
}

// Qt's own texts come in Spanish: standard buttons and the text boxes' context menus.
// The first administrator's password is asked for in Spanish words.
TEST(ClaveAdministrador, PideLaContrasenaEnCastellano) {
    qapp();
    QStringList textos;
    auto previo = ui::modalDialogs();
    // The hook takes the place of the modal loop: it collects the labels and rejects the dialog,
    // so the call below returns at once and without a password.
    ui::modalDialogs() = [&](QDialog& d) {
        for (auto* l : d.findChildren<QLabel*>()) textos << l->text();
        d.reject();
    };
    EXPECT_FALSE(dialogoClaveAdministrador()("DIVUDAVO").has_value());
    // Put back before the test ends, because the hook is shared and its lambda holds a reference
    // to the local textos.
    ui::modalDialogs() = previo;
    EXPECT_TRUE(textos.contains(QStringLiteral("Contraseña"))) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Reingresar Contraseña"))) << textos.join('|').toStdString();
    for (const QString& t : textos) EXPECT_FALSE(t.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << t.toStdString();
}

TEST(TraduccionesQt, BotonesYMenusEnCastellano) {
    qapp();
    ASSERT_TRUE(CargarTraduccionesQt());
    QDialogButtonBox caja(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    EXPECT_EQ(caja.button(QDialogButtonBox::Ok)->text().remove('&'), "Aceptar");
    EXPECT_EQ(caja.button(QDialogButtonBox::Cancel)->text().remove('&'), "Cancelar");
    EXPECT_EQ(caja.button(QDialogButtonBox::Help)->text().remove('&'), "Ayuda");
    QLineEdit campo;
    // The caller owns the menu. It is declared after campo, so it is deleted before the field that
    // is its parent.
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList textos;
    // Menu texts carry a mnemonic mark and, after a tab, the shortcut; both are cut off so that
    // "Pegar" can match exactly.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) textos << a->text().remove('&').section('\t', 0, 0);
    EXPECT_TRUE(textos.contains(QStringLiteral("Pegar"))) << textos.join(", ").toStdString();
}

// Password fields need the plain text filter: the code filter would raise letters to upper case
// and drop "|", so the password would differ from the one typed.
TEST_F(ArranqueTest, FiltroDeTeclasEnLosPasswords) {
    claves = {{0, "Secreto"}};
    ASSERT_TRUE(arrancar());
    CambioPassword d(s, nullptr, CostoClave::Minimo);
    for (QLineEdit* campo : {d.txtCurrentPassword, d.txtNewPassword, d.txtBisNewPassword})
        EXPECT_EQ(app::FiltroDeControl(campo), std::vector<int>{common::filtro::Texto}) << campo->objectName().toStdString();
    // Plain text: every character arrives as typed, letter case and "|" included.
    for (QChar c : QStringLiteral("aB|ñ9")) teclear(d.txtNewPassword, c);
    EXPECT_EQ(d.txtNewPassword->text(), QStringLiteral("aB|ñ9"));
    // The same filter machinery with the code filter: upper case, "|" dropped.
    QLineEdit codigo;
    app::InstalarFiltroTecla(&codigo, {common::filtro::Codigo});
    for (QChar c : QStringLiteral("ab|ñ-1")) teclear(&codigo, c);
    // From "ab|ñ-1", the letters become A, B and Ñ (U+00D1), "|" is lost, and "-" and "1" pass
    // unchanged.
    EXPECT_EQ(codigo.text(), QStringLiteral("AB\u00D1-1"));
}

// Collects the pages opened from three places, in order: the main window alone gives index.html,
// an active child with its own context id gives periodo.html, and the company selection's help
// button gives empresa.html.
TEST_F(ArranqueTest, F1AbreLaAyudaDeLaVentanaActiva) {
    fs::create_directories(programa / "Help Files");
    for (const auto& f : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "resources" / "help"))
        fs::copy_file(f.path(), programa / "Help Files" / f.path().filename());
    claves = {{0, "Secreto"}};
    ASSERT_TRUE(arrancar());
    ASSERT_TRUE(s.AyudaHtml);
    std::vector<std::string> abiertas;
    // Replaces the step that shows the page, so no browser starts; returning true reports success.
    s.AyudaHtml->abridor = [&](const QUrl& url) {
        abiertas.push_back(url.toLocalFile().toStdString());
        return true;
    };
    auto* p = principal.get();
    EXPECT_TRUE(p->ActiveBar31_ToolClick("hpContenido"));
    // A child window with its own help context id.
    auto* hija = new QWidget;
    hija->setProperty("HelpContextID", app::kAyudaMeses);
    p->mdi()->addSubWindow(hija)->show();
    p->mdi()->setActiveSubWindow(p->mdi()->subWindowList().front());
    EXPECT_TRUE(p->ActiveBar31_ToolClick("hpContenido"));
    // The help button of the company selection.
    {
        Seleccion d(s, h(), p);
        ASSERT_FALSE(d.cerrar());
        auto* ayuda = qobject_cast<QPushButton*>(app::BotonDeArreglo(&d, "cmdStandard", 1));
        ASSERT_TRUE(ayuda);
        EXPECT_EQ(ayuda->text(), "A&yuda");   // the program speaks Spanish
        ayuda->click();
    }
    const std::vector<std::string> esperadas = {(programa / "Help Files" / "index.html").string(),
                                                (programa / "Help Files" / "periodo.html").string(),
                                                (programa / "Help Files" / "empresa.html").string()};
    EXPECT_EQ(abiertas, esperadas);
    EXPECT_TRUE(guion.boxes().empty()) << ::testing::PrintToString(guion.texts());
}
