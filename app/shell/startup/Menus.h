#pragma once
// Rights-bound commands of the main window, the menu state that the active child window sets,
// and the refresh flags of the master data.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "session/Sesion.h"

namespace vorlan::app { class Herramientas; }

namespace vorlan::shell {

// Switches every rights-bound command off (false), or on where the user holds its access
// right (true); the period commands and selectors follow the flag.
void ConfigurarMenus(Sesion& s, app::Herramientas& h, bool habilitar);

// True when the user may run a command now: its access right, and for the year change and the
// closing voucher also the period. Commands without a rights row are always allowed.
bool ComandoPermitido(const Sesion& s, const std::string& maestro);

// The same check in the form the plug-in runner takes (EjecutarPlugin's access check).
std::function<bool()> VerificacionDeAcceso(const Sesion& s, std::string maestro);

// Saved menu state of a window slot (TablaVentanas).
struct EntradaVentana {
    std::int16_t estadoGrilla = 0;
    std::array<std::int16_t, 3> estadoEdicion{};   // edNuevo, edModificar, edEliminar
};
using TablaVentanas = std::array<EntradaVentana, 22>;

void EstadoMenuProceso(Sesion& s, app::Herramientas& h, bool estado);
void EstadoMenuGrilla(Sesion& s, app::Herramientas& h, TablaVentanas& t, int fila, bool estado, int slot = 0);
void EstadoMenuEdicion(Sesion& s, app::Herramientas& h, TablaVentanas& t, int fila, bool estado, int slot = 0);
void EstadoMenuDetalle(app::Herramientas& h, bool estado);

// Column of the refresh flags for a kind of master data (the slot of its window); -1 for none.
int ColumnaRefresco(int tipo);
// Stores the value in the kind's column of every row.
void MarcarTablaModificada(Sesion& s, int tipo, std::int16_t valor);

} // namespace vorlan::shell
