/*
 * Runs clsConexionADO against database files in a temporary folder, keeping the ConexionADO it is
 * bound to at hand so that the tests can check the connection itself as well as the helper. The
 * fixture writes a main file and a work file anew for every test; the tests open the main one
 * through AbrirConexion and send SQL through the helper. Failures are expected as DbError, while a
 * query that finds no row is an ordinary answer. Closing, releasing and reopening are followed by
 * calls that show what still works.
 */
#include <gtest/gtest.h>

#include "clsCadenas.h"
#include "clsConexionADO.h"
#include "testutil.h"

using namespace vorlan::common;
using vorlan::db::Currency;
using vorlan::db::Database;
using vorlan::db::DbError;
using vorlan::db::Value;
namespace jet = vorlan::db::jet;
using vorlan::test::TempDir;

namespace {

class ConexionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // db and w are locals, gone when SetUp returns, so the tests open the files through their
        // own connection.
        Database db = Database::create(empresa, "qzk");
        db.executeScript(
            "CREATE TABLE Pl2021 (Cuenta TEXT(7) COLLATE JET, Nombre TEXT(60) COLLATE JET, Saldo CURRENCY);"
            "INSERT INTO Pl2021 VALUES ('10', 'Caja y bancos', 150000);"
            "INSERT INTO Pl2021 VALUES ('104', 'Cuentas corrientes', 25000);"
            "INSERT INTO Pl2021 VALUES ('12', NULL, 0);");
        Database w = Database::create(trabajo);
        w.executeScript("CREATE TABLE Tmp1 (Cuenta TEXT(7) COLLATE JET, Saldo CURRENCY);");
    }

    // Declaration order matters: both paths are built from dir, and ado is bound to cn, so each
    // must come after what it uses.
    TempDir dir;
    std::filesystem::path empresa = dir / "D20123456789021.db";
    std::filesystem::path trabajo = dir / "Dmm20123456789021.db";
    ConexionADO cn;
    clsConexionADO ado{cn};
};

TEST_F(ConexionTest, OpensAndReadsThroughTheBoundConnection) {
    EXPECT_TRUE(ado.AbrirConexion("ADMIN", "qzk", empresa, false));
    EXPECT_TRUE(cn.isOpen());
    EXPECT_EQ(cn.connectionString(), empresa);

    Recordset rs;
    // Cuenta is text and compares character by character: "10" sorts before "104" and drops out,
    // while "12" sorts after it because '2' > '0'.
    ASSERT_TRUE(ado.AbrirRecordset("SELECT Cuenta, Nombre, Saldo FROM Pl2021 WHERE Cuenta >= ? ORDER BY Cuenta", rs,
                                   {Value("104")}));
    std::vector<std::string> cuentas;
    for (; !rs.eof(); rs.moveNext()) cuentas.push_back(clsCadenas::LeerCampo(rs, "Cuenta").toText());
    EXPECT_EQ(cuentas, (std::vector<std::string>{"104", "12"}));

    // False means no rows, not a failure: the reused rs is open and already at its end, and only
    // reading a field from it throws.
    EXPECT_FALSE(ado.AbrirRecordset("SELECT Cuenta FROM Pl2021 WHERE Cuenta = 'zz'", rs));
    EXPECT_TRUE(rs.isOpen());
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.field("Cuenta"), DbError);

    EXPECT_EQ(ado.ValorConsulta("SELECT Saldo FROM Pl2021 WHERE Cuenta = ?", {Value("10")}), Value(Currency::fromUnits(15)));
    EXPECT_EQ(ado.ValorConsulta("SELECT SUM(Saldo) FROM Pl2021").toInt(), 175000);   // ten-thousandths
    // A row holding NULL gives a null Value; no row at all gives an empty one. Callers can tell
    // the two apart.
    EXPECT_TRUE(ado.ValorConsulta("SELECT Nombre FROM Pl2021 WHERE Cuenta = '12'").isNull());
    EXPECT_TRUE(ado.ValorConsulta("SELECT Nombre FROM Pl2021 WHERE Cuenta = 'zz'").isEmpty());
    // Jet-style SQL the callers write: bracketed names, IIF, Mid.
    EXPECT_EQ(ado.ValorConsulta("SELECT IIF([Saldo] > 0, Mid([Nombre], 1, 4), 'no') FROM [Pl2021] WHERE Cuenta='10'"),
              Value("Caja"));

    // EjecutarSQL returns the number of rows affected: all three accounts begin with 1, then the
    // DELETE takes one and leaves two.
    EXPECT_EQ(ado.EjecutarSQL("UPDATE Pl2021 SET Saldo = Saldo + ? WHERE Cuenta LIKE '1%'", {Value(Currency::fromUnits(1))}), 3);
    EXPECT_EQ(ado.EjecutarSQL("DELETE FROM Pl2021 WHERE Cuenta = ?", {Value("12")}), 1);
    EXPECT_EQ(ado.ValorConsulta("SELECT COUNT(*) FROM Pl2021").toInt(), 2);

    ado.CerrarConexion();
    EXPECT_FALSE(cn.isOpen());
    EXPECT_TRUE(ado.AbrirConexion("ADMIN", "qzk", empresa));   // open again after closing
}

TEST_F(ConexionTest, ErrorsReachTheCaller) {
    // No connection bound.
    clsConexionADO libre;
    EXPECT_THROW(libre.ValorConsulta("SELECT 1"), DbError);

    // Wrong password: the failure is reported and the open connection stays as it was.
    ASSERT_TRUE(ado.AbrirConexion("ADMIN", "qzk", empresa));
    // A try block instead of EXPECT_THROW, because the error code is checked too: a wrong password
    // and a missing file must be distinguishable.
    try {
        ado.AbrirConexion("ADMIN", "mala", empresa);
        FAIL() << "a wrong password must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), jet::InvalidPassword);
    }
    EXPECT_TRUE(cn.isOpen());
    EXPECT_EQ(ado.ValorConsulta("SELECT COUNT(*) FROM Pl2021").toInt(), 3);

    try {
        ado.AbrirConexion("ADMIN", "qzk", dir / "no-existe.db");
        FAIL() << "a missing file must fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), jet::FileNotFound);
    }

    Recordset rs;
    EXPECT_THROW(ado.AbrirRecordset("SELECT * FROM NoHay", rs), DbError);
    EXPECT_THROW(ado.EjecutarSQL("UPDATE Pl2021 SET NoHay = 1"), DbError);
    EXPECT_THROW(ado.ValorConsulta("SELEC 1"), DbError);

    // A recordset whose connection was closed fails instead of reading a closed handle.
    ASSERT_TRUE(ado.AbrirRecordset("SELECT Cuenta FROM Pl2021", rs));
    ado.CerrarConexion();
    EXPECT_THROW(rs.moveNext(), DbError);
    EXPECT_THROW(rs.field("Cuenta"), DbError);
    EXPECT_THROW(ado.ValorConsulta("SELECT 1"), DbError);

    // After Liberar the helper works on no connection; the connection is left to its owner.
    ASSERT_TRUE(ado.AbrirConexion("ADMIN", "qzk", empresa));
    // Unlike CerrarConexion, Liberar leaves cn open. The count is read through cn directly, and
    // its 3 rows show that the refused DELETE touched nothing.
    ado.Liberar();
    EXPECT_THROW(ado.EjecutarSQL("DELETE FROM Pl2021"), DbError);
    EXPECT_TRUE(cn.isOpen());
    EXPECT_EQ(cn.database().scalar("SELECT COUNT(*) FROM Pl2021")->toInt(), 3);
}

TEST_F(ConexionTest, AttachesAnotherFileForACall) {
    ASSERT_TRUE(ado.AbrirConexion("ADMIN", "qzk", empresa));
    {
        // The attachment lasts as long as wrk, so the inner block ends it and the query after the
        // block must fail.
        BaseAdjunta wrk = ado.AdjuntarBase(trabajo, "wrk");
        // Accounts 10 and 104 pass the filter and 12, with a balance of 0, does not: 150000 +
        // 25000 = 175000 ten-thousandths.
        EXPECT_EQ(ado.EjecutarSQL("INSERT INTO wrk.Tmp1 (Cuenta, Saldo) SELECT Cuenta, Saldo FROM Pl2021 WHERE Saldo > 0"), 2);
        EXPECT_EQ(ado.ValorConsulta("SELECT SUM(Saldo) FROM wrk.Tmp1").toInt(), 175000);
    }
    EXPECT_THROW(ado.ValorConsulta("SELECT COUNT(*) FROM wrk.Tmp1"), DbError);   // detached again

    // The alias becomes the prefix of table names in SQL, as in wrk.Tmp1, so blanks, punctuation,
    // a leading digit and the names main and TEMP are refused.
    for (const char* alias : {"", "main", "TEMP", "w rk", "1wrk", "wrk]; DROP TABLE Pl2021; --", "a.b"})
        EXPECT_THROW(ado.AdjuntarBase(trabajo, alias), DbError) << alias;
    EXPECT_TRUE(clsConexionADO::AliasValido("Trabajo_2"));

    // A connection reopened while a file is attached: the guard finds nothing left to detach.
    {
        BaseAdjunta wrk = ado.AdjuntarBase(trabajo, "wrk");
        ASSERT_TRUE(ado.AbrirConexion("ADMIN", "qzk", empresa));
        EXPECT_FALSE(wrk.activa());
        EXPECT_THROW(ado.ValorConsulta("SELECT COUNT(*) FROM wrk.Tmp1"), DbError);
    }

    // The work file holds the copied rows.
    ConexionADO otra;
    // Here the work file is the connection's own database, so Tmp1 needs no prefix; the two rows
    // outlived the attachment that wrote them.
    otra.openWith(trabajo, "");
    EXPECT_EQ(otra.database().scalar("SELECT COUNT(*) FROM Tmp1")->toInt(), 2);
}

} // namespace
