/*
 * Turns the choices made on a report form into a running report, previews it in a dialog, and
 * prints or exports it. The form comes through the shared EstadoVisor, and its controls are found
 * by name. LoadParameters goes first: it opens the definition, binds tables and parameters, picks
 * the printer and hands the started report to the viewer. EnviaReporte then sends what the viewer
 * holds. Both show their own failures and return false instead of throwing.
 */
#include "ViewReport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "NombresTablas.h"
#include "clsViewReport.h"
#include "report/visor.h"
#include "ui/messages.h"
#include "ui/pantalla.h"

namespace vorlan::plugins {

using report::BuscarControl;
using report::ErrorReporte;

namespace {

// A null pointer or a widget that is not a button counts as unchecked, so the result of a control
// lookup can be passed straight in.
bool marcado(QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b && b->isChecked();
}

// Text that is not a whole number gives 0, as does a widget that is no line edit; callers refuse
// it through their "less than 1" checks.
int numero(QWidget* w) {
    if (auto* t = qobject_cast<QLineEdit*>(w)) return t->text().trimmed().toInt();
    return 0;
}


} // namespace

ViewReport::ViewReport(EstadoVisor& estado, QWidget* parent) : QDialog(parent), e_(estado) {
    setObjectName(QStringLiteral("ViewReport"));
    setWindowTitle(QStringLiteral("Vorlan 2 CTB - (Preliminar)"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    vsPanel = new QWidget(this);
    vsPanel->setObjectName(QStringLiteral("vsPanel"));
    l->addWidget(vsPanel);
    auto* lp = new QVBoxLayout(vsPanel);
    lp->setContentsMargins(0, 0, 0, 0);
    CRViewer1 = new report::VisorReporte(vsPanel);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    lp->addWidget(CRViewer1);
    resize(900, 700);
    // Its frame, the title bar too, stays inside the screen's available area.
    ui::MantenerEnPantalla(*this);
}

ViewReport::~ViewReport() { descargar(); }

bool ViewReport::LoadParameters() {
    try {
        QWidget* form = e_.Formato;
        if (!form) throw ErrorReporte(report::errores::Definicion, "El visor no tiene el formulario del reporte.");
        auto& r = e_.reporte;
        const bool texto = marcado(BuscarControl(form, "chkSansSerif"));
        reporte_ = report::Reporte::Abrir(report::RutaDefinicion(r.LocalizacionExe, texto, r.crArchivo));
        CRViewer1->ReportSource(nullptr);
        report::VincularTablas(*reporte_, r, false, common::TablasDeReporte(r.tcMesPro, r.tcAnoPro));
        report::LlenarParametros(*reporte_, r);
        // Cleared first, so that a reload without loaded printers keeps no earlier choice;
        // exporting to a file still works then.
        impresora_.reset();
        if (e_.ImpresorasCargadas) {
            auto* lista = qobject_cast<QComboBox*>(report::ExigirControl(form, "CmBImpresoras"));
            const int i = lista ? lista->currentIndex() : -1;
            // The combo's index is used directly in ListaImpresoras, so both must keep the same
            // order. With nothing selected the index is -1 and is refused here.
            if (i < 0 || i >= static_cast<int>(e_.ListaImpresoras.size()))
                throw ErrorReporte(report::errores::Impresora, "No hay una impresora elegida en la lista.");
            impresora_ = e_.ListaImpresoras[static_cast<std::size_t>(i)];
        }
        e_.Orientacion = marcado(report::ExigirControl(form, "opOrientacion", 0)) ? 0 : 1;
        // A sort text without a dot is ignored and the definition keeps its own order.
        if (report::OrdenReemplazableVisor(r.crArchivo) && r.sSort.find('.') != std::string::npos)
            report::ReemplazarOrden(*reporte_, r.sSort, true);
        reporte_->FormulaSeleccion(r.sWhere);
        // The state counts orientation from 0 and the report from 1: 0 becomes 1, 1 becomes 2.
        reporte_->Orientacion(e_.Orientacion == 0 ? 1 : 2);
        // Read, selected and sorted now; the pages are laid out as the preview or the print asks.
        CRViewer1->ReportSource(reporte_->Iniciar());
        return true;
    } catch (...) {
        // Whatever failed (the definition, a table, the database), the dialog stays usable.
        CRViewer1->ReportSource(nullptr);
        report::MostrarExcepcionActual();
        return false;
    }
}

std::shared_ptr<const report::Documento> ViewReport::Documento() {
    CRViewer1->CompletarMaquetacion();   // a failure on a later page is shown there and leaves no report
    return CRViewer1->ReportSource();
}

bool ViewReport::EnviaReporte() {
    try {
        // A report still being laid out counts as prepared, because Documento completes the layout
        // before returning it.
        if (!CRViewer1->ReportSource() && !CRViewer1->Maquetando())
            throw ErrorReporte(report::errores::Definicion, "No hay un reporte preparado.");
        const std::shared_ptr<const report::Documento> doc = Documento();
        if (!doc) return false;
        QWidget* form = e_.Formato;
        report::OpcionesImpresion o;
        o.intercalar = marcado(BuscarControl(form, "chkIntercalar"));
        // Export leaves before the printer, copies and page range are checked, so none of them can
        // block it.
        if (marcado(BuscarControl(form, "chkArchivo"))) {
            report::ExportarConDialogo(*doc, e_.reporte.LocalizacionData);
            return true;
        }
        if (!impresora_) throw ErrorReporte(report::errores::Impresora, "No hay una impresora instalada.");
        o.copias = numero(report::ExigirControl(form, "txtCopias"));
        if (o.copias < 1) throw ErrorReporte(report::errores::Impresora, "El número de copias debe ser al menos 1.");
        if (marcado(report::ExigirControl(form, "opIntervalo"))) {
            o.desde = numero(report::ExigirControl(form, "txtDesde"));
            o.hasta = numero(report::ExigirControl(form, "txtHasta"));
            // Pages 3 to 3 pass and 5 to 3 is refused; an empty box reads as 0 and is refused too.
            if (o.desde < 1 || o.hasta < o.desde)
                throw ErrorReporte(report::errores::Impresora, "El intervalo de páginas no es válido.");
        }
        report::Imprimir(*doc, *impresora_, o);
        return true;
    } catch (...) {
        report::MostrarExcepcionActual();
        return false;
    }
}

void ViewReport::showEvent(QShowEvent* ev) {
    QDialog::showEvent(ev);
    CRViewer1->Zoom(100);
    CRViewer1->DisplayGroupTree = e_.GroupTree;
    CRViewer1->EnableGroupTree = e_.GroupTree;
    CRViewer1->EnableDrillDown = e_.DrillDown;
    CRViewer1->setFocus();
    CRViewer1->ViewReport();
}

void ViewReport::done(int r) {
    descargar();
    QDialog::done(r);
}

void ViewReport::descargar() {
    // Closing through done saves the setting; the destructor's later call stops here without
    // touching the form again.
    if (descargada_) return;
    descargada_ = true;
    // The dialog's plain-text choice is offered again by the next report dialog.
    if (QWidget* form = e_.Formato)
        if (auto* chk = qobject_cast<QAbstractButton*>(BuscarControl(form, "chkSansSerif")))
            report::GrabarConfiguracionVisor("Text0", chk->isChecked() ? "1" : "0");
}

} // namespace vorlan::plugins
