#pragma once
// The password change and the working-date dialogs of the main window.
#include <QDialog>
#include <initializer_list>
#include <string>
#include <vector>

#include "session/Sesion.h"
#include "shell/startup/Claves.h"

class QLineEdit;
class QPushButton;

namespace vorlan::shell {

// Sizes a dialog to its contents, wide enough to show its whole title, and centres it on the
// screen.
void PrepararDialogo(QWidget* d);
// Names the controls of an array: each gets the array's name and its index ("cmdStandard_1"),
// and its index as the property "Index".
void NombrarArreglo(std::initializer_list<QWidget*> controles, const char* nombre);

// "Cambio de Password": the logged-in user changes his own password. The current password is
// checked against the stored hash; the new one is written, hashed, to the user table that the
// login reads and to the copies of the company-year databases.
class CambioPassword : public QDialog {
    Q_OBJECT
public:
    // The new password is hashed at the cost given.
    CambioPassword(Sesion& s, QWidget* parent = nullptr, CostoClave costo = CostoClave::Interactivo);
    QLineEdit* txtCurrentPassword;
    QLineEdit* txtNewPassword;
    QLineEdit* txtBisNewPassword;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
    // The check made when the focus enters the new password; false with the message shown.
    bool VerificarActual();
    // "Aceptar": true when the password was changed and the dialog closed.
    bool Aceptar();
    // Files of company-year databases whose copy of the user could not be updated.
    const std::vector<std::string>& fallidos() const { return fallidos_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void actualizarCopias(const std::string& hash);
    Sesion& s_;
    CostoClave costo_;
    std::vector<std::string> fallidos_;
};

// "Fecha del Sistema": the working date of the session.
class FecSys : public QDialog {
    Q_OBJECT
public:
    FecSys(Sesion& s, QWidget* parent = nullptr);
    QLineEdit* txtDate;
    // "Aceptar": takes the date ("dd/mm/yyyy", or empty) and closes; false when the date is
    // not a valid date.
    bool Aceptar();

private:
    Sesion& s_;
};

} // namespace vorlan::shell
