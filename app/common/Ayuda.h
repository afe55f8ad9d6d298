#pragma once
// The program's help: HTML pages in the folder "Help Files" beside the program, shown in a help
// window of the program (no web browser is needed). The file "mapa.txt" of that folder maps help
// context ids to pages, one "<id> <page>" a line; "index.html" is the contents page.
#include <QPoint>
#include <QString>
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

    // Short pop-up texts: the file "emergentes.txt" of the help folder, one "<id> <text>" a line
    // (read by Init_Help). A control takes the text of its help context id, the property
    // "HelpContextID" of the control.
    std::string TextoEmergente(std::int32_t contexto) const;
    // Shows a text in a pop-up near the active window.
    void PopUp(const std::string& texto);
    // The pop-up of a control (the focused control when none is given); false when it has no
    // help context id or its id has no text.
    bool HelpContextPop(QWidget* elControl = nullptr);
    // Opens the page of a control's help context id (the focused control when none is given).
    bool HelpContext(QWidget* elControl = nullptr);
    // What's-This mode: every control of the owner window that has a pop-up text shows it when
    // it is clicked with the question-mark pointer.
    void mnuWhatsThisHelp_Click();

    // How a pop-up is shown (default: the desktop's What's-This bubble). Tests replace it.
    std::function<void(const QPoint&, const QString&)> mostrarEmergente;
    // How a page is shown (default: the help window). Tests replace it.
    std::function<bool(const QUrl&)> abridor;
    // The help window, created on first use (null before).
    app::VentanaAyuda* ventana() const { return ventana_; }

private:
    app::VentanaAyuda* asegurarVentana();
    std::filesystem::path programa_;
    std::filesystem::path carpeta_;
    std::vector<std::pair<std::int32_t, std::string>> mapa_;
    std::vector<std::pair<std::int32_t, std::string>> emergentes_;
    QWidget* owner_ = nullptr;
    QPointer<app::VentanaAyuda> ventana_;
};

// The help procedures of the commands and the help buttons (nothing without a help object).
void AbrirAyudaContexto(cHtmlHelp* ayuda, std::int32_t contexto);
void AbrirAyudaIndice(cHtmlHelp* ayuda);
void AbrirAyudaBusqueda(cHtmlHelp* ayuda);

} // namespace vorlan::shell
