#pragma once
// The command states of a list window kept while another window is active: saved when the
// window is left, restored when it is activated again.
#include <cstdint>

#include "session/Sesion.h"
#include "shell/startup/Menus.h"

namespace vorlan::app {

class Herramientas;

// Saves the enabled states of "edNuevo", "edModificar" and "edEliminar" of the list; lists 2 to
// 4 and 10 also switch "CopyPlantilla" off.
void GuardarEstadoMenu(Herramientas& h, shell::TablaVentanas& t, int lista);
// Restores the list's grid commands and saved edit states, switches the period and utility
// commands off, sets "edNuevo" by the add right and shows "ChangeTipo" (list 4) or
// "ChangeVoucher" (list 5).
void RestaurarEstadoMenu(shell::Sesion& s, Herramientas& h, shell::TablaVentanas& t, int fila, int lista);

} // namespace vorlan::app
