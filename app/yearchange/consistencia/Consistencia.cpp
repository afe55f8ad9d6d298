/*
 * Runs the consistency check and keeps its faults twice: as records in filas_ and as rows in the
 * grid, tied together by an index stored in each row's first cell. Sorting moves grid rows but not
 * records, so jumps go through that index, while printing reads the grid and follows the order on
 * screen. During a run the window processes events so that Escape can stop it, with its controls
 * disabled against a second start. The options dialog maps a fixed sequence of boxes onto the
 * stored switches, and saves only if they were read first.
 */
#include "Consistencia.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTableWidget>

#include "common/Mensajes.h"
#include "common/SaltoVoucher.h"
#include "common/clsCadenas.h"
#include "host/Anfitrion.h"
#include "report/visor.h"
#include "session/Sesion.h"
#include "shell/startup/Inicio.h"
#include "ui_ConfiguracionError.h"
#include "ui_Consistencia.h"

namespace vorlan::consistencia {

namespace {

// A cell of the list; "Línea" holds its number, so that it sorts as one.
QTableWidgetItem* Celda(const std::string& texto) { return new QTableWidgetItem(QString::fromStdString(texto)); }

// Shared by the grid and the printed list; Listado needs one more column edge than this number, so
// both change together.
constexpr int kColumnas = 4;

} // namespace

Consistencia::Consistencia(shell::Sesion& s, app::Anfitrion& principal, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::Consistencia>()), s_(s), principal_(principal) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("Consistencia"));
    auto* g = ui->TDBGrid1;
    g->setColumnCount(kColumnas);
    g->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Número"), QStringLiteral("Línea"),
                                  QStringLiteral("Descripción del Error")});
    g->setColumnWidth(0, 90);
    g->setColumnWidth(1, 90);
    g->setColumnWidth(2, 60);
    g->horizontalHeader()->setSectionsClickable(true);
    // Each click on a heading sorts once, ascending; permanent sorting is not switched on, so
    // refilling the grid does not reorder it.
    connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [g](int columna) { g->sortItems(columna, Qt::AscendingOrder); });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { Saltar(fila); });
    // Lets eventFilter see Enter on the grid at all times; the wider filter on the application
    // exists only during a run.
    g->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        auto* b = findChild<QAbstractButton*>(QStringLiteral("cmdStandard_%1").arg(i));
        connect(b, &QAbstractButton::clicked, this, [this, i] { cmdStandard_Click(i); });
    }
    ui->chkRevizarTablas->setChecked(false);
    // Nothing to print yet; BringReport enables the button once the list holds rows.
    ui->cmdStandard_3->setEnabled(false);
}

Consistencia::~Consistencia() = default;

void Consistencia::cmdStandard_Click(int index) {
    switch (index) {
    case 0: BringReport(); break;
    case 1:
        // The frame of the main window's area goes with the window.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
        break;
    case 2: {
        ConfiguracionError c(s_, principal_.ventana());
        // The dialog's constructor has already shown the read error, so it is simply not opened.
        if (!c.cargado()) break;
        // The host may supply its own way of showing dialogs; without one the dialog runs modally
        // here.
        if (principal_.mostrarDialogo) principal_.mostrarDialogo(c);
        else c.exec();
        break;
    }
    case 3: {
        auto doc = std::make_shared<const report::Documento>(Listado());
        report::MostrarEnVistaPrevia(doc, windowTitle().toStdString(), QSize(900, 700), this);
        break;
    }
    default: break;
    }
}

// Treats all controls alike, so BringReport must set the print button again after enabling them,
// according to the rows found.
void Consistencia::HabilitarControles(bool habilitar) {
    for (QWidget* w : {static_cast<QWidget*>(ui->cmdStandard_0), static_cast<QWidget*>(ui->cmdStandard_1),
                       static_cast<QWidget*>(ui->cmdStandard_2), static_cast<QWidget*>(ui->cmdStandard_3),
                       static_cast<QWidget*>(ui->chkRevizarTablas), static_cast<QWidget*>(ui->TDBGrid1)})
        w->setEnabled(habilitar);
}

void Consistencia::MostrarAvance(int porcentaje) {
    ui->Flood->setValue(porcentaje);
    // User input is let through here on purpose: without it the Escape key would not reach
    // eventFilter during a run. The disabled controls keep clicks from starting something else.
    QCoreApplication::processEvents();
}

bool Consistencia::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        // The key is swallowed during a run and only raises escape_; the check reads that flag
        // through its Escape callback. Outside a run Escape takes its normal course.
        if (enCurso_ && k->key() == Qt::Key_Escape) {
            escape_ = true;
            return true;
        }
        if (objeto == ui->TDBGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Saltar(ui->TDBGrid1->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void Consistencia::BringReport() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    HabilitarControles(false);
    // Cleared before each run, otherwise an Escape from an earlier run would count against this
    // one.
    escape_ = false;
    enCurso_ = true;
    // Escape is read while the run lets the window process its events.
    qApp->installEventFilter(this);
    RevisionConsistencia r(s_);
    r.MostrarAvance = [this](int p) { MostrarAvance(p); };
    r.Escape = [this] { return escape_; };
    r.Informacion = [](const std::string& t) { app::MsgInformation(t); };
    ui->TDBGrid1->setRowCount(0);
    filas_.clear();
    const bool bien = r.BringReport(ui->chkRevizarTablas->isChecked());
    // Removed as soon as the run returns, so that keys of other windows no longer pass through
    // this object.
    qApp->removeEventFilter(this);
    enCurso_ = false;
    // Taken over whether or not the run succeeded, so the faults found before an error are still
    // listed.
    filas_ = r.filas();
    Mostrar();
    HabilitarControles(true);
    ui->cmdStandard_3->setEnabled(!filas_.empty());
    // Restored before the error message, so the box does not appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!bien) app::MsgError("No se pudo completar la revisión: " + r.error());
    ui->TDBGrid1->setFocus();
}

void Consistencia::Mostrar() {
    auto* g = ui->TDBGrid1;
    // With sorting on, setItem could move a row while it is being filled, and its remaining cells
    // would land in another row.
    g->setSortingEnabled(false);
    g->setRowCount(static_cast<int>(filas_.size()));
    QFont negrita = g->font();
    negrita.setBold(true);
    for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
        const auto& f = filas_[static_cast<std::size_t>(i)];
        auto* codigo = Celda(f.Tipo);
        // The highlight: a code holding the letter "X" (the recovery demand, "AUXILIARES").
        if (f.Tipo.find('X') != std::string::npos) {
            codigo->setForeground(QColor(0xFF, 0, 0));
            codigo->setFont(negrita);
        }
        codigo->setData(Qt::UserRole, i);   // the row of the list, whatever the sort
        g->setItem(i, 0, codigo);
        g->setItem(i, 1, Celda(f.Numero));
        auto* linea = new QTableWidgetItem;
        linea->setData(Qt::DisplayRole, f.Linea);
        g->setItem(i, 2, linea);
        g->setItem(i, 3, Celda(f.Descripcion));
    }
}

// `fila` is a position on screen, not in filas_. After a sort, screen row 0 may carry index 5 and
// the jump then uses filas_[5]. A negative row, as currentRow() gives with no selection, does
// nothing.
void Consistencia::Saltar(int fila) {
    if (fila < 0 || filas_.empty()) return;
    const QTableWidgetItem* celda = ui->TDBGrid1->item(fila, 0);
    if (!celda) return;
    const auto& f = filas_[static_cast<std::size_t>(celda->data(Qt::UserRole).toInt())];
    const std::string& c = f.Tipo;
    // A code of exactly "X" and a row with neither code nor number have no record to jump to. A
    // longer code containing "X", such as "AUXILIARES", goes on.
    if (c == "X" || (c + f.Numero).empty()) return;
    // The record's own key is preferred; the number shown in the list stands in when there is
    // none.
    const std::string clave = f.Clave.empty() ? f.Numero : f.Clave;
    // Three letters choose the window, so "AUXILIARES" opens "Auxiliares". A code shorter than
    // three letters is taken whole, matches no prefix and is treated as a voucher, whose full
    // number is code plus number.
    const std::string prefijo = c.substr(0, 3);
    if (prefijo == "AUX") app::AbrirEnLista(principal_, "Auxiliares", clave);
    else if (prefijo == "ACT") app::AbrirEnLista(principal_, "ActivoFijo", clave);
    else if (prefijo == "BAN") app::AbrirEnLista(principal_, "Bancos", clave);
    else if (prefijo == "PLA") app::AbrirEnLista(principal_, "Plan", clave);
    // A voucher of the period goes through the one change of period, as every jump to a voucher.
    else app::SaltarAlVoucher(s_, principal_, c + f.Numero, s_.MesProceso, app::PoliticaMes::Cambiar, this);
}

report::Documento Consistencia::Listado() const {
    report::Documento doc;
    doc.titulo = windowTitle().toStdString();
    constexpr double kMargen = 12, kLinea = 5;
    // Counts the lines between the margins and keeps five for heading, column titles, gaps and
    // footer. A page 297 high gives (297 - 24) / 5 = 54.6, cut to 54, so 49 rows fit.
    const int porPagina = static_cast<int>((doc.altoPagina - 2 * kMargen) / kLinea) - 5;
    // NombreMes is given the month less one: "03" asks for 2. MesProceso must be numeric, since
    // std::stoi throws otherwise.
    const std::string cabecera = doc.titulo + "  " + common::clsCadenas::NombreMes(std::stoi(s_.MesProceso) - 1) +
                                 "  " + s_.AnoProceso;
    const std::string fecha = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
    // Five edges for four columns: each width is the next edge minus its own, so the first runs
    // from 12 to 34, and the last takes what is left up to the right margin.
    const double columnas[] = {kMargen, kMargen + 22, kMargen + 42, kMargen + 56, doc.anchoPagina - kMargen};
    const auto texto = [&](report::Pagina& p, double x, double ancho, int linea, std::string t, bool negrita,
                           report::Alineacion al = report::Alineacion::Izquierda) {
        report::Trazo z;
        z.x = x;
        z.y = kMargen + linea * kLinea;
        z.ancho = ancho;
        z.alto = kLinea;
        z.texto = std::move(t);
        z.negrita = negrita;
        z.alinear = al;
        p.trazos.push_back(std::move(z));
    };
    const auto* g = ui->TDBGrid1;
    const int total = g->rowCount();
    int fila = 0, numero = 0;
    // The body runs at least once, so an empty list still gives one page with heading and footer.
    // With 49 rows to a page, 100 rows make three pages of 49, 49 and 2.
    do {
        report::Pagina p;
        ++numero;
        texto(p, kMargen, doc.anchoPagina - 2 * kMargen, 0, cabecera, true);
        for (int c = 0; c < kColumnas; ++c)
            texto(p, columnas[c], columnas[c + 1] - columnas[c], 2, g->horizontalHeaderItem(c)->text().toStdString(), true);
        for (int l = 0; l < porPagina && fila < total; ++l, ++fila)
            for (int c = 0; c < kColumnas; ++c)
                texto(p, columnas[c], columnas[c + 1] - columnas[c], 3 + l, g->item(fila, c)->text().toStdString(), false);
        const int pie = porPagina + 4;
        texto(p, kMargen, 80, pie, fecha, false);
        texto(p, doc.anchoPagina - kMargen - 40, 40, pie, "Página " + std::to_string(numero), false,
              report::Alineacion::Derecha);
        doc.paginas.push_back(std::move(p));
    } while (fila < total);
    return doc;
}

// ---- the options window -----------------------------------------------------------------------

ConfiguracionError::ConfiguracionError(shell::Sesion& s, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ConfiguracionError>()), s_(s) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("ConfiguracionError"));
    connect(ui->cmdStandard_0, &QAbstractButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui->cmdStandard_1, &QAbstractButton::clicked, this, [this] { cmdStandard_Click(1); });
    try {
        const OpcionesConsistencia o = LeerOpciones(s_.BaseEmpresa, s_.TablaEmpresas);
        const auto cajas = Cajas();
        // Only a stored 1 ticks the box; any other value shows as unticked and is saved as 0 the
        // next time.
        for (std::size_t i = 0; i < cajas.size(); ++i) cajas[i]->setChecked(o.valores[i] == 1);
        // Set last, so an exception while reading leaves it false and blocks saving.
        cargado_ = true;
    } catch (const std::exception& e) {
        app::MsgError("No se pudo leer la configuración de la consistencia: " + std::string(e.what()));
    }
}

ConfiguracionError::~ConfiguracionError() = default;

std::vector<QCheckBox*> ConfiguracionError::Cajas() const {
    // In the order of the switches: chkErrores, chkCuadre, chkDestino, chkDependencia, chkCambio.
    std::vector<QCheckBox*> c;
    // Appends boxes 0 to n - 1 of one group. The resulting positions index the stored switches:
    // chkErrores starts at 0, chkCuadre at 8, chkDestino at 11, chkDependencia at 20, and
    // chkCambio is 25. Moving or resizing a group shifts the meaning of those after it.
    const auto agregar = [&](const QString& base, int n) {
        for (int i = 0; i < n; ++i) c.push_back(findChild<QCheckBox*>(base + QString::number(i)));
    };
    agregar(QStringLiteral("chkErrores_"), 8);
    agregar(QStringLiteral("chkCuadre_"), 3);
    agregar(QStringLiteral("chkDestino_"), 9);
    agregar(QStringLiteral("chkDependencia_"), 5);
    c.push_back(ui->chkCambio);
    return c;
}

void ConfiguracionError::cmdStandard_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // Without a successful read the boxes do not reflect the stored switches, and saving would
    // overwrite them with the form's defaults.
    if (!cargado_) return;
    OpcionesConsistencia o;
    const auto cajas = Cajas();
    for (std::size_t i = 0; i < cajas.size(); ++i) o.valores[i] = cajas[i]->isChecked() ? 1 : 0;
    try {
        GrabarOpciones(s_.BaseEmpresa, o, s_.TablaEmpresas);
    } catch (const std::exception& e) {
        app::MsgError("No se pudo grabar la configuración de la consistencia: " + std::string(e.what()));
        return;
    }
    accept();
}

void RegistrarComandoConsistencia() {
    // The command captures host and session by reference, so both must outlive it; each call of
    // the factory makes a new window.
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno&) {
        p.registrarVentana("Consistencia", [&p, &s]() -> QWidget* { return new Consistencia(s, p); });
    });
}

} // namespace vorlan::consistencia
