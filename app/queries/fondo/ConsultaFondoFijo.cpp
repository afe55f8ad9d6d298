/*
 * Shows the spending of one petty-cash fund at a time in an MDI child window and exports it
 * through a report. The opening function refuses an empty month and reuses a window already open;
 * the constructor then reads the funds once and creates a work table. Choosing a fund in the combo
 * refreshes the header, reads its lines, writes them to that table and redraws the grid. The
 * vector of lines is the shared state: the grid rows, the voucher jump and the exported total all
 * index into it, while the report reads the work table. Closing and destruction both run one
 * cleanup that resets the menus and drops the table.
 */
#include "fondo/ConsultaFondoFijo.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>

#include "Plugins.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "common/BuscarenVista.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/SaltoVoucher.h"
#include "db/database.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "session/Sesion.h"
#include "shell/startup/Inicio.h"
#include "ui_ConsultaFondoFijo.h"

namespace vorlan::queries {

namespace {

constexpr int kFilaDerechos = 61;
constexpr const char* kCuentaFondos = "102";
// These titles, the widths in kAnchos, the Columna positions and the cells built in llenarGrilla
// are parallel lists of 13. A column added or moved in one must change in the others, and in the
// loops that run to 13.
const char* const kColumnas[] = {"Fila", "Fecha", "Auxiliar", "Nombre Auxiliar", "Tipo Documento", "Serie",
                                 "Nro. Documento", "Pagos", "Saldo", "Glosa", "Voucher", "Número", "Mes"};
// Twips of the columns, as pixels.
const int kAnchos[] = {600, 1260, 1305, 2190, 495, 600, 1320, 1365, 1395, 2325, 795, 1260, 585};
enum Columna { cFila, cFecha, cAuxiliar, cNombre, cTipoDoc, cSerie, cNumeroDoc, cPagos, cSaldo, cGlosa, cVoucher,
               cNumero, cMes };

QString Q(const std::string& t) { return QString::fromStdString(t); }
QString importe(const db::Currency& c) { return Q(c.format("###,###,###,##0.00")); }

} // namespace

// A count that comes back without a value is treated like zero, so the month then passes for
// empty.
bool MesSinTransacciones(shell::Sesion& s) {
    auto n = s.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s.ArchivoTrMes));
    return !n || n->toInt() == 0;
}

ConsultaFondoFijo::ConsultaFondoFijo(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas,
                                     QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConsultaFondoFijo>()), s_(s), principal_(principal), ventanas_(ventanas) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    app::CursorEspera espera(s_.PilaCursor[0].get());

    // The list is filled here and not read again while the window lives, so the pointers
    // FondoActual hands out into it stay valid.
    fondos_ = vouchers::FondosFijos(s_, kCuentaFondos, true);
    // The sheet's work table: the journal-line model's columns.
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    const std::string tabla = s_.GestorBases->FileTemp(s_.BaseTrabajo);
    if (!s_.GestorBases->CopyStruct(s_.BaseSistemaLocal, s_.BaseTrabajo, "xCtbTra", tabla, false,
                                    s_.NivelesCuenta.LongitudCuenta))
        throw std::runtime_error("No se pudo crear la tabla de trabajo del fondo fijo.");
    // The name is stored once the table exists, because descargar drops whatever table is named
    // here.
    tablaDetalle_ = tabla;

    // The fund combo: a list of columns, its text the fund's key.
    auto* modelo = new QStandardItemModel(0, 7, ui->cmbFF);
    // Column 0 holds the key, and it is the column the combo takes its text from; FondoActual
    // finds the fund by that text. Putting another column first would break the lookup.
    modelo->setHorizontalHeaderLabels({QStringLiteral("Tipo.Número"), QStringLiteral("Monto"), QStringLiteral("Moneda"),
                                       QStringLiteral("Fecha"), QStringLiteral("Detalle"), QStringLiteral("Mes"),
                                       QStringLiteral("FF")});
    for (const auto& f : fondos_) {
        QList<QStandardItem*> fila{new QStandardItem(Q(f.FF)), new QStandardItem(Q(f.Monto.format("#####,##0.00"))),
                                   new QStandardItem(Q(f.Moneda)),
                                   new QStandardItem(Q(f.Fecha ? f.Fecha->display() : std::string())),
                                   new QStandardItem(Q(f.Detalle)), new QStandardItem(Q(NombrePeriodo(f.Mes))),
                                   new QStandardItem()};
        fila[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        modelo->appendRow(fila);
    }
    auto* vista = new QTableView(ui->cmbFF);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->verticalHeader()->hide();
    // The popup has its own minimum width so that the columns fit even when the combo itself is
    // narrow.
    vista->setMinimumWidth(560);
    ui->cmbFF->setModel(modelo);
    ui->cmbFF->setView(vista);
    // Text can be typed as well as picked, so the combo may hold a key that matches no fund;
    // NoInsert keeps such text out of the list.
    ui->cmbFF->setEditable(true);
    ui->cmbFF->setInsertPolicy(QComboBox::NoInsert);
    // Setting the model can select its first row. Clearing the choice here, before the signal is
    // connected below, opens the window with no fund and without a load.
    ui->cmbFF->setCurrentIndex(-1);
    ui->cmbFF->setToolTip(QStringLiteral("Fondo Fijo"));
    ui->txtFecha->setText(QStringLiteral("__/__/____"));

    auto* g = ui->VSGrid1;
    g->setColumnCount(13);
    for (int c = 0; c < 13; ++c) {
        g->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumnas[c])));
        // Fifteen twips make one pixel at 96 dpi: 600 becomes 40 pixels and 2190 becomes 146.
        g->setColumnWidth(c, kAnchos[c] / 15);
    }
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: rgb(192, 192, 192); }"));
    app::ColoresGrilla(this, g);

    connect(ui->cmbFF, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        mostrarCabecera();
        LoadFondoFijo();
    });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { IrAlVoucher(fila); });
    // While the scroll box is dragged, the tip names the row at the top.
    connect(g->verticalScrollBar(), &QScrollBar::sliderMoved, this, [g](int valor) {
        // With scrolling by item the slider value is the zero-based top row; adding 1 matches the
        // number shown in the first column.
        QToolTip::showText(QCursor::pos(), QStringLiteral(" Fila:") + QString::number(valor + 1), g);
    });
    connect(ui->cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel(); });
    principal_.herramientas().setCaption("Status", "");
}

ConsultaFondoFijo::~ConsultaFondoFijo() { descargar(); }

// The returned pointer belongs to fondos_ and must not be deleted. Text that matches no key gives
// nullptr, which the callers test before going on.
const vouchers::FondoFijo* ConsultaFondoFijo::FondoActual() const {
    const std::string clave = ui->cmbFF->currentText().trimmed().toStdString();
    for (const auto& f : fondos_)
        if (f.FF == clave) return &f;
    return nullptr;
}

void ConsultaFondoFijo::mostrarCabecera() {
    const vouchers::FondoFijo* f = FondoActual();
    if (!f) return;
    ui->txtMonto->setText(Q(f->Monto.format("###,###,##0.00")));
    ui->txtFecha->setText(Q(f->Fecha ? f->Fecha->display() : std::string()));
    // The key is cut by position: two leading characters are skipped, the next three are the type
    // and the rest is the number. "AB123456" gives type "123" and number "456". The min keeps
    // substr from throwing on a key shorter than two characters.
    ui->txtTipo->setText(Q(f->FF.substr(std::min<std::size_t>(2, f->FF.size()), 3)));
    ui->txtNumero->setText(Q(f->FF.size() > 5 ? f->FF.substr(5) : std::string()));
    ui->lblVoucher_0->setText(Q(MonedaFondo(*f)));
    ui->lblVoucher_2->setText(Q(NombrePeriodo(f->Mes)));
}

// Reading and saving work on a local vector, and filas_ is replaced after both succeed, so an
// exception leaves the rows in memory matching the grid.
void ConsultaFondoFijo::LoadFondoFijo() {
    const vouchers::FondoFijo* f = FondoActual();
    if (!f) return;
    std::vector<LineaFondo> filas;
    try {
        filas = GastosFondo(s_, *f);
        GrabarDetalleFondo(s_, tablaDetalle_, filas);
    } catch (const std::exception& e) {
        // The grid keeps what it showed.
        app::MsgRuntimeError(e.what());
        return;
    }
    filas_ = std::move(filas);
    // A single row does not count as lines: export and search are enabled from two rows up.
    const bool hayLineas = filas_.size() > 1;
    if (hayLineas) llenarGrilla();
    ui->cmdExcel->setEnabled(hayLineas);
    principal_.herramientas().setEnabled("edBuscar", hayLineas);
}

// Grid row r is always filas_[r], and IrAlVoucher relies on it; sorting the widget alone would
// open the wrong voucher. Going through zero rows first discards the old items with their colours
// and fonts.
void ConsultaFondoFijo::llenarGrilla() {
    auto* g = ui->VSGrid1;
    g->setRowCount(0);
    g->setRowCount(static_cast<int>(filas_.size()));
    const QColor pagos(224, 238, 224), fondoTotal(64, 64, 64);
    for (int r = 0; r < static_cast<int>(filas_.size()); ++r) {
        const LineaFondo& l = filas_[static_cast<std::size_t>(r)];
        // The total row leaves the date and the balance blank, though its payment is shown.
        const QString celdas[] = {QString::number(r + 1),
                                  l.FechaDocumento && !l.Total ? Q(l.FechaDocumento->display()) : QString(),
                                  Q(l.Auxiliar), Q(l.NombreAuxiliar), Q(l.TipoDocumento), Q(l.SerieDocumento),
                                  Q(l.NumeroDocumento), importe(l.Pago), l.Total ? QString() : importe(l.Saldo),
                                  Q(l.Detalle), Q(l.Tipo), Q(l.Numero), Q(l.Mes)};
        for (int c = 0; c < 13; ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            if (c == cNumeroDoc || c == cPagos || c == cSaldo) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == cPagos) item->setBackground(pagos);
            // This comes after the payments colour so that the dark total background replaces it
            // in that cell too.
            if (l.Total) {
                item->setBackground(fondoTotal);
                item->setForeground(Qt::white);
                QFont negrita = item->font();
                negrita.setBold(true);
                item->setFont(negrita);
            }
            g->setItem(r, c, item);
        }
    }
}

// Out-of-range rows, the total and lines without a month are ignored. The voucher key is type and
// number joined: "01" and "00012" give "0100012".
void ConsultaFondoFijo::IrAlVoucher(int fila) {
    if (fila < 0 || fila >= static_cast<int>(filas_.size())) return;
    const LineaFondo& l = filas_[static_cast<std::size_t>(fila)];
    if (l.Total || l.Mes.empty()) return;
    app::SaltarAlVoucher(s_, principal_, l.Tipo + l.Numero, l.Mes, app::PoliticaMes::Cambiar, this);
}

void ConsultaFondoFijo::cmdBuscar() { app::cmdBuscar(this, principal_.ventana()); }

bool ConsultaFondoFijo::cmdExcel() {
    const vouchers::FondoFijo* f = FondoActual();
    if (exportando_ || !f) return false;
    // The flag turns away a second export started while one is running, and the guard restores it
    // on each of the returns below and on an exception.
    const QScopedValueRollback<bool> enCurso(exportando_, true);
    auto visor = common::RegistroPlugins::Instancia().Crear<plugins::clsViewWin>("ZQ0VWWIN.clsViewWin");
    if (!visor) {
        app::MsgError("No está disponible el visor de reportes.");
        return false;
    }
    visor->Formato(this);
    visor->LocalizacionExe(s_.CarpetaInstalacion);
    visor->LocalizacionData(s_.CarpetaDatos);
    visor->tcEmpPro(s_.CodigoEmpresa);
    visor->tcMesPro(s_.MesProceso);
    visor->tcAnoPro(s_.AnoProceso);
    visor->sFilePrefix("Dmm");
    visor->tdb(&s_.BaseSistemaLocal);
    visor->tdbWrk(&s_.BaseTrabajo);
    visor->tpsUserName(s_.UsuarioActual);
    visor->crArchivo("FondoFijo.rpt");
    if (!visor->OpencmdImprimir()) return false;
    // The report gets its rows from the work table that LoadFondoFijo filled, not from the grid.
    visor->Files("xCTB", tablaDetalle_);
    visor->Parameters1("CIA", db::Value(s_.NombreEmpresa), 4, 0);
    visor->Parameters1("NOMBRE", db::Value(TituloFondo(s_, *f)), 4, 1);
    visor->Parameters1("FECHA", db::Value("DE FECHA: " + ui->txtFecha->text().toStdString()), 4, 2);
    visor->Parameters1("MONTO", db::Value(f->Monto), 1, 3);
    // The amount spent is the payment of the last row, so the total must stay at the end of
    // filas_. Here and for MONTO the third argument is 1, against 4 for the texts; the last one
    // numbers the parameters from 0.
    visor->Parameters1("GASTADO", db::Value(filas_.empty() ? db::Currency() : filas_.back().Pago), 1, 4);
    return visor->cmdImprimiraFileExcel(s_.CarpetaDatos / "FondoFijo.Xls");
}

void ConsultaFondoFijo::estadoMenus(bool activa) {
    auto& h = principal_.herramientas();
    if (activa) {
        shell::EstadoMenuProceso(s_, h, false);
        // The window table may be null, and then the edit and grid menus are left as they are.
        if (ventanas_) {
            shell::EstadoMenuEdicion(s_, h, *ventanas_, kFilaDerechos, false);
            shell::EstadoMenuGrilla(s_, h, *ventanas_, kFilaDerechos, false);
        }
        h.setEnabled("arClose", true);
        h.setEnabled("arCloseAll", true);
    } else {
        h.setEnabled("arClose", false);
        h.setEnabled("arCloseAll", false);
    }
}

void ConsultaFondoFijo::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) estadoMenus(isActiveWindow());
}

// Runs once, whether closeEvent or the destructor gets here first. The menus and the table have
// separate try blocks so that a failure in the first does not keep the table from being dropped.
// Nothing thrown inside them may escape, since an exception leaving a destructor ends the program.
void ConsultaFondoFijo::descargar() {
    if (descargada_) return;
    descargada_ = true;
    try {
        auto& h = principal_.herramientas();
        h.setEnabled("edBuscar", false);
        shell::MarcarTablaModificada(s_, 5, 0);
        shell::EstadoMenuProceso(s_, h, true);
        h.setEnabled("edSeleccionar", false);
        h.setEnabled("prImprimir", false);
    } catch (...) {
    }
    // The find dialog is closed only if it is working on this window; one that serves another
    // window stays open.
    if (auto* d = app::DialogoBuscarenVista(); d && d->Formato() == this) d->close();
    try {
        if (!tablaDetalle_.empty() && s_.BaseTrabajo.isOpen() && s_.BaseTrabajo.hasTable(tablaDetalle_))
            s_.BaseTrabajo.dropTable(tablaDetalle_);
    } catch (...) {
    }
}

void ConsultaFondoFijo::closeEvent(QCloseEvent* e) {
    descargar();
    e->accept();
}

ConsultaFondoFijo* AbrirConsultaFondoFijo(shell::Sesion& s, app::Anfitrion& principal, shell::TablaVentanas* ventanas) {
    for (auto* w : principal.mdi()->subWindowList()) {
        if (auto* c = qobject_cast<ConsultaFondoFijo*>(w->widget())) {
            w->show();
            principal.mdi()->setActiveSubWindow(w);
            return c;
        }
    }
    ConsultaFondoFijo* c = nullptr;
    try {
        // The check sits inside the try because its query can throw as well as the constructor;
        // both end in a message and nullptr.
        if (MesSinTransacciones(s)) {
            app::MsgError("Archivo de Transacciones vacio.");
            return nullptr;
        }
        c = new ConsultaFondoFijo(s, principal, ventanas);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return nullptr;
    }
    // The widget is created without a parent, and the subwindow takes ownership of it here.
    QMdiSubWindow* sub = principal.mdi()->addSubWindow(c);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    app::CentrarFormulario(sub);
    principal.mdi()->setActiveSubWindow(sub);
    return c;
}

void RegistrarConsultaFondoFijo() {
    // The command keeps references to the host, the session and the environment, so all three must
    // outlive it.
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        p.registrarComando("ConsultaFF", [&p, &s, &e] { AbrirConsultaFondoFijo(s, p, &e.tablaVentanas); });
    });
}

} // namespace vorlan::queries
