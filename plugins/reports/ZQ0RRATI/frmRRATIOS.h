#pragma once
// The financial ratios dialog: the list of indicators with its edit commands (through the
// indicator editor), the currency, and the print panel. Its preparation evaluates every
// indicator into xCtbRatios and hands the viewer "Ratios.rpt" over the company-year database.
#include <memory>
#include <string>

#include "FormularioReporte.h"

namespace Ui { class frmRRATIOS; }
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vorlan::plugins {

class frmCnfgRatios;

class frmRRATIOS : public common::FormularioReporte {
    Q_OBJECT
public:
    explicit frmRRATIOS(const common::ParametrosdeSesion& sesion);
    ~frmRRATIOS() override;

    bool PrepararReporte() override;

    // The edit commands: 0 "&Nuevo", 1 "&Modificar", 2 "&Eliminar" of the current indicator.
    void cmdEdit_Click(int indice);
    // Enables "&Modificar" and "&Eliminar".
    void HabilitarEdicion(bool si);

    frmCnfgRatios& FormCnfgRatios() { return *editor_; }
    QTableWidget* TDBGrid1() const;
    QPushButton* cmdEdit(int i) const;
    QRadioButton* opMoneda(int i) const;
    const std::string& sCodigo() const { return sCodigo_; }

protected:
    bool VerificarSaldos() const override { return false; }
    bool ExigeSaldos() const override { return true; }

private:
    void llenarLista(int fila);

    std::unique_ptr<Ui::frmRRATIOS> ui_;
    std::unique_ptr<frmCnfgRatios> editor_;
    std::vector<std::int64_t> ids_;
    std::string sCodigo_;
};

} // namespace vorlan::plugins
