/*
 * Picks a window's controls by object name and class to clear or switch them in groups; it also
 * places windows, colours grids, measures widths and handles the wait cursor. The functions that
 * take a whole window go through controles(), filter with empieza() or esControl(), and end with
 * pintar() so the change shows before the caller goes on. HabilitaArreglo takes its list from the
 * caller and does not repaint. The one state shared between calls is Qt's stack of override
 * cursors, which RelojDeArena pushes to and pops from and CursorOcupadoVisible reads.
 */
#include "Controles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace vorlan::common {
namespace {

// The named controls of a window in creation order; Qt's own inner widgets have no name or a
// "qt_" one and are not the window's controls.
QList<QWidget*> controles(QWidget* ventana) {
    QList<QWidget*> r;
    if (!ventana) return r;
    // The search is recursive, so controls nested in frames and tabs are found too.
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        const QString n = w->objectName();
        if (!n.isEmpty() && !n.startsWith(QStringLiteral("qt_"))) r.push_back(w);
    }
    return r;
}

// Case matters: "txtNombre" matches "txt", "TxtNombre" does not.
bool empieza(const QWidget* w, std::initializer_list<const char*> prefijos) {
    for (const char* p : prefijos)
        if (w->objectName().startsWith(QLatin1String(p), Qt::CaseSensitive)) return true;
    return false;
}

// A control that takes input or acts: the kinds that have an enabled state of their own.
bool esControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// Repaints at once while clicks and keys stay queued, so the user cannot start another action
// halfway. Timers and other events still run here.
void pintar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

void FormatoControles(QWidget* ventana) {
    for (QWidget* w : controles(ventana)) {
        if (!empieza(w, {"txt", "cmb"})) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Index -1 selects nothing and leaves the items in the list; the text of an editable
            // box is cleared separately.
            c->setCurrentIndex(-1);
            if (c->isEditable()) c->clearEditText();
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) t->clear();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
        else if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) s->clear();
    }
    pintar();
}

// Goes by name alone, without a class check: a container named "op..." is switched too, and Qt
// disables its children with it.
void HabilitaControles(QWidget* ventana, bool habilitado) {
    for (QWidget* w : controles(ventana))
        if (empieza(w, {"txt", "cmb", "op"})) w->setEnabled(habilitado);
    pintar();
}

// Needs both tests: the class test leaves containers out, the name test spares a button or text
// box named "lbl...".
void EnableControls(QWidget* ventana, bool habilitado) {
    for (QWidget* w : controles(ventana))
        if (!empieza(w, {"lbl"}) && esControl(w)) w->setEnabled(habilitado);
    pintar();
}

void HabilitaArreglo(bool habilitado, std::span<QWidget* const> lista) {
    for (QWidget* w : lista) {
        // Controls ahead of the null entry have already been switched when this throws.
        if (!w) throw std::invalid_argument("Control inexistente en el arreglo");
        w->setEnabled(habilitado);
    }
}

// Fractions are kept until the end and each result is rounded once. A window of 800 x 600 on 1366
// x 768 gives left 70.75 and top 16.8, so the result is 71, 17, 942, 634; a width taken from the
// rounded left would be 940.
Geometria GeometriaVista(int sw, int sh, int w, int h) {
    const double left = (sw - w) / 8.0;
    const double top = (sh - h) / 10.0;
    return {static_cast<int>(left + 0.5), static_cast<int>(top + 0.5), static_cast<int>(sw - 6 * left + 0.5),
            static_cast<int>(sh - 8 * top + 0.5)};
}

void CentrarFormulario(QWidget* ventana) {
    if (!ventana || ventana->isMinimized()) return;
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    const QRect area = pantalla->availableGeometry();
    // The frame size counts the title bar and borders; the size hint stands in when it is not
    // valid.
    const QSize tam = ventana->frameSize().isValid() ? ventana->frameSize() : ventana->sizeHint();
    if (ventana->property("Tag").toString() == QStringLiteral("View")) {
        const Geometria g = GeometriaVista(area.width(), area.height(), tam.width(), tam.height());
        // The geometry is relative to the usable area, which need not start at (0, 0) when there
        // is a taskbar or a second screen.
        ventana->move(area.left() + g.left, area.top() + g.top);
        ventana->resize(g.width, g.height);
        return;
    }
    ventana->move(area.center() - QPoint(tam.width() / 2, tam.height() / 2));
}

void ColoresGrilla(QWidget* ventana, QAbstractItemView* grilla) {
    if (!grilla && ventana) grilla = ventana->findChild<QAbstractItemView*>(QStringLiteral("TDBGrid1"));
    if (!grilla) return;
    QPalette p = grilla->palette();
    // The Disabled group is left alone, so a disabled grid keeps its usual colours.
    for (auto grupo : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(grupo, QPalette::Base, QColor(255, 255, 255));
        p.setColor(grupo, QPalette::AlternateBase, QColor(255, 255, 192));
        p.setColor(grupo, QPalette::Highlight, QColor(0, 0, 64));
        p.setColor(grupo, QPalette::HighlightedText, QColor(255, 255, 255));
    }
    grilla->setPalette(p);
    grilla->setAlternatingRowColors(true);
}

// Override cursors stack, so nested scopes work: the pointer returns when the outermost one ends,
// also on an exception. A copy would pop twice, hence the deleted copy operations.
RelojDeArena::RelojDeArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
RelojDeArena::~RelojDeArena() { QApplication::restoreOverrideCursor(); }

int AnchoParaCaracteres(const QWidget* caja, int caracteres) {
    if (!caja || caracteres <= 0) return 0;
    // A line of capitals and blanks as names are written: 'N' is as wide as most capitals.
    const int texto = caja->fontMetrics().horizontalAdvance(QString(caracteres, QLatin1Char('N')));
    int margenes = 0;
    if (auto* e = qobject_cast<const QLineEdit*>(caja)) {
        const QMargins m = e->textMargins();
        margenes = m.left() + m.right();
    }
    // The frame and the inner margins of the style's line edit.
    QStyleOptionFrame opcion;
    opcion.initFrom(caja);
    opcion.lineWidth = caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcion, caja);
    // The style adds its own frame to the content width; height 0 is enough because the width
    // alone is used.
    const QSize total = caja->style()->sizeFromContents(QStyle::CT_LineEdit, &opcion, QSize(texto + margenes + 4, 0), caja);
    return total.width();
}

void AnchoListaDesplegable(QComboBox* combo) {
    if (!combo) return;
    QAbstractItemView* vista = combo->view();
    vista->setTextElideMode(Qt::ElideNone);
    const QScreen* pantalla = combo->screen() ? combo->screen() : QGuiApplication::primaryScreen();
    const int limite = pantalla ? pantalla->availableGeometry().width() - 20 : 1300;
    // Measures the items present now, so it belongs after the list is filled. With 1920 pixels
    // available the limit is 1900: a longest text of 500 gives 532, one of 2400 gives 1900.
    vista->setMinimumWidth(std::min(limite, vista->sizeHintForColumn(0) + 32));
}

bool CursorOcupadoVisible() {
    // Looks at the top of the cursor stack, whoever set it; without an override the pointer is
    // null and the answer is false.
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace vorlan::common
