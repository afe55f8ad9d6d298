/*
 * Shows the cash-flow options window and, when the report is asked for, builds its table and hands
 * it over. PrepararReporte passes the work table drawn by the constructor, the session databases
 * and two progress callbacks to GenerarFlujodeCaja, then gives the report values and the table to
 * the viewer. The build has to finish first, because its row count goes along with the table.
 * Activating the window while the month has no journal lines closes it.
 */
#include "RFlujodeCaja.h"

#include <QApplication>
#include <QEvent>
#include <cmath>

#include "ControlErrores.h"
#include "FlujoCaja.h"
#include "report/vinculacion.h"
#include "ui/messages.h"
#include "ui_frmFlujodeCaja.h"

namespace vorlan::plugins {

frmFlujodeCaja::frmFlujodeCaja(const common::ParametrosdeSesion& sesion)
    : FormularioReporte(sesion), ui_(std::make_unique<Ui::frmFlujodeCaja>()) {
    ui_->setupUi(this);
    ui_->Flood->setVisible(false);
    ui_->Flood->setTextVisible(true);
    // The report drawn in one work table: the report rows (alias xCtb).
    Cargar(1);
    ui_->opMoneda_0->setChecked(true);
    // Landscape unless the user asks for portrait.
    ui_->opOrientacion_1->setChecked(true);
}

// Defined here, where the ui header is included, because unique_ptr needs the complete Ui type to
// delete it.
frmFlujodeCaja::~frmFlujodeCaja() = default;

QProgressBar* frmFlujodeCaja::Flood() const { return ui_->Flood; }
QLabel* frmFlujodeCaja::lblScore() const { return ui_->lblScore; }
QRadioButton* frmFlujodeCaja::opMoneda(int i) const { return i == 0 ? ui_->opMoneda_0 : ui_->opMoneda_1; }

bool frmFlujodeCaja::event(QEvent* e) {
    // The base class handles the event first, and its answer is returned even when the window is
    // then rejected.
    const bool r = FormularioReporte::event(e);
    if (e->type() == QEvent::WindowActivate && isVisible() && MesSinMovimientos()) {
        ui::showMessage("Archivo de Transacciones vacio.", "Error", ui::Icon::Critical);
        reject();
    }
    return r;
}

void frmFlujodeCaja::MostrarAvance(double fraccion) {
    const int n = static_cast<int>(std::nearbyint(fraccion * 100.0));   // halves to even
    ui_->Flood->setValue(n);
    // The caption is read back from the bar, since QProgressBar ignores a value outside its range.
    // A fraction of 0.125 gives 12.5 and shows "12%"; 0.375 gives 37.5 and shows "38%".
    ui_->Flood->setFormat(QString::number(ui_->Flood->value()) + QStringLiteral("%"));
    QApplication::processEvents();
}

bool frmFlujodeCaja::PrepararReporte() {
    const common::ParametrosdeSesion& s = Sesion();
    clsViewReport& v = VisorReporte();
    v.sFilePrefix("Dmm");
    v.crArchivo("FlujodeCaja.rpt");
    v.LoadPrint();
    const bool nacional = ui_->opMoneda_0->isChecked();
    caja::EntradaFlujo e;
    e.empresa = s.tdbEmpresa;
    e.trabajo = s.tdbWork;
    e.sistema = s.tdb;
    e.tablaFlujo = ArchivoFlujo();
    e.anio = s.tcAnoPro;
    e.mes = s.tcMesPro;
    e.longitudCuenta = s.tiLongCta;
    e.nacional = nacional;
    // The build is called directly from this method, so pumping events here lets the new phase
    // text be painted meanwhile.
    e.fase = [this](const std::string& t) {
        ui_->lblScore->setText(QString::fromStdString(t));
        QApplication::processEvents();
    };
    e.avance = [this](double f) { MostrarAvance(f); };
    std::int64_t filas = 0;
    ui_->Flood->setVisible(true);
    try {
        filas = caja::GenerarFlujodeCaja(e);
    } catch (const std::exception& err) {
        // Nothing is printed: the build was rolled back; a declined retry was the message.
        app::MostrarError(err);
        return false;
    }
    for (const std::string& valor : caja::ValoresFlujo(s.tcMesPro, s.tcCia, s.tcAnoPro, s.tcFechSys, s.tpsUserName, s.tcRUC, nacional))
        v.Parameters1("", db::Value(valor), 4, 0);
    v.Files("xCtb", ArchivoFlujo());
    GestorBases().IsFileODBCOK(s.tdbWork->path().string(), "2", ArchivoFlujo(), static_cast<std::int32_t>(filas));
    ui_->Flood->setVisible(false);
    return true;
}

void RFlujodeCaja::RFlujodeCaja_Execute() {
    frmFlujodeCaja f(parametros_);
    f.Mostrar();
}

void registrarZQ0RCAJA(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RCAJA.RFlujodeCaja", [] { return std::make_unique<RFlujodeCaja>(); });
}

} // namespace vorlan::plugins
