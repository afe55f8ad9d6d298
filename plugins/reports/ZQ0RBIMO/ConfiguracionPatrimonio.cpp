/*
 * Edits the layout held in a DisenoPatrimonio object: column titles in one grid and, in the other,
 * the account and sign pairs of the line chosen in the drop-down list. Accepted edits go straight
 * into that object, so saving never reads the grids back; the account grid is redrawn from it
 * after each change. Choosing another line first saves the loaded one if it was modified. The flag
 * llenando_ is raised while code fills cells, so that the change handlers react only to the user.
 */
#include "ConfiguracionPatrimonio.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <QStyledItemDelegate>

#include "Constructores.h"
#include "Controles.h"
#include "NombresTablas.h"
#include "db/text.h"
#include "ui/messages.h"
#include "ui_ConfiguracionPatrimonio.h"

namespace vorlan::plugins::libros {

namespace {

// The editor of an account cell: the chart's accounts to choose from, or a code typed; the cell
// receives the code alone.
class DelegadoCuenta : public QStyledItemDelegate {
public:
    DelegadoCuenta(QStringList cuentas, QObject* padre) : QStyledItemDelegate(padre), cuentas_(std::move(cuentas)) {}

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(padre);
        c->setEditable(true);
        // Typed text is used for the cell but not added to the list of accounts.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->addItems(cuentas_);
        c->lineEdit()->setMaxLength(60);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        // Puts the cell's own text in the editor, so a code that is not in the list is still shown
        // and can be corrected.
        static_cast<QComboBox*>(editor)->setEditText(i.data().toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        // "code  name" from the list, or what was typed: the code is its first word, at most 12
        // characters.
        const QString texto = static_cast<QComboBox*>(editor)->currentText().trimmed();
        // Skipping empty sections copes with leading or double blanks: "104101  Caja" leaves
        // "104101" in the cell.
        m->setData(i, texto.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).left(12));
    }

private:
    QStringList cuentas_;
};

QTableWidgetItem* Celda(const std::string& texto) { return new QTableWidgetItem(QString::fromStdString(texto)); }

// A sign cell: a blue plus or a red minus.
QTableWidgetItem* CeldaSigno(const std::string& signo) {
    auto* c = Celda(signo);
    c->setTextAlignment(Qt::AlignCenter);
    // Only "-" is drawn in red; an empty sign gets the blue of the plus, so a sign typed later
    // needs no special case.
    c->setForeground(signo == "-" ? QColor(0xC0, 0x00, 0x00) : QColor(0x00, 0x00, 0xC0));
    QFont f = c->font();
    f.setBold(true);
    c->setFont(f);
    return c;
}

QString Ordinal(int k) { return QString::number(k) + QStringLiteral("º Columna"); }

} // namespace

ConfiguracionPatrimonio::ConfiguracionPatrimonio(const common::ParametrosdeSesion& sesion, QWidget* dueno)
    : QDialog(dueno), ui_(std::make_unique<Ui::ConfiguracionPatrimonio>()) {
    ui_->setupUi(this);
    common::CentrarFormulario(this);
    common::ColoresGrilla(this);
    common::ColoresGrilla(this, ui_->TDBGrid2);
    const std::string plan = common::NombreTablaAnual("Pl", sesion.tcAnoPro);
    // Reads the layout and may throw; MostrarConfiguracionPatrimonio catches that, and no window
    // appears.
    diseno_ = std::make_unique<DisenoPatrimonio>(*sesion.tdbEmpresa, plan);

    QTableWidget& t = *ui_->TDBGrid1;
    t.setColumnCount(kColumnasPatrimonio);
    for (int k = 0; k < kColumnasPatrimonio; ++k) t.setHorizontalHeaderItem(k, new QTableWidgetItem(Ordinal(k + 1)));
    t.horizontalHeader()->setDefaultSectionSize(130);
    t.verticalHeader()->setDefaultSectionSize(22);

    QTableWidget& g = *ui_->TDBGrid2;
    // Each layout column k takes two grid columns, the account at 2k and the sign at 2k + 1. The
    // third pair, k = 2, stands in grid columns 4 and 5.
    g.setColumnCount(2 * kColumnasPatrimonio);
    for (int k = 0; k < kColumnasPatrimonio; ++k) {
        g.setHorizontalHeaderItem(2 * k, new QTableWidgetItem(Ordinal(k + 1) + QStringLiteral("\nCuenta")));
        g.setHorizontalHeaderItem(2 * k + 1, new QTableWidgetItem(QStringLiteral("\nSigno")));
        g.setColumnWidth(2 * k, 95);
        g.setColumnWidth(2 * k + 1, 45);
    }
    g.verticalHeader()->setDefaultSectionSize(22);
    QStringList cuentas;
    {
        auto q = sesion.tdbEmpresa->prepare("SELECT Cuenta, Nombre FROM " + db::quoteName(plan) + " ORDER BY Cuenta");
        while (q.step())
            cuentas << QString::fromStdString(db::text::trim(q.columnText(0)) + "  " + db::text::trim(q.columnText(1)));
    }
    // One delegate serves all the account columns. The window is its parent and deletes it, as the
    // grid does not own it.
    auto* delegado = new DelegadoCuenta(cuentas, this);
    for (int k = 0; k < kColumnasPatrimonio; ++k) g.setItemDelegateForColumn(2 * k, delegado);
    // A key pressed in the grid goes to the grid and not to the dialog, so Delete is caught with a
    // filter.
    g.installEventFilter(this);

    for (const auto& l : diseno_->Lineas()) ui_->cmbCuentas->addItem(QString::fromStdString(TextoListaPatrimonio(l.nombre)));
    MostrarTitulos();
    if (!diseno_->Lineas().empty()) {
        diseno_->CargarLinea(0);
        ui_->lblDetalle->setText(QString::fromStdString(diseno_->Lineas().front().nombre));
    } else {
        // With no lines there is nothing to attach accounts to. This has to come before
        // MostrarCuentas, which takes a disabled grid as the sign to leave out the empty row.
        g.setEnabled(false);
    }
    MostrarCuentas();

    connect(ui_->cmbCuentas, &QComboBox::currentIndexChanged, this, &ConfiguracionPatrimonio::cmbCuentas_Click);
    connect(&t, &QTableWidget::cellChanged, this, &ConfiguracionPatrimonio::TituloCambiado);
    connect(&g, &QTableWidget::cellChanged, this, &ConfiguracionPatrimonio::CuentaCambiada);
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, &ConfiguracionPatrimonio::cmdGrabar_Click);
    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, &QDialog::reject);
}

ConfiguracionPatrimonio::~ConfiguracionPatrimonio() = default;

void ConfiguracionPatrimonio::MostrarTitulos() {
    llenando_ = true;
    QTableWidget& t = *ui_->TDBGrid1;
    // Grid row r shows titulos[r], and TituloCambiado relies on that match to write an edited
    // title back.
    t.setRowCount(static_cast<int>(diseno_->titulos.size()));
    for (int r = 0; r < t.rowCount(); ++r)
        for (int k = 0; k < kColumnasPatrimonio; ++k)
            t.setItem(r, k, Celda(diseno_->titulos[static_cast<std::size_t>(r)].titulo[static_cast<std::size_t>(k)]));
    llenando_ = false;
}

// A null pointer writes a blank row; otherwise the pointed row is only read during the call.
void ConfiguracionPatrimonio::PonerFila(int fila, const CuentasPatrimonio* f) {
    QTableWidget& g = *ui_->TDBGrid2;
    for (std::size_t k = 0; k < kColumnasPatrimonio; ++k) {
        g.setItem(fila, static_cast<int>(2 * k), Celda(f ? f->cuenta[k] : std::string()));
        g.setItem(fila, static_cast<int>(2 * k + 1), CeldaSigno(f ? f->signo[k] : std::string()));
    }
}

// The loaded line's rows and, at the end, an empty row where a new one is typed.
void ConfiguracionPatrimonio::MostrarCuentas() {
    llenando_ = true;
    QTableWidget& g = *ui_->TDBGrid2;
    const auto& c = diseno_->cuentas;
    // Three stored rows give four grid rows while the grid is enabled, and three when it is not.
    g.setRowCount(static_cast<int>(c.size()) + (g.isEnabled() ? 1 : 0));
    for (int r = 0; r < static_cast<int>(c.size()); ++r) PonerFila(r, &c[static_cast<std::size_t>(r)]);
    if (g.isEnabled()) PonerFila(static_cast<int>(c.size()), nullptr);
    llenando_ = false;
}

void ConfiguracionPatrimonio::TituloCambiado(int fila, int columna) {
    if (llenando_) return;
    diseno_->titulos[static_cast<std::size_t>(fila)].titulo[static_cast<std::size_t>(columna)] =
        ui_->TDBGrid1->item(fila, columna)->text().toStdString();
}

// Takes an edited account or sign into the layout. The new value is built in a copy of the row and
// stored only once accepted, so a refused account leaves the layout as it was. With 2 stored rows,
// an account typed in row 2, column 2 gives k = 1 and a new row; 3 rows are then stored and the
// grid shows 4.
void ConfiguracionPatrimonio::CuentaCambiada(int fila, int columna) {
    if (llenando_) return;
    QTableWidget& g = *ui_->TDBGrid2;
    auto& cuentas = diseno_->cuentas;
    const auto k = static_cast<std::size_t>(columna / 2);
    const bool nueva = fila >= static_cast<int>(cuentas.size());
    CuentasPatrimonio f = nueva ? CuentasPatrimonio{} : cuentas[static_cast<std::size_t>(fila)];
    const std::string texto = db::text::trim(g.item(fila, columna)->text().toStdString());
    if (columna % 2 == 0) {
        // Empty text passes without a lookup, which is how an account is removed from a row.
        if (!texto.empty() && !diseno_->CuentaExiste(texto)) {
            // Refused: the cell keeps its value and stays current.
            llenando_ = true;
            // The copy has not been changed yet, so it still holds the former account, or nothing
            // for a new row. The flag keeps this assignment from calling the handler again.
            g.item(fila, columna)->setText(QString::fromStdString(f.cuenta[k]));
            llenando_ = false;
            g.setCurrentCell(fila, columna);
            ui::showMessage("Cuenta No encontrada.", "Error", ui::Icon::Critical);
            return;
        }
        f.cuenta[k] = texto;
        // An account entered without a sign counts as plus; a sign chosen earlier is kept.
        if (db::text::trim(f.signo[k]).empty()) f.signo[k] = "+";
    } else {
        // Whatever is typed other than "-" becomes "+", including an emptied cell.
        f.signo[k] = texto == "-" ? "-" : "+";
    }
    if (nueva)
        cuentas.push_back(f);
    else
        cuentas[static_cast<std::size_t>(fila)] = f;
    // Tells cmbCuentas_Click that the line has to be saved before another one replaces it.
    diseno_->modificado = true;
    MostrarCuentas();
    // The redraw replaced the cell items, so the edited cell is made current again.
    g.setCurrentCell(fila, columna);
}

void ConfiguracionPatrimonio::EliminarFilas() {
    auto& cuentas = diseno_->cuentas;
    std::vector<int> filas;
    // The selection lists cells, so a row can come up several times; the empty row at the end is
    // left out because it has no stored counterpart.
    for (const auto& r : ui_->TDBGrid2->selectionModel()->selectedIndexes())
        if (r.row() < static_cast<int>(cuentas.size())) filas.push_back(r.row());
    if (filas.empty()) return;
    std::sort(filas.begin(), filas.end());
    // Removes the repeats, which unique only finds because the rows were sorted first. Otherwise a
    // row selected across two cells would be erased twice.
    filas.erase(std::unique(filas.begin(), filas.end()), filas.end());
    // Erases from the highest row down so that the remaining positions stay valid. For rows 1 and
    // 3, erasing 1 first would move row 3 to position 2.
    for (auto i = filas.rbegin(); i != filas.rend(); ++i) cuentas.erase(cuentas.begin() + *i);
    // A deletion is a change of the line like any other: it is saved on a change of line.
    diseno_->modificado = true;
    MostrarCuentas();
}

bool ConfiguracionPatrimonio::eventFilter(QObject* o, QEvent* e) {
    if (o == ui_->TDBGrid2 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        EliminarFilas();
        // The key counts as handled and does not go on to the grid.
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void ConfiguracionPatrimonio::cmbCuentas_Click(int posicion) {
    // The list reports -1 when nothing is selected. Picking the line already loaded must not
    // reload it, as that would discard its unsaved rows.
    if (posicion < 0 || posicion == diseno_->Cargado()) return;
    try {
        common::RelojDeArena reloj;
        // Saving comes first because loading replaces the rows being edited. If it throws, the new
        // line is not loaded.
        if (diseno_->modificado) diseno_->Grabar();
        diseno_->CargarLinea(posicion);
    } catch (const std::exception& e) {
        // The loaded line stays, with its rows as edited.
        QSignalBlocker b(ui_->cmbCuentas);
        // Puts the list back on the line that is still loaded; the signals are blocked so that
        // this is not taken for a choice by the user.
        ui_->cmbCuentas->setCurrentIndex(diseno_->Cargado());
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return;
    }
    ui_->lblDetalle->setText(QString::fromStdString(diseno_->Lineas()[static_cast<std::size_t>(posicion)].nombre));
    MostrarCuentas();
}

void ConfiguracionPatrimonio::cmdGrabar_Click() {
    try {
        common::RelojDeArena reloj;
        // Runs whether or not modificado is set, unlike the save on a change of line. On failure
        // the window stays open with the edits.
        diseno_->Grabar();
    } catch (const std::exception& e) {
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return;
    }
    accept();
}

void MostrarConfiguracionPatrimonio(const common::ParametrosdeSesion& sesion, QWidget* dueno) {
    // Declared outside the try block so that the window outlives it: only the construction is
    // guarded, and the dialog runs afterwards.
    std::unique_ptr<ConfiguracionPatrimonio> v;
    try {
        v = std::make_unique<ConfiguracionPatrimonio>(sesion, dueno);
    } catch (const std::exception& e) {
        // A layout that cannot be read opens no window.
        ui::showMessage(e.what(), "Error", ui::Icon::Critical);
        return;
    }
    ui::modalDialogs()(*v);
}

} // namespace vorlan::plugins::libros
