#pragma once
// The master forms of the auxiliaries (Au: clients, suppliers, employees) and of the bank
// accounts (Ba), both with the address block.
#include "Direccion.h"
#include "FormularioMaestro.h"
#include "cRUCAduana.h"
#include "ui_BloqueDireccion.h"
#include "ui_RegistroAuxiliares.h"
#include "ui_RegistroBancos.h"

namespace vorlan::masters {

class Auxiliares : public FormularioMaestro {
    Q_OBJECT
public:
    explicit Auxiliares(const ServiciosMaestros& servicios, QWidget* parent = nullptr);
    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    // The online lookup of the taxpayer of the code.
    void cmdAuxiliar_Click();
    // The lists read again when the code table changed in another window.
    void Activar();
    Ui::RegistroAuxiliares ui;
    Ui::BloqueDireccion dir;
    clsDireccion* direccion = nullptr;
    // Stands for the taxpayer lookup; tests replace it.
    std::function<bool(DatosContribuyente&, const std::string& ruc)> consultar;
    std::function<bool()> hayInternet;

protected:
    bool event(QEvent* e) override;
    std::vector<QWidget*> controlesValidados() override {
        return {ui.txtCodigo, ui.txtNombre, ui.txtDocumento, ui.txtRUC, dir.txtUbigeo};
    }
    bool validaAlSalir(QWidget* w) override { return w == ui.txtCodigo || w == ui.txtNombre; }
    bool guardar(Opcion opcion) override;
    bool eliminar(const std::vector<std::string>& claves) override;
public:
    // Auxiliaries cut elsewhere that have balances in their source company stay there.
    std::vector<std::string> ConservarAlCortar(db::Database& base, const std::string& tabla,
                                               const std::vector<db::Value>& claves) override;
protected:
    bool eliminarTodos() override;

private:
    void refrescarListas();
};

class Bancos : public FormularioMaestro {
    Q_OBJECT
public:
    explicit Bancos(const ServiciosMaestros& servicios, QWidget* parent = nullptr);
    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    void Activar();
    Ui::RegistroBancos ui;
    Ui::BloqueDireccion dir;
    clsDireccion* direccion = nullptr;

protected:
    bool event(QEvent* e) override;
    std::vector<QWidget*> controlesValidados() override {
        return {ui.txtCodigo, ui.cmbPlan, ui.txtNumero, ui.txtSunat, ui.txtMoneda, dir.txtUbigeo};
    }
    bool validaAlSalir(QWidget* w) override { return w == ui.txtNumero; }
    bool guardar(Opcion opcion) override;

private:
    void refrescarCuentas();
    bool activado_ = false;
};

// Binds the address block of a form's record page to a new address binder.
clsDireccion* MontarDireccion(shell::Sesion& s, FormularioMaestro* host, QWidget* contenedor, Ui::BloqueDireccion& dir);

} // namespace vorlan::masters
