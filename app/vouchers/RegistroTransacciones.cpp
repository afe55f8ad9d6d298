/*
 * Gives the main window an opener for the voucher window, null when its loading failed, and links
 * the window to subwindow changes.
 */
#include "RegistroTransacciones.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "Transacciones.h"
#include "host/Herramientas.h"
#include "host/Anfitrion.h"
#include "shell/startup/Inicio.h"

namespace vorlan::vouchers {

void RegistrarVentanaTransacciones(app::Anfitrion& p, shell::Sesion& s) {
    p.registrarVentana("Transacciones", [&s, &p]() -> QWidget* {
        auto* w = new Transacciones(s, &p.herramientas());
        if (!w->Cargada()) {
            delete w;
            return nullptr;
        }
        // The window is the connection's context, so the link ends with it; when another subwindow
        // or none becomes active, the ChangeVoucher tool is hidden.
        QObject::connect(p.mdi(), &QMdiArea::subWindowActivated, w, [w, &p](QMdiSubWindow* sub) {
            if (sub && sub->widget() == w) w->Form_Activate();
            else p.herramientas().setVisible("ChangeVoucher", false);
        });
        return w;
    });
}

void RegistrarComandosTransacciones() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno&) {
        RegistrarVentanaTransacciones(p, s);
    });
}

} // namespace vorlan::vouchers
