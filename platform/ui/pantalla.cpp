#include "ui/pantalla.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>

namespace vorlan::ui {

namespace {

// Watches its window's Show: the frame is known only once the manager framed the window, a
// moment after it is shown.
class VigiaPantalla : public QObject {
public:
    explicit VigiaPantalla(QWidget& ventana) : QObject(&ventana) { ventana.installEventFilter(this); }
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Show) {
            QPointer<QWidget> ventana(static_cast<QWidget*>(objeto));
            for (int espera : {0, 150, 400})
                QTimer::singleShot(espera, ventana, [ventana] {
                    if (ventana && ventana->isVisible()) AjustarAPantalla(*ventana);
                });
        }
        return false;
    }
};

} // namespace

void AjustarAPantalla(QWidget& ventana) {
    if (!ventana.isWindow() || ventana.isMaximized() || ventana.isFullScreen() || ventana.isMinimized()) return;
    QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect area = pantalla->availableGeometry();
    const QRect marco = ventana.frameGeometry(), cliente = ventana.geometry();
    // The manager's frame around the window: title bar and borders.
    const int izquierda = cliente.left() - marco.left(), arriba = cliente.top() - marco.top();
    const int derecha = marco.right() - cliente.right(), abajo = marco.bottom() - cliente.bottom();
    QSize tamano = cliente.size();
    if (marco.width() > area.width()) tamano.setWidth(std::max(1, area.width() - izquierda - derecha));
    if (marco.height() > area.height()) tamano.setHeight(std::max(1, area.height() - arriba - abajo));
    tamano = tamano.expandedTo(ventana.minimumSize()).boundedTo(ventana.maximumSize());
    if (tamano != cliente.size()) ventana.resize(tamano);
    const int ancho = tamano.width() + izquierda + derecha, alto = tamano.height() + arriba + abajo;
    const int x = std::clamp(marco.left(), area.left(), std::max(area.left(), area.right() + 1 - ancho));
    const int y = std::clamp(marco.top(), area.top(), std::max(area.top(), area.bottom() + 1 - alto));
    if (x != marco.left() || y != marco.top()) ventana.move(x, y);   // a window's move places its frame
}

void MantenerEnPantalla(QWidget& ventana) {
    // One watcher a window, however often it is asked for.
    if (ventana.property("vigiaPantalla").toBool()) return;
    ventana.setProperty("vigiaPantalla", true);
    new VigiaPantalla(ventana);
}

} // namespace vorlan::ui
