/*
 * Hands the host a factory that builds and sizes the window and keeps its own copy of the
 * services; the start-up entry makes those services from host, session and environment when it is
 * run.
 */
#include "RegistroEstados.h"

#include "EstadosFinancieros.h"
#include "host/Anfitrion.h"
#include "masters/RegistroMaestros.h"
#include "shell/startup/Inicio.h"

namespace vorlan::statements {

void RegistrarEstados(app::Anfitrion& principal, const masters::ServiciosMaestros& servicios) {
    principal.registrarVentana("EstadosFinancieros", [servicios]() -> QWidget* {
        auto* f = new EstadosFinancieros(servicios);
        f->resize(1040, 700);
        return f;
    });
}

void RegistrarComandoEstados() {
    shell::registrosComandos().push_back(
        [](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) { RegistrarEstados(p, masters::ServiciosDe(p, s, e)); });
}

} // namespace vorlan::statements
