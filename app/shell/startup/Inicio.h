#pragma once
// Start-up of the main program and the shell's side of the main window: the command
// registrations, the period tools and the end of the program.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Principal.h"
#include "session/Sesion.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Menus.h"

class QSplashScreen;

namespace vorlan::shell {


class Aplicacion : public app::ControladorPrincipal {
public:
    Aplicacion(Sesion& s, Entorno& e);
    ~Aplicacion() override;

    // Runs start-up to the main window. False when the program must end now (folder tree or
    // system database missing, login refused).
    bool Main();

    app::Principal* principal() const { return principal_.get(); }
    TablaVentanas& tablaVentanas() { return tablaVentanas_; }
    bool esAdministrador();

    // The main window's period tools.
    void SeleccionAno(int indice);
    void SeleccionMes(int indice);

    // ControladorPrincipal
    bool permitido(const std::string& comando) override;
    void listaCambiada(const std::string& maestro, int indice) override;
    void descargar(app::Principal& ventana) override;
    std::string nombreEmpresa() const override { return s_.NombreEmpresa; }
    bool pluginDisponible(const app::Comando& c) override;
    void ejecutarPlugin(const app::Comando& c) override;

    // Dialog hooks: tests replace how the modal dialogs are shown (default: exec()).
    std::function<void(QDialog&)> mostrarDialogo;

    bool sesionGrabada() const { return sesionGrabada_; }

private:
    void registrarComandos();
    void cerrarSplash();
    void backupDiario();
    Sesion& s_;
    Entorno& e_;
    std::unique_ptr<app::Principal> principal_;
    std::unique_ptr<QSplashScreen> splash_;
    TablaVentanas tablaVentanas_{};
    bool sesionGrabada_ = false;
};

// Qt's own texts (standard buttons, file and folder dialogs, the text boxes' context menus) in
// Spanish. False when the translations are not installed.
bool CargarTraduccionesQt();

// The windows of the folders built on the shell add their commands to the main window through
// these: the program adds them before start-up, and they run after the shell's own
// registrations, so a key registered by both gets the window's action.
using RegistroComandos = std::function<void(Aplicacion&, Sesion&, Entorno&)>;
std::vector<RegistroComandos>& registrosComandos();

// The program: settings, start-up, event loop. Returns the exit code.
int EjecutarPrograma(int argc, char** argv);
// The program's name, maker and version, and its settings file: a QSettings made without
// arguments anywhere in the program reads the same INI file as the one start-up reads.
void IdentidadPrograma();

} // namespace vorlan::shell
