// The report definitions of the electronic books exported from the balance tables: each opens,
// and its text layout has exactly the fields of its book's published line layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ple/EstructurasPLE.h"
#include "report/reporte.h"

namespace {

struct Caso {
    const char* archivo;
    const char* codigo;
};

constexpr Caso kDefiniciones[] = {
    {"Formato1_1LE.rpt", "010100"},   {"Formato1_2LE.rpt", "010200"},   {"Formato3_2LE.rpt", "030200"},
    {"Formato3_3LE.rpt", "030300"},   {"Formato3_4LE.rpt", "030400"},   {"Formato3_5LE.rpt", "030500"},
    {"Formato3_6LE.rpt", "030600"},   {"Formato3_8LE.rpt", "030800"},   {"Formato3_9LE.rpt", "030900"},
    {"Formato3_11LE.rpt", "031100"},  {"Formato3_12LE.rpt", "031200"},  {"Formato3_13LE.rpt", "031300"},
    {"Formato3_14LE.rpt", "031400"},  {"Formato3_15LE.rpt", "031500"},  {"Formato3_161LE.rpt", "031601"},
    {"Formato3_162LE.rpt", "031602"}, {"FORMATO3_17LE.rpt", "031700"},
};

TEST(DefinicionesPLE, CadaUnaTieneLosCamposDeSuLibro) {
    const auto carpeta = std::filesystem::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files";
    for (const auto& c : kDefiniciones) {
        SCOPED_TRACE(c.archivo);
        const auto* libro = vorlan::common::ple::BuscarLibroPLE(c.codigo);
        ASSERT_NE(libro, nullptr);
        std::unique_ptr<vorlan::report::Reporte> r;
        ASSERT_NO_THROW(r = vorlan::report::Reporte::Abrir(carpeta / c.archivo));
        EXPECT_EQ(static_cast<int>(r->definicion().texto.size()), libro->CantidadCampos());
        EXPECT_EQ(r->definicion().juegoTexto, "Windows-1252");
        // Every book's values start with the period and its date.
        ASSERT_GE(r->CantidadParametros(), 2);
        EXPECT_EQ(r->Parametro(1).nombre, "MESPRO");
        EXPECT_EQ(r->Parametro(2).nombre, "MESANO");
    }
}

} // namespace
