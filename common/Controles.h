#pragma once
// Clearing and switching whole groups of a window's controls by the prefix of their names:
// "txt" text boxes, "cmb" combos, "op" option buttons, "lbl" labels.
#include <initializer_list>
#include <span>

class QWidget;

namespace vorlan::common {

// Empties the text of every control whose name begins with "txt" or "cmb".
void FormatoControles(QWidget* ventana);
// Switches every "txt", "cmb" and "op" control on or off.
void HabilitaControles(QWidget* ventana, bool habilitado);
// Switches every control of the window on or off but the "lbl" labels. Containers (frames,
// group boxes, tabs) are left alone, so the labels inside them keep their look.
void EnableControls(QWidget* ventana, bool habilitado);
// Switches every control of the list; a missing control (null) throws std::invalid_argument.
void HabilitaArreglo(bool habilitado, std::span<QWidget* const> controles);
inline void HabilitaArreglo(bool habilitado, std::initializer_list<QWidget*> controles) {
    HabilitaArreglo(habilitado, std::span<QWidget* const>(controles.begin(), controles.size()));
}

} // namespace vorlan::common
