/*
 * Runs the modal editor of one indicator around three grids that mirror three vectors: row i of a
 * grid is element i of its vector, a change goes into the vector, and the grid is then redrawn
 * from it. While code fills the variables or accounts grid, or moves the current row of the
 * variables grid, llenando_ is raised so that the handlers connected in the constructor ignore it.
 * Account edits raise IsEditTDBGRID and stay in memory until guardarCuentas writes them under
 * sCodigo_Variable, so that code may change only after the pending list is stored or dropped.
 */
#include "frmCnfgRatios.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include "NombresTablas.h"
#include "clsCadenas.h"
#include "db/database.h"
#include "db/text.h"
#include "expr/vsAwk.h"
#include "report/vinculacion.h"
#include "ui/messages.h"
#include "ui_frmCnfgRatios.h"

namespace vorlan::plugins {

namespace {

using common::clsCadenas;

// The item has no owner until setItem gives it to a grid, which deletes it when the cell is
// replaced. Cells are read-only unless asked otherwise, which keeps the account, order and code
// columns from being typed over.
QTableWidgetItem* celda(const std::string& t, bool editable = false) {
    auto* i = new QTableWidgetItem(QString::fromStdString(t));
    if (!editable) i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

// Whole rows are highlighted, yet the current column still counts: the chart search and the drop
// on the account list both ask for it.
void preparar(QTableWidget& g, const QStringList& titulos) {
    g.setColumnCount(static_cast<int>(titulos.size()));
    g.setHorizontalHeaderLabels(titulos);
    g.setSelectionBehavior(QAbstractItemView::SelectRows);
    g.setSelectionMode(QAbstractItemView::SingleSelection);
    g.setAlternatingRowColors(true);
    g.verticalHeader()->setVisible(false);
    g.horizontalHeader()->setStretchLastSection(true);
}

void error(const std::string& texto) { ui::showMessage(texto, "Error", ui::Icon::Critical); }

} // namespace

frmCnfgRatios::frmCnfgRatios(const common::ParametrosdeSesion& sesion, QWidget* owner)
    : QDialog(owner), ui_(std::make_unique<Ui::frmCnfgRatios>()), sesion_(sesion) {
    ui_->setupUi(this);
    setModal(true);
    preparar(*ui_->TDBGrid1, {"IdReg", "Nombre", "Codigo"});
    preparar(*ui_->TDBGrid2, {"Cuenta", "Nombre", "Partida", "Orden", "Codigo"});
    preparar(*ui_->TDBGrid3, {"Cuenta", "Nombre"});
    ui_->TDBGrid1->setColumnHidden(0, true);
    ui_->TDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->TDBGrid3->installEventFilter(this);
    ui_->TDBGrid1->installEventFilter(this);
    // Chart accounts are dragged onto the account list.
    ui_->TDBGrid3->setDragEnabled(true);
    ui_->TDBGrid3->setDragDropMode(QAbstractItemView::DragOnly);
    ui_->TDBGrid2->setAcceptDrops(true);
    ui_->TDBGrid2->viewport()->setAcceptDrops(true);
    // Drag and drop events are delivered to the viewport of a scroll area, not to the grid itself,
    // so the filter has to sit there.
    ui_->TDBGrid2->viewport()->installEventFilter(this);
    connect(ui_->cmdProbar, &QPushButton::clicked, this, [this] { cmdProbar_Click(); });
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    connect(ui_->cmdAdd1, &QPushButton::clicked, this, [this] { cmdAdd1_Click(); });
    connect(ui_->cmdDel1, &QPushButton::clicked, this, [this] { cmdDel1_Click(); });
    connect(ui_->TDBGrid3->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { OrdenarPlan(c); });
    // Only a change of row reloads the accounts. Moving along the columns of one row gives fila
    // equal to anterior, and a reload there would write back and reread the list for nothing.
    connect(ui_->TDBGrid1, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (!llenando_ && fila != anterior) SeleccionarVariable(fila);
    });
    connect(ui_->TDBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (!llenando_ && i->column() == 1) NombreEscrito(i->row(), i->text().toStdString());
    });
    connect(ui_->TDBGrid2, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
        if (llenando_ || i->row() >= static_cast<int>(cuentas_.size())) return;
        auto& c = cuentas_[static_cast<std::size_t>(i->row())];
        if (i->column() == 1) {
            // Editing the name makes the account count its balance.
            c.nombre = i->text().toStdString().substr(0, 30);
            c.partida = 2;
        } else if (i->column() == 2) {
            // Case and outer blanks do not matter: " haber " becomes "HABER" and sets 1. Other
            // text matches nothing, so partida stays and the redraw puts its old word back in the
            // cell.
            const std::string t = db::text::trim(i->text().toUpper().toStdString());
            for (int p = 0; p <= 2; ++p)
                if (t == ratios::TextoPartida(p)) c.partida = p;
        }
        IsEditTDBGRID = true;
        // The redraw replaces the items of the grid, the edited one included, so i must not be
        // used after it.
        llenarCuentas();
    });
    llenarPlan();
    llenarVariables();
    // The move to row 0 is silenced and the selection made explicitly, so the accounts load once
    // whether or not Qt reports a change. With no variables, row 0 is the blank row and the
    // account list comes up empty.
    llenando_ = true;
    ui_->TDBGrid1->setCurrentCell(0, 1);
    llenando_ = false;
    SeleccionarVariable(0);
}

frmCnfgRatios::~frmCnfgRatios() = default;

QLineEdit* frmCnfgRatios::txtNombre() const { return ui_->txtNombre; }
QLineEdit* frmCnfgRatios::txtFormula() const { return ui_->txtFormula; }
QLineEdit* frmCnfgRatios::txtComment() const { return ui_->txtComment; }
QTableWidget* frmCnfgRatios::TDBGrid1() const { return ui_->TDBGrid1; }
QTableWidget* frmCnfgRatios::TDBGrid2() const { return ui_->TDBGrid2; }
QTableWidget* frmCnfgRatios::TDBGrid3() const { return ui_->TDBGrid3; }
QPushButton* frmCnfgRatios::cmdAdd1() const { return ui_->cmdAdd1; }
QPushButton* frmCnfgRatios::cmdDel1() const { return ui_->cmdDel1; }

// plan_ keeps the plain trimmed account, which sorting, searching and the work list use, while the
// grid shows it formatted. Picking goes by row number, so whatever reorders plan_ must rewrite the
// grid too.
void frmCnfgRatios::llenarPlan() {
    plan_.clear();
    auto q = sesion_.tdbEmpresa->prepare("SELECT Cuenta, Nombre FROM " + db::quoteName(common::NombreTablaAnual("Pl", sesion_.tcAnoPro)) +
                                         " ORDER BY Cuenta");
    while (q.step()) plan_.emplace_back(db::text::trim(q.columnText(0)), q.columnText(1));
    auto& g = *ui_->TDBGrid3;
    g.setRowCount(static_cast<int>(plan_.size()));
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        g.setItem(static_cast<int>(i), 0, celda(clsCadenas::FormatoCuenta(plan_[i].first, sesion_.tcNiveles, sesion_.tiLongCta)));
        g.setItem(static_cast<int>(i), 1, celda(plan_[i].second));
    }
    if (!plan_.empty()) g.setCurrentCell(0, 0);
}

void frmCnfgRatios::llenarVariables() {
    llenando_ = true;
    variables_ = ratios::LeerVariables(*sesion_.tdbEmpresa);
    auto& g = *ui_->TDBGrid1;
    g.setRowCount(static_cast<int>(variables_.size()) + 1);
    // The loop goes one past the last variable on purpose: three variables fill rows 0 to 2 and
    // leave row 3 blank for a new name. There nueva keeps variables_[3] from being read.
    for (std::size_t i = 0; i <= variables_.size(); ++i) {
        const bool nueva = i == variables_.size();
        const int f = static_cast<int>(i);
        g.setItem(f, 0, celda(nueva ? "" : std::to_string(variables_[i].idReg)));
        g.setItem(f, 1, celda(nueva ? "" : variables_[i].nombre, true));
        g.setItem(f, 2, celda(nueva ? "" : variables_[i].codigo));
    }
    llenando_ = false;
}

void frmCnfgRatios::llenarCuentas() {
    llenando_ = true;
    auto& g = *ui_->TDBGrid2;
    g.setRowCount(static_cast<int>(cuentas_.size()));
    for (std::size_t i = 0; i < cuentas_.size(); ++i) {
        const int f = static_cast<int>(i);
        g.setItem(f, 0, celda(clsCadenas::FormatoCuenta(cuentas_[i].cuenta, sesion_.tcNiveles, sesion_.tiLongCta)));
        g.setItem(f, 1, celda(cuentas_[i].nombre, true));
        g.setItem(f, 2, celda(ratios::TextoPartida(cuentas_[i].partida), true));
        g.setItem(f, 3, celda(std::to_string(cuentas_[i].orden)));
        g.setItem(f, 4, celda(sCodigo_Variable));
    }
    // The counter for Orden restarts from the length of the list, so with three accounts the next
    // one appended gets 4. Code that changes cuentas_ must end here, or the counter and the
    // removal button fall out of step.
    iRegistro = static_cast<int>(cuentas_.size());
    ui_->cmdDel1->setEnabled(!sCodigo_Variable.empty() && iRegistro > 0);
    llenando_ = false;
}

std::vector<std::string> frmCnfgRatios::nombresVariables() const {
    std::vector<std::string> r;
    for (const auto& v : variables_) r.push_back(v.nombre);
    return r;
}

bool frmCnfgRatios::guardarCuentas() {
    // Having nothing to write counts as success, so callers may go on. The flag is lowered only
    // once the write has returned; after a failure it stays raised and the next change of variable
    // or accept tries again.
    if (!IsEditTDBGRID || sCodigo_Variable.empty()) return true;
    try {
        ratios::GuardarCuentasVariable(*sesion_.tdbEmpresa, sCodigo_Variable, cuentas_);
        IsEditTDBGRID = false;
        return true;
    } catch (const std::exception& e) {
        error(std::string("No se grabaron las cuentas de la variable: ") + e.what());
        return false;
    }
}

bool frmCnfgRatios::SeleccionarVariable(int fila) {
    // This must come before sCodigo_Variable changes: the list is stored under the code still
    // held, and later it would overwrite the accounts of the newly chosen variable.
    if (!guardarCuentas()) return false;
    const bool hay = fila >= 0 && fila < static_cast<int>(variables_.size());
    sCodigo_Variable = hay ? variables_[static_cast<std::size_t>(fila)].codigo : std::string();
    cuentas_ = hay ? ratios::LeerCuentas(*sesion_.tdbEmpresa, sCodigo_Variable) : std::vector<ratios::CuentaVariable>{};
    IsEditTDBGRID = false;
    // Accounts are picked only for a stored variable.
    ui_->TDBGrid3->setEnabled(hay);
    ui_->cmdAdd1->setEnabled(hay);
    llenarCuentas();
    return true;
}

// Both outcomes reread the table, so a refused name vanishes from the cell and a stored one shows
// in its stored form. The cursor is then put back with the handlers silenced, which is why a new
// variable needs the explicit selection at the end. A rename leaves sCodigo_Variable and the work
// list alone.
void frmCnfgRatios::NombreEscrito(int fila, const std::string& texto) {
    std::string motivo;
    const bool nueva = fila == static_cast<int>(variables_.size());
    bool hecho = false;
    if (nueva) {
        // A blank name is not stored, without a message.
        if (ratios::NombreVariable(texto).empty()) return llenarVariables();
        hecho = ratios::AgregarVariable(*sesion_.tdbEmpresa, texto, motivo).has_value();
    } else if (fila >= 0 && fila < static_cast<int>(variables_.size())) {
        if (ratios::NombreVariable(texto).empty()) return llenarVariables();
        hecho = ratios::RenombrarVariable(*sesion_.tdbEmpresa, variables_[static_cast<std::size_t>(fila)].codigo, texto, motivo);
    }
    if (!hecho && !motivo.empty()) error(motivo);
    llenarVariables();
    llenando_ = true;
    ui_->TDBGrid1->setCurrentCell(fila, 1);
    llenando_ = false;
    if (hecho && nueva) SeleccionarVariable(fila);
}

void frmCnfgRatios::EliminarVariableActual() {
    const int fila = ui_->TDBGrid1->currentRow();
    if (fila < 0 || fila >= static_cast<int>(variables_.size())) return;
    try {
        ratios::EliminarVariable(*sesion_.tdbEmpresa, variables_[static_cast<std::size_t>(fila)].codigo);
    } catch (const std::exception& e) {
        error(e.what());
        return;
    }
    // The flag and the code are cleared before the next selection, whose write-back would
    // otherwise store the list again under the code just deleted.
    IsEditTDBGRID = false;
    sCodigo_Variable.clear();
    llenarVariables();
    llenando_ = true;
    // Deleting row 2 of three variables leaves rows 0 and 1 and the blank row 2, which becomes
    // current and empties the account list.
    ui_->TDBGrid1->setCurrentCell(std::min(fila, static_cast<int>(variables_.size())), 1);
    llenando_ = false;
    SeleccionarVariable(ui_->TDBGrid1->currentRow());
}

void frmCnfgRatios::ClearForm() {
    ui_->txtFormula->clear();
    ui_->txtNombre->clear();
    ui_->txtComment->clear();
    IsEditTDBGRID = false;
}

void frmCnfgRatios::habilitar(bool si) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->txtNombre, ui_->txtFormula, ui_->txtComment, ui_->TDBGrid1,
                                                      ui_->TDBGrid2, ui_->cmdProbar})
        w->setEnabled(si);
    // The chart also needs a current variable, the same condition SeleccionarVariable applies,
    // since a picked account would have nothing to belong to.
    ui_->TDBGrid3->setEnabled(si && !sCodigo_Variable.empty());
}

// One dialog object serves several commands, so the answer and the enabled controls are set anew
// when it is shown. Only adding empties the boxes; editing and deleting keep the text already in
// them.
void frmCnfgRatios::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    respuesta_.clear();
    habilitar(CurrentOption != 2);
    if (CurrentOption == 0) ClearForm();
    if (CurrentOption != 2) ui_->txtNombre->setFocus();
}

bool frmCnfgRatios::ValidateField(QLineEdit* control) {
    if (CurrentOption == 2) return true;
    bool ok = true;
    if (control == ui_->txtFormula) {
        // The upper-casing goes through QString so that accented letters change too. "
        // activo/pasivo " becomes "ACTIVO/PASIVO", and the box is rewritten before the check, so
        // the user sees that text even when the formula is refused.
        const std::string f = QString::fromStdString(db::text::trim(control->text().toStdString())).toUpper().toStdString();
        if (f.empty()) {
            error("Campo no puede quedar vacio.");
            ok = false;
        } else {
            control->setText(QString::fromStdString(f));
            const int estado = ratios::ValidarFormula(f, nombresVariables());
            if (estado != expr::kEstadoCorrecto) {
                error(ratios::MensajeError(estado));
                ok = false;
            }
        }
    } else if (control == ui_->txtNombre) {
        if (db::text::trim(control->text().toStdString()).empty()) {
            error("Campo no puede quedar vacio.");
            ok = false;
        }
    }
    if (!ok && control->isEnabled() && control->isVisible()) control->setFocus();
    return ok;
}

// Tests the text as typed, without the trimming and rewriting of the box done by ValidateField.
// With both names stored as variables, ACTIVO/PASIVO is evaluated as 1/1.
void frmCnfgRatios::cmdProbar_Click() {
    const std::string f = ui_->txtFormula->text().toStdString();
    if (f.empty()) return;
    const int estado = ratios::ProbarFormula(f, nombresVariables());
    if (estado == expr::kEstadoCorrecto) ui::showMessage("Ningún Error.", "Evalución de Fórmula", ui::Icon::Warning);
    else error(ratios::MensajeError(estado));
    ui_->txtFormula->setFocus();
}

void frmCnfgRatios::cmdStandard_Click(int indice) {
    respuesta_.clear();
    if (indice == 0) {
        // The name goes first and the test stops at the first failure, so one message appears at a
        // time. When deleting, ValidateField passes at once and the account list is not written.
        if (!ValidateField(ui_->txtNombre) || !ValidateField(ui_->txtFormula)) return;
        // A list that could not be written back keeps the dialog open with the list as it is.
        if (CurrentOption != 2 && !guardarCuentas()) return;
        respuesta_ = "Ok";
        QDialog::accept();
        return;
    }
    reject();
}

// Escape arrives here through QDialog, as the cancel button does through cmdStandard_Click. The
// object lives on after closing, so changes left in memory with the flag raised would be written
// by a later accept. Variables added, renamed or deleted meanwhile stay, having been stored at
// once.
void frmCnfgRatios::reject() {
    // Cancelling discards the work list's changes: the stored accounts are read again.
    respuesta_.clear();
    if (IsEditTDBGRID && !sCodigo_Variable.empty()) {
        cuentas_ = ratios::LeerCuentas(*sesion_.tdbEmpresa, sCodigo_Variable);
        IsEditTDBGRID = false;
        llenarCuentas();
    }
    QDialog::reject();
}

void frmCnfgRatios::cmdAdd1_Click() {
    // Row -1 with a false flag rules out replacing, so the account is appended. Focus returns to
    // the chart so that the next one can be searched and added from the keyboard.
    SoltarEnCuentas(-1, false);
    ui_->TDBGrid3->setFocus();
}

// The parameter celda hides the helper function of that name within this method. Nothing happens
// without a current variable or a current chart row.
void frmCnfgRatios::SoltarEnCuentas(int fila, bool celda) {
    const int origen = ui_->TDBGrid3->currentRow();
    if (sCodigo_Variable.empty() || origen < 0 || origen >= static_cast<int>(plan_.size())) return;
    const auto& [cuenta, nombre] = plan_[static_cast<std::size_t>(origen)];
    // Names are kept to the first 30 characters, as the list stores them.
    const std::string corto = QString::fromStdString(nombre).left(30).toStdString();
    // A drop below the last row arrives as -1 and so falls through to appending, even when the
    // drag began on the account cell.
    if (celda && !cuentas_.empty() && fila >= 0 && fila < static_cast<int>(cuentas_.size())) {
        auto& c = cuentas_[static_cast<std::size_t>(fila)];
        c.cuenta = cuenta;
        c.nombre = corto;
    } else {
        ratios::CuentaVariable c;
        c.cuenta = cuenta;
        c.nombre = corto;
        c.partida = 2;
        c.orden = ++iRegistro;
        cuentas_.push_back(c);
    }
    IsEditTDBGRID = true;
    llenarCuentas();
}

void frmCnfgRatios::cmdDel1_Click() {
    const int fila = ui_->TDBGrid2->currentRow();
    if (fila < 0 || fila >= static_cast<int>(cuentas_.size())) return;
    cuentas_.erase(cuentas_.begin() + fila);
    IsEditTDBGRID = true;
    llenarCuentas();
    // The first account becomes current after a removal, so pressing the button again takes that
    // one unless another row is picked.
    if (!cuentas_.empty()) ui_->TDBGrid2->setCurrentCell(0, 0);
    ui_->TDBGrid3->setFocus();
}

void frmCnfgRatios::OrdenarPlan(int columna) {
    if (!ui_->TDBGrid3->isEnabled() || columna < 0 || columna > 1) return;
    auto* cabecera = ui_->TDBGrid3->horizontalHeader();
    for (int c = 0; c < 2; ++c) {
        QFont f = cabecera->font();
        f.setBold(c == columna);
        if (auto* i = ui_->TDBGrid3->horizontalHeaderItem(c)) i->setFont(f);
    }
    iSortField = columna;
    // The sort is stable, so accounts with equal names keep the order they had: sorting by account
    // and then by name leaves them in account order. Case is ignored, as in the search.
    std::stable_sort(plan_.begin(), plan_.end(), [columna](const auto& a, const auto& b) {
        return QString::fromStdString(columna == 0 ? a.first : a.second).compare(QString::fromStdString(columna == 0 ? b.first : b.second),
                                                                                  Qt::CaseInsensitive) < 0;
    });
    auto& g = *ui_->TDBGrid3;
    for (std::size_t i = 0; i < plan_.size(); ++i) {
        g.item(static_cast<int>(i), 0)->setText(QString::fromStdString(clsCadenas::FormatoCuenta(plan_[i].first, sesion_.tcNiveles, sesion_.tiLongCta)));
        g.item(static_cast<int>(i), 1)->setText(QString::fromStdString(plan_[i].second));
    }
    // The sorted column is made current because TeclearEnPlan searches the current column. The
    // text typed so far is dropped, as it belonged to the earlier order.
    g.setCurrentCell(plan_.empty() ? -1 : 0, columna);
    iQueueLastStrike.clear();
}

// Each character extends the search text and the first row starting with it becomes current:
// typing 1, 1, 0 looks for "1", "11" and "110" in turn. Accounts are compared in their plain form,
// not as the grid formats them. A blank or Escape (27) starts over.
void frmCnfgRatios::TeclearEnPlan(const std::string& texto) {
    for (char c : texto) {
        if (c == ' ' || c == 27) {
            iQueueLastStrike.clear();
            continue;
        }
        const int anterior = ui_->TDBGrid3->currentRow();
        const int columna = std::max(0, ui_->TDBGrid3->currentColumn());
        iQueueLastStrike += c;
        std::vector<std::string> valores;
        for (const auto& p : plan_) valores.push_back(columna == 0 ? p.first : p.second);
        // The typed text is taken literally: a quote or a wildcard matches only itself.
        if (const auto fila = ratios::BuscarPrefijo(valores, iQueueLastStrike)) {
            ui_->TDBGrid3->setCurrentCell(static_cast<int>(*fila), columna);
        } else {
            // Without a match the row stays where it was and the whole search text is dropped, the
            // failing character included, so the next key begins a new search.
            ui_->TDBGrid3->setCurrentCell(anterior, columna);
            iQueueLastStrike.clear();
        }
    }
}

bool frmCnfgRatios::eventFilter(QObject* o, QEvent* e) {
    if (o == ui_->TDBGrid2->viewport()) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // The drag-enter event derives from the drag-move event, so this cast serves both.
            // Drags from elsewhere are left to the grid's own handling.
            auto* d = static_cast<QDragMoveEvent*>(e);
            if (d->source() != ui_->TDBGrid3) return false;
            // The row under the pointer becomes current: the drop goes there.
            const int fila = ui_->TDBGrid2->rowAt(d->position().toPoint().y());
            if (fila >= 0) ui_->TDBGrid2->setCurrentCell(fila, 0);
            d->acceptProposedAction();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            if (d->source() != ui_->TDBGrid3) return false;
            // The current chart column tells how the drag began: column 0 asks to replace the
            // account under the pointer, the name column to append.
            SoltarEnCuentas(ui_->TDBGrid2->rowAt(d->position().toPoint().y()), ui_->TDBGrid3->currentColumn() == 0);
            d->acceptProposedAction();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Returning true keeps the key from the grid's built-in keyboard search, which would move
        // the row a second time. A blank counts as printable, so it gets through and resets the
        // search.
        if (o == ui_->TDBGrid3 && !k->text().isEmpty() && k->text()[0].isPrint()) {
            TeclearEnPlan(k->text().toStdString());
            return true;
        }
        // Escape is consumed while the chart has the focus: it clears the search text instead of
        // closing the dialog.
        if (o == ui_->TDBGrid3 && k->key() == Qt::Key_Escape) {
            iQueueLastStrike.clear();
            return true;
        }
        // While a name is being typed, Delete goes to the cell's editor and only erases text; it
        // deletes the variable when the grid itself has the focus.
        if (o == ui_->TDBGrid1 && k->key() == Qt::Key_Delete) {
            EliminarVariableActual();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace vorlan::plugins
