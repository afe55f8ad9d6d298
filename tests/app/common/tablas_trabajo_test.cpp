// One value through the first helper, the refill of a work table and the copy of a query into a
// work table for a report.
#include <gtest/gtest.h>

#include "ConexionADO.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "clsConexionADO.h"
#include "CopiaConsultas.h"
#include "common/TablasTrabajo.h"
#include "testutil.h"

using namespace vorlan;
using db::Value;

namespace {

// A company and a work database with the same Lineas table. The work table starts with one old
// row, 'viejo', which shows whether a helper replaces the contents or adds to them.
struct Tablas : ::testing::Test {
    void SetUp() override {
        empresa = db::Database::create(dir / "D01.db");
        trabajo = db::Database::create(dir / "Dmm01.db");
        const char* esquema = "CREATE TABLE Lineas (IdReg INTEGER PRIMARY KEY AUTOINCREMENT, Cuenta TEXT, Importe CURRENCY, "
                              "Fecha DATETIME, Nota TEXT)";
        // Importe is written in raw ten-thousandths: 125000 is 12.50 and 5000 is 0.50.
        empresa.executeScript(std::string(esquema) +
                              "; INSERT INTO Lineas (Cuenta, Importe, Fecha, Nota) VALUES "
                              "('601', 125000, '2024-03-01', 'uno'), ('4212', 990000, '2024-03-02', NULL), ('601', 5000, '2024-03-03', 'tres');");
        trabajo.executeScript(std::string(esquema) + "; INSERT INTO Lineas (Cuenta) VALUES ('viejo');");
    }
    // Declared before the databases, because members are destroyed in reverse order: both
    // databases go before their folder does.
    test::TempDir dir;
    db::Database empresa, trabajo;
};

} // namespace

TEST_F(Tablas, ConsultaValorADOLeeElPrimerCampoYFallaSinFila) {
    common::ConexionADO cn;
    cn.openWith(dir / "D01.db", "");
    common::clsConexionADO ayudante(cn);
    EXPECT_EQ(common::ConsultaValorADO(ayudante, "SELECT Cuenta FROM Lineas WHERE Nota = ?", {Value("tres")}), "601");
    // A null field reads as an empty text, so callers cannot tell null from blank. Only a missing
    // row is an error.
    EXPECT_EQ(common::ConsultaValorADO(ayudante, "SELECT Nota FROM Lineas WHERE Cuenta = '4212'"), "");   // null
    // The exception is caught by hand because its code is checked too, which EXPECT_THROW cannot
    // do.
    try {
        common::ConsultaValorADO(ayudante, "SELECT Cuenta FROM Lineas WHERE Cuenta = '999'");
        FAIL() << "a query without a row is an error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), 3021);
    }
}

TEST_F(Tablas, RecargarTablaTrabajoVaciaYCopiaLasFilasDelFiltro) {
    plugins::Archivodb gestor;
    // The filter text goes in without WHERE, and the result is the number of rows copied.
    EXPECT_EQ(app::RecargarTablaTrabajo(gestor, empresa, trabajo, "Lineas", "Lineas", "Cuenta = '601'"), 2);
    auto st = trabajo.prepare("SELECT Cuenta, Nota FROM Lineas ORDER BY IdReg");
    std::vector<std::string> filas;
    while (st.step()) filas.push_back(st.column(0).toText() + "/" + st.column(1).toText());
    EXPECT_EQ(filas, (std::vector<std::string>{"601/uno", "601/tres"}));   // the old rows are gone
    // A source table that does not exist leaves the work table empty.
    EXPECT_EQ(app::RecargarTablaTrabajo(gestor, empresa, trabajo, "NoExiste", "Lineas", ""), 0);
}

TEST_F(Tablas, CopiarConsultaEnTablaGuardaTiposYOrden) {
    // The select list repeats Cuenta and ends in an expression without a name, two columns that
    // cannot keep a name of their own in the new table.
    EXPECT_EQ(common::CopiarConsultaEnTabla(empresa, "SELECT a.Cuenta, a.Importe, a.Fecha, a.Nota, a.Cuenta, Importe * 2 "
                                                  "FROM Lineas a ORDER BY a.Importe DESC",
                                         trabajo, "Impresion"),
              3);
    const db::TableDef def = trabajo.tableDef("Impresion");
    std::vector<std::string> nombres;
    for (const auto& f : def.fields) nombres.push_back(f.name);
    // NroFila is added in front. A repeated or unnamed column is called Campo plus its place in
    // the select list: the second Cuenta is fifth and the product is sixth.
    EXPECT_EQ(nombres, (std::vector<std::string>{"NroFila", "Cuenta", "Importe", "Fecha", "Nota", "Campo5", "Campo6"}));
    EXPECT_EQ(def.field("Importe")->type, db::FieldType::Currency);
    EXPECT_EQ(def.field("Fecha")->type, db::FieldType::Date);
    auto st = trabajo.prepare("SELECT NroFila, Cuenta, Importe FROM Impresion ORDER BY NroFila");
    std::vector<std::string> filas;
    while (st.step()) filas.push_back(st.column(0).toText() + ":" + st.column(1).toText() + ":" + st.column(2).toCurrency().toPlain());
    ASSERT_EQ(filas.size(), 3u);
    // The row number follows the query's order: 4212 has the highest amount, so it is row 1. The
    // number keeps that order for a report that reads the table later.
    EXPECT_EQ(filas[0].substr(0, 7), "1:4212:");
    // Again: the table is made anew, not added to.
    EXPECT_EQ(common::CopiarConsultaEnTabla(trabajo, "SELECT Cuenta FROM Lineas", trabajo, "Impresion"), 1);
    EXPECT_EQ(trabajo.scalar("SELECT COUNT(*) FROM Impresion")->toInt(), 1);
}

TEST_F(Tablas, AnexarConsultaEnTablaAgregaPorNombreDentroDeLaTransaccionDelLlamador) {
    // The select list in another order than the table's: each field goes to its column.
    const char* sql = "SELECT Nota, Importe, Cuenta FROM Lineas WHERE Cuenta = ?1 ORDER BY IdReg";
    {
        // The transaction ends with this block without a commit, which undoes the two rows
        // although the call returned 2. This works only because the helper does not commit on its
        // own.
        auto tx = trabajo.transaction();
        EXPECT_EQ(common::AnexarConsultaEnTabla(empresa, sql, {Value("601")}, trabajo, "Lineas"), 2);
        // Not committed: the rows go with the caller's transaction.
    }
    EXPECT_EQ(trabajo.scalar("SELECT COUNT(*) FROM Lineas")->toInt(), 1);
    // Without a caller's transaction the rows stay once the call returns.
    EXPECT_EQ(common::AnexarConsultaEnTabla(empresa, sql, {Value("601")}, trabajo, "Lineas"), 2);
    auto st = trabajo.prepare("SELECT Cuenta, Importe, Nota FROM Lineas WHERE Cuenta = '601' ORDER BY IdReg");
    std::vector<std::string> filas;
    while (st.step()) filas.push_back(st.column(0).toText() + ":" + st.column(1).toCurrency().toPlain() + ":" + st.column(2).toText());
    // The query gives Nota, Importe, Cuenta, the reverse of the table, and the values still land
    // in the right columns. IdReg and Fecha are not in the query and are left to the table.
    EXPECT_EQ(filas, (std::vector<std::string>{"601:12.50:uno", "601:0.50:tres"}));
    EXPECT_EQ(common::AnexarConsultaEnTabla(empresa, sql, {Value("999")}, trabajo, "Lineas"), 0);
    // A target name with a space in it is rejected with an exception.
    EXPECT_ANY_THROW(common::AnexarConsultaEnTabla(empresa, sql, {Value("601")}, trabajo, "No Valida"));
}
