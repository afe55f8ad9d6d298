// The exchange-rate client against a local server standing for the service, and the storing of
// downloaded months in the rate table.
#include <gtest/gtest.h>

#include <QSettings>

#include "TiposCambio.h"
#include "PedidoWeb.h"
#include "clsVorlanWeb.h"
#include "empresa.h"
#include "qapp.h"
#include "servidor_falso.h"
#include "ui/messages.h"

using namespace vorlan;
using namespace vorlan::masters;
using vorlan::test::Respuesta;
using vorlan::test::ServidorFalso;

namespace {

// A reply as the service writes it: 51 characters of preamble, then one record per day.
QByteArray respuesta(const std::string& ano, const std::string& mes, const std::vector<std::tuple<int, std::string, std::string>>& dias,
                     const std::string& cola = "\n") {
    // The 38 characters of the XML declaration, the line break and the 12 of the opening tag make
    // exactly 51, so resize changes nothing; it holds the length at 51 should this text be edited.
    std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TipoCambio>";
    s.resize(51, ' ');
    for (const auto& [d, c, v] : dias) {
        char dd[3];
        std::snprintf(dd, sizeof dd, "%02d", d);
        s += "<Reg>" + ano + "-" + mes + "-" + dd + "," + c + "," + v + "</Reg>";
    }
    return QByteArray::fromStdString(s + cola + "</TipoCambio>");
}

// Status texts go into estados, messages into guion, and downloaded rows into table Ca under the
// user ANA. destino points into emp and its callback holds this, so it must not outlive the
// fixture.
struct TiposCambioTest : ::testing::Test {
    void SetUp() override {
        qapp();
        falso = std::make_unique<ServidorFalso>();
        destino.base = &emp.base;
        destino.tabla = "Ca";
        destino.usuario = "ANA";
        destino.estado = [this](const std::string& t) { estados.push_back(t); };
    }
    std::string plantilla() const { return falso->base() + kRutaTipoCambio; }
    // The stored rows as "DD/MM/YYYY compra venta usuario".
    std::vector<std::string> filas() {
        std::vector<std::string> r;
        auto s = emp.base.prepare("SELECT Fecha, Compra, Venta, Usuario FROM Ca ORDER BY Fecha");
        while (s.step()) {
            char b[96];
            std::snprintf(b, sizeof b, "%s %.4f %.4f %s", s.column(0).toDate().display().c_str(), s.columnDouble(1),
                          s.columnDouble(2), s.columnText(3).c_str());
            r.push_back(b);
        }
        return r;
    }
    // Rows typed by hand belong to LUIS and downloaded ones to ANA, so the last word of a row from
    // filas() tells whether it was replaced. iso must be a real date, because the parsed result is
    // dereferenced at once.
    void tipear(const std::string& iso, double c, double v) {
        emp.base.execute("INSERT INTO Ca (Fecha, Compra, Venta, Usuario) VALUES (?1, ?2, ?3, 'LUIS')",
                         {db::Value(*db::Date::parse(iso)), c, v});
    }
    test::EmpresaPrueba emp{{{"xCtbCam", "Ca"}}};
    std::unique_ptr<ServidorFalso> falso;
    ui::ScriptedMessages guion;
    DestinoTC destino;
    std::vector<std::string> estados;
};

} // namespace

TEST(LeerTiposCambio, FormasDeLaRespuesta) {
    struct Caso {
        std::string cuerpo;
        bool ok;
        size_t filas;
        const char* que;
    };
    const std::string pre(51, ' ');
    const Caso casos[] = {
        {pre + "</TipoCambio>", true, 0, "closing tag without records"},
        {pre + "<Reg>2021-03-05,3.315,3.32</Reg><Reg>2021-03-08,3.3,3.31</Reg>\r\n </TipoCambio>", true, 2, "trailing text dropped"},
        {pre + "<reg>2021-03-05,3.315,3.32</reg></tipocambio>", true, 1, "lower-case tags"},
        {pre + "<Reg>2021-03-05,3.315,3.32</Reg>", false, 0, "no closing tag"},
        {pre + "<Reg>2021-03-05,3.315</Reg></TipoCambio>", false, 0, "short record"},
        {pre + "<Reg>2021-03-05,3.315,x</Reg></TipoCambio>", false, 0, "value not a number"},
        {pre + "<Reg>2021-03-xx,3.3,3.4</Reg></TipoCambio>", false, 0, "day not a number"},
    };
    for (const auto& c : casos) {
        RecordsetTC rs;
        std::string error;
        EXPECT_EQ(LeerTiposCambio(c.cuerpo, rs, error), c.ok) << c.que;
        // A refused reply must leave no rows, even when the fault is in the last field of the
        // record, and must give a reason in error.
        EXPECT_EQ(rs.size(), c.filas) << c.que;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.que;
        }
    }
    RecordsetTC rs;
    std::string error;
    ASSERT_TRUE(LeerTiposCambio(pre + "<Reg>2021-03-05,3.315,3.3200</Reg></TipoCambio>", rs, error));
    EXPECT_EQ(rs[0].Dia, 5);
    EXPECT_DOUBLE_EQ(rs[0].Compra, 3.315);
    EXPECT_DOUBLE_EQ(rs[0].Venta, 3.32);
}

TEST(ClsVorlanWeb, DireccionDelPedido) {
    clsVorlanWeb w("https://tc.example/api/getTipoCambio.php?year=@año@&month=@Mes@");
    w.Mes("03");
    w.Año("2021");
    EXPECT_EQ(w.getUrl(), "https://tc.example/api/getTipoCambio.php?year=2021&month=03");
    w.Url(" ");
    EXPECT_EQ(w.Url(), "https://tc.example/api/getTipoCambio.php?year=@año@&month=@Mes@");
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "vorlan-test-none");
    // This store is in the user's own settings area, not in a temporary folder, so the key written
    // here is removed again below. The address ends in a slash and the path begins with one; the
    // template has to keep just one of them.
    s.setValue(kClaveTipoCambio, "https://tc.example/");
    EXPECT_EQ(PlantillaTipoCambio(s), std::string("https://tc.example") + kRutaTipoCambio);
    s.remove(kClaveTipoCambio);
    EXPECT_EQ(PlantillaTipoCambio(s), "");
}

TEST_F(TiposCambioTest, MesFaltanteEstadoNoOkYRespuestaInvalida) {
    clsVorlanWeb w(plantilla());
    // The recordset starts with one row, so the checks can tell replacing from appending: after
    // the good download it has one row, not two.
    RecordsetTC rs{{1, 1, 1}};
    // The call is refused for its blank month before anything is sent, yet its year is kept: the
    // next call gives none and asks for 2021.
    EXPECT_FALSE(w.InvokeWebRecordset(rs, " ", "2021", ""));
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].text, "No se ha informado el mes");
    EXPECT_EQ(guion.boxes()[0].title, "clsVorlanWeb.InvokeWeb");
    EXPECT_TRUE(falso->pedidos.empty());

    falso->respuestas = {{200, respuesta("2021", "03", {{5, "3.315", "3.32"}}), "text/xml", false}};
    EXPECT_TRUE(w.InvokeWebRecordset(rs, "03", "", ""));   // the year given before stays
    ASSERT_EQ(rs.size(), 1u);
    ASSERT_EQ(falso->pedidos.size(), 1u);
    EXPECT_EQ(falso->pedidos[0], "GET /api/getTipoCambio.php?year=2021&month=03 HTTP/1.1");

    guion.clear();
    falso->respuestas = {{500, "error", "text/plain", false}};
    EXPECT_FALSE(w.InvokeWebRecordset(rs, "04", "2021", ""));
    EXPECT_TRUE(guion.boxes().empty());   // a status other than 200 shows nothing
    EXPECT_EQ(rs.size(), 1u);            // and leaves the recordset as it was

    // Status 200 with a page that is not the rate list fails in the reading step, not in the
    // request, so this time a message appears and its title names InvokeWebRecordset instead of
    // InvokeWeb.
    falso->respuestas = {{200, "<html>mantenimiento</html>", "text/html", false}};
    EXPECT_FALSE(w.InvokeWebRecordset(rs, "04", "2021", ""));
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "clsVorlanWeb.InvokeWebRecordset");
}

TEST_F(TiposCambioTest, DescargaDeEneroLlenaHuecosDesdeDiciembre) {
    // The previous month is needed for the days before the first January rate: 1 to 3 January take
    // the 31 December rates, 3.62 and 3.63. Inside the month a gap takes the last published day
    // before it, so the 6th and 7th repeat the 5th.
    falso->respuestas = {
        {200, respuesta("2020", "12", {{30, "3.6000", "3.6100"}, {31, "3.6200", "3.6300"}}), "text/xml", false},
        {200, respuesta("2021", "01", {{4, "3.6300", "3.6400"}, {5, "3.6400", "3.6500"}, {8, "3.6500", "3.6600"}, {12, "3.6600", "3.6700"}}),
         "text/xml", false}};
    // The date gives both the months to fetch and the last day to fill: gaps close up to the 10th,
    // so the 11th gets no row, while the 12th was published and does.
    ASSERT_TRUE(DescargarTiposCambio(destino, plantilla(), "10/01/2021", "Principal.frmCambios"));
    ASSERT_EQ(falso->pedidos.size(), 2u);
    EXPECT_EQ(falso->pedidos[0], "GET /api/getTipoCambio.php?year=2020&month=12 HTTP/1.1");
    EXPECT_EQ(falso->pedidos[1], "GET /api/getTipoCambio.php?year=2021&month=01 HTTP/1.1");
    const std::vector<std::string> esperado = {
        "01/01/2021 3.6200 3.6300 ANA", "02/01/2021 3.6200 3.6300 ANA", "03/01/2021 3.6200 3.6300 ANA",
        "04/01/2021 3.6300 3.6400 ANA", "05/01/2021 3.6400 3.6500 ANA", "06/01/2021 3.6400 3.6500 ANA",
        "07/01/2021 3.6400 3.6500 ANA", "08/01/2021 3.6500 3.6600 ANA", "09/01/2021 3.6500 3.6600 ANA",
        "10/01/2021 3.6500 3.6600 ANA", "12/01/2021 3.6600 3.6700 ANA"};   // after the 10th only published days
    EXPECT_EQ(filas(), esperado);
    // texts().front() would be undefined on an empty list, but the streamed part is evaluated just
    // when the check fails, and then there is a text.
    EXPECT_TRUE(guion.boxes().empty()) << guion.texts().front();
    EXPECT_EQ(estados.front(), "Cargando T/C Anteriores desde SUNAT...");
    EXPECT_EQ(estados.back(), "Listo...");
}

TEST_F(TiposCambioTest, FebreroSinDiasInexistentesYSinMesAnterior) {
    // March fetches February of the same year; 29 to 31 February are never stored.
    RecordsetTC anterior;
    RecordsetTC actual = {{3, 3.5, 3.6}, {30, 3.55, 3.65}};
    // 31 is passed as the last day to fill, though February 2021 ends on the 28th. The published
    // 30 must be dropped, and the rate of the 3rd runs on to the 28th: 28 - 3 + 1 = 26 rows.
    GrabarTiposdeCambio(destino, anterior, actual, 31, "02", "2021");
    // Without a previous month the days before the first published one are not stored.
    EXPECT_EQ(filas().size(), 26u);   // 3 to 28 February
    EXPECT_EQ(filas().front(), "03/02/2021 3.5000 3.6000 ANA");
    EXPECT_EQ(filas().back(), "28/02/2021 3.5000 3.6000 ANA");
    EXPECT_EQ(MesAnterior("03", "2021"), std::make_pair(std::string("02"), std::string("2021")));
    EXPECT_EQ(MesAnterior("01", "2021"), std::make_pair(std::string("12"), std::string("2020")));
}

TEST_F(TiposCambioTest, TiposTecleadosSeReemplazanSoloConConfirmacion) {
    tipear("2021-03-02", 3.7, 3.71);   // typed by hand with other rates
    tipear("2021-03-03", 3.6, 3.61);   // typed with the same rates as the service
    const RecordsetTC actual = {{2, 3.6, 3.61}, {3, 3.6, 3.61}};
    struct Caso {
        ui::Answer respuesta;
        const char* dia2;
    };
    // No has to come before Yes: both rounds use the same table, and the refusal leaves the typed
    // 3.7 in place, so the second round still finds a difference to ask about.
    for (const Caso& c : {Caso{ui::Answer::No, "02/03/2021 3.7000 3.7100 LUIS"}, Caso{ui::Answer::Yes, "02/03/2021 3.6000 3.6100 ANA"}}) {
        guion.clear();
        guion.answer(c.respuesta);
        // With no previous month, day 1 gets no row, so filas()[0] is the 2nd and filas()[1] the
        // 3rd. The question must name the 2nd, whose rates differ, and leave out the 3rd.
        const ResultadoTC r = GrabarTiposdeCambio(destino, {}, actual, 3, "03", "2021");
        ASSERT_EQ(guion.boxes().size(), 1u);
        EXPECT_EQ(guion.boxes()[0].icon, ui::Icon::Question);
        EXPECT_NE(guion.boxes()[0].text.find("02/03/2021"), std::string::npos);
        EXPECT_EQ(guion.boxes()[0].text.find("03/03/2021"), std::string::npos);
        EXPECT_EQ(filas()[0], c.dia2);
        EXPECT_EQ(filas()[1], "03/03/2021 3.6000 3.6100 LUIS");   // same rates: left alone
        EXPECT_EQ(r.conservados, c.respuesta == ui::Answer::No ? 1 : 0);
    }
    // Nothing differs any more: no question.
    guion.clear();
    GrabarTiposdeCambio(destino, {}, actual, 3, "03", "2021");
    EXPECT_TRUE(guion.boxes().empty());
}

TEST_F(TiposCambioTest, ValoresInverosimilesNoGuardanNada) {
    struct Caso {
        RecordsetTC anterior, actual;
        const char* que;
    };
    // Where day 1 is good by itself it must not be stored either: a bad later day refuses the
    // whole month. In the second case 2.2 is measured against the 3.3 of the 28th in the previous
    // month.
    const Caso casos[] = {
        {{}, {{1, 3.3, 3.31}, {2, 33.0, 33.1}}, "a tenfold jump"},
        {{{28, 3.3, 3.31}}, {{2, 2.2, 2.21}}, "a fall against the previous month"},
        {{}, {{1, 3.3, 3.31}, {2, -3.3, 3.31}}, "a negative rate"},
        {{}, {{1, 3.3, 3.31}, {2, 0, 3.31}}, "a buying rate missing on its own"},
        {{}, {{1, 3.3, 3.31}, {32, 3.3, 3.31}}, "a day outside the month"},
    };
    for (const auto& c : casos) {
        EXPECT_THROW(GrabarTiposdeCambio(destino, c.anterior, c.actual, 5, "03", "2021"), std::runtime_error) << c.que;
        EXPECT_TRUE(filas().empty()) << c.que;
    }
    // Through the button: the failure is shown with the window's title and nothing is stored.
    falso->respuestas = {{200, respuesta("2021", "02", {}), "text/xml", false},
                         {200, respuesta("2021", "03", {{1, "3.3", "3.31"}, {2, "0.33", "0.331"}}), "text/xml", false}};
    EXPECT_FALSE(DescargarTiposCambio(destino, plantilla(), "05/03/2021", "Principal.frmCambios"));
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Principal.frmCambios.cmdTipodeCambio_Click");
    EXPECT_TRUE(filas().empty());
}

TEST_F(TiposCambioTest, FallaDeLaDescargaNoGuardaNada) {
    // The single answer in the queue repeats, so a second request would be served and counted; a
    // count of one proves that the first failure ends the download.
    falso->respuestas = {{404, "no", "text/plain", false}};
    EXPECT_FALSE(DescargarTiposCambio(destino, plantilla(), "05/03/2021", "Principal.frmCambios"));
    EXPECT_EQ(falso->pedidos.size(), 1u);   // the month of the date is not asked after a failure
    EXPECT_TRUE(filas().empty());
    EXPECT_TRUE(guion.boxes().empty());
    EXPECT_EQ(estados.size(), 4u);   // the three step texts and "Listo..."
}

// Every web request goes through one checked path: https, or plain http only to this computer;
// a redirect goes on only to such an address; a POST carries its body and headers.
TEST(PedidoWeb, SoloDireccionesSegurasTambienTrasUnaRedireccion) {
    // This test has no fixture, so it makes the application object itself before the server opens
    // its socket.
    qapp();
    test::ServidorFalso srv;
    PedidoWeb p;
    p.tiempoEsperaMs = 4000;
    // The ftp address is on this computer and is refused as well, so the scheme counts as much as
    // the host; the last one has no host at all.
    for (const char* url : {"http://tc.example.com/api", "ftp://127.0.0.1/x", "file:///etc/passwd", "http:///sinhost"}) {
        p.url = QString::fromUtf8(url);
        const RespuestaWeb r = PedirPagina(p);
        EXPECT_EQ(r.numeroError, kErrorAplicacion) << url;
        EXPECT_EQ(r.error.rfind("La dirección del servicio no es válida o no es segura (https)", 0), 0u) << url;
    }
    EXPECT_TRUE(srv.pedidos.empty());
    // A redirect to another host over plain http is not followed.
    srv.respuestas = {test::Respuesta{302, "", "text/plain", false, "http://tc.example.com/robado"}};
    p.url = QString::fromStdString(srv.base() + "/tc");
    RespuestaWeb r = PedirPagina(p);
    EXPECT_EQ(r.numeroError, kErrorAplicacion);
    EXPECT_EQ(r.error, "El servicio redirigió el pedido a una dirección que no es segura");
    EXPECT_EQ(srv.pedidos.size(), 1u);
    // A redirect on this computer is followed; a POST sends its body and headers.
    srv.pedidos.clear();
    // The 302 is dropped once used and the 200 stays as the last answer, so it also serves the
    // POST further down.
    srv.respuestas = {test::Respuesta{302, "", "text/plain", false, QByteArray::fromStdString(srv.base() + "/otro")},
                      test::Respuesta{200, "listo", "text/plain"}};
    r = PedirPagina(p);
    EXPECT_EQ(r.numeroError, 0) << r.error;
    EXPECT_EQ(r.cuerpo, "listo");
    EXPECT_EQ(srv.pedidos, (std::vector<std::string>{"GET /tc HTTP/1.1", "GET /otro HTTP/1.1"}));
    srv.completos.clear();
    // Filling envio is what turns the request into a POST; the url and the waiting time set before
    // stay in force.
    p.envio = "{\"a\":1}";
    p.cabeceras = {{"X-Prueba", "si"}};
    r = PedirPagina(p);
    ASSERT_EQ(srv.completos.size(), 1u);
    EXPECT_TRUE(srv.completos[0].startsWith("POST /tc "));
    EXPECT_TRUE(srv.completos[0].contains("X-Prueba: si"));
    EXPECT_TRUE(srv.completos[0].endsWith("{\"a\":1}"));
}
