/*
 * Passes mode and text to MostrarEstado with its third argument fixed at 1, skipping a null main
 * window.
 */
#include "bancos/EstadoConsulta.h"

#include "host/Anfitrion.h"
#include "shell/startup/EstadoSesion.h"

namespace vorlan::queries {

void EstadoConsulta(shell::Sesion& s, app::Anfitrion* principal, int modo, const std::string& texto) {
    if (principal) shell::MostrarEstado(s, principal->herramientas(), 1, modo, texto);
}

} // namespace vorlan::queries
