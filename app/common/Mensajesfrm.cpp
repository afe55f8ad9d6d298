/*
 * Builds a tool window that stays on top, with one sunken label whose text mostrar replaces.
 */
#include "common/Mensajesfrm.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/messages.h"

namespace vorlan::app {

Mensajesfrm::Mensajesfrm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Mensajesfrm");
    setWindowTitle(QString::fromStdString(ui::applicationTitle()));
    vsMensaje_ = new QLabel(this);
    vsMensaje_->setObjectName("vsMensaje");
    vsMensaje_->setFrameShape(QFrame::Panel);
    vsMensaje_->setFrameShadow(QFrame::Sunken);
    vsMensaje_->setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vsMensaje_);
}

void Mensajesfrm::mostrar(const QString& texto) {
    vsMensaje_->setText(texto);
    // Unlike update, repaint draws immediately, so the line appears even while a long loop keeps
    // the event loop waiting.
    vsMensaje_->repaint();
}

} // namespace vorlan::app
