/*
 * Finds help pages and short pop-up texts by context id and shows them. Init_Help loads both lists
 * from text files in the help folder; an empty carpeta_ marks them as not loaded, and
 * DisplayTopic, the pop-up methods and the window's creation use it to load them on first need.
 * Pages go through the callback abridor and pop-ups through mostrarEmergente, so the display can
 * be replaced without touching the lookup. The help window is made once and held by a guarded
 * pointer that turns null when Qt destroys it.
 */
#include "common/Ayuda.h"

#include <QApplication>
#include <QFile>
#include <QWhatsThis>
#include <QWidget>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "common/Mensajes.h"
#include "common/VentanaAyuda.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

namespace {
constexpr const char* kIndice = "index.html";
constexpr const char* kMapa = "mapa.txt";
constexpr const char* kEmergentes = "emergentes.txt";

// The help context id of a control: its property "HelpContextID"; 0 when it has none.
std::int32_t contextoDe(const QWidget* w) { return w ? w->property("HelpContextID").toInt() : 0; }

// A page name from the map: a plain file name of the help folder, nothing else.
bool nombreDePaginaValido(const std::string& n) {
    // Refusing a leading dot rules out "." and "..", and the character set below has no slash,
    // backslash or colon, so a name joined to the help folder stays inside it. The cast is needed
    // because isalnum is undefined for negative char values.
    if (n.empty() || n.size() > 64 || n.front() == '.') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}
} // namespace

// The default callback captures this, so a copied object would call back into the original; that
// is why the class cannot be copied.
cHtmlHelp::cHtmlHelp()
    : abridor([this](const QUrl& url) {
          app::VentanaAyuda* v = asegurarVentana();
          if (!v) return false;
          v->mostrarPagina(url.toLocalFile().toStdString());
          return true;
      }) {}

cHtmlHelp::~cHtmlHelp() {
    // A window with a parent is deleted by that parent. Only one without a parent is deleted here,
    // and the pointer is already null if Qt destroyed it earlier.
    if (ventana_ && !ventana_->parent()) delete ventana_.data();
}

std::vector<std::pair<std::string, std::string>> cHtmlHelp::paginas() const {
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& [id, pagina] : mapa_) {
        // Several ids may share a page; it is listed once, at the place of its first id.
        if (std::any_of(r.begin(), r.end(), [&](const auto& p) { return p.first == pagina; })) continue;
        // The page's title names it in the lists; its file name when it has none.
        std::string titulo = pagina;
        QFile f(QString::fromStdString((carpeta_ / pagina).string()));
        if (f.open(QIODevice::ReadOnly)) {
            // The lazy group stops at the first closing tag, and the dot also matches line breaks,
            // so a title spread over lines is found and then joined by simplified().
            static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
            auto m = re.match(QString::fromUtf8(f.readAll()));
            if (m.hasMatch()) titulo = m.captured(1).simplified().toStdString();
        }
        r.emplace_back(pagina, titulo);
    }
    return r;
}

// Folder, page list and owner are handed over when the window is created; a later Init_Help or
// Formato does not reach a window that already exists.
app::VentanaAyuda* cHtmlHelp::asegurarVentana() {
    if (carpeta_.empty()) Init_Help();
    if (!ventana_) ventana_ = new app::VentanaAyuda(carpeta_, paginas(), owner_);
    return ventana_;
}

bool cHtmlHelp::DisplayTOC() {
    if (auto* v = asegurarVentana()) v->mostrarContenido();
    return true;
}

bool cHtmlHelp::DisplayIndex(const std::string& sKeyWord) {
    if (auto* v = asegurarVentana()) v->mostrarIndice(QString::fromStdString(sKeyWord));
    return true;
}

bool cHtmlHelp::DisplaySearch() {
    if (auto* v = asegurarVentana()) v->mostrarBusqueda();
    return true;
}

void cHtmlHelp::Init_Help() {
    carpeta_ = programa_ / "Help Files";
    // Clearing first lets a repeated call replace the lists instead of doubling them. A missing
    // file simply leaves its list empty.
    mapa_.clear();
    std::ifstream in(carpeta_ / kMapa);
    std::string linea;
    while (std::getline(in, linea)) {
        if (linea.empty() || linea.front() == '#') continue;
        std::istringstream campos(linea);
        long id = 0;
        std::string pagina;
        // A line such as "1020 meses.html" gives id 1020 and that page; a line without both fields
        // or with a refused name is skipped. Reading by fields also drops a carriage return at the
        // end.
        if (!(campos >> id >> pagina) || !nombreDePaginaValido(pagina)) continue;
        mapa_.emplace_back(static_cast<std::int32_t>(id), pagina);
    }
    emergentes_.clear();
    std::ifstream textos(carpeta_ / kEmergentes);
    while (std::getline(textos, linea)) {
        // Here the rest of the line is kept as text, so a carriage return would end up in the
        // pop-up unless removed.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.empty() || linea.front() == '#') continue;
        std::istringstream campos(linea);
        long id = 0;
        if (!(campos >> id)) continue;
        std::string texto;
        // Blanks between id and text are skipped and those inside the text kept. An id with
        // nothing after it leaves the text empty and is not stored.
        std::getline(campos >> std::ws, texto);
        if (!texto.empty()) emergentes_.emplace_back(static_cast<std::int32_t>(id), texto);
    }
}

std::string cHtmlHelp::TextoEmergente(std::int32_t contexto) const {
    for (const auto& [id, texto] : emergentes_)
        if (id == contexto) return texto;
    return {};
}

void cHtmlHelp::PopUp(const std::string& texto) {
    QPoint punto;
    if (QWidget* activa = QApplication::activeWindow()) {
        const QRect r = activa->frameGeometry();
        // A window at 100, 200 that is 600 high puts the pop-up at 124, 516. With no active window
        // the point stays at 0, 0.
        punto = QPoint(r.left() + 24, r.top() + r.height() / 2 + 16);
    }
    const QString t = QString::fromStdString(texto);
    if (mostrarEmergente) mostrarEmergente(punto, t);
    else QWhatsThis::showText(punto, t);
}

bool cHtmlHelp::HelpContextPop(QWidget* elControl) {
    QWidget* c = elControl ? elControl : QApplication::focusWidget();
    if (carpeta_.empty()) Init_Help();
    const std::string texto = TextoEmergente(contextoDe(c));
    if (texto.empty()) return false;
    // The middle of the control's lower edge, turned into screen coordinates because the pop-up is
    // placed on the screen, not in the control.
    const QPoint punto = c->mapToGlobal(QPoint(c->width() / 2, c->height()));
    if (mostrarEmergente) mostrarEmergente(punto, QString::fromStdString(texto));
    else QWhatsThis::showText(punto, QString::fromStdString(texto), c);
    return true;
}

bool cHtmlHelp::HelpContext(QWidget* elControl) {
    QWidget* c = elControl ? elControl : QApplication::focusWidget();
    const std::int32_t id = contextoDe(c);
    // Id 0 stops here; passed on, an unmapped 0 would open the contents page for a control that
    // has no help of its own.
    return id != 0 && DisplayContext(id);
}

void cHtmlHelp::mnuWhatsThisHelp_Click() {
    if (carpeta_.empty()) Init_Help();
    // The texts are set on the controls just before the mode starts, because Qt reads them from
    // there on a click. Controls without a text keep what they had.
    if (owner_)
        for (QWidget* w : owner_->findChildren<QWidget*>())
            if (const std::string t = TextoEmergente(contextoDe(w)); !t.empty()) w->setWhatsThis(QString::fromStdString(t));
    QWhatsThis::enterWhatsThisMode();
}

fs::path cHtmlHelp::paginaDeContexto(std::int32_t topicNum) const {
    for (const auto& [id, pagina] : mapa_)
        if (id == topicNum) return carpeta_ / pagina;
    return carpeta_ / kIndice;
}

bool cHtmlHelp::DisplayContext(std::int32_t topicNum) {
    const fs::path pagina = paginaDeContexto(topicNum);
    // Only the file name is passed on: DisplayTopic puts the folder in front itself and refuses
    // names with separators.
    return DisplayTopic(pagina.filename().string());
}

bool cHtmlHelp::DisplayTopic(const std::string& topicName) {
    if (carpeta_.empty()) Init_Help();
    const std::string nombre = topicName.empty() ? std::string(kIndice) : topicName;
    const fs::path pagina = carpeta_ / nombre;
    std::error_code ec;
    // The name is checked before the disk is touched, and the error code makes a failed file test
    // count as a missing page instead of throwing.
    if (!nombreDePaginaValido(nombre) || !fs::is_regular_file(pagina, ec)) {
        app::MsgError("No se encuentra la página de ayuda " + pagina.string());
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(pagina.string()));
    // An empty callback would throw when called, so it is tested first and reported like a failed
    // display.
    if (!abridor || !abridor(url)) {
        app::MsgError("No se pudo mostrar la ayuda " + pagina.string());
        return false;
    }
    return true;
}

void AbrirAyudaContexto(cHtmlHelp* ayuda, std::int32_t contexto) {
    if (ayuda) ayuda->DisplayContext(contexto);
}

void AbrirAyudaIndice(cHtmlHelp* ayuda) {
    // The empty keyword opens the index unfiltered.
    if (ayuda) ayuda->DisplayIndex({});
}

void AbrirAyudaBusqueda(cHtmlHelp* ayuda) {
    if (ayuda) ayuda->DisplaySearch();
}

} // namespace vorlan::shell
