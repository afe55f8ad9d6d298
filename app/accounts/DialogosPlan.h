#pragma once
// The two dialogs that act on the accounts selected in the chart window: the bulk edit of
// attributes (ModificaPlan) and the group generation of destination lines (GeneracionAmarres);
// and the commands of the main window that open the chart window and these dialogs.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "clsCalculoPlan.h"

class QCheckBox;
class QPushButton;
#include <QTableWidget>

namespace Ui {
class ModificaPlan;
}

namespace vorlan::shell {
struct Sesion;
}
namespace vorlan::app {
class Anfitrion;
}

namespace vorlan::accounts {

class Plan;
class clsTDBGridPlan;

class ModificaPlan : public QDialog {
    Q_OBJECT
public:
    ModificaPlan(Plan& plan, QWidget* parent = nullptr);
    ~ModificaPlan() override;

    QCheckBox* Check1(int i) const { return check_[static_cast<std::size_t>(i)]; }
    QCheckBox* chkUData(int i) const { return marca_[static_cast<std::size_t>(i)]; }
    Ui::ModificaPlan* controles() const { return ui_.get(); }
    // A category chosen in cmbCategoria (by the user or a test).
    void cmbCategoria_Click(int indice);
    void cmdStandard_Click(int indice);

private:
    void Check1_Click(int i, bool marcado);
    void marcar(int i, bool v);

    Plan& plan_;
    std::unique_ptr<Ui::ModificaPlan> ui_;
    std::array<QCheckBox*, 9> check_{};
    std::array<QCheckBox*, 11> marca_{};
};

class GeneracionAmarres : public QDialog {
    Q_OBJECT
public:
    GeneracionAmarres(Plan& plan, QWidget* parent = nullptr);
    ~GeneracionAmarres() override;

    clsCalculoPlan GridCalculoTransferenciaG;
    QTableWidget* TDBGrid1() const { return grid_; }
    clsTDBGridPlan* manager() const { return manager_; }
    void cmdStandard_Click(int indice);

private:
    Plan& plan_;
    QTableWidget* grid_ = nullptr;
    clsTDBGridPlan* manager_ = nullptr;
};

// Registers on the main window the commands "Plan" (the chart window, one instance),
// "ModificaPlan" and "GeneracionAmarres" (on the accounts selected in it) and "CopyPlantilla".
// mostrar shows a modal dialog (exec() when empty).
void RegistrarComandosPlan(vorlan::shell::Sesion& s, vorlan::app::Anfitrion& p, std::function<void(QDialog&)> mostrar = {});
// The open chart window, if any.
Plan* PlanAbierto();

} // namespace vorlan::accounts
