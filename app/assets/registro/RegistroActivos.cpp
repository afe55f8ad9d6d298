#include "RegistroActivos.h"

#include "ActivoFijo.h"
#include "AuxiliardeActivoFijo.h"
#include "Transacciones1.h"
#include "host/Anfitrion.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Inicio.h"

namespace vorlan::assets {

void RegistrarActivoFijo() {
    vouchers::FijarAbrirActivoFijo(AbrirAuxiliardeActivoFijo);
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        app::Herramientas* h = &p.herramientas();
        masters::ServiciosMaestros sv;
        sv.sesion = &s;
        sv.settings = e.settings;
        sv.ventanaPrincipal = p.ventana();
        sv.herramientas = h;
        sv.ventanas = &e.tablaVentanas;
        sv.marcarTablaModificada = [&s](int tipo) { shell::MarcarTablaModificada(s, tipo, -1); };
        sv.estado = [&s, h](const std::string& texto) { shell::MostrarEstado(s, *h, 1, 5, texto); };
        p.registrarVentana("ActivoFijo", [sv]() -> QWidget* {
            auto* f = new ActivoFijo(sv);
            f->resize(900, 640);
            return f;
        });
    });
}

} // namespace vorlan::assets
