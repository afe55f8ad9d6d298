#pragma once
// Opening a query window in the main window's area: the open one of its kind is brought to the
// front, otherwise a new one is made and shown (its failure told, nothing opened).
#include <functional>
#include <string>

class QWidget;

namespace vorlan::app {

class Anfitrion;

// `es`: whether an open child window is the one asked for. `crear`: makes the window (it may
// throw; the error is shown after `error`). Returns the window shown, or nullptr.
QWidget* AbrirVentanaHija(Anfitrion& principal, const std::function<bool(QWidget*)>& es,
                          const std::function<QWidget*()>& crear, const std::string& error);

} // namespace vorlan::app
