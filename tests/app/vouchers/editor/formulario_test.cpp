/*
 * Drives the voucher line editor through the EditorPrueba fixture and checks its controls, row
 * layout, field validation, modes and focus handling against stored test data. A test first sets
 * the host's state (voucher type, record, number of selected lines), then calls abrir with a mode,
 * since opening is what reads that state into the dialog. After that it writes into the boxes and
 * calls ValidateField, or moves the real focus, and reads the outcome from widgets, from
 * host.buffer and from the message texts collected by the fixture. Tests that run several cases
 * hide the dialog or open it again between them, so the order set up, open, act, check has to be
 * kept.
 */
#include <QImage>
#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <cstdlib>

#include "testutil.h"
#include "editor_fixture.h"
#include "datos_publicados.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaEliminar;
using vouchers::ModoLineaModificar;
using vouchers::ModoLineaNueva;

namespace {
// Subtracts the collapsed rows while still in twips and converts once, so rounding to pixels
// happens a single time. AltoEsperado(5) is Pixeles(kAltoEditor - 5 * kAltoFila), which can differ
// by a pixel or so from converting the parts one by one.
int AltoEsperado(int ocultas) { return vouchers::Pixeles(vouchers::kAltoEditor - vouchers::kAltoFila * ocultas); }
} // namespace

TEST_F(EditorPrueba, FormularioConSusControlesYTitulos) {
    auto& e = editor();
    // The ampersands belong to the compared text: they mark the access key, so moving a shortcut
    // to another letter fails this test even when the visible words stay the same.
    const std::vector<std::pair<const char*, const char*>> rotulos{
        {"Label1_0", "C&uenta"}, {"Label1_1", "Ce&ntro Costo"}, {"lblAuxiliar", "Au&xiliar"}, {"Label1_3", "Fondo Fijo"},
        {"Label1_2", "Deta&lle"}, {"Label1_4", "Activo Fi&jo"}, {"lblColumna", "Columna en el Registro"}};
    for (const auto& [n, t] : rotulos) {
        auto* l = e.findChild<QLabel*>(n);
        // ASSERT rather than EXPECT, because the next line dereferences the pointer; the streamed
        // name tells which control of the list was not found.
        ASSERT_NE(l, nullptr) << n;
        EXPECT_EQ(l->text().toStdString(), t) << n;
    }
    const std::vector<std::pair<const char*, const char*>> botones{
        {"cmdStandard_0", "&Aceptar"}, {"cmdStandard_1", "&Cancelar"}, {"cmdStandard_2", "&Repetir"}, {"cmdSave", "&S"},
        {"cmdLista_0", "&Referencia"}, {"cmdLista_1", "&Referencia"}, {"cmdLista_2", "No Domiciliado"}};
    for (const auto& [n, t] : botones) {
        auto* b = e.findChild<QPushButton*>(n);
        ASSERT_NE(b, nullptr) << n;
        EXPECT_EQ(b->text().toStdString(), t) << n;
    }
    // These controls are checked for existence under their object name and nothing else. The
    // lookup asks for QWidget because the list mixes boxes, buttons, frames and labels; renaming
    // an object in the form breaks it.
    for (const char* n : {"vs01", "vs02", "vs03", "vs04", "vs05", "vs06", "vs07", "vs08", "vs00", "vsBody", "cmbPlan",
                          "cmbCentro", "txtAuxiliar", "txtNombre", "cmdSearch1", "cmdAuxiliar", "txtGrupo", "cmbAgrupacion",
                          "txtFlujo", "cmbFlujo", "txtActivo", "cmbTipo", "cmbNumero", "cmdSearch2", "cmdNuevoActivo",
                          "cmbFF", "txtDetalle", "txtMedio", "cmbMedio", "txtClasificacion", "cmbClasificacion",
                          "opCambio_0", "opCambio_1", "opCambio_2", "chkPosicion_3", "cmbMoneda", "txtMoneda", "txtDebe",
                          "txtHaber", "txtCambio", "cmdDiferenciaSave", "cmdDiferencia", "cmdAjuste", "cmdTipodeCambio",
                          "txtCodigoReferencia", "cmbReferencia", "txtSerieReferencia", "txtReferencia", "txtFReferencia",
                          "txtDocumento", "cmbDocumento1", "txtSerie", "txtNDocumento", "UpDown1", "txtNroAl",
                          "txtFDocumento", "txtVencimiento", "txtBase", "txtIGV", "chkIndDetraccion", "cmbTasa", "lblTasa",
                          "chkIndRetencion", "txtNDestino", "cmbDestino", "lblDestino", "txtNDetraccion", "txtFDetraccion",
                          "txtCantidad", "txtValor", "cmbDenominacion", "cmbAcciones", "chkPresupuesto", "chkGrupo",
                          "txtContrato"})
        EXPECT_NE(e.findChild<QWidget*>(n), nullptr) << n;
    const std::vector<std::pair<const char*, const char*>> marcos{
        {"frmMediodePago", "Medio de Pago"}, {"frmClasificacion", "Clasificación de los Bienes y Servicios"},
        {"frmCambio", "T/C"}, {"frmValores", "Debe/Haber"}, {"frmReferencia", "Referencia"}, {"frmDocumento", "Documento"},
        {"frmPDBMontos", "Valores del Documento de Referencia - PDB"}, {"frmPDB", "PDB"}, {"frmTitulo", "Título"},
        {"frmDenominacion", "Denominación"}, {"frmAcciones", "Acción"}, {"frmNoIncluir", "No Incluir en:"}};
    for (const auto& [n, t] : marcos) {
        auto* g = e.findChild<QGroupBox*>(n);
        ASSERT_NE(g, nullptr) << n;
        EXPECT_EQ(g->title().toStdString(), t) << n;
    }
    // Page 1 is left out on purpose of this check's scope: its title changes with the voucher
    // class and is covered by PaginaDeDetraccionSegunClaseYPDB.
    EXPECT_EQ(e.ui.vsIndexTab1->tabText(0).toStdString(), "Datos del Documento");
    EXPECT_EQ(e.ui.vsIndexTab1->tabText(2).toStdString(), "Adicional");
    EXPECT_EQ(e.Caption(e.ui.txtCambio).toStdString(), "T&ipo de Cambio");
    EXPECT_EQ(e.Caption(e.ui.txtDebe).toStdString(), "&DEBE");
    EXPECT_EQ(e.Caption(e.ui.txtIGV).toStdString(), "&I.G.V.");
    EXPECT_EQ(e.windowTitle().toStdString(), "Formato");
    EXPECT_EQ(vouchers::DialogoLineaActual(), &e);
    // The lists read at load: the cost centres are the accounts of class 9.
    EXPECT_EQ(e.cmbPlanArray.size(), 11u);
    EXPECT_EQ(e.cmbCentroArray.size(), 2u);
    // The drop-down must hold as many rows as cmbPlanArray, 11 in both, so that list and array
    // stay in step.
    EXPECT_EQ(e.ui.cmbPlan->count(), 11);
    EXPECT_FALSE(e.WSEnviosSUNAT);   // the company has no portal credentials
    // Destroying the dialog must also clear the pointer that DialogoLineaActual hands out, or
    // later callers would get a dead window. The reference e is invalid from here on, so checks on
    // the dialog belong above this line.
    ed.reset();
    EXPECT_EQ(vouchers::DialogoLineaActual(), nullptr);
}

TEST_F(EditorPrueba, LineaNuevaTomaLaFechaDelVoucherYSeCentraEnLaCuenta) {
    auto& e = abrir(ModoLineaNueva);
    EXPECT_EQ(e.windowTitle().toStdString(), "Nuevo ingreso al Asiento Contable");
    EXPECT_EQ(vouchers::Transacciones1::TextoFecha(e.ui.txtFDocumento), "15/04/2024");
    EXPECT_EQ(vouchers::Transacciones1::TextoFecha(e.ui.txtVencimiento), "15/04/2024");
    EXPECT_TRUE(e.cmdStandard[2]->isHidden());
    // Option 1 is the rate choice a new line starts with; a stored line whose Cambio is "V"
    // selects the same one.
    EXPECT_TRUE(e.opCambio[1]->isChecked());
    EXPECT_EQ(e.ui.txtMoneda->text().toStdString(), "N");
    EXPECT_EQ(e.ui.cmbMoneda->currentText().toStdString(), "Nacional");
    // Without an account the optional rows stay collapsed: five rows off the full height.
    EXPECT_EQ(e.height(), AltoEsperado(5));
    // isHidden reports the row's own hide flag, whereas isVisible would also depend on the parents
    // being on screen. The row checks in these tests rely on that difference.
    EXPECT_TRUE(e.ui.vs03->isHidden());
    EXPECT_FALSE(e.ui.vs01->isHidden());
}

TEST_F(EditorPrueba, VoucherDelSistemaBloqueaMonedaYTasa) {
    // Has to be assigned before abrir, which takes the starting currency and the locked controls
    // from the voucher type; here the line opens with "E" instead of the "N" of the default
    // voucher.
    host.tipo = {"800", "000002", 0, 0, 0};
    auto& e = abrir(ModoLineaNueva);
    EXPECT_EQ(e.ui.txtMoneda->text().toStdString(), "E");
    EXPECT_EQ(e.ui.cmbMoneda->currentText().toStdString(), "Extranjera");
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which a plain braced list could not deduce one common type.
    for (QWidget* w : std::initializer_list<QWidget*>{e.opCambio[0], e.opCambio[1], e.opCambio[2], e.ui.txtMoneda,
                                                      e.ui.cmbMoneda, e.ui.txtCambio})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(EditorPrueba, FilasPorCuenta) {
    struct Caso {
        const char* tipo;
        const char* cuenta;
        // Number of rows taken off the full height, not the number of hidden widgets: with 6 the
        // expected height is kAltoEditor - 6 * kAltoFila.
        int ocultas;
        bool medio, clasificacion, detraccion;
    };
    // 101: cash flow row, payment means; 3311: asset row and classification "000002";
    // 4212 on 011 shows the "Detracción" page, on 041 it does not; 6311: cost centre row;
    // voucher 900 hides the auxiliary row but still counts it as present.
    for (const Caso& c : {Caso{"011", "101", 5, true, false, false}, Caso{"011", "3311", 5, false, true, false},
                          Caso{"011", "4212", 5, false, false, true}, Caso{"041", "4212", 5, false, false, false},
                          Caso{"011", "6011", 6, false, true, false}, Caso{"011", "6311", 5, false, true, false},
                          Caso{"900", "4212", 5, false, false, false}}) {
        // Replaces the class code alone, leaving the other members of the voucher type as the
        // fixture or the previous case set them.
        host.tipo.Codigo = c.tipo;
        auto& e = abrir(ModoLineaNueva);
        // Putting text in the box does not stand for leaving it, so the validation that rearranges
        // the rows is called by hand on the next line.
        e.ui.cmbPlan->setEditText(QString::fromLatin1(c.cuenta));
        EXPECT_TRUE(e.ValidateField(e.ui.cmbPlan)) << c.cuenta;
        // Compared in twips, so the row count is checked exactly, without the rounding that a
        // pixel height would bring in.
        EXPECT_EQ(e.AltoTwips(), vouchers::kAltoEditor - vouchers::kAltoFila * c.ocultas) << c.tipo << " " << c.cuenta;
        EXPECT_EQ(!e.ui.frmMediodePago->isHidden(), c.medio) << c.cuenta;
        EXPECT_EQ(!e.ui.frmClasificacion->isHidden(), c.clasificacion) << c.cuenta;
        EXPECT_EQ(e.ui.vsIndexTab1->isTabVisible(1), c.detraccion) << c.tipo << " " << c.cuenta;
        // The auxiliary row shows for 4212 unless the voucher is 900. Thus 011/4212 expects it
        // shown, 011/101 hidden because of the account, and 900/4212 hidden because of the
        // voucher, although its height still matches 5 collapsed rows.
        EXPECT_EQ(e.ui.vs03->isHidden(), std::string(c.tipo) == "900" || std::string(c.cuenta) != "4212") << c.cuenta;
        e.hide();
    }
    // Goes on with the dialog as the last case left it and changes the account twice without
    // reopening, so the rows and the default codes must follow the account and not just the
    // opening. The codes "000009" and "000002" are never typed here: validating the account fills
    // them in.
    auto& e = editor();
    e.ui.cmbPlan->setEditText(QStringLiteral("101"));
    e.ValidateField(e.ui.cmbPlan);
    EXPECT_EQ(e.ui.txtMedio->text().toStdString(), "000009");
    EXPECT_FALSE(e.ui.vs05->isHidden());
    e.ui.cmbPlan->setEditText(QStringLiteral("3311"));
    e.ValidateField(e.ui.cmbPlan);
    EXPECT_EQ(e.ui.txtClasificacion->text().toStdString(), "000002");
    EXPECT_FALSE(e.ui.vs06->isHidden());
}

// A bank line shows the payment means: with the long names of the published table the dialog
// still fits a 1366x768 screen, the box cuts the name and its drop-down shows it whole.
TEST_F(EditorPrueba, LineaDeBancoCabeEnLaPantalla) {
    const std::string largo = "TRANSFERENCIAS - OTROS MEDIOS DE PAGO DE TRANSFERENCIA DE FONDOS HACIA CUENTAS EN EL EXTERIOR "
                              "DE LA EMPRESA O DE TERCEROS CON DOCUMENTO SUSTENTATORIO";
    // Inserted before the dialog opens, because the lists are read at load; a row added later
    // would not reach cmbMedio and the width checks would prove nothing.
    s.BaseEmpresa.execute("INSERT INTO Gr (Prefijo, Codigo, PrefijoCodigo, Nombre) VALUES ('MP', '000099', 'MP000099', ?)",
                          {db::Value(largo)});
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("1041101"));
    EXPECT_TRUE(e.ValidateField(e.ui.cmbPlan));
    ASSERT_FALSE(e.ui.frmMediodePago->isHidden());
    // Lets the pending layout work run after the payment means frame appears; the size hints read
    // below would otherwise be able to describe the earlier layout.
    QApplication::processEvents();
    // Takes the larger of the layout's minimum and the explicit minimum in each dimension, which
    // is the smallest size the window can really be given. Its height may reach 768 - 60 = 708.
    const QSize minimo = e.minimumSizeHint().expandedTo(e.minimumSize());
    EXPECT_LE(minimo.width(), 1366);
    EXPECT_LE(minimo.height(), 768 - 60);   // room for the title bar and the task bar
    EXPECT_LE(e.sizeHint().width(), 1366);
    EXPECT_LE(e.ui.cmbMedio->sizeHint().width(), 400);
    // Reaching for the list (a click, a key) widens it to its longest text.
    const QPointF punto(e.ui.cmbMedio->width() - 5, e.ui.cmbMedio->height() / 2);
    // The point lies 5 pixels from the right edge at half height, over the arrow of the combo box.
    // sendEvent delivers the press at once, so the list has already been widened when it returns
    // and the popup can be closed again before measuring.
    QMouseEvent clic(QEvent::MouseButtonPress, punto, e.ui.cmbMedio->mapToGlobal(punto), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(e.ui.cmbMedio, &clic);
    e.ui.cmbMedio->hidePopup();
    QFontMetrics fm(e.ui.cmbMedio->view()->font());
    const int pantalla = e.ui.cmbMedio->screen()->availableGeometry().width() - 20;
    // The list has to be as wide as the long name, but is not asked to exceed the screen less 20
    // pixels. With 800 pixels available and a 1000 pixel text, 780 is enough.
    EXPECT_GE(e.ui.cmbMedio->view()->minimumWidth(), std::min(pantalla, fm.horizontalAdvance(QString::fromStdString(largo))));
    // Maps the bottom right corner of the button into dialog coordinates, so nesting inside frames
    // does not matter, and checks that its right edge stays within 1366.
    for (QPushButton* b : {e.ui.cmdStandard_0, e.ui.cmdStandard_1})
        EXPECT_LE(b->mapTo(&e, QPoint(b->width(), b->height())).x(), 1366) << b->objectName().toStdString();
}

TEST_F(EditorPrueba, CuentaResumenYCuentaInexistente) {
    auto& e = abrir(ModoLineaNueva);
    // A summary account: its first postable account is offered; refused, the line is refused.
    e.ui.cmbPlan->setEditText(QStringLiteral("10"));
    // The reply is set first because ValidateField asks its question while it runs.
    msgs.answer(ui::Answer::No);
    EXPECT_FALSE(e.ValidateField(e.ui.cmbPlan));
    // Guards the index below: size() is unsigned, so size() - 2 on a shorter list would wrap round
    // to a huge index. Two messages are expected, the question and then the refusal.
    ASSERT_GE(textos().size(), 2u);
    EXPECT_EQ(textos()[textos().size() - 2], "La cuenta 10 no es de análisis.\n¿Registrar la línea en la cuenta 101 Caja?");
    EXPECT_EQ(textos().back(), "Ingrese solo cuentas analíticas.");
    // A refusal keeps what the user typed instead of clearing the box or putting in the offered
    // account.
    EXPECT_EQ(e.ui.cmbPlan->currentText().trimmed().toStdString(), "10");
    msgs.answer(ui::Answer::Yes);
    e.ui.cmbPlan->setEditText(QStringLiteral("10"));
    EXPECT_TRUE(e.ValidateField(e.ui.cmbPlan));
    // Accepting the offer rewrites the box from 10 to 101 and the field passes. The text is
    // trimmed because codes in this list may carry padding blanks.
    EXPECT_EQ(e.ui.cmbPlan->currentText().trimmed().toStdString(), "101");
    EXPECT_EQ(e.Label2[0]->text().toStdString(), "Caja");
    e.ui.cmbPlan->setEditText(QStringLiteral("5555"));
    EXPECT_FALSE(e.ValidateField(e.ui.cmbPlan));
    EXPECT_EQ(textos().back(), "Información no ha sido Encontrada: Cuenta");
    // The label held "Caja" from the account accepted before, so this proves that a failed lookup
    // clears the old name.
    EXPECT_TRUE(e.Label2[0]->text().isEmpty());
    e.ui.cmbPlan->setEditText(QString());
    EXPECT_FALSE(e.ValidateField(e.ui.cmbPlan));
    EXPECT_EQ(textos().back(), "Es indispensable completar información: Cuenta");
}

TEST_F(EditorPrueba, EdicionGlobalYBorrado) {
    // More than one selected line turns the modify mode into a global edit: the account row goes
    // away, boxes such as the currency start empty and amounts adjustments are disabled, so one
    // line's data is not shown as if it held for all three.
    host.seleccionadas = 3;
    auto& e = abrir(ModoLineaModificar);
    EXPECT_EQ(e.windowTitle().toStdString(), "PRECAUCION! Edición Global de Asientos Contables");
    EXPECT_EQ(e.swGrupal, 1);
    EXPECT_TRUE(e.ui.vs01->isHidden());
    EXPECT_FALSE(e.ui.vs07->isHidden());
    EXPECT_EQ(e.AltoTwips(), 7920);
    EXPECT_FALSE(e.ui.cmdDiferencia->isEnabled());
    EXPECT_FALSE(e.cmdLista[0]->isEnabled());
    EXPECT_TRUE(e.ui.txtMoneda->text().isEmpty());
    // With no rate option checked the result is -1, distinct from the indexes 0 to 2.
    EXPECT_EQ(e.OpcionCambio(), -1);
    e.hide();

    // Back to a single line before the next opening, otherwise the group state of 3 lines would
    // carry over.
    host.seleccionadas = 1;
    // The extra columns come as text that starts with a comma, and their values must follow in the
    // same order; the amounts before them are debit and credit. The result is the record number
    // the host will hand to the dialog.
    host.registro = linea("4212", M("118"), {}, ", Auxiliar, Tipo_Documento, Numero_Documento, Fecha_Documento, Moneda, Cambio, Columna",
                          {db::Value("20100066603"), db::Value("01"), db::Value("00001234"),
                           db::Value(*db::Date::parse("2024-04-15")), db::Value("N"), db::Value("V"), db::Value("B")});
    auto& b = abrir(ModoLineaEliminar);
    EXPECT_EQ(b.windowTitle().toStdString(), "Pulse Aceptar para eliminar ésta linea.");
    // For a deletion the line is loaded in full, auxiliary name included, but its boxes are
    // locked: the user sees what goes and cannot change it.
    EXPECT_FALSE(b.ui.cmbPlan->isEnabled());
    EXPECT_FALSE(b.ui.txtDebe->isEnabled());
    EXPECT_EQ(b.ui.txtNombre->text().toStdString(), "Proveedor SAC");
    // The stored Columna "B" checks box 1 of the array.
    EXPECT_TRUE(b.chkPosicion[1]->isChecked());
    EXPECT_EQ(host.salto, host.registro);
}

TEST_F(EditorPrueba, ModificarCargaLaLineaYElBuffer) {
    // A stored number longer than the type's 8 characters is shown whole.
    host.registro = linea("4212", {}, M("236.50"),
                          ", Auxiliar, Tipo_Documento, Serie_Documento, Numero_Documento, Fecha_Documento, Vencimiento, "
                          "Moneda, Cambio, Tipo_de_Cambio, ORDEN, Detalle, Contrato",
                          {db::Value("20100066603"), db::Value("01"), db::Value("F001"), db::Value("00000001234"),
                           db::Value(*db::Date::parse("2024-04-15")), db::Value(*db::Date::parse("2024-05-15")),
                           db::Value("E"), db::Value("E"), db::Value(3.8), db::Value(4), db::Value("COMPRA"),
                           db::Value("JV-1")});
    // Nothing is validated by hand before the checks that follow, so both the boxes and
    // host.buffer must have been filled by the opening itself.
    auto& e = abrir(ModoLineaModificar);
    EXPECT_EQ(e.windowTitle().toStdString(), "Modificar Asiento Contable");
    EXPECT_EQ(e.ui.txtNDocumento->text().toStdString(), "00000001234");
    EXPECT_EQ(host.buffer.mNumero, "00000001234");
    EXPECT_EQ(host.buffer.mTipo, "01");
    EXPECT_EQ(host.buffer.mHaber, M("236.50"));
    // The buffer keeps dates as day-month-year with dashes, while the date boxes show slashes.
    EXPECT_EQ(host.buffer.mFDocumento, "15-04-2024");
    EXPECT_EQ(host.buffer.mOrden, 4);
    EXPECT_EQ(host.buffer.vTipo, "011");
    EXPECT_EQ(host.buffer.mCuenta, "4212");
    EXPECT_EQ(e.ui.txtHaber->text().toStdString(), "236.50");
    // The rate 3.8 is shown with six decimals, so a comparison with "3.8" would fail.
    EXPECT_EQ(e.ui.txtCambio->text().toStdString(), "3.800000");
    // The letter in Cambio picks the option: "E" gives 2 here, where "V" gives 1.
    EXPECT_TRUE(e.opCambio[2]->isChecked());
    EXPECT_TRUE(e.ui.cmdAjuste->isEnabled());
    EXPECT_EQ(e.ui.cmbMoneda->currentText().toStdString(), "Extranjera");
    EXPECT_EQ(e.ui.txtContrato->text().toStdString(), "JV-1");
    EXPECT_EQ(e.ui.txtDetalle->currentText().toStdString(), "COMPRA");
    EXPECT_TRUE(e.cmdLista[0]->isEnabled());   // a current account
    // Leaving the number box never cuts it either.
    e.ValidateField(e.ui.txtNDocumento);
    EXPECT_EQ(e.ui.txtNDocumento->text().toStdString(), "00000001234");
}

TEST_F(EditorPrueba, ColumnaDelRegistroUnaALaVez) {
    host.tipo.Codigo = "601";
    auto& e = abrir(ModoLineaNueva);
    EXPECT_FALSE(e.chkPosicion[0]->isHidden());
    EXPECT_EQ(e.chkPosicion[3]->toolTip().toStdString(), "Operaciones No Grabadas");
    e.chkPosicion[0]->click();
    // Checking B clears A, but unlike radio buttons a second click on the checked box clears it
    // too, so "no column" stays reachable. The last loop verifies that state.
    e.chkPosicion[1]->click();
    EXPECT_FALSE(e.chkPosicion[0]->isChecked());
    EXPECT_TRUE(e.chkPosicion[1]->isChecked());
    e.chkPosicion[1]->click();
    for (auto* c : e.chkPosicion) EXPECT_FALSE(c->isChecked());
}

// Renders the dialog to a picture (the path in VORLAN_CAPTURA, when set) for a look at it;
// a temporary picture, read back, when it is not set.
TEST_F(EditorPrueba, Captura) {
    const char* pedida = std::getenv("VORLAN_CAPTURA");
    // Declared at test scope so that the folder outlives the save and the reading back at the end.
    TempDir carpeta;
    const std::string ruta = pedida ? std::string(pedida) : (carpeta / "captura.png").string();
    host.tipo = {"601", "000001", 0, 1, 0};
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("4212"));
    // The result is not checked, as this test is about the picture; the call is there to arrange
    // the rows and names that the account brings.
    e.ValidateField(e.ui.cmbPlan);
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    e.ValidateField(e.ui.txtDocumento);
    e.ui.txtDebe->setText(QStringLiteral("1,180.00"));
    e.ui.txtDetalle->setEditText(QStringLiteral("COMPRA DE MERCADERIA"));
    QApplication::processEvents();
    const QPixmap p = e.grab();
    ASSERT_FALSE(p.isNull());
    // No format is passed, so Qt takes it from the file suffix. A path in VORLAN_CAPTURA without a
    // known image suffix makes this assertion fail.
    ASSERT_TRUE(p.save(QString::fromStdString(ruta)));
    // An unreadable file gives a null image of size 0x0, so this one comparison covers both a
    // broken file and a wrong size.
    EXPECT_EQ(QImage(QString::fromStdString(ruta)).size(), p.size());
}

TEST_F(EditorPrueba, PaginaDeDetraccionSegunClaseYPDB) {
    struct Caso {
        const char* tipo;
        int pdb;
        bool pagina;
        const char* titulo;
        bool frames, retencion;
    };
    // The PDB flag matters differently by class: 601 keeps its page without it and loses just the
    // frames and the retention box, 701 loses the whole page though its title is still set, and
    // 011 has no page even with the flag on.
    for (const Caso& c : {Caso{"601", 1, true, "Detracción", true, true}, Caso{"601", 0, true, "Detracción", false, false},
                          Caso{"701", 1, true, "Percepción", true, false}, Caso{"701", 0, false, "Percepción", false, false},
                          Caso{"011", 1, false, nullptr, false, false}}) {
        host.tipo = {c.tipo, "000001", 0, c.pdb, 0};
        auto& e = abrir(ModoLineaNueva);
        EXPECT_EQ(e.ui.vsIndexTab1->isTabVisible(1), c.pagina) << c.tipo << " " << c.pdb;
        // A null title marks a class whose tab text is not of interest, and it must not reach the
        // string comparison.
        if (c.titulo) {
            EXPECT_EQ(e.ui.vsIndexTab1->tabText(1).toStdString(), c.titulo) << c.tipo;
        }
        QWidget* pagina = e.ui.vsIndexTab1->widget(1);
        // isVisibleTo asks whether the widget would show if the page did. Plain isVisible would be
        // false whenever another tab is in front, whatever the editor had decided.
        EXPECT_EQ(e.ui.frmPDBSujeto->isVisibleTo(pagina), c.frames) << c.tipo << " " << c.pdb;
        EXPECT_EQ(e.ui.chkIndRetencion->isVisibleTo(pagina), c.retencion) << c.tipo << " " << c.pdb;
        EXPECT_EQ(e.chkPosicion[0]->isHidden(), std::string(c.tipo) == "011") << c.tipo;
        e.hide();
    }
}

TEST_F(EditorPrueba, SalirDeUnCampoLoValidaYLoRetiene) {
    auto& e = abrir(ModoLineaNueva);
    // The checks below depend on genuine focus events, which need an active window; the test on
    // focusWidget confirms that the platform granted it.
    QApplication::setActiveWindow(&e);
    e.activateWindow();
    e.ui.cmbPlan->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != e.ui.cmbPlan) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    e.ui.cmbPlan->setEditText(QStringLiteral("5555"));
    // Moving the focus, not a call to ValidateField, must trigger the validation here. The events
    // are then processed before checking, since the focus may be returned to the account box after
    // the change itself.
    e.ui.txtDetalle->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(textos().back(), "Información no ha sido Encontrada: Cuenta");
    EXPECT_EQ(QApplication::focusWidget(), e.ui.cmbPlan);
    // Leaving with a valid account goes on.
    e.ui.cmbPlan->setEditText(QStringLiteral("6011"));
    e.ui.txtDetalle->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtDetalle);
    EXPECT_EQ(e.Label2[0]->text().toStdString(), "Mercaderías");
    // A debit typed by hand moves the focus on when the box is left.
    e.ui.txtDebe->setFocus(Qt::TabFocusReason);
    QKeyEvent k(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    // Sent as a key press because the point is an amount typed by hand: swMonto becomes 1 from the
    // keystroke. On leaving, the focus ends on the accept button although txtHaber was the one
    // asked for.
    QApplication::sendEvent(e.ui.txtDebe, &k);
    EXPECT_EQ(e.swMonto, 1);
    e.ui.txtHaber->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), e.cmdStandard[0]);
}

// A line whose reference has no date (stored as the empty date 01/01/1980) shows the reference
// date box empty, and leaving the document type leaves it empty; a dated reference shows its date.
TEST_F(EditorPrueba, UnaReferenciaSinFechaSeVeVacia) {
    struct Caso {
        const char* guardada;
        const char* vista;
    };
    for (const Caso& c : {Caso{"1980-01-01", ""}, Caso{"2024-04-10", "10/04/2024"}}) {
        SCOPED_TRACE(c.guardada);
        host.registro = linea("4212", {}, M("100"), ", Tipo_Documento, Fecha_Documento, Fecha_Referencia",
                              {db::Value("01"), db::Value(*db::Date::parse("2024-04-15")),
                               db::Value(*db::Date::parse(c.guardada))});
        auto& e = abrir(ModoLineaModificar);
        // Reads the box at the moment of the call, so it serves before and after the validation.
        // The blank mask counts as empty, which lets both cases compare with plain text:
        // 1980-01-01 gives "" and 2024-04-10 gives "10/04/2024".
        const auto vista = [&] {
            const std::string t = Transacciones1::TextoFecha(e.ui.txtFReferencia);
            return t == "__/__/____" ? std::string() : t;
        };
        EXPECT_EQ(vista(), c.vista);
        e.ui.txtDocumento->setText(QStringLiteral("01"));
        // Validating the document type again must not write a date into the reference box, neither
        // filling the empty one nor replacing 10/04/2024.
        EXPECT_TRUE(e.ValidateField(e.ui.txtDocumento));
        EXPECT_EQ(vista(), c.vista);
    }
}
