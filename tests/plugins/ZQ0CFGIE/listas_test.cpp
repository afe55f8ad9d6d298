// The income and expense lists: saved by side in list order and read back the same, and a save
// that fails keeps the rows as they were, in the company-year database and in the template.
#include <gtest/gtest.h>

#include "ListasIngresosEgresos.h"
#include "fixtures/empresa_contable.h"

namespace vorlan::test {
namespace {

namespace cfg = plugins::cfgingresos;

class ListasIngresosEgresos : public EmpresaContable {};

std::vector<std::string> Filas(db::Database& b) {
    std::vector<std::string> r;
    auto q = b.prepare("SELECT Codigo, Grupo, Orden, Rubros, Cuenta, Signo FROM ForIngyEgr ORDER BY Codigo, Orden");
    while (q.step()) r.push_back(q.columnText(0) + "|" + q.columnText(1) + "|" + std::to_string(q.columnInt(2)) + "|" +
                                 q.columnText(3) + "|" + q.columnText(4) + "|" + q.columnText(5));
    return r;
}

TEST_F(ListasIngresosEgresos, EachSideIsSavedInListOrder) {
    cfg::Listas l;
    l.ingresos = {{"Ventas", "70", "+"}, {"Otros ingresos", "75", "+"}};
    // The same account may stand on both sides; an expense list's order is its own.
    l.egresos = {{"Compras", "60", "-"}, {"Ventas devueltas", "70", "-"}, {"Servicios", "63", "+"}};
    for (db::Database* b : {&s.BaseEmpresa, &s.BaseSistemaLocal}) {
        cfg::GuardarListas(*b, l);
        EXPECT_EQ(Filas(*b), (std::vector<std::string>{"01|Ingresos|10|Ventas|70|+", "01|Ingresos|20|Otros ingresos|75|+",
                                                       "02|Egresos|10|Compras|60|-", "02|Egresos|20|Ventas devueltas|70|-",
                                                       "02|Egresos|30|Servicios|63|+"}));
        const auto leidas = cfg::LeerListas(*b);
        ASSERT_EQ(leidas.egresos.size(), 3u);
        EXPECT_EQ(leidas.egresos[1].cuenta, "70");
        EXPECT_EQ(leidas.ingresos[1].rubros, "Otros ingresos");
    }
}

TEST_F(ListasIngresosEgresos, AFailingSaveKeepsTheRows) {
    cfg::Listas l;
    l.ingresos = {{"Ventas", "70", "+"}};
    cfg::GuardarListas(s.BaseEmpresa, l);
    const auto antes = Filas(s.BaseEmpresa);
    // A row the database refuses, after the old rows were deleted and others written.
    s.BaseEmpresa.execute("CREATE TRIGGER NoGuardar BEFORE INSERT ON ForIngyEgr WHEN NEW.Cuenta = '99' "
                          "BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    l.egresos = {{"Gastos", "6", "+"}, {"Rechazada", "99", "+"}};
    EXPECT_ANY_THROW(cfg::GuardarListas(s.BaseEmpresa, l));
    EXPECT_EQ(Filas(s.BaseEmpresa), antes);
}

} // namespace
} // namespace vorlan::test
