// The report engine on a real work table: pages, sums, the spreadsheet, the text book, PDF
// and the printer, and the faults of definitions, tables and printers.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <iostream>
#include <map>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QPrinter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <fstream>
#include <optional>
#include <numeric>
#include <sstream>

#include "../../app/mainwindow/qapp.h"
#include "datos_publicados.h"
#include "db/currency.h"
#include "db/schemafile.h"
#include "db/text.h"
#include "fixture_reporte.h"
#include "lineas_enteras.h"
#include "report/definicion.h"
#include "report/reporte.h"
#include "report/salida.h"
#include "sheet/sheet.h"
#include "ui/messages.h"
#include "zip/zip.h"

using namespace vorlan;
using report::Documento;
using report::Reporte;

namespace {

using test::LeerArchivo;
using test::PaginasPdf;

bool tieneTexto(const report::Pagina& p, const std::string& t) {
    return std::any_of(p.trazos.begin(), p.trazos.end(), [&](const report::Trazo& x) { return x.texto == t; });
}

bool contieneTexto(const report::Pagina& p, const std::string& t) {
    return std::any_of(p.trazos.begin(), p.trazos.end(), [&](const report::Trazo& x) { return x.texto.find(t) != std::string::npos; });
}

// The height on its page of the first trace that prints `texto` exactly; -1 when none does.
double AlturaDe(const std::vector<report::Trazo>& trazos, const std::string& texto) {
    auto it = std::find_if(trazos.begin(), trazos.end(), [&](const report::Trazo& x) { return x.texto == texto; });
    return it == trazos.end() ? -1.0 : it->y;
}

class ReporteDiario : public ::testing::Test {
protected:
    void SetUp() override { qapp(); }

    std::unique_ptr<Reporte> abrir(const std::string& nombre, const std::string& carpeta = "Report Files") {
        return prog.abrir(nombre, carpeta);
    }

    test::ProgramaReportes prog;
};

} // namespace

TEST_F(ReporteDiario, PagesRepeatTheHeadingsAndCarryGroupSumsAndTotals) {
    const auto lineas = test::ProgramaReportes::lineas(150);
    prog.crearDiario(lineas);
    Documento doc = abrir("LibroDiario.rpt")->Ejecutar();

    ASSERT_GE(doc.paginas.size(), 3u);
    for (std::size_t i = 0; i < doc.paginas.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& p = doc.paginas[i];
        for (const char* t : {"Comercial Andina S.A.C.", "RUC: 20123456789", "LIBRO DIARIO", "Fecha", "Debe", "Haber",
                              "Periodo: MARZO 2018    Moneda: Nuevos Soles", "Fecha: 31/03/2018", "Usuario: ADMIN"})
            EXPECT_TRUE(tieneTexto(p, t)) << t;
        EXPECT_TRUE(tieneTexto(p, "Página " + std::to_string(i + 1) + " de "));
        // Nothing is drawn below the bottom margin.
        for (const auto& t : p.trazos) EXPECT_LE(t.y + t.alto, doc.altoPagina - 10 + 1e-6) << t.texto;
    }

    // Group sums per account and the report totals, exactly.
    std::map<std::string, std::pair<db::Currency, db::Currency>> esperado;
    db::Currency debe, haber;
    for (const auto& l : lineas) {
        esperado[l.cuenta].first += db::Currency::fromDouble(l.debe);
        esperado[l.cuenta].second += db::Currency::fromDouble(l.haber);
        debe += db::Currency::fromDouble(l.debe);
        haber += db::Currency::fromDouble(l.haber);
    }
    std::vector<std::pair<db::Currency, db::Currency>> subtotales;
    std::vector<std::string> cuentas;
    bool totales = false;
    for (const auto& f : doc.filas) {
        if (f.size() == 2 && f[0].texto.size() == 3) cuentas.push_back(f[0].texto);
        if (f.size() == 3 && f[0].texto == "Total cuenta") subtotales.push_back({f[1].valor.toCurrency(), f[2].valor.toCurrency()});
        if (f.size() == 3 && f[0].texto == "TOTAL GENERAL") {
            totales = true;
            EXPECT_EQ(f[1].valor.toCurrency(), debe);
            EXPECT_EQ(f[2].valor.toCurrency(), haber);
            EXPECT_EQ(f[1].texto, debe.format("###,###,##0.00"));
        }
    }
    EXPECT_TRUE(totales);
    ASSERT_EQ(cuentas, (std::vector<std::string>{"101", "421", "601"}));
    ASSERT_EQ(subtotales.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(subtotales[i].first, esperado[cuentas[i]].first) << cuentas[i];
        EXPECT_EQ(subtotales[i].second, esperado[cuentas[i]].second) << cuentas[i];
    }
    // The account's name comes through the left link; the foreign-currency mark only on its lines.
    const auto& primera = doc.paginas.front();
    EXPECT_TRUE(tieneTexto(primera, "Caja"));
    const auto marcas = std::count_if(doc.filas.begin(), doc.filas.end(), [](const report::FilaHoja& f) {
        return std::any_of(f.begin(), f.end(), [](const report::CeldaHoja& c) { return c.texto == "ME"; });
    });
    EXPECT_EQ(marcas, 30);
}

TEST_F(ReporteDiario, SelectionAndSortFieldsDecideTheRows) {
    prog.crearDiario(test::ProgramaReportes::lineas(30));
    auto r = abrir("LibroDiario.rpt");
    r->FormulaSeleccion("{xCtb.Cuenta} = '421' And {xCtb.Numero} IN '0001' TO '0020'");
    while (r->CantidadOrden()) r->BorrarOrden(1);
    r->AgregarOrden(0, "Numero", true);
    Documento doc = r->Ejecutar();
    std::vector<std::string> comprobantes;
    for (const auto& f : doc.filas)
        if (f.size() >= 3 && f[1].texto.size() == 7 && f[1].texto[2] == '-') comprobantes.push_back(f[1].texto.substr(3));
    EXPECT_EQ(comprobantes, (std::vector<std::string>{"0020", "0017", "0014", "0011", "0008", "0005", "0002"}));

    EXPECT_THROW(r->FormulaSeleccion("{Otra.Cuenta} = '1'"), report::ErrorReporte);
    r->AgregarOrden(0, "NoExiste");
    EXPECT_THROW(r->Ejecutar(), report::ErrorReporte);
}

TEST_F(ReporteDiario, PdfAndPageImagesPaintTheSamePages) {
    prog.crearDiario(test::ProgramaReportes::lineas(150));
    Documento doc = abrir("LibroDiario.rpt")->Ejecutar();
    const auto pdf = prog.archivo("diario.pdf");
    report::ExportarPdf(doc, pdf);
    const std::string bytes = LeerArchivo(pdf);
    ASSERT_EQ(bytes.substr(0, 5), "%PDF-");
    EXPECT_EQ(PaginasPdf(bytes), static_cast<int>(doc.paginas.size()));

    // The first page as an image: ink in the heading band, white in the margins.
    QImage img = report::ImagenPagina(doc, 0, 100);
    ASSERT_FALSE(img.isNull());
    const char* destino = std::getenv("VORLAN_REPORT_PNG");
    if (destino) img.save(QString::fromLocal8Bit(destino));
    auto tinta = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    const double px = 100 / 25.4;
    EXPECT_GT(tinta(int(12 * px), int(10 * px), int(130 * px), int(14 * px)), 50);     // company name
    EXPECT_EQ(tinta(0, 0, int(11 * px), img.height()), 0);                            // left margin
    EXPECT_GT(tinta(int(140 * px), int(40 * px), int(200 * px), int(100 * px)), 100);  // amounts

    // The chart of the report footer: one bar per voucher type, heights in proportion to the debits.
    std::vector<report::Trazo> barras;
    for (const auto& t : doc.paginas.back().trazos)
        if (t.tipo == report::Trazo::Tipo::Barra) barras.push_back(t);
    ASSERT_EQ(barras.size(), 2u);   // only type "02" lines carry debits: "05" has a bar of height 0
    EXPECT_NEAR(barras[0].alto, 36.0, 1e-6);
    EXPECT_NEAR(barras[1].alto, 0.0, 1e-6);
    EXPECT_TRUE(tieneTexto(doc.paginas.back(), "05"));
}

TEST_F(ReporteDiario, PrinterHonoursCopiesCollationAndRange) {
    prog.crearDiario(test::ProgramaReportes::lineas(150));
    Documento doc = abrir("LibroDiario.rpt")->Ejecutar();
    ASSERT_GE(doc.paginas.size(), 3u);
    const auto salida = prog.archivo("impresora.pdf");
    report::FijarFuenteImpresoras({{}, {}, [&](const report::Impresora&) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(salida.string()));
        return p;
    }});
    struct Caso { int copias; bool intercalar; int desde, hasta; int paginas; };
    const int total = static_cast<int>(doc.paginas.size());
    const Caso casos[] = {{1, false, 0, 0, total}, {2, true, 2, 3, 4}, {3, false, 1, 1, 3}, {2, false, 0, 0, 2 * total}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.copias * 100 + c.desde * 10 + c.hasta);
        report::Imprimir(doc, {"PDF", "Impresora PDF", "archivo"}, {c.copias, c.intercalar, c.desde, c.hasta});
        EXPECT_EQ(PaginasPdf(LeerArchivo(salida)), c.paginas);
    }
    EXPECT_THROW(report::Imprimir(doc, {"PDF", "Impresora PDF", ""}, {1, false, total + 1, total + 2}), report::ErrorReporte);
    report::FijarFuenteImpresoras({});
    // Without a printer nothing is printed and the caller hears of it.
    try {
        report::Imprimir(doc, {}, {});
        FAIL();
    } catch (const report::ErrorReporte& e) {
        EXPECT_EQ(e.numero(), report::errores::Impresora);
    }
}

TEST(SecuenciaImpresion, CopiesCollationAndRange) {
    struct Caso { int paginas, copias; bool intercalar; int desde, hasta; std::vector<int> orden; };
    const Caso casos[] = {
        {3, 1, false, 0, 0, {0, 1, 2}},
        {3, 2, true, 0, 0, {0, 1, 2, 0, 1, 2}},
        {3, 2, false, 0, 0, {0, 0, 1, 1, 2, 2}},
        {5, 2, true, 2, 3, {1, 2, 1, 2}},
        {5, 1, false, 4, 9, {3, 4}},
        {5, 1, false, 6, 9, {}},
        {0, 3, true, 0, 0, {}},
        {2, 0, false, 0, 0, {0, 1}},
    };
    for (const auto& c : casos) EXPECT_EQ(report::SecuenciaImpresion(c.paginas, c.copias, c.intercalar, c.desde, c.hasta), c.orden);
}

TEST_F(ReporteDiario, FailedExportKeepsTheOlderFile) {
    // Each export runs in a child process under a file-size limit, so it fails half way; the
    // file of that name keeps its older content and no temporary is left in the folder. The
    // refusal says in Spanish which file and why: for the workbook, the cause the system gave.
    prog.crearDiario(test::ProgramaReportes::lineas(150));
    const Documento doc = abrir("LibroDiario.rpt")->Ejecutar();
    for (const char* nombre : {"viejo.xlsx", "viejo.pdf"}) {
        const auto archivo = prog.archivo(nombre);
        { std::ofstream(archivo, std::ios::binary) << "anterior"; }
        int tubo[2];
        ASSERT_EQ(pipe(tubo), 0);
        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            close(tubo[0]);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            getrlimit(RLIMIT_FSIZE, &limite);
            limite.rlim_cur = 2048;
            setrlimit(RLIMIT_FSIZE, &limite);
            int codigo = 1;
            try {
                if (archivo.extension() == ".pdf") report::ExportarPdf(doc, archivo);
                else report::ExportarXlsx(doc, archivo);
            } catch (const report::ErrorReporte& e) {
                codigo = 0;
                const std::string m = e.what();
                if (write(tubo[1], m.data(), m.size()) < 0) codigo = 3;
            } catch (...) {
                codigo = 2;
            }
            close(tubo[1]);
            _exit(codigo);
        }
        close(tubo[1]);
        std::string mensaje;
        char trozo[512];
        for (ssize_t n; (n = read(tubo[0], trozo, sizeof trozo)) > 0;) mensaje.append(trozo, static_cast<std::size_t>(n));
        close(tubo[0]);
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado)) << nombre;
        EXPECT_EQ(WEXITSTATUS(estado), 0) << nombre;
        EXPECT_TRUE(mensaje.starts_with("No se puede escribir el archivo " + archivo.string() + ": ")) << mensaje;
        if (archivo.extension() == ".xlsx") {
            EXPECT_TRUE(mensaje.ends_with("el archivo supera el tamaño máximo permitido")) << mensaje;
        }
        EXPECT_TRUE(LeerArchivo(archivo) == "anterior") << nombre;   // not a short export
        for (const auto& e : std::filesystem::directory_iterator(archivo.parent_path()))
            EXPECT_FALSE(e.path().filename().string().starts_with("." + std::string(nombre))) << e.path();
    }
}

namespace {

// Every cell of the first sheet as text, row by row: what a reader of the workbook finds.
std::string CeldasDelLibro(const std::filesystem::path& archivo) {
    const auto libro = sheet::LeerXlsx(archivo);
    const auto& h = libro.hojas.at(0);
    std::string r;
    for (std::size_t f = 1; f <= h.filas.size(); ++f) {
        for (int c = 1; c <= 12; ++c) r += h.celda(static_cast<int>(f), c).texto.str() + "|";
        r += "\n";
    }
    return r;
}

std::vector<std::string> Nombres(const std::filesystem::path& carpeta) {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace

// On a disk that fills up half way, at sizes from nothing to more than the file needs, each
// export is either whole (the workbook read back holds every row the export of a roomy folder
// holds, the PDF and the text are those bytes) or refused naming the file and the full disk,
// the older file as it was and nothing else in the folder; the library says nothing of its own
// on the error output. The same with the system's temporary folder full, where the library
// keeps the parts of the workbook while it assembles it.
TEST_F(ReporteDiario, OnAFullDiskAnExportIsWholeOrRefusedWithItsCause) {
    prog.crearDiario(test::ProgramaReportes::lineas(2000));
    const Documento doc = abrir("LibroDiario.rpt")->Ejecutar();
    ASSERT_GE(doc.filas.size(), 2000u);
    const auto referencia = prog.archivo("referencia");
    const std::string celdas = (report::ExportarXlsx(doc, referencia.string() + ".xlsx"), CeldasDelLibro(referencia.string() + ".xlsx"));
    report::ExportarPdf(doc, referencia.string() + ".pdf");
    report::ExportarTexto(doc, referencia.string() + ".txt");
    const std::string pdf = LeerArchivo(referencia.string() + ".pdf"), texto = LeerArchivo(referencia.string() + ".txt");
    const std::uint64_t libro = std::filesystem::file_size(referencia.string() + ".xlsx");
    // The sheet's rows as the library keeps them in its temporary folder, and the sheet it
    // assembles from them there.
    std::uint64_t hoja = 0;
    zip::Lectura z(referencia.string() + ".xlsx");
    ASSERT_TRUE(z.Recorrer("xl/worksheets/sheet1.xml", 1ULL << 30, [&](std::string_view b) { return hoja += b.size(), true; }));
    struct Caso {
        const char* extension;
        bool temporalLleno;   // the system's temporary folder is the small disk, not the file's
        std::vector<std::uint64_t> tamanos;
    };
    const auto hasta = [](std::uint64_t total) {
        return std::vector<std::uint64_t>{4096, 16384, total / 4, total / 2, total * 3 / 4, total, total + 65536, 4 * total + 65536};
    };
    const Caso casos[] = {
        {".xlsx", false, hasta(libro)},
        {".xlsx", true, {4096, hoja / 2, hoja, hoja * 5 / 4, hoja * 3 / 2, hoja * 7 / 4, hoja * 2, hoja * 3, hoja * 8}},
        {".pdf", false, hasta(pdf.size())},
        {".txt", false, hasta(texto.size())},
    };
    for (const Caso& c : casos) {
        int enteros = 0, rechazados = 0;
        for (const std::uint64_t bytes : c.tamanos) {
            SCOPED_TRACE(std::string(c.extension) + (c.temporalLleno ? " con el temporal del sistema en " : " en ") +
                         std::to_string(bytes) + " bytes");
            test::DiscoPequeno disco(bytes);
            if (!disco.montado()) VORLAN_SIN_ESTADO("the system mounts no small file system for this user");
            test::TempDir amplia;
            const auto archivo = (c.temporalLleno ? amplia.path() : disco.path()) / (std::string("diario") + c.extension);
            { std::ofstream(archivo, std::ios::binary) << "anterior"; }
            ASSERT_EQ(LeerArchivo(archivo), "anterior");
            std::string mensaje;
            testing::internal::CaptureStderr();
            try {
                std::optional<test::TemporalDelSistema> temporal;
                if (c.temporalLleno) temporal.emplace(disco.path());
                report::Exportar(doc, std::string(c.extension) == ".pdf"    ? report::FormatoExportacion::Pdf
                                      : std::string(c.extension) == ".xlsx" ? report::FormatoExportacion::Xlsx
                                                                            : report::FormatoExportacion::Texto,
                                 archivo);
            } catch (const report::ErrorReporte& e) {
                mensaje = e.what();
            }
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_EQ(Nombres(archivo.parent_path()), std::vector<std::string>{archivo.filename().string()});
            if (c.temporalLleno) {
                EXPECT_TRUE(Nombres(disco.path()).empty());
            }
            if (mensaje.empty()) {
                ++enteros;
                if (c.extension == std::string(".xlsx")) EXPECT_EQ(CeldasDelLibro(archivo), celdas);
                else if (c.extension == std::string(".pdf")) {
                    const std::string escrito = LeerArchivo(archivo);
                    EXPECT_EQ(escrito.size(), pdf.size());
                    EXPECT_EQ(test::PaginasPdf(escrito), test::PaginasPdf(pdf));
                } else EXPECT_TRUE(LeerArchivo(archivo) == texto);
            } else {
                ++rechazados;
                EXPECT_TRUE(mensaje.starts_with("No se puede escribir el archivo " + archivo.string() + ": ")) << mensaje;
                EXPECT_TRUE(mensaje.ends_with(c.temporalLleno ? "no se pudo escribir un archivo temporal del libro en " +
                                                                     disco.path().string() + ": el disco está lleno"
                                                               : std::string(": el disco está lleno")))
                    << mensaje;
                EXPECT_TRUE(LeerArchivo(archivo) == "anterior");
            }
        }
        // The sizes span a refused export and a whole one.
        EXPECT_GT(enteros, 0) << c.extension;
        EXPECT_GT(rechazados, 0) << c.extension;
    }
}

// The export prompt tells where the file went, by its full name, once the file is complete;
// a cancelled choice writes nothing and says nothing.
TEST_F(ReporteDiario, TheExportPromptSaysWhereTheFileWent) {
    prog.crearDiario(test::ProgramaReportes::lineas(20));
    const Documento doc = abrir("LibroDiario.rpt")->Ejecutar();
    struct Caso {
        const char* elegido;
        const char* escrito;
    };
    const Caso casos[] = {{"diario.pdf", "diario.pdf"},
                          {"Analisis.Xls", "Analisis.xlsx"},
                          {"libro.txt", "libro.txt"},
                          {"sin_extension", "sin_extension.pdf"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elegido);
        ui::ScriptedMessages msgs;
        msgs.choice(prog.archivo(c.elegido));
        const auto r = report::ExportarConDialogo(doc, prog.archivo(""));
        const auto esperado = prog.archivo(c.escrito);
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, esperado);
        EXPECT_TRUE(std::filesystem::exists(esperado));
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].text, "El archivo se grabó en:\n" + std::filesystem::absolute(esperado).lexically_normal().string());
        EXPECT_EQ(msgs.boxes()[0].title, "Exportar");
        EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Information);
    }
    ui::ScriptedMessages msgs;
    EXPECT_FALSE(report::ExportarConDialogo(doc, prog.archivo("")));
    EXPECT_TRUE(msgs.boxes().empty());
    // The next export starts in the folder of the last one, not in the one its caller names.
    const auto salidas = prog.archivo("salidas");
    std::filesystem::create_directories(salidas);
    msgs.choice(salidas / "diario.pdf");
    ASSERT_TRUE(report::ExportarConDialogo(doc, prog.archivo("")));
    EXPECT_FALSE(report::ExportarConDialogo(doc, prog.archivo("")));
    ASSERT_EQ(msgs.asked().size(), 3u);
    EXPECT_EQ(msgs.asked()[2].startFolder, salidas);
}

TEST_F(ReporteDiario, SpreadsheetHoldsTheRowsWithNumbersAsNumbers) {
    const auto lineas = test::ProgramaReportes::lineas(12);
    prog.crearDiario(lineas);
    Documento doc = abrir("LibroDiario.rpt")->Ejecutar();
    const auto escrito = report::ExportarXlsx(doc, prog.archivo("Analisis.Xls"));
    EXPECT_EQ(escrito.filename(), "Analisis.xlsx");
    ASSERT_TRUE(std::filesystem::exists(escrito));
    const sheet::Libro libro = sheet::LeerXlsx(escrito);
    ASSERT_FALSE(libro.hojas.empty());
    const sheet::Hoja& hoja = libro.hojas.front();
    // The heading row, then account 101's first line: date, voucher, text and the amount as a number.
    int filaTotal = 0;
    int columnaDebe = 0;
    for (std::size_t f = 0; f < hoja.filas.size(); ++f)
        for (std::size_t c = 0; c < hoja.filas[f].size(); ++c) {
            if (hoja.filas[f][c].texto == "TOTAL GENERAL") filaTotal = static_cast<int>(f) + 1;
            if (hoja.filas[f][c].tipo == sheet::Celda::Tipo::Texto && hoja.filas[f][c].texto == "Debe")
                columnaDebe = static_cast<int>(c) + 1;
        }
    ASSERT_GT(filaTotal, 0);
    ASSERT_GT(columnaDebe, 0);
    db::Currency debe;
    for (const auto& l : lineas) debe += db::Currency::fromDouble(l.debe);
    // The total stands in the column headed "Debe", as a number.
    const sheet::Celda& total = hoja.celda(filaTotal, columnaDebe);
    EXPECT_EQ(total.tipo, sheet::Celda::Tipo::Numero);
    ASSERT_TRUE(total.importe());
    EXPECT_EQ(*total.importe(), debe);
    // A detail line: its date is a date cell in the column headed "Fecha".
    EXPECT_EQ(hoja.celda(filaTotal - 4, 1).tipo, sheet::Celda::Tipo::Fecha);
}

// A date field that holds the empty date (1980-01-01, a due date never given) prints empty: on
// the pages the preview, the printer and the PDF paint, on continuous paper and in the sheet;
// a date of its own prints as ever.
TEST_F(ReporteDiario, AnEmptyDatePrintsEmptyInEveryOutput) {
    EXPECT_EQ(report::FormatearValor(db::Value(db::Date()), "DD/MM/YYYY"), "");
    EXPECT_EQ(report::FormatearValor(db::Value(db::Date()), ""), "");
    EXPECT_EQ(report::FormatearValor(db::Value(*db::Date::parse("1980-01-02")), ""), "02/01/1980");
    auto lineas = test::ProgramaReportes::lineas(3);
    lineas[1].fecha = "1980-01-01";
    lineas[1].detalle = "Sin fecha";
    prog.crearDiario(lineas);
    for (const char* carpeta : {"Report Files", "Text Files"}) {
        SCOPED_TRACE(carpeta);
        Documento doc = abrir("LibroDiario.rpt", carpeta)->Ejecutar();
        ASSERT_FALSE(doc.paginas.empty());
        EXPECT_TRUE(tieneTexto(doc.paginas.front(), "01/03/2018"));
        EXPECT_TRUE(contieneTexto(doc.paginas.front(), "Sin fecha"));
        for (const auto& pagina : doc.paginas) EXPECT_FALSE(contieneTexto(pagina, "01/01/1980"));
        const auto texto = prog.archivo(std::string("sinfecha") + (carpeta[0] == 'R' ? "1" : "2") + ".txt");
        report::ExportarTexto(doc, texto);
        const std::string t = LeerArchivo(texto);
        EXPECT_NE(t.find("Sin fecha"), std::string::npos);
        EXPECT_EQ(t.find("1980"), std::string::npos);
    }
    Documento doc = abrir("LibroDiario.rpt")->Ejecutar();
    const sheet::Libro libro = sheet::LeerXlsx(report::ExportarXlsx(doc, prog.archivo("sinfecha.xlsx")));
    ASSERT_FALSE(libro.hojas.empty());
    const sheet::Hoja& hoja = libro.hojas.front();
    int vistas = 0;
    for (std::size_t f = 0; f < hoja.filas.size(); ++f)
        for (std::size_t c = 0; c < hoja.filas[f].size(); ++c) {
            const sheet::Celda& celda = hoja.filas[f][c];
            EXPECT_FALSE(celda.tipo == sheet::Celda::Tipo::Fecha && celda.texto.str().rfind("1980", 0) == 0) << celda.texto.str();
            if (celda.texto != "Sin fecha") continue;
            ++vistas;
            // The line's first cell, its date, holds nothing.
            EXPECT_EQ(hoja.celda(static_cast<int>(f) + 1, 1).tipo, sheet::Celda::Tipo::Vacia);
        }
    EXPECT_EQ(vistas, 1);
}

TEST_F(ReporteDiario, TextBookIsSingleByteWithCrLfAndWholeRecords) {
    auto lineas = test::ProgramaReportes::lineas(3);
    lineas[1].detalle = "Pago | cheque\r\nÑuñoa";
    lineas.push_back({"101", "02", "0009", "2018-03-09", "Sin importe", "N", 0, 0});   // not selected
    prog.crearDiario(lineas);
    auto r = Reporte::Abrir(prog.exe() / "Report Files" / "LibroDiarioPLE.rpt");
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    r->AgregarValorParametro(1, db::Value("201803"));
    Documento doc = r->Ejecutar();
    const auto archivo = prog.archivo("LE2012345678920180300050100001111.txt");
    report::ExportarTexto(doc, archivo);
    const std::string b = LeerArchivo(archivo);
    const std::string esperado =
        "20180300|020001|M0001|101|01/03/2018|Línea 1|10.50|0.00|1|\r\n"
        "20180300|020003|M0003|601|03/03/2018|Línea 3|12.50|0.00|1|\r\n"
        "20180300|050002|M0002|421|02/03/2018|Pago   cheque  Ñuñoa|0.00|11.25|1|\r\n";
    std::string latin1;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(esperado[i]);
        if (c == 0xC3) latin1 += static_cast<char>(static_cast<unsigned char>(esperado[++i]) + 0x40);
        else latin1 += esperado[i];
    }
    EXPECT_EQ(b, latin1);
    EXPECT_NE(b.find('\xD1'), std::string::npos);   // Ñ is one byte

    // An empty file is 0 bytes, also over an existing one.
    report::CrearArchivoVacio(archivo);
    EXPECT_EQ(std::filesystem::file_size(archivo), 0u);
    EXPECT_THROW(report::CrearArchivoVacio(prog.archivo("no/existe/x.txt")), report::ErrorReporte);
}

TEST_F(ReporteDiario, FaultsOfDefinitionsAndTablesAreReported) {
    struct Caso { const char* contenido; const char* parte; };
    const Caso casos[] = {
        {"{ \"tablas\": [ {\"alias\": \"x\"} ", "posición"},
        {"{\"tablas\": [{\"alias\": \"x\"}], \"bandas\": {\"detalle\": {\"elementos\": [{\"tipo\": \"campo\", \"ancho\": 10, \"valor\": \"{y.Campo}\"}]}}}", "{y.Campo}"},
        {"{\"tablas\": [{\"alias\": \"x\"}], \"colores\": 1}", "colores"},
        {"{\"tablas\": [{\"alias\": \"x\"}], \"bandas\": {\"detalle\": {\"elementos\": [{\"tipo\": \"campo\", \"ancho\": 10, \"valor\": \"{?NOPE}\"}]}}}", "{?NOPE}"},
        {"{\"tablas\": [{\"alias\": \"x\"}], \"seleccion\": \"{x.A} = \"}", "seleccion"},
        {"{\"tablas\": [{\"alias\": \"x\"}, {\"alias\": \"y\"}]}", "enlaza"},
        {"{\"tablas\": []}", "no tiene tablas"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contenido);
        const auto f = prog.archivo("malo.rpt");
        std::ofstream(f) << c.contenido;
        try {
            Reporte::Abrir(f);
            FAIL() << "opened";
        } catch (const report::ErrorReporte& e) {
            EXPECT_EQ(e.numero(), report::errores::Definicion);
            EXPECT_NE(std::string(e.what()).find(c.parte), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Reporte::Abrir(prog.archivo("no-existe.rpt")), report::ErrorReporte);

    prog.crearDiario(test::ProgramaReportes::lineas(3));
    auto r = abrir("LibroDiario.rpt");
    r->FijarUbicacion(1, prog.trabajo(), "PL2099");
    try {
        r->Ejecutar();
        FAIL();
    } catch (const report::ErrorReporte& e) {
        EXPECT_EQ(e.numero(), report::errores::Tabla);
        EXPECT_NE(std::string(e.what()).find("PL2099"), std::string::npos);
    }
    EXPECT_THROW(r->FijarUbicacion(0, prog.trabajo(), "x\"; DROP TABLE Pl2018; --"), report::ErrorReporte);
    EXPECT_THROW(r->AgregarValorParametro(7, db::Value("x")), report::ErrorReporte);
}

TEST_F(ReporteDiario, AGroupThatBreaksThePageStartsEachValueOnItsOwnPage) {
    prog.crearDiario(test::ProgramaReportes::lineas(9));
    const auto archivo = prog.archivo("PorCuenta.rpt");
    std::ofstream(archivo) << R"({
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "grupos": [{"nombre": "Cuenta", "por": "{xCtb.Cuenta}", "saltoPagina": true,
                  "pie": {"alto": 4, "elementos": [{"tipo": "suma", "x": 0, "y": 0, "ancho": 30, "valor": "{xCtb.DebeMN}", "ambito": "Cuenta"}]}}],
      "bandas": {"encabezadoPagina": {"alto": 5, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 60, "valor": "'Cuenta ' & {xCtb.Cuenta}"}]},
                 "detalle": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 30, "valor": "{xCtb.Numero}"}]}}
    })";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    const Documento doc = r->Ejecutar();
    // Three accounts, three lines each: one page per account, its heading from its own rows.
    ASSERT_EQ(doc.paginas.size(), 3u);
    const char* cuentas[] = {"101", "421", "601"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(tieneTexto(doc.paginas[i], std::string("Cuenta ") + cuentas[i]));
        for (std::size_t j = 0; j < 3; ++j) {
            char numero[8];
            std::snprintf(numero, sizeof numero, "%04zu", i + 1 + 3 * j);
            EXPECT_TRUE(tieneTexto(doc.paginas[i], numero)) << numero;
        }
    }
    // Without the break the three groups share the first page.
    std::string texto = LeerArchivo(archivo);
    texto.replace(texto.find("\"saltoPagina\": true,"), 20, "");
    std::ofstream(archivo) << texto;
    auto sinSalto = Reporte::Abrir(archivo);
    sinSalto->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    EXPECT_EQ(sinSalto->Ejecutar().paginas.size(), 1u);
}

TEST_F(ReporteDiario, AWrappedItemPrintsItsWholeTextAndItsBandGrows) {
    const std::string largo = "Pago de la factura 001-4567 a Comercial Andina por servicios de marzo";
    prog.crearDiario({{"101", "01", "0001", "2018-03-01", largo, "N", 10, 0},
                      {"421", "01", "0002", "2018-03-02", "Corto", "N", 0, 10}});
    const auto archivo = prog.archivo("Ajuste.rpt");
    std::ofstream(archivo) << R"({
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "orden": ["xCtb.Numero"],
      "bandas": {"encabezadoPagina": {"alto": 5, "elementos": [
                   {"tipo": "texto", "x": 0, "y": 0, "ancho": 12, "texto": "Un encabezado que no cabe en su banda", "ajustar": true}]},
                 "detalle": {"alto": 4, "elementos": [
                   {"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{xCtb.Numero}"},
                   {"tipo": "campo", "x": 14, "y": 0, "ancho": 25, "valor": "{xCtb.Detalle}", "ajustar": true}]}}
    })";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    const Documento doc = r->Ejecutar();
    ASSERT_EQ(doc.paginas.size(), 1u);
    const auto& trazos = doc.paginas[0].trazos;
    auto y = [&](const std::string& t) { return AlturaDe(trazos, t); };
    // The long detail takes several lines at its item's left edge, every word once, in order.
    std::string junto;
    int lineas = 0;
    for (const auto& t : trazos)
        if (t.x == 10 + 14) {   // the page's left margin and the item's x
            junto += (junto.empty() ? "" : " ") + t.texto;
            ++lineas;
            EXPECT_EQ(t.ancho, 25);
        }
    EXPECT_GE(lineas, 3);
    EXPECT_EQ(junto, largo + " Corto");
    // The next row starts below the last line of the wrapped one.
    ASSERT_GE(y("0002"), 0);
    double ultima = 0;
    for (const auto& t : trazos)
        if (t.x == 24 && t.texto != "Corto") ultima = std::max(ultima, t.y);
    EXPECT_GT(y("0002"), ultima);
    EXPECT_GT(y("0002") - y("0001"), 4.0 * 2);
    // The page header keeps to its own height.
    for (const auto& t : trazos)
        if (t.x == 10 && t.y < y("0001")) {
            EXPECT_LE(t.y + t.alto, 10 + 5 + 1e-9) << t.texto;
        }
    // The sheet keeps the text whole in one cell.
    bool entero = false;
    for (const auto& f : doc.filas)
        for (const auto& c : f) entero = entero || c.texto == largo;
    EXPECT_TRUE(entero);
}

// A text wider than its box never runs past it: in a band that grows it is wrapped though not
// marked so, and the items below its first line move down by the lines it adds (the band grows
// to hold them); a short one is printed as it stands, and the page header keeps its own height.
TEST_F(ReporteDiario, ATextWiderThanItsBoxIsWrappedAndWhatIsBelowItMovesDown) {
    const std::string largo = "Ajustes por diferencia de cambio de las cuentas por pagar a proveedores del exterior";
    prog.crearDiario({{"791", "01", "0001", "2018-03-01", largo, "N", 10, 0},
                      {"421", "01", "0002", "2018-03-02", "Corto", "N", 0, 10}});
    const auto archivo = prog.archivo("Crece.rpt");
    std::ofstream(archivo) << R"({
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "orden": ["xCtb.Numero"],
      "bandas": {"encabezadoPagina": {"alto": 5, "elementos": [
                   {"tipo": "texto", "x": 0, "y": 0, "ancho": 12, "texto": "Un encabezado que no cabe"}]},
                 "detalle": {"alto": 8, "elementos": [
                   {"tipo": "campo", "x": 0, "y": 0, "ancho": 30, "valor": "{xCtb.Detalle}"},
                   {"tipo": "campo", "x": 31, "y": 0, "ancho": 12, "valor": "{xCtb.Numero}"},
                   {"tipo": "campo", "x": 0, "y": 4, "ancho": 30, "valor": "'Debajo ' & {xCtb.Numero}"}]}}
    })";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    const Documento doc = r->Ejecutar();
    ASSERT_EQ(doc.paginas.size(), 1u);
    const auto& trazos = doc.paginas[0].trazos;
    auto y = [&](const std::string& t) { return AlturaDe(trazos, t); };
    std::string junto;
    double ultima = 0;
    for (const auto& t : trazos)
        if (t.x == 10 && t.texto != "Corto" && !t.texto.starts_with("Debajo") && t.y >= y("0001")) {
            junto += (junto.empty() ? "" : " ") + t.texto;
            ultima = std::max(ultima, t.y);
            QFont f(QString::fromStdString(doc.fuente));
            f.setPixelSize(static_cast<int>(std::lround(t.puntos * 10)));
            EXPECT_LE(QFontMetricsF(f).horizontalAdvance(QString::fromStdString(t.texto)) / 10.0 * 25.4 / 72.0, t.ancho) << t.texto;
        }
    EXPECT_EQ(junto, largo);
    EXPECT_GT(ultima, y("0001") + 2);
    // The item below the long text's first line comes after its last line; the code beside it stays.
    ASSERT_GE(y("Debajo 0001"), 0);
    EXPECT_GT(y("Debajo 0001"), ultima);
    EXPECT_GT(y("0002"), y("Debajo 0001"));
    // A short text is one line where it stands, and so is what is below it.
    EXPECT_DOUBLE_EQ(y("Debajo 0002") - y("0002"), 4.0);
    EXPECT_DOUBLE_EQ(y("Corto"), y("0002"));
    // The page header keeps its text on its one line.
    EXPECT_GE(y("Un encabezado que no cabe"), 0);
}

// Each item is measured in its own font, whatever font the item before it took: in a band that
// goes from a large bold item to small plain ones on every row, a text and an amount that fit their
// boxes at the small size (and not at the large one) are printed on one line at their own size.
TEST_F(ReporteDiario, EachItemOfABandIsMeasuredInItsOwnFont) {
    prog.crearDiario({{"101", "01", "0001", "2018-03-01", "Caja chica", "N", 1234.5, 0},
                      {"421", "01", "0002", "2018-03-02", "Caja chica", "N", 1234.5, 0},
                      {"601", "01", "0003", "2018-03-03", "Caja chica", "N", 1234.5, 0}});
    const auto mm = [](const std::string& t, double puntos, bool negrita) {
        return QFontMetricsF(report::FuenteMedida("DejaVu Sans", puntos, negrita)).horizontalAdvance(QString::fromStdString(t)) /
               10.0 * 25.4 / 72.0;
    };
    // Boxes halfway between the width at 6 points and at 12 points bold.
    const double cajaTexto = (mm("Caja chica", 6, false) + mm("Caja chica", 12, true)) / 2;
    const double cajaImporte = (mm("1,234.50", 6, false) + mm("1,234.50", 12, true)) / 2;
    ASSERT_LT(mm("Caja chica", 6, false) * 1.05, cajaTexto * 0.95);
    ASSERT_LT(mm("1,234.50", 6, false) * 1.05, cajaImporte * 0.95);
    const auto archivo = prog.archivo("Fuentes.rpt");
    std::ofstream(archivo) << R"({
      "fuente": {"familia": "DejaVu Sans", "puntos": 8},
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "orden": ["xCtb.Numero"],
      "bandas": {"detalle": {"alto": 6, "elementos": [
                   {"tipo": "campo", "x": 0, "y": 0, "ancho": 60, "puntos": 12, "negrita": true, "valor": "{xCtb.Detalle}"},
                   {"tipo": "campo", "x": 70, "y": 0, "ancho": )" << cajaTexto << R"(, "puntos": 6, "valor": "{xCtb.Detalle}"},
                   {"tipo": "campo", "x": 100, "y": 0, "ancho": 60, "puntos": 12, "negrita": true, "valor": "{xCtb.DebeMN}", "formato": "###,##0.00"},
                   {"tipo": "campo", "x": 170, "y": 0, "ancho": )" << cajaImporte << R"(, "puntos": 6, "valor": "{xCtb.DebeMN}", "formato": "###,##0.00"}]}}
    })";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    const Documento doc = r->Ejecutar();
    ASSERT_EQ(doc.paginas.size(), 1u);
    std::map<double, std::vector<std::pair<std::string, double>>> porColumna;
    for (const auto& t : doc.paginas[0].trazos)
        if (t.tipo == report::Trazo::Tipo::Texto) porColumna[t.x].emplace_back(t.texto, t.puntos);
    const std::map<double, std::pair<std::string, double>> esperado{
        {10, {"Caja chica", 12}}, {80, {"Caja chica", 6}}, {110, {"1,234.50", 12}}, {180, {"1,234.50", 6}}};
    ASSERT_EQ(porColumna.size(), esperado.size());
    for (const auto& [x, texto] : esperado) {
        SCOPED_TRACE(x);
        EXPECT_EQ(porColumna[x], (std::vector<std::pair<std::string, double>>(3, texto)));
    }
}

TEST_F(ReporteDiario, AFooterReadsItsNamedSumsToBalanceAPair) {
    prog.crearDiario({{"101", "01", "0001", "2018-03-01", "Uno", "N", 70, 0},
                      {"421", "01", "0002", "2018-03-02", "Dos", "N", 0, 25},
                      {"601", "01", "0003", "2018-03-03", "Tres", "N", 5, 0}});
    const auto archivo = prog.archivo("Par.rpt");
    std::ofstream(archivo) << R"j({
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "bandas": {"detalle": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{xCtb.Numero}"}]},
                 "pieReporte": {"alto": 8, "elementos": [
                   {"tipo": "suma", "nombre": "Debe", "x": 20, "y": 0, "ancho": 20, "valor": "{xCtb.DebeMN}"},
                   {"tipo": "suma", "nombre": "Haber", "x": 40, "y": 0, "ancho": 20, "valor": "{xCtb.HaberMN}"},
                   {"tipo": "campo", "x": 40, "y": 4, "ancho": 20, "valor": "IIf({#Debe} > {#Haber}, {#Debe} - {#Haber}, 0)"},
                   {"tipo": "campo", "x": 60, "y": 4, "ancho": 20, "valor": "IIf({#Debe} > {#Haber}, {#Debe}, {#Haber})"}]}}
    })j";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    const Documento doc = r->Ejecutar();
    ASSERT_EQ(doc.paginas.size(), 1u);
    EXPECT_TRUE(tieneTexto(doc.paginas[0], "75.00"));
    EXPECT_TRUE(tieneTexto(doc.paginas[0], "25.00"));
    EXPECT_TRUE(tieneTexto(doc.paginas[0], "50.00"));
    // A reference to a sum that no item names, or a name on another kind of item, is refused.
    std::ofstream(archivo) << R"j({"tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "bandas": {"pieReporte": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 20, "valor": "{#Debe}"}]}}})j";
    EXPECT_THROW(Reporte::Abrir(archivo), report::ErrorReporte);
    std::ofstream(archivo) << R"j({"tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "bandas": {"pieReporte": {"alto": 4, "elementos": [{"tipo": "campo", "nombre": "X", "x": 0, "y": 0, "ancho": 20, "valor": "1"}]}}})j";
    EXPECT_THROW(Reporte::Abrir(archivo), report::ErrorReporte);
}

// A line reads the sums of its group's footer as they stand after it: the running balance of a
// ledger, started again at every account.
TEST_F(ReporteDiario, ALineReadsItsGroupsSumsSoFar) {
    prog.crearDiario({{"101", "01", "0001", "2018-03-01", "Uno", "N", 70, 0},
                      {"421", "01", "0002", "2018-03-02", "Dos", "N", 0, 25},
                      {"101", "01", "0003", "2018-03-03", "Tres", "N", 5, 0},
                      {"101", "01", "0004", "2018-03-04", "Cuatro", "N", 0, 30}});
    const auto archivo = prog.archivo("Corrido.rpt");
    std::ofstream(archivo) << R"j({
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "orden": ["xCtb.Numero"],
      "grupos": [{"nombre": "Cuenta", "por": "{xCtb.Cuenta}",
                  "pie": {"alto": 4, "elementos": [
                    {"tipo": "suma", "nombre": "Debe", "ambito": "Cuenta", "x": 40, "y": 0, "ancho": 20, "valor": "{xCtb.DebeMN}"},
                    {"tipo": "suma", "nombre": "Haber", "ambito": "Cuenta", "x": 60, "y": 0, "ancho": 20, "valor": "{xCtb.HaberMN}"}]}}],
      "bandas": {"detalle": {"alto": 4, "elementos": [
                   {"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{xCtb.Numero}"},
                   {"tipo": "campo", "x": 80, "y": 0, "ancho": 20, "valor": "{#Debe} - {#Haber}", "formato": "###,##0.00"}]}}
    })j";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    const Documento doc = r->Ejecutar();
    std::map<std::string, std::string> saldo;
    for (const auto& f : doc.filas)
        if (f.size() >= 2 && f.front().texto.size() == 4) saldo[f.front().texto] = f.back().texto;
    EXPECT_EQ(saldo["0001"], "70.00");
    EXPECT_EQ(saldo["0003"], "75.00");
    EXPECT_EQ(saldo["0004"], "45.00");
    EXPECT_EQ(saldo["0002"], "-25.00");
}

// The same running balance through a formula field that a sum reads before the line's own sums
// change: the line shows its sums with its own amounts.
TEST_F(ReporteDiario, AFormulaFieldThatReadsASumIsWorkedOutAgainWhenTheSumChanges) {
    prog.crearDiario({{"101", "01", "0001", "2018-03-01", "Uno", "N", 70, 0},
                      {"101", "01", "0002", "2018-03-02", "Dos", "N", 0, 25},
                      {"101", "01", "0003", "2018-03-03", "Tres", "N", 5, 0}});
    const auto archivo = prog.archivo("CorridoFormula.rpt");
    std::ofstream(archivo) << R"j({
      "tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "formulas": {"Corrido": "{#Debe} - {#Haber}", "Monto": "{xCtb.DebeMN}"},
      "orden": ["xCtb.Numero"],
      "grupos": [{"nombre": "Cuenta", "por": "{xCtb.Cuenta}",
                  "pie": {"alto": 4, "elementos": [
                    {"tipo": "suma", "nombre": "Debe", "ambito": "Cuenta", "x": 40, "y": 0, "ancho": 20, "valor": "{@Monto}"},
                    {"tipo": "suma", "nombre": "Haber", "ambito": "Cuenta", "x": 60, "y": 0, "ancho": 20, "valor": "{xCtb.HaberMN}"}]}}],
      "bandas": {"detalle": {"alto": 4, "elementos": [
                   {"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{xCtb.Numero}"},
                   {"tipo": "suma", "x": 20, "y": 0, "ancho": 20, "valor": "{@Corrido}"},
                   {"tipo": "campo", "x": 80, "y": 0, "ancho": 20, "valor": "{@Corrido}", "formato": "###,##0.00"}]}}
    })j";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    std::map<std::string, std::string> saldo;
    for (const auto& f : r->Ejecutar().filas)
        if (f.size() >= 2 && f.front().texto.size() == 4) saldo[f.front().texto] = f.back().texto;
    EXPECT_EQ(saldo["0001"], "70.00");
    EXPECT_EQ(saldo["0002"], "45.00");
    EXPECT_EQ(saldo["0003"], "50.00");
}

TEST_F(ReporteDiario, TheSelectionKeepsTheSameRowsWhenItsTextComparisonsAreAskedOfTheDatabase) {
    prog.crearDiario({{"101", "01", "0001", "2018-03-01", "Uno", "N", 10, 0},
                      {"421", "02", "0002", "2018-03-02", "Dos", "N", 0, 20},
                      {"601", "01", "0003", "2018-03-03", "Tres", "E", 30, 0},
                      {"701", "03", "0004", "2018-03-04", "Cuatro", "n", 0, 40}});
    const auto archivo = prog.archivo("Seleccion.rpt");
    std::ofstream(archivo) << R"j({"tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}],
      "orden": ["xCtb.Numero"],
      "bandas": {"detalle": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{xCtb.Numero}"}]}}})j";
    struct Caso {
        const char* seleccion;
        std::vector<std::string> numeros;
    };
    const Caso casos[] = {
        {"{xCtb.Tipo} = '01'", {"0001", "0003"}},
        {"{xCtb.Tipo} = '01' And {xCtb.Moneda} = 'n'", {"0001"}},             // case blind, as the formula
        {"'N' = {xCtb.Moneda} And ({xCtb.DebeMN} > 0 Or {xCtb.Tipo} = '03')", {"0001", "0004"}},
        {"{xCtb.Tipo} = '01' Or {xCtb.Tipo} = '02'", {"0001", "0002", "0003"}},   // an Or is left to the formula
        {"{xCtb.Moneda} = 'N '", {"0001", "0002", "0004"}},                   // trailing blanks do not count
        {"{xCtb.Cuenta} >= '4  ' And {xCtb.Cuenta} <= '69'", {"0002", "0003"}},  // bounds too
        {"{xCtb.Cuenta} IN '1' TO '42'", {"0001"}},
        {"'6' < {xCtb.Cuenta} And {xCtb.Moneda} > 'm'", {"0004"}},           // the field on the right, case blind
        {"{xCtb.Cuenta} < '4' Or {xCtb.Cuenta} > '7'", {"0001", "0004"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.seleccion);
        auto r = Reporte::Abrir(archivo);
        r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
        r->FormulaSeleccion(c.seleccion);
        const Documento doc = r->Ejecutar();
        std::vector<std::string> numeros;
        for (const auto& f : doc.filas)
            for (const auto& celda : f) numeros.push_back(celda.texto);
        EXPECT_EQ(numeros, c.numeros);
    }
}

namespace {
// What a page draws, item by item, to the hundredth of a millimetre.
std::vector<std::string> dibujo(const report::Pagina& p) {
    std::vector<std::string> r;
    for (const auto& t : p.trazos) {
        std::ostringstream o;
        o << static_cast<int>(t.tipo) << ' ' << std::lround(t.x * 100) << ' ' << std::lround(t.y * 100) << ' '
          << std::lround(t.ancho * 100) << ' ' << std::lround(t.alto * 100) << ' ' << t.negrita << t.totalPaginas << ' ' << t.texto;
        r.push_back(o.str());
    }
    return r;
}
} // namespace

TEST_F(ReporteDiario, PagesLaidOutOnDemandAreThoseOfTheWholeLayout) {
    prog.crearDiario(test::ProgramaReportes::lineas(250));
    const Documento entero = abrir("LibroDiario.rpt")->Ejecutar();
    ASSERT_GE(entero.paginas.size(), 4u);

    // The layout outlives the report it was started from.
    auto m = abrir("LibroDiario.rpt")->Iniciar();
    m->Preparar(1);
    ASSERT_FALSE(m->Terminada());
    ASSERT_GE(m->PaginasListas(), 1);
    // Only as far as asked: the first page final, the second under way.
    EXPECT_EQ(m->Parcial().paginas.size(), 2u);
    EXPECT_EQ(dibujo(m->Parcial().paginas[0]), dibujo(entero.paginas[0]));

    m->Preparar(3);
    ASSERT_GE(m->PaginasListas(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dibujo(m->Parcial().paginas[static_cast<std::size_t>(i)]), dibujo(entero.paginas[static_cast<std::size_t>(i)])) << i;

    // The rest: the same pages, sheet rows and text records as the whole layout at once.
    const Documento resto = m->Terminar();
    ASSERT_EQ(resto.paginas.size(), entero.paginas.size());
    for (std::size_t i = 0; i < resto.paginas.size(); ++i) EXPECT_EQ(dibujo(resto.paginas[i]), dibujo(entero.paginas[i])) << i;
    ASSERT_EQ(resto.filas.size(), entero.filas.size());
    for (std::size_t i = 0; i < resto.filas.size(); ++i) {
        ASSERT_EQ(resto.filas[i].size(), entero.filas[i].size());
        for (std::size_t j = 0; j < resto.filas[i].size(); ++j) EXPECT_EQ(resto.filas[i][j].texto, entero.filas[i][j].texto);
    }
    EXPECT_EQ(resto.registros, entero.registros);
}

// A table whose index gives the report's order is read in that order as the pages are laid out;
// the rows must come out as sorting the plain read in memory puts them, equal keys (the same
// number, texts equal but for case and trailing blanks) in the table's row order.
TEST_F(ReporteDiario, ATableReadThroughAnIndexInTheReportsOrderGivesTheRowsOfTheSortInMemory) {
    using namespace vorlan::db;
    struct Fila {
        long long grupo;
        const char* clave;
    };
    // Inserted out of order; the row number N is the place in the table.
    const Fila filas[] = {{2, "b"}, {1, "C"}, {1, "a"}, {2, "B "}, {1, "c"}, {1, "A"}, {2, "a"}, {1, "b"}, {2, "B"}, {1, "a "}};
    {
        Database d = Database::create(prog.trabajo());
        auto tx = d.transaction();
        for (const char* nombre : {"Plana", "Indexada", "IndexadaDesc"}) {
            TableDef t;
            t.name = nombre;
            const bool indexada = std::string(nombre) != "Plana";
            t.fields = {{"Grupo", FieldType::Long, 0, false, indexada}, {"Clave", FieldType::Text, 10, false, indexada},
                        {"N", FieldType::Long}};
            if (indexada) t.indexes.push_back({"Orden", {{"Grupo"}, {"Clave", std::string(nombre) == "IndexadaDesc"}}});
            d.createTable(t);
            long long n = 0;
            for (const auto& f : filas)
                d.execute("INSERT INTO " + quoteName(nombre) + " (Grupo, Clave, N) VALUES (?, ?, ?)", {f.grupo, f.clave, ++n});
        }
        tx.commit();
    }
    const auto archivo = prog.archivo("Orden.rpt");
    auto escribe = [&](const char* sentido) {
        std::ofstream(archivo) << R"j({"tablas": [{"alias": "xCtb", "tabla": "Plana"}],
          "orden": [{"campo": "xCtb.Clave", "sentido": ")j" << sentido << R"j("}],
          "grupos": [{"nombre": "G", "por": "{xCtb.Grupo}", "pie": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "'fin ' & {xCtb.Grupo}"}]}}],
          "bandas": {"detalle": {"alto": 60, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{xCtb.N}"}]}}})j";
    };
    auto numeros = [&](const char* tabla, const std::string& seleccion) {
        auto r = Reporte::Abrir(archivo);
        r->FijarUbicacion(0, prog.trabajo(), tabla);
        r->FormulaSeleccion(seleccion);
        auto m = r->Iniciar();
        m->Preparar(1);
        const Documento doc = m->Terminar();
        std::vector<std::string> n;
        for (const auto& f : doc.filas)
            for (const auto& celda : f) n.push_back(celda.texto);
        n.push_back("páginas: " + std::to_string(doc.paginas.size()));
        return n;
    };
    struct Caso {
        const char* sentido;
        const char* seleccion;
        std::vector<std::string> esperados;
    };
    const Caso casos[] = {
        {"ascendente", "", {"3", "6", "10", "8", "2", "5", "fin 1", "7", "1", "4", "9", "fin 2", "páginas: 3"}},
        {"descendente", "", {"2", "5", "8", "3", "6", "10", "fin 1", "1", "4", "9", "7", "fin 2", "páginas: 3"}},
        {"ascendente", "{xCtb.N} > 3 And {xCtb.Clave} <> 'b'", {"6", "10", "5", "fin 1", "7", "fin 2", "páginas: 1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sentido) + " " + c.seleccion);
        escribe(c.sentido);
        EXPECT_EQ(numeros("Plana", c.seleccion), c.esperados);
        EXPECT_EQ(numeros("Indexada", c.seleccion), c.esperados);
        EXPECT_EQ(numeros("IndexadaDesc", c.seleccion), c.esperados);
    }
}

// A text key of few distinct values sorts as comparing its values one by one: equal but for
// case and trailing blanks, NULL as the empty text, equal keys in the order they were read.
TEST_F(ReporteDiario, ASortKeyOfFewTextsSortsAsComparingItsValues) {
    using namespace vorlan::db;
    const std::optional<std::string> claves[] = {"b", "A ", "a", std::nullopt, ""};
    {
        Database d = Database::create(prog.trabajo());
        TableDef t;
        t.name = "Textos";
        t.fields = {{"Clave", FieldType::Text, 10}, {"N", FieldType::Long}};
        d.createTable(t);
        auto tx = d.transaction();
        for (long long i = 0; i < 40; ++i)
            d.execute("INSERT INTO Textos (Clave, N) VALUES (?, ?)",
                      {claves[i % 5] ? Value(*claves[i % 5]) : Value::null(), Value(i + 1)});
        tx.commit();
    }
    const auto archivo = prog.archivo("Textos.rpt");
    std::ofstream(archivo) << R"j({"tablas": [{"alias": "xCtb", "tabla": "Textos"}],
      "orden": ["xCtb.Clave"],
      "bandas": {"detalle": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{xCtb.N}"}]}}})j";
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "Textos");
    std::vector<std::string> numeros;
    for (const auto& f : r->Ejecutar().filas)
        for (const auto& celda : f) numeros.push_back(celda.texto);
    std::vector<std::string> esperados;
    for (const auto& clase : {std::vector<int>{3, 4}, {1, 2}, {0}})
        for (int i = 0; i < 40; ++i)
            if (std::find(clase.begin(), clase.end(), i % 5) != clase.end()) esperados.push_back(std::to_string(i + 1));
    EXPECT_EQ(numeros, esperados);
}

// A report over joined tables ordered first by fields of its first table is read by the rows of
// that table as the pages are laid out: its rows must come out as sorting the plain read in
// memory puts them (the reference: the same report with a selection that names a formula, which
// is always read whole and sorted). Balance rows of auxiliaries with their documents: NULL and
// empty auxiliaries, keys equal but for case and trailing blanks (one run of two rows), cost-centre
// rows, a row without documents, documents of equal date and number, documents without a date,
// documents posted late (after rows of later keys).
TEST_F(ReporteDiario, AJoinReadByTheRowsOfItsFirstTableGivesTheRowsOfTheSortInMemory) {
    using namespace vorlan::db;
    struct Saldo {
        const char* cuenta;
        const char* tipo;
        std::optional<std::string> auxiliar;
    };
    const Saldo saldos[] = {{"121", "02", "A"},    {"121", "01", ""},         {"421", "02", "B"}, {"121", "02", "a "},
                            {"121", "02", std::nullopt}, {"421", "01", ""},   {"121", "03", "C"}, {"421", "02", "c"},
                            {"121", "02", "b"},    {"421", "02", std::nullopt}, {"121", "02", ""}, {"421", "02", "b "}};
    struct Doc {
        const char* cuenta;
        std::optional<std::string> auxiliar;
        std::optional<std::string> fecha;
        const char* numero;
    };
    const Doc docs[] = {{"121", "A", "2024-03-01", "7"}, {"121", "a", "2024-02-01", "7"}, {"121", "A", "2024-02-01", "7"},
                        {"421", "B", std::nullopt, "1"}, {"421", "B", "2024-01-05", "2"}, {"121", "b", "2024-01-09", "3"},
                        {"121", "A", std::nullopt, "9"}, {"121", "", "2024-01-01", "1"},  {"421", "c", "2024-05-01", "4"},
                        {"421", "B", "2024-01-05", "2 "}, {"121", "a ", "2024-02-01", "7"}, {"121", "C", "2024-04-01", "5"},
                        {"421", "b ", "2024-01-05", "2"}, {"121", "A", "2024-01-20", "8"}, {"421", "B", "2024-01-05", "1"}};
    {
        Database d = Database::create(prog.trabajo());
        auto tx = d.transaction();
        TableDef s;
        s.name = "Saldos";
        s.fields = {{"Cuenta", FieldType::Text, 20}, {"Tipo", FieldType::Text, 2}, {"Auxiliar", FieldType::Text, 11}, {"N", FieldType::Long}};
        d.createTable(s);
        TableDef n;
        n.name = "Docs";
        n.fields = {{"Cuenta", FieldType::Text, 20}, {"Auxiliar", FieldType::Text, 11}, {"Fecha", FieldType::Date},
                    {"Numero", FieldType::Text, 20}, {"M", FieldType::Long}};
        n.indexes.push_back({"AuxiliarCuenta", {{"Auxiliar"}, {"Cuenta"}}});
        d.createTable(n);
        TableDef a;
        a.name = "Nombres";
        a.fields = {{"Auxiliar", FieldType::Text, 11, false, true}, {"Nombre", FieldType::Text, 40}};
        a.indexes.push_back({"Auxiliar", {{"Auxiliar"}}});
        d.createTable(a);
        long long i = 0;
        for (const auto& x : saldos)
            d.execute("INSERT INTO Saldos (Cuenta, Tipo, Auxiliar, N) VALUES (?, ?, ?, ?)",
                      {x.cuenta, x.tipo, x.auxiliar ? Value(*x.auxiliar) : Value::null(), ++i});
        i = 100;
        for (const auto& x : docs)
            d.execute("INSERT INTO Docs (Cuenta, Auxiliar, Fecha, Numero, M) VALUES (?, ?, ?, ?, ?)",
                      {x.cuenta, x.auxiliar ? Value(*x.auxiliar) : Value::null(), x.fecha ? Value(*Date::parse(*x.fecha)) : Value::null(),
                       x.numero, ++i});
        for (const char* x : {"A", "b", "B", "C"}) d.execute("INSERT INTO Nombres (Auxiliar, Nombre) VALUES (?, ?)", {x, std::string("Nombre ") + x});
        tx.commit();
    }
    const auto archivo = prog.archivo("SaldosDocs.rpt");
    auto escribe = [&](const char* sentido) {
        std::ofstream(archivo) << R"j({"tablas": [{"alias": "Sa", "tabla": "Saldos"},
            {"alias": "Au", "tabla": "Nombres", "enlace": {"con": "Sa", "tipo": "izquierdo", "campos": [["Auxiliar", "Auxiliar"]]}},
            {"alias": "SN", "tabla": "Docs", "enlace": {"con": "Sa", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"], ["Auxiliar", "Auxiliar"]]}}],
          "formulas": {"Siempre": "1 = 1"},
          "orden": [{"campo": "Sa.Tipo", "sentido": ")j" << sentido << R"j("}, "Sa.Auxiliar", "SN.Fecha", "SN.Numero"],
          "grupos": [{"nombre": "G", "por": "{Sa.Cuenta}", "pie": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "'fin ' & {Sa.Cuenta}"}]}}],
          "bandas": {"detalle": {"alto": 60, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 30, "valor": "{Sa.N} & '/' & {SN.M} & '/' & {Au.Nombre}"}]}}})j";
    };
    auto abre = [&](const std::string& seleccion) {
        auto r = Reporte::Abrir(archivo);
        for (int t = 0; t < r->CantidadTablas(); ++t) r->FijarUbicacion(t, prog.trabajo(), r->UbicacionTabla(t));
        r->FormulaSeleccion(seleccion);
        return r;
    };
    auto lineas = [](const Documento& doc) {
        std::vector<std::string> n;
        for (const auto& f : doc.filas)
            for (const auto& celda : f) n.push_back(celda.texto);
        n.push_back("páginas: " + std::to_string(doc.paginas.size()));
        return n;
    };
    const char* selecciones[] = {"", "{Sa.Tipo} = '02'", "{SN.M} <> 105 And {SN.M} <> 112", "{Sa.Cuenta} >= '2' And {Sa.Tipo} <> '01'"};
    for (const char* sentido : {"descendente", "ascendente"})
        for (const std::string seleccion : selecciones) {
            SCOPED_TRACE(std::string(sentido) + " " + seleccion);
            escribe(sentido);
            const Documento referencia = abre(seleccion.empty() ? "{@Siempre}" : seleccion + " And {@Siempre}")->Ejecutar();
            ASSERT_GE(referencia.paginas.size(), 3u);
            auto m = abre(seleccion)->Iniciar();
            m->Preparar(1);
            ASSERT_FALSE(m->Terminada());
            // The rows are read as the pages are laid out: the file is held for reading meanwhile,
            // so that every row comes from the same state of it.
            {
                Database::Options o;
                o.busyTimeoutMs = 0;
                Database otra = Database::open(prog.trabajo(), o);
                EXPECT_THROW(otra.execute("UPDATE Saldos SET N = N WHERE N = 1"), DbError);
            }
            EXPECT_EQ(lineas(m->Terminar()), lineas(referencia));
        }
    // Once laid out, the file is let go.
    auto m = abre("")->Iniciar();
    m->Preparar(1);
    (void)m->Terminar();
    Database otra = Database::open(prog.trabajo());
    EXPECT_NO_THROW(otra.execute("UPDATE Saldos SET N = N WHERE N = 1"));
}

namespace {
// Every sheet row of a document, cell by cell: position, text, value and format.
std::vector<std::string> hoja(const Documento& d) {
    std::vector<std::string> r;
    for (const auto& f : d.filas) {
        std::ostringstream o;
        for (const auto& c : f)
            o << std::lround(c.x * 100) << ' ' << std::lround(c.y * 100) << ' ' << c.texto << '|' << c.valor.toText() << '|'
              << c.formato << ';';
        r.push_back(o.str());
    }
    return r;
}
} // namespace

// The text records of rows whose formulas read no sum are written as the rows are laid out; they
// must be those written after the last page, as a report whose formulas may read a sum writes
// them (here a formula field that no item prints, with a "#" in its text). Rows with empty and
// missing fields, accounts without a name, an empty account, long wrapped details and group sums
// across page breaks: pages, sheet rows and records alike, laid out whole and page by page.
TEST_F(ReporteDiario, TextRecordsWrittenAsTheRowsAreLaidOutAreThoseWrittenAfterTheLastPage) {
    auto lineas = test::ProgramaReportes::lineas(180);
    for (std::size_t i = 0; i < lineas.size(); i += 7) lineas[i].detalle = std::string(3 + i % 40, 'x') + " palabra larga " + lineas[i].detalle;
    lineas[5].cuenta = "999";   // no name in the chart
    lineas[9].cuenta = "";
    lineas[11].detalle = "";
    prog.crearDiario(lineas);
    {
        auto d = db::Database::open(prog.trabajo());
        d.execute("UPDATE xCtbDiario SET Detalle = NULL, DebeMN = NULL WHERE Numero IN ('0013', '0020')");
    }
    const std::string definicion = R"j({
      "tablas": [{"alias": "D", "tabla": "xCtbDiario"},
                 {"alias": "Pl", "tabla": "Pl2018", "enlace": {"con": "D", "tipo": "izquierdo", "campos": [["Cuenta", "Cuenta"]]}}],
      "formulas": {"Neto": "{D.DebeMN} - {D.HaberMN} + 0", "Doble": "{@Neto} + {@Neto} - {D.HaberMN}" EXTRA},
      "orden": ["D.Numero"],
      "grupos": [{"nombre": "Cuenta", "por": "{D.Cuenta}",
                  "encabezado": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 60, "valor": "{D.Cuenta} & ' ' & {Pl.Nombre}"}]},
                  "pie": {"alto": 4, "elementos": [
                    {"tipo": "suma", "ambito": "Cuenta", "x": 100, "y": 0, "ancho": 25, "valor": "{@Neto}", "formato": "###,##0.00"},
                    {"tipo": "suma", "ambito": "Cuenta", "x": 130, "y": 0.2, "ancho": 25, "valor": "{@Doble}", "formato": "###,##0.00"}]}}],
      "bandas": {
        "encabezadoPagina": {"alto": 8, "elementos": [{"tipo": "pagina", "x": 0, "y": 0, "ancho": 60}]},
        "detalle": {"alto": 4, "elementos": [
          {"tipo": "campo", "x": 60, "y": 0.2, "ancho": 30, "valor": "{D.Detalle}", "ajustar": true},
          {"tipo": "campo", "x": 0, "y": 0, "ancho": 12, "valor": "{D.Numero}"},
          {"tipo": "campo", "x": 130, "y": 0.1, "ancho": 25, "valor": "{@Doble}", "formato": "###,##0.00"},
          {"tipo": "campo", "x": 100, "y": 0, "ancho": 25, "valor": "{@Neto}", "formato": "###,##0.00"},
          {"tipo": "campo", "x": 20, "y": 4, "ancho": 30, "valor": "{Pl.Nombre}"}]},
        "pieReporte": {"alto": 4, "elementos": [{"tipo": "suma", "x": 100, "y": 0, "ancho": 25, "valor": "{@Neto}"}]}},
      "texto": {"campos": ["{D.Numero}", "{Pl.Nombre}", "{D.Detalle}", {"valor": "{@Neto}", "formato": "0.00"}, "{@Doble}"]}
    })j";
    const auto abrirCon = [&](const std::string& extra, const std::string& nombre) {
        std::string texto = definicion;
        texto.replace(texto.find("EXTRA"), 5, extra);
        const auto archivo = prog.archivo(nombre);
        std::ofstream(archivo) << texto;
        auto r = Reporte::Abrir(archivo);
        r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
        r->FijarUbicacion(1, prog.trabajo(), "Pl2018");
        return r;
    };
    const Documento alFinal = abrirCon(R"(, "SinUso": "'#'")", "AlFinal.rpt")->Ejecutar();
    ASSERT_GE(alFinal.paginas.size(), 3u);
    ASSERT_EQ(alFinal.registros.size(), 180u);
    auto m = abrirCon("", "AlDisponer.rpt")->Iniciar();
    m->Preparar(1);
    const Documento aPedido = m->Terminar();
    const Documento entero = abrirCon("", "AlDisponer.rpt")->Ejecutar();
    for (const Documento* d : {&aPedido, &entero}) {
        ASSERT_EQ(d->paginas.size(), alFinal.paginas.size());
        for (std::size_t i = 0; i < d->paginas.size(); ++i) EXPECT_EQ(dibujo(d->paginas[i]), dibujo(alFinal.paginas[i])) << i;
        EXPECT_EQ(hoja(*d), hoja(alFinal));
        EXPECT_EQ(d->registros, alFinal.registros);
    }
}

// A band's items make one sheet row when none lies half a millimetre or more below the first
// item's line, else one row per line; each row left to right.
TEST_F(ReporteDiario, TheItemsOfABandMakeOneSheetRowPerLineLeftToRight) {
    prog.crearDiario(test::ProgramaReportes::lineas(1));
    struct Caso {
        std::vector<std::pair<double, double>> elementos;   // y, x, in the definition's order
        std::vector<std::string> filas;                     // the texts of each row, by the item's x
    };
    const Caso casos[] = {
        {{{0.3, 50}, {0, 10}, {0.45, 30}}, {"10 30 50"}},
        {{{0, 60}, {4, 5}, {0.2, 20}, {4.1, 40}}, {"20 60", "5 40"}},
        {{{0.5, 10}, {0, 20}}, {"10 20"}},
        {{{0, 20}, {0.5, 10}}, {"20", "10"}},
        {{{0, 10}}, {"10"}},
    };
    int n = 0;
    for (const auto& c : casos) {
        std::string elementos;
        for (const auto& [y, x] : c.elementos)
            elementos += std::string(elementos.empty() ? "" : ", ") + R"({"tipo": "texto", "ancho": 5, "x": )" + std::to_string(x) +
                         ", \"y\": " + std::to_string(y) + ", \"texto\": \"" + std::to_string(static_cast<int>(x)) + "\"}";
        const auto archivo = prog.archivo("Renglones" + std::to_string(++n) + ".rpt");
        std::ofstream(archivo) << R"({"tablas": [{"alias": "D", "tabla": "xCtbDiario"}], "bandas": {"detalle": {"alto": 8, "elementos": [)"
                               << elementos << "]}}}";
        auto r = Reporte::Abrir(archivo);
        r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
        std::vector<std::string> filas;
        for (const auto& f : r->Ejecutar().filas) {
            std::string t;
            for (const auto& celda : f) t += (t.empty() ? "" : " ") + celda.texto;
            filas.push_back(t);
        }
        EXPECT_EQ(filas, c.filas) << n;
    }
}

// The rows a selection leaves out are let go as they are read and the next row takes their
// place: a selection that reads a formula field must still decide each row by its own values.
TEST_F(ReporteDiario, ASelectionThatReadsAFormulaFieldDecidesEachRowByItsOwnValues) {
    const auto lineas = test::ProgramaReportes::lineas(40);
    prog.crearDiario(lineas);
    const auto archivo = prog.archivo("SeleccionFormula.rpt");
    std::ofstream(archivo) << R"j({
      "tablas": [{"alias": "D", "tabla": "xCtbDiario"}],
      "formulas": {"Monto": "{D.DebeMN} - {D.HaberMN}"},
      "seleccion": "{@Monto} > 0",
      "orden": ["D.Numero"],
      "bandas": {"detalle": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 20, "valor": "{D.Numero}"}]}},
      "texto": {"campos": ["{D.Numero}", {"valor": "{@Monto}", "formato": "0.00"}]}
    })j";
    std::vector<std::string> esperados;
    for (const auto& l : lineas)
        if (l.debe > l.haber) esperados.push_back(l.numero + "|" + db::Currency::fromDouble(l.debe).format("0.00") + "|");
    std::sort(esperados.begin(), esperados.end());
    auto r = Reporte::Abrir(archivo);
    r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
    EXPECT_EQ(r->Ejecutar().registros, esperados);
}

// A field that only a part the parameter values leave out reads is not read, and the report
// gives what the formula gives; a field that does not exist is a fault wherever it stands.
TEST_F(ReporteDiario, AFieldOnlyAPartLeftOutByTheParametersReadsIsNotNeeded) {
    prog.crearDiario({{"101", "01", "0001", "2018-03-01", "Uno", "N", 70, 0}, {"421", "01", "0002", "2018-03-02", "Dos", "E", 0, 25}});
    const auto abrirCon = [&](const std::string& formula, int mes) {
        const auto archivo = prog.archivo("Parte.rpt");
        std::ofstream(archivo) << R"j({
          "tablas": [{"alias": "D", "tabla": "xCtbDiario"}],
          "parametros": [{"nombre": "MES", "tipo": "numero"}],
          "formulas": {"Monto": ")j" << formula << R"j("},
          "orden": ["D.Numero"],
          "bandas": {"detalle": {"alto": 4, "elementos": [{"tipo": "campo", "x": 0, "y": 0, "ancho": 20, "valor": "{@Monto}"}]}},
          "texto": {"campos": ["{D.Numero}", "{@Monto}"]}
        })j";
        auto r = Reporte::Abrir(archivo);
        r->FijarUbicacion(0, prog.trabajo(), "xCtbDiario");
        r->AgregarValorParametro(1, db::Value(mes));
        return r;
    };
    struct Caso {
        const char* formula;
        int mes;
        std::vector<std::string> registros;
    };
    const Caso casos[] = {
        {"IIf({?MES} >= 2, {D.DebeMN}, {D.HaberMN}) & {D.Moneda}", 3, {"0001|70N|", "0002|0E|"}},
        {"IIf({?MES} >= 2, {D.DebeMN}, {D.HaberMN}) & {D.Moneda}", 1, {"0001|0N|", "0002|25E|"}},
        {"IIf(2 <= {?MES}, {D.DebeMN}, 0) + IIf(4 <= {?MES}, {D.HaberMN}, 0) + IIf(5 <= {?MES}, {D.Detalle}, 0)", 4,
         {"0001|70.00|", "0002|25.00|"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.formula) + " " + std::to_string(c.mes));
        EXPECT_EQ(abrirCon(c.formula, c.mes)->Ejecutar().registros, c.registros);
    }
    for (int mes : {1, 3}) EXPECT_THROW(abrirCon("IIf({?MES} >= 2, {D.DebeMN}, {D.NoHay})", mes)->Ejecutar(), report::ErrorReporte);
}


namespace {

// The width of a printed line in its own font, laid out as the painter lays it out, in mm.
double AnchoImpreso(const std::string& linea, const std::string& familia, double puntos, bool negrita) {
    QTextLayout l(QString::fromStdString(linea), report::FuenteMedida(familia, puntos, negrita));
    l.beginLayout();
    QTextLine renglon = l.createLine();
    renglon.setLineWidth(1e9);
    l.endLayout();
    return renglon.naturalTextWidth() / 10.0 * 25.4 / 72.0;
}

} // namespace

// A word without blanks is laid out in time linear in its length: ten times the word takes about
// ten times the widths asked of the layout (a search over every prefix asks a hundred times), no
// more than the same length with blanks, with the report's font and without one.
TEST(AjusteDeTexto, UnaPalabraLargaSeAjustaEnTiempoLineal) {
    qapp();
    const QFont fuente = report::FuenteMedida("DejaVu Sans", 8, false);
    auto palabra = [](std::size_t n, bool blancos) {
        std::string t;
        for (std::size_t i = 0; i < n; ++i) t += blancos && i % 10 == 9 ? ' ' : static_cast<char>('a' + i % 26);
        return t;
    };
    for (const QFont* f : {&fuente, static_cast<const QFont*>(nullptr)}) {
        SCOPED_TRACE(f ? "con la fuente" : "sin fuente");
        std::size_t medidas[2][2] = {};
        for (int blancos = 0; blancos < 2; ++blancos)
            for (int k = 0; k < 2; ++k) {
                const std::string t = palabra(k == 0 ? 100 : 1000, blancos == 1);
                const auto lineas = report::LineasAjustadas(t, 30, 8, f, &medidas[blancos][k]);
                EXPECT_GT(lineas.size(), 1u);
                EXPECT_TRUE(test::LineasEnteras(QString::fromStdString(t), lineas));
                if (f) {
                    for (const auto& l : lineas) EXPECT_LE(AnchoImpreso(l, "DejaVu Sans", 8, false), 30) << l;
                }
            }
        // Laid out line by line, a text holding a long word has the lines of its layout as a whole.
        if (f) {
            const std::string mezcla = "Importado " + palabra(1000, false) + " y su detalle " + palabra(700, true) + " fin";
            QTextLayout todo(QString::fromStdString(mezcla), *f);
            QTextOption o;
            o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            todo.setTextOption(o);
            todo.beginLayout();
            std::vector<std::string> esperadas;
            for (QTextLine l = todo.createLine(); l.isValid(); l = todo.createLine()) {
                l.setLineWidth(30 * 0.95 / (25.4 / 72.0) * 10.0);
                esperadas.push_back(QString::fromStdString(mezcla).mid(l.textStart(), l.textLength()).trimmed().toStdString());
            }
            todo.endLayout();
            EXPECT_EQ(report::LineasAjustadas(mezcla, 30, 8, f), esperadas);
        }
        EXPECT_LE(medidas[0][1], 12 * medidas[0][0]);
        EXPECT_LE(medidas[1][1], 12 * medidas[1][0]);
        EXPECT_LE(medidas[0][1], 2 * medidas[1][1]);
    }
}

// A long word without blanks costs the wrap about what its length says, never the square of it,
// and never more than Qt laying the whole text out at once (the yardstick, measured in the same
// run beside it): timed at 2,000 and 20,000 characters, the fastest of several runs each.
TEST(AjusteDeTexto, UnaPalabraLargaNoCuestaMasQueUnaDisposicion) {
    qapp();
    const QFont fuente = report::FuenteMedida("DejaVu Sans", 8, false);
    const auto palabra = [](std::size_t n) {
        std::string t;
        for (std::size_t i = 0; i < n; ++i) t += static_cast<char>('a' + i % 26);
        return t;
    };
    const auto menor = [](const std::function<void()>& paso) {
        double mejor = 1e18;
        for (int vez = 0; vez < 5; ++vez) {
            const auto t0 = std::chrono::steady_clock::now();
            paso();
            mejor = std::min(mejor, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        return mejor;
    };
    std::map<std::size_t, double> ajuste, una;
    for (const std::size_t n : {2000u, 20000u}) {
        const std::string t = palabra(n);
        const QString q = QString::fromStdString(t);
        ajuste[n] = menor([&] { EXPECT_GT(report::LineasAjustadas(t, 30, 8, &fuente).size(), 1u); });
        una[n] = menor([&] {
            QTextLayout l(q, fuente);
            QTextOption o;
            o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            l.setTextOption(o);
            l.beginLayout();
            for (QTextLine r = l.createLine(); r.isValid(); r = l.createLine()) r.setLineWidth(30 * 0.95 / (25.4 / 72.0) * 10.0);
            l.endLayout();
        });
        std::cout << "[ ajuste ] " << n << " characters: the wrap " << ajuste[n] << " ms, one layout " << una[n] << " ms\n";
    }
    EXPECT_LE(ajuste[20000], 20 * ajuste[2000]) << "the wrap grows faster than the word";
    for (const std::size_t n : {2000u, 20000u}) {
        EXPECT_LE(ajuste[n], 1.5 * una[n] + 0.5) << n << " characters: the wrap costs more than one layout";
    }
}

// Texts the table of the font's Latin-1 widths does not measure, each printed in a growing band in
// its own font: wide letters, a bold "W", per mille signs, tabs, emoji (in a box narrower than one
// of them too), combining marks, right-to-left scripts. Each line fits its box (a line of one
// character wider than the box aside), no text is cut inside a character, nothing is lost, no
// control character reaches the page.
TEST_F(ReporteDiario, HostileTextsFitTheirBoxOrWrapBetweenWholeCharacters) {
    struct Caso {
        std::string texto;
        bool negrita;
        double ancho;
    };
    const Caso casos[] = {
        {std::string(10, 'W'), true, 30},
        {"‰‰‰‰‰‰‰‰‰‰", false, 30},
        {"a" + std::string(12, '\t') + "b", false, 30},
        {"ＷＷＷＷＷＷＷＷＷＷ", false, 30},
        {"😀😀😀😀😀😀😀😀😀😀😀😀", false, 30},
        {"😀👍🏽🇵🇪😀", false, 1},
        {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", false, 8},
        {"مرحبا بالعالم مرحبا بالعالم مرحبا بالعالم", false, 20},
        {"שלום עולם שלום עולם שלום עולם", true, 20},
        {"Factura‰ Ñandú W\tW 😀 e\u0301", true, 12},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto base = prog.archivo("hostil" + std::to_string(++n) + ".db");
        prog.crearDiario({{"101", "01", "0001", "2018-03-01", c.texto, "N", 10, 0}}, base);
        const auto archivo = prog.archivo("Hostil.rpt");
        std::ofstream(archivo) << R"({"tablas": [{"alias": "xCtb", "tabla": "xCtbDiario"}], "orden": ["xCtb.Numero"],
          "bandas": {"detalle": {"alto": 4, "elementos": [
            {"tipo": "campo", "x": 0, "y": 0, "ancho": )" << c.ancho << R"(, "negrita": )" << (c.negrita ? "true" : "false")
                                << R"(, "valor": "{xCtb.Detalle}"},
            {"tipo": "campo", "x": 150, "y": 0, "ancho": 12, "valor": "{xCtb.Numero}"}]}}})";
        auto r = Reporte::Abrir(archivo);
        r->FijarUbicacion(0, base, "xCtbDiario");
        const Documento doc = r->Ejecutar();
        std::vector<std::string> lineas;
        for (const auto& p : doc.paginas)
            for (const auto& t : p.trazos)
                if (t.tipo == report::Trazo::Tipo::Texto && t.x < 150) {
                    lineas.push_back(t.texto);
                    EXPECT_EQ(t.negrita, c.negrita);
                    EXPECT_FALSE(QString::fromStdString(t.texto).contains(QLatin1Char('\t'))) << t.texto;
                    QTextBoundaryFinder g(QTextBoundaryFinder::Grapheme, QString::fromStdString(t.texto));
                    int caracteres = 0;
                    while (g.toNextBoundary() > 0) ++caracteres;
                    if (caracteres > 1) {
                        EXPECT_LE(AnchoImpreso(t.texto, doc.fuente, t.puntos, t.negrita), c.ancho) << t.texto;
                    }
                }
        ASSERT_FALSE(lineas.empty());
        std::string conBlancos = c.texto;
        std::replace(conBlancos.begin(), conBlancos.end(), '\t', ' ');
        EXPECT_TRUE(test::LineasEnteras(QString::fromStdString(conBlancos), lineas) || (lineas.size() == 1 && lineas[0] == c.texto))
            << ::testing::PrintToString(lineas);
    }
}

// A wrapped text keeps its blanks: the leading ones indent its first line (a caption indented
// by ten blanks), those inside it stay (a double blank around a slash); a line ends at its last
// character.
TEST(AjusteDeTexto, UnTextoAjustadoConservaSusBlancos) {
    qapp();
    const QFont fuente = report::FuenteMedida("DejaVu Sans", 8, true);
    struct Caso {
        std::string texto;
        double ancho;
        std::vector<std::string> lineas;
    };
    const Caso casos[] = {
        {"          RESULTADO DE EXPLOTACIÓN", 40, {"          RESULTADO DE", "EXPLOTACIÓN"}},
        {"          RESULTADO ANTES DE IMPUESTOS", 50, {"          RESULTADO ANTES DE", "IMPUESTOS"}},
        {"Emitidas  /  Recibidas  /  Anuladas", 40, {"Emitidas  /  Recibidas  /", "Anuladas"}},
        {"  ", 40, {""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(report::LineasAjustadas(c.texto, c.ancho, 8, &fuente), c.lineas);
        // Without a font the blanks stay too.
        const auto sinFuente = report::LineasAjustadas(c.texto, c.ancho, 8, nullptr);
        EXPECT_TRUE(sinFuente.front().starts_with(c.lineas.front().substr(0, c.lineas.front().find_first_not_of(' '))));
        EXPECT_TRUE(test::LineasEnteras(QString::fromStdString(c.texto), sinFuente));
    }
}

// In a box narrower than any character every line holds whole characters, with the report's font
// and without one: a mark prepended to what follows it, an emoji with its skin tone after a
// broken byte, a flag, a letter with its accent.
TEST(AjusteDeTexto, UnaCajaMasAngostaQueUnCaracterNoLoCorta) {
    qapp();
    const QFont fuente = report::FuenteMedida("DejaVu Sans", 8, false);
    const std::string casos[] = {
        "&\u0600\xEF\xBF\xBD&\u0600 x",
        "\xF0\xF0\x30\x98\x80\x9F\xE1\x9F\x91\xEE\x8D\xF0\x9F\x8F\xBD\x65\xCC\x81",
        "🇵🇪🇵🇪 👍🏽👍🏽 e\u0301e\u0301",
    };
    for (const std::string& t : casos)
        for (const QFont* f : {&fuente, static_cast<const QFont*>(nullptr)}) {
            SCOPED_TRACE(t + (f ? " con la fuente" : " sin fuente"));
            const auto lineas = report::LineasAjustadas(t, 0.5, 8, f);
            EXPECT_GT(lineas.size(), 1u);
            EXPECT_TRUE(test::LineasEnteras(QString::fromStdString(t), lineas)) << ::testing::PrintToString(lineas);
        }
}
