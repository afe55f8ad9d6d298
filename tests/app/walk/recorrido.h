#pragma once
// The keyboard walk of a window: Tab through every control it reaches, typing a short text, a
// digit string and Enter into each box and opening and closing each list, then Shift+Tab back and
// Escape to leave. A watch on the modal windows walks each one that opens meanwhile (from the
// event loop its exec() runs) and closes it, so that no window waits on a user; what it had to
// close by force, and every box that skipped the scripted message service, is a fault.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlan::test {

// What the walk found wrong, one line each.
struct Hallazgos {
    std::vector<std::string> lineas;
    int ventanas = 0;    // windows and dialogs walked
    std::string nombres; // their names, in the order walked
    int tecleados = 0;   // boxes and lists typed into
    void agregar(const QWidget* w, const std::string& que) {
        lineas.push_back(que + ": " + (w ? (w->objectName().toStdString() + " (" + w->metaObject()->className() + ")")
                                         : std::string("?")));
    }
};

inline std::string NombreDe(const QWidget* w) {
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")" : std::string("?");
}

class Recorredor;

// Walks each modal window that opens while it lives, then closes it. A modal opened from the walk
// of another is taken by a watch of its own (a timer does not fire again inside its own handler).
class VigiaModal : public QObject {
public:
    VigiaModal(Hallazgos& h, int profundidad) : h_(h), profundidad_(profundidad) {
        connect(&t_, &QTimer::timeout, this, &VigiaModal::revisar);
        t_.start(10);
    }
    void revisar();

private:
    Hallazgos& h_;
    int profundidad_;
    QTimer t_;
};

// The modal windows being walked: the watch of a nested one leaves them to the walk in course.
inline std::set<const QWidget*>& ModalesEnCurso() {
    static std::set<const QWidget*> enCurso;
    return enCurso;
}

class Recorredor {
public:
    explicit Recorredor(Hallazgos& h, int profundidad = 0) : h_(h), profundidad_(profundidad) {}

    // Walks the window `w` (a child window or a dialog), then presses Escape on it.
    void recorrer(QWidget* w) {
        QPointer<QWidget> v(w);
        if (!vivo(v)) return;
        ++h_.ventanas;
        h_.nombres += (h_.nombres.empty() ? "" : " ") + w->objectName().toStdString();
        QWidget* marco = w->window();
        marco->activateWindow();
        QApplication::processEvents();
        pasada(v);
        // The other pages of its tab controls, each shown and walked in turn.
        for (const QPointer<QTabWidget>& t : Pestanas(v)) {
            if (!t) continue;
            const int inicial = t->currentIndex();
            for (int i = 0; i < t->count() && vivo(v) && t; ++i) {
                if (i == inicial || !t->isTabEnabled(i) || !t->isVisible()) continue;
                t->setCurrentIndex(i);
                QApplication::processEvents();
                if (t && t->currentIndex() == i) pasada(v);
            }
            if (t && vivo(v) && t->isTabEnabled(inicial)) t->setCurrentIndex(inicial);
            QApplication::processEvents();
        }
        if (vivo(v)) QTest::keyClick(foco(v), Qt::Key_Escape);
        QApplication::processEvents();
    }

    static constexpr int kMaxPasos = 120;

private:
    // Tab from each control in the order Tab visits them, typing into each box, then Shift+Tab
    // back from each.
    void pasada(const QPointer<QWidget>& v) {
        QWidget* w = v.data();
        // The controls in the order Tab visits them. Each one gets the focus before its key: a
        // box that refuses what was typed keeps the focus, and the walk goes on past it.
        std::vector<QPointer<QWidget>> controles;
        for (QWidget* c = w->nextInFocusChain(); c && c != w && static_cast<int>(controles.size()) < kMaxPasos;
             c = c->nextInFocusChain())
            if (w->isAncestorOf(c) && enfocable(w, c)) controles.emplace_back(c);
        for (const auto& c : controles) {
            if (!vivo(v)) return;
            if (!c || !c->isVisible() || !c->isEnabled()) continue;
            if (foco(v) != c) c->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (!vivo(v) || !c) continue;
            actuar(v, c);
            if (!vivo(v)) return;
            if (c && c->isVisible() && c->isEnabled() && foco(v) != c) c->setFocus(Qt::TabFocusReason);
            QTest::keyClick(foco(v), Qt::Key_Tab);
            QApplication::processEvents();
        }
        for (auto i = controles.rbegin(); i != controles.rend() && vivo(v); ++i) {
            const auto& c = *i;
            if (!c || !c->isVisible() || !c->isEnabled()) continue;
            if (foco(v) != c) c->setFocus(Qt::BacktabFocusReason);
            QApplication::processEvents();
            if (!vivo(v)) return;
            QTest::keyClick(foco(v), Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
        }
    }

    static std::vector<QPointer<QTabWidget>> Pestanas(QWidget* w) {
        std::vector<QPointer<QTabWidget>> r;
        for (QTabWidget* t : w->findChildren<QTabWidget*>())
            if (t->isVisibleTo(w) && t->count() > 1) r.emplace_back(t);
        return r;
    }

    static bool vivo(const QPointer<QWidget>& v) { return v && v->isVisible(); }

    // The control that has the focus in the window, or the window itself.
    static QWidget* foco(const QPointer<QWidget>& v) {
        QWidget* f = v->window()->focusWidget();
        return f && (f == v || v->isAncestorOf(f)) ? f : v.data();
    }

    static bool enfocable(const QWidget* w, const QWidget* c) {
        return c->isVisibleTo(w) && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus);
    }

    // Types into a box, opens and closes a list.
    void actuar(const QPointer<QWidget>& v, QWidget* f) {
        QPointer<QWidget> control(f);
        QComboBox* lista = qobject_cast<QComboBox*>(f);
        if (!lista && f->parentWidget()) lista = qobject_cast<QComboBox*>(f->parentWidget());
        if (lista) {
            QPointer<QComboBox> l(lista);
            l->showPopup();
            QApplication::processEvents();
            if (l) l->hidePopup();
            QApplication::processEvents();
            if (!vivo(v) || !control || !l || !l->isEditable()) return;
        }
        const bool caja = qobject_cast<QLineEdit*>(f) || qobject_cast<QAbstractSpinBox*>(f) ||
                          qobject_cast<QTextEdit*>(f) || qobject_cast<QPlainTextEdit*>(f) ||
                          qobject_cast<QAbstractItemView*>(f) || lista;
        if (!caja) return;
        ++h_.tecleados;
        for (const char* texto : {"ab", "123"}) {
            if (!vivo(v) || !control || !control->hasFocus()) return;
            QTest::keyClicks(control, QString::fromLatin1(texto));
            QApplication::processEvents();
        }
        if (vivo(v) && control && control->hasFocus()) QTest::keyClick(control, Qt::Key_Return);
        QApplication::processEvents();
    }

    Hallazgos& h_;
    int profundidad_;
};

inline void VigiaModal::revisar() {
    // A pop-up menu or list left open is closed.
    if (QWidget* p = QApplication::activePopupWidget()) {
        p->close();
        return;
    }
    QWidget* m = QApplication::activeModalWidget();
    if (!m || ModalesEnCurso().count(m)) return;
    ModalesEnCurso().insert(m);
    QPointer<QWidget> modal(m);
    if (qobject_cast<QMessageBox*>(m)) {
        h_.agregar(m, "caja de mensaje fuera del servicio de mensajes: " + qobject_cast<QMessageBox*>(m)->text().toStdString());
    } else if (profundidad_ < 4) {
        VigiaModal anidada(h_, profundidad_ + 1);
        Recorredor(h_, profundidad_ + 1).recorrer(m);
    }
    if (modal && modal->isVisible()) {
        // Escape did not close it: the walk closes it as the window's close button would.
        if (auto* d = qobject_cast<QDialog*>(modal.data())) d->reject();
        if (modal && modal->isVisible()) modal->close();
        if (modal && modal->isVisible()) {
            h_.agregar(modal, "ventana modal que no se cierra");
            modal->hide();
        }
    }
    ModalesEnCurso().erase(m);
}

} // namespace vorlan::test
