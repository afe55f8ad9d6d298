#pragma once
// The statement design window in the main window: the command "EstadosFinancieros" opens it (or
// brings the open one to the front); "EliminarLinea" reaches it as the active window.
namespace vorlan::app {
class Anfitrion;
}
namespace vorlan::masters {
struct ServiciosMaestros;
}

namespace vorlan::statements {

// Gives the main window the command "EstadosFinancieros": one window, made on first use.
void RegistrarEstados(app::Anfitrion& principal, const masters::ServiciosMaestros& servicios);

// Adds the registration of the window to the program's start-up.
void RegistrarComandoEstados();

} // namespace vorlan::statements
