#pragma once

#include <span>
// The main window: a multiple-document window whose menus, tool bars and status bar stand
// behind one registry of commands by key (Herramientas). It is the subsystems' window host: the
// command dispatcher runs the commands that are registered with it; the shell decides rights,
// period changes and the end of the session through the controller.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "host/Anfitrion.h"
#include "mainwindow/BarraTareas.h"

class QMdiArea;
class QMdiSubWindow;
class QLabel;
class QPushButton;
class QSettings;
class QUrl;
class QDialog;
class QProgressBar;
class QToolBar;

namespace vorlan::app {

class Herramientas;

class Principal : public QMainWindow, public Anfitrion {
    Q_OBJECT
public:
    explicit Principal(QWidget* parent = nullptr);
    ~Principal() override;

    Herramientas& herramientas() override { return *herramientas_; }
    QMdiArea* mdi() const override { return mdi_; }
    QMainWindow* ventana() override { return this; }
    void setControlador(ControladorPrincipal* c) { controlador_ = c; }

    // Gives a key of the command table its target: the action run by a click (it replaces the
    // row's pattern). A key outside the table becomes a command of its own.
    void registrarComando(const std::string& comando, std::function<void()> accion) override;
    // A child window for a key of the table: created by `crear` when no window of the key is
    // held, then shown and brought to the front.
    void registrarVentana(const std::string& comando, std::function<QWidget*()> crear) override;
    // A modal dialog for a key of the table, single-instance or fresh as the table says;
    // `alCerrar` runs after the dialog closes, before it is released. `crear` may return
    // nullptr to open nothing.
    void registrarDialogo(const std::string& comando, std::function<std::unique_ptr<QDialog>()> crear,
                          std::function<void()> alCerrar = {}) override;
    // A window that a command opens in a way of its own, so that the commands on the active
    // window that name it are shown.
    void registrarNombreVentana(const std::string& nombre) override { ventanasConocidas_.insert(nombre); }
    // True when the key's target is part of the program.
    bool tieneComando(const std::string& comando) const override;
    // Shows the menu and tool-bar entries whose command has a target and hides the others, so
    // that every entry shown does what it says. Their rights binding stays in the registry.
    void OcultarComandosSinAccion() override;
    // The visibility of the menus, their headings and separators, and of the tool bars, after
    // the entries they hold.
    void AjustarMenus();

    // The dispatcher: runs the command of a key when its master is enabled and the controller
    // grants it. `id` is the tool's identifier: above 20000 a key outside the table names a
    // window of the window list. True when an action ran.
    bool ActiveBar31_ToolClick(const std::string& comando, int id = 0) override;
    // The open child window of that name (the widget inside its frame); nullptr when none.
    QWidget* ventanaAbierta(const std::string& nombre) const override;
    // The active child window; nullptr when none.
    QWidget* ventanaActiva() const override;

    // Places the window from the "Settings" keys, with the session row's rectangle (twips) as
    // the defaults, then maximizes it when asked.
    void ConfiguraMDI(QSettings& settings, int left, int top, int width, int height, bool maximizado) override;
    // The rectangle saved with the session (pixels): the corner of the window's frame and the
    // size of its inner area, of the normal window also while it is maximized.
    QRect RectanguloGuardado() const override;

    // Closes the child windows: all of them, or those that depend on the period.
    // True when the voucher window was among them.
    bool CerrarVentanas(bool soloPeriodo, bool* todasCerradas = nullptr) override;
    int ventanasAbiertas() const;

    void VentanasEnCascada();
    void VentanasEnMosaicoHorizontal();
    void VentanasEnMosaicoVertical();
    // The window list: the child windows tagged "View", in the area's order, numbered from 1.
    std::vector<EntradaVentana> ListaVentanas() const;
    // Rebuilds the window list of the "Ventanas" menu.
    void reconstruirVentanas();
    // Rebuilds the task band "barTaskbar" from the window list; the band shows while the list
    // has an entry. Runs by itself after a child window opens, closes, activates or is renamed.
    void reconstruirTareas();

    // The hosted buttons of the tool bar, placed at the end of start-up.
    void MostrarBotonesBarra() override;

    // The maker's web page, opened by the hosted button "VORLAN 2".
    void setDireccionWeb(const QString& url);
    void AbrirSitioWeb();
    // The user manual "Vorlan2018.pdf" of the program folder, opened with the PDF reader that
    // RutaLectorPDF gives (program and arguments, started without a shell). Without a reader
    // the manual command is disabled.
    void AbrirManual();
    std::function<QStringList()> RutaLectorPDF;
    std::function<bool(const QString& programa, const QStringList& argumentos)> iniciarPrograma;
    void setCarpetaPrograma(const QString& carpeta) { carpetaPrograma_ = carpeta; }

    // The exit command: leave without the question.
    void salirPorMenu();
    bool SalidaPorMenu = false;

    std::string captionVersion() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construir();
    // F2 or F3 while the company or the period cannot change: with child windows open, says why.
    void AvisoConVentanas(const std::string& texto);
    // Paints the child-window area and its windows again (after a window is maximised or restored).
    void RepintarArea();
    void programarTareas();
    void ejecutar(const Comando* c, const std::string& key);
    void ejecutarActiva(const Comando& c);
    void abrirVentana(const std::string& key, const std::function<QWidget*()>& crear);
    Herramientas* herramientas_;
    QMdiArea* mdi_;
    QMenu* menuVentanas_ = nullptr;
    bool comandosOcultados_ = false;
    void mostrarRegistrado(const std::string& comando);
    QSize TamanoPedido(const QWidget& w) const;
    void TamanoInicial(QMdiSubWindow& sub, const QSize& pedido);
    void DentroDelArea(QMdiSubWindow& sub);
    // After a dialog of a command and its last box: the main window active again.
    void VolverTrasDialogo();
    QToolBar* bandaTareas_ = nullptr;
    BarraTareas* tareas_ = nullptr;
    bool tareasPendientes_ = false;
    QPushButton* cmdVorlan_ = nullptr;
    QPushButton* cmdV2_ = nullptr;
    QLabel* animacion_ = nullptr;
    ControladorPrincipal* controlador_ = nullptr;
    std::map<std::string, std::function<void()>> acciones_;
    std::map<std::string, QPointer<class QMdiSubWindow>> ventanas_;   // held child windows by key
    std::set<std::string> dialogosRetenidos_;
    std::set<std::string> ventanasConocidas_;
    QProgressBar* vsProgress_ = nullptr;
    bool descargada_ = false;
    int letraTomada_ = 0;   // the key of an access letter a child window's control took
    QString direccionWeb_;
    QString carpetaPrograma_;
};

// The program's locale for what Qt itself writes (the dates and sizes of the file dialogs): Spanish
// (Peru), whatever the desktop's. Qt reads it from the environment once, when the application
// object is made: called before it. The C library's numbers stay those of "C" (LocaleNumerosC,
// after the application object is made).
void FijarLocaleDelPrograma();
void LocaleNumerosC();
// Qt's own texts (its file and print dialogs' "Carpeta", "Página") in Spanish, from the
// toolkit's translations (qtbase_es) that the platform installs; after the application object is
// made. False when they are not installed: Qt then speaks English.
bool TraduccionesDeQt();
// Qt's texts the toolkit's Spanish lacks, with the program's own Spanish (TraduccionesDeQt
// installs them): the context and the English of each, as Qt asks for them.
struct TraduccionQt {
    const char* contexto;
    const char* original;
    const char* castellano;
};
std::span<const TraduccionQt> TraduccionesQtPropias();

} // namespace vorlan::app
