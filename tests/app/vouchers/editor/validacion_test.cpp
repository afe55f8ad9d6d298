/*
 * Drives the voucher line editor's field checks as a user would: a test opens the editor for a new
 * line, puts text in a box and runs ValidateField on it, then looks at the verdict, at the text
 * the check left in the box and at the last message shown. The steps inside a test build on each
 * other, because the account decides which document types pass, and the type in turn sets the
 * formats of series and number. The processing period and the voucher type live outside the
 * editor, in s and host, and some tests change them while it is open. The number-stepping test
 * works through key events and the scroll bar instead of ValidateField.
 */
#include <QComboBox>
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
// Types a text into a box (the edit text of a list) and checks it as leaving the box does.
bool Escribir(Transacciones1& e, QLineEdit* caja, const QString& texto) {
    caja->setText(texto);
    return e.ValidateField(caja);
}
// setEditText leaves the list's current index alone, so the check itself has to find the entry
// from the text, just as with typed input. It has an effect only on an editable list.
bool Escribir(Transacciones1& e, QComboBox* lista, const QString& texto) {
    lista->setEditText(texto);
    return e.ValidateField(lista);
}
} // namespace

// One editor goes through all the types in turn, so each case also shows that the formats of the
// type before it are replaced, not added to.
TEST_F(EditorPrueba, TipoDeDocumentoFijaLosFormatos) {
    host.tipo.Codigo = "701";
    auto& e = abrir(ModoLineaNueva);
    // serie and numero are the lengths Largo reports for the two boxes; al and noDomiciliado say
    // whether the controls for them are showing.
    struct Caso {
        const char* tipo;
        int serie, numero;
        bool libre;
        bool al, noDomiciliado;
        const char* caption;
    };
    // The order matters: "00" opens 20/20 and shows both extra controls, then "03" must bring the
    // lengths back to 4/8 and hide cmdLista[2] while txtNroAl stays.
    for (const Caso& c : {Caso{"1", 4, 8, false, false, false, "Serie"}, Caso{"00", 20, 20, true, true, true, "Serie"},
                          Caso{"03", 4, 8, false, true, false, "Serie"}, Caso{"12", 20, 20, true, true, false, "Serie"},
                          Caso{"50", 3, 20, false, false, false, "Aduana"}, Caso{"51", 3, 20, false, false, false, "Aduana"},
                          Caso{"11", 20, 15, true, false, false, "Serie"}}) {
        EXPECT_TRUE(Escribir(e, e.ui.txtDocumento, QString::fromLatin1(c.tipo))) << c.tipo;
        EXPECT_EQ(Transacciones1::Largo(e.ui.txtSerie), c.serie) << c.tipo;
        EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), c.numero) << c.tipo;
        EXPECT_EQ(e.EntradaLibre(e.ui.txtSerie), c.libre) << c.tipo;
        // isHidden reads the widget's own hidden flag, so the result does not depend on the editor
        // window being on screen, as isVisible would.
        EXPECT_EQ(!e.ui.txtNroAl->isHidden(), c.al) << c.tipo;
        EXPECT_EQ(!e.cmdLista[2]->isHidden(), c.noDomiciliado) << c.tipo;
        EXPECT_EQ(e.Caption(e.ui.txtSerie).toStdString(), c.caption) << c.tipo;
    }
    EXPECT_EQ(T(e.ui.txtDocumento), "11");
    // Validation pads the code to two digits and writes it back: "1" becomes "01".
    Escribir(e, e.ui.txtDocumento, QStringLiteral("1"));
    EXPECT_EQ(T(e.ui.txtDocumento), "01");
    EXPECT_EQ(e.Caption(e.ui.txtNroAl).toStdString(), "Al");
    Escribir(e, e.ui.txtDocumento, QStringLiteral("02"));
    EXPECT_EQ(e.Caption(e.ui.txtVencimiento).toStdString(), "F.Pago");
    // This type brings its own series: nothing is typed into txtSerie, yet it holds 1683
    // afterwards.
    Escribir(e, e.ui.txtDocumento, QStringLiteral("10"));
    EXPECT_EQ(T(e.ui.txtSerie), "1683");
    // Choosing by name finds the code.
    EXPECT_TRUE(Escribir(e, e.ui.cmbDocumento1, QStringLiteral("Documento 05")));
    EXPECT_EQ(T(e.ui.txtDocumento), "05");
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), 11);
}

TEST_F(EditorPrueba, TipoDeDocumentoVacioDesconocidoOCeroEnCuentaCorrienteSeRechaza) {
    auto& e = abrir(ModoLineaNueva);
    // The account goes first because the verdict on "00" depends on it: 4212 carries a current
    // account and refuses "00", while 6011 accepts it further down.
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("4212")));
    ASSERT_TRUE(Escribir(e, e.ui.txtDocumento, QStringLiteral("01")));
    EXPECT_FALSE(Escribir(e, e.ui.txtDocumento, QStringLiteral("00")));
    EXPECT_EQ(textos().back(), "Esta cuenta tiene Cta.Cte. por lo que debe consignar el Documento de la transacción.\n"
                               "No puede ser Código de Documento '00'.");
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), 8);   // the previous type's formats stay
    e.ui.txtDocumento->clear();
    // Called directly, since the box has already been emptied; an empty code gets its own message,
    // different from that of an unknown code.
    EXPECT_FALSE(e.ValidateField(e.ui.txtDocumento));
    EXPECT_EQ(textos().back(), "Es indispensable completar información: Tipo de Documento");
    EXPECT_FALSE(Escribir(e, e.ui.txtDocumento, QStringLiteral("77")));
    EXPECT_EQ(textos().back(), "Información no ha sido Encontrada: Tipo de Documento");
    EXPECT_EQ(e.ui.txtDocumento->text(), QStringLiteral("77"));   // kept as typed, for the keys that correct it
    // The same type on an account without current account opens the free formats.
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("6011")));
    EXPECT_TRUE(Escribir(e, e.ui.txtDocumento, QStringLiteral("00")));
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtNDocumento), 20);
}

TEST_F(EditorPrueba, SeriesSegunElTipo) {
    // Customs code 007 is added for the accepted case of type 50; 008 is not added and serves as
    // the refused one.
    s.BaseSistemaLocal.execute("INSERT INTO xCtbAduanas (Codigo, Nombre) VALUES ('007', 'Aduana de prueba')");
    auto& e = abrir(ModoLineaNueva);
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("6011")));
    // resultado is the text left in the box whether or not the series was accepted, so it also
    // pins down what a refusal leaves behind.
    struct Caso {
        const char* tipo;
        const char* serie;
        bool aceptada;
        const char* resultado;
    };
    // Series are normalised before they are judged. "f1" is raised to F and its digit padded to
    // F001, "12" becomes 0012, and under type 50 the width is three, so "8" is already 008 when
    // the customs lookup refuses it. An empty series passes for "00" but not for "01".
    for (const Caso& c : {Caso{"01", "f1", true, "F001"}, Caso{"01", "X001", false, "X001"}, Caso{"01", "12", true, "0012"},
                          Caso{"02", "E001", true, "E001"}, Caso{"02", "B001", false, "B001"}, Caso{"50", "7", true, "007"},
                          Caso{"50", "8", false, "008"}, Caso{"00", "", true, ""}, Caso{"01", "", false, ""}}) {
        // The type is validated before its series on every round, as it determines the width, the
        // letters allowed and whether a series is required.
        ASSERT_TRUE(Escribir(e, e.ui.txtDocumento, QString::fromLatin1(c.tipo))) << c.tipo;
        EXPECT_EQ(Escribir(e, e.ui.txtSerie, QString::fromLatin1(c.serie)), c.aceptada) << c.tipo << " " << c.serie;
        EXPECT_EQ(T(e.ui.txtSerie), c.resultado) << c.tipo << " " << c.serie;
    }
    // The last case, type 01 with no series, adds a message of its own, so the customs message is
    // the last but one.
    EXPECT_EQ(textos()[textos().size() - 2], "Código consignado no es de Aduana.");
}

// The period code runs one ahead of the calendar month: under "05" the last day accepted is
// 30/04/2024 and 01/05/2024 is too late. Codes "01" and "14" both accept 31/12/2024.
TEST_F(EditorPrueba, FechaDelDocumentoDentroDelPeriodo) {
    auto& e = abrir(ModoLineaNueva);
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("6011")));
    // Rates are stored for the real dates of the table, so that a missing exchange rate cannot be
    // the reason one of them is refused.
    s.BaseEmpresa.execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES ('2024-04-30', 3.7, 3.71), "
                          "('2024-05-01', 3.7, 3.71), ('2024-12-31', 3.7, 3.71)");
    struct Caso {
        const char* mes;
        const char* fecha;
        bool aceptada;
    };
    for (const Caso& c : {Caso{"05", "30/04/2024", true}, Caso{"05", "01/05/2024", false}, Caso{"01", "31/12/2024", true},
                          Caso{"14", "31/12/2024", true}, Caso{"05", "31/02/2024", false}}) {
        // Changed with the editor already open: the check reads the period each time it runs, not
        // once on opening.
        s.MesProceso = c.mes;
        Transacciones1::PonerFecha(e.ui.txtFDocumento, c.fecha);
        EXPECT_EQ(e.ValidateField(e.ui.txtFDocumento), c.aceptada) << c.mes << " " << c.fecha;
    }
    // The last case is 31/02/2024, a day that does not exist, which is reported as a format error
    // and not as a date outside the period.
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
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("6011")));
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "15/04/2024");
    // The chosen option decides where the rate comes from: the first two read different stored
    // rates of the date, 3.71 and 3.725, and the third keeps what was typed.
    e.opCambio[0]->click();
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(T(e.ui.txtCambio), "3.710000");
    // The click alone refreshes the rate; the date is not validated again in between.
    e.opCambio[1]->click();
    EXPECT_EQ(T(e.ui.txtCambio), "3.725000");
    e.ui.txtCambio->setText(QStringLiteral("3.9"));
    e.opCambio[2]->click();
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    // Still "3.9" and not "3.900000", which shows that the check did not rewrite the box.
    EXPECT_EQ(T(e.ui.txtCambio), "3.9");

    // No rate for the date: the entry dialog is asked once; cancelled, the date is refused with
    // a message that says so.
    e.opCambio[1]->click();
    // A day without a stored rate, tried under an option that has to read one.
    Transacciones1::PonerFecha(e.ui.txtFDocumento, "16/04/2024");
    tcGuarda = false;
    EXPECT_FALSE(e.ValidateField(e.ui.txtFDocumento));
    // fechasTC collects the dates the entry dialog was asked for, so a single element proves a
    // single request.
    EXPECT_EQ(fechasTC, std::vector<std::string>{"16/04/2024"});
    EXPECT_EQ(textos().back(), "No existe Tipo de Cambio registrado para la fecha 16/04/2024.");
    // Accepted without storing anything: refused too, and the dialog is not asked again.
    tcGuarda = true;
    tcValores = false;
    EXPECT_FALSE(e.ValidateField(e.ui.txtFDocumento));
    // One request from the cancelled try and one from this one: a second dialog within the same
    // check would make it 3.
    EXPECT_EQ(fechasTC.size(), 2u);
    // Stored: the rate of the chosen kind is taken.
    tcValores = true;
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(T(e.ui.txtCambio), "3.600000");
    EXPECT_EQ(host.tag, "TC");

    // A system voucher takes the rate 0.
    host.tipo.Codigo = "800";
    // The voucher type takes precedence over the stored rate: the date still has 3.6 under the
    // same option, yet the box gets 0.
    EXPECT_TRUE(e.ValidateField(e.ui.txtFDocumento));
    EXPECT_EQ(T(e.ui.txtCambio), "0.000000");
}

TEST_F(EditorPrueba, ImportesTasaMonedaYVencimiento) {
    auto& e = abrir(ModoLineaNueva);
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("1041101")));
    // Both sides filled: refused.
    e.ui.txtDebe->setText(QStringLiteral("100.00"));
    // The debit typed above is still in its box, so the credit is refused although the amount
    // itself is valid; with the credit cleared the same check passes.
    EXPECT_FALSE(Escribir(e, e.ui.txtHaber, QStringLiteral("50.00")));
    EXPECT_EQ(textos().back(), "Importe al Debe o al Haber ? ");
    e.ui.txtHaber->clear();
    EXPECT_TRUE(e.ValidateField(e.ui.txtHaber));
    // Rates.
    EXPECT_FALSE(Escribir(e, e.ui.txtCambio, QStringLiteral("-1")));
    EXPECT_FALSE(Escribir(e, e.ui.txtCambio, QStringLiteral("0.000000")));
    // No new rate is typed after the refusal of 0.000000; choosing the third option is what makes
    // the check pass.
    e.opCambio[2]->setChecked(true);
    EXPECT_TRUE(e.ValidateField(e.ui.txtCambio));
    // A national line on a bank account opened in foreign currency asks; No refuses.
    e.ui.txtMoneda->setText(QStringLiteral("N"));
    // The answer has to be set before the check, because the question is put and answered inside
    // ValidateField.
    msgs.answer(ui::Answer::No);
    EXPECT_FALSE(e.ValidateField(e.ui.cmbMoneda));
    EXPECT_EQ(textos().back(), "Cuenta Aperturada en Bancos como Moneda Extranjera.\n"
                               "¿ Desea grabar la operación de todas maneras ?");
    e.ui.txtMoneda->setText(QStringLiteral("E"));
    e.ui.cmbMoneda->setEditText(QString());
    // Counting the boxes before and after shows that currency E raises no question on this
    // account. The list text was emptied, so its name "Extranjera" must come from the code in
    // txtMoneda.
    const auto cajas = msgs.boxes().size();
    EXPECT_TRUE(e.ValidateField(e.ui.cmbMoneda));
    EXPECT_EQ(msgs.boxes().size(), cajas);
    EXPECT_EQ(e.ui.cmbMoneda->currentText().toStdString(), "Extranjera");
    EXPECT_FALSE(Escribir(e, e.ui.txtMoneda, QStringLiteral("X")));
    // Due date: checked only for types that call for a due date and a reference.
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("6011")));
    ASSERT_TRUE(Escribir(e, e.ui.txtDocumento, QStringLiteral("07")));
    // Type 07 refuses both this date and 31/04/2024, a day April does not have. Further down, type
    // 01 accepts the very same 30/12/1899, since the due date is not checked there.
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "30/12/1899");
    EXPECT_FALSE(e.ValidateField(e.ui.txtVencimiento));
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "31/04/2024");
    EXPECT_FALSE(e.ValidateField(e.ui.txtVencimiento));
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "30/04/2024");
    EXPECT_TRUE(e.ValidateField(e.ui.txtVencimiento));
    ASSERT_TRUE(Escribir(e, e.ui.txtDocumento, QStringLiteral("01")));
    Transacciones1::PonerFecha(e.ui.txtVencimiento, "30/12/1899");
    EXPECT_TRUE(e.ValidateField(e.ui.txtVencimiento));
}

TEST_F(EditorPrueba, ReferenciaFormatosYFecha) {
    host.tipo.Codigo = "601";
    auto& e = abrir(ModoLineaNueva);
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("6011")));
    ASSERT_TRUE(Escribir(e, e.ui.txtDocumento, QStringLiteral("07")));
    EXPECT_FALSE(e.ui.frmReferencia->isHidden());
    EXPECT_TRUE(Escribir(e, e.ui.txtCodigoReferencia, QStringLiteral("01")));
    // The reference has a type of its own, apart from the line's 07: here 01 gives its number the
    // length 8 and its series the rules of 01, so B001 is refused and "f1" becomes F001.
    EXPECT_EQ(Transacciones1::Largo(e.ui.txtReferencia), 8);
    EXPECT_FALSE(Escribir(e, e.ui.txtSerieReferencia, QStringLiteral("B001")));
    EXPECT_TRUE(Escribir(e, e.ui.txtSerieReferencia, QStringLiteral("f1")));
    EXPECT_EQ(T(e.ui.txtSerieReferencia), "F001");
    // The empty box is a reference without a date, stored as the empty date: in the period.
    e.ui.txtFReferencia->clear();
    EXPECT_TRUE(e.ValidateField(e.ui.txtFReferencia));
    // The limit is the one the document date has in period "05": 01/05/2024 is refused and
    // 30/04/2024 accepted.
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
    Escribir(e, e.ui.txtDocumento, QStringLiteral("01"));
    e.ui.txtNDocumento->setText(QStringLiteral("00000123"));
    e.ui.txtNDocumento->setFocus();
    const auto tecla = [&](const QString& t) {
        // The key code is 0, so the editor can recognise the key only by its text. sendEvent
        // delivers at once and does not take ownership, which is why the event can live on the
        // stack.
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(e.ui.txtNDocumento, &k);
    };
    tecla(QStringLiteral("+"));
    // Stepping treats the text as a number, so the leading zeros go: 00000123 plus one is 124.
    // Each "/" then takes one off, down to 122.
    EXPECT_EQ(T(e.ui.txtNDocumento), "124");
    tecla(QStringLiteral("/"));
    tecla(QStringLiteral("/"));
    EXPECT_EQ(T(e.ui.txtNDocumento), "122");
    // The bar works in reverse: its subtracting step raises the number from 122 to 123, and its
    // adding step lowers it again.
    e.ui.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(T(e.ui.txtNDocumento), "123");
    e.ui.UpDown1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(T(e.ui.txtNDocumento), "122");
    e.ui.txtNDocumento->setText(QStringLiteral("9999999"));
    // A step that would need an eighth digit leaves the number as it was.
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
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("6311")));
    // A partial code is completed: "9" ends as 9101, and the label takes that centre's name.
    EXPECT_TRUE(Escribir(e, e.ui.cmbCentro, QStringLiteral("9")));
    EXPECT_EQ(e.ui.cmbCentro->currentText().trimmed().toStdString(), "9101");
    EXPECT_EQ(e.Label2[1]->text().toStdString(), "Administración");
    ASSERT_TRUE(Escribir(e, e.ui.cmbPlan, QStringLiteral("4212")));
    EXPECT_TRUE(Escribir(e, e.ui.txtAuxiliar, QStringLiteral("20100066603")));
    EXPECT_EQ(T(e.ui.txtNombre), "Proveedor SAC");
    // The auxiliary is registered first, so that only its check digit can be at fault. The weights
    // 5,4,3,2,7,6,5,4,3,2 over 2010006660 add up to 85, the remainder by 11 is 8, and 11 - 8 gives
    // 3: the number ending in 3 passes and the one ending in 4 does not.
    s.BaseEmpresa.execute("INSERT INTO Au2024 (Auxiliar, Nombre) VALUES ('20100066604', 'Errado SAC')");
    EXPECT_FALSE(Escribir(e, e.ui.txtAuxiliar, QStringLiteral("20100066604")));
    EXPECT_EQ(textos().back(), "Ingreso de RUC Errado.");
    EXPECT_FALSE(Escribir(e, e.ui.txtDetalle, QString()));
}
