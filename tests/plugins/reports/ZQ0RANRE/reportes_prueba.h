#pragma once
// The posted company-year of 2024 with the report definitions beside the program, and what the
// report suites of the books and the analysis share: the session values of a command, the preview
// of a dialog's run and the rows it printed, the work tables left in the work database.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZQ0VWRPT/ViewReport.h"
#include "fixtures/empresa_contable.h"
#include "host/Despachador.h"
#include "report/reporte.h"
#include "db/text.h"
#include "report/visor.h"
#include "shell/startup/ComandosPlugin.h"

namespace vorlan::test {

class ReporteContable : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        namespace fs = std::filesystem;
        for (const char* carpeta : {"Report Files", "Text Files"})
            fs::copy(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / carpeta, s.CarpetaInstalacion / carpeta,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        s.NombreEmpresa = "Empresa de Prueba";
        s.RucEmpresa = "RUC: 20100000001";
    }

    // The session values the main window's dispatcher hands the command's plug-in.
    common::ParametrosdeSesion parametros(const std::string& clave) {
        const app::Comando* c = app::BuscarComando(clave);
        EXPECT_NE(c, nullptr) << clave;
        return shell::ParametrosPlugin(s, *c, nullptr);
    }

    // Presses the button and answers the document the preview showed (none when it did not open).
    std::shared_ptr<const report::Documento> vistaPrevia(QAbstractButton* boton) {
        std::shared_ptr<const report::Documento> doc;
        // Watches until the preview shows (the build yields to the event loop before it does).
        QTimer reloj;
        reloj.setInterval(10);
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<plugins::ViewReport*>(w); v && v->isVisible()) {
                    reloj.stop();
                    doc = v->Documento();   // the whole report, laid out to its end
                    if (const char* captura = std::getenv("VORLAN_CAPTURA")) v->grab().save(captura);
                    v->close();
                }
        });
        reloj.start();
        boton->click();
        return doc;
    }

    // The printed rows of a document, each the texts of its cells.
    static std::vector<std::vector<std::string>> filas(const report::Documento& doc) {
        std::vector<std::vector<std::string>> r;
        for (const auto& f : doc.filas) {
            std::vector<std::string> celdas;
            for (const auto& c : f) celdas.push_back(c.texto);
            r.push_back(std::move(celdas));
        }
        return r;
    }
    // The first printed row whose first cell is `primera`; empty when none.
    static std::vector<std::string> fila(const report::Documento& doc, const std::string& primera) {
        for (auto& f : filas(doc))
            if (!f.empty() && db::text::trim(f.front()) == primera) return f;
        return {};
    }

    // Runs the command's plug-in as the main window's dispatcher does, registered in a registry of
    // the test's own; its dialog previews once and closes. Answers the dialog's title and what the
    // preview showed.
    std::pair<std::string, std::shared_ptr<const report::Documento>> ejecutar(const std::string& clave,
                                                                               const std::function<void(common::RegistroPlugins&)>& registrar) {
        common::RegistroPlugins registro;
        registrar(registro);
        std::pair<std::string, std::shared_ptr<const report::Documento>> r;
        auto anterior = ui::modalDialogs();
        ui::modalDialogs() = [&](QDialog& d) {
            r.first = d.windowTitle().toStdString();
            if (auto* b = d.findChild<QAbstractButton*>(QStringLiteral("cmdPreliminar"))) r.second = vistaPrevia(b);
            d.reject();
        };
        const app::Comando* c = app::BuscarComando(clave);
        EXPECT_TRUE(c) << clave;
        if (c) {
            EXPECT_EQ(shell::EjecutarComandoPlugin(s, *c, nullptr, {}, registro), common::ResultadoPlugin::Ejecutado);
        }
        ui::modalDialogs() = anterior;
        return r;
    }

    // The work tables of the reports ("Z" and a number) left in the work database.
    std::vector<std::string> tablasZ() {
        std::vector<std::string> r;
        for (const auto& t : s.BaseTrabajo.tableNames())
            if (t.size() > 1 && (t[0] == 'Z' || t[0] == 'z') && std::isdigit(static_cast<unsigned char>(t[1]))) r.push_back(t);
        return r;
    }
};

} // namespace vorlan::test
