// The two pending-documents pickers and the document search, offscreen, opened as the line
// editor opens them, over balances posted into a real company database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <optional>
#include <random>

#include "empresa.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"
#include "pendientes/BusquedadeDocumentos.h"
#include "pendientes/VentanaPendientes.h"

using namespace vorlan;
using vorlan::db::Currency;
namespace p = vorlan::vouchers::pendientes;

namespace {

// The line editor and the voucher window as the pickers see them.
struct Editor : p::AnfitrionPendientes {
    std::string cuenta = "1212101";
    std::string auxiliar;
    std::string fecha = "30/04/2024";
    // With option 0 the picker passes on the Compra rate, 3.71 in the fixture, not the Venta rate
    // of 3.75.
    int opcion = 0;
    // Starts at a value no rate can have, so a test can tell "never set" from a rate of 0 that was
    // really passed.
    double cambio = -1;
    int accion = 0;
    std::string tipo = "021";
    // Stays empty until a picker calls Devolver, which separates returning one document from
    // leaving several marked in the table.
    std::optional<p::DocumentoElegido> devuelto;
    std::string TextoCuenta() override { return cuenta; }
    std::string TextoAuxiliar() override { return auxiliar; }
    std::string TextoFDocumento() override { return fecha; }
    // The picker may write the date back, so a test can find it changed after accepting.
    void TextoFDocumento(const std::string& f) override { fecha = f; }
    int OpcionCambio() override { return opcion; }
    void TipoCambio(double c) override { cambio = c; }
    void Devolver(const p::DocumentoElegido& d) override { devuelto = d; }
    int trLastUserAction() override { return accion; }
    std::string TextoTipo() override { return tipo; }
};

class Selectores : public test::EmpresaPendientes {
protected:
    void SetUp() override {
        EmpresaPendientes::SetUp();
        // Window positions go to an ini file in the test's folder and not to the user's own
        // settings.
        settings = std::make_unique<QSettings>(QString::fromStdString((tmp / "vorlan.ini").string()), QSettings::IniFormat);
        facturasDeClientes();
        // The fourth document on the account. Its number holds both SQL wildcards and a quote, for
        // the literal search test.
        postear({"1212101", "20100070970", "01", "B002", "5%_'", 45.00, 0, "E", 3.5});
        // The only rate on file is for 30/04/2024; a document dated 29/04 has none and must ask
        // for one.
        s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::Ca] +
                              " (Fecha, Compra, Venta) VALUES ('2024-04-30', 3.71, 3.75)");
    }
    // Sets the host and the table name before Activar, which runs the search and fills the grid.
    // The window keeps a plain pointer to editor, a fixture member that outlives it.
    std::unique_ptr<p::PendientesVarios> varios() {
        auto v = std::make_unique<p::PendientesVarios>(s, settings.get());
        v->fFormato = &editor;
        v->cfFile = tabla;
        v->Activar();
        return v;
    }
    static std::string total(Currency c) { return c.format("###,###,##0.00"); }
    std::vector<std::string> textos() {
        std::vector<std::string> r;
        for (const auto& b : guion.boxes()) r.push_back(b.text);
        return r;
    }

    std::unique_ptr<QSettings> settings;
    Editor editor;
};

} // namespace

TEST_F(Selectores, TotalesYMarcasSiguenATodaSecuenciaDeEdiciones) {
    auto v = varios();
    ASSERT_EQ(v->Pagos().filas.size(), 4u);
    EXPECT_TRUE(v->findChild<QPushButton*>("cmdStandard_0")->isEnabled());
    // The fixed seed makes a failing step repeatable. The generator's sequence is set by the C++
    // standard, and the remainder operator avoids library-dependent distributions.
    std::mt19937 azar(2024);
    // Mixes accepted amounts with a blank and a negative, which are refused, and zero, which
    // removes the mark.
    const char* entradas[] = {"150", "0", "", "-5", "300.50", "12.3", "1,000.00"};
    for (int paso = 0; paso < 300; ++paso) {
        const int r = static_cast<int>(azar() % 4);
        switch (azar() % 4) {
        case 0: v->EditarPago(r, entradas[azar() % std::size(entradas)]); break;
        case 1: v->AlternarCancelado(r); break;
        case 2: {   // an edit started in the grid and abandoned with Escape
            v->TDBGrid1()->setBookmark(r);
            v->TDBGrid1()->setCurrentIndex(v->TDBGrid1()->model()->index(r, v->TDBGrid1()->ColumnIndex("Columna2")));
            // Typing a digit on the Columna2 cell starts the edit in txtPago; Escape must then
            // leave row, totals and marks untouched.
            emit v->TDBGrid1()->KeyPress('9');
            auto* e = v->findChild<QLineEdit*>("txtPago");
            // A child of a window that is not shown never reports itself visible, so the check has
            // force only when the window is on screen.
            ASSERT_TRUE(e->isVisible() || !v->isVisible());
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(e, &esc);
            break;
        }
        default: v->TDBGrid1()->setBookmark(r); break;
        }
        // What the table holds is what the window counts and adds.
        const auto filas = p::LeerPendientes(s, tabla);
        // Sums are rebuilt from the stored rows after each step, so a total that drifts from the
        // table is caught at the step that caused it.
        Currency mn, me;
        int marcados = 0;
        for (const auto& f : filas) {
            (f.Moneda == "E" ? me : mn) += f.Columna2;
            // A row is marked exactly when its payment is above zero; there is no mark without an
            // amount.
            EXPECT_EQ(f.Columna3, f.Columna2 > Currency());
            marcados += f.Columna3;
        }
        ASSERT_EQ(v->txtTotalMN()->text().toStdString(), total(mn)) << paso;
        ASSERT_EQ(v->txtTotalME()->text().toStdString(), total(me)) << paso;
        ASSERT_EQ(v->Pagos().iMarcados(), marcados) << paso;
    }
    // Refusals were told: a blank Pago with message 1, a negative one with its own message.
    const auto t = textos();
    // The boxes are not cleared during the loop, so they hold the refusals from all 300 steps.
    EXPECT_NE(std::find(t.begin(), t.end(), "Es indispensable completar información"), t.end());
    EXPECT_NE(std::find(t.begin(), t.end(), "El importe a pagar no puede ser negativo."), t.end());
}

TEST_F(Selectores, CanceladoPoneLaDeudaYQuitarloLaBorra) {
    auto v = varios();
    const int r = fila(*v, "1");
    // Marking a row as settled sets its payment to the full debt, 300.00.
    v->AlternarCancelado(r);
    EXPECT_EQ(v->txtTotalMN()->text(), "300.00");
    EXPECT_EQ(v->Pagos().iMarcados(), 1);
    // The debt of this document is 120.50, so a payment above the debt is accepted.
    v->EditarPago(fila(*v, "2"), "150");
    EXPECT_EQ(v->txtTotalME()->text(), "150.00");
    // A new amount replaces the old one: 100.00, not 250.00.
    v->EditarPago(fila(*v, "2"), "100");
    EXPECT_EQ(v->txtTotalME()->text(), "100.00");
    v->EditarPago(fila(*v, "2"), "-1");   // refused: the row keeps its 100.00
    EXPECT_EQ(v->txtTotalME()->text(), "100.00");
    v->AlternarCancelado(r);
    EXPECT_EQ(v->txtTotalMN()->text(), "0.00");
    // The dollar document is still marked; clearing one row does not affect the other.
    EXPECT_EQ(v->Pagos().iMarcados(), 1);
}

TEST_F(Selectores, AceptarConUnaMarcaDevuelveLaFilaMarcadaNoLaDelCursor) {
    auto v = varios();
    v->AlternarCancelado(fila(*v, "77"));
    // Puts the cursor on a row other than the marked one, so the result shows which of the two is
    // used.
    v->TDBGrid1()->setBookmark(fila(*v, "1"));
    s.ResultadoDialogo.clear();
    v->cmdStandard_Click(0);
    EXPECT_EQ(s.ResultadoDialogo, "1");
    ASSERT_TRUE(editor.devuelto);
    EXPECT_EQ(editor.devuelto->sNroDocumento, "77");
    EXPECT_EQ(editor.devuelto->sSerieDocumento, "F100");
    EXPECT_EQ(editor.devuelto->sAuxiliar, "20100070970");
    EXPECT_EQ(editor.devuelto->curValor, Currency::fromUnits(80));
    // The invoice is a debit balance, so the line that settles it goes on the credit side.
    EXPECT_EQ(editor.devuelto->sSigno, "H");
    EXPECT_EQ(editor.devuelto->sMonedaPendiente, "N");
    EXPECT_EQ(editor.devuelto->sFechaDocumento, "10/04/2024");
}

TEST_F(Selectores, DosMarcadasValidanLaFechaYSuTipoDeCambio) {
    // An empty respuesta means the window refuses and stays open, a null mensaje means no box, and
    // a cambio of -1 means that no rate reached the editor.
    struct Caso {
        const char* mes;
        const char* fecha;
        std::string tipo;
        bool tcAceptado;
        const char* respuesta;
        const char* mensaje;
        double cambio;
    };
    // Period 05 is April, so 15/05 falls after it while 30/04 passes and finds its rate. On 29/04
    // there is no rate: type 021 asks for one and stops if it is refused, but type 801 goes on
    // with rate 0. A blank date and 31/02 are refused before any rate is asked for. Periods 01 and
    // 14 both accept late December dates, with the rate entered on the spot.
    const Caso casos[] = {
        {"05", "15/05/2024", "021", true, "", "Fecha de Documento es porterior al mes de proceso.", -1},
        {"05", "30/04/2024", "021", true, "V", nullptr, 3.71},
        {"05", "29/04/2024", "021", false, "", "Es indispensable completar información", -1},
        {"05", "29/04/2024", "801", false, "V", nullptr, 0},
        {"05", "__/__/____", "021", true, "", "Es indispensable completar información", -1},
        {"05", "31/02/2024", "021", true, "", "Fecha no válida. Ingresar según Formato dd-mm-yyyy", -1},
        {"01", "30/12/2024", "021", true, "V", nullptr, 3.9},
        {"14", "31/12/2024", "021", true, "V", nullptr, 3.9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mes) + " " + c.fecha + " " + c.tipo);
        s.MesProceso = c.mes;
        guion.clear();
        if (std::string(c.mes) == "01") {   // documents of the opening period
            // The fixture's invoices belong to period 05, so the run in period 01 posts two of its
            // own, with the numbers 1 and 2 that the rest of the loop looks for.
            postear({"1212101", "2010", "01", "A001", "1", 10.00, 0, "N", 3.5, "02/01/2024", "01"});
            postear({"1212101", "2010", "01", "A001", "2", 20.00, 0, "N", 3.5, "02/01/2024", "01"});
        }
        s.ResultadoDialogo.clear();   // as the opener leaves it
        // A fresh editor brings back -1 and an empty devuelto, so nothing carries over from the
        // previous case.
        editor = Editor{};
        editor.tipo = c.tipo;
        editor.fecha = c.fecha;
        auto v = varios();
        ASSERT_GE(fila(*v, "1"), 0);
        ASSERT_GE(fila(*v, "2"), 0);
        v->AlternarCancelado(fila(*v, "1"));
        v->AlternarCancelado(fila(*v, "2"));
        int abiertas = 0;
        // Takes the place of the rate entry window. It counts the openings and, when accepted,
        // stores a Compra rate of 3.9 for the date, which the picker must then read back from the
        // table.
        v->AbrirAgregarTC = [&](const std::string& f) {
            ++abiertas;
            if (!c.tcAceptado) return false;
            s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::Ca] +
                                  " (Fecha, Compra, Venta) VALUES (?, 3.9, 3.95)",
                                  {db::Value(*db::Date::parse(f))});
            return true;
        };
        s.ResultadoDialogo = "OK";   // what a rate entry may leave behind
        v->cmdStandard_Click(0);
        if (std::string(c.respuesta).empty()) {
            // Neither accepted nor closed with an answer: the user can correct the data, or cancel
            // as the next line does.
            EXPECT_EQ(v->result(), QDialog::Rejected);
            v->cmdStandard_Click(1);   // cancel: no answer, whatever the rate entry left
            EXPECT_EQ(s.ResultadoDialogo, "");
        } else {
            EXPECT_EQ(s.ResultadoDialogo, c.respuesta);
        }
        if (c.mensaje) {
            ASSERT_FALSE(guion.boxes().empty());
            EXPECT_EQ(guion.boxes().back().text, c.mensaje);
        } else {
            EXPECT_TRUE(guion.boxes().empty()) << guion.boxes().front().text;
        }
        EXPECT_DOUBLE_EQ(editor.cambio, c.cambio);
        // The rate entry opens once where 3.9 was stored or the entry was refused. Cases with a
        // bad date keep tcAceptado true, so they expect no opening at all.
        EXPECT_EQ(abiertas, c.cambio == 3.9 || (c.cambio == -1 && !c.tcAceptado) ? 1 : 0);
        // A blank mask comes back without its underscores, as two slashes; other dates are
        // returned unchanged.
        EXPECT_EQ(editor.fecha, c.fecha == std::string("__/__/____") ? "//" : c.fecha);
        // With two marks nothing goes through Devolver; the caller reads the documents from the
        // work table.
        EXPECT_FALSE(editor.devuelto);
        EXPECT_EQ(p::DocumentosMarcados(s, tabla).size(), 2u);   // the marks stay for posting
    }
}

TEST_F(Selectores, LaBusquedaTomaElTextoLiteralYMueveLaFila) {
    auto v = varios();
    auto* b = v->Busqueda();
    b->Formato = v.get();
    b->FileName = tabla;
    struct Caso { const char* texto; std::size_t filas; };
    // As a wildcard "%" or "_" would find all four documents; taken literally each finds one.
    // Dates match as they are displayed, so 10/04/2024 finds four and 2024-04 none.
    for (const Caso& c : {Caso{"5%_'", 1}, Caso{"%", 1}, Caso{"_", 1}, Caso{"'", 1}, Caso{"F00", 2},
                          Caso{"Comercial", 2}, Caso{"10/04/2024", 4}, Caso{"2024-04", 0}, Caso{"zzz", 0}}) {
        SCOPED_TRACE(c.texto);
        guion.clear();
        v->txtBusqueda()->setText(QString::fromStdString(c.texto));
        EXPECT_EQ(b->Buscar(), c.filas > 0);
        if (c.filas) EXPECT_EQ(b->Numeros().size(), c.filas);
        else {
            ASSERT_EQ(guion.boxes().size(), 1u);
            EXPECT_EQ(guion.boxes()[0].text, "Información no ha sido Encontrada");
        }
    }
    // Matches one document only, so Elegir can be checked by the row it makes current in the
    // picker.
    v->txtBusqueda()->setText("F100");
    ASSERT_TRUE(b->Buscar());
    b->Elegir();
    ASSERT_NE(v->FilaActual(), nullptr);
    EXPECT_EQ(v->FilaActual()->Numero_Documento, "77");
}

TEST_F(Selectores, UnaBusquedaQueFallaSeInformaYNoListaNada) {
    // Damages the balance before the picker is built, because activating it already runs the
    // search.
    s.BaseEmpresa.execute("UPDATE " + s.ArchivosEmpresa[shell::tabla::SN] + " SET Abril_Debe = 2.5 WHERE Numero = '77'");
    auto v = varios();
    EXPECT_TRUE(v->Pagos().filas.empty());
    EXPECT_EQ(v->TDBGrid1()->Array()->Count(1), 0);
    // With no rows to choose from, accepting is disabled.
    EXPECT_FALSE(v->findChild<QPushButton*>("cmdStandard_0")->isEnabled());
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Error");
    EXPECT_NE(guion.boxes()[0].text.find("F100-77"), std::string::npos);
}

TEST_F(Selectores, ListaDeUnAuxiliarEnSusDosModos) {
    editor.auxiliar = "2010";
    {
        p::ListaDocumentosPendientes v(s, settings.get());
        v.fFormato = &editor;
        v.cfFile = tabla;
        v.Activar();
        EXPECT_EQ(v.windowTitle(), "Documentos Pendientes");
        // Of the four documents on the account, two belong to auxiliary 2010.
        ASSERT_EQ(v.Pagos().filas.size(), 2u);
        EXPECT_FALSE(v.TDBGrid1()->isColumnHidden(v.TDBGrid1()->ColumnIndex("Columna2")));
        // Saves a picture of the window only when the environment variable names a file; a normal
        // run skips the block.
        if (const char* captura = std::getenv("VORLAN_CAPTURA")) {
            v.AlternarCancelado(0);
            v.resize(900, 300);
            v.grab().save(captura);
        }
    }
    editor = Editor{};
    editor.auxiliar = "2010";
    p::ListaDocumentosPendientes v(s, settings.get());
    v.fFormato = &editor;
    v.cfFile = tabla;
    // The mode must be set before Activar, which applies the title and hides the payment and mark
    // columns.
    v.iIndex = 1;
    v.Activar();
    EXPECT_EQ(v.windowTitle(), "Documentos de Referencia");
    EXPECT_TRUE(v.TDBGrid1()->isColumnHidden(v.TDBGrid1()->ColumnIndex("Columna2")));
    EXPECT_TRUE(v.TDBGrid1()->isColumnHidden(v.TDBGrid1()->ColumnIndex("Columna3")));
    v.TDBGrid1()->setBookmark(1);
    emit v.TDBGrid1()->DblClick();
    EXPECT_EQ(s.ResultadoDialogo, "1");
    ASSERT_TRUE(editor.devuelto);
    EXPECT_EQ(editor.devuelto->sNroDocumento, v.Pagos().filas[1].Numero_Documento);
    // In reference mode only the document's identity is returned: no amount, side or auxiliary.
    EXPECT_EQ(editor.devuelto->curValor, Currency());
    EXPECT_TRUE(editor.devuelto->sSigno.empty());
    EXPECT_TRUE(editor.devuelto->sAuxiliar.empty());
}

TEST_F(Selectores, ElEditorLosAbreYLeeSuRespuesta) {
    // Two documents marked and accepted: "V".
    QTimer::singleShot(0, [&] {
        // The opener blocks in a modal loop, so this code is queued beforehand and runs inside
        // that loop, where the picker is the active modal window.
        auto* v = qobject_cast<p::VentanaPendientes*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->objectName(), "PendientesVarios");
        v->AlternarCancelado(fila(*v, "1"));
        v->AlternarCancelado(fila(*v, "77"));
        v->findChild<QPushButton*>("cmdStandard_0")->click();
    });
    // Two marks give "V". The editor's default date, 30/04/2024, already has a rate, so no rate
    // entry interrupts the acceptance.
    EXPECT_EQ(p::MostrarPendientesVarios(s, editor, tabla, settings.get(), nullptr), "V");
    EXPECT_EQ(p::DocumentosMarcados(s, tabla).size(), 2u);
    // The next opening starts from an empty table; cancelled: no answer.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<p::VentanaPendientes*>(QApplication::activeModalWidget());
        ASSERT_NE(v, nullptr);
        // The two marks from the previous opening must be gone.
        EXPECT_EQ(v->Pagos().iMarcados(), 0);
        // Pixels; the settings hold fifteen times as much: 40 becomes 600 and 30 becomes 450. The
        // position is kept even though the window is cancelled.
        v->setGeometry(40, 30, 700, 300);
        v->findChild<QPushButton*>("cmdStandard_1")->click();
    });
    EXPECT_EQ(p::MostrarDocumentosPendientes(s, editor, tabla, 0, settings.get(), nullptr), "");
    EXPECT_TRUE(p::DocumentosMarcados(s, tabla).empty());
    // Both pickers keep one rectangle.
    EXPECT_EQ(settings->value("ApVorlan28/W1Left").toString(), "600");
    EXPECT_EQ(settings->value("ApVorlan28/W1Top").toString(), "450");
}
