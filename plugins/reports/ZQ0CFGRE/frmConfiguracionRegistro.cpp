/*
 * Shows the three copies of a register's configuration in three grids and writes each accepted
 * edit straight into the copy in memory. Row f of a grid is row f of its copy, and one extra empty
 * line at the end serves to add rows, so every insertion or removal must change both sides.
 * Changes made by the user arrive through itemChanged in celdaCambiada, which sends document codes
 * and accounts to their own checks; changes made by the code itself run with cargando_ set, so
 * that they are not taken for edits. Both save buttons end in grabar, which commits an open
 * editor, validates, renumbers and replaces the rows in the database it is given.
 */
#include "frmConfiguracionRegistro.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <stdexcept>

#include "Controles.h"
#include "Mensajes.h"
#include "db/text.h"
#include "ui_frmConfiguracionRegistro.h"

namespace vorlan::plugins {

namespace {

// These positions index campos_ and the grids, and match both the order of the configuration's
// copies and Rechazo::copia.
constexpr int kDocumentos = 0, kTitulos = 1, kCuentas = 2;

// A cell chosen from a list: the codes of the company (typed too) or the two signs.
class DelegadoLista : public QStyledItemDelegate {
public:
    // With tecleado the box also accepts text that is not in its list; without it only the listed
    // values can be chosen.
    DelegadoLista(QStringList valores, bool tecleado, QObject* parent)
        : QStyledItemDelegate(parent), valores_(std::move(valores)), tecleado_(tecleado) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(parent);
        c->setEditable(tecleado_);
        c->addItems(valores_);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* c = static_cast<QComboBox*>(editor);
        const QString t = index.data(Qt::EditRole).toString();
        const int i = c->findText(t);
        // A stored value missing from the list is still shown when typing is allowed. A fixed list
        // stays on its first entry instead, so an editor opened on an empty sign offers "+".
        if (i >= 0) c->setCurrentIndex(i);
        else if (tecleado_) c->setEditText(t);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Writing to the model raises itemChanged when the text differs, and that is how a choice
        // reaches celdaCambiada and its checks.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QStringList valores_;
    bool tecleado_;
};

// The Delete key over rows selected by their header removes them.
class TeclaEliminar : public QObject {
public:
    // The grid is the parent, so the filter is destroyed together with the grid it watches.
    TeclaEliminar(frmConfiguracionRegistro* f, int grilla, QTableWidget* t) : QObject(t), f_(f), grilla_(grilla), t_(t) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // Keys typed into a cell's editor reach the editor, not the grid.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Delete)
            return QObject::eventFilter(o, e);
        QList<int> filas;
        // selectedRows gives only rows whose every cell is selected. With single cells selected
        // the list is empty and the key goes on to the grid.
        for (const QModelIndex& i : t_->selectionModel()->selectedRows()) filas.push_back(i.row());
        if (filas.isEmpty()) return QObject::eventFilter(o, e);
        // From the bottom up, because each removal shifts the rows below it: for rows 1 and 3,
        // removing 1 first would turn the old row 3 into row 2, and the next removal would hit the
        // wrong one.
        std::sort(filas.begin(), filas.end(), std::greater<int>());
        for (int fila : filas) f_->EliminarFila(grilla_, fila);
        return true;
    }

private:
    frmConfiguracionRegistro* f_;
    int grilla_;
    QTableWidget* t_;
};

QString q(const std::string& s) { return QString::fromStdString(s); }

QStringList codigos(const std::vector<std::pair<std::string, std::string>>& lista) {
    QStringList r;
    for (const auto& [codigo, nombre] : lista) r << q(codigo);
    return r;
}

// The headings of the column titles: "1º Columna" ... with the spellings the users know.
QString tituloColumna(int n) {
    if (n == 7 || n == 8) return QString::number(n) + QStringLiteral("ª Columna");
    if (n == 10) return QStringLiteral("10 ª Columna");
    return QString::number(n) + QStringLiteral("º Columna");
}

QString tituloCuenta(int n) {
    if (n == 2) return QStringLiteral("2:Cta ");
    if (n == 11) return QStringLiteral("11.Cta");
    return QString::number(n) + QStringLiteral(":Cta");
}

QString tituloSigno(int n) { return n == 11 ? QStringLiteral("11:Sigono") : QString::number(n) + QStringLiteral(":Signo"); }

} // namespace

frmConfiguracionRegistro::frmConfiguracionRegistro(const common::ParametrosdeSesion& p)
    : QDialog(p.NewHDC), ui(std::make_unique<Ui::frmConfiguracionRegistro>()), sCodigo(p.tsCodigo), p_(p) {
    // Tested before the configuration is built, which takes both databases by reference. The
    // exception reaches CfgRegistro_Execute, which shows its text.
    if (!p.tdbEmpresa || !p.tdbWork)
        throw std::invalid_argument("El configurador de registros necesita la base de datos de la empresa y la de trabajo.");
    ui->setupUi(this);
    setWindowTitle(q("Configuracion - Reporte de Registro de " + p.tsTipo));
    common::CentrarFormulario(this);
    common::ColoresGrilla(this, ui->TDBGrid1);

    cfg_ = std::make_unique<ConfiguracionRegistro>(*p.tdbEmpresa, *p.tdbWork, p.tcAnoPro, sCodigo);
    std::vector<std::string> fallas;
    {
        common::RelojDeArena reloj;
        fallas = cfg_->Abrir(gestor_);
    }

    // The fields in grid column order; Codigo and Orden are left out of the grid because Renumerar
    // fills them in.
    campos_[kDocumentos] = {"Documentos", "Nombre", "Signo"};
    QStringList titulos;
    for (int n = 1; n <= ConfiguracionRegistro::kColumnas; ++n) {
        campos_[kTitulos].push_back("Titulo" + std::to_string(n));
        titulos << tituloColumna(n);
    }
    QStringList cuentas;
    for (int n = 1; n <= ConfiguracionRegistro::kColumnas; ++n) {
        // Account and sign alternate, so account n is in column 2(n-1) and its sign in the next:
        // "Cuenta3" is column 4 and "Signo3" column 5, 40 columns in all.
        campos_[kCuentas].push_back("Cuenta" + std::to_string(n));
        campos_[kCuentas].push_back("Signo" + std::to_string(n));
        cuentas << tituloCuenta(n) << tituloSigno(n);
    }
    ui->TDBGrid1->setColumnCount(3);
    ui->TDBGrid1->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Signo")});
    ui->TDBGrid2->setColumnCount(static_cast<int>(campos_[kTitulos].size()));
    ui->TDBGrid2->setHorizontalHeaderLabels(titulos);
    ui->TDBGrid3->setColumnCount(static_cast<int>(campos_[kCuentas].size()));
    ui->TDBGrid3->setHorizontalHeaderLabels(cuentas);

    // The drop-downs: document types for the codes, the chart for the first ten account columns.
    QStringList documentos, plan;
    try {
        documentos = codigos(cfg_->ListaDocumentos());
        plan = codigos(cfg_->ListaCuentas());
    } catch (const std::exception& e) {
        // Without the lists the boxes come up empty, but codes can still be typed. The failure is
        // told below and does not by itself block saving.
        fallas.push_back(e.what());
    }
    const QStringList signos{QStringLiteral("+"), QStringLiteral("-")};
    // A grid does not take ownership of its delegates, so the dialog is made their parent; this
    // also lets one delegate serve many columns.
    ui->TDBGrid1->setItemDelegateForColumn(0, new DelegadoLista(documentos, true, this));
    ui->TDBGrid1->setItemDelegateForColumn(2, new DelegadoLista(signos, false, this));
    auto* delegadoPlan = new DelegadoLista(plan, true, this);
    auto* delegadoSigno = new DelegadoLista(signos, false, this);
    for (int n = 0; n < ConfiguracionRegistro::kColumnas; ++n) {
        // Accounts 11 to 20 keep the plain editor, yet what is typed there goes through the same
        // check in celdaCambiada.
        if (n < 10) ui->TDBGrid3->setItemDelegateForColumn(2 * n, delegadoPlan);
        ui->TDBGrid3->setItemDelegateForColumn(2 * n + 1, delegadoSigno);
    }

    for (int g = 0; g < 3; ++g) {
        QTableWidget* t = grilla(g);
        t->setSelectionBehavior(QAbstractItemView::SelectItems);
        t->verticalHeader()->setDefaultSectionSize(20);
        t->installEventFilter(new TeclaEliminar(this, g, t));
        // Filled before the signal is connected, so loading the rows does not count as editing
        // them.
        llenar(g);
        connect(t, &QTableWidget::itemChanged, this, [this, g](QTableWidgetItem* i) { celdaCambiada(g, i); });
    }
    ui->TDBGrid1->setColumnWidth(1, 160);
    ui->TDBGrid1->setColumnWidth(2, 50);
    for (int n = 0; n < ConfiguracionRegistro::kColumnas; ++n) ui->TDBGrid3->setColumnWidth(2 * n + 1, 60);

    connect(ui->cmdStandard_0, &QPushButton::clicked, this, &frmConfiguracionRegistro::cmdAceptar);
    connect(ui->cmdStandard_1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdPlantilla, &QPushButton::clicked, this, &frmConfiguracionRegistro::cmdPlantilla);

    if (!fallas.empty()) {
        // A table whose rows could not be read must not be replaced by an empty copy.
        std::string texto = "No se pudo leer la configuración del registro " + sCodigo + ":";
        for (const auto& f : fallas) texto += "\n" + f;
        app::MsgError(texto);
        // One unread copy disables both buttons, as a save replaces all three tables together.
        // Rows that could be read remain visible.
        if (!cfg_->Completa()) {
            ui->cmdStandard_0->setEnabled(false);
            ui->cmdPlantilla->setEnabled(false);
        }
    }
}

// Unloading drops the work tables (the configuration's end).
frmConfiguracionRegistro::~frmConfiguracionRegistro() = default;

QTableWidget* frmConfiguracionRegistro::grilla(int i) const {
    return i == kDocumentos ? ui->TDBGrid1 : (i == kTitulos ? ui->TDBGrid2 : ui->TDBGrid3);
}

const std::vector<std::string>& frmConfiguracionRegistro::campos(int g) const { return campos_[g]; }

// The copy's rows, then the empty line in which a row is added.
void frmConfiguracionRegistro::llenar(int g) {
    const CopiaTrabajo& c = cfg_->Copia(g);
    QTableWidget* t = grilla(g);
    // The previous value is kept and put back, not simply set to false, so a call made while
    // another load is under way does not end that one's protection.
    const bool antes = cargando_;
    cargando_ = true;
    // One line more than the copy has rows: with two rows the grid shows three lines, the last one
    // filled with the empty texts that Texto gives past the end.
    t->setRowCount(static_cast<int>(c.filas.size()) + 1);
    for (int f = 0; f <= static_cast<int>(c.filas.size()); ++f)
        for (int k = 0; k < static_cast<int>(campos(g).size()); ++k) {
            auto* item = new QTableWidgetItem(q(c.Texto(static_cast<std::size_t>(f), campos(g)[static_cast<std::size_t>(k)])));
            // The name follows from the document code, so the user cannot type it.
            if (g == kDocumentos && k == 1) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            t->setItem(f, k, item);
        }
    cargando_ = antes;
}

// Changes a cell's text without passing through celdaCambiada. Only the grid changes; callers
// update the copy themselves when it has to follow.
void frmConfiguracionRegistro::ponerTexto(int g, int fila, int columna, const std::string& texto) {
    const bool antes = cargando_;
    cargando_ = true;
    if (QTableWidgetItem* i = grilla(g)->item(fila, columna)) i->setText(q(texto));
    cargando_ = antes;
}

void frmConfiguracionRegistro::celdaCambiada(int g, QTableWidgetItem* item) {
    // Without this, the corrections written back by the checks would come in again as new edits.
    if (cargando_) return;
    CopiaTrabajo& c = g == kDocumentos ? cfg_->Documentos() : (g == kTitulos ? cfg_->Titulos() : cfg_->Cuentas());
    const int fila = item->row();
    const std::string campo = campos(g)[static_cast<std::size_t>(item->column())];
    const std::string texto = item->text().toStdString();
    if (fila >= static_cast<int>(c.filas.size())) {
        // The empty last line: a text typed in it adds the row, and a new empty line below.
        if (db::text::trim(texto).empty()) {
            // Blanks typed in the last line are wiped from the cell and add no row.
            ponerTexto(g, fila, item->column(), {});
            return;
        }
        // The copy grows first, so the text that caused it is then stored through the same path as
        // an edit of an existing row. If that text is a refused document code, the row stays with
        // an empty code, and Validar stops the save there until it is filled in or removed.
        c.AgregarFila();
        const bool antes = cargando_;
        cargando_ = true;
        QTableWidget* t = grilla(g);
        t->insertRow(t->rowCount());
        for (int k = 0; k < t->columnCount(); ++k) {
            auto* nuevo = new QTableWidgetItem;
            if (g == kDocumentos && k == 1) nuevo->setFlags(nuevo->flags() & ~Qt::ItemIsEditable);
            t->setItem(t->rowCount() - 1, k, nuevo);
        }
        cargando_ = antes;
    }
    const std::size_t f = static_cast<std::size_t>(fila);
    // Taken before anything is stored, since the checks need it to restore a refused cell.
    const std::string anterior = c.Texto(f, campo);
    if (g == kDocumentos && campo == "Documentos") return codigoDocumento(fila, anterior, texto);
    // A prefix test: "Cuenta1" to "Cuenta20" go to the account check, while the signs and the
    // headings are stored as typed.
    if (g == kCuentas && campo.rfind("Cuenta", 0) == 0) return cuenta(fila, campo, anterior, texto);
    c.Poner(f, campo, texto);
}

// A typed document code: refused when empty (message 1) or not among the company's document
// types (message 3, the row's name cleared); else stored padded, with its type's name and, when
// the row has none, the sign "+". The message comes once the edit has ended.
void frmConfiguracionRegistro::codigoDocumento(int fila, const std::string& anterior, const std::string& tecleado) {
    CopiaTrabajo& c = cfg_->Documentos();
    const std::size_t f = static_cast<std::size_t>(fila);
    const auto rechazar = [&](int mensaje) {
        // Only the grid needs restoring, as the copy's code has not been touched yet.
        ponerTexto(kDocumentos, fila, 0, anterior);
        QTimer::singleShot(0, this, [mensaje] { app::ShowMsg(mensaje); });
    };
    if (db::text::trim(tecleado).empty()) return rechazar(1);
    const std::string codigo = ConfiguracionRegistro::CodigoDocumento(tecleado);
    std::optional<std::string> nombre;
    try {
        // A lookup that throws leaves nombre empty and is treated as an unknown type, so an
        // unverified code is not stored.
        nombre = cfg_->NombreDocumento(codigo);
    } catch (const std::exception&) {
    }
    if (!nombre) {
        c.Poner(f, "Nombre", {});
        ponerTexto(kDocumentos, fila, 1, {});
        return rechazar(3);
    }
    // The copy and the grid are set side by side: a typed "7" becomes "07" in both, with its name
    // next to it.
    c.Poner(f, "Documentos", codigo);
    c.Poner(f, "Nombre", *nombre);
    ponerTexto(kDocumentos, fila, 0, codigo);
    ponerTexto(kDocumentos, fila, 1, *nombre);
    // A sign already chosen survives a change of code; only a blank one gets the default.
    if (db::text::trim(c.Texto(f, "Signo")).empty()) {
        c.Poner(f, "Signo", "+");
        ponerTexto(kDocumentos, fila, 2, "+");
    }
}

// A typed account: blank, or an account of the chart at any level; another is refused
// (message 3) and the cell keeps what it held.
void frmConfiguracionRegistro::cuenta(int fila, const std::string& campo, const std::string& anterior,
                                      const std::string& tecleado) {
    const std::string valor = db::text::trim(tecleado);
    // A blank is accepted without a query, which is how an account is cleared. If the query
    // throws, existe stays false and the account is refused.
    bool existe = valor.empty();
    try {
        existe = existe || cfg_->CuentaExiste(valor);
    } catch (const std::exception&) {
    }
    // The grid column is found again from the field name; campo was itself taken from this list,
    // so the search succeeds.
    const int columna = static_cast<int>(std::find(campos_[kCuentas].begin(), campos_[kCuentas].end(), campo) -
                                         campos_[kCuentas].begin());
    if (!existe) {
        ponerTexto(kCuentas, fila, columna, anterior);
        QTimer::singleShot(0, this, [] { app::ShowMsg(3); });
        return;
    }
    // The trimmed text is what is stored and shown, so the copy holds the value that was checked.
    cfg_->Cuentas().Poner(static_cast<std::size_t>(fila), campo, valor);
    ponerTexto(kCuentas, fila, columna, valor);
}

void frmConfiguracionRegistro::EliminarFila(int g, int fila) {
    CopiaTrabajo& c = g == kDocumentos ? cfg_->Documentos() : (g == kTitulos ? cfg_->Titulos() : cfg_->Cuentas());
    // The empty last line has no row in the copy, so removing it is ignored and the grid keeps its
    // line for adding.
    if (fila < 0 || fila >= static_cast<int>(c.filas.size())) return;
    // Erased from the copy and from the grid together, or later edits would land in the wrong row.
    // The gap left in Orden closes in Renumerar.
    c.filas.erase(c.filas.begin() + fila);
    const bool antes = cargando_;
    cargando_ = true;
    grilla(g)->removeRow(fila);
    cargando_ = antes;
}

// Every cell checked, the copies renumbered and written, then the code's rows of `destino`
// replaced; a refusal or a failure is told and leaves the window as it is.
bool frmConfiguracionRegistro::grabar(db::Database& destino) {
    // A cell still being edited is committed first, with its rules.
    if (QWidget* editor = QApplication::focusWidget())
        for (int g = 0; g < 3; ++g) {
            QTableWidget* t = grilla(g);
            // Focus on the grid or its viewport means that no editor is open there; another widget
            // inside the grid is taken as the cell's editor.
            if (editor == t || editor == t->viewport() || !t->isAncestorOf(editor)) continue;
            if (QAbstractItemDelegate* d = t->itemDelegateForIndex(t->currentIndex())) {
                // Committing passes through setModelData and celdaCambiada, so the pending text is
                // in the copy before Validar reads it.
                emit d->commitData(editor);
                emit d->closeEditor(editor);
            }
        }
    if (const auto r = cfg_->Validar()) {
        const auto& cs = campos_[r->copia];
        // Turns the refused field into its grid column, so the user lands on the cell at fault:
        // "Cuenta3" of copy 2 selects column 4 of the accounts grid.
        const int columna = static_cast<int>(std::find(cs.begin(), cs.end(), r->campo) - cs.begin());
        grilla(r->copia)->setCurrentCell(static_cast<int>(r->fila), columna);
        grilla(r->copia)->setFocus();
        app::ShowMsg(r->mensaje);
        return false;
    }
    common::RelojDeArena reloj;
    try {
        // Must come before Reemplazar, which reads the work tables and not the rows in memory.
        cfg_->Renumerar();
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo grabar la configuración del registro: ") + e.what());
        return false;
    }
    // Reemplazar shows its own failures, so the result is passed on without another message.
    return cfg_->Reemplazar(destino, gestor_);
}

void frmConfiguracionRegistro::cmdAceptar() {
    // The window closes only after a successful save; otherwise it stays open with the edits
    // intact.
    if (grabar(*p_.tdbEmpresa)) accept();
}

void frmConfiguracionRegistro::cmdPlantilla() {
    // A false answer ends the action before anything is checked or written.
    if (!app::ShowMsg(24)) return;
    if (!p_.tdb) {
        app::MsgError("No se tiene la base de datos del sistema.");
        return;
    }
    // The result is not needed: grabar has already told of any refusal, and the window stays open
    // either way. The company's own rows are untouched until the edits are accepted.
    grabar(*p_.tdb);
}

} // namespace vorlan::plugins
