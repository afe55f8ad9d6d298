#pragma once
// The fixed-asset window: the year's asset register on the master-form frame, each asset with its
// purchase, depreciation and leasing data and its four catalogue levels (category, family, class,
// commodity) read from the code table.
#include <QRadioButton>
#include <array>
#include <functional>

#include "Activos.h"
#include "FormularioMaestro.h"
#include "ui_RegistroActivoFijo.h"

namespace vorlan::assets {

// A box of a typed number of `decimales` decimals, or of a date ("DD/MM/YYYY") when `decimales`
// is negative: a blank box passes; a text that is neither fails with a message naming the box.
masters::Falla TecleadoValido(const QLineEdit* caja, int decimales);

class ActivoFijo : public masters::FormularioMaestro {
    Q_OBJECT
public:
    explicit ActivoFijo(const masters::ServiciosMaestros& servicios, QWidget* parent = nullptr);
    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    // The whole asset table to a spreadsheet, through the report plug-in.
    void cmdImprimir() override;
    // Sets the four catalogue levels from the code in txtCodigoSUNAT.
    void CargarClasificacion();
    // A level chosen by the user: the next level's rows, the lower levels emptied.
    void NivelElegido(Nivel n);
    void cmdProducto_Click();
    // The window made active: the code lists read again when the code table changed meanwhile.
    void Activar();
    // The product picker (the chosen catalogue code, or ""); replaceable (tests script it).
    std::function<std::string()> elegirProducto;

    Ui::RegistroActivoFijo ui;
    std::array<QRadioButton*, 3> opSituacion{};
    std::array<QRadioButton*, 2> opTipoActivo{};

protected:
    std::vector<QWidget*> controlesValidados() override;
    bool validaAlSalir(QWidget* w) override;
    bool guardar(masters::Opcion opcion) override;
    std::string claveEnPantalla() override { return guardado_; }
    db::Value valorClave(const std::string& celda) const override;
    // An asset that journal lines or balances refer to is not deleted (a box names it).
    bool eliminar(const std::vector<std::string>& claves) override;
    bool eliminarTodos() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    bool event(QEvent* e) override;

private:
    QComboBox* listaNivel(Nivel n) const;
    void llenarNivel(Nivel n, const std::string& superior);
    // The type, unit, category, family, class and commodity lists, each keeping its choice.
    void cargarListas();
    bool fallar(QWidget* ctrl, const masters::Falla& f);
    masters::Falla formatoTecleado(QWidget* ctrl) const;
    bool duplicado(const std::string& numero);
    std::string tablaGr() const;
    std::string guardado_;   // IdReg of the row the last save wrote
};

} // namespace vorlan::assets
