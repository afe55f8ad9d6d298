/*
 * Runs the balance recovery from a modal window and reports its outcome. The window is itself the
 * progress sink of the recovery object it owns, so Ejecutar works synchronously on the GUI thread
 * and calls back into the title, detail, bar and status methods here. A trial transaction at
 * construction decides whether the window stays open. After a run the result is turned into
 * messages in a fixed order, and the window then closes with accept, whether the run succeeded or
 * failed.
 */
#include "Cierre.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "app/common/Formularios.h"
#include "common/Mensajes.h"
#include "frmErrores.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "startup/Inicio.h"
#include "ui/messages.h"
#include "ui_Cierre.h"

namespace vorlan::recovery {

Cierre::Cierre(shell::Sesion& s, std::function<void(const std::string&)> estado, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::Cierre>()), s_(s), estado_(std::move(estado)), recuperacion_(s, *this) {
    ui->setupUi(this);
    ui->Dibujo->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    app::CentrarFormulario(this);
    connect(ui->chkAmarres, &QCheckBox::clicked, this, [this](bool marcado) { chkAmarres_Click(marcado); });
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    // TablasEnUso opens a transaction and rolls it back. It shows its own message and returns true
    // on any error, not just a lock, so nothing more is reported here.
    bloqueado_ = recuperacion_.TablasEnUso();
    if (!bloqueado_) Estado("Listo...");
}

// Defined here because deleting the Ui::Cierre held by the unique_ptr needs its complete type,
// which the header only forward declares.
Cierre::~Cierre() = default;

void Cierre::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The zero timer puts the close off until the event loop runs again, after this show event has
    // been handled.
    if (bloqueado_) QTimer::singleShot(0, this, &QDialog::reject);
}

void Cierre::chkAmarres_Click(bool marcado) {
    if (marcado)
        app::MsgWarning("Se eliminaran TODAS las Cuentas de Destino y se volveran crear.\n"
                        "Las Cuentas de Destino que no se desee eliminar deben estar en un\n"
                        "Voucher de Codigo '900' Asientos de Ajuste / Costo de Ventas.");
}

void Cierre::cmdStandard_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // These stay disabled for good: both outcomes end in accept.
    for (QWidget* w : {static_cast<QWidget*>(ui->cmdStandard_0), static_cast<QWidget*>(ui->cmdStandard_1),
                       static_cast<QWidget*>(ui->chkMes), static_cast<QWidget*>(ui->chkAmarres)})
        w->setEnabled(false);
    ui->Dibujo->setEnabled(true);
    ui->Dibujo->setChecked(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ResultadoRecuperacion r;
    try {
        r = recuperacion_.Ejecutar({ui->chkMes->isChecked(), ui->chkAmarres->isChecked()});
    } catch (const std::exception& e) {
        // Ejecutar returns most failures in r.error, but what it does before its own try block,
        // such as checking the period, can still throw.
        r.error = e.what();
    }
    // Restored before any message appears, so that the dialogs below do not show the wait cursor.
    QApplication::restoreOverrideCursor();
    ui->Dibujo->setChecked(false);
    ui->Dibujo->setEnabled(false);
    Refrescar();
    if (!r.completo) {
        // A held lock was already shown as message 20.
        if (r.error != app::TextoMensajeEstandar(20)) app::MsgError(r.error);
    } else {
        // The run is over: the bar stands full before the end is announced.
        ui->PgrsBarAll->setValue(ui->PgrsBarAll->maximum());
        // The run's own figures stop short of 100 because avanzar divides by total + 1: with 98
        // expense budget leaves the last call passes a total of 99 and gives 98 * 100 / 100 = 98%.
        Detalle("100% Completado");
        Refrescar();
        if (const std::string todo = MensajeTodoElEjercicio(r); !todo.empty()) app::MsgInformation(todo);
        if (!r.periodosBloqueados.empty()) {
            std::string lista;
            for (const auto& p : r.periodosBloqueados) lista += (lista.empty() ? "" : ", ") + p;
            app::MsgInformation("Los periodos cerrados (" + lista +
                                ") se recalcularon con sus líneas tal como están, sin regenerar amarres ni "
                                "actualizar las líneas.");
        }
        // Compacting comes after the commit, so its failure leaves the rebuilt balances in place.
        if (!r.compactada)
            app::MsgWarning("Los saldos se recuperaron, pero la base de datos no se pudo compactar porque está "
                            "siendo usada. Se compactará en otra ocasión.");
        if (r.descuadrados.empty()) {
            app::ShowStandardMessage(14);
        } else {
            // The end names the first vouchers the re-rating left unbalanced; the list holds them all.
            app::MsgWarning(MensajeFinal(r));
            std::vector<std::string> entradas;
            for (const auto& v : r.descuadrados) entradas.push_back(TextoDescuadrado(v));
            frmErrores lista(this);
            ListarErrores(lista, entradas);
            ui::modalDialogs()(lista);
        }
    }
    Estado("Listo...");
    accept();
}

void Cierre::Titulo(const std::string& t) { ui->Label1->setText(QString::fromStdString(t)); }
void Cierre::Detalle(const std::string& t) { ui->Label2->setText(QString::fromStdString(t)); }
void Cierre::Barra(int minimo, int maximo, int valor) {
    // The range goes first because the new value may lie outside the previous one, as when 0 to
    // 100 gives way to a count of lines.
    ui->PgrsBarAll->setRange(minimo, maximo);
    ui->PgrsBarAll->setValue(valor);
}
void Cierre::Caption(const std::string& t) { setWindowTitle(QString::fromStdString(t)); }
void Cierre::Estado(const std::string& t) {
    if (estado_) estado_(t);
}
// Repaints during the run while clicks and keys stay queued, so no user input is handled in the
// middle of the open transaction.
void Cierre::Refrescar() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void RegistrarComandoCierre() {
    // The inner lambda keeps references to the session and main window object, so both must
    // outlive the registered command.
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno&) {
        p.registrarDialogo("utCierre", [&s, &p]() -> std::unique_ptr<QDialog> {
            return std::make_unique<Cierre>(s, [&p](const std::string& t) { p.herramientas().setCaption("Status", t); },
                                            p.ventana());
        });
    });
}

} // namespace vorlan::recovery
