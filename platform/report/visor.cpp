#include "report/visor.h"

#include <QComboBox>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "report/salida.h"
#include "ui/pantalla.h"
#include "report/vinculacion.h"
#include "ui/messages.h"

namespace vorlan::report {

namespace {
constexpr double kSeparacion = 10;   // scene units around and between the pages
}

// One page of the report in the scene: painted only when the view asks for it, that is when
// the page is (partly) on screen.
class VisorReporte::PaginaItem : public QGraphicsItem {
public:
    PaginaItem(VisorReporte& visor, int indice, QSizeF tamano) : visor_(visor), indice_(indice), tamano_(tamano) {}
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), tamano_); }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF hoja = boundingRect();
        p->fillRect(hoja, Qt::white);
        p->setPen(QPen(Qt::darkGray, 0));
        p->drawRect(hoja);
        const Documento* doc = visor_.documento();
        if (!doc || indice_ >= visor_.CantidadPaginas()) return;
        ++visor_.pintadas_[static_cast<std::size_t>(indice_)];
        // While the layout goes on the page total is not known: it is left out, never guessed.
        PintarPagina(*p, *doc, indice_, hoja, visor_.maq_ ? 0 : visor_.CantidadPaginas());
    }

private:
    VisorReporte& visor_;
    int indice_;
    QSizeF tamano_;
};

VisorReporte::VisorReporte(QWidget* parent) : QWidget(parent) {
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
    boton("cmdUltima", QStringLiteral(">|"), tr("Última página"), [this] {
        CompletarMaquetacion();
        IrAPagina(CantidadPaginas());
    });
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200}) cmbZoom_->addItem(QStringLiteral("%1%").arg(z), z);
    cmbZoom_->addItem(tr("Ancho de página"), -1);
    cmbZoom_->addItem(tr("Página entera"), -2);
    barra->addWidget(cmbZoom_);
    connect(cmbZoom_, &QComboBox::activated, this, [this](int i) {
        const int z = cmbZoom_->itemData(i).toInt();
        const QSize area = vista_->viewport()->size();
        const double ancho = anchoPagina() + 2 * kSeparacion, alto = altoPagina() + 2 * kSeparacion;
        if (z == -1) escalar(area.width() / ancho);
        else if (z == -2) escalar(std::min(area.width() / ancho, area.height() / alto));
        else Zoom(z);
    });
    boton("cmdImprimir", tr("Imprimir"), tr("Imprimir el reporte"), [this] { ImprimirConDialogo(); });
    boton("cmdExportar", tr("Exportar"), tr("Exportar el reporte"), [this] { ExportarConPrompt(); });
    barra->addStretch(1);
    v->addLayout(barra);
    escena_ = new QGraphicsScene(this);
    escena_->setBackgroundBrush(Qt::gray);
    vista_ = new QGraphicsView(escena_, this);
    vista_->setObjectName(QStringLiteral("vista"));
    vista_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    vista_->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    vista_->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    v->addWidget(vista_, 1);
    connect(vista_->verticalScrollBar(), &QScrollBar::valueChanged, this, &VisorReporte::actualizarEtiqueta);
    continuar_ = new QTimer(this);
    continuar_->setInterval(0);
    connect(continuar_, &QTimer::timeout, this, [this] {
        // A few pages at a time, so that the window keeps answering meanwhile.
        constexpr int kPaginasPorPaso = 20;
        if (maq_) maquetarHasta(maq_->PaginasListas() + kPaginasPorPaso);
    });
}

VisorReporte::~VisorReporte() {
    // The view and its scene go after this object: their last scroll moves reach nobody.
    vista_->verticalScrollBar()->disconnect(this);
}

void VisorReporte::ReportSource(std::shared_ptr<const Documento> doc) {
    continuar_->stop();
    maq_.reset();
    doc_ = std::move(doc);
}

void VisorReporte::ReportSource(std::unique_ptr<Maquetacion> maquetacion) {
    continuar_->stop();
    doc_.reset();
    maq_ = std::move(maquetacion);
}

const Documento* VisorReporte::documento() const { return doc_ ? doc_.get() : (maq_ ? &maq_->Parcial() : nullptr); }

// Lays out until `paginas` pages are final; at the end the whole report takes the layout's
// place and every page is painted again with its total.
void VisorReporte::maquetarHasta(int paginas) {
    if (!maq_) return;
    try {
        maq_->Preparar(paginas);
        if (maq_->Terminada()) {
            continuar_->stop();
            doc_ = std::make_shared<const Documento>(maq_->Terminar());
            maq_.reset();
            agregarPaginas();
            escena_->update();
        } else {
            agregarPaginas();
        }
    } catch (const ErrorReporte& e) {
        // A report that cannot be laid out to its end is not shown in part.
        continuar_->stop();
        maq_.reset();
        doc_.reset();
        armarPaginas();
        actualizarEtiqueta();
        MostrarError(e);
        return;
    }
    actualizarEtiqueta();
}

void VisorReporte::CompletarMaquetacion() { maquetarHasta(std::numeric_limits<int>::max()); }

double VisorReporte::anchoPagina() const {
    const Documento* d = documento();
    return d ? d->anchoPagina / 25.4 * logicalDpiX() : 0;
}
double VisorReporte::altoPagina() const {
    const Documento* d = documento();
    return d ? d->altoPagina / 25.4 * logicalDpiY() : 0;
}

// The pages one under the other, each an item that paints itself when shown.
void VisorReporte::armarPaginas() {
    escena_->clear();
    pintadas_.clear();
    agregarPaginas();
}

// The pages laid out since the last call join the scene below the others (one count of
// paintings per page in the scene).
void VisorReporte::agregarPaginas() {
    const int n = CantidadPaginas();
    const QSizeF tamano(anchoPagina(), altoPagina());
    const int antes = static_cast<int>(pintadas_.size());
    pintadas_.resize(static_cast<std::size_t>(n), 0);
    for (int i = antes; i < n; ++i) {
        auto* item = new PaginaItem(*this, i, tamano);
        item->setPos(kSeparacion, kSeparacion + i * (tamano.height() + kSeparacion));
        escena_->addItem(item);
    }
    escena_->setSceneRect(0, 0, tamano.width() + 2 * kSeparacion, kSeparacion + n * (tamano.height() + kSeparacion));
}

void VisorReporte::ViewReport() {
    armarPaginas();
    if (maq_) {
        // The first page now (it joins the scene as it is laid out); the others while the user reads it.
        maquetarHasta(1);
        if (maq_) continuar_->start();
    }
    Zoom(zoom_);
    actualizarEtiqueta();
    if (isVisible()) alInicio();
    else inicioPendiente_ = true;
}

void VisorReporte::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!inicioPendiente_) return;
    inicioPendiente_ = false;
    // The reader starts at the heading of the first page.
    alInicio();
    // Once more after the window's first layout passes, which may move the view again.
    QTimer::singleShot(0, this, [this] { alInicio(); });
}

void VisorReporte::alInicio() {
    vista_->horizontalScrollBar()->setValue(vista_->horizontalScrollBar()->minimum());
    vista_->verticalScrollBar()->setValue(vista_->verticalScrollBar()->minimum());
    actualizarEtiqueta();
}

void VisorReporte::escalar(double factor) { vista_->setTransform(QTransform::fromScale(factor, factor)); }

void VisorReporte::Zoom(int porcentaje) {
    zoom_ = porcentaje;
    // At 100 % a page shows at its real size on the screen.
    escalar(porcentaje / 100.0);
    const int i = cmbZoom_->findData(porcentaje);
    if (i >= 0) cmbZoom_->setCurrentIndex(i);
}

// The page that fills most of the view's height.
int VisorReporte::PaginaActual() const {
    const int n = CantidadPaginas();
    if (n == 0) return 0;
    const QRectF visible = vista_->mapToScene(vista_->viewport()->rect()).boundingRect();
    const double paso = altoPagina() + kSeparacion;
    int mejor = 1;
    double mayor = -1;
    const int primera = std::clamp(static_cast<int>(std::floor((visible.top() - kSeparacion) / paso)), 0, n - 1);
    for (int i = primera; i < n; ++i) {
        const double arriba = kSeparacion + i * paso;
        if (arriba > visible.bottom()) break;
        const double alto = std::min(visible.bottom(), arriba + altoPagina()) - std::max(visible.top(), arriba);
        if (alto > mayor) {
            mayor = alto;
            mejor = i + 1;
        }
    }
    return mejor;
}

// While a layout goes on, the pages that are final.
int VisorReporte::CantidadPaginas() const {
    if (doc_) return static_cast<int>(doc_->paginas.size());
    return maq_ ? maq_->PaginasListas() : 0;
}

int VisorReporte::VecesPintadas(int pagina) const {
    return pagina >= 1 && pagina <= static_cast<int>(pintadas_.size()) ? pintadas_[static_cast<std::size_t>(pagina - 1)] : 0;
}

void VisorReporte::IrAPagina(int pagina) {
    if (maq_ && pagina > CantidadPaginas()) maquetarHasta(pagina);
    if (CantidadPaginas() == 0) return;
    pagina = std::clamp(pagina, 1, CantidadPaginas());
    const double arriba = kSeparacion + (pagina - 1) * (altoPagina() + kSeparacion);
    // The page's top edge at the top of the view.
    vista_->verticalScrollBar()->setValue(static_cast<int>(std::lround(vista_->transform().m22() * (arriba - kSeparacion / 2))) +
                                          vista_->verticalScrollBar()->minimum());
    actualizarEtiqueta();
}

void VisorReporte::actualizarEtiqueta() {
    if (maq_) lblPagina_->setText(tr("Página %1").arg(PaginaActual()));
    else lblPagina_->setText(doc_ ? tr("Página %1 de %2").arg(PaginaActual()).arg(CantidadPaginas()) : QString());
}

void VisorReporte::ImprimirConDialogo() {
    CompletarMaquetacion();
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
    CompletarMaquetacion();
    if (!doc_) return;
    try {
        ExportarConDialogo(*doc_, {});
    } catch (const ErrorReporte& e) {
        MostrarError(e);
    }
    // The file choice and the boxes took the keyboard: it comes back to the preview, so that its
    // keys (Escape closes it) work without a click.
    if (isVisible()) {
        window()->activateWindow();
        vista_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

namespace {

template <class Fuente>
void vistaPrevia(Fuente fuente, const std::string& titulo, QSize tamano, QWidget* owner) {
    QDialog d(owner);
    d.setObjectName(QStringLiteral("ViewReport"));
    d.setWindowTitle(QString::fromStdString(titulo));
    auto* capa = new QVBoxLayout(&d);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* visor = new VisorReporte(&d);
    visor->setObjectName(QStringLiteral("CRViewer1"));
    capa->addWidget(visor);
    d.resize(tamano);
    // The preview's frame, its title bar too, stays inside the screen's available area.
    ui::MantenerEnPantalla(d);
    visor->ReportSource(std::move(fuente));
    visor->ViewReport();
    ui::modalDialogs()(d);
}

} // namespace

void MostrarEnVistaPrevia(std::shared_ptr<const Documento> doc, const std::string& titulo, QSize tamano, QWidget* owner) {
    vistaPrevia(std::move(doc), titulo, tamano, owner);
}

void MostrarEnVistaPrevia(std::unique_ptr<Maquetacion> maquetacion, const std::string& titulo, QSize tamano, QWidget* owner) {
    vistaPrevia(std::move(maquetacion), titulo, tamano, owner);
}

} // namespace vorlan::report
