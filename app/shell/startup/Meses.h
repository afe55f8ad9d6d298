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

// Closes the main window's period-bound windows before the working period or year changes, and
// marks the journal lines as changed when the voucher window was among them. False when a window
// stayed open: the period must not change then (the voucher window, when it was closed, is opened
// again on the period it had).
struct CierrePeriodo {
    bool cerradas = true;   // every period-bound window closed
    bool vouchers = false;  // the voucher window was one of them
};
CierrePeriodo CerrarVentanasPeriodo(Sesion& s, app::Anfitrion& p);

// The one change of the working period ("01".."14") of the open company year, for the period bar
// and every jump to a voucher of another period (the period dialog closes the same windows through
// CerrarVentanasPeriodo before it opens the chosen year): the period-bound
// windows close, the period is taken, the period bar shows it, the structure is verified for it,
// its lock is read and the status bar shows it; the voucher window, when it was open, opens again
// on the new period. The same period only verifies and reads the lock again. False when nothing
// changed (a period-bound window refused to close, or the text is no period). Throws what the
// structure verification throws.
bool CambiarPeriodo(Sesion& s, app::Anfitrion& p, const std::string& mes);

} // namespace vorlan::shell
