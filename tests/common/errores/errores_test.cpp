#include "frmErrores.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "report/salida.h"
#include "testutil.h"
#include "ui/messages.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;

class FrmErrores : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char arg0[] = "test";
        static char* argv[] = {arg0, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    void TearDown() override { frmErrores::FijarImpresion({}); }

    // The printer dialog answers `copias` and sends the output to a PDF file; every job is
    // recorded and printed for real.
    void guion(int copias, fs::path pdf) {
        frmErrores::FijarImpresion({
            [copias, pdf](QPrinter& p, QWidget*) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(QString::fromStdString(pdf.string()));
                return copias;
            },
            [this](QPrinter& p, const report::Documento& d) {
                trabajos.push_back(d);
                report::ImprimirEn(p, d, {});
            },
        });
    }

    static std::vector<std::string> textos(const report::Pagina& p) {
        std::vector<std::string> v;
        for (const auto& t : p.trazos) v.push_back(t.texto);
        return v;
    }

    std::vector<report::Documento> trabajos;
    test::TempDir t;
    ui::ScriptedMessages mensajes;
};

TEST_F(FrmErrores, VentanaYAceptar) {
    frmErrores f;
    EXPECT_EQ(f.windowTitle(), "Listado de Errores");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    auto* aceptar = f.findChild<QPushButton*>("cmdStandard");
    ASSERT_NE(aceptar, nullptr);
    EXPECT_EQ(aceptar->text(), "&Aceptar");
    EXPECT_EQ(f.findChild<QPushButton*>("cmdListado")->text(), "&Imprimir");
    f.AddItem(" 3 Serie en Blanco: ");
    f.List1()->addItem(" 7 Pasaporte en Blanco: ");
    EXPECT_EQ(f.List1()->count(), 2);
    aceptar->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.List1()->count(), 0);
}

// The same window shown a second time opens and closes by Aceptar as the first time.
TEST_F(FrmErrores, MostradaOtraVezSeCierraConAceptar) {
    frmErrores f;
    auto* aceptar = f.findChild<QPushButton*>("cmdStandard");
    for (int vez = 1; vez <= 2; ++vez) {
        bool abierta = false;
        QTimer::singleShot(0, &f, [&] {
            abierta = f.isVisible();
            aceptar->click();
        });
        QTimer::singleShot(3000, &f, [&] { f.hide(); });   // a window that no longer closes is left
        EXPECT_EQ(f.exec(), QDialog::Accepted) << "vez " << vez;
        EXPECT_TRUE(abierta) << "vez " << vez;
    }
}

// On a 1366x768 screen every entry shows whole: the window widens to the recovery's long entry
// (still inside the screen, without a horizontal scroll bar), and an entry wider than the screen
// wraps inside the list.
TEST_F(FrmErrores, CadaEntradaSeVeEnteraEnUnaPantallaDe1366) {
    const QRect pantalla(0, 0, 1366, 768);
    const QString largo = QStringLiteral("Voucher 006-000011 de Febrero descuadrado en MN: Debe 340.00 Haber 370.00");
    const QString enorme = QString(largo + QStringLiteral(" ")).repeated(8).trimmed();
    for (const QString& entrada : {largo, enorme}) {
        SCOPED_TRACE(entrada.size());
        frmErrores f;
        f.AddItem(QStringLiteral(" 3 Serie en Blanco: "));
        f.AddItem(entrada);
        f.AjustarA(pantalla);
        f.show();
        QApplication::processEvents();
        QListWidget* l = f.List1();
        EXPECT_LE(f.frameGeometry().width(), pantalla.width());
        EXPECT_TRUE(pantalla.contains(f.geometry()));
        EXPECT_EQ(l->horizontalScrollBar()->maximum(), 0);
        const QRect item = l->visualItemRect(l->item(1));
        EXPECT_LE(item.right(), l->viewport()->width());
        const int ancho = l->fontMetrics().horizontalAdvance(entrada);
        if (ancho < pantalla.width() / 2) {
            EXPECT_GE(l->viewport()->width(), ancho);
            EXPECT_GT(f.width(), 488);
        } else {
            // Wrapped: its rows stand one under another.
            EXPECT_GE(item.height(), 2 * l->fontMetrics().height());
        }
        auto* aceptar = f.findChild<QPushButton*>("cmdStandard");
        EXPECT_LE(aceptar->geometry().right(), f.width());
        EXPECT_GE(aceptar->geometry().left(), l->geometry().center().x());
    }
}

// An empty list and a list of three both print the headings; three copies are three jobs.
TEST_F(FrmErrores, ImprimeUnTrabajoPorCopia) {
    for (int n : {0, 3}) {
        SCOPED_TRACE(n);
        trabajos.clear();
        frmErrores f;
        for (int i = 1; i <= n; ++i) f.AddItem(QString(" %1 Cuenta no existe: 4212").arg(i));
        const fs::path pdf = t / ("l" + std::to_string(n) + ".pdf");
        guion(3, pdf);
        f.findChild<QPushButton*>("cmdListado")->click();
        EXPECT_TRUE(mensajes.boxes().empty());
        ASSERT_EQ(trabajos.size(), 3u);
        EXPECT_GT(fs::file_size(pdf), 0u);
        ASSERT_EQ(trabajos[0].paginas.size(), 1u);
        const auto v = textos(trabajos[0].paginas[0]);
        ASSERT_EQ(v.size(), 5u + static_cast<std::size_t>(n));
        EXPECT_EQ(v[0], "LISTADO DE ERRORES");
        // The heading carries the day's date alone.
        EXPECT_EQ(v[1], "Fecha:  " + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString());
        EXPECT_EQ(v[2], "TOTAL ERRORES:  " + std::to_string(n));
        EXPECT_EQ(v[3], "LINEA");
        EXPECT_EQ(v[4], "DESCRIPCION");
        if (n) {
            EXPECT_EQ(v.back(), " 3 Cuenta no existe: 4212");
            EXPECT_EQ(f.List1()->currentRow(), n - 1);
        }
    }
}

// The text journal importer's listing carries the date and the time of the printing.
TEST_F(FrmErrores, ElListadoConHoraLlevaFechaYHora) {
    frmErrores f;
    f.FechaConHora(true);
    f.AddItem(" 7 Mal Moneda: X");
    guion(1, t / "hora.pdf");
    const QDateTime antes = QDateTime::currentDateTime();
    f.findChild<QPushButton*>("cmdListado")->click();
    const QDateTime despues = QDateTime::currentDateTime();
    ASSERT_EQ(trabajos.size(), 1u);
    const auto v = textos(trabajos[0].paginas[0]);
    ASSERT_GE(v.size(), 2u);
    const QDateTime impresa =
        QDateTime::fromString(QString::fromStdString(v[1].substr(std::string("Fecha:  ").size())),
                              QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    ASSERT_TRUE(impresa.isValid()) << v[1];
    EXPECT_EQ(v[1].rfind("Fecha:  ", 0), 0u);
    EXPECT_GE(impresa, antes.addSecs(-1));
    EXPECT_LE(impresa, despues.addSecs(1));
}

// Cancel, and a printer that cannot print, both end in "Selección Cancelada".
TEST_F(FrmErrores, CancelarOFallarEsSeleccionCancelada) {
    frmErrores f;
    f.AddItem(" 1 x");
    guion(0, t / "no.pdf");
    f.findChild<QPushButton*>("cmdListado")->click();
    EXPECT_TRUE(trabajos.empty());
    frmErrores::FijarImpresion({[this](QPrinter& p, QWidget*) {
                                    p.setOutputFormat(QPrinter::PdfFormat);
                                    p.setOutputFileName(QString::fromStdString((t / "falta" / "x.pdf").string()));
                                    return 1;
                                },
                                {}});
    f.findChild<QPushButton*>("cmdListado")->click();
    ASSERT_EQ(mensajes.texts(), (std::vector<std::string>{"Selección Cancelada", "Selección Cancelada"}));
    EXPECT_EQ(mensajes.boxes()[0].buttons, ui::Buttons::Ok);
    EXPECT_EQ(mensajes.boxes()[0].title, ui::applicationTitle());
    EXPECT_EQ(f.List1()->count(), 1);
}

// 200 entries run over several pages, each with the title and the headings; every entry is
// printed once, in order, from column 9 and no lower than the page allows.
TEST_F(FrmErrores, ListadoLargoPaginaConEncabezados) {
    std::vector<std::string> entradas;
    for (int i = 1; i <= 200; ++i) entradas.push_back(" " + std::to_string(i) + " Error");
    const report::Documento d = ListadoErrores(entradas, "17/12/2026");
    ASSERT_GE(d.paginas.size(), 3u);
    std::vector<std::string> impresas;
    for (const auto& p : d.paginas) {
        const auto v = textos(p);
        ASSERT_GE(v.size(), 6u);
        EXPECT_EQ(v[0], "LISTADO DE ERRORES");
        EXPECT_EQ(v[1], "Fecha:  17/12/2026");
        EXPECT_EQ(v[2], "TOTAL ERRORES:  200");
        EXPECT_EQ(v[3], "LINEA");
        EXPECT_EQ(v[4], "DESCRIPCION");
        EXPECT_EQ(p.trazos[0].color, 0x0000FFu);
        impresas.insert(impresas.end(), v.begin() + 5, v.end());
        for (const auto& z : p.trazos) EXPECT_LE(z.y + z.alto, d.altoPagina);
    }
    EXPECT_EQ(impresas, entradas);
    EXPECT_DOUBLE_EQ(d.paginas[0].trazos[5].x, d.paginas[1].trazos[5].x);
}

} // namespace
} // namespace vorlan
