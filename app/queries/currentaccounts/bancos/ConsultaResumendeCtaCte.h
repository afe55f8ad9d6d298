#pragma once
// "Balance de Situación": the current-account summary as of the working date, in national or
// foreign currency: receivables and payables, overdue and not yet due, the cash and bank balances
// with the uncashed cheques, and the monthly chart of the income-statement headings; six reports,
// rebuilt each time the "&Preliminar" tab comes to the front.
#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "bancos/ResumenCtaCte.h"
#include "shell/startup/Menus.h"

namespace Ui { class ConsultaResumendeCtaCte; }

namespace vorlan::shell { struct Sesion; }
namespace vorlan::app { class Anfitrion; }
namespace vorlan::plugins { class clsViewWin; }
namespace vorlan::report { class VisorReporte; }

namespace vorlan::queries {

class MarcoConsulta;

class ConsultaResumendeCtaCte : public QWidget {
    Q_OBJECT
public:
    // `opcionCta69`: the setting "Cta69" read by the caller. `principal` may be null. Throws when
    // the chart cannot be read or the work tables cannot be made.
    ConsultaResumendeCtaCte(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                            int opcionCta69, QWidget* parent = nullptr);
    ~ConsultaResumendeCtaCte() override;

    std::unique_ptr<Ui::ConsultaResumendeCtaCte> ui;
    // CrView1 .. CrView6, one per tab of vsIndexTab2.
    std::array<report::VisorReporte*, 6> CrView{};

    bool SinCuentaCorriente() const { return sinCuentaCorriente_; }
    const TablasResumen& Tablas() const { return tablas_; }
    int OpcionCta69() const { return opcionCta69_; }
    MarcoConsulta& Marco() { return *marco_; }
    // The viewer of a panel (0 to 5) after the last rebuild; nullptr before.
    plugins::clsViewWin* Visor(int panel) const { return visores_.at(static_cast<std::size_t>(panel)).get(); }
    // The title of the receivable and payable reports (0 to 3) and the cash and bank report (4).
    std::string Titulo(int panel) const;

    // Rebuilds the six results and shows them; false (told, the previous reports kept) when the
    // rebuild failed.
    bool Generar();

protected:
    void changeEvent(QEvent* e) override;

private:
    void activar();
    bool mostrar(int panel);

    shell::Sesion& s_;
    app::Anfitrion* principal_;
    MarcoConsulta* marco_ = nullptr;
    TablasResumen tablas_;
    std::array<std::unique_ptr<plugins::clsViewWin>, 6> visores_;
    int opcionCta69_ = 0;
    bool sinCuentaCorriente_ = true;
    bool generando_ = false;
};

// Opens the window for "ResumendeCtaCte" (or brings the open one to the front).
ConsultaResumendeCtaCte* AbrirResumendeCtaCte(shell::Sesion& s, app::Anfitrion& principal,
                                              shell::TablaVentanas* ventanas, int opcionCta69);

} // namespace vorlan::queries
