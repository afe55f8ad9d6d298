#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include "editor_fixture.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaModificar;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {
std::string T(const QLineEdit* c) { return c->text().toStdString(); }
} // namespace

TEST_F(EditorPrueba, TipoDeDocumentoFijaLosFormatos) {
    host.tipo.Codigo = "701";
    auto& e = abrir(ModoLineaNueva);
    struct Caso {
        const char* tipo;
        int serie, numero;
        bool libre;
        bool al, noDomiciliado;
        const char* caption;
    };
    for (const Caso& c : {Caso{"1", 4, 8, false, false, false, "Serie"}, Caso{"00", 20, 20, true, true, true, "Serie"},
                          Caso{"03", 4, 8, false, true, false, "Serie"}, Caso{"12", 20, 20, true, true, false, "Serie"},
                          Caso{"50", 3, 20, false, false, false, "A&duana"}, Caso{"51", 3, 20, false, false, false, "Aduana"},
                          Caso{"11", 20, 15, true, false, false, "Serie"}}) {
        e.ui.txtDocumento->setText(QString::fromLatin1(c.tipo));
        EXPECT_TRUE(e.ValidateField(e.ui.txtDocumento)) << c.tipo;
        EXPECT_EQ(Transacciones1::Largo(e.ui.txtSerie), c.serie) << c.tipo;
        EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), c.numero) << c.tipo;
        EXPECT_EQ(e.EntradaLibre(e.ui.txtSerie), c.libre) << c.tipo;
        EXPECT_EQ(!e.ui.txtNroAl->isHidden(), c.al) << c.tipo;
        EXPECT_EQ(!e.cmdLista[2]->isHidden(), c.noDomiciliado) << c.tipo;
        EXPECT_EQ(e.Caption(e.ui.txtSerie).toStdString(), c.caption) << c.tipo;
    }
    EXPECT_EQ(T(e.ui.txtDocumento), "11");
    e.ui.txtDocumento->setText(QStringLiteral("1"));
    e.ValidateField(e.ui.txtDocumento);
    EXPECT_EQ(T(e.ui.txtDocumento), "01");
    EXPECT_EQ(e.Caption(e.ui.txtNroAl).toStdString(), "Al");
    e.ui.txtDocumento->setText(QStringLiteral("02"));
    e.ValidateField(e.ui.txtDocumento);
    EXPECT_EQ(e.Caption(e.ui.txtVencimiento).toStdString(), "F.Pago");
    e.ui.txtDocumento->setText(QStringLiteral("10"));
    e.ValidateField(e.ui.txtDocumento);
    EXPECT_EQ(T(e.ui.txtSerie), "1683");
    // Choosing by name finds the code.
    e.ui.cmbDocumento1->setEditText(QStringLiteral("Documento 05"));
    EXPECT_TRUE(e.ValidateField(e.ui.cmbDocumento1));
    EXPECT_EQ(T(e.ui.txtDocumento), "05");
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), 11);
}

TEST_F(EditorPrueba, TipoDeDocumentoVacioDesconocidoOCeroEnCuentaCorrienteSeRechaza) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    e.ui.txtDocumento->setText(QStringLiteral("00"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtDocumento));
    EXPECT_EQ(textos().back(), "Esta cuenta tiene Cta.Cte. por lo que debe consignar el Documento de la transacción.\n"
                               "No puede ser Código de Documento '00'.");
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), 8);   // the previous type's formats stay
    e.ui.txtDocumento->clear();
    EXPECT_FALSE(e.ValidateField(e.ui.txtDocumento));
    EXPECT_EQ(textos().back(), "Es indispensable completar información");
    e.ui.txtDocumento->setText(QStringLiteral("77"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtDocumento));
    EXPECT_EQ(textos().back(), "Información no ha sido Encontrada");
    EXPECT_TRUE(e.ui.txtDocumento->text().isEmpty());
    // The same type on an account without current account opens the free formats.
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtDocumento->setText(QStringLiteral("00"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtDocumento));
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), 20);
}

TEST_F(EditorPrueba, SeriesSegunElTipo) {
    s.BaseSistemaLocal.execute("INSERT INTO xCtbAduanas (Codigo, Nombre) VALUES ('007', 'Aduana de prueba')");
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    struct Caso {
        const char* tipo;
        const char* serie;
        bool aceptada;
        const char* resultado;
    };
    for (const Caso& c : {Caso{"01", "f1", true, "F001"}, Caso{"01", "X001", false, "X001"}, Caso{"01", "12", true, "0012"},
                          Caso{"02", "E001", true, "E001"}, Caso{"02", "B001", false, "B001"}, Caso{"50", "7", true, "007"},
                          Caso{"50", "8", false, "008"}, Caso{"00", "", true, ""}, Caso{"01", "", false, ""}}) {
        e.ui.txtDocumento->setText(QString::fromLatin1(c.tipo));
        ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento)) << c.tipo;
        e.ui.txtSerie->setText(QString::fromLatin1(c.serie));
        EXPECT_EQ(e.ValidateField(e.ui.txtSerie), c.aceptada) << c.tipo << " " << c.serie;
        EXPECT_EQ(T(e.ui.txtSerie), c.resultado) << c.tipo << " " << c.serie;
    }
    EXPECT_EQ(textos()[textos().size() - 2], "Código consignado no es de Aduana.");
}

TEST_F(EditorPrueba, FechaDelDocumentoDentroDelPeriodo) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    s.BaseEmpresa.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-04-30', 3.7, 3.71), "
                          "('2024-05-01', 3.7, 3.71), ('2024-12-31', 3.7, 3.71)");
    struct Caso {
        const char* mes;
        const char* fecha;
        bool aceptada;
    };
    for (const Caso& c : {Caso{"05", "30/04/2024", true}, Caso{"05", "01/05/2024", false}, Caso{"01", "31/12/2024", true},
                          Caso{"14", "31/12/2024", true}, Caso{"05", "31/02/2024", false}}) {
        s.MesProceso = c.mes;
        Transacciones1::PonerFecha(e.ui.txtFDocumento, c.fecha);
        EXPECT_EQ(e.ValidateField(e.ui.txtFDocumento), c.aceptada) << c.mes << " " << c.fecha;
    }
    EXPECT_EQ(textos().back(), "Fecha no válida. Ingresar según Formato dd-mm-yyyy");
    s.MesProceso = "05";
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "01/05/2024");
    e.ValidateField(e.ui.txtFDocumento);
    EXPECT_EQ(textos().back(), "Fecha de Documento es porterior al mes de proceso.");
    e.ui.txtFDocumento->clear();
    EXPECT_FALSE(e.ValidateField(e.ui.txtFDocumento));
    // A new line's earlier due date moves up to the document date.
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "10/04/2024");
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "15/04/2024");
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(Transacciones1::TextoFecha(e.ui.txtVencimiento), "15/04/2024");
}

TEST_F(EditorPrueba, TasaDeLaFecha) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "15/04/2024");
    e.opCambio[0]->click();
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(T(e.ui.txtCambio), "3.710000");
    e.opCambio[1]->click();
    EXPECT_EQ(T(e.ui.txtCambio), "3.725000");
    e.ui.txtCambio->setText(QStringLiteral("3.9"));
    e.opCambio[2]->click();
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(T(e.ui.txtCambio), "3.9");

    // No rate for the date: the entry dialog is asked once; cancelled, the date is refused.
    e.opCambio[1]->click();
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "16/04/2024");
    tcGuarda = false;
    EXPECT_FALSE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(fechasTC, std::vector<std::string>{"16/04/2024"});
    EXPECT_EQ(textos().back(), "Es indispensable completar información");
    // Accepted without storing anything: refused too, and the dialog is not asked again.
    tcGuarda = true;
    tcValores = false;
    EXPECT_FALSE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(fechasTC.size(), 2u);
    // Stored: the rate of the chosen kind is taken.
    tcValores = true;
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(T(e.ui.txtCambio), "3.600000");
    EXPECT_EQ(host.tag, "TC");

    // A system voucher takes the rate 0.
    host.tipo.Codigo = "800";
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(T(e.ui.txtCambio), "0.000000");
}

TEST_F(EditorPrueba, ImportesTasaMonedaYVencimiento) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("1041101"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    // Both sides filled: refused.
    e.ui.txtDebe->setText(QStringLiteral("100.00"));
    e.ui.txtHaber->setText(QStringLiteral("50.00"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtHaber));
    EXPECT_EQ(textos().back(), "Importe al Debe o al Haber ? ");
    e.ui.txtHaber->clear();
    EXPECT_TRUE(e.ValidateField(e.ui.txtHaber));
    // Rates.
    e.ui.txtCambio->setText(QStringLiteral("-1"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtCambio));
    e.ui.txtCambio->setText(QStringLiteral("0.000000"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtCambio));
    e.opCambio[2]->setChecked(true);
    EXPECT_TRUE(e.ValidateField(e.ui.txtCambio));
    // A national line on a bank account opened in foreign currency asks; No refuses.
    e.ui.txtMoneda->setText(QStringLiteral("N"));
    msgs.answer(ui::Answer::No);
    EXPECT_FALSE(e.ValidateField(e.ui.cmbMoneda));
    EXPECT_EQ(textos().back(), "Cuenta Aperturada en Bancos como Moneda Extranjera.\n"
                               "¿ Desea grabar la operación de todas maneras ?");
    e.ui.txtMoneda->setText(QStringLiteral("E"));
    e.ui.cmbMoneda->setEditText(QString());
    const auto cajas = msgs.boxes().size();
    EXPECT_TRUE(e.ValidateField(e.ui.cmbMoneda));
    EXPECT_EQ(msgs.boxes().size(), cajas);
    EXPECT_EQ(e.ui.cmbMoneda->currentText().toStdString(), "Extranjera");
    e.ui.txtMoneda->setText(QStringLiteral("X"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtMoneda));
    // Due date: checked only for types that call for a due date and a reference.
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtDocumento->setText(QStringLiteral("07"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "30/12/1899");
    EXPECT_FALSE(e.ValidateField(e.ui.txtVencimiento));
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "31/04/2024");
    EXPECT_FALSE(e.ValidateField(e.ui.txtVencimiento));
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "30/04/2024");
    EXPECT_TRUE(e.ValidateField(e.ui.txtVencimiento));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "30/12/1899");
    EXPECT_TRUE(e.ValidateField(e.ui.txtVencimiento));
}

TEST_F(EditorPrueba, ReferenciaFormatosYFecha) {
    host.tipo.Codigo = "601";
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtDocumento->setText(QStringLiteral("07"));
    ASSERT_TRUE(e.ValidateField(e.ui.txtDocumento));
    EXPECT_FALSE(e.ui.frmReferencia->isHidden());
    e.ui.txtCodigoReferencia->setText(QStringLiteral("01"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtCodigoReferencia));
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtReferencia), 8);
    e.ui.txtSerieReferencia->setText(QStringLiteral("B001"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtSerieReferencia));
    e.ui.txtSerieReferencia->setText(QStringLiteral("f1"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtSerieReferencia));
    EXPECT_EQ(T(e.ui.txtSerieReferencia), "F001");
    e.ui.txtFReferencia->clear();
    EXPECT_FALSE(e.ValidateField(e.ui.txtFReferencia));
    Transacciones1::PonerFecha(e.ui.txtFReferencia, "01/05/2024");
    EXPECT_FALSE(e.ValidateField(e.ui.txtFReferencia));
    EXPECT_EQ(textos().back(), "Fecha de Documento Referencia es porterior al mes de proceso.");
    Transacciones1::PonerFecha(e.ui.txtFReferencia, "30/04/2024");
    EXPECT_TRUE(e.ValidateField(e.ui.txtFReferencia));
    // A credit note outside purchases and sales needs no reference date.
    host.tipo.Codigo = "011";
    e.ui.txtFReferencia->clear();
    EXPECT_TRUE(e.ValidateField(e.ui.txtFReferencia));
}

TEST_F(EditorPrueba, ElNumeroSePasaConMasBarraYElSpin) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    e.ValidateField(e.ui.txtDocumento);
    e.ui.txtNDocumento->setText(QStringLiteral("00000123"));
    e.ui.txtNDocumento->setFocus();
    const auto tecla = [&](const QString& t) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(e.ui.txtNDocumento, &k);
    };
    tecla(QStringLiteral("+"));
    EXPECT_EQ(T(e.ui.txtNDocumento), "124");
    tecla(QStringLiteral("/"));
    tecla(QStringLiteral("/"));
    EXPECT_EQ(T(e.ui.txtNDocumento), "122");
    e.ui.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(T(e.ui.txtNDocumento), "123");
    e.ui.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(T(e.ui.txtNDocumento), "122");
    e.ui.txtNDocumento->setText(QStringLiteral("9999999"));
    e.PasoNumero(1);
    EXPECT_EQ(T(e.ui.txtNDocumento), "9999999");
    // "k" and "o" are letters of the number.
    e.ui.txtNDocumento->setText(QStringLiteral("12"));
    e.ui.txtNDocumento->setCursorPosition(2);
    tecla(QStringLiteral("k"));
    EXPECT_EQ(T(e.ui.txtNDocumento), "12k");
}

TEST_F(EditorPrueba, CentroDeCostoAuxiliarYDetalle) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("6311"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.cmbCentro->setEditText(QStringLiteral("9"));
    EXPECT_TRUE(e.ValidateField(e.ui.cmbCentro));
    EXPECT_EQ(e.ui.cmbCentro->currentText().trimmed().toStdString(), "9101");
    EXPECT_EQ(e.Label2[1]->text().toStdString(), "Administración");
    e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtAuxiliar));
    EXPECT_EQ(T(e.ui.txtNombre), "Proveedor SAC");
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('20100066604', 'Errado SAC')");
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066604"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtAuxiliar));
    EXPECT_EQ(textos().back(), "Ingreso de RUC Errado.");
    e.ui.txtDetalle->setEditText(QString());
    EXPECT_FALSE(e.ValidateField(e.ui.txtDetalle));
}
