#pragma once
// Small window helpers shared by the forms of the main program.
class QWidget;

namespace vorlan::shell { class clsStack; }

namespace vorlan::app {

// Centres a window on the screen, unless its tag (property "Tag") is "View".
void CentrarFormulario(QWidget* ventana);

// Saves the mouse pointer on the stack and shows the hourglass; the guard's end pops it back.
class CursorEspera {
public:
    explicit CursorEspera(shell::clsStack* pila);
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
private:
    shell::clsStack* pila_;
};

// True while the hourglass pointer shows (the choices of the selection dialogs then do nothing).
bool CursorOcupadoVisible();

} // namespace vorlan::app
