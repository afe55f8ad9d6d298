#include "ui/pantalla.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace vorlan::ui {

namespace {

// How long after its Show a window's frame is watched: the manager frames and places the window
// a moment after it is mapped, a busy one later still.
constexpr int kVigilancia = 3000;

xcb_connection_t* ConexionX() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t AtomoExtensiones(xcb_connection_t* c) {
    static xcb_atom_t atomo = XCB_ATOM_NONE;
    if (atomo == XCB_ATOM_NONE) {
        static constexpr char nombre[] = "_NET_FRAME_EXTENTS";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nombre - 1, nombre), nullptr), &std::free);
        if (r) atomo = r->atom;
    }
    return atomo;
}

// The window and its frame as the X server has them: the client's place on the root window and
// the borders the manager drew around it (_NET_FRAME_EXTENTS). What the toolkit reports is the
// place the manager last said it chose, which some managers (icewm) do not keep.
struct Marco {
    QRect cliente;
    QMargins bordes;
};

std::optional<Marco> MarcoEnElServidor(const QWidget& ventana) {
    xcb_connection_t* c = ConexionX();
    if (!c || !ventana.windowHandle()) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(ventana.winId());
    using Geometria = std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)>;
    Geometria g(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    if (!g) return std::nullopt;
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> t(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, g->root, 0, 0), nullptr), &std::free);
    if (!t) return std::nullopt;
    // Qt's own margins where the manager sets no extents on the window.
    Marco m{QRect(t->dst_x, t->dst_y, g->width, g->height), ventana.windowHandle()->frameMargins()};
    if (const xcb_atom_t atomo = AtomoExtensiones(c); atomo != XCB_ATOM_NONE) {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> p(
            xcb_get_property_reply(c, xcb_get_property(c, 0, id, atomo, XCB_ATOM_CARDINAL, 0, 4), nullptr), &std::free);
        if (p && p->format == 32 && xcb_get_property_value_length(p.get()) == 16) {
            std::array<std::uint32_t, 4> e{};   // left, right, top, bottom
            std::copy_n(static_cast<const std::uint32_t*>(xcb_get_property_value(p.get())), 4, e.begin());
            m.bordes = QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
        }
    }
    return m;
}

// Watches its window from each Show for a while: every move or resize the manager makes (it frames
// the window, then places it) and the frame extents it sets are followed by an adjustment, once
// the toolkit has taken them in.
class VigiaPantalla : public QObject, public QAbstractNativeEventFilter {
public:
    explicit VigiaPantalla(QWidget& ventana) : QObject(&ventana), ventana_(&ventana) {
        ventana.installEventFilter(this);
        fin_.setSingleShot(true);
        // The window system's events are looked at during the watch only.
        QObject::connect(&fin_, &QTimer::timeout, this, [this] { qApp->removeNativeEventFilter(this); });
    }
    ~VigiaPantalla() override { qApp->removeNativeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::Show:
            desde_.start();
            qApp->installNativeEventFilter(this);   // once: installed again, it is moved to the front
            fin_.start(kVigilancia);
            pedir();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (vigilando()) pedir();
            break;
        default:
            break;
        }
        return false;
    }
    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override {
        if (!vigilando() || tipo != "xcb_generic_event_t" || !ventana_) return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(mensaje);
        const auto propia = static_cast<xcb_window_t>(ventana_->winId());
        switch (e->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY:
            if (const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e); p->window == propia) pedir();
            break;
        case XCB_REPARENT_NOTIFY:
            if (const auto* r = reinterpret_cast<const xcb_reparent_notify_event_t*>(e); r->window == propia) pedir();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool vigilando() const { return desde_.isValid() && desde_.elapsed() < kVigilancia; }
    // One adjustment for the events of a moment, after the toolkit has handled them.
    void pedir() {
        if (pendiente_) return;
        pendiente_ = true;
        QTimer::singleShot(0, this, [this] {
            pendiente_ = false;
            if (ventana_ && ventana_->isVisible()) AjustarAPantalla(*ventana_);
        });
    }
    QPointer<QWidget> ventana_;
    QElapsedTimer desde_;
    QTimer fin_;
    bool pendiente_ = false;
};

} // namespace

void AjustarAPantalla(QWidget& ventana) {
    if (!ventana.isWindow() || ventana.isMaximized() || ventana.isFullScreen() || ventana.isMinimized()) return;
    QScreen* pantalla = ventana.screen() ? ventana.screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect area = pantalla->availableGeometry();
    QRect cliente = ventana.geometry();
    // The manager's frame around the window: title bar and borders.
    const QRect segunQt = ventana.frameGeometry();
    QMargins bordes(cliente.left() - segunQt.left(), cliente.top() - segunQt.top(), segunQt.right() - cliente.right(),
                    segunQt.bottom() - cliente.bottom());
    if (const auto real = MarcoEnElServidor(ventana)) {
        cliente = real->cliente;
        bordes = real->bordes;
    }
    const QRect marco = cliente.marginsAdded(bordes);
    const int horizontal = bordes.left() + bordes.right(), vertical = bordes.top() + bordes.bottom();
    QSize tamano = ventana.size();
    if (marco.width() > area.width()) tamano.setWidth(std::max(1, area.width() - horizontal));
    if (marco.height() > area.height()) tamano.setHeight(std::max(1, area.height() - vertical));
    tamano = tamano.expandedTo(ventana.minimumSize()).boundedTo(ventana.maximumSize());
    if (tamano != ventana.size()) ventana.resize(tamano);
    const int ancho = tamano.width() + horizontal, alto = tamano.height() + vertical;
    const int x = std::clamp(marco.left(), area.left(), std::max(area.left(), area.right() + 1 - ancho));
    const int y = std::clamp(marco.top(), area.top(), std::max(area.top(), area.bottom() + 1 - alto));
    if (x == marco.left() && y == marco.top()) return;
    // The frame's place asked for as such: the toolkit's idea of where the window lies may be
    // the place the manager said, not the one it kept.
    if (QWindow* w = ventana.windowHandle())
        w->setFramePosition(QPoint(x, y));
    else
        ventana.move(x, y);
}

void RecibirLoEnviado() {
    if (xcb_connection_t* c = ConexionX()) {
        // The reply comes after every event the server sent before it.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    QCoreApplication::processEvents();
}

void MantenerEnPantalla(QWidget& ventana) {
    // One watcher a window, however often it is asked for.
    if (ventana.property("vigiaPantalla").toBool()) return;
    ventana.setProperty("vigiaPantalla", true);
    new VigiaPantalla(ventana);
}

} // namespace vorlan::ui
