#pragma once
// The statement design window: the lines of the statement chosen in cmbGrupos on the master-form
// frame (list, detail, add, modify, delete), the formula of a line or the twelve equity formulas
// of a "CP" line, the formula check and test, and the formula variables with their accounts,
// built by dragging from the chart and the variables into the accounts and the formulas.
#include <QPointer>
#include <memory>
#include <optional>
#include <string>

#include "DisenosDatos.h"
#include "FormatoAvance.h"
#include "LibroEstadoPLE.h"
#include "masters/FormularioMaestro.h"
#include "ui_PestanaPLE.h"
#include "ui_RegistroEstados.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace vorlan::ebooks { class DirectorioPLE; }

namespace vorlan::statements {

class EstadosFinancieros : public masters::FormularioMaestro, public common::FormatoAvance {
    Q_OBJECT
public:
    explicit EstadosFinancieros(const masters::ServiciosMaestros& servicios, QWidget* parent = nullptr);
    ~EstadosFinancieros() override;

    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    QString cmbGruposText() override;
    // The list of the chosen statement's lines, by code.
    void cmdImprimir() override;

    // Shows the lines of the statement of a row of cmbGrupos.
    void ElegirEstado(int fila);
    const std::string& codigoEstado() const { return estado_; }
    // The formula check of one text (boxes of its own).
    bool ValidarFormula(const std::string& formula) { return comprobador_.ValidarFormula(formula); }

    // --- variables and their accounts ----------------------------------------------------------
    // Writes the shown accounts back for the variable they belong to and loads those of the
    // current variable; false when the write failed (the variable stays current).
    bool GrabarCuentasVariable();
    void cmdAdd1_Click();
    void cmdDel1_Click();
    void cmdProbar_Click();
    // Drops of a drag that started on the grid named `origen` ("TDBGrid1" the variables, "TDBGrid3"
    // the chart): on the accounts, on the formula box, on an equity formula column.
    void SoltarEnCuentas(const QString& origen);
    void SoltarEnFormula(const QString& origen);
    void SoltarEnPatrimonio(const QString& origen, int columna);
    // The accounts the accounts grid shows (the work table).
    std::vector<CuentaVariable> CuentasMostradas();

    Ui::RegistroEstados ui;
    QComboBox* cmbGrupos = nullptr;
    QLabel* lblGrupo = nullptr;
    std::string sCodigo_Variable;
    int iRegistro = 0;
    const std::string& tablaCuentas() const { return tablaCuentas_; }
    const std::string& tablaPatrimonio() const { return tablaPatrimonio_; }

    // --- the "&PLE" tab (index 5): the statement's book lines ----------------------------------
    Ui::PestanaPLE ple;
    static constexpr int kPestanaPLE = 5;
    // Entering the tab: the layout, the caption, the statement computed into its lines.
    void EntrarPLE();
    // "&Generar Archivo PLE ": the folder asked, the lines written; false when nothing was.
    bool cmdStandard1_Click();
    // "Car&gar TXT": a book file chosen and loaded in place of the lines.
    bool cmdLoad_Click();
    // The go-to-cell boxes.
    void IrACeldaPLE();
    LibroEstadoPLE* libroPLE() { return libroPLE_.get(); }
    ebooks::DirectorioPLE* DirectorioPLE() const { return directorio_.get(); }
    // The frame's "&Aceptar"/"&Cancelar" only: the PLE tab's "cmdStandard1" is not one of them.
    QAbstractButton* cmdStandard(int indice) override;
    void MostrarFlood(bool visible) override;
    void ShowFlood(double porcentaje) override;

public slots:
    // The main window's "EliminarLinea": deletes the current variable with its accounts.
    void EliminarLinea();

protected:
    std::vector<QWidget*> controlesValidados() override;
    bool validaAlSalir(QWidget* w) override { return w == ui.txtCodigo || w == ui.txtNombre || w == ui.txtFormula; }
    bool guardar(masters::Opcion opcion) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cargarVariables();
    void cargarPlan();
    void mostrarCuentas();
    void mostrarPatrimonio();
    void guardarVariable(int fila);
    int filaVariableDe(const std::string& codigo) const;
    std::string cuentaPlanActual() const;
    std::string nombrePlanActual() const;
    void ordenarPlan(int columna);
    void buscarEnPlan(const QString& tecla);
    void habilitarDel1();
    std::string crearTablaTrabajo(const char* modelo);

    std::string estado_;
    std::string tablaCuentas_, tablaPatrimonio_, tablaEstado_;
    std::unique_ptr<LibroEstadoPLE> libroPLE_;
    std::unique_ptr<ebooks::DirectorioPLE> directorio_;
    ComprobadorFormulas comprobador_;
    bool cargando_ = false;
    int iSortField = 0;
    QString iQueueLastStrike;
    QPoint inicioArrastre_;
    QPointer<QTableWidget> origenArrastre_;
};

} // namespace vorlan::statements
