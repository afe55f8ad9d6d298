/*
 * Lets the user edit a format's lines beside the chart of accounts, with FormatoGanyPer holding
 * the lines and the grid only showing them. Buttons, cell edits and drops call its commands
 * through Ejecutar, and Mostrar then refills the grid from the work table, so that a grid row
 * number is also the line's position. While it refills, llenando_ keeps the grid's own change
 * signals from being taken for edits. Company rows change only in Aceptar, and system rows only in
 * the template command.
 */
#include "frmCnfgGanyPer.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QPalette>

#include "FormularioReporte.h"
#include "Mensajes.h"
#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "ui/messages.h"
#include "ui_frmCnfgGanyPer.h"

namespace vorlan::plugins {

namespace {

// The grids' colours: white and light yellow rows, the current row dark blue with white text.
void ColoresGrilla(QTableWidget& g) {
    QPalette p = g.palette();
    p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    p.setColor(QPalette::AlternateBase, QColor(0xFF, 0xFF, 0xC0));
    p.setColor(QPalette::Highlight, QColor(0x00, 0x00, 0x40));
    p.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    g.setPalette(p);
    // Without this switch the grid ignores the AlternateBase colour set above.
    g.setAlternatingRowColors(true);
    g.verticalHeader()->setDefaultSectionSize(20);
}

// The caller passes the item to setItem, which gives the grid ownership of it.
QTableWidgetItem* Celda(const std::string& texto, bool editable) {
    auto* c = new QTableWidgetItem(QString::fromStdString(texto));
    if (!editable) c->setFlags(c->flags() & ~Qt::ItemIsEditable);
    return c;
}

} // namespace

frmCnfgGanyPer::frmCnfgGanyPer(db::Database& sistema, db::Database& empresa, db::Database& trabajo,
                               const std::string& codigo, const std::string& ano, const std::string& niveles,
                               int longCta, QWidget* owner)
    : QDialog(owner), sCodigo(codigo), ui_(std::make_unique<Ui::frmCnfgGanyPer>()), niveles_(niveles), longCta_(longCta) {
    ui_->setupUi(this);
    ColoresGrilla(*ui_->TDBGrid1);
    ColoresGrilla(*ui_->TDBGrid2);
    ui_->TDBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui_->TDBGrid2->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    ui_->TDBGrid1->setColumnWidth(1, 110);
    ui_->TDBGrid1->setColumnWidth(2, 50);
    ui_->TDBGrid2->setColumnWidth(0, 110);

    // The chart of accounts, in code order.
    {
        auto q = empresa.prepare("SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", ano)) +
                                 " ORDER BY Cuenta");
        int fila = 0;
        while (q.step()) {
            ui_->TDBGrid2->setRowCount(fila + 1);
            const std::string cuenta = q.columnText(0);
            auto* c = Celda(common::clsCadenas::FormatoCuenta(cuenta, niveles_, longCta_), false);
            // The cell shows the formatted account, so the plain code is kept beside it; adding
            // and dropping read this one, and it is what reaches the work table.
            c->setData(Qt::UserRole, QString::fromStdString(cuenta));
            ui_->TDBGrid2->setItem(fila, 0, c);
            ui_->TDBGrid2->setItem(fila, 1, Celda(q.columnText(1), false));
            ++fila;
        }
    }
    // gestor_ is declared before formato_, so it is already built here and is destroyed after it.
    formato_ = std::make_unique<cfggp::FormatoGanyPer>(sistema, empresa, trabajo, codigo, longCta, gestor_);
    formato_->Cargar();
    // The first fill comes before cellChanged is connected and after the work table is loaded.
    Mostrar(0);

    // Item views receive drag and drop events on their viewport, so a filter on the grid itself
    // would not see them.
    ui_->TDBGrid1->viewport()->installEventFilter(this);
    connect(ui_->TDBGrid1, &QTableWidget::cellChanged, this, &frmCnfgGanyPer::CeldaCambiada);
    connect(ui_->cmdRubro, &QPushButton::clicked, this, &frmCnfgGanyPer::cmdRubro_Click);
    connect(ui_->cmdAdd1, &QPushButton::clicked, this, &frmCnfgGanyPer::cmdAdd1_Click);
    connect(ui_->cmdDel1, &QPushButton::clicked, this, &frmCnfgGanyPer::cmdDel1_Click);
    connect(ui_->cmdPlantilla, &QPushButton::clicked, this, &frmCnfgGanyPer::cmdPlantilla_Click);
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, &frmCnfgGanyPer::Aceptar);
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because destroying the unique_ptr needs the complete Ui::frmCnfgGanyPer, which the
// header only declares. Destroying formato_ drops the work table.
frmCnfgGanyPer::~frmCnfgGanyPer() = default;

// A failure skips the rest of the command passed in, including a Mostrar inside it, and does not
// reach the Qt event loop. Callers that must know the outcome set a flag of their own, as Aceptar
// does.
template <class F>
void frmCnfgGanyPer::Ejecutar(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
    }
}

void frmCnfgGanyPer::Mostrar(int actual) {
    // setItem emits cellChanged; without the flag each filled cell would come back as an edit and
    // start another refill.
    llenando_ = true;
    const auto lineas = formato_->Lineas();
    QTableWidget& g = *ui_->TDBGrid1;
    g.setRowCount(static_cast<int>(lineas.size()));
    for (int i = 0; i < static_cast<int>(lineas.size()); ++i) {
        const auto& l = lineas[static_cast<std::size_t>(i)];
        g.setItem(i, 0, Celda(l.rubros, true));
        g.setItem(i, 1, Celda(common::clsCadenas::FormatoCuenta(l.cuenta, niveles_, longCta_), false));
        g.setItem(i, 2, Celda(l.signo, true));
    }
    // Position 5 with three lines selects row 2. The empty case is left out because clamp needs
    // its upper bound, here -1, not to be below 0.
    if (!lineas.empty()) g.setCurrentCell(std::clamp(actual, 0, static_cast<int>(lineas.size()) - 1), 0);
    llenando_ = false;
}

void frmCnfgGanyPer::CeldaCambiada(int fila, int columna) {
    if (llenando_) return;
    const std::string texto = ui_->TDBGrid1->item(fila, columna)->text().toStdString();
    Ejecutar([&] {
        if (columna == 0) formato_->CambiarRubro(fila, texto);
        if (columna == 2) formato_->CambiarSigno(fila, texto);
    });
    // Refills after a failure too, so a refused sign such as "x" gives way to the stored one. The
    // text was copied earlier because this call replaces the edited item.
    Mostrar(fila);
}

void frmCnfgGanyPer::cmdRubro_Click() {
    // With no current line the row is -1, which Agregar takes as after the last line.
    Ejecutar([&] { Mostrar(formato_->AgregarRubro(ui_->TDBGrid1->currentRow())); });
}

void frmCnfgGanyPer::cmdAdd1_Click() {
    const int fila = ui_->TDBGrid2->currentRow();
    if (fila < 0) return;
    const std::string cuenta = ui_->TDBGrid2->item(fila, 0)->data(Qt::UserRole).toString().toStdString();
    const std::string nombre = ui_->TDBGrid2->item(fila, 1)->text().toStdString();
    Ejecutar([&] { Mostrar(formato_->AgregarCuenta(ui_->TDBGrid1->currentRow(), cuenta, nombre)); });
}

void frmCnfgGanyPer::cmdDel1_Click() {
    const int fila = ui_->TDBGrid1->currentRow();
    if (fila < 0) return;
    // The later refill selects the first line, as the deleted position may no longer exist.
    Ejecutar([&] { formato_->Eliminar(fila); });
    Mostrar(0);
}

void frmCnfgGanyPer::Soltar(int fila, bool cuentaEntera) {
    const int origen = ui_->TDBGrid2->currentRow();
    if (origen < 0) return;
    const std::string cuenta = ui_->TDBGrid2->item(origen, 0)->data(Qt::UserRole).toString().toStdString();
    if (cuentaEntera) {
        const std::string nombre = ui_->TDBGrid2->item(origen, 1)->text().toStdString();
        Ejecutar([&] { Mostrar(formato_->AgregarCuenta(fila, cuenta, nombre)); });
        return;
    }
    // On a total line nothing changes and the false answer is not shown; the refill just selects
    // the line.
    Ejecutar([&] { formato_->CambiarCuenta(fila, cuenta); });
    Mostrar(fila);
}

bool frmCnfgGanyPer::eventFilter(QObject* o, QEvent* e) {
    if (o == ui_->TDBGrid1->viewport()) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // The enter and move events both derive from QDropEvent, so one cast serves them.
            auto* d = static_cast<QDropEvent*>(e);
            // Drags that start elsewhere are left to the grid's own handling.
            if (d->source() != ui_->TDBGrid2) return false;
            const int fila = ui_->TDBGrid1->rowAt(d->position().toPoint().y());
            // The row under the pointer becomes current, which shows the user where the drop will
            // land.
            if (fila >= 0) ui_->TDBGrid1->setCurrentCell(fila, 0);
            d->acceptProposedAction();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->source() != ui_->TDBGrid2) return false;
            int fila = ui_->TDBGrid1->rowAt(d->position().toPoint().y());
            // A drop below the rows counts as one on the last line; in an empty grid this gives
            // -1, which adds the first line.
            if (fila < 0) fila = ui_->TDBGrid1->rowCount() - 1;
            // The chart's current column tells the two drops apart: 0, the code, replaces an
            // account, while the name column adds a line.
            Soltar(fila, ui_->TDBGrid2->currentColumn() != 0);
            d->acceptProposedAction();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void frmCnfgGanyPer::cmdPlantilla_Click() {
    if (!app::ShowMsg(24)) return;
    common::RelojDeArena reloj;
    // Copies the work table as it stands, including edits not yet accepted.
    Ejecutar([&] { formato_->Plantilla(); });
}

void frmCnfgGanyPer::Aceptar() {
    // Ejecutar swallows the exception, so this flag, set only once Grabar has returned, is what
    // tells success from failure.
    bool grabado = false;
    {
        common::RelojDeArena reloj;
        Ejecutar([&] {
            formato_->Grabar();
            grabado = true;
        });
    }
    // A save that failed keeps the window open with the lines as they were edited.
    if (grabado) accept();
}

} // namespace vorlan::plugins
