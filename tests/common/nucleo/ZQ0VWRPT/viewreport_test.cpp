// A report dialog driven offscreen through clsViewReport: printer list, preview, print on a
// PDF printer, export, the plain-text option, and the faults that keep the dialog open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "app/mainwindow/qapp.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "ZQ0VWRPT/clsViewReport.h"
#include "platform/report/fixture_reporte.h"
#include "report/visor.h"
#include "ui/messages.h"

using namespace vorlan;
using plugins::clsViewReport;

namespace {

int paginasPdf(const std::filesystem::path& p) { return test::PaginasPdf(test::LeerArchivo(p)); }

// A report dialog as the report plug-ins build it.
class DialogoPrueba : public QDialog, public plugins::DialogoReporte {
public:
    // The order matters: the controls get their names and parent first, the viewer then receives
    // the dialog and the controls, and ClearPrint() and show() come last. Tests read the filled
    // printer list and the initial options straight after construction.
    explicit DialogoPrueba(const test::ProgramaReportes& prog) : prog_(prog) {
        setObjectName("DialogoPrueba");
        // The returned pointer keeps its concrete type, so one call can name a control, parent it
        // and fill the member. The names count: several controls, such as chkArchivo and UpDown1,
        // are never passed to v, which is given only the dialog they sit in.
        auto nuevo = [this](auto* w, const char* nombre) {
            w->setObjectName(QLatin1String(nombre));
            w->setParent(this);
            return w;
        };
        cmbImpresoras = nuevo(new QComboBox, "cmbImpresoras");
        nuevo(new QLabel, "Label2_0");
        nuevo(new QLabel, "Label2_1");
        nuevo(new QLabel, "lblTitulo");
        txtCopias = nuevo(new QLineEdit, "txtCopias");
        nuevo(new QSpinBox, "UpDown1");
        opTodo = nuevo(new QRadioButton, "opTodo");
        opIntervalo = nuevo(new QRadioButton, "opIntervalo");
        txtDesde = nuevo(new QLineEdit, "txtDesde");
        txtHasta = nuevo(new QLineEdit, "txtHasta");
        chkIntercalar = nuevo(new QCheckBox, "chkIntercalar");
        chkArchivo = nuevo(new QCheckBox, "chkArchivo");
        chkSansSerif = nuevo(new QCheckBox, "chkSansSerif");
        // Radio buttons with the same parent exclude each other. The orientation pair therefore
        // moves to a parent of its own; left on the dialog, checking an orientation would uncheck
        // opTodo or opIntervalo.
        auto* grupo = new QWidget(this);
        opOrientacion0 = nuevo(new QRadioButton, "opOrientacion_0");
        opOrientacion1 = nuevo(new QRadioButton, "opOrientacion_1");
        opOrientacion0->setParent(grupo);
        opOrientacion1->setParent(grupo);
        opOrientacion0->setChecked(true);
        cmdAceptar = nuevo(new QPushButton("&Aceptar"), "cmdAceptar");
        cmdPreliminar = nuevo(new QPushButton("&Preliminar"), "cmdPreliminar");
        cmdCancelar = nuevo(new QPushButton("&Cancelar"), "cmdCancelar");

        v.Formato(this);
        v.CBImpresoras(cmbImpresoras);
        v.cmdAceptar(cmdAceptar);
        v.cmdCancelar(cmdCancelar);
        v.cmdPreliminar(cmdPreliminar);
        v.opIntervalo(opIntervalo);
        v.opTodo(opTodo);
        v.txtDesde(txtDesde);
        v.txtHasta(txtHasta);
        v.LocalizacionData(prog.datos());
        v.LocalizacionExe(prog.exe());
        v.tcEmpPro("C01");
        v.tcMesPro("03");
        v.tcAnoPro("2018");
        v.tcPath(prog.datos());
        v.tpsUserName("ADMIN");
        v.sFilePrefix("Dmm");
        v.ClearPrint();
        show();
    }

    // A false result means the user gave up, and the dialog closes without a message. LoadPrint()
    // comes first because everything after it describes the new run.
    bool PrepararReporte() override {
        ++preparaciones;
        v.LoadPrint();
        v.crArchivo(archivo);
        // Set on every run, although the dialog opens with opOrientacion0 checked. The preview
        // test relies on it twice: for the landscape page, and to see the earlier choice come back
        // afterwards.
        opOrientacion1->setChecked(true);
        v.Files("xCtb", "xCtbDiario");
        for (const char* p : {"CIA", "RUC", "MESANO", "FECSYS", "USER", "MONEDA"})
            v.Parameters1(p, db::Value(std::string("valor ") + p), 4, 0);
        // Sampled while the run is being prepared. On a second run of the same dialog it must
        // again be 6; a list that kept the first run's values would give 12.
        parametrosVistos = v.Estado().reporte.ListaParametros.size();
        v.sWhere(seleccion);
        v.sFilePrefix("Dmm");
        return seguir;
    }

    const test::ProgramaReportes& prog_;
    // As a member it is destroyed before the QDialog base deletes the child controls, so it does
    // not outlive the controls whose pointers it was given.
    clsViewReport v;
    std::string archivo = "LibroDiario.rpt";
    std::string seleccion;
    bool seguir = true;
    int preparaciones = 0;
    std::size_t parametrosVistos = 0;
    QComboBox* cmbImpresoras;
    QLineEdit *txtCopias, *txtDesde, *txtHasta;
    QRadioButton *opTodo, *opIntervalo, *opOrientacion0, *opOrientacion1;
    QCheckBox *chkIntercalar, *chkArchivo, *chkSansSerif;
    QPushButton *cmdAceptar, *cmdPreliminar, *cmdCancelar;
};

// The texts count from 1 while list positions count from 0: position 2 is "Impresora 3" on
// "puerto3". With n = 0 the list is empty.
std::vector<report::Impresora> impresoras(int n) {
    std::vector<report::Impresora> r;
    for (int i = 1; i <= n; ++i) r.push_back({"drv" + std::to_string(i), "Impresora " + std::to_string(i), "puerto" + std::to_string(i)});
    return r;
}

class VisorDialogo : public ::testing::Test {
protected:
    // The settings path has to change before the first write, so that Text0 lands under the test's
    // own folder and not in the user's settings. The 90 lines make a report of at least two pages,
    // which the preview and page range tests need.
    void SetUp() override {
        qapp();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString((prog.raiz() / "ajustes").string()));
        report::GrabarConfiguracionVisor("Text0", "0");
        prog.crearDiario(test::ProgramaReportes::lineas(90));
        pdf = prog.archivo("impresora.pdf");
        fuente(impresoras(3), 1);
    }
    void TearDown() override {
        // The installed printer factory captures this fixture. Emptying the source keeps a later
        // test from calling into a destroyed object.
        report::FijarFuenteImpresoras({});
        report::FijarAbridor({});
    }
    // Installs the three callbacks of the printer source: the list, the default printer, and the
    // factory for the printer that was chosen. The default is a position in the list counted from
    // 0; a negative one stands for no default and yields an empty Impresora.
    void fuente(std::vector<report::Impresora> lista, int predeterminada) {
        report::FijarFuenteImpresoras({[lista] { return lista; },
                                       [lista, predeterminada] {
                                           return predeterminada < 0 ? report::Impresora{} : lista.at(static_cast<std::size_t>(predeterminada));
                                       },
                                       [this](const report::Impresora& i) {
                                           // The factory leaves two traces for the tests: the
                                           // device that was asked for, and a PDF at a fixed path.
                                           // No real printer is involved, and if that file does
                                           // not exist, nothing was printed.
                                           impresoraUsada = i.dispositivo;
                                           auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
                                           p->setOutputFormat(QPrinter::PdfFormat);
                                           p->setOutputFileName(QString::fromStdString(pdf.string()));
                                           return p;
                                       }});
    }
    // Closes the preview once it shows, keeping what it displayed.
    void cerrarVistaAlMostrarse() {
        // The timer goes with the test: a preview that never showed leaves no call behind.
        QTimer::singleShot(50, &contexto, [this] {
            // Call this before each click that opens a preview: the timer fires once, from the
            // event loop that runs while the click is still being handled. The document is kept
            // and the picture taken before close(), so both can be checked after the window is
            // gone.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* vr = qobject_cast<plugins::ViewReport*>(w); vr && vr->isVisible()) {
                    vistas.push_back(vr->Documento());
                    vr->grab().save(QString::fromStdString(prog.archivo("vista.png").string()));
                    vr->close();
                }
        });
    }

    test::ProgramaReportes prog;
    std::filesystem::path pdf;
    std::string impresoraUsada;
    std::vector<std::shared_ptr<const report::Documento>> vistas;
    // Declared last and so destroyed first: a pending timer is dropped while the members its
    // callback uses still exist.
    QObject contexto;
};

} // namespace

TEST_F(VisorDialogo, PrinterListKeepsTwentyAndPreselectsTheDefault) {
    struct Caso { int cantidad; int predeterminada; int indice; };
    // At most 20 printers are listed, so the positions run from 0 to 19. With 25 printers and the
    // default at 22, the default is not in the list and the selection falls to 0, yet the port
    // label still reads "puerto23".
    const Caso casos[] = {{3, 1, 1}, {25, 2, 2}, {25, 22, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad * 100 + c.predeterminada);
        fuente(impresoras(c.cantidad), c.predeterminada);
        DialogoPrueba d(prog);
        EXPECT_EQ(d.cmbImpresoras->count(), std::min(20, c.cantidad));
        EXPECT_EQ(d.cmbImpresoras->currentIndex(), c.indice);
        EXPECT_EQ(d.findChild<QLabel*>("Label2_0")->text(), d.cmbImpresoras->currentText());
        EXPECT_EQ(d.findChild<QLabel*>("Label2_1")->text().toStdString(), "puerto" + std::to_string(c.predeterminada + 1));
        EXPECT_EQ(d.txtCopias->text(), "1");
        EXPECT_TRUE(d.opTodo->isChecked());
        // Another printer: its name shows, the port stays the default printer's.
        d.cmbImpresoras->setCurrentIndex(0);
        // Called directly because setCurrentIndex(0) signals no change when the first printer is
        // already selected, as in the third case.
        d.v.CBImpresoras_Click();
        EXPECT_EQ(d.findChild<QLabel*>("Label2_0")->text(), "Impresora 1");
        EXPECT_EQ(d.findChild<QLabel*>("Label2_1")->text().toStdString(), "puerto" + std::to_string(c.predeterminada + 1));
    }
}

TEST_F(VisorDialogo, PreviewShowsTheReportAndGivesTheDialogBack) {
    ui::ScriptedMessages msgs;
    DialogoPrueba d(prog);
    // The same dialog runs twice, so lists or controls left over from the first run would show up
    // in the second. The closing timer has to be armed again for each run.
    for (int vez = 0; vez < 2; ++vez) {
        cerrarVistaAlMostrarse();
        d.cmdPreliminar->click();
        EXPECT_EQ(d.parametrosVistos, 6u);   // every run starts from empty lists
    }
    ASSERT_EQ(vistas.size(), 2u);
    ASSERT_TRUE(vistas[0]);
    EXPECT_GE(vistas[0]->paginas.size(), 2u);
    EXPECT_GT(vistas[0]->anchoPagina, vistas[0]->altoPagina);   // the dialog asked for landscape
    EXPECT_TRUE(msgs.boxes().empty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.cmdAceptar->isEnabled());
    EXPECT_TRUE(d.cmbImpresoras->isEnabled());
    // The orientation shows what it showed before the run.
    EXPECT_TRUE(d.opOrientacion0->isChecked());
    EXPECT_FALSE(d.opOrientacion1->isChecked());
    EXPECT_TRUE(std::filesystem::exists(prog.archivo("vista.png")));
    // When the variable is set, the captured picture is copied to that path, replacing any earlier
    // one, so that it outlasts the test's folder.
    if (const char* destino = std::getenv("VORLAN_VISTA_PNG")) std::filesystem::copy_file(prog.archivo("vista.png"), destino, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(VisorDialogo, PrintHonoursCopiesCollationAndRangeThenClosesTheDialog) {
    ui::ScriptedMessages msgs;
    DialogoPrueba d(prog);
    // Position 2 is "Impresora 3". The default is position 1, so the check on impresoraUsada shows
    // that the selection decides, not the default.
    d.cmbImpresoras->setCurrentIndex(2);
    d.txtCopias->setText("2");
    d.chkIntercalar->setChecked(true);
    d.txtHasta->setText("2");   // selects the page range by itself
    EXPECT_TRUE(d.opIntervalo->isChecked());
    d.txtDesde->setText("2");
    d.cmdAceptar->click();
    EXPECT_TRUE(msgs.boxes().empty()) << (msgs.boxes().empty() ? "" : msgs.boxes()[0].text);
    EXPECT_EQ(impresoraUsada, "Impresora 3");
    // The range 2 to 2 is one page, and two copies of it make 2 pages. Ignoring the range or the
    // copies would change the count.
    EXPECT_EQ(paginasPdf(pdf), 2);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(VisorDialogo, WithoutPrintersPreviewAndExportStillWork) {
    ui::ScriptedMessages msgs;
    // An empty list goes with -1, since any position from 0 up would make the default callback
    // throw from at().
    fuente({}, -1);
    DialogoPrueba d(prog);
    for (QWidget* w : std::initializer_list<QWidget*>{d.cmbImpresoras, d.txtCopias, d.opTodo, d.opIntervalo, d.txtDesde, d.txtHasta,
                                                      d.findChild<QWidget*>("UpDown1")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(msgs.boxes().empty());

    cerrarVistaAlMostrarse();
    d.cmdPreliminar->click();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_FALSE(d.cmbImpresoras->isEnabled());   // the print controls stay off after the preview
    EXPECT_TRUE(d.cmdPreliminar->isEnabled());

    // Print without the file option: reported, nothing printed, the dialog stays.
    d.cmdAceptar->click();
    // ASSERT rather than EXPECT, because the next lines read boxes()[0], which must exist.
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].title, "Error");
    EXPECT_EQ(msgs.boxes()[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // With the file option, the export prompt asks for format and file.
    d.chkArchivo->setChecked(true);
    // The answer is queued before the click, because the export prompt takes it while the click is
    // being handled.
    msgs.choice(prog.archivo("diario.xlsx"));
    d.cmdAceptar->click();
    EXPECT_TRUE(std::filesystem::exists(prog.archivo("diario.xlsx")));
    EXPECT_FALSE(d.isVisible());
}

TEST_F(VisorDialogo, AFailedPreparationShowsNoPreviewAndKeepsTheDialog) {
    struct Caso { const char* archivo; const char* seleccion; int numero; };
    // Each case gives the file, the selection and the expected error number. An incomplete formula
    // and an unknown field are told apart, while a name that climbs out of the report folder gets
    // the same number as a missing definition.
    const Caso casos[] = {
        {"NoExiste.rpt", "", report::errores::Definicion},
        {"LibroDiario.rpt", "{xCtb.Cuenta} = ", report::errores::Formula},
        {"LibroDiario.rpt", "{xCtb.NoHay} = 1", report::errores::Tabla},
        {"../../secreto.rpt", "", report::errores::Definicion},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo + std::string(" ") + c.seleccion);
        ui::ScriptedMessages msgs;
        DialogoPrueba d(prog);
        d.archivo = c.archivo;
        d.seleccion = c.seleccion;
        // Armed even though no preview is expected: one that did appear would be recorded in
        // vistas and closed instead of holding up the test.
        cerrarVistaAlMostrarse();
        d.cmdPreliminar->click();
        QApplication::processEvents();
        EXPECT_TRUE(vistas.empty());
        ASSERT_EQ(msgs.boxes().size(), 1u);
        // The message starts with the error number and a space. Comparing six characters works
        // because the numbers have five digits.
        EXPECT_EQ(msgs.boxes()[0].text.substr(0, 6), std::to_string(c.numero) + " ");
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.cmdPreliminar->isEnabled());
        d.cmdAceptar->click();
        // Print repeats the preparation and reports the same problem again, so the second box
        // comes from this click.
        EXPECT_EQ(msgs.boxes().size(), 2u);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(std::filesystem::exists(pdf));
    }
}

TEST_F(VisorDialogo, GivingUpClosesTheDialog) {
    // Pointers to members let each round press a different button on a new dialog. For the first
    // two buttons it is the false result of PrepararReporte() that closes the dialog, whereas a
    // report error leaves it open.
    for (QPushButton* DialogoPrueba::*boton : {&DialogoPrueba::cmdPreliminar, &DialogoPrueba::cmdAceptar, &DialogoPrueba::cmdCancelar}) {
        DialogoPrueba d(prog);
        d.seguir = false;
        (d.*boton)->click();
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(VisorDialogo, PlainTextOptionIsRememberedAndUsesTheContinuousPaperLayout) {
    // Written before the dialog exists, because the check box takes its state from the setting
    // during construction.
    report::GrabarConfiguracionVisor("Text0", "1");
    DialogoPrueba d(prog);
    EXPECT_TRUE(d.chkSansSerif->isChecked());
    cerrarVistaAlMostrarse();
    d.cmdPreliminar->click();
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0]->fuente, "DejaVu Sans Mono");
    d.chkSansSerif->setChecked(false);
    cerrarVistaAlMostrarse();
    d.cmdPreliminar->click();
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[1]->fuente, "DejaVu Sans");
    // The empty default separates a stored "0" from a missing value, so this proves that
    // unchecking the box was saved by the run.
    EXPECT_EQ(report::LeerConfiguracionVisor("Text0", ""), "0");
    // The setting is read as a number and must equal 1: "1.0" checks the box, while "2" and the
    // non-numeric "x" leave it unchecked.
    for (const char* v : {"2", "x", "1.0"}) {
        report::GrabarConfiguracionVisor("Text0", v);
        DialogoPrueba otro(prog);
        EXPECT_EQ(otro.chkSansSerif->isChecked(), std::string(v) == "1.0") << v;
    }
}

TEST(RegistroVisor, TheViewerIsCreatedByName) {
    common::RegistroPlugins r;
    plugins::registrarZQ0VWRPT(r);
    // The lookup ignores case: this spelling and the mixed-case one further down both find the
    // class.
    auto v = r.Crear<clsViewReport>("zq0vwrpt.clsviewreport");
    ASSERT_TRUE(v);
    // A new viewer starts with the prefix "E" until sFilePrefix() replaces it.
    EXPECT_EQ(v->Estado().reporte.PrefijoBase, "E");
    v->sFilePrefix("D");
    EXPECT_EQ(v->Estado().reporte.PrefijoBase, "D");
    // Two viewers never share a run.
    auto w = r.Crear<clsViewReport>("ZQ0VWRPT.clsViewReport");
    v->Files("xCtb", "T1");
    v->Parameters(db::Value("a"), 4);
    EXPECT_TRUE(w->Estado().reporte.ListaArchivos.empty());
    EXPECT_TRUE(w->Estado().reporte.ListaParametros.empty());
}
