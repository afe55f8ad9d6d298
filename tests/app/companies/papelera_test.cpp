#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Papelera.h"
#include "testutil.h"

using namespace vorlan::app::empresas;
namespace fs = std::filesystem;

namespace {

// XDG_DATA_HOME pointed at a folder of the test for its lifetime.
class DatosUsuario {
public:
    explicit DatosUsuario(const fs::path& p) {
        if (const char* v = std::getenv("XDG_DATA_HOME")) antes_ = v, habia_ = true;
        ::setenv("XDG_DATA_HOME", p.c_str(), 1);
    }
    ~DatosUsuario() {
        if (habia_) ::setenv("XDG_DATA_HOME", antes_.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }

private:
    std::string antes_;
    bool habia_ = false;
};

std::string leer(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

TEST(Papelera, LasBasesVanALaPapeleraConSuInformacionYSeRestauran) {
    vorlan::test::TempDir tmp;
    DatosUsuario xdg(tmp / "xdg");
    const fs::path carpeta = tmp / "Database Files" / "año 2024";
    fs::create_directories(carpeta);
    const fs::path a = carpeta / "DANDINA23.db", b = carpeta / "DANDINA24.db";
    std::ofstream(a) << "veintitres";
    std::ofstream(b) << "veinticuatro";

    EXPECT_EQ(CarpetaPapelera(a), tmp / "xdg" / "Trash");
    const ResultadoPapelera r = MoverAPapelera({a, b, carpeta / "DNOEXISTE24.db"});
    ASSERT_EQ(r.movidos.size(), 2u);
    ASSERT_EQ(r.fallidos.size(), 1u);
    EXPECT_NE(r.fallidos[0].find("DNOEXISTE24.db"), std::string::npos);
    EXPECT_FALSE(fs::exists(a));
    EXPECT_FALSE(fs::exists(b));

    const ElementoPapelera& e = r.movidos[0];
    EXPECT_EQ(e.enPapelera, tmp / "xdg" / "Trash" / "files" / "DANDINA23.db");
    EXPECT_EQ(leer(e.enPapelera), "veintitres");
    const std::string info = leer(e.info);
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=/", 0), 0u) << info;
    EXPECT_NE(info.find("a%C3%B1o%202024/DANDINA23.db"), std::string::npos) << info;   // percent-encoded
    EXPECT_NE(info.find("\nDeletionDate="), std::string::npos);
    EXPECT_EQ(RutaOriginal(e.info), a);

    // A second file of the same name gets a name of its own in the trash.
    std::ofstream(a) << "otra vez";
    const auto otra = MoverAPapelera({a});
    ASSERT_EQ(otra.movidos.size(), 1u);
    EXPECT_EQ(otra.movidos[0].enPapelera.filename(), "DANDINA23.db.2");

    // Restored from the information file alone, as a file manager does.
    RestaurarDePapelera({e.enPapelera, e.info, {}});
    EXPECT_EQ(leer(a), "veintitres");
    EXPECT_FALSE(fs::exists(e.info));
    EXPECT_FALSE(fs::exists(e.enPapelera));
    // Restoring onto a file that is there again is refused and keeps both.
    EXPECT_THROW(RestaurarDePapelera(otra.movidos[0]), std::runtime_error);
    EXPECT_TRUE(fs::exists(otra.movidos[0].enPapelera));
    EXPECT_EQ(leer(a), "veintitres");
}
