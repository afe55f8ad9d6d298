#pragma once
// The report viewer control: shows the pages of a laid-out report with zoom, page moves,
// printing and export. Windows place it where they show a report.
#include <QWidget>
#include <memory>

#include "report/reporte.h"

class QComboBox;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QToolButton;

namespace vorlan::report {

class VisorReporte : public QWidget {
    Q_OBJECT
public:
    explicit VisorReporte(QWidget* parent = nullptr);
    ~VisorReporte() override;

    // The report to show; nullptr clears the viewer.
    void ReportSource(std::shared_ptr<const Documento> doc);
    const std::shared_ptr<const Documento>& ReportSource() const { return doc_; }
    // Starts the display of the report source.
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

private:
    void pintar(QPrinter* printer);
    void actualizarEtiqueta();

    std::shared_ptr<const Documento> doc_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* vista_ = nullptr;
    QComboBox* cmbZoom_ = nullptr;
    QLabel* lblPagina_ = nullptr;
    int zoom_ = 100;
};

} // namespace vorlan::report
