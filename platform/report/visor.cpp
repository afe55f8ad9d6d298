#include "report/visor.h"

#include <QComboBox>
#include <QDialog>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "report/salida.h"
#include "report/vinculacion.h"
#include "ui/messages.h"

namespace vorlan::report {

VisorReporte::VisorReporte(QWidget* parent) : QWidget(parent), printer_(std::make_unique<QPrinter>(QPrinter::ScreenResolution)) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QHBoxLayout;
    auto boton = [&](const char* nombre, const QString& texto, const QString& ayuda, auto accion) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setText(texto);
        b->setToolTip(ayuda);
        barra->addWidget(b);
        connect(b, &QToolButton::clicked, this, accion);
        return b;
    };
    boton("cmdPrimera", QStringLiteral("|<"), tr("Primera página"), [this] { IrAPagina(1); });
    boton("cmdAnterior", QStringLiteral("<"), tr("Página anterior"), [this] { IrAPagina(PaginaActual() - 1); });
    lblPagina_ = new QLabel(this);
    lblPagina_->setObjectName(QStringLiteral("lblPagina"));
    barra->addWidget(lblPagina_);
    boton("cmdSiguiente", QStringLiteral(">"), tr("Página siguiente"), [this] { IrAPagina(PaginaActual() + 1); });
    boton("cmdUltima", QStringLiteral(">|"), tr("Última página"), [this] { IrAPagina(CantidadPaginas()); });
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200}) cmbZoom_->addItem(QStringLiteral("%1%").arg(z), z);
    cmbZoom_->addItem(tr("Ancho de página"), -1);
    cmbZoom_->addItem(tr("Página entera"), -2);
    barra->addWidget(cmbZoom_);
    connect(cmbZoom_, &QComboBox::activated, this, [this](int i) {
        int z = cmbZoom_->itemData(i).toInt();
        if (z == -1) vista_->fitToWidth();
        else if (z == -2) vista_->fitInView();
        else Zoom(z);
    });
    boton("cmdImprimir", tr("Imprimir"), tr("Imprimir el reporte"), [this] { ImprimirConDialogo(); });
    boton("cmdExportar", tr("Exportar"), tr("Exportar el reporte"), [this] { ExportarConPrompt(); });
    barra->addStretch(1);
    v->addLayout(barra);
    vista_ = new QPrintPreviewWidget(printer_.get(), this);
    vista_->setObjectName(QStringLiteral("vista"));
    v->addWidget(vista_, 1);
    connect(vista_, &QPrintPreviewWidget::paintRequested, this, &VisorReporte::pintar);
    connect(vista_, &QPrintPreviewWidget::previewChanged, this, &VisorReporte::actualizarEtiqueta);
}

VisorReporte::~VisorReporte() = default;

void VisorReporte::ReportSource(std::shared_ptr<const Documento> doc) { doc_ = std::move(doc); }

void VisorReporte::ViewReport() {
    vista_->updatePreview();
    Zoom(zoom_);
    actualizarEtiqueta();
    if (isVisible()) alInicio();
    else inicioPendiente_ = true;
}

void VisorReporte::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!inicioPendiente_) return;
    inicioPendiente_ = false;
    // The preview centres its page when it is first shown; the reader starts at the heading.
    alInicio();
    // Once more after the window's first layout passes, which may move the view again.
    QTimer::singleShot(0, this, [this] { alInicio(); });
}

void VisorReporte::alInicio() {
    if (CantidadPaginas() > 0) vista_->setCurrentPage(1);
    if (auto* vista = vista_->findChild<QGraphicsView*>()) {
        vista->horizontalScrollBar()->setValue(vista->horizontalScrollBar()->minimum());
        vista->verticalScrollBar()->setValue(vista->verticalScrollBar()->minimum());
    }
    actualizarEtiqueta();
}

void VisorReporte::Zoom(int porcentaje) {
    zoom_ = porcentaje;
    // The preview's zoom factor 1 is the page at the screen's resolution.
    vista_->setZoomFactor(porcentaje / 100.0);
    const int i = cmbZoom_->findData(porcentaje);
    if (i >= 0) cmbZoom_->setCurrentIndex(i);
}

int VisorReporte::PaginaActual() const { return vista_->currentPage(); }
int VisorReporte::CantidadPaginas() const { return doc_ ? static_cast<int>(doc_->paginas.size()) : 0; }

void VisorReporte::IrAPagina(int pagina) {
    if (CantidadPaginas() == 0) return;
    vista_->setCurrentPage(std::clamp(pagina, 1, CantidadPaginas()));
    actualizarEtiqueta();
}

void VisorReporte::pintar(QPrinter* printer) {
    if (!doc_ || doc_->paginas.empty()) return;
    try {
        ImprimirEn(*printer, *doc_, {});
    } catch (const ErrorReporte& e) {
        MostrarError(e);
    }
}

void VisorReporte::actualizarEtiqueta() {
    lblPagina_->setText(doc_ ? tr("Página %1 de %2").arg(PaginaActual()).arg(CantidadPaginas()) : QString());
}

void VisorReporte::ImprimirConDialogo() {
    if (!doc_) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFromTo(1, CantidadPaginas());
    QPrintDialog dlg(&printer, this);
    dlg.setMinMax(1, CantidadPaginas());
    if (dlg.exec() != QDialog::Accepted) return;
    OpcionesImpresion o;
    o.copias = printer.copyCount();
    o.intercalar = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange) {
        o.desde = printer.fromPage();
        o.hasta = printer.toPage();
    }
    try {
        ImprimirEn(printer, *doc_, o);
    } catch (const ErrorReporte& e) {
        MostrarError(e);
    }
}

void VisorReporte::ExportarConPrompt() {
    if (!doc_) return;
    try {
        ExportarConDialogo(*doc_, {});
    } catch (const ErrorReporte& e) {
        MostrarError(e);
    }
}

void MostrarEnVistaPrevia(std::shared_ptr<const Documento> doc, const std::string& titulo, QSize tamano, QWidget* owner) {
    QDialog d(owner);
    d.setObjectName(QStringLiteral("ViewReport"));
    d.setWindowTitle(QString::fromStdString(titulo));
    auto* capa = new QVBoxLayout(&d);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* visor = new VisorReporte(&d);
    visor->setObjectName(QStringLiteral("CRViewer1"));
    capa->addWidget(visor);
    d.resize(tamano);
    visor->ReportSource(std::move(doc));
    visor->ViewReport();
    ui::modalDialogs()(d);
}

} // namespace vorlan::report
