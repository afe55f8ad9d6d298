// The recovery window on the posted company-year (period 03, no period locked): its controls, the
// warning of the regeneration option, a run to the end with the completion message, cancel, and a
// database held by another station.
#include <gtest/gtest.h>

#include "letras_acceso.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "fixtures/empresa_contable.h"
#include "fixtures/recuperacion_completa.h"
#include "frmErrores.h"
#include "ZQ0INDEX/Reindexado.h"
#include "recovery/Cierre.h"
#include "session/ParametrosSesion.h"
#include "ui/messages.h"
#include "ui_Cierre.h"

using Ventana = vorlan::recovery::Cierre;

namespace {

// The error list a run shows at its end, read in place of being shown (and saved as a picture
// when `imagen` names one) while the object lives; the dialogs are then as they were.
struct ListaDeErrores {
    explicit ListaDeErrores(const char* imagen = nullptr) {
        vorlan::ui::modalDialogs() = [this, imagen](QDialog& d) {
            auto* lista = dynamic_cast<vorlan::frmErrores*>(&d);
            ASSERT_NE(lista, nullptr);
            if (imagen) lista->grab().save(QDir::temp().filePath(imagen));
            for (int i = 0; i < lista->List1()->count(); ++i) entradas.push_back(lista->List1()->item(i)->text().toStdString());
        };
    }
    ~ListaDeErrores() { vorlan::ui::modalDialogs() = previo; }
    ListaDeErrores(const ListaDeErrores&) = delete;
    ListaDeErrores& operator=(const ListaDeErrores&) = delete;
    std::vector<std::string> entradas;
    std::function<void(QDialog&)> previo = vorlan::ui::modalDialogs();
};

class Cierre : public vorlan::test::EmpresaContable {
protected:
    std::string mes() const override { return "03"; }
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        // No period locked: a run says only that it ended.
        s.BaseEmpresa.execute("DELETE FROM xCtbCierres WHERE \"Año\" = '2024'");
    }
    vorlan::db::Database& db() { return s.BaseEmpresa; }
    vorlan::ui::ScriptedMessages& mensajes = msgs;
};

TEST_F(Cierre, ARunToTheEndStampsThePeriodAndSaysSo) {
    // A voucher written into the period and not posted.
    vorlan::test::contable::AgregarLinea(db(), {"03", "050", "000001", "1041", "", "", "", "", 10, 0});
    vorlan::test::contable::AgregarLinea(db(), {"03", "050", "000001", "70121", "", "", "", "", 0, 10});
    std::vector<std::string> estados;
    Ventana w(s, [&](const std::string& t) { estados.push_back(t); });
    EXPECT_EQ(w.objectName(), "Cierre");
    EXPECT_EQ(w.windowTitle(), "Recuperación de Saldos");
    EXPECT_EQ(w.ui->Label1->text(), "Si desea procesar todos los meses desde la Apertura hasta");
    EXPECT_EQ(w.ui->cmdStandard_0->text(), "&Aceptar");
    EXPECT_FALSE(w.bloqueado());
    w.show();
    w.ui->chkAmarres->click();
    ASSERT_EQ(mensajes.boxes().size(), 1u);
    EXPECT_EQ(mensajes.boxes()[0].title, "Precaución");
    EXPECT_NE(mensajes.boxes()[0].text.find("Voucher de Codigo '900'"), std::string::npos);
    w.ui->chkAmarres->click();   // unchecking says nothing
    EXPECT_EQ(mensajes.boxes().size(), 1u);
    const QString archivo = QDir::temp().filePath("vorlan-cierre.png");
    w.grab().save(archivo);
    w.ui->chkMes->setChecked(true);
    // The bar stands full, and its percentage says so, when the end is announced.
    int barra = -1, maximo = 0;
    QString detalle;
    mensajes.onShow = [&](const vorlan::ui::MessageBox& b) {
        if (b.text != "Proceso completo.") return;
        barra = w.ui->PgrsBarAll->value();
        maximo = w.ui->PgrsBarAll->maximum();
        detalle = w.ui->Label2->text();
    };
    w.ui->cmdStandard_0->click();
    ASSERT_EQ(mensajes.boxes().size(), 2u);
    EXPECT_EQ(mensajes.boxes()[1].text, "Proceso completo.");
    EXPECT_EQ(barra, maximo);
    EXPECT_GT(maximo, 0);
    EXPECT_EQ(detalle, "100% Completado");
    // Run in March, the full rebuild posts April and May again too (they hold lines): their
    // balances and their stamp stay true.
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'")->toText(), "11111000000000");
    EXPECT_EQ(estados.back(), "Listo...");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(s.MesProceso, "03");
}

// Foreign lines typed at 3.70 with the selling kind against national 370.00, the rate table's
// selling rate of their date 3.7702: the full run re-rates them to 377.02 and says which vouchers
// it left unbalanced, the first ten in its closing message, every one in the error list.
TEST_F(Cierre, VouchersTheReRatingLeavesUnbalancedAreNamedAndListed) {
    const auto fecha = *vorlan::db::Date::make(2024, 2, 10);
    db().execute("DELETE FROM Ca WHERE Fecha = ?1", {vorlan::db::Value(fecha)});
    db().execute("INSERT INTO Ca (Fecha, Compra, Venta) VALUES (?1, 3.765, 3.7702)", {vorlan::db::Value(fecha)});
    vorlan::test::contable::Asentador a(s);
    a.periodo("03");
    a.dia(10);
    for (int i = 11; i <= 22; ++i) {
        auto me = a.linea("1042", "100.00", "0", "E");
        me.Cambio = 3.70;
        ASSERT_TRUE(a.voucher("006", "0000" + std::to_string(i), {me, a.linea("1041", "0", "370.00")}));
    }
    ASSERT_EQ(vorlan::db::Currency::fromRaw(db().scalar("SELECT SUM(DebeMN) FROM Tr032024 WHERE Tipo = '006'")->toInt()),
              *vorlan::db::Currency::parse("4440"));
    mensajes.clear();

    // The list of both runs is read in place of being shown.
    ListaDeErrores lista("vorlan-cierre-descuadrados.png");
    auto& listados = lista.entradas;
    Ventana w(s, {});
    w.show();
    w.ui->chkMes->setChecked(true);
    w.ui->cmdStandard_0->click();

    auto entrada = [](int i) {
        return "Voucher 006-0000" + std::to_string(i) + " de Febrero descuadrado en MN: Debe 377.02 Haber 370.00";
    };
    ASSERT_EQ(mensajes.boxes().size(), 1u);
    std::string esperado = "Proceso completo.\n\nQuedan 12 vouchers descuadrados en moneda nacional:";
    for (int i = 11; i <= 20; ++i) esperado += "\n" + entrada(i);
    esperado += "\ny 2 más.";
    EXPECT_EQ(mensajes.boxes()[0].text, esperado);
    std::vector<std::string> todas;
    for (int i = 11; i <= 22; ++i) todas.push_back(entrada(i));
    EXPECT_EQ(listados, todas);
    // The re-rating itself stays.
    EXPECT_EQ(vorlan::db::Currency::fromRaw(db().scalar("SELECT SUM(DebeMN) FROM Tr032024 WHERE Tipo = '006'")->toInt()),
              *vorlan::db::Currency::parse("4524.24"));
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // Re-rated once, the lines stay as they are: a second run moves nothing, and names the same
    // vouchers, which still stand unbalanced.
    mensajes.clear();
    listados.clear();
    Ventana otra(s, {});
    otra.show();
    otra.ui->chkMes->setChecked(true);
    otra.ui->cmdStandard_0->click();
    EXPECT_EQ(listados, todas);
    ASSERT_EQ(mensajes.boxes().size(), 1u);
    EXPECT_EQ(mensajes.boxes()[0].text, esperado);
    EXPECT_EQ(vorlan::db::Currency::fromRaw(db().scalar("SELECT SUM(DebeMN) FROM Tr032024 WHERE Tipo = '006'")->toInt()),
              *vorlan::db::Currency::parse("4524.24"));
}

TEST_F(Cierre, EveryAccessKeyBelongsToOneControl) {
    // The instruction underlines the letter of "Hasta este Mes" without taking the key itself: two
    // owners of Alt+H would only move the focus between them, and the box would never be checked.
    Ventana w(s, {});
    const auto duenos = vorlan::test::LetrasDeAcceso(w, false);
    EXPECT_EQ(duenos.count(QKeySequence::mnemonic(w.ui->chkMes->text()).toString()), 1u);
    EXPECT_EQ(w.ui->Label2->text(), "el mes actual, haga click en <u>H</u>asta este Mes");
}

TEST_F(Cierre, CancelClosesAndChangesNothing) {
    Ventana w(s, {});
    w.show();
    w.ui->cmdStandard_1->click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'")->toText(), "00000000000000");
    EXPECT_TRUE(mensajes.boxes().empty());
}

TEST_F(Cierre, ADatabaseHeldElsewhereIsMessage20AndTheWindowCloses) {
    {   // the other station's lock is met after a short wait, not the program's usual one
        vorlan::db::Database::Options rapido;
        rapido.busyTimeoutMs = 20;
        const auto ruta = db().path();
        s.BaseEmpresa = vorlan::db::Database::open(ruta, rapido);
    }
    auto otra = vorlan::db::Database::open(db().path());
    otra.executeScript("BEGIN IMMEDIATE");
    Ventana w(s, {});
    EXPECT_TRUE(w.bloqueado());
    ASSERT_EQ(mensajes.boxes().size(), 1u);
    EXPECT_EQ(mensajes.boxes()[0].title, "Error");
    w.show();
    QApplication::processEvents();
    EXPECT_FALSE(w.isVisible());
    otra.executeScript("ROLLBACK");
}

// A purchase of March (69111 D 100.00, then the supplier's invoice F001-77 H 100.00) paid in
// April; then 69111, neither a generating nor a destination account in the shipped chart, is
// given destination accounts (951 / 791) and March is recovered alone with
// "Regenerar Amarres" through the window's options. The invoice line moves from order 2 to
// the last, behind the destination lines: the document row's first movement names it as it now
// stands, as a full recovery writes it.
TEST_F(Cierre, ARegenerationOfOnePeriodDescribesAgainTheDocumentRowsItReorders) {
    namespace contable = vorlan::test::contable;
    contable::Asentador a(s);
    a.periodo("03");
    a.dia(10);
    ASSERT_TRUE(a.voucher("010", "000001", {a.linea("69111", "100.00", "0"),
                                            a.documento("4212", "0", "100.00", contable::kProveedor, "01", "F001", "77")}));
    a.periodo("04");
    a.dia(15);
    auto pago = a.documento("4212", "100.00", "0", contable::kProveedor, "01", "F001", "77");
    pago.FechaDocumento = *vorlan::db::Date::make(2024, 2, 10);
    ASSERT_TRUE(a.voucher("010", "000009", {pago, a.linea("1041", "0", "100.00")}));
    a.periodo("03");
    ASSERT_TRUE(mensajes.texts().empty()) << mensajes.texts().front();
    {
        vorlan::recovery::Avance callado;
        ASSERT_TRUE(vorlan::recovery::RecuperacionSaldos(s, callado).Ejecutar({true, false}).completo);
    }
    const std::string orden = "SELECT ORDEN FROM Tr032024 WHERE TipoNumero = '010000001' AND trim(Cuenta) = '4212'";
    ASSERT_EQ(db().scalar(orden)->toInt(), 2);
    for (auto [cuenta, debe, haber] : {std::tuple{"951", 100.0, 0.0}, std::tuple{"791", 0.0, 100.0}})
        db().execute("INSERT INTO MPl2024 (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('69111', ?1, ?2, ?3)",
                     {vorlan::db::Value(cuenta), vorlan::db::Value(debe), vorlan::db::Value(haber)});
    mensajes.clear();

    ListaDeErrores lista;   // a voucher left unbalanced would be listed here
    Ventana w(s, {});
    w.show();
    w.ui->chkAmarres->click();   // its warning is answered
    ASSERT_FALSE(w.ui->chkMes->isChecked());
    w.ui->cmdStandard_0->click();
    ASSERT_FALSE(mensajes.boxes().empty());
    EXPECT_EQ(mensajes.boxes().back().text, "Proceso completo.");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(lista.entradas.empty()) << lista.entradas.front();
    // The invoice line stands last, behind the destination lines (951's own among them).
    const auto lineas = db().scalar("SELECT COUNT(*) FROM Tr032024 WHERE TipoNumero = '010000001'")->toInt();
    EXPECT_GT(lineas, 2);
    EXPECT_EQ(db().scalar(orden)->toInt(), lineas);
    EXPECT_EQ(vorlan::test::CambiosDeUnaRecuperacionCompleta(s), "");
}

// A month the re-indexer's journal pass left for a recovery (a voucher whose lines lost their
// currency deleted) and recovered through the window's options as the processing period alone:
// the run recovers every period, says so naming the month, and every column of every row is what
// a full recovery builds.
TEST_F(Cierre, AMonthLeftForARecoveryIsRecoveredWithEveryPeriodAndTheWindowSaysSo) {
    ASSERT_GT(db().execute("UPDATE Tr032024 SET Moneda = '' WHERE TipoNumero = (SELECT MIN(TipoNumero) FROM Tr032024)"), 0);
    const auto r = vorlan::plugins::indexado::Reordenar(
        db(), s.BaseSistemaLocal, 12, "Tr032024",
        vorlan::plugins::indexado::ContextoDe(vorlan::shell::ParametrosSesion(s, nullptr)));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(db().scalar("SELECT substr(Nombre, 3, 1) FROM Gr WHERE PrefijoCodigo = 'VR999999'")->toText(), "2");
    mensajes.clear();
    ListaDeErrores lista;   // a voucher left unbalanced would be listed here
    Ventana w(s, {});
    w.show();
    ASSERT_FALSE(w.ui->chkMes->isChecked());
    w.ui->cmdStandard_0->click();
    ASSERT_EQ(mensajes.boxes().size(), 2u) << ::testing::PrintToString(mensajes.texts());
    EXPECT_NE(mensajes.boxes()[0].text.find("Los saldos de Febrero esperaban la recuperación de todos los periodos"),
              std::string::npos)
        << mensajes.boxes()[0].text;
    EXPECT_EQ(mensajes.boxes()[1].text, "Proceso completo.");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(lista.entradas.empty()) << lista.entradas.front();
    EXPECT_EQ(db().scalar("SELECT Nombre FROM Gr WHERE PrefijoCodigo = 'VR999999'")->toText(), "11111000000000");
    EXPECT_EQ(vorlan::test::CambiosDeUnaRecuperacionCompleta(s), "");
}

} // namespace
