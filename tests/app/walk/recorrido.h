#pragma once
// The keyboard walk of a window: Tab through every control it reaches, typing a short text, a
// digit string and Enter into each box and opening and closing each list, then Shift+Tab back;
// then every enabled button pressed once (the page a button shows walked in its turn), and
// Escape to leave. A watch on the modal windows walks each one that opens meanwhile (from the
// event loop its exec() runs) and closes it, so that no window waits on a user; what it had to
// close by force, every box or file dialog that skipped the scripted message service and every
// box in English is a fault. The boxes are answered with their default button, the file choices
// with a folder, a file name to write and a file that is no valid document of its kind. Each page
// of a window walked shows each access letter on one control only (LetrasCompartidas).
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTabBar>
#include <QRadioButton>
#include <QRegularExpression>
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
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ui/messages.h"

namespace vorlan::test {

// What the walk found wrong, one line each.
struct Hallazgos {
    std::vector<std::string> lineas;
    int ventanas = 0;    // windows and dialogs walked
    std::string nombres; // their names, in the order walked
    int tecleados = 0;   // boxes and lists typed into
    int pulsados = 0;    // buttons pressed
    std::string botones; // the buttons pressed, by window
    void agregar(const QWidget* w, const std::string& que) {
        lineas.push_back(que + ": " + (w ? (w->objectName().toStdString() + " (" + w->metaObject()->className() + ")")
                                         : std::string("?")));
    }
};

inline std::string NombreDe(const QWidget* w) {
    return w ? w->objectName().toStdString() + " (" + w->metaObject()->className() + ")" : std::string("?");
}

// The access letters the window `w` shows at once (its visible, enabled controls: the buttons, the
// check and option boxes, the labels that give their box the focus, the groups and the tabs of its
// tab bars), each with the controls that carry it, for the letters two controls carry: Alt and such
// a letter reaches only one of them (or only moves the focus between them).
inline std::vector<std::string> LetrasCompartidas(QWidget* w) {
    // A window of its own (a dialog, not a child of the main window's area) answers Alt and a
    // letter through the toolkit's shortcuts, which read the letter of every label with a buddy,
    // a label whose box is closed too; in the area the main window's key filter answers it, by
    // the controls that can take it.
    const bool propia = w->isWindow();
    std::map<QString, std::vector<std::string>> duenos;
    const auto anotar = [&](const QString& texto, const QWidget* c) {
        const QKeySequence letra = QKeySequence::mnemonic(texto);
        if (!letra.isEmpty()) duenos[letra.toString()].push_back(c->objectName().toStdString() + " \"" + texto.toStdString() + "\"");
    };
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w) || !c->isEnabled() || c->window() != w->window()) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) anotar(b->text(), c);
        else if (auto* l = qobject_cast<QLabel*>(c);
                 l && l->buddy() && (propia || (l->buddy()->isVisibleTo(w) && l->buddy()->isEnabled())))
            anotar(l->text(), c);
        else if (auto* g = qobject_cast<QGroupBox*>(c)) anotar(g->title(), c);
        else if (auto* t = qobject_cast<QTabBar*>(c))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i) && t->isTabEnabled(i)) anotar(t->tabText(i), c);
    }
    std::vector<std::string> r;
    for (const auto& [letra, controles] : duenos) {
        if (controles.size() < 2) continue;
        std::string lista;
        for (const auto& c : controles) lista += (lista.empty() ? "" : ", ") + c;
        r.push_back(letra.toStdString() + ": " + lista);
    }
    return r;
}

// The walk's answers to the program's boxes and file choices; a box whose text reads English is a
// fault. Installed while it lives, over the service in place.
class GuionRecorrido : public ui::MessageService {
public:
    GuionRecorrido(Hallazgos& h, std::filesystem::path carpeta) : h_(h), carpeta_(std::move(carpeta)), previo_(&ui::messages()) {
        std::filesystem::create_directories(carpeta_);
        ui::setMessageService(this);
    }
    ~GuionRecorrido() override { ui::setMessageService(previo_ == this ? nullptr : previo_); }
    GuionRecorrido(const GuionRecorrido&) = delete;
    GuionRecorrido& operator=(const GuionRecorrido&) = delete;

    ui::Answer show(const ui::MessageBox& box) override {
        textos.push_back(box.text);
        if (EnIngles(box.text) || EnIngles(box.title)) h_.agregar(nullptr, "caja en inglés: " + box.title + ": " + box.text);
        return box.defaultButton;
    }
    std::optional<std::filesystem::path> choose(const ui::FileChoice& c) override {
        ++elecciones;
        if (c.folder) return carpeta_;
        const std::string ext = Extension(c.filter);
        if (c.save) return carpeta_ / ("salida" + ext);
        // A file of the kind asked that holds no valid document of it.
        const std::filesystem::path f = carpeta_ / ("elegido" + ext);
        if (!std::filesystem::exists(f)) std::ofstream(f) << "no es un documento\n";
        return f;
    }

    // Words no Spanish text holds; a message made of the library's own English shows them.
    static bool EnIngles(const std::string& t) {
        static const QRegularExpression ingles(
            QStringLiteral("\\b(the|not|file|cannot|can't|failed|unable|exists|already|such|directory|permission|"
                           "denied|overflow|invalid|archive|missing|found|unknown|could|open|read|write|database|locked|busy|"
                           "no such)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        return ingles.match(QString::fromStdString(t)).hasMatch();
    }

    std::vector<std::string> textos;
    int elecciones = 0;

private:
    // The first extension of a filter ("Libros (*.xlsx);;..." gives ".xlsx"), ".txt" without one.
    static std::string Extension(const std::string& filtro) {
        const auto m = QRegularExpression(QStringLiteral("\\*(\\.[A-Za-z0-9]+)")).match(QString::fromStdString(filtro));
        return m.hasMatch() ? m.captured(1).toStdString() : std::string(".txt");
    }

    Hallazgos& h_;
    std::filesystem::path carpeta_;
    ui::MessageService* previo_;
};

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
        if (vivo(v) && profundidad_ <= kProfundidadBotones) pulsarBotones(v);
        if (vivo(v)) QTest::keyClick(foco(v), Qt::Key_Escape);
        QApplication::processEvents();
    }

    static constexpr int kMaxPasos = 120;
    // The depth of nested windows whose buttons are pressed (0 the window of the key).
    static constexpr int kProfundidadBotones = 2;

private:
    // Tab from each control in the order Tab visits them, typing into each box, then Shift+Tab
    // back from each.
    void pasada(const QPointer<QWidget>& v) {
        QWidget* w = v.data();
        letras(w);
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

    // How a button closes its page or window: 0 it does not, 1 it accepts, 2 it cancels or closes.
    static int Cierre(const QAbstractButton* b) {
        const QString t = b->text().remove(QLatin1Char('&')).trimmed().toLower();
        for (const char* c : {"cancelar", "cerrar", "salir", "terminar", "retornar", "regresar"})
            if (t == QLatin1String(c)) return 2;
        for (const char* c : {"aceptar", "grabar", "procesar", "generar", "ok", "sí", "si"})
            if (t == QString::fromUtf8(c)) return 1;
        return 0;
    }

    // The window's controls that take the keyboard, as a set: a press that changed them showed
    // another page, which is walked then.
    static std::set<const QWidget*> Vistos(QWidget* w) {
        std::set<const QWidget*> r;
        for (QWidget* c : w->findChildren<QWidget*>())
            if (enfocable(w, c)) r.insert(c);
        return r;
    }

    // Presses every enabled button of the window once, those that do not close it first, then
    // those that accept, then those that cancel; the page a press shows is walked with the
    // keyboard. A page left open by the presses is left with its cancel button.
    void pulsarBotones(const QPointer<QWidget>& v) {
        // Qt's own dialogs (printer, file, page set-up) are walked but not worked: their buttons
        // are the toolkit's, not the program's.
        if (v->inherits("QAbstractPrintDialog") || v->inherits("QPageSetupDialog") || qobject_cast<QFileDialog*>(v.data()))
            return;
        std::set<const QAbstractButton*> pulsados;
        QPointer<QAbstractButton> cancelar;
        for (int vuelta = 0; vuelta < kMaxPasos && vivo(v); ++vuelta) {
            QAbstractButton* elegido = nullptr;
            int clase = 3;
            for (QAbstractButton* b : v->findChildren<QAbstractButton*>()) {
                if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b) || pulsados.count(b)) continue;
                if (!b->isVisibleTo(v) || !b->isEnabled() || b->window() != v->window()) continue;
                // The tab bars' scroll arrows and the grids' corner buttons are parts of their
                // controls, not buttons of the window.
                if (b->parentWidget() && (b->parentWidget()->inherits("QTabBar") ||
                                          qobject_cast<QAbstractItemView*>(b->parentWidget())))
                    continue;
                const int c = Cierre(b);
                if (c < clase) {
                    clase = c;
                    elegido = b;
                }
            }
            if (!elegido) break;
            pulsados.insert(elegido);
            QPointer<QAbstractButton> b(elegido);
            if (clase == 2) cancelar = b;
            const auto antes = Vistos(v);
            ++h_.pulsados;
            h_.botones += (h_.botones.empty() ? "" : " ") + v->objectName().toStdString() + "." + b->objectName().toStdString();
            b->click();
            QApplication::processEvents();
            if (vivo(v) && Vistos(v) != antes) pasada(v);
        }
        if (vivo(v) && cancelar && cancelar->isVisibleTo(v) && cancelar->isEnabled()) {
            cancelar->click();
            QApplication::processEvents();
        }
    }

    // Each access letter the window shows at once names one control; the toolkit's own dialogs are
    // not the program's. A letter found shared is told once.
    void letras(QWidget* w) {
        if (w->inherits("QAbstractPrintDialog") || w->inherits("QPageSetupDialog") || qobject_cast<QFileDialog*>(w) ||
            qobject_cast<QMessageBox*>(w))
            return;
        for (const std::string& l : LetrasCompartidas(w)) {
            const std::string linea = "letra de dos controles en " + w->objectName().toStdString() + ": " + l;
            if (std::find(h_.lineas.begin(), h_.lineas.end(), linea) == h_.lineas.end()) h_.lineas.push_back(linea);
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
    } else if (qobject_cast<QFileDialog*>(m)) {
        h_.agregar(m, "elección de archivo fuera del servicio de mensajes: " + m->windowTitle().toStdString());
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
