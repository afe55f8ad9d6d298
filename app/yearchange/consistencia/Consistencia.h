#pragma once
// The consistency window "Consistencia de Datos": runs the check of the processing period, lists
// its faults (sorted by any column; "Línea" as a number), prints the list and jumps from a fault
// to the window that keeps its record. The options window "Controlar los errores por:"
// (ConfiguracionError) shows and saves the check's switches.
#include <QDialog>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "RevisionConsistencia.h"
#include "report/reporte.h"

class QCheckBox;

namespace Ui {
class Consistencia;
class ConfiguracionError;
}

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::app {
class Anfitrion;
}

namespace vorlan::consistencia {

class Consistencia : public QWidget {
    Q_OBJECT
public:
    Consistencia(shell::Sesion& s, app::Anfitrion& principal, QWidget* parent = nullptr);
    ~Consistencia() override;

    // cmdStandard: 0 runs the check, 1 closes the window, 2 opens the options, 3 prints the list.
    void cmdStandard_Click(int index);
    // The run behind "&Revisar": controls disabled meanwhile, the list refilled, "&Imprimir"
    // enabled when it holds rows; a read error is shown and the rows found until then are kept.
    void BringReport();
    // The jump from the grid's row `fila` (double click or Enter).
    void Saltar(int fila);
    // The list as printed: caption and period heading, the four columns, date and page footer.
    report::Documento Listado() const;

    const std::vector<FilaError>& filas() const { return filas_; }
    std::unique_ptr<Ui::Consistencia> ui;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Mostrar();
    void MostrarAvance(int porcentaje);
    void HabilitarControles(bool habilitar);

    shell::Sesion& s_;
    app::Anfitrion& principal_;
    std::vector<FilaError> filas_;
    bool escape_ = false;
    bool enCurso_ = false;
};

class ConfiguracionError : public QDialog {
    Q_OBJECT
public:
    // Reads the switches of the company record; a failed read is shown and the window refuses to
    // save (cargado() false).
    explicit ConfiguracionError(shell::Sesion& s, QWidget* parent = nullptr);
    ~ConfiguracionError() override;

    // 0 saves every switch in one update and closes (a failed save is shown, the window stays
    // open with the boxes as they are); 1 closes without saving.
    void cmdStandard_Click(int index);
    bool cargado() const { return cargado_; }

    std::unique_ptr<Ui::ConfiguracionError> ui;

private:
    std::vector<QCheckBox*> Cajas() const;

    shell::Sesion& s_;
    bool cargado_ = false;
};

// Gives the main window's command "Consistencia" its window (called by the program at start-up).
void RegistrarComandoConsistencia();

} // namespace vorlan::consistencia
