#include "Fixture.h"

#include <QDate>
#include <QDialog>
#include <fstream>
#include <optional>
#include <utility>

#include "shell/startup/Claves.h"
#include "shell/startup/Directorios.h"

using namespace vorlan;
using namespace vorlan::shell;

TEST_F(ArranqueTest, PrimerArranqueCreaCarpetasYAdministrador) {
    claves = {{0, "Secreto"}};
    ASSERT_TRUE(arrancar()) << ::testing::PrintToString(guion.texts());
    for (const fs::path& p : {raiz / "Vorlan" / "VORLAN20" / "Database Files" / "VORLAN20.db",
                              raiz / "Vorlan" / "VORLAN20" / "Layout Files", raiz / "Temp"})
        EXPECT_TRUE(fs::exists(p)) << p;
    // The administrator exists with a hashed password and every right; no built-in login.
    auto clave = s.BaseSistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'DIVUDAVO'");
    ASSERT_TRUE(clave);
    EXPECT_TRUE(EsHashClave(clave->toText()));
    EXPECT_NE(clave->toText().find("$m=8,t=1,p=1$"), std::string::npos);   // at the cost start-up was given
    EXPECT_EQ(VerificarClave(clave->toText(), "SECRETO"), ResultadoClave::Aceptada);
    // The administrator's rows: the shipped option list, every right granted, texts kept.
    EXPECT_EQ(s.BaseSistema.scalar("SELECT Count(*) FROM xCtbPa1 WHERE Abreviatura = 'DIVUDAVO' AND Acceso = 1 "
                                   "AND Opciones <> ''")->toInt(),
              90);
    EXPECT_EQ(s.UsuarioActual, "DIVUDAVO");
    EXPECT_TRUE(s.ClaveIngresada.empty());
    EXPECT_TRUE(app->esAdministrador());
    // Rights-bound commands stay off until a company and period are open.
    EXPECT_EQ(h().caption("Usuario"), "DIVUDAVO");
    EXPECT_EQ(h().caption("Empresa"), "Seleccione Empresa");
    EXPECT_EQ(h().caption("Status"), "Listo...");
    EXPECT_TRUE(h().isEnabled("prEmpresa"));
    EXPECT_FALSE(h().isEnabled("taPlan"));
    EXPECT_FALSE(h().isEnabled("prMes"));
    EXPECT_TRUE(h().isEnabled("Restore"));
    // No company: the session row holds the period of the current month.
    EXPECT_TRUE(s.CodigoEmpresa.empty());
    auto ano = s.BaseSistema.scalar("SELECT Ano FROM SysUsers");
    EXPECT_EQ(ano->toText(), std::to_string(QDate::currentDate().year()));
}

// The program gives start-up the maker of its main window: the window is built once the user is
// accepted, so the login dialog comes up before it, and start-up drives the window it was given.
TEST_F(ArranqueTest, LaVentanaPrincipalSeCreaAlAceptarseElUsuario) {
    claves = {{0, "Secreto"}};
    int creadas = 0;
    std::vector<int> creadasAlPedirClave;
    const auto logon = dialogoLogon();
    dialogoLogon() = [&](const std::vector<std::string>& usuarios, int indice) {
        creadasAlPedirClave.push_back(creadas);
        return logon(usuarios, indice);
    };
    app = std::make_unique<Aplicacion>(s, e);
    app->setCreadorAnfitrion([&]() -> vorlan::app::Anfitrion& {
        ++creadas;
        principal = std::make_unique<vorlan::app::Principal>();
        principal->setControlador(app.get());
        return *principal;
    });
    ASSERT_TRUE(app->Main()) << ::testing::PrintToString(guion.texts());
    EXPECT_EQ(creadasAlPedirClave, std::vector<int>{0});
    EXPECT_EQ(creadas, 1);
    EXPECT_EQ(app->anfitrion(), static_cast<vorlan::app::Anfitrion*>(principal.get()));
    EXPECT_EQ(s.VentanaPrincipal, principal.get());
    EXPECT_EQ(h().caption("Usuario"), "DIVUDAVO");
    EXPECT_EQ(h().caption("Status"), "Listo...");
}

// A refused login ends start-up without building the main window.
TEST_F(ArranqueTest, UnLoginRechazadoNoCreaLaVentanaPrincipal) {
    int creadas = 0;
    app = std::make_unique<Aplicacion>(s, e);
    app->setCreadorAnfitrion([&]() -> vorlan::app::Anfitrion& {
        ++creadas;
        principal = std::make_unique<vorlan::app::Principal>();
        return *principal;
    });
    EXPECT_FALSE(app->Main());   // the login dialog cancelled
    EXPECT_EQ(creadas, 0);
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(app->anfitrion(), nullptr);
}

TEST_F(ArranqueTest, SinPasswordDelAdministradorNoHaySesion) {
    claveAdmin.reset();
    EXPECT_FALSE(arrancar());
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(s.BaseSistema.isOpen() ? s.BaseSistema.scalar("SELECT Count(*) FROM xCtbPas")->toInt() : 0, 0);
}

TEST_F(ArranqueTest, TresPasswordsErroneosTerminanLaSesion) {
    {
        db::Database d = db::Database::open(sistemaPreparado(), "qzk");
        CrearAdministrador(d, "DIVUDAVO", "bueno", CostoClave::Minimo);
        d.execute("UPDATE SysUsers SET Empresa = '20100000001', Mes = '05', Ano = '2024'");
    }
    claves = {{0, "malo1"}, {0, "malo2"}, {0, ""}};
    EXPECT_FALSE(arrancar());
    // The third wrong password says that the program ends.
    EXPECT_EQ(guion.texts(), (std::vector<std::string>{"Password Incorrecto.", "Password Incorrecto.",
                                                       "Password Incorrecto.\nSe ingresó un password incorrecto tres "
                                                       "veces: el programa se cerrará."}));
    EXPECT_EQ(fines, 1);
    db::Database d = db::Database::open(sistemaPreparado(), "qzk");
    auto st = d.prepare("SELECT Empresa, Mes, Ano FROM SysUsers");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.columnText(0), "  ");
    EXPECT_EQ(st.columnText(1), "  ");
    EXPECT_EQ(st.columnText(2), "    ");
}

TEST_F(ArranqueTest, PasswordAntiguoSeGuardaComoResumen) {
    {
        db::Database d = db::Database::open(sistemaPreparado(), "qzk");
        d.execute("INSERT INTO xCtbPas (Abreviatura, Password) VALUES ('ANA', 'CLAVE'), ('LUIS', '')");
    }
    // A user without a stored password is refused; the second dialog offers the user chosen first.
    claves = {{1, "otra"}, {0, "clave"}};
    ASSERT_TRUE(arrancar());
    EXPECT_EQ(usuariosVistos, (std::vector<std::string>{"ANA", "LUIS"}));
    EXPECT_EQ(indicesVistos, (std::vector<int>{0, 1}));
    EXPECT_EQ(guion.texts(), std::vector<std::string>{"Password Incorrecto."});   // LUIS has no password
    EXPECT_EQ(s.UsuarioActual, "ANA");
    auto guardada = s.BaseSistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'ANA'")->toText();
    EXPECT_TRUE(EsHashClave(guardada));
    EXPECT_NE(guardada.find("$m=8,t=1,p=1$"), std::string::npos);   // at the cost start-up was given
    EXPECT_EQ(VerificarClave(guardada, "Clave"), ResultadoClave::Aceptada);
    // ANA has no rights rows: every right is 0 and she is not the administrator.
    EXPECT_FALSE(app->esAdministrador());
    EXPECT_FALSE(h().isEnabled("Restore"));
    // The right is checked again when the command runs, whatever the menu state says.
    int dialogos = 0;
    app->mostrarDialogo = [&](QDialog&) { ++dialogos; };
    h().setEnabled("prFecha", true);
    EXPECT_FALSE(principal.get()->ActiveBar31_ToolClick("prFecha"));
    s.DerechosUsuario[2][0] = 1;
    EXPECT_TRUE(principal.get()->ActiveBar31_ToolClick("prFecha"));
    EXPECT_EQ(dialogos, 1);
}

TEST(Claves, FormaAlmacenada) {
    // The stored hash names its cost: the interactive cost unless the caller asks for the least.
    const std::pair<std::optional<CostoClave>, std::string> costos[] = {
        {std::nullopt, "$m=65536,t=2,p=1$"}, {CostoClave::Interactivo, "$m=65536,t=2,p=1$"}, {CostoClave::Minimo, "$m=8,t=1,p=1$"}};
    for (const auto& [costo, parametros] : costos) {
        const std::string h = costo ? HashClave("abc", *costo) : HashClave("abc");
        EXPECT_NE(h.find(parametros), std::string::npos) << h;
        EXPECT_EQ(VerificarClave(h, "ABC"), ResultadoClave::Aceptada) << h;
    }
    std::string h = HashClave("abc", CostoClave::Minimo);
    struct Caso {
        std::string almacenada, tecleada;
        ResultadoClave esperado;
    };
    const Caso casos[] = {
        {h, "ABC", ResultadoClave::Aceptada},     {h, "abc", ResultadoClave::Aceptada},
        {h, "abd", ResultadoClave::Rechazada},    {"", "", ResultadoClave::Rechazada},
        {"", "x", ResultadoClave::Rechazada},     {"ABC", "abc", ResultadoClave::AceptadaAntigua},
        {"ABC", "ab", ResultadoClave::Rechazada}, {"ABC", "", ResultadoClave::Rechazada},
    };
    for (const auto& c : casos) EXPECT_EQ(VerificarClave(c.almacenada, c.tecleada), c.esperado) << c.almacenada << "/" << c.tecleada;
    EXPECT_NE(HashClave("abc", CostoClave::Minimo), h);   // salted
}

TEST(Directorios, CopiaSinSobrescribir) {
    ui::ScriptedMessages guion;
    test::TempDir t;
    fs::path programa = t / "prog", raiz = t / "raiz";
    fs::create_directories(programa / "Database Files");
    std::ofstream(programa / "Database Files" / "A.db") << "nuevo";
    std::ofstream(programa / "Database Files" / "B.db") << "nuevo";
    fs::create_directories(programa / "Layout Files");
    std::ofstream(programa / "Layout Files" / "Plan.grx") << "# Vorlan grid layouts";
    fs::path destino = raiz / "Vorlan" / "VORLAN20" / "Database Files";
    fs::create_directories(destino);
    std::ofstream(destino / "A.db") << "mio";
    EXPECT_TRUE(VerificarDirectorios(raiz, programa));
    std::ifstream a(destino / "A.db"), b(destino / "B.db");
    std::string ta, tb;
    a >> ta;
    b >> tb;
    EXPECT_EQ(ta, "mio");
    EXPECT_EQ(tb, "nuevo");
    EXPECT_TRUE(fs::is_directory(raiz / "Temp"));
    EXPECT_TRUE(guion.boxes().empty());
    EXPECT_TRUE(fs::is_regular_file(raiz / "Vorlan" / "VORLAN20" / "Layout Files" / "Plan.grx"));
    // A program folder without its layouts, or without shipped databases: the message, and false.
    fs::remove_all(programa / "Layout Files");
    EXPECT_FALSE(VerificarDirectorios(raiz, programa));
    fs::create_directories(programa / "Layout Files");
    EXPECT_FALSE(VerificarDirectorios(raiz, programa));
    fs::remove_all(programa / "Database Files");
    EXPECT_FALSE(VerificarDirectorios(raiz, programa));
    EXPECT_EQ(guion.texts(), (std::vector<std::string>{"Ningún  *.grx Archivo encontrado.", "Ningún  *.grx Archivo encontrado.",
                                                       "Ningún  *.db Archivo encontrado."}));
}

// The editor's service addresses and every other setting read without naming the file come from
// the program's own settings file, the one start-up reads.
TEST(Programa, LosAjustesSinArgumentosSonElArchivoDelPrograma) {
    const QString nombre = QCoreApplication::applicationName(), organizacion = QCoreApplication::organizationName();
    const QSettings::Format formato = QSettings::defaultFormat();
    IdentidadPrograma();
    const QSettings programa(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vorlan"), QStringLiteral("Vorlan II"));
    EXPECT_EQ(QSettings().fileName(), programa.fileName());
    QCoreApplication::setApplicationName(nombre);
    QCoreApplication::setOrganizationName(organizacion);
    QSettings::setDefaultFormat(formato);
}
