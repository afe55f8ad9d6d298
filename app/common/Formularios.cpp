#include "common/Formularios.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "common/clsStack.h"

namespace vorlan::app {

void CentrarFormulario(QWidget* ventana) {
    if (!ventana) return;
    if (ventana->property("Tag").toString() == QStringLiteral("View")) return;
    QScreen* pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!pantalla) return;
    QRect area = pantalla->availableGeometry();
    QSize tam = ventana->frameSize().isValid() ? ventana->frameSize() : ventana->sizeHint();
    ventana->move(area.center() - QPoint(tam.width() / 2, tam.height() / 2));
}

CursorEspera::CursorEspera(shell::clsStack* pila) : pila_(pila) {
    int actual = QApplication::overrideCursor() ? static_cast<int>(QApplication::overrideCursor()->shape()) : -1;
    if (pila_) pila_->Push(db::Value(actual));
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera() {
    if (pila_) pila_->Pop();
    QApplication::restoreOverrideCursor();
}

bool CursorOcupadoVisible() {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace vorlan::app
