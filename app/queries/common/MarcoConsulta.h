#pragma once
// The frame every query window shares: the check on activation that the stored balances agree
// with the journal, the main window's commands while the window is active and after it is left,
// the close of a window that has nothing to list, the refresh of the category list after the
// groups table changed, the unload, the range filters with their validation `ValidarFiltro`, the
// auxiliary search and the heading formulas of the report (`CabeceraReporte`).
//
// What differs from window to window is one row of a table (FilaMarco), looked up by the
// window's object name: a new query window adds its row and holds a MarcoConsulta.
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Mensajes.h"
#include "db/date.h"
#include "shell/startup/Menus.h"

class QLineEdit;
class QWidget;

namespace vorlan::app { class Anfitrion; class Herramientas; }
namespace vorlan::plugins { class clsViewWin; }
namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

// A date box is empty when nothing is typed or it shows only its mask's place-holders.
bool FechaVacia(const QLineEdit* caja);
// The date a box holds; none when its text is no real date ("31/02/2024", "12/__/2024"), which the
// caller refuses with standard message 8 naming the box.
std::optional<db::Date> FechaDeCaja(const QLineEdit* caja);

// When the window checks the balances against the journal.
enum class Verificacion {
    Ninguna,     // never
    AlActivar,   // on every activation
    AlCargar,    // once at load; the stored result is told on activation
};

// What leaving the window (another child window becomes active) switches back.
enum class Desactivacion {
    Ninguna,
    Completa,      // period and utility commands on, the two close tools off
    SoloCierre,    // the two close tools off
};

// One window's values of the frame.
struct FilaMarco {
    const char* ventana;           // the window's object name
    Verificacion verificacion;
    int opcionDerechos;            // the window's row of the user's rights; -1 none
    bool grillaActiva;             // grid commands left on, set in the order grid, edit, period
    bool herramientasCierre;       // "arClose" and "arCloseAll" on while active
    Desactivacion desactivacion;
    const char* mensajeVacio;      // told before closing a window with nothing to list; nullptr none
    bool vacioAntes;               // that test comes first, and the window closes before any command state
    int filaRefresco;              // the window's row of the refresh flags for the groups table; -1 none
    bool rangos;                   // range controls, their handlers and ValidarFiltro
    const char* tituloCabecera;    // the title of MESANO in CabeceraReporte; nullptr none
    bool soltarTablas;             // the unload drops the window's work tables
};

// The table of every query window on the frame.
const std::vector<FilaMarco>& TablaMarco();
// The row of a window; nullptr for a window without one.
const FilaMarco* FilaMarcoDe(std::string_view ventana);

// The balance check of a query window for the session's processing period: 0 when the window may
// open; otherwise the first period whose stored balances disagree with the journal. A company
// whose plan type is not 0 always may. A balance table that cannot be read throws.
int PeriodoPorRecuperar(shell::Sesion& s);
// The error text that sends the user to the balance recovery for that period (common/Mensajes).
using app::MensajeRecuperacion;

// A query window's viewer with the session's values, in the order the query windows set them
// (calling window, program and data folders, company, period, year, the work database's prefix
// "Dmm", system and work databases, user, report definition); the caller then calls
// OpencmdImprimir and sets its run.
void PrepararVisor(plugins::clsViewWin& visor, QWidget* ventana, shell::Sesion& s, const std::string& archivo);

// Validation messages of the range filters.
namespace mensaje {
inline constexpr const char* kCuentaFinal = "Cuenta Final es menor que Cuenta Inicial.";
inline constexpr const char* kAuxiliar = "Auxiliar no Encontrado.";
inline constexpr const char* kFechaVacia = "Fecha de análisis vacia.";
inline constexpr const char* kFechaFinal = "Fecha Final es menor que Fecha Inicial.";
inline constexpr const char* kDocumentoFinal = "Documento Final es menor que Documento Inicial.";
} // namespace mensaje

class MarcoConsulta : public QObject {
    Q_OBJECT
public:
    // `ventana`: the query window (its object name chooses the row; a window without a row
    // throws std::logic_error). `anfitrion` may be null (no main window: no command states).
    MarcoConsulta(QWidget& ventana, shell::Sesion& s, app::Anfitrion* anfitrion, shell::TablaVentanas* tabla);
    ~MarcoConsulta() override;

    const FilaMarco& Fila() const { return fila_; }

    // What the window tells the frame.
    std::function<bool()> SinDatos;                // nothing to list (SinCuentaCorriente and the like)
    // What the user has to set up, and where, so that the window lists something: a line shown
    // under the window's nothing-to-list message (empty: the message alone).
    std::function<std::string()> QueConfigurar;
    std::function<void()> RefrescarCategorias;     // reloads the category list
    std::vector<std::string> TablasTrabajo;        // the window's work tables in the work database
    // The accounts behind the account combos: (Cuenta, Nombre) rows.
    std::vector<std::vector<QString>> ListaCuentas1, ListaCuentas2;
    // What CabeceraReporte hands over as NOMBRE and SUBTITULO.
    std::string DescripcionOrden, DescripcionRangos;

    // The check of a window that verifies once at load: stored and answered.
    int VerificarAlCargar();
    int PeriodoGuardado() const { return periodoGuardado_; }

    // Activation; false when the window is closing (balances out of date, nothing to list).
    bool Form_Activate();
    void Form_Deactivate();
    // The unload: command states back, work tables dropped (when the row says so); each step on
    // its own, a failure skipped. Runs once.
    void Form_Unload();
    bool Cerrando() const { return cerrando_; }

    // The range filters.
    bool ValidarFiltro(QWidget* control);
    // Ties the range controls present in the window to their handlers (Enter in the account
    // combos, "k" and "+" in the auxiliary boxes, the copy of the start auxiliary, the search
    // buttons, the name of the current account row). Call once the controls exist.
    void ConectarRangos();
    // The auxiliary search of the start (true) or end box.
    void BuscarAuxiliar(bool inicial);
    // The search itself (the default is the program's search over the auxiliaries): the code
    // chosen, empty when cancelled. Tests replace it.
    std::function<std::string(const std::string& caption, const std::string& consulta)> Buscador;

    // The six heading formulas of the report, in their order, to the viewer.
    void CabeceraReporte(plugins::clsViewWin& visor) const;
    // The same values as (formula, value) pairs.
    std::vector<std::pair<std::string, std::string>> FormulasCabecera() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cerrar();
    void rechazar(QWidget* control, const std::string& texto, bool estandar);
    template <class T> T* control(const char* nombre) const;

    QWidget& ventana_;
    shell::Sesion& s_;
    app::Anfitrion* anfitrion_;
    shell::TablaVentanas* tabla_;
    const FilaMarco& fila_;
    int periodoGuardado_ = 0;
    bool activa_ = false;
    bool verificando_ = false;
    bool cerrando_ = false;
    // A refused box takes the focus back: the box it leaves then is not checked meanwhile.
    bool validandoSalida_ = false;
    bool descargado_ = false;
};

// The unload that the register windows share (the register queries and the electronic books'
// windows): the find command off; the process menus back and the register table marked when no
// other cursor window is open; the window's own entry popped from the window stack (`enPila`
// cleared) with the close commands off when it was the last; print and selection off; and the
// find dialog closed when it is this window's. Each step on its own: a failure does not keep the
// others from running. `h` may be null (no main window).
void DescargarVentanaRegistro(shell::Sesion& s, app::Herramientas* h, bool& enPila, const QWidget* ventana);

} // namespace vorlan::queries
