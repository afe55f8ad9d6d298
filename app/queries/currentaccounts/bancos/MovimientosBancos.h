#pragma once
// "Movimientos de Bancos": for a range of bank accounts, each account's balance before the start
// date and its journal lines of the date range, narrowed by auxiliaries, document types, deferred
// cheques, cashed or uncashed lines, in date or due-date order; shown through
// "MovimientoBancos.rpt" on the "&Preliminar" tab, from where it prints and exports.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "bancos/MovimientoBancos.h"
#include "shell/startup/Menus.h"

namespace Ui { class MovimientosBancos; }

class QComboBox;

namespace vorlan::shell { struct Sesion; }
namespace vorlan::app { class Anfitrion; }
namespace vorlan::common { class clsCombo; }
namespace vorlan::plugins { class clsViewWin; }
namespace vorlan::report { class VisorReporte; }

namespace vorlan::queries {

class MarcoConsulta;

class MovimientosBancos : public QWidget {
    Q_OBJECT
public:
    // `principal` may be null (no main window: no command states). Throws when the lists cannot
    // be read.
    MovimientosBancos(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                      QWidget* parent = nullptr);
    ~MovimientosBancos() override;

    std::unique_ptr<Ui::MovimientosBancos> ui;
    report::VisorReporte* CrView1 = nullptr;

    bool SinBancos() const { return sinBancos_; }
    const TablasMovimiento& Tablas() const { return tablas_; }
    MarcoConsulta& Marco() { return *marco_; }
    // The viewer of the last report shown; nullptr before the first.
    plugins::clsViewWin* Visor() const { return visor_.get(); }

    // Validates the ranges, builds the work tables and shows the report; false (told, the
    // previous report kept) when a range is refused or the build failed.
    bool GenerarMovimientoBancos();

protected:
    void changeEvent(QEvent* e) override;

private:
    void cargarCuentas();
    RangosMovimiento rangos() const;
    void avance(int hecho, int total);

    shell::Sesion& s_;
    app::Anfitrion* principal_;
    MarcoConsulta* marco_ = nullptr;
    std::unique_ptr<common::clsCombo> comboDocumento1_, comboDocumento2_;
    std::unique_ptr<plugins::clsViewWin> visor_;
    TablasMovimiento tablas_;
    bool sinBancos_ = true;
    bool generando_ = false;
};

// Opens the window for "ConsultaBancos" (or brings the open one to the front).
MovimientosBancos* AbrirMovimientosBancos(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas);

} // namespace vorlan::queries
