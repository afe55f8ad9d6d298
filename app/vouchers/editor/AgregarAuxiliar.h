#pragma once
// AgregarAuxiliar ("Agregar Auxiliar"): the quick add of an auxiliary that a journal line names
// but the company does not have yet. The line editor prepares its boxes (code, name, identity
// document and number), shows it modally and reads the outcome: RespuestaDialogo (the
// session's ResultadoDialogo) holds the new code, or "" when the user cancelled; the voucher
// window's Tag holds "AUX" or "NAUX". A successful add also writes the code and the name into
// the open line editor.
#include <QDialog>
#include <array>
#include <memory>

#include "AnfitrionEditor.h"
#include "TablaAuxiliares.h"
#include "clsCombo.h"
#include "ui_AgregarAuxiliar.h"

namespace vorlan::vouchers {

class AgregarAuxiliar : public QDialog {
    Q_OBJECT
public:
    // fForm: the voucher window whose auxiliaries receive the new row.
    explicit AgregarAuxiliar(AnfitrionEditor& fForm, QWidget* parent = nullptr);

    Ui::AgregarAuxiliar ui;
    std::array<QPushButton*, 2> cmdStandard{};
    // Binds txtDocumento to cmbDocumento (identity-document types of the code table).
    std::unique_ptr<common::clsCombo> mnDocumento;
    AnfitrionEditor* fForm = nullptr;

    // 0 accept: checks the fields and adds the auxiliary; 1 cancel.
    void cmdStandard_Click(int Index);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;
    void closeEvent(QCloseEvent* e) override;

private:
    // True when the field is wrong (the message was shown).
    bool CampoConError(QWidget* control);
    bool Revisar(QWidget* control);
    void Cerrar();

    TablaAuxiliares rsAuxiliar;
    bool cerrando_ = false;
    bool validando_ = false;   // a check moves the focus itself
};

} // namespace vorlan::vouchers
