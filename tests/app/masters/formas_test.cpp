#include <QKeyEvent>
// The master forms offscreen: the frame's tabs and buttons over a company database made from the
// shipped models, with the scripted message service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <cstdlib>

#include "Auxiliares.h"
#include "common/Mensajes.h"
#include "Cambios.h"
#include "Direccion.h"
#include "Documentos.h"
#include "Grupos.h"
#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "grilla/BotonBuscar.h"
#include "listgrid/Aperturas.h"
#include "listgrid/ConsultasListas.h"
#include "report/visor.h"
#include "RegistroMaestros.h"
#include "database/TablasEmpresa.h"
#include "empresa.h"
#include "servidor_falso.h"
#include "clsVorlanWeb.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "session/Sesion.h"
#include "ui/messages.h"
#include "datos_publicados.h"

using namespace vorlan;
using namespace vorlan::masters;
namespace tabla = vorlan::shell::tabla;

namespace {

struct FormasTest : ::testing::Test {
    void SetUp() override {
        qapp();
        const auto n = shell::nombresTablas("2024", "03");
        s.ArchivosEmpresa = n.archivos;
        s.UsuarioActual = "ANA";
        // The shipped grid layouts in the install folder's "Layout Files".
        s.CarpetaInstalacion = dir / "instalacion";
        std::filesystem::create_directories(s.CarpetaInstalacion / "Layout Files");
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "layouts"))
            std::filesystem::copy_file(e.path(), s.CarpetaInstalacion / "Layout Files" / e.path().filename());
        s.FechaTrabajo = "05-03-2021";
        s.NivelesCuenta = shell::NivelesEmpresa::Desde("21112", "21", "21");
        db::Database modelos = db::Database::open(VORLAN_SYSTEM_DB);
        s.BaseEmpresa = db::Database::create(dir / "D2024.db");
        const std::pair<int, const char*> tablas[] = {{tabla::Do, "xCtbDoc"}, {tabla::Ca, "xCtbCam"}, {tabla::Au, "xCtbAux"},
                                                      {tabla::Gr, "xCtbGroup"}, {tabla::Ba, "xCtbBan"}, {tabla::Ag, "xCtbAgrupacion"},
                                                      {tabla::Sa, "xCtbSal"}, {tabla::Pl, "xCtbPla"}};
        for (const auto& [i, m] : tablas) {
            db::TableDef def = modelos.tableDef(m);
            def.name = s.ArchivosEmpresa[static_cast<size_t>(i)];
            s.BaseEmpresa.createTable(def);
        }
        s.BaseEmpresa.createTable(modelos.tableDef("xCtbGrupos"));
        modelos.close();
        // The code table and its kinds start with the shipped rows, as a new company does.
        s.BaseEmpresa.attach(VORLAN_SYSTEM_DB, "sis");
        s.BaseEmpresa.executeScript(
            "INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) "
            "SELECT Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura FROM sis.xCtbGroup;"
            "INSERT INTO xCtbGrupos (Codigo, Nombre) SELECT Codigo, Nombre FROM sis.xCtbGrupos;");
        s.BaseEmpresa.detach("sis");
        s.BaseSistemaLocal = db::Database::open(VORLAN_SYSTEM_DB, db::Database::Options{{}, true});
        for (int acceso : {7, 8, 10, 14, 16, 17})
            for (int c : {1, 2, 3}) s.DerechosUsuario[static_cast<size_t>(acceso)][static_cast<size_t>(c)] = 1;
        sv.sesion = &s;
        sv.marcarTablaModificada = [this](int t) { marcadas.push_back(t); };
        sv.estado = [this](const std::string& t) { estados.push_back(t); };
    }
    std::string texto(const std::string& sql) {
        const auto v = s.BaseEmpresa.scalar(sql);
        return v ? v->toText() : "<sin fila>";
    }
    // The shared system database in memory with only the model code table, holding the rows
    // (Prefijo, Codigo, Nombre) of `valores`.
    void codigosDelSistema(const std::string& valores) {
        {
            db::Database modelos = db::Database::open(VORLAN_SYSTEM_DB, db::Database::Options{{}, true});
            s.BaseSistema = db::Database::memory();
            s.BaseSistema.createTable(modelos.tableDef("xCtbGroup"));
        }
        s.BaseSistema.executeScript("INSERT INTO xCtbGroup (Prefijo, Codigo, Nombre) VALUES" + valores);
    }
    // Types into a box as the user does: the text, then the focus leaves.
    static void teclear(QLineEdit* e, const QString& t) { e->setText(t); }
    test::TempDir dir;
    shell::Sesion s;
    ServiciosMaestros sv;
    ui::ScriptedMessages guion;
    std::vector<int> marcadas;
    std::vector<std::string> estados;
};

} // namespace

TEST_F(FormasTest, DocumentosAgregarModificarEliminar) {
    Documentos f(sv);
    EXPECT_EQ(f.filas(), 0);
    EXPECT_FALSE(f.VSIndexTab->isTabEnabled(1));   // an empty table: no detail, modify or delete
    EXPECT_TRUE(f.VSIndexTab->isTabEnabled(2));
    f.cmdEditButtons_Click(0);
    EXPECT_EQ(f.CurrentOption, 0);
    EXPECT_EQ(f.ui.txtCodigo->text(), "01");   // the lowest free code
    teclear(f.ui.txtNombre, "  FACTURA ");
    f.cmdStandard_Click(0);   // no abbreviation: refused, the tab stays
    ASSERT_EQ(guion.texts().size(), 1u);
    EXPECT_EQ(guion.texts()[0], app::TextoMensajeEstandar(1) + ": Abreviatura");
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 2);
    EXPECT_EQ(texto("SELECT Count(*) FROM Do2024"), "0");
    teclear(f.ui.txtAbreviatura, "FAC");
    teclear(f.ui.txtMedio, "1");   // a payment method found by its short code
    f.cmdStandard_Click(0);
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 0);
    EXPECT_EQ(texto("SELECT Codigo || '|' || Nombre || '|' || Medio_de_Pago FROM Do2024"), "01|FACTURA|000001");
    EXPECT_EQ(f.filas(), 1);
    EXPECT_EQ(marcadas, std::vector<int>{3});
    // A payment method that is not in the list is refused.
    f.cmdEditButtons_Click(0);
    teclear(f.ui.txtNombre, "BOLETA");
    teclear(f.ui.txtAbreviatura, "BV");
    teclear(f.ui.txtMedio, "555");
    guion.clear();
    f.cmdStandard_Click(0);
    EXPECT_EQ(guion.texts(), std::vector<std::string>{app::TextoMensajeEstandar(3)});
    f.cmdStandard_Click(1);
    // Modify: the key is locked; the name changes.
    f.seleccionarFila(0);
    f.cmdEditButtons_Click(1);
    EXPECT_FALSE(f.ui.txtCodigo->isEnabled());
    EXPECT_EQ(f.ui.txtNombre->text(), "FACTURA");
    EXPECT_EQ(f.ui.cmbMedio->currentText().toStdString(), texto("SELECT Nombre FROM Gr WHERE Prefijo = 'MP' AND Codigo = '000001'"));
    teclear(f.ui.txtNombre, "FACTURA ELECTRONICA");
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Nombre || '|' || Usuario_mod FROM Do2024"), "FACTURA ELECTRONICA|ANA");
    // Delete: the record read-only, "Aceptar" deletes without a further question.
    f.seleccionarFila(0);
    f.cmdEditButtons_Click(2);
    EXPECT_FALSE(f.ui.txtNombre->isEnabled());
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Count(*) FROM Do2024"), "0");
    EXPECT_EQ(f.filas(), 0);
}

TEST_F(FormasTest, AgrupacionTomaElCodigoEnMayusculas) {
    Agrupacion f(sv);
    f.cmdEditButtons_Click(0);
    for (const QString& t : {QString("v"), QString("0"), QString("1")}) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(f.ui.txtCodigo, &k);
    }
    teclear(f.ui.txtNombre, "VENTAS LOCALES");
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Codigo || '|' || Longitud FROM Ag2024"), "V01   |3");
}

// A form closed while a box it checks on leaving holds the focus: the box loses the focus as the
// controls go, and no check may run on the half-destroyed form (no message, no crash).
TEST_F(FormasTest, AFormClosedWithTheFocusInACheckedBoxRunsNoCheck) {
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<FormularioMaestro>()> crear;
        const char* caja;
        const char* valor;   // refused by the box's check
    };
    const std::vector<Caso> casos = {
        {"Documentos", [&] { return std::make_unique<Documentos>(sv); }, "txtNombre", ""},
        {"Cambios", [&] { return std::make_unique<Cambios>(sv); }, "txtFecha", "99/99/2021"},
        {"Auxiliares", [&] { return std::make_unique<Auxiliares>(sv); }, "txtNombre", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        guion.clear();
        auto f = c.crear();
        f->show();
        f->cmdEditButtons_Click(0);
        auto* caja = f->findChild<QLineEdit*>(QString::fromUtf8(c.caja));
        ASSERT_TRUE(caja);
        QApplication::setActiveWindow(f.get());
        f->activateWindow();
        caja->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() != caja) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        caja->setText(QString::fromUtf8(c.valor));
        f.reset();
        QApplication::processEvents();
        EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    }
}

TEST_F(FormasTest, CambiosSiguienteFechaTrasAgregar) {
    Cambios f(sv);
    f.cmdEditButtons_Click(0);
    EXPECT_EQ(f.ui.txtFecha->text(), "05/03/2021");   // the working date
    teclear(f.ui.txtCompra, "3.3150");
    teclear(f.ui.txtVenta, "3.3200");
    f.cmdStandard_Click(0);
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 2);
    EXPECT_EQ(f.ui.txtFecha->text(), "06/03/2021");
    EXPECT_EQ(f.ui.txtCompra->text(), "3.3150");
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT group_concat(Fecha || '=' || Compra || '/' || Venta, ' ') FROM Ca"),
              "2021-03-05=3.315/3.32 2021-03-06=3.315/3.32");
    // The same date again: message 9; a rate of 0: message 1.
    teclear(f.ui.txtFecha, "05/03/2021");
    f.cmdStandard_Click(0);
    teclear(f.ui.txtFecha, "07/03/2021");
    teclear(f.ui.txtVenta, "0");
    f.cmdStandard_Click(0);
    EXPECT_EQ(guion.texts(), (std::vector<std::string>{app::TextoMensajeEstandar(9), app::TextoMensajeEstandar(1) + ": Venta"}));
    f.cmdStandard_Click(1);
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 0);
    EXPECT_EQ(f.filas(), 2);
}

// The rates' key is a date: the list shows "DD/MM/YYYY", the table holds ISO text. One row and
// selected rows are deleted by the stored date; a key that finds no row deletes nothing and says so.
TEST_F(FormasTest, CambiosEliminaUnaYVariasFechas) {
    s.BaseEmpresa.executeScript(
        "INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2021-03-04', 3.3, 3.31), ('2021-03-05', 3.31, 3.32), "
        "('2021-03-06', 3.32, 3.33), ('2021-03-07', 3.33, 3.34)");
    Cambios f(sv);
    ASSERT_EQ(f.filas(), 4);
    // One row: the delete tab, then "Aceptar".
    f.seleccionarFila(0);   // newest first: 06/03... is row 1, 07/03 row 0
    f.cmdEditButtons_Click(2);
    EXPECT_EQ(f.ui.txtFecha->text(), "07/03/2021");
    f.cmdStandard_Click(0);
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(texto("SELECT group_concat(Fecha, ' ') FROM (SELECT Fecha FROM Ca ORDER BY Fecha)"), "2021-03-04 2021-03-05 2021-03-06");
    EXPECT_EQ(f.filas(), 3);
    // Selected rows: message 5, then both go.
    f.TDBGrid1->ClearSelBookmarks();
    f.TDBGrid1->AddSelBookmark(0);
    f.TDBGrid1->AddSelBookmark(2);
    guion.answer(ui::Answer::Yes);
    f.cmdEditButtons_Click(2);
    EXPECT_EQ(guion.texts(), std::vector<std::string>{app::TextoMensajeEstandar(5)});
    EXPECT_EQ(texto("SELECT group_concat(Fecha, ' ') FROM Ca"), "2021-03-05");
    EXPECT_EQ(f.filas(), 1);
    // A row another user deleted meanwhile: message 19, nothing deleted, the tab stays.
    guion.clear();
    f.seleccionarFila(0);
    f.cmdEditButtons_Click(2);
    s.BaseEmpresa.execute("DELETE FROM Ca");
    s.BaseEmpresa.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2021-03-01', 3.3, 3.3)");
    f.cmdStandard_Click(0);
    EXPECT_EQ(guion.texts(), std::vector<std::string>{app::TextoMensajeEstandar(19)});
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 4);
    EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "1");
}

TEST_F(FormasTest, CambiosRechazaTasasMalEscritasYPreguntaLasLejanas) {
    s.BaseEmpresa.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2021-03-04', 3.31, 3.315)");
    struct Caso {
        const char *compra, *venta;
        ui::Answer respuesta;
        bool guardada;
        const char* mensaje;   // part of the one box shown; empty: none
    };
    const Caso casos[] = {
        {"3,3", "3.32", ui::Answer::Yes, false, "Compra"},          // never 33
        {"3.3155555", "3.32", ui::Answer::Yes, false, "4 decimales"},  // never stored whole
        {"3.31", "3,315", ui::Answer::Yes, false, "use el punto (.)"},  // a rate has no thousands: never 3315
        {"3.31", "3315", ui::Answer::No, false, "25 %"},              // asked, No keeps the form
        {"3.31", "3.32", ui::Answer::No, true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.compra) + " / " + c.venta);
        s.BaseEmpresa.execute("DELETE FROM Ca WHERE Fecha = '2021-03-05'");
        Cambios f(sv);
        f.cmdEditButtons_Click(0);
        teclear(f.ui.txtCompra, c.compra);
        teclear(f.ui.txtVenta, c.venta);
        guion.clear();
        guion.answer(c.respuesta);
        f.cmdStandard_Click(0);
        EXPECT_EQ(texto("SELECT Count(*) FROM Ca WHERE Fecha = '2021-03-05'"), c.guardada ? "1" : "0");
        if (*c.mensaje) {
            ASSERT_EQ(guion.texts().size(), 1u);
            EXPECT_NE(guion.texts()[0].find(c.mensaje), std::string::npos) << guion.texts()[0];
        } else {
            EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
        }
    }
    // The rate-entry dialog follows the same reader and the same bound.
    AgregarTC d(s, nullptr);
    d.StringFecha = "08/03/2021";
    d.txtCompra->setText("3,31");
    d.txtVenta->setText("3.32");
    guion.clear();
    d.cmdStandard_Click(0);
    EXPECT_EQ(d.CodigoSeleccionado, "");
    ASSERT_EQ(guion.texts().size(), 1u);
    EXPECT_NE(guion.texts()[0].find("Compra"), std::string::npos) << guion.texts()[0];
    d.txtCompra->setText("33.1");
    guion.clear();
    guion.answer(ui::Answer::No);
    d.cmdStandard_Click(0);
    EXPECT_EQ(d.CodigoSeleccionado, "");
    EXPECT_NE(guion.texts().at(0).find("25 %"), std::string::npos);
    guion.answer(ui::Answer::Yes);
    d.cmdStandard_Click(0);
    EXPECT_EQ(d.CodigoSeleccionado, "Ok");
    EXPECT_EQ(texto("SELECT Compra FROM Ca WHERE Fecha = '2021-03-08'"), "33.1");
}

// With no stored rate to compare with: a "," is refused in both the rates window and the entry
// dialog (never read as thousands, never saved), and a rate beyond the dollar's range is asked
// about. A rate with too many decimals is refused as soon as its box is left.
TEST_F(FormasTest, TasaConComaSinTasasGuardadas) {
    ASSERT_EQ(texto("SELECT Count(*) FROM Ca"), "0");
    {
        Cambios f(sv);
        f.show();
        f.cmdEditButtons_Click(0);
        teclear(f.ui.txtCompra, "3,315");
        teclear(f.ui.txtVenta, "3.32");
        guion.clear();
        f.cmdStandard_Click(0);
        ASSERT_EQ(guion.texts().size(), 1u);
        EXPECT_NE(guion.texts()[0].find("use el punto (.) para los decimales"), std::string::npos) << guion.texts()[0];
        EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "0");
        // Leaving the box with a rate of too many decimals: refused there, before any save.
        teclear(f.ui.txtCompra, "3.3155555");
        f.ui.txtCompra->clearFocus();
        guion.clear();
        emit f.ui.txtCompra->editingFinished();
        ASSERT_EQ(guion.texts().size(), 1u);
        EXPECT_NE(guion.texts()[0].find("4 decimales"), std::string::npos) << guion.texts()[0];
        // 3315 typed whole: outside the dollar's range, asked; No saves nothing.
        teclear(f.ui.txtCompra, "3315");
        guion.clear();
        guion.answer(ui::Answer::No);
        f.cmdStandard_Click(0);
        ASSERT_EQ(guion.texts().size(), 1u);
        EXPECT_NE(guion.texts()[0].find("rango habitual"), std::string::npos) << guion.texts()[0];
        EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "0");
    }
    AgregarTC d(s, nullptr);
    d.StringFecha = "08/03/2021";
    d.txtCompra->setText("3,315");
    d.txtVenta->setText("3.32");
    guion.clear();
    guion.answer(ui::Answer::Yes);
    d.cmdStandard_Click(0);
    EXPECT_EQ(d.CodigoSeleccionado, "");
    ASSERT_EQ(guion.texts().size(), 1u);
    EXPECT_NE(guion.texts()[0].find("use el punto (.) para los decimales"), std::string::npos) << guion.texts()[0];
    EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "0");
    d.txtCompra->setText("3.315");
    guion.clear();
    d.cmdStandard_Click(0);
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(d.CodigoSeleccionado, "Ok");
    EXPECT_EQ(texto("SELECT Compra FROM Ca WHERE Fecha = '2021-03-08'"), "3.315");
}

// A rate missing from the entry dialog is refused once, naming its box, however the dialog is
// accepted: by its letter, with a click, or a box left empty.
TEST_F(FormasTest, UnaTasaQueFaltaSeRechazaUnaSolaVez) {
    struct Caso {
        const char* venta;
        bool clic;
    };
    for (const Caso& c : {Caso{"0", false}, Caso{"0", true}, Caso{"", false}, Caso{"", true}}) {
        SCOPED_TRACE(std::string("Venta '") + c.venta + (c.clic ? "', a click" : "', Alt+A"));
        AgregarTC d(s, nullptr);
        d.StringFecha = "05/11/2026";
        d.show();
        QApplication::processEvents();
        d.activateWindow();
        d.txtCompra->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() != d.txtCompra) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        QTest::keyClicks(d.txtCompra, QStringLiteral("3.355"));
        QTest::keyClick(d.txtCompra, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), d.txtVenta);
        d.txtVenta->selectAll();
        QTest::keyClicks(d.txtVenta, QString::fromUtf8(c.venta));
        guion.clear();
        if (c.clic) QTest::mouseClick(d.cmdStandard[0], Qt::LeftButton);
        else QTest::keyClick(d.txtVenta, Qt::Key_A, Qt::AltModifier);
        QTest::qWait(300);   // a letter clicks its button after a short press
        ASSERT_EQ(guion.texts().size(), 1u) << ::testing::PrintToString(guion.texts());
        EXPECT_NE(guion.texts()[0].find("Es indispensable completar"), std::string::npos) << guion.texts()[0];
        EXPECT_NE(guion.texts()[0].find("Venta"), std::string::npos) << guion.texts()[0];
        EXPECT_EQ(QApplication::focusWidget(), d.txtVenta);
        EXPECT_EQ(d.CodigoSeleccionado, "");
        EXPECT_EQ(texto("SELECT Count(*) FROM Ca WHERE Fecha = '2026-11-05'"), "0");
    }
}

TEST_F(FormasTest, GruposPorTipoElegido) {
    Grupos f(sv);
    EXPECT_FALSE(f.VSIndexTab->isTabEnabled(2));   // no kind yet
    const int tv = f.cmbGrupos->findData(QStringLiteral("TV"));
    const int cg = f.cmbGrupos->findData(QStringLiteral("CG"));
    ASSERT_GE(tv, 0);
    f.ElegirGrupo(tv);
    EXPECT_TRUE(f.ui.txtAbreviatura->isHidden());
    EXPECT_FALSE(f.ui.txtTasa->isHidden());
    f.cmdEditButtons_Click(0);
    EXPECT_TRUE(f.ui.txtCodigo->isEnabled());   // rate codes are typed
    teclear(f.ui.txtCodigo, "7");
    teclear(f.ui.txtNombre, "PERCEPCION");
    teclear(f.ui.txtFInicial, "02/03/2021");
    teclear(f.ui.txtFFinal, "01/03/2021");
    teclear(f.ui.txtTasa, "2");
    f.cmdStandard_Click(0);
    EXPECT_EQ(guion.texts(), std::vector<std::string>{kFechasInvertidas});
    teclear(f.ui.txtFFinal, "31/12/2021");
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Codigo || '|' || Ingreso FROM Gr WHERE Prefijo = 'TV'"), "00007|2.0");
    EXPECT_EQ(f.filas(), 1);
    // Another kind: proposed code, abbreviation shown.
    f.ElegirGrupo(cg);
    EXPECT_EQ(f.filas(), 0);
    f.cmdEditButtons_Click(0);
    EXPECT_EQ(f.ui.txtCodigo->text(), "000001");
    EXPECT_FALSE(f.ui.txtCodigo->isEnabled());
    EXPECT_FALSE(f.ui.txtAbreviatura->isHidden());
}

// A country row asks for the four-digit code the declaration files take: "XK" is refused with
// its message and nothing is saved; the code of four digits is saved.
TEST_F(FormasTest, UnPaisPideSuCodigoDeCuatroDigitos) {
    Grupos f(sv);
    const int pa = f.cmbGrupos->findData(QStringLiteral("PA"));
    ASSERT_GE(pa, 0);
    f.ElegirGrupo(pa);
    const int antes = f.filas();
    f.cmdEditButtons_Click(0);
    teclear(f.ui.txtNombre, "KOSOVO");
    teclear(f.ui.txtAbreviatura, "XK");
    f.cmdStandard_Click(0);
    EXPECT_EQ(guion.texts(), std::vector<std::string>{kCodigoPais});
    EXPECT_EQ(texto("SELECT COUNT(*) FROM Gr WHERE Prefijo = 'PA' AND Nombre = 'KOSOVO'"), "0");
    teclear(f.ui.txtAbreviatura, "9787");
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Abreviatura FROM Gr WHERE Prefijo = 'PA' AND Nombre = 'KOSOVO'"), "9787");
    EXPECT_EQ(f.filas(), antes + 1);
}

TEST_F(FormasTest, AuxiliaresDerivacionConsultaYSaldos) {
    Auxiliares f(sv);
    f.cmdEditButtons_Click(0);
    EXPECT_EQ(f.ui.txtEstado->text(), "000001");
    teclear(f.ui.txtCodigo, "20100000009");
    EXPECT_TRUE(f.ValidateField(f.ui.txtCodigo));
    EXPECT_EQ(f.ui.txtRUC->text(), "20100000009");
    EXPECT_EQ(f.ui.txtDocumento->text(), "000006");
    EXPECT_FALSE(f.ui.cmbDocumento->currentText().isEmpty());
    // A lookup that fails keeps the typed name; one that succeeds fills it.
    teclear(f.ui.txtNombre, "TECLEADO");
    f.hayInternet = [] { return true; };
    std::vector<std::string> pedidos;
    bool responde = false;
    f.consultar = [&](DatosContribuyente& d, const std::string& ruc) {
        pedidos.push_back(ruc);
        if (responde) d[0] = "PEÑA &amp; HIJOS S.A.C.", d[3] = "AV. LIMA 123";
        return responde;
    };
    f.cmdAuxiliar_Click();
    EXPECT_EQ(f.ui.txtNombre->text(), "TECLEADO");
    responde = true;
    teclear(f.ui.txtCodigo, "12345678");
    f.cmdAuxiliar_Click();
    EXPECT_EQ(pedidos.back(), "10123456781");
    EXPECT_EQ(f.ui.txtNombre->text(), "PEÑA & HIJOS S.A.C.");
    EXPECT_EQ(f.dir.txtNombreVia->text(), "AV. LIMA 123");
    EXPECT_EQ(f.ui.txtRUC->text(), "12345678");
    EXPECT_EQ(f.ui.txtDocumento->text(), "000001");
    teclear(f.dir.txtUbigeo, "150101");
    f.cmdStandard_Click(0);
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(texto("SELECT Auxiliar || '|' || RUC || '|' || Tipo_Documento FROM Au2024"), "12345678   |12345678|000001");
    // With balances the current row is not deleted.
    s.BaseEmpresa.execute("INSERT INTO Sa2024 (Cuenta, Auxiliar, Busqueda) VALUES ('4212', '12345678', 'x')");
    f.seleccionarFila(0);
    f.cmdEditButtons_Click(2);
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Count(*) FROM Au2024"), "1");
    ASSERT_FALSE(guion.texts().empty());
    EXPECT_EQ(guion.texts().back(), kAuxiliarConSaldos);
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 0);
}

TEST_F(FormasTest, DireccionCascadas) {
    Bancos f(sv);
    f.cmdEditButtons_Click(0);
    EXPECT_EQ(f.ui.txtCodigo->text(), "00001");
    EXPECT_EQ(f.ui.txtMoneda->text(), "000001");
    EXPECT_EQ(f.ui.cmbMoneda->currentText(), "Sol");
    EXPECT_EQ(f.ui.txtSunat->text(), "000099");
    struct Caso {
        QString ubigeo, dpto, provincia, distrito;
        bool nombres;
    };
    for (const Caso& c : {Caso{"150101", "000015", "001501", "150101", true}, Caso{"15", "000015", "0015", "15", false},
                          Caso{"", "0000", "00", "", false}}) {
        f.dir.txtUbigeo->setText(c.ubigeo);
        f.direccion->DescomponerUbigeo();
        EXPECT_EQ(f.dir.txtDpto->text(), c.dpto);
        EXPECT_EQ(f.dir.txtProvincia->text(), c.provincia);
        EXPECT_EQ(f.dir.txtDistrito->text(), c.distrito);
        EXPECT_EQ(f.dir.cmbDistrito->currentText().isEmpty(), !c.nombres) << c.ubigeo.toStdString();
    }
    f.dir.txtUbigeo->setText("150101");
    f.direccion->DescomponerUbigeo();
    EXPECT_EQ(f.dir.cmbDepartamento->currentText(), "LIMA");
    EXPECT_EQ(f.dir.cmbProvincia->count(), 10);   // the provinces of Lima
    for (int i = 0; i < f.dir.cmbDistrito->count(); ++i)
        EXPECT_TRUE(f.dir.cmbDistrito->itemData(i).toString().startsWith("1501"));
    // A quick add of a district lists it when it belongs to the shown province's filter.
    f.direccion->agregar = [](const std::string& item, const std::string& prefijo, const std::string&) {
        EXPECT_EQ(item, "Nuevo Distrito");
        EXPECT_EQ(prefijo, "DS");
        return std::string("150199");
    };
    f.dir.cmdDistrito->click();
    EXPECT_EQ(f.dir.txtDistrito->text(), "150199");
}

TEST_F(FormasTest, DireccionDesdeRegistro) {
    Bancos f(sv);
    f.cmdEditButtons_Click(0);   // the record page, where the block is
    const std::string via = texto("SELECT Codigo FROM Gr WHERE Prefijo = 'VI' ORDER BY Nombre LIMIT 1");
    f.dir.txtUbigeo->setText("040101");
    auto fila = s.BaseEmpresa.prepare(
        "SELECT 'AV. SOL' AS NVia, '12' AS Nro, ? AS TVia, NULL AS Interior, 'CERCADO' AS DZona, '000015' AS Departamento, "
        "'001501' AS Provincia, '150101' AS Distrito");
    fila.bind(1, db::Value(via));
    ASSERT_TRUE(fila.step());
    f.direccion->LlenarUbigeo(fila);
    EXPECT_EQ(f.dir.txtNombreVia->text(), "AV. SOL");
    EXPECT_EQ(f.dir.txtNroVia->text(), "12");
    EXPECT_EQ(f.dir.cmbVia->currentText().toStdString(), texto("SELECT Nombre FROM Gr WHERE Prefijo = 'VI' AND Codigo = '" + via + "'"));
    EXPECT_EQ(f.dir.txtInterior->text(), "");
    EXPECT_EQ(f.dir.txtDZona->text(), "CERCADO");
    EXPECT_EQ(f.dir.txtDpto->text(), "000015");
    EXPECT_EQ(f.dir.cmbDepartamento->currentText(), "LIMA");
    EXPECT_EQ(f.dir.cmbProvincia->count(), 10);   // the provinces of Lima
    EXPECT_EQ(f.dir.cmbProvincia->currentText().toStdString(), texto("SELECT Nombre FROM Gr WHERE Prefijo = 'PR' AND Codigo = '001501'"));
    ASSERT_GT(f.dir.cmbDistrito->count(), 0);
    for (int i = 0; i < f.dir.cmbDistrito->count(); ++i)
        EXPECT_TRUE(f.dir.cmbDistrito->itemData(i).toString().startsWith("1501"));
    EXPECT_EQ(f.dir.cmbDistrito->currentText().toStdString(), texto("SELECT Nombre FROM Gr WHERE Prefijo = 'DS' AND Codigo = '150101'"));
    EXPECT_EQ(f.dir.txtUbigeo->text(), "040101");   // the ubigeo box is the host's
    // A row without the address columns empties the block and its narrowed lists.
    auto otra = s.BaseEmpresa.prepare("SELECT 1 AS Otro");
    ASSERT_TRUE(otra.step());
    f.direccion->LlenarUbigeo(otra);
    EXPECT_EQ(f.dir.txtNombreVia->text(), "");
    EXPECT_EQ(f.dir.txtDistrito->text(), "");
    EXPECT_EQ(f.dir.cmbDepartamento->currentIndex(), -1);
    EXPECT_EQ(f.dir.cmbProvincia->count(), 0);
    EXPECT_EQ(f.dir.cmbDistrito->count(), 0);
    EXPECT_EQ(f.dir.txtUbigeo->text(), "040101");
}

// A box refused by Aceptar says so once, names itself when it is empty, and takes the focus back
// with its text selected, so that what is typed next replaces it.
TEST_F(FormasTest, LaCajaRechazadaTomaElFocoConSuTextoElegido) {
    s.BaseEmpresa.executeScript("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis) VALUES ('1041101', 'BANCO UNO', 1);"
                                "INSERT INTO Ba2024 (Codigo, Cuenta, Nombre) VALUES ('00001', '1041101', 'BANCO UNO')");
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<FormularioMaestro>()> crear;
        std::vector<std::pair<const char*, const char*>> tecleado;   // box, text
        const char* rechazada;
        std::string mensaje;
        const char* elegido;
    };
    const std::vector<Caso> casos = {
        {"Auxiliares", [&] { return std::make_unique<Auxiliares>(sv); }, {{"txtCodigo", "20100066603"}}, "txtNombre",
         app::TextoMensajeEstandar(1) + ": Nombre", ""},
        // A RUC whose check digit is wrong: refused as the journal lines refuse it.
        {"Auxiliares", [&] { return std::make_unique<Auxiliares>(sv); },
         {{"txtCodigo", "20609876541"}, {"txtNombre", "MAL DIGITO SAC"}}, "txtCodigo", "Ingreso de RUC Errado.",
         "20609876541"},
        {"Agrupacion", [&] { return std::make_unique<Agrupacion>(sv); }, {{"txtCodigo", "V01"}}, "txtNombre",
         app::TextoMensajeEstandar(1) + ": Nombre", ""},
        {"Agrupacion", [&] { return std::make_unique<Agrupacion>(sv); }, {{"txtCodigo", "AG01"}, {"txtNombre", "AGRUPA"}},
         "txtCodigo", "", "AG01"},
        {"Bancos", [&] { return std::make_unique<Bancos>(sv); }, {{"cmbPlan", "1041101"}}, "cmbPlan",
         app::TextoMensajeEstandar(9), "1041101"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nombre) + " " + c.rechazada);
        auto f = c.crear();
        f->show();
        f->cmdEditButtons_Click(0);
        QApplication::setActiveWindow(f.get());
        QApplication::processEvents();
        for (const auto& [caja, texto] : c.tecleado) {
            auto* w = f->findChild<QWidget*>(QString::fromUtf8(caja));
            ASSERT_TRUE(w);
            auto* l = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->lineEdit() : qobject_cast<QLineEdit*>(w);
            ASSERT_TRUE(l);
            l->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(l, QString::fromUtf8(texto));
        }
        guion.clear();
        QTest::mouseClick(f->findChild<QAbstractButton*>(QStringLiteral("cmdStandard_0")), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(guion.texts().size(), 1u) << ::testing::PrintToString(guion.texts());
        if (!c.mensaje.empty()) {
            EXPECT_EQ(guion.texts().front(), c.mensaje);
        }
        auto* rechazada = f->findChild<QWidget*>(QString::fromUtf8(c.rechazada));
        ASSERT_TRUE(rechazada);
        QWidget* foco = QApplication::focusWidget();
        EXPECT_TRUE(foco == rechazada || (foco && rechazada->isAncestorOf(foco))) << (foco ? foco->objectName().toStdString() : std::string("-"));
        auto* l = qobject_cast<QComboBox*>(foco) ? qobject_cast<QComboBox*>(foco)->lineEdit() : qobject_cast<QLineEdit*>(foco);
        EXPECT_EQ(l ? l->selectedText().toStdString() : std::string("?"), c.elegido);
    }
}

// Insert in the banks proposes the next code selected: the code typed takes its place.
TEST_F(FormasTest, BancosProponeSuCodigoElegido) {
    s.BaseEmpresa.executeScript("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis) VALUES ('1041101', 'BANCO UNO', 1);"
                                "INSERT INTO Ba2024 (Codigo, Cuenta, Nombre) VALUES ('00001', '1041101', 'BANCO UNO')");
    Bancos f(sv);
    f.show();
    QApplication::setActiveWindow(&f);
    QApplication::processEvents();
    f.cmdEditButtons_Click(0);
    QApplication::processEvents();
    auto* codigo = f.findChild<QLineEdit*>(QStringLiteral("txtCodigo"));
    ASSERT_TRUE(codigo);
    if (QApplication::focusWidget() != codigo) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    EXPECT_EQ(codigo->selectedText().toStdString(), "00002");
    QTest::keyClicks(codigo, QStringLiteral("00007"));
    EXPECT_EQ(codigo->text().toStdString(), "00007");
}

// A bank whose account another writer stored padded opens for Modificar on the chart's account,
// named, and is saved again as it stands.
TEST_F(FormasTest, BancosConLaCuentaGuardadaConBlancos) {
    s.BaseEmpresa.executeScript("INSERT INTO Pl2024 (Cuenta, Nombre, Analisis) VALUES ('1041101', 'BANCO UNO', 1);"
                                "INSERT INTO Ba2024 (Codigo, Cuenta, Nombre, Numero_de_Cuenta, Moneda, Codigo_Sunat) "
                                "VALUES ('00001', '1041101   ', 'BANCO UNO', '191-0001', '000001', '000099')");
    Bancos f(sv);
    f.show();
    ASSERT_EQ(f.filas(), 1);
    f.seleccionarFila(0);
    f.cmdEditButtons_Click(1);
    QApplication::processEvents();
    EXPECT_EQ(f.ui.cmbPlan->currentText().toStdString(), "1041101");
    EXPECT_EQ(f.ui.lblCuenta->text().toStdString(), "BANCO UNO");
    guion.clear();
    f.cmdStandard_Click(0);
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(texto("SELECT trim(Cuenta) || '|' || Nombre FROM Ba2024"), "1041101|BANCO UNO");
}

// An auxiliary whose document type another writer stored padded and in small letters opens for
// Modificar with the type's name, and the type typed in small letters is found in the list.
TEST_F(FormasTest, AuxiliaresConElTipoDeDocumentoGuardadoEnOtrasLetras) {
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre, Tipo_Documento, RUC, Estado) "
                          "VALUES ('PENA0000001', 'PEÑA', '00000a   ', 'X123', '000001')");
    const std::string nombre = texto("SELECT Nombre FROM Gr WHERE Prefijo = 'DI' AND Codigo = '00000A'");
    Auxiliares f(sv);
    f.show();
    ASSERT_EQ(f.filas(), 1);
    f.seleccionarFila(0);
    f.cmdEditButtons_Click(1);
    QApplication::processEvents();
    EXPECT_EQ(f.ui.cmbDocumento->currentText().toStdString(), nombre);
    f.ui.txtDocumento->selectAll();
    QTest::keyClick(f.ui.txtDocumento, Qt::Key_Backspace);
    QTest::keyClicks(f.ui.txtDocumento, "a");
    guion.clear();
    EXPECT_TRUE(f.ValidateField(f.ui.txtDocumento));
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(f.ui.txtDocumento->text().toStdString(), "00000a");
    EXPECT_EQ(f.ui.cmbDocumento->currentText().toStdString(), nombre);
}

TEST_F(FormasTest, BancosCuentaUnicaYCuentasDeClase10) {
    s.BaseEmpresa.executeScript(
        "INSERT INTO Pl2024 (Cuenta, Nombre, Analisis) VALUES ('1041101', 'BANCO UNO CTA CTE', 1), ('1041102', 'BANCO DOS', 1), "
        "('10411', 'CUENTAS CORRIENTES', 0), ('1211101', 'FACTURAS', 1), ('1011101', 'CAJA', 1)");
    Bancos f(sv);
    std::vector<std::string> cuentas;
    for (int i = 0; i < f.ui.cmbPlan->count(); ++i) cuentas.push_back(f.ui.cmbPlan->itemText(i).toStdString());
    EXPECT_EQ(cuentas, (std::vector<std::string>{"1011101", "1041101", "1041102"}));
    f.cmdEditButtons_Click(0);
    f.ui.cmbPlan->setCurrentIndex(1);
    EXPECT_EQ(f.ui.lblCuenta->text(), "BANCO UNO CTA CTE");
    teclear(f.ui.txtNumero, "191-0001");
    f.cmdStandard_Click(0);
    EXPECT_TRUE(guion.texts().empty()) << guion.texts().front();
    EXPECT_EQ(texto("SELECT Codigo || '|' || Cuenta || '|' || Nombre || '|' || Moneda || '|' || Codigo_Sunat FROM Ba2024"),
              "00001|1041101|BANCO UNO CTA CTE|000001|000099");
    // A second record on the same account is refused; the cash account needs no number.
    f.cmdEditButtons_Click(0);
    f.ui.cmbPlan->setCurrentIndex(1);
    f.cmdStandard_Click(0);
    EXPECT_EQ(guion.texts(), std::vector<std::string>{app::TextoMensajeEstandar(9)});
    // Typed text that is no class-10 analysis account of the chart is refused.
    guion.clear();
    for (const char* tecleado : {"9999", "1211101", "10411"}) {
        f.ui.cmbPlan->setEditText(QString::fromUtf8(tecleado));
        f.cmdStandard_Click(0);
    }
    EXPECT_EQ(guion.texts(), std::vector<std::string>(3, app::TextoMensajeEstandar(3)));
    f.ui.cmbPlan->setCurrentIndex(0);
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Count(*) FROM Ba2024"), "2");
}

TEST_F(FormasTest, VentanaPrincipalAbreLasFormasPorSuClave) {
    app::Principal p;
    sv.ventanaPrincipal = &p;
    RegistrarMaestros(p, sv);
    EXPECT_TRUE(p.abridorWeb);   // the web command opens its page through AbrirPaginaWeb
    p.resize(1366, 768);
    p.show();
    QCoreApplication::processEvents();
    for (const char* clave : {"Documentos", "Agrupacion", "Cambios", "Grupos", "Auxiliares", "Bancos"}) {
        ASSERT_TRUE(p.tieneComando(clave)) << clave;
        p.ActiveBar31_ToolClick(clave);
        QMdiSubWindow* w = p.mdi()->activeSubWindow();
        ASSERT_NE(w, nullptr) << clave;
        EXPECT_EQ(w->widget()->objectName().toStdString(), clave);
        // Opened by the window host: listed in the task band and whole inside the client area.
        QCoreApplication::processEvents();
        EXPECT_EQ(w->widget()->property("Tag").toString(), "View") << clave;
        // Its list's columns show whole.
        auto* f = qobject_cast<FormularioMaestro*>(w->widget());
        ASSERT_NE(f, nullptr);
        int columnas = 0;
        for (int c = 0; c < f->TDBGrid1->model()->columnCount(); ++c)
            if (!f->TDBGrid1->isColumnHidden(c)) columnas += f->TDBGrid1->columnWidth(c);
        EXPECT_GE(f->TDBGrid1->viewport()->width() - f->TDBGrid1->verticalHeader()->width(), std::min(columnas, 1100)) << clave;
        EXPECT_TRUE(p.mdi()->viewport()->rect().contains(w->geometry()))
            << clave << " " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height() << " in "
            << p.mdi()->viewport()->width() << "x" << p.mdi()->viewport()->height();
    }
    const int abiertas = static_cast<int>(p.mdi()->subWindowList().size());
    p.ActiveBar31_ToolClick("Cambios");   // the open form comes to the front
    EXPECT_EQ(static_cast<int>(p.mdi()->subWindowList().size()), abiertas);
    EXPECT_EQ(p.mdi()->activeSubWindow()->widget()->objectName(), "Cambios");
    // Screenshots of the forms for a look, when asked.
    if (const char* carpeta = std::getenv("VORLAN_CAPTURAS")) {
        p.resize(1100, 800);
        for (QMdiSubWindow* w : p.mdi()->subWindowList()) {
            auto* f = qobject_cast<FormularioMaestro*>(w->widget());
            f->VSIndexTab->setCurrentIndex(f->VSIndexTab->isTabEnabled(2) ? 2 : 0);
            w->widget()->grab().save(QString::fromUtf8(carpeta) + "/" + w->widget()->objectName() + ".png");
        }
    }
}

TEST_F(FormasTest, AgregarTCGuardaLoQueMuestra) {
    {
        AgregarTC d(s, nullptr);
        d.StringFecha = "08/03/2021";
        d.txtCompra->setText("3.3");
        d.txtVenta->setText("0");
        d.cmdStandard_Click(0);   // a rate of 0 is refused, the box named
        EXPECT_EQ(guion.texts(), std::vector<std::string>{app::TextoMensajeEstandar(1) + ": Venta"});
        EXPECT_EQ(d.CodigoSeleccionado, "");
        d.txtVenta->setText("3.31");
        d.cmdStandard_Click(0);
        EXPECT_EQ(d.CodigoSeleccionado, "Ok");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(texto("SELECT Compra || '/' || Venta || '|' || Usuario FROM Ca WHERE Fecha = '2021-03-08'"), "3.3/3.31|ANA");
    {
        // The row is there (a download found it) and the user corrects the selling rate.
        AgregarTC d(s, nullptr);
        d.StringFecha = "08/03/2021";
        d.IsLoad = true;
        d.txtCompra->setText("3.3");
        d.txtVenta->setText("3.32");
        d.cmdStandard_Click(0);
    }
    EXPECT_EQ(texto("SELECT Count(*) || '|' || Venta FROM Ca"), "1|3.32");
    {
        AgregarTC d(s, nullptr);
        d.StringFecha = "09/03/2021";
        d.txtCompra->setText("3.3");
        d.txtVenta->setText("3.31");
        d.show();
        d.close();   // closing the window is "Cancelar"
        EXPECT_EQ(d.CodigoSeleccionado, "");
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "1");
    {
        // A date that is no date: "Aceptar" says why it stores nothing; a download that finds no
        // rate says so in the dialog's status line.
        AgregarTC d(s, nullptr);
        d.StringFecha = "31/02/2021";
        d.txtCompra->setText("3.3");
        d.txtVenta->setText("3.31");
        guion.clear();
        d.cmdStandard_Click(0);
        EXPECT_EQ(guion.texts(), std::vector<std::string>{"La fecha \"31/02/2021\" no es válida: no se puede grabar su tipo de cambio."});
        EXPECT_EQ(d.CodigoSeleccionado, "");
        d.StringFecha = "10/03/2021";
        guion.clear();
        d.cmdTipodeCambio_Click();   // no service address is set
        // Said once, in Spanish, under the dialog's own title.
        ASSERT_EQ(guion.boxes().size(), 1u) << ::testing::PrintToString(guion.texts());
        EXPECT_EQ(guion.boxes()[0].title, "Tipo de Cambio");
        EXPECT_NE(guion.boxes()[0].text.find("No hay un servicio de tipos de cambio configurado"), std::string::npos);
        EXPECT_EQ(d.lblEstado->text(), "No se obtuvo el tipo de cambio del 10/03/2021: ingréselo.");
        EXPECT_FALSE(d.IsLoad);
    }
    EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "1");
}

TEST_F(FormasTest, ProductosLeeCadaNivelAlAbrirloYEligeSegunElNivel) {
    codigosDelSistema(
        " ('01', '000043', 'TECNOLOGIA'), ('01', '000010', 'ANIMALES VIVOS'),"
        " ('GR', '004321', 'COMPUTADORES'), ('GR', '004399', 'SIN CLASES'), ('GR', '001011', 'GANADO'),"
        " ('CL', '432115', 'PORTATILES'), ('CM', '43211503', 'NOTEBOOK');");
    Productos p(s);
    ASSERT_EQ(p.SSTree1->topLevelItemCount(), 2);
    QTreeWidgetItem* tecnologia = p.SSTree1->topLevelItem(1);   // by name
    EXPECT_EQ(tecnologia->text(0), "TECNOLOGIA");
    EXPECT_EQ(tecnologia->childCount(), 0);   // read when opened
    p.nodoPulsado(tecnologia);
    EXPECT_EQ(p.CodigoSeleccionado, "");   // a segment chooses nothing
    tecnologia->setExpanded(true);
    ASSERT_EQ(tecnologia->childCount(), 2);   // not the family of the other segment
    QTreeWidgetItem* computadores = tecnologia->child(0);
    QTreeWidgetItem* sinClases = tecnologia->child(1);
    p.nodoPulsado(sinClases);
    EXPECT_EQ(p.CodigoSeleccionado, "4399");   // a family not opened: its 4 digits
    p.CodigoSeleccionado.clear();
    computadores->setExpanded(true);
    p.nodoPulsado(computadores);
    EXPECT_EQ(p.CodigoSeleccionado, "");   // opened, with classes: nothing
    QTreeWidgetItem* portatiles = computadores->child(0);
    p.nodoPulsado(portatiles);
    EXPECT_EQ(p.CodigoSeleccionado, "432115");
    portatiles->setExpanded(true);
    p.nodoPulsado(portatiles->child(0));
    EXPECT_EQ(p.CodigoSeleccionado, "43211503");
}

TEST_F(FormasTest, UbigeoArbolPorCodigosYEligeSoloDistritos) {
    codigosDelSistema(
        " ('DP', '000015', 'LIMA'), ('DP', '000004', 'AREQUIPA'),"
        " ('PR', '001501', 'LIMA'), ('PR', '001502', 'BARRANCA'), ('PR', '000401', 'AREQUIPA'),"
        " ('DS', '150102', 'ANCON'), ('DS', '150101', 'LIMA'), ('DS', '150201', 'BARRANCA'), ('DS', '040101', 'AREQUIPA');");
    Ubigeo u(s);
    ASSERT_EQ(u.SSTree1->topLevelItemCount(), 1);
    QTreeWidgetItem* raiz = u.SSTree1->topLevelItem(0);
    ASSERT_EQ(raiz->childCount(), 2);
    QTreeWidgetItem* lima = raiz->child(1);   // by name
    EXPECT_EQ(lima->text(0), "LIMA");
    ASSERT_EQ(lima->childCount(), 2);   // the provinces with 15 at characters 3 and 4
    EXPECT_EQ(lima->child(0)->text(0), "BARRANCA");
    QTreeWidgetItem* provinciaLima = lima->child(1);
    ASSERT_EQ(provinciaLima->childCount(), 2);   // the districts that begin with 1501
    EXPECT_EQ(provinciaLima->child(0)->text(0), "ANCON");
    EXPECT_EQ(raiz->child(0)->child(0)->childCount(), 1);
    u.nodoPulsado(provinciaLima);
    EXPECT_EQ(u.CodigoSeleccionado, "");   // a province chooses nothing
    u.nodoPulsado(provinciaLima->child(0));
    EXPECT_EQ(u.CodigoSeleccionado, "150102");
}

namespace {

// The master forms' print: each form's list through its report definition, over the rows the list
// shows, in the list's print order, with the list's filter. The program's folders as start-up
// makes them, with the shipped report definitions, and the session's work database.
struct ImpresionTest : FormasTest {
    void SetUp() override {
        FormasTest::SetUp();
        s.CodigoEmpresa = "C01";
        s.NombreEmpresa = "Comercial Andina SAC";
        s.RucEmpresa = "RUC:20100000001";
        s.AnoProceso = "2024";
        s.MesProceso = "03";
        shell::fijarUnidadPrograma(s, dir / "raiz");
        for (const char* carpeta : {"Layout Files", "Report Files"}) {
            std::filesystem::create_directories(s.CarpetaInstalacion / carpeta);
            const auto fuente = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / (carpeta[0] == 'L' ? "layouts" : "reports/Report Files");
            for (const auto& e : std::filesystem::directory_iterator(fuente))
                std::filesystem::copy_file(e.path(), s.CarpetaInstalacion / carpeta / e.path().filename());
        }
        std::filesystem::create_directories(s.UnidadPrograma / "Temp");
        s.BaseTrabajo = db::Database::create(s.UnidadPrograma / "Temp" / "DmmC0124.db");
        if (!common::RegistroPlugins::Instancia().Registrado("RFormato52"))
            plugins::registrarRFormato52(common::RegistroPlugins::Instancia());
        app::MostrarDialogoModal() = [this](QDialog& d) {
            titulos.push_back(d.windowTitle().toStdString());
            auto* v = d.findChild<report::VisorReporte*>();
            ASSERT_TRUE(v);
            doc = v->ReportSource();
        };
    }
    void TearDown() override { app::MostrarDialogoModal() = [](QDialog& d) { d.exec(); }; }

    // The printed text of each line, cells joined by "|".
    std::vector<std::string> detalle() const {
        std::vector<std::string> r;
        if (!doc) return r;
        for (const auto& f : doc->filas) {
            std::string t;
            for (const auto& c : f) t += (t.empty() ? "" : "|") + c.texto;
            r.push_back(t);
        }
        return r;
    }
    bool contiene(const std::string& texto) const {
        for (const auto& l : detalle())
            if (l.find(texto) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> titulos;
    std::shared_ptr<const report::Documento> doc;
};

} // namespace

TEST_F(ImpresionTest, CambiosNewestFirstWithTheListFilter) {
    s.BaseEmpresa.executeScript("INSERT INTO " + s.ArchivosEmpresa[tabla::Ca] + " (Fecha, Compra, Venta) VALUES ('2024-03-01', 3.701, 3.712),"
                                " ('2024-03-04', 3.705, 3.718), ('2024-02-28', 3.699, 3.709);");
    Cambios f(sv);
    f.definicion().SqlWhere = "Fecha >= '2024-03-01'";
    f.cmdImprimir();
    EXPECT_TRUE(guion.texts().empty());
    ASSERT_TRUE(doc);
    ASSERT_EQ(titulos.size(), 1u);
    EXPECT_EQ(titulos[0], f.windowTitle().toStdString());
    std::vector<std::string> fechas;
    for (const auto& l : detalle())
        for (const char* d : {"01/03/2024", "04/03/2024", "28/02/2024"})
            if (l.rfind(d, 0) == 0) fechas.push_back(d);
    EXPECT_EQ(fechas, (std::vector<std::string>{"04/03/2024", "01/03/2024"}));
    EXPECT_TRUE(contiene("3.718"));
    EXPECT_TRUE(contiene("Comercial Andina SAC"));
    EXPECT_TRUE(contiene("2 registros") || contiene("2|registros"));
    EXPECT_FALSE(s.BaseTrabajo.hasTable(plugins::TablaImpresion(app::lista::Cambios)));   // dropped once shown
}

TEST_F(ImpresionTest, EveryMasterFormPrintsItsRowsThroughItsDefinition) {
    const auto nombreDe = [this](int n) { return s.ArchivosEmpresa[static_cast<size_t>(n)]; };
    s.BaseEmpresa.executeScript(
        "INSERT INTO " + nombreDe(tabla::Do) + " (Codigo, Nombre, Abreviatura, Vencimiento) VALUES ('01', 'FACTURA', 'FAC', 1), ('03', 'BOLETA DE VENTA', 'BV', 0);"
        "INSERT INTO " + nombreDe(tabla::Ag) + " (Codigo, Nombre) VALUES ('A1', 'AGRUPACION UNO');"
        "INSERT INTO " + nombreDe(tabla::Au) + " (Auxiliar, Nombre, NVia, Nro, Telefono, RUC) VALUES ('20100000009', 'PROVEEDOR O''HIGGINS SA', 'AV. LIMA', '123', '4445555', '20100000009');"
        "INSERT INTO " + nombreDe(tabla::Ba) + " (Codigo, Cuenta, Nombre, Numero_de_Cuenta) VALUES ('00001', '1041101', 'BANCO UNO', '191-0001');"
        "INSERT INTO " + nombreDe(tabla::Gr) + " (Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura) VALUES ('CG', '000001', 'CG000001', 'GESTION NORTE', 'GN'),"
        " ('CC', '000001', 'CC000001', 'OTRO TIPO', 'OT');");
    struct Caso {
        const char* nombre;
        std::function<std::unique_ptr<FormularioMaestro>()> crear;
        std::vector<std::string> textos;
    };
    const std::vector<Caso> casos = {
        {"Documentos", [&] { return std::make_unique<Documentos>(sv); }, {"FACTURA", "BOLETA DE VENTA", "FAC"}},
        {"Agrupacion", [&] { return std::make_unique<Agrupacion>(sv); }, {"AGRUPACION UNO"}},
        {"Auxiliares", [&] { return std::make_unique<Auxiliares>(sv); }, {"PROVEEDOR O'HIGGINS SA", "AV. LIMA 123", "4445555"}},
        {"Bancos", [&] { return std::make_unique<Bancos>(sv); }, {"BANCO UNO", "191-0001", "1041101"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        doc.reset();
        auto f = c.crear();
        f->cmdImprimir();
        EXPECT_TRUE(guion.texts().empty());
        ASSERT_TRUE(doc);
        for (const auto& t : c.textos) EXPECT_TRUE(contiene(t)) << t;
    }
    // The code tables print the kind shown, and the record keeps the kind afterwards.
    doc.reset();
    Grupos g(sv);
    g.ElegirGrupo(g.cmbGrupos->findData(QStringLiteral("CG")));
    g.cmdImprimir();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(contiene("GESTION NORTE"));
    EXPECT_FALSE(contiene("OTRO TIPO"));
    EXPECT_EQ(g.definicion().SqlImpresion, "CG");
    EXPECT_EQ(titulos.back(), g.windowTitle().toStdString() + " - " + g.cmbGrupos->currentText().toStdString());
}

TEST(ConsultaImpresion, FilterAndOrderAsTheListGivesThem) {
    struct Caso {
        std::string filtro, orden, esperado;
    };
    const std::vector<Caso> casos = {
        {"", "", "SELECT a FROM t"},
        {"   ", "Fecha Desc", "SELECT a FROM t ORDER BY \"Fecha\" DESC"},
        {"Prefijo = 'CG'", "xCtb.Codigo", "SELECT a FROM t Where Prefijo = 'CG'  ORDER BY \"xCtb\".\"Codigo\""},
        {"", "`xCtb`.`Id`, `Pl`.`Cuenta` asc", "SELECT a FROM t ORDER BY \"xCtb\".\"Id\", \"Pl\".\"Cuenta\" ASC"},
    };
    for (const auto& c : casos) {
        app::RegistroLista r;
        r.SqlImpresion = "SELECT a FROM t";
        r.SqlWhere = c.filtro;
        r.OrdenImpresion = c.orden;
        EXPECT_EQ(app::ConsultaImpresion(r), c.esperado);
    }
    for (const char* malo : {"Fecha; DROP TABLE Ca", "(SELECT 1)", "Fecha,", "Fecha Desc Desc", "a.\"b\""}) {
        app::RegistroLista r;
        r.SqlImpresion = "SELECT a FROM t";
        r.OrdenImpresion = malo;
        EXPECT_THROW(app::ConsultaImpresion(r), std::invalid_argument) << malo;
    }
}

// Every shipped layout of a list window shows, under each column, the value of the column's own
// field: a known row is listed and each layout column is read back against the stored field.
TEST_F(FormasTest, CadaDisenoMuestraElCampoDeSuColumna) {
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<FormularioMaestro>()> crear;
        const char* tabla;
        const char* fila;          // the known row
        const char* grupo;         // the code kind the groups window lists ("" none)
        std::vector<const char*> disenos;
    };
    const std::vector<Caso> casos = {
        {"Documentos", [&] { return std::make_unique<Documentos>(sv); }, "Do2024",
         "(Codigo, Nombre, Abreviatura, Vencimiento, Referencia, Usuario, Fecha, Usuario_Mod, Actualizacion) VALUES "
         "('07', 'NOTA DE CREDITO', 'NC', 1, 0, 'ANA', '2024-03-01', 'LUIS', '2024-03-02')", "", {"Default", "Usuario"}},
        {"Auxiliares", [&] { return std::make_unique<Auxiliares>(sv); }, "Au2024",
         "(Auxiliar, Nombre, RUC, Usuario, Fecha, Usuario_Mod, Actualizacion) VALUES "
         "('20100000009', 'ACME S.A.', '20100000009', 'ANA', '2024-03-01', 'LUIS', '2024-03-02')", "", {"Default", "Usuario"}},
        {"Bancos", [&] { return std::make_unique<Bancos>(sv); }, "Ba2024",
         "(Codigo, Cuenta, Nombre, Moneda, Numero_de_Cuenta, Usuario, Fecha, Usuario_Mod, Actualizacion) SELECT "
         "'01', '1041', 'BANCO UNO', max(Codigo), '191-555', 'ANA', '2024-03-01', 'LUIS', '2024-03-02' FROM Gr WHERE Prefijo = 'MN'", "", {"Default", "Usuario"}},
        {"Cambios", [&] { return std::make_unique<Cambios>(sv); }, "Ca",
         "(Fecha, Compra, Venta, Usuario, Ingreso, Usuario_Mod, Actualizacion) VALUES "
         "('2024-03-04', 3.7, 3.75, 'ANA', '2024-03-01', 'LUIS', '2024-03-02')", "", {"Default", "Usuario"}},
        {"Agrupacion", [&] { return std::make_unique<Agrupacion>(sv); }, "Ag2024",
         "(Codigo, Nombre, Usuario, Fecha, Usuario_Mod, Actualizacion) VALUES "
         "('V01', 'VENTAS', 'ANA', '2024-03-01', 'LUIS', '2024-03-02')", "", {"Default", "Usuario"}},
        {"Grupos", [&] { return std::make_unique<Grupos>(sv); }, "Gr",
         "(Prefijo, Codigo, PrefijoCodigo, Nombre, Abreviatura, Usuario, Fecha, Usuario_Mod, Actualizacion) VALUES "
         "('CG', '999999', 'CG999999', 'CENTRO X', 'CX', 'ANA', '2024-03-01', 'LUIS', '2024-03-02')", "CG",
         {"Default", "Usuario"}},
        {"Grupos", [&] { return std::make_unique<Grupos>(sv); }, "Gr",
         "(Prefijo, Codigo, PrefijoCodigo, Nombre, Ingreso, Usuario, Fecha, Usuario_Mod, Actualizacion) VALUES "
         "('TV', '99999', 'TV99999', 'TASA X', 2.5, 'ANA', '2024-03-01', 'LUIS', '2024-03-02')", "TV",
         {"TasaDefault", "TasaUsuario"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.ventana) + " " + c.grupo);
        s.BaseEmpresa.execute(std::string("INSERT INTO ") + c.tabla + " " + c.fila);
        const std::string clave = *c.grupo ? std::string(" WHERE Prefijo = '") + c.grupo + "' AND Codigo LIKE '99999%'" : "";
        auto f = c.crear();
        if (*c.grupo) {
            auto* g = static_cast<Grupos*>(f.get());
            g->ElegirGrupo(g->cmbGrupos->findData(QString::fromUtf8(c.grupo)));
        }
        grid::TDBGrid* grilla = f->TDBGrid1;
        ASSERT_TRUE(grilla);
        const auto& a = *grilla->Array();
        int fila = -1;
        for (int r = 0; r < a.Count(1); ++r)
            if (a.Value(r, 0).toText() == texto(std::string("SELECT ") + a.Campos.at(0) + " FROM " + c.tabla + clave)) fila = r;
        ASSERT_GE(fila, 0);
        for (const char* d : c.disenos) {
            SCOPED_TRACE(d);
            grilla->LayoutName = d;
            grilla->LoadLayout();
            ASSERT_GT(grilla->ColumnCount(), 0);
            for (int col = 0; col < grilla->ColumnCount(); ++col) {
                const std::string campo = grilla->DataField(col);
                SCOPED_TRACE(campo);
                const int datos = grilla->ColumnaArreglo(col);
                ASSERT_GE(datos, 0) << "the list has no field " << campo;
                if (campo == "Moneda") {   // the currency's name, not its code
                    const std::string nombre = texto("SELECT Nombre FROM Gr WHERE Prefijo = 'MN' AND Codigo = (SELECT Moneda FROM " +
                                                     std::string(c.tabla) + ")");
                    EXPECT_NE(nombre, "<sin fila>");
                    EXPECT_EQ(a.Value(fila, datos).toText(), nombre);
                } else if (s.BaseEmpresa.tableDef(c.tabla).field(campo)) {
                    EXPECT_EQ(a.Value(fila, datos).toText(), texto("SELECT " + campo + " FROM " + c.tabla + clave));
                }
                // What the grid shows is the cell of that field.
                EXPECT_EQ(grilla->model()->index(fila, col).data().toString(), grilla->modelo().textoCelda(col, a.Value(fila, datos)));
            }
        }
    }
}

// A rate download that fails (the service answers an error) stores nothing and leaves the window
// as it was: the same tab and record, no wait cursor, every box usable and the focus in a box of
// the record, where the rates can then be typed by hand.
// The rate-entry dialog names the date without a rate and takes the keys typed next in the buying
// rate, in place of what it held; Enter in the selling rate accepts the rates typed, it asks the
// web for nothing.
TEST_F(FormasTest, AgregarTCDiceLaFechaYTomaLasTeclas) {
    test::ServidorFalso falso;
    QSettings ajustes(QString::fromStdString((dir.path() / "v.ini").string()), QSettings::IniFormat);
    ajustes.setValue(kClaveTipoCambio, QString::fromStdString(falso.base()));
    AgregarTC d(s, &ajustes);
    d.StringFecha = "10/03/2021";
    d.txtCompra->setText("3.300");
    bool aceptado = false;
    QTimer::singleShot(0, &d, [&] {
        EXPECT_NE(d.lblEstado->text().toStdString().find("No hay tipo de cambio registrado para el 10/03/2021"),
                  std::string::npos)
            << d.lblEstado->text().toStdString();
        EXPECT_FALSE(d.lblTC[1]->text().isEmpty());
        if (d.focusWidget() != d.txtCompra) {
            ADD_FAILURE() << "focus: " << (d.focusWidget() ? d.focusWidget()->objectName().toStdString() : "none");
            d.reject();
            return;
        }
        QTest::keyClicks(d.txtCompra, QStringLiteral("3.31"));
        EXPECT_EQ(d.txtCompra->text().toStdString(), "3.31");
        d.txtVenta->setFocus();
        QTest::keyClicks(d.txtVenta, QStringLiteral("3.32"));
        QTest::keyClick(d.txtVenta, Qt::Key_Return);
        aceptado = d.CodigoSeleccionado == "Ok";
        if (d.isVisible()) d.reject();
    });
    d.exec();
    EXPECT_TRUE(aceptado) << ::testing::PrintToString(guion.texts());
    EXPECT_TRUE(falso.pedidos.empty());
    EXPECT_EQ(texto("SELECT Compra || ' ' || Venta FROM Ca WHERE Fecha = '2021-03-10'"), "3.31 3.32");
}

TEST_F(FormasTest, CambiosAFailedDownloadLeavesTheRecordUsable) {
    test::ServidorFalso falso;
    falso.respuestas = {{404, "no", "text/plain", false}};
    QSettings ajustes(QString::fromStdString((dir.path() / "v.ini").string()), QSettings::IniFormat);
    ajustes.setValue(kClaveTipoCambio, QString::fromStdString(falso.base()));
    sv.settings = &ajustes;
    Cambios f(sv);
    f.tiempoEsperaMs = 3000;
    f.show();
    QApplication::setActiveWindow(&f);
    f.cmdEditButtons_Click(0);
    ASSERT_EQ(f.VSIndexTab->currentIndex(), 2);
    teclear(f.ui.txtFecha, "10/03/2021");
    f.ui.cmdTipodeCambio->click();
    EXPECT_FALSE(falso.pedidos.empty());
    EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "0");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.VSIndexTab->currentIndex(), 2);
    EXPECT_EQ(f.ui.txtFecha->text(), "10/03/2021");
    for (QWidget* w : {static_cast<QWidget*>(&f), static_cast<QWidget*>(f.ui.txtFecha), static_cast<QWidget*>(f.ui.txtCompra),
                       static_cast<QWidget*>(f.ui.txtVenta)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f.focusWidget(), f.ui.txtFecha);
    // The rates typed by hand are then stored as usual.
    teclear(f.ui.txtCompra, "3.3150");
    teclear(f.ui.txtVenta, "3.3200");
    f.cmdStandard_Click(0);
    EXPECT_EQ(texto("SELECT Count(*) FROM Ca"), "1");
    sv.settings = nullptr;
}

namespace {
// Three documents in the table, as another session left them.
void tresDocumentos(db::Database& b) {
    b.execute("INSERT INTO Do2024 (Codigo, Nombre, Abreviatura, Usuario, Fecha, Actualizacion) VALUES "
              "('01', 'FACTURA', 'FAC', 'DIVUDAVO', '2026-12-18', '1980-01-01'), "
              "('02', 'BOLETA', 'BV', 'ANA', '2026-12-18', '2026-12-19'), "
              "('03', 'NOTA DE CREDITO', 'NC', 'ANA', '2026-12-18', '1980-01-01')");
}
QPoint centroFila(grid::TDBGrid* g, int fila) { return g->visualRect(g->model()->index(fila, 0)).center(); }
} // namespace

// Leaving a record tab by "Cancelar" gives back a live list, as "Aceptar" does: a click picks
// the row clicked, and "Modificar" opens that row.
TEST_F(FormasTest, TrasCancelarLaListaSigueAlClic) {
    tresDocumentos(s.BaseEmpresa);
    Documentos f(sv);
    f.resize(900, 600);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto* modificar = f.findChild<QPushButton*>(QStringLiteral("cmdEditButtons_1"));
    auto* cancelar = f.findChild<QPushButton*>(QStringLiteral("cmdStandard_1"));
    auto* aceptar = f.findChild<QPushButton*>(QStringLiteral("cmdStandard_0"));
    ASSERT_TRUE(modificar && cancelar && aceptar);
    struct Caso { QPushButton* salida; int fila; const char* codigo; };
    for (const Caso& c : {Caso{cancelar, 2, "03"}, Caso{aceptar, 1, "02"}, Caso{cancelar, 0, "01"}}) {
        SCOPED_TRACE(c.codigo);
        QTest::mouseClick(modificar, Qt::LeftButton);
        ASSERT_EQ(f.VSIndexTab->currentIndex(), 3);
        QTest::mouseClick(c.salida, Qt::LeftButton);
        ASSERT_EQ(f.VSIndexTab->currentIndex(), 0);
        EXPECT_TRUE(f.TDBGrid1->isEnabled());
        QTest::mouseClick(f.TDBGrid1->viewport(), Qt::LeftButton, {}, centroFila(f.TDBGrid1, c.fila));
        EXPECT_EQ(f.TDBGrid1->Bookmark(), c.fila);
        QTest::mouseClick(modificar, Qt::LeftButton);
        EXPECT_EQ(f.ui.txtCodigo->text().toStdString(), c.codigo);
        QTest::mouseClick(cancelar, Qt::LeftButton);
    }
}

// The list writes every date as DD/MM/YYYY, the empty date as nothing, and no column cuts its
// texts.
TEST_F(FormasTest, ListaConFechasDeUnFormatoYTextosEnteros) {
    tresDocumentos(s.BaseEmpresa);
    Documentos f(sv);
    f.resize(700, 500);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    grid::TDBGrid* g = f.TDBGrid1;
    auto celda = [g](int fila, const char* campo) {
        return g->model()->index(fila, g->ColumnIndex(campo)).data().toString().toStdString();
    };
    EXPECT_EQ(celda(0, "Fecha"), "18/12/2026");
    EXPECT_EQ(celda(1, "Actualizacion"), "19/12/2026");
    EXPECT_EQ(celda(0, "Actualizacion"), "");
    EXPECT_EQ(celda(2, "Actualizacion"), "");
    for (const char* campo : {"Usuario", "Fecha", "Actualizacion", "Nombre"}) {
        const int c = g->ColumnIndex(campo);
        for (int fila = 0; fila < 3; ++fila) {
            const QString t = g->model()->index(fila, c).data().toString();
            EXPECT_LE(g->fontMetrics().horizontalAdvance(t) + 6, g->columnWidth(c)) << campo << " " << t.toStdString();
        }
    }
}

// Every new record opens at the top of its page, the code box in view and with the focus, also
// after a record scrolled down to its end; a box the keys reach is scrolled into view.
TEST_F(FormasTest, NuevoAbreArribaConElCodigoALaVista) {
    Auxiliares f(sv);
    f.resize(760, 320);   // a page taller than the window
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);
    auto* area = f.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    auto* nuevo = f.findChild<QPushButton*>(QStringLiteral("cmdEditButtons_0"));
    auto* cancelar = f.findChild<QPushButton*>(QStringLiteral("cmdStandard_1"));
    auto aLaVista = [area](QWidget* w) {
        const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        return area->viewport()->rect().contains(r);
    };
    QTest::mouseClick(nuevo, Qt::LeftButton);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0) << "the page fits: nothing to scroll";
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_FALSE(aLaVista(f.ui.txtCodigo));
    QTest::mouseClick(cancelar, Qt::LeftButton);
    QTest::mouseClick(nuevo, Qt::LeftButton);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    EXPECT_EQ(f.focusWidget(), f.ui.txtCodigo);
    EXPECT_TRUE(aLaVista(f.ui.txtCodigo));
    // The last box of the page, given the focus, comes into view.
    f.ui.txtRUC->setFocus();
    QApplication::processEvents();
    if (QApplication::focusWidget() != f.ui.txtRUC) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    EXPECT_TRUE(aLaVista(f.ui.txtRUC));
}

// The keys walk the auxiliary's record as it reads: Tab from the code goes to the name; the name
// box shows a name of 35 characters whole.
TEST_F(FormasTest, AuxiliaresTabDelCodigoAlNombre) {
    Auxiliares f(sv);
    f.resize(1000, 700);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);
    f.cmdEditButtons_Click(0);
    QApplication::processEvents();
    const std::pair<QWidget*, QWidget*> pasos[] = {{f.ui.txtCodigo, f.ui.txtNombre},
                                                   {f.ui.txtNombre, f.ui.txtComercial},
                                                   {f.ui.txtComercial, f.dir.cmbVia}};
    for (const auto& [desde, hacia] : pasos) {
        SCOPED_TRACE(desde->objectName().toStdString());
        desde->setFocus();
        QTest::keyClick(desde, Qt::Key_Tab);
        EXPECT_EQ(f.focusWidget(), hacia) << (f.focusWidget() ? f.focusWidget()->objectName().toStdString() : "");
    }
    const QString nombre = QStringLiteral("DISTRIBUIDORA COMERCIAL ANDINA SAC.");
    ASSERT_EQ(nombre.size(), 35);
    f.ui.txtNombre->setText(nombre);
    EXPECT_LE(f.ui.txtNombre->fontMetrics().horizontalAdvance(nombre), f.ui.txtNombre->contentsRect().width() - 4);
}

// Enter in the list of kinds goes on to the next control as Tab does, in every form with such a
// list.
TEST_F(FormasTest, EnterEnLaListaDeTiposPasaAlSiguienteControl) {
    Grupos f(sv);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);
    f.cmbGrupos->setFocus();
    QTest::keyClick(f.cmbGrupos, Qt::Key_Tab);
    QWidget* siguiente = f.focusWidget();
    ASSERT_NE(siguiente, f.cmbGrupos);
    f.cmbGrupos->setFocus();
    const int antes = f.cmbGrupos->currentIndex();
    QTest::keyClick(f.cmbGrupos, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), siguiente);
    EXPECT_EQ(f.cmbGrupos->currentIndex(), antes);
}
