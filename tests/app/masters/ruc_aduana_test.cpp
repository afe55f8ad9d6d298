// The taxpayer lookup against a local HTTP server that stands for the customs declarant page.
#include <gtest/gtest.h>

#include <QSettings>

#include "cRUCAduana.h"
#include "qapp.h"
#include "servidor_falso.h"
#include "testutil.h"
#include "ui/messages.h"

using namespace vorlan;
using namespace vorlan::masters;
using vorlan::test::Respuesta;
using vorlan::test::ServidorFalso;

namespace {

// A declarant page as the service returns it (Latin-1, upper-case tags, line breaks).
QByteArray pagina(const std::string& nombre, const std::string& direccion) {
    std::string html = "<HTML><BODY><TABLE>\r\n<TR><TD><P><B>RUC </B></TD><TD><B>20100000001</B></TD></TR>"
                       "<TR><TD><P><B>Nombre </B></TD><TD><B>" +
                       nombre + "</B></TD></TR><TR><TD><P><B>Direcci&#243;n</B></TD><TD>" + direccion +
                       "</TD></TR><TR><TD>Estado</TD><TD>ACTIVO</TD></TR>\r\n</TABLE></BODY></HTML>";
    // The literals are decoded as UTF-8 and written again with one byte per character, as in the
    // charset the server announces by default; a character outside Latin-1 would be lost here.
    return QString::fromStdString(html).toLatin1();
}

// Members are destroyed in reverse order, so the settings object, which writes its ini file at the
// latest when it goes, is gone before the temporary folder that holds the file.
struct RucAduanaTest : ::testing::Test {
    void SetUp() override {
        qapp();
        falso = std::make_unique<ServidorFalso>();
        settings = std::make_unique<QSettings>(QString::fromStdString((tmp.path() / "v.ini").string()), QSettings::IniFormat);
        settings->setValue(kClaveServicio, QString::fromStdString(falso->base() + "/"));
    }
    test::TempDir tmp;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<ServidorFalso> falso;   // made once the application object exists
    ui::ScriptedMessages guion;
    // Elements 0 and 3 receive the name and the address and start empty, so a write shows; the
    // other four hold values that a stray write would change.
    DatosContribuyente datos{"", "uno", "dos", "", "cuatro", "cinco"};
};

} // namespace

TEST_F(RucAduanaTest, EncontradoLlenaNombreYDireccion) {
    // The hexadecimal entity becomes Ñ, the ampersand entity becomes a plain &, and the blanks
    // around the name are cut.
    falso->respuestas = {{200, pagina("  COMERCIAL PE&#xd1;A &amp; HIJOS S.A.C.  ", "AV. LIMA 123 - SAN ISIDRO"), {}, false}};
    EXPECT_TRUE(ConsultarContribuyente(datos, "20100000001", *settings));
    EXPECT_EQ(datos[0], "COMERCIAL PEÑA & HIJOS S.A.C.");
    EXPECT_EQ(datos[3], "AV. LIMA 123 - SAN ISIDRO");
    EXPECT_EQ(datos[1], "uno");   // the other elements are never written
    EXPECT_EQ(datos[5], "cinco");
    ASSERT_EQ(falso->pedidos.size(), 1u);
    EXPECT_EQ(falso->pedidos[0], "GET /servlet/CGDeclarante?accion=init&CG_Codigo=20100000001&CG_DNombre= HTTP/1.1");
    EXPECT_TRUE(guion.boxes().empty());
}

TEST_F(RucAduanaTest, LargosAcotadosYAvisoTemporalRepiteUnaVez) {
    const std::string largo(90, 'N'), calle(120, 'C');
    // The first answer has status 200 too, so it is the text that makes the client ask again. The
    // server drops this answer once used and keeps the page as its last one, hence exactly two
    // requests.
    falso->respuestas = {{200, "<p>si el problema PERSISTE, avisar a nuestra oficina.</p>", {}, false},
                           {200, pagina(largo, calle), {}, false}};
    EXPECT_TRUE(ConsultarContribuyente(datos, "20100000001", *settings));
    EXPECT_EQ(falso->pedidos.size(), 2u);
    EXPECT_EQ(datos[0], std::string(80, 'N'));
    EXPECT_EQ(datos[3], std::string(100, 'C'));
}

TEST_F(RucAduanaTest, NoEncontradoDejaElArregloSinMensaje) {
    struct Caso {
        Respuesta r;
        const char* que;
    };
    const Caso casos[] = {
        {{200, "<HTML><BODY>No existe el declarante</BODY></HTML>", {}, false}, "page without the name row"},
        {{200, pagina("", "AV. X"), {}, false}, "empty name"},
        {{404, "no", {}, false}, "status 404"},
    };
    for (const auto& c : casos) {
        falso->respuestas = {c.r};
        // The whole array is compared with this copy, so the second case also proves that AV. X is
        // not stored when the name beside it is empty.
        DatosContribuyente antes = datos;
        EXPECT_FALSE(ConsultarContribuyente(datos, "20999999999", *settings)) << c.que;
        EXPECT_EQ(datos, antes) << c.que;
    }
    EXPECT_TRUE(guion.boxes().empty()) << ::testing::PrintToString(guion.texts());
}

TEST_F(RucAduanaTest, TiempoAgotadoSeInforma) {
    // With callar set the server takes the request and leaves the connection open without sending
    // a byte, so the wait ends by the client's own limit, set to 300 ms below.
    falso->respuestas = {{200, {}, {}, true}};
    cRUCAduana consulta(PlantillaDeclarante(*settings));
    consulta.tiempoEsperaMs = 300;
    EXPECT_FALSE(consulta.InvokeWebData(datos, "20100000001", "", ""));
    EXPECT_EQ(datos[0], "");
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(guion.boxes()[0].title, "Sunat.cRUC.InvokeWeb");
    EXPECT_NE(guion.boxes()[0].text.find("no respondió a tiempo"), std::string::npos) << guion.boxes()[0].text;
}

TEST_F(RucAduanaTest, SinServicioConfiguradoOSinRuc) {
    // The three calls fail for different reasons: no address, a blank RUC, then an address that is
    // not http. Each adds one message, and the texts below follow the order of the calls.
    settings->remove(kClaveServicio);
    EXPECT_EQ(PlantillaDeclarante(*settings), "");
    EXPECT_FALSE(ConsultarContribuyente(datos, "20100000001", *settings));
    settings->setValue(kClaveServicio, QString::fromStdString(falso->base()));
    EXPECT_FALSE(ConsultarContribuyente(datos, "  ", *settings));
    settings->setValue(kClaveServicio, "file:///etc/passwd?@RUC@");
    EXPECT_FALSE(ConsultarContribuyente(datos, "20100000001", *settings));
    EXPECT_TRUE(falso->pedidos.empty());
    ASSERT_EQ(guion.texts().size(), 3u);
    EXPECT_EQ(guion.texts()[0], "No se ha informado la url");
    EXPECT_EQ(guion.texts()[1], "No se ha informado el RUC");
    EXPECT_EQ(guion.boxes()[0].title, "Sunat.cRUC.InvokeWeb");
    EXPECT_EQ(datos[0], "");
}

TEST(RucAduana, DireccionDeLaConsulta) {
    cRUCAduana c("http://h/x?a=@ruc@&b=@NOMBRE@&c=@Ruc@");
    // The & and = inside the value must come out as %26 and %3D; left as they are, 2010&x=1 would
    // add a parameter x to the query. Ñ becomes its two UTF-8 bytes, %C3%91.
    c.RUC("2010&x=1");
    c.Nombre("PEÑA Y CIA");
    EXPECT_EQ(c.getUrl(), "http://h/x?a=2010%26x%3D1&b=PE%C3%91A%20Y%20CIA&c=2010%26x%3D1");
    c.Url("   ");
    EXPECT_EQ(c.Url(), "http://h/x?a=@ruc@&b=@NOMBRE@&c=@Ruc@");   // blank: the default template
}

TEST(RucAduana, LimpiezaYLectura) {
    // Line breaks and tabs vanish without leaving a blank, so a and b join. The question mark and
    // the apostrophe entity each turn into a blank, which with the blank before them gives the
    // three at the end.
    EXPECT_EQ(LimpiarRespuesta("a\r\n\tb &#XD1;&#xd1;&#209; &amp; ?&#39;"), "ab ÑÑÑ &   ");
    std::string n, d;
    bool conDireccion = false;
    // Lower-case tags, attributes and blanks between the tags are read the same.
    const std::string html = "<tr class=\"f\"> <td><p><b>Nombre</b></p></td> <td width=\"60%\"><b>ACME  SRL</b></td></tr>"
                             "<tr><td><b>Direccion</b></td><td>JR. UNO 1</td></tr>";
    EXPECT_TRUE(LeerDeclarante(html, n, d, conDireccion));
    EXPECT_EQ(n, "ACME SRL");
    EXPECT_TRUE(conDireccion);
    EXPECT_EQ(d, "JR. UNO 1");
    // The name without the address row after it.
    EXPECT_TRUE(LeerDeclarante("<TR><TD><P><B>Nombre </B></TD><TD><B>SOLO</B></TD></TR></TABLE>", n, d, conDireccion));
    EXPECT_EQ(n, "SOLO");
    // The flag is still true from the first call, so the reader has to reset it when no address
    // row follows.
    EXPECT_FALSE(conDireccion);
}

// The lookup names the taxpayer: plain http goes only to this computer; any other address that
// is not https is refused before anything is asked, in the master tables as in the voucher lines.
TEST_F(RucAduanaTest, SoloDireccionesSeguras) {
    const struct {
        const char* base;
        bool segura;
    } casos[] = {
        {"http://sunat.example.com/", false},
        {"ftp://sunat.example.com/", false},
        {"https://sunat.example.com/", true},
        {"http://localhost/", true},
        {"http://127.0.0.1/", true},
        {"http://[::1]/", true},
    };
    for (const auto& c : casos) {
        // The address is just built and judged here; nothing is sent, so the hosts need not exist.
        cRUCAduana consulta(PlantillaServicio(QString::fromLatin1(c.base), kRutaDeclarante, "@RUC@"));
        EXPECT_EQ(DireccionServicioSegura(QUrl(QString::fromStdString(consulta.getUrl()))), c.segura) << c.base;
    }
    settings->setValue(kClaveServicio, "http://sunat.example.com/");
    EXPECT_FALSE(ConsultarContribuyente(datos, "20100000001", *settings));
    ASSERT_FALSE(guion.texts().empty());
    EXPECT_EQ(guion.texts()[0], "La dirección del servicio no es válida o no es segura (https)");
    EXPECT_EQ(datos[0], "");
}
