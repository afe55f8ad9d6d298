#pragma once
// "Códigos Financieros": the modal dialog that adds a cash-flow code or changes the name and
// sign of one. The code's first letter gives its group (A to C activities, D reconciliation).
// On "&Aceptar" the code and the name are checked, the row is written (prefix "FD") and the
// session's ResultadoDialogo holds the new code after an add, the sign followed by the name after
// a modify, "Ok" for another option; "&Cancelar" leaves it empty. A failed write is shown and the
// dialog stays open with what was typed.
#include <QDialog>
#include <cstdint>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vorlan::shell { struct Sesion; }

namespace vorlan::flujo {

class AgregarFinancieros : public QDialog {
    Q_OBJECT
public:
    explicit AgregarFinancieros(shell::Sesion& s, QWidget* parent = nullptr);

    // 0 add a code, 1 modify the code sPreCode; set before the dialog is shown.
    std::int16_t CurrentOption = 0;
    std::string sPreCode;

    QLineEdit* txtCodigo = nullptr;
    QLineEdit* txtNombre = nullptr;
    QComboBox* cmbSigno = nullptr;
    QPushButton* cmdStandard_0 = nullptr;
    QPushButton* cmdStandard_1 = nullptr;

public slots:
    void Aceptar();
    void Cancelar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void cargar();
    bool validarCodigo();
    bool validarNombre();

    shell::Sesion& s_;
    bool cargado_ = false;
};

} // namespace vorlan::flujo
