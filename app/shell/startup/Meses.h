#pragma once
// "Periodo de Proceso": the processing year and period of the session company. Accepting
// opens (or creates) the company-year database, reloads the rights, verifies its structure and
// reads the month lock. The administrator locks and unlocks months here.
#include <QDialog>
#include <string>

#include "session/Sesion.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTimer;

namespace vorlan::app { class Herramientas; }

namespace vorlan::shell {

class Meses : public QDialog {
    Q_OBJECT
public:
    Meses(Sesion& s, app::Herramientas& h, bool administrador, QWidget* parent = nullptr);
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
    bool administrador_;
    bool ocupado_ = false;
    int bloqueo_ = 0;
};

// The stored lock (1 locked) of a period "01".."14" of a year in xCtbCierres; 0 when the table,
// the row or the value is missing.
int LeerBloqueo(db::Database& db, const std::string& ano, const std::string& mes);
// Writes the lock of a period in one transaction, adding the year's row when missing.
void GrabarBloqueo(db::Database& db, const std::string& ano, const std::string& mes, int valor);

} // namespace vorlan::shell
