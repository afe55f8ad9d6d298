#pragma once
// Top-level windows as the window system has them. A top-level window kept inside the available area of its screen (the screen less the panels),
// its frame too: the window manager's title bar is never placed above the screen's top.
class QWidget;

namespace vorlan::ui {

// Once the window is shown, and again when the manager has framed it, a frame that reaches past
// the area is moved in, and made smaller when it is larger than the area.
void MantenerEnPantalla(QWidget& ventana);

// The same, at once: for a window already shown.
void AjustarAPantalla(QWidget& ventana);

// Takes in what the window system had sent the program until now (under X, every event the
// server sent before a round trip) and delivers it, while the windows it was sent to still exist.
void RecibirLoEnviado();

} // namespace vorlan::ui
