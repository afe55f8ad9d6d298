/*
 * Connects a table of account lines to the percentage totals. Committed cells arrive in
 * celdaCambiada and row moves in filaCambiada; both run the Validar functions and hand a failure
 * to postear, which defers the message to mostrar. The code's own writes go through poner, which
 * raises ocupado_ so that the change handlers ignore them. The grid holds the data, and
 * actualizarCalculo rebuilds the calculator's rows from it after loads, edits and deletions.
 */
#include "clsTDBGridPlan.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include "Niveles.h"
#include "common/CajasNumero.h"
#include "common/Mensajes.h"
#include "db/numero.h"

namespace vorlan::accounts {

// QString::number ignores the locale, so the decimal separator is a point: 33.3 gives "33.30".
QString FormatoPorcentaje(double v) { return QString::number(v, 'f', 2); }

namespace {

// Column 0 edits through the list of accounts (code and name), as the grid's drop-down.
class DelegadoCuenta : public QStyledItemDelegate {
public:
    explicit DelegadoCuenta(QObject* parent) : QStyledItemDelegate(parent) {}
    // Filled by cargarCuentas and copied into each editor as it is created, so a reload shows in
    // the next editor opened.
    QStringList cuentas;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& ix) const override {
        if (ix.column() != clsTDBGridPlan::colCuenta) return QStyledItemDelegate::createEditor(parent, o, ix);
        auto* cb = new QComboBox(parent);
        cb->setObjectName("TDBDropDown1");
        // Editable, so a code outside the list can still be typed and reach ValidarColumna.
        // NoInsert keeps such text from being added to the drop-down.
        cb->setEditable(true);
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->addItems(cuentas);
        return cb;
    }
    void setEditorData(QWidget* editor, const QModelIndex& ix) const override {
        if (auto* cb = qobject_cast<QComboBox*>(editor)) cb->setEditText(ix.data().toString());
        else QStyledItemDelegate::setEditorData(editor, ix);
    }
    // Only the text before the first space is stored, in capitals: "10a  Caja" becomes "10A".
    // Writing to the model raises cellChanged, which starts the checks in celdaCambiada.
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& ix) const override {
        if (auto* cb = qobject_cast<QComboBox*>(editor)) {
            // A picked row "code  name" gives its code.
            m->setData(ix, cb->currentText().section(' ', 0, 0).trimmed().toUpper());
        } else {
            QStyledItemDelegate::setModelData(editor, m, ix);
        }
    }
};

} // namespace

clsTDBGridPlan::clsTDBGridPlan(const ContextoPlan& c, QTableWidget* grid, clsCalculoPlan* calculo, bool generacion,
                               QObject* parent)
    : QObject(parent), c_(c), grid_(grid), calculo_(calculo), generacion_(generacion) {
    grid_->setColumnCount(5);
    grid_->setHorizontalHeaderLabels({"Cuenta", "Nombre", "% al Debe", "% al Haber", "IdReg"});
    grid_->setColumnHidden(colIdReg, true);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The view does not take ownership of a delegate; making the grid its parent is what frees it.
    grid_->setItemDelegate(new DelegadoCuenta(grid_));
    grid_->horizontalHeader()->setSectionResizeMode(colNombre, QHeaderView::Stretch);
    connect(grid_, &QTableWidget::cellChanged, this, &clsTDBGridPlan::celdaCambiada);
    // The columns are dropped because only leaving a row matters here; moves between cells of one
    // row are filtered out in filaCambiada.
    connect(grid_, &QTableWidget::currentCellChanged, this,
            [this](int fila, int, int anterior, int) { filaCambiada(fila, anterior); });
}

void clsTDBGridPlan::Init_Object() { cargarCuentas(); }

void clsTDBGridPlan::cargarCuentas() {
    // The static cast holds only while the delegate installed by the constructor stays on the
    // grid. Another delegate class there would make this undefined behaviour.
    auto* d = static_cast<DelegadoCuenta*>(grid_->itemDelegate());
    d->cuentas.clear();
    auto st = c_.db().prepare("SELECT Cuenta, Nombre FROM " + vorlan::db::quoteName(c_.Pl) + " ORDER BY Cuenta");
    // A null name leaves the code followed by the two spaces. The separator must begin with a
    // space, because setModelData cuts the code there.
    while (st.step())
        d->cuentas << QString::fromStdString(Recortar(st.column(0).toText()) + "  " + (st.isNull(1) ? "" : st.column(1).toText()));
}

// A cell that has no item yet reads as empty text, as in the account column of a freshly inserted
// row.
std::string clsTDBGridPlan::texto(int fila, int columna) const {
    auto* it = grid_->item(fila, columna);
    return it ? it->text().trimmed().toStdString() : std::string();
}

// Text that cannot be read counts as 0 here, so a caller that must tell a bad entry from a real
// zero has to ask numeroValido as well.
double clsTDBGridPlan::numero(int fila, int columna) const {
    return vorlan::db::LeerCantidad(texto(fila, columna), kDecimalesPorcentaje).value_or(0);
}

bool clsTDBGridPlan::numeroValido(int fila, int columna) const {
    return vorlan::db::LeerNumero(texto(fila, columna), kDecimalesPorcentaje).valido();
}

// Scans row by row, Debe before Haber, and stops at the first bad cell. The message is shown at
// once, not posted as in the edit checks.
bool clsTDBGridPlan::NumerosValidos() {
    for (int i = 0; i < grid_->rowCount(); ++i)
        for (int col : {colDebe, colHaber})
            if (!numeroValido(i, col)) {
                grid_->setCurrentCell(i, col);
                rechazarNumero(i, col);
                return false;
            }
    return true;
}

void clsTDBGridPlan::rechazarNumero(int fila, int columna) {
    const auto* h = grid_->horizontalHeaderItem(columna);
    vorlan::app::RechazarNumero(h ? h->text().toStdString() : std::string(), texto(fila, columna), kDecimalesPorcentaje);
}

void clsTDBGridPlan::poner(int fila, int columna, const QString& v) {
    // The earlier value is restored instead of false because poner also runs inside cargar and
    // celdaCambiada, which hold the flag for longer. Clearing it here would let their remaining
    // writes set off the handlers.
    const bool antes = ocupado_;
    ocupado_ = true;
    auto* it = grid_->item(fila, columna);
    if (!it) grid_->setItem(fila, columna, it = new QTableWidgetItem);
    it->setText(v);
    if (columna >= colDebe) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ocupado_ = antes;
}

void clsTDBGridPlan::cargar(const std::vector<LineaDestino>& lineas) {
    // The flag stays up for the whole fill, so neither the row changes nor the cell writes start a
    // check. The totals are then computed once, at the end.
    ocupado_ = true;
    grid_->setRowCount(0);
    grid_->setRowCount(static_cast<int>(lineas.size()));
    for (int i = 0; i < static_cast<int>(lineas.size()); ++i) {
        const auto& l = lineas[static_cast<std::size_t>(i)];
        poner(i, colCuenta, QString::fromStdString(l.cuenta));
        poner(i, colNombre, QString::fromStdString(l.nombre));
        poner(i, colDebe, FormatoPorcentaje(l.debe));
        poner(i, colHaber, FormatoPorcentaje(l.haber));
        poner(i, colIdReg, QString::number(i + 1));
    }
    ocupado_ = false;
    actualizarCalculo();
}

std::vector<LineaDestino> clsTDBGridPlan::lineas() const {
    std::vector<LineaDestino> r;
    for (int i = 0; i < grid_->rowCount(); ++i) {
        LineaDestino l{texto(i, colCuenta), texto(i, colNombre), numero(i, colDebe), numero(i, colHaber)};
        if (!Recortar(l.cuenta).empty()) r.push_back(l);
    }
    return r;
}

// The calculator is optional. Its rows follow lineas(), not the grid's numbering, and LoadPlan
// also refreshes the footers.
void clsTDBGridPlan::actualizarCalculo() {
    if (!calculo_) return;
    std::vector<std::array<double, 2>> v;
    for (const auto& l : lineas()) v.push_back({l.debe, l.haber});
    calculo_->LoadPlan(v);
}

void clsTDBGridPlan::AgregarLinea() {
    const int n = grid_->rowCount();
    // A blank last row is reused, so repeated calls do not pile up empty lines. The new row needs
    // no recalculation, since lineas() leaves it out until it has an account.
    if (n > 0 && Recortar(texto(n - 1, colCuenta)).empty()) {
        grid_->setCurrentCell(n - 1, colCuenta);
    } else {
        grid_->insertRow(n);
        poner(n, colDebe, FormatoPorcentaje(0));
        poner(n, colHaber, FormatoPorcentaje(0));
        poner(n, colIdReg, QString::number(n + 1));
        grid_->setCurrentCell(n, colCuenta);
    }
    grid_->setFocus();
}

void clsTDBGridPlan::EliminarLinea() {
    const int f = grid_->currentRow();
    // currentRow is -1 when no cell is current, and then nothing is removed.
    if (f < 0) return;
    grid_->removeRow(f);
    actualizarCalculo();
    if (grid_->rowCount() == 0) grid_->setFocus();
}

void clsTDBGridPlan::Eliminartodaslaslineas() {
    grid_->setRowCount(0);
    actualizarCalculo();
}

// Returns the error and leaves posting to the caller. It can also rewrite the row: a summary code
// is replaced by a sub-account, the name is filled in, and a positive percentage clears the
// opposite one. Entering 60 in Debe beside 40 in Haber leaves 60.00 and 0.00.
ErrorLinea clsTDBGridPlan::ValidarColumna(int fila, int columna) {
    ErrorLinea e = ErrorLinea::Ninguno;
    if (columna == colCuenta) {
        std::string cod = Recortar(texto(fila, colCuenta));
        if (cod.empty()) return ErrorLinea::Incompleta;
        auto f = LeerCuenta(c_, cod);
        if (f && !f->Analisis) {
            // A summary account stands for its first analysis sub-account.
            if (auto sub = PrimeraAnaliticaBajo(c_, cod)) {
                cod = *sub;
                poner(fila, colCuenta, QString::fromStdString(cod));
                f = LeerCuenta(c_, cod);
            }
        }
        if (!f) e = ErrorLinea::NoExiste;
        else if (!f->Analisis) e = ErrorLinea::NoAnalitica;
        else {
            poner(fila, colNombre, QString::fromStdString(f->Nombre));
            // Compared after the summary account has been replaced, so a summary code that
            // resolves to the generating account is refused too.
            if (!generacion_ && cuentaGeneradora && Recortar(cuentaGeneradora()) == cod) e = ErrorLinea::SiMisma;
        }
    } else if (columna == colDebe || columna == colHaber) {
        // An unreadable text gives 0 in v, so validity is tested first; otherwise it would pass as
        // zero. A real zero leaves the opposite column untouched.
        const double v = numero(fila, columna);
        if (!numeroValido(fila, columna)) e = ErrorLinea::Numero;
        else if (v < 0 || v > 100) e = ErrorLinea::Porcentaje;
        else if (v > 0) poner(fila, columna == colDebe ? colHaber : colDebe, FormatoPorcentaje(0));
    }
    return e;
}

ErrorLinea clsTDBGridPlan::ValidarFila(int fila) {
    if (fila < 0 || fila >= grid_->rowCount()) return ErrorLinea::Ninguno;
    // Once the host reports that missing accounts may be created, the chart lookup is skipped,
    // because the account may not exist yet. The self link is then compared on the typed code
    // alone.
    const bool crear = !generacion_ && insertDestinos && insertDestinos();
    if (!crear) {
        auto e = ValidarColumna(fila, colCuenta);
        if (e != ErrorLinea::Ninguno) return e;
    } else if (cuentaGeneradora && Recortar(cuentaGeneradora()) == Recortar(texto(fila, colCuenta))) {
        return ErrorLinea::SiMisma;   // never a link to itself
    }
    for (int col : {colDebe, colHaber}) {
        auto e = ValidarColumna(fila, col);
        if (e != ErrorLinea::Ninguno) return e;
    }
    // Compared in hundredths, as the totals are. A line with nothing on either side is incomplete
    // even when its account is valid.
    if (Centesimas(numero(fila, colDebe)) == 0 && Centesimas(numero(fila, colHaber)) == 0) return ErrorLinea::Incompleta;
    return ErrorLinea::Ninguno;
}

// Each exit after the flag is raised must lower it again, or later edits and row moves would be
// ignored.
void clsTDBGridPlan::celdaCambiada(int fila, int columna) {
    if (ocupado_) return;
    ocupado_ = true;
    // While the row has no account, its percentages are not checked and do not count. Clearing the
    // account of a filled row therefore takes it out of the totals.
    if (Recortar(texto(fila, colCuenta)).empty()) {
        ocupado_ = false;
        actualizarCalculo();
        return;
    }
    if (columna == colDebe || columna == colHaber) {
        if (!numeroValido(fila, columna)) {
            // The text stays for the user to correct; the line is refused until then.
            ocupado_ = false;
            postear(ErrorLinea::Numero, fila, columna);
            actualizarCalculo();
            return;
        }
        const double v = numero(fila, columna);
        if (v < 0 || v > 100) {
            // The edit is refused: the cell goes back to 0.
            poner(fila, columna, FormatoPorcentaje(0));
            ocupado_ = false;
            postear(ErrorLinea::Porcentaje, fila, columna);
            actualizarCalculo();
            return;
        }
        poner(fila, columna, FormatoPorcentaje(v));
    }
    const auto e = ValidarColumna(fila, columna);
    ocupado_ = false;
    if (e != ErrorLinea::Ninguno) postear(e, fila, columna);
    // Runs after ValidarColumna because that call may have set the opposite percentage to 0, which
    // changes both totals.
    actualizarCalculo();
}

void clsTDBGridPlan::filaCambiada(int filaNueva, int filaAnterior) {
    // The previous row is -1 when no cell was current, and can lie past the end once rows have
    // been removed.
    if (ocupado_ || filaAnterior < 0 || filaAnterior == filaNueva || filaAnterior >= grid_->rowCount()) return;
    if (Recortar(texto(filaAnterior, colCuenta)).empty()) return;   // an empty line is dropped on save
    const auto e = ValidarFila(filaAnterior);
    if (e != ErrorLinea::Ninguno) postear(e, filaAnterior, e == ErrorLinea::Porcentaje ? colDebe : colCuenta);
}

// The zero timer fires when control returns to the event loop, so the message does not open inside
// the grid's own signal. Using this as context drops the call if the object is destroyed first.
// Code and row travel by value.
void clsTDBGridPlan::postear(ErrorLinea e, int fila, int columna) {
    iCodigoMensaje = static_cast<int>(e);
    grid_->setCurrentCell(fila, columna);
    const int codigo = iCodigoMensaje;
    QTimer::singleShot(0, this, [this, codigo, fila] { mostrar(codigo, fila); });
}

void clsTDBGridPlan::mostrar(int codigo, int fila) {
    // The grid may have been destroyed between the posting and this call; the QPointer is null
    // then.
    if (!grid_) return;
    const auto e = static_cast<ErrorLinea>(codigo);
    if (e == ErrorLinea::Numero) {
        // The bad cell is current after an edit, but after a row move the account column is, and
        // the search starts at Debe. If that number is readable, the other column is taken: 2 + 3
        // - 2 = 3, Haber.
        const int columna = grid_->currentColumn() == colHaber ? colHaber : colDebe;
        if (fila < grid_->rowCount()) rechazarNumero(fila, numeroValido(fila, columna) ? colDebe + colHaber - columna : columna);
    } else if (e == ErrorLinea::NoExiste) {
        if (generacion_) {
            vorlan::app::MsgError("Cuenta no se encuentra en el Plan de Cuentas.");
        } else {
            const bool si = vorlan::app::MsgQuestion(
                "Cuenta no se encuentra en el Plan de Cuentas.\n"
                "¿ Desea que el sistema agregue automáticamente la Cuenta y sus Divisionarias ?");
            // The host receives a no as well as a yes, so an earlier acceptance can be withdrawn.
            // Only a yes copies the generating account's name into the line.
            if (setInsertDestinos) setInsertDestinos(si);
            if (si && nombreGeneradora && fila < grid_->rowCount())
                poner(fila, colNombre, QString::fromStdString(nombreGeneradora()));
        }
    } else if (int m = MensajeDeError(e)) {
        vorlan::app::ShowStandardMessage(m);
        if (e == ErrorLinea::Incompleta || e == ErrorLinea::SiMisma || e == ErrorLinea::NoAnalitica)
            if (fila < grid_->rowCount()) grid_->setCurrentCell(fila, colCuenta);
    }
    emit mensajeMostrado(codigo);
}

} // namespace vorlan::accounts
