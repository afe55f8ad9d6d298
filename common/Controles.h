#pragma once
// Clearing and switching whole groups of a window's controls by the prefix of their names:
// "txt" text boxes, "cmb" combos, "op" option buttons, "lbl" labels; the placement of a window,
// the standard grid look and the busy pointer, which the main program's windows and the
// plug-ins' share.
#include <initializer_list>
#include <span>

class QAbstractItemView;
class QComboBox;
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

// Places a window: centred on its screen; a window whose property "Tag" is "View" takes the
// view geometry instead (left = (SW - W) / 8, top = (SH - H) / 10, width SW - 6 left, height
// SH - 8 top). A minimised window stays where it is.
void CentrarFormulario(QWidget* ventana);
// The view geometry of a window of size (w, h) on an area of size (sw, sh): left, top, width, height.
struct Geometria { int left, top, width, height; };
Geometria GeometriaVista(int sw, int sh, int w, int h);

// The standard grid look: white rows alternating with pale yellow (255, 255, 192), the current
// row in white on dark navy (0, 0, 64). Without a grid, the window's grid "TDBGrid1".
void ColoresGrilla(QWidget* ventana, QAbstractItemView* grilla = nullptr);

// The hourglass pointer for the length of a scope.
class RelojDeArena {
public:
    RelojDeArena();
    ~RelojDeArena();
    RelojDeArena(const RelojDeArena&) = delete;
    RelojDeArena& operator=(const RelojDeArena&) = delete;
};

// The width a text box needs to show `caracteres` upper-case characters whole, with its frame
// and margins.
int AnchoParaCaracteres(const QWidget* caja, int caracteres);

// Widens the drop-down list of a combo box to its longest text, within the screen, and keeps
// its texts whole: a narrow box never cuts the names it offers.
void AnchoListaDesplegable(QComboBox* combo);

// True while the hourglass pointer shows (the choices of the selection dialogs then do nothing).
bool CursorOcupadoVisible();

} // namespace vorlan::common
