#pragma once
// frmRRegistros: the options window of the register reports. It loads with five work tables in
// the work database, hands its print panel to the report viewer, presets its options for the
// register kind on its first activation, and prepares each print or preview (PrepararReporte)
// through the builders of Registros.h. The column configurator of the register
// ("ZQ0CFGRE.CfgRegistros") opens from "Con&figurar Reporte" when a library registers it.
#include <QLineEdit>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FormularioReporte.h"
#include "Plugins.h"
#include "Registros.h"

class QComboBox;

namespace vorlan::common {
class clsCombo;
}

namespace Ui {
class frmRRegistros;
}

namespace vorlan::plugins {

inline constexpr const char* kClaseCfgRegistros = "ZQ0CFGRE.CfgRegistros";
inline constexpr const char* kAuxiliarNoEncontrado = "Auxiliar no Encontrado.";
inline constexpr const char* kSinRucEmpresa =
    "Debe colocar el Nro. de RUC a esta empresa, en el menú Archivo - Nueva Empresa.";

// What the find dialog of the auxiliary boxes is asked for.
struct BusquedaAuxiliar {
    std::vector<std::string> titulos, campos;   // column captions and their fields
    std::string titulo;                         // "Buscar en archivo de " + titulo
    std::string layout;                         // the grid layout's name
    std::string sql, where, orderBy, key;
};
// The find dialog the window opens: the chosen key, or empty text when the user left it.
using Buscador = std::function<std::string(const BusquedaAuxiliar& b, const common::ParametrosdeSesion& p,
                                           QWidget* dueno)>;
// The find dialog the search buttons open: the program's, unless a caller installs another;
// empty, the search buttons are disabled.
Buscador& BuscadorAuxiliares();

class frmRRegistros : public common::FormularioReporte {
    Q_OBJECT
public:
    // The load: work tables, viewer, sub-journal list. Throws on a failing step.
    explicit frmRRegistros(const common::ParametrosdeSesion& sesion,
                           common::RegistroPlugins& registro = common::RegistroPlugins::Instancia());
    ~frmRRegistros() override;

    std::string sCodigo, sTipo, sWHERE;
    // Sets the kind, and for a known kind its name, title and voucher-type condition.
    void AsignarTipo(const std::string& tcTipo);

    bool PrepararReporte() override;
    // Fills the list from the statement's second field; the number of entries.
    double LoadComboBox(const std::string& SqlString, QComboBox* cboThisCombo);
    // Opens the find dialog (one at a time) and gives back the chosen key.
    std::string Form_Search(const BusquedaAuxiliar& b);
    // The check of an auxiliary box: its code padded to 11 and its name in the panel; false
    // (after "Auxiliar no Encontrado.") when the auxiliaries hold no name for it.
    bool ValidarAuxiliar(QLineEdit* caja);

    // The options as the builders take them.
    // The options chosen; none when a date or amount box holds none (the user was told).
    std::optional<registros::OpcionesRegistro> Opciones() const;
    // The work tables: register, lines, document types, transactions, second register.
    const std::string& TablaRegistro() const { return TablasTrabajo().at(0); }
    const std::string& TablaDocumentos() const { return TablasTrabajo().at(2); }
    int NroColumnas() const { return iNroColumnas_; }
    std::int64_t FilasRegistro() const { return lFilasRegistro_; }

    std::unique_ptr<Ui::frmRRegistros> ui;

    // The first activation's presets for the kind (the later ones keep the user's choices).
    void Activar();
    void chkNormal_Click();
    void chkSunat_Click();
    void cmdConfiguracion_Click();
    void cmdSearchInicial_Click();
    void cmdSearchFinal_Click();

protected:
    // The registers are built from the journal, not from the balances.
    bool VerificarSaldos() const override { return false; }
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CrearTablas();
    registros::SesionRegistro SesionRegistro() const;

    common::RegistroPlugins& registro_;
    std::unique_ptr<common::clsCombo> ComboSubDiario_;
    std::string TablaAuxiliares_, TablaLineasMes_;
    int iNroColumnas_ = 0;
    std::int64_t lFilasRegistro_ = 0;
    bool activado_ = false;
    bool configurando_ = false;
    bool buscando_ = false;
};

} // namespace vorlan::plugins
