#include "mainwindow/BarraTareas.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vorlan::app {

BarraTareas::BarraTareas(QWidget* parent) : QWidget(parent), fila_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("miTaskbarWindowList"));
    fila_->setContentsMargins(0, 0, 0, 0);
    fila_->setSpacing(2);
    fila_->addStretch(1);
}

void BarraTareas::mostrar(const std::vector<EntradaVentana>& lista) {
    // Released later: the list may be rebuilt while one of its buttons is being clicked.
    for (QToolButton* b : botones_) {
        fila_->removeWidget(b);
        b->hide();
        b->deleteLater();
    }
    botones_.clear();
    for (const auto& e : lista) {
        auto* b = new QToolButton(this);
        // The caption goes without "&": a button text would turn its digit into an access key.
        b->setText(e.caption);
        b->setToolTip(e.caption);
        b->setCheckable(true);
        b->setChecked(e.activa);
        b->setAutoRaise(true);
        b->setMaximumWidth(220);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setProperty("id", e.id);
        const QString nombre = e.nombre;
        const int id = e.id;
        connect(b, &QToolButton::clicked, this, [this, b, nombre, id] {
            b->setChecked(true);   // the pressed button stays pressed until the list says otherwise
            if (pulsada) pulsada(nombre, id);
        });
        fila_->insertWidget(fila_->count() - 1, b);
        b->show();
        botones_.push_back(b);
    }
}

} // namespace vorlan::app
