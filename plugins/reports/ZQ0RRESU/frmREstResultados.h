#pragma once
// The options dialog of the statement of results: currency, level and the class-69 option; its
// two work tables (the statement's rows and a copy of the statement groups) live from its load
// to its unload in the work database.
#include <cstdint>
#include <memory>
#include <string>

#include "FormularioReporte.h"

namespace Ui { class frmREstResultados; }
class QCheckBox;
class QComboBox;
class QRadioButton;

namespace vorlan::plugins {

class frmREstResultados : public common::FormularioReporte {
    Q_OBJECT
public:
    // Loads the dialog: work tables, viewer, options. Throws when the work tables cannot be made.
    explicit frmREstResultados(const common::ParametrosdeSesion& sesion);
    ~frmREstResultados() override;

    // Fills the statement's work table and sets the viewer; a failure is shown, nothing of the
    // fill is kept, and the answer is false.
    bool PrepararReporte() override;

    const std::string& TablaGeneral() const { return tablaGeneral_; }
    const std::string& TablaBalance() const { return tablaBalance_; }
    std::int32_t RegistrosReporte() const { return registros_; }

    QComboBox* cmbNiveles() const;
    QCheckBox* chkCta69() const;
    QRadioButton* opMoneda(int i) const;

protected:
    bool VerificarSaldos() const override { return true; }
    bool ExigeSaldos() const override { return true; }
    bool SaldosVaciosPrimero() const override { return true; }
    void done(int r) override;

private:
    std::unique_ptr<Ui::frmREstResultados> ui_;
    std::string tablaGeneral_, tablaBalance_;
    std::int32_t registros_ = 0;
    bool grabado_ = false;
};

} // namespace vorlan::plugins
