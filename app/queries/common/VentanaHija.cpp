/*
 * Keeps one child window per kind by searching the open subwindows with the caller's predicate
 * before calling its factory. A factory that throws leaves the area untouched, because the
 * subwindow is added only afterwards.
 */
#include "VentanaHija.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <exception>

#include "Mensajes.h"
#include "common/Formularios.h"
#include "host/Anfitrion.h"

namespace vorlan::app {

QWidget* AbrirVentanaHija(Anfitrion& principal, const std::function<bool(QWidget*)>& es,
                          const std::function<QWidget*()>& crear, const std::string& error) {
    for (auto* w : principal.mdi()->subWindowList()) {
        if (es(w->widget())) {
            w->show();
            principal.mdi()->setActiveSubWindow(w);
            return w->widget();
        }
    }
    QWidget* v = nullptr;
    try {
        v = crear();
    } catch (const std::exception& e) {
        MsgError(error + e.what());
        return nullptr;
    }
    QMdiSubWindow* sub = principal.mdi()->addSubWindow(v);
    // Closing deletes the subwindow together with the widget it holds, so a later call finds no
    // stale window and makes a new one.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    CentrarFormulario(sub);
    principal.mdi()->setActiveSubWindow(sub);
    return v;
}

} // namespace vorlan::app
