#pragma once
// The profit and loss statement's options dialog: the month or every month up to it, the level,
// the currency and, for users with the configure right, the format's configurator.
#include <cstdint>
#include <memory>
#include <string>

#include "FormularioReporte.h"
#include "GanyPerdidas.h"

namespace Ui {
class frmRGanyPerdidas;
}

namespace vorlan::plugins {

class frmRGanyPerdidas : public common::FormularioReporte {
    Q_OBJECT
public:
    // Loads the dialog for the format of the session's tcTipo ("001" by function, "002" by
    // nature), its title set from it.
    explicit frmRGanyPerdidas(const common::ParametrosdeSesion& sesion);
    ~frmRGanyPerdidas() override;

    bool PrepararReporte() override;
    ganyper::Opciones OpcionesElegidas() const;
    // Opens the format's configurator over the dialog.
    void cmdConfiguracion_Click();

    const std::string& Tabla() const { return TablasTrabajo().front(); }
    std::string sCodigo, sTipo;
    Ui::frmRGanyPerdidas& ui() { return *ui_; }

protected:
    bool event(QEvent* e) override;
    bool VerificarSaldos() const override { return true; }

private:
    std::unique_ptr<Ui::frmRGanyPerdidas> ui_;
    std::string tabla_;
    std::int32_t registros_ = 0;
};

} // namespace vorlan::plugins
