// The Jet reader on public sample files (Jet 3 and Jet 4).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "mdb/mdbreader.h"
#include "datos_publicados.h"
#include "testutil.h"

namespace {

using vorlan::db::Currency;
using vorlan::db::Date;
using vorlan::db::Value;
using vorlan::mdb::JetType;

const std::filesystem::path JetFolder = std::filesystem::path(VORLAN_SHARED_DATA) / "jet";

// Placed ahead of File::open, so an absent sample is reported through the macro and not as an
// exception from the reader.
#define REQUIRE_SAMPLE(file)                                                              \
    if (!std::filesystem::exists(JetFolder / (file))) VORLAN_SIN_DATOS_PUBLICADOS("sample file absent: " << (file))

// The row of a table whose first column equals the key.
std::vector<Value> findRow(vorlan::mdb::Table& t, const Value& key, std::size_t column = 0) {
    // The search goes on from the cursor's current position and stops just after the match, so a
    // second lookup in the same table needs rewind() unless its row is known to come later. An
    // empty vector means not found, which is why callers assert on empty() before indexing.
    while (t.next())
        if (t.value(column) == key) return t.row();
    return {};
}

TEST(MdbReader, Jet3TablesColumnsAndKnownRows) {
    REQUIRE_SAMPLE("nwind.mdb");
    auto f = vorlan::mdb::File::open(JetFolder / "nwind.mdb");
    EXPECT_EQ(f.version(), vorlan::mdb::JetVersion::Jet3);
    auto names = f.tableNames();
    for (const char* n : {"Customers", "Orders", "Products", "Order Details", "Umsätze"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
    // rfind with position 0 matches at the start alone, so this rejects names beginning with MSys
    // and not names that merely contain it.
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.rfind("MSys", 0) == 0; }));
    // The table is stored as Customers, so this shows that the lookup ignores case.
    EXPECT_TRUE(f.hasTable("CUSTOMERS"));
    // Passing true adds the system tables that the default call leaves out.
    auto withSystem = f.tableNames(true);
    EXPECT_GT(withSystem.size(), names.size());

    auto customers = f.table("Customers");
    // An ASSERT, because the following lines index into the columns.
    ASSERT_EQ(customers.columns().size(), 11u);
    EXPECT_EQ(customers.columns()[1].name, "CompanyName");
    EXPECT_EQ(customers.columns()[1].type, JetType::Text);
    EXPECT_EQ(customers.columns()[1].size, 40);
    // Index 5 is also the position read from the rows below, so column order and row order are
    // checked against each other.
    EXPECT_EQ(customers.columnIndex("city"), 5);
    auto alfki = findRow(customers, Value("ALFKI"));
    ASSERT_FALSE(alfki.empty());
    EXPECT_EQ(alfki[1], Value("Alfreds Futterkiste"));
    EXPECT_EQ(alfki[5], Value("Berlin"));
    EXPECT_TRUE(alfki[6].isNull());   // Region has no value
    // The previous search stopped at ALFKI; going back to the start makes this lookup independent
    // of the order in which rows are stored.
    customers.rewind();
    auto anatr = findRow(customers, Value("ANATR"));
    ASSERT_FALSE(anatr.empty());
    EXPECT_EQ(anatr[5], Value("México D.F."));   // single-byte text read as UTF-8

    auto products = f.table("Products");
    EXPECT_EQ(products.columns()[5].type, JetType::Currency);
    auto chai = findRow(products, Value(1LL));
    ASSERT_FALSE(chai.empty());
    EXPECT_EQ(chai[1], Value("Chai"));
    // fromUnits takes whole units, while fromRaw further down takes ten-thousandths: 12.75 is
    // 127500 raw. Neither goes through a double, so the comparison is exact.
    EXPECT_EQ(chai[5], Value(Currency::fromUnits(18)));
    EXPECT_EQ(chai[6], Value(39));          // Integer column
    EXPECT_EQ(chai[9], Value(false));       // Yes/No column

    auto orders = f.table("Orders");
    auto o = findRow(orders, Value(10330LL));
    ASSERT_FALSE(o.empty());
    EXPECT_EQ(o[1], Value("LILAS"));
    EXPECT_EQ(o[3], Value(*Date::make(1994, 11, 16)));
    EXPECT_EQ(o[7], Value(Currency::fromRaw(127500)));   // 12.75 exactly
    EXPECT_GT(orders.rowCount(), 100);
}

TEST(MdbReader, Jet4DatesAndMemo) {
    REQUIRE_SAMPLE("DateTestDatabase.mdb");
    auto f = vorlan::mdb::File::open(JetFolder / "DateTestDatabase.mdb");
    EXPECT_EQ(f.version(), vorlan::mdb::JetVersion::Jet4);
    // Comparing the whole list also proves that no system table slips into the default call.
    EXPECT_EQ(f.tableNames(), std::vector<std::string>{"DateTest"});
    auto t = f.table("DateTest");
    ASSERT_EQ(t.columns().size(), 6u);
    EXPECT_EQ(t.columns()[4].type, JetType::Memo);
    EXPECT_EQ(t.columns()[1].type, JetType::Date);
    auto first = findRow(t, Value(1LL));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[1], Value(*Date::make(2021, 12, 2)));
    EXPECT_EQ(first[4], Value("Hello"));
    EXPECT_EQ(first[5], Value("Hello"));
    auto sixth = findRow(t, Value(6LL));
    ASSERT_FALSE(sixth.empty());
    // The memo must begin with the first text and contain the second somewhere after it. The kind
    // of line break between them is left open.
    EXPECT_EQ(sixth[4].toText().find("New line"), 0u);
    EXPECT_NE(sixth[4].toText().find("in field"), std::string::npos);
    // The last search left the cursor on the sixth key; without the rewind the count would not
    // start from the first row.
    t.rewind();
    int rows = 0;
    while (t.next()) ++rows;
    EXPECT_EQ(rows, 6);
}

// The two cases that make their own files come before the sample check, so they run even where the
// samples are absent.
TEST(MdbReader, FilesThatCannotBeRead) {
    vorlan::test::TempDir dir;
    try {
        // If open does not throw, FAIL records the failure and returns from the test. It throws no
        // DbError, so the handler below cannot hide it.
        vorlan::mdb::File::open(dir / "none.mdb");
        FAIL() << "opened a missing file";
    } catch (const vorlan::db::DbError& e) {
        EXPECT_EQ(e.code(), vorlan::db::jet::FileNotFound);
    }
    {
        std::ofstream out(dir / "text.mdb");
        // 5000 bytes is longer than a 4096-byte Jet 4 page, so the file is refused for its content
        // and not for being too short.
        out << std::string(5000, 'x');
    }
    try {
        vorlan::mdb::File::open(dir / "text.mdb");
        FAIL() << "opened a file that is no database";
    } catch (const vorlan::db::DbError& e) {
        EXPECT_EQ(e.code(), vorlan::db::jet::Unrecognized);
    }
    REQUIRE_SAMPLE("nwind.mdb");
    auto f = vorlan::mdb::File::open(JetFolder / "nwind.mdb");
    try {
        f.table("NoSuchTable");
        FAIL();
    } catch (const vorlan::db::DbError& e) {
        EXPECT_EQ(e.code(), vorlan::db::jet::TableNotFound);
    }
}

} // namespace
