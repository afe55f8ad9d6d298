/*
 * Builds the year-change window, fills it from the processing year's tables and the next year's
 * file if there is one, and hands the user's choices to CambiarAnio. Loading runs in the
 * constructor, where the dialog cannot yet close itself, so a failure there sets a flag that is
 * acted on after the first show. The click handler turns the ticked boxes into a PedidoTraspaso,
 * runs the change with progress reported back to the window, and then either restores the controls
 * for another try or closes with accept.
 */
#include "yearchange/cambio/CambiodeAno.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "app/common/Formularios.h"
#include "common/Mensajes.h"
#include "database/TablasEmpresa.h"
#include "db/error.h"
#include "host/Anfitrion.h"
#include "queries/common/MarcoConsulta.h"
#include "recovery/Recuperacion.h"
#include "startup/Inicio.h"
#include "ui/messages.h"
#include "ui_CambiodeAno.h"

namespace vorlan::yearchange {

namespace {

QString q(const std::string& t) { return QString::fromStdString(t); }

template <class W>
W* control(QWidget* ventana, const char* arreglo, int i) {
    // The name is built from array and index, so "chkIndexados" with 3 looks for "chkIndexados_3".
    // findChild returns null when no child of type W has that name, and the results are used
    // unchecked, so renaming a box in the form must be matched here.
    return ventana->findChild<W*>(QStringLiteral("%1_%2").arg(QLatin1String(arreglo)).arg(i));
}

} // namespace

CambiodeAno::CambiodeAno(shell::Sesion& s, FuncionTraspaso traspaso, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CambiodeAno>()), s_(s), traspaso_(std::move(traspaso)) {
    ui->setupUi(this);
    ui->mImage1->setPixmap(QIcon(QStringLiteral(":/iconos/verificar.svg")).pixmap(16, 16));
    // Stays hidden because it serves as the store of the tick picture that cargar copies onto the
    // Image1 labels of marked groups.
    ui->mImage1->hide();
    for (auto* l : {ui->Label5_0, ui->Label5_1}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
        l->setPalette(p);
    }
    connect(ui->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    app::CentrarFormulario(this);
    // Comes last because it writes to the form's controls, which exist only after setupUi.
    cargar();
}

CambiodeAno::~CambiodeAno() = default;

// Each failure path shows its message here or leaves cerrarAlActivar_ set and returns early, so
// the later members may be unset. activar() then closes the window, and cmdStandard_Click refuses
// to run the change.
void CambiodeAno::cargar() {
    cerrarAlActivar_ = false;
    if (!recovery::AbrirTablasCambioAno(s_)) {
        cerrarAlActivar_ = true;
        return;
    }
    try {
        // Throws when the processing year is not four digits; the catch at the end of this method
        // shows the text and flags the window for closing.
        anoSiguiente_ = AnoSiguienteDe(s_.AnoProceso);
        ui->PgrsBarAll->setRange(1, 8);
        ui->PgrsBarAll->setValue(1);
        ui->Label1->setText(QStringLiteral("Transacciones a Procesar :0"));
        ui->Label2->setText(QStringLiteral("0% Completado"));
        setWindowTitle(windowTitle() + QStringLiteral(" Apertura ") + q(anoSiguiente_));

        using namespace shell::tabla;
        int i = 0;
        // The order fixes the positions in tablasSaldo_: Pl goes to 0, Sa to 1, and so on to AE at
        // 6. A change here shifts what readers of TablasSaldo() find at each index.
        for (int t : {Pl, Sa, Ex, SN, SE, AN, AE}) {
            const std::string& nombre = s_.ArchivosEmpresa[static_cast<std::size_t>(t)];
            if (!s_.BaseEmpresa.hasTable(nombre)) {
                app::MsgError("No se encuentra la tabla " + nombre + " de la base de datos de la empresa.");
                cerrarAlActivar_ = true;
                return;
            }
            tablasSaldo_[static_cast<std::size_t>(i++)] = nombre;
        }

        // The next year is only read here: nothing is made before "Aceptar".
        const auto archivo = RutaAnoSiguiente(s_, anoSiguiente_);
        std::optional<db::Database> siguiente;
        try {
            siguiente = AbrirAnoSiguiente(archivo, s_.ClaveBase);
        } catch (const db::DbError& e) {
            if (db::jet::isLockConflict(e.code())) app::ShowStandardMessage(20);
            else app::MsgError("No se puede crear nueva base de Datos\n" + archivo.string());
            cerrarAlActivar_ = true;
            return;
        }
        const EstadoGrupos g =
            ExaminarGrupos(s_.BaseEmpresa, siguiente ? &*siguiente : nullptr, s_.AnoProceso, anoSiguiente_);
        // Gives the next year's file back as soon as its marks are read, so the window does not
        // hold it open while the user decides or while CambiarAnio replaces it.
        siguiente.reset();
        for (int k = 0; k < kGrupos; ++k) {
            const auto u = static_cast<std::size_t>(k);
            auto* caja = control<QCheckBox>(this, "chkIndexados", k);
            caja->setEnabled(g.habilitado[u]);
            caja->setChecked(g.tildado[u]);
            // Only groups 0 to 8 have a mark label looked up; the test on k comes first, so for
            // group 9 no Image1_9 is asked for, whatever its mark.
            if (k <= kGrupoSaldos && g.marcado[u]) control<QLabel>(this, "Image1", k)->setPixmap(ui->mImage1->pixmap());
        }
        ui->Label5_1->setText(QStringLiteral("En ") + q(anoSiguiente_));

        const int largo = s_.NivelesCuenta.LongitudCuenta;
        saldos_ = std::make_unique<common::clsViewSaldos>(s_.BaseEmpresa, largo);
        saldos_->tcMesPro(s_.MesProceso);
        calculo_ = std::make_unique<common::clsCalculoSaldos>(s_.BaseEmpresa, largo);
        calculo_->Periodo(s_.MesProceso);

        // Remembered as well as shown, because cmdStandard_Click combines it with the box: the
        // 2020 chart option can be requested only when passing from 2019.
        plan2020_ = s_.AnoProceso == "2019";
        ui->chkPlandeCuentas->setVisible(plan2020_);
        if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 1);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        cerrarAlActivar_ = true;
    }
}

void CambiodeAno::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A window can be shown more than once, for instance after being hidden; the flag keeps the
    // activation checks to the first time.
    if (activado_) return;
    activado_ = true;
    // Queued rather than called directly, so that the show event finishes and the dialog is up
    // before activar() may call reject().
    QTimer::singleShot(0, this, [this] { activar(); });
}

void CambiodeAno::activar() {
    if (cerrarAlActivar_) {
        reject();
        return;
    }
    try {
        // A value above zero means a period is waiting for recovery: the message names it and the
        // window closes before a year change can start. An exception from the check closes it too.
        const int periodo = queries::PeriodoPorRecuperar(s_);
        if (periodo > 0) {
            ui::showMessage(queries::MensajeRecuperacion(periodo), "Error", ui::Icon::Critical);
            reject();
        }
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        reject();
    }
}

void CambiodeAno::avance(const std::string& texto, int valor, int maximo) {
    // An empty text keeps the current label and a maximum of zero or less leaves the bar alone, so
    // a caller can update either one by itself. With valor 12 and maximo 10 the bar stops at 10.
    if (!texto.empty()) ui->Label1->setText(q(texto));
    if (maximo > 0) {
        ui->PgrsBarAll->setRange(0, maximo);
        ui->PgrsBarAll->setValue(std::min(valor, maximo));
    }
    // Repaints the window during the long run while holding back mouse and keyboard input, so no
    // click is handled in the middle of the change.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CambiodeAno::cmdStandard_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (cerrarAlActivar_) return;
    PedidoTraspaso pedido;
    pedido.anioSiguiente = anoSiguiente_;
    for (int k = 0; k < kGrupos; ++k) {
        auto* caja = control<QCheckBox>(this, "chkIndexados", k);
        // A disabled box counts as not chosen even if ticked, so a group without rows to pass is
        // never requested.
        pedido.grupos[static_cast<std::size_t>(k)] = caja->isEnabled() && caja->isChecked();
    }
    pedido.planDeCuentas2020 = plan2020_ && ui->chkPlandeCuentas->isChecked();

    // Kept from before the run because progress overwrites the labels; a failed change puts them
    // back.
    const QString label1 = ui->Label1->text(), label2 = ui->Label2->text();
    ui->cmdStandard_0->setEnabled(false);
    ui->cmdStandard_1->setEnabled(false);
    ui->Label1->setText(QStringLiteral("Pasando Archivos al año ") + q(anoSiguiente_));
    ui->Label2->clear();
    ResultadoCambio r;
    {
        // The inner block ends the wait cursor's life before any message box below is shown.
        app::CursorEspera espera(s_.PilaCursor[0].get());
        r = CambiarAnio(s_, pedido, traspaso_,
                        [this](const std::string& t, int v, int m) { avance(t, v, m); });
    }
    if (!r.completo) {
        // Nothing of the next year changed: the window stays as it was for another try.
        if (r.enUso) app::ShowStandardMessage(20);
        else app::MsgError("No se pudo pasar al año " + anoSiguiente_ + ".\n" + r.error);
        ui->Label1->setText(label1);
        ui->Label2->setText(label2);
        ui->PgrsBarAll->setRange(1, 8);
        ui->PgrsBarAll->setValue(1);
        ui->cmdStandard_0->setEnabled(true);
        ui->cmdStandard_1->setEnabled(true);
        return;
    }
    if (!r.avisos.empty()) {
        std::string texto;
        // The line break goes before each notice except the first, so "a" and "b" become two lines
        // with no blank one at the end.
        for (const auto& a : r.avisos) texto += (texto.empty() ? "" : "\n") + a;
        app::MsgInformation(texto);
    }
    if (s_.enlaces.MostrarEstado) s_.enlaces.MostrarEstado(1, 1);
    app::ShowStandardMessage(14);
    accept();
}

db::Currency CambiodeAno::ViewSaldoActivo(const std::string& Cuenta, const std::string& Activo,
                                          const std::string& Tipo, const std::string& Numero,
                                          const std::string& tabla, std::optional<int> intMesIni,
                                          std::optional<int> intMesFin, std::optional<int> Partida) const {
    if (!calculo_) return db::Currency();
    std::optional<int> lado;
    // Folds any non-zero side into 1, so 5 asks for the credits just as 1 does; with no Partida,
    // lado stays empty and no side is chosen.
    if (Partida) lado = *Partida == 0 ? 0 : 1;
    return calculo_->SaldoActivo(Cuenta, Activo, Tipo, Numero, tabla, intMesIni.value_or(1), intMesFin, lado);
}

void RegistrarCambiodeAno(FuncionTraspaso traspaso) {
    // The passing is copied into the factory, while session and host are captured by reference and
    // must outlive the registered command. The window itself is built only when the factory is
    // called.
    shell::registrosComandos().push_back([traspaso](app::Anfitrion& p, shell::Sesion& s, shell::Entorno&) {
        p.registrarDialogo("CambiodeAño", [&s, &p, traspaso]() -> std::unique_ptr<QDialog> {
            return std::make_unique<CambiodeAno>(s, traspaso, p.ventana());
        });
    });
}

} // namespace vorlan::yearchange
