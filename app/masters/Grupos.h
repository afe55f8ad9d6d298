#pragma once
// The master form of the code table (Gr): the codes of one kind at a time, the kind chosen in
// cmbGrupos; the rate kinds keep a rate with its first and last day, the account kinds an account.
#include "FormularioMaestro.h"
#include "ui_RegistroGrupos.h"

class QLabel;

namespace vorlan::masters {

class Grupos : public FormularioMaestro {
    Q_OBJECT
public:
    explicit Grupos(const ServiciosMaestros& servicios, QWidget* parent = nullptr);
    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    // Shows the codes of the kind of a row of cmbGrupos.
    void ElegirGrupo(int fila);
    const std::string& grupo() const { return grupo_; }
    QString cmbGruposText() override;
    // The shown kind's codes, by code; the title names the kind.
    void cmdImprimir() override;
    Ui::RegistroGrupos ui;
    QComboBox* cmbGrupos = nullptr;
    QLabel* lblGrupo = nullptr;

protected:
    std::vector<QWidget*> controlesValidados() override;
    bool validaAlSalir(QWidget* w) override { return w == ui.txtNombre || w == ui.txtAbreviatura; }
    bool guardar(Opcion opcion) override;

private:
    std::string grupo_;
};

} // namespace vorlan::masters
