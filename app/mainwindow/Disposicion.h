#pragma once
// The layout of the main window's menus, tool bars and status bar, and the binding of each
// rights-bound command to its rights row.
#include <string>
#include <string_view>
#include <vector>

namespace vorlan::app {

// One entry of a band: a command, a separator (key empty; caption optional) or an entry that
// opens another band (abre not empty).
struct Entrada {
    std::string key;
    std::string caption;
    std::string abre;
};

struct Banda {
    std::string nombre;
    std::string caption;
    // Tareas: the task band, whose one entry is the window list.
    enum class Tipo { MenuBar, Menu, ToolBar, Contexto, Tareas } tipo;
    std::vector<Entrada> entradas;
};

// Every band of the main window, in the order they are built.
const std::vector<Banda>& Bandas();

// Captions of commands that stand in no menu, or in tool bars only.
struct ComandoSuelto {
    std::string key;
    std::string caption;
};
const std::vector<ComandoSuelto>& ComandosSueltos();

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
