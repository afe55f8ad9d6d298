#pragma once
// The depreciation window "Asiento de Generación de Activos Fijos": the voucher type (remembered
// in the setting "TipoActivo", default "300") and the issue date (the last day of the processing
// month) of the month's depreciation voucher; "&Aceptar" checks the month lock and the later
// months, validates both entries and runs the depreciation with its progress.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "session/Sesion.h"

class QSettings;

namespace Ui {
class AsientoActivoFijo;
}

namespace vorlan::common {
class clsCombo;
}

namespace vorlan::assets {

// The help page of the window (the help map's "depreciacion.html").
inline constexpr int kAyudaDepreciacion = 2110;

class AsientoActivoFijo : public QDialog {
    Q_OBJECT
public:
    // `settings` is the per-user settings store (may be null: the default type, nothing saved);
    // `estado` writes the main window's status text (may be empty).
    AsientoActivoFijo(shell::Sesion& s, QSettings* settings, std::function<void(const std::string&)> estado,
                      QWidget* parent = nullptr);
    ~AsientoActivoFijo() override;

    // cmdStandard: 0 runs, 1 closes.
    void cmdStandard_Click(int index);
    // Checks one entry control (txtTipo, txtFEmision); any other passes.
    bool ValidarEntrada(QWidget* control);
    // Shows the progress of the run (fraction 0 to 1) as a percentage.
    void MostrarAvance(double fraccion);

    void done(int r) override;

    std::unique_ptr<Ui::AsientoActivoFijo> ui;

private:
    void mostrarEstado(const std::string& t);

    shell::Sesion& s_;
    QSettings* settings_;
    std::function<void(const std::string&)> estado_;
    std::unique_ptr<common::clsCombo> tipos_;
};

// Gives the main window's command "Depreciacion" its window (called by the program at start-up).
void RegistrarComandoDepreciacion();

} // namespace vorlan::assets
