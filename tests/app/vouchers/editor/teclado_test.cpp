// The line editor walked with the keyboard as a user walks it (real key events: Tab, Enter,
// Escape), the defaults a new line starts from and the layout of the document frame.
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <optional>

#include "editor_fixture.h"
#include "datos_publicados.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {

class TecladoPrueba : public EditorPrueba {
protected:
    // A bank voucher (its lines go to the bank accounts) and an editor on the bank account 104.
    Transacciones1& lineaBanco() {
        host.tipo = {"021", "000001", 0, 0, 1};
        auto& e = abrir(ModoLineaNueva);
        e.ui.cmbPlan->setEditText(QStringLiteral("104"));
        EXPECT_TRUE(e.ValidateField(e.ui.cmbPlan));
        return e;
    }
    static void tecla(QWidget* w, Qt::Key k) {
        QTest::keyClick(w, k);
        QApplication::processEvents();
    }
};

} // namespace

// Tab in a combo box the editor watches (the detail) and in the document code box of a bank
// voucher moves on; neither box is read as another kind of box.
TEST_F(TecladoPrueba, TabEnDetalleYEnElCodigoDeDocumentoPasaAlSiguienteCampo) {
    auto& e = lineaBanco();
    struct Caso {
        QWidget* campo;
        const char* texto;
    };
    const Caso casos[] = {{e.ui.txtDetalle, "PAGO A PROVEEDOR"}, {e.ui.txtDocumento, "01"}, {e.ui.txtDocumento, ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString() + " \"" + c.texto + "\"");
        if (!enfocado(e, c.campo)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        if (auto* combo = qobject_cast<QComboBox*>(c.campo)) combo->setEditText(QString::fromUtf8(c.texto));
        else if (auto* caja = qobject_cast<QLineEdit*>(c.campo)) caja->setText(QString::fromUtf8(c.texto));
        msgs.clear();
        tecla(c.campo, Qt::Key_Tab);
        EXPECT_TRUE(e.isVisible());
        EXPECT_NE(QApplication::focusWidget(), c.campo);   // an empty type too: the accept refuses it
        EXPECT_TRUE(textos().empty()) << textos().front();
    }
}

namespace {

// A complete line on 6011 (an expense without analysis), ready to be accepted.
void LineaGasto(Transacciones1& e, const char* debe) {
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    e.ui.txtDetalle->setEditText(QStringLiteral("COMPRA"));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    e.ValidateField(e.ui.txtDocumento);
    e.ui.txtSerie->setText(QStringLiteral("F001"));
    e.ui.txtNDocumento->setText(QStringLiteral("123"));
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "15/04/2024");
    e.ui.txtDebe->setText(QString::fromUtf8(debe));
    e.ui.txtClasificacion->setText(QStringLiteral("000001"));
}

} // namespace

// Enter accepts the line: in the amount box as on "&Aceptar"; on a focused "&Cancelar" it
// cancels and writes nothing; Escape leaves as "&Cancelar" does.
TEST_F(TecladoPrueba, EnterAceptaLaLineaYEscapeCancela) {
    struct Caso {
        int boton;   // -1: the amount box
        Qt::Key tecla;
        const char* respuesta;
        int grabaciones;
    };
    const Caso casos[] = {{-1, Qt::Key_Return, "Ok", 1}, {-1, Qt::Key_Enter, "Ok", 1}, {0, Qt::Key_Return, "Ok", 1},
                          {1, Qt::Key_Return, "", 0}, {-1, Qt::Key_Escape, "", 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.boton) + " " + std::to_string(c.tecla));
        host.grabaciones = 0;
        s.ResultadoDialogo = "x";
        auto& e = abrir(ModoLineaNueva);
        LineaGasto(e, "100.00");
        QWidget* foco = c.boton < 0 ? static_cast<QWidget*>(e.ui.txtDebe) : e.cmdStandard[static_cast<std::size_t>(c.boton)];
        if (!enfocado(e, foco)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        msgs.clear();
        tecla(foco, c.tecla);
        EXPECT_FALSE(e.isVisible());
        EXPECT_EQ(s.ResultadoDialogo, c.respuesta);
        EXPECT_EQ(host.grabaciones, c.grabaciones);
        EXPECT_TRUE(textos().empty()) << textos().front();
    }
}

// An amount the column cannot hold (beyond 922,337,203,685,477.58) is refused with its message
// and the focus stays in its box: the line is not written, never with Debe 0.00.
TEST_F(TecladoPrueba, UnImporteQueNoCabeNoSeGraba) {
    for (const char* importe : {"1234567890123456", "-9999999999999999", "922337203685477.59"}) {
        SCOPED_TRACE(importe);
        host.grabaciones = 0;
        s.ResultadoDialogo = "x";
        auto& e = abrir(ModoLineaNueva);
        LineaGasto(e, importe);
        msgs.clear();
        e.cmdStandard_Click(0);
        QApplication::processEvents();
        EXPECT_EQ(host.grabaciones, 0);
        EXPECT_EQ(s.ResultadoDialogo, "x");
        EXPECT_TRUE(e.isVisible());
        ASSERT_EQ(textos().size(), 1u);
        EXPECT_NE(textos()[0].find("demasiado grande"), std::string::npos) << textos()[0];
        EXPECT_EQ(e.ui.txtDebe->text().toStdString(), importe);
        e.hide();
    }
    // The largest amount of the column is taken.
    auto& e = abrir(ModoLineaNueva);
    LineaGasto(e, "922337203685477.58");
    msgs.clear();
    e.cmdStandard_Click(0);
    EXPECT_EQ(host.grabaciones, 1);
    EXPECT_EQ(Transacciones1::Importe(e.ui.txtDebe), db::Currency::fromRaw(9223372036854775800));
}

// A new line is dated with its voucher's operation date, not with the working date; a date
// typed with a two-digit year is refused with the message that names the years taken.
TEST_F(TecladoPrueba, LaFechaDelDocumentoEsLaDelVoucher) {
    s.FechaTrabajo = "18-12-2026";
    s.OpcionArrastre = false;
    host.fecha = "15/04/2024";
    auto& e = abrir(ModoLineaNueva);
    EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtFDocumento), "15/04/2024");
    EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtVencimiento), "15/04/2024");
    e.hide();
    host.fecha = "10/04/2024";
    abrir(ModoLineaNueva);
    EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtFDocumento), "10/04/2024");
    LineaGasto(e, "10.00");
    e.ui.txtFDocumento->setText(QStringLiteral("05/03/24"));
    msgs.clear();
    EXPECT_FALSE(e.ValidateField(e.ui.txtFDocumento));
    ASSERT_EQ(textos().size(), 1u);
    EXPECT_NE(textos()[0].find("entre 1900 y 2100"), std::string::npos) << textos()[0];
}

// Choosing the document type does not move the document frame's boxes, and the non-domiciled
// button keeps its own width.
TEST_F(TecladoPrueba, ElCodigoDeDocumentoNoMueveElMarco) {
    auto& e = abrir(ModoLineaNueva);
    e.resize(800, e.height());
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    const auto posiciones = [&] {
        QApplication::processEvents();
        std::vector<QRect> r;
        for (QWidget* w : {static_cast<QWidget*>(e.ui.txtSerie), static_cast<QWidget*>(e.ui.txtNDocumento),
                           static_cast<QWidget*>(e.ui.txtFDocumento), static_cast<QWidget*>(e.ui.txtVencimiento),
                           static_cast<QWidget*>(e.cmdLista[0])})
            r.push_back(w->geometry());
        return r;
    };
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    const auto antes = posiciones();
    for (const char* codigo : {"91", "00", "01"}) {
        SCOPED_TRACE(codigo);
        e.ui.txtDocumento->setText(QString::fromUtf8(codigo));
        ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
        EXPECT_EQ(posiciones(), antes);
        if (std::string(codigo) != "01") {
            ASSERT_TRUE(e.cmdLista[2]->isVisibleTo(&e));
            EXPECT_LE(e.cmdLista[2]->width(), 160);
        }
    }
}

// A long payment-means or classification name shows its start.
TEST_F(TecladoPrueba, LosNombresLargosSeVenDesdeSuInicio) {
    s.BaseEmpresa.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES "
                          "('MP', '000003', 'MP000003', 'Transferencia de fondos entre cuentas de la misma empresa en otro banco'), "
                          "('CB', '000005', 'CB000005', 'Otros gastos vinculados con la actividad de la empresa y su giro')");
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtClasificacion->setText(QStringLiteral("000005"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtClasificacion));
    e.ui.cmbPlan->setEditText(QStringLiteral("104"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtMedio->setText(QStringLiteral("000003"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtMedio));
    for (QComboBox* lista : {e.ui.cmbMedio, e.ui.cmbClasificacion}) {
        SCOPED_TRACE(lista->objectName().toStdString());
        ASSERT_TRUE(lista->currentText().startsWith(lista == e.ui.cmbMedio ? QStringLiteral("Transferencia")
                                                                            : QStringLiteral("Otros gastos")))
            << lista->currentText().toStdString();
        EXPECT_EQ(lista->lineEdit()->cursorPosition(), 0);
    }
}

// The auxiliary a new line proposes comes from the lines of its own voucher: the first line of
// another voucher starts with an empty auxiliary box.
TEST_F(TecladoPrueba, ElAuxiliarPropuestoEsDelMismoVoucher) {
    s.OpcionArrastre = true;   // the previous line's values stay in the boxes
    host.numero = "000001";
    auto& e = abrir(ModoLineaNueva);
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    host.buffer.mAuxiliar = "20100066603";   // left by the accepted line of 011-000001
    e.hide();
    // Another line of the same voucher on an account with auxiliary: proposed.
    abrir(ModoLineaNueva);
    e.ui.txtAuxiliar->clear();
    e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    EXPECT_EQ(e.ui.txtAuxiliar->text().toStdString(), "20100066603");
    e.hide();
    // The next voucher: nothing proposed, nothing carried.
    host.numero = "000002";
    abrir(ModoLineaNueva);
    EXPECT_TRUE(e.ui.txtAuxiliar->text().isEmpty());
    e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
    e.ValidateField(e.ui.cmbPlan);
    EXPECT_TRUE(e.ui.txtAuxiliar->text().isEmpty()) << e.ui.txtAuxiliar->text().toStdString();
}

// A series typed into the document type's name list ("F001") is looked up as a name, said not
// found once, and the list takes the focus back for the name that corrects it; the empty list is
// then left by Tab, Shift+Tab, a click and Escape without a word; "&Cancelar" cancels from a list
// in error. The line without a type is refused when it is accepted.
TEST_F(TecladoPrueba, LasCajasDelDocumentoNoRetienenElFoco) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    QComboBox* nombre = e.ui.cmbDocumento1;
    ASSERT_EQ(nombre->currentText().toStdString(), "Documento 01");
    if (!enfocado(e, nombre)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    nombre->lineEdit()->selectAll();
    QTest::keyClicks(nombre->lineEdit(), QStringLiteral("F001"));
    msgs.clear();
    tecla(nombre, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    EXPECT_EQ(textos(), std::vector<std::string>{"Información no ha sido Encontrada: Tipo de Documento"});
    EXPECT_TRUE(e.ui.txtDocumento->text().isEmpty());
    EXPECT_TRUE(nombre->currentText().isEmpty());

    struct Salida {
        const char* como;
        std::function<void()> salir;
        QWidget* destino;
    };
    const Salida salidas[] = {
        {"Tab", [&] { tecla(nombre, Qt::Key_Tab); }, e.ui.txtSerie},
        {"Shift+Tab", [&] { QTest::keyClick(nombre, Qt::Key_Tab, Qt::ShiftModifier); }, e.ui.txtDocumento},
        {"clic en Serie", [&] { QTest::mouseClick(e.ui.txtSerie, Qt::LeftButton); }, e.ui.txtSerie},
        {"clic en el código", [&] { QTest::mouseClick(e.ui.txtDocumento, Qt::LeftButton); }, e.ui.txtDocumento},
    };
    for (const Salida& c : salidas) {
        SCOPED_TRACE(c.como);
        ASSERT_TRUE(enfocado(e, nombre));
        msgs.clear();
        c.salir();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.destino);
        EXPECT_TRUE(textos().empty()) << textos().front();
    }
    // The accept refuses the line without a type, on its code box.
    LineaGasto(e, "100.00");
    e.ui.txtDocumento->clear();
    nombre->setEditText(QString());
    msgs.clear();
    s.ResultadoDialogo = "x";
    e.cmdStandard_Click(0);
    QApplication::processEvents();
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(host.grabaciones, 0);
    EXPECT_EQ(textos(), std::vector<std::string>{"Es indispensable completar información: Tipo de Documento"});
    // Escape from the empty list, and a click on "&Cancelar" from a list holding a name that is
    // no type: the line is cancelled, nothing is said, nothing written.
    for (const char* como : {"Escape", "Cancelar"}) {
        SCOPED_TRACE(como);
        auto& f = abrir(ModoLineaNueva);
        f.ui.cmbPlan->setEditText(QStringLiteral("6011"));
        ASSERT_TRUE(f.ValidateField(f.ui.cmbPlan));
        ASSERT_TRUE(enfocado(f, nombre));
        nombre->setEditText(std::string(como) == "Escape" ? QString() : QStringLiteral("F001"));
        msgs.clear();
        s.ResultadoDialogo = "";
        if (std::string(como) == "Escape") tecla(nombre, Qt::Key_Escape);
        else QTest::mouseClick(f.cmdStandard[1], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(s.ResultadoDialogo, "");
        EXPECT_EQ(host.grabaciones, 0);
        EXPECT_TRUE(textos().empty()) << textos().front();
    }
}

// After an amount, a click into the document's code box keeps the focus there: the code typed
// next is the code. Left by the keyboard, the amount goes on to "&Aceptar".
TEST_F(TecladoPrueba, UnClicTrasElImporteDejaElFocoDondeSeHizo) {
    for (const bool clic : {true, false}) {
        SCOPED_TRACE(clic ? "clic en el código" : "Tab");
        auto& e = abrir(ModoLineaNueva);
        e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
        ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
        if (!enfocado(e, e.ui.txtDebe)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        e.ui.txtDebe->selectAll();
        QTest::keyClicks(e.ui.txtDebe, QStringLiteral("100"));
        msgs.clear();
        if (clic) {
            QTest::mouseClick(e.ui.txtDocumento, Qt::LeftButton);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), e.ui.txtDocumento);
            e.ui.txtDocumento->clear();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"));
            EXPECT_EQ(e.ui.txtDocumento->text().toStdString(), "01");
        } else {
            tecla(e.ui.txtDebe, Qt::Key_Tab);
            const QWidget* f = QApplication::focusWidget();
            EXPECT_TRUE(f == e.cmdStandard[0] || f == e.cmdStandard[2]) << (f ? f->objectName().toStdString() : "none");
        }
        EXPECT_TRUE(textos().empty()) << textos().front();
    }
}

// The editor opens with the focus in the field the voucher window asks for (a template's walk
// asks for the document, the auxiliary...), in the account when it asks for none or for a field
// the line does not show; a rate asked during the line before (its "TC" or "NTC" return) does not
// send it after the date.
TEST_F(TecladoPrueba, ElEditorSeAbreEnElCampoPedido) {
    struct Caso {
        int pedido;
        const char* campo;
        const char* tagAnterior;
    };
    const Caso casos[] = {{5, "txtDocumento", ""}, {0, "cmbPlan", ""}, {4, "cmbPlan", ""}, {8, "cmbPlan", ""},
                          {5, "txtDocumento", "TC"}, {0, "cmbPlan", "NTC"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.pedido) + " " + c.tagAnterior);
        host.focus = 0;
        auto& e = abrir(ModoLineaNueva);
        e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
        ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
        if (!enfocado(e, e.ui.txtVencimiento)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        e.hide();
        host.focus = c.pedido;
        host.tag = c.tagAnterior;
        e.show();
        QApplication::setActiveWindow(&e);
        QApplication::processEvents();
        const QWidget* f = QApplication::focusWidget();
        EXPECT_EQ(f ? f->objectName().toStdString() : std::string("none"), c.campo);
    }
}

// With the reference document shown beside the line's own, each access letter of the two frames
// names one box: Alt+G is the line's document code, the reference's boxes are reached by Tab.
TEST_F(TecladoPrueba, LasLetrasDelDocumentoSonDeUnSoloControlConLaReferenciaALaVista) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.frmReferencia->show();
    std::map<std::string, std::vector<std::string>> letras;
    for (QWidget* marco : {static_cast<QWidget*>(e.ui.frmDocumento), static_cast<QWidget*>(e.ui.frmReferencia)})
        for (QLabel* l : marco->findChildren<QLabel*>()) {
            if (!l->buddy() || !l->isVisibleTo(&e)) continue;
            const QKeySequence letra = QKeySequence::mnemonic(l->text());
            if (!letra.isEmpty()) letras[letra.toString().toStdString()].push_back(l->objectName().toStdString());
        }
    ASSERT_EQ(letras["Alt+G"], std::vector<std::string>{"lbltxtDocumento"});
    for (const auto& [letra, duenos] : letras) EXPECT_EQ(duenos.size(), 1u) << letra << ": " << ::testing::PrintToString(duenos);
}

// Shown again right after it was left (the template's next line), the editor is the active
// window again even when the toolkit still took it for the focus window meanwhile: its boxes then
// get their focus-in (the code selected on entry) and focus-out (the look-up on Tab).
TEST_F(EditorPrueba, MostradoOtraVezEsLaVentanaActiva) {
    auto& e = abrir(vouchers::ModoLineaNueva);
    QApplication::processEvents();
    e.hide();
    e.show();
    QApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), e.windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), &e);
    // A click into the document box selects its code; a code typed there is looked up on Tab.
    QTest::mouseClick(e.ui.txtDocumento, Qt::LeftButton);
    QTest::keyClicks(e.ui.txtDocumento, QStringLiteral("01"));
    QTest::keyClick(e.ui.txtDocumento, Qt::Key_Tab);
    QTest::mouseClick(e.ui.txtDocumento, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtDocumento);
    EXPECT_EQ(e.ui.txtDocumento->selectedText().toStdString(), "01");
    EXPECT_EQ(e.ui.cmbDocumento1->currentText().toStdString(), "Documento 01");
}

namespace {

class NotaPrueba : public TecladoPrueba {
protected:
    // A sales voucher's credit note on 6011: document 07 (a reference, no due date), F001-5,
    // dated, the reference frame shown beside it.
    Transacciones1& NotaDeCredito() {
        s.BaseEmpresa.execute("UPDATE Do2024 SET Vencimiento = 0 WHERE Codigo = '07'");
        host.tipo = {"701", "000001", 0, 0, 0};
        auto& e = abrir(ModoLineaNueva);
        e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
        EXPECT_TRUE(e.ValidateField(e.ui.cmbPlan));
        e.ui.txtDocumento->setText(QStringLiteral("07"));
        EXPECT_TRUE(e.ValidateField(e.ui.txtDocumento));
        e.ui.txtSerie->setText(QStringLiteral("F001"));
        e.ui.txtNDocumento->setText(QStringLiteral("00000005"));
        Transacciones1::PonerFecha(e.ui.txtFDocumento, "15/04/2024");
        e.ui.txtDetalle->setEditText(QStringLiteral("DEVOLUCION"));
        e.ui.txtClasificacion->setText(QStringLiteral("000001"));
        return e;
    }
    // The same credit note stored as a line of the voucher, its reference 10 F002-00000009: its
    // Registro, for Modificar.
    std::int32_t NotaGuardada(db::Currency debe, const char* detalle) {
        return linea("6011", debe, {},
                     ", Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Codigo_Referencia, "
                     "Serie_Referencia, Numero_Referencia, Fecha_Referencia, Detalle, Clasificacion",
                     {db::Value("07"), db::Value("F001"), db::Value("00000005"), db::Value(*db::Date::parse("2024-04-15")),
                      db::Value("10"), db::Value("F002"), db::Value("00000009"), db::Value(*db::Date::parse("2024-04-10")),
                      db::Value(detalle), db::Value("000001")});
    }
};

} // namespace

// Alt+D from the document date of a credit note (no due date) goes to DEBE, its amount selected;
// Tab from there goes on to the reference's code, as the dates are left in order.
TEST_F(NotaPrueba, LaLetraDelDebeLlegaAlDebeDesdeLaFecha) {
    struct Caso {
        const char* como;
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char* destino;
    };
    for (const Caso& c : {Caso{"Alt+D", Qt::Key_D, Qt::AltModifier, "txtDebe"},
                          Caso{"Tab", Qt::Key_Tab, Qt::NoModifier, "txtCodigoReferencia"}}) {
        SCOPED_TRACE(c.como);
        auto& e = NotaDeCredito();
        ASSERT_FALSE(e.ui.frmReferencia->isHidden());
        ASSERT_FALSE(e.ui.txtVencimiento->isEnabled());
        Transacciones1::PonerImporte(e.ui.txtDebe, {});
        if (!enfocado(e, e.ui.txtFDocumento)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        msgs.clear();
        QTest::keyClick(e.ui.txtFDocumento, c.tecla, c.mod);
        QApplication::processEvents();
        QApplication::processEvents();
        const QWidget* f = QApplication::focusWidget();
        EXPECT_EQ(f ? f->objectName().toStdString() : std::string("none"), c.destino);
        if (f == e.ui.txtDebe) {
            EXPECT_EQ(e.ui.txtDebe->selectedText().toStdString(), "0.00");
        }
        EXPECT_TRUE(textos().empty()) << textos().front();
    }
}

// A reference begun is completed before the line is taken: the first box missing is named and
// holds the focus; a line of 0.00 on both sides is asked about, and taken only when confirmed.
TEST_F(NotaPrueba, UnaReferenciaIncompletaOUnImporteCeroNoSeAceptanSinMas) {
    struct Caso {
        const char* codigo;
        const char* serie;
        const char* numero;
        const char* fecha;
        const char* debe;
        std::optional<ui::Answer> respuesta;
        const char* mensaje;   // nullptr: accepted
        const char* foco;
    };
    const char* kCero = "Importe al Debe o al Haber ? \n¿ Desea grabar la operación de todas maneras ?";
    const Caso casos[] = {
        {"10", "", "", "", "100.00", {}, "Es indispensable completar información: Serie del Documento de Referencia",
         "txtSerieReferencia"},
        {"01", "F001", "", "", "100.00", {}, "Es indispensable completar información: Número del Documento de Referencia",
         "txtReferencia"},
        {"01", "F001", "00000001", "", "100.00", {},
         "Es indispensable completar información: Fecha del Documento de Referencia", "txtFReferencia"},
        {"", "F001", "00000001", "10/04/2024", "100.00", {},
         "Es indispensable completar información: Tipo de Documento de Referencia", "txtCodigoReferencia"},
        {"01", "F001", "00000001", "10/04/2024", "100.00", {}, nullptr, ""},
        {"01", "F001", "00000001", "10/04/2024", "0.00", ui::Answer::No, kCero, "txtDebe"},
        {"01", "F001", "00000001", "10/04/2024", "0.00", ui::Answer::Yes, kCero, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + "/" + c.serie + "/" + c.numero + "/" + c.fecha + " " + c.debe);
        auto& e = NotaDeCredito();
        e.ui.txtCodigoReferencia->setText(QString::fromLatin1(c.codigo));
        e.ui.txtSerieReferencia->setText(QString::fromLatin1(c.serie));
        e.ui.txtReferencia->setText(QString::fromLatin1(c.numero));
        Transacciones1::PonerFecha(e.ui.txtFReferencia, *c.fecha ? c.fecha : "__/__/____");
        e.ui.txtDebe->setText(QString::fromLatin1(c.debe));
        e.ui.txtHaber->clear();
        if (!enfocado(e, e.ui.txtDetalle)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        const int antes = host.grabaciones;
        if (c.respuesta) msgs.answer(*c.respuesta);
        msgs.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTest::qWait(300);   // a button's click comes a moment after its letter
        const bool aceptada = !c.mensaje || c.respuesta == ui::Answer::Yes;
        EXPECT_EQ(host.grabaciones - antes, aceptada ? 1 : 0) << ::testing::PrintToString(textos());
        if (c.mensaje) EXPECT_EQ(textos(), std::vector<std::string>{c.mensaje});
        else EXPECT_TRUE(textos().empty()) << textos().front();
        if (!aceptada) {
            const QWidget* f = QApplication::focusWidget();
            EXPECT_EQ(f ? f->objectName().toStdString() : std::string("none"), c.foco);
        }
    }
}

// A reference number typed and never left by Tab (the line taken by its letter, first refused for
// the missing date) is taken in its one form, filled with zeros, as when its box is left by Tab.
TEST_F(NotaPrueba, ElNumeroDeReferenciaSeTomaEnSuUnicaFormaComoSeDejeSuCaja) {
    for (const bool tab : {false, true}) {
        SCOPED_TRACE(tab ? "left by Tab" : "taken by Alt+A");
        auto& e = NotaDeCredito();
        e.ui.txtCodigoReferencia->setText(QStringLiteral("01"));
        ASSERT_TRUE(e.ValidateField(e.ui.txtCodigoReferencia));   // as its Tab checks it
        e.ui.txtSerieReferencia->setText(QStringLiteral("F001"));
        e.ui.txtReferencia->clear();
        Transacciones1::PonerFecha(e.ui.txtFReferencia, "__/__/____");
        e.ui.txtDebe->setText(QStringLiteral("100.00"));
        if (!enfocado(e, e.ui.txtReferencia)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        QTest::keyClicks(e.ui.txtReferencia, QStringLiteral("1001"));
        if (tab) tecla(e.ui.txtReferencia, Qt::Key_Tab);
        msgs.clear();
        const int antes = host.grabaciones;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTest::qWait(300);
        EXPECT_EQ(textos(), std::vector<std::string>{"Es indispensable completar información: Fecha del Documento de Referencia"});
        EXPECT_EQ(e.ui.txtReferencia->text().toStdString(), "00001001");
        Transacciones1::PonerFecha(e.ui.txtFReferencia, "10/04/2024");
        msgs.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTest::qWait(300);
        EXPECT_EQ(host.grabaciones - antes, 1) << ::testing::PrintToString(textos());
        EXPECT_EQ(e.ui.txtReferencia->text().toStdString(), "00001001");
    }
}

// Modificar of a line whose reference is 10: a code typed into the reference's Código and left by
// Tab is looked up (its name shown) and is the code the line keeps, the name list passed through.
TEST_F(NotaPrueba, ElCodigoDeReferenciaTecleadoEnModificarSeBuscaYSeGuarda) {
    s.BaseEmpresa.execute("UPDATE Do2024 SET Vencimiento = 0 WHERE Codigo = '07'");
    host.tipo = {"701", "000001", 0, 0, 0};
    host.registro = NotaGuardada(M("100.00"), "DEVOLUCION");
    auto& e = abrir(vouchers::ModoLineaModificar);
    ASSERT_EQ(e.ui.txtCodigoReferencia->text().toStdString(), "10");
    ASSERT_EQ(e.ui.cmbReferencia->currentText().toStdString(), "Documento 10");
    if (!enfocado(e, e.ui.txtSerie)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    QTest::mouseClick(e.ui.txtCodigoReferencia, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"));
    msgs.clear();
    tecla(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(e.ui.cmbReferencia->currentText().toStdString(), "Documento 01");
    tecla(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(e.ui.txtCodigoReferencia->text().toStdString(), "01");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(host.grabaciones, 1) << ::testing::PrintToString(textos());
    EXPECT_EQ(e.ui.txtCodigoReferencia->text().toStdString(), "01");
    EXPECT_TRUE(textos().empty()) << textos().front();
}

// The amount box that holds the focus when another window (the rate prompt) takes the keyboard
// holds its amount selected when the editor is active again, as when the focus comes to it by Tab
// or by its letter: the digits typed next are the amount.
TEST_F(TecladoPrueba, ElImporteVuelveElegidoTrasOtraVentana) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    Transacciones1::PonerImporte(e.ui.txtDebe, {});
    if (!enfocado(e, e.ui.txtDetalle)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    QTest::mouseClick(e.ui.txtDebe, Qt::LeftButton);   // a click puts the cursor in it
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), e.ui.txtDebe);
    ASSERT_TRUE(e.ui.txtDebe->selectedText().isEmpty());
    {
        QDialog pedido(&e);
        pedido.show();
        QApplication::setActiveWindow(&pedido);
        QApplication::processEvents();
    }
    QApplication::setActiveWindow(&e);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), e.ui.txtDebe);
    EXPECT_EQ(e.ui.txtDebe->selectedText().toStdString(), "0.00");
    QTest::keyClicks(e.ui.txtDebe, QStringLiteral("1000"));
    EXPECT_EQ(e.ui.txtDebe->text().toStdString(), "1000");
}

// An access letter pressed in the debit box once an amount is typed takes the focus to its own
// box, as from every other box: only Tab leaves the amount for the button that takes the line.
// What is typed next lands in that box and the amount stays as typed; in Modificar the amount
// typed is the one the line keeps.
TEST_F(NotaPrueba, UnaLetraDesdeElImporteLlevaASuCajaYNadaTecleadoSePierde) {
    auto& e = NotaDeCredito();
    // The letters of the boxes the credit note shows, each with its box.
    std::vector<std::pair<QString, QWidget*>> letras;
    for (auto* l : e.findChildren<QLabel*>()) {
        QWidget* caja = l->buddy();
        if (!caja || !l->isVisible() || !caja->isVisible() || !caja->isEnabled() || caja == e.ui.txtDebe) continue;
        const QString letra = QKeySequence::mnemonic(l->text()).toString();
        if (!letra.isEmpty()) letras.emplace_back(letra, caja);
    }
    ASSERT_GE(letras.size(), 5u);
    for (const auto& [letra, caja] : letras) {
        SCOPED_TRACE(letra.toStdString() + " -> " + caja->objectName().toStdString());
        if (!enfocado(e, e.ui.txtDebe)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
        msgs.clear();
        e.ui.txtDebe->selectAll();
        QTest::keyClicks(e.ui.txtDebe, QStringLiteral("18"));
        const QKeySequence secuencia(letra);
        QTest::keyClick(e.ui.txtDebe, static_cast<Qt::Key>(secuencia[0].key()), Qt::AltModifier);
        QApplication::processEvents();
        QApplication::processEvents();
        const QWidget* f = QApplication::focusWidget();
        EXPECT_TRUE(f && (f == caja || caja->isAncestorOf(f))) << (f ? f->objectName().toStdString() : "none");
        EXPECT_EQ(Transacciones1::Importe(e.ui.txtDebe), M("18.00"));
        EXPECT_TRUE(textos().empty()) << textos().front();
    }
    // Modificar: "12" typed over the line's 10.00, the detail reached by its letter and typed on,
    // then the line taken with both.
    host.registro = NotaGuardada(M("10.00"), "NOTA");
    auto& m = abrir(vouchers::ModoLineaModificar);
    if (!enfocado(m, m.ui.txtDebe)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    m.ui.txtDebe->selectAll();
    QTest::keyClicks(m.ui.txtDebe, QStringLiteral("12"));
    QTest::keyClick(m.ui.txtDebe, Qt::Key_L, Qt::AltModifier);
    QApplication::processEvents();
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(f && (f == m.ui.txtDetalle || m.ui.txtDetalle->isAncestorOf(f))) << (f ? f->objectName().toStdString() : "none");
    QTest::keyClick(f, Qt::Key_End);
    QTest::keyClicks(f, QStringLiteral(" DE CREDITO"));
    msgs.clear();
    QTest::keyClick(f, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(host.grabaciones, 1) << ::testing::PrintToString(textos());
    EXPECT_EQ(s.ResultadoDialogo, "Ok");
    EXPECT_EQ(Transacciones1::Importe(m.ui.txtDebe), M("12.00"));
    EXPECT_EQ(m.ui.txtDetalle->currentText().toStdString(), "NOTA DE CREDITO");
}
