#include "RegistroEstados.h"

#include "EstadosFinancieros.h"
#include "host/Anfitrion.h"
#include "masters/RegistroMaestros.h"
#include "shell/startup/Inicio.h"

namespace vorlan::statements {

void RegistrarComandoEstados() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        p.registrarVentana("EstadosFinancieros", [sv = masters::ServiciosDe(p, s, e)]() -> QWidget* {
            auto* f = new EstadosFinancieros(sv);
            f->resize(1040, 700);
            return f;
        });
    });
}

} // namespace vorlan::statements
