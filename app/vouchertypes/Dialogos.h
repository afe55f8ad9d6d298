#pragma once
// The dialogs of the voucher types: the formula editor, the copy of types from another company,
// the change of a type's code, the view of a type's template and the renumbering of a voucher.
// Each answers in the session's dialog answer (RespuestaDialogo); a dialog closed from its frame
// answers as its cancel does.
#include <QDialog>
#include <string>
#include <vector>

#include "database/TablasEmpresa.h"
#include "FormularioMaestro.h"
#include "vouchertypes/Vinculos.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QTableWidget;

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::vouchertypes {

// The dialogs end their controls' signals to them as they go, as the master forms do.
using masters::SoltarSenales;

// The session's table names as the voucher-type code takes them.
shell::NombresTablas TablasDeSesion(const shell::Sesion& s);

// The formula editor. Answer: "" accepted (the formula in ValorDialogo), "Ç" cancelled.
class Formula : public QDialog {
    Q_OBJECT
public:
    Formula(shell::Sesion& s, int lineas, const std::string& sCellFlex, QSettings* settings = nullptr,
            QWidget* parent = nullptr);
    ~Formula() override;
    // Checks txtFormula (upper-cased, trimmed); shows the refusal and keeps the focus there.
    bool ValidateField(QWidget* ctrl);
    void cmdStandard_Click(int indice);
    std::string ValorDialogo;
    QLineEdit* txtFormula = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Sesion& s_;
    int lineas_;
    QSettings* settings_;
    bool respondido_ = false;
};

// Copies the voucher types and templates the company lacks from another registered company's
// database of the same year. Answer: "1" after a copy, "" otherwise.
class SeleccionVoucher : public QDialog {
    Q_OBJECT
public:
    explicit SeleccionVoucher(shell::Sesion& s, QWidget* parent = nullptr);
    ~SeleccionVoucher() override { SoltarSenales(this); }
    void cmdStandard_Click(int indice);
    // The company-year database file of a registered company's row.
    std::filesystem::path ArchivoOrigen(int fila) const;
    QTableWidget* TDBGrid1 = nullptr;
    // The copied links that were cleared, shown after the copy.
    std::vector<std::string> vinculosLimpios;

private:
    shell::Sesion& s_;
};

// A new code for a voucher type. Answer: the new code, or "Ç".
class ChangeTipo : public QDialog {
    Q_OBJECT
public:
    ChangeTipo(shell::Sesion& s, const std::string& codigoViejo, QWidget* parent = nullptr);
    ~ChangeTipo() override { SoltarSenales(this); }
    bool ValidarCodigoNuevo(QWidget* ctrl);
    void cmdStandard_Click(int indice);
    QLineEdit* txtTipo = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    shell::Sesion& s_;
    std::string viejo_;
    bool respondido_ = false;
};

// The template of a voucher type and of its linked type, each line marked by the check of its
// account. Changes nothing.
class ViewVoucher : public QDialog {
    Q_OBJECT
public:
    // tipo: the type's code; caption: its name as the voucher window shows it; vinculo and fila:
    // the type's link and line letter.
    ViewVoucher(shell::Sesion& s, const std::string& tipo, const std::string& caption, const std::string& vinculo,
                const std::string& fila, QWidget* parent = nullptr);
    // The same, reading the link and letter of the type from the company database.
    ViewVoucher(shell::Sesion& s, const std::string& tipo, const std::string& caption, QWidget* parent = nullptr);
    QTableWidget* TDBGrid2 = nullptr;
    QTableWidget* TDBGrid3 = nullptr;
    QLineEdit *txtVinculo = nullptr, *txtNVinculo = nullptr, *txtFila = nullptr;
    QWidget* vsBottom = nullptr;

private:
    void montar(const std::string& tipo, const std::string& vinculo, const std::string& fila);
    shell::Sesion& s_;
};

// Renumbers a voucher of the processing month. Answer: "0" when nothing changed, else the new
// type and number (nine characters) followed by the type's name.
class ChangeVoucher : public QDialog {
    Q_OBJECT
public:
    ChangeVoucher(shell::Sesion& s, const std::string& sTipo, const std::string& sNumero, QWidget* parent = nullptr);
    ~ChangeVoucher() override { SoltarSenales(this); }
    bool ValidarCampo(QWidget* ctrl);
    void cmdStandard_Click(int indice);
    // Leaving the code box: pads it and shows its type.
    void txtTipo_LostFocus();
    QLineEdit *txtTipo = nullptr, *txtNumero = nullptr;
    QComboBox* cmbTipo = nullptr;

private:
    shell::Sesion& s_;
    std::string tipo_, numero_;
};

// The voucher window's renumbering: refused with standard message 7 while the month is locked;
// otherwise the dialog, modal over `parent`. Answers RespuestaDialogo ("0" when nothing changed).
std::string AbrirChangeVoucher(shell::Sesion& s, const std::string& sTipo, const std::string& sNumero, QWidget* parent);

} // namespace vorlan::vouchertypes
