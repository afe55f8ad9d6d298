/*
 * Gathers the options of the grouping comparison and starts its build. The constructor draws two
 * work tables, creates them through the shared grouping code and keeps their names in datos_;
 * PrepararReporte reads the options afresh and builds into those same tables each time.
 */
#include "frmRComparativodeAgrupacion.h"

#include "ComparativoAgrupacion.h"
#include "FormularioAgrupacion.h"
#include "ui_frmRComparativodeAgrupacion.h"

namespace vorlan::plugins {

namespace {

// The work tables drawn at load, in this order.
enum Tabla { Lineas, Comparacion, CantidadTablas };

} // namespace

frmRComparativodeAgrupacion::frmRComparativodeAgrupacion(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRComparativodeAgrupacion>()) {
    common::RelojDeArena reloj;
    ui_->setupUi(this);
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    // Cargar has to come first, as the enumerators index the table names it draws.
    datos_ = agrupacion::DatosDelFormulario(*this, TablasTrabajo()[Lineas], TablasTrabajo()[Comparacion]);
    agrupacion::CrearTablas(GestorBases(), *s.tdb, datos_, s.tiLongCta);
    ui_->cmbNiveles->addItems({QString::fromUtf8("1 Dígito"), QString::fromUtf8("3 Dígitos"), QString::fromUtf8("6 Dígitos")});
    // Index 2 is the six-digit level.
    ui_->cmbNiveles->setCurrentIndex(2);
    agrupacion::FechasIniciales(*this, ui_->txtFInicial, ui_->txtFFinal);
}

frmRComparativodeAgrupacion::~frmRComparativodeAgrupacion() = default;

std::optional<agrupacion::OpcionesAgrupacion> frmRComparativodeAgrupacion::Opciones() const {
    agrupacion::OpcionesAgrupacion o;
    const QString nivel = ui_->cmbNiveles->currentText();
    // The first character of the text is the level itself: "3 Dígitos" gives 3. With nothing
    // selected the level is 0.
    o.nivel = nivel.isEmpty() ? 0 : nivel.left(1).toInt();
    if (!agrupacion::LeerOpciones(o, ui_->txtFInicial, ui_->txtFFinal, ui_->opMoneda_0, ui_->opResumen_1)) return std::nullopt;
    return o;
}

bool frmRComparativodeAgrupacion::PrepararReporte() {
    common::RelojDeArena reloj;
    // The options are read before the viewer disables the controls.
    const auto leidas = Opciones();
    // Without valid dates it stops before the viewer or the work tables are touched.
    if (!leidas) return false;
    const agrupacion::OpcionesAgrupacion& o = *leidas;
    VisorReporte().LoadPrint();
    return agrupacion::EntregarConstruccion(*this, [&] { return comparativo::GenerarComparativodeAgrupacion(datos_, o); },
                                            datos_.lineas);
}

} // namespace vorlan::plugins
