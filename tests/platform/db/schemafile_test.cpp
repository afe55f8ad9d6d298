#include <gtest/gtest.h>

#include <fstream>

#include "db/schemafile.h"
#include "testutil.h"

using namespace vorlan::db;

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
    EXPECT_TRUE(t.indexes[1].fields[0].descending);
}

TEST(SchemaFile, ReportsTheLineOfAnError) {
    const char* bad[] = {"  X text(5)\n", "table T\n  X text\n", "table T\n  X blob\n", "table T\n  X long\n  index I (Y)\n"};
    for (const char* b : bad) EXPECT_THROW(parseSchema(b), std::runtime_error) << b;
    try {
        parseSchema("table T\n  X long\n  X long\n", "m.schema");
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("m.schema:3"), std::string::npos);
    }
}

TEST(SchemaFile, LoadsTemplateRowsFromCsv) {
    vorlan::test::TempDir dir;
    auto db = Database::memory();
    for (const auto& t : parseSchema("table D\n  IdReg counter\n  Codigo text(2)\n  Nombre text(60)\n  Monto currency default 0\n  Activo boolean default 0\n"))
        db.createTable(t);
    {
        std::ofstream f(dir / "D.csv");
        f << "Codigo,Nombre,Monto,Activo\n01,\"Factura, electrónica\",12.5,1\n02,\"Dice \"\"hola\"\"\",,0\n";
    }
    EXPECT_EQ(loadCsvRows(db, "D", dir / "D.csv"), 2);
    EXPECT_EQ(db.scalar("SELECT Nombre FROM D WHERE Codigo = '01'")->toText(), "Factura, electrónica");
    EXPECT_EQ(db.scalar("SELECT Nombre FROM D WHERE Codigo = '02'")->toText(), "Dice \"hola\"");
    EXPECT_EQ(db.scalar("SELECT SUM(Monto) FROM D")->toInt(), 125000);
    EXPECT_EQ(db.scalar("SELECT IdReg FROM D WHERE Codigo = '02'")->toInt(), 2);
    {
        std::ofstream f(dir / "E.csv");
        f << "Codigo,Falta\n01,x\n";
    }
    EXPECT_THROW(loadCsvRows(db, "D", dir / "E.csv"), std::runtime_error);
}
