#pragma once
// The master forms on the main window: each command key opens its form as a child window, or
// brings the open one to the front.
#include "FormularioMaestro.h"

namespace vorlan::app {
class Anfitrion;
}
namespace vorlan::shell {
struct Entorno;
}

namespace vorlan::masters {

void RegistrarMaestros(app::Anfitrion& principal, const ServiciosMaestros& servicios);
// The services of the master forms on the main window of a session (every form built on the
// master-form frame takes them).
ServiciosMaestros ServiciosPrincipales(app::Anfitrion& principal, shell::Sesion& s, shell::Entorno& e);
// Adds the registration of the master forms to the program's start-up.
void RegistrarComandosMaestros();

} // namespace vorlan::masters
