#pragma once
// The main window of a window test: its child windows are closed, and the deletions that closing
// posts are run, before the window itself and then the test's company go.
#include <memory>

#include <QCoreApplication>
#include <QEvent>

#include "mainwindow/Principal.h"

namespace vorlan::test {

// Closes every child window of `p` and runs the deletions the closing posted.
inline void CerrarHijas(app::Principal& p) {
    p.CerrarVentanas(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the child windows of `p`, then deletes it; nothing to close when it is empty.
inline void CerrarPrincipal(std::unique_ptr<app::Principal>& p) {
    if (p) CerrarHijas(*p);
    p.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace vorlan::test
