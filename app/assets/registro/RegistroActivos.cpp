/*
 * Hooks the asset windows into the program: the line editor receives the function that opens its
 * entry, and a queued start-up step registers the "ActivoFijo" window.
 */
#include "RegistroActivos.h"

#include "ActivoFijo.h"
#include "AuxiliardeActivoFijo.h"
#include "Transacciones1.h"
#include "RegistroMaestros.h"
#include "shell/startup/Inicio.h"

namespace vorlan::assets {

void RegistrarActivoFijo() {
    vouchers::FijarAbrirActivoFijo(AbrirAuxiliardeActivoFijo);
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        // Captured by value below, since the window is created after this step has returned.
        const masters::ServiciosMaestros sv = masters::ServiciosDe(p, s, e);
        p.registrarVentana("ActivoFijo", [sv]() -> QWidget* {
            auto* f = new ActivoFijo(sv);
            f->resize(980, 720);
            return f;
        });
    });
}

} // namespace vorlan::assets
