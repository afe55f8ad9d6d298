#pragma once
// The frame of the declaration-file windows: the header band vsTop with its banner and the
// working indicator ssDibujo, the box txtDirectorio with "E&xaminar" (a folder, or the guests'
// workbook), and "&Aceptar" / "&Cancelar" (cmdStandard_0, cmdStandard_1). Accept disables every
// control, runs the window's job and closes the window; a failure of the job is shown in a box
// titled "Error" and nothing is written; records refused by the file's check (ArchivoNoValido)
// are listed in the error list frmErrores, and nothing is written. Cancel closes the window.
#include <QDialog>
#include <QString>
#include <filesystem>
#include <string>

#include "PDBComun/DeclaracionPDB.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace vorlan::plugins::pdb {

class VentanaPDB : public QDialog {
    Q_OBJECT
public:
    struct Forma {
        const char* nombre;          // the window's object name
        QString titulo;              // caption
        QString banner;              // header band text
        QString tituloExaminar;      // the chooser's title
        bool libro = false;          // the chooser picks a workbook, not a folder
        bool indicador = true;       // Accept shows ssDibujo
        bool aceptarConCarpeta = true;   // "&Aceptar" enabled only while the box holds a path
        int anchoTwips = 9570, altoTwips = 2850;
    };
    VentanaPDB(Forma forma, std::filesystem::path inicio, QWidget* owner = nullptr);

    QLabel* vsTop = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* ssDibujo = nullptr;
    QLineEdit* txtDirectorio = nullptr;
    QPushButton* cmdExaminar = nullptr;
    QPushButton* cmdStandard[2] = {nullptr, nullptr};

    // "E&xaminar": the chooser starts in the data folder; its answer (empty when cancelled) goes
    // into the box, and Accept is enabled exactly when the box is not empty.
    void cmdExaminar_Click();
    // 0 Accept, 1 Cancel.
    void cmdStandard_Click(int index);
    // The box's text without blanks at its ends.
    std::filesystem::path Ruta() const;

protected:
    // The window's job; throws on failure (the frame shows the message).
    virtual void Trabajo() = 0;
    // Where a window adds its own controls, between the box and the buttons.
    QVBoxLayout* cuerpo = nullptr;

private:
    Forma forma_;
    std::filesystem::path inicio_;
};

// Shows the window modally (through the program's modal-dialog service).
void MostrarModal(QDialog& ventana);

// The session values of an action checked: a company without a RUC gets the taxpayer check's
// message, a session that cannot serve gets its reason; false then, and no window opens.
bool SesionDeAccion(const common::ParametrosdeSesion& p, bool conTrabajo, SesionPDB& s);

// An action: the session checked, then the window V(session, owner) shown modally.
template <class V>
void EjecutarVentana(const common::ParametrosdeSesion& p, bool conTrabajo) {
    SesionPDB s;
    if (!SesionDeAccion(p, conTrabajo, s)) return;
    V ventana(s, p.NewHDC);
    MostrarModal(ventana);
}

} // namespace vorlan::plugins::pdb
