#pragma once
// The statements of current account: "Estado de Cuenta por Auxiliar" (command
// "ConsultaEstadodeCuentaxAuxiliar") and "Estado de Cuenta por Cuenta" (command
// "ConsultaEstadodeCuentaxCuentas"). The ranges tab takes the ranges and options; choosing the
// preview tab builds the statement (EstadoCuenta) and shows its report in the viewer `CrView1`.
// The two windows differ in their report files and sort (auxiliary first, or account first), the
// opening rows' series, and a few details of the tab change and the pending box.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "estado/EstadoCuenta.h"
#include "host/Despachador.h"
#include "shell/startup/Menus.h"

namespace Ui {
class ConsultaEstadodeCuenta;
}

class QTimer;

namespace vorlan::common { class clsCombo; }
namespace vorlan::plugins { class clsViewWin; }
namespace vorlan::app {
class Anfitrion;
class clsTDBGridOLE6;
} // namespace vorlan::app

namespace vorlan::queries {

class MarcoConsulta;

class ConsultaEstadodeCuenta : public QWidget, public app::ReceptorComandos {
    Q_OBJECT
public:
    ~ConsultaEstadodeCuenta() override;

    std::unique_ptr<Ui::ConsultaEstadodeCuenta> ui;

    EstadoCuenta::Vista Vista() const { return vista_; }
    EstadoCuenta& Estado() { return *estado_; }
    MarcoConsulta& Marco() { return *marco_; }
    // Set at load when no posting account carries a current account.
    bool SinCuentaCorriente() const { return sinCuentaCorriente_; }
    bool VistaPreviaPedida() const { return vistaPreviaPedida_; }
    // The viewer of the last display; nullptr before the first.
    plugins::clsViewWin* Visor() const { return visor_.get(); }

    // The ranges and options of the controls.
    RangosEstado Rangos() const;
    // Validates the ranges and builds the statement: false when a range is refused (told, the
    // focus on it) or the build failed (told; the previous statement and report stay).
    bool GenerarEstadoCuenta();
    // Shows the last statement built in the viewer.
    void VerEstadoCuenta();
    // Sets up a viewer for the report of the last statement built (definition, sort, heading
    // formulas, table): what VerEstadoCuenta shows, for any output. False when nothing has been
    // built or the definition cannot be opened (told).
    bool PrepararReporte(plugins::clsViewWin& visor);
    // The preview panel's event: shows the existing statement again (no rebuild), once asked for.
    void vsPrint_Evento();

    // The report file and the sort handed to the viewer for the options.
    static std::string ArchivoReporte(EstadoCuenta::Vista v, MonedaEstado m);
    static std::string OrdenReporte(EstadoCuenta::Vista v, int orden);

    // Commands of the main window on the active window: "cmdImprimir"; the list manager's
    // "cmdGridDefault".
    bool EjecutarMiembro(std::string_view miembro) override;
    app::ReceptorComandos* GridManager() override;
    app::clsTDBGridOLE6& Gestor() { return *gestor_; }

public slots:
    // Prints the statement shown, through the print dialog; nothing while none is shown.
    void cmdImprimir();

protected:
    ConsultaEstadodeCuenta(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                           EstadoCuenta::Vista vista, QWidget* parent);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    class ReceptorGestor;
    void cargar();
    void cambioPestana(int indice);
    void estado(int modo, const std::string& texto = {});

    shell::Sesion& s_;
    app::Anfitrion* principal_;
    EstadoCuenta::Vista vista_;
    std::unique_ptr<EstadoCuenta> estado_;
    MarcoConsulta* marco_ = nullptr;
    common::clsCombo* comboDocumento1_ = nullptr;
    common::clsCombo* comboDocumento2_ = nullptr;
    common::clsCombo* comboCategorias_ = nullptr;
    std::unique_ptr<plugins::clsViewWin> visor_;
    std::unique_ptr<app::clsTDBGridOLE6> gestor_;
    std::unique_ptr<ReceptorGestor> receptorGestor_;
    QTimer* redibujar_ = nullptr;
    bool sinCuentaCorriente_ = false;
    bool vistaPreviaPedida_ = false;
    bool mostrandoReporte_ = false;
    bool construyendo_ = false;
    // What the last build left: its ranges and options, its sort (0 date, 1 due date, 2 document)
    // and its range description.
    std::optional<RangosEstado> construido_;
    int ordenConstruido_ = 0;
    std::string descripcionRangos_;
};

class ConsultaEstadodeCuentaxAuxiliar final : public ConsultaEstadodeCuenta {
    Q_OBJECT
public:
    ConsultaEstadodeCuentaxAuxiliar(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                                    QWidget* parent = nullptr);
};

class ConsultaEstadodeCuentaxCuenta final : public ConsultaEstadodeCuenta {
    Q_OBJECT
public:
    ConsultaEstadodeCuentaxCuenta(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                                  QWidget* parent = nullptr);
};

// Opens the window, or brings the open one to the front.
ConsultaEstadodeCuenta* AbrirEstadodeCuenta(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas,
                                            EstadoCuenta::Vista vista);

// The commands "ConsultaEstadodeCuentaxAuxiliar" and "ConsultaEstadodeCuentaxCuentas" in the main
// window (called by the program at start-up).
void RegistrarComandosEstadoCuenta();

} // namespace vorlan::queries
