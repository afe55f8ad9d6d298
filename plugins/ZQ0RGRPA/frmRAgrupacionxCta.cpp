/*
 * Prepares the dialog of a grouping report and builds its rows on request. The constructor sets up
 * the work tables, the account list and the starting dates; PrepararReporte later turns the
 * controls into options, runs one of two builders and passes the result to the viewer. datos_ is
 * filled at load and shared by the table creation and both builders, while Cuenta is the one
 * reading of the account box, used for the options and for enabling the analysis check box.
 */
#include "frmRAgrupacionxCta.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include "NombresTablas.h"
#include "common/FiltroTeclas.h"
#include "db/text.h"
#include "grid/CargaArreglo.h"
#include "report/vinculacion.h"
#include "ui_frmRAgrupacionxCta.h"

namespace vorlan::plugins {

namespace {

// The work tables drawn at load, in this order.
enum Tabla { Lineas, Resumen, Agrupaciones, Auxiliares, CantidadTablas };

// The hourglass while a step runs; the arrow again however it ends.
struct Reloj {
    Reloj() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Reloj() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice for one override.
    Reloj(const Reloj&) = delete;
    Reloj& operator=(const Reloj&) = delete;
};

} // namespace

frmRAgrupacionxCta::frmRAgrupacionxCta(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmRAgrupacionxCta>()) {
    // Declared first so that an exception thrown further down the constructor still restores the
    // cursor.
    Reloj reloj;
    ui_->setupUi(this);
    Cargar(CantidadTablas);
    const auto& s = Sesion();
    const auto& t = TablasTrabajo();
    datos_.empresa = s.tdbEmpresa;
    datos_.trabajo = s.tdbWork;
    datos_.ano = s.tcAnoPro;
    datos_.mes = s.tcMesPro;
    datos_.cia = s.tcCia;
    datos_.ruc = s.tcRUC;
    datos_.usuario = s.tpsUserName;
    datos_.fechSys = s.tcFechSys;
    datos_.lineas = t[Lineas];
    datos_.resumen = t[Resumen];
    datos_.agrupaciones = t[Agrupaciones];
    datos_.auxiliares = t[Auxiliares];
    if (!s.tdb || !s.tdbEmpresa || !s.tdbWork)
        throw report::ErrorReporte(report::errores::Tabla, "El reporte no tiene abiertas sus bases de datos.");
    agrupacion::CrearTablas(GestorBases(), *s.tdb, datos_, s.tiLongCta);
    agrupacion::CopiarAgrupaciones(datos_);
    grid::CargarArregloADO(cuentas_, *s.tdbEmpresa,
                           "SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", s.tcAnoPro)) +
                               " WHERE Costo_Ingreso = 1 OR Costo_Egreso = 1 ORDER BY Cuenta");
    LlenarLista(ui_->cmbPlan1, cuentas_, 0, 1);
    ui_->cmbPlan1->setCurrentIndex(0);
    app::InstalarFiltroTecla(ui_->cmbPlan1->lineEdit() ? static_cast<QWidget*>(ui_->cmbPlan1->lineEdit()) : ui_->cmbPlan1, {1});
    ui_->txtFInicial->setText(QString::fromStdString("01/01/" + s.tcAnoPro));
    ui_->txtFFinal->setText(QString::fromStdString(s.tcFechSys));
    ui_->chkAnalisis->setChecked(false);
    ui_->chkAnalisis->setEnabled(false);
    // Connected once the list is filled, so loading does not run the handler. Both signals are
    // needed: typing can change the text and leave the index as it was.
    connect(ui_->cmbPlan1, &QComboBox::editTextChanged, this, [this] { cmbPlan1_Change(); });
    connect(ui_->cmbPlan1, &QComboBox::currentIndexChanged, this, [this] { cmbPlan1_Change(); });
}

frmRAgrupacionxCta::~frmRAgrupacionxCta() = default;

// Once a chosen item's text is edited it no longer matches the item, and the typed text wins: "601
// Ventas" cut down to "60" gives "60". Index 0 is also read as text.
std::string frmRAgrupacionxCta::Cuenta() const {
    const QComboBox* c = ui_->cmbPlan1;
    // A listed account shows its code and name: its code is the item's data.
    if (c->currentIndex() > 0 && c->currentText() == c->itemText(c->currentIndex())) return CodigoElegido(c);
    return db::text::trim(c->currentText().toStdString());
}

// A box holding only spaces counts as empty. The mark is cleared as well as disabled, because
// PrepararReporte reads it without looking at whether it is enabled.
void frmRAgrupacionxCta::cmbPlan1_Change() {
    if (Cuenta().empty()) {
        ui_->chkAnalisis->setChecked(false);
        ui_->chkAnalisis->setEnabled(false);
    } else {
        ui_->chkAnalisis->setEnabled(true);
    }
}

agrupacion::OpcionesAgrupacion frmRAgrupacionxCta::Opciones() const {
    agrupacion::OpcionesAgrupacion o;
    o.cuenta = Cuenta();
    // The match is exact, so a typed code that is not in the list leaves the name empty.
    for (int i = 0; i < cuentas_.Count(1); ++i)
        if (cuentas_.Value(i, 0).toText() == o.cuenta) o.nombreCuenta = cuentas_.Value(i, 1).toText();
    o.textoInicial = ui_->txtFInicial->text().toStdString();
    o.textoFinal = ui_->txtFFinal->text().toStdString();
    // An unreadable date keeps the option's default value, though its text is still passed on.
    if (auto f = db::Date::parse(o.textoInicial)) o.inicial = *f;
    if (auto f = db::Date::parse(o.textoFinal)) o.final = *f;
    o.nacional = ui_->opMoneda_0->isChecked();
    o.grafico = ui_->opResumen_1->isChecked();
    return o;
}

bool frmRAgrupacionxCta::PrepararReporte() {
    Reloj reloj;
    // The options are read before the viewer disables the controls.
    const auto o = Opciones();
    const bool detalle = ui_->chkAnalisis->isChecked();
    VisorReporte().LoadPrint();
    agrupacion::Preparacion p;
    try {
        p = detalle ? agrupacion::GenerarAnalisisAgrupacionxCC(datos_, o) : agrupacion::GenerarAgrupacionxCC(datos_, o);
        // The table named here must follow the builder chosen above. Inside the try, so a failure
        // of this step also ends without a report.
        GestorBases().IsFileODBCOK(Sesion().tdbWork->path().string(), "2", detalle ? datos_.lineas : datos_.resumen, p.registros);
    } catch (...) {
        // Nothing was built: the work tables are as they were, and no report is shown.
        report::MostrarExcepcionActual();
        return false;
    }
    EntregarAlVisor(p);
    return true;
}

} // namespace vorlan::plugins
