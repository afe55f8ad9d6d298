#include "Fixture.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

#include "common/ControlErrores.h"
#include "common/Progreso.h"
#include "common/clsStack.h"
#include "db/text.h"
#include "grid/TDBGrid.h"
#include "mainwindow/Principal.h"
#include "shell/startup/BackupDiario.h"
#include "shell/startup/Claves.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Meses.h"
#include "shell/startup/RegistroODBC.h"
#include "shell/startup/Seleccion.h"

using namespace vorlan;
using namespace vorlan::shell;

namespace {
constexpr const char* kCodigo = "20100000001";

std::string leer(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

class SeleccionTest : public ArranqueTest {
protected:
    void SetUp() override {
        ArranqueTest::SetUp();
        datos = raiz / "datos";
        db::Database d = db::Database::open(sistemaPreparado(), "qzk");
        CrearAdministrador(d, "DIVUDAVO", "clave", CostoClave::Minimo);
        d.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Path, Niveles, INiveles, ENiveles, Tipo_Plan) "
                  "VALUES (?, 'EMPRESA UNO', '20100000001', ?, '21112', '', '', 0)",
                  {kCodigo, datos.string()});
        claves = {{0, "clave"}};
    }
    // Start-up, then the company chosen in the list.
    void elegirEmpresa() {
        ASSERT_TRUE(arrancar()) << ::testing::PrintToString(guion.texts());
        Seleccion sel(s, h());
        ASSERT_FALSE(sel.cerrar());
        ASSERT_EQ(sel.filas(), 2);
        ASSERT_TRUE(sel.Elegir(sel.filaDe(kCodigo)));
    }
    fs::path datos;
};

TEST_F(SeleccionTest, EmpresaYPeriodoAbrenVerificanYBloquean) {
    elegirEmpresa();
    EXPECT_EQ(s.CodigoEmpresa, kCodigo);
    EXPECT_EQ(s.NombreEmpresa, "EMPRESA UNO");
    EXPECT_EQ(s.RucEmpresa, "RUC:20100000001");
    EXPECT_EQ(s.NivelesCuenta.LongitudCuenta, 7);
    EXPECT_FALSE(s.BaseEmpresa.isOpen());
    EXPECT_TRUE(h().isEnabled("prMes"));
    EXPECT_FALSE(h().isEnabled("taPlan"));
    EXPECT_TRUE(h().isEnabled("prCreaEmp"));
    EXPECT_EQ(h().caption("Empresa"), "EMPRESA UNO");

    Meses m(s, h(), app->esAdministrador());
    m.txtAno->setValue(2024);
    m.lstMeses->setCurrentRow(3);
    ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    EXPECT_EQ(s.MesProceso, "04");
    EXPECT_EQ(s.AnoProceso, "2024");
    ASSERT_TRUE(s.BaseEmpresa.isOpen());
    EXPECT_TRUE(fs::exists(datos / ("D" + std::string(kCodigo) + "24.db")));
    EXPECT_TRUE(s.BaseEmpresa.hasTable("Tr042024"));
    EXPECT_EQ(h().listIndex("barMes"), 3);
    EXPECT_EQ(h().listIndex("barAno"), 24);
    EXPECT_TRUE(h().isEnabled("taPlan"));   // the administrator holds every right
    EXPECT_TRUE(h().isEnabled("barAno"));
    EXPECT_EQ(s.MesBloqueado, 0);
    // The refresh of the shown month: no lines, only the caption; with lines, their count and
    // the lock button for the administrator.
    m.RefrescarPeriodo();
    EXPECT_EQ(m.lblMes->text(), "Marzo 2024");
    EXPECT_TRUE(m.cmdCierres->isHidden());
    s.BaseEmpresa.execute("INSERT INTO Tr042024 (Tipo, Numero) VALUES ('001', '000001')");
    m.RefrescarPeriodo();
    EXPECT_EQ(m.lblMes->text(), "1 Registros");
    EXPECT_FALSE(m.cmdCierres->isHidden());
    // The company-year database is a data source of the SQLite ODBC driver.
    std::string ini = leer(e.odbcIni);
    EXPECT_NE(ini.find("[M" + std::string(kCodigo) + "24.db]"), std::string::npos) << ini;
    ASSERT_FALSE(DriverSQLiteODBC().empty());
    EXPECT_NE(ini.find("Driver=" + DriverSQLiteODBC() + "\n"), std::string::npos);
    EXPECT_NE(ini.find("Description=EMPRESA UNO"), std::string::npos);

    // Locking the processing month of a year without its row adds the row.
    Meses m2(s, h(), true);
    ASSERT_EQ(m2.periodoMostrado(), "04");
    s.BaseEmpresa.execute("DELETE FROM xCtbCierres");
    ASSERT_TRUE(m2.CambiarBloqueo());
    EXPECT_EQ(s.MesBloqueado, 1);
    EXPECT_EQ(LeerBloqueo(s.BaseEmpresa, "2024", "04"), 1);
    EXPECT_EQ(m2.cmdCierres->text(), "Desbloquear el Mes");
    EXPECT_FALSE(m2.imgMes->isHidden());
    // Every period shows in the list, "Cierre" the last.
    m2.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m2.lstMeses->viewport()->rect().contains(m2.lstMeses->visualItemRect(m2.lstMeses->item(13))));
    // The lock mark is a picture, no text glyph.
    EXPECT_TRUE(m2.imgMes->text().isEmpty());
    ASSERT_FALSE(m2.imgMes->pixmap().isNull());
    EXPECT_GT(m2.imgMes->pixmap().toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(10, 15).alpha(), 0);
    ASSERT_TRUE(m2.CambiarBloqueo());
    EXPECT_EQ(s.MesBloqueado, 0);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT Count(*) FROM xCtbCierres WHERE Año = '2024'")->toInt(), 1);

    // A year without its database is created only after the user agrees.
    guion.clear();
    guion.answer(ui::Answer::No);
    h().setListIndex("barAno", 25);
    EXPECT_EQ(s.AnoProceso, "2024");
    EXPECT_FALSE(fs::exists(datos / ("D" + std::string(kCodigo) + "25.db")));
    EXPECT_EQ(h().listIndex("barAno"), 24);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_NE(guion.texts()[0].find("No existe la base de datos del año 2025"), std::string::npos) << guion.texts()[0];

    // The year tool opens the database of another year and selects the session period.
    guion.answer(ui::Answer::Yes);
    h().setListIndex("barAno", 25);
    EXPECT_EQ(s.AnoProceso, "2025");
    EXPECT_TRUE(fs::exists(datos / ("D" + std::string(kCodigo) + "25.db")));
    EXPECT_TRUE(s.BaseEmpresa.hasTable("Tr042025"));
    EXPECT_EQ(h().listIndex("barMes"), 3);
    h().setListIndex("barMes", 5);
    EXPECT_EQ(s.MesProceso, "06");
    EXPECT_TRUE(s.BaseEmpresa.hasTable("Tr062025"));

    // Shutdown writes company, period and year into the session row.
    principal.get()->salirPorMenu();
    EXPECT_TRUE(app->sesionGrabada());
    db::Database d = db::Database::open(s.RutaBaseSistema, "qzk");
    auto st = d.prepare("SELECT Empresa, Mes, Ano, wWidth, wHeight FROM SysUsers");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), kCodigo);
    EXPECT_EQ(st.columnText(1), "06");
    EXPECT_EQ(st.columnText(2), "2025");
    EXPECT_GT(st.columnInt(3), 0);
    EXPECT_GT(st.columnInt(4), 0);
}

TEST_F(SeleccionTest, ElSiguienteArranqueReabreLaEmpresaDeLaSesion) {
    {
        db::Database d = db::Database::open(sistemaPreparado(), "qzk");
        d.execute("UPDATE SysUsers SET Empresa = ?, Mes = '03', Ano = '2023'", {kCodigo});
    }
    ASSERT_TRUE(arrancar()) << ::testing::PrintToString(guion.texts());
    EXPECT_EQ(s.CodigoEmpresa, kCodigo);
    ASSERT_TRUE(s.BaseEmpresa.isOpen());
    EXPECT_TRUE(s.BaseEmpresa.hasTable("Tr032023"));
    EXPECT_EQ(h().listIndex("barAno"), 23);
    EXPECT_EQ(h().listIndex("barMes"), 2);
    EXPECT_TRUE(h().isEnabled("taPlan"));
    EXPECT_EQ(h().caption("Mes"), "Febrero 2023");
}

// The company and the period in use reach the session row as they are chosen: a program that
// ends without its exit (a crash) starts again on them.
TEST_F(SeleccionTest, EmpresaYPeriodoElegidosSeGrabanSinSalir) {
    ASSERT_TRUE(arrancar()) << ::testing::PrintToString(guion.texts());
    const auto fila = [&] {
        db::Database d = db::Database::open(s.RutaBaseSistema, "qzk");
        auto st = d.prepare("SELECT Empresa, Mes, Ano FROM SysUsers");
        EXPECT_TRUE(st.step());
        return std::vector<std::string>{db::text::trim(st.columnText(0)), st.columnText(1), st.columnText(2)};
    };
    const std::string mes = s.MesProceso, ano = s.AnoProceso;
    {
        Seleccion sel(s, h());
        ASSERT_TRUE(sel.Elegir(sel.filaDe(kCodigo)));
    }
    EXPECT_EQ(fila(), (std::vector<std::string>{kCodigo, mes, ano}));
    {
        Meses m(s, h(), app->esAdministrador(), nullptr, principal.get());
        m.txtAno->setValue(2024);
        m.lstMeses->setCurrentRow(3);
        ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    }
    EXPECT_EQ(fila(), (std::vector<std::string>{kCodigo, "04", "2024"}));
    // The period bar is a choice of period too.
    h().setListIndex("barMes", 6);
    ASSERT_EQ(s.MesProceso, "07");
    EXPECT_EQ(fila(), (std::vector<std::string>{kCodigo, "07", "2024"}));
    EXPECT_FALSE(app->sesionGrabada());
}

TEST_F(SeleccionTest, ErrorDeBloqueoSeInformaYNoCambiaLaPantalla) {
    elegirEmpresa();
    // The shown year has no database: the write fails and is reported.
    Meses m(s, h(), true);
    m.txtAno->setValue(2019);
    std::string antes = m.cmdCierres->text().toStdString();
    guion.clear();
    EXPECT_FALSE(m.CambiarBloqueo());
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Error");
    EXPECT_EQ(m.cmdCierres->text().toStdString(), antes);
    EXPECT_EQ(m.bloqueoMostrado(), 0);
    // Another user never gets the lock button.
    Meses otro(s, h(), false);
    EXPECT_TRUE(otro.cmdCierres->isHidden());
    EXPECT_FALSE(otro.CambiarBloqueo());
}

TEST_F(SeleccionTest, CambioDePasswordVerificaYGrabaLaTablaDelLogin) {
    elegirEmpresa();
    {
        Meses m(s, h(), true);
        m.txtAno->setValue(2024);
        ASSERT_TRUE(m.Aceptar());
    }
    CambioPassword d(s, nullptr, CostoClave::Minimo);
    d.txtCurrentPassword->setText("mala");
    d.txtNewPassword->setText("nueva");
    d.txtBisNewPassword->setText("nueva");
    guion.clear();
    EXPECT_FALSE(d.Aceptar());
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"El password actual ingresado no es válido"});
    d.txtCurrentPassword->setText("CLAVE");
    d.txtBisNewPassword->setText("otra");
    guion.clear();
    EXPECT_FALSE(d.Aceptar());
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"El password reingresado no es válido"});
    d.txtBisNewPassword->setText("nueva");
    guion.clear();
    EXPECT_TRUE(d.Aceptar());
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"Password Cambiado"});
    auto guardada = s.BaseSistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'DIVUDAVO'")->toText();
    EXPECT_EQ(VerificarClave(guardada, "NUEVA"), ResultadoClave::Aceptada);
    EXPECT_EQ(VerificarClave(guardada, "clave"), ResultadoClave::Rechazada);
    EXPECT_NE(guardada.find("$m=8,t=1,p=1$"), std::string::npos);   // at the cost the dialog was given
    // The company-year database's copy of the user follows.
    auto copia = s.BaseEmpresa.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'DIVUDAVO'");
    ASSERT_TRUE(copia);
    EXPECT_EQ(VerificarClave(copia->toText(), "nueva"), ResultadoClave::Aceptada);
    EXPECT_TRUE(d.fallidos().empty());
}

// The controls carry the names the other code finds them by: the button arrays, the chart
// check box and the refresh timer.
TEST_F(SeleccionTest, LosControlesLlevanSusNombres) {
    elegirEmpresa();
    Meses m(s, h(), true);
    EXPECT_NE(m.findChild<QCheckBox*>("chkPlan"), nullptr);
    EXPECT_NE(m.findChild<QTimer*>("Timer1"), nullptr);
    const char* meses[] = {"&Aceptar", "&Cancelar", "A&yuda"};
    for (int i = 0; i < 3; ++i) {
        auto* b = app::BotonDeArreglo(&m, "cmdStandard", i);
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->text(), meses[i]);
    }
    CambioPassword d(s, nullptr, CostoClave::Minimo);
    EXPECT_EQ(app::BotonDeArreglo(&d, "cmdStandard", 0), d.cmdAceptar);
    EXPECT_EQ(app::BotonDeArreglo(&d, "cmdStandard", 1), d.cmdCancelar);
}

// Every password box takes the login's length, so a password the login accepts can be changed;
// a password of blanks only is refused.
TEST_F(SeleccionTest, CambioDePasswordConLaLongitudDelLoginYSinSoloBlancos) {
    elegirEmpresa();
    CambioPassword d(s, nullptr, CostoClave::Minimo);
    for (QLineEdit* campo : {d.txtCurrentPassword, d.txtNewPassword, d.txtBisNewPassword}) EXPECT_EQ(campo->maxLength(), kLongitudClave);
    d.txtCurrentPassword->setText("CLAVE");
    d.txtNewPassword->setText("   ");
    d.txtBisNewPassword->setText("   ");
    guion.clear();
    EXPECT_FALSE(d.Aceptar());
    EXPECT_EQ(guion.boxes().size(), 1u);
    auto antes = s.BaseSistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'DIVUDAVO'")->toText();
    EXPECT_EQ(VerificarClave(antes, "CLAVE"), ResultadoClave::Aceptada);
    d.txtNewPassword->setText("NUEVECITA");
    d.txtBisNewPassword->setText("NUEVECITA");
    EXPECT_TRUE(d.Aceptar());
    auto guardada = s.BaseSistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'DIVUDAVO'")->toText();
    EXPECT_EQ(VerificarClave(guardada, "NUEVECITA"), ResultadoClave::Aceptada);
    for (std::string clave : {"", " ", " \t "}) EXPECT_FALSE(ClaveValida(clave)) << "[" << clave << "]";
    EXPECT_TRUE(ClaveValida(" a "));
}

TEST(BackupDiario, ArchivoYClaveUnaVezAlDia) {
    test::TempDir t;
    fs::path datos = t / "datos";
    fs::create_directories(datos);
    { db::Database::create(datos / "D1024.db"); }
    db::Database sistema = db::Database::create(t / "sistema.db");
    EXPECT_FALSE(FaltaBackupDiario(sistema, "D1024"));   // without the table nothing is due
    sistema.execute("CREATE TABLE BackupDiario (Campo TEXT)");
    ASSERT_TRUE(CarpetaBackup(datos));
    ASSERT_TRUE(FaltaBackupDiario(sistema, "D1024"));
    ASSERT_TRUE(GrabaBackupDiario(sistema, "D1024", datos, "D1024.db", datos / "Backup Files", "BK01012024.Zip"));
    EXPECT_TRUE(fs::is_regular_file(datos / "Backup Files" / "BK01012024.Zip"));
    EXPECT_FALSE(FaltaBackupDiario(sistema, "D1024"));
    // A missing database file makes no archive and records nothing.
    EXPECT_FALSE(GrabaBackupDiario(sistema, "D9924", datos, "D9924.db", datos / "Backup Files", "BK02012024.Zip"));
    EXPECT_TRUE(FaltaBackupDiario(sistema, "D9924"));
}

// Two companies that share a data folder share the day's archive, each database an entry of
// its own; a data folder on a network file system gets no daily backup and no message.
TEST(BackupDiario, ArchivoCompartidoYCarpetaDeRed) {
    test::TempDir t;
    fs::path datos = t / "datos";
    fs::create_directories(datos);
    { db::Database::create(datos / "D1024.db"); }
    { db::Database::create(datos / "D2024.db"); }
    db::Database sistema = db::Database::create(t / "sistema.db");
    sistema.execute("CREATE TABLE BackupDiario (Campo TEXT)");
    ASSERT_TRUE(CarpetaBackup(datos, {}));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), datos));
    for (const char* base : {"D1024.db", "D2024.db", "D1024.db"})
        ASSERT_TRUE(GrabaBackupDiario(sistema, std::string("K") + base, datos, base, datos / "Backup Files", "BK01012024.Zip"));
    int err = 0;
    zip_t* z = zip_open((datos / "Backup Files" / "BK01012024.Zip").c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(zip_get_num_entries(z, 0), 2);
    EXPECT_GE(zip_name_locate(z, "D1024.db", 0), 0);
    EXPECT_GE(zip_name_locate(z, "D2024.db", 0), 0);
    zip_discard(z);

    ui::ScriptedMessages guion;
    const std::vector<VolumenMontado> red = {{"/", "/dev/sda1", "ext4"}, {t.path().string(), "srv:/x", "nfs4"}};
    EXPECT_FALSE(CarpetaBackup(datos, red));
    EXPECT_TRUE(guion.boxes().empty());
}

TEST(RegistroODBC, ReemplazaSoloSuSeccion) {
    test::TempDir t;
    fs::path ini = t / "odbc.ini";
    std::ofstream(ini) << "[Otra]\nDriver=x\n\n[M1024.db]\nDescription=vieja\n";
    ASSERT_TRUE(RegistrarODBC("NUEVA", "M1024.db", t / "D1024.db", ini));
    std::string texto = leer(ini);
    EXPECT_NE(texto.find("[Otra]\nDriver=x"), std::string::npos);
    EXPECT_EQ(texto.find("vieja"), std::string::npos);
    EXPECT_NE(texto.find("Database=" + (t / "D1024.db").string()), std::string::npos);
    ui::ScriptedMessages guion;
    EXPECT_FALSE(RegistrarODBC("X", "mal]nombre", t / "a.db", ini));
    EXPECT_EQ(guion.boxes().size(), 1u);
}

// The driver is the one the driver manager has registered, whatever folder its library is in.
TEST(RegistroODBC, ControladorDesdeSuRegistro) {
    test::TempDir t;
    struct Caso {
        const char* inst;
        const char* esperado;
    };
    const Caso casos[] = {
        {"[SQLite]\nDriver=libsqliteodbc.so\n\n[SQLite3]\nDescription=x\nDriver=libsqlite3odbc.so\n", "SQLite3"},
        {"[Sqlite 3 (arm)]\n driver = /usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so \n", "Sqlite 3 (arm)"},
        {"[SQLite]\nDriver=libsqliteodbc.so\n[MDBTools]\nDriver=libmdbodbc.so\n", ""},
        {"", ""},
    };
    for (const auto& c : casos) {
        fs::path inst = t / "odbcinst.ini";
        std::ofstream(inst, std::ios::trunc) << c.inst;
        EXPECT_EQ(DriverSQLiteODBC(inst), c.esperado) << c.inst;
    }
    EXPECT_EQ(DriverSQLiteODBC(t / "falta.ini"), "");
    // Without a registered driver nothing is written and the failure is shown.
    ui::ScriptedMessages guion;
    EXPECT_FALSE(RegistrarODBC("X", "M1.db", t / "a.db", t / "odbc.ini", ""));
    EXPECT_EQ(guion.boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(t / "odbc.ini"));
}

TEST(FechaDelSistema, FechaValidaVaciaOErronea) {
    qapp();
    ui::ScriptedMessages guion;
    Sesion s;
    s.FechaTrabajo = "16-12-2026";
    FecSys d(s);
    EXPECT_EQ(d.txtDate->text(), "16/12/2026");
    d.txtDate->setText("31/02/2024");
    EXPECT_FALSE(d.Aceptar());
    EXPECT_EQ(s.FechaTrabajo, "16-12-2026");
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"Fecha no válida. Ingresar según Formato dd-mm-yyyy"});
    d.txtDate->setText("05/03/2024");
    EXPECT_TRUE(d.Aceptar());
    EXPECT_EQ(s.FechaTrabajo, "05/03/2024");
    // An empty or incomplete date is refused like a wrong one; the session keeps its date.
    for (const char* texto : {"", "__/__/____", "05/03/____"}) {
        FecSys vacia(s);
        vacia.txtDate->setText(texto);
        EXPECT_FALSE(vacia.Aceptar()) << texto;
        EXPECT_EQ(s.FechaTrabajo, "05/03/2024");
    }
    EXPECT_EQ(guion.boxes().size(), 4u);
}

TEST_F(SeleccionTest, ActualizacionDelPlan2020SoloEnElAno2020) {
    elegirEmpresa();
    Meses m(s, h(), true);
    // The box ticked while a 2020 month was shown, then another year chosen.
    m.txtAno->setValue(2020);
    m.chkPlan->setVisible(true);
    m.chkPlan->setChecked(true);
    m.txtAno->setValue(2023);
    m.RefrescarPeriodo();   // no database of 2023 yet
    EXPECT_TRUE(m.chkPlan->isHidden());
    EXPECT_FALSE(m.chkPlan->isChecked());

    // Accepted before the refresh could hide it: the 2020 update never runs on another year.
    m.txtAno->setValue(2024);
    m.lstMeses->setCurrentRow(3);
    m.chkPlan->setVisible(true);
    m.chkPlan->setChecked(true);
    const auto antes = guion.boxes().size();
    ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    ASSERT_TRUE(s.BaseEmpresa.isOpen());
    EXPECT_EQ(s.AnoProceso, "2024");
    EXPECT_FALSE(s.BaseEmpresa.hasTable("PLANACTUALIZADO"));
    EXPECT_EQ(guion.boxes().size(), antes) << ::testing::PrintToString(guion.texts());
    // The company's RUC reached the company row of the company-year database.
    auto ruc = s.BaseEmpresa.scalar("SELECT RUC FROM xCtbEmp WHERE Codigo = ?", {std::string(kCodigo)});
    ASSERT_TRUE(ruc);
    EXPECT_EQ(ruc->toText(), "20100000001");
}

TEST_F(SeleccionTest, TipoDePlanNoNumericoNoEligeNada) {
    {
        db::Database d = db::Database::open(sistemaPreparado(), "qzk");
        d.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Path, Niveles, INiveles, ENiveles, Tipo_Plan) "
                  "VALUES ('20100000002', 'EMPRESA DOS', '', ?, '21112', '', '', 'X')",
                  {datos.string()});
    }
    ASSERT_TRUE(arrancar()) << ::testing::PrintToString(guion.texts());
    Seleccion sel(s, h());
    ASSERT_FALSE(sel.cerrar());
    const auto antes = guion.boxes().size();
    const std::string codigo = s.CodigoEmpresa;
    EXPECT_FALSE(sel.Elegir(sel.filaDe("20100000002")));
    ASSERT_EQ(guion.boxes().size(), antes + 1);
    EXPECT_EQ(guion.texts().back(), "Es indispensable completar información");
    EXPECT_EQ(s.CodigoEmpresa, codigo);
    // The company of the list with sound values is still chosen as usual.
    EXPECT_TRUE(sel.Elegir(sel.filaDe(kCodigo)));
    EXPECT_EQ(s.CodigoEmpresa, kCodigo);
}

TEST_F(SeleccionTest, ActualizacionDelPlan2020DevuelveLaFlecha) {
    elegirEmpresa();
    Meses m(s, h(), true);
    m.txtAno->setValue(2020);
    m.lstMeses->setCurrentRow(1);
    m.chkPlan->setVisible(true);
    m.chkPlan->setChecked(true);
    ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    EXPECT_EQ(s.AnoProceso, "2020");
    EXPECT_TRUE(s.BaseEmpresa.hasTable("PLANACTUALIZADO")) << ::testing::PrintToString(guion.texts());
    // No hourglass is left behind: the company list answers again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(s.PilaCursor[0]->StackCount(), 0);
    Seleccion sel(s, h());
    EXPECT_TRUE(sel.Elegir(sel.filaDe(kCodigo)));
}

TEST_F(SeleccionTest, ListaDeEmpresasOrdenaMarcaYBuscaPorLaColumnaOrdenada) {
    {
        db::Database d = db::Database::open(sistemaPreparado(), "qzk");
        d.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Path, Niveles, Tipo_Plan) VALUES "
                  "('20300000003', 'ALFA SAC', '1', 'x', '21112', 0), ('10400000004', 'ZETA EIRL', '1', 'x', '21112', 0)");
    }
    ASSERT_TRUE(arrancar());
    Seleccion sel(s, h());
    ASSERT_FALSE(sel.cerrar());
    auto* marco = sel.findChild<QGroupBox*>();
    ASSERT_TRUE(marco);
    EXPECT_EQ(marco->title(), "Archivo de Empresas");
    auto& g = *sel.TDBGrid1();
    auto codigo = [&] { return g.Array()->Value(g.Bookmark(), 0).toText(); };
    // Sorted by name at first; a header click sorts by the code and marks that column.
    g.HeadClick(0);
    EXPECT_TRUE(g.ColumnaMarcada(0));
    EXPECT_EQ(g.Array()->Value(0, 0).toText(), "10400000004");
    // Typing finds by the sorted column; a text that matches nothing starts afresh.
    for (char c : std::string("203")) g.KeyPress(c);
    EXPECT_EQ(codigo(), "20300000003");
    g.KeyPress('9');
    EXPECT_EQ(codigo(), "20300000003");
    EXPECT_EQ(sel.iQueueLastStrike(), "");
    g.HeadClick(1);
    EXPECT_FALSE(g.ColumnaMarcada(0));
    EXPECT_TRUE(g.ColumnaMarcada(1));
    for (char c : std::string("ze")) g.KeyPress(c);
    EXPECT_EQ(codigo(), "10400000004");
    ASSERT_TRUE(sel.Elegir(g.Bookmark()));
    EXPECT_EQ(s.CodigoEmpresa, "10400000004");
}

namespace {
// A period-bound window that refuses to close while asked to.
class VentanaQueRehusa : public QWidget {
public:
    explicit VentanaQueRehusa(const bool& rehusar) : rehusar_(rehusar) { setObjectName(QStringLiteral("ConsultaBancos")); }

protected:
    void closeEvent(QCloseEvent* e) override {
        if (rehusar_) e->ignore();
        else e->accept();
    }

private:
    const bool& rehusar_;
};
} // namespace

// The period bar and the period dialog change the period only once the period-bound windows are
// closed; the voucher window opens again on the new period (also after a refused change, on the
// period it had).
TEST_F(SeleccionTest, CambioDePeriodoCierraAntesLasVentanasDelPeriodo) {
    elegirEmpresa();
    {
        Meses m(s, h(), true);
        m.txtAno->setValue(2024);
        m.lstMeses->setCurrentRow(3);
        ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    }
    auto& p = *principal;
    int abiertas = 0;
    p.registrarVentana("Transacciones", [&abiertas]() -> QWidget* {
        ++abiertas;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("Transacciones"));
        return w;
    });
    bool rehusar = true;
    QMdiSubWindow* consulta = p.mdi()->addSubWindow(new VentanaQueRehusa(rehusar));
    consulta->setAttribute(Qt::WA_DeleteOnClose);
    consulta->show();
    p.ActiveBar31_ToolClick("Transacciones");
    ASSERT_EQ(abiertas, 1);

    {
        Meses m(s, h(), true, nullptr, &p);
        m.lstMeses->setCurrentRow(1);
        EXPECT_FALSE(m.Aceptar());
    }
    h().setListIndex("barMes", 5);
    EXPECT_EQ(s.MesProceso, "04");
    EXPECT_EQ(s.ArchivoTrMes, "Tr042024");
    EXPECT_EQ(h().listIndex("barMes"), 3);
    EXPECT_EQ(abiertas, 3);
    EXPECT_NE(p.ventanaAbierta("Transacciones"), nullptr);

    rehusar = false;
    h().setListIndex("barMes", 5);
    EXPECT_EQ(s.MesProceso, "06");
    EXPECT_EQ(s.ArchivoTrMes, "Tr062024");
    EXPECT_EQ(p.ventanaAbierta("ConsultaBancos"), nullptr);
    EXPECT_EQ(abiertas, 4);
    EXPECT_NE(p.ventanaAbierta("Transacciones"), nullptr);
    {
        Meses m(s, h(), true, nullptr, &p);
        m.lstMeses->setCurrentRow(1);
        ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    }
    EXPECT_EQ(s.MesProceso, "02");
    EXPECT_EQ(h().listIndex("barMes"), 1);
    EXPECT_EQ(abiertas, 5);
    EXPECT_NE(p.ventanaAbierta("Transacciones"), nullptr);
}

// A long company name shows whole in the selection list.
TEST_F(SeleccionTest, LongCompanyNamesShowWhole) {
    const std::string largo = "CORPORACION INDUSTRIAL Y COMERCIAL DEL SUR ANDINO SOCIEDAD ANONIMA CERRADA";
    {
        db::Database d = db::Database::open(sistemaPreparado(), "qzk");
        d.execute("INSERT INTO xCtbEmp (Codigo, Nombre, RUC, Path, Niveles, Tipo_Plan) VALUES "
                  "('20300000003', ?, '1', 'x', '21112', 0), ('10400000004', 'ZETA EIRL', '1', 'x', '21112', 0)",
                  {db::Value(largo)});
    }
    ASSERT_TRUE(arrancar());
    Seleccion sel(s, h());
    ASSERT_FALSE(sel.cerrar());
    auto& g = *sel.TDBGrid1();
    const QFontMetrics fm(g.font());
    EXPECT_GT(g.columnWidth(1), fm.horizontalAdvance(QString::fromStdString(largo)));
    EXPECT_GT(g.columnWidth(2), 0);
    // The dialog as shown (laid out at its own size) holds the code and name columns whole.
    sel.show();
    QCoreApplication::processEvents();
    EXPECT_GE(g.viewport()->width(), g.columnViewportPosition(1) + g.columnWidth(1));
}

// Choosing a company leads straight on to the choice of its period; a selection closed without a
// company does not.
TEST_F(SeleccionTest, ElegirUnaEmpresaAbreLaEleccionDelPeriodo) {
    ASSERT_TRUE(arrancar()) << ::testing::PrintToString(guion.texts());
    // Nothing chosen, chosen through the command, chosen with Enter in the list.
    enum Modo { Nada, Comando, Enter };
    for (const Modo modo : {Nada, Comando, Enter}) {
        SCOPED_TRACE(modo);
        const bool elegir = modo != Nada;
        std::vector<std::string> vistos;
        app->mostrarDialogo = [&](QDialog& d) {
            vistos.push_back(d.objectName().toStdString());
            auto* sel = qobject_cast<Seleccion*>(&d);
            if (sel && modo == Comando) {
                ASSERT_TRUE(sel->Elegir(sel->filaDe(kCodigo)));
            } else if (sel && modo == Enter) {
                auto* lista = sel->findChild<grid::TDBGrid*>(QStringLiteral("TDBGrid1"));
                ASSERT_NE(lista, nullptr);
                lista->selectRow(sel->filaDe(kCodigo));
                QTest::keyClick(lista, Qt::Key_Return);
            }
        };
        ASSERT_TRUE(h().isEnabled("prEmpresa"));
        ASSERT_TRUE(principal.get()->ActiveBar31_ToolClick("prEmpresa"));
        const std::vector<std::string> esperados =
            elegir ? std::vector<std::string>{"Seleccion", "Meses"} : std::vector<std::string>{"Seleccion"};
        EXPECT_EQ(vistos, esperados);
    }
}

// Opening a year shows that the program is at work until the period is ready: the hourglass,
// the status text (the making of a new year's file named as such) and a rising percentage.
TEST_F(SeleccionTest, AbrirUnAnoMuestraElAvance) {
    elegirEmpresa();
    auto& p = *principal;
    QProgressBar* barra = app::BarraProgreso(p.ventana());
    struct Visto { int valor; std::string estado; bool reloj; };
    std::vector<Visto> vistos;
    QObject::connect(barra, &QProgressBar::valueChanged, barra, [&](int v) {
        const QCursor* c = QApplication::overrideCursor();
        vistos.push_back({v, h().caption("Status"), c && c->shape() == Qt::WaitCursor});
    });
    const struct { int ano; const char* estado; } casos[] = {{2025, "Creando el archivo del año 2025..."},
                                                             {2025, "Abriendo Marzo 2025..."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.estado);
        vistos.clear();
        Meses m(s, h(), true, nullptr, &p);
        m.txtAno->setValue(c.ano);
        m.lstMeses->setCurrentRow(3);
        ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
        ASSERT_GE(vistos.size(), 3u);
        EXPECT_EQ(vistos.front().estado, c.estado);
        for (size_t i = 0; i < vistos.size(); ++i) {
            EXPECT_TRUE(vistos[i].reloj) << i;
            if (i > 0 && vistos[i].valor != 0) {
                EXPECT_GT(vistos[i].valor, vistos[i - 1].valor) << i;
            }
        }
        EXPECT_FALSE(barra->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(h().caption("Status"), "Listo...");
    }
}

namespace {

// The bytes of a file.
std::string bytesDe(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Another workstation's connection that takes a lock of the file with `toma` and holds it for
// `ms` milliseconds from a thread of its own, then lets it go.
class OtraEstacion {
public:
    OtraEstacion(const fs::path& archivo, const std::string& clave, std::string toma, int ms) {
        std::promise<void> tomada;
        auto listo = tomada.get_future();
        hilo_ = std::thread([archivo, clave, toma = std::move(toma), ms, t = std::move(tomada)]() mutable {
            db::Database d = db::Database::open(archivo, clave);
            d.executeScript(toma);
            t.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            d.executeScript("ROLLBACK");
        });
        listo.wait();
    }
    ~OtraEstacion() { hilo_.join(); }

private:
    std::thread hilo_;
};

} // namespace

// A colleague's workstation holds the company file while this one opens it again. An opening
// that needs nothing takes no lock: a read transaction (a long report read in one state) and the
// write lock (a writer at work) held for longer than the lock rule's patience leave it waiting
// for nothing, with no box. The exclusive lock (a writer committing), held for longer than the
// engine's plain wait, is waited out under the rule without a box. The program goes on, and the
// file's bytes stay.
TEST_F(SeleccionTest, AbrirUnaEmpresaQueOtraEstacionTieneTomadaEsperaSinAvisos) {
    elegirEmpresa();
    {
        Meses m(s, h(), app->esAdministrador());
        m.txtAno->setValue(2024);
        m.lstMeses->setCurrentRow(3);
        ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    }
    const fs::path archivo = s.BaseEmpresa.path();
    const auto paciencia = app::ReintentoPorBloqueo::paciencia();
    constexpr std::chrono::milliseconds kPacienciaCorta(1000);
    const struct {
        const char* nombre;
        const char* toma;
        bool esperada;   // whether the opening must wait for it
    } casos[] = {{"a read transaction", "BEGIN; SELECT count(*) FROM xCtbEmp;", false},
                 {"the write lock", "BEGIN IMMEDIATE", false},
                 {"the exclusive lock", "BEGIN EXCLUSIVE", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string antes = bytesDe(archivo);
        guion.clear();
        // What the opening does not wait for is held past the patience: a wait there would end
        // in the question.
        app::ReintentoPorBloqueo::paciencia(c.esperada ? paciencia : kPacienciaCorta);
        ResultadoCambio r;
        long long ms = 0;
        {
            OtraEstacion otra(archivo, s.ClaveBase, c.toma, c.esperada ? 2500 : 4000);
            CambioPeriodo cambio;
            cambio.mes = "04";
            cambio.ano = "2024";
            cambio.abrirBase = true;
            const auto inicio = std::chrono::steady_clock::now();
            r = CambiarPeriodo(s, h(), nullptr, cambio);
            ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio).count();
        }
        app::ReintentoPorBloqueo::paciencia(paciencia);
        std::cout << "[ opening ] held by " << c.nombre << ": " << ms << " ms\n";
        EXPECT_EQ(r, ResultadoCambio::Cambiado);
        EXPECT_TRUE(guion.texts().empty()) << ::testing::PrintToString(guion.texts());
        if (!c.esperada) {
            EXPECT_LT(ms, db::Database::Options{}.busyTimeoutMs) << "the opening waited for the colleague";
        }
        EXPECT_EQ(fines, 0);
        ASSERT_TRUE(s.BaseEmpresa.isOpen());
        EXPECT_TRUE(h().isEnabled("taPlan"));
        EXPECT_EQ(bytesDe(archivo), antes);
        EXPECT_FALSE(fs::exists(archivo.string() + "-journal"));
    }
}

// The opening's last read, the month's lock, meets a colleague committing (the exclusive lock
// taken as the read starts, held for longer than the engine's plain wait): it waits under the lock
// rule like the opening's other reads, without a box, and reads the lock the file holds.
TEST_F(SeleccionTest, ElBloqueoDelMesSeLeeTrasEsperarAlColegaQueGraba) {
    elegirEmpresa();
    {
        Meses m(s, h(), app->esAdministrador());
        m.txtAno->setValue(2024);
        m.lstMeses->setCurrentRow(3);
        ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    }
    GrabarBloqueo(s.BaseEmpresa, "2024", "04", 1);   // locked at another workstation
    const fs::path archivo = s.BaseEmpresa.path();
    // The colleague takes the file when a connection starts reading the lock: every connection
    // opened meanwhile is watched (the opening opens the file anew).
    static struct Disparo {
        fs::path archivo;
        std::string clave;
        std::unique_ptr<OtraEstacion> otra;
        int lecturas = 0;
    } disparo;
    disparo = {archivo, s.ClaveBase, nullptr, 0};
    using Entrada = void (*)();
    const auto vigilar = [](sqlite3* base, const char**, const sqlite3_api_routines*) -> int {
        sqlite3_trace_v2(base, SQLITE_TRACE_STMT,
                         [](unsigned, void*, void* sentencia, void*) -> int {
                             char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(sentencia));
                             const std::string texto = sql ? sql : "";
                             sqlite3_free(sql);
                             if (texto.starts_with("SELECT") && texto.find("FROM xCtbCierres") != std::string::npos &&
                                 disparo.lecturas++ == 0)
                                 disparo.otra = std::make_unique<OtraEstacion>(disparo.archivo, disparo.clave,
                                                                               "BEGIN EXCLUSIVE", 2500);
                             return 0;
                         },
                         nullptr);
        return SQLITE_OK;
    };
    int (*entrada)(sqlite3*, const char**, const sqlite3_api_routines*) = vigilar;
    guion.clear();
    ResultadoCambio r;
    {
        CambioPeriodo cambio;
        cambio.mes = "04";
        cambio.ano = "2024";
        cambio.abrirBase = true;
        sqlite3_auto_extension(reinterpret_cast<Entrada>(entrada));
        r = CambiarPeriodo(s, h(), nullptr, cambio);
        sqlite3_cancel_auto_extension(reinterpret_cast<Entrada>(entrada));
        if (s.BaseEmpresa.isOpen()) sqlite3_trace_v2(s.BaseEmpresa.handle(), 0, nullptr, nullptr);
        disparo.otra.reset();
    }
    ASSERT_GE(disparo.lecturas, 1) << "the opening read no month lock";
    EXPECT_EQ(r, ResultadoCambio::Cambiado);
    EXPECT_TRUE(guion.texts().empty()) << ::testing::PrintToString(guion.texts());
    EXPECT_EQ(fines, 0);
    EXPECT_EQ(s.MesBloqueado, 1);
}

// A company file that lacks a table its opening makes, while a colleague's writer holds the
// file's write lock for longer than the engine's plain wait: the opening waits for the file
// under the lock rule and makes the table, without a box. When the colleague holds it past the
// rule's patience and the user chooses not to wait, the file opens as it is, with the question
// the one box, and the table is made at a later opening.
TEST_F(SeleccionTest, UnCambioQueLaAperturaNecesitaEsperaAlColegaYSinElLaEmpresaAbreIgual) {
    elegirEmpresa();
    {
        Meses m(s, h(), app->esAdministrador());
        m.txtAno->setValue(2024);
        m.lstMeses->setCurrentRow(3);
        ASSERT_TRUE(m.Aceptar()) << ::testing::PrintToString(guion.texts());
    }
    const fs::path archivo = s.BaseEmpresa.path();
    const std::int64_t modelo = s.BaseEmpresa.scalar("SELECT count(*) FROM xCtbDestino")->toInt();
    ASSERT_GT(modelo, 0);
    auto abrir = [&] {
        CambioPeriodo cambio;
        cambio.mes = "04";
        cambio.ano = "2024";
        cambio.abrirBase = true;
        return CambiarPeriodo(s, h(), nullptr, cambio);
    };
    {
        SCOPED_TRACE("waited for");
        s.BaseEmpresa.execute("DROP TABLE xCtbDestino");
        guion.clear();
        ResultadoCambio r;
        {
            OtraEstacion otra(archivo, s.ClaveBase, "BEGIN IMMEDIATE", 2500);
            r = abrir();
        }
        EXPECT_EQ(r, ResultadoCambio::Cambiado);
        EXPECT_TRUE(guion.texts().empty()) << ::testing::PrintToString(guion.texts());
        EXPECT_EQ(fines, 0);
        ASSERT_TRUE(s.BaseEmpresa.isOpen());
        ASSERT_TRUE(s.BaseEmpresa.hasTable("xCtbDestino"));
        EXPECT_EQ(s.BaseEmpresa.scalar("SELECT count(*) FROM xCtbDestino")->toInt(), modelo);
    }
    {
        SCOPED_TRACE("not waited for");
        s.BaseEmpresa.execute("DROP TABLE xCtbDestino");
        GrabarBloqueo(s.BaseEmpresa, "2024", "04", 1);   // locked at another workstation
        ASSERT_EQ(s.MesBloqueado, 0);
        {
            // The company chosen again: its commands wait for the opening.
            Seleccion sel(s, h());
            ASSERT_TRUE(sel.Elegir(sel.filaDe(kCodigo)));
        }
        ASSERT_FALSE(h().isEnabled("taPlan"));
        guion.clear();
        guion.answer(ui::Answer::No);
        const auto paciencia = app::ReintentoPorBloqueo::paciencia();
        app::ReintentoPorBloqueo::paciencia(std::chrono::milliseconds(0));
        // The colleague lets the file go once the question has been asked.
        std::promise<void> tomada, preguntada;
        auto listo = tomada.get_future();
        auto pregunta = preguntada.get_future();
        bool hecha = false;
        guion.onShow = [&](const ui::MessageBox&) {
            if (!hecha) preguntada.set_value();
            hecha = true;
        };
        std::thread otra([&] {
            db::Database d = db::Database::open(archivo, s.ClaveBase);
            d.executeScript("BEGIN IMMEDIATE");
            tomada.set_value();
            pregunta.wait_for(std::chrono::seconds(60));
            d.executeScript("ROLLBACK");
        });
        listo.wait();
        const ResultadoCambio r = abrir();
        if (!hecha) preguntada.set_value();
        otra.join();
        guion.onShow = nullptr;
        app::ReintentoPorBloqueo::paciencia(paciencia);
        EXPECT_EQ(r, ResultadoCambio::Cambiado);
        ASSERT_EQ(guion.texts().size(), 1u) << ::testing::PrintToString(guion.texts());
        EXPECT_EQ(guion.texts()[0], "La base de datos está siendo usada por otro usuario. ¿Desea reintentar?");
        EXPECT_EQ(fines, 0);
        ASSERT_TRUE(s.BaseEmpresa.isOpen());
        EXPECT_TRUE(h().isEnabled("taPlan"));
        EXPECT_EQ(s.MesBloqueado, 1);   // the month lock is read all the same
        EXPECT_FALSE(s.BaseEmpresa.hasTable("xCtbDestino"));
        // The next opening, with the file free, makes it.
        guion.clear();
        EXPECT_EQ(abrir(), ResultadoCambio::Cambiado);
        EXPECT_TRUE(guion.texts().empty()) << ::testing::PrintToString(guion.texts());
        ASSERT_TRUE(s.BaseEmpresa.hasTable("xCtbDestino"));
        EXPECT_EQ(s.BaseEmpresa.scalar("SELECT count(*) FROM xCtbDestino")->toInt(), modelo);
    }
}
