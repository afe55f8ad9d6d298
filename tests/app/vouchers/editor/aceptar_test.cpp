#include <QShortcut>

#include "editor_fixture.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaEliminar;
using vouchers::ModoLineaModificar;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {

// The editor's shortcut of a key (no modifier: Shift+key is another sequence).
QShortcut* Atajo(Transacciones1& e, Qt::Key tecla) {
    for (QShortcut* a : e.findChildren<QShortcut*>())
        if (a->key() == QKeySequence(tecla)) return a;
    return nullptr;
}

// Fills a complete purchase-free line on 6011 for voucher 011.
void LineaCompleta(Transacciones1& e) {
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    e.ui.txtDetalle->setEditText(QStringLiteral("COMPRA"));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    e.ValidateField(e.ui.txtDocumento);
    e.ui.txtSerie->setText(QStringLiteral("F001"));
    e.ui.txtNDocumento->setText(QStringLiteral("123"));
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "15/04/2024");
    e.ui.txtDebe->setText(QStringLiteral("100.00"));
    e.ui.txtClasificacion->setText(QStringLiteral("000001"));
}

} // namespace

TEST_F(EditorPrueba, AceptarRecorreLaCadenaYSeDetieneEnElPrimerFallo) {
    s.ResultadoDialogo = "previo";
    auto& e = abrir(ModoLineaNueva);
    // An empty account stops the chain at once.
    e.cmdStandard_Click(0);
    EXPECT_EQ(s.ResultadoDialogo, "previo");
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(host.grabaciones, 0);
    EXPECT_EQ(textos(), std::vector<std::string>{"Es indispensable completar información: Cuenta"});
    // A complete line but an empty detail stops at the detail: nothing after it is checked.
    LineaCompleta(e);
    e.ui.txtDetalle->setEditText(QString());
    e.ui.txtNDocumento->setText(QString());
    msgs.clear();
    e.cmdStandard_Click(0);
    EXPECT_EQ(textos(), std::vector<std::string>{"Es indispensable completar información: Detalle"});
    EXPECT_EQ(e.ui.txtNDocumento->text().toStdString(), "");   // never reached
    EXPECT_EQ(s.ResultadoDialogo, "previo");
    // Complete: written, "Ok", hidden, the grid gets the focus back.
    LineaCompleta(e);
    e.ui.txtContrato->setText(QStringLiteral("JV-7"));
    linea("4212", {}, M("100"));
    msgs.clear();
    e.cmdStandard_Click(0);
    EXPECT_TRUE(textos().empty()) << textos().front();
    EXPECT_EQ(s.ResultadoDialogo, "Ok");
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(host.showForm);
    EXPECT_EQ(host.enfoques, 1);
    EXPECT_EQ(e.ui.txtNDocumento->text().toStdString(), "00000123");
    EXPECT_EQ(e.ui.txtCambio->text().toStdString(), "3.725000");
    EXPECT_EQ(host.pendiente.Contrato, "JV-7");
    EXPECT_EQ(s.BaseEmpresa.scalar("SELECT COUNT(*) FROM Tr052024 WHERE Contrato = 'JV-7'")->toInt(), 1);
}

TEST_F(EditorPrueba, MesBloqueadoNoAceptaNiEnEdicionGlobal) {
    s.MesBloqueado = 1;
    s.ResultadoDialogo = "x";
    for (int sel : {0, 3}) {
        host.seleccionadas = sel;
        auto& e = abrir(sel ? ModoLineaModificar : ModoLineaNueva);
        LineaCompleta(e);
        msgs.clear();
        e.cmdStandard_Click(0);
        EXPECT_EQ(textos(), std::vector<std::string>{"Mes Bloqueado. No se puede actualizar.\n"
                                                     "Desbloquee en Mes de Proceso, para Actualizar."});
        EXPECT_EQ(s.ResultadoDialogo, "x");
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(host.grabaciones, 0);
        e.hide();
    }
}

TEST_F(EditorPrueba, FallaAlGrabarDejaElEditorAbierto) {
    s.ResultadoDialogo = "";
    auto& e = abrir(ModoLineaNueva);
    LineaCompleta(e);
    e.sCodigoAuxiliarActivo = "00012";
    host.falla = "El registro está bloqueado por otro usuario.";
    e.cmdStandard_Click(0);
    EXPECT_EQ(textos().back(), "El registro está bloqueado por otro usuario.");
    EXPECT_EQ(s.ResultadoDialogo, "");
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.sCodigoAuxiliarActivo, "00012");   // still pending
    EXPECT_EQ(host.pendiente.CodigoActivo, "00012");
    host.falla.clear();
    e.cmdStandard_Click(0);
    EXPECT_EQ(s.ResultadoDialogo, "Ok");
    EXPECT_TRUE(e.sCodigoAuxiliarActivo.empty());
}

TEST_F(EditorPrueba, EdicionGlobalYBorradoNoValidan) {
    host.seleccionadas = 2;
    auto& e = abrir(ModoLineaModificar);
    e.cmdStandard_Click(0);
    EXPECT_EQ(s.ResultadoDialogo, "Ok");
    EXPECT_EQ(host.grabaciones, 1);
    host.seleccionadas = 1;
    host.registro = linea("6011", M("10"), {});
    abrir(ModoLineaEliminar).cmdStandard_Click(0);
    EXPECT_EQ(s.ResultadoDialogo, "Ok");
    EXPECT_EQ(host.grabaciones, 2);
}

TEST_F(EditorPrueba, CancelarYRepetir) {
    auto& e = abrir(ModoLineaNueva);
    e.cmdStandard_Click(2);
    EXPECT_EQ(s.ResultadoDialogo, "R");
    // "&Repetir" hidden: "V" stays, anything else is emptied.
    s.ResultadoDialogo = "V";
    abrir(ModoLineaNueva).cmdStandard_Click(1);
    EXPECT_EQ(s.ResultadoDialogo, "V");
    s.ResultadoDialogo = "Ok";
    abrir(ModoLineaNueva).cmdStandard_Click(1);
    EXPECT_EQ(s.ResultadoDialogo, "");
    // "&Repetir" shown: a result becomes "C", an empty one stays empty.
    abrir(ModoLineaNueva);
    e.cmdStandard[2]->show();
    s.ResultadoDialogo = "Ok";
    e.cmdStandard_Click(1);
    EXPECT_EQ(s.ResultadoDialogo, "C");
    abrir(ModoLineaNueva);
    e.cmdStandard[2]->show();
    s.ResultadoDialogo = "";
    static_cast<QDialog&>(e).reject();
    EXPECT_EQ(s.ResultadoDialogo, "");
    EXPECT_FALSE(e.isVisible());
}

TEST_F(EditorPrueba, ImporteDeCuadre) {
    linea("6011", M("1000"), {});
    linea("4212", {}, M("1250"));
    host.diferencia[0] = M("-250");
    auto& e = abrir(ModoLineaNueva);
    e.ui.txtHaber->setText(QStringLiteral("5.00"));
    e.cmdDiferencia_Click();
    EXPECT_EQ(e.ui.txtDebe->text().toStdString(), "250.00");
    EXPECT_EQ(e.ui.txtHaber->text().toStdString(), "0.00");
    // F4 reaches the same command; a balanced voucher leaves the amounts alone.
    host.diferencia[0] = M("0.0004");
    e.ui.txtDebe->setText(QStringLiteral("7.00"));
    ASSERT_NE(Atajo(e, Qt::Key_F4), nullptr);
    emit Atajo(e, Qt::Key_F4)->activated();
    EXPECT_EQ(e.ui.txtDebe->text().toStdString(), "7.00");
    // A modified line leaves its own stored amounts out of the sums.
    host.diferencia[0] = M("-250");
    host.buffer.mHaber = M("1250");
    e.cmdDiferencia_Click();
    EXPECT_EQ(e.ui.txtHaber->text().toStdString(), "1,000.00");
}

TEST_F(EditorPrueba, AjusteDeTipoDeCambio) {
    const auto guardada = [&](const char* debeMN, const char* debeME, const char* haberMN, const char* haberME) {
        s.BaseEmpresa.execute("INSERT INTO Tr052024 (Tipo, Numero, Cuenta, Moneda, DebeMN, DebeME, HaberMN, HaberME) "
                              "VALUES ('011', '000001', '1041101', 'E', ?, ?, ?, ?)",
                              {db::Value(M(debeMN)), db::Value(M(debeME)), db::Value(M(haberMN)), db::Value(M(haberME))});
        return static_cast<std::int32_t>(s.BaseEmpresa.lastInsertId());
    };
    host.diferencia[0] = M("12.50");
    auto& e = abrir(ModoLineaNueva);
    e.ui.txtMoneda->setText(QStringLiteral("E"));
    // A line without a stored row: nothing but a message.
    e.ui.txtCambio->setText(QStringLiteral("3.700000"));
    e.cmdAjuste_Click();
    EXPECT_EQ(e.ui.txtCambio->text().toStdString(), "3.700000");
    EXPECT_EQ(textos().back(), "La línea aún no está grabada: no hay un tipo de cambio que ajustar.");
    host.registro = guardada("3700", "1000", "0", "0");
    e.cmdAjuste_Click();
    EXPECT_EQ(e.ui.txtCambio->text().toStdString(), "3.687500");
    EXPECT_TRUE(e.opCambio[2]->isChecked());
    host.registro = guardada("0", "0", "3700", "1000");
    e.cmdAjuste_Click();
    EXPECT_EQ(e.ui.txtCambio->text().toStdString(), "3.712500");
    // Its foreign amount is 0: the rate stays and the user is told.
    host.registro = guardada("0", "0", "3700", "0");
    e.cmdAjuste_Click();
    EXPECT_EQ(e.ui.txtCambio->text().toStdString(), "3.712500");
    EXPECT_EQ(textos().back(),
              "El importe en moneda extranjera de la línea es cero: no se puede calcular el tipo de cambio.");
    // National lines are not adjusted.
    host.registro = guardada("3700", "1000", "0", "0");
    e.ui.txtMoneda->setText(QStringLiteral("N"));
    e.cmdAjuste_Click();
    EXPECT_EQ(e.ui.txtCambio->text().toStdString(), "3.712500");
}

TEST_F(EditorPrueba, F8AceptaComoElBoton) {
    auto& e = abrir(ModoLineaNueva);
    LineaCompleta(e);
    ASSERT_NE(Atajo(e, Qt::Key_F8), nullptr);
    ASSERT_NE(Atajo(e, Qt::Key_F12), nullptr);
    EXPECT_TRUE(e.isVisible());
    emit Atajo(e, Qt::Key_F8)->activated();
    EXPECT_EQ(s.ResultadoDialogo, "Ok");
}

TEST_F(EditorPrueba, FocoSegunElPedidoDeLaVentana) {
    auto& e = abrir(ModoLineaNueva);
    host.tag = "NTC";
    e.LocateFocus();
    EXPECT_EQ(host.tag, "");
    host.tag = "AUX";
    e.LocateFocus();
    EXPECT_EQ(host.tag, "");
}

TEST_F(EditorPrueba, LasCajasDeNumerosRechazanLoQueNoEsUnNumero) {
    struct Caso {
        const char* caja;
        const char* texto;
        bool aceptada;
        const char* campo;   // named by the refusal
    };
    const Caso casos[] = {
        {"txtDebe", "1O0.00", false, "DEBE"},      // a letter O: never 0.00
        {"txtDebe", "100,5", false, "DEBE"},       // never 1,005.00
        {"txtDebe", "100.005", false, "DEBE"},
        {"txtDebe", "1,000.50", true, ""},
        {"txtCambio", "3.3155555", false, "Cambio"},   // never stored whole
        {"txtCambio", "3.7", true, ""},
        {"txtCantidad", "2,5", false, "Cantidad"},
        {"txtCantidad", "2.5", true, ""},
        {"txtValor", "12x", false, "Valor"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.caja) + " = " + c.texto);
        const int antes = host.grabaciones;
        auto& e = abrir(ModoLineaNueva);
        LineaCompleta(e);
        e.ui.txtMoneda->setText(QStringLiteral("E"));
        e.opCambio[2]->setChecked(true);
        e.ui.txtCambio->setText(QStringLiteral("3.725000"));
        e.findChild<QLineEdit*>(QString::fromUtf8(c.caja))->setText(QString::fromUtf8(c.texto));
        msgs.clear();
        e.cmdStandard_Click(0);
        if (c.aceptada) {
            EXPECT_TRUE(textos().empty()) << textos().front();
            EXPECT_EQ(host.grabaciones, antes + 1);
            EXPECT_FALSE(e.isVisible());
        } else {
            ASSERT_EQ(textos().size(), 1u);
            EXPECT_NE(textos()[0].find(c.campo), std::string::npos) << textos()[0];
            EXPECT_NE(textos()[0].find(c.texto), std::string::npos) << textos()[0];
            EXPECT_EQ(host.grabaciones, antes);
            EXPECT_TRUE(e.isVisible());
            e.hide();
        }
    }
    // A line whose amount boxes hold no amount is refused.
    auto& e = abrir(ModoLineaNueva);
    LineaCompleta(e);
    e.ui.txtDebe->clear();
    e.ui.txtHaber->clear();
    msgs.clear();
    const int antes = host.grabaciones;
    e.cmdStandard_Click(0);
    EXPECT_EQ(textos(), std::vector<std::string>{"Es indispensable completar información: DEBE o HABER"});
    EXPECT_EQ(host.grabaciones, antes);
    EXPECT_TRUE(e.isVisible());
}

TEST_F(EditorPrueba, UnTipoDeCambioLejanoDelGuardadoPreguntaAntesDeAceptar) {
    // The stored rate of 15/04/2024 is 3.71 / 3.725; a rate has no thousands separator, so
    // "3,725" is refused outright and 3725 must be typed whole to be asked about.
    for (const auto& [texto, respuesta, aceptada] :
         {std::tuple{"3725", ui::Answer::No, false}, std::tuple{"3725", ui::Answer::Yes, true},
          std::tuple{"4.5", ui::Answer::No, true}, std::tuple{"3,725", ui::Answer::Yes, false}}) {
        SCOPED_TRACE(texto);
        const int antes = host.grabaciones;
        auto& e = abrir(ModoLineaNueva);
        LineaCompleta(e);
        e.ui.txtMoneda->setText(QStringLiteral("E"));
        e.opCambio[2]->setChecked(true);
        e.ui.txtCambio->setText(QString::fromUtf8(texto));
        msgs.clear();
        msgs.answer(respuesta);
        e.cmdStandard_Click(0);
        EXPECT_EQ(host.grabaciones, antes + (aceptada ? 1 : 0));
        if (std::string(texto) == "4.5") EXPECT_TRUE(textos().empty());   // within 25 %
        else ASSERT_EQ(textos().size(), 1u);
        if (!aceptada) {
            EXPECT_NE(textos()[0].find(std::string(texto) == "3,725" ? "use el punto (.)" : "25 %"), std::string::npos)
                << textos()[0];
            EXPECT_TRUE(e.isVisible());
            e.hide();
        }
    }
}
