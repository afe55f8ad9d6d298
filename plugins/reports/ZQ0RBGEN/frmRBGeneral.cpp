/*
 * Fills the dialog's lists, keeps its controls in step with the chosen model and turns them into
 * the options a builder reads. The constructor creates the work tables once, and PrepararReporte
 * builds into those same tables on each call. The last-period list begins at the first period
 * chosen, which OpcionesElegidas relies on to read the range.
 */
#include "frmRBGeneral.h"

#include "ListasReporte.h"
#include "report/vinculacion.h"
#include "ui_frmRBGeneral.h"

namespace vorlan::plugins {

frmRBGeneral::frmRBGeneral(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRBGeneral>()) {
    ui_->setupUi(this);
    Cargar(3);
    const auto& s = Sesion();
    tablas_ = {TablasTrabajo()[0], TablasTrabajo()[1], TablasTrabajo()[2]};
    {
        common::RelojDeArena reloj;
        balance::CrearTablasTrabajo(GestorBases(), s, tablas_);
    }

    ui_->opMoneda_0->setChecked(true);
    const int proceso = std::stoi(s.tcMesPro);
    common::LlenarPeriodos(*ui_->cmbMes1, 1, proceso);
    connect(ui_->cmbMes1, &QComboBox::currentIndexChanged, this, [this] { cmbMes1_Click(); });
    ui_->cmbMes1->setCurrentIndex(proceso - 1);
    // Called directly because setCurrentIndex emits nothing when the index is already current, as
    // with process month 1, and the last-period list would stay empty.
    cmbMes1_Click();
    ui_->opModelo_1->setChecked(true);
    for (QRadioButton* op : {ui_->opModelo_0, ui_->opModelo_1, ui_->opModelo_2})
        connect(op, &QRadioButton::clicked, this, [this] { opModelo_Click(); });
    // setChecked does not emit clicked, so the initial model's state is applied here.
    opModelo_Click();
    common::LlenarNiveles(*ui_->cmbNiveles, " Todos los Dígitos", s.tcNiveles);
    if (ui_->cmbNiveles->count() > 1) ui_->cmbNiveles->setCurrentIndex(1);
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
frmRBGeneral::~frmRBGeneral() = default;

void frmRBGeneral::cmbMes1_Click() {
    QComboBox& hasta = *ui_->cmbMes2;
    hasta.clear();
    const int f = ui_->cmbMes1->currentIndex();
    if (f < 0) {
        hasta.setEnabled(false);
        return;
    }
    const int proceso = std::stoi(Sesion().tcMesPro);
    int t = proceso - 1;
    if (proceso >= 9) {
        t = ui_->cmbMes1->currentData().toInt() + 5;
        if (t > 13) t = proceso - 1;
    }
    // The statement has seven period columns: the list never offers more.
    t = std::min(t, f + static_cast<int>(balance::kColumnas) - 1);
    // Process month 6 with first period 2 gives t = 5 and the list 2 to 6; process month 12 with
    // first period 3 gives t = 8 and the list 3 to 9.
    common::LlenarPeriodos(hasta, f + 1, t + 1);
    hasta.setEnabled(ui_->opModelo_0->isChecked());
    hasta.setCurrentIndex(hasta.count() - 1);
}

void frmRBGeneral::opModelo_Click() {
    const bool vertical = ui_->opModelo_0->isChecked();
    ui_->cmbMes1->setEnabled(vertical);
    ui_->cmbMes2->setEnabled(vertical);
    const bool unPeriodo = vertical && ui_->cmbMes1->currentText() == ui_->cmbMes2->currentText();
    ui_->opOrientacion_0->setChecked(unPeriodo);
    ui_->opOrientacion_1->setChecked(!unPeriodo);
}

balance::Opciones frmRBGeneral::OpcionesElegidas() const {
    balance::Opciones o;
    o.modelo = ui_->opModelo_0->isChecked()   ? balance::Modelo::Vertical
               : ui_->opModelo_2->isChecked() ? balance::Modelo::Anual
                                              : balance::Modelo::Horizontal;
    o.nivel = common::DatoElegido(*ui_->cmbNiveles);
    o.extranjera = ui_->opMoneda_1->isChecked();
    for (int i = 0; i < ui_->cmbMes2->count(); ++i) o.periodos.push_back(ui_->cmbMes2->itemData(i).toInt());
    // Cuts the list after the chosen last period: 3 to 9 with index 2 selected leaves 3, 4 and 5.
    if (ui_->cmbMes2->currentIndex() >= 0) o.periodos.resize(static_cast<std::size_t>(ui_->cmbMes2->currentIndex()) + 1);
    return o;
}

bool frmRBGeneral::PrepararReporte() {
    common::RelojDeArena reloj;
    clsViewReport& v = VisorReporte();
    v.LoadPrint();
    try {
        balance::ConstructorBalance c(Sesion(), tablas_, GestorBases());
        const balance::Preparacion p = c.Construir(OpcionesElegidas());
        // Reached only when the build succeeds, so a failure keeps the previous count.
        registros_ = p.registros;
        EntregarAlVisor(p);
        return true;
    } catch (...) {
        // The build's transaction was rolled back: nothing half-built is shown.
        report::MostrarExcepcionActual();
        return false;
    }
}

} // namespace vorlan::plugins
