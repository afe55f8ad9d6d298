#pragma once
// The indicator editor: the name, formula and comment of one indicator, the variables that
// formulas may name, and each variable's accounts picked from the chart. The report dialog
// loads it once, shows it for each edit command (CurrentOption 0 add, 1 edit, 2 delete) and
// reads Respuesta() ("Ok" when accepted) and the three boxes after it closes.
//
// Variables are written as they are typed (a blank name is not stored; a name that another
// variable has is refused). The current variable's accounts are a work list in memory, written
// back in one transaction when another variable is chosen or the dialog is accepted;
// "&Cancelar" discards the list's changes.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "Indicadores.h"
#include "ParametrosdeSesion.h"

namespace Ui { class frmCnfgRatios; }
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vorlan::plugins {

class frmCnfgRatios : public QDialog {
    Q_OBJECT
public:
    frmCnfgRatios(const common::ParametrosdeSesion& sesion, QWidget* owner);
    ~frmCnfgRatios() override;

    int CurrentOption = 0;
    const std::string& Respuesta() const { return respuesta_; }

    // Empties the three boxes; the work list is kept.
    void ClearForm();
    // Checks a box: the name and the formula may not be blank, the formula must evaluate with
    // every variable counting 1 (its text is stored trimmed and in upper case). A failure is
    // told and the box gets the focus.
    bool ValidateField(QLineEdit* control);
    // The formula test ("Ok?").
    void cmdProbar_Click();
    // "&Aceptar" (0) and "&Cancelar" (1).
    void cmdStandard_Click(int indice);
    // Appends the chart's current account to the work list; removes the list's current row.
    void cmdAdd1_Click();
    void cmdDel1_Click();
    // A chart account dropped on the account list at row `fila`: a drag started on the account
    // cell (`celda`) replaces the account of that row, keeping its Partida and Orden; a drag of
    // the row, or any drop on an empty list, appends it as "<<" does.
    void SoltarEnCuentas(int fila, bool celda);
    // Makes the variable of row `fila` of the variables grid current, writing back the work list
    // of the previous one first. False when that write-back failed (the list stays).
    bool SeleccionarVariable(int fila);
    // The variables grid's edits: the name typed in row `fila` (the last, blank row adds a variable).
    void NombreEscrito(int fila, const std::string& texto);
    // Deletes the current variable with its accounts.
    void EliminarVariableActual();
    // Sorts the chart by column `columna`; types `texto` into the chart's search.
    void OrdenarPlan(int columna);
    void TeclearEnPlan(const std::string& texto);

    QLineEdit* txtNombre() const;
    QLineEdit* txtFormula() const;
    QLineEdit* txtComment() const;
    QTableWidget* TDBGrid1() const;
    QTableWidget* TDBGrid2() const;
    QTableWidget* TDBGrid3() const;
    QPushButton* cmdAdd1() const;
    QPushButton* cmdDel1() const;
    const std::string& CodigoVariable() const { return sCodigo_Variable; }
    const std::vector<ratios::CuentaVariable>& ListaCuentas() const { return cuentas_; }
    bool IsEditTDBGRID = false;

    // Closing without accepting: the work list's changes are discarded.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void llenarVariables();
    void llenarCuentas();
    void llenarPlan();
    std::vector<std::string> nombresVariables() const;
    bool guardarCuentas();
    void habilitar(bool si);

    std::unique_ptr<Ui::frmCnfgRatios> ui_;
    common::ParametrosdeSesion sesion_;
    std::string respuesta_;
    std::string sCodigo_Variable;
    std::vector<ratios::Variable> variables_;
    std::vector<ratios::CuentaVariable> cuentas_;
    std::vector<std::pair<std::string, std::string>> plan_;   // account and name
    int iSortField = 0;
    std::string iQueueLastStrike;
    int iRegistro = 0;
    bool llenando_ = false;
};

} // namespace vorlan::plugins
