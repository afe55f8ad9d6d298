#pragma once
// The main window: a multiple-document window whose menus, tool bars and status bar stand
// behind one registry of commands by key (Herramientas). The command dispatcher runs the
// commands that are registered with it; the shell decides rights, period changes and the end
// of the session through the controller.
#include <QMainWindow>
#include <functional>
#include <map>
#include <string>

class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QPushButton;
class QSettings;

namespace vorlan::app {

class Herramientas;
class Principal;

// What the main window asks of the shell.
class ControladorPrincipal {
public:
    virtual ~ControladorPrincipal() = default;
    // True when the user may run the command now (its right, checked again at click time).
    virtual bool permitido(const std::string& comando) = 0;
    // A selection change of the year tool "barAno" or the period tool "barMes".
    virtual void listaCambiada(const std::string& maestro, int indice) = 0;
    // The end of the program: close the databases and write the session row.
    virtual void descargar(Principal& ventana) = 0;
    // Caption of the minimized window (the company name).
    virtual std::string nombreEmpresa() const = 0;
};

class Principal : public QMainWindow {
    Q_OBJECT
public:
    explicit Principal(QWidget* parent = nullptr);
    ~Principal() override;

    Herramientas& herramientas() { return *herramientas_; }
    QMdiArea* mdi() const { return mdi_; }
    void setControlador(ControladorPrincipal* c) { controlador_ = c; }

    // Adds a command to the dispatcher. Only commands with a built action are registered.
    void registrarComando(const std::string& comando, std::function<void()> accion);
    bool tieneComando(const std::string& comando) const { return acciones_.count(comando) > 0; }
    // Hides the menu and tool-bar entries whose command has no action in this program yet, so
    // that every entry shown does what it says. Their rights binding stays in the registry.
    void OcultarComandosSinAccion();

    // The dispatcher: runs the command of a key when its master is enabled and the controller
    // grants it. True when an action ran.
    bool ActiveBar31_ToolClick(const std::string& comando);

    // Places the window from the "Settings" keys, with the session row's rectangle (twips) as
    // the defaults, then maximizes it when asked.
    void ConfiguraMDI(QSettings& settings, int left, int top, int width, int height, bool maximizado);

    // Closes the child windows: all of them, or those that depend on the period.
    // True when the voucher window was among them.
    bool CerrarVentanas(bool soloPeriodo);
    int ventanasAbiertas() const;

    void VentanasEnCascada();
    void VentanasEnMosaicoHorizontal();
    void VentanasEnMosaicoVertical();
    // Rebuilds the window list of the "Ventanas" menu.
    void reconstruirVentanas();

    // The hosted buttons of the tool bar, placed at the end of start-up.
    void MostrarBotonesBarra();

    // The maker's web page, opened by the hosted button "VORLAN 2".
    void setDireccionWeb(const QString& url) { direccionWeb_ = url; }

    // The exit command: leave without the question.
    void salirPorMenu();
    bool SalidaPorMenu = false;

    std::string captionVersion() const;

    static constexpr int kTwipsPorPixel = 15;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void construir();
    Herramientas* herramientas_;
    QMdiArea* mdi_;
    QMenu* menuVentanas_ = nullptr;
    QPushButton* cmdVorlan_ = nullptr;
    QPushButton* cmdV2_ = nullptr;
    QLabel* animacion_ = nullptr;
    ControladorPrincipal* controlador_ = nullptr;
    std::map<std::string, std::function<void()>> acciones_;
    bool descargada_ = false;
    QString direccionWeb_;
};

} // namespace vorlan::app
