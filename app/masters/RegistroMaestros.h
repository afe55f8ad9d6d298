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
// What a form on the master-form frame gets of the main window and the session.
ServiciosMaestros ServiciosDe(app::Anfitrion& principal, shell::Sesion& s, shell::Entorno& e);
// Adds the registration of the master forms to the program's start-up.
void RegistrarComandosMaestros();

} // namespace vorlan::masters
