// The window viewer driven by name, as the query windows, the voucher print and the
// electronic books drive it: one instance per output, on a prepared work table.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QSettings>
#include <fstream>
#include <sstream>

#include "app/mainwindow/qapp.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "platform/report/fixture_reporte.h"
#include "report/formula.h"
#include "report/salida.h"
#include "sheet/sheet.h"
#include "report/visor.h"
#include "ui/messages.h"

using namespace vorlan;
using plugins::clsViewWin;

namespace {

using test::LeerArchivo;

// Each test gets its own fixture object, so the work table, registry and recorded calls start
// fresh. The printer source and the file opener are set outside the object, through functions that
// capture `this`: SetUp installs them and TearDown must take them out again.
class VisorVentana : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        // Redirects user-scope INI settings into the test's own folder. It has to run before the
        // viewer setting below is written, because QSettings applies a path only to objects
        // created afterwards.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString((prog.raiz() / "ajustes").string()));
        // Puts "Text0" back to its off value, since the printer test switches it to "1".
        report::GrabarConfiguracionVisor("Text0", "0");
        plugins::registrarZQ0VWWIN(registro);
        prog.crearDiario(test::ProgramaReportes::lineas(40));
        report::FijarFuenteImpresoras({[] { return std::vector<report::Impresora>{{"drv", "Oficina", "lpt"}}; },
                                       [] { return report::Impresora{"drv", "Oficina", "lpt"}; },
                                       [this](const report::Impresora& i) {
                                           // Records which device the viewer asked for, so a test
                                           // can check the printer that was chosen.
                                           usada = i.dispositivo;
                                           auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
                                           p->setOutputFormat(QPrinter::PdfFormat);
                                           p->setOutputFileName(QString::fromStdString(prog.archivo("impreso.pdf").string()));
                                           return p;
                                       }});
        // Keeps the path instead of launching a desktop application.
        report::FijarAbridor([this](const std::filesystem::path& p) { abiertos.push_back(p); });
    }
    void TearDown() override {
        // Both hooks hold `this`, which is gone once the test ends. Left installed, a later call
        // would use a destroyed fixture.
        report::FijarFuenteImpresoras({});
        report::FijarAbridor({});
    }

    // A new instance by name with the values of the open company and period.
    std::unique_ptr<clsViewWin> nueva(const std::string& archivo) {
        auto v = registro.Crear<clsViewWin>("ZQ0VWWIN.clsViewWin");
        EXPECT_TRUE(v);
        v->LocalizacionExe(prog.exe());
        v->LocalizacionData(prog.datos());
        v->tcEmpPro("C01");
        v->tcMesPro("03");
        v->tcAnoPro("2018");
        v->sFilePrefix("Dmm");
        v->crArchivo(archivo);
        return v;
    }

    // Steps 1 to 4 of every caller: the instance, the session values, the run.
    std::unique_ptr<clsViewWin> preparar(const std::string& archivo, const std::string& cuenta = "") {
        auto v = nueva(archivo);
        v->tpsUserName("ADMIN");
        // A selection no test expects: if it survived the open call, a run without `cuenta` would
        // keep this filter instead of taking the whole table.
        v->sWhere("{xCtb.Cuenta} = '999'");   // cleared by OpencmdImprimir
        EXPECT_TRUE(v->OpencmdImprimir());
        // Table, parameters and selection are given after OpencmdImprimir, because opening starts
        // a run with its selection cleared.
        v->Files("xCtb", "xCtbDiario");
        // Each parameter's value is its own name with a "v" in front, so RUC carries "vRUC" and
        // can be searched for in the output.
        for (const char* p : {"CIA", "RUC", "MESANO", "FECSYS", "USER", "MONEDA"}) v->Parameters1(p, db::Value(std::string("v") + p), 4, 0);
        // With an empty `cuenta` no selection is set and the 40 lines all take part.
        if (!cuenta.empty()) v->sWhere("{xCtb.Cuenta} = " + report::CitarEnFormula(db::Value(cuenta)));
        return v;
    }

    // The journal book laid out as a text file, its run set.
    std::unique_ptr<clsViewWin> libroPLE() {
        auto v = nueva("LibroDiarioPLE.rpt");
        EXPECT_TRUE(v->OpencmdImprimir());
        v->Files("xCtb", "xCtbDiario");
        // The period opens the first field of the records: "201803" shows up as "20180300" in the
        // text file.
        v->Parameters1("PERIODO", db::Value("201803"), 4, 0);
        return v;
    }

    test::ProgramaReportes prog;
    common::RegistroPlugins registro;
    std::string usada;
    std::vector<std::filesystem::path> abiertos;
};

} // namespace

TEST_F(VisorVentana, WindowOutputShowsTheReportInTheCallersViewer) {
    ui::ScriptedMessages msgs;
    report::VisorReporte visor;
    visor.resize(800, 600);
    auto v = preparar("LibroDiario.rpt", "601");
    ASSERT_TRUE(v->cmdVentana(&visor));
    ASSERT_TRUE(visor.ReportSource());
    const auto& doc = *visor.ReportSource();
    EXPECT_EQ(doc.paginas.size(), 1u);
    // Only account 601 was selected: 13 of the 40 lines.
    const auto lineas = std::count_if(doc.filas.begin(), doc.filas.end(), [](const report::FilaHoja& f) {
        // Counts only journal lines: their second cell holds a voucher such as "02-0001", seven
        // characters with the dash at index 2. Headings and totals don't have that shape.
        return f.size() >= 3 && f[1].texto.size() == 7 && f[1].texto[2] == '-';
    });
    EXPECT_EQ(lineas, 13);
    EXPECT_EQ(visor.CantidadPaginas(), 1);
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(VisorVentana, FileOutputsWriteTextSpreadsheetAndEmptyFiles) {
    ui::ScriptedMessages msgs;
    // A book laid out as a text file.
    auto ple = libroPLE();
    const auto txt = prog.archivo("LE201803.txt");
    ASSERT_TRUE(ple->cmdImprimiraFileTxt(txt));
    const std::string b = LeerArchivo(txt);
    // One record per journal line, each ended by CR and LF, hence 40 of both. Nine separators per
    // record make 360 in the file.
    EXPECT_EQ(std::count(b.begin(), b.end(), '\n'), 40);
    EXPECT_EQ(std::count(b.begin(), b.end(), '\r'), 40);
    EXPECT_EQ(std::count(b.begin(), b.end(), '|'), 40 * 9);
    // Eight characters of period, the separator and six of voucher make the 15 compared; the
    // voucher is written without its dash.
    EXPECT_EQ(b.substr(0, 15), "20180300|020001");

    // A report without a text layout comes out as its printed rows in columns.
    auto diario = preparar("LibroDiario.rpt", "101");
    ASSERT_TRUE(diario->cmdImprimiraFileTxt(prog.archivo("diario.txt")));
    const std::string d = LeerArchivo(prog.archivo("diario.txt"));
    EXPECT_NE(d.find("TOTAL GENERAL"), std::string::npos);
    // The line breaks on both sides pin the whole row, so the account heading must stand alone on
    // its line.
    EXPECT_NE(d.find("\r\n101          Caja\r\n"), std::string::npos);
    EXPECT_NE(d.find("\r\n01/03/2018 02-0001"), std::string::npos);
    EXPECT_NE(d.find("\r\nvRUC"), std::string::npos);   // the value carries its own label

    // The spreadsheet: ".Xls" is written as ".xlsx" and opened in the desktop's application.
    auto hoja = preparar("LibroDiario.rpt");
    ASSERT_TRUE(hoja->cmdImprimiraFileExcel(prog.datos() / "AnalisisdeCuenta.Xls"));
    // One entry only: the two text exports above opened nothing.
    ASSERT_EQ(abiertos.size(), 1u);
    EXPECT_EQ(abiertos[0], prog.datos() / "AnalisisdeCuenta.xlsx");
    const sheet::Libro libro = sheet::LeerXlsx(abiertos[0]);
    ASSERT_EQ(libro.hojas.size(), 1u);
    EXPECT_FALSE(libro.hojas.front().filas.empty());

    // Old content makes the size check meaningful: the call must empty an existing file. The
    // temporary stream closes at the end of this statement, so the text is on disk before the
    // call.
    std::ofstream(prog.archivo("vacio.txt")) << "contenido anterior";
    // No folders, report or run are set, as the empty output needs none of them.
    auto vacio = registro.Crear<clsViewWin>("ZQ0VWWIN.clsViewWin");
    ASSERT_TRUE(vacio->cmdImprimiraFileTxtEmpty(prog.archivo("vacio.txt")));
    EXPECT_EQ(std::filesystem::file_size(prog.archivo("vacio.txt")), 0u);
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(VisorVentana, TextOutputTellsHowManyCharactersBecameQuestionMarks) {
    {
        auto d = db::Database::open(prog.trabajo());
        // Covers three outcomes: "≠" has no equivalent and becomes "?", the curly quotes become
        // single bytes 0x93 and 0x94, and "ő" becomes a plain "o" that isn't counted.
        d.execute("UPDATE xCtbDiario SET Detalle = ? WHERE rowid = 1", {db::Value(std::string("a≠b “c” Erdős"))});
        d.execute("UPDATE xCtbDiario SET Detalle = ? WHERE rowid = 2", {db::Value(std::string("😀"))});
    }
    ui::ScriptedMessages msgs;
    auto ple = libroPLE();
    const auto txt = prog.archivo("LE201803.txt");
    ASSERT_TRUE(ple->cmdImprimiraFileTxt(txt));
    // One for "≠" and one for the emoji, which counts once although it takes four bytes in UTF-8.
    EXPECT_EQ(ple->SinEquivalente(), 2);
    const std::string b = LeerArchivo(txt);
    // The literal is split after \x93 because a hex escape takes in every hex digit that follows,
    // and the "c" would become part of it.
    EXPECT_NE(b.find("|a?b \x93" "c\x94 Erdos|"), std::string::npos);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Information);
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(msgs.boxes()[0].text.rfind("2 caracteres no tienen equivalente en el juego de caracteres Windows-1252", 0), 0u);
}

TEST_F(VisorVentana, PrinterOutputUsesTheDefaultPrinterAndTheTextSetting) {
    ui::ScriptedMessages msgs;
    auto v = preparar("LibroDiario.rpt");
    ASSERT_TRUE(v->cmdImprimir());
    EXPECT_EQ(usada, "Oficina");
    const std::string normal = LeerArchivo(prog.archivo("impreso.pdf"));
    EXPECT_EQ(normal.substr(0, 5), "%PDF-");
    // MediaBox is in points, 72 to the inch: A4's 210 mm come to about 595.
    EXPECT_NE(normal.find("/MediaBox [0 0 595"), std::string::npos);   // A4

    // "Text0" = 1: the printer gets the continuous-paper layout.
    report::GrabarConfiguracionVisor("Text0", "1");
    auto t = preparar("LibroDiario.rpt");
    ASSERT_TRUE(t->cmdImprimir());
    // 684 points are 9.5 inches, wider than A4, which tells the two layouts apart in the same
    // output file.
    EXPECT_NE(LeerArchivo(prog.archivo("impreso.pdf")).find("/MediaBox [0 0 684"), std::string::npos);
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(VisorVentana, FailuresAreReportedAndNeverTakenForSuccess) {
    ui::ScriptedMessages msgs;
    auto faltante = registro.Crear<clsViewWin>("ZQ0VWWIN.clsViewWin");
    faltante->LocalizacionExe(prog.exe());
    faltante->crArchivo("NoExiste.rpt");
    EXPECT_FALSE(faltante->OpencmdImprimir());
    // Printing after the failed open must fail too, with a message of its own, which gives the two
    // boxes below.
    EXPECT_FALSE(faltante->cmdImprimir());
    ASSERT_EQ(msgs.boxes().size(), 2u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");

    msgs.clear();
    auto v = preparar("LibroDiario.rpt");
    // An unfinished formula, set after a successful open, so the failure comes from the output
    // call.
    v->sWhere("{xCtb.Cuenta} = ");
    EXPECT_FALSE(v->cmdImprimiraFileTxt(prog.archivo("x.txt")));
    // Clears the bad selection so that the next failure can come only from the folder that doesn't
    // exist.
    v->sWhere("");
    EXPECT_FALSE(v->cmdImprimiraFileTxtEmpty(prog.archivo("no/hay/carpeta.txt")));
    EXPECT_FALSE(v->cmdVentana(nullptr));
    // One box for each of the three failures: formula, folder and null viewer.
    EXPECT_EQ(msgs.boxes().size(), 3u);

    // No printer installed.
    report::FijarFuenteImpresoras({[] { return std::vector<report::Impresora>{}; }, [] { return report::Impresora{}; }, {}});
    msgs.clear();
    auto sin = preparar("LibroDiario.rpt");
    EXPECT_FALSE(sin->cmdImprimir());
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_NE(msgs.boxes()[0].text.find("impresora"), std::string::npos);

    // Each instance keeps its own run: another viewer's bindings do not leak in.
    auto a = preparar("LibroDiario.rpt");
    // `b` is opened and bound after `a` is ready but before `a` writes. With shared state, `a`
    // would look for OtraTabla and fail as well.
    auto b = nueva("LibroDiario.rpt");
    ASSERT_TRUE(b->OpencmdImprimir());
    b->Files("xCtb", "OtraTabla");
    msgs.clear();
    EXPECT_FALSE(b->cmdImprimiraFileTxt(prog.archivo("b.txt")));
    EXPECT_TRUE(a->cmdImprimiraFileTxt(prog.archivo("a.txt")));
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_NE(msgs.boxes()[0].text.find("OtraTabla"), std::string::npos);
}

TEST_F(VisorVentana, WindowOutputShowsItsFirstPageAtOnceAndLaysOutTheSameWholeReport) {
    {
        auto d = db::Database::open(prog.trabajo());
        // Each pass doubles the table: 40, 80, 160, then 320 lines, enough for several pages.
        for (int i = 0; i < 3; ++i) d.execute("INSERT INTO xCtbDiario SELECT * FROM xCtbDiario");
    }
    ui::ScriptedMessages msgs;
    // The reference document, laid out in one go. It outlives the temporary viewer that produced
    // it.
    const auto entero = preparar("LibroDiario.rpt")->cmdDocumento();
    ASSERT_TRUE(entero);
    // With a single page, the partial state checked further down couldn't be told from the
    // finished one.
    ASSERT_GE(entero->paginas.size(), 3u);

    report::VisorReporte visor;
    visor.resize(800, 600);
    auto v = preparar("LibroDiario.rpt");
    ASSERT_TRUE(v->cmdVentana(&visor));
    // The first page is in the viewer before the rest is laid out.
    EXPECT_TRUE(visor.Maquetando());
    EXPECT_EQ(visor.CantidadPaginas(), 1);
    // Asked for its whole (as printing and exporting ask), it is the report laid out at once.
    visor.CompletarMaquetacion();
    ASSERT_TRUE(visor.ReportSource());
    const auto& doc = *visor.ReportSource();
    // Sizes are asserted before each loop because the same index is used on both documents; a
    // mismatch has to stop the test there.
    ASSERT_EQ(doc.paginas.size(), entero->paginas.size());
    for (std::size_t p = 0; p < doc.paginas.size(); ++p) {
        const auto& a = doc.paginas[p].trazos;
        const auto& b = entero->paginas[p].trazos;
        ASSERT_EQ(a.size(), b.size()) << "página " << p + 1;
        for (std::size_t t = 0; t < a.size(); ++t) {
            EXPECT_EQ(a[t].texto, b[t].texto) << "página " << p + 1;
            EXPECT_EQ(a[t].y, b[t].y) << "página " << p + 1;
            EXPECT_EQ(a[t].totalPaginas, b[t].totalPaginas) << "página " << p + 1;
        }
    }
    ASSERT_EQ(doc.filas.size(), entero->filas.size());
    for (std::size_t f = 0; f < doc.filas.size(); ++f) {
        ASSERT_EQ(doc.filas[f].size(), entero->filas[f].size()) << "fila " << f;
        for (std::size_t c = 0; c < doc.filas[f].size(); ++c) EXPECT_EQ(doc.filas[f][c].texto, entero->filas[f][c].texto) << "fila " << f;
    }
    EXPECT_TRUE(msgs.boxes().empty());

    // A run that cannot be laid out is a failure, and the viewer is left with no report.
    report::VisorReporte otro;
    auto mala = preparar("LibroDiario.rpt");
    mala->sWhere("{xCtb.Cuenta} = ");
    EXPECT_FALSE(mala->cmdVentana(&otro));
    EXPECT_FALSE(otro.Maquetando());
    EXPECT_FALSE(otro.ReportSource());
    EXPECT_EQ(msgs.boxes().size(), 1u);
}
