// The loader of the dialogs' lists: a bound query read into an array.
#include <gtest/gtest.h>

#include "grid/CargaArreglo.h"

using vorlan::db::Database;
using vorlan::db::Value;
using namespace vorlan::grid;

namespace {

Database lista() {
    auto base = Database::memory();
    base.execute("CREATE TABLE Agrupacion (Nombre TEXT, Codigo TEXT, Nivel INTEGER)");
    base.execute("INSERT INTO Agrupacion VALUES ('Caja', '101', 1), ('Bancos', '104', 2), ('Clientes', '121', 2)");
    return base;
}

} // namespace

TEST(CargarArreglo, RowsInQueryOrderAndColumnsInSelectOrder) {
    auto base = lista();
    XArrayDB a;
    const auto n = CargarArregloADO(a, base, "SELECT Codigo, Nombre FROM Agrupacion WHERE Nivel = ? ORDER BY Codigo DESC",
                                    {Value(2)});
    ASSERT_EQ(n, 2);
    ASSERT_EQ(a.Count(1), 2);
    ASSERT_EQ(a.Count(2), 2);
    EXPECT_EQ(a.Value(0, 0).toText(), "121");
    EXPECT_EQ(a.Value(0, 1).toText(), "Clientes");
    EXPECT_EQ(a.Value(1, 0).toText(), "104");
    EXPECT_EQ(a.Campos, (std::vector<std::string>{"Codigo", "Nombre"}));
}

TEST(CargarArreglo, NoRecordLeavesTheArrayAndAFaultyQueryReachesTheCaller) {
    auto base = lista();
    XArrayDB a;
    a.LoadRows({{Value("x")}});
    EXPECT_EQ(CargarArregloADO(a, base, "SELECT Codigo FROM Agrupacion WHERE Nivel = ?", {Value(9)}), 0);
    ASSERT_EQ(a.Count(1), 1);
    EXPECT_EQ(a.Value(0, 0).toText(), "x");
    EXPECT_ANY_THROW(CargarArregloADO(a, base, "SELECT Falta FROM Agrupacion"));
}
