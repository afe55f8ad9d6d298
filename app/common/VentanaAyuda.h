#pragma once
// The help window: the pages of the help folder in a text browser, with the contents list, an
// index of page titles and a full-text search over the pages beside it.
#include <QWidget>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace vorlan::app {

class VentanaAyuda : public QWidget {
    Q_OBJECT
public:
    VentanaAyuda(std::filesystem::path carpeta, std::vector<std::pair<std::string, std::string>> paginas,
                 QWidget* owner);
    // Shows a page of the help folder and brings the window to the front.
    void mostrarPagina(const std::filesystem::path& pagina);
    void mostrarContenido();
    void mostrarIndice(const QString& palabra);
    void mostrarBusqueda();
    // Pages whose text holds every word of the search (letter case ignored), by title.
    QStringList buscar(const QString& texto);

    QTextBrowser* navegador() const { return navegador_; }
    QTabWidget* pestanas() const { return pestanas_; }
    QListWidget* indice() const { return indice_; }
    QListWidget* resultados() const { return resultados_; }
    QLineEdit* textoBusqueda() const { return txtBusqueda_; }

private:
    void llenarIndice(const QString& filtro);
    void abrirItem(const QString& pagina);
    std::filesystem::path carpeta_;
    std::vector<std::pair<std::string, std::string>> paginas_;   // file, title
    QTextBrowser* navegador_;
    QTabWidget* pestanas_;
    QListWidget* contenido_;
    QListWidget* indice_;
    QLineEdit* txtIndice_;
    QLineEdit* txtBusqueda_;
    QListWidget* resultados_;
};

} // namespace vorlan::app
