#pragma once
// The program's help: HTML pages in the folder "Help Files" beside the program, shown in a help
// window of the program (no web browser is needed). The file "mapa.txt" of that folder maps help
// context ids to pages, one "<id> <page>" a line; "index.html" is the contents page.
#include <QUrl>
#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/VentanaAyuda.h"

namespace vorlan::app {

// Help context ids of the program's windows.
inline constexpr std::int32_t kAyudaPrincipal = 1000;         // main window: the contents page
inline constexpr std::int32_t kAyudaSeleccion = 1010;         // "Selección de Empresa"
inline constexpr std::int32_t kAyudaMeses = 1020;             // period selection
inline constexpr std::int32_t kAyudaBusquedaPeriodo = 1780;   // "Búsqueda en el Periodo"

} // namespace vorlan::app

namespace vorlan::shell {

// The program-wide help object (AyudaHtml of the session).
class cHtmlHelp {
public:
    cHtmlHelp();
    ~cHtmlHelp();
    cHtmlHelp(const cHtmlHelp&) = delete;
    cHtmlHelp& operator=(const cHtmlHelp&) = delete;

    // The window that owns the help window.
    void Formato(QWidget* owner) { owner_ = owner; }
    QWidget* Formato() const { return owner_; }
    // The program folder; Init_Help derives the help folder from it.
    void LocalizacionExe(const std::filesystem::path& carpetaPrograma) { programa_ = carpetaPrograma; }
    // Help folder = program folder / "Help Files"; reads its context map.
    void Init_Help();
    const std::filesystem::path& HelpFile() const { return carpeta_; }

    // Opens the page of a context id; an id without a page opens the contents page.
    // False when the page is missing or could not be shown (the user has been told).
    bool DisplayContext(std::int32_t topicNum);
    // Opens a page of the help folder by name; the empty name opens the contents page.
    bool DisplayTopic(const std::string& topicName);
    // The help window on its contents list, on its index (filtered by the keyword when one is
    // given) or on its full-text search.
    bool DisplayTOC();
    bool DisplayIndex(const std::string& sKeyWord);
    bool DisplaySearch();
    // The page file of a context id (the contents page when the id has none).
    std::filesystem::path paginaDeContexto(std::int32_t topicNum) const;
    // Every page of the map with its title, in the map's order (the contents list).
    std::vector<std::pair<std::string, std::string>> paginas() const;

    // How a page is shown (default: the help window). Tests replace it.
    std::function<bool(const QUrl&)> abridor;
    // The help window, created on first use (null before).
    app::VentanaAyuda* ventana() const { return ventana_; }

private:
    app::VentanaAyuda* asegurarVentana();
    std::filesystem::path programa_;
    std::filesystem::path carpeta_;
    std::vector<std::pair<std::int32_t, std::string>> mapa_;
    QWidget* owner_ = nullptr;
    QPointer<app::VentanaAyuda> ventana_;
};

// The help procedures of the commands and the help buttons (nothing without a help object).
void AbrirAyudaContexto(cHtmlHelp* ayuda, std::int32_t contexto);
void AbrirAyudaIndice(cHtmlHelp* ayuda);
void AbrirAyudaBusqueda(cHtmlHelp* ayuda);

} // namespace vorlan::shell
