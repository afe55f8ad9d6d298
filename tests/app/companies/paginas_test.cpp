// What the list windows of the company registry and the users share: the check of a box as the
// focus leaves it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "PaginasLista.h"
#include "listgrid/FormularioLista.h"
#include "qapp.h"

using namespace vorlan;

namespace {

// The smallest window SalidaRechazada can work on: one box and one Cancel button. The form's hooks
// do nothing, so what the test sees comes from the check alone.
struct VentanaLista : QWidget, app::FormularioLista {
    QLineEdit* caja = new QLineEdit(this);
    QPushButton* cancelar = new QPushButton(this);
    VentanaLista() {
        auto* l = new QVBoxLayout(this);
        l->addWidget(caja);
        l->addWidget(cancelar);
        // The call under test is given no pointer to this button, so the name is what sets it
        // apart from other widgets.
        cancelar->setObjectName("cmdStandard_1");
    }
    QWidget* Ventana() override { return this; }
    void ClearForm() override {}
    void EnableForm(bool) override {}
    void DataToForm() override {}
    void PreparacionDeDatos(std::int16_t) override {}
    void setCurrentOption(std::int16_t) override {}
};

} // namespace

TEST(PaginasLista, SalidaRechazadaSoloEnEdicionYConValorRechazado) {
    qapp();
    VentanaLista v;
    v.show();
    // Qt reports a focus widget only for the active window, so without this the Cancel case would
    // have nothing to compare.
    QApplication::setActiveWindow(&v);
    struct Caso {
        const char* que;
        QEvent::Type tipo;
        Qt::FocusReason razon;
        std::int16_t opcion;
        bool habilitada, visible, alCancelar, aceptada;
        bool retenida;
    };
    // Options 0, 1 and 2 count as editing and 3 does not. The first row is held; the others differ
    // from it in what should let the focus go.
    const Caso casos[] = {
        {"rechazada al salir", QEvent::FocusOut, Qt::TabFocusReason, 0, true, true, false, false, true},
        {"aceptada al salir", QEvent::FocusOut, Qt::TabFocusReason, 1, true, true, false, true, false},
        {"sin edición", QEvent::FocusOut, Qt::TabFocusReason, 3, true, true, false, false, false},
        {"a una lista desplegada", QEvent::FocusOut, Qt::PopupFocusReason, 0, true, true, false, false, false},
        {"caja deshabilitada", QEvent::FocusOut, Qt::TabFocusReason, 0, false, true, false, false, false},
        {"hacia Cancelar", QEvent::FocusOut, Qt::MouseFocusReason, 2, true, true, true, false, false},
        {"al entrar", QEvent::FocusIn, Qt::TabFocusReason, 0, true, true, false, false, false},
        {"ventana oculta", QEvent::FocusOut, Qt::TabFocusReason, 0, true, false, false, false, false},
    };
    for (const Caso& c : casos) {
        v.setVisible(c.visible);
        v.caja->setEnabled(c.habilitada);
        // A hidden window is given no focus; its row relies on visibility alone.
        if (c.visible) (c.alCancelar ? static_cast<QWidget*>(v.cancelar) : v.caja)->setFocus();
        int llamadas = 0;
        // The event is built by hand and passed straight to the check, so its type and reason are
        // exactly those of the row.
        QFocusEvent evento(c.tipo, c.razon);
        const bool retenida = app::SalidaRechazada(v, c.opcion, v.caja, &evento, [&](QWidget* w) {
            ++llamadas;
            EXPECT_EQ(w, v.caja);
            return c.aceptada;
        });
        EXPECT_EQ(retenida, c.retenida) << c.que;
        if (c.alCancelar) {
            EXPECT_EQ(QApplication::focusWidget(), v.cancelar) << c.que;
        }
        // The validator runs once when the exit is really judged, whether held or accepted, and
        // not at all when a condition rules the check out. "sin edición" therefore expects 0
        // calls, "aceptada al salir" 1.
        EXPECT_EQ(llamadas, c.retenida || c.aceptada ? 1 : 0) << c.que;
    }
}
