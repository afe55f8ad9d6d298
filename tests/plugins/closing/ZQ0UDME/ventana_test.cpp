// The exchange-difference window: what it shows when it opens, its refusals, the question on
// existing difference vouchers, and a run from "&Aceptar".
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QDoubleSpinBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "ZQ0UDME/frmUpdateME.h"
#include "empresa_contable.h"
#include "session/ParametrosSesion.h"
#include "ui_frmUpdateME.h"

namespace vorlan::test {
namespace {

using ui::Answer;

class VentanaDiferencia : public EmpresaContable {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        s.BaseEmpresa.execute("UPDATE Pl2024 SET Diferencia_de_Cambio = 1 WHERE Cuenta = '1042'");
    }
    std::unique_ptr<plugins::frmUpdateME> abrir(int cerrado = 0) {
        auto p = shell::ParametrosSesion(s, nullptr);
        p.tcRUC = "20100000001";
        p.tiCerrado = cerrado;
        return std::make_unique<plugins::frmUpdateME>(p);
    }
    long long lineasCon(const char* detalle) {
        return s.BaseEmpresa
            .scalar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND trim(Detalle) = ?1", {db::Value(detalle)})
            ->toInt();
    }
    long long lineas(const char* numero) {
        return s.BaseEmpresa
            .scalar("SELECT COUNT(*) FROM Tr052024 WHERE Tipo = '800' AND Numero = ?1", {db::Value(numero)})
            ->toInt();
    }
};

TEST_F(VentanaDiferencia, OpensWithTheStoredAccountsAndThePeriodsRates) {
    auto v = abrir();
    ASSERT_TRUE(v->Abrir());
    EXPECT_EQ(v->windowTitle(), "Actualización de Moneda Extranjera");
    EXPECT_EQ(v->ui->cmbPlan1->currentText(), "676");
    EXPECT_EQ(v->ui->cmbPlan2->currentText(), "776");
    EXPECT_FALSE(v->ui->lblPlan_0->text().isEmpty());
    EXPECT_GE(v->ui->cmbPlan3->findText("921"), 0);
    EXPECT_LT(v->ui->cmbPlan1->findText("776"), 0);   // the loss list holds class 6 alone
    for (int k = 0; k < 14; ++k) {
        auto* compra = v->findChild<QDoubleSpinBox*>("txtCompra_" + QString::number(k));
        auto* venta = v->findChild<QDoubleSpinBox*>("txtVenta_" + QString::number(k));
        EXPECT_EQ(compra->isEnabled(), k == 4) << k;
        EXPECT_EQ(venta->isEnabled(), k == 4) << k;
    }
    EXPECT_DOUBLE_EQ(v->ui->txtCompra_4->value(), 3.85);
    EXPECT_DOUBLE_EQ(v->ui->txtVenta_4->value(), 3.854);
    EXPECT_DOUBLE_EQ(v->ui->txtCompra_3->value(), 0.001);
    EXPECT_TRUE(v->ui->cmdStandard_0->isEnabled());
    EXPECT_TRUE(msgs.boxes().empty());
}

TEST_F(VentanaDiferencia, ALockedMonthDoesNotOpen) {
    auto v = abrir(1);
    EXPECT_FALSE(v->Abrir());
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{"Mes ya Bloqueado por el Supervisor."});
}

TEST_F(VentanaDiferencia, AcceptChecksTheAccountsThenAsksThenRuns) {
    auto v = abrir();
    ASSERT_TRUE(v->Abrir());
    // The cost centre emptied by the keys, then Aceptar clicked: the refusal names the box and
    // the focus is back in it.
    v->show();
    QApplication::setActiveWindow(v.get());
    QLineEdit* centro = v->ui->cmbPlan3->lineEdit();
    centro->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(centro, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(centro, Qt::Key_Delete);
    ASSERT_TRUE(v->ui->cmbPlan3->currentText().isEmpty());
    QTest::mouseClick(v->ui->cmdStandard_0, Qt::LeftButton);
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{
                                "Es indispensable completar información: Centro de Costos por Diferencia de Cambio"});
    if (QWidget* f = QApplication::focusWidget()) {
        EXPECT_TRUE(f == v->ui->cmbPlan3 || v->ui->cmbPlan3->isAncestorOf(f)) << f->objectName().toStdString();
    }
    EXPECT_EQ(lineas("000001"), 2);   // nothing ran

    // The month already holds difference vouchers: No writes nothing.
    msgs.clear();
    v->ui->cmbPlan3->setEditText("921");
    msgs.answer(Answer::No);
    v->cmdAceptar();
    ASSERT_EQ(msgs.boxes().size(), 1u);
    EXPECT_NE(msgs.texts().front().find("quedarian obsoletos los ya generados en los meses de:\nAbril."), std::string::npos);
    EXPECT_EQ(lineas("000001"), 2);
    EXPECT_EQ(lineasCon(plugins::udme::kDetalleSaldos), 0);

    // Yes runs the process and says so.
    auto otra = abrir();
    ASSERT_TRUE(otra->Abrir());
    otra->ui->cmbPlan3->setEditText("921");
    msgs.clear();
    msgs.answer(Answer::Yes);
    otra->cmdAceptar();
    EXPECT_EQ(msgs.texts().back(), "Proceso completo.");
    EXPECT_EQ(lineasCon("Asiento de prueba"), 0);   // the month's vouchers of before are gone
    EXPECT_GT(lineasCon(plugins::udme::kDetalleSaldos), 0);
}

// A voucher the run's re-rating leaves unbalanced in national currency: the run ends with the
// closing message naming it and the error list holding it.
TEST_F(VentanaDiferencia, TheEndNamesTheVouchersTheReratingLeftUnbalanced) {
    contable::Asentador a(s);
    a.periodo("05");
    a.dia(30);
    auto cobro = a.documento("1212", "100.00", "0", contable::kCliente, "01", "F001", "00000602", "E");
    cobro.Cambio = 3.70;
    ASSERT_TRUE(a.voucher("050", "000002", {cobro, a.documento("4699", "0", "370.00", contable::kProveedor, "01", "F001",
                                                                 "00000602")}));
    auto v = abrir();
    ASSERT_TRUE(v->Abrir());
    v->ui->cmbPlan3->setEditText("921");
    std::vector<std::string> lista;
    const auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        if (auto* l = d.findChild<QListWidget*>())
            for (int i = 0; i < l->count(); ++i) lista.push_back(l->item(i)->text().toStdString());
    };
    msgs.clear();
    msgs.answer(Answer::Yes);
    v->cmdAceptar();
    ui::modalDialogs() = previo;
    const std::string voucher = "Voucher 050-000002 de Abril descuadrado en MN: Debe 385.40 Haber 370.00";
    EXPECT_EQ(msgs.texts().back(), "Proceso completo.\n\nQueda 1 voucher descuadrado en moneda nacional:\n" + voucher);
    ASSERT_FALSE(lista.empty());
    EXPECT_NE(std::find_if(lista.begin(), lista.end(), [&](const std::string& e) { return e.find(voucher) != std::string::npos; }),
              lista.end());
}

// The window is a modal dialog: Qt's own shortcut map reads the letter of every label with a
// buddy, a closed month's too, so a letter two of them share sends Alt and the letter to each in
// turn (May's "Alt+M" first to the closed March). Each letter of the window is one control's.
TEST_F(VentanaDiferencia, CadaLetraEsDeUnSoloControlConLosMesesCerradosTambien) {
    auto v = abrir();
    ASSERT_TRUE(v->Abrir());
    std::map<QString, QStringList> duenos;
    for (QWidget* c : v->findChildren<QWidget*>()) {
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) texto = b->text();
        else if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy()) texto = l->text();
        const QKeySequence letra = QKeySequence::mnemonic(texto);
        if (!letra.isEmpty()) duenos[letra.toString()].push_back(c->objectName() + " \"" + texto + "\"");
    }
    for (const auto& [letra, controles] : duenos)
        EXPECT_EQ(controles.size(), 1) << letra.toStdString() << ": " << controles.join(", ").toStdString();
}

} // namespace
} // namespace vorlan::test
