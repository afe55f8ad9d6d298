/*
 * Makes the voucher-types window available on a main window. RegistrarComandosVouchers queues a
 * start-up callback that gathers the session, settings and tools into one ServiciosMaestros and
 * passes it to RegistrarVouchers. That function registers the window's factory and follows the MDI
 * area's activation signal to run Activar and Desactivar.
 */
#include "vouchertypes/RegistroVouchers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "host/Anfitrion.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Menus.h"
#include "vouchertypes/Vouchers.h"

namespace vorlan::vouchertypes {

void RegistrarVouchers(app::Anfitrion& p, const masters::ServiciosMaestros& sv) {
    p.registrarVentana("Vouchers", [sv] { return new Vouchers(sv); });
    // The window's activation and deactivation switch the "ChangeTipo" tool.
    auto anterior = std::make_shared<QPointer<Vouchers>>();
    QObject::connect(p.mdi(), &QMdiArea::subWindowActivated, p.ventana(), [anterior](QMdiSubWindow* w) {
        Vouchers* v = w ? qobject_cast<Vouchers*>(w->widget()) : nullptr;
        // The QPointer reads as null once its window is destroyed, so a closed window is never
        // called here.
        if (*anterior && *anterior != v) (*anterior)->Desactivar();
        if (v) v->Activar();
        *anterior = v;
    });
}

void RegistrarComandosVouchers() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        masters::ServiciosMaestros sv;
        sv.sesion = &s;
        sv.settings = e.settings;
        sv.ventanaPrincipal = p.ventana();
        sv.herramientas = &p.herramientas();
        sv.ventanas = &e.tablaVentanas;
        // The session is captured by reference and must outlive the windows that receive sv.
        sv.marcarTablaModificada = [&s](int tipo) { shell::MarcarTablaModificada(s, tipo, -1); };
        app::Herramientas* h = sv.herramientas;
        sv.estado = [&s, h](const std::string& texto) { shell::MostrarEstado(s, *h, 1, 5, texto); };
        RegistrarVouchers(p, sv);
    });
}

} // namespace vorlan::vouchertypes
