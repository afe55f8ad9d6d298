/*
 * Checks the helpers that empty or enable a window's controls according to the prefix of their
 * object names, and the one that takes an explicit list. Every test builds its own Ventana, a
 * window never shown, with one control of each kind and a group box holding two more. The helpers
 * get the window or the list, and the tests then read the widgets' text and enabled state.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>
#include <stdexcept>

#include "Controles.h"
#include "app/mainwindow/qapp.h"

using namespace vorlan::common;

namespace {

struct Ventana {
    // Must stay above w: members are initialised in declaration order, and Qt needs the
    // application object before the first QWidget. The constructor body would be too late.
    bool aplicacion_ = (qapp(), true);   // before any widget
    QWidget w;
    QLineEdit* txtFecha;
    QLineEdit* TxtOtra;
    QLabel* lblFecha;
    QRadioButton* opMoneda;
    QCheckBox* chkActivo;
    QPushButton* cmdAceptar;
    QComboBox* cmbTipo;
    QGroupBox* fraDatos;
    QLineEdit* txtDentro;
    QLabel* lblDentro;
    Ventana() {
        qapp();
        auto* l = new QVBoxLayout(&w);
        // Adding to the layout makes w the parent, so w deletes the controls. The lambda returns
        // the pointer with its own type.
        auto crear = [&](auto* c, const char* n) { c->setObjectName(n); l->addWidget(c); return c; };
        txtFecha = crear(new QLineEdit("01/01/2024"), "txtFecha");
        TxtOtra = crear(new QLineEdit("x"), "TxtOtra");
        lblFecha = crear(new QLabel("Fecha"), "lblFecha");
        opMoneda = crear(new QRadioButton("MN"), "opMoneda");
        chkActivo = crear(new QCheckBox("Activo"), "chkActivo");
        cmdAceptar = crear(new QPushButton("&Aceptar"), "cmdAceptar");
        cmbTipo = crear(new QComboBox, "cmbTipo");
        cmbTipo->setEditable(true);
        cmbTipo->addItems({"Uno", "Dos"});
        // Selects "Dos", so the box starts with text and an empty currentText afterwards is a real
        // change.
        cmbTipo->setCurrentIndex(1);
        fraDatos = crear(new QGroupBox("Datos"), "fraDatos");
        auto* lf = new QVBoxLayout(fraDatos);
        // A grandchild of w: it is reached only if the helpers look inside containers.
        txtDentro = new QLineEdit("y", fraDatos);
        txtDentro->setObjectName("txtDentro");
        lblDentro = new QLabel("dentro", fraDatos);
        lblDentro->setObjectName("lblDentro");
        lf->addWidget(txtDentro);
        lf->addWidget(lblDentro);
    }
};

} // namespace

TEST(Controles, FormatoControlesVaciaSoloTxtYCmb) {
    Ventana v;
    FormatoControles(&v.w);
    EXPECT_EQ(v.txtFecha->text(), "");
    EXPECT_EQ(v.txtDentro->text(), "");
    EXPECT_EQ(v.cmbTipo->currentText(), "");
    EXPECT_EQ(v.TxtOtra->text(), "x");          // the prefix is compared with its letter case
    EXPECT_EQ(v.lblFecha->text(), "Fecha");
}

TEST(Controles, HabilitarPorPrefijo) {
    // The flags say which function acts on the control: chkActivo is left alone by
    // HabilitaControles but switched by EnableControls.
    struct Caso { const char* control; bool habilita; bool enable; };
    const Caso casos[] = {
        {"txtFecha", true, true},   {"cmbTipo", true, true},     {"opMoneda", true, true},
        {"txtDentro", true, true},  {"chkActivo", false, true},  {"cmdAceptar", false, true},
        {"TxtOtra", false, true},   {"lblFecha", false, false},  {"lblDentro", false, false},
    };
    Ventana a, b;
    HabilitaControles(&a.w, false);
    EnableControls(&b.w, false);
    auto control = [](Ventana& v, const char* n) { return v.w.findChild<QWidget*>(n); };
    for (const auto& c : casos) {
        ASSERT_NE(control(a, c.control), nullptr) << c.control;
        // isEnabled also reflects the parents, so lblDentro staying enabled shows that fraDatos
        // itself was not disabled.
        EXPECT_EQ(control(a, c.control)->isEnabled(), !c.habilita) << c.control;
        EXPECT_EQ(control(b, c.control)->isEnabled(), !c.enable) << c.control;
    }
    EnableControls(&b.w, true);
    for (const auto& c : casos) EXPECT_TRUE(control(b, c.control)->isEnabled()) << c.control;
}

TEST(Controles, HabilitaArreglo) {
    Ventana v;
    HabilitaArreglo(false, {v.chkActivo, v.cmdAceptar});
    EXPECT_FALSE(v.chkActivo->isEnabled());
    EXPECT_FALSE(v.cmdAceptar->isEnabled());
    EXPECT_TRUE(v.txtFecha->isEnabled());
    // Both buttons start disabled here; the exception stops the loop midway without undoing what
    // was done.
    EXPECT_THROW(HabilitaArreglo(true, {v.chkActivo, nullptr, v.cmdAceptar}), std::invalid_argument);
    EXPECT_TRUE(v.chkActivo->isEnabled());   // the elements before the missing one were set
    EXPECT_FALSE(v.cmdAceptar->isEnabled());
}
