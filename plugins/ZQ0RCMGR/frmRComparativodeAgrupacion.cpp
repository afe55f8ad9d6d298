/*
 * Drives the report that compares groupings: the constructor collects the session data, creates
 * the work tables and fills the controls with defaults. PrepararReporte later reads those
 * controls, generates the rows into the same work tables and hands the result to the viewer. Both
 * show the wait cursor while they run.
 */
#include "frmRComparativodeAgrupacion.h"

#include <QApplication>

#include "ComparativoAgrupacion.h"
#include "report/vinculacion.h"
#include "ui_frmRComparativodeAgrupacion.h"

namespace vorlan::plugins {

namespace {

// The work tables drawn at load, in this order.
enum Tabla { Lineas, Comparacion, CantidadTablas };

// Qt keeps override cursors on a stack, so each one set needs exactly one restore. The destructor
// does it on every exit, exceptions included, and copying is barred because a copy would restore
// twice.
struct Reloj {
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;
};

} // namespace

frmRComparativodeAgrupacion::frmRComparativodeAgrupacion(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRComparativodeAgrupacion>()) {
    Reloj reloj;
    ui_->setupUi(this);
    // Must run before TablasTrabajo is indexed below; CantidadTablas is 2, one name for each
    // enumerator before it.
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    datos_.empresa = s.tdbEmpresa;
    datos_.trabajo = s.tdbWork;
    datos_.ano = s.tcAnoPro;
    datos_.mes = s.tcMesPro;
    datos_.cia = s.tcCia;
    datos_.ruc = s.tcRUC;
    datos_.usuario = s.tpsUserName;
    datos_.fechSys = s.tcFechSys;
    datos_.lineas = TablasTrabajo()[Lineas];
    datos_.resumen = TablasTrabajo()[Comparacion];
    // Checked before CrearTablas, which dereferences s.tdb.
    if (!s.tdb || !s.tdbEmpresa || !s.tdbWork)
        throw report::ErrorReporte(report::errores::Tabla, "El reporte no tiene abiertas sus bases de datos.");
    agrupacion::CrearTablas(GestorBases(), *s.tdb, datos_, s.tiLongCta);
    // Opciones takes the level from the first character of the chosen text, so each item must
    // begin with its single digit: "6 Dígitos" gives 6. Index 2 makes that the default.
    ui_->cmbNiveles->addItems({QString::fromUtf8("1 Dígito"), QString::fromUtf8("3 Dígitos"), QString::fromUtf8("6 Dígitos")});
    ui_->cmbNiveles->setCurrentIndex(2);
    ui_->txtFInicial->setText(QString::fromStdString("01/01/" + s.tcAnoPro));
    ui_->txtFFinal->setText(QString::fromStdString(s.tcFechSys));
}

frmRComparativodeAgrupacion::~frmRComparativodeAgrupacion() = default;

agrupacion::OpcionesAgrupacion frmRComparativodeAgrupacion::Opciones() const {
    agrupacion::OpcionesAgrupacion o;
    const QString nivel = ui_->cmbNiveles->currentText();
    o.nivel = nivel.isEmpty() ? 0 : nivel.left(1).toInt();
    o.textoInicial = ui_->txtFInicial->text().toStdString();
    o.textoFinal = ui_->txtFFinal->text().toStdString();
    // A text that doesn't parse leaves the date at its default, while the typed text still travels
    // in textoInicial or textoFinal.
    if (auto f = db::Date::parse(o.textoInicial)) o.inicial = *f;
    if (auto f = db::Date::parse(o.textoFinal)) o.final = *f;
    o.nacional = ui_->opMoneda_0->isChecked();
    o.grafico = ui_->opResumen_1->isChecked();
    return o;
}

bool frmRComparativodeAgrupacion::PrepararReporte() {
    Reloj reloj;
    // The options are read before the viewer disables the controls.
    const auto o = Opciones();
    VisorReporte().LoadPrint();
    agrupacion::Preparacion p;
    try {
        p = comparativo::GenerarComparativodeAgrupacion(datos_, o);
        // Runs inside the try after the rows are generated, as it needs their count; a failure
        // here also shows the message and returns false.
        GestorBases().IsFileODBCOK(Sesion().tdbWork->path().string(), "2", datos_.lineas, p.registros);
    } catch (...) {
        // Nothing was built: the work tables are as they were, and no report is shown.
        report::MostrarExcepcionActual();
        return false;
    }
    EntregarAlVisor(p);
    return true;
}

} // namespace vorlan::plugins
