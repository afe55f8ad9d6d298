/*
 * Adds a callback to the shell's list of command registrations; the two commands it registers keep
 * references to the main window, session and environment, so all three must outlive them.
 */
#include "bancos/RegistroBancos.h"

#include "bancos/ConsultaResumendeCtaCte.h"
#include "bancos/MovimientosBancos.h"
#include "host/Anfitrion.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"

namespace vorlan::queries {

void RegistrarComandosBancos() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        p.registrarComando("ConsultaBancos", [&p, &s, &e] { AbrirMovimientosBancos(s, p, &e.tablaVentanas); });
        p.registrarComando("ResumendeCtaCte", [&p, &s, &e] {
            // The result-chart option, read as the window loads.
            const std::string cta69 = e.settings ? shell::LeerConfiguracion(*e.settings, "Cta69", "0") : "0";
            // Text that is not a number converts to 0; "2" gives 1.
            const int opcion = QString::fromStdString(cta69).trimmed().toDouble() != 0 ? 1 : 0;
            AbrirResumendeCtaCte(s, p, &e.tablaVentanas, opcion);
        });
    });
}

} // namespace vorlan::queries
