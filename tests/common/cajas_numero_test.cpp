// A number box read through the one checked reader: whatever its column cannot hold is refused
// with a message naming the field, and the focus stays in the box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "CajasNumero.h"
#include "app/mainwindow/qapp.h"
#include "ui/messages.h"

using namespace vorlan;

TEST(CajasNumero, WhatTheColumnCannotHoldIsRefusedWithItsMessage) {
    qapp();
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* etiqueta = new QLabel(QStringLiteral("&Importe:"));
    auto* caja = new QLineEdit;
    etiqueta->setBuddy(caja);
    l->addWidget(etiqueta);
    l->addWidget(caja);
    ui::ScriptedMessages guion;
    struct Caso {
        const char* texto;
        bool importe;            // read as an amount (else as a rate)
        bool aceptado;
        const char* mensaje;     // part of the message of a refusal
    };
    const Caso casos[] = {
        {"1234567890123456", true, false, "demasiado grande"},
        {"922337203685477.58", true, true, ""},
        {"3,315", false, false, "use el punto (.) para los decimales"},
        {"99999999999999", false, false, "demasiado grande"},
        {"3.315", false, true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        guion.clear();
        caja->setText(QString::fromUtf8(c.texto));
        const bool leido = c.importe ? app::ImporteCaja(caja).has_value() : app::TasaCaja(caja).has_value();
        EXPECT_EQ(leido, c.aceptado);
        if (c.aceptado) {
            EXPECT_TRUE(guion.texts().empty());
            continue;
        }
        ASSERT_EQ(guion.texts().size(), 1u);
        EXPECT_NE(guion.texts()[0].find(c.mensaje), std::string::npos) << guion.texts()[0];
        EXPECT_NE(guion.texts()[0].find("Importe"), std::string::npos) << guion.texts()[0];
        EXPECT_EQ(caja->text().toStdString(), c.texto);   // left as typed, for the user to mend
    }
}
