#pragma once
// The report viewer control: shows the pages of a laid-out report with zoom, page moves,
// printing and export. Windows place it where they show a report. Pages are painted when they
// come into view, so the first page shows at once however long the report is; a report handed
// over while being laid out shows its first page before the rest are laid out.
#include <QSize>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "report/reporte.h"

class QComboBox;
class QLabel;
class QShowEvent;
class QGraphicsScene;
class QGraphicsView;
class QTimer;
class QToolButton;

namespace vorlan::report {

class VisorReporte : public QWidget {
    Q_OBJECT
public:
    explicit VisorReporte(QWidget* parent = nullptr);
    ~VisorReporte() override;

    // The report to show; nullptr clears the viewer.
    void ReportSource(std::shared_ptr<const Documento> doc);
    // A report still being laid out: its first page shows as soon as it is laid out, the rest
    // is laid out while the viewer waits for the user (at once for printing, exporting or the
    // last page). Until the end the page total is not shown anywhere.
    void ReportSource(std::unique_ptr<Maquetacion> maquetacion);
    void ReportSource(std::nullptr_t) { ReportSource(std::shared_ptr<const Documento>()); }
    // The whole report; null while a layout is still under way.
    const std::shared_ptr<const Documento>& ReportSource() const { return doc_; }
    bool Maquetando() const { return maq_ != nullptr; }
    // Lays out the rest of a report still under way (an error is shown and clears the viewer).
    void CompletarMaquetacion();
    // Starts the display of the report source: at the top-left corner of page 1 with the chosen
    // zoom, at once when the viewer is visible, else when it is first shown.
    void ViewReport();
    // Zoom in percent of the page's real size.
    void Zoom(int porcentaje);
    int ZoomActual() const { return zoom_; }
    bool DisplayGroupTree = false;
    bool EnableGroupTree = false;
    bool EnableDrillDown = false;

    int PaginaActual() const;
    int CantidadPaginas() const;
    void IrAPagina(int pagina);   // 1-based

    // The toolbar's print: the system's print dialog, then the pages on the chosen printer.
    void ImprimirConDialogo();
    // The toolbar's export: the export prompt.
    void ExportarConPrompt();

    // How many times a page has been painted on screen since the report was set.
    int VecesPintadas(int pagina) const;   // 1-based

protected:
    void showEvent(QShowEvent* e) override;

private:
    class PaginaItem;
    void armarPaginas();
    void agregarPaginas();
    void maquetarHasta(int paginas);
    const Documento* documento() const;
    void alInicio();
    void actualizarEtiqueta();
    void escalar(double factor);
    double anchoPagina() const;   // scene units (screen pixels at 100 %)
    double altoPagina() const;

    std::shared_ptr<const Documento> doc_;
    std::unique_ptr<Maquetacion> maq_;
    QTimer* continuar_ = nullptr;   // lays out the next pages while the user looks at the first
    std::vector<int> pintadas_;
    QGraphicsScene* escena_ = nullptr;
    QGraphicsView* vista_ = nullptr;
    QComboBox* cmbZoom_ = nullptr;
    QLabel* lblPagina_ = nullptr;
    int zoom_ = 100;
    bool inicioPendiente_ = false;
};

// Shows `doc` in a modal preview window over `owner` (object name "ViewReport", its viewer
// "CRViewer1") of the given title and size, through the program's modal hook.
void MostrarEnVistaPrevia(std::shared_ptr<const Documento> doc, const std::string& titulo, QSize tamano, QWidget* owner);
// The same for a report still being laid out: the window opens on its first page and the rest
// is laid out while the user reads it.
void MostrarEnVistaPrevia(std::unique_ptr<Maquetacion> maquetacion, const std::string& titulo, QSize tamano, QWidget* owner);

} // namespace vorlan::report
