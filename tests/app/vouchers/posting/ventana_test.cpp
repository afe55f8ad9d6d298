#include <QTest>
// The line command on the voucher window opened from the main window: the editor is scripted,
// the lines, grid, sums and stamp follow each command.
#include "Transacciones1.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "common/Mensajes.h"
#include "ventana.h"
#include "vouchers/posting/AnfitrionPosteo.h"
#include "vouchers/posting/LineaComando.h"
#include "vouchers/posting/Pegado.h"
#include "vouchers/posting/Recorrido.h"
#include "busqueda/BusquedaPeriodo.h"
#include "common/SaltoVoucher.h"
#include "database/VerificarEstructura.h"
#include "listgrid/ConsultasListas.h"
#include "shell/startup/Menus.h"
#include "datos_publicados.h"

namespace vorlan::test {
namespace {

using db::Currency;
using db::Value;

class LineaComandoVentana : public VentanaAsientos {
protected:
    void SetUp() override {
        VentanaAsientos::SetUp();
        vouchers::RegistrarLineas();
    }
    void TearDown() override {
        vouchers::FijarMostrarEditor({});
        VentanaAsientos::TearDown();
    }
    // Accepts the editor with a line on this account and amounts.
    void aceptarCon(vouchers::Transacciones& w, const char* cuenta, const char* debe, const char* haber) {
        vouchers::FijarMostrarEditor([&w, cuenta, debe, haber, this](vouchers::Transacciones1& e) {
            e.ui.cmbPlan->setEditText(QString::fromUtf8(cuenta));
            e.ui.txtDebe->setText(QString::fromUtf8(debe));
            e.ui.txtHaber->setText(QString::fromUtf8(haber));
            e.ui.txtMoneda->setText(QStringLiteral("N"));
            e.ui.txtDetalle->setEditText(QStringLiteral("Linea"));
            vouchers::AnfitrionDe(w).GrabarLineaAceptada({});
            s.ResultadoDialogo = "Ok";
        });
    }
    // The window in its new-voucher mode on a type (its predefined lines loaded).
    vouchers::Transacciones* nuevoVoucher(const char* tipo) {
        auto* w = abrir();
        if (!w) return nullptr;
        boton(*w, "cmdEditButtons_0")->click();
        w->txtTipo()->setText(QString::fromUtf8(tipo));
        w->txtTipo_LostFocus();
        return w;
    }
    std::int64_t lineas(const std::string& clave) {
        return s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + s.ArchivoTrMes + " WHERE TipoNumero = ?", {Value(clave)})
            ->toInt();
    }
};

TEST_F(LineaComandoVentana, NewModifyAndDeleteThroughTheLineButtons) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    ASSERT_EQ(w->GridManagerDetails->lRegistros, 2);

    aceptarCon(*w, "1041101", "25.00", "0");
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(lineas("601000001"), 3);
    EXPECT_EQ(w->GridManagerDetails->lRegistros, 3);
    EXPECT_EQ(w->SumasdelVoucher->Value(0, 0).toCurrency(), *Currency::parse("125.00"));
    EXPECT_EQ(w->SumasdelVoucher->Value(2, 0).toCurrency(), *Currency::parse("25.00"));
    EXPECT_EQ(texto("SELECT substr(Nombre, 3, 1) FROM Gr WHERE PrefijoCodigo = 'VR999999'"), "0");

    // Modify the new line (the grid's current row) to a credit.
    aceptarCon(*w, "1041101", "0", "25.00");
    boton(*w, "cmdEditCuentas_1")->click();
    EXPECT_EQ(w->SumasdelVoucher->Value(1, 0).toCurrency(), *Currency::parse("125.00"));
    EXPECT_EQ(lineas("601000001"), 3);

    // A cancelled editor changes nothing.
    vouchers::FijarMostrarEditor([this](vouchers::Transacciones1&) { s.ResultadoDialogo.clear(); });
    boton(*w, "cmdEditCuentas_2")->click();
    EXPECT_EQ(lineas("601000001"), 3);

    // Delete the selected rows after the confirmation.
    auto* g = w->controles()->TDBGrid2;
    g->ClearSelBookmarks();
    g->AddSelBookmark(0);
    g->AddSelBookmark(2);
    msgs.answer(ui::Answer::Yes);
    boton(*w, "cmdEditCuentas_2")->click();
    EXPECT_EQ(lineas("601000001"), 1);
    EXPECT_EQ(w->GridManagerDetails->lRegistros, 1);
}

// A voucher whose last line is deleted leaves the list when the user leaves it; "Modificar" with
// no current voucher then stays on the list, and a header without type and number takes no line.
TEST_F(LineaComandoVentana, NoLineIsWrittenWithoutAVoucher) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    auto* g = w->controles()->TDBGrid2;
    g->ClearSelBookmarks();
    g->AddSelBookmark(0);
    g->AddSelBookmark(1);
    msgs.answer(ui::Answer::Yes);
    boton(*w, "cmdEditCuentas_2")->click();
    ASSERT_EQ(lineas("601000001"), 0);
    w->cmdStandard_Click(1);   // Salir
    EXPECT_EQ(w->controles()->VSIndexTab->currentIndex(), 0);
    EXPECT_EQ(w->GridManager->lRegistros, 0);
    boton(*w, "cmdEditButtons_1")->click();
    EXPECT_EQ(w->controles()->VSIndexTab->currentIndex(), 0);

    // The line commands of a header that names no voucher: refused, naming what is missing.
    bool mostrado = false;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1&) { mostrado = true; });
    w->txtTipo()->clear();
    w->controles()->txtNumero->clear();
    for (const char* nombre : {"cmdEditCuentas_0", "cmdEditCuentas_1"}) {
        msgs.clear();
        w->cmdEditCuentas_Click(nombre[15] - '0');
        ASSERT_EQ(msgs.texts().size(), 1u);
        EXPECT_EQ(msgs.texts().back(), app::TextoMensajeEstandar(1) + ": Tipo");
    }
    w->txtTipo()->setText(QStringLiteral("601"));
    msgs.clear();
    w->InsertRow();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_EQ(msgs.texts().back(), app::TextoMensajeEstandar(1) + ": Número");
    EXPECT_FALSE(mostrado);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM " + s.ArchivoTrMes + " WHERE trim(Tipo) = '' OR trim(Numero) = ''"), "0");
}

// The header: a typed type code shows its type's name; a locked month takes no new voucher.
TEST_F(LineaComandoVentana, TypedTypeShowsItsNameAndALockedMonthTakesNoNewVoucher) {
    auto* w = nuevoVoucher("601");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controles()->cmbTipo->currentText().toStdString(), "Compras Locales");
    // An operation date outside the processing month takes no line.
    bool mostrado = false;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1&) { mostrado = true; });
    w->txtFecha()->setText(QStringLiteral("15/01/2020"));
    msgs.clear();
    boton(*w, "cmdEditCuentas_0")->setEnabled(true);
    w->cmdEditCuentas_Click(0);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{vouchers::kFechaFueraDelMes});
    EXPECT_FALSE(mostrado);
    w->cmdStandard_Click(1);
    s.MesBloqueado = 1;
    msgs.clear();
    boton(*w, "cmdEditButtons_0")->click();
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{app::TextoMensajeEstandar(7)});
    EXPECT_EQ(w->controles()->VSIndexTab->currentIndex(), 0);

    // Salir leaves a header that would not pass its checks (a sub-diary type without its sub-diary).
    s.MesBloqueado = 0;
    asiento("011", "000001", {{"1011101", 1000000}, {"4211101", 0, 1000000}});
    w->HeaderIcon(0, "");
    ir(*w, "011000001");
    boton(*w, "cmdEditButtons_1")->click();
    ASSERT_EQ(w->controles()->VSIndexTab->currentIndex(), 3);
    w->controles()->cmbSubDiario->setCurrentIndex(-1);
    w->controles()->cmbSubDiario->setEditText(QString());
    msgs.clear();
    w->cmdStandard_Click(1);
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(w->controles()->VSIndexTab->currentIndex(), 0);
}

TEST_F(LineaComandoVentana, LockedMonthRefusesTheNewLine) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    s.MesBloqueado = 1;
    bool mostrado = false;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1&) { mostrado = true; });
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_FALSE(mostrado);
    ASSERT_FALSE(msgs.texts().empty());
    EXPECT_EQ(msgs.texts().back(), app::TextoMensajeEstandar(7));
    EXPECT_EQ(lineas("601000001"), 2);
}

// A header date that is no day of the calendar, reaching the line command without the date box's
// own check (the buttons check the box first): a new line and a change of a line are refused with
// the date as it was typed, and nothing is written (a change would otherwise store the line
// without an operation date).
TEST_F(LineaComandoVentana, AHeaderDateTheCalendarLacksIsRefusedAsTyped) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    const std::string antes = texto("SELECT group_concat(Cuenta || ':' || Fecha_Operacion || ':' || Debe || '/' || Haber, ' ') "
                                    "FROM (SELECT * FROM " + s.ArchivoTrMes + " ORDER BY Registro)");
    const std::string dia = "31/02/" + s.AnoProceso;
    for (int indice : {0, 1}) {
        SCOPED_TRACE(indice);
        msgs.clear();
        w->txtFecha()->setText(QString::fromStdString(dia));
        bool mostrado = false;
        vouchers::FijarMostrarEditor([&](vouchers::Transacciones1&) { mostrado = true; });
        vouchers::cmdEditCuentas(*w, indice);
        EXPECT_FALSE(mostrado);
        ASSERT_EQ(msgs.texts().size(), 1u) << ::testing::PrintToString(msgs.texts());
        EXPECT_EQ(msgs.texts().back(), "La fecha de operación " + dia + " no pertenece al periodo " + s.MesProceso +
                                           " del año " + s.AnoProceso + ".");
        EXPECT_EQ(texto("SELECT group_concat(Cuenta || ':' || Fecha_Operacion || ':' || Debe || '/' || Haber, ' ') "
                        "FROM (SELECT * FROM " + s.ArchivoTrMes + " ORDER BY Registro)"),
                  antes);
    }
}

// A type with lines A (typed, debit) and B (formula "A", credit, everything fixed): the editor
// opens for A only; B is posted with A's amount. A credit typed on A, the side the template did not
// propose, is posted as typed, and the warning comes after it; B is not posted then: the voucher
// stays as typed.
TEST_F(LineaComandoVentana, PredefinedWalkPostsTheComputedLine) {
    const std::string mvo = s.ArchivosEmpresa[shell::tabla::MVo];
    auto fila = [&](const char* f, const char* cuenta, const char* formula, const char* partida) {
        s.BaseEmpresa.execute("INSERT INTO " + mvo +
                                  " (Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, CodAuxiliar, CodFlujo, "
                                  "CodGrupo, CodActivo, CodMedio, CodDocumento, Documento, Repetir) "
                                  "VALUES ('011', ?, 0, ?, ?, 'N', ?, 2, 2, 2, 2, 2, 2, '00', 0)",
                              {Value(f), Value(cuenta), Value(partida), Value(formula)});
    };
    fila("A", "1041101", "", "D");
    fila("B", "4211101", "A", "H");
    for (const bool alHaber : {false, true}) {
        SCOPED_TRACE(alHaber ? "credit typed on a debit line" : "debit as proposed");
        auto* w = abrir();
        ASSERT_NE(w, nullptr);
        boton(*w, "cmdEditButtons_0")->click();
        w->txtTipo()->setText(QStringLiteral("011"));
        w->txtTipo_LostFocus();
        ASSERT_EQ(w->CantidadPredefinidas, 2);
        msgs.clear();
        int mostradas = 0;
        bool avisoAntes = false;
        vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
            ++mostradas;
            EXPECT_EQ(e.ui.cmbPlan->currentText().toStdString(), "1041101");
            // Both sides can be typed, the one the template did not propose too.
            EXPECT_TRUE(e.ui.txtDebe->isEnabled());
            EXPECT_TRUE(e.ui.txtHaber->isEnabled());
            e.ui.txtDebe->setText(alHaber ? QStringLiteral("0") : QStringLiteral("80.00"));
            e.ui.txtHaber->setText(alHaber ? QStringLiteral("80.00") : QStringLiteral("0"));
            vouchers::AnfitrionDe(*w).GrabarLineaAceptada({});
            avisoAntes = !msgs.texts().empty();
            s.ResultadoDialogo = "Ok";
        });
        boton(*w, "cmdEditCuentas_0")->click();
        EXPECT_EQ(mostradas, 1);
        EXPECT_FALSE(avisoAntes);
        const std::string voucher = "011" + w->NumeroTexto();
        EXPECT_EQ(lineas(voucher), alHaber ? 1 : 2);
        EXPECT_EQ(texto("SELECT Haber FROM " + s.ArchivoTrMes + " WHERE Cuenta = '4211101' AND Tipo || Numero = '" +
                        voucher + "'"),
                  alHaber ? "<none>" : "80");
        EXPECT_EQ(texto("SELECT " + std::string(alHaber ? "Haber" : "Debe") + " FROM " + s.ArchivoTrMes +
                        " WHERE Cuenta = '1041101' AND Tipo || Numero = '" + voucher + "'"),
                  "80");
        if (alHaber) {
            ASSERT_EQ(msgs.texts().size(), 1u) << ::testing::PrintToString(msgs.texts());
            EXPECT_EQ(msgs.texts().back(), vouchers::kPartidaNoCorresponde);
        } else {
            EXPECT_TRUE(msgs.texts().empty()) << ::testing::PrintToString(msgs.texts());
            EXPECT_EQ(w->SumasdelVoucher->Value(2, 0).toCurrency(), Currency());
        }
        principal->CerrarVentanas(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A purchase template as shipped: A the purchase (typed, debit), B its IGV (A*0.18, debit), C the
// supplier's account (A+B, credit, its document asked). The walk is cancelled on C; a new line then
// opens A, where the bookkeeper types the supplier's credit himself: it is posted, the warning is
// shown, and the template posts nothing more, so the voucher stays balanced as typed. The lines
// added to it afterwards are free lines.
TEST_F(LineaComandoVentana, ALineTypedAgainstTheTemplateEndsItsWalk) {
    const std::string mvo = s.ArchivosEmpresa[shell::tabla::MVo];
    auto fila = [&](const char* f, int codCuenta, const char* cuenta, const char* formula, const char* partida,
                    int codDocumento) {
        s.BaseEmpresa.execute("INSERT INTO " + mvo +
                                  " (Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, CodAuxiliar, CodFlujo, "
                                  "CodGrupo, CodActivo, CodMedio, CodDocumento, Documento, Repetir) "
                                  "VALUES ('601', ?, ?, ?, ?, 'N', ?, 0, 2, 2, 2, 2, ?, '01', 0)",
                              {Value(f), Value(codCuenta), Value(cuenta), Value(partida), Value(formula),
                               Value(codDocumento)});
    };
    fila("A", 1, "6011101", "", "D", 1);
    fila("B", 0, "4011101", "A*0.18", "D", 0);
    fila("C", 0, "4211101", "A+B", "H", 1);
    auto* w = nuevoVoucher("601");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CantidadPredefinidas, 3);
    const std::string voucher = "601" + w->NumeroTexto();
    std::vector<std::string> mostradas;
    bool contraLaPlantilla = false;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        mostradas.push_back(e.ui.cmbPlan->currentText().toStdString());
        if (mostradas.back() == "4211101") {
            s.ResultadoDialogo = "";   // Cancelar on the proposed credit
            return;
        }
        if (contraLaPlantilla) {
            e.ui.cmbPlan->setEditText(QStringLiteral("4211101"));
            e.ValidateField(e.ui.cmbPlan);
            e.ui.txtDebe->setText(QStringLiteral("0"));
            e.ui.txtHaber->setText(QStringLiteral("1180.00"));
        } else {
            e.ui.txtDebe->setText(QStringLiteral("1000.00"));
        }
        e.ui.txtDocumento->setText(QStringLiteral("01"));
        e.ui.txtSerie->setText(QStringLiteral("F001"));
        e.ui.txtNDocumento->setText(QStringLiteral("123"));
        vouchers::AnfitrionDe(*w).GrabarLineaAceptada({});
        s.ResultadoDialogo = "Ok";
    });
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_EQ(mostradas, (std::vector<std::string>{"6011101", "4211101"}));
    ASSERT_EQ(lineas(voucher), 2);
    msgs.clear();
    mostradas.clear();
    contraLaPlantilla = true;
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_EQ(mostradas, (std::vector<std::string>{"6011101"}));
    ASSERT_EQ(msgs.texts().size(), 1u) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(msgs.texts().back(), vouchers::kPartidaNoCorresponde);
    EXPECT_EQ(texto("SELECT group_concat(Cuenta || ':' || (Debe / 10000) || '/' || (Haber / 10000), ' ') FROM (SELECT * "
                    "FROM " + s.ArchivoTrMes + " WHERE TipoNumero = ? ORDER BY Registro)",
                    {Value(voucher)}),
              "6011101:1000/0 4011101:180/0 4211101:0/1180");
    EXPECT_EQ(w->SumasdelVoucher->Value(2, 0).toCurrency(), Currency());

    // A new line in that voucher is the bookkeeper's alone, also on the template's side.
    mostradas.clear();
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        mostradas.push_back(e.ui.cmbPlan->currentText().toStdString());
        e.ui.cmbPlan->setEditText(QStringLiteral("6011101"));
        e.ValidateField(e.ui.cmbPlan);
        e.ui.txtDebe->setText(QStringLiteral("100.00"));
        e.ui.txtHaber->setText(QStringLiteral("0"));
        vouchers::AnfitrionDe(*w).GrabarLineaAceptada({});
        s.ResultadoDialogo = "Ok";
    });
    msgs.clear();
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_TRUE(msgs.texts().empty()) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(mostradas.size(), 1u);
    EXPECT_EQ(lineas(voucher), 4);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM " + s.ArchivoTrMes + " WHERE TipoNumero = ? AND Cuenta = '4011101'",
                    {Value(voucher)}),
              "1");
}

// A type linked to a purchase type. Line B of the own voucher takes line A's document as its
// reference, dated from the document balances. After it, the linked voucher is numbered after the
// month's highest purchase number, opened with line B's amount and posted without the editor; its
// own link back to the first type ends the walk.
TEST_F(LineaComandoVentana, PredefinedWalkGoesOnIntoTheLinkedVoucher) {
    asiento("602", "000007", {{"6011101", 10000}, {"4211101", 0, 10000}});
    const std::string mvo = s.ArchivosEmpresa[shell::tabla::MVo];
    auto fila = [&](const char* tipo, const char* f, const char* cuenta, const char* formula, const char* partida,
                    const char* referencia) {
        s.BaseEmpresa.execute("INSERT INTO " + mvo +
                                  " (Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, CodAuxiliar, CodFlujo, "
                                  "CodGrupo, CodActivo, CodMedio, CodDocumento, Documento, Repetir, Referencia) "
                                  "VALUES (?, ?, 0, ?, ?, 'N', ?, 2, 2, 2, 2, 2, 0, '', 0, ?)",
                              {Value(tipo), Value(f), Value(cuenta), Value(partida), Value(formula), Value(referencia)});
    };
    fila("011", "A", "1041101", "", "D", "");
    fila("011", "B", "4211101", "A", "H", "A");
    fila("601", "A", "6011101", "", "D", "");
    fila("601", "B", "4011101", "A/2", "H", "");
    fila("601", "C", "4211101", "A-B", "H", "");
    const std::string vo = s.ArchivosEmpresa[shell::tabla::Vo];
    s.BaseEmpresa.execute("UPDATE " + vo + " SET Vinculo = '601', Fila = 'B' WHERE Codigo = '011'");
    s.BaseEmpresa.execute("UPDATE " + vo + " SET Vinculo = '011', Fila = 'A' WHERE Codigo = '601'");
    const std::string busqueda =
        plugins::ClaveSaldos(s.NivelesCuenta.LongitudCuenta).busquedaDoc("1041101", "", "01", "F001", "77");
    s.BaseEmpresa.execute("INSERT INTO " + s.ArchivosEmpresa[shell::tabla::SN] +
                              " (Cuenta, Auxiliar, Tipo, Serie, Numero, BusquedaDoc, Fecha) "
                              "VALUES ('1041101', '', '01', 'F001', '77', ?, '2024-01-20')",
                          {Value(busqueda)});

    auto* w = nuevoVoucher("011");
    ASSERT_NE(w, nullptr);
    const std::string propio = "011" + w->NumeroTexto();
    int mostradas = 0;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        ++mostradas;
        e.ui.txtDebe->setText(QStringLiteral("80.00"));
        e.ui.txtDocumento->setText(QStringLiteral("01"));
        e.ui.txtSerie->setText(QStringLiteral("F001"));
        e.ui.txtNDocumento->setText(QStringLiteral("77"));
        vouchers::AnfitrionDe(*w).GrabarLineaAceptada({});
        s.ResultadoDialogo = "Ok";
    });
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(mostradas, 1);
    EXPECT_EQ(lineas(propio), 2);
    const std::string tr = s.ArchivoTrMes;
    EXPECT_EQ(texto("SELECT Codigo_Referencia || Serie_Referencia || Numero_Referencia || '|' || "
                    "substr(Fecha_Referencia, 1, 10) FROM " + tr + " WHERE TipoNumero = ? AND Cuenta = '4211101'",
                    {Value(propio)}),
              "01F00177|2024-01-20");
    // The linked voucher: A carries 80.00, B = A/2, C = A-B.
    // Amounts are stored in ten-thousandths.
    EXPECT_EQ(texto("SELECT group_concat(Cuenta || ':' || (Debe / 10000) || '/' || (Haber / 10000), ' ') FROM (SELECT * FROM " + tr +
                    " WHERE TipoNumero = '601000008' ORDER BY Registro)"),
              "6011101:80/0 4011101:0/40 4211101:0/40");
    EXPECT_EQ(texto("SELECT COUNT(DISTINCT TipoNumero) FROM " + tr + " WHERE Tipo = '011'"), "1");
    // The header shows the own voucher again; its grid holds both vouchers' lines, each with its key.
    EXPECT_EQ(w->TipoTexto() + w->NumeroTexto(), propio);
    EXPECT_EQ(w->SumasdelVoucher->Value(0, 0).toCurrency(), *Currency::parse("80.00"));
    EXPECT_EQ(w->SumasdelVoucher->Value(2, 0).toCurrency(), Currency());
    std::vector<std::string> claves;
    for (std::int32_t i = 0; i < w->GridManagerDetails->lRegistros; ++i)
        claves.push_back(w->GridManagerDetails->DataArray->Value(i, 1).toText());
    EXPECT_EQ(claves, (std::vector<std::string>{propio, propio, "601000008", "601000008", "601000008"}));
}

// A repeatable line answered "R" twice and then "OK" is posted three times and counts the sum of
// its amounts. A formula over a rate the day lacks opens the editor instead of posting; "C" there
// skips the line and the walk goes on. Cancelling a line ends the walk and keeps what was posted.
TEST_F(LineaComandoVentana, PredefinedWalkRepeatsSkipsAndStops) {
    s.BaseEmpresa.execute("DELETE FROM " + s.ArchivosEmpresa[shell::tabla::Ca]);
    const std::string mvo = s.ArchivosEmpresa[shell::tabla::MVo];
    auto fila = [&](const char* f, const char* cuenta, const char* formula, const char* partida, int repetir) {
        s.BaseEmpresa.execute("INSERT INTO " + mvo +
                                  " (Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, CodAuxiliar, CodFlujo, "
                                  "CodGrupo, CodActivo, CodMedio, CodDocumento, Documento, Repetir) "
                                  "VALUES ('011', ?, 0, ?, ?, 'N', ?, 2, 2, 2, 2, 2, 2, '00', ?)",
                              {Value(f), Value(cuenta), Value(partida), Value(formula), Value(repetir)});
    };
    fila("A", "1041101", "", "D", 1);
    fila("B", "4211101", "A", "H", 0);
    fila("C", "4011101", "A*TCV", "H", 1);
    fila("D", "7011101", "B+1", "H", 0);
    fila("E", "1211101", "", "D", 0);
    auto* w = nuevoVoucher("011");
    ASSERT_NE(w, nullptr);
    const std::string clave = "011" + w->NumeroTexto();
    // What the user does at each show: the amount accepted (and the answer), or the answer alone.
    struct Paso {
        const char* cuenta;     // the account the editor shows
        const char* debe;       // nullptr: the line is not accepted
        std::string respuesta;
    };
    const std::vector<Paso> pasos = {{"1041101", "10.00", "R"}, {"1041101", "20.00", "R"}, {"1041101", "30.00", "Ok"},
                                      {"4011101", nullptr, "C"}, {"1211101", nullptr, ""}};
    std::size_t paso = 0;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        ASSERT_LT(paso, pasos.size());
        const Paso& p = pasos[paso++];
        EXPECT_EQ(e.ui.cmbPlan->currentText().toStdString(), p.cuenta);
        if (p.debe) {
            e.ui.txtDebe->setText(QString::fromUtf8(p.debe));
            vouchers::AnfitrionDe(*w).GrabarLineaAceptada({});
        }
        s.ResultadoDialogo = p.respuesta;
    });
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_EQ(paso, pasos.size());
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(texto("SELECT group_concat(Cuenta || ':' || (Debe / 10000) || '/' || (Haber / 10000), ' ') FROM "
                    "(SELECT * FROM " + s.ArchivoTrMes + " WHERE TipoNumero = ? ORDER BY Registro)",
                    {Value(clave)}),
              "1041101:10/0 1041101:20/0 1041101:30/0 4211101:0/60 7011101:0/61");
    EXPECT_EQ(texto("SELECT substr(Nombre, 3, 1) FROM Gr WHERE PrefijoCodigo = 'VR999999'"), "0");
}

// A computed line whose variable auxiliary the account does not take, followed by a variable
// document: the walk passes the auxiliary and opens the editor on the document.
TEST_F(LineaComandoVentana, PredefinedWalkOpensTheEditorOnTheFieldTheUserMustGive) {
    const std::string mvo = s.ArchivosEmpresa[shell::tabla::MVo];
    s.BaseEmpresa.execute("INSERT INTO " + mvo +
                          " (Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, CodAuxiliar, CodFlujo, CodGrupo, "
                          "CodActivo, CodMedio, CodDocumento, Documento, Repetir) VALUES "
                          "('011', 'A', 0, '1041101', 'D', 'N', '', 2, 2, 2, 2, 2, 2, '00', 0), "
                          "('011', 'B', 0, '4211101', 'H', 'N', 'A', 1, 2, 2, 2, 2, 1, '', 0)");
    auto* w = nuevoVoucher("011");
    ASSERT_NE(w, nullptr);
    std::vector<int> focos;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        focos.push_back(vouchers::AnfitrionDe(*w).CurrentFocus());
        if (focos.size() == 1) e.ui.txtDebe->setText(QStringLiteral("15.00"));
        vouchers::AnfitrionDe(*w).GrabarLineaAceptada({});
        s.ResultadoDialogo = "Ok";
    });
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_EQ(focos, (std::vector<int>{0, 5}));
    EXPECT_EQ(lineas("011" + w->NumeroTexto()), 2);
}

TEST_F(LineaComandoVentana, InsertarVoucherShiftsTheFollowingNumbers) {
    for (const char* n : {"000005", "000006", "000010"}) asiento("011", n, {{"1041101", 10000}, {"4011101", 0, 10000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "011000005");
    vouchers::InsertarVoucher(*w);
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"011000006", "011000007", "011000010"}));
}

// A modified line keeps its place: deleting another line afterwards renumbers the lines in the
// order they had (stored orders 3, 7, 8 become 1, 2), and the grid shows the same order.
TEST_F(LineaComandoVentana, AModifiedLineKeepsItsPlaceWhenAnotherIsDeleted) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4011101", 180000}, {"4211101", 0, 1180000}}, nullptr, {3, 7, 8});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    auto* g = w->controles()->TDBGrid2;
    const auto grilla = [w] {
        std::vector<std::string> r;
        auto& a = *w->GridManagerDetails->DataArray;
        for (std::int32_t i = 0; i < w->GridManagerDetails->lRegistros; ++i)
            r.push_back(a.Value(i, 2).toText() + ":" + a.Value(i, 0).toText());
        return r;
    };
    const auto ordenes = [this] {
        std::vector<std::string> r;
        auto st = s.BaseEmpresa.prepare("SELECT Cuenta || ':' || ORDEN FROM " + s.ArchivoTrMes + " ORDER BY ORDEN");
        while (st.step()) r.push_back(st.columnText(0));
        return r;
    };
    // The last line is changed to another account.
    g->setBookmark(2);
    aceptarCon(*w, "4011101", "0", "118.00");
    boton(*w, "cmdEditCuentas_1")->click();
    EXPECT_EQ(grilla(), (std::vector<std::string>{"6011101:1", "4011101:2", "4011101:3"}));
    EXPECT_EQ(ordenes(), (std::vector<std::string>{"6011101:3", "4011101:7", "4011101:8"}));
    // The first line is deleted through the editor.
    g->ClearSelBookmarks();
    g->setBookmark(0);
    vouchers::FijarMostrarEditor([&w, this](vouchers::Transacciones1&) {
        vouchers::AnfitrionDe(*w).GrabarLineaAceptada({});
        s.ResultadoDialogo = "Ok";
    });
    boton(*w, "cmdEditCuentas_2")->click();
    EXPECT_EQ(ordenes(), (std::vector<std::string>{"4011101:1", "4011101:2"}));
    EXPECT_EQ(texto("SELECT group_concat(Haber / 10000, ' ') FROM (SELECT Haber FROM " + s.ArchivoTrMes +
                    " ORDER BY ORDEN)"),
              "0 118");
    EXPECT_EQ(grilla(), (std::vector<std::string>{"4011101:1", "4011101:2"}));
}

// A global edit of two lines writes the contract typed in the editor on every line of the voucher.
TEST_F(LineaComandoVentana, AGlobalEditWritesTheContract) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4011101", 180000}, {"4211101", 0, 1180000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    auto* g = w->controles()->TDBGrid2;
    g->AddSelBookmark(0);
    g->AddSelBookmark(1);
    msgs.answer(ui::Answer::Yes);
    vouchers::FijarMostrarEditor([](vouchers::Transacciones1& e) {
        e.ui.txtContrato->setText(QStringLiteral("JV-2024-01"));
        e.cmdStandard_Click(0);
    });
    boton(*w, "cmdEditCuentas_1")->click();
    EXPECT_EQ(s.ResultadoDialogo, "Ok");
    EXPECT_EQ(texto("SELECT group_concat(Contrato, ' ') FROM " + s.ArchivoTrMes + " WHERE TipoNumero = '601000001'"),
              "JV-2024-01 JV-2024-01 JV-2024-01");
}

// A document type, an account and a cost centre added in other windows are found by the open
// window's editor once the window is active again.
TEST_F(LineaComandoVentana, TheEditorSeesWhatOtherWindowsAdded) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    boton(*w, "cmdEditButtons_1")->click();
    vouchers::Transacciones1& e = vouchers::EditorDe(*w);
    const auto& a = s.ArchivosEmpresa;
    s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Do] + " (Codigo, Nombre, Abreviatura) VALUES ('77', 'Nuevo', 'NUE')");
    for (const char* c : {"1051101", "9111101"})
        s.BaseEmpresa.execute("INSERT INTO " + a[shell::tabla::Pl] + " (Cuenta, Nombre, Analisis) VALUES (?, 'Nueva', 1)",
                              {Value(c)});
    shell::MarcarTablaModificada(s, app::lista::Documentos, -1);
    shell::MarcarTablaModificada(s, app::lista::Plan, -1);
    const auto enLista = [](const vouchers::FilasLista& filas, const char* cuenta) {
        return std::any_of(filas.begin(), filas.end(),
                           [&](const auto& f) { return !f.empty() && f[0].trimmed() == QString::fromUtf8(cuenta); });
    };
    e.ui.txtDocumento->setText(QStringLiteral("77"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtDocumento));
    EXPECT_FALSE(enLista(e.cmbPlanArray, "1051101"));
    msgs.clear();
    w->Form_Activate();
    e.ui.txtDocumento->setText(QStringLiteral("77"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtDocumento)) << (msgs.texts().empty() ? "" : msgs.texts().front());
    EXPECT_TRUE(enLista(e.cmbPlanArray, "1051101"));
    EXPECT_TRUE(enLista(e.cmbCentroArray, "9111101"));
}

// The voucher window is open on period 05; a jump to a voucher of period 03 with the same key
// shows 03's voucher. A line posted there and the deletion of the voucher touch only period 03:
// its table, its balance columns and its stamp; period 05 keeps its voucher and balances.
TEST_F(LineaComandoVentana, AJumpToAnotherPeriodWorksOnThatPeriodOnly) {
    asiento("601", "000001", {{"1041101", 1000000}, {"4011101", 0, 1000000}});
    s.MesProceso = "05";
    shell::VerificarEstructura(s, s.BaseSistemaLocal, s.BaseEmpresa);
    ASSERT_EQ(s.ArchivoTrMes, "Tr052024");
    saldos->tcMespro("05");
    asiento("601", "000001", {{"1041101", 2000000}, {"4011101", 0, 2000000}});
    s.BaseEmpresa.execute("UPDATE Gr SET Nombre = '11111111111111' WHERE PrefijoCodigo = 'VR999999'");
    const auto saldo = [this](const char* columna) {
        return texto(std::string("SELECT SUM(") + columna + ") / 10000 FROM " + s.ArchivosEmpresa[shell::tabla::Sa] +
                     " WHERE Cuenta = '1041101'");
    };
    ASSERT_EQ(saldo("Febrero_Debe"), "100");
    ASSERT_EQ(saldo("Abril_Debe"), "200");
    ASSERT_NE(abrir(), nullptr);

    ASSERT_TRUE(app::SaltarAlVoucher(s, *principal, "601000001", "03", app::PoliticaMes::Cambiar));
    EXPECT_EQ(s.MesProceso, "03");
    EXPECT_EQ(s.ArchivoTrMes, "Tr032024");
    EXPECT_EQ(principal->herramientas().listIndex("barMes"), 2);
    auto* w = dynamic_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->PestanaActual(), 3);
    ASSERT_EQ(w->GridManagerDetails->lRegistros, 2);
    EXPECT_EQ(w->GridManagerDetails->DataArray->Value(0, 9).toCurrency(), *Currency::parse("100.00"));

    aceptarCon(*w, "1041101", "25.00", "0");
    boton(*w, "cmdEditCuentas_0")->click();
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(filas("Tr032024", "TipoNumero = '601000001'"), 3);
    EXPECT_EQ(filas("Tr052024", "TipoNumero = '601000001'"), 2);
    EXPECT_EQ(saldo("Febrero_Debe"), "125");
    EXPECT_EQ(saldo("Abril_Debe"), "200");
    EXPECT_EQ(texto("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'"), "11011111111111");

    boton(*w, "cmdStandard_1")->click();
    ASSERT_EQ(w->PestanaActual(), 0);
    ir(*w, "601000001");
    w->controles()->TDBGrid1->AddSelBookmark(w->controles()->TDBGrid1->Bookmark());
    msgs.answer(ui::Answer::Yes);
    boton(*w, "cmdEditButtons_2")->click();
    EXPECT_EQ(filas("Tr032024", "TipoNumero = '601000001'"), 0);
    EXPECT_EQ(filas("Tr052024", "TipoNumero = '601000001'"), 2);
    EXPECT_EQ(saldo("Febrero_Debe"), "0");
    EXPECT_EQ(saldo("Abril_Debe"), "200");
}

// Vouchers copied through the list clipboard and pasted into the same month: the taken number
// gives the next one of the type, and the pasted lines are posted like lines of the line command.
TEST_F(LineaComandoVentana, APastedVoucherTakesTheNextNumberAndIsPosted) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    w->GridManager->CopiarButton();
    w->GridManager->PegarButton();
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(lineas("601000001"), 2);
    EXPECT_EQ(lineas("601000002"), 2);
    EXPECT_EQ(texto("SELECT group_concat(Cuenta || ':' || ORDEN || ':' || Fecha_Operacion, ' ') FROM (SELECT * FROM " +
                    s.ArchivoTrMes + " WHERE TipoNumero = '601000002' ORDER BY ORDEN)"),
              "6011101:1:2024-02-10 4211101:2:2024-02-10");
    EXPECT_EQ(texto("SELECT SUM(Febrero_Debe) / 10000 FROM Sa2024 WHERE Cuenta = '6011101'"), "200");
    EXPECT_EQ(texto("SELECT SUM(Febrero_Haber) / 10000 FROM Sa2024 WHERE Cuenta = '4211101'"), "200");
    EXPECT_EQ(texto("SELECT substr(Nombre, 3, 1) FROM Gr WHERE PrefijoCodigo = 'VR999999'"), "0");
    EXPECT_EQ(filas("MTr032024", "TipoNumero = '601000002'"), 1);
    EXPECT_EQ(claves(*w), (std::vector<std::string>{"601000001", "601000002"}));

    // A line on an account this chart lacks: nothing of the paste stays.
    s.BaseEmpresa.execute("UPDATE " + s.ArchivoTrMes + " SET Cuenta = '9999999' WHERE TipoNumero = '601000002' AND ORDEN = 2");
    ir(*w, "601000002");
    w->GridManager->CopiarButton();
    s.BaseEmpresa.execute("UPDATE " + s.ArchivoTrMes + " SET Cuenta = '4211101' WHERE TipoNumero = '601000002' AND ORDEN = 2");
    w->GridManager->PegarButton();
    ASSERT_EQ(msgs.texts().size(), 1u);
    EXPECT_NE(msgs.texts()[0].find("9999999"), std::string::npos) << msgs.texts()[0];
    EXPECT_EQ(lineas("601000003"), 0);
    EXPECT_EQ(texto("SELECT SUM(Febrero_Debe) / 10000 FROM Sa2024 WHERE Cuenta = '6011101'"), "200");
}

// A voucher cut in period 03 and pasted in period 05: it leaves 03 with its balances, keeps its
// free number in 05, takes a date of 05 and is posted there.
TEST_F(LineaComandoVentana, ACutVoucherMovesToTheMonthItIsPastedIn) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    auto* w = abrir();
    ASSERT_NE(w, nullptr);
    ir(*w, "601000001");
    w->GridManager->CortarButton();
    principal->CerrarVentanas(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.MesProceso = "05";
    shell::VerificarEstructura(s, s.BaseSistemaLocal, s.BaseEmpresa);
    ASSERT_EQ(s.ArchivoTrMes, "Tr052024");
    w = abrir();
    ASSERT_NE(w, nullptr);
    w->GridManager->PegarButton();
    EXPECT_TRUE(msgs.texts().empty()) << msgs.texts().front();
    EXPECT_EQ(filas("Tr032024", "TipoNumero = '601000001'"), 0);
    EXPECT_EQ(filas("Tr052024", "TipoNumero = '601000001' AND Fecha_Operacion = '2024-04-16'"), 2);
    EXPECT_EQ(texto("SELECT SUM(Febrero_Debe) / 10000 FROM Sa2024 WHERE Cuenta = '6011101'"), "0");
    EXPECT_EQ(texto("SELECT SUM(Abril_Debe) / 10000 FROM Sa2024 WHERE Cuenta = '6011101'"), "100");
}

// The removal of cut vouchers refuses a locked source month and changes nothing there.
TEST_F(LineaComandoVentana, CutVouchersStayInALockedMonth) {
    asiento("601", "000001", {{"6011101", 1000000}, {"4211101", 0, 1000000}});
    s.BaseEmpresa.execute("DELETE FROM xCtbCierres WHERE \"Año\" = '2024'");
    s.BaseEmpresa.execute("INSERT INTO xCtbCierres (\"Año\", Febrero) VALUES ('2024', 1)");
    EXPECT_THROW(vouchers::BorrarVouchersCortados(s, s.BaseEmpresa.path(), kEmpresa, "Tr032024", {"601000001"}),
                 std::runtime_error);
    EXPECT_EQ(lineas("601000001"), 2);
    s.BaseEmpresa.execute("DELETE FROM xCtbCierres");
    vouchers::BorrarVouchersCortados(s, s.BaseEmpresa.path(), kEmpresa, "Tr032024", {"601000001"});
    EXPECT_EQ(lineas("601000001"), 0);
    // Its balances are taken back and the rows left holding nothing go with it.
    EXPECT_EQ(texto("SELECT COUNT(*) FROM Sa2024 WHERE Cuenta LIKE '60%' OR Cuenta LIKE '42%'"), "0");
}

// A proposed line's document type looks its code up as a typed line's does: "99", which names no
// type, left by Tab is refused at once in both, and the name list no longer shows "Factura".
TEST_F(LineaComandoVentana, AProposedDocumentCodeIsLookedUpAsATypedOne) {
    const std::string mvo = s.ArchivosEmpresa[shell::tabla::MVo];
    s.BaseEmpresa.execute("INSERT INTO " + mvo +
                          " (Codigo, Fila, CodCuenta, Cuenta, Partida, Moneda, Formula, CodAuxiliar, CodFlujo, "
                          "CodGrupo, CodActivo, CodMedio, CodDocumento, Documento, Repetir) "
                          "VALUES ('601', 'A', 0, '6011101', 'D', 'N', '', 2, 2, 2, 2, 2, 2, '01', 1)");
    struct Visto {
        std::vector<std::string> textos;
        std::string codigo, nombre, antes;
        bool foco = false;
    };
    const auto cambiarCodigo = [this](vouchers::Transacciones1& e, Visto& v) {
        e.show();
        if (e.ui.txtDocumento->text().isEmpty()) {
            e.ui.txtDocumento->setText(QStringLiteral("01"));
            e.ValidateField(e.ui.txtDocumento);
        }
        v.antes = e.ui.cmbDocumento1->currentText().toStdString();
        QApplication::setActiveWindow(&e);
        e.ui.txtDocumento->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        v.foco = QApplication::focusWidget() == e.ui.txtDocumento;
        msgs.clear();
        e.ui.txtDocumento->selectAll();
        QTest::keyClicks(e.ui.txtDocumento, QStringLiteral("99"));
        QTest::keyClick(e.ui.txtDocumento, Qt::Key_Tab);
        QApplication::processEvents();
        v.textos = msgs.texts();
        v.codigo = e.ui.txtDocumento->text().toStdString();
        v.nombre = e.ui.cmbDocumento1->currentText().toStdString();
        s.ResultadoDialogo = "";
        e.hide();
    };
    Visto propuesta, tecleada;
    {
        auto* w = nuevoVoucher("601");
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->CantidadPredefinidas, 1);
        vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) { cambiarCodigo(e, propuesta); });
        boton(*w, "cmdEditCuentas_0")->click();
        principal->CerrarVentanas(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        auto* w = nuevoVoucher("602");
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->CantidadPredefinidas, 0);
        vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
            e.ui.cmbPlan->setEditText(QStringLiteral("6011101"));
            e.ValidateField(e.ui.cmbPlan);
            cambiarCodigo(e, tecleada);
        });
        boton(*w, "cmdEditCuentas_0")->click();
    }
    if (!propuesta.foco || !tecleada.foco) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    EXPECT_EQ(propuesta.antes, "Factura");
    EXPECT_EQ(tecleada.antes, "Factura");
    EXPECT_FALSE(tecleada.textos.empty());
    EXPECT_EQ(propuesta.textos, tecleada.textos);
    EXPECT_EQ(propuesta.codigo, tecleada.codigo);
    EXPECT_EQ(propuesta.nombre, tecleada.nombre);
    EXPECT_NE(propuesta.nombre, "Factura");
}

} // namespace
} // namespace vorlan::test
