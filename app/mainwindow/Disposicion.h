#pragma once
// The layout of the main window's menus, tool bars and status bar.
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

} // namespace vorlan::app
