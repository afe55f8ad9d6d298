#pragma once
// The budget element windows Ingreso and Egreso: the elements of one classification in the list,
// one element in the record page (code masked by the kind's levels, name, currency of entry, rate,
// the amounts of the opening column and of the twelve months, their total), on the master-form
// frame. The saving lives in Presupuesto.
#include <array>

#include "FormularioMaestro.h"
#include "Presupuesto.h"
#include "ui_ElementoPresupuesto.h"

namespace vorlan::budget {

class ElementosPresupuesto : public masters::FormularioMaestro {
    Q_OBJECT
public:
    ElementosPresupuesto(const masters::ServiciosMaestros& servicios, bool ingreso, QWidget* parent = nullptr);
    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;

    // The currency options, the 13 amounts and the rate, editable or not together.
    void HabilitarImportes(bool habilitar);
    // The sum of the 13 amounts into txtTotal.
    void CalcularTotal();
    // The code in the box without the level separators and blanks.
    std::string Codigo() const;

    Ui::ElementoPresupuesto ui;
    std::array<QLineEdit*, 13> importes{};   // txtAnterior, txtEnero ... txtDiciembre

protected:
    std::vector<QWidget*> controlesValidados() override;
    bool validaAlSalir(QWidget* w) override { return w == ui.txtCodigo || w == ui.txtNombre; }
    bool guardar(masters::Opcion opcion) override;
    bool eliminar(const std::vector<std::string>& claves) override;
    bool eliminarTodos() override;
    std::string claveEnPantalla() override { return Codigo(); }

private:
    Presupuesto presupuesto();
    TipoPresupuesto tipo_;
};

class Ingreso : public ElementosPresupuesto {
    Q_OBJECT
public:
    explicit Ingreso(const masters::ServiciosMaestros& servicios, QWidget* parent = nullptr)
        : ElementosPresupuesto(servicios, true, parent) {}
};

class Egreso : public ElementosPresupuesto {
    Q_OBJECT
public:
    explicit Egreso(const masters::ServiciosMaestros& servicios, QWidget* parent = nullptr)
        : ElementosPresupuesto(servicios, false, parent) {}
};

} // namespace vorlan::budget
