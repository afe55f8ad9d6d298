#pragma once
// "Periodo de Proceso": the processing year and period of the session company. Accepting
// opens (or creates) the company-year database, reloads the rights, verifies its structure and
// reads the month lock. The administrator locks and unlocks months here.
#include <QDialog>
#include <string>

#include "asientos/Numeracion.h"
#include "session/Sesion.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;
class QWidget;

namespace vorlan::app {
class Herramientas;
class Anfitrion;
}

namespace vorlan::shell {

class Meses : public QDialog {
    Q_OBJECT
public:
    // `principal`: the window host whose period-bound windows an accepted change of period or
    // year closes first (none in a dialog without main window).
    Meses(Sesion& s, app::Herramientas& h, bool administrador, QWidget* parent = nullptr,
          app::Anfitrion* principal = nullptr);
    QListWidget* lstMeses;
    QSpinBox* txtAno;
    QLabel* lblMes;
    QLabel* imgMes;
    QPushButton* cmdCierres;
    QCheckBox* chkPlan;
    QTimer* Timer1;

    // The acceptance ("&Aceptar" or a double-click); true when the period was opened.
    bool Aceptar();
    // One refresh of the shown month: journal-line count, lock state, chart-update box.
    void RefrescarPeriodo();
    // The lock button: writes the new lock of the shown month; true when written.
    bool CambiarBloqueo();
    // Lock value of the shown period, as the last refresh or lock change left it.
    int bloqueoMostrado() const { return bloqueo_; }
    std::string periodoMostrado() const;

private:
    std::filesystem::path archivoMostrado() const;
    std::string captionPeriodo() const;
    Sesion& s_;
    app::Herramientas& h_;
    app::Anfitrion* principal_;
    bool administrador_;
    bool ocupado_ = false;
    int bloqueo_ = 0;
};

// The stored lock of a period (asientos/Numeracion.h).
using asientos::LeerBloqueo;
// Writes the lock of a period in one transaction, adding the year's row when missing.
void GrabarBloqueo(db::Database& db, const std::string& ano, const std::string& mes, int valor);

// The session's MesBloqueado from the stored lock of its period; kept when the open company-year
// database has no lock table.
void LeerBloqueoSesion(Sesion& s);

// Closes the main window's period-bound windows before the working period or year changes, but
// the window that asked for the change, and marks the journal lines as changed when the voucher
// window was among them. `cerradas` false when a window stayed open: the period must not change
// then (the voucher window, when it was closed, is opened again on the period it had).
struct CierrePeriodo {
    bool cerradas = true;   // every period-bound window closed
    bool vouchers = false;  // the voucher window was one of them
};
CierrePeriodo CerrarVentanasPeriodo(Sesion& s, app::Anfitrion& p, const QWidget* llamador = nullptr);

// A change of the working period, and of the year with it when asked.
struct CambioPeriodo {
    std::string mes;                 // "01".."14"
    std::string ano;                 // four digits; empty: the year in force
    const QWidget* llamador = nullptr;   // the window that asks for the change: it stays open
    bool abrirBase = false;          // open the company-year database also for the year in force
};
enum class ResultadoCambio {
    Cambiado,        // the session works on the period asked for
    Invalido,        // no period or year: nothing changed
    VentanaAbierta,  // a period-bound window refused to close: nothing changed, the bars show the period in force
    SinBase,         // the company-year database, the rights or the session connection could not be opened
};

// The one change of the working period of the open company, for the period and year bars, the
// period dialog and every jump to a voucher of another period. When the period or the year
// differs from the one in force, the period-bound windows close (`p`, when given), but the calling
// window; the year's database is opened when the year changes (or when asked), with the user's
// rights and the session connection; then the period is taken, the period and year bars show it
// (without running their own change), the structure is verified for it, the window events pending
// run once, its lock is read and the status bar shows it; the voucher window, when it was open, opens
// again on the new period (not on a new year). The same period only verifies and reads the lock
// again. Errors of the verification and of the lock reading are shown and the change goes on.
ResultadoCambio CambiarPeriodo(Sesion& s, app::Herramientas& h, app::Anfitrion* p, const CambioPeriodo& c);
// The period bar's and the jumps' form: another period of the year in force. True when changed.
bool CambiarPeriodo(Sesion& s, app::Anfitrion& p, const std::string& mes, const QWidget* llamador = nullptr);

} // namespace vorlan::shell
