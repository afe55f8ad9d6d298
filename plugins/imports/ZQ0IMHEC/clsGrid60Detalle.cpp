/*
 * Keeps an editable grid of account rows in step with a work table. The table is the source:
 * changes are written there first and the array behind the grid is then read back, whole through
 * Init_Object or one row through RecargarFila, so a refused edit falls back to the stored value.
 * IdReg identifies a row while Item holds its place in the order. Typed cells and sheet columns
 * dropped on a row meet in EditarCelda, which looks accounts up in the chart and reads sample
 * amounts through celda_. cFile has to come before any change, since Guardar writes through
 * trabajo_.
 */
#include "clsGrid60Detalle.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QStyledItemDelegate>

#include "Mensajes.h"
#include "db/numero.h"
#include "db/text.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"

namespace vorlan::plugins::imhec {

namespace text = db::text;

namespace {

// The program's columns take no typing.
class SoloLectura : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A null editor is how a Qt view learns that the cell cannot be edited in place.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// Column letters: one or two letters, upper case.
bool LetrasValidas(const std::string& v) {
    // An empty text passes, which lets a column be cleared. "AB" passes, "ABC" and "a" do not, so
    // callers convert to upper case first.
    if (v.size() > 2) return false;
    for (char c : v)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Same order as the SELECT lists below, because rows are copied into the array by position; a
// change in one place has to be made in the others.
constexpr const char* kCamposTabla[] = {"Item", "CtaDebe", "ColDebe", "CtaHaber", "ColHaber",
                                    "Nombre", "Debe", "Haber", "Documento", "IdReg"};

} // namespace

clsGrid60Detalle::clsGrid60Detalle(QObject* parent) : QObject(parent), arreglo_(std::make_shared<grid::XArrayDB>()) {}

clsGrid60Detalle::~clsGrid60Detalle() = default;

// Only the pointer is kept, so the database has to outlive its use here.
void clsGrid60Detalle::cFile(db::Database* trabajo, std::string tabla) {
    trabajo_ = trabajo;
    tabla_ = std::move(tabla);
}

// celda takes column letters and returns the text of that column's cell on the sheet. Without it
// samples are zero and letters lead to no account.
void clsGrid60Detalle::Formato(db::Database* empresa, std::string plan, std::function<std::string(const std::string&)> celda) {
    empresa_ = empresa;
    plan_ = std::move(plan);
    celda_ = std::move(celda);
}

void clsGrid60Detalle::Grid(grid::TDBGrid* g) {
    grid_ = g;
    // IdReg gets width 0: it is not for the user, but every array row has to carry its key so that
    // edits reach the right table row.
    std::vector<grid::ColumnaDiseno> c = {
        {"Item", "Item", 38, "", "", true},
        {"CtaDebe", "Cuenta al Debe", 104, "", "", true},
        {"ColDebe", "Col.Debe", 62, "", "", true},
        {"CtaHaber", "Cuenta al Haber", 110, "", "", true},
        {"ColHaber", "Col.Haber", 66, "", "", true},
        {"Nombre", "Nombre", 300, "", "", true},
        {"Debe", "Debe", 93, "#", "###,###,###,##0.00", true},
        {"Haber", "Haber", 88, "#", "###,###,###,##0.00", true},
        {"Documento", "Documento", 60, "", "", true},
        {"IdReg", "IdReg", 0, "", "", false},
    };
    arreglo_->Campos.assign(std::begin(kCamposTabla), std::end(kCamposTabla));
    g->setArray(arreglo_);
    grid::Diseno d;
    d.Columnas = std::move(c);
    g->ApplyLayout(d);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setAllowUpdate(true);
    // One delegate serves the four columns. Setting it on a column does not pass ownership, so the
    // grid is made its parent and deletes it.
    auto* ro = new SoloLectura(g);
    for (int k : {kItem, kNombre, kDebe, kHaber}) g->setItemDelegateForColumn(k, ro);
    g->setAcceptDrops(true);
    g->viewport()->setAcceptDrops(true);
    // Qt delivers the drag and drop events of a scroll area to its viewport, so the filter has to
    // sit there and not on the grid.
    g->viewport()->installEventFilter(this);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // A typed cell is checked once its editor has closed: the check may show a message and
    // rewrites the row, neither of which may happen while the view is still committing the
    // editor (a row rewritten then closes the editor under the view, which closes it again).
    connect(&g->modelo(), &grid::ModeloArreglo::celdaEditada, this, [this](int fila, int columna) {
        // editando_ is set while Init_Object reloads the array, so changes signalled by the reload
        // are not taken for typing.
        if (editando_ || fila < 0 || fila >= arreglo_->Count(1)) return;
        // Key and text are captured now, because the rows may have been reloaded or moved by the
        // time the queued call runs.
        const std::int64_t id = IdRegDe(fila);
        const std::string valor = arreglo_->Value(fila, columna).toText();
        QMetaObject::invokeMethod(
            this,
            [this, fila, columna, id, valor] {
                // The row must still exist and carry the same key; otherwise the edit is dropped
                // instead of landing on another account row.
                if (fila < arreglo_->Count(1) && IdRegDe(fila) == id) EditarCelda(fila, columna, valor);
            },
            Qt::QueuedConnection);
    });

    menu_ = new QMenu(g);
    menu_->setObjectName(QStringLiteral("MenuPop"));
    const auto accion = [this](const char* nombre, const char* titulo, void (clsGrid60Detalle::*f)()) {
        QAction* a = menu_->addAction(QString::fromUtf8(titulo));
        a->setObjectName(QString::fromUtf8(nombre));
        connect(a, &QAction::triggered, this, [this, f] { (this->*f)(); });
    };
    accion("Agregar", "Agregar una Linea", &clsGrid60Detalle::AgregarLinea);
    accion("Eliminar", "Elimina una Linea", &clsGrid60Detalle::EliminarLinea);
    accion("Insertar", "Insertar Linea", &clsGrid60Detalle::cmdInsertOneRegister);
    accion("EliminarTodas", "Eliminar Todas las Lineas", &clsGrid60Detalle::Eliminartodaslaslineas);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menu_->popup(grid_->viewport()->mapToGlobal(p)); });
}

// Reloads the whole array in Item order, with IdReg breaking ties so that rows sharing an Item
// keep a steady order. Without a work database the grid ends up empty.
void clsGrid60Detalle::Init_Object() {
    std::vector<grid::XArrayDB::Fila> filas;
    if (trabajo_) {
        auto st = trabajo_->prepare("SELECT Item, CtaDebe, ColDebe, CtaHaber, ColHaber, Nombre, Debe, Haber, Documento, IdReg "
                                    "FROM \"" + tabla_ + "\" ORDER BY Item, IdReg");
        while (st.step()) {
            grid::XArrayDB::Fila f;
            for (int k = 0; k < 10; ++k) f.push_back(st.column(k));
            filas.push_back(std::move(f));
        }
    }
    editando_ = true;
    arreglo_->LoadRows(std::move(filas));
    // The width is set explicitly, so it is ten columns even when no row was loaded.
    arreglo_->ReDim(arreglo_->Count(1), 10);
    if (grid_) grid_->ReBind();
    editando_ = false;
}

void clsGrid60Detalle::RecargarFila(int fila) {
    // The row as the table holds it: what was taken, or what was there before a refused value.
    if (!trabajo_) return;
    auto st = trabajo_->prepare("SELECT Item, CtaDebe, ColDebe, CtaHaber, ColHaber, Nombre, Debe, Haber, Documento, IdReg "
                                "FROM \"" + tabla_ + "\" WHERE IdReg = ?1");
    st.bind(1, db::Value(static_cast<long long>(IdRegDe(fila))));
    // The row has gone from the table, so the array as a whole is out of date and is loaded again.
    if (!st.step()) {
        Init_Object();
        return;
    }
    for (int k = 0; k < 10; ++k) arreglo_->SetValue(fila, k, st.column(k));
    if (grid_) {
        grid_->RefreshRow(fila);
        if (grid_->Bookmark() != fila) grid_->setBookmark(fila);
    }
}

std::int64_t clsGrid60Detalle::IdRegDe(int fila) const { return arreglo_->Value(fila, kIdReg).toInt(); }

// Reads the array, not the table, so a cell just typed is in the result still unchecked;
// EditarCelda replaces that field before it saves. A blank Documento counts as "D", as it does
// when a layout is read.
FilaCuenta clsGrid60Detalle::FilaDe(int fila) const {
    FilaCuenta f;
    f.Item = static_cast<std::int32_t>(arreglo_->Value(fila, kItem).toInt());
    f.CtaDebe = text::trim(arreglo_->Value(fila, kCtaDebe).toText());
    f.ColDebe = text::trim(arreglo_->Value(fila, kColDebe).toText());
    f.CtaHaber = text::trim(arreglo_->Value(fila, kCtaHaber).toText());
    f.ColHaber = text::trim(arreglo_->Value(fila, kColHaber).toText());
    f.Nombre = arreglo_->Value(fila, kNombre).toText();
    f.Debe = arreglo_->Value(fila, kDebe).toCurrency();
    f.Haber = arreglo_->Value(fila, kHaber).toCurrency();
    f.Documento = text::trim(arreglo_->Value(fila, kDocumento).toText());
    if (f.Documento.empty()) f.Documento = "D";
    return f;
}

std::vector<FilaCuenta> clsGrid60Detalle::Filas() const {
    std::vector<FilaCuenta> v;
    for (int r = 0; r < arreglo_->Count(1); ++r) v.push_back(FilaDe(r));
    return v;
}

int clsGrid60Detalle::Cantidad() const { return arreglo_->Count(1); }

// An idReg above 0 updates that row. With 0 a row is inserted and its key is left to the table, so
// callers reload afterwards to learn it. No transaction is opened here; callers that write several
// rows wrap them in one.
void clsGrid60Detalle::Guardar(const FilaCuenta& f, std::int64_t idReg) {
    const std::vector<db::Value> v = {db::Value(f.Item), db::Value(f.CtaDebe), db::Value(f.ColDebe), db::Value(f.CtaHaber),
                                      db::Value(f.ColHaber), db::Value(f.Nombre), db::Value(f.Debe), db::Value(f.Haber),
                                      db::Value(f.Documento), db::Value(static_cast<long long>(idReg))};
    if (idReg > 0)
        trabajo_->execute("UPDATE \"" + tabla_ + "\" SET Item = ?1, CtaDebe = ?2, ColDebe = ?3, CtaHaber = ?4, ColHaber = ?5, "
                          "Nombre = ?6, Debe = ?7, Haber = ?8, Documento = ?9 WHERE IdReg = ?10", v);
    else
        trabajo_->execute("INSERT INTO \"" + tabla_ + "\" (Item, CtaDebe, ColDebe, CtaHaber, ColHaber, Nombre, Debe, Haber, "
                          "Documento) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
                          std::vector<db::Value>(v.begin(), v.end() - 1));
}

// Replaces all rows. Items are renumbered from 1 and the samples are read again from the sheet, so
// the values that the given rows carry for these are ignored.
void clsGrid60Detalle::Reemplazar(const std::vector<FilaCuenta>& filas) {
    {
        // The delete and the inserts share one transaction, committed only after the last row is
        // in; the block closes it before the table is read back.
        auto tx = trabajo_->transaction();
        trabajo_->execute("DELETE FROM \"" + tabla_ + "\"");
        std::int32_t n = 0;
        for (FilaCuenta f : filas) {
            f.Item = ++n;
            f.Debe = Muestra(f.ColDebe);
            f.Haber = Muestra(f.ColHaber);
            Guardar(f, 0);
        }
        tx.commit();
    }
    Init_Object();
    Cambio();
}

// Refreshes the samples from what celda_ returns now, leaving accounts and letters alone. Cambio
// is not called, so the owner gets no change notice from this.
void clsGrid60Detalle::RecalcularMuestras() {
    if (!trabajo_) return;
    std::vector<FilaCuenta> v = Filas();
    {
        auto tx = trabajo_->transaction();
        for (int r = 0; r < static_cast<int>(v.size()); ++r) {
            v[r].Debe = Muestra(v[r].ColDebe);
            v[r].Haber = Muestra(v[r].ColHaber);
            // Row r of the copy and row r of the array are the same row only because the array is
            // not reloaded until every row is saved.
            Guardar(v[r], IdRegDe(r));
        }
        tx.commit();
    }
    Init_Object();
}

// Zero stands for three cases: no letters, no cell source, or a cell whose text is not an amount.
db::Currency clsGrid60Detalle::Muestra(const std::string& letras) const {
    if (text::trim(letras).empty() || !celda_) return {};
    // The import's own reading of an amount: "12,50" is no amount (the check refuses it), not 1,250.00.
    return db::LeerImporte(celda_(text::trim(letras))).value_or(db::Currency());
}

// mensaje stays 0 when the account is found and its Analisis is true, and nombre is then filled; 2
// means nothing was found, 3 that the account exists but Analisis is false. For example, "b" reads
// the sheet cell under column B, and if that holds 1011 the chart is asked for 1011, while a typed
// "1011" is looked up directly.
clsGrid60Detalle::Busqueda clsGrid60Detalle::BuscarCuenta(const std::string& cuenta) const {
    std::string codigo = text::trim(cuenta);
    // One or two characters are the letters of the sheet column that holds the account.
    if (codigo.size() < 3) codigo = celda_ ? text::trim(celda_(text::upper(codigo))) : std::string();
    Busqueda b;
    if (!empresa_ || codigo.empty()) {
        b.mensaje = 2;
        return b;
    }
    auto st = empresa_->prepare("SELECT Nombre, Analisis FROM \"" + plan_ + "\" WHERE Cuenta = ?1");
    st.bind(1, db::Value(codigo));
    if (!st.step()) b.mensaje = 2;
    else if (!st.column(1).toBool()) b.mensaje = 3;
    else b.nombre = st.column(0).toText();
    return b;
}

// Checks one new value, saves the row if it is taken, and rereads the row either way, so a refused
// value vanishes from the grid. Columns without a case of their own are refused.
bool clsGrid60Detalle::EditarCelda(int fila, int columna, const std::string& valorDado) {
    if (fila < 0 || fila >= arreglo_->Count(1)) return false;
    FilaCuenta f = FilaDe(fila);
    const std::string valor = text::trim(valorDado);
    bool tomado = true;
    switch (columna) {
    case kCtaDebe:
    case kCtaHaber: {
        const bool debe = columna == kCtaDebe;
        // The row keeps the letters, not the account they led to: typing "b" stores "B" together
        // with the name of the account found under that column.
        const std::string v = valor.size() < 3 ? text::upper(valor) : valor;
        // An empty text is taken without a search and clears just this account; the name, the
        // letters and the other side stay as they were.
        if (!v.empty()) {
            const Busqueda b = BuscarCuenta(v);
            if (b.mensaje != 0) {
                // Turns the search result into a standard message number: 2 (not found) shows
                // message 3, and 3 (Analisis false) shows message 12.
                app::ShowStandardMessage(b.mensaje == 2 ? 3 : 12);
                tomado = false;
                break;
            }
            f.Nombre = b.nombre;
        }
        (debe ? f.CtaDebe : f.CtaHaber) = v;
        // A row carries one side only: the account just given keeps its side, the other side
        // (account, letters and sample) is emptied.
        if (!v.empty()) {
            if (debe) {
                f.CtaHaber.clear();
                f.ColHaber.clear();
                f.Haber = {};
            } else {
                f.CtaDebe.clear();
                f.ColDebe.clear();
                f.Debe = {};
            }
        }
        break;
    }
    case kColDebe:
    case kColHaber: {
        const std::string v = text::upper(valor);
        // Empty letters pass and bring the sample back to zero through Muestra.
        if (!LetrasValidas(v)) {
            tomado = false;
            break;
        }
        if (columna == kColDebe) {
            f.ColDebe = v;
            f.Debe = Muestra(v);
        } else {
            f.ColHaber = v;
            f.Haber = Muestra(v);
        }
        break;
    }
    case kDocumento: {
        const std::string v = text::upper(valor);
        if (v != "D" && v != "R") tomado = false;
        else f.Documento = v;
        break;
    }
    default:
        tomado = false;
    }
    // Saving comes first because RecargarFila reads the table, and the notice comes last so that
    // its receiver finds the grid already refreshed.
    if (tomado) Guardar(f, IdRegDe(fila));
    RecargarFila(fila);
    if (tomado) Cambio();
    return tomado;
}

// A column dropped on a row is treated as a typed account; dropped outside the rows (fila -1) it
// makes a new row. Only the two account columns take it.
bool clsGrid60Detalle::SoltarColumna(int fila, int columna, const std::string& letras) {
    if (columna != kCtaDebe && columna != kCtaHaber) return false;
    if (fila < 0 || fila >= arreglo_->Count(1)) {
        // The account is searched before anything is inserted, so a refused drop leaves no blank
        // row behind.
        const Busqueda b = BuscarCuenta(letras);
        if (b.mensaje != 0) {
            app::ShowStandardMessage(b.mensaje == 2 ? 3 : 12);
            return false;
        }
        FilaCuenta f;
        // Items count from 1, so with four rows the new one gets 5 and sorts last.
        f.Item = arreglo_->Count(1) + 1;
        (columna == kCtaDebe ? f.CtaDebe : f.CtaHaber) = letras;
        f.Nombre = b.nombre;
        Guardar(f, 0);
        Init_Object();
        Cambio();
        return true;
    }
    return EditarCelda(fila, columna, letras);
}

void clsGrid60Detalle::AgregarLinea() {
    FilaCuenta f;
    f.Item = arreglo_->Count(1) + 1;
    Guardar(f, 0);
    // The new row and its key reach the array only with this reload, so the cursor can be placed
    // on it only afterwards.
    Init_Object();
    if (grid_) {
        grid_->setFocus();
        grid_->setCurrentIndex(grid_->model()->index(arreglo_->Count(1) - 1, kCtaDebe));
    }
    Cambio();
}

// Puts an empty row at the current one's place: with Items 1, 2, 3 and the cursor on 2, the old 2
// and 3 become 3 and 4 and the new row takes 2. Without a current row nothing happens.
void clsGrid60Detalle::cmdInsertOneRegister() {
    const int actual = grid_ ? grid_->Bookmark() : -1;
    if (actual < 0 || actual >= arreglo_->Count(1)) return;
    const std::int32_t p = static_cast<std::int32_t>(arreglo_->Value(actual, kItem).toInt());
    {
        auto tx = trabajo_->transaction();
        // The shift has to precede the insert; done afterwards it would move the new row as well.
        trabajo_->execute("UPDATE \"" + tabla_ + "\" SET Item = Item + 1 WHERE Item >= ?1", {db::Value(p)});
        FilaCuenta f;
        f.Item = p;
        Guardar(f, 0);
        tx.commit();
    }
    Init_Object();
    // The same position now holds the inserted row, so the cursor ends up on it.
    if (grid_) grid_->setBookmark(actual);
    Cambio();
}

void clsGrid60Detalle::EliminarLinea() {
    const int actual = grid_ ? grid_->Bookmark() : -1;
    if (actual < 0 || actual >= arreglo_->Count(1)) return;
    {
        auto tx = trabajo_->transaction();
        trabajo_->execute("DELETE FROM \"" + tabla_ + "\" WHERE IdReg = ?1", {db::Value(static_cast<long long>(IdRegDe(actual)))});
        tx.commit();
    }
    // Closes the gap in the Items and also reloads the array, which still holds the deleted row up
    // to here.
    RenumerarFilas();
    if (grid_ && arreglo_->Count(1) > 0) grid_->setBookmark(0);
    Cambio();
}

void clsGrid60Detalle::Eliminartodaslaslineas() {
    trabajo_->execute("DELETE FROM \"" + tabla_ + "\"");
    Init_Object();
    if (grid_) grid_->setFocus();
    Cambio();
}

// Needs two reloads: the first gives the remaining rows in order with their keys, from which Items
// are written as 1 to n, and the second brings the new Items into the array. Items 1, 3, 4 become
// 1, 2, 3.
void clsGrid60Detalle::RenumerarFilas() {
    Init_Object();
    {
        auto tx = trabajo_->transaction();
        for (int r = 0; r < arreglo_->Count(1); ++r)
            trabajo_->execute("UPDATE \"" + tabla_ + "\" SET Item = ?1 WHERE IdReg = ?2",
                              {db::Value(r + 1), db::Value(static_cast<long long>(IdRegDe(r)))});
        tx.commit();
    }
    Init_Object();
}

void clsGrid60Detalle::Cambio() {
    // The callback is optional; with none set a change goes unannounced.
    if (cambio) cambio();
}

// Handles drags that carry a sheet column and returns true to end the event here. Drags of any
// other format return false and go on to the grid's own handling.
bool clsGrid60Detalle::eventFilter(QObject* o, QEvent* e) {
    if (!grid_ || o != grid_->viewport()) return QObject::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both kinds of event.
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (!d->mimeData()->hasFormat(QString::fromUtf8(kMimeColumna))) return false;
        const QModelIndex i = grid_->indexAt(d->position().toPoint());
        // Below the last row there is no index, but the column can still be told from the x
        // position, which is what makes a drop on the empty area possible.
        const int c = i.isValid() ? i.column() : grid_->columnAt(d->position().toPoint().x());
        if (i.isValid()) grid_->setCurrentIndex(i);
        if (c == kCtaDebe || c == kCtaHaber) d->acceptProposedAction();
        else if (e->type() == QEvent::DragEnter) d->acceptProposedAction();   // keeps the moves coming
        else d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(QString::fromUtf8(kMimeColumna))) return false;
        const QPoint p = d->position().toPoint();
        const QModelIndex i = grid_->indexAt(p);
        const int c = i.isValid() ? i.column() : grid_->columnAt(p.x());
        const std::string letras = QString::fromUtf8(d->mimeData()->data(QString::fromUtf8(kMimeColumna))).toStdString();
        // Row -1 tells SoltarColumna that the drop hit no row, so it adds one.
        SoltarColumna(i.isValid() ? i.row() : -1, c, letras);
        d->acceptProposedAction();
        return true;
    }
    default:
        return QObject::eventFilter(o, e);
    }
}

} // namespace vorlan::plugins::imhec
