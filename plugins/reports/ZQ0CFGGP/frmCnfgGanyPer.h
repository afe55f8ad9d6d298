#pragma once
// The configurator's window: the format's lines (TDBGrid1: "Rubro", "Cuenta", "Signo") beside
// the chart of accounts (TDBGrid2), accounts added with "<<" or dragged across (a whole row adds
// the account after the line under the pointer; an account code dropped on an account line
// replaces its account), caption lines with "Rubro", lines removed with ">>".
#include <QDialog>
#include <memory>
#include <string>

#include "FormatoGanyPer.h"
#include "ZQ0ARCDB/Archivodb.h"

namespace Ui {
class frmCnfgGanyPer;
}

namespace vorlan::plugins {

class frmCnfgGanyPer : public QDialog {
    Q_OBJECT
public:
    frmCnfgGanyPer(db::Database& sistema, db::Database& empresa, db::Database& trabajo, const std::string& codigo,
                   const std::string& ano, const std::string& niveles, int longCta, QWidget* owner);
    ~frmCnfgGanyPer() override;

    void cmdRubro_Click();
    void cmdAdd1_Click();
    void cmdDel1_Click();
    void cmdPlantilla_Click();
    void Aceptar();
    // A drop on line `fila` of the format grid: the chart's current account, whole (true) or
    // its code alone.
    void Soltar(int fila, bool cuentaEntera);

    cfggp::FormatoGanyPer& Formato() { return *formato_; }
    Ui::frmCnfgGanyPer& ui() { return *ui_; }
    std::string sCodigo;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Mostrar(int actual);
    void CeldaCambiada(int fila, int columna);
    // Runs a command; a failure is shown and the window keeps its lines.
    template <class F>
    void Ejecutar(F&& f);

    std::unique_ptr<Ui::frmCnfgGanyPer> ui_;
    Archivodb gestor_;
    std::unique_ptr<cfggp::FormatoGanyPer> formato_;
    std::string niveles_;
    int longCta_;
    bool llenando_ = false;
};

} // namespace vorlan::plugins
