#pragma once
// The configurator of the income and expense register: the chart of the year, and the income
// and expense lists edited in place (heading, account, sign). "&Aceptar" rewrites ForIngyEgr of
// the company-year database; "C&opiar como Archivo Plantilla" the template of the system
// database. The lists are edited in memory, so nothing is written until the user saves.
#include <QDialog>
#include <memory>

#include "ListasIngresosEgresos.h"
#include "ParametrosdeSesion.h"

namespace Ui { class frmCnfgIngyEgr; }
class QTableWidget;

namespace vorlan::plugins {

class frmCnfgIngyEgr : public QDialog {
    Q_OBJECT
public:
    explicit frmCnfgIngyEgr(const common::ParametrosdeSesion& sesion);
    ~frmCnfgIngyEgr() override;

    Ui::frmCnfgIngyEgr& Controles() { return *ui_; }
    // The lists as shown.
    cfgingresos::Listas ListasMostradas() const;

    // "<<": the chart's current account added to the income (0) or expense (1) list.
    void cmdAdd1_Click(int lado);
    // ">>": the list's current row removed.
    void cmdDel1_Click(int lado);
    // Saves and closes; a failure is shown and the dialog stays open with its lists.
    void Guardar();
    // Asks, then rewrites the template; a failure is shown.
    void CopiarPlantilla();

private:
    QTableWidget* Lista(int lado) const;
    void Agregar(QTableWidget* t, const cfgingresos::FilaLista& f);

    std::unique_ptr<Ui::frmCnfgIngyEgr> ui_;
    common::ParametrosdeSesion sesion_;
};

} // namespace vorlan::plugins
