#pragma once
// ZQ0RCAJA: the cash-flow report. The class RFlujodeCaja, given the session values, shows the
// options window frmFlujodeCaja ("Flujo de Caja"); on Preliminar or Aceptar the window builds
// the cash-flow table (FlujoCaja.h) and hands it to the report "FlujodeCaja.rpt".
#include <memory>

#include "FormularioReporte.h"
#include "Plugins.h"

namespace Ui { class frmFlujodeCaja; }
class QProgressBar;
class QLabel;
class QRadioButton;

namespace vorlan::plugins {

class frmFlujodeCaja : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmFlujodeCaja(const common::ParametrosdeSesion& sesion);
    ~frmFlujodeCaja() override;

    bool PrepararReporte() override;
    // The progress bar at a fraction of the phase (rounded to whole percent) with its caption.
    void MostrarAvance(double fraccion);

    // The processing month's journal table is empty: the window closes on activation.
    bool MesSinMovimientos() const { return PeriodoSinLineas(); }
    const std::string& ArchivoFlujo() const { return TablasTrabajo().at(0); }
    QProgressBar* Flood() const;
    QLabel* lblScore() const;
    QRadioButton* opMoneda(int i) const;

protected:
    bool event(QEvent* e) override;
    bool VerificarSaldos() const override { return false; }

private:
    std::unique_ptr<Ui::frmFlujodeCaja> ui_;
    std::string tabla_;
};

class RFlujodeCaja : public common::ComandoPlugin {
public:
    void Execute() override { RFlujodeCaja_Execute(); }
    void RFlujodeCaja_Execute();
};

void registrarZQ0RCAJA(common::RegistroPlugins& registro);

} // namespace vorlan::plugins
