#include "frmErrores.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <memory>

#include "report/salida.h"
#include "ui/messages.h"
#include "ui/pantalla.h"

namespace vorlan {

namespace {

// Positions of the listing are character cells: 1/12 inch across, 1/6 inch down.
constexpr double kColumna = 25.4 / 12;
constexpr double kLinea = 25.4 / 6;
constexpr double kMargenX = 4.5;   // centres the 95-cell line on the page's width
constexpr double kMargenY = 8;
constexpr unsigned kAzul = 0x0000FF;
constexpr int kPrimeraEntrada = 9;
// The window's least width and its height, and the margin around its controls, in pixels.
constexpr int kAnchoMinimo = 488;
constexpr int kAlto = 380;
constexpr int kMargen = 8;

frmErrores::Impresion& impresion() {
    static frmErrores::Impresion i;
    return i;
}

int dialogoDelSistema(QPrinter& printer, QWidget* owner) {
    QPrintDialog d(&printer, owner);
    if (d.exec() != QDialog::Accepted) return 0;
    const int copias = printer.copyCount();
    printer.setCopyCount(1);   // each copy is a job of its own
    return copias;
}

// One cursor wait while it lives.
struct CursorEspera {
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

} // namespace

report::Documento ListadoErrores(const std::vector<std::string>& entradas, const std::string& fecha) {
    report::Documento doc;
    doc.titulo = "LISTADO DE ERRORES";
    const int ultimaLinea = static_cast<int>((doc.altoPagina - 2 * kMargenY) / kLinea);
    auto texto = [](report::Pagina& p, int linea, double columna, double ancho, std::string t, double puntos,
                    bool negrita, unsigned color, report::Alineacion al = report::Alineacion::Izquierda) {
        report::Trazo z;
        z.x = kMargenX + columna * kColumna;
        z.y = kMargenY + linea * kLinea;
        z.ancho = ancho * kColumna;
        z.alto = kLinea;
        z.texto = std::move(t);
        z.puntos = puntos;
        z.negrita = negrita;
        z.color = color;
        z.alinear = al;
        p.trazos.push_back(std::move(z));
    };
    const double resto = doc.anchoPagina / kColumna;
    std::size_t siguiente = 0;
    do {
        report::Pagina p;
        texto(p, 2, 0, 95, "LISTADO DE ERRORES", 12, true, kAzul, report::Alineacion::Centro);
        texto(p, 3, 9, resto - 9, "Fecha:  " + fecha, 10, false, 0);
        texto(p, 4, 9, resto - 9, "TOTAL ERRORES:  " + std::to_string(entradas.size()), 10, false, 0);
        texto(p, 7, 22, 30, "LINEA", 10, true, kAzul);
        texto(p, 7, 55, resto - 55, "DESCRIPCION", 10, true, kAzul);
        for (int l = kPrimeraEntrada; l <= ultimaLinea && siguiente < entradas.size(); ++l)
            texto(p, l, 9, resto - 9, entradas[siguiente++], 8, false, 0);
        doc.paginas.push_back(std::move(p));
    } while (siguiente < entradas.size());
    return doc;
}

frmErrores::frmErrores(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmErrores"));
    setWindowTitle(QStringLiteral("Listado de Errores"));
    // No close box: "&Aceptar" closes the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kAnchoMinimo, kAlto);   // 7320 × 5700 twips
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setGeometry(kMargen, kMargen, kAnchoMinimo - 2 * kMargen, 318);
    // An entry wider than the list wraps instead of hiding behind a scroll bar.
    List1_->setWordWrap(true);
    List1_->setResizeMode(QListView::Adjust);
    List1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    List1_->setFont(f);
    cmdListado_ = new QPushButton(QStringLiteral("&Imprimir"), this);
    cmdListado_->setObjectName(QStringLiteral("cmdListado"));
    cmdListado_->setGeometry(8, 336, 80, 27);
    cmdListado_->setAutoDefault(false);
    cmdStandard_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdStandard_->setObjectName(QStringLiteral("cmdStandard"));
    cmdStandard_->setGeometry(392, 336, 80, 27);
    cmdStandard_->setAutoDefault(false);
    // Its letter closes the window at once, as Enter closes a message box, not once the button
    // has shown itself pressed: the keys typed next are the next window's.
    cmdStandard_->installEventFilter(this);
    connect(cmdStandard_, &QPushButton::clicked, this, &frmErrores::cmdStandard_Click);
    connect(cmdListado_, &QPushButton::clicked, this, &frmErrores::cmdListado_Click);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

// The keys typed once the window closed, that the window system still gives it (it has not yet
// told of the window that takes the keyboard), are handed to the window that takes it next, as a
// message box's are: to its focus widget once it is the active window, within a moment.
namespace {
class TeclasSiguientes : public QObject {
public:
    TeclasSiguientes(std::vector<std::unique_ptr<QKeyEvent>> teclas, QWidget* cerrada)
        : QObject(qApp), teclas_(std::move(teclas)), cerrada_(cerrada) {
        connect(&espera_, &QTimer::timeout, this, &TeclasSiguientes::entregar);
        espera_.start(20);
        QTimer::singleShot(2000, this, &QObject::deleteLater);
    }

private:
    void entregar() {
        QWidget* activa = QApplication::activeWindow();
        if (!activa || activa == cerrada_ || !activa->isVisible()) return;
        espera_.stop();
        QWidget* destino = activa->focusWidget() ? activa->focusWidget() : activa;
        QPointer<QWidget> vivo(destino);
        for (auto& t : teclas_) {
            if (!vivo) break;
            QApplication::sendEvent(vivo, t.get());
        }
        deleteLater();
    }
    std::vector<std::unique_ptr<QKeyEvent>> teclas_;
    QPointer<QWidget> cerrada_;   // null once it is gone
    QTimer espera_;
};
} // namespace

bool frmErrores::eventFilter(QObject* o, QEvent* e) {
    if (o == cmdStandard_ && e->type() == QEvent::Shortcut && cmdStandard_->isEnabled()) {
        cmdStandard_->click();
        return true;
    }
    if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && cerrada_) {
        const auto* w = qobject_cast<QWidget*>(o);
        if (o == static_cast<QObject*>(windowHandle()) || (w && w->window() == this)) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const bool modificador = k->key() == Qt::Key_Alt || k->key() == Qt::Key_Shift || k->key() == Qt::Key_Control ||
                                     k->key() == Qt::Key_Meta || k->key() == Qt::Key_AltGr;
            if (!modificador && (e->type() == QEvent::KeyPress || !siguientes_.empty()))
                siguientes_.emplace_back(k->clone());
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmErrores::done(int r) {
    if (cerrada_) return;   // its letter again, among the keys taken in below
    // Closed: the keys that still come to it are kept for the next window.
    qApp->installEventFilter(this);
    cerrada_ = true;
    // The keys the server gave the window before it closes may still be on their way to the
    // program: taken in while the window is there, since the toolkit drops those that reach a
    // closed one, they go on with the others.
    ui::RecibirLoEnviado();
    QDialog::done(r);
}

frmErrores::~frmErrores() {
    qApp->removeEventFilter(this);
    if (!siguientes_.empty()) new TeclasSiguientes(std::move(siguientes_), this);
}

void frmErrores::AddItem(const QString& entrada) { List1_->addItem(entrada); }

void frmErrores::AjustarA(const QRect& pantalla) {
    ajustada_ = true;
    int texto = 0;
    const QFontMetrics fm(List1_->font());
    for (int i = 0; i < List1_->count(); ++i) texto = std::max(texto, fm.horizontalAdvance(List1_->item(i)->text()));
    // The list's frame, its items' margins and the vertical scroll bar beside the text.
    const QStyle* estilo = List1_->style();
    const int bordes = 2 * List1_->frameWidth() + 4 * estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List1_) +
                       estilo->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, List1_) + 8;
    // The window's frame, drawn by the desktop outside it, stays inside the screen too.
    const int marco = std::max(0, frameGeometry().width() - width());
    const int maximo = std::max(kAnchoMinimo, pantalla.width() - marco - 2 * kMargen);
    const int ancho = std::clamp(texto + bordes + 2 * kMargen, kAnchoMinimo, maximo);
    setFixedSize(ancho, kAlto);
    List1_->setGeometry(kMargen, kMargen, ancho - 2 * kMargen, 318);
    cmdStandard_->move(ancho - kMargen - cmdStandard_->width(), cmdStandard_->y());
    move(pantalla.x() + (pantalla.width() - ancho) / 2, pantalla.y() + (pantalla.height() - kAlto) / 2);
}

void frmErrores::showEvent(QShowEvent* e) {
    // Shown again: open as before, its letter closes it again.
    if (cerrada_) {
        qApp->removeEventFilter(this);
        cerrada_ = false;
        siguientes_.clear();
    }
    if (!ajustada_) {
        const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (s) AjustarA(s->availableGeometry());
    }
    QDialog::showEvent(e);
}

void ListarErrores(frmErrores& ventana, const std::vector<std::string>& entradas) {
    for (const auto& e : entradas) ventana.AddItem(QString::fromStdString(e));
}

void frmErrores::FijarImpresion(Impresion i) { impresion() = std::move(i); }

void frmErrores::cmdStandard_Click() {
    List1_->clear();
    accept();
}

void frmErrores::cmdListado_Click() {
    try {
        QPrinter printer(QPrinter::HighResolution);
        const int copias = impresion().dialogo ? impresion().dialogo(printer, this) : dialogoDelSistema(printer, this);
        if (copias <= 0) throw std::runtime_error("cancelado");
        std::vector<std::string> entradas;
        for (int i = 0; i < List1_->count(); ++i) {
            List1_->setCurrentRow(i);
            entradas.push_back(List1_->item(i)->text().toStdString());
        }
        const report::Documento doc =
            ListadoErrores(entradas, (conHora_ ? QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                               : QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))
                                         .toStdString());
        for (int c = 0; c < copias; ++c) {
            CursorEspera espera;
            if (impresion().imprimir) impresion().imprimir(printer, doc);
            else report::ImprimirEn(printer, doc, {});
        }
    } catch (const std::exception&) {
        ui::showMessage("Selección Cancelada", ui::applicationTitle(), ui::Icon::None, ui::Buttons::Ok);
    }
}

} // namespace vorlan
