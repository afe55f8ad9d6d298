#pragma once
// What the subsystems reach of the main window: the window host. A subsystem registers its
// commands, windows and dialogs with the host, runs a command through its dispatcher, finds the
// open and the active child window, closes windows and shows its modal dialogs through it. The
// main window implements the host; the shell, which decides rights, period changes and the end
// of the session, is the host's controller.
#include <QMainWindow>
#include <QRect>
#include <functional>
#include <memory>
#include <string>

#include "host/Despachador.h"

class QDialog;
class QMdiArea;
class QSettings;
class QUrl;
class QWidget;

namespace vorlan::app {

class Herramientas;
class Anfitrion;

// What the main window asks of the shell.
class ControladorPrincipal {
public:
    virtual ~ControladorPrincipal() = default;
    // True when the user may run the command now (its right, checked again at click time).
    virtual bool permitido(const std::string& comando) = 0;
    // A selection change of the year tool "barAno" or the period tool "barMes".
    virtual void listaCambiada(const std::string& maestro, int indice) = 0;
    // The end of the program: close the databases and write the session row.
    virtual void descargar(Anfitrion& ventana) = 0;
    // Caption of the minimized window (the company name).
    virtual std::string nombreEmpresa() const = 0;
    // Plug-in commands: whether the row's class is part of the program, and running it with
    // the session values (the database steps of its key included).
    virtual bool pluginDisponible(const Comando&) { return false; }
    virtual void ejecutarPlugin(const Comando&) {}
};

class Anfitrion {
public:
    virtual ~Anfitrion() = default;

    // The registry of the commands' tools (menus, tool bars, status bar).
    virtual Herramientas& herramientas() = 0;
    // The multiple-document area that holds the child windows.
    virtual QMdiArea* mdi() const = 0;
    // The main window itself: the owner of the modal dialogs and of the session's placement.
    virtual QMainWindow* ventana() = 0;

    // Gives a key of the command table its target: the action run by a click (it replaces the
    // row's pattern). A key outside the table becomes a command of its own.
    virtual void registrarComando(const std::string& comando, std::function<void()> accion) = 0;
    // A child window for a key of the table: created by `crear` when no window of the key is
    // held, then shown and brought to the front.
    virtual void registrarVentana(const std::string& comando, std::function<QWidget*()> crear) = 0;
    // A modal dialog for a key of the table, single-instance or fresh as the table says;
    // `alCerrar` runs after the dialog closes, before it is released. `crear` may return
    // nullptr to open nothing.
    virtual void registrarDialogo(const std::string& comando, std::function<std::unique_ptr<QDialog>()> crear,
                                  std::function<void()> alCerrar = {}) = 0;
    // A window that a command opens in a way of its own, so that the commands on the active
    // window that name it are shown.
    virtual void registrarNombreVentana(const std::string& nombre) = 0;
    // True when the key's target is part of the program.
    virtual bool tieneComando(const std::string& comando) const = 0;
    // Shows the menu and tool-bar entries whose command has a target and hides the others.
    virtual void OcultarComandosSinAccion() = 0;

    // The dispatcher: runs the command of a key when its master is enabled and the controller
    // grants it. `id` is the tool's identifier: above 20000 a key outside the table names a
    // window of the window list. True when an action ran.
    virtual bool ActiveBar31_ToolClick(const std::string& comando, int id = 0) = 0;
    // The open child window of that name (the widget inside its frame); nullptr when none.
    virtual QWidget* ventanaAbierta(const std::string& nombre) const = 0;
    // The active child window; nullptr when none.
    virtual QWidget* ventanaActiva() const = 0;
    // Closes the child windows: all of them, or those that depend on the period.
    // True when the voucher window was among them.
    virtual bool CerrarVentanas(bool soloPeriodo, bool* todasCerradas = nullptr) = 0;

    // Places the window from the "Settings" keys, with the session row's rectangle (twips) as
    // the defaults, then maximizes it when asked.
    virtual void ConfiguraMDI(QSettings& settings, int left, int top, int width, int height, bool maximizado) = 0;
    // The rectangle saved with the session (pixels): the corner of the window's frame and the
    // size of its inner area, of the normal window also while it is maximized.
    virtual QRect RectanguloGuardado() const = 0;
    // The hosted buttons of the tool bar, placed at the end of start-up.
    virtual void MostrarBotonesBarra() = 0;

    // How modal dialogs are shown (default exec(); tests replace it).
    std::function<void(QDialog&)> mostrarDialogo;
    // Opens a web page; the shell gives the opener that checks the connection first.
    std::function<void(const QUrl&)> abridorWeb;

    static constexpr int kTwipsPorPixel = 15;
};

} // namespace vorlan::app
