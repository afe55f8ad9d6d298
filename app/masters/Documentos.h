/*
 * Two master forms built on FormularioMaestro: the frame owns the list, the tabs and the sequence
 * of check, write and reread, while each class here supplies its record page, its field checks and
 * its write.
 */
#pragma once
// The master form of the document types (Do) and the form of the grouping codes (Ag).
#include "FormularioMaestro.h"
#include "ui_RegistroAgrupacion.h"
#include "ui_RegistroDocumentos.h"

namespace vorlan::masters {

class Documentos : public FormularioMaestro {
    Q_OBJECT
public:
    explicit Documentos(const ServiciosMaestros& servicios, QWidget* parent = nullptr);
    void ClearForm() override;
    void EnableForm(bool bOption) override;
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    void ArchivoPlantilla() override;
    Ui::RegistroDocumentos ui;

protected:
    // ActualizacionDatos checks the boxes in this order, and claveEnPantalla takes the first one
    // as the record's key, so txtCodigo must stay in front.
    std::vector<QWidget*> controlesValidados() override {
        return {ui.txtCodigo, ui.txtNombre, ui.txtAbreviatura, ui.txtMedio};
    }
    // True makes the frame run ValidateField as soon as a "txt" box is left during an add or
    // modify.
    bool validaAlSalir(QWidget*) override { return true; }
    bool guardar(Opcion opcion) override;
};

class Agrupacion : public FormularioMaestro {
    Q_OBJECT
public:
    explicit Agrupacion(const ServiciosMaestros& servicios, QWidget* parent = nullptr);
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    Ui::RegistroAgrupacion ui;

protected:
    std::vector<QWidget*> controlesValidados() override { return {ui.txtCodigo, ui.txtNombre}; }
    bool validaAlSalir(QWidget*) override { return true; }
    bool guardar(Opcion opcion) override;
};

} // namespace vorlan::masters
