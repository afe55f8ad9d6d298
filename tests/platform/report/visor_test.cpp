// The report viewer as the user meets it: the preview window opens at the top-left corner of
// the first page, where the heading is, whatever the page's size and the zoom.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QGraphicsView>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QToolButton>
#include <QApplication>
#include <QKeyEvent>
#include <filesystem>
#include <unistd.h>

#include "../../app/mainwindow/qapp.h"
#include "fixture_reporte.h"
#include "report/visor.h"
#include "plantilla.h"
#include "ui/messages.h"

using namespace vorlan;
namespace fs = std::filesystem;

namespace {

// Landscape pages, each with its heading at the top-left corner.
std::shared_ptr<report::Documento> paginasApaisadas(int cantidad) {
    auto doc = std::make_shared<report::Documento>();
    doc->anchoPagina = 297;
    doc->altoPagina = 210;
    for (int n = 1; n <= cantidad; ++n) {
        report::Pagina p;
        report::Trazo t;
        t.x = 10;
        t.y = 10;
        t.ancho = 100;
        t.alto = 5;
        t.texto = "Hoja " + std::to_string(n);
        p.trazos.push_back(t);
        doc->paginas.push_back(p);
    }
    return doc;
}
std::shared_ptr<report::Documento> dosPaginasApaisadas() { return paginasApaisadas(2); }

QGraphicsView& vistaDe(report::VisorReporte& v) {
    auto* g = v.findChild<QGraphicsView*>();
    if (!g) throw std::runtime_error("the viewer has no page view");
    return *g;
}

// Where the page view stands: each scroll bar's distance from its start, and whether there
// is anything to scroll (else the test would prove nothing).
struct Posicion {
    int x = -1, y = -1;
    bool desplazable = false;
};
Posicion posicion(report::VisorReporte& v) {
    auto& g = vistaDe(v);
    const auto* h = g.horizontalScrollBar();
    const auto* s = g.verticalScrollBar();
    return {h->value() - h->minimum(), s->value() - s->minimum(), h->maximum() > h->minimum() && s->maximum() > s->minimum()};
}

class VistaPrevia : public ::testing::Test {
protected:
    void SetUp() override { qapp(); }
    void TearDown() override { ui::modalDialogs() = [](QDialog& d) { d.exec(); }; }
};

} // namespace

TEST_F(VistaPrevia, ThePreviewWindowOpensAtTheTopLeftOfTheFirstPage) {
    for (int zoom : {100, 200}) {
        bool visto = false;
        ui::modalDialogs() = [&](QDialog& d) {
            visto = true;
            EXPECT_EQ(d.objectName(), QStringLiteral("ViewReport"));
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Libro de prueba"));
            auto* v = d.findChild<report::VisorReporte*>(QStringLiteral("CRViewer1"));
            ASSERT_TRUE(v);
            v->Zoom(zoom);
            d.show();
            QCoreApplication::processEvents();
            EXPECT_EQ(d.size(), QSize(700, 500));
            const Posicion p = posicion(*v);
            EXPECT_TRUE(p.desplazable) << zoom;
            EXPECT_EQ(p.x, 0) << zoom;
            EXPECT_EQ(p.y, 0) << zoom;
            EXPECT_EQ(v->PaginaActual(), 1);
            EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Página 1 de 2"));
            d.hide();
        };
        report::MostrarEnVistaPrevia(dosPaginasApaisadas(), "Libro de prueba", QSize(700, 500), nullptr);
        EXPECT_TRUE(visto);
    }
}

// After an export (its file choice and its box, each a window of its own that takes the keyboard)
// the preview has the keyboard again: Escape closes it without a click.
TEST_F(VistaPrevia, AfterAnExportEscapeClosesThePreview) {
    const fs::path carpeta = fs::temp_directory_path() / ("visor-" + std::to_string(::getpid()));
    fs::create_directories(carpeta);
    QWidget otra;   // where the keyboard goes while the export's windows are up
    otra.setObjectName(QStringLiteral("otra"));
    otra.resize(100, 100);
    ui::ScriptedMessages guion;
    guion.choice(carpeta / "salida.pdf");
    guion.onShow = [&](const ui::MessageBox&) {
        otra.show();
        otra.activateWindow();
        QCoreApplication::processEvents();
    };
    bool cerrada = false;
    std::string activa;
    ui::modalDialogs() = [&](QDialog& d) {
        d.show();
        d.activateWindow();
        QCoreApplication::processEvents();
        auto* exportar = d.findChild<QToolButton*>(QStringLiteral("cmdExportar"));
        ASSERT_TRUE(exportar);
        exportar->click();
        QCoreApplication::processEvents();
        activa = QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "";
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes where the keyboard is.
        QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (destino) QApplication::sendEvent(destino, &escape);
        QCoreApplication::processEvents();
        cerrada = !d.isVisible();
        d.hide();
    };
    report::MostrarEnVistaPrevia(dosPaginasApaisadas(), "Libro de prueba", QSize(700, 500), nullptr);
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_TRUE(fs::exists(carpeta / "salida.pdf"));
    EXPECT_EQ(activa, "ViewReport");
    EXPECT_TRUE(cerrada);
    fs::remove_all(carpeta);
}

TEST_F(VistaPrevia, ANewReportInAShownViewerStartsAtTheTopLeftAgain) {
    report::VisorReporte v;
    v.resize(700, 500);
    v.ReportSource(dosPaginasApaisadas());
    v.ViewReport();
    v.show();
    QCoreApplication::processEvents();
    auto& g = vistaDe(v);
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
    v.IrAPagina(2);
    ASSERT_NE(posicion(v).x, 0);
    ASSERT_EQ(v.PaginaActual(), 2);

    v.ReportSource(dosPaginasApaisadas());
    v.ViewReport();
    const Posicion p = posicion(v);
    EXPECT_TRUE(p.desplazable);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(v.PaginaActual(), 1);
}

TEST_F(VistaPrevia, PagesArePaintedAsTheyComeIntoView) {
    constexpr int kPaginas = 2000;
    report::VisorReporte v;
    v.resize(700, 500);
    v.ReportSource(paginasApaisadas(kPaginas));
    v.ViewReport();
    v.show();
    auto pintadas = [&] {
        int r = 0;
        for (int i = 1; i <= kPaginas; ++i) r += v.VecesPintadas(i) > 0;
        return r;
    };
    ASSERT_TRUE(test::EsperarHasta([&] { return v.VecesPintadas(1) > 0; }, [] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Página 1 de 2000"));
    EXPECT_LE(pintadas(), 2);   // the first page, perhaps the top of the second

    // A jump paints the page jumped to and what is around it, not the pages between.
    v.IrAPagina(1500);
    EXPECT_EQ(v.PaginaActual(), 1500);
    ASSERT_TRUE(test::EsperarHasta([&] { return v.VecesPintadas(1500) > 0; }, [] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(v.VecesPintadas(1000), 0);
    EXPECT_LE(pintadas(), 5);
    v.IrAPagina(kPaginas + 5);
    EXPECT_EQ(v.PaginaActual(), kPaginas);
    EXPECT_EQ(v.findChild<QLabel*>(QStringLiteral("lblPagina"))->text(), QStringLiteral("Página 2000 de 2000"));
}

TEST_F(VistaPrevia, AReportStillBeingLaidOutShowsItsFirstPageAtOnceAndNeverAWrongTotal) {
    test::ProgramaReportes prog;
    prog.crearDiario(test::ProgramaReportes::lineas(250));
    const int total = static_cast<int>(prog.abrir("LibroDiario.rpt")->Ejecutar().paginas.size());
    ASSERT_GE(total, 4);
    report::VisorReporte v;
    v.resize(700, 500);
    auto* lbl = v.findChild<QLabel*>(QStringLiteral("lblPagina"));
    v.ReportSource(prog.abrir("LibroDiario.rpt")->Iniciar());
    v.ViewReport();
    // The first page is there before the rest is laid out; no count is shown until it is known.
    EXPECT_TRUE(v.Maquetando());
    EXPECT_EQ(v.CantidadPaginas(), 1);
    EXPECT_FALSE(v.ReportSource());
    EXPECT_EQ(lbl->text(), QStringLiteral("Página 1"));
    v.show();
    // The rest follows while the window waits for the user.
    ASSERT_TRUE(test::EsperarHasta([&] { return !v.Maquetando(); }, [] { QCoreApplication::processEvents(); }));
    EXPECT_EQ(v.CantidadPaginas(), total);
    ASSERT_TRUE(v.ReportSource());
    EXPECT_EQ(lbl->text(), QStringLiteral("Página 1 de %1").arg(total));

    // Going to the last page lays out the rest at once.
    v.ReportSource(prog.abrir("LibroDiario.rpt")->Iniciar());
    v.ViewReport();
    ASSERT_TRUE(v.Maquetando());
    v.findChild<QToolButton*>(QStringLiteral("cmdUltima"))->click();
    EXPECT_FALSE(v.Maquetando());
    EXPECT_EQ(v.PaginaActual(), total);
    EXPECT_EQ(lbl->text(), QStringLiteral("Página %1 de %1").arg(total));
}
