#pragma once
// The voucher-types window: the list of types on the master-form frame, the header of a type,
// its entry template in the line grid with the property sheet beside it, and the linked type's
// template below. The lines are edited in memory and written when the type is saved.
#include <QPointer>
#include <QTableWidget>
#include <array>
#include <memory>

#include "FormularioMaestro.h"
#include "database/TablasEmpresa.h"
#include "vouchertypes/PlantillaDatos.h"
#include "ui_RegistroVouchers.h"

namespace vorlan::vouchertypes {

class Formula;

// The columns of the line grid, in order.
inline constexpr int kColumnasLinea = 24;
const char* CaptionColumna(int columna);
int ColumnaDeCaption(const std::string& caption);
// The stored value of a column of a line (a code, a letter, a requirement number).
std::string ValorColumna(const LineaPlantilla& l, int columna);
void PonerColumna(LineaPlantilla& l, int columna, const std::string& valor);
// The text shown for the stored value (the value lists of the requirement and currency columns).
std::string TextoColumna(int columna, const std::string& valor);

class Vouchers : public masters::FormularioMaestro {
    Q_OBJECT
public:
    explicit Vouchers(const masters::ServiciosMaestros& servicios, QWidget* parent = nullptr);
    ~Vouchers() override;

    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    void ArchivoPlantilla() override;
    void PonerDesdeOtraEmpresa() override { PonerTipodeVoucher(); }

    // The commands of the main window.
    Q_INVOKABLE void cmdImprimir();
    Q_INVOKABLE void cmdChangeTipo();
    Q_INVOKABLE void PonerTipodeVoucher();
    Q_INVOKABLE void AgregarLinea();
    Q_INVOKABLE void cmdInsertOneRegister();
    Q_INVOKABLE void EliminarLinea();
    Q_INVOKABLE void Eliminartodaslaslineas();
    // The window became active: the "ChangeTipo" tool and the refresh flags of its row.
    Q_INVOKABLE void Activar();
    Q_INVOKABLE void Desactivar();

    // The check of one column of the current line; true when refused (CodigoMensaje then holds
    // the message code).
    bool ValidateTDBGrid2(const std::string& caption);
    // Refreshes the property sheet from the current line.
    void ActualizaFlexTDBGrid2();
    // Writes the alphabetic sheet's value of a property row into the current line.
    void ActualizaTDBGrid2Flex(int fila);
    // Edits a value cell of a sheet as the user does (the text chosen in its list).
    void EditarHoja(QTableWidget* hoja, int fila, const std::string& texto);
    // The formula editor on the current line (the grid's formula button).
    void EditarFormula();

    const std::vector<LineaPlantilla>& Lineas() const { return lineas_; }
    const std::vector<LineaPlantilla>& LineasVinculo() const { return lineasVinculo_; }
    int LineaActual() const;
    void IrALinea(int fila, int columna = 2);
    // Edits a cell of the current line as the user does; false when the check refused it.
    bool EditarCelda(int fila, int columna, const std::string& valor);

    Ui::RegistroVouchers ui;
    int CodigoMensaje = 0;
    std::string TextoMensaje;
    // Opens the formula editor: replaceable by tests. Answers the accepted text, or nothing.
    std::function<std::optional<std::string>(const std::string& formula)> abrirFormula;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    std::vector<QWidget*> controlesValidados() override {
        return {ui.txtCodigo, ui.txtNombre, ui.txtAbreviatura, ui.cmbMoneda, ui.TDBGrid2, ui.txtTipo, ui.txtFila};
    }
    bool validaAlSalir(QWidget*) override { return true; }
    bool guardar(masters::Opcion opcion) override;
    bool eliminar(const std::vector<std::string>& claves) override;
    bool eliminarTodos() override;

private:
    void mostrarLineas();
    void mostrarFila(int fila);
    void mostrarVinculo();
    void habilitarVinculo();
    void cargarCandidatos(const std::string& codigo);
    void comprometerFila(int fila);
    void publicarMensaje(int codigo, const LineaPlantilla& linea);
    void herramientaCambio();
    void prepararHojas();
    void hojaMovida(QTableWidget* hoja);
    void botonHoja(QTableWidget* hoja, int fila);
    std::string buscarEnHoja(int fila);

    shell::NombresTablas t_;
    std::vector<LineaPlantilla> lineas_;
    std::vector<LineaPlantilla> lineasVinculo_;
    bool hojaPreparada_ = false;
    bool llenando_ = false;
    int filaAnterior_ = -1;
    int generacion_ = 0;
    QPointer<QDialog> cambio_;
};

} // namespace vorlan::vouchertypes
