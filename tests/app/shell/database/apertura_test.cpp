/*
 * Checks how the company, system and work databases are opened, created, compacted and reported on
 * when something fails. Each test builds its own Entorno, whose session carries the open
 * databases, folders and callbacks from one call to the next, while its message object records the
 * boxes shown. Many tests leave a trace in a file, such as an extra table or a changed name, and
 * repeat the operation to tell a reopened file from a new one. Files are closed before they are
 * renamed, measured or compacted.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "database/Apertura.h"
#include "database/BaseTrabajo.h"
#include "database/TablasEmpresa.h"
#include "fixture.h"
#include "common/clsConexionADO.h"

using namespace vorlan;
using namespace vorlan::shell;
using vorlan::test::Entorno;
using vorlan::test::filas;

namespace fs = std::filesystem;

namespace {
// Reads in binary mode, so files can be compared byte for byte without any newline translation.
std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}
} // namespace

TEST(CargarEmpresa, LoadsTheCompanyRow) {
    // The digits are the lengths of the account levels: 2 + 1 + 1 + 1 + 2 gives the 7 expected in
    // LongitudCuenta.
    Entorno e("21112");
    std::vector<std::pair<int, int>> estados;
    e.s.enlaces.MostrarEstado = [&](int p, int m) { estados.emplace_back(p, m); };
    CargarEmpresa(e.s, e.s.BaseSistema);
    EXPECT_EQ(e.s.NombreEmpresa, "Comercial Andina SAC");
    EXPECT_EQ(e.s.RucEmpresa, "RUC:20123456789");
    EXPECT_EQ(e.s.TipoPlan, 1);
    EXPECT_EQ(e.s.NivelesCuenta.LongitudCuenta, 7);
    EXPECT_EQ(e.s.NivelesCuenta.INiveles, "");   // null reads as empty
    EXPECT_EQ(e.s.NivelesCuenta.LongitudEgresos, 3);
    // The menu callback must run exactly once, with false.
    EXPECT_EQ(e.llamadasMenus, std::vector<bool>{false});
    // The order counts as well: panels 1 and 2 go to mode 2, then 3 and 4 to mode 1.
    EXPECT_EQ(estados, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}, {3, 1}, {4, 1}}));

    // A code without a row throws instead of leaving the previous company's data in use unnoticed.
    e.s.CodigoEmpresa = "99999999999";
    EXPECT_THROW(CargarEmpresa(e.s, e.s.BaseSistema), std::runtime_error);
}

TEST(AbrirBaseEmpresa, CreatesThenReopens) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    // The name is D, the company code 20123456789 and the year 24.
    const fs::path archivo = e.dir / "datos" / "D2012345678924.db";
    EXPECT_TRUE(fs::exists(archivo));
    EXPECT_EQ(e.s.BaseEmpresa.path(), fs::absolute(archivo));
    db::Database& d = e.s.BaseEmpresa;
    // Exactly the company's own row, and every user and right.
    EXPECT_EQ(filas(d, "xCtbEmp"), 1);
    EXPECT_EQ(filas(d, "xCtbEmp", "Codigo = '20123456789'"), 1);
    EXPECT_EQ(filas(d, "xCtbPas"), 2);
    EXPECT_EQ(filas(d, "xCtbPa1"), 3);
    // The new file carries no database password.
    EXPECT_NO_THROW(db::Database::open(archivo, "").close());

    // Reopening an existing file leaves its rows alone.
    d.execute("UPDATE xCtbPas SET Nombre = 'Cambiado' WHERE Usuario = 'ADMIN'");
    db::Database* antes = &e.s.BaseEmpresa;
    ASSERT_TRUE(AbrirBaseEmpresa(e.s, e.s.CarpetaDatos, e.s.CodigoEmpresa, "24"));
    EXPECT_EQ(&e.s.BaseEmpresa, antes);
    EXPECT_EQ(filas(e.s.BaseEmpresa, "xCtbPas"), 2);
    EXPECT_EQ(filas(e.s.BaseEmpresa, "xCtbPas", "Nombre = 'Cambiado'"), 1);
    EXPECT_EQ(e.terminarSesion, 0);
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(AbrirBaseEmpresa, CodeWithQuoteIsBoundNotSpliced) {
    Entorno e;
    // Put directly into the SQL text, the quote would end the literal early. The check below
    // doubles it, as SQL requires inside a literal.
    e.s.CodigoEmpresa = "O'Brien";
    e.s.CarpetaDatos = e.dir / "datos";
    ASSERT_TRUE(AbrirBaseEmpresa(e.s, e.s.CarpetaDatos, e.s.CodigoEmpresa, "24"));
    EXPECT_EQ(filas(e.s.BaseEmpresa, "xCtbEmp", "Codigo = 'O''Brien'"), 1);
    EXPECT_EQ(filas(e.s.BaseEmpresa, "xCtbEmp"), 1);
}

TEST(AbrirBaseEmpresa, MissingCodeOrYearEndsTheSession) {
    Entorno e;
    e.s.CodigoEmpresa = "";
    // A code of spaces counts as missing. The year is present and appears in the message as 2024,
    // next to an empty company.
    EXPECT_FALSE(AbrirBaseEmpresa(e.s, e.dir / "datos", "  ", "24"));
    ASSERT_EQ(e.msgs.boxes().size(), 1u);
    EXPECT_EQ(e.msgs.boxes()[0].text, "No Empresa:\n No Año :2024");
    EXPECT_EQ(e.msgs.boxes()[0].title, "Error");
    EXPECT_EQ(e.terminarSesion, 1);
    EXPECT_FALSE(e.s.BaseEmpresa.isOpen());
}

TEST(AbrirBaseEmpresa, CopyLeftByAnInterruptedCompactionIsRestoredNotReplacedByAnEmptyFile) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    // This table exists in the original file alone, so finding it later proves that the file was
    // restored and not created anew.
    e.s.BaseEmpresa.execute("CREATE TABLE Datos (x INTEGER)");
    e.s.BaseEmpresa.close();
    const fs::path archivo = e.dir / "datos" / "D2012345678924.db";
    const fs::path copia = rutaCopiaCompactada(e.dir / "datos", "D2012345678924");
    // Leaves just the copy on disk, the state after a compaction that stopped between removing the
    // old file and renaming the new one.
    fs::rename(archivo, copia);
    ASSERT_TRUE(AbrirBaseEmpresa(e.s, e.s.CarpetaDatos, e.s.CodigoEmpresa, "24"));
    EXPECT_TRUE(e.s.BaseEmpresa.hasTable("Datos"));
    // The copy is moved back into place, so none is left to be mistaken for a pending one next
    // time.
    EXPECT_FALSE(fs::exists(copia));
}

TEST(AbrirBaseSistema, FreshRootGetsFoldersFileAndTables) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    // Nothing exists below this root yet, so the call has to make the folders as well as the file.
    const fs::path otra = e.dir / "otra";
    ASSERT_TRUE(AbrirBaseSistema(e.s, otra));
    const fs::path archivo = otra / "Vorlan" / "VORLAN20" / "Database Files" / "VORLAN20.db";
    ASSERT_TRUE(fs::exists(archivo));
    // The company database of the session stays open.
    EXPECT_TRUE(e.s.BaseEmpresa.isOpen());
    // A wrong password must be refused; the next line opens the same file with the session's new
    // one.
    EXPECT_THROW(db::Database::open(archivo, "mala"), db::DbError);
    db::Database d = db::Database::open(archivo, e.s.ClaveBaseNueva);
    for (const char* t : {"xCtbEmp", "SysUsers", "xCtbPas", "xCtbPa1", "xCtbTrap"}) EXPECT_TRUE(d.hasTable(t)) << t;
    EXPECT_EQ(filas(d, "xCtbPas"), 1);
    EXPECT_EQ(filas(d, "SysUsers"), 1);
    EXPECT_EQ(filas(d, "xCtbTrap"), 0);
    // A second call only opens it and copies into empty tables.
    d.execute("DELETE FROM SysUsers");
    d.execute("INSERT INTO xCtbPas (Usuario) VALUES ('OTRO')");
    d.close();
    ASSERT_TRUE(AbrirBaseSistema(e.s, otra));
    d = db::Database::open(archivo, e.s.ClaveBaseNueva);
    EXPECT_EQ(filas(d, "SysUsers"), 1);
    EXPECT_EQ(filas(d, "xCtbPas"), 2);
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(AbrirBaseSistema, UnreadableFileIsReportedAndReturnsFalse) {
    Entorno e;
    const fs::path otra = e.dir / "otra";
    fs::create_directories(carpetaBaseSistema(otra));
    // The file exists but was created with a password that the session does not use, so opening it
    // fails.
    db::Database::create(rutaBaseSistema(otra), "distinta").close();
    EXPECT_FALSE(AbrirBaseSistema(e.s, otra));
    ASSERT_FALSE(e.msgs.boxes().empty());
    // Compares the beginning of the message; the text after the line break is left open.
    EXPECT_EQ(e.msgs.boxes().back().text.rfind("No se logra conectar la Base de Datos VORLAN20.db\n", 0), 0u);
}

TEST(BaseTrabajo, FirstOpeningCreatesLaterOnesReopen) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    const fs::path trabajo = e.dir / "Temp" / "Dmm2012345678924.db";
    ASSERT_FALSE(fs::exists(e.dir / "Temp"));
    // The result tells whether the file was newly made: true here, false when the existing one is
    // opened again below.
    EXPECT_TRUE(AbrirBaseTemporal(e.s));
    EXPECT_TRUE(fs::exists(trabajo));
    EXPECT_EQ(e.s.NombreBaseTrabajo, "Dmm2012345678924.db");
    EXPECT_TRUE(e.s.ConexionesADO[kConexionTrabajo]->isOpen());
    // A trace that shows whether the work file survives the next opening.
    e.s.BaseTrabajo.execute("CREATE TABLE Z1 (x INTEGER)");
    // The next period in the same session: the work file stays.
    BorrarBaseTemporal(e.s);
    EXPECT_FALSE(AbrirBaseTemporal(e.s));
    EXPECT_TRUE(e.s.BaseTrabajo.hasTable("Z1"));
    // A new session: the stale file is removed and made anew.
    e.s.BaseTrabajo.close();
    // The same call left the file alone while the work database was open; once it is closed, the
    // file is deleted.
    BorrarBaseTemporal(e.s);
    EXPECT_FALSE(fs::exists(trabajo));
}

TEST(VerificarTamanoBase, ConnectsAndReportsAFailedRegistration) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    std::string fuente;
    fs::path base;
    // The hook receives a source name that starts with M and a path to the file that starts with
    // D. Returning false simulates a registration that fails.
    e.s.enlaces.RegistrarODBC = [&](const std::string&, const std::string& f, const fs::path& p) {
        fuente = f;
        base = p;
        return false;
    };
    // A failed registration costs one message but not the result: both connections are open and
    // the call still returns true.
    EXPECT_TRUE(VerificarTamanoBase(e.s));
    EXPECT_EQ(fuente, "M2012345678924.db");
    EXPECT_EQ(base, e.dir / "datos" / "D2012345678924.db");
    EXPECT_TRUE(e.s.ConexionesADO[kConexionEmpresa]->isOpen());
    EXPECT_TRUE(e.s.BaseTrabajo.isOpen());
    ASSERT_EQ(e.msgs.boxes().size(), 1u);
    EXPECT_NE(e.msgs.boxes()[0].text.find("\nIntentelo desde Fuentes de Datos ODBC, en Panel de Control."), std::string::npos);
    // Without a registration hook nothing is shown.
    e.s.enlaces.RegistrarODBC = nullptr;
    // Removes the box from the first call, so the check below concerns the second call alone.
    e.msgs.clear();
    EXPECT_TRUE(VerificarTamanoBase(e.s));
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(CompactarBase, CompactsInPlaceAndRemovesAStaleCopy) {
    Entorno e;
    ASSERT_TRUE(e.abrirEmpresa());
    const fs::path carpeta = e.dir / "datos";
    const fs::path archivo = carpeta / "D2012345678924.db";
    // Inserts 2000 rows of 400 characters, about 800 KB, and deletes them. SQLite keeps the freed
    // pages in the file, so it stays large until it is compacted.
    e.s.BaseEmpresa.executeScript("CREATE TABLE Grande (x TEXT); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                  "SELECT i + 1 FROM n WHERE i < 2000) INSERT INTO Grande SELECT hex(randomblob(200)) FROM n;"
                                  "DELETE FROM Grande;");
    e.s.BaseEmpresa.close();
    const auto antes = fs::file_size(archivo);
    // Here the original is present too, so the leftover copy is out of date and must not replace
    // it, unlike in the restore test.
    std::ofstream(rutaCopiaCompactada(carpeta, "D2012345678924")) << "vieja";
    EXPECT_TRUE(CompactarBase(e.s, carpeta, "D2012345678924"));
    EXPECT_LT(fs::file_size(archivo), antes);
    EXPECT_FALSE(fs::exists(rutaCopiaCompactada(carpeta, "D2012345678924")));
    db::Database d = db::Database::open(archivo);
    // The company row is still there, so the smaller size does not come from lost data.
    EXPECT_EQ(filas(d, "xCtbEmp"), 1);
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(CompactarBase, FailureLeavesTheFileAsItWas) {
    Entorno e;
    const fs::path carpeta = e.dir / "datos";
    fs::create_directories(carpeta);
    // Not a database: unchanged, no message.
    const fs::path basura = carpeta / "D2012345678924.db";
    std::ofstream(basura) << std::string(5000, 'x');
    EXPECT_FALSE(CompactarBase(e.s, carpeta, "D2012345678924"));
    EXPECT_EQ(leer(basura), std::string(5000, 'x'));

    // In use at another station: unchanged, no message.
    const fs::path usada = carpeta / "D2012345678925.db";
    {
        // The inner block closes this handle, so the committed table is on disk before the file is
        // opened again.
        db::Database d = db::Database::create(usada);
        d.execute("CREATE TABLE t (x INTEGER)");
        d.execute("INSERT INTO t VALUES (1)");
    }
    db::Database otra = db::Database::open(usada);
    auto tr = otra.transaction();
    // The uncommitted insert holds a write lock, which is how the other station is simulated.
    otra.execute("INSERT INTO t VALUES (2)");
    // Read after the insert, so any later difference can come from CompactarBase alone.
    const std::string contenido = leer(usada);
    EXPECT_FALSE(CompactarBase(e.s, carpeta, "D2012345678925"));
    EXPECT_EQ(leer(usada), contenido);
    // The transaction has to last until both checks are done, since ending it sooner would release
    // the lock.
    tr.rollback();

    // Missing file: nothing happens.
    EXPECT_FALSE(CompactarBase(e.s, carpeta, "D2012345678926"));
    // SQLite can create a missing file when it opens one, so this makes sure that the attempt
    // leaves no empty database behind.
    EXPECT_FALSE(fs::exists(carpeta / "D2012345678926.db"));
    EXPECT_TRUE(e.msgs.texts().empty());
}

TEST(AbrirBaseEmpresa, CompanyWithoutFolderUsesTheSharedDataFolder) {
    Entorno e;
    // The company row names no folder, so CarpetaDatos is empty afterwards, as the next line
    // asserts.
    CargarEmpresa(e.s, e.s.BaseSistema);
    ASSERT_TRUE(e.s.CarpetaDatos.empty());
    ASSERT_TRUE(AbrirBaseEmpresa(e.s, e.s.CarpetaDatos, e.s.CodigoEmpresa, "24"));
    // The fallback is stored in the session as well as used for the path, so later steps that read
    // CarpetaDatos see the shared folder.
    EXPECT_EQ(e.s.CarpetaDatos, e.s.UnidadDatos);
    EXPECT_EQ(e.s.BaseEmpresa.path(), fs::absolute(e.s.UnidadDatos / "D2012345678924.db"));
}
