/*
 * Tests the users' registry against a copy of the system database, first through its functions and
 * then through the session and the main window. Most tests start by rebuilding the administrator,
 * whose rights rows serve as the template for the users they save. A saved user is read back from
 * xCtbPas and xCtbPa1, then loaded into a session as a login would, where rights are found by row
 * position. The order of the rows therefore matters as much as their content.
 */
#include <gtest/gtest.h>

#include "RegistroUsuarios.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "shell/startup/Menus.h"
#include "fixture.h"
#include "session/Sesion.h"
#include "shell/startup/Claves.h"
#include "shell/startup/Login.h"

using namespace vorlan;
using namespace vorlan::app::usuarios;
using vorlan::test::Registro;

namespace {

// Held in upper case; some tests pass it in lower case to show that codes are matched without
// regard to case.
constexpr const char* kAdmin = "DIVUDAVO";

// The administrator with five options of different kinds, Orden values out of line.
void prepararAdministrador(db::Database& d) {
    d.execute("DELETE FROM xCtbPas");
    d.execute("DELETE FROM xCtbPa1");
    shell::CrearAdministrador(d, kAdmin, "maestra");
    d.execute("DELETE FROM xCtbPa1 WHERE Orden >= 5");
    // Entry i gets Orden 50 - i * 10, so "Empresas" ends at 50 and "Configurar" at 10, and reading
    // by Orden reverses this list. The new values start at 10, so a row already changed is not
    // matched again by a later i of 0 to 4.
    const std::pair<const char*, int> opciones[] = {{"Empresas", 3}, {"- Utilitarios", 0}, {"Accesos", 1},
                                                    {"Reportes", 2}, {"Configurar", 5}};
    for (int i = 0; i < 5; ++i)
        d.execute("UPDATE xCtbPa1 SET Opciones = ?, Modo = ?, Orden = ? WHERE Abreviatura = ? AND Orden = ?",
                  {opciones[i].first, opciones[i].second, 50 - i * 10, kAdmin, i});
}

// The result is dereferenced unchecked, so the query must yield a value; count(*) does, giving 0
// when no row matches.
std::int64_t cuenta(db::Database& d, const std::string& sql, std::initializer_list<db::Value> p = {}) {
    return d.scalar(sql, p)->toInt();
}

} // namespace

TEST(Usuarios, ColumnasEditablesSegunModo) {
    // Columns: Acceso, Adicionar, Modificar, Eliminar, Imprimir, Configuracion.
    const std::pair<int, std::array<bool, 6>> casos[] = {
        {0, {false, false, false, false, false, false}}, {1, {true, false, false, false, false, false}},
        {2, {true, false, false, false, true, false}},   {5, {true, false, false, false, false, true}},
        {3, {true, true, true, true, true, false}},       {7, {true, true, true, true, true, false}},
    };
    // Modes 3 and 7 open the same five columns, while mode 5 opens access and configuration alone.
    for (const auto& [modo, editable] : casos)
        for (int c = 0; c < 6; ++c) EXPECT_EQ(ColumnaEditable(modo, c), editable[static_cast<std::size_t>(c)]) << modo << "/" << c;
}

TEST(Usuarios, NuevoUsuarioConDerechosDelAdministradorEntraConSuClave) {
    Registro r;
    prepararAdministrador(r.sistema);
    std::vector<FilaDerecho> derechos = LeerDerechos(r.sistema, kAdmin);
    ASSERT_EQ(derechos.size(), 5u);
    EXPECT_EQ(derechos[0].Opciones, "Configurar");   // Orden order: 10, 20, ...
    EXPECT_EQ(derechos[0].Modo, 5);
    // Index 1 is the row with Orden 20. Making one right differ from the template shows later that
    // the user's own rights were stored, not the administrator's.
    derechos[1].derechos[0] = 0;   // no access to "Reportes"

    const DatosUsuario ana{"ANA", " Ana Pérez ", std::string("clave Ana")};
    // The confirmation's trailing blanks are ignored, so this pair matches.
    ASSERT_EQ(ValidarDatosUsuario(r.sistema, ana, "clave Ana  ", true), ErrorUsuario::Ninguno);
    GrabarUsuario(r.sistema, ana, true, derechos, kAdmin);

    // The name was given with a blank at both ends and is stored without them.
    EXPECT_EQ(NombreUsuario(r.sistema, "ANA"), "Ana Pérez");
    const std::string hash = r.sistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'ANA'")->toText();
    EXPECT_TRUE(shell::EsHashClave(hash));
    EXPECT_EQ(hash.find("ANA"), std::string::npos);
    EXPECT_EQ(shell::VerificarClave(hash, "CLAVE ana"), shell::ResultadoClave::Aceptada);   // any letter case
    EXPECT_EQ(shell::VerificarClave(hash, "otra"), shell::ResultadoClave::Rechazada);
    EXPECT_EQ(LeerDerechos(r.sistema, "ANA"), derechos);

    // The login's loading of rights reads them by position.
    shell::Sesion s;
    s.UsuarioActual = "ANA";
    ASSERT_TRUE(shell::CargarAccesos(s, r.sistema, true));
    EXPECT_TRUE(shell::TieneDerecho(s, 0, 0));
    // Row 1 of the list read by Orden becomes option 1 of the session, so the access taken away
    // above shows up at this same index.
    EXPECT_FALSE(shell::TieneDerecho(s, 1, 0));
    EXPECT_EQ(s.DerechosUsuario[2][0], derechos[2].derechos[0]);

    // A change without a new password keeps the hash; with one, stores a new hash.
    GrabarUsuario(r.sistema, {"ANA", "Ana P.", std::nullopt}, false, derechos, kAdmin);
    EXPECT_EQ(r.sistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'ANA'")->toText(), hash);
    // The last argument of GrabarUsuario signs the change.
    EXPECT_EQ(r.sistema.scalar("SELECT Usuario_mod FROM xCtbPas WHERE Abreviatura = 'ANA'")->toText(), kAdmin);
    GrabarUsuario(r.sistema, {"ANA", "Ana P.", std::string("nueva")}, false, derechos, kAdmin);
    const std::string nuevo = r.sistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'ANA'")->toText();
    EXPECT_EQ(shell::VerificarClave(nuevo, "NUEVA"), shell::ResultadoClave::Aceptada);
}

TEST(Usuarios, ValidacionRechazaAntesDeEscribir) {
    Registro r;
    prepararAdministrador(r.sistema);
    struct Caso {
        DatosUsuario d;
        std::string confirmacion;
        bool nuevo;
        ErrorUsuario error;
    };
    // Blanks are trimmed from the confirmation but not from the password: "abc" against " abc "
    // agrees, while " abc" against " abc" compares with "abc" and differs. A null password is
    // refused for a new user and accepted for an existing one, meaning no change.
    const Caso casos[] = {
        {{"ANA", "  ", std::string("x")}, "x", true, ErrorUsuario::NombreVacio},
        {{" ", "Ana", std::string("x")}, "x", true, ErrorUsuario::CodigoVacio},
        {{"divudavo", "Otro", std::string("x")}, "x", true, ErrorUsuario::CodigoRepetido},
        {{"ANA", "Ana", std::string("")}, "", true, ErrorUsuario::ClaveVacia},
        {{"ANA", "Ana", std::nullopt}, "", true, ErrorUsuario::ClaveVacia},
        {{"ANA", "Ana", std::string("   ")}, "   ", true, ErrorUsuario::ClaveVacia},
        {{"ANA", "Ana", std::string("abc")}, "abd", true, ErrorUsuario::ConfirmacionDistinta},
        // A password with blanks at its ends can never be confirmed.
        {{"ANA", "Ana", std::string(" abc")}, " abc", true, ErrorUsuario::ConfirmacionDistinta},
        {{"ANA", "Ana", std::string("abc")}, " abc ", true, ErrorUsuario::Ninguno},
        {{kAdmin, "Administrador", std::nullopt}, "", false, ErrorUsuario::Ninguno},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ValidarDatosUsuario(r.sistema, c.d, c.confirmacion, c.nuevo), c.error) << c.d.Abreviatura;
    // GrabarUsuario itself refuses an empty password, so a caller that skips the validation still
    // leaves no row behind.
    EXPECT_THROW(GrabarUsuario(r.sistema, {"ANA", "Ana", std::string()}, true, {}, kAdmin), std::invalid_argument);
    EXPECT_EQ(cuenta(r.sistema, "SELECT count(*) FROM xCtbPas WHERE Abreviatura = 'ANA'"), 0);
}

TEST(Usuarios, GrabacionFallidaNoCambiaNadaYElAdministradorNoSeBorra) {
    Registro r;
    prepararAdministrador(r.sistema);
    const auto derechos = LeerDerechos(r.sistema, kAdmin);
    GrabarUsuario(r.sistema, {"LUIS", "Luis", std::string("uno")}, true, derechos, kAdmin);
    const std::string hash = r.sistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'LUIS'")->toText();

    // A rights row the database refuses, after the old rows were deleted and the user row written.
    r.sistema.execute("CREATE TRIGGER falla BEFORE INSERT ON xCtbPa1 WHEN NEW.Opciones = 'FALLA' "
                      "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    auto malos = derechos;
    // The bad row is the last one, so the rows before it have already been inserted when the
    // trigger fires. SQLite's ABORT undoes just the failing statement, so the earlier writes go
    // away only if the whole save is one transaction.
    malos.back().Opciones = "FALLA";
    EXPECT_THROW(GrabarUsuario(r.sistema, {"LUIS", "Luis Cambiado", std::string("dos")}, false, malos, kAdmin),
                 db::DbError);
    EXPECT_EQ(NombreUsuario(r.sistema, "LUIS"), "Luis");
    EXPECT_EQ(r.sistema.scalar("SELECT Password FROM xCtbPas WHERE Abreviatura = 'LUIS'")->toText(), hash);
    EXPECT_EQ(LeerDerechos(r.sistema, "LUIS"), derechos);
    // The same failure for a new user must leave neither the user row nor the rights rows that
    // preceded the bad one.
    EXPECT_THROW(GrabarUsuario(r.sistema, {"EVA", "Eva", std::string("tres")}, true, malos, kAdmin), db::DbError);
    EXPECT_EQ(cuenta(r.sistema, "SELECT count(*) FROM xCtbPas WHERE Abreviatura = 'EVA'"), 0);
    EXPECT_EQ(cuenta(r.sistema, "SELECT count(*) FROM xCtbPa1 WHERE Abreviatura = 'EVA'"), 0);

    // A deletion of a selection that includes the administrator keeps him.
    EXPECT_EQ(EliminarUsuarios(r.sistema, {"LUIS", "divudavo"}, kAdmin), std::vector<std::string>{"LUIS"});
    EXPECT_EQ(cuenta(r.sistema, "SELECT count(*) FROM xCtbPas WHERE Abreviatura = 'LUIS'"), 0);
    EXPECT_EQ(cuenta(r.sistema, "SELECT count(*) FROM xCtbPa1 WHERE Abreviatura = 'LUIS'"), 0);
    EXPECT_EQ(cuenta(r.sistema, "SELECT count(*) FROM xCtbPa1 WHERE Abreviatura = ?", {kAdmin}), 5);
    EXPECT_TRUE(ExisteUsuario(r.sistema, kAdmin));
}

// The shipped system database carries the option list: the first administrator gets its 90 rows
// with their texts, modes and order, every right granted; a user made from them with the
// vouchers' access taken away finds the voucher command disabled, the chart's enabled.
TEST(Usuarios, UsuarioRestringidoSinVouchersTieneElComandoApagado) {
    // Qt needs its application object before any widget exists, and the main window below holds
    // widgets.
    qapp();
    Registro r;
    r.sistema.execute("DELETE FROM xCtbPas");
    shell::CrearAdministrador(r.sistema, kAdmin, "maestra");
    std::vector<FilaDerecho> derechos = LeerDerechos(r.sistema, kAdmin);
    ASSERT_EQ(derechos.size(), 90u);
    EXPECT_EQ(derechos[4].Opciones, "Vouchers");
    EXPECT_EQ(derechos[4].Modo, 3);
    EXPECT_EQ(derechos[6].Opciones, "Plan de Cuentas");
    EXPECT_EQ(derechos[0].Modo, 0);   // a heading: nothing to edit
    for (const auto& f : derechos) {
        EXPECT_FALSE(f.Opciones.empty()) << f.Orden;
        EXPECT_EQ(f.derechos[0], 1) << f.Orden;
    }
    // Confirms that the access column can be edited for mode 3, so the change below is one the
    // users window would allow too.
    ASSERT_TRUE(ColumnaEditable(derechos[4].Modo, 0));
    derechos[4].derechos[0] = 0;
    GrabarUsuario(r.sistema, {"ANA", "Ana", std::string("clave")}, true, derechos, kAdmin);

    shell::Sesion s;
    s.UsuarioActual = "ANA";
    ASSERT_TRUE(shell::CargarAccesos(s, r.sistema, true));
    app::Principal p;
    shell::ConfigurarMenus(s, p.herramientas(), true);
    EXPECT_FALSE(p.herramientas().isEnabled("taVouchers"));
    EXPECT_TRUE(p.herramientas().isEnabled("taPlan"));
    // Loading the administrator's rights into the same session and configuring the same window
    // again must turn the command back on: what the first user lacked does not linger.
    s.UsuarioActual = kAdmin;
    ASSERT_TRUE(shell::CargarAccesos(s, r.sistema, true));
    shell::ConfigurarMenus(s, p.herramientas(), true);
    EXPECT_TRUE(p.herramientas().isEnabled("taVouchers"));
}
