#pragma once
// The access letters of a window: each letter with the control that owns it (its object name),
// from the buttons, the labels with a buddy and the tabs of the window's tab widgets. A letter
// two controls own is a test failure naming both. With `activos`, only the controls shown and
// enabled count, as Qt's shortcut map counts them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>
#include <map>

namespace vorlan::test {

inline std::map<QString, QString> LetrasDeAcceso(QWidget& ventana, bool activos) {
    std::map<QString, QString> duenos;
    auto registrar = [&](const QString& texto, const QString& control) {
        const QString tecla = QKeySequence::mnemonic(texto).toString();
        if (tecla.isEmpty()) return;
        const auto [it, nueva] = duenos.emplace(tecla, control);
        EXPECT_TRUE(nueva) << tecla.toStdString() << ": " << it->second.toStdString() << " y " << control.toStdString();
    };
    const auto cuenta = [&](const QWidget* w) { return !activos || (w->isVisible() && w->isEnabled()); };
    for (auto* b : ventana.findChildren<QAbstractButton*>())
        if (cuenta(b)) registrar(b->text(), b->objectName());
    for (auto* l : ventana.findChildren<QLabel*>())
        if (l->buddy() && cuenta(l)) registrar(l->text(), l->objectName());
    for (auto* t : ventana.findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (!activos || (t->isTabEnabled(i) && t->isTabVisible(i))) registrar(t->tabText(i), t->widget(i)->objectName());
    return duenos;
}

} // namespace vorlan::test
