// The help pages: context ids to pages, the contents page, a missing page.
#include <gtest/gtest.h>

#include <fstream>

#include "common/Ayuda.h"
#include "testutil.h"
#include "ui/messages.h"

using namespace vorlan;
namespace fs = std::filesystem;

namespace {
void escribir(const fs::path& p, const std::string& texto) { std::ofstream(p) << texto; }
} // namespace

TEST(Ayuda, ContextoAPaginaDeLaCarpetaDeAyuda) {
    test::TempDir tmp;
    const fs::path ayuda = tmp.path() / "Help Files";
    fs::create_directories(ayuda);
    for (const char* f : {"index.html", "empresa.html"}) escribir(ayuda / f, "<html></html>");
    // Lines that do not name a plain page of the folder are passed over.
    escribir(ayuda / "mapa.txt", "# comentario\n1010 empresa.html\n1020 ../../etc/passwd\nnada\n1030 falta.html\n");
    ui::ScriptedMessages guion;
    shell::cHtmlHelp h;
    std::vector<std::string> abiertas;
    h.abridor = [&](const QUrl& url) {
        EXPECT_TRUE(url.isLocalFile());
        abiertas.push_back(url.toLocalFile().toStdString());
        return true;
    };
    h.LocalizacionExe(tmp.path());
    h.Init_Help();
    EXPECT_EQ(h.HelpFile(), ayuda);

    EXPECT_TRUE(h.DisplayContext(1010));
    EXPECT_TRUE(h.DisplayContext(1020));   // refused map line: the contents page
    EXPECT_TRUE(h.DisplayContext(4242));   // unknown id: the contents page
    EXPECT_TRUE(h.DisplayTopic(""));
    shell::AbrirAyudaContexto(&h, 1010);
    shell::AbrirAyudaContexto(nullptr, 1010);   // no help object: nothing happens
    const std::string indice = (ayuda / "index.html").string(), empresa = (ayuda / "empresa.html").string();
    EXPECT_EQ(abiertas, (std::vector<std::string>{empresa, indice, indice, indice, empresa}));
    EXPECT_TRUE(guion.boxes().empty());

    // A mapped page that is missing, or a name outside the folder: told, nothing opened.
    EXPECT_FALSE(h.DisplayContext(1030));
    EXPECT_FALSE(h.DisplayTopic("../mapa.txt"));
    EXPECT_EQ(abiertas.size(), 5u);
    ASSERT_EQ(guion.boxes().size(), 2u);
    EXPECT_EQ(guion.boxes()[0].title, "Error");
    EXPECT_NE(guion.boxes()[0].text.find("falta.html"), std::string::npos);

    // The browser could not be started.
    h.abridor = [](const QUrl&) { return false; };
    EXPECT_FALSE(h.DisplayContext(1010));
    EXPECT_EQ(guion.boxes().size(), 3u);
}
