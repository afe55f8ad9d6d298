#pragma once
// The balance query windows: "Sumas de las Cuentas" (`SumasporCuenta`, every account with a
// balance row by account) and "Análisis de Auxiliares" (`ConsultaAnalisisdeAuxiliares`, the
// auxiliaries of one account chosen in `cmbPlan`). Each row shows the net movement of every
// period and the current balance; the sum command opens the sums window with the period sums of
// the selected rows; the print command hands over to the report of the window.
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "grid/TDBGrid.h"
#include "listgrid/FormularioLista.h"
#include "saldos/SaldosCuentas.h"
#include "shell/startup/Menus.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace vorlan::queries { class MarcoConsulta; }

namespace vorlan::app {

class Anfitrion;
class ConsultaSaldos;
class clsTDBGridOLE6;

class VentanaSaldos : public QWidget, public FormularioLista {
    Q_OBJECT
public:
    // Builds the window and, for the accounts, loads its grid. Throws what the first load throws.
    VentanaSaldos(shell::Sesion& s, Anfitrion* principal, shell::TablaVentanas* ventanas, VistaSaldos vista,
                  QWidget* parent = nullptr);
    ~VentanaSaldos() override;

    VistaSaldos Vista() const { return vista_; }
    // Reloads the grid from the balance table of the chosen currency (auxiliaries: of the account
    // chosen in cmbPlan; an empty box loads nothing). An error is shown and the grid keeps its rows.
    void Cargar();
    // The account whose auxiliaries the grid shows (empty in the accounts window).
    const std::string& CuentaMostrada() const { return cuentaMostrada_; }
    grid::XArrayDB& TDBGridArray() { return *arreglo_; }

    // The sums window, filled: shown modally over the main window (tests replace it).
    std::function<void(ConsultaSaldos&)> mostrarSumas;

    grid::TDBGrid* TDBGrid1 = nullptr;
    grid::CabeceraDivisiones* Divisiones = nullptr;   // the captions of the grid's three parts
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdStandard = nullptr;
    QLabel* Label1_0 = nullptr;
    QComboBox* cmbPlan = nullptr;   // auxiliaries window only

public slots:
    // The sum of the selected rows (the current row when fewer than two are selected).
    void Sumar();
    // The print of the window: the balances by account report ("RSaldosxCta") or the
    // auxiliaries' print of the report component ("RFormato52", report 60).
    void cmdImprimir();

public:
    // FormularioLista: the window is no record form; the list manager serves the selection.
    QWidget* Ventana() override { return this; }
    void ClearForm() override {}
    void EnableForm(bool) override {}
    void DataToForm() override {}
    void PreparacionDeDatos(std::int16_t) override {}
    void setCurrentOption(std::int16_t) override {}
    clsTDBGridOLE6* GestorLista() override { return gestor_.get(); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void activar();
    void elegirCuenta();
    QString texto(int columna, const db::Value& v) const;

    shell::Sesion& s_;
    Anfitrion* principal_;
    VistaSaldos vista_;
    std::shared_ptr<grid::XArrayDB> arreglo_;
    std::unique_ptr<clsTDBGridOLE6> gestor_;
    queries::MarcoConsulta* marco_ = nullptr;
    std::vector<grid::XArrayDB::Fila> cuentas_;   // the accounts of cmbPlan
    std::string cuentaMostrada_;
    bool activada_ = false;
};

// Opens the window of the view, or brings the open one to the front.
VentanaSaldos* AbrirVentanaSaldos(shell::Sesion& s, Anfitrion& principal, shell::TablaVentanas* ventanas,
                                  VistaSaldos vista);

} // namespace vorlan::app
