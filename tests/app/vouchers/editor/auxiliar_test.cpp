// The auxiliary of a journal line: the code box's keys and search, the online taxpayer check
// against a local server standing for the customs declarant page, the lookups on leaving the
// document type, date and name, and the quick add of an auxiliary.
#include <QImage>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSettings>
#include <cstdlib>

#include "testutil.h"
#include "AgregarAuxiliar.h"
#include "Identidad.h"
#include "TablaAuxiliares.h"
#include "app/masters/servidor_falso.h"
#include "editor_fixture.h"
#include "grilla/BotonBuscar.h"
#include "listgrid/Aperturas.h"
#include "datos_publicados.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::AgregarAuxiliar;
using vouchers::ModoLineaModificar;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {

// A valid RUC from its first ten digits.
std::string Ruc(const std::string& base) { return base + std::to_string(common::DigitoVerificadorRUC(base)); }

// The declarant page with a name row and, when given, the address row after it.
QByteArray Declarante(const std::string& nombre, const std::string& direccion = {}) {
    // The name goes in unescaped, so a test passes its entities ready-made, such as PE&#209;A.
    std::string html = "<html><body><table><tr><td><b>Nombre</b></td><td>" + nombre + "</td></tr>";
    if (!direccion.empty()) html += "<tr><td>Direcci&#243;n</td><td>" + direccion + "</td></tr>";
    // The page is sent as Latin-1 bytes, not UTF-8; a character outside that set would turn into a
    // question mark.
    return QString::fromStdString(html + "</table></body></html>").toLatin1();
}
// Holds no table and so no name row, which is how a test says that the number is unknown.
const QByteArray kSinDeclarante = "<html><body>No existe el declarante</body></html>";

// Filled by position in fila(), so the order of these fields must follow the columns of the SELECT
// there.
struct FilaAuxiliar {
    std::string Auxiliar, Nombre, NVia, Tipo_Documento, RUC, Comercial, Usuario, Fecha;
};

// Gives each test its own local server, a settings file pointing at it and an editor line that
// uses both. Dialog hooks that tests replace are put back afterwards.
class AuxiliarPrueba : public EditorPrueba {
protected:
    void SetUp() override {
        EditorPrueba::SetUp();
        // Started before the settings are written, because its address goes into them.
        srv = std::make_unique<ServidorFalso>();
        ini = std::make_unique<QSettings>(QString::fromStdString((tmp.path() / "v.ini").string()), QSettings::IniFormat);
        ini->setValue(masters::kClaveServicio, QString::fromStdString(srv->base() + "/"));
        // Kept because tests overwrite this process-wide hook with lambdas that refer to their own
        // local variables.
        mostrarAntes = app::MostrarDialogoModal();
        // There is no WHERE because the table starts with a single row, 20100066603. It gets an
        // address and a type so that tests can see whether a lookup leaves them alone.
        s.BaseEmpresa.execute("UPDATE Au2024 SET RUC = '20100066603', NVia = 'JR. ANTIGUO 1', Tipo_Documento = '000006'");
    }
    void TearDown() override {
        // Both hooks must be reset here, or a later test could call a lambda whose captured
        // variables no longer exist.
        app::AbridorBusqueda() = nullptr;
        app::MostrarDialogoModal() = mostrarAntes;
    }

    // A new line on an account that asks for an auxiliary.
    Transacciones1& linea(int modo = ModoLineaNueva) {
        auto& e = abrir(modo);
        // The editor receives a plain pointer; the fixture keeps ownership of the settings.
        e.Configuracion = ini.get();
        // Reads the flag when called, so a test may switch enLinea without rebuilding the editor.
        e.HayInternet = [this] { return enLinea; };
        e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
        e.ValidateField(e.ui.cmbPlan);
        // Drops whatever the account check said, so that tests count their own messages from zero.
        msgs.clear();
        return e;
    }
    // A new line (see linea) with the auxiliary's code and, when given, its name typed in.
    Transacciones1& escrita(const std::string& codigo, const char* nombre = nullptr) {
        auto& e = linea();
        e.ui.txtAuxiliar->setText(QString::fromStdString(codigo));
        // A null name leaves the box as it was, whereas an empty string empties it.
        if (nombre) e.ui.txtNombre->setText(QString::fromUtf8(nombre));
        return e;
    }
    // Types into the quick-add form: code, name, document type (its box and its list) and, when
    // given, the document number.
    static void llenar(AgregarAuxiliar& f, const char* codigo, const char* nombre, const char* tipo,
                       const char* numero = nullptr) {
        f.ui.txtCodigo->setText(QString::fromUtf8(codigo));
        f.ui.txtNombre->setText(QString::fromUtf8(nombre));
        f.ui.txtDocumento->setText(QString::fromUtf8(tipo));
        // Setting text from code raises no focus event, so the list's entry is looked up here to
        // keep it in step with the type's box.
        f.ui.cmbDocumento->setEditText(f.mnDocumento->FindComboTrue(QString::fromUtf8(tipo), 1, 0));
        if (numero) f.ui.txtRuc->setText(QString::fromUtf8(numero));
    }
    // Returns nullopt when there is no such row. Auxiliar comes back as stored, trailing blanks
    // included, so tests can check the padding.
    std::optional<FilaAuxiliar> fila(const std::string& codigo) {
        auto st = s.BaseEmpresa.prepare("SELECT Auxiliar, Nombre, NVia, Tipo_Documento, RUC, Comercial, Usuario, Fecha "
                                        "FROM Au2024 WHERE Auxiliar = ?");
        st.bind(1, db::Value(codigo));
        if (!st.step()) return std::nullopt;
        return FilaAuxiliar{st.columnText(0), st.columnText(1), st.columnText(2), st.columnText(3),
                            st.columnText(4), st.columnText(5), st.columnText(6), st.columnText(7)};
    }
    std::int64_t filas() { return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Au2024")->toInt(); }
    // Replaces all prepared answers with this one, so it has to be called before the action that
    // sends the request.
    void responder(const QByteArray& cuerpo, int estado = 200) { srv->respuestas = {Respuesta{estado, cuerpo, {}, false}}; }
    static void tecla(QWidget* w, int key, const QString& texto = {}, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent k(QEvent::KeyPress, key, m, texto);
        QApplication::sendEvent(w, &k);
    }
    // An index past the end gives a readable text, so a request that was never sent fails a
    // comparison instead of reading outside the list.
    std::string pedido(std::size_t i) const {
        return i < srv->pedidos.size() ? srv->pedidos[i] : std::string("(ninguno)");
    }

    std::unique_ptr<ServidorFalso> srv;
    std::unique_ptr<QSettings> ini;
    std::function<void(QDialog&)> mostrarAntes;
    bool enLinea = true;
};

} // namespace

// --- names, document types, lookup numbers ---------------------------------------------------------

TEST(NombreContribuyente, EntidadesDecodificadasApostrofoYPreguntaEnBlanco) {
    // llega is the text as it arrives from the page, queda what must remain after cleaning.
    struct Caso {
        const char* llega;
        const char* queda;
    };
    // The apostrophe and the question mark each become a blank, so D&#39;ONOFRIO gives D ONOFRIO.
    // Unknown entities, a bare ampersand, code 0 and a code beyond the Unicode range stay as
    // written. Outer blanks go, but the double blank inside PE?A  E.I.R.L. is kept.
    for (const Caso& c : {Caso{"COMERCIAL PE&#209;A &amp; HIJOS S.A.C.", "COMERCIAL PEÑA & HIJOS S.A.C."},
                          Caso{"G&Uuml;ELL &ntilde;and&uacute; &#xD1;U&#xf1;EZ", "GÜELL ñandú ÑUñEZ"},
                          Caso{"D&#39;ONOFRIO &quot;SAC&quot;", "D ONOFRIO \"SAC\""},
                          Caso{"PE?A  E.I.R.L.", "PE A  E.I.R.L."},
                          Caso{"A &B &noexiste; &#0; &#99999999;", "A &B &noexiste; &#0; &#99999999;"},
                          Caso{"  PEÑA  ", "PEÑA"}}) {
        // These plain tests have no fixture, so the application object is asked for here.
        qapp();
        EXPECT_EQ(vouchers::LimpiarNombreContribuyente(c.llega, 50), c.queda) << c.llega;
    }
    // Cut after decoding, by characters (an "Ñ" is one).
    EXPECT_EQ(vouchers::LimpiarNombreContribuyente(std::string(48, 'N') + "&#209;&#209;XYZ", 50), std::string(48, 'N') + "ÑÑ");
}

TEST(NombreContribuyente, TipoYNumeroDeConsultaPorLargoDelCodigo) {
    struct Caso {
        const char* codigo;
        const char* tipo;
        const char* consulta;
    };
    // Eleven characters give type 000006 and eight give 000001, after trimming; other lengths give
    // 000000. A DNI is asked as a RUC: 10, then 12345678, then check digit 1, giving 10123456781.
    // 1234567A has the DNI length but is not numeric, so it keeps the type and gets no number.
    for (const Caso& c : {Caso{"20100066603", "000006", "20100066603"}, Caso{"12345678", "000001", "10123456781"},
                          Caso{" 12345678  ", "000001", "10123456781"}, Caso{"1234567A", "000001", ""},
                          Caso{"ABC123", "000000", ""}, Caso{"2010006660", "000000", ""}}) {
        EXPECT_EQ(vouchers::TipoDocumentoDeCodigo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(vouchers::RUCParaConsulta(c.codigo), c.consulta) << c.codigo;
    }
}

// --- the online taxpayer check ---------------------------------------------------------------------

TEST_F(AuxiliarPrueba, ConsultaWebRechazaSinPreguntarNiEscribir) {
    struct Caso {
        const char* codigo;
        bool enLinea;
        const char* mensaje;   // nullptr: none, the focus goes to the name box
    };
    const auto antes = filas();
    // 20100066604 is the stored RUC with its last digit changed, so the check digit fails. Codes
    // that are neither eight nor eleven characters long are passed over without a message.
    for (const Caso& c : {Caso{"20100066603", false, "No se puede acceder a Internet."},
                          Caso{"20100066604", true, "Ingreso de RUC Errado."},
                          Caso{"1234567A", true, "Ingreso de DNI Errado."}, Caso{"2010006660", true, nullptr},
                          Caso{"ABC123", true, nullptr}}) {
        enLinea = c.enLinea;
        auto& e = escrita(c.codigo, "Escrito");
        e.cmdAuxiliar_Click();
        if (c.mensaje) {
            ASSERT_EQ(msgs.boxes().size(), 1u) << c.codigo;
            EXPECT_EQ(msgs.boxes()[0].text, c.mensaje) << c.codigo;
        } else
            EXPECT_TRUE(msgs.boxes().empty()) << c.codigo;
        EXPECT_EQ(e.ui.txtNombre->text().toStdString(), "Escrito") << c.codigo;
        // Ends this activation so that the next case starts from a freshly opened line.
        e.hide();
    }
    // Every case must be turned down before the network is touched, including those with a
    // connection.
    EXPECT_TRUE(srv->pedidos.empty());
    EXPECT_EQ(filas(), antes);
}

TEST_F(AuxiliarPrueba, ConsultaWebCreaElAuxiliarConNombreYDireccion) {
    // The check digit works out as 5, so the code is 20601234565. It must be valid, or the lookup
    // would stop before sending anything.
    const std::string ruc = Ruc("2060123456");
    responder(Declarante("COMERCIAL PE&#209;A &amp; G&Uuml;ELL S.A.C.", "AV. LIMA 123"));
    auto& e = escrita(ruc);
    e.cmdAuxiliar_Click();
    EXPECT_TRUE(msgs.boxes().empty());
    // CG_DNombre is sent empty; the blank after its equals sign is the separator before the HTTP
    // version.
    EXPECT_EQ(pedido(0), "GET /servlet/CGDeclarante?accion=init&CG_Codigo=" + ruc + "&CG_DNombre= HTTP/1.1");
    EXPECT_EQ(e.ui.txtNombre->text().toStdString(), "COMERCIAL PEÑA & GÜELL S.A.C.");
    const auto f = fila(ruc);
    // Fatal because the optional is dereferenced in the lines that follow.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Nombre, "COMERCIAL PEÑA & GÜELL S.A.C.");
    EXPECT_EQ(f->NVia, "AV. LIMA 123");
    EXPECT_EQ(f->Tipo_Documento, "000006");
    EXPECT_EQ(f->RUC, ruc);
    // The seeded row has no user, so a name in this column shows that the lookup wrote the row.
    EXPECT_EQ(f->Usuario, "ANA");
    EXPECT_EQ(f->Fecha, db::Date::today().format("yyyy-mm-dd"));
}

TEST_F(AuxiliarPrueba, UnDNISeConsultaPorSuRUCYSeGuardaBajoElDNI) {
    responder(Declarante("QUISPE MAMANI JUAN", "JR. PUNO 456"));
    auto& e = escrita("12345678");
    e.cmdAuxiliar_Click();
    // The number sent is the RUC built from the DNI, while the row checked below is filed under
    // the DNI as typed.
    EXPECT_EQ(pedido(0), "GET /servlet/CGDeclarante?accion=init&CG_Codigo=10123456781&CG_DNombre= HTTP/1.1");
    const auto f = fila("12345678");
    ASSERT_TRUE(f);
    // Codes are stored padded with blanks to 11 characters, here eight digits and three blanks.
    EXPECT_EQ(f->Auxiliar, "12345678   ");
    // Holds the DNI, not the number built for the query.
    EXPECT_EQ(f->RUC, "12345678");
    EXPECT_EQ(f->Tipo_Documento, "000001");
    EXPECT_EQ(f->Nombre, "QUISPE MAMANI JUAN");
}

TEST_F(AuxiliarPrueba, AuxiliarExistenteConservaSusDatosCuandoNoSeHallaNada) {
    struct Caso {
        QByteArray cuerpo;
        int estado;
        const char* que;
    };
    // Three ways of finding nothing: a page without the name row, a name row that is empty, and an
    // HTTP error.
    for (const Caso& c : {Caso{kSinDeclarante, 200, "no taxpayer"}, Caso{Declarante(""), 200, "empty name"},
                          Caso{"no", 500, "service failing"}}) {
        responder(c.cuerpo, c.estado);
        auto& e = escrita("20100066603", "Nombre escrito");
        e.cmdAuxiliar_Click();
        EXPECT_EQ(e.ui.txtNombre->text().toStdString(), "Nombre escrito") << c.que;
        const auto f = fila("20100066603");
        ASSERT_TRUE(f) << c.que;
        EXPECT_EQ(f->Nombre, "Proveedor SAC") << c.que;
        EXPECT_EQ(f->NVia, "JR. ANTIGUO 1") << c.que;
        // A user here would mean that the row had been rewritten, even with the same name and
        // address.
        EXPECT_EQ(f->Usuario, "") << c.que;
        EXPECT_EQ(filas(), 1) << c.que;
        e.hide();
    }
    // A code the service does not know is not created either.
    responder(kSinDeclarante);
    // The check digit is right, so the request does go out and it is the answer that prevents the
    // new row.
    auto& e = escrita(Ruc("2099999999"));
    e.cmdAuxiliar_Click();
    EXPECT_FALSE(fila(Ruc("2099999999")));
}

TEST_F(AuxiliarPrueba, AuxiliarExistenteSeActualizaEnSuLugar) {
    // A page without the address row: the name is replaced, the stored address stays.
    responder(Declarante(std::string(60, 'P')));
    auto& e = escrita("20100066603");
    e.cmdAuxiliar_Click();
    const auto f = fila("20100066603");
    ASSERT_TRUE(f);
    // The name is cut from 60 to 50 characters.
    EXPECT_EQ(f->Nombre, std::string(50, 'P'));
    // A missing address row means the address is not known, so it must not blank the stored one.
    EXPECT_EQ(f->NVia, "JR. ANTIGUO 1");
    EXPECT_EQ(f->Usuario, "ANA");
    EXPECT_EQ(filas(), 1);
    // With the address: cut to 100 characters.
    responder(Declarante("PROVEEDOR NUEVO", std::string(120, 'C')));
    // Clicking again on the same open line asks again; the earlier result is not reused.
    e.cmdAuxiliar_Click();
    EXPECT_EQ(fila("20100066603")->NVia, std::string(100, 'C'));
    EXPECT_EQ(fila("20100066603")->Nombre, "PROVEEDOR NUEVO");
}

TEST_F(AuxiliarPrueba, ConsultaWebSoloPorDireccionSegura) {
    // Overrides the local server's address from SetUp with one that is not https; the value is
    // read at lookup time, so setting it here is enough.
    ini->setValue(masters::kClaveServicio, QStringLiteral("http://sunat.example.com/"));
    auto& e = escrita("20100066603");
    e.cmdAuxiliar_Click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_EQ(msgs.boxes()[0].text, "La dirección del servicio no es válida o no es segura (https)");
    EXPECT_EQ(fila("20100066603")->Nombre, "Proveedor SAC");
}

TEST_F(AuxiliarPrueba, UnaEscrituraFallidaSeMuestraYNoDejaNada) {
    // The trigger makes the INSERT fail inside the database with a text the test can recognise,
    // while reading goes on working.
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON Au2024 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    // The lookup itself succeeds, so the one message can come from nowhere but the write.
    responder(Declarante("NUEVO SAC"));
    const std::string ruc = Ruc("2060123456");
    auto& e = escrita(ruc);
    e.cmdAuxiliar_Click();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_NE(msgs.boxes()[0].text.find("disco lleno"), std::string::npos);
    EXPECT_FALSE(fila(ruc));
    // The editor stays open, so what was typed is not lost.
    EXPECT_TRUE(e.isVisible());
}

// --- the code box and the search ------------------------------------------------------------------

TEST_F(AuxiliarPrueba, EnterEnElCodigoBuscaElNombre) {
    struct Caso {
        const char* escrito;
        const char* queda;
        const char* nombre;
    };
    // Stored with the usual padding to 11 characters, so the first case also shows that a short
    // typed code finds it.
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('C001       ', 'Cliente Uno')");
    // A found code brings its name and an unknown one clears the old name, but a blank code leaves
    // the name alone.
    for (const Caso& c : {Caso{" C001 ", "C001", "Cliente Uno"}, Caso{"99999999", "99999999", ""},
                          Caso{"   ", "", "anterior"}}) {
        auto& e = linea();
        e.ui.txtAuxiliar->setText(QString::fromLatin1(c.escrito));
        e.ui.txtNombre->setText(QStringLiteral("anterior"));
        tecla(e.ui.txtAuxiliar, Qt::Key_Return);
        EXPECT_EQ(e.ui.txtAuxiliar->text().toStdString(), c.queda) << c.escrito;
        EXPECT_EQ(e.ui.txtNombre->text().toStdString(), c.nombre) << c.escrito;
        EXPECT_TRUE(msgs.boxes().empty());
        e.hide();
    }
}

TEST_F(AuxiliarPrueba, BusquedaDeAuxiliaresConSusTeclas) {
    std::vector<app::ParametrosBusqueda> pedidos;
    // Captured by reference below, so changing it later changes what the next search returns.
    std::string respuesta = "20100066603";
    app::AbridorBusqueda() = [&](const app::ParametrosBusqueda& p, QWidget*) {
        pedidos.push_back(p);
        return app::ResultadoBusqueda{respuesta, ""};
    };
    auto& e = linea();
    s.ResultadoDialogo = "V";   // the editor's own answer to the voucher window
    e.ui.cmdSearch1->click();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].caption, "Buscar en archivo de Auxiliares");
    // The year's table is quoted and given an alias, and the order and key further down depend on
    // these columns.
    EXPECT_EQ(pedidos[0].sSqlString, "Select Au.Nombre, Au.Auxiliar, Au.Ruc FROM \"Au2024\" Au");
    EXPECT_EQ(pedidos[0].sFileLayout, "Busquedas.grx");
    EXPECT_EQ(pedidos[0].sLayout, "Proveedores");
    EXPECT_EQ(pedidos[0].sOrderBy, "Au.Auxiliar");
    EXPECT_EQ(pedidos[0].sKey, "Auxiliar");
    EXPECT_EQ(pedidos[0].sWhere, "");
    // The chosen code is checked, which brings its name.
    EXPECT_EQ(e.ui.txtAuxiliar->text().trimmed().toStdString(), "20100066603");
    EXPECT_EQ(e.ui.txtNombre->text().toStdString(), "Proveedor SAC");
    // The search must hand back its choice without overwriting the answer set above, because the
    // voucher window reads that one.
    EXPECT_EQ(s.ResultadoDialogo, "V");
    EXPECT_TRUE(host.tag.empty());
    EXPECT_FALSE(e.boIsAuxiliar);

    // Leaving without a choice empties the code and the name.
    respuesta.clear();
    // The button is still enabled at this point, so the key opens the second search, which returns
    // an empty code.
    tecla(e.ui.txtAuxiliar, Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(pedidos.size(), 2u);
    EXPECT_TRUE(e.ui.txtAuxiliar->text().isEmpty());
    EXPECT_TRUE(e.ui.txtNombre->text().isEmpty());

    // "+" searches only while the button is enabled, and is never typed; Ctrl+B always searches.
    e.ui.cmdSearch1->setEnabled(false);
    tecla(e.ui.txtAuxiliar, Qt::Key_Plus, QStringLiteral("+"));
    // Still two: with the button disabled the key is swallowed without searching.
    EXPECT_EQ(pedidos.size(), 2u);
    EXPECT_TRUE(e.ui.txtAuxiliar->text().isEmpty());
    // The text is the control character that comes with Ctrl+B on a real keyboard. In the code box
    // this key goes straight to the search and ignores the button's state.
    tecla(e.ui.txtAuxiliar, Qt::Key_B, QStringLiteral("\x02"), Qt::ControlModifier);
    EXPECT_EQ(pedidos.size(), 3u);
    tecla(e.ui.txtNombre, Qt::Key_B, QStringLiteral("\x02"), Qt::ControlModifier);
    EXPECT_EQ(pedidos.size(), 3u);   // the name box's Ctrl+B presses the (disabled) button
    e.ui.cmdSearch1->setEnabled(true);
    tecla(e.ui.txtNombre, Qt::Key_B, QStringLiteral("\x02"), Qt::ControlModifier);
    EXPECT_EQ(pedidos.size(), 4u);
}

TEST_F(AuxiliarPrueba, TrasLaBusquedaElFocoVaDondeLaRespuestaPide) {
    // Empty at first, for a search left without a choice, and filled before the second click.
    std::string respuesta;
    app::AbridorBusqueda() = [&](const app::ParametrosBusqueda&, QWidget*) { return app::ResultadoBusqueda{respuesta, ""}; };
    auto& e = linea();
    // Qt gives keyboard focus to widgets of the active window, so the editor is activated before
    // focus is asked for.
    QApplication::setActiveWindow(&e);
    e.activateWindow();
    e.ui.txtAuxiliar->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != e.ui.txtAuxiliar) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    e.ui.cmdSearch1->click();
    QApplication::processEvents();
    // Without a choice the user is returned to the code box to type one.
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtAuxiliar);
    respuesta = "20100066603";
    e.ui.cmdSearch1->click();
    QApplication::processEvents();
    // With a valid code the focus moves on; where it goes is left open here.
    EXPECT_NE(QApplication::focusWidget(), e.ui.txtAuxiliar);
}

// --- leaving the document type and the document date -----------------------------------------------

TEST_F(AuxiliarPrueba, SalirDelTipoDeDocumentoPreparaVencimientoYReferencia) {
    // A type with no due date and no reference but with a payment method, to try the disabled
    // boxes and the prefilled method together.
    s.BaseEmpresa.execute("INSERT INTO Do2024 (Codigo, Nombre, Abreviatura, Vencimiento, Referencia, Medio_de_Pago) "
                          "VALUES ('40', 'Constancia', 'CO', 0, 0, '000009')");
    struct Caso {
        const char* escrito;
        const char* detalle;
        const char* codigo;
        const char* nombre;
        bool vence, referencia;
        const char* medio;
    };
    // A typed 1 becomes 01. The exchange-difference detail turns off due date and reference for
    // type 07, which otherwise has both. Type 98 is not in the table: it keeps its code, shows no
    // name and leaves both available.
    for (const Caso& c : {Caso{"1", "", "01", "Documento 01", true, false, ""},
                          Caso{"7", "", "07", "Documento 07", true, true, ""},
                          Caso{"40", "", "40", "Constancia", false, false, "000009"},
                          Caso{"07", "Asiento por Diferencia de Cambio", "07", "Documento 07", false, false, ""},
                          Caso{"98", "", "98", "", true, true, ""}}) {
        auto& e = linea();
        // Starts from enabled and filled boxes, so a disabled or empty one afterwards must be the
        // work of the handler.
        for (QLineEdit* w : {e.ui.txtReferencia, e.ui.txtCodigoReferencia}) {
            w->setEnabled(true);
            w->setText(QStringLiteral("X1"));
        }
        e.ui.txtVencimiento->setEnabled(true);
        e.ui.txtDetalle->setEditText(QString::fromUtf8(c.detalle));
        // An old name to be replaced, so the blank expected for type 98 cannot be a box that was
        // never touched.
        e.ui.cmbDocumento1->setEditText(QStringLiteral("antes"));
        e.ui.txtDocumento->setText(QString::fromLatin1(c.escrito));
        e.txtDocumento_LostFocus();
        EXPECT_EQ(e.ui.txtDocumento->text().toStdString(), c.codigo) << c.escrito;
        EXPECT_EQ(e.ui.cmbDocumento1->currentText().toStdString(), c.nombre) << c.escrito;
        EXPECT_EQ(e.ui.txtVencimiento->isEnabled(), c.vence) << c.escrito;
        // A disabled due date must also be emptied; this is the input mask with nothing typed.
        if (!c.vence) { EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtVencimiento), "__/__/____") << c.escrito; }
        EXPECT_EQ(e.ui.txtReferencia->isEnabled(), c.referencia) << c.escrito;
        EXPECT_EQ(e.ui.txtCodigoReferencia->isEnabled(), c.referencia) << c.escrito;
        // X1 survives when the type takes a reference and is cleared when it does not.
        EXPECT_EQ(e.ui.txtReferencia->text().isEmpty(), !c.referencia) << c.escrito;
        EXPECT_EQ(e.ui.txtMedio->text().toStdString(), c.medio) << c.escrito;
        if (*c.medio) { EXPECT_EQ(e.ui.cmbMedio->currentText().toStdString(), "Efectivo"); }
        // Type 40 leaves 000009 here; clearing it keeps that value from reaching the next case,
        // which expects an empty box.
        e.ui.txtMedio->clear();
        e.hide();
    }
}

TEST_F(AuxiliarPrueba, SalirDeLaFechaTomaElCambioYElVencimientoDeUnaLineaNueva) {
    struct Caso {
        int modo;
        int opcion;
        const char* fecha;
        bool pendiente;
        const char* tipo;
        double cambio;
        const char* vence;
    };
    // Options 0 and 1 take the date's stored rates 3.71 and 3.725; option 2 leaves the typed 1.5.
    // So does 16/04/2024, which has no rate. A pending document keeps its due date, voucher type
    // 801 keeps its rate, and a line being modified keeps both.
    for (const Caso& c : {Caso{ModoLineaNueva, 0, "15/04/2024", false, "011", 3.71, "15/04/2024"},
                          Caso{ModoLineaNueva, 1, "15/04/2024", false, "011", 3.725, "15/04/2024"},
                          Caso{ModoLineaNueva, 2, "15/04/2024", false, "011", 1.5, "15/04/2024"},
                          Caso{ModoLineaNueva, 1, "16/04/2024", false, "011", 1.5, "16/04/2024"},
                          Caso{ModoLineaNueva, 1, "15/04/2024", true, "011", 3.725, "30/04/2024"},
                          Caso{ModoLineaNueva, 1, "15/04/2024", false, "801", 1.5, "15/04/2024"},
                          Caso{ModoLineaModificar, 1, "15/04/2024", false, "011", 1.5, "30/04/2024"}}) {
        host.tipo.Codigo = c.tipo;
        auto& e = linea(ModoLineaNueva);
        // The mode changes after the line was opened as new, so the result depends on the mode at
        // the moment the date is left.
        host.modo = c.modo;
        e.opCambio[static_cast<std::size_t>(c.opcion)]->setChecked(true);
        // 1.5 and, below, 30/04/2024 are starting values that differ from any looked-up result, so
        // an untouched box can be recognised.
        Transacciones1::PonerTasa(e.ui.txtCambio, 1.5);
        Transacciones1::PonerFecha(e.ui.txtVencimiento, "30/04/2024");
        Transacciones1::PonerFecha(e.ui.txtFDocumento, c.fecha);
        e.swIsDocPendientes = c.pendiente;
        e.txtFDocumento_LostFocus();
        EXPECT_DOUBLE_EQ(Transacciones1::Tasa(e.ui.txtCambio), c.cambio) << c.fecha << " " << c.opcion << " " << c.modo;
        EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtVencimiento), c.vence) << c.fecha << " " << c.modo;
        // Lowered again so that the pending state does not carry over to the next case.
        e.swIsDocPendientes = false;
        e.hide();
    }
}

// --- leaving the name: the quick add -------------------------------------------------------------

TEST_F(AuxiliarPrueba, SalirDelNombreOfreceElAltaRapidaPrellenada) {
    struct Caso {
        const char* codigo;
        QByteArray pagina;
        const char* tipo;
        const char* nombreTipo;
        const char* consulta;   // the number asked online, "" for none
        const char* nombre;     // the dialog's name box
    };
    const std::string ruc = Ruc("2060123456");
    // A name found online replaces the typed one, and an unknown number leaves it. ABC123 gets a
    // page ready too, so a wrongly sent request would show up as the name NO SE PIDE. ruc is
    // declared outside the loop because its c_str() is used throughout it.
    for (const Caso& c : {
             Caso{"12345678", Declarante("QUISPE MAMANI JUAN"), "000001", "DOCUMENTO NACIONAL DE IDENTIDAD (DNI)",
                  "10123456781", "QUISPE MAMANI JUAN"},
             Caso{"12345678", kSinDeclarante, "000001", "DOCUMENTO NACIONAL DE IDENTIDAD (DNI)", "10123456781",
                  "Juan escrito"},
             Caso{ruc.c_str(), Declarante("PE&#209;A SAC"), "000006", "REGISTRO ÚNICO DE CONTRIBUYENTES", ruc.c_str(),
                  "PEÑA SAC"},
             Caso{"ABC123", Declarante("NO SE PIDE"), "000000", "OTROS TIPOS DE DOCUMENTOS", "", "Juan escrito"}}) {
        responder(c.pagina);
        // pedido(0) below must be this case's request, not one left from the case before.
        srv->pedidos.clear();
        std::map<std::string, std::string> visto;
        // Runs in place of the modal loop, which would block the test. The form exists only during
        // this call, so its boxes are copied into visto; the cast throws if another dialog is
        // opened.
        app::MostrarDialogoModal() = [&](QDialog& d) {
            auto& f = dynamic_cast<AgregarAuxiliar&>(d);
            visto = {{"codigo", f.ui.txtCodigo->text().toStdString()},
                     {"ruc", f.ui.txtRuc->text().toStdString()},
                     {"tipo", f.ui.txtDocumento->text().toStdString()},
                     {"nombreTipo", f.ui.cmbDocumento->currentText().toStdString()},
                     {"nombre", f.ui.txtNombre->text().toStdString()},
                     {"titulo", f.windowTitle().toStdString()}};
            // Button 1 cancels, so no row is written and 12345678 is still unknown when the second
            // case uses it.
            f.cmdStandard_Click(1);
        };
        auto& e = escrita(c.codigo, "Juan escrito");
        e.txtNombre_LostFocus();
        // Still empty if the dialog was never offered.
        ASSERT_FALSE(visto.empty()) << c.codigo;
        EXPECT_EQ(visto["titulo"], "Agregar Auxiliar");
        EXPECT_EQ(visto["codigo"], c.codigo);
        EXPECT_EQ(visto["ruc"], c.codigo);
        EXPECT_EQ(visto["tipo"], c.tipo) << c.codigo;
        EXPECT_EQ(visto["nombreTipo"], c.nombreTipo) << c.codigo;
        EXPECT_EQ(visto["nombre"], c.nombre) << c.codigo;
        if (*c.consulta) EXPECT_NE(pedido(0).find(std::string("CG_Codigo=") + c.consulta + "&"), std::string::npos) << pedido(0);
        else EXPECT_TRUE(srv->pedidos.empty()) << c.codigo;
        EXPECT_TRUE(host.tag.empty());   // the cancel's request is answered by the editor
        e.hide();
    }
}

TEST_F(AuxiliarPrueba, SalirDelNombreNoOfreceNadaSiNoCorresponde) {
    int dialogos = 0;
    app::MostrarDialogoModal() = [&](QDialog&) { ++dialogos; };
    struct Caso {
        const char* codigo;
        const char* nombre;
        const char* mensaje;
    };
    // In order: a code that already exists, even with another name; a RUC with a wrong check
    // digit; no code; no name.
    for (const Caso& c : {Caso{"20100066603", "Otro nombre", nullptr}, Caso{"20100066604", "Nuevo", "Ingreso de RUC Errado."},
                          Caso{"", "Nuevo", nullptr}, Caso{"12345678", "", nullptr}}) {
        auto& e = escrita(c.codigo, c.nombre);
        e.txtNombre_LostFocus();
        if (c.mensaje) {
            ASSERT_EQ(msgs.boxes().size(), 1u);
            EXPECT_EQ(msgs.boxes()[0].text, c.mensaje);
        } else
            EXPECT_TRUE(msgs.boxes().empty()) << c.codigo;
        e.hide();
    }
    // The mouse going down on a standard button first: nothing is offered.
    auto& e = escrita("ABC123", "Nuevo");
    QMouseEvent abajo(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press comes before the name loses focus, as with a real click, so the offer must give
    // way to the button being pressed.
    QApplication::sendEvent(e.cmdStandard[0], &abajo);
    e.txtNombre_LostFocus();
    // Covers the cases of the loop as well, since the counter is never reset.
    EXPECT_EQ(dialogos, 0);
    EXPECT_TRUE(srv->pedidos.empty());
}

TEST_F(AuxiliarPrueba, AlSalirDeLosCamposConElFocoCorrenSusConsultas) {
    int dialogos = 0;
    // Cancels at once, so the end of the test can see where a cancelled offer leaves the focus.
    app::MostrarDialogoModal() = [&](QDialog& d) {
        ++dialogos;
        dynamic_cast<AgregarAuxiliar&>(d).cmdStandard_Click(1);
    };
    auto& e = linea();
    QApplication::setActiveWindow(&e);
    e.activateWindow();
    e.ui.txtDocumento->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != e.ui.txtDocumento) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    // Leaving the document type: checked first, then its lookup.
    e.ui.txtDocumento->setText(QStringLiteral("7"));
    // Moving the focus is what runs the lookup here; the handler is not called directly as in the
    // tests above.
    e.ui.txtNombre->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(e.ui.txtDocumento->text().toStdString(), "07");
    EXPECT_TRUE(e.ui.txtCodigoReferencia->isEnabled());
    // Leaving the name of a code the company does not have offers the quick add.
    ASSERT_EQ(QApplication::focusWidget(), e.ui.txtNombre);
    e.ui.txtAuxiliar->setText(QStringLiteral("ABC123"));
    e.ui.txtNombre->setText(QStringLiteral("Nuevo"));
    e.ui.txtDetalle->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtAuxiliar);   // cancelled: back to the code
}

TEST_F(AuxiliarPrueba, AltaRapidaDesdeLaLineaDevuelveElCodigo) {
    app::MostrarDialogoModal() = [&](QDialog& d) {
        auto& f = dynamic_cast<AgregarAuxiliar&>(d);
        // The outer blanks are there to be trimmed before saving, which leaves CALLE 1.
        f.ui.txtDireccion->setText(QStringLiteral("  CALLE 1  "));
        // Button 0 saves; the code, name and type are those the editor filled in beforehand.
        f.cmdStandard_Click(0);
    };
    auto& e = escrita("ABC123", "Cliente Varios");
    s.ResultadoDialogo = "";
    e.txtNombre_LostFocus();
    EXPECT_TRUE(msgs.boxes().empty());
    const auto f = fila("ABC123");
    ASSERT_TRUE(f);
    // Six characters and five blanks, making the stored width of 11.
    EXPECT_EQ(f->Auxiliar, "ABC123     ");
    EXPECT_EQ(f->Nombre, "Cliente Varios");
    EXPECT_EQ(f->Tipo_Documento, "000000");
    EXPECT_EQ(f->RUC, "ABC123");
    EXPECT_EQ(f->NVia, "CALLE 1");
    EXPECT_EQ(e.ui.txtAuxiliar->text().toStdString(), "ABC123");
    EXPECT_EQ(e.ui.txtNombre->text().toStdString(), "Cliente Varios");
    // The editor's own answer to the voucher window is untouched, the focus request answered.
    EXPECT_EQ(s.ResultadoDialogo, "");
    EXPECT_TRUE(host.tag.empty());
    // The line now passes its auxiliary check.
    EXPECT_TRUE(e.ValidateField(e.ui.txtAuxiliar));
}

// --- the quick-add form itself -------------------------------------------------------------------

TEST_F(AuxiliarPrueba, AltaRapidaRechazaCamposErradosYDuplicados) {
    linea();
    struct Caso {
        const char *codigo, *nombre, *tipo, *numero, *mensaje, *portapapeles;
    };
    // Each case breaks one rule: no code, a repeated code, a name of blanks, no type, a repeated
    // document number, a wrong check digit. The repeated number is refused under type 000001
    // although it is stored under 000006, so the type does not matter for that test.
    for (const Caso& c : {
             Caso{"", "X", "000000", "", "Es indispensable completar información", nullptr},
             Caso{"20100066603", "X", "000006", "", "Código ya ingresado en otro Auxiliar...\n20100066603 Proveedor SAC", nullptr},
             Caso{"NUEVO1", "  ", "000000", "", "Es indispensable completar información", nullptr},
             Caso{"NUEVO1", "X", "", "", "Es indispensable completar información", nullptr},
             Caso{"NUEVO1", "X", "000001", "20100066603", "RUC ya ingresado en otro Auxiliar...\n20100066603 Proveedor SAC",
                  "20100066603"},
             Caso{"NUEVO1", "X", "000006", "20100066604", "Código RUC errado...", nullptr},
         }) {
        // Known starting values for the clipboard, the tag and the dialog answer, so that a
        // refused save can be shown to leave them alone.
        QApplication::clipboard()->setText(QStringLiteral("nada"));
        host.tag = "antes";
        s.ResultadoDialogo = "antes";
        AgregarAuxiliar f(host);
        f.show();
        llenar(f, c.codigo, c.nombre, c.tipo, c.numero);
        msgs.clear();
        f.cmdStandard_Click(0);
        ASSERT_EQ(msgs.boxes().size(), 1u) << c.codigo << " " << c.numero;
        EXPECT_EQ(msgs.boxes()[0].text, c.mensaje);
        EXPECT_EQ(msgs.boxes()[0].title, "Error");
        // Only the repeated document number puts something on the clipboard, so the user can paste
        // it into a search.
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.portapapeles ? c.portapapeles : "nada");
        EXPECT_TRUE(f.isVisible());
        // The caller must not see an answer while the form is still open for correction.
        EXPECT_EQ(host.tag, "antes");
        EXPECT_EQ(s.ResultadoDialogo, "antes");
    }
    EXPECT_EQ(filas(), 1);
}

TEST_F(AuxiliarPrueba, AltaRapidaTipoDeDocumentoYNumeroAlSalir) {
    linea();
    AgregarAuxiliar f(host);
    f.show();
    // Sends the leaving event directly, so these checks do not depend on the platform's focus.
    const auto salir = [](QWidget* w) {
        QFocusEvent fuera(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &fuera);
    };
    struct Caso {
        const char* tipo;
        const char* queda;
        const char* nombre;
        const char* mensaje;
    };
    // The type is padded to six digits even when it is unknown: 99 becomes 000099, with an empty
    // name and a message.
    for (const Caso& c : {Caso{"6", "000006", "REGISTRO ÚNICO DE CONTRIBUYENTES", nullptr},
                          Caso{"1", "000001", "DOCUMENTO NACIONAL DE IDENTIDAD (DNI)", nullptr},
                          Caso{"99", "000099", "", "Información no ha sido Encontrada"}}) {
        msgs.clear();
        f.ui.txtDocumento->setText(QString::fromLatin1(c.tipo));
        salir(f.ui.txtDocumento);
        EXPECT_EQ(f.ui.txtDocumento->text().toStdString(), c.queda);
        EXPECT_EQ(f.ui.cmbDocumento->currentText().toStdString(), c.nombre);
        EXPECT_EQ(msgs.boxes().empty(), c.mensaje == nullptr) << c.tipo;
        if (c.mensaje) { EXPECT_EQ(msgs.boxes()[0].text, c.mensaje); }
    }
    // The number: a check-digit test only for a RUC.
    struct Numero {
        const char* tipo;
        const char* numero;
        bool error;
    };
    // An empty number is accepted when leaving the box, and under type 000001 no check digit is
    // tested, so even 2010006660X passes.
    for (const Numero& n : {Numero{"000006", "20100066604", true}, Numero{"000006", "20100066603", false},
                            Numero{"000006", "", false}, Numero{"000001", "2010006660X", false}}) {
        msgs.clear();
        f.ui.txtDocumento->setText(QString::fromLatin1(n.tipo));
        f.ui.txtRuc->setText(QString::fromLatin1(n.numero));
        salir(f.ui.txtRuc);
        EXPECT_EQ(!msgs.boxes().empty(), n.error) << n.tipo << " " << n.numero;
        if (n.error) { EXPECT_EQ(msgs.boxes()[0].text, "Código RUC errado..."); }
    }
}

TEST_F(AuxiliarPrueba, AltaRapidaGrabaYDevuelveElCodigoOCancela) {
    auto& e = linea();
    {
        AgregarAuxiliar f(host);
        f.show();
        // The number and type differ on purpose from what the 11-digit code would suggest: the row
        // must hold what was typed.
        llenar(f, "20601234565", "  Nuevo Proveedor SAC  ", "000001", "45678912");
        f.ui.txtComercial->setText(QStringLiteral(" NP "));
        f.cmdStandard_Click(0);
        EXPECT_TRUE(msgs.boxes().empty());
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    const auto r = fila("20601234565");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Nombre, "Nuevo Proveedor SAC");
    EXPECT_EQ(r->Tipo_Documento, "000001");
    EXPECT_EQ(r->RUC, "45678912");
    EXPECT_EQ(r->Comercial, "NP");
    EXPECT_EQ(r->Usuario, "ANA");
    EXPECT_EQ(r->Fecha, db::Date::today().format("yyyy-mm-dd"));
    // The answer travels in two parts, the code here and the tag AUX on the host, which says that
    // an auxiliary was added.
    EXPECT_EQ(s.ResultadoDialogo, "20601234565");
    EXPECT_EQ(host.tag, "AUX");
    EXPECT_EQ(e.ui.txtAuxiliar->text().toStdString(), "20601234565");
    // The open line gets the name as typed, blanks included, although the stored row has it
    // trimmed.
    EXPECT_EQ(e.ui.txtNombre->text().toStdString(), "  Nuevo Proveedor SAC  ");

    // Code "99999" skips the code checks; cancelling writes nothing.
    {
        AgregarAuxiliar f(host);
        f.show();
        llenar(f, "99999", "Varios", "000000");
        f.cmdStandard_Click(1);
        // A cancel also answers, with an empty code and the tag NAUX, so the caller can tell it
        // from a save.
        EXPECT_EQ(s.ResultadoDialogo, "");
        EXPECT_EQ(host.tag, "NAUX");
        EXPECT_FALSE(fila("99999"));
        // The same form is shown again with its boxes as they were, so this save uses the values
        // typed before the cancel.
        f.show();
        f.cmdStandard_Click(0);
        EXPECT_EQ(fila("99999")->Auxiliar, "99999      ");
        // A second "99999" is no second row: the add refuses the stored code.
        f.show();
        // Cleared so that the refusal below is the one message counted.
        msgs.clear();
        f.cmdStandard_Click(0);
        ASSERT_EQ(msgs.boxes().size(), 1u);
        EXPECT_EQ(msgs.boxes()[0].text, "Código ya ingresado en otro Auxiliar...\n99999 Varios");
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Au2024 WHERE Auxiliar = '99999'")->toInt(), 1);
}

TEST_F(AuxiliarPrueba, AltaRapidaFallidaSeMuestraYElFormularioSigueAbierto) {
    linea();
    // Fails the write after all of the form's own checks have passed.
    s.BaseEmpresa.execute("CREATE TRIGGER falla BEFORE INSERT ON Au2024 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    host.tag = "antes";
    AgregarAuxiliar f(host);
    f.show();
    llenar(f, "NUEVO1", "Nuevo", "000000");
    f.cmdStandard_Click(0);
    ASSERT_EQ(msgs.boxes().size(), 1u);
    // rfind with position 0 tests that the text begins with "Error "; the database's own words
    // come later in it.
    EXPECT_EQ(msgs.boxes()[0].text.rfind("Error ", 0), 0u);
    EXPECT_NE(msgs.boxes()[0].text.find("disco lleno"), std::string::npos);
    EXPECT_TRUE(f.isVisible());
    // No answer is given after a failed save, so the line does not take over a code that was never
    // stored.
    EXPECT_EQ(host.tag, "antes");
    EXPECT_FALSE(fila("NUEVO1"));
}

// Renders the quick-add form to a picture (the path in VORLAN_CAPTURA, when set) for a look at it;
// a temporary picture, read back, when it is not set.
TEST_F(AuxiliarPrueba, CapturaAltaRapida) {
    // Null when the variable is not set, which selects the temporary path below.
    const char* pedida = std::getenv("VORLAN_CAPTURA");
    // Declared in the test's scope so that the folder lasts until the picture has been read back.
    TempDir carpeta;
    const std::string ruta = pedida ? std::string(pedida) : (carpeta / "captura.png").string();
    linea();
    AgregarAuxiliar f(host);
    llenar(f, "20601234565", "COMERCIAL PEÑA & HIJOS S.A.C.", "000006", "20601234565");
    f.ui.txtDireccion->setText(QStringLiteral("AV. LIMA 123 - SAN ISIDRO"));
    f.show();
    QApplication::processEvents();
    // grab renders the widget itself, so no real screen is needed; pending events are processed
    // first so that the layout is settled.
    const QPixmap p = f.grab();
    ASSERT_FALSE(p.isNull());
    // The picture format follows from the file name's extension, and save returns false when the
    // path cannot be written.
    ASSERT_TRUE(p.save(QString::fromStdString(ruta)));
    // Reading the file back shows that it holds a picture that decodes to the same pixel size.
    EXPECT_EQ(QImage(QString::fromStdString(ruta)).size(), p.size());
}
