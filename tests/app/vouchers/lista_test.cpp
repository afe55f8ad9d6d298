// The month's voucher list: one pass over the journal gives the rows and their count.
#include "ventana.h"
#include "listgrid/TablaRecordset.h"
#include "vouchers/AsientosDatos.h"

namespace vorlan::test {
namespace {

using db::Value;

std::vector<std::vector<std::string>> textos(const std::vector<std::vector<Value>>& filas) {
    std::vector<std::vector<std::string>> r;
    for (const auto& f : filas) {
        r.emplace_back();
        for (const auto& v : f) r.back().push_back(v.isNull() ? "<null>" : v.toText());
    }
    return r;
}

// Every category lists what the grouping of the joined lines lists: the same vouchers, names
// and sums, in key order; a voucher whose type is not in the types table is left out, a type
// held twice lists its vouchers once per name, and twice under one name counts their sums
// twice. The vouchers of the types held once and of those held more than once come in one key
// order. The count is that of the rows read, in one read.
TEST_F(AsientosFebrero, VoucherListOfEachCategoryInOnePass) {
    for (const auto& [c, n] : std::vector<std::pair<std::string, std::string>>{
             {"011", "Caja Soles"}, {"011", "Caja Soles"}, {"040", "Planilla"}, {"300", "Cierre"},
             {"601", "Compras Locales"}, {"699", "Otras Compras Bis"}, {"699", "Otras Compras"}, {"700", "Ventas"},
             {"810", "Diferencia"}})
        tipo(c, n);
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    asiento("699", "000002", {{"6011101", 2500000, 0, "E", 3.5}, {"4211101", 0, 8750000}});
    asiento("700", "000001", {{"1211101", 1180000}, {"7011101", 0, 1000000}});
    asiento("011", "000003", {{"1041101", 10000}, {"4011101", 0, 10000}});
    asiento("810", "000001", {{"1041101", 5}, {"4011101", 0, 5}});
    asiento("040", "000001", {{"6011101", 70000}});
    asiento("555", "000001", {{"1041101", 10000}});   // no such type
    // Category 6 once with a type held once and once with a type held twice.
    int vuelta = 0;
    for (const auto& [categoria, elegido] : std::vector<std::pair<int, std::string>>{
             {0, ""}, {1, ""}, {2, ""}, {3, ""}, {4, ""}, {5, ""}, {6, "601"}, {6, "699"}}) {
        SCOPED_TRACE(categoria);
        SCOPED_TRACE(elegido);
        const auto c = vouchers::ConsultaCategoria(s, categoria, elegido);
        std::string esperada = vouchers::ConsultaLista(s);
        std::vector<Value> valores;
        if (categoria >= 1 && categoria <= 5) esperada += "WHERE " + vouchers::CondicionLista(categoria) + " ";
        if (categoria == 6) {
            esperada += "WHERE a.Tipo = ? ";
            valores.push_back(Value(elegido));
        }
        esperada += "GROUP BY a.TipoNumero, a.Tipo, b.Nombre, a.Numero ORDER BY a.TipoNumero";
        const auto lista = app::TablaRecordset::DesdeConsulta(s.BaseEmpresa, c.sql, c.parametros, "TipoNumero");
        const auto referencia = app::TablaRecordset::DesdeConsulta(s.BaseEmpresa, esperada, valores, "TipoNumero");
        const auto filasReferencia = textos(referencia.Filas(-1));
        EXPECT_EQ(lista.FieldNames(), referencia.FieldNames());
        EXPECT_EQ(lista.RecordCount(), static_cast<std::int32_t>(filasReferencia.size()));
        // The rows counted are the rows handed out: a voucher added meanwhile shows at the next read.
        const std::string nuevo = "00009" + std::to_string(vuelta++);
        asiento("601", nuevo, {{"6011101", 10000}});
        const auto filas = textos(lista.Filas(-1));
        EXPECT_EQ(filas, filasReferencia);
        EXPECT_EQ(lista.Filas(-1).size(), static_cast<std::size_t>(lista.RecordCount()));
        s.BaseEmpresa.execute("DELETE FROM " + s.ArchivoTrMes + " WHERE TipoNumero = ?",
                              {Value("601" + nuevo)});
    }
    // "Compras" lists 601 and 699 (twice: two rows of its type), "Sistema" 300 and 810.
    const auto compras = textos(app::TablaRecordset::DesdeConsulta(s.BaseEmpresa, vouchers::ConsultaCategoria(s, 2, "").sql,
                                                                   {}, "TipoNumero")
                                    .Filas(-1));
    ASSERT_EQ(compras.size(), 3u);
    EXPECT_EQ(compras[1][0], "699000002");
    EXPECT_EQ(compras[2][0], "699000002");
    // "Caja" lists 011 once, with its sums counted for each of its two rows.
    const auto caja = textos(app::TablaRecordset::DesdeConsulta(s.BaseEmpresa, vouchers::ConsultaCategoria(s, 3, "").sql,
                                                                {}, "TipoNumero")
                                 .Filas(-1));
    ASSERT_EQ(caja.size(), 1u);
    EXPECT_EQ(caja[0][0], "011000003");
    EXPECT_EQ(caja[0][2], "Caja Soles");
    EXPECT_EQ(caja[0][4], "20000");
    EXPECT_EQ(caja[0][5], "20000");
}

} // namespace
} // namespace vorlan::test
