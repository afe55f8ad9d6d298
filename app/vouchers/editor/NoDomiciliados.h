#pragma once
// NoDomiciliados ("Datos Adicionales NO DOMICILIADOS"): the data for the tax books of a purchase
// from a supplier that is not domiciled in the country, one set per voucher. The line editor owns
// one instance from its load to its unload, loads it for the current voucher before every line
// command (DataToForm) and shows it from its list button "No Domiciliado". The dialog itself never
// writes to the database: when it closes, and whenever it is loaded, it hands its values to the
// voucher window (AnfitrionEditor::FijarNoDomiciliados), whose line command stores them in the
// voucher's header row.
#include <QDialog>
#include <array>
#include <memory>
#include <string>

#include "DatosNoDomiciliados.h"
#include "clsCombo.h"
#include "db/numero.h"
#include "ui_NoDomiciliados.h"

namespace vorlan::vouchers {

class AnfitrionEditor;
class TablaAuxiliares;

class NoDomiciliados : public QDialog, public common::ValidaCampo {
    Q_OBJECT
public:
    // The load: centred, the five code binders set up and read.
    explicit NoDomiciliados(AnfitrionEditor& anfitrion, QWidget* parent = nullptr);

    Ui::NoDomiciliados ui;
    // The binders of the coded fields: link, agreement, exemption, kind of income, kind of service.
    std::array<std::unique_ptr<common::clsCombo>, 5> mnCodigos;

    // Loads the stored values of the voucher shown in the window (its type and number), or clears
    // every box when the voucher has no header row; the window then carries these values.
    void DataToForm();
    // The values in the boxes.
    DatosNoDomiciliados Datos() const;
    // True when the control's value is acceptable; only the beneficiary code is checked.
    bool ValidateField(QWidget* control) override;
    // The auxiliaries search for the beneficiary code.
    void cmdSearch_Click();
    // Ce&rrar: hides the dialog; the values stay in the boxes and go to the window.
    void cmdStandard_Click(int Index);

protected:
    void reject() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The box holds a number of its column; otherwise its message, and the focus stays there.
    bool NumeroValido(QLineEdit* caja);
    db::ClaseNumero ClaseCaja(const QLineEdit* caja) const;
    void Limpiar();
    void Entregar();
    TablaAuxiliares auxiliares() const;

    AnfitrionEditor& host_;
};

} // namespace vorlan::vouchers
