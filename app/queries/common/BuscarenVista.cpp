/*
 * Searches the current column of a query window's grid, row by row, from a small modeless dialog.
 * cmdBuscar creates the dialog or returns the one already open, and each press of the button runs
 * Siguiente. The start row is shared state: editing the text sends it back to the top, and a hit
 * moves it just past the row found.
 */
#include "common/BuscarenVista.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/Formularios.h"
#include "common/Mensajes.h"

namespace vorlan::app {

namespace {
// The dialog deletes itself on closing and the QPointer then becomes null, which is how cmdBuscar
// knows that a new one is needed.
QPointer<BuscarenVista>& abierto() {
    static QPointer<BuscarenVista> d;
    return d;
}
// The grid's current column; without a current cell, the first one after the row-number column.
int columnaActual(const QAbstractItemView& g) {
    if (g.currentIndex().isValid()) return g.currentIndex().column();
    return g.model()->columnCount() > 1 ? 1 : 0;
}

} // namespace

BuscarenVista::BuscarenVista(QWidget* formato, QWidget* principal)
    : QDialog(principal), txtBuscar(new QLineEdit(this)), cmdSiguiente(new QPushButton(QStringLiteral("&Siguiente"), this)),
      cmdCancelar(new QPushButton(QStringLiteral("&Cancelar"), this)), formato_(formato) {
    setObjectName(QStringLiteral("BuscarenVista"));
    setWindowTitle(QStringLiteral("Búsqueda"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    cmdSiguiente->setObjectName(QStringLiteral("cmdSiguiente"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdSiguiente->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdSiguiente);
    botones->addWidget(cmdCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(txtBuscar);
    l->addLayout(botones);
    setMinimumWidth(340);

    // A changed text is a new search and begins at the first data row again.
    connect(txtBuscar, &QLineEdit::textChanged, this, [this] { filaSiguiente_ = 1; });
    connect(cmdSiguiente, &QPushButton::clicked, this, &BuscarenVista::Siguiente);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::close);
    // The dialog never outlives the window it searches.
    if (formato) connect(formato, &QObject::destroyed, this, &QDialog::close);
    CentrarFormulario(this);
}

// Looked up at each use; it gives nullptr once the window is gone or when it has no such grid, and
// the callers then do nothing.
QAbstractItemView* BuscarenVista::grilla() const {
    return formato_ ? formato_->findChild<QAbstractItemView*>(QStringLiteral("VSGrid1")) : nullptr;
}

void BuscarenVista::Activar() {
    QAbstractItemView* g = grilla();
    if (!g || !g->model()) return;
    const int col = columnaActual(*g);
    setWindowTitle(QStringLiteral("Búsqueda en la Columna ") + g->model()->headerData(col, Qt::Horizontal).toString());
}

void BuscarenVista::Siguiente() {
    QAbstractItemView* g = grilla();
    if (!g || !g->model()) return;
    const QAbstractItemModel& m = *g->model();
    const QModelIndex actual = g->currentIndex();
    const int col = columnaActual(*g);
    // Model rows count from 0 and these from 1, so actual.row() + 1 is the current row itself, not
    // the one after it: with index row 4 the search starts at row 5, which is index 4 again.
    const int desde = filaSiguiente_ == 0 ? (actual.isValid() ? actual.row() + 1 : 1) : filaSiguiente_;
    const QString texto = txtBuscar->text();
    int hallada = 0;
    for (int fila = std::max(desde, 1); fila <= m.rowCount() && hallada == 0; ++fila)
        if (m.data(m.index(fila - 1, col)).toString().contains(texto, Qt::CaseInsensitive)) hallada = fila;
    if (hallada > 0) {
        g->setCurrentIndex(m.index(hallada - 1, col));
        g->scrollTo(g->currentIndex());
        // After a hit in the last of 20 rows this is 21, so the next press finds nothing and says
        // so; the search does not wrap round. A miss leaves the start row unchanged.
        filaSiguiente_ = hallada + 1;
    } else {
        MsgInformation("Dato no encontrado.");
    }
    g->setFocus();
}

void BuscarenVista::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // The event also arrives when the dialog loses activation, hence the second test. On return
    // the user may have moved to another column, so the caption is renewed.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Activar();
}

void BuscarenVista::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Activar();
}

BuscarenVista* DialogoBuscarenVista() { return abierto().data(); }

BuscarenVista* cmdBuscar(QWidget* ventana, QWidget* principal) {
    if (abierto()) return abierto();
    abierto() = new BuscarenVista(ventana, principal);
    abierto()->show();
    return abierto();
}

} // namespace vorlan::app
