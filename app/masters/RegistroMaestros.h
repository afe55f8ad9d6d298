#pragma once
// The master forms on the main window: each command key opens its form as a child window, or
// brings the open one to the front.
#include "FormularioMaestro.h"

namespace vorlan::app {
class Anfitrion;
}

namespace vorlan::masters {

void RegistrarMaestros(app::Anfitrion& principal, const ServiciosMaestros& servicios);
// Adds the registration of the master forms to the program's start-up.
void RegistrarComandosMaestros();

} // namespace vorlan::masters
