#pragma once
// The window of the report viewer: prepares the report of a run (LoadParameters), shows it
// as the print preview when shown modally, and prints or exports it (EnviaReporte).
#include <QDialog>
#include <memory>
#include <optional>

#include "report/reporte.h"
#include "report/salida.h"

namespace vorlan::report {
class VisorReporte;
}

namespace vorlan::plugins {

struct EstadoVisor;

class ViewReport : public QDialog {
    Q_OBJECT
public:
    ViewReport(EstadoVisor& estado, QWidget* parent = nullptr);
    ~ViewReport() override;

    // Opens the definition, binds its tables, fills its parameters, picks the printer and the
    // orientation, replaces the sort where the report family asks for it, sets the selection
    // and lays the report out for the viewer. A failure is shown ("n description") and gives
    // false: nothing is previewed or printed then.
    bool LoadParameters();
    // Prints the prepared report with the dialog's copies, collation and range, or, with the
    // dialog's "to file" option, asks for the export. A failure is shown and gives false.
    bool EnviaReporte();

    QWidget* vsPanel = nullptr;
    report::VisorReporte* CRViewer1 = nullptr;
    // The whole laid-out report: the preview shows its first page as soon as it is laid out and
    // lays out the rest meanwhile; this finishes it. Null when there is none (a failure has been shown).
    std::shared_ptr<const report::Documento> Documento();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void descargar();

    EstadoVisor& e_;
    std::unique_ptr<report::Reporte> reporte_;
    std::optional<report::Impresora> impresora_;
    bool descargada_ = false;
};

} // namespace vorlan::plugins
