#pragma once
// The master form of the exchange rates (Ca): one row per date, the download of a month's rates
// and the entry of consecutive dates.
#include <QDialog>

#include "FormularioMaestro.h"
#include "ui_RegistroCambios.h"

class QLabel;

namespace vorlan::masters {

class Cambios : public FormularioMaestro {
    Q_OBJECT
public:
    explicit Cambios(const ServiciosMaestros& servicios, QWidget* parent = nullptr);
    void DataToForm() override;
    void PreparacionDeDatos(std::int16_t opcion) override;
    bool ValidateField(QWidget* ctrl) override;
    void ArchivoPlantilla() override;
    // Always by date, newest first, whatever column the list is sorted by.
    void cmdImprimir() override;
    // Takes the rates of the dates it lacks from another company of the same year.
    void PonerTipodeCambio();
    void PonerDesdeOtraEmpresa() override { PonerTipodeCambio(); }
    // The download of the rates around the date of txtFecha; the list is read again afterwards.
    void cmdTipodeCambio_Click();
    Ui::RegistroCambios ui;
    int tiempoEsperaMs = 20000;

protected:
    std::vector<QWidget*> controlesValidados() override { return {ui.txtFecha, ui.txtCompra, ui.txtVenta}; }
    bool validaAlSalir(QWidget* w) override { return w == ui.txtFecha; }
    bool guardar(Opcion opcion) override;
    bool despuesDeGuardar() override;
    std::string claveEnPantalla() override;
    db::Value valorClave(const std::string& celda) const override;
};

// The dialog that asks the buying and selling rate of one date without a row in the rate table,
// or downloads them. "&Aceptar" stores what the boxes show; closing the window is "&Cancelar".
class AgregarTC : public QDialog {
    Q_OBJECT
public:
    AgregarTC(shell::Sesion& sesion, QSettings* settings, QWidget* parent = nullptr);
    ~AgregarTC() override;
    std::string StringFecha;   // "DD/MM/YYYY", set by the caller before showing
    bool IsLoad = false;       // a download put the date's rates into the boxes
    QLabel* lblTC[2] = {nullptr, nullptr};
    QLabel* lblEstado = nullptr;   // the steps and the outcome of the download
    QLineEdit* txtCompra = nullptr;
    QLineEdit* txtVenta = nullptr;
    QPushButton* cmdStandard[2] = {nullptr, nullptr};
    QPushButton* cmdTipodeCambio = nullptr;
    // "Ok" after "&Aceptar", empty otherwise (the outcome the callers read).
    std::string CodigoSeleccionado;
    void cmdStandard_Click(int index);
    void cmdTipodeCambio_Click();
    int tiempoEsperaMs = 20000;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::string NombreTasa(const QLineEdit* caja) const;
    static void VolverA(QLineEdit* caja);
    shell::Sesion& s_;
    QSettings* settings_;
};

} // namespace vorlan::masters
