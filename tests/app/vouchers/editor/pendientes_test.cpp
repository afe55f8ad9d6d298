// The line editor's pending-document lists over balances posted into a real company database:
// the pickers open from the list buttons, and the chosen document goes into the line.
#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <functional>

#include "editor/editor_fixture.h"
#include "grid/TDBGrid.h"
#include "db/text.h"
#include "grid/XArrayDB.h"
#include "pendientes/VentanaPendientes.h"
#include "pendientes/empresa.h"

using namespace vorlan;
using vorlan::db::Currency;
using vouchers::Transacciones1;
namespace p = vorlan::vouchers::pendientes;

namespace {

std::string T(const QLineEdit* c) { return c->text().toStdString(); }
std::string Recortado(const QLineEdit* c) { return db::text::trim(T(c)); }

// The voucher window as the editor sees it, with the window's selected-documents table.
struct Ventana : test::AnfitrionPrueba {
    using AnfitrionPrueba::AnfitrionPrueba;
    std::string cfFile10() const override { return tabla; }
    std::string tabla;
};

class ListasEditor : public test::EmpresaPendientes {
protected:
    void SetUp() override {
        EmpresaPendientes::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString((tmp / "config").string()));
        host.tabla = tabla;
        // The customer invoices and a supplier invoice (credit balance).
        facturasDeClientes();
        postear({"4212101", "20100070970", "01", "E001", "123456789012", 75.25, 1, "E", 3.5});
        s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::Ca] +
                              " (Fecha, Compra, Venta) VALUES ('2024-04-15', 3.71, 3.75)");
    }
    void TearDown() override {
        ed.reset();
        EmpresaPendientes::TearDown();
    }
    // A new line on an account, with or without auxiliary, shown as the window shows it.
    Transacciones1& linea(const std::string& cuenta, const std::string& auxiliar) {
        ed = std::make_unique<Transacciones1>(host);
        host.modo = vouchers::ModoLineaNueva;
        ed->PrepararForm(vouchers::ModoLineaNueva);
        ed->show();
        QApplication::processEvents();
        ed->ui.cmbPlan->setEditText(QString::fromStdString(cuenta));
        ed->ui.txtAuxiliar->setText(QString::fromStdString(auxiliar));
        ed->ui.txtDetalle->setEditText(QStringLiteral("Cobranza"));
        return *ed;
    }
    // Presses list button `index` and works the picker that opens with `enLista`; the picker's
    // object name, or "" when none opened.
    std::string pulsar(int index, const std::function<void(p::VentanaPendientes&)>& enLista) {
        std::string abierto;
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<p::VentanaPendientes*>(QApplication::activeModalWidget());
            if (!v) return;
            abierto = v->objectName().toStdString();
            enLista(*v);
            if (v->isVisible()) v->reject();
        });
        ed->cmdLista_Click(index);
        QApplication::processEvents();
        return abierto;
    }
    // Marks the documents and accepts.
    static std::function<void(p::VentanaPendientes&)> marcar(std::vector<std::string> numeros) {
        return [numeros](p::VentanaPendientes& v) {
            for (const auto& n : numeros) v.AlternarCancelado(fila(v, n));
            v.findChild<QPushButton*>(QStringLiteral("cmdStandard_0"))->click();
        };
    }

    std::vector<std::string> textos() {
        std::vector<std::string> r;
        for (const auto& b : guion.boxes()) r.push_back(b.text);
        return r;
    }

    Ventana host{s};
    std::unique_ptr<Transacciones1> ed;
};

} // namespace

TEST_F(ListasEditor, ElDocumentoElegidoPasaALaLineaConSuImporteEnSuLado) {
    struct Caso {
        const char* cuenta;
        const char* auxiliar;      // of the line before the list opens
        const char* lista;         // the picker that opens
        const char* numero;
        const char* debe;
        const char* haber;
        const char* moneda;
        const char* auxiliarFinal;
        const char* nombre;
    };
    for (const Caso& c : {
             // A line without auxiliary lists every auxiliary's documents and takes the chosen
             // one's; a debit balance is settled on the credit side ("H").
             Caso{"1212101", "", "PendientesVarios", "1", "0.00", "300.00", "N", "2010", "Comercial Lima"},
             // A line with an auxiliary lists only its documents and keeps it.
             Caso{"1212101", "2010", "ListaDocumentosPendientes", "2", "0.00", "120.50", "E", "2010", "Nombre previo"},
             // A credit balance is settled on the debit side; a long number is kept whole.
             Caso{"4212101", "", "PendientesVarios", "123456789012", "75.25", "0.00", "E", "20100070970",
                  "Distribuidora Sur"},
         }) {
        SCOPED_TRACE(c.numero);
        host.focus = 0;
        auto& e = linea(c.cuenta, c.auxiliar);
        e.ui.txtNombre->setText(QStringLiteral("Nombre previo"));
        Transacciones1::PonerImporte(e.ui.txtDebe, *Currency::parse("9.99"));
        EXPECT_EQ(pulsar(0, marcar({c.numero})), c.lista);
        EXPECT_EQ(s.ResultadoDialogo, "1");
        EXPECT_EQ(T(e.ui.txtDebe), c.debe);
        EXPECT_EQ(T(e.ui.txtHaber), c.haber);
        EXPECT_EQ(Recortado(e.ui.txtAuxiliar), c.auxiliarFinal);
        EXPECT_EQ(T(e.ui.txtNombre), c.nombre);
        EXPECT_EQ(T(e.ui.txtDocumento), "01");
        EXPECT_EQ(e.ui.cmbDocumento1->currentText().toStdString(), "Factura");
        EXPECT_EQ(T(e.ui.txtNDocumento), c.numero);
        EXPECT_EQ(T(e.ui.txtMoneda), c.moneda);
        EXPECT_EQ(e.ui.cmbMoneda->currentText().toStdString(), std::string(c.moneda) == "E" ? "Extranjera" : "Nacional");
        EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtVencimiento), "10/04/2024");
        EXPECT_EQ(e.swMonto, 1);
        EXPECT_FALSE(e.swIsDocPendientes);
        EXPECT_EQ(host.focus, 8);
        EXPECT_TRUE(e.isVisible());
    }
    EXPECT_TRUE(guion.boxes().empty());
}

TEST_F(ListasEditor, LaListaDeReferenciasLlenaLaReferenciaYDejaLosImportes) {
    auto& e = linea("1212101", "2010");
    Transacciones1::PonerImporte(e.ui.txtDebe, *Currency::parse("55.00"));
    e.ui.txtMoneda->setText(QStringLiteral("N"));
    EXPECT_EQ(pulsar(1, [](p::VentanaPendientes& v) {
                  EXPECT_EQ(v.windowTitle().toStdString(), "Documentos de Referencia");
                  v.TDBGrid1()->setBookmark(fila(v, "2"));
                  v.findChild<QPushButton*>(QStringLiteral("cmdStandard_0"))->click();
              }),
              "ListaDocumentosPendientes");
    EXPECT_EQ(s.ResultadoDialogo, "1");
    EXPECT_EQ(T(e.ui.txtCodigoReferencia), "01");
    EXPECT_EQ(T(e.ui.txtSerieReferencia), "F001");
    EXPECT_EQ(T(e.ui.txtReferencia), "2");
    EXPECT_EQ(e.ui.cmbReferencia->currentText().toStdString(), "Factura");
    EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtFReferencia), "10/04/2024");
    // The amounts, the currency, the document and the auxiliary stay as they were.
    EXPECT_EQ(T(e.ui.txtDebe), "55.00");
    EXPECT_TRUE(e.ui.txtHaber->text().isEmpty());
    EXPECT_EQ(T(e.ui.txtMoneda), "N");
    EXPECT_TRUE(e.ui.txtDocumento->text().isEmpty());
    EXPECT_EQ(Recortado(e.ui.txtAuxiliar), "2010");
}

TEST_F(ListasEditor, VariosDocumentosCierranElEditorYSinDetalleNoSeAbreLista) {
    // Without a detail no list opens.
    auto& e = linea("1212101", "");
    e.ui.txtDetalle->setEditText(QString());
    EXPECT_EQ(pulsar(0, marcar({"1"})), "");
    EXPECT_EQ(textos(), std::vector<std::string>{"Es indispensable completar información: Detalle"});

    // Two documents marked: the answer "V" cancels the editor; the marked rows stay for the
    // voucher to post.
    e.ui.txtDetalle->setEditText(QStringLiteral("Cobranza"));
    EXPECT_EQ(pulsar(0, marcar({"1", "77"})), "PendientesVarios");
    EXPECT_EQ(s.ResultadoDialogo, "V");
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(host.showForm);
    EXPECT_EQ(p::DocumentosMarcados(s, tabla).size(), 2u);

    // On a repeatable line of a predefined voucher ("&Repetir" shown) the answer stays "V": the
    // line command posts the documents instead of taking a cancel.
    auto& repetible = linea("1212101", "");
    repetible.cmdStandard[2]->setVisible(true);
    s.ResultadoDialogo = "OK";
    EXPECT_EQ(pulsar(0, marcar({"1", "77"})), "PendientesVarios");
    EXPECT_EQ(s.ResultadoDialogo, "V");
    EXPECT_FALSE(repetible.isVisible());

    // Cancelled: nothing changes in the line and the focus goes back to the document.
    auto& otra = linea("1212101", "2010");
    EXPECT_EQ(pulsar(0, [](p::VentanaPendientes& v) { v.reject(); }), "ListaDocumentosPendientes");
    EXPECT_EQ(s.ResultadoDialogo, "");
    EXPECT_TRUE(otra.isVisible());
    EXPECT_TRUE(otra.ui.txtDebe->text().isEmpty());
    EXPECT_EQ(otra.swMonto, 0);
}
