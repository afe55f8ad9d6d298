// Grid layout files: several named layouts in one file, replaced by name.
#include <gtest/gtest.h>

#include <fstream>

#include "grid/DisenoGrilla.h"
#include "testutil.h"

using namespace vorlan::grid;

namespace {

Diseno diseno(const std::string& nombre, int ancho) {
    return Diseno{nombre,
                  {ColumnaDiseno{"Codigo", "Código", ancho, "#", "", true},
                   ColumnaDiseno{"Fecha", "Fecha", 90, "&", "FormatText Event", true},
                   ColumnaDiseno{"", "Oculta", 10, "N", "", false}}};
}

void escribir(const std::filesystem::path& p, const std::string& texto) {
    std::ofstream(p, std::ios::binary) << texto;
}

} // namespace

TEST(DisenoGrilla, RoundTripKeepsEveryLayoutAndReplacesByName) {
    vorlan::test::TempDir tmp;
    auto archivo = tmp / "Cambios.grx";
    GuardarDiseno(archivo, diseno("Default", 80));
    GuardarDiseno(archivo, diseno("TasaDefault", 60));
    GuardarDiseno(archivo, diseno("Usuario", 100));
    GuardarDiseno(archivo, diseno("usuario", 120));   // the same name in another case replaces it

    auto todos = LeerArchivoDiseno(archivo);
    ASSERT_EQ(todos.size(), 3u);
    EXPECT_EQ(todos[0], diseno("Default", 80));
    EXPECT_EQ(todos[1], diseno("TasaDefault", 60));
    EXPECT_EQ(todos[2].Columnas, diseno("x", 120).Columnas);
    EXPECT_EQ(CargarDiseno(archivo, "USUARIO").Columnas[0].Width, 120);
    EXPECT_EQ(CargarDiseno(archivo, "Default"), diseno("Default", 80));
}

TEST(DisenoGrilla, MissingFileOrNameAndMalformedLinesAreErrors) {
    vorlan::test::TempDir tmp;
    EXPECT_THROW(CargarDiseno(tmp / "no.grx", "Default"), std::runtime_error);
    GuardarDiseno(tmp / "a.grx", diseno("Default", 80));
    EXPECT_THROW(CargarDiseno(tmp / "a.grx", "Usuario"), std::runtime_error);

    const std::vector<std::pair<const char*, const char*>> malos = {
        {"sin end", "layout Default\ncolumn A | A | 10 | | | visible\n"},
        {"columna suelta", "column A | A | 10 | | | visible\n"},
        {"pocas partes", "layout D\ncolumn A | A | 10\nend\n"},
        {"ancho", "layout D\ncolumn A | A | ancho | | | visible\nend\n"},
        {"visibilidad", "layout D\ncolumn A | A | 10 | | | quizas\nend\n"},
        {"linea extrana", "layout D\nDROP TABLE x\nend\n"},
    };
    for (const auto& [nombre, texto] : malos) {
        escribir(tmp / "m.grx", texto);
        EXPECT_THROW(LeerArchivoDiseno(tmp / "m.grx"), std::runtime_error) << nombre;
    }
    // A caption with the separator is refused rather than written into a broken file.
    Diseno d = diseno("Default", 80);
    d.Columnas[0].Caption = "A|B";
    EXPECT_THROW(GuardarDiseno(tmp / "a.grx", d), std::runtime_error);
    EXPECT_EQ(CargarDiseno(tmp / "a.grx", "Default"), diseno("Default", 80));
}

TEST(DisenoGrilla, CommentsBlankLinesAndWindowsLineEnds) {
    vorlan::test::TempDir tmp;
    escribir(tmp / "c.grx", "# comment\r\n\r\nlayout Default\r\ncolumn Cuenta | Cuenta | 70 | | FormatText Event | visible\r\nend\r\n");
    auto d = CargarDiseno(tmp / "c.grx", "Default");
    ASSERT_EQ(d.Columnas.size(), 1u);
    EXPECT_EQ(d.Columnas[0].NumberFormat, "FormatText Event");
}
