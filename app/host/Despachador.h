#pragma once
// The table of the main window's commands: one row per key, with how the key acts (a child
// window, a modal dialog, a plug-in class, a member of the active child window or the main
// window's own action), its target and, for plug-ins, its selector. The dispatcher of Principal
// runs a row; a window or dialog joins by registering its opener for the row's key.
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QObject;
class QWidget;

namespace vorlan::app {

enum class Patron {
    Ventana,         // child window, created on first use and kept while it stays open
    DialogoUnico,    // modal dialog; a click while one is held does nothing
    DialogoNuevo,    // modal dialog, a new one on every click
    Plugin,          // plug-in class, ignored while an instance is held
    PluginNuevo,     // plug-in class, a new instance on every click
    VentanaActiva,   // a member of the active child window
    Propio           // the main window's own action
};

// How a command reaches the active child window.
enum class Via {
    Miembro,        // the window's member
    GridManager,    // the member of the window's list-grid manager
    Lineas,         // GridManagerDetails when the window shows a tab other than the first, else GridManager
    BotonEdicion,   // press button `boton` of the window's cmdEditButtons
    BotonStandard,  // press the window's button cmdStandard (button `boton`)
    LineaVoucher,   // the voucher window's line buttons cmdEditCuentas, with swUnoMas
    Comando,        // run the command of another key (`miembro` holds the key)
    Cerrar          // close the active window
};

// One route of a command on the active window: the windows (by name; empty = any window)
// and what is called on them.
struct Ruta {
    std::vector<std::string> ventanas;
    Via via = Via::Miembro;
    std::string miembro;
    int boton = -1;
    int unoMas = -1;   // LineaVoucher: 1 sets swUnoMas True, 0 False, -1 leaves it
};

// The selector set on a plug-in class.
struct SelectorComando {
    int tiReporte = 0;
    std::string tcTipo;
    int filaAcceso = -1;         // tiAcceso: the Configuracion right of this option row; -1 none
    std::string bandera;         // "IsSimplificado", "boBackupRestore" or "tiCerrado"; empty none
    bool valorBandera = false;   // the value of IsSimplificado and boBackupRestore
};

struct Comando {
    int no = 0;
    std::string key;
    Patron patron = Patron::Propio;
    // Ventana and dialogs: the window's name. Plugin: the class ("ZQ0RBGEN.RBGeneral").
    std::string destino;
    SelectorComando selector;
    std::vector<Ruta> rutas;             // VentanaActiva, in the order of comparison
    bool requiereOtraVentana = false;    // only when a child window is loaded besides the main one
    bool requiereActiva = false;         // only when a child window is active
};

// Every command of the dispatcher, in the order of comparison.
const std::vector<Comando>& TablaComandos();
// The row of a key (exact, case-sensitive); nullptr when the key is not a command.
const Comando* BuscarComando(std::string_view key);

} // namespace vorlan::app

namespace vorlan::app {

// What a child window offers the commands on the active window, by member name
// (cmdImprimir, cmdBuscar, InsertRow ...). A window without this interface is reached through
// its invokable slots of the same names and its child objects "GridManager" and
// "GridManagerDetails".
class ReceptorComandos {
public:
    virtual ~ReceptorComandos() = default;
    // Runs the member of that name; false when the window has no such member.
    virtual bool EjecutarMiembro(std::string_view miembro) = 0;
    // The list-grid manager of the window and, in the voucher window, that of its lines.
    virtual ReceptorComandos* GridManager() { return nullptr; }
    virtual ReceptorComandos* GridManagerDetails() { return nullptr; }
};

// Runs a member on a window ("" for the window itself, "GridManager" or "GridManagerDetails"
// for its managers). False when there is no such target or member.
bool LlamarMiembro(QObject* ventana, std::string_view gestor, std::string_view miembro);
// The button `indice` of a window's button array (object name "cmdStandard_1", or
// "cmdStandard1", or "cmdStandard" with the property "Index"); nullptr when there is none.
QAbstractButton* BotonDeArreglo(QWidget* ventana, std::string_view arreglo, int indice);
// The tab the window shows: its tab control "VSIndexTab", or 0.
int PestanaActual(QWidget* ventana);

} // namespace vorlan::app
