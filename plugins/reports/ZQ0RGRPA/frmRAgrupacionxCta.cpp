/*
 * The constructor creates the work tables, copies the groupings and loads the year's income and
 * cost accounts into cuentas_, which feeds both the combo and the later name lookup.
 * PrepararReporte then reads the controls, loads the viewer and has one of two builders, chosen by
 * the detail box, fill its table. datos_ carries the table names through all of this.
 */
#include "frmRAgrupacionxCta.h"

#include <QComboBox>
#include <QLineEdit>

#include "FormularioAgrupacion.h"
#include "NombresTablas.h"
#include "common/FiltroTeclas.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "ui_frmRAgrupacionxCta.h"

namespace vorlan::plugins {

namespace {

// The work tables drawn at load, in this order.
enum Tabla { Lineas, Resumen, Agrupaciones, Auxiliares, CantidadTablas };

} // namespace

frmRAgrupacionxCta::frmRAgrupacionxCta(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRAgrupacionxCta>()) {
    common::RelojDeArena reloj;
    ui_->setupUi(this);
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    const auto& t = TablasTrabajo();
    datos_ = agrupacion::DatosDelFormulario(*this, t[Lineas], t[Resumen]);
    datos_.agrupaciones = t[Agrupaciones];
    datos_.auxiliares = t[Auxiliares];
    agrupacion::CrearTablas(GestorBases(), *s.tdb, datos_, s.tiLongCta);
    agrupacion::CopiarAgrupaciones(datos_);
    grid::CargarArregloADO(cuentas_, *s.tdbEmpresa,
                           "SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", s.tcAnoPro)) +
                               " WHERE Costo_Ingreso = 1 OR Costo_Egreso = 1 ORDER BY Cuenta");
    LlenarLista(ui_->cmbPlan1, cuentas_, 0, 1);
    ui_->cmbPlan1->setCurrentIndex(0);
    app::InstalarFiltroTecla(ui_->cmbPlan1->lineEdit() ? static_cast<QWidget*>(ui_->cmbPlan1->lineEdit()) : ui_->cmbPlan1, {1});
    agrupacion::FechasIniciales(*this, ui_->txtFInicial, ui_->txtFFinal);
    // The signals are connected further down, after the first selection, so the handler has not
    // run yet and the starting state is set by hand.
    ui_->chkAnalisis->setChecked(false);
    ui_->chkAnalisis->setEnabled(false);
    connect(ui_->cmbPlan1, &QComboBox::editTextChanged, this, [this] { cmbPlan1_Change(); });
    connect(ui_->cmbPlan1, &QComboBox::currentIndexChanged, this, [this] { cmbPlan1_Change(); });
}

frmRAgrupacionxCta::~frmRAgrupacionxCta() = default;

// Index 0 is not taken as a listed account: its text is returned trimmed, like typed text. Text
// edited after a pick no longer equals the item and also counts as typed.
std::string frmRAgrupacionxCta::Cuenta() const {
    const QComboBox* c = ui_->cmbPlan1;
    // A listed account shows its code and name: its code is the item's data.
    if (c->currentIndex() > 0 && c->currentText() == c->itemText(c->currentIndex())) return CodigoElegido(c);
    return db::text::trim(c->currentText().toStdString());
}

// Clearing the account also unchecks the box, so PrepararReporte cannot build the detail for a
// choice made under an earlier account.
void frmRAgrupacionxCta::cmbPlan1_Change() {
    if (Cuenta().empty()) {
        ui_->chkAnalisis->setChecked(false);
        ui_->chkAnalisis->setEnabled(false);
    } else {
        ui_->chkAnalisis->setEnabled(true);
    }
}

std::optional<agrupacion::OpcionesAgrupacion> frmRAgrupacionxCta::Opciones() const {
    agrupacion::OpcionesAgrupacion o;
    o.cuenta = Cuenta();
    // A typed code that matches no loaded row still goes on to LeerOpciones, just without a name
    // from here.
    for (int i = 0; i < cuentas_.Count(1); ++i)
        if (cuentas_.Value(i, 0).toText() == o.cuenta) o.nombreCuenta = cuentas_.Value(i, 1).toText();
    if (!agrupacion::LeerOpciones(o, ui_->txtFInicial, ui_->txtFFinal, ui_->opMoneda_0, ui_->opResumen_1)) return std::nullopt;
    return o;
}

bool frmRAgrupacionxCta::PrepararReporte() {
    common::RelojDeArena reloj;
    // The options are read before the viewer disables the controls.
    const auto leidas = Opciones();
    // Leaving before LoadPrint keeps the viewer untouched when a date cannot be read.
    if (!leidas) return false;
    const agrupacion::OpcionesAgrupacion& o = *leidas;
    const bool detalle = ui_->chkAnalisis->isChecked();
    VisorReporte().LoadPrint();
    return agrupacion::EntregarConstruccion(
        *this,
        [&] { return detalle ? agrupacion::GenerarAnalisisAgrupacionxCC(datos_, o) : agrupacion::GenerarAgrupacionxCC(datos_, o); },
        detalle ? datos_.lineas : datos_.resumen);
}

} // namespace vorlan::plugins
