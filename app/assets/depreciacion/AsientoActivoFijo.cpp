/*
 * Dialog that takes a voucher type and an issue date and runs the depreciation entry for the
 * processing month. The constructor proposes both values. The first button leads to
 * cmdStandard_Click, which tests the month's lock, asks about later months and validates both
 * boxes before it calls GenerarAsientoDepreciacion. Only a completed run ends in accept; a failed
 * one leaves the dialog open with its controls enabled again.
 */
#include "depreciacion/AsientoActivoFijo.h"

#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <algorithm>

#include "app/common/Formularios.h"
#include "asientos/Numeracion.h"
#include "common/CajasNumero.h"
#include "common/Controles.h"
#include "common/Mensajes.h"
#include "common/clsCadenas.h"
#include "common/clsCombo.h"
#include "database/TablasEmpresa.h"
#include "depreciacion/Depreciacion.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "startup/Entorno.h"
#include "startup/Inicio.h"
#include "ui_AsientoActivoFijo.h"

namespace vorlan::assets {

namespace {
constexpr const char* kClaveTipo = "TipoActivo";
// The prefixed key is for writing with setValue; LeerConfiguracion is given the bare name.
QString claveTipo() { return QStringLiteral("ApVorlan28/") + QLatin1String(kClaveTipo); }
// The date box without its mask: its digits.
bool fechaVacia(const QLineEdit* caja) {
    // A masked box returns its separators even when nothing has been typed, so isEmpty would not
    // detect a blank date.
    const QString t = caja->text();
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}
} // namespace

AsientoActivoFijo::AsientoActivoFijo(shell::Sesion& s, QSettings* settings,
                                     std::function<void(const std::string&)> estado, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AsientoActivoFijo>()), s_(s), settings_(settings),
      estado_(std::move(estado)), tipos_(std::make_unique<common::clsCombo>()) {
    ui->setupUi(this);
    setProperty("HelpContextID", kAyudaDepreciacion);
    mostrarEstado("Verificando files");
    app::CentrarFormulario(this);
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });

    tipos_->Combo(ui->cmbTipo);
    tipos_->Formato(this);
    tipos_->txtCode(ui->txtTipo);
    tipos_->ColBusqueda(1);
    // Column numbers follow the SELECT below, where 0 is Nombre and 1 is Codigo. Reordering that
    // list means changing these calls and the arguments of FindComboTrue.
    tipos_->ColRetorno(0);
    tipos_->LngRelleno(3);
    tipos_->BaseDatos(&s_.BaseEmpresa);
    tipos_->sQL("SELECT Nombre, Codigo FROM " + db::quoteName(s_.ArchivosEmpresa[shell::tabla::Vo]) +
                " ORDER BY Nombre");
    tipos_->Refrescar();

    // The last day of the processing month (the opening's January, the closing's December).
    const int mes = std::clamp(std::stoi(s_.MesProceso) - 1, 1, 12);
    // MesProceso runs one ahead of the calendar: "03" gives month 2, so the text starts "01/02/".
    // "01" would give 0 and is raised to 1; "14" would give 13 and is lowered to 12. The value
    // must be numeric, since std::stoi throws otherwise.
    const auto fin = common::clsCadenas::FechaFinMes("01/" + common::clsCadenas::PadLeft(std::to_string(mes), 2, "0") +
                                                     "/" + s_.AnoProceso);
    ui->txtFEmision->setText(QString::fromStdString(fin.display()));

    const std::string tipo = settings_ ? shell::LeerConfiguracion(*settings_, kClaveTipo, "300") : "300";
    ui->txtTipo->setText(QString::fromStdString(tipo));
    tipos_->FindComboTrue(ui->txtTipo->text(), 1, 0);
    mostrarEstado("Listo...");
}

AsientoActivoFijo::~AsientoActivoFijo() = default;

// Both accept and reject pass through done, so the type is remembered after a cancel too.
void AsientoActivoFijo::done(int r) {
    // The type used last is remembered; a box left empty keeps the earlier setting.
    if (settings_ && !ui->txtTipo->text().trimmed().isEmpty()) settings_->setValue(claveTipo(), ui->txtTipo->text());
    QDialog::done(r);
}

void AsientoActivoFijo::mostrarEstado(const std::string& t) {
    if (estado_) estado_(t);
}

// Shows the message for the first rule that fails and returns false, leaving the focus to the
// caller. Any other control passes.
bool AsientoActivoFijo::ValidarEntrada(QWidget* control) {
    if (control == ui->txtTipo) {
        const std::string t = ui->txtTipo->text().trimmed().toStdString();
        if (t.empty()) {
            app::ShowStandardMessage(1);
            return false;
        }
        // The padded code is written back to the box, "5" becoming "005", because both the lookup
        // below and the later run read the box.
        ui->txtTipo->setText(QString::fromStdString(common::clsCadenas::PadLeft(t, 3, "0")));
        if (tipos_->FindComboTrue(ui->txtTipo->text(), 1, 0).isEmpty()) {
            app::ShowStandardMessage(3);
            return false;
        }
        return true;
    }
    if (control == ui->txtFEmision) {
        if (fechaVacia(ui->txtFEmision)) {
            app::ShowStandardMessage(1);
            return false;
        }
        const auto fecha = LeerFechaEmision(ui->txtFEmision->text().toStdString());
        if (!fecha) {
            app::ShowStandardMessage(8, app::NombreCampo(ui->txtFEmision));
            return false;
        }
        // Tested last, as it needs a date that could be read.
        if (!EnMesDeProceso(s_, *fecha)) {
            app::MsgError(kFueraDelMes);
            return false;
        }
        return true;
    }
    return true;
}

// Takes a fraction, so 0.25 shows as 25. Processing events lets the bar repaint during the run;
// user input is held back until later, so a click cannot re-enter the dialog here.
void AsientoActivoFijo::MostrarAvance(double fraccion) {
    ui->Flood->setValue(static_cast<int>(fraccion * 100));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void AsientoActivoFijo::cmdStandard_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // Either source is enough to stop the run. The database is read only when the session does not
    // already say the month is locked, which catches a lock the session does not carry.
    if (s_.MesBloqueado == 1 || asientos::LeerBloqueo(s_.BaseEmpresa, s_.AnoProceso, s_.MesProceso) == 1) {
        app::ShowStandardMessage(7);
        reject();
        return;
    }
    // Padded here as well because ValidarEntrada has not run yet, and the search for later
    // vouchers needs the three-character code.
    const std::string tipo =
        common::clsCadenas::PadLeft(ui->txtTipo->text().trimmed().toStdString(), 3, "0");
    // A text comparison, correct only for two-digit months: "09" sorts before "13", but "9" would
    // not. For "05" the search receives 6 and 13 as its bounds.
    if (s_.MesProceso < "13") {
        // Later months that already hold vouchers of the type entered would be left out of date.
        const std::string lista =
            MesesConAsientosPosteriores(s_.BaseEmpresa, tipo, std::stoi(s_.MesProceso) + 1, 13, s_.AnoProceso);
        if (!lista.empty() &&
            !app::MsgQuestion("Se han generado Asientos Posteriores a este periodo.\n"
                              "Si genera el asiento en este periodo quedarian obsoletos los ya generados en los "
                              "meses de:\n" + lista + ".\n¿ Desea generar el asiento de todas maneras ?")) {
            reject();
            return;
        }
    }
    if (!ValidarEntrada(ui->txtTipo)) {
        ui->txtTipo->setFocus();
        return;
    }
    if (!ValidarEntrada(ui->txtFEmision)) {
        ui->txtFEmision->setFocus();
        return;
    }
    // Disabled before the run starts, because MostrarAvance processes events while it is under
    // way.
    common::EnableControls(this, false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    mostrarEstado("Eliminando Vouchers Anteriores...");
    const auto r = GenerarAsientoDepreciacion(s_, ui->txtTipo->text().toStdString(),
                                              ui->txtFEmision->text().toStdString(),
                                              [this](double f) { MostrarAvance(f); });
    // Override cursors are stacked, so this matches the single set above. It comes before both
    // outcomes, so no message appears under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!r.completo) {
        // The failure was shown and nothing changed: the entries stay for another try.
        common::EnableControls(this, true);
        mostrarEstado("Listo...");
        return;
    }
    // What the run did, assets passed over included, stays in the status panel.
    mostrarEstado("Voucher " + r.tipoNumero + ": " + std::to_string(r.depreciados) + " activo(s) depreciado(s), " +
                  std::to_string(r.omitidos.size()) + " sin depreciación.");
    // Each asset passed over is named with its reason, so that a missing set-up is not silent.
    if (!r.omitidos.empty()) app::MsgInformation(TextoOmitidos(r.omitidos));
    // Reached after the message about omitted assets, so the dialog stays open behind it. A run
    // with omissions still counts as completed.
    accept();
}

void RegistrarComandoDepreciacion() {
    // The inner function keeps references to the host, session and environment, so all three must
    // outlive the registered command. The settings pointer is read when the dialog is opened, not
    // at registration.
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        p.registrarDialogo("Depreciacion", [&s, &p, &e]() -> std::unique_ptr<QDialog> {
            return std::make_unique<AsientoActivoFijo>(
                s, e.settings, [&p](const std::string& t) { p.herramientas().setCaption("Status", t); }, p.ventana());
        });
    });
}

} // namespace vorlan::assets
