#pragma once
// Start-up of the main program and the shell's side of the main window: the command
// registrations, the period tools and the end of the program. The shell reaches the main window
// through its host interface; the program creates both and joins them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Anfitrion.h"
#include "session/Sesion.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Menus.h"

class QSplashScreen;

namespace vorlan::shell {


class Aplicacion : public app::ControladorPrincipal {
public:
    Aplicacion(Sesion& s, Entorno& e);
    ~Aplicacion() override;

    // The main window this start-up drives; given before Main(). The host must not outlive
    // the controller it was joined to, so the program creates the controller first.
    void setAnfitrion(app::Anfitrion& anfitrion) { anfitrion_ = &anfitrion; }
    // Or the maker of the main window, called once by Main() when the user has been accepted:
    // the login comes up without waiting for the main window's menus and tools, and a refused
    // login builds none. Its window must not outlive this controller either.
    void setCreadorAnfitrion(std::function<app::Anfitrion&()> crear) { crearAnfitrion_ = std::move(crear); }
    app::Anfitrion* anfitrion() const { return anfitrion_; }

    // Runs start-up to the main window. False when the program must end now (folder tree or
    // system database missing, login refused, no main window or maker of it given).
    bool Main();

    TablaVentanas& tablaVentanas() { return e_.tablaVentanas; }
    bool esAdministrador();

    // The main window's period tools.
    void SeleccionAno(int indice);
    void SeleccionMes(int indice);

    // ControladorPrincipal
    bool permitido(const std::string& comando) override;
    void listaCambiada(const std::string& maestro, int indice) override;
    void descargar(app::Anfitrion& ventana) override;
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
    app::Anfitrion* anfitrion_ = nullptr;
    std::function<app::Anfitrion&()> crearAnfitrion_;
    std::unique_ptr<QSplashScreen> splash_;
    bool sesionGrabada_ = false;
};

// Qt's own texts (standard buttons, file and folder dialogs, the text boxes' context menus) in
// Spanish. False when the translations are not installed.
bool CargarTraduccionesQt();

// The windows of the folders built on the shell add their commands to the window host through
// these: the program adds them before start-up, and they run in that order after the shell's
// own registrations, so a key registered by both gets the window's action.
using RegistroComandos = std::function<void(app::Anfitrion&, Sesion&, Entorno&)>;
std::vector<RegistroComandos>& registrosComandos();

// The program's surroundings, made once a QApplication exists: Qt's Spanish texts, the
// program's identity and icon, the settings file, the plug-in classes, the session and the
// environment of start-up.
class Programa {
public:
    Programa(int argc, char** argv);
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;

    Sesion& sesion() { return s_; }
    Entorno& entorno() { return e_; }
    QSettings& settings() { return settings_; }

    // Start-up, then the event loop. Returns the exit code.
    int Ejecutar(Aplicacion& aplicacion);

private:
    QSettings settings_;
    Sesion s_;
    Entorno e_;
};
// The program's name, maker and version, and its settings file: a QSettings made without
// arguments anywhere in the program reads the same INI file as the one start-up reads.
void IdentidadPrograma();

} // namespace vorlan::shell
