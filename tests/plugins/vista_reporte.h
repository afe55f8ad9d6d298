#pragma once
// For the report dialogs' suites: runs a report dialog as the program shows it (through the
// modal hook), lets the test set its options, presses Preliminar and keeps what the preview
// showed, then closes the dialog.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "ZQ0VWRPT/ViewReport.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "report/visor.h"
#include "ui/messages.h"

namespace vorlan::test {

struct VistaReporte {
    std::shared_ptr<const report::Documento> doc;   // null when nothing was previewed
    bool abierta = false;                           // the dialog was shown
    bool siguioAbierta = false;                     // the dialog was still open after the preview
    QString titulo;
};

// Runs `lanzar` (which shows the dialog modally); in the dialog `ajustar` sets the options and
// answers whether to preview. The dialog is grabbed to $VORLAN_CAPTURA when set.
inline VistaReporte CorrerReporte(const std::function<void()>& lanzar, const std::function<bool(QDialog&)>& ajustar) {
    VistaReporte r;
    QObject contexto;
    auto anterior = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        r.abierta = true;
        d.show();
        r.titulo = d.windowTitle();
        if (const char* captura = std::getenv("VORLAN_CAPTURA")) d.grab().save(QString::fromUtf8(captura));
        if (!ajustar(d)) return;
        // Closes the preview as soon as it shows (it is modal: the timer runs in its loop).
        QTimer cierre;
        cierre.setInterval(20);
        QObject::connect(&cierre, &QTimer::timeout, &contexto, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* vr = qobject_cast<plugins::ViewReport*>(w); vr && vr->isVisible()) {
                    r.doc = vr->Documento();   // the whole report, laid out to its end
                    vr->close();
                }
        });
        cierre.start();
        d.findChild<QPushButton*>(QStringLiteral("cmdPreliminar"))->click();
        cierre.stop();
        r.siguioAbierta = d.isVisible();
        if (d.isVisible()) d.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
    };
    lanzar();
    ui::modalDialogs() = anterior;
    if (const char* captura = std::getenv("VORLAN_CAPTURA"); captura && r.doc && !r.doc->paginas.empty())
        report::ImagenPagina(*r.doc, 0, 110).save(QString::fromUtf8(captura) + QStringLiteral(".pagina.png"));
    return r;
}

// The report definitions of both folders copied into the program folder `instalacion` (the
// plain-text option may be on).
inline void CopiarDefiniciones(const std::filesystem::path& instalacion) {
    namespace fs = std::filesystem;
    for (const char* carpeta : {"Report Files", "Text Files"})
        fs::copy(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta, instalacion / carpeta,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// The fields of a text record ("a|b|c|" → a, b, c).
inline std::vector<std::string> Campos(const std::string& registro) {
    std::vector<std::string> r;
    std::size_t i = 0;
    for (std::size_t j; (j = registro.find('|', i)) != std::string::npos; i = j + 1) r.push_back(registro.substr(i, j - i));
    return r;
}

} // namespace vorlan::test
