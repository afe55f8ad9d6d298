/*
 * Runs the voucher window: a list on page 0 and one record area that moves to the page of the
 * command in use. Category buttons and tree nodes reach HeaderIcon, which queries the list;
 * cmdEditButtons_Click sets CurrentOption and opens a page, eventFilter checks header fields as
 * the focus leaves them, and cmdStandard_Click ends the command and returns to the list. Line
 * edits go through the registered commands, the other voucher writes through the data functions.
 * cargar must finish before the window is used, and descargar gives back the work table once.
 */
#include "Transacciones.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeWidget>
#include <optional>

#include "ComandoLinea.h"
#include "Evaluador.h"
#include "Numeracion.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "common/Codigos.h"
#include "common/ControlErrores.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/clsCadenas.h"
#include "common/clsCombo.h"
#include "common/grilla/LineasGrilla.h"
#include "database/TablasEmpresa.h"
#include "db/date.h"
#include "db/text.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "host/Herramientas.h"
#include "asientos/Numeracion.h"
#include "asientos/Transaccion.h"
#include "shell/startup/Menus.h"
#include "ui_Transacciones.h"
#include "vouchertypes/Dialogos.h"
#include "vouchers/pendientes/Impresion.h"

namespace vorlan::vouchers {

using common::clsCadenas;
using db::Value;
namespace tabla = shell::tabla;

namespace {

constexpr int kAcceso = 4;        // the voucher option's row of the user's rights
constexpr int kFilaRefresco = 9;  // the window's row of the refresh flags
// Positions in a row of the list's array; columns 4 to 9 after them hold the six sums.
constexpr int kColClave = 0, kColTipo = 1, kColNombre = 2, kColNumero = 3;

QString q(const std::string& t) { return QString::fromStdString(t); }
std::string t(const QString& x) { return x.toStdString(); }
std::string recortar(const QString& x) { return t(x.trimmed()); }

// The list's difference columns: a value other than zero in white bold on red.
class DelegadoDiferencia : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The text shown decides, not a number: "0.00", "0,00" and a blank cell are painted as usual,
    // while "-0.50" is marked for its minus sign and its 5.
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& ix) const override {
        const QString texto = ix.data().toString();
        bool marcar = false;
        for (QChar c : texto)
            if (c != '0' && c != '.' && c != ',' && c != ' ') marcar = true;
        if (!marcar) {
            QStyledItemDelegate::paint(p, o, ix);
            return;
        }
        QStyleOptionViewItem op(o);
        initStyleOption(&op, ix);
        op.font.setBold(true);
        op.palette.setColor(QPalette::Text, Qt::white);
        op.palette.setColor(QPalette::HighlightedText, Qt::white);
        op.backgroundBrush = QBrush(QColor(255, 0, 0));
        QStyledItemDelegate::paint(p, op, ix);
    }
};

// The six sums of the list row as amounts (SQL sums come back as ten-thousandths).
Value importe(const Value& v) {
    // An amount already converted passes through unchanged, so the list's cells can be converted
    // by HeaderIcon and read through here again by MostrarSumasVoucher. Null or empty counts as
    // zero, and a raw sum of 12500 becomes 1.25.
    if (v.kind() == Value::Kind::Currency) return v;
    if (v.isNull() || v.isEmpty()) return Value(db::Currency());
    return Value(db::Currency::fromRaw(v.toInt()));
}

} // namespace

ComandosListaVouchers::ComandosListaVouchers(Transacciones& w, QObject* parent) : QObject(parent), w_(w) {
    setObjectName(QStringLiteral("GridManager"));
}
void ComandosListaVouchers::SeleccionarButton() { w_.GridManager->SeleccionarButton(); }
void ComandosListaVouchers::SearchWithTable() { w_.GridManager->SearchWithTable(); }
// The manager's default layout comes first; the window then puts its difference delegates on the
// columns as that layout left them.
void ComandosListaVouchers::cmdGridDefault() {
    w_.GridManager->cmdGridDefault();
    w_.cmdGridDefault();
}

// Sets the default dialogs and callbacks, then loads. cargada_ turns true only after cargar has
// ended; a failure is shown and descargar undoes what was made, and the opener discards a window
// that is not Cargada.
Transacciones::Transacciones(shell::Sesion& s, app::Herramientas* h, QWidget* parent)
    : QWidget(parent), s_(s), h_(h), ui_(std::make_unique<Ui::Transacciones>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("Transacciones"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    ui_->vsTreeTipo->hide();
    ui_->frmMain->hide();
    ConectarEvaluador(vsAwk1);
    // The result is put to "0" before the dialog runs, so a dialog left without an answer reads as
    // no change in cmdChangeVoucher.
    abrirCambioVoucher = [this](const std::string& tipo, const std::string& numero) {
        s_.ResultadoDialogo = std::string("0");
        QWidget* dueno = s_.VentanaPrincipal ? static_cast<QWidget*>(s_.VentanaPrincipal) : window();
        vouchertypes::ChangeVoucher dialogo(s_, tipo, numero, dueno);
        dialogo.exec();
        return s_.ResultadoDialogo;
    };
    // The posting object comes in as an argument: the reversal works on the one EliminarVouchers
    // was given, within that function's transaction.
    reversaVoucher = [this](const std::string& clave, plugins::UDSaldosCTB& motor) {
        asientos::ActualizarSaldosVoucher(s_.BaseEmpresa, s_.ArchivoTrMes, clave, motor);
    };
    abrirMenuLineas = [this](const QPoint& punto) {
        if (!s_.VentanaPrincipal) return;
        if (auto* menu = s_.VentanaPrincipal->findChild<QMenu*>(QStringLiteral("Asientos"))) menu->popup(punto);
    };
    try {
        cargar();
        cargada_ = true;
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        descargar(true);
    }
}

// The main window may be gone already: its tools are left alone here.
Transacciones::~Transacciones() { descargar(false); }

db::Database& Transacciones::BaseEmpresa() { return s_.BaseEmpresa; }
QLineEdit* Transacciones::txtTipo() const { return ui_->txtTipo; }
QComboBox* Transacciones::cmbTipo() const { return ui_->cmbTipo; }
QLineEdit* Transacciones::txtNumero() const { return ui_->txtNumero; }
QLineEdit* Transacciones::txtFecha() const { return ui_->txtFecha; }
QComboBox* Transacciones::cmbSubDiario() const { return ui_->cmbSubDiario; }
QTabWidget* Transacciones::VSIndexTab() const { return ui_->VSIndexTab; }
std::string Transacciones::TipoTexto() const { return recortar(ui_->txtTipo->text()); }
std::string Transacciones::NumeroTexto() const { return recortar(ui_->txtNumero->text()); }
int Transacciones::PestanaActual() const { return ui_->VSIndexTab->currentIndex(); }

// The buttons are found by object name, so the form must keep the pattern cmdEditCuentas_0, _1,
// _2; an index without a button gives a null pointer.
QAbstractButton* Transacciones::cmdEditCuentas(int i) const {
    return findChild<QAbstractButton*>(QString("cmdEditCuentas_%1").arg(i));
}
QAbstractButton* Transacciones::cmdStandard(int i) { return findChild<QAbstractButton*>(QString("cmdStandard_%1").arg(i)); }
QAbstractButton* Transacciones::cmdEditButtons(int i) {
    return findChild<QAbstractButton*>(QString("cmdEditButtons_%1").arg(i));
}

// ---- loading ----------------------------------------------------------------------------------

void Transacciones::cargar() {
    // The descriptor is shared and outlives this window, so it is emptied before it is filled: no
    // condition left by an earlier window stays in SqlWhere.
    auto& r = app::ConsultasListas[app::lista::Transacciones];
    r = {};
    r.SqlConsulta = ConsultaLista(s_);
    r.SqlGroupBy = "a.TipoNumero, a.Tipo, b.Nombre, a.Numero";
    r.SqlOrderBy = "a.TipoNumero";
    r.CampoClave = "TipoNumero";
    r.SqlImpresion = ConsultaLista(s_, true);
    r.ArchivoDiseno = "Transacciones.grx";

    // The record area is placed on the page shown before the list manager prepares it, so that
    // the field it gives the focus to is there to take it.
    connect(ui_->VSIndexTab, &QTabWidget::currentChanged, this, &Transacciones::VSIndexTab_Click);
    GridManager = std::make_unique<app::clsTDBGridOLE6>(s_, h_);
    // The window is the Qt parent and deletes this object. It reaches the list manager through the
    // window on each call, so the manager has to exist before a command arrives.
    new ComandosListaVouchers(*this, this);
    GridManager->Grid(ui_->TDBGrid1);
    GridManager->Formato(this);
    GridManager->DAODB(s_.BaseEmpresa);
    GridManager->NroAcceso(kAcceso);
    GridManager->NroArchivo(app::lista::Transacciones);
    GridManager->vsIndexTab1(ui_->VSIndexTab);
    cmdGridDefault();

    // From here on a failed load has a table to clean up: descargar drops it by this name, which
    // is why the name is kept for the window's life.
    cfFile10 = CrearTablaPendientes(s_);

    GridManagerDetails = new clsTDBGrid6Detalle(s_, h_, this);
    GridManagerDetails->Grid(ui_->TDBGrid2);
    GridManagerDetails->Formato(this);
    GridManagerDetails->DAODB(s_.BaseEmpresa);
    GridManagerDetails->ADORsMain(s_.ArchivoTrMes);
    GridManagerDetails->NroAcceso(kAcceso);
    GridManagerDetails->NroArchivo(app::lista::Transacciones);
    // The column order matters outside this query: moverLinea reads Registro as column 17, counted
    // from 0. A column put in before it would make the line move write ORDEN by the wrong value.
    GridManagerDetails->sQL =
        "Select Orden, TipoNumero, Cuenta, [Centro_de_Costo], Auxiliar, [Tipo_Documento], Serie_Documento, "
        "[Numero_Documento], [Fecha_Documento], Debe, Haber, Moneda, [Tipo_de_Cambio], Grupo, Flujo, Vencimiento, "
        "Chain, Registro, Activo, Usuario, Fecha, Usuario_Mod, Actualizacion From " +
        db::quoteName(s_.ArchivoTrMes);
    GridManagerDetails->ORDEN = "Orden";
    GridManagerDetails->cmdGridDefault();

    ComboTipo = std::make_unique<common::clsCombo>(this);
    ComboTipo->Combo(ui_->cmbTipo);
    ComboTipo->Formato(this);
    ComboTipo->txtCode(ui_->txtTipo);
    ComboTipo->ColBusqueda(1);
    ComboTipo->ColRetorno(0);
    ComboTipo->LngRelleno(3);
    ComboTipo->BaseDatos(&s_.BaseEmpresa);
    ComboSubDiario = std::make_unique<common::clsCombo>(this);
    ComboSubDiario->Combo(ui_->cmbSubDiario);
    ComboSubDiario->Formato(this);
    ComboSubDiario->ColBusqueda(1);
    ComboSubDiario->ColRetorno(0);
    ComboSubDiario->LngRelleno(6);
    ComboSubDiario->BaseDatos(&s_.BaseEmpresa);
    // Nombre comes first and Codigo second, so column 1 is the code; FindComboTrue and valor are
    // called with 1 for that reason. The prefix keeps the table's other entries out of the combo.
    ComboSubDiario->sQL("SELECT Nombre, Codigo FROM " + db::quoteName(s_.ArchivosEmpresa[tabla::Gr]) +
                            " WHERE Prefijo = ? ORDER BY Nombre",
                        {Value("SB")});
    ComboSubDiario->Refrescar();

    // Gives the table one blank row when it exists and is empty; a table that is absent or already
    // has rows is left alone.
    if (s_.BaseEmpresa.hasTable("xComplete")) {
        auto n = s_.BaseEmpresa.scalar("SELECT COUNT(*) FROM xComplete");
        if (n && n->toInt() == 0) s_.BaseEmpresa.execute("INSERT INTO xComplete (Nombre) VALUES ('')");
    }
    // 3 means that no command is under way; cmdEditButtons_Click puts 0 for new, 1 for modify and
    // 2 for delete.
    CurrentOption = 3;

    auto cuentas = s_.BaseEmpresa.scalar("SELECT COUNT(*) FROM " + db::quoteName(s_.ArchivosEmpresa[tabla::Pl]));
    if (!cuentas || cuentas->toInt() == 0) {
        app::MsgError("Archivo de Plan de Ctas. no tiene Cuentas Analíticas\nIngrese cuentas a nivel de  " +
                      std::to_string(s_.NivelesCuenta.LongitudCuenta) + " dígitos.");
        // Only the flag is set here. Loading runs on to its end, and Form_Activate closes the
        // window when it is first activated.
        swSinPlan = true;
    }
    // Rows are debit, credit and difference; columns are national and foreign currency. Each cell
    // starts as a zero amount because RefreshCuadro reads all six as currency.
    SumasdelVoucher->ReDim(3, 2);
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c) SumasdelVoucher->SetValue(f, c, Value(db::Currency()));
    oUDSaldos = CrearSaldos(s_);

    // The controls' events.
    for (int i = 0; i < 7; ++i) {
        auto* b = findChild<QAbstractButton*>(QString("cmdTipo_%1").arg(i));
        // toggled also comes when a button goes up. Answering only the button that goes down keeps
        // a change of category to one query of the list.
        connect(b, &QAbstractButton::toggled, this, [this, i](bool abajo) {
            if (abajo) cmdTipo_Click(i);
        });
    }
    for (int i = 0; i < 3; ++i) {
        app::BotonEdicion(cmdEditButtons(i), i);
        connect(cmdEditButtons(i), &QAbstractButton::clicked, this, [this, i] { cmdEditButtons_Click(i); });
        connect(cmdEditCuentas(i), &QAbstractButton::clicked, this, [this, i] { cmdEditCuentas_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        // The index is known from the press on, before clicked runs; while it is 1,
        // txtTipo_LostFocus and EliminarVoucher skip their header checks, so leaving is not held
        // up by a half-typed header.
        connect(cmdStandard(i), &QAbstractButton::pressed, this, [this, i] { cmdStandardIndex = static_cast<std::int16_t>(i); });
        connect(cmdStandard(i), &QAbstractButton::clicked, this, [this, i] { cmdStandard_Click(i); });
    }
    connect(ui_->cmdIsOk, &QAbstractButton::clicked, this, &Transacciones::cmdIsOk_Click);
    connect(ui_->cmdVerAsiento, &QAbstractButton::clicked, this, &Transacciones::cmdVerAsiento_Click);
    connect(ui_->cmdUp, &QAbstractButton::clicked, this, &Transacciones::cmdUp_Click);
    connect(ui_->cmdDown, &QAbstractButton::clicked, this, &Transacciones::cmdDown_Click);
    // The number's arrows are for the mouse: Tab goes from the number straight to the date.
    for (QToolButton* flecha : {ui_->UpDown1_Up, ui_->UpDown1_Down}) flecha->setFocusPolicy(Qt::NoFocus);
    connect(ui_->UpDown1_Up, &QAbstractButton::clicked, this, [this] { UpDown1_Click(1); });
    connect(ui_->UpDown1_Down, &QAbstractButton::clicked, this, [this] { UpDown1_Click(-1); });
    // The new-line button follows the header, and never goes past the user's add right.
    connect(ui_->txtTipo, &QLineEdit::textChanged, this, [this](const QString& x) {
        cmdEditCuentas(0)->setEnabled(x.trimmed().size() == 3 && s_.DerechosUsuario[kAcceso][1] == 1);
    });
    connect(ui_->txtNumero, &QLineEdit::textChanged, this, [this](const QString& x) {
        cmdEditCuentas(0)->setEnabled(!x.isEmpty() && s_.DerechosUsuario[kAcceso][1] == 1);
    });
    connect(ui_->TreeTipo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) {
        // The depth tells what was clicked: 0 a root, 1 a category, 2 a voucher type. The key
        // travels in the item's user data, apart from its text.
        const int nivel = !it->parent() ? 0 : (!it->parent()->parent() ? 1 : 2);
        TreeTipo_NodeClick(t(it->data(0, Qt::UserRole).toString()), nivel);
    });
    // The lines grid takes Escape itself (it empties its type-ahead); it leaves the voucher too.
    connect(ui_->TDBGrid2, &grid::TDBGrid::KeyPress, this, [this](int caracter) {
        if (caracter == 27 && PestanaActual() > 0) cmdStandard_Click(1);
    });
    for (QWidget* w : {static_cast<QWidget*>(ui_->txtTipo), static_cast<QWidget*>(ui_->cmbTipo),
                       static_cast<QWidget*>(ui_->txtNumero), static_cast<QWidget*>(ui_->txtFecha),
                       static_cast<QWidget*>(ui_->cmbSubDiario)})
        w->installEventFilter(this);
    ui_->TDBGrid3->setRowCount(3);
    ui_->TDBGrid3->setColumnCount(2);
    ui_->TDBGrid3->setHorizontalHeaderLabels({"Moneda Nacional", "Moneda Extranjera"});
    ui_->TDBGrid3->setVerticalHeaderLabels({"Debe", "Haber", "Dif."});
    ui_->TDBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->TDBGrid3->setMinimumSize(340, 112);
    ui_->TDBGrid3->setMaximumHeight(112);
    ui_->TDBGrid3->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui_->TDBGrid3->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui_->TDBGrid2->setMinimumHeight(170);
    ui_->vsBody->setStretch(1, 1);
    ui_->cmdUp->setText(QString::fromUtf8("▲"));
    ui_->cmdDown->setText(QString::fromUtf8("▼"));
    ClearForm();

    // Checking the button fires toggled, which reaches HeaderIcon(0) through cmdTipo_Click and
    // makes the first query of the list. It therefore has to come after the connections, the
    // combos and the lines grid.
    ui_->cmdTipo_0->setChecked(true);
    // Covers the case where the check above loaded nothing, for a button already down sends no
    // toggled signal: with no list open, it is loaded here.
    if (categoria_ != 0 || !GridManager->ADORsMain().isOpen()) HeaderIcon(0, {});
    // Called by hand because currentChanged does not come for a page that is already current; it
    // sets the button texts for the list.
    VSIndexTab_Click(0);
}

void Transacciones::cmdGridDefault() {
    for (int c = 0; c < ui_->TDBGrid1->ColumnCount(); ++c) {
        // The columns are recognised by caption, so a layout with another column order still marks
        // the right ones. A view does not own its delegates; the grid is given as parent to delete
        // them.
        const std::string cap = ui_->TDBGrid1->Caption(c);
        if (cap == "Diferencia (MN)" || cap == "Diferencia (ME)")
            ui_->TDBGrid1->setItemDelegateForColumn(c, new DelegadoDiferencia(ui_->TDBGrid1));
    }
}

// ---- activation and closing -----------------------------------------------------------------------

void Transacciones::Form_Activate() {
    if (swSinPlan) {
        // A company without a chart takes no voucher: the window closes once it is shown.
        QTimer::singleShot(0, this, [this] {
            // Inside the main window the parent is the subwindow, and closing that removes the
            // frame as well; without one the widget closes itself.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
            else close();
        });
        return;
    }
    try {
        if (h_) h_->setVisible("ModificaPlan", false);
        // Each flag is put back to 0 after its refresh has run. A refresh that throws leaves its
        // flag set, and the next activation tries again.
        auto& fila = s_.TablasModificadas[kFilaRefresco];
        const auto col = [](int tipo) { return static_cast<std::size_t>(shell::ColumnaRefresco(tipo)); };
        if (fila[col(app::lista::Vouchers)] != 0) {
            if (!ComboTipo->sQL().empty()) ComboTipo->Refrescar();
            fila[col(app::lista::Vouchers)] = 0;
        }
        // The line editor's cached lists follow the chart and the document types.
        for (int tipo : {app::lista::Plan, app::lista::Documentos})
            if (fila[col(tipo)] != 0) {
                if (refrescarEditor) refrescarEditor(tipo);
                fila[col(tipo)] = 0;
            }
        if (ui_->TDBGrid1->isVisible()) ui_->TDBGrid1->setFocus();
    } catch (const std::exception&) {
        // An activation goes on without a message.
    }
}

void Transacciones::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    cmdGridDefault();
}

// Unloading comes first, while the main window's tools are still there to be hidden; the
// destructor's later call then does nothing.
void Transacciones::closeEvent(QCloseEvent* e) {
    descargar(true);
    QWidget::closeEvent(e);
}

void Transacciones::descargar(bool herramientas) {
    // A failed load, closing and the destructor all come here, in any combination. The flag lets
    // only the first through, so the work table is dropped once and the posting object released
    // once.
    if (descargada_) return;
    descargada_ = true;
    if (h_ && herramientas) {
        h_->setVisible("ChangeVoucher", false);
        h_->setVisible("ModificaPlan", false);
    }
    // No exception may leave this block, because the destructor runs it too.
    try {
        BorrarTablaPendientes(s_, cfFile10);
    } catch (const std::exception&) {
        // The work table goes with the work database at the latest.
    }
    cfFile10.clear();
    oUDSaldos.reset();
}

// ---- the list -----------------------------------------------------------------------------------

void Transacciones::cmdTipo_Click(int i) {
    swTreeTipo = false;
    if (i < 6) {
        ui_->vsTreeTipo->hide();
        HeaderIcon(i, {});
        return;
    }
    // The tree is built again each time its button goes down, so types added or renamed since the
    // last time appear.
    ConstruirArbol();
    ui_->vsTreeTipo->show();
    ui_->TreeTipo->setFocus();
}

void Transacciones::ConstruirArbol() {
    auto* arbol = ui_->TreeTipo;
    arbol->clear();
    QFont negrita = arbol->font();
    negrita.setBold(true);
    auto* raiz = new QTreeWidgetItem(arbol, {"Vouchers"});
    // Roots, categories and types each carry a key in their user data; TreeTipo_NodeClick gets it
    // with the node's depth, and the depth decides the action.
    raiz->setData(0, Qt::UserRole, "Tabla");
    raiz->setFont(0, negrita);
    for (const auto& rama : ArbolTipos(s_)) {
        auto* cat = new QTreeWidgetItem(raiz, {q(rama.categoria)});
        cat->setData(0, Qt::UserRole, q(rama.categoria));
        for (const auto& [clave, texto] : rama.tipos) {
            auto* n = new QTreeWidgetItem(cat, {q(texto)});
            n->setData(0, Qt::UserRole, q(clave));
        }
    }
    auto* todos = new QTreeWidgetItem(arbol, {"Todos los Vouchers"});
    todos->setData(0, Qt::UserRole, "All");
    todos->setFont(0, negrita);
    arbol->expandItem(raiz);
}

void Transacciones::TreeTipo_NodeClick(const std::string& clave, int nivel) {
    // cmdTipo_Click lowers swTreeTipo, so the first node click after it is only noted here; the
    // following ones act.
    if (!swTreeTipo) {
        swTreeTipo = true;
        return;
    }
    // isVisibleTo lets the click through when the tree itself is not hidden but the window around
    // it is; only a tree that was hidden ignores it.
    if (!ui_->vsTreeTipo->isVisible() && !ui_->vsTreeTipo->isVisibleTo(this)) return;
    if (nivel == 0) {
        HeaderIcon(0, {});
        // HeaderIcon has just written its own caption, so the text must be emptied after it. While
        // button 6 is down, PreparacionDeDatos takes the first three characters of a non-empty
        // header as the new voucher's type; an empty one makes it ask for the type.
        ui_->PnlHeader->setText({});
        ui_->vsTreeTipo->hide();
    } else if (nivel == 1) {
        const auto items = ui_->TreeTipo->findItems(q(clave), Qt::MatchExactly | Qt::MatchRecursive);
        for (auto* it : items) ui_->TreeTipo->expandItem(it);
    } else {
        // A type's text begins with its code, so a search by prefix finds the node from its key. A
        // text that begins with 701 then loads category 6 for type "701".
        const auto items = ui_->TreeTipo->findItems(q(clave), Qt::MatchStartsWith | Qt::MatchRecursive);
        const QString texto = items.isEmpty() ? q(clave) : items.front()->text(0);
        HeaderIcon(6, t(texto.left(3)));
        ui_->PnlHeader->setText(texto);
        ui_->vsTreeTipo->hide();
    }
}

// Loads the list of a category: 0 every voucher, 1 to 5 a group of types, 6 the single type in
// tipo. It also leaves what later steps read: categoria_ to load the same list again, SqlWhere in
// the shared descriptor, and the type combo's query. Other methods call it again to refresh the
// list after changes.
void Transacciones::HeaderIcon(int categoria, const std::string& tipo) {
    categoria_ = categoria;
    auto& r = app::ConsultasListas[app::lista::Transacciones];
    if (categoria == 0) {
        ui_->PnlHeader->setText("Todos los Vouchers");
        ui_->txtTipo->setEnabled(true);
        ui_->cmbTipo->setEnabled(true);
        r.SqlWhere.clear();
        ComboTipo->sQL(ConsultaTipos(s_, 0));
        ComboTipo->Refrescar();
    } else if (categoria <= 5) {
        ui_->PnlHeader->setText(kCategorias[categoria]);
        ComboTipo->sQL(ConsultaTipos(s_, categoria));
        ComboTipo->Refrescar();
        ui_->txtTipo->setEnabled(true);
        ui_->cmbTipo->setEnabled(true);
        r.SqlWhere = CondicionLista(categoria);
    } else {
        // The combo still gets every type, so that the fixed one can be found in it by code, but
        // the two type fields are disabled because the list holds this type alone.
        ComboTipo->sQL(ConsultaTipos(s_, 0));
        ComboTipo->Refrescar();
        ui_->txtTipo->setEnabled(false);
        ui_->cmbTipo->setEnabled(false);
        ui_->txtTipo->setText(q(tipo));
        bool subDiario = false;
        if (buscarTipo(tipo, &subDiario)) {
            mostrarSubDiario(subDiario);
            ComboTipo->FindComboTrue(q(tipo), 1, 0);
            auto nombre = s_.BaseEmpresa.scalar("SELECT Nombre FROM " + db::quoteName(s_.ArchivosEmpresa[tabla::Vo]) +
                                                    " WHERE Codigo = ?",
                                                {Value(tipo)});
            ui_->PnlHeader->setText(q(tipo + " " + (nombre ? nombre->toText() : std::string())));
        }
        // Only a new voucher under way takes a number from the type just chosen. When none could
        // be read, NumeroPropuesto has shown the error and the number already in the field stays.
        if (CurrentOption == 0) {
            if (const auto numero = NumeroPropuesto(tipo)) ui_->txtNumero->setText(q(*numero));
            CargarDetalleVoucher(tipo + NumeroTexto());
        }
        // The descriptor's condition is text the list manager and the find dialog splice: the
        // code goes in as an SQL literal.
        r.SqlWhere = "a.Tipo = '" + clsCadenas::ReplaceText(tipo, "'", "''") + "'";
    }
    // A table another workstation is still creating: a few waits, then the error is reported.
    for (int intento = 1;; ++intento) {
        try {
            // Here the type is a bound value; only the descriptor above holds it as text.
            const auto c = ConsultaCategoria(s_, categoria, tipo);
            GridManager->ADORsMain(app::TablaRecordset::DesdeConsulta(s_.BaseEmpresa, c.sql, c.parametros, "TipoNumero"));
            GridManager->Init_Object(1);
            break;
        } catch (const db::DbError& e) {
            // Only a missing table is waited for, and at most twice: the third failure, or any
            // other database error at once, is shown and ends the method before the sums below are
            // converted.
            if (e.code() != db::jet::TableNotFound || intento >= 3) {
                app::MsgRuntimeError(e.what());
                return;
            }
            s_.GestorBases->Delay(2);
        }
    }
    // The sums come from SQL as ten-thousandths: the list shows them as amounts.
    auto& a = *GridManager->DataArray;
    for (std::int32_t f = 0; f < GridManager->lRegistros && f < a.Count(1); ++f)
        for (int c = 4; c <= 9 && c < a.Count(2); ++c) a.SetValue(f, c, importe(a.Value(f, c)));
    ui_->TDBGrid1->ReBind();
    // A list with rows gets a current one, since modify, delete, print and change of voucher all
    // work on the grid's bookmark and do nothing useful without it.
    if (GridManager->lRegistros > 0 && ui_->TDBGrid1->Bookmark() < 0) ui_->TDBGrid1->setBookmark(0);
    cmdGridDefault();
}

// Takes the sums from the voucher's row in the list, not from its lines. The differences are
// worked out here from columns 4, 5, 7 and 8: a debit of 150.00 and a credit of 100.00 show 50.00.
// Without a current row each sum is zero.
void Transacciones::MostrarSumasVoucher() {
    const int f = ui_->TDBGrid1->Bookmark();
    auto& a = *GridManager->DataArray;
    auto celda = [&](int c) { return (f >= 0 && f < a.Count(1) && c < a.Count(2)) ? importe(a.Value(f, c)).toCurrency() : db::Currency(); };
    const db::Currency dmn = celda(4), hmn = celda(5), dme = celda(7), hme = celda(8);
    SumasdelVoucher->SetValue(0, 0, Value(dmn));
    SumasdelVoucher->SetValue(1, 0, Value(hmn));
    SumasdelVoucher->SetValue(0, 1, Value(dme));
    SumasdelVoucher->SetValue(1, 1, Value(hme));
    SumasdelVoucher->SetValue(2, 0, Value(dmn - hmn));
    SumasdelVoucher->SetValue(2, 1, Value(dme - hme));
    RefreshCuadro();
}

void Transacciones::RefreshCuadro() {
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 2; ++c) {
            const db::Currency v = SumasdelVoucher->Value(f, c).toCurrency();
            // The table takes ownership of the new item and deletes the one it replaces, so cells
            // can be filled again at each refresh.
            auto* it = new QTableWidgetItem(q(v.format("####,###,##0.00")));
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui_->TDBGrid3->setItem(f, c, it);
        }
    }
    // An imbalance in either currency colours both difference cells: with 0.00 in national and
    // 0.50 in foreign currency, both are red.
    const bool descuadre = SumasdelVoucher->Value(2, 0).toCurrency() != db::Currency() ||
                           SumasdelVoucher->Value(2, 1).toCurrency() != db::Currency();
    for (int c = 0; c < 2; ++c)
        if (auto* it = ui_->TDBGrid3->item(2, c)) it->setForeground(descuadre ? QColor(255, 0, 0) : palette().color(QPalette::Text));
}

// ---- modes ----------------------------------------------------------------------------------------

void Transacciones::VSIndexTab_Click(int tab) {
    // There is one record area for all the voucher pages. Adding it to a page's layout takes it
    // off the page it was on, so the fields keep their contents when the tab changes.
    if (tab >= 1) {
        ui_->VSIndexTab->widget(tab)->layout()->addWidget(ui_->frmMain);
        ui_->frmMain->show();
    }
    ui_->cmdTipo_0->setEnabled(tab == 0);
    // Page 4 is the delete page, where the two buttons confirm or cancel; on the others they mean
    // going on with another voucher or leaving.
    cmdStandard(0)->setText(tab == 4 ? "&Aceptar" : "Otro Vouche&r");
    cmdStandard(1)->setText(tab == 4 ? "&Cancelar" : "&Salir");
    for (int i = 0; i < 3; ++i) cmdEditButtons(i)->setVisible(tab <= 1);
    if (tab == 4 && cmdStandard(1)->isVisible()) cmdStandard(1)->setFocus();
}

// Switches the lines grid, the line buttons and the header fields except the type. The type's two
// fields are left as they are, because HeaderIcon and PreparacionDeDatos decide them.
void Transacciones::EnableForm(bool habilitar) {
    for (QWidget* w : {static_cast<QWidget*>(ui_->txtNumero), static_cast<QWidget*>(ui_->TDBGrid2)})
        w->setEnabled(habilitar);
    // The line move writes the month: not in a month the session knows locked.
    for (QWidget* w : {static_cast<QWidget*>(ui_->cmdDown), static_cast<QWidget*>(ui_->cmdUp)})
        w->setEnabled(habilitar && s_.MesBloqueado != 1);
    for (int i = 0; i < 3; ++i) cmdEditCuentas(i)->setEnabled(habilitar);
    ui_->cmbSubDiario->setEnabled(habilitar);
    ui_->txtFecha->setEnabled(habilitar);
    ui_->UpDown1->setEnabled(habilitar);
}

void Transacciones::ClearForm() {
    ui_->txtTipo->clear();
    ui_->txtNumero->clear();
    ui_->cmbSubDiario->setCurrentIndex(-1);
    if (ui_->txtFecha->text() == "29/10/1998") ui_->txtFecha->setText(q("01/01/" + s_.AnoProceso));
    swUnoMas = false;
    swVoucherNuevo = false;
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 2; ++c) SumasdelVoucher->SetValue(f, c, Value(db::Currency()));
    NumeroValidado = false;
    RefreshCuadro();
    // The lines grid is made partway through cargar; until then there are no lines to clear.
    if (GridManagerDetails) {
        GridManagerDetails->ResetDataArray();
        GridManagerDetails->lRegistros = 0;
        GridManagerDetails->CmdsMgrEdit();
    }
    for (QWidget* w : {static_cast<QWidget*>(ui_->cmdUp), static_cast<QWidget*>(ui_->cmdDown),
                       static_cast<QWidget*>(ui_->cmbSubDiario), static_cast<QWidget*>(ui_->lblSubDiario),
                       static_cast<QWidget*>(ui_->lblOrden), static_cast<QWidget*>(ui_->cmdIsOk),
                       static_cast<QWidget*>(ui_->cmdVerAsiento)})
        w->hide();
    RegistroGenerador = 0;
    // Back to 0, so that the header checks which a press of the leave button had switched off
    // apply again.
    cmdStandardIndex = 0;
    // With no stored date or sub-journal, whatever the header of a new voucher holds counts as a
    // change: CabeceraCompleta checks its date and cmdStandard_Click writes it.
    FechaGuardada_.clear();
    SubDiarioGuardado_.clear();
}

// Fills the header and lines from the list's current row; without one, or with an empty list, the
// form stays as it is. Type and number go into their fields first, because the key for the lines
// is made from the field's text.
void Transacciones::DataToForm() {
    const int f = ui_->TDBGrid1->Bookmark();
    auto& a = *GridManager->DataArray;
    if (f < 0 || f >= a.Count(1) || GridManager->lRegistros == 0) return;
    const std::string tipo = a.Value(f, kColTipo).toText();
    ui_->txtTipo->setText(q(tipo));
    bool subDiario = false;
    if (buscarTipo(tipo, &subDiario)) {
        ComboTipo->FindComboTrue(q(tipo), 1, 0);
        mostrarSubDiario(subDiario);
    }
    ui_->txtNumero->setText(q(a.Value(f, kColNumero).toText()));
    const std::string clave = tipo + NumeroTexto();
    CargarDetalleVoucher(clave);
    // The date in the field is the fallback when the lines store none. Field and stored copy end
    // equal, so a header the user does not touch is neither checked against the month nor written.
    FechaGuardada_ = vouchers::FechaGuardada(s_, clave, t(ui_->txtFecha->text()));
    ui_->txtFecha->setText(q(FechaGuardada_));
    MostrarSumasVoucher();
    SubDiarioGuardado_ = vouchers::SubDiarioGuardado(s_, clave);
    ComboSubDiario->FindComboTrue(q(SubDiarioGuardado_), 1, 0);
    // On page 1 the new-line button goes off; on the other pages the lines manager sets the
    // buttons from the voucher it has loaded.
    if (PestanaActual() == 1) cmdEditCuentas(0)->setEnabled(false);
    else GridManagerDetails->CmdsMgrEdit();
    ordenVisible(tipo);
}

// Prepares the header for a command: 0 leaves the type open unless the list already fixes one, 1
// fixes type and number, and anything else, the deletion, closes the type and line buttons and
// puts the focus on the cancel button. An error is shown and leaves the preparation where it
// stopped.
void Transacciones::PreparacionDeDatos(std::int16_t opcion) {
    try {
        if (opcion == 0) {
            swVoucherNuevo = true;
            for (int i = 0; i < 3; ++i) cmdEditCuentas(i)->setEnabled(false);
            // After a type was chosen in the tree the header reads code, blank, name, so its first
            // three characters are the type of the new voucher.
            if (ui_->cmdTipo_6->isChecked() && !ui_->PnlHeader->text().isEmpty()) {
                ui_->txtTipo->setText(ui_->PnlHeader->text().left(3));
                CargarTipodeVoucher(TipoTexto());
                SiguienteNumero();
                if (ui_->txtNumero->isEnabled() && ui_->txtNumero->isVisible()) ui_->txtNumero->setFocus();
            } else {
                ui_->txtTipo->setEnabled(true);
                ui_->cmbTipo->setEnabled(true);
                ui_->UpDown1->setEnabled(true);
                ui_->txtTipo->clear();
                ui_->cmbTipo->setCurrentIndex(-1);
                if (ui_->txtTipo->isVisible()) ui_->txtTipo->setFocus();
            }
            ui_->txtFecha->setText(q(FechaNuevoVoucher(s_.FechaTrabajo, s_.MesProceso, s_.AnoProceso)));
        } else if (opcion == 1) {
            for (QWidget* w : {static_cast<QWidget*>(ui_->txtTipo), static_cast<QWidget*>(ui_->txtNumero),
                               static_cast<QWidget*>(ui_->cmbTipo), static_cast<QWidget*>(ui_->UpDown1)})
                w->setEnabled(false);
            CargarTipodeVoucher(TipoTexto());
            // When modifying, CurrentOption is 1 and no number is proposed; the call serves to
            // show or hide the sub-journal for the type.
            SiguienteNumero();
            if (ui_->TDBGrid2->isVisible()) ui_->TDBGrid2->setFocus();
        } else {
            for (QWidget* w : {static_cast<QWidget*>(ui_->txtTipo), static_cast<QWidget*>(ui_->cmbTipo),
                               static_cast<QWidget*>(ui_->UpDown1)})
                w->setEnabled(false);
            for (int i = 0; i < 3; ++i) cmdEditCuentas(i)->setEnabled(false);
            if (cmdStandard(1)->isVisible()) cmdStandard(1)->setFocus();
            return;
        }
        // Column 1 of the lines shows only for a type that has a Vinculo. The deletion has
        // returned before this point and leaves the column as it was.
        ui_->TDBGrid2->setColumnHidden(1, vinculoTipo().empty());
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

// ---- header ------------------------------------------------------------------------------------

bool Transacciones::buscarTipo(const std::string& codigo, bool* subDiario) {
    // False means that the code is not in the types table; *subDiario then keeps the caller's
    // value, so callers start it at false. Only the value 1 counts as a type with a sub-journal.
    auto st = s_.BaseEmpresa.prepare("SELECT SubDiario FROM " + db::quoteName(s_.ArchivosEmpresa[tabla::Vo]) +
                                     " WHERE Codigo = ?");
    st.bindAll({Value(codigo)});
    if (!st.step()) return false;
    if (subDiario) *subDiario = st.column(0).toInt() == 1;
    return true;
}

// Looks up the type now in the header, not the list's. An unknown type, a null and a blank link
// all give an empty string, which callers take as not linked.
std::string Transacciones::vinculoTipo() const {
    auto v = s_.BaseEmpresa.scalar("SELECT Vinculo FROM " + db::quoteName(s_.ArchivosEmpresa[tabla::Vo]) +
                                       " WHERE Codigo = ?",
                                   {Value(TipoTexto())});
    return v && !v->isNull() ? db::text::trim(v->toText()) : std::string();
}

void Transacciones::mostrarSubDiario(bool mostrar) {
    ui_->cmbSubDiario->setVisible(mostrar);
    ui_->lblSubDiario->setVisible(mostrar);
}

void Transacciones::ordenVisible(const std::string& tipo) {
    // The codes are compared as text, which orders them rightly while they have three digits:
    // "045" lies in the range, "050" still does, "051" does not. Types that begin with 6 or 7
    // qualify whatever follows.
    const bool ver = (!tipo.empty() && (tipo[0] == '6' || tipo[0] == '7')) || (tipo >= "040" && tipo <= "050");
    // Nothing is hidden here; the move buttons stay as they were until ClearForm hides them.
    if (!ver) return;
    ui_->lblOrden->show();
    ui_->cmdUp->show();
    ui_->cmdDown->show();
}

void Transacciones::CargarTipodeVoucher(const std::string& codigo) {
    // Emptied before the read, so a type without predefined lines, or a read that throws, does not
    // keep the lines of the type before.
    CantidadPredefinidas = 0;
    VouchersDetails = std::make_shared<grid::XArrayDB>();
    Predefinidas p = CargarPredefinidas(s_, codigo);
    if (p.cantidad == 0) {
        ui_->cmdVerAsiento->hide();
        return;
    }
    VouchersDetails = p.lineas;
    CantidadPredefinidas = p.cantidad;
    ui_->cmdVerAsiento->show();
    // The button appears only when some predefined account is not an analysis account of the
    // chart; its click tells the user where to correct it.
    ui_->cmdIsOk->setVisible(p.cuentasInvalidas != 0);
}

void Transacciones::cmdVerAsiento_Click() {
    vouchertypes::ViewVoucher vista(s_, TipoTexto(), t(ui_->cmbTipo->currentText()), this);
    vista.exec();
}

void Transacciones::cmdImprimir() {
    const int f = ui_->TDBGrid1->Bookmark();
    auto& lista = *GridManager->DataArray;
    // With no current row in the list the type goes out empty; the header's own type and number
    // are passed beside it, together with which page is shown.
    const std::string tipoLista =
        (f >= 0 && f < lista.Count(1) && GridManager->lRegistros > 0) ? lista.Value(f, kColTipo).toText() : std::string();
    pendientes::cmdImprimir(s_, PestanaActual() == 0, tipoLista, TipoTexto(), NumeroTexto(),
                            static_cast<QWidget*>(s_.VentanaPrincipal));
}

void Transacciones::cmdIsOk_Click() {
    app::MsgWarning("Cuentas configuradas como predefinidas no se encuentran en el Plan de Cuentas.\n"
                    "Ingrese a Tipos de Vouchers del Menú de Actualización para corregir.");
}

// Looks up the type in the header and, for a new voucher without lines, fills in the next number;
// it also shows or hides the sub-journal. An unknown type clears the combo, moves the focus there
// and leaves the number alone.
void Transacciones::SiguienteNumero() {
    // Its reads run under the lock-retry rule of every write: workstations posting meanwhile are
    // waited out, then the user is asked. A failure is shown once and changes nothing.
    bool existe = false, subDiario = false;
    std::optional<std::string> numero;
    try {
        app::ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] {
            // The block may run more than once, so each attempt starts without the number of the
            // one before.
            numero.reset();
            existe = buscarTipo(TipoTexto(), &subDiario);
            // A voucher that already shows lines, or one being modified, keeps its number.
            if (existe && GridManagerDetails->lRegistros == 0 && CurrentOption == 0)
                numero = asientos::SiguienteNumero(s_.BaseEmpresa, s_.ArchivoTrMes, TipoTexto());
        });
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return;
    }
    if (!existe) {
        ui_->cmbTipo->setCurrentIndex(-1);
        mostrarSubDiario(false);
        if (ui_->cmbTipo->isEnabled() && ui_->cmbTipo->isVisible()) ui_->cmbTipo->setFocus();
        return;
    }
    if (numero) ui_->txtNumero->setText(q(*numero));
    mostrarSubDiario(subDiario);
    if (ui_->txtNumero->isEnabled() && ui_->txtNumero->isVisible()) ui_->txtNumero->setFocus();
}

// No value means that the read failed and the user has been told; callers then leave the number
// field unchanged.
std::optional<std::string> Transacciones::NumeroPropuesto(const std::string& tipo) {
    // Read under the lock-retry rule, as SiguienteNumero reads it; a failure is shown once.
    try {
        std::string numero;
        app::ReintentoPorBloqueo reintento;
        reintento.ejecutar([&] { numero = asientos::SiguienteNumero(s_.BaseEmpresa, s_.ArchivoTrMes, tipo); });
        return numero;
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return std::nullopt;
    }
}

// Only the text changes here; the lines of the new number are loaded when the number field is
// checked by ValidateField.
void Transacciones::UpDown1_Click(int paso) { ui_->txtNumero->setText(q(PasoNumero(NumeroTexto(), paso))); }

// Completes a typed code, "7" becoming "007", then loads what depends on the type. Nothing happens
// on the list page, with an empty field, or when the leave button was pressed.
void Transacciones::txtTipo_LostFocus() {
    if (PestanaActual() == 0 || cmdStandardIndex == 1) return;
    if (TipoTexto().empty()) return;
    try {
        ui_->txtTipo->setText(q(clsCadenas::PadLeft(TipoTexto(), 3, "0")));
        ComboTipo->FindComboTrue(q(TipoTexto()), 1, 0);   // the typed code shows its type's name
        cmdStandardIndex = 0;
        // Another type makes another voucher of the same number, so the number has to pass its
        // check again before the date or the sub-journal can be entered.
        NumeroValidado = false;
        CargarTipodeVoucher(TipoTexto());
        SiguienteNumero();
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

void Transacciones::cmbTipo_LostFocus() {
    if (PestanaActual() == 0 || ui_->cmbTipo->currentText().trimmed().isEmpty()) return;
    const int f = ui_->cmbTipo->currentIndex();
    // Column 1 of the combo is the code. A text that matches no entry has no index, and the code
    // already in the type field is kept.
    if (f >= 0) ui_->txtTipo->setText(ComboTipo->valor(f, 1));
    CargarTipodeVoucher(TipoTexto());
    SiguienteNumero();
    cmdStandardIndex = 0;
    NumeroValidado = false;
}

// setFocus delivers its focus events before it returns, so the flag covers just the events this
// move causes; eventFilter and ValidateField ignore them.
void Transacciones::devolverFoco(QWidget* campo) {
    devolviendoFoco_ = true;
    campo->setFocus();
    devolviendoFoco_ = false;
}

void Transacciones::keyPressEvent(QKeyEvent* e) {
    // Escape alone, on any page but the list, does the same as the second header button; with a
    // modifier it goes on to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier && PestanaActual() > 0) {
        e->accept();
        cmdStandard_Click(1);
        return;
    }
    QWidget::keyPressEvent(e);
}

// Watches the header fields without consuming anything: every path hands the event on, so the
// fields still do their own focus handling. The order of the tests matters, since the exceptions
// below must return before the checks on leaving a field.
bool Transacciones::eventFilter(QObject* o, QEvent* e) {
    // A header label goes with its box: the label of a disabled box takes no access letter from
    // the page's tabs and buttons (the number's "m" from the tab "Modificar").
    if (e->type() == QEvent::EnabledChange)
        for (QLabel* l : {ui_->lblTipo, ui_->lblNumero, ui_->lblFecha, ui_->lblSubDiario})
            if (l->buddy() == o) l->setEnabled(l->buddy()->isEnabled());
    // Leaving the voucher (the second header button) never checks the header field left: a
    // refusal would keep the focus and the button's click would never come.
    if (e->type() == QEvent::FocusOut && QApplication::focusWidget() == cmdStandard(1))
        return QWidget::eventFilter(o, e);
    // A message box or a list opening takes the focus for a moment, and the focus sent back to a
    // field passes through others: neither is leaving the field, so a refusal is said once.
    if (e->type() == QEvent::FocusOut) {
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        if (devolviendoFoco_ || razon == Qt::ActiveWindowFocusReason || razon == Qt::PopupFocusReason)
            return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::FocusOut) {
        if (o == ui_->txtTipo) txtTipo_LostFocus();
        else if (o == ui_->cmbTipo) cmbTipo_LostFocus();
        else if (o == ui_->txtNumero && ui_->txtNumero->isEnabled() && PestanaActual() > 0) {
            ValidateField(ui_->txtNumero);
            // Records that the number has been through its check, which is what opens the date and
            // the sub-journal; ClearForm and a change of type take it back.
            NumeroValidado = true;
        }
    } else if (e->type() == QEvent::FocusIn) {
        if (o == ui_->txtNumero && TipoTexto().empty() && PestanaActual() > 1) {
            app::MsgError("Ingrese primero el Tipo de Voucher");
            if (ui_->txtTipo->isEnabled() && ui_->txtTipo->isVisible()) devolverFoco(ui_->txtTipo);
        } else if ((o == ui_->txtFecha || o == ui_->cmbSubDiario) && !NumeroValidado && PestanaActual() > 1 &&
                   ui_->txtNumero->isEnabled() && ui_->txtNumero->isVisible()) {
            // The number comes before the date and the sub-journal because its check loads the
            // voucher's lines.
            ui_->txtNumero->setFocus();
        }
    }
    return QWidget::eventFilter(o, e);
}

// Checks one header field and does the work that follows from it, such as loading lines. A refusal
// shows its message, sends the focus back where it can and returns false. A disabled field, the
// deletion and the list page count as accepted, so callers need not test for them.
bool Transacciones::ValidateField(QWidget* control) {
    if (!control || !control->isEnabled() || CurrentOption == 2 || PestanaActual() == 0) return true;
    // The field left while a refused one takes the focus back is not checked then: two refused
    // fields would otherwise send the focus to each other for ever.
    if (devolviendoFoco_) return true;
    if (control == ui_->txtTipo) {
        if (!TipoTexto().empty()) ui_->txtTipo->setText(q(clsCadenas::PadLeft(TipoTexto(), 3, "0")));
        bool subDiario = false;
        if (!buscarTipo(TipoTexto(), &subDiario)) {
            ui_->cmbTipo->setCurrentIndex(-1);
            if (ui_->cmbTipo->isEnabled() && ui_->cmbTipo->isVisible()) devolverFoco(ui_->cmbTipo);
            // An unknown code is no refusal: the combo is emptied and takes the focus, so that the
            // user can pick a type.
            return true;
        }
        mostrarSubDiario(subDiario);
        return true;
    }
    if (control == ui_->cmbTipo) {
        if (ui_->cmbTipo->currentText().trimmed().isEmpty()) {
            app::ShowStandardMessage(1, "Tipo");
            if (ui_->cmbTipo->isVisible()) devolverFoco(ui_->cmbTipo);
            return false;
        }
        // A text that is not in the list gives an empty code, which the search below does not
        // find, and the combo is emptied.
        const int f = ui_->cmbTipo->findText(ui_->cmbTipo->currentText());
        ui_->txtTipo->setText(f >= 0 ? ComboTipo->valor(f, 1) : QString());
        bool subDiario = false;
        if (!buscarTipo(TipoTexto(), &subDiario)) {
            ui_->cmbTipo->setCurrentIndex(-1);
            return true;
        }
        mostrarSubDiario(subDiario);
        // Only a new voucher that still has no lines is given a number here; one with lines would
        // otherwise be left for another key.
        if (GridManagerDetails->lRegistros == 0 && CurrentOption == 0 && swVoucherNuevo) {
            if (const auto numero = NumeroPropuesto(TipoTexto())) ui_->txtNumero->setText(q(*numero));
            CargarDetalleVoucher(TipoTexto() + NumeroTexto());
        }
        return true;
    }
    if (control == ui_->txtNumero) {
        if (NumeroTexto().empty()) {
            cmdEditCuentas(0)->setEnabled(false);
            if (h_) h_->setEnabled("edNew", false);
            app::ShowStandardMessage(1, "Número");
            if (ui_->txtNumero->isVisible()) devolverFoco(ui_->txtNumero);
            return false;
        }
        ordenVisible(TipoTexto());
        if (h_) h_->setEnabled("edNew", true);
        // The key is type plus six digits, so "25" must become "000025" before it is used to find
        // anything.
        ui_->txtNumero->setText(q(clsCadenas::PadLeft(NumeroTexto(), 6, "0")));
        const std::string clave = TipoTexto() + NumeroTexto();
        // The list's current row follows the number typed, if it is listed, because removing an
        // empty voucher's row later relies on that row.
        GridManager->LocalizarLinea(clave, 0);
        CargarDetalleVoucher(clave);
        return true;
    }
    if (control == ui_->txtFecha) {
        // The operation date of a voucher lies in the processing month, as its lines do.
        if (!FechaEnMesProceso(t(ui_->txtFecha->text()), s_.MesProceso, s_.AnoProceso)) {
            app::MsgError(kFechaFueraDelMes);
            if (ui_->txtFecha->isVisible()) devolverFoco(ui_->txtFecha);
            return false;
        }
        return true;
    }
    if (control == ui_->cmbSubDiario) {
        bool subDiario = false;
        // The sub-journal is required only for a type marked with one; for other types an empty
        // box passes.
        if (buscarTipo(TipoTexto(), &subDiario) && subDiario && ui_->cmbSubDiario->currentText().trimmed().isEmpty()) {
            app::ShowStandardMessage(1, "SubDiario");
            if (ui_->cmbSubDiario->isVisible()) devolverFoco(ui_->cmbSubDiario);
            return false;
        }
    }
    return true;
}

// Shows the lines of one voucher. The key must be set before adors reads with it, and the buttons
// are updated last, once the lines are in the array. A number not yet used ends with no lines, and
// lRegistros at 0 is how the rest of the window tells a voucher without lines.
void Transacciones::CargarDetalleVoucher(const std::string& clave) {
    GridManagerDetails->WHERE = clave;
    GridManagerDetails->adors();
    GridManagerDetails->Init_Object(false);
    GridManagerDetails->CmdsMgrEdit();
}

// ---- commands ------------------------------------------------------------------------------------

void Transacciones::cmdEditButtons_Click(int i) {
    // Set before the page changes, because the header's preparation and checks read it on the way.
    CurrentOption = static_cast<std::int16_t>(i);
    if (i == 0 && s_.MesBloqueado == 1) {
        // A locked month takes no new voucher: said at once, not after the header is typed.
        app::ShowStandardMessage(7);
        CurrentOption = 3;
        return;
    }
    if (i == 2) {
        if (s_.MesBloqueado == 1) {
            app::ShowStandardMessage(7);
            return;
        }
        // Selected rows are deleted straight from the list after the question. Without a selection
        // the method goes on and shows the current voucher on the delete page first.
        if (!ui_->TDBGrid1->SelBookmarks().empty()) {
            // The question names the vouchers it deletes (type-number).
            std::string nombres;
            const auto& lista = *GridManager->DataArray;
            for (int f : ui_->TDBGrid1->SelBookmarks())
                if (f >= 0 && f < lista.Count(1))
                    nombres += (nombres.empty() ? "" : ", ") + lista.Value(f, kColTipo).toText() + "-" +
                               lista.Value(f, kColNumero).toText();
            if (app::ShowStandardMessage(5, nombres)) EliminarVoucher(CurrentOption);
            CurrentOption = 3;
            return;
        }
    }
    if (i >= 1) {
        // Modify and delete work on the list's current voucher; with none they do nothing.
        const int f = ui_->TDBGrid1->Bookmark();
        if (GridManager->lRegistros == 0 || f < 0 || f >= GridManager->DataArray->Count(1)) {
            CurrentOption = 3;
            return;
        }
    }
    // New, modify and delete have pages 2, 3 and 4; the change runs VSIndexTab_Click, which brings
    // the record area along.
    ui_->VSIndexTab->setCurrentIndex(i + 2);
}

// Stands before the line commands: the type is tested first, then the number, then the date. The
// first one missing is named and takes the focus when it can.
bool Transacciones::CabeceraCompleta() {
    // A line belongs to a voucher: without its type and number no line is written.
    QLineEdit* falta = TipoTexto().empty() ? ui_->txtTipo : NumeroTexto().empty() ? ui_->txtNumero : nullptr;
    if (falta) {
        app::ShowStandardMessage(1, falta == ui_->txtTipo ? "Tipo" : "Número");
        if (falta->isEnabled() && falta->isVisible()) falta->setFocus();
        return false;
    }
    // A date the voucher already holds stays; a new or changed one must lie in the month.
    return t(ui_->txtFecha->text()) == FechaGuardada_ || ValidateField(ui_->txtFecha);
}

void Transacciones::cmdEditCuentas_Click(int i) {
    if (!CabeceraCompleta()) return;
    const ComandoLinea& c = comandoLinea();
    if (!c) {
        app::MsgInformation("La edición de líneas no está disponible.");
        return;
    }
    c(*this, i);
}

// No value means that no paste command is registered, which the caller can tell apart from any
// text the command returns.
std::optional<std::string> Transacciones::PegarPropio(const app::TextoPortapapeles& t, bool cortado) {
    const ComandoPegar& c = comandoPegar();
    if (!c) return std::nullopt;
    return c(*this, t, cortado);
}

void Transacciones::InsertRow() {
    if (!CabeceraCompleta()) return;
    const ComandoInsertar& c = comandoInsertar();
    if (!c) {
        app::MsgInformation("La edición de líneas no está disponible.");
        return;
    }
    c(*this);
}

void Transacciones::MostrarMenuLineas(const QPoint& punto) {
    if (abrirMenuLineas) abrirMenuLineas(punto);
}

// Deletes only when opcion is 2; for 0 and 1 it checks the header and brings the list up to date
// with the lines just edited. False means that the page must stay: a field was refused, the month
// is locked or the deletion failed.
bool Transacciones::EliminarVoucher(std::int16_t opcion) {
    swVoucherNuevo = false;
    // Leaving (Salir) always leaves: the header is checked only when it is accepted.
    if (cmdStandardIndex != 1)
        for (QWidget* w : {static_cast<QWidget*>(ui_->cmbTipo), static_cast<QWidget*>(ui_->txtNumero),
                           static_cast<QWidget*>(ui_->cmbSubDiario)})
            if (!ValidateField(w)) return false;
    bool resultado = true;
    auto& lista = *GridManager->DataArray;
    if (opcion == 0 || opcion == 1) {
        auto& bandera = s_.TablasModificadas[kFilaRefresco][static_cast<std::size_t>(shell::ColumnaRefresco(5))];
        // With the flag at 0 no voucher was changed since the last update, and the list needs
        // nothing.
        if (bandera != 0) {
            std::int32_t fila = ui_->TDBGrid1->Bookmark();
            const std::string clave = TipoTexto() + NumeroTexto();
            if (GridManagerDetails->lRegistros == 0) {
                // The voucher lost its last line. Its row goes only if the current row is really
                // this voucher; a new one that was never listed must not take a neighbour's row
                // away.
                if (fila >= 0 && fila < lista.Count(1) && lista.Value(fila, kColClave).toText() == clave) quitarFilaLista(fila);
            } else if (!vinculoTipo().empty() || opcion == 0 || GridManager->LocalizarLinea(clave, 0) < 0) {
                // Linked types change other vouchers too, and a new voucher may already be listed:
                // the list is read again, so no voucher shows twice.
                HeaderIcon(categoria_, categoria_ == 6 ? TipoTexto() : std::string());
                GridManager->LocalizarLinea(clave, 0);
            } else {
                // To get here the search in the condition above must have run and found the
                // voucher, so the bookmark is now on its row.
                fila = ui_->TDBGrid1->Bookmark();
                std::vector<Value> v{Value(clave), Value(TipoTexto()), Value(t(ui_->cmbTipo->currentText())),
                                     Value(NumeroTexto())};
                // The sums follow in the list's own order: national debit, credit and difference
                // as columns 4 to 6, then the foreign ones as 7 to 9.
                for (auto [f, c] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}})
                    v.push_back(SumasdelVoucher->Value(f, c));
                GridManager->UpdateArray(1, fila, v);
            }
            bandera = 0;
        }
    } else if (opcion == 2) {
        if (s_.MesBloqueado == 1) {
            app::ShowStandardMessage(7);
            return false;
        }
        // The keys are collected before anything is deleted: those of the selected rows, or that
        // of the current row when none is selected. With neither, nothing is done and the call
        // still succeeds.
        std::vector<std::string> claves;
        const auto& sel = ui_->TDBGrid1->SelBookmarks();
        for (int f : sel)
            if (f >= 0 && f < lista.Count(1)) claves.push_back(lista.Value(f, kColClave).toText());
        const int actual = ui_->TDBGrid1->Bookmark();
        if (claves.empty() && actual >= 0 && actual < lista.Count(1) && GridManager->lRegistros > 0)
            claves.push_back(lista.Value(actual, kColClave).toText());
        if (claves.empty()) return resultado;
        if (!reversaVoucher) {
            app::MsgError("No se puede eliminar: falta la reversión de saldos del voucher.");
            return false;
        }
        // Override cursors stack. Each way out takes off this one and leaves the one
        // cmdStandard_Click may have set; after a failure it goes before the message is shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            EliminarVouchers(s_, *oUDSaldos, claves, reversaVoucher);
        } catch (const asientos::MesBloqueado& e) {
            QApplication::restoreOverrideCursor();
            app::MsgError(e.what());
            return false;
        } catch (const std::exception& e) {
            QApplication::restoreOverrideCursor();
            app::MsgRuntimeError(e.what());
            return false;
        }
        // Rows leave the list only after the deletion has succeeded, so a failure leaves the list
        // showing what the tables hold.
        if (!sel.empty()) {
            GridManager->LoadaPointerSelectArray();
            GridManager->DeleteInRowDataArraySelected(false);
        } else {
            quitarFilaLista(actual);
        }
        shell::MarcarTablaModificada(s_, 5, -1);
        QApplication::restoreOverrideCursor();
    }
    GridManager->CmdsMgrEdit();
    if (h_)
        h_->setEnabled("prImprimir", GridManagerDetails->lRegistros > 0 && s_.DerechosUsuario[kAcceso][4] == 1);
    return resultado;
}

void Transacciones::quitarFilaLista(int fila) {
    ui_->TDBGrid1->setBookmark(fila);
    // The erasing call gets a copy of the row number, and the count is lowered by hand but not
    // below zero.
    std::int32_t f = fila;
    GridManager->EraseRowDataArray(f, false);
    GridManager->lRegistros = std::max(0, GridManager->lRegistros - 1);
}

// Ends the command on the page: 0 accepts, 1 leaves. The order is lines and list first, through
// EliminarVoucher, then the header's writes, then the return to the list; a refusal on the way
// keeps the page open with what was typed.
void Transacciones::cmdStandard_Click(int i) {
    if (PestanaActual() == 0) return;
    cmdStandardIndex = static_cast<std::int16_t>(i);
    const std::string tipo = TipoTexto(), numero = NumeroTexto(), clave = tipo + numero;
    // With no type, or when a deletion is cancelled, there is nothing to check or write, and the
    // method goes straight back to the list.
    const bool vacio = ui_->cmbTipo->currentText().isEmpty() || tipo.empty() || (i == 1 && CurrentOption == 2);
    if (!vacio) {
        // The date and sub-journal are stored on the voucher's lines, so without lines there is
        // nothing to write them on: only a leftover row in the list is removed, and no further new
        // voucher is started.
        if (GridManagerDetails->lRegistros == 0) {
            const int f = ui_->TDBGrid1->Bookmark();
            auto& lista = *GridManager->DataArray;
            if (f >= 0 && f < lista.Count(1) && GridManager->lRegistros > 0 && lista.Value(f, kColTipo).toText() == tipo &&
                lista.Value(f, kColNumero).toText() == numero)
                quitarFilaLista(f);
            // The list's tab takes back its state while the voucher's tab is still the current
            // one, as after a voucher with lines: the list shown again is live, not left disabled.
            GridManager->CmdsMgrEdit();
            ui_->VSIndexTab->setCurrentIndex(0);
            ui_->TDBGrid1->setFocus();
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool sigue = EliminarVoucher(CurrentOption);
        QApplication::restoreOverrideCursor();
        if (!sigue) return;
        if (CurrentOption != 2) {
            CambiosCabecera c;
            // Header changes are written only on accepting; leaving drops them. The date is
            // checked only when it differs from the stored one.
            if (i == 0) {
                const std::string fecha = t(ui_->txtFecha->text());
                if (fecha != FechaGuardada_ && !ValidateField(ui_->txtFecha)) return;
                if (fecha != FechaGuardada_) c.fecha = fecha;
                const int f = ui_->cmbSubDiario->currentIndex();
                const std::string codigo = f >= 0 ? t(ComboSubDiario->valor(f, 1)) : std::string();
                if (codigo != SubDiarioGuardado_ && !ui_->cmbSubDiario->currentText().isEmpty()) c.subDiario = codigo;
            }
            auto ff = s_.BaseEmpresa.scalar("SELECT FF FROM " + db::quoteName(s_.ArchivosEmpresa[tabla::Vo]) +
                                                " WHERE Codigo = ?",
                                            {Value(tipo)});
            // A type whose FF is 1 needs the petty-cash write even when the user changed nothing,
            // and also on leaving; cambiosUsuario keeps the two reasons apart for the messages.
            c.cajaChica = ff && ff->toInt() == 1;
            const bool cambiosUsuario = !c.fecha.empty() || !c.subDiario.empty();
            if (s_.MesBloqueado == 1) {
                // A locked month takes no write; the user hears of it only when he changed something.
                if (cambiosUsuario) {
                    app::ShowStandardMessage(7);
                    return;
                }
            } else if (cambiosUsuario || c.cajaChica) {
                try {
                    GrabarCabecera(s_, clave, c);
                } catch (const asientos::MesBloqueado& e) {
                    // Locked meanwhile at another workstation: as a month locked before, only a
                    // change of the user's is refused aloud.
                    if (cambiosUsuario) {
                        app::MsgError(e.what());
                        return;
                    }
                } catch (const std::exception& e) {
                    app::MsgRuntimeError(e.what());
                    return;
                }
            }
        }
    }
    ui_->VSIndexTab->setCurrentIndex(0);
    ui_->TDBGrid1->setFocus();
    // Lets the events of the page change run before the new-voucher button is clicked from here.
    QApplication::processEvents();
    // After accepting a new or modified voucher the window goes on to another new one; after a
    // deletion or on leaving it stays on the list.
    if (CurrentOption != 2 && i == 0) cmdEditButtons(0)->click();
}

void Transacciones::cmdChangeVoucher() {
    if (s_.MesBloqueado == 1) {
        app::ShowStandardMessage(7);
        return;
    }
    const int f = ui_->TDBGrid1->Bookmark();
    auto& lista = *GridManager->DataArray;
    if (f < 0 || f >= lista.Count(1) || GridManager->lRegistros == 0) return;
    const std::string tipo = lista.Value(f, kColTipo).toText(), numero = lista.Value(f, kColNumero).toText();
    const std::string respuesta = abrirCambioVoucher ? abrirCambioVoucher(tipo, numero) : std::string("0");
    // A usable answer is the nine-character key followed by the type's name. Anything shorter than
    // nine cannot hold a key and, like "0", leaves the list unchanged.
    if (respuesta.empty() || respuesta == "0" || respuesta.size() < 9) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string clave = respuesta.substr(0, 9);
    // A voucher moved onto one that was listed already: the list is read again.
    bool unido = false;
    for (std::int32_t i = 0; i < GridManager->lRegistros && i < lista.Count(1); ++i)
        if (i != f && lista.Value(i, kColClave).toText() == clave) unido = true;
    if (unido) {
        // The reload keeps the list's own filter: for a single type that is the voucher's former
        // type, even if the voucher has moved to another.
        HeaderIcon(categoria_, categoria_ == 6 ? tipo : std::string());
        GridManager->LocalizarLinea(clave, 0);
    } else {
        // An answer that begins with 701000025 gives type "701" and number "000025"; what follows
        // the ninth character is the name. The six sums are copied from the old row, as the row
        // changes its key and name only.
        std::vector<Value> v{Value(clave), Value(clave.substr(0, 3)), Value(respuesta.substr(9)), Value(clave.substr(3, 6))};
        for (int c = 4; c <= 9; ++c) v.push_back(lista.Value(f, c));
        std::int32_t fila = f;
        GridManager->UpdateArray(1, fila, v);
    }
    s_.ResultadoDialogo.clear();
    QApplication::restoreOverrideCursor();
}

void Transacciones::moverLinea(int r, int otra) {
    // Alt+Up and Alt+Down as the buttons: nothing in a month the session knows locked.
    if (s_.MesBloqueado == 1) return;
    // The two lines exchange their numbers, on a copy first. The table takes the numbers the grid
    // shows for every line: stored orders need not be 1, 2, 3 (3, 7, 8 after other writers), and
    // the grid's numbers written on two lines alone would give the voucher another order.
    grid::XArrayDB copia = *GridManagerDetails->DataArray;
    // Nothing is written when the two rows cannot be exchanged.
    if (!app::MoverLinea(copia, r, otra)) return;
    std::vector<std::pair<std::int32_t, std::int32_t>> orden;
    for (std::int32_t i = 0; i < GridManagerDetails->lRegistros && i < copia.Count(1); ++i)
        orden.emplace_back(static_cast<std::int32_t>(copia.Value(i, 17).toInt()), i + 1);
    // The table is written before the grid takes the copy, so a refusal or an error leaves the
    // grid in the order that is still stored.
    try {
        GrabarOrden(s_, orden);
    } catch (const asientos::MesBloqueado& e) {
        app::MsgError(e.what());
        return;
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return;
    }
    *GridManagerDetails->DataArray = std::move(copia);
    ui_->TDBGrid2->ReBind();
    // The bookmark follows the line that was moved, so pressing the button again moves the same
    // line on.
    ui_->TDBGrid2->setBookmark(otra);
}

void Transacciones::cmdDown_Click() {
    const int r = ui_->TDBGrid2->Bookmark();
    // The last line has nowhere to go: of three lines, only rows 0 and 1 can move down.
    if (GridManagerDetails->lRegistros == 0 || r < 0 || r >= GridManagerDetails->lRegistros - 1) return;
    moverLinea(r, r + 1);
}

void Transacciones::cmdUp_Click() {
    const int r = ui_->TDBGrid2->Bookmark();
    // The first line cannot move up, and a bookmark outside the loaded lines does nothing.
    if (GridManagerDetails->lRegistros == 0 || r <= 0 || r >= GridManagerDetails->lRegistros) return;
    moverLinea(r, r - 1);
}

bool Transacciones::EvaluateUserDefinedFunction(expr::vsAwk& evaluador, const std::string& sExpr, double& dValue) {
    // The namespace must be written out: inside the class the member's own name hides the free
    // function, and the call would come back here.
    return vouchers::EvaluateUserDefinedFunction(evaluador, sExpr, dValue);
}

} // namespace vorlan::vouchers
