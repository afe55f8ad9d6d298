/*
 * Carries the edit-command states between the toolbar and the window table, as -1 for enabled and
 * 0 for disabled, so each list gets its own back.
 */
#include "listgrid/EstadoMenu.h"

#include "host/Herramientas.h"
#include "shell/startup/Login.h"

namespace vorlan::app {

void GuardarEstadoMenu(Herramientas& h, shell::TablaVentanas& t, int lista) {
    if (lista > 0 && lista < static_cast<int>(t.size())) {
        auto& e = t[static_cast<std::size_t>(lista)].estadoEdicion;
        e[0] = h.isEnabled("edNuevo") ? -1 : 0;
        e[1] = h.isEnabled("edModificar") ? -1 : 0;
        e[2] = h.isEnabled("edEliminar") ? -1 : 0;
    }
    if (lista == 10 || (lista >= 2 && lista <= 4)) h.setEnabled("CopyPlantilla", false);
}

void RestaurarEstadoMenu(shell::Sesion& s, Herramientas& h, shell::TablaVentanas& t, int fila, int lista) {
    // Stays zeroed for a list number outside the table, which leaves edModificar and edEliminar
    // disabled below.
    shell::EntradaVentana e{};
    if (lista > 0 && lista < static_cast<int>(t.size())) e = t[static_cast<std::size_t>(lista)];
    shell::EstadoMenuGrilla(s, h, t, fila, e.estadoGrilla != 0, lista);
    shell::EstadoMenuProceso(s, h, false);
    // These three come after the two shell calls, so the values set here are the ones that remain.
    h.setEnabled("edNuevo", shell::TieneDerecho(s, fila, 1));
    h.setEnabled("edModificar", e.estadoEdicion[1] != 0);
    h.setEnabled("edEliminar", e.estadoEdicion[2] != 0);
    if (lista == 4) h.setVisible("ChangeTipo", true);
    if (lista == 5) h.setVisible("ChangeVoucher", true);
}

} // namespace vorlan::app
