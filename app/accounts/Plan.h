#pragma once
// Plan: the chart of accounts window ("Plan de Cuentas"). The list of accounts on tab 0; the
// record (code, name, kind, the two property grids and the destination lines) on tabs 1 to 4:
// detail, new, modify, delete. The data work is done by PlanDatos; this class holds the edit
// cycle, the checks with their messages and the property grids.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlanDatos.h"
#include "clsCalculoPlan.h"
#include "listgrid/FormularioLista.h"

class QTableWidget;

namespace Ui {
class Plan;
}

namespace vorlan::shell {
struct Sesion;
}
namespace vorlan::app {
class Herramientas;
class clsTDBGridOLE6;
}

namespace vorlan::accounts {

class clsTDBGridPlan;

class Plan : public QWidget, public vorlan::app::FormularioLista {
    Q_OBJECT
public:
    // h: the main window's commands (null without a main window).
    explicit Plan(vorlan::shell::Sesion& s, vorlan::app::Herramientas* h = nullptr, QWidget* parent = nullptr);
    ~Plan() override;

    // ---- public members ------------------------------------------------------------------
    std::unique_ptr<vorlan::app::clsTDBGridOLE6> GridManager;
    clsTDBGridPlan* GridManagerDetails = nullptr;
    clsCalculoPlan GridCalculoTransferencia;
    std::int16_t CurrentOption = 3;   // 0 new, 1 modify, 2 delete, 3 browse
    bool boInsertDestinos = false;
    // Marks the chart as changed for the other open windows (set by whoever opens the window).
    std::function<void()> MarcarTablaModificada;

    // ---- the window's interface --------------------------------------------------------------
    QWidget* Ventana() override { return this; }
    void setCurrentOption(std::int16_t opcion) override { CurrentOption = opcion; }
    // The list and its tabs, for a jump that opens one account of the list (the consistency check).
    vorlan::app::clsTDBGridOLE6* GestorLista() override { return GridManager.get(); }
    QTabWidget* Pestanas() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ActualizacionDatos(std::int16_t& opcion);
    void DataToForm() override;
    void ClearForm() override;
    void EnableForm(bool habilitar) override;
    void ArchivoPlantilla();
    bool ValidateField(QWidget* control);
    void CalculoTotales();
    void PonerDesdeOtraEmpresa() override { PonerPlandeCuentas(); }
    // Destination accounts of pasted lines that the chart lacks, created as the chart's save does.
    bool CrearCuentasDestino(vorlan::db::Database& base,
                             const std::vector<std::pair<std::string, std::string>>& cuentas) override;
    // Accounts cut elsewhere that have movements or balances in their source chart stay there.
    std::vector<std::string> ConservarAlCortar(vorlan::db::Database& base, const std::string& tabla,
                                               const std::vector<vorlan::db::Value>& claves) override;

public slots:
    // The main window's commands on the active chart window.
    void AgregarLinea();
    void EliminarLinea();
    void Eliminartodaslaslineas();
    // Prints the chart by account.
    void cmdImprimir();
    // Replaces the chart by another company's of the same year; the list is read again.
    void PonerPlandeCuentas();

public:

    // ---- list --------------------------------------------------------------------------------
    void FillxArray();
    std::vector<std::string> CuentasSeleccionadas() const;   // codes of the selected rows
    // The list row of a code (-1 none) and the text of a cell.
    int filaDe(const std::string& codigo) const;
    QString celda(int fila, int columna) const;
    void seleccionar(const std::vector<std::string>& codigos);
    // Rewrites cells of the list (after a bulk edit or group generation).
    void actualizarCeldas(const std::string& codigo, const std::vector<std::pair<int, vorlan::db::Value>>& columnas);
    const ContextoPlan& contexto() const { return c_; }

    // ---- controls ----------------------------------------------------------------------------
    void cmdEditButtons_Click(int indice);
    void cmdStandard_Click(int indice);
    void opAnalisis_Click(int indice);
    Ui::Plan* controles() const { return ui_.get(); }
    Propiedades propiedades() const;
    void ponerPropiedad(int fila, const std::string& texto);   // both grids
    // The budget pickers of the property grids: the element chosen in the find dialog (only
    // elements of the full code length), written as code + " - " + name into the row's value
    // cell of `grid` and of its twin; leaving without a choice writes "(Ninguno)".
    void BuscarPresupuestoIngreso(QTableWidget* grid, int fila);
    void BuscarPresupuestoEgreso(QTableWidget* grid, int fila);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void construirPropiedades();
    void ponerPropiedades(const Propiedades& p);
    void CopiarPropiedadesCategoria();
    void filaPropiedad(QTableWidget* grid);
    bool PrepararEdicionPropiedad(int propiedad, QStringList& lista) const;
    void BuscarPresupuesto(QTableWidget* grid, int fila, bool ingreso);
    QStringList ListaCombo(const std::string& sql, bool conNinguno) const;
    void DescripcionPropiedad(int propiedad);
    bool VerificarDivisionarias(const std::string& codigo, int nivel);
    void captionDestinos(const std::string& codigo);
    void VSIndexTab_Click(int tab);
    void asegurarDiseno();
    std::string cuentaActual() const;

    vorlan::shell::Sesion& s_;
    ContextoPlan c_;
    std::unique_ptr<Ui::Plan> ui_;
    bool swDivisionarias = false;
    bool swCargando = false;
    bool swPropiedades = false;
};

// Row of `Flex1` of a property of `flex` (0..10) and back; -1 for any other number.
int FilaCategoria(int fila);
int FilaAlfabetico(int fila);

} // namespace vorlan::accounts
