/*
 * Checks that schema text becomes table definitions, and that CSV rows load into tables made from
 * them. The definitions parseSchema returns go to createTable on an in-memory database, which must
 * happen before loadCsvRows can fill the table by name. The CSV files are written to a temporary
 * directory first. Refusals are checked by exception type and, where the position matters, by the
 * file and line in their text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "db/schemafile.h"
#include "testutil.h"

using namespace vorlan::db;

// The text opens with an empty line and a # line, and neither yields a table or a field. Index
// lines are counted apart from the five fields.
TEST(SchemaFile, ParsesTablesFieldsAndIndexes) {
    auto tables = parseSchema(R"(
# models
table xCtbDoc
  IdReg   counter
  Codigo  text(2) required default ''
  Nombre  text(60)
  Fecha   date default '1980-01-01'
  Monto   currency default 0
  primary index IdReg (IdReg)
  index Nombre (Nombre desc, Codigo)
)");
    ASSERT_EQ(tables.size(), 1u);
    const auto& t = tables[0];
    EXPECT_EQ(t.fields.size(), 5u);
    EXPECT_TRUE(t.fields[0].counter);
    EXPECT_EQ(t.fields[1].size, 2);
    EXPECT_TRUE(t.fields[1].required);
    ASSERT_EQ(t.indexes.size(), 2u);
    EXPECT_TRUE(t.indexes[0].primary);
    // The desc mark belongs to the one field it follows, here Nombre.
    EXPECT_TRUE(t.indexes[1].fields[0].descending);
}

TEST(SchemaFile, ReportsTheLineOfAnError) {
    // In order: a field before any table, a text without its length, an unknown type, and an index
    // on a field the table does not declare.
    const char* bad[] = {"  X text(5)\n", "table T\n  X text\n", "table T\n  X blob\n", "table T\n  X long\n  index I (Y)\n"};
    for (const char* b : bad) EXPECT_THROW(parseSchema(b), std::runtime_error) << b;
    try {
        // The repeated field stands on the third line, counting from 1, and the second argument is
        // the name the error carries.
        parseSchema("table T\n  X long\n  X long\n", "m.schema");
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("m.schema:3"), std::string::npos);
    }
}

// A malformed number is the reader's error naming the file and line, never a bare conversion
// exception (std::invalid_argument and std::out_of_range are no runtime_error).
TEST(SchemaFile, ABadNumberNamesTheFileAndLine) {
    const struct {
        const char* schema;
        const char* donde;
    } casos[] = {
        {"table T\n  X text(x)\n", "m.schema:2"},
        {"table T\n  A long\n  X text(99999999999999999999)\n", "m.schema:3"},
        {"table T\n  X text(5x)\n", "m.schema:2"},
        {"table T\n  X text(0)\n", "m.schema:2"},
        {"table T\n  X text(-3)\n", "m.schema:2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.schema);
        // The runtime_error handler has to come first: it derives from std::exception, so the
        // broader handler would otherwise take the expected error too.
        try {
            parseSchema(c.schema, "m.schema");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.donde), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not the reader's error: " << e.what();
        }
    }
    vorlan::test::TempDir dir;
    auto db = Database::memory();
    for (const auto& t : parseSchema("table N\n  Cantidad long\n  Tasa double\n")) db.createTable(t);
    const struct {
        const char* fila;
        const char* motivo;
    } filas[] = {{"x,1.5", "N.csv:2: not a whole number"},
                 {"99999999999999999999,1.5", "N.csv:2: not a whole number"},
                 {"3,1e999", "N.csv:2: not a number"},
                 {"3,uno", "N.csv:2: not a number"}};
    for (const auto& f : filas) {
        SCOPED_TRACE(f.fila);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded. Opening it again replaces the row of the previous case.
        std::ofstream(dir / "N.csv") << "Cantidad,Tasa\n" << f.fila << "\n";
        try {
            loadCsvRows(db, "N", dir / "N.csv");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(f.motivo), std::string::npos) << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not the reader's error: " << e.what();
        }
    }
    // Two of the rows have a good Cantidad before the bad Tasa, and even those leave nothing in
    // the table.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM N")->toInt(), 0);
}

TEST(SchemaFile, LoadsTemplateRowsFromCsv) {
    vorlan::test::TempDir dir;
    auto db = Database::memory();
    for (const auto& t : parseSchema("table D\n  IdReg counter\n  Codigo text(2)\n  Nombre text(60)\n  Monto currency default 0\n  Activo boolean default 0\n"))
        db.createTable(t);
    {
        std::ofstream f(dir / "D.csv");
        // The first Nombre has a comma inside its quotes and the second has doubled quotes, each
        // standing for one. The second row leaves Monto empty.
        f << "Codigo,Nombre,Monto,Activo\n01,\"Factura, electrónica\",12.5,1\n02,\"Dice \"\"hola\"\"\",,0\n";
    }
    EXPECT_EQ(loadCsvRows(db, "D", dir / "D.csv"), 2);
    EXPECT_EQ(db.scalar("SELECT Nombre FROM D WHERE Codigo = '01'")->toText(), "Factura, electrónica");
    EXPECT_EQ(db.scalar("SELECT Nombre FROM D WHERE Codigo = '02'")->toText(), "Dice \"hola\"");
    // Currency is summed in ten-thousandths: 12.5 is 125000, and the empty Monto adds nothing.
    EXPECT_EQ(db.scalar("SELECT SUM(Monto) FROM D")->toInt(), 125000);
    // The file has no IdReg column, so the counter numbers the rows in file order.
    EXPECT_EQ(db.scalar("SELECT IdReg FROM D WHERE Codigo = '02'")->toInt(), 2);
    {
        std::ofstream f(dir / "E.csv");
        f << "Codigo,Falta\n01,x\n";
    }
    // The header names Falta, which table D lacks, and the load is refused.
    EXPECT_THROW(loadCsvRows(db, "D", dir / "E.csv"), std::runtime_error);
}
