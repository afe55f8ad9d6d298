/*
 * Shows an in-memory array as a table whose columns come from a layout, and turns Qt's mouse, key,
 * header and selection events into the grid's own signals. The model reads the shared array
 * directly, so code that changes the array must call ReBind or RefreshRow for the screen to
 * follow. Cell access goes first from the grid's column to the array's through columnaArreglo. The
 * view keeps the numbers of the selected rows in the order they were picked, and ReBind picks them
 * again after a reset. The band at the end paints titles over groups of columns, following the
 * header's geometry.
 */
#include "grid/TDBGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <climits>
#include <algorithm>

#include "db/currency.h"
#include "db/text.h"

namespace vorlan::grid {

// ---- model ----------------------------------------------------------------------------------

ModeloArreglo::ModeloArreglo(QObject* parent) : QAbstractTableModel(parent), arreglo_(std::make_shared<XArrayDB>()) {}

// A null pointer is replaced by an empty array, because the other methods use arreglo_ without a
// check.
void ModeloArreglo::setArreglo(std::shared_ptr<XArrayDB> a) {
    beginResetModel();
    arreglo_ = a ? std::move(a) : std::make_shared<XArrayDB>();
    endResetModel();
}

// Marks go by position, not by field name, so new columns start unmarked. Without a layout
// marcadas_ is empty and setMarcada does nothing.
void ModeloArreglo::setColumnas(std::vector<ColumnaDiseno> c) {
    beginResetModel();
    columnas_ = std::move(c);
    marcadas_.assign(columnas_.size(), false);
    endResetModel();
}

// For an array changed from outside. No cell text is cached here, so an empty reset is enough to
// make the view ask again for size and contents. The reset also drops the current cell and the
// selection, which ReBind restores.
void ModeloArreglo::refrescar() {
    beginResetModel();
    endResetModel();
}

// Repaints the cells of one row and ignores a row outside the array. A change in the number of
// rows needs refrescar instead.
void ModeloArreglo::refrescarFila(int fila) {
    if (fila >= 0 && fila < rowCount()) emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

void ModeloArreglo::setMarcada(int columna, bool m) {
    if (columna < 0 || columna >= static_cast<int>(marcadas_.size())) return;
    marcadas_[static_cast<std::size_t>(columna)] = m;
    // An empty array has no cell to repaint, and its last row would be -1. The header is told in
    // either case.
    if (rowCount() > 0) emit dataChanged(index(0, columna), index(rowCount() - 1, columna));
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

bool ModeloArreglo::marcada(int columna) const {
    return columna >= 0 && columna < static_cast<int>(marcadas_.size()) && marcadas_[static_cast<std::size_t>(columna)];
}

// Count(1) gives the array's rows and Count(2) its columns. A cell has no children, so a valid
// parent answers 0, as Qt expects of a table.
int ModeloArreglo::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : arreglo_->Count(1);
}

// With a layout only its columns exist for the view; without one the array's own columns show.
int ModeloArreglo::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return columnas_.empty() ? arreglo_->Count(2) : static_cast<int>(columnas_.size());
}

// `columna` is the grid's column, not the array's, and the formatter receives that same number.
// When the layout asks for the event but no formatter is set, the kind of the value decides the
// text.
QString ModeloArreglo::textoCelda(int columna, const db::Value& v) const {
    if (columna >= 0 && columna < static_cast<int>(columnas_.size()) &&
        columnas_[static_cast<std::size_t>(columna)].NumberFormat == "FormatText Event" && formatoTexto)
        return formatoTexto(columna, v);
    switch (v.kind()) {
    case db::Value::Kind::Currency: return QString::fromStdString(v.toCurrency().format("###,###,###,##0.00"));
    // The empty date (01/01/1980) is a date not given: its cell is blank.
    case db::Value::Kind::Date: return v.toDate().isEmptyDate() ? QString() : QString::fromStdString(v.toDate().display());
    case db::Value::Kind::Boolean: return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default: return QString::fromStdString(v.toText());
    }
}

// Goes by field name when both the layout and the array have names, otherwise by equal position.
// With `Campos` {Codigo, Nombre} and a layout that lists Nombre first, grid column 0 reads array
// column 1. The result may lie outside the array, so callers check it against Count(2) before
// reading.
int ModeloArreglo::columnaArreglo(int columna) const {
    if (columna < 0 || columna >= static_cast<int>(columnas_.size()) || arreglo_->Campos.empty()) return columna;
    const std::string& campo = columnas_[static_cast<std::size_t>(columna)].DataField;
    if (db::text::trim(campo).empty()) return columna;
    return arreglo_->ColumnaDeCampo(db::text::trim(campo));
}

QVariant ModeloArreglo::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    int r = index.row(), c = index.column();
    const int a = columnaArreglo(c);
    switch (role) {
    case Qt::DisplayRole:
        // A layout column with no counterpart in the array stays blank.
        if (a < 0 || a >= arreglo_->Count(2)) return {};
        return textoCelda(c, arreglo_->Value(r, a));
    case Qt::EditRole: {
        if (a < 0 || a >= arreglo_->Count(2)) return {};
        const db::Value& v = arreglo_->Value(r, a);
        // An amount is edited without thousands separators.
        if (v.kind() == db::Value::Kind::Currency) return QString::fromStdString(v.toCurrency().format("0.00"));
        return textoCelda(c, v);
    }
    case Qt::BackgroundRole:
        // A mark wins over the row colours here, and over the text colour below.
        if (marcada(c)) return QApplication::palette().color(QPalette::Dark);
        if (coloresEstandar_) return (r % 2) ? QColor(255, 255, 192) : QColor(Qt::white);
        return {};
    case Qt::ForegroundRole:
        if (marcada(c)) return QApplication::palette().color(QPalette::BrightText);
        // The callback is asked only for unmarked cells that have a value. An invalid colour from
        // it means no choice, and the text is black.
        if (colorTexto && a >= 0 && a < arreglo_->Count(2))
            if (const QColor color = colorTexto(c, arreglo_->Value(r, a)); color.isValid()) return color;
        return QColor(Qt::black);
    case Qt::FontRole:
        if (marcada(c)) {
            QFont f = QApplication::font();
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole: {
        // The "#" mark aligns right whatever the value is; without it only an amount does.
        if (c < static_cast<int>(columnas_.size()) && columnas_[static_cast<std::size_t>(c)].EditMask == "#")
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (a >= 0 && a < arreglo_->Count(2) && arreglo_->Value(r, a).kind() == db::Value::Kind::Currency)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    default: return {};
    }
}

Qt::ItemFlags ModeloArreglo::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!editable_ || !index.isValid()) return f;
    const int a = columnaArreglo(index.column());
    // Without an array column behind it, a cell would open an editor whose text has nowhere to go.
    if (a >= 0 && a < arreglo_->Count(2)) f |= Qt::ItemIsEditable;
    return f;
}

// The text is read as the kind the cell already holds. An amount or a date that does not parse
// returns false and leaves the old value in place, with no signal sent.
bool ModeloArreglo::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!editable_ || role != Qt::EditRole || !index.isValid()) return false;
    const int r = index.row();
    const int a = columnaArreglo(index.column());
    if (r >= arreglo_->Count(1) || a < 0 || a >= arreglo_->Count(2)) return false;
    const std::string texto = value.toString().toStdString();
    const db::Value& actual = arreglo_->Value(r, a);
    db::Value nuevo;
    switch (actual.kind()) {
    case db::Value::Kind::Currency: {
        const std::string limpio = db::text::trim(texto);
        if (limpio.empty()) {
            nuevo = db::Currency{};
            break;
        }
        std::string sinMiles;
        // Commas are taken as thousands separators: "1,234.50" is parsed as "1234.50".
        for (char ch : limpio)
            if (ch != ',') sinMiles += ch;
        const auto importe = db::Currency::parse(sinMiles);
        if (!importe) return false;
        nuevo = *importe;
        break;
    }
    case db::Value::Kind::Date: {
        const std::string limpio = db::text::trim(texto);
        // A cleared date is stored as the empty date, which textoCelda shows as a blank.
        if (limpio.empty()) {
            nuevo = db::Date::empty();
            break;
        }
        const auto fecha = db::Date::parse(limpio);
        if (!fecha) return false;
        nuevo = *fecha;
        break;
    }
    default: nuevo = db::Value(texto);
    }
    // Stored before the two signals, so whoever handles celdaEditada already reads the new value.
    arreglo_->SetValue(r, a, std::move(nuevo));
    emit dataChanged(index, index);
    emit celdaEditada(r, index.column());
    return true;
}

QVariant ModeloArreglo::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        // The caption comes from the layout; without one the header shows the column's number,
        // counted from 0.
        if (section < static_cast<int>(columnas_.size()))
            return QString::fromStdString(columnas_[static_cast<std::size_t>(section)].Caption);
        return section;
    }
    if (role == Qt::FontRole && marcada(section)) {
        QFont f = QApplication::font();
        f.setBold(true);
        return f;
    }
    return {};
}

// ---- grid -----------------------------------------------------------------------------------

TDBGrid::TDBGrid(QWidget* parent) : QTableView(parent), modelo_(new ModeloArreglo(this)) {
    // Comes before the connections below because setModel creates the selection model they use; a
    // later setModel would replace it and lose seleccionCambiada.
    setModel(modelo_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    QPalette p = palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 64));
    p.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(p);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit HeadClick(c); });
    // aplicando_ silences the resizes and moves that ApplyLayout and AjustarAnchos make
    // themselves. A moved column is reported through ColResize too.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int c, int, int) {
        if (!aplicando_) emit ColResize(c);
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int c, int, int) {
        if (!aplicando_) emit ColResize(c);
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TDBGrid::seleccionCambiada);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex&) { emit Click(); });
    connect(modelo_, &ModeloArreglo::celdaEditada, this, [this](int, int columna) { emit AfterColUpdate(columna); });
}

// Both halves are needed: the model's flag makes cells editable and lets setData store, while the
// triggers decide which actions open the editor.
void TDBGrid::setAllowUpdate(bool v) {
    modelo_->setEditable(v);
    setEditTriggers(v ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed
                      : QAbstractItemView::NoEditTriggers);
}

void TDBGrid::setArray(std::shared_ptr<XArrayDB> a) {
    // The model reset clears the view's selection without a selectionChanged signal, so this list
    // has to be emptied by hand.
    seleccion_.clear();
    modelo_->setArreglo(std::move(a));
}

// Restores the current row and the selection by row number; both are copied first because the
// reset clears them. AddSelBookmark refills seleccion_ through seleccionCambiada, in the saved
// order. A selection of {0, 4, 9} on an array that now has 5 rows comes back as {0, 4}.
void TDBGrid::ReBind() {
    int actual = Bookmark();
    std::vector<int> sel = seleccion_;
    modelo_->refrescar();
    int n = modelo_->rowCount();
    seleccion_.clear();
    for (int f : sel)
        if (f < n) AddSelBookmark(f);
    if (actual >= 0 && actual < n) setBookmark(actual);
}

void TDBGrid::RefreshRow(int fila) { modelo_->refrescarFila(fila); }

// The file is read before anything changes, so when CargarDiseno throws the grid keeps its present
// layout.
void TDBGrid::LoadLayout() { ApplyLayout(CargarDiseno(LayoutFileName, LayoutName)); }

void TDBGrid::ApplyLayout(const Diseno& d) {
    aplicando_ = true;
    QHeaderView* h = horizontalHeader();
    // Back to logical order before the new columns come in.
    for (int v = 0; v < h->count(); ++v) {
        // After step v the positions 0 to v hold their own columns: the order {2, 0, 1} becomes
        // {0, 2, 1} and then {0, 1, 2}.
        int l = h->logicalIndex(v);
        if (l != v) h->moveSection(h->visualIndex(v), v);
    }
    modelo_->setColumnas(d.Columnas);
    for (int c = 0; c < static_cast<int>(d.Columnas.size()); ++c) {
        // Widths and visibility can be set only now that the model has announced the new columns
        // and the header has their sections.
        setColumnWidth(c, d.Columnas[static_cast<std::size_t>(c)].Width);
        setColumnHidden(c, !d.Columnas[static_cast<std::size_t>(c)].Visible);
    }
    aplicando_ = false;
}

// The loop only widens: a column of 90 whose content needs 120 becomes 120, and one of 260 stays.
// Hidden columns are passed over, and the last visible one then takes the space left.
void TDBGrid::AjustarAnchos() {
    aplicando_ = true;
    QHeaderView* h = horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        if (isColumnHidden(c) || h->sectionSize(c) <= 0) continue;
        const int contenido = std::max(sizeHintForColumn(c), h->sectionSizeHint(c));
        if (contenido > h->sectionSize(c)) setColumnWidth(c, contenido);
    }
    h->setStretchLastSection(true);
    aplicando_ = false;
}

Diseno TDBGrid::CurrentLayout(const std::string& nombre) const {
    Diseno d{nombre, {}};
    const QHeaderView* h = horizontalHeader();
    const auto& cols = modelo_->columnas();
    // Grid column i shows array column i: the saved order is the logical one, with the widths
    // and visibility of the screen.
    for (int c = 0; c < static_cast<int>(cols.size()); ++c) {
        ColumnaDiseno col = cols[static_cast<std::size_t>(c)];
        // A hidden section reports size 0; its width from the layout is kept, so that it has one
        // when shown again.
        col.Width = h->sectionSize(c) > 0 ? h->sectionSize(c) : col.Width;
        col.Visible = !isColumnHidden(c);
        d.Columnas.push_back(col);
    }
    return d;
}

// Null for a column outside the layout, which the four getters below turn into an empty text.
const ColumnaDiseno* TDBGrid::columna(int c) const {
    const auto& cols = modelo_->columnas();
    return c >= 0 && c < static_cast<int>(cols.size()) ? &cols[static_cast<std::size_t>(c)] : nullptr;
}

std::string TDBGrid::Caption(int c) const { return columna(c) ? columna(c)->Caption : std::string(); }
std::string TDBGrid::DataField(int c) const { return columna(c) ? columna(c)->DataField : std::string(); }
std::string TDBGrid::EditMask(int c) const { return columna(c) ? columna(c)->EditMask : std::string(); }
std::string TDBGrid::NumberFormat(int c) const { return columna(c) ? columna(c)->NumberFormat : std::string(); }

// Answers a position in the grid, not in the array, and -1 when no column has that field. Of two
// with the same field the first counts.
int TDBGrid::ColumnIndex(const std::string& dataField) const {
    const auto& cols = modelo_->columnas();
    for (std::size_t i = 0; i < cols.size(); ++i)
        if (db::text::equalsNoCase(cols[i].DataField, dataField)) return static_cast<int>(i);
    return -1;
}

void TDBGrid::MarcarColumna(int c, bool marcada) { modelo_->setMarcada(c, marcada); }

// A bookmark is the plain row number from 0, or -1 without a current cell. It names the same
// record only while the array keeps its order.
int TDBGrid::Bookmark() const {
    QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TDBGrid::setBookmark(int fila) {
    if (fila < 0 || fila >= modelo_->rowCount()) {
        // NoUpdate moves the current cell without touching the selection. A row out of range
        // leaves the grid with no current cell.
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    // Keeps the column the user was in; without a current cell column() is -1, so column 0 is
    // taken.
    int c = std::max(0, currentIndex().column());
    selectionModel()->setCurrentIndex(modelo_->index(fila, c), QItemSelectionModel::NoUpdate);
    scrollTo(modelo_->index(fila, c));
}

// The row reaches seleccion_ through seleccionCambiada, not here, so adding one that is already
// selected changes nothing.
void TDBGrid::AddSelBookmark(int fila) {
    if (fila < 0 || fila >= modelo_->rowCount()) return;
    selectionModel()->select(modelo_->index(fila, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TDBGrid::ClearSelBookmarks() {
    selectionModel()->clearSelection();
    seleccion_.clear();
}

// Qt reports an index per cell; as whole rows are selected, the one in column 0 stands for its
// row. Removed rows leave first and new ones go to the end: from {3, 1}, dropping 3 and adding 5
// gives {1, 5}.
void TDBGrid::seleccionCambiada(const QItemSelection& nuevos, const QItemSelection& quitados) {
    for (const QModelIndex& i : quitados.indexes())
        if (i.column() == 0) seleccion_.erase(std::remove(seleccion_.begin(), seleccion_.end(), i.row()), seleccion_.end());
    for (const QModelIndex& i : nuevos.indexes())
        if (i.column() == 0 && std::find(seleccion_.begin(), seleccion_.end(), i.row()) == seleccion_.end())
            seleccion_.push_back(i.row());
    emit SelChange();
}

int TDBGrid::FirstRow() const { return rowAt(0); }

// Counted from the first row on screen, not from the start of the array: with row 10 at the top, a
// point over row 12 gives 2. A point below the last row gives -1.
int TDBGrid::RowContaining(int y) const {
    int f = rowAt(y);
    if (f < 0) return -1;
    return f - std::max(0, FirstRow());
}

// Worked out from the default row height, whole rows only: a viewport of 250 pixels with rows of
// 24 gives 10.
int TDBGrid::VisibleRows() const {
    int h = verticalHeader()->defaultSectionSize();
    return h > 0 ? viewport()->height() / h : 0;
}

void TDBGrid::keyPressEvent(QKeyEvent* e) {
    // A sum of bits, Shift 1, Control 2 and Alt 4, so Control with Shift gives 3.
    int shift = (e->modifiers() & Qt::ShiftModifier ? 1 : 0) | (e->modifiers() & Qt::ControlModifier ? 2 : 0) |
                (e->modifiers() & Qt::AltModifier ? 4 : 0);
    // KeyDown carries the key (Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Up...), KeyPress the
    // character typed: a "." or a "-" typed is never read as the Delete or the Insert key.
    switch (e->key()) {
    case Qt::Key_Insert:
    // These keys and the ones below return without reaching QTableView; what they do is left to
    // whoever receives the signals.
    case Qt::Key_Delete: emit KeyDown(e->key(), shift); return;
    case Qt::Key_Backspace:
        emit KeyDown(e->key(), shift);
        emit KeyPress(8);
        return;
    case Qt::Key_Escape:
        emit KeyDown(e->key(), shift);
        emit KeyPress(27);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit KeyDown(e->key(), shift);
        emit KeyPress(13);
        return;
    default: break;
    }
    QString t = e->text();
    // Combinations with Control or Alt are not typed characters: they send KeyDown alone and go on
    // to the view below.
    if (!t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        emit KeyDown(e->key(), shift);
        emit KeyPress(static_cast<int>(t.at(0).unicode()));
        // In a read-only grid the character stops here; QTableView would use it for its keyboard
        // search and move the current row.
        if (modelo_->editable()) QTableView::keyPressEvent(e);   // typing starts editing the cell
        return;
    }
    emit KeyDown(e->key(), shift);
    // Forgets the clicked cell, so that moving by keyboard scrolls columns normally again in
    // scrollTo.
    pulsada_ = QPersistentModelIndex();
    QTableView::keyPressEvent(e);
}

// pulsada_ must be set before the base class handles the press, which already calls scrollTo.
// MouseDown also goes out first, so its handler still sees the selection from before the click.
// Buttons are 1 left, 2 right and 4 for another.
void TDBGrid::mousePressEvent(QMouseEvent* e) {
    int boton = e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4);
    presionado_ = e->button() == Qt::LeftButton;
    arrastrando_ = false;
    inicio_ = e->pos();
    pulsada_ = indexAt(e->pos());
    emit MouseDown(boton, 0, e->pos().x(), e->pos().y());
    QTableView::mousePressEvent(e);
}

void TDBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // The view scrolls to a clicked cell while the press is handled and again a moment after it.
    if (!index.isValid() || index != pulsada_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // For the clicked cell the rows may scroll but the columns return to where they were, so
    // clicking a half-visible column does not shift the grid sideways under the pointer.
    const int columnas = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(columnas);
}

void TDBGrid::mouseMoveEvent(QMouseEvent* e) {
    if (presionado_ && (e->buttons() & Qt::LeftButton)) {
        // Small movements during a click do not count as a drag. Once past the distance, DragCell
        // names the cell where the button went down, not the one now under the pointer.
        if (!arrastrando_ && (e->pos() - inicio_).manhattanLength() >= QApplication::startDragDistance()) {
            arrastrando_ = true;
            QModelIndex i = indexAt(inicio_);
            emit DragCell(i.row(), i.column());
        }
        // While dragging, the moves are kept from QTableView, which would otherwise extend the
        // selection over the rows passed.
        if (arrastrando_) {
            emit DragOver(e->pos().y());
            return;
        }
    }
    QTableView::mouseMoveEvent(e);
}

// The drag state is cleared and the view has finished with the release before MouseUp goes out.
void TDBGrid::mouseReleaseEvent(QMouseEvent* e) {
    presionado_ = false;
    arrastrando_ = false;
    QTableView::mouseReleaseEvent(e);
    emit MouseUp(e->button() == Qt::LeftButton ? 1 : (e->button() == Qt::RightButton ? 2 : 4));
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    emit DblClick();
}

// The callback gets the column and the row counted from the first visible one, as in
// RowContaining, or -1 where there is no row. An empty tip hides the one on screen. Returning true
// keeps the view from asking the model for a tip.
bool TDBGrid::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip && tipCelda) {
        auto* h = static_cast<QHelpEvent*>(e);
        int fila = rowAt(h->pos().y());
        int visible = fila < 0 ? -1 : fila - std::max(0, FirstRow());
        QString tip = tipCelda(columnAt(h->pos().x()), visible);
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(h->globalPos(), tip, this);
        return true;
    }
    return QTableView::viewportEvent(e);
}

// The band keeps no positions of its own: any resize, move or scroll of the grid makes it repaint
// and measure again. It uses grid_ without a check, so the grid must exist whenever the band
// paints.
CabeceraDivisiones::CabeceraDivisiones(TDBGrid* grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    setObjectName(QStringLiteral("Divisiones"));
    QHeaderView* h = grid_->horizontalHeader();
    const auto repintar = [this] { update(); };
    connect(h, &QHeaderView::sectionResized, this, repintar);
    connect(h, &QHeaderView::sectionMoved, this, repintar);
    connect(h, &QHeaderView::geometriesChanged, this, repintar);
    connect(grid_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repintar);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CabeceraDivisiones::setDivisiones(std::vector<Division> d) {
    divisiones_ = std::move(d);
    update();
}

QSize CabeceraDivisiones::sizeHint() const { return {100, fontMetrics().height() + 8}; }

// Spans from the leftmost to the rightmost visible column between primera and ultima, both
// included. Without a visible one the limits keep their starting values and the result is empty.
QRect CabeceraDivisiones::rectDivision(int i) const {
    if (i < 0 || i >= static_cast<int>(divisiones_.size())) return {};
    const Division& d = divisiones_[static_cast<std::size_t>(i)];
    const QHeaderView* h = grid_->horizontalHeader();
    int izquierda = INT_MAX, derecha = INT_MIN;
    for (int c = d.primera; c <= d.ultima && c < h->count(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) <= 0) continue;
        const int x = h->sectionViewportPosition(c);
        izquierda = std::min(izquierda, x);
        derecha = std::max(derecha, x + h->sectionSize(c));
    }
    if (izquierda >= derecha) return {};
    // From the grid's viewport into the band, and no wider than the viewport shows.
    const int desplazamiento = grid_->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    // Clipped in viewport coordinates, before the offset is added. A group from -40 to 120 keeps 0
    // to 120; one scrolled away to -200 to -40 becomes 0 to -40 and gives no rectangle.
    izquierda = std::max(izquierda, 0);
    derecha = std::min(derecha, grid_->viewport()->width());
    if (izquierda >= derecha) return {};
    return QRect(izquierda + desplazamiento, 0, derecha - izquierda, height());
}

void CabeceraDivisiones::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (int i = 0; i < static_cast<int>(divisiones_.size()); ++i) {
        const QRect r = rectDivision(i);
        if (r.isEmpty()) continue;
        QStyleOptionHeader o;
        o.initFrom(this);
        o.rect = r;
        o.text = divisiones_[static_cast<std::size_t>(i)].titulo;
        o.textAlignment = Qt::AlignCenter;
        // Each title is drawn as a header of a single section, since hidden groups are skipped and
        // its neighbours may be missing.
        o.position = QStyleOptionHeader::OnlyOneSection;
        style()->drawControl(QStyle::CE_Header, &o, &p, this);
    }
}

} // namespace vorlan::grid
