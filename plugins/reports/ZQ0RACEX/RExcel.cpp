/*
 * Writes the fixed-asset workbook while a modal wait box is on screen. The command hands the box a
 * lambda; the box runs it once after being shown and then closes, which ends the modal call. The
 * result comes back through what the lambda captures: the file in archivo_ or the text in error.
 * Only then is the error shown or the workbook opened.
 */
#include "RExcel.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

#include "Mensajes.h"
#include "RelacionActivos.h"
#include "report/salida.h"
#include "ui/messages.h"

namespace vorlan::plugins {

namespace {
constexpr int kSelectorActivos = 13;
}

frmMessage::frmMessage(std::function<void()> trabajo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), trabajo_(std::move(trabajo)) {
    setObjectName(QStringLiteral("frmMessage"));
    setModal(true);
    setFixedSize(260, 60);
    lblLabels = new QLabel(QString::fromStdString(sMessage_), this);
    lblLabels->setObjectName(QStringLiteral("lblLabels"));
    lblLabels->setAlignment(Qt::AlignCenter);
    QFont f = lblLabels->font();
    f.setPointSizeF(8.25);
    f.setBold(true);
    lblLabels->setFont(f);
    auto* l = new QHBoxLayout(this);
    l->addWidget(lblLabels);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &frmMessage::Timer_Timer);
    if (const QScreen* pantalla = QApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void frmMessage::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt can deliver a show event again to a window already shown once; activado_ keeps the work
    // to a single run.
    if (activado_) return;
    activado_ = true;
    lblLabels->setText(QString::fromStdString(sMessage_));
    posicion_ = 1;
    Timer->start();
    // The work starts once the box is on screen, then the box closes.
    QTimer::singleShot(0, this, [this] {
        if (trabajo_) trabajo_();
        Timer->stop();
        accept();
    });
}

void frmMessage::Timer_Timer() {
    lblLabels->setText(QString::fromStdString(sMessage_.substr(0, static_cast<std::size_t>(posicion_))));
    // The 21 characters of the message give the lengths 1, 2 and so on up to 21, then 1 again, so
    // a tick never empties the label.
    posicion_ = posicion_ == static_cast<int>(sMessage_.size()) ? 1 : posicion_ + 1;
}

void RExcel::RExcel_Execute() {
    archivo_.reset();
    const common::ParametrosdeSesion& p = Parametros();
    std::string error;
    frmMessage caja([&] {
        if (p.tiReporte != kSelectorActivos) return;
        // The work runs inside a timer callback of the event loop, so an exception is kept as text
        // here instead of passing through Qt.
        try {
            activos_excel::EntradaRelacion e;
            e.empresa = p.tdbEmpresa;
            e.ano = p.tcAnoPro;
            e.mesPro = p.tcMesPro;
            e.longCta = p.tiLongCta;
            e.cia = p.tcCia;
            e.carpeta = p.tdbWork ? p.tdbWork->path().parent_path() : p.tcPath;
            // The work holds the window thread; without these calls the box's 100 ms timer would
            // not fire until the end.
            e.ceder = [] { QCoreApplication::processEvents(); };
            archivo_ = activos_excel::GenerarRelacionActivos(e);
        } catch (const std::exception& ex) {
            error = ex.what();
        }
    });
    ui::modalDialogs()(caja);
    if (!error.empty()) {
        app::MsgError("No se pudo generar la relación de activos fijos: " + error);
        return;
    }
    if (archivo_) report::AbrirEnAplicacion(*archivo_);
}

void registrarZQ0RACEX(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RACEX", [] { return std::make_unique<RExcel>(); });
    registro.Registrar("ZQ0RACEX.RExcel", [] { return std::make_unique<RExcel>(); });
}

} // namespace vorlan::plugins
