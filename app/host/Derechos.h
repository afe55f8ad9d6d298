#pragma once
// The binding of each rights-bound command to its rights row, and the masters whose menu and
// tool-bar instances carry a command key of their own.
#include <string_view>
#include <vector>

namespace vorlan::app {

// Masters whose menu and tool-bar instances carry a command key of their own
// (taPlan -> Plan). Empty when the key is its own command key.
std::string_view ComandoDeMaestro(std::string_view maestro);
// The master of an instance key (Plan -> taPlan); the key itself when it has no other master.
std::string_view MaestroDeComando(std::string_view comando);

// Rights row whose access right (column 0) enables the master; -1 for a command without one.
// CambiodeAño is row 87, AsientodeCierre 88 (also tied to the period), Restore 83.
int FilaDerechos(std::string_view maestro);
// Every rights-bound master with its row, in row order.
struct VinculoDerecho {
    std::string_view maestro;
    int fila;
};
const std::vector<VinculoDerecho>& VinculosDerechos();

} // namespace vorlan::app
