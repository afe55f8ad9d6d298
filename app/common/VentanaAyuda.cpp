/*
 * Shows help pages in a browser beside three tabs: contents, index and search. The constructor
 * fills the first two from the list of pages, and buscar fills the third by reading the page
 * files. Every list entry carries its page's file name, so a click or activation in any list takes
 * the same path through abrirItem to mostrarPagina.
 */
#include "common/VentanaAyuda.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vorlan::app {

namespace {
// The item data role that holds a page's file name, apart from the title on display.
constexpr int kRolPagina = Qt::UserRole + 1;

QListWidgetItem* item(QListWidget* lista, const std::string& titulo, const std::string& pagina) {
    // Passing the list to the constructor appends the item and makes the list its owner.
    auto* i = new QListWidgetItem(QString::fromStdString(titulo), lista);
    i->setData(kRolPagina, QString::fromStdString(pagina));
    return i;
}

// The plain text of a page, for the search.
QString textoDePagina(const std::filesystem::path& p) {
    QFile f(QString::fromStdString(p.string()));
    // A page that cannot be opened counts as empty text, so it matches no search and raises no
    // error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QTextDocument d;
    // Going through a document drops the markup, so a search for a tag name does not hit every
    // page.
    d.setHtml(QString::fromUtf8(f.readAll()));
    return d.toPlainText();
}
} // namespace

VentanaAyuda::VentanaAyuda(std::filesystem::path carpeta, std::vector<std::pair<std::string, std::string>> paginas,
                           QWidget* owner)
    : QWidget(owner, Qt::Window), carpeta_(std::move(carpeta)), paginas_(std::move(paginas)) {
    setObjectName(QStringLiteral("VentanaAyuda"));
    setWindowTitle(QStringLiteral("Ayuda de Vorlan II"));
    // Closing the window deletes it, so a pointer kept by a caller is no longer valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 620);

    navegador_ = new QTextBrowser(this);
    navegador_->setObjectName(QStringLiteral("navegador"));
    // Lets the browser resolve relative names, such as links and pictures, against the help
    // folder.
    navegador_->setSearchPaths({QString::fromStdString(carpeta_.string())});
    navegador_->setOpenExternalLinks(false);
    navegador_->setOpenLinks(true);

    pestanas_ = new QTabWidget(this);
    pestanas_->setObjectName(QStringLiteral("tabAyuda"));
    // Made without a parent; the tab widget takes ownership when the page is added.
    contenido_ = new QListWidget;
    contenido_->setObjectName(QStringLiteral("lstContenido"));
    for (const auto& [pagina, titulo] : paginas_) item(contenido_, titulo, pagina);
    pestanas_->addTab(contenido_, QStringLiteral("&Contenido"));

    auto* hojaIndice = new QWidget;
    txtIndice_ = new QLineEdit;
    txtIndice_->setObjectName(QStringLiteral("txtIndice"));
    txtIndice_->setPlaceholderText(QStringLiteral("Palabra clave"));
    indice_ = new QListWidget;
    indice_->setObjectName(QStringLiteral("lstIndice"));
    auto* li = new QVBoxLayout(hojaIndice);
    li->addWidget(txtIndice_);
    li->addWidget(indice_);
    pestanas_->addTab(hojaIndice, QStringLiteral("Índic&e"));

    auto* hojaBusqueda = new QWidget;
    txtBusqueda_ = new QLineEdit;
    txtBusqueda_->setObjectName(QStringLiteral("txtBusqueda"));
    txtBusqueda_->setPlaceholderText(QStringLiteral("Palabras a buscar"));
    auto* cmdBuscar = new QPushButton(QStringLiteral("&Buscar"));
    cmdBuscar->setObjectName(QStringLiteral("cmdBuscar"));
    resultados_ = new QListWidget;
    resultados_->setObjectName(QStringLiteral("lstResultados"));
    auto* lb = new QVBoxLayout(hojaBusqueda);
    auto* fila = new QHBoxLayout;
    fila->addWidget(txtBusqueda_);
    fila->addWidget(cmdBuscar);
    lb->addLayout(fila);
    lb->addWidget(resultados_);
    pestanas_->addTab(hojaBusqueda, QStringLiteral("Bú&squeda"));

    auto* division = new QSplitter(this);
    division->addWidget(pestanas_);
    division->addWidget(navegador_);
    // Index 1 is the browser, which takes the extra room when the window grows.
    division->setStretchFactor(1, 3);
    auto* l = new QVBoxLayout(this);
    l->addWidget(division);

    // An empty filter lists all the titles, so the index is complete before anything is typed.
    llenarIndice({});
    auto abrir = [this](QListWidgetItem* i) {
        if (i) abrirItem(i->data(kRolPagina).toString());
    };
    // Both signals are connected in each list so that the keyboard and a single click open a page
    // alike.
    connect(contenido_, &QListWidget::itemActivated, this, abrir);
    connect(contenido_, &QListWidget::itemClicked, this, abrir);
    connect(indice_, &QListWidget::itemActivated, this, abrir);
    connect(indice_, &QListWidget::itemClicked, this, abrir);
    connect(resultados_, &QListWidget::itemActivated, this, abrir);
    connect(resultados_, &QListWidget::itemClicked, this, abrir);
    connect(txtIndice_, &QLineEdit::textChanged, this, [this](const QString& t) { llenarIndice(t); });
    auto buscarAhora = [this] { buscar(txtBusqueda_->text()); };
    connect(cmdBuscar, &QPushButton::clicked, this, buscarAhora);
    connect(txtBusqueda_, &QLineEdit::returnPressed, this, buscarAhora);
}

// Rebuilds the whole list on each change of the filter, which matches anywhere in a title, not
// just at its start.
void VentanaAyuda::llenarIndice(const QString& filtro) {
    indice_->clear();
    // Sorts a copy, because `paginas_` must keep its order for the contents list and the search
    // results.
    std::vector<std::pair<std::string, std::string>> orden = paginas_;
    std::sort(orden.begin(), orden.end(), [](const auto& a, const auto& b) {
        // Locale order puts accented titles where a reader expects them; a plain comparison would
        // place "Índice" after "Z".
        return QString::fromStdString(a.second).localeAwareCompare(QString::fromStdString(b.second)) < 0;
    });
    for (const auto& [pagina, titulo] : orden)
        if (filtro.isEmpty() || QString::fromStdString(titulo).contains(filtro, Qt::CaseInsensitive))
            item(indice_, titulo, pagina);
}

void VentanaAyuda::abrirItem(const QString& pagina) {
    // The line that says the search found nothing names no page.
    if (pagina.isEmpty()) return;
    mostrarPagina(carpeta_ / pagina.toStdString());
}

void VentanaAyuda::mostrarPagina(const std::filesystem::path& pagina) {
    navegador_->setSource(QUrl::fromLocalFile(QString::fromStdString(pagina.string())));
    show();
    raise();
    activateWindow();
}

void VentanaAyuda::mostrarContenido() {
    // Tab numbers follow the order of the addTab calls in the constructor: 0 contents, 1 index, 2
    // search.
    pestanas_->setCurrentIndex(0);
    // The start page loads only while the browser has none, so a page already being read stays
    // open.
    if (navegador_->source().isEmpty()) mostrarPagina(carpeta_ / "index.html");
    show();
    raise();
}

void VentanaAyuda::mostrarIndice(const QString& palabra) {
    pestanas_->setCurrentIndex(1);
    txtIndice_->setText(palabra);
    // setText signals only when the text really changes; the direct call refills the list when
    // `palabra` is already in the box.
    llenarIndice(palabra);
    if (navegador_->source().isEmpty()) mostrarPagina(carpeta_ / "index.html");
    show();
    raise();
    txtIndice_->setFocus();
}

void VentanaAyuda::mostrarBusqueda() {
    pestanas_->setCurrentIndex(2);
    if (navegador_->source().isEmpty()) mostrarPagina(carpeta_ / "index.html");
    show();
    raise();
    // Focus goes to the box last, once the window is shown, so the user can type straight away.
    txtBusqueda_->setFocus();
}

// Reads and converts each page again on every call, so edited pages count at once, at a cost that
// grows with the number of pages.
QStringList VentanaAyuda::buscar(const QString& texto) {
    resultados_->clear();
    QStringList titulos;
    // Runs of blanks collapse: "  libro   mayor " gives "libro" and "mayor". A blank search leaves
    // the results empty, without the line for nothing found.
    const QStringList palabras = texto.simplified().split(' ', Qt::SkipEmptyParts);
    if (palabras.isEmpty()) return titulos;
    for (const auto& [pagina, titulo] : paginas_) {
        const QString contenido = textoDePagina(carpeta_ / pagina);
        // The words may stand in any order and inside longer words: "cuenta" also finds "cuentas".
        const bool todas = std::all_of(palabras.begin(), palabras.end(),
                                       [&](const QString& p) { return contenido.contains(p, Qt::CaseInsensitive); });
        if (!todas) continue;
        item(resultados_, titulo, pagina);
        titulos << QString::fromStdString(titulo);
    }
    // This line carries no page data, so clicking it does nothing, and it is not among the titles
    // returned.
    if (titulos.isEmpty()) new QListWidgetItem(QStringLiteral("No se encontró ninguna página."), resultados_);
    return titulos;
}

} // namespace vorlan::app
