#pragma once
// The program's help: HTML pages in the folder "Help Files" beside the program, opened in the
// system's browser. The file "mapa.txt" of that folder maps help context ids to pages, one
// "<id> <page>" a line; "index.html" is the contents page.
#include <QUrl>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vorlan::app {

// Help context ids of the shell's windows.
inline constexpr std::int32_t kAyudaPrincipal = 1000;   // main window: the contents page
inline constexpr std::int32_t kAyudaSeleccion = 1010;   // "Selección de Empresa"
inline constexpr std::int32_t kAyudaMeses = 1020;       // period selection

} // namespace vorlan::app

namespace vorlan::shell {

// The program-wide help object (AyudaHtml of the session).
class cHtmlHelp {
public:
    cHtmlHelp();

    // The program folder; Init_Help derives the help folder from it.
    void LocalizacionExe(const std::filesystem::path& carpetaPrograma) { programa_ = carpetaPrograma; }
    // Help folder = program folder / "Help Files"; reads its context map.
    void Init_Help();
    const std::filesystem::path& HelpFile() const { return carpeta_; }

    // Opens the page of a context id; an id without a page opens the contents page.
    // False when the page is missing or could not be opened (the user has been told).
    bool DisplayContext(std::int32_t topicNum);
    // Opens a page of the help folder by name; the empty name opens the contents page.
    bool DisplayTopic(const std::string& topicName);
    // The page file of a context id (the contents page when the id has none).
    std::filesystem::path paginaDeContexto(std::int32_t topicNum) const;

    // How a page is opened (default: the system's browser). Tests replace it.
    std::function<bool(const QUrl&)> abridor;

private:
    std::filesystem::path programa_;
    std::filesystem::path carpeta_;
    std::vector<std::pair<std::int32_t, std::string>> mapa_;
};

// Opens the help at a context id through the session's help object (nothing without one).
void AbrirAyudaContexto(cHtmlHelp* ayuda, std::int32_t contexto);

} // namespace vorlan::shell
