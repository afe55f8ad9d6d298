/*
 * Edits many chart accounts at once and opens the windows that do it. RegistrarComandosPlan puts
 * the commands on the host; the chart window it creates is remembered in one static pointer, and
 * the two dialog commands work on the accounts selected in that window. Each dialog collects its
 * choices, passes them with the selection to a function that does the work, and then corrects the
 * affected cells of the open list instead of refilling it. When the work fails, the dialog stays
 * open.
 */
#include "DialogosPlan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "Plan.h"
#include "PlanDatos.h"
#include "clsTDBGridPlan.h"
#include "common/Mensajes.h"
#include "host/Anfitrion.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"
#include "ui_ModificaPlan.h"

namespace vorlan::accounts {

namespace msg = vorlan::app;

namespace {
// A QPointer turns null by itself when the window is destroyed, so a closed chart window is never
// reached through it and nobody has to reset it.
QPointer<Plan>& instancia() {
    static QPointer<Plan> p;
    return p;
}
} // namespace

Plan* PlanAbierto() { return instancia().data(); }

// ---- bulk edit ---------------------------------------------------------------------------------

ModificaPlan::ModificaPlan(Plan& plan, QWidget* parent) : QDialog(parent), plan_(plan), ui_(std::make_unique<Ui::ModificaPlan>()) {
    // The controls exist only after setupUi, so the lookups by name below must follow it. They
    // fill the arrays with Check1_0 to Check1_8 and chkUData_0 to chkUData_10.
    ui_->setupUi(this);
    for (int i = 0; i < 9; ++i) check_[static_cast<std::size_t>(i)] = findChild<QCheckBox*>(QString("Check1_%1").arg(i));
    for (int i = 0; i < 11; ++i) marca_[static_cast<std::size_t>(i)] = findChild<QCheckBox*>(QString("chkUData_%1").arg(i));
    // Categories of auxiliaries, by name.
    const auto& c = plan_.contexto();
    // The blank first entry stands for no category; cmdStandard_Click tests for its empty text.
    ui_->cmbCategoria->addItem(QString(), QString());
    if (c.db().hasTable(c.Gr)) {
        auto st = c.db().prepare("SELECT Nombre, Codigo FROM " + vorlan::db::quoteName(c.Gr) + " WHERE Prefijo = 'CX' ORDER BY Nombre");
        while (st.step())
            ui_->cmbCategoria->addItem(QString::fromStdString(st.column(0).toText()), QString::fromStdString(st.column(1).toText()));
    }
    ui_->cmbCategoria->setCurrentIndex(0);
    ui_->cmbCategoria->setEnabled(false);
    // The activated signal comes from a choice made by the user and not from setCurrentIndex, so
    // resetting the list in code does not enter cmbCategoria_Click.
    connect(ui_->cmbCategoria, &QComboBox::activated, this, &ModificaPlan::cmbCategoria_Click);
    for (int i = 0; i < 9; ++i)
        connect(check_[static_cast<std::size_t>(i)], &QCheckBox::toggled, this, [this, i](bool v) { Check1_Click(i, v); });
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
}

ModificaPlan::~ModificaPlan() = default;

void ModificaPlan::marcar(int i, bool v) { marca_[static_cast<std::size_t>(i)]->setChecked(v); }

// Translates the nine options the user ticks into the eleven marks. Ticking another option from
// here emits its toggled signal and re-enters this method for that option, but only when its state
// really changes, so the calls come to an end.
void ModificaPlan::Check1_Click(int i, bool marcado) {
    auto opcion = [this](int k, bool v) { check_[static_cast<std::size_t>(k)]->setChecked(v); };
    switch (i) {
    case 0:
        if (marcado) {
            ui_->cmbCategoria->setEnabled(true);
            marcar(0, true);
        } else {
            // Option 1 depends on option 0 and falls with it; its own handler then clears mark 1.
            opcion(1, false);
            ui_->cmbCategoria->setCurrentIndex(0);
            ui_->cmbCategoria->setEnabled(false);
            marcar(0, false);
            marcar(3, false);
        }
        marcar(2, false);
        break;
    case 1:
        if (marcado) {
            opcion(0, true);
            marcar(0, true);
            // Mark 2 means option 1 was ticked with no category chosen. This must come after
            // option 0 is ticked, because the handler of option 0 clears mark 2.
            marcar(2, ui_->cmbCategoria->currentText().isEmpty());
        }
        marcar(1, marcado);
        break;
    case 2:
    case 3:
    case 4:
    case 5: {
        // Options 2 and 3 exclude each other, and so do 4 and 5. Ticking 2 gives otra[0] = 3, so
        // option 3 is unticked and its mark propia[1] = 7 cleared, then mark 6 is set. Ticking 4
        // unticks 5, clears mark 5 and sets mark 4.
        static const int otra[] = {3, 2, 5, 4};
        static const int propia[] = {6, 7, 4, 5};
        if (marcado) {
            opcion(otra[i - 2], false);
            marcar(propia[otra[i - 2] - 2], false);
        }
        marcar(propia[i - 2], marcado);
        break;
    }
    default:
        marcar(i + 2, marcado);   // 6, 7, 8 -> marks 8, 9, 10
    }
}

void ModificaPlan::cmbCategoria_Click(int indice) {
    ui_->cmbCategoria->setCurrentIndex(indice);
    marcar(3, true);
    marcar(2, false);
    marcar(0, true);
    marcar(1, true);
    check_[0]->setChecked(true);
    check_[1]->setChecked(true);
    // Ticking option 1 above can run Check1_Click, which sets mark 2 when the category text is
    // blank, so the mark is cleared once more after the handlers have run.
    marcar(2, false);
}

void ModificaPlan::cmdStandard_Click(int indice) {
    if (indice != 0) {
        reject();
        return;
    }
    OpcionesGrupales o;
    for (int i = 0; i < 11; ++i) o.marca[static_cast<std::size_t>(i)] = marca_[static_cast<std::size_t>(i)]->isChecked();
    for (int i = 0; i < 9; ++i) o.opcion[static_cast<std::size_t>(i)] = check_[static_cast<std::size_t>(i)]->isChecked();
    if (!ui_->cmbCategoria->currentText().isEmpty()) {
        o.categoriaCodigo = ui_->cmbCategoria->currentData().toString().toStdString();
        o.categoriaNombre = ui_->cmbCategoria->currentText().toStdString();
    }
    try {
        // The cells that changed come back for each account and go straight into the open list. An
        // exception skips accept(), so the choices stay on screen.
        for (const auto& cambio : ModificarGrupal(plan_.contexto(), plan_.CuentasSeleccionadas(), o))
            plan_.actualizarCeldas(cambio.cuenta, cambio.columnas);
    } catch (const std::exception& e) {
        msg::MsgRuntimeError(e.what());
        return;
    }
    accept();
}

// ---- group generation --------------------------------------------------------------------------

GeneracionAmarres::GeneracionAmarres(Plan& plan, QWidget* parent) : QDialog(parent), plan_(plan) {
    setObjectName("GeneracionAmarres");
    setWindowTitle(QString::fromUtf8("Generación Grupal de Amarres"));
    auto* lay = new QVBoxLayout(this);
    grid_ = new QTableWidget(this);
    grid_->setObjectName("TDBGrid1");
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    lay->addWidget(grid_);
    auto* totales = new QLabel(this);
    totales->setObjectName("lblTotales");
    lay->addWidget(totales);
    auto* pie = new QHBoxLayout;
    pie->addStretch();
    auto* aceptar = new QPushButton("&Aceptar", this);
    aceptar->setObjectName("cmdStandard_0");
    auto* cancelar = new QPushButton("&Cancelar", this);
    cancelar->setObjectName("cmdStandard_1");
    pie->addWidget(aceptar);
    pie->addWidget(cancelar);
    lay->addLayout(pie);
    // The calculator reports its totals through this callback, so the label must already exist; it
    // is set before the manager starts using the calculator.
    GridCalculoTransferenciaG.setPies([totales](const std::string& d, const std::string& h) {
        totales->setText(QString::fromStdString("Totales:  % al Debe " + d + "   % al Haber " + h));
    });
    manager_ = new clsTDBGridPlan(plan_.contexto(), grid_, &GridCalculoTransferenciaG, true, this);
    manager_->Init_Object();
    for (auto [texto, nombre] : {std::pair{"Agregar línea", "AgregarLinea"}, std::pair{"Eliminar línea", "EliminarLinea"},
                                 std::pair{"Eliminar todas las líneas", "Eliminartodaslaslineas"}}) {
        auto* a = new QAction(QString::fromUtf8(texto), grid_);
        a->setObjectName(nombre);
        // The action fires long after this loop has ended, so the lambda keeps its own copy of the
        // name.
        const std::string n = nombre;
        connect(a, &QAction::triggered, this, [this, n] {
            if (n == "AgregarLinea") manager_->AgregarLinea();
            else if (n == "EliminarLinea") manager_->EliminarLinea();
            else manager_->Eliminartodaslaslineas();
        });
        grid_->addAction(a);
    }
    // The grid opens with one line ready for typing.
    manager_->AgregarLinea();
    connect(aceptar, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(cancelar, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    resize(640, 360);
}

GeneracionAmarres::~GeneracionAmarres() = default;

void GeneracionAmarres::cmdStandard_Click(int indice) {
    if (indice != 0) {
        reject();
        return;
    }
    const auto lineas = manager_->lineas();
    if (lineas.empty()) return;   // nothing typed: the window stays open
    std::vector<std::string> procesadas;
    try {
        auto r = GenerarAmarres(plan_.contexto(), plan_.CuentasSeleccionadas(), lineas, &procesadas);
        if (!r) {
            // A message number of 0 shows nothing and a negative row leaves the cursor alone;
            // otherwise the cursor goes to the row at fault and the window stays open.
            if (r.mensaje) msg::ShowStandardMessage(r.mensaje);
            if (r.fila >= 0) grid_->setCurrentCell(r.fila, 0);
            return;
        }
    } catch (const std::exception& e) {
        msg::MsgRuntimeError(e.what());
        return;
    }
    // Column 6 of the chart list is Costo, by the order of kCampos in Plan.cpp; it is set to 0 for
    // each account that was processed.
    for (const auto& c : procesadas) plan_.actualizarCeldas(c, {{6, vorlan::db::Value(0)}});
    accept();
}

// ---- commands ----------------------------------------------------------------------------------

void RegistrarComandosPlan(vorlan::shell::Sesion& s, vorlan::app::Anfitrion& p, std::function<void(QDialog&)> mostrar) {
    auto mostrarDialogo = [mostrar](QDialog& d) {
        if (mostrar) mostrar(d);
        else d.exec();
    };
    p.registrarComando("Plan", [&s, &p] {
        // Without an open company database the command does nothing.
        if (!s.BaseEmpresa.isOpen()) return;
        if (auto* abierto = PlanAbierto()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(abierto->parentWidget())) p.mdi()->setActiveSubWindow(sub);
            return;
        }
        auto* plan = new Plan(s, &p.herramientas());
        plan->MarcarTablaModificada = [&s] { vorlan::shell::MarcarTablaModificada(s, 2, -1); };
        instancia() = plan;
        auto* sub = p.mdi()->addSubWindow(plan);
        // Closing the subwindow deletes it together with the chart window inside it. That empties
        // the pointer of instancia(), and the next "Plan" command builds a new window.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        plan->show();
    });
    // Wraps an action so that it runs only with a chart window open and at least one account
    // selected; otherwise the command ends silently.
    auto conSeleccion = [](auto accion) {
        return [accion] {
            Plan* plan = PlanAbierto();
            if (!plan || plan->CuentasSeleccionadas().empty()) return;
            accion(*plan);
        };
    };
    p.registrarComando("ModificaPlan", conSeleccion([&p, mostrarDialogo](Plan& plan) {
                           // The dialog lives on the stack, so the function that shows it must not
                           // return before the dialog is closed.
                           ModificaPlan d(plan, p.ventana());
                           mostrarDialogo(d);
                       }));
    p.registrarComando("GeneracionAmarres", conSeleccion([&p, mostrarDialogo](Plan& plan) {
                           GeneracionAmarres d(plan, p.ventana());
                           mostrarDialogo(d);
                       }));
    p.registrarComando("CopyPlantilla", [] {
        if (Plan* plan = PlanAbierto()) plan->ArchivoPlantilla();
    });
}

} // namespace vorlan::accounts
