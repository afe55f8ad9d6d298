#pragma once
// The task band "Tareas": one button per window of the window list, the active one pressed.
// A click hands the entry's key (the window's name) and identifier to the dispatcher.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace vorlan::app {

// One entry of the window list: identifier 20000 + n, the window's name (the key the
// dispatcher receives), its caption and whether it is the active child window.
struct EntradaVentana {
    int id = 0;
    QString nombre;
    QString caption;
    bool activa = false;
};

class BarraTareas : public QWidget {
    Q_OBJECT
public:
    explicit BarraTareas(QWidget* parent = nullptr);

    // Shows the list: one button per entry, in the list's order.
    void mostrar(const std::vector<EntradaVentana>& lista);
    const std::vector<QToolButton*>& botones() const { return botones_; }

    // A button clicked: the window's name and the entry's identifier.
    std::function<void(const QString& nombre, int id)> pulsada;

private:
    QHBoxLayout* fila_;
    std::vector<QToolButton*> botones_;
};

} // namespace vorlan::app
