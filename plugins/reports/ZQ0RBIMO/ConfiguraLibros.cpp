/*
 * Edits the configuration lines of one inventory book in a grid whose last row is kept empty for
 * typing. The vector lineas_ runs parallel to the grid, one entry per row including the empty one,
 * and holds the fields no column shows, so rows and entries must be added and removed together. A
 * change in the last row adds the next one through AlCambiar. Grabar reads the grid back through
 * Leer and replaces the stored lines only when every number was accepted.
 */
#include "ConfiguraLibros.h"

#include "CajasNumero.h"
#include "db/numero.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QScrollBar>
#include <algorithm>
#include <QStyledItemDelegate>
#include <stdexcept>

#include "Constructores.h"
#include "Controles.h"
#include "Mensajes.h"
#include "db/error.h"
#include "ui/messages.h"
#include "ui_ConfiguraLibros.h"

namespace vorlan::plugins::libros {

namespace {

QString Q(const std::string& t) { return QString::fromStdString(t); }

// A drop-down list of codes and names; the cell keeps the code.
class ListaDelegada : public QStyledItemDelegate {
public:
    ListaDelegada(ListaCodigos lista, QObject* padre) : QStyledItemDelegate(padre), lista_(std::move(lista)) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(padre);
        // The blank first entry lets the user empty a cell again.
        c->addItem(QString(), QString());
        // Each entry shows "code - name", or the code alone when there is no name, and carries the
        // bare code as its data.
        for (const auto& [codigo, nombre] : lista_)
            c->addItem(nombre.empty() ? Q(codigo) : Q(codigo) + QStringLiteral(" - ") + Q(nombre), Q(codigo));
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        auto* c = static_cast<QComboBox*>(editor);
        const int k = c->findData(i.data(Qt::EditRole).toString().trimmed());
        c->setCurrentIndex(k < 0 ? 0 : k);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        // Takes the entry's data and not its text, so the cell receives the code without the name.
        m->setData(i, static_cast<QComboBox*>(editor)->currentData().toString(), Qt::EditRole);
    }

private:
    ListaCodigos lista_;
};

// Runs in the constructor's initializer list, so an unknown report code throws before any widget
// is set up.
const LibroInventario& Libro(int reporte) {
    const LibroInventario* l = BuscarLibroInventario(reporte);
    if (!l) throw std::invalid_argument("No existe configuración del Reporte...");
    return *l;
}

// A cell of the column `k`: numbers to the right.
QTableWidgetItem* Celda(int k, const QString& texto) {
    auto* it = new QTableWidgetItem(texto);
    if (k == ConfiguraLibros::Valor || k == ConfiguraLibros::Cantidad || k == ConfiguraLibros::Total)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

std::string Celda(const QTableWidget& g, int fila, int col) {
    const QTableWidgetItem* it = g.item(fila, col);
    // A cell without an item reads as empty text, the same as a blank one.
    return it ? it->text().trimmed().toStdString() : std::string();
}

} // namespace

ConfiguraLibros::ConfiguraLibros(const common::ParametrosdeSesion& sesion, int reporte, QWidget* dueno)
    : QDialog(dueno), ui(std::make_unique<Ui::ConfiguraLibros>()), sesion_(sesion), libro_(Libro(reporte)) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    if (!sesion_.tdbEmpresa) throw db::DbError(db::jet::General, "La base de datos no está abierta.");
    db::Database& e = *sesion_.tdbEmpresa;
    const TablasLibro tablas = InitLegalBookTableNames(sesion_);

    auto* g = ui->TDBGrid1;
    g->setColumnCount(Columnas);
    g->setHorizontalHeaderLabels({QStringLiteral("Denominación"), QStringLiteral("Valor Nominal"),
                                  QStringLiteral("Cantidad"), QStringLiteral("Costo Total"), QStringLiteral("Signo"),
                                  QStringLiteral("Provisión Total"), QStringLiteral("Signo"),
                                  QStringLiteral("Total Neto")});
    const ListaCodigos cuentas = CuentasLibro(e, tablas.Pl, sesion_.tiLongCta);
    const ListaCodigos signos{{"+", ""}, {"-", ""}};
    // The view does not take ownership of its delegates; having the grid as parent is what deletes
    // them.
    g->setItemDelegateForColumn(Denominacion, new ListaDelegada(CodigosLibro(e, tablas.Gr, libro_.prefijo), g));
    g->setItemDelegateForColumn(Cuenta1, new ListaDelegada(cuentas, g));
    g->setItemDelegateForColumn(Cuenta2, new ListaDelegada(cuentas, g));
    g->setItemDelegateForColumn(Signo1, new ListaDelegada(signos, g));
    g->setItemDelegateForColumn(Signo2, new ListaDelegada(signos, g));
    // Each column as wide as its title (the lists' columns a little wider); the window as wide
    // as the columns.
    g->resizeColumnsToContents();
    int ancho = 0;
    for (int k = 0; k < Columnas; ++k) {
        const int extra = (k == Denominacion || k == Cuenta1 || k == Cuenta2) ? 30 : 12;
        g->setColumnWidth(k, g->columnWidth(k) + extra);
        ancho += g->columnWidth(k);
    }
    g->horizontalHeader()->setStretchLastSection(true);
    // The window only ever grows: it takes the larger of its present width and the columns plus
    // scroll bar, frame and a margin of 12.
    resize(std::max(width(), ancho + g->verticalScrollBar()->sizeHint().width() + 2 * g->frameWidth() + 12), height());
    common::ColoresGrilla(this, g);
    // Connected before the lines are loaded, so Mostrar and FilaNueva have to raise llenando_
    // while they fill cells.
    connect(g, &QTableWidget::cellChanged, this, [this](int fila, int) { AlCambiar(fila); });
    connect(ui->cmdStandard0, &QPushButton::clicked, this, [this] { Grabar(); });
    connect(ui->cmdStandard1, &QPushButton::clicked, this, &QDialog::reject);

    Mostrar(LeerLineasLibro(e, libro_.codigo));
    common::CentrarFormulario(this);
}

ConfiguraLibros::~ConfiguraLibros() = default;

void ConfiguraLibros::Mostrar(const std::vector<LineaLibro>& lineas) {
    llenando_ = true;
    auto* g = ui->TDBGrid1;
    g->setRowCount(0);
    // The entries are copied first and FilaNueva then appends one more: 3 stored lines give 4 grid
    // rows and 4 entries.
    lineas_ = lineas;
    for (std::size_t i = 0; i < lineas.size(); ++i) {
        const LineaLibro& l = lineas[i];
        const int f = static_cast<int>(i);
        g->insertRow(f);
        // The quantity in plain digits, never in exponent form, so that the reader takes it back.
        const std::string cantidad = QLocale::c().toString(l.cantidad, 'f', QLocale::FloatingPointShortest).toStdString();
        // The values stand in the order of the enum Columna, since the loop below uses k both as
        // position here and as grid column.
        const std::string valores[Columnas] = {l.denominacion, l.valor.toPlain(2), cantidad,
                                               l.cuentas[0], l.signo1, l.cuentas[1], l.signo2, l.total.toPlain(2)};
        for (int k = 0; k < Columnas; ++k) g->setItem(f, k, Celda(k, Q(valores[k])));
    }
    llenando_ = false;
    // Comes after the flag is cleared because FilaNueva raises and clears it itself.
    FilaNueva();
}

// The empty row at the end, where a new line is typed.
void ConfiguraLibros::FilaNueva() {
    // Placing an item raises cellChanged for the last row. Without the flag, AlCambiar would
    // answer with another new row, and that one with the next, without end.
    llenando_ = true;
    auto* g = ui->TDBGrid1;
    const int f = g->rowCount();
    g->insertRow(f);
    for (int k = 0; k < Columnas; ++k) g->setItem(f, k, Celda(k, QString()));
    lineas_.emplace_back();
    llenando_ = false;
}

// Typing in the last row turns it into a line, so a fresh empty row goes below it. With 4 rows, a
// change in row 3 adds row 4, while a change in row 1 adds nothing.
void ConfiguraLibros::AlCambiar(int fila) {
    if (llenando_ || fila != ui->TDBGrid1->rowCount() - 1) return;
    FilaNueva();
}

void ConfiguraLibros::keyPressEvent(QKeyEvent* e) {
    auto* g = ui->TDBGrid1;
    // Ctrl+Supr removes the current line (the empty row at the end stays).
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier) && g->currentRow() >= 0 &&
        g->currentRow() < g->rowCount() - 1) {
        // The entry is erased before the grid row, while currentRow() still gives the row to
        // remove; after removeRow the current row may be another one.
        lineas_.erase(lineas_.begin() + g->currentRow());
        g->removeRow(g->currentRow());
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ConfiguraLibros::Leer(std::vector<LineaLibro>& lineas) {
    const auto* g = ui->TDBGrid1;
    lineas.clear();
    for (int f = 0; f < g->rowCount(); ++f) {
        bool vacia = true;
        for (int k = 0; k < Columnas; ++k) vacia = vacia && Celda(*g, f, k).empty();
        // Rows with every cell blank are skipped wherever they stand, so the empty last row is
        // never saved. The index f still advances and stays in step with lineas_.
        if (vacia) continue;
        // Starts from the stored entry so that the fields without a column survive the save; the
        // visible ones are overwritten below.
        LineaLibro l = lineas_[static_cast<std::size_t>(f)];
        // Through the program's number readers (an empty cell is 0); a refusal names the column.
        const auto numero = [&](int col, auto lector, auto& destino) {
            const std::string t = Celda(*g, f, col);
            const auto v = lector(t, 2);
            if (!v) {
                app::RechazarNumero(g->horizontalHeaderItem(col)->text().toStdString(), t, 2);
                // Makes the refused cell current, so the user is taken to the value to correct.
                ui->TDBGrid1->setCurrentCell(f, col);
                return false;
            }
            destino = *v;
            return true;
        };
        // The || stops at the first refused number, so a single message appears even when several
        // cells are wrong.
        if (!numero(Valor, db::LeerImporte, l.valor) || !numero(Cantidad, db::LeerCantidad, l.cantidad) ||
            !numero(Total, db::LeerImporte, l.total))
            return false;
        l.denominacion = Celda(*g, f, Denominacion);
        l.cuentas[0] = Celda(*g, f, Cuenta1);
        l.cuentas[1] = Celda(*g, f, Cuenta2);
        // A sign never chosen keeps the column's default.
        l.signo1 = Celda(*g, f, Signo1).empty() ? "+" : Celda(*g, f, Signo1);
        l.signo2 = Celda(*g, f, Signo2).empty() ? "+" : Celda(*g, f, Signo2);
        lineas.push_back(std::move(l));
    }
    return true;
}

bool ConfiguraLibros::Grabar() {
    // A cell still being edited goes to the grid first: leaving the cell commits its editor.
    ui->TDBGrid1->setCurrentIndex(QModelIndex());
    std::vector<LineaLibro> lineas;
    // A refused number ends here, before the table is touched, and the window stays open.
    if (!Leer(lineas)) return false;
    try {
        GrabarLineasLibro(*sesion_.tdbEmpresa, libro_.codigo, lineas);
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo grabar la configuración: ") + e.what());
        return false;
    }
    accept();
    return true;
}

// The constructor's exceptions, such as an unknown code or a database that is not open, are not
// caught here and reach the caller.
void MostrarConfiguraLibros(const common::ParametrosdeSesion& sesion, int codigo, QWidget* dueno) {
    ConfiguraLibros v(sesion, codigo, dueno);
    ui::modalDialogs()(v);
}

} // namespace vorlan::plugins::libros
