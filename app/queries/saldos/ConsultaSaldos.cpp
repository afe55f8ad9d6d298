/*
 * Shows one set of period sums in a dialog and prints a picture of that dialog. A caller
 * constructs the window, passes the figures to Llenar and then shows it; nothing here queries the
 * balances. The first show asks the session for a period to recover and closes the window again
 * when there is one or the question fails. Printing swaps the buttons for four normally hidden
 * labels, grabs the widget and restores it before the printer is opened.
 */
#include "saldos/ConsultaSaldos.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>

#include "Mensajes.h"
#include "common/MarcoConsulta.h"
#include "session/Sesion.h"
#include "ui/messages.h"
#include "ui_ConsultaSaldos.h"

namespace vorlan::app {

namespace {

QString monto(const db::Currency& c) { return QString::fromStdString(c.format("######,###,##0.00")); }

// Finds a box by its form name, so txtDebe with 3 gives "txtDebe_3". The form must hold boxes _0
// to _13 of each group, because Llenar uses the result directly.
QLineEdit* caja(QWidget* w, const char* nombre, int i) {
    return w->findChild<QLineEdit*>(QString::fromLatin1(nombre) + QLatin1Char('_') + QString::number(i));
}

} // namespace

ConsultaSaldos::ConsultaSaldos(shell::Sesion& s, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ConsultaSaldos>()), s_(s) {
    ui->setupUi(this);
    // These four labels belong to the printed image only; cmdImprimir shows them just for the
    // grab.
    for (auto* l : {ui->lblCuenta, ui->lblNombre, ui->lblRuc, ui->lblFecha}) l->setVisible(false);
    ui->frmAnalisis->setTitle(QStringLiteral("Ejercicio:  ") + QString::fromStdString(s_.AnoProceso));
    ui->TDBList1->setColumnCount(2);
    ui->TDBList1->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre")});
    ui->TDBList1->setColumnWidth(0, 100);
    ui->TDBList1->horizontalHeader()->setStretchLastSection(true);
    ui->TDBList1->verticalHeader()->setVisible(false);
    connect(ui->cmdImprimir, &QPushButton::clicked, this, &ConsultaSaldos::cmdImprimir);
    connect(ui->StandardCommand, &QPushButton::clicked, this, &QDialog::accept);
}

ConsultaSaldos::~ConsultaSaldos() = default;

void ConsultaSaldos::Llenar(const SumasSaldos& sumas, std::vector<std::pair<std::string, std::string>> filas,
                            const std::string& caption, const std::string& cuenta) {
    setWindowTitle(QString::fromStdString(caption));
    ui->lblCuenta->setText(QString::fromStdString(cuenta));
    ui->lblNombre->setText(QString::fromStdString(s_.NombreEmpresa));
    ui->lblRuc->setText(QString::fromStdString(s_.RucEmpresa));
    ui->lblFecha->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // All 14 rows are written, so a refill leaves no old figures behind. With periodos = 5, rows 0
    // to 4 show amounts and rows 5 to 13 are blank, not 0.00.
    for (int i = 0; i < 14; ++i) {
        const bool con = i < sumas.periodos;
        const auto k = static_cast<std::size_t>(i);
        caja(this, "txtDebe", i)->setText(con ? monto(sumas.debe[k]) : QString());
        caja(this, "txtHaber", i)->setText(con ? monto(sumas.haber[k]) : QString());
        caja(this, "txtSaldo", i)->setText(con ? monto(sumas.saldo[k]) : QString());
    }
    ui->txtTotal_0->setText(monto(sumas.totalDebe));
    ui->txtTotal_1->setText(monto(sumas.totalHaber));
    ui->txtTotal_2->setText(monto(sumas.totalSaldo));
    filas_ = std::move(filas);
    ui->TDBList1->setRowCount(static_cast<int>(filas_.size()));
    for (int r = 0; r < static_cast<int>(filas_.size()); ++r) {
        // The table widget owns the items and deletes the one it replaces, so Llenar can run
        // again.
        ui->TDBList1->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(filas_[static_cast<std::size_t>(r)].first)));
        ui->TDBList1->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(filas_[static_cast<std::size_t>(r)].second)));
    }
}

void ConsultaSaldos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt may send further show events to the same window; the check runs on the first one only.
    if (verificado_) return;
    verificado_ = true;
    int periodo = 0;
    try {
        periodo = queries::PeriodoPorRecuperar(s_);
    } catch (const std::exception& ex) {
        MsgError(ex.what());
        // -1 marks a failure that has already been told: the window still closes, but without the
        // recovery message.
        periodo = -1;
    }
    if (periodo == 0) return;
    if (periodo > 0)
        vorlan::ui::showMessage(queries::MensajeRecuperacion(periodo), "Error", vorlan::ui::Icon::Critical);
    // The rejection waits for the event loop, so it arrives after this show has finished and,
    // under exec(), once the dialog's own loop is running.
    QTimer::singleShot(0, this, &QDialog::reject);
}

void ConsultaSaldos::cmdImprimir() {
    // Tested before anything is hidden, so this return leaves the window as it was.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        MsgError("No hay una impresora predeterminada.");
        return;
    }
    ui->cmdImprimir->setVisible(false);
    ui->StandardCommand->setVisible(false);
    for (auto* l : {ui->lblCuenta, ui->lblNombre, ui->lblRuc, ui->lblFecha}) l->setVisible(true);
    const QPixmap imagen = grab();
    // The screen state comes back before the printer is opened, so a failed begin cannot leave the
    // buttons hidden.
    ui->cmdImprimir->setVisible(true);
    ui->StandardCommand->setVisible(true);
    for (auto* l : {ui->lblCuenta, ui->lblNombre, ui->lblRuc, ui->lblFecha}) l->setVisible(false);
    QPrinter impresora(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    QPainter p;
    if (!p.begin(&impresora)) {
        MsgError("No se pudo imprimir en la impresora predeterminada.");
        return;
    }
    const QRect area = p.viewport();
    // The largest size that fits the page with the proportions kept: an 800 x 600 image on a 4800
    // x 6800 area becomes 4800 x 3600, placed at the top left.
    const QSize tam = imagen.size().scaled(area.size(), Qt::KeepAspectRatio);
    p.drawPixmap(QRect(area.topLeft(), tam), imagen);
    p.end();
}

} // namespace vorlan::app
