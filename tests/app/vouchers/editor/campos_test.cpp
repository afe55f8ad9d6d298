// Required fields by keyboard: the message names the field and the focus goes there, one refusal
// is said once, Tab looks a code up as Enter does, the grouping codes of every level, codes added
// after the editor was made, and leaving with Escape.
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "editor_fixture.h"
#include "datos_publicados.h"

using namespace vorlan;
using namespace vorlan::test;
using vouchers::ModoLineaNueva;
using vouchers::Transacciones1;

namespace {

class CamposPrueba : public EditorPrueba {
protected:
    void SetUp() override {
        EditorPrueba::SetUp();
        if (HasFatalFailure()) return;
        s.BaseEmpresa.execute("DELETE FROM Ag2024");
        s.BaseEmpresa.execute("INSERT INTO Ag2024 (Codigo, Nombre, Longitud) VALUES ('V     ', 'Ventas', 1), "
                              "('V01   ', 'Ventas locales', 3), ('V01001', 'Ventas de mercadería', 6)");
    }
    static void tecla(QWidget* w, Qt::Key k) {
        QKeyEvent p(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &p);
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(CamposPrueba, UnCampoRequeridoSeNombraYRecibeElFoco) {
    auto& e = abrir(ModoLineaNueva);
    if (!enfocado(e, e.ui.cmbPlan)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    // 7011 asks for an auxiliary and a grouping; the grouping is left empty.
    e.ui.cmbPlan->setEditText(QStringLiteral("7011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    e.ui.txtDetalle->setEditText(QStringLiteral("VENTA"));
    e.ui.txtDebe->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    msgs.clear();
    e.cmdStandard_Click(0);
    QApplication::processEvents();
    EXPECT_EQ(textos(), std::vector<std::string>{"Es indispensable completar información: Agrupación"});
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtGrupo);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(host.grabaciones, 0);
}

// Without any grouping code registered, the refusal says where to register them or how to take
// the requirement off the account.
TEST_F(CamposPrueba, SinCodigosDeAgrupacionSeDiceQueConfigurar) {
    s.BaseEmpresa.execute("DELETE FROM Ag2024");
    auto& e = abrir(ModoLineaNueva);
    if (!enfocado(e, e.ui.cmbPlan)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    e.ui.cmbPlan->setEditText(QStringLiteral("7011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    e.ui.txtDetalle->setEditText(QStringLiteral("VENTA"));
    e.ui.txtDebe->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    msgs.clear();
    e.cmdStandard_Click(0);
    QApplication::processEvents();
    ASSERT_EQ(textos().size(), 1u);
    EXPECT_NE(textos()[0].find("No hay Códigos de Agrupación registrados"), std::string::npos) << textos()[0];
    EXPECT_NE(textos()[0].find("Plan de Cuentas"), std::string::npos) << textos()[0];
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtGrupo);
    EXPECT_EQ(host.grabaciones, 0);
}

TEST_F(CamposPrueba, UnRechazoSeDiceUnaSolaVez) {
    auto& e = abrir(ModoLineaNueva);
    if (!enfocado(e, e.ui.cmbPlan)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    // The series box, itself required, is where the click goes: on the way back to the refused
    // account it is not checked.
    e.ui.txtDocumento->setText(QStringLiteral("01"));
    e.ui.txtSerie->clear();
    e.ui.cmbPlan->setEditText(QStringLiteral("5555"));
    msgs.clear();
    e.ui.txtSerie->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(textos(), std::vector<std::string>{"Información no ha sido Encontrada: Cuenta"});
    EXPECT_EQ(QApplication::focusWidget(), e.ui.cmbPlan);
    // Tab on the refused account: said once more, once, and the focus stays.
    msgs.clear();
    tecla(e.ui.cmbPlan, Qt::Key_Tab);
    EXPECT_EQ(textos(), std::vector<std::string>{"Información no ha sido Encontrada: Cuenta"});
    EXPECT_EQ(QApplication::focusWidget(), e.ui.cmbPlan);
}

TEST_F(CamposPrueba, TabEnLaCuentaPasaPorLasFilasQuePide) {
    auto& e = abrir(ModoLineaNueva);
    if (!enfocado(e, e.ui.cmbPlan)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    // The first row the account shows, reached by Tab from the account (the rows were hidden).
    const std::vector<std::pair<const char*, QWidget*>> casos{
        {"7011", e.ui.txtAuxiliar}, {"101", e.ui.txtFlujo}, {"6311", e.ui.cmbCentro}, {"6011", e.ui.txtDetalle}};
    for (const auto& [cuenta, destino] : casos) {
        SCOPED_TRACE(cuenta);
        e.PrepararForm(ModoLineaNueva);
        ASSERT_TRUE(enfocado(e, e.ui.cmbPlan));
        e.ui.cmbPlan->setEditText(QString::fromLatin1(cuenta));
        msgs.clear();
        tecla(e.ui.cmbPlan, Qt::Key_Tab);
        EXPECT_TRUE(textos().empty());
        EXPECT_EQ(QApplication::focusWidget(), destino);
    }
    // From the auxiliary Tab looks the code up as Enter does; then on through the grouping.
    e.PrepararForm(ModoLineaNueva);
    ASSERT_TRUE(enfocado(e, e.ui.cmbPlan));
    e.ui.cmbPlan->setEditText(QStringLiteral("7011"));
    tecla(e.ui.cmbPlan, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), e.ui.txtAuxiliar);
    e.ui.txtAuxiliar->setText(QStringLiteral("20100066603"));
    tecla(e.ui.txtAuxiliar, Qt::Key_Tab);
    EXPECT_EQ(e.ui.txtNombre->text().toStdString(), "Proveedor SAC");
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtNombre);
    tecla(e.ui.txtNombre, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), e.ui.txtGrupo);
    e.ui.txtGrupo->setText(QStringLiteral("V01"));
    tecla(e.ui.txtGrupo, Qt::Key_Tab);
    EXPECT_EQ(e.ui.txtGrupo->text().toStdString(), "V01");
    EXPECT_EQ(e.ui.cmbAgrupacion->currentText().toStdString(), "Ventas locales");
    EXPECT_NE(QApplication::focusWidget(), e.ui.txtGrupo);
    EXPECT_TRUE(textos().empty());
}

TEST_F(CamposPrueba, AgrupacionesDeCadaNivelComoSeGuardanYLasAgregadasDespues) {
    auto& e = abrir(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("7011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    // Listed: every code, without its blanks.
    std::vector<std::string> listados;
    for (int f = 0; f < e.ui.cmbAgrupacion->count(); ++f)
        listados.push_back(e.ui.cmbAgrupacion->model()->index(f, 1).data().toString().toStdString());
    EXPECT_EQ(listados, (std::vector<std::string>{"V", "V01001", "V01"}));   // by name
    const std::vector<std::pair<const char*, const char*>> casos{
        {"V01", "Ventas locales"}, {" v01 ", "Ventas locales"}, {"V01001", "Ventas de mercadería"}, {"V", "Ventas"}};
    for (const auto& [tecleado, nombre] : casos) {
        SCOPED_TRACE(tecleado);
        e.ui.txtGrupo->setText(QString::fromLatin1(tecleado).toUpper());
        EXPECT_TRUE(e.ValidateField(e.ui.txtGrupo));
        EXPECT_EQ(e.ui.txtGrupo->text().toStdString(), QString::fromLatin1(tecleado).trimmed().toUpper().toStdString());
        EXPECT_EQ(e.ui.cmbAgrupacion->currentText().toStdString(), nombre);
    }
    // A code added in its own window after the editor was made (in small letters, as that window
    // once kept them): refused until the next line, listed then.
    s.BaseEmpresa.execute("INSERT INTO Ag2024 (Codigo, Nombre, Longitud) VALUES ('v02   ', 'Exportaciones', 3)");
    msgs.clear();
    e.ui.txtGrupo->setText(QStringLiteral("V02"));
    EXPECT_FALSE(e.ValidateField(e.ui.txtGrupo));
    EXPECT_EQ(textos(), std::vector<std::string>{"Información no ha sido Encontrada: Agrupación"});
    e.PrepararForm(ModoLineaNueva);
    e.ui.cmbPlan->setEditText(QStringLiteral("7011"));
    ASSERT_TRUE(e.ValidateField(e.ui.cmbPlan));
    e.ui.txtGrupo->setText(QStringLiteral("V02"));
    EXPECT_TRUE(e.ValidateField(e.ui.txtGrupo));
    EXPECT_EQ(e.ui.cmbAgrupacion->currentText().toStdString(), "Exportaciones");
}

TEST_F(CamposPrueba, EscapeSaleAunEnMesBloqueadoYConUnCampoRechazado) {
    s.MesBloqueado = 1;
    s.ResultadoDialogo = "x";
    auto& e = abrir(ModoLineaNueva);
    if (!enfocado(e, e.ui.cmbPlan)) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    e.ui.cmbPlan->setEditText(QStringLiteral("5555"));
    msgs.clear();
    e.cmdStandard_Click(0);
    EXPECT_EQ(textos(), std::vector<std::string>{"Mes Bloqueado. No se puede actualizar.\n"
                                                 "Desbloquee en Mes de Proceso, para Actualizar."});
    ASSERT_TRUE(e.isVisible());
    msgs.clear();
    tecla(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(e.isVisible());
    EXPECT_TRUE(textos().empty()) << textos().front();
    EXPECT_TRUE(host.showForm);
    EXPECT_EQ(s.ResultadoDialogo, "");
    EXPECT_EQ(host.grabaciones, 0);
}
