/*
 * Gathers ranges of bank accounts, dates, auxiliaries and document types and shows the resulting
 * report in the same window. The constructor loads the account lists into the shared frame
 * `marco_`, sets the default ranges and obtains the work table names. Moving to the tab with index
 * 1 validates the ranges, reads them from the controls, has the free function
 * GenerarMovimientoBancos fill the tables and points a viewer at the table `estado`. `sinBancos_`
 * and `generando_` decide whether a build may start.
 */
#include "bancos/MovimientosBancos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QTableView>

#include "Mensajes.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "bancos/EstadoConsulta.h"
#include "clsCadenas.h"
#include "clsCombo.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/VentanaHija.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "report/visor.h"
#include "session/Sesion.h"
#include "ui_MovimientosBancos.h"

namespace vorlan::queries {

namespace {

using common::clsCadenas;

std::string Std(const QString& q) { return q.toStdString(); }

} // namespace

// The frame must exist before cargarCuentas, which writes into its account lists. The tab signal
// is connected near the end, so that setting up the controls starts no build.
MovimientosBancos::MovimientosBancos(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                                     QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MovimientosBancos>()), s_(s), principal_(principal) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("View"));
    CrView1 = new report::VisorReporte(ui->vsPrint);
    CrView1->setObjectName(QStringLiteral("CrView1"));
    ui->vsPrintLayout->addWidget(CrView1);

    app::CursorEspera espera(s_.PilaCursor[0].get());
    EstadoConsulta(s_, principal_, 2);
    marco_ = new MarcoConsulta(*this, s_, principal_, ventanas);
    marco_->SinDatos = [this] { return sinBancos_; };

    // The document types, searched by code, answering the name.
    const std::string documentos =
        "SELECT Nombre, Codigo FROM " + db::quoteName(s_.ArchivosEmpresa[shell::tabla::Do]) + " ORDER BY Nombre";
    for (auto [binder, combo, caja] : {std::tuple{&comboDocumento1_, ui->cmbDocumento1, ui->txtDocumentoInicial},
                                       std::tuple{&comboDocumento2_, ui->cmbDocumento2, ui->txtDocumentoFinal}}) {
        *binder = std::make_unique<common::clsCombo>();
        auto& b = **binder;
        b.Combo(combo);
        b.Formato(this);
        b.txtCode(caja);
        b.ColBusqueda(1);
        b.ColRetorno(0);
        b.LngRelleno(2);
        b.BaseDatos(&s_.BaseEmpresa);
        b.sQL(documentos);
        b.Refrescar();
        combo->setToolTip(QStringLiteral("Relación de Documentos"));
    }

    cargarCuentas();
    // The second list is a copy of the first, so one test covers both. While this is true no
    // defaults or table names are set and GenerarMovimientoBancos returns at once; when false,
    // front() and back() below have a row to read.
    sinBancos_ = marco_->ListaCuentas2.empty();
    if (!sinBancos_) {
        const auto& l1 = marco_->ListaCuentas1;
        const auto& l2 = marco_->ListaCuentas2;
        ui->cmbPlan1->setCurrentIndex(0);
        ui->cmbPlan1->setEditText(l1.front()[0]);
        ui->lblPlan_0->setText(l1.front()[1]);
        ui->cmbPlan2->setCurrentIndex(static_cast<int>(l2.size()) - 1);
        ui->cmbPlan2->setEditText(l2.back()[0]);
        ui->lblPlan_1->setText(l2.back()[1]);
        // The calendar month of the processing period (January for the opening, December for
        // the closing), first to last day.
        const int mes = std::clamp(std::stoi(s_.MesProceso) - 1, 1, 12);
        // MesProceso "04" gives 3, so the range is 1 to 31 March; "01" gives 0 and is raised to 1,
        // "14" gives 13 and is lowered to 12.
        const auto inicio = db::Date::make(std::stoi(s_.AnoProceso), mes, 1);
        if (inicio) {
            ui->txtFechaInicial->setText(QString::fromStdString(inicio->display()));
            ui->txtFechaFinal->setText(QString::fromStdString(inicio->endOfMonth().display()));
        }
        tablas_ = NombresTablasMovimiento(s_);
        marco_->TablasTrabajo = {tablas_.movAnterior, tablas_.estado, tablas_.saldoAnterior, tablas_.movimientos};
    }
    marco_->ConectarRangos();
    connect(ui->vsIndexTab1, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) GenerarMovimientoBancos();
    });
    EstadoConsulta(s_, principal_, 1);
}

// Defined here because the unique_ptr members point to types the header merely declares; deleting
// them needs the full definitions included above.
MovimientosBancos::~MovimientosBancos() = default;

void MovimientosBancos::cargarCuentas() {
    const std::string pl = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Pl]);
    const std::string ba = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Ba]);
    auto& lista = marco_->ListaCuentas1;
    app::ContarRegistros(lista, s_.BaseEmpresa,
                         "SELECT Cuenta, Nombre FROM " + pl + " WHERE Analisis <> 0 AND Cuenta IN (SELECT Cuenta FROM " +
                             ba + ") ORDER BY Cuenta");
    // Trimmed before the copy to the second list, so both combos and the defaults hold the code
    // without surrounding blanks.
    for (auto& f : lista) f[0] = f[0].trimmed();
    marco_->ListaCuentas2 = lista;
    for (QComboBox* combo : {ui->cmbPlan1, ui->cmbPlan2}) {
        // The list shows the code and the name under "Plan de Cuentas"; the box holds the code.
        auto* modelo = new QStandardItemModel(static_cast<int>(lista.size()), 2, combo);
        modelo->setHorizontalHeaderLabels({QStringLiteral("Cuenta"), QStringLiteral("Nombre")});
        for (int r = 0; r < static_cast<int>(lista.size()); ++r)
            for (int c = 0; c < 2; ++c) modelo->setItem(r, c, new QStandardItem(lista[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
        auto* vista = new QTableView(combo);
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->verticalHeader()->hide();
        vista->horizontalHeader()->setStretchLastSection(true);
        vista->setMinimumWidth(420);
        combo->setModel(modelo);
        combo->setView(vista);
        combo->setModelColumn(0);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setToolTip(QStringLiteral("Plan de Cuentas"));
    }
}

// Call it after ValidarFiltro, which may have filled out the codes; their blanks are kept here.
// Dates are trimmed, and one that cannot be parsed leaves its member at the default value.
RangosMovimiento MovimientosBancos::rangos() const {
    RangosMovimiento r;
    r.cuentaInicial = Std(ui->cmbPlan1->currentText());
    r.cuentaFinal = Std(ui->cmbPlan2->currentText());
    if (auto f = db::Date::parse(db::text::trim(Std(ui->txtFechaInicial->text())))) r.fechaInicial = *f;
    if (auto f = db::Date::parse(db::text::trim(Std(ui->txtFechaFinal->text())))) r.fechaFinal = *f;
    r.auxiliarInicial = Std(ui->txtAuxiliarInicial->text());
    r.auxiliarFinal = Std(ui->txtAuxiliarFinal->text());
    r.documentoInicial = Std(ui->txtDocumentoInicial->text());
    r.documentoFinal = Std(ui->txtDocumentoFinal->text());
    r.porVencer = ui->chkPorVencer->isChecked();
    return r;
}

// Period 3 of 4 shows 75%. A total of 0 is raised to 1, since the integer division would otherwise
// fail.
void MovimientosBancos::avance(int hecho, int total) {
    EstadoConsulta(s_, principal_, 0, "Preparando Files " + std::to_string(100 * hecho / std::max(total, 1)) + "%");
    // The screen repaints; the user's input waits for the build.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool MovimientosBancos::GenerarMovimientoBancos() {
    if (generando_ || sinBancos_) return false;
    // avance processes pending events during the build, so this method could be entered again; the
    // flag turns such a call away, and the rollback object clears it on each return or exception.
    const QScopedValueRollback<bool> enCurso(generando_, true);
    for (QWidget* c : {static_cast<QWidget*>(ui->cmbPlan1), static_cast<QWidget*>(ui->cmbPlan2),
                       static_cast<QWidget*>(ui->txtFechaFinal), static_cast<QWidget*>(ui->txtAuxiliarInicial),
                       static_cast<QWidget*>(ui->txtDocumentoInicial)})
        if (!marco_->ValidarFiltro(c)) return false;

    app::CursorEspera espera(s_.PilaCursor[0].get());
    ui->frmRangos->setEnabled(false);
    // Enables the range frame again whichever return or exception ends the function; a plain call
    // at the end would be skipped by the early returns.
    struct Rehabilitar {
        QWidget* w;
        ~Rehabilitar() { w->setEnabled(true); }
    } rehabilitar{ui->frmRangos};
    const RangosMovimiento r = rangos();
    SeleccionMovimiento sel;
    try {
        // Comes before the build because it throws when deferred lines are asked for and the
        // working date cannot be read; the work tables are then untouched. The subtitle is made
        // from the same `r` as the tables, so both describe the same ranges.
        sel = SeleccionReporteMovimiento(ui->chkPorVencer->isChecked(), ui->chkPagados->isChecked(),
                                         ui->chkPorPagar->isChecked(), ui->opOrden_1->isChecked(), s_.FechaTrabajo,
                                         DescripcionRangosMovimiento(r));
        // The namespace is spelled out because the member function of the same name would hide the
        // free one.
        queries::GenerarMovimientoBancos(s_, r, tablas_, [this](int h, int t) { avance(h, t); });
    } catch (const std::exception& e) {
        // The report shown before stays, as do its tables.
        EstadoConsulta(s_, principal_, 1);
        app::MsgRuntimeError(e.what());
        return false;
    }
    // Cleared after the build has succeeded, so a failed one leaves the user's choice as it was.
    if (sel.limpiarPagos) {
        ui->chkPagados->setChecked(false);
        ui->chkPorPagar->setChecked(false);
    }
    marco_->DescripcionOrden = sel.descripcionOrden;
    marco_->DescripcionRangos = sel.descripcionRangos;

    // The new viewer is prepared beside the old one and takes its place in `visor_` only when
    // cmdVentana succeeds; otherwise Visor() goes on returning the earlier one.
    auto visor = std::make_unique<plugins::clsViewWin>();
    PrepararVisor(*visor, this, s_, "MovimientoBancos.rpt");
    bool mostrado = visor->OpencmdImprimir();
    if (mostrado) {
        visor->sSort(sel.sSort);
        visor->sWhere(sel.sWhere);
        marco_->CabeceraReporte(*visor);
        visor->Files("CTBMN", tablas_.estado);
        mostrado = visor->cmdVentana(CrView1);
    }
    if (mostrado) visor_ = std::move(visor);
    EstadoConsulta(s_, principal_, 1);
    return mostrado;
}

void MovimientosBancos::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Without a main window the activation reaches the frame from here.
    if (!principal_ && e->type() == QEvent::ActivationChange && isActiveWindow() && !marco_->Cerrando())
        marco_->Form_Activate();
}

MovimientosBancos* AbrirMovimientosBancos(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas) {
    return static_cast<MovimientosBancos*>(app::AbrirVentanaHija(
        principal, [](QWidget* w) { return qobject_cast<MovimientosBancos*>(w) != nullptr; },
        [&] { return new MovimientosBancos(s, &principal, ventanas); }, "No se pudo abrir los movimientos de bancos: "));
}

} // namespace vorlan::queries
