// The line editor's download of exchange rates against a local server standing for the service.
#include <QMainWindow>
#include <QStatusBar>

#include "app/masters/servidor_falso.h"
#include "editor_fixture.h"
#include "masters/clsVorlanWeb.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaNueva;

namespace {

// A month as the service answers it: 51 characters of preamble, one record per published day.
QByteArray Mes(const std::string& anoMes, const std::vector<std::tuple<int, const char*, const char*>>& dias) {
    // The literal is already 51 characters long (38 for the declaration, 1 for the newline, 12 for
    // the root tag), so the resize changes nothing today. If the literal is edited, it pads or
    // cuts so that the first record still starts at offset 51.
    std::string r = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TipoCambio>";
    r.resize(51, ' ');
    // Days below 10 get a leading zero to keep the date at ten characters: day 4 of "2024-03"
    // gives "2024-03-04,3.710,3.730".
    for (const auto& [dia, compra, venta] : dias)
        r += "<Reg>" + anoMes + "-" + (dia < 10 ? "0" : "") + std::to_string(dia) + "," + compra + "," + venta + "</Reg>";
    return QByteArray::fromStdString(r + "</TipoCambio>");
}

class DescargaTC : public EditorPrueba {
protected:
    void SetUp() override {
        EditorPrueba::SetUp();
        principal = std::make_unique<QMainWindow>();
        srv = std::make_unique<ServidorFalso>();
        s.VentanaPrincipal = principal.get();
    }
    // The session holds only a raw pointer to the window. It is cleared here because the fixture's
    // members, the window among them, are destroyed after TearDown.
    void TearDown() override { s.VentanaPrincipal = nullptr; }
    // Opens a new line dated `fecha` and presses the download button.
    void Descargar(const char* fecha) {
        auto& e = abrir(ModoLineaNueva);
        e.DireccionTipoCambio = [this] { return srv->base() + masters::kRutaTipoCambio; };
        e.tiempoEsperaTC = 5000;
        e.ui.txtFDocumento->setText(QString::fromLatin1(fecha));
        // Read after the date is set, so a rate change caused by entering the date is not mistaken
        // for one caused by the download.
        cambioAntes = e.ui.txtCambio->text();
        // The tests inspect requests, boxes and stored rows as soon as this returns, so they rely
        // on the click handler finishing the whole download before it gives back control.
        e.ui.cmdTipodeCambio->click();
    }
    // The stored rates of a month, "DD compra venta".
    std::vector<std::string> Tasas(const char* desde, const char* hasta) {
        // Both bounds are inclusive. Rows carry only the day number, so a range over several
        // months gives entries that can't be told apart by month.
        std::vector<std::string> r;
        auto st = s.BaseEmpresa.prepare("SELECT Fecha, Compra, Venta FROM Ca WHERE Fecha BETWEEN ? AND ? ORDER BY Fecha");
        st.bindAll({db::Value(desde), db::Value(hasta)});
        while (st.step()) {
            char b[64];
            // Three fixed decimals make the text comparable whatever the service sent: 3.7 reads
            // back as "3.700".
            std::snprintf(b, sizeof b, "%s %.3f %.3f", st.column(0).toDate().display().substr(0, 2).c_str(),
                          st.columnDouble(1), st.columnDouble(2));
            r.emplace_back(b);
        }
        return r;
    }
    std::string Estado() const { return principal->statusBar()->currentMessage().toStdString(); }

    std::unique_ptr<QMainWindow> principal;
    QString cambioAntes;
    std::unique_ptr<ServidorFalso> srv;
};

} // namespace

// The answers are queued in the order the requests must arrive: the previous month first, then the
// document's own month.
TEST_F(DescargaTC, MarzoGuardaSusDiasYLlevaLaUltimaTasaHastaElDiaDelDocumento) {
    srv->respuestas = {Respuesta{200, Mes("2024-02", {{28, "3.700", "3.720"}, {29, "3.705", "3.722"}})},
                      Respuesta{200, Mes("2024-03", {{4, "3.710", "3.730"}, {12, "3.750", "3.760"}, {20, "3.740", "3.750"}})}};
    Descargar("15/03/2024");
    ASSERT_EQ(srv->pedidos.size(), 2u);
    EXPECT_NE(srv->pedidos[0].find("year=2024&month=02"), std::string::npos) << srv->pedidos[0];
    EXPECT_NE(srv->pedidos[1].find("year=2024&month=03"), std::string::npos) << srv->pedidos[1];
    // Day 1 takes February's last rate; the gaps up to the 15th take the last known one.
    std::vector<std::string> esperado;
    // Sixteen rows are expected: 1 to 15 without gaps, plus 20. Days 16 to 19 are skipped because
    // they are unpublished and later than the document's date, while 20 is stored because the
    // service published it. Day 3 expects "03 3.705 3.722", carried from 29 February, and day 15
    // expects the rate of the 12th.
    for (int d = 1; d <= 20; ++d) {
        if (d > 15 && d < 20) continue;
        const char* par = d < 4 ? "3.705 3.722" : d < 12 ? "3.710 3.730" : d < 20 ? "3.750 3.760" : "3.740 3.750";
        esperado.push_back((d < 10 ? "0" : "") + std::to_string(d) + " " + par);
    }
    EXPECT_EQ(Tasas("2024-03-01", "2024-03-31"), esperado);
    // February only supplies the rate to carry forward; its own rows must not be stored.
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Ca WHERE Fecha < '2024-03-01'")->toInt(), 0);
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT MIN(Usuario) FROM Ca WHERE Fecha BETWEEN '2024-03-01' AND '2024-03-31'")->toText(), "ANA");
    EXPECT_TRUE(msgs.boxes().empty());
    EXPECT_EQ(Estado(), "Listo...");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The line itself is left alone: the user picks the rate afterwards.
    EXPECT_EQ(ed->ui.txtCambio->text(), cambioAntes);
}

// The previous month of January crosses the year, so both the month and the year of the first
// request must change. Day 1 then takes the rate of 29 December.
TEST_F(DescargaTC, EneroPideDiciembreDelAnoAnterior) {
    srv->respuestas = {Respuesta{200, Mes("2023-12", {{29, "3.800", "3.820"}})},
                      Respuesta{200, Mes("2024-01", {{2, "3.810", "3.830"}})}};
    Descargar("10/01/2024");
    ASSERT_EQ(srv->pedidos.size(), 2u);
    EXPECT_NE(srv->pedidos[0].find("year=2023&month=12"), std::string::npos) << srv->pedidos[0];
    EXPECT_NE(srv->pedidos[1].find("year=2024&month=01"), std::string::npos) << srv->pedidos[1];
    EXPECT_EQ(Tasas("2024-01-01", "2024-01-03"),
              (std::vector<std::string>{"01 3.800 3.820", "02 3.810 3.830", "03 3.810 3.830"}));
}

// A failed download or a refused store is shown; nothing is stored, and the pointer and the
// status bar come back.
TEST_F(DescargaTC, FallasSeInformanYNoGuardanNada) {
    struct Caso {
        std::deque<Respuesta> respuestas;
        // Requests expected before the download gives up: 1 when the first month already fails, 2
        // when the fault is in the second.
        std::size_t pedidos;
        const char* texto;    // part of the box shown
        const char* titulo;   // the box's title
    };
    const char* editor = "Principal.frmTransacciones.frmTransacciones1.cmdTipodeCambio_Click";
    // The three cases are an HTTP error on the first month, a second month whose body lacks the
    // closing tag, and a well-formed month with a negative buying rate. In the last one the valid
    // February rate must not leave carried days behind either.
    const Caso casos[] = {
        {{Respuesta{500, "caido"}}, 1, "No se pudieron descargar los tipos de cambio de 02/2024.", editor},
        {{Respuesta{200, Mes("2024-02", {{29, "3.7", "3.72"}})}, Respuesta{200, "sin cierre"}},
         2,
         "TipoCambio",
         "clsVorlanWeb.InvokeWebRecordset"},
        {{Respuesta{200, Mes("2024-02", {{29, "3.7", "3.72"}})}, Respuesta{200, Mes("2024-03", {{5, "-3.7", "3.72"}})}},
         2,
         "No se guardó ningún tipo de cambio",
         editor},
    };
    // All cases share one database, so a row left by one would also fail those after it. Requests
    // and boxes are cleared each time so that the counts belong to the current case alone.
    for (const auto& c : casos) {
        srv->respuestas = c.respuestas;
        srv->pedidos.clear();
        msgs.clear();
        Descargar("15/03/2024");
        EXPECT_EQ(srv->pedidos.size(), c.pedidos) << c.texto;
        // Must stop the test on failure, since the next checks index the first box.
        ASSERT_EQ(msgs.boxes().size(), 1u) << c.texto;
        EXPECT_NE(msgs.boxes()[0].text.find(c.texto), std::string::npos) << msgs.boxes()[0].text;
        EXPECT_EQ(msgs.boxes()[0].title, c.titulo);
        EXPECT_TRUE(Tasas("2024-02-01", "2024-03-31").empty()) << c.texto;
        EXPECT_EQ(Estado(), "Listo...");
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}
