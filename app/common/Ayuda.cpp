#include "common/Ayuda.h"

#include <QFile>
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

// A page name from the map: a plain file name of the help folder, nothing else.
bool nombreDePaginaValido(const std::string& n) {
    if (n.empty() || n.size() > 64 || n.front() == '.') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return true;
}
} // namespace

cHtmlHelp::cHtmlHelp()
    : abridor([this](const QUrl& url) {
          app::VentanaAyuda* v = asegurarVentana();
          if (!v) return false;
          v->mostrarPagina(url.toLocalFile().toStdString());
          return true;
      }) {}

cHtmlHelp::~cHtmlHelp() {
    if (ventana_ && !ventana_->parent()) delete ventana_.data();
}

std::vector<std::pair<std::string, std::string>> cHtmlHelp::paginas() const {
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& [id, pagina] : mapa_) {
        if (std::any_of(r.begin(), r.end(), [&](const auto& p) { return p.first == pagina; })) continue;
        // The page's title names it in the lists; its file name when it has none.
        std::string titulo = pagina;
        QFile f(QString::fromStdString((carpeta_ / pagina).string()));
        if (f.open(QIODevice::ReadOnly)) {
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
    mapa_.clear();
    std::ifstream in(carpeta_ / kMapa);
    std::string linea;
    while (std::getline(in, linea)) {
        if (linea.empty() || linea.front() == '#') continue;
        std::istringstream campos(linea);
        long id = 0;
        std::string pagina;
        if (!(campos >> id >> pagina) || !nombreDePaginaValido(pagina)) continue;
        mapa_.emplace_back(static_cast<std::int32_t>(id), pagina);
    }
}

fs::path cHtmlHelp::paginaDeContexto(std::int32_t topicNum) const {
    for (const auto& [id, pagina] : mapa_)
        if (id == topicNum) return carpeta_ / pagina;
    return carpeta_ / kIndice;
}

bool cHtmlHelp::DisplayContext(std::int32_t topicNum) {
    const fs::path pagina = paginaDeContexto(topicNum);
    return DisplayTopic(pagina.filename().string());
}

bool cHtmlHelp::DisplayTopic(const std::string& topicName) {
    if (carpeta_.empty()) Init_Help();
    const std::string nombre = topicName.empty() ? std::string(kIndice) : topicName;
    const fs::path pagina = carpeta_ / nombre;
    std::error_code ec;
    if (!nombreDePaginaValido(nombre) || !fs::is_regular_file(pagina, ec)) {
        app::MsgError("No se encuentra la página de ayuda " + pagina.string());
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(pagina.string()));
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
    if (ayuda) ayuda->DisplayIndex({});
}

void AbrirAyudaBusqueda(cHtmlHelp* ayuda) {
    if (ayuda) ayuda->DisplaySearch();
}

} // namespace vorlan::shell
