/*
 * Runs the two pending-documents pickers over one shared window class. An opener empties the work
 * table and shows the window; the first show loads the rows into pagos_, and cargarArreglo copies
 * them into the array the grid displays. A sort may reorder that array, so each array row carries
 * its index in pagos_, and edits go through that index. An edit changes pagos_, then the work
 * table, then reloads the grid and totals. The accept button hands one document to the line editor
 * or leaves several marked rows in the table, and the answer travels in the session's
 * ResultadoDialogo.
 */
#include "VentanaPendientes.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QStyledItemDelegate>
#include <algorithm>
#include <stdexcept>

#include "BusquedadeDocumentos.h"
#include "Rectangulo.h"
#include "Cambios.h"
#include "common/Formularios.h"
#include "CajasNumero.h"
#include "Mensajes.h"
#include "db/numero.h"
#include "clsCadenas.h"
#include "database/TablasEmpresa.h"
#include "db/database.h"
#include "grid/TDBGrid.h"
#include "grid/XArrayDB.h"
#include "grilla/Grilla.h"
#include "session/Sesion.h"
#include "ui_Pendientes.h"

namespace vorlan::vouchers::pendientes {

using db::Currency;
using db::Value;

// ---- payments ---------------------------------------------------------------------------------

int PagosPendientes::iMarcados() const {
    // Counts by amount, not by the Columna3 mark, so a row counts only while its Pago is above 0.
    return static_cast<int>(std::count_if(filas.begin(), filas.end(), [](const FilaPendiente& f) {
        return f.Columna2 > Currency();
    }));
}

// Every Moneda other than "E", blank included, falls here, so each row enters exactly one of the
// two totals.
Currency PagosPendientes::TotalMN() const {
    Currency t;
    for (const auto& f : filas)
        if (f.Moneda != "E") t += f.Columna2;
    return t;
}

Currency PagosPendientes::TotalME() const {
    Currency t;
    for (const auto& f : filas)
        if (f.Moneda == "E") t += f.Columna2;
    return t;
}

// The text passes every check before the row is touched, so a refused one changes nothing. "40"
// stores 40 and marks the row; "0" is also Guardado, but clears the mark. A row index out of range
// throws from at().
PagosPendientes::Resultado PagosPendientes::Pago(std::size_t fila, std::string_view texto) {
    std::string t(texto);
    // On text made only of spaces the search gives npos and the whole string is erased; the next
    // line then gets npos + 1, which is 0, and erases nothing more.
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    if (t.empty()) return Resultado::Vacio;
    const auto v = db::LeerImporte(t);
    if (!v) return Resultado::NoNumero;
    if (*v < Currency()) return Resultado::Negativo;
    auto& f = filas.at(fila);
    f.Columna2 = *v;
    f.Columna3 = *v > Currency();
    return Resultado::Guardado;
}

void PagosPendientes::Cancelado(std::size_t fila, bool marcado) {
    auto& f = filas.at(fila);
    f.Columna3 = marcado;
    // The balance may be negative, but Pago is kept positive: a Columna1 of -250.00 gives a Pago
    // of 250.00.
    f.Columna2 = marcado ? f.Columna1.abs() : Currency();
    // A document with nothing to pay cannot stay marked: the mark follows Pago > 0.
    if (f.Columna2 == Currency()) f.Columna3 = false;
}

// Returns an index into filas, not a grid row; IrADocumento translates it. With duplicate numbers
// the first row wins.
int PagosPendientes::FilaDeNumero(std::int64_t columna5) const {
    for (std::size_t i = 0; i < filas.size(); ++i)
        if (filas[i].Columna5 == columna5) return static_cast<int>(i);
    return -1;
}

// ---- window -------------------------------------------------------------------------------------

namespace {

// The side column: every side other than "D" drawn bold, red on white.
class DelegadoPartida : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs for each cell as it is painted. The comparison ignores surrounding spaces, so "D "
    // keeps the normal look. The highlighted colour is set as well, otherwise the red would be
    // lost on the selected cell.
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        if (o->text.trimmed() != QStringLiteral("D")) {
            o->font.setBold(true);
            o->palette.setColor(QPalette::Text, QColor(255, 0, 0));
            o->palette.setColor(QPalette::HighlightedText, QColor(255, 0, 0));
            o->backgroundBrush = QColor(255, 255, 255);
        }
    }
};

// Shared by both openers: preparar tests it and mostrar sets it. The modal loop in exec() keeps
// processing events, so a second request can arrive while the first picker is still open.
bool gPickerAbierto = false;

} // namespace

// Keeps the ResultadoDialogo found at construction in respuestaInicial_, which done and closeEvent
// put back when no answer was given. The opener sets fFormato, cfFile and iIndex only after this
// returns, so nothing here may depend on them; Activar does that work.
VentanaPendientes::VentanaPendientes(Tipo tipo, shell::Sesion& s, QSettings* settings, QWidget* parent)
    : QDialog(parent), tipo_(tipo), s_(s), settings_(settings), ui_(std::make_unique<Ui::Pendientes>()),
      arreglo_(std::make_shared<grid::XArrayDB>()), respuestaInicial_(s.ResultadoDialogo) {
    ui_->setupUi(this);
    setObjectName(tipo == Tipo::Varios ? QStringLiteral("PendientesVarios") : QStringLiteral("ListaDocumentosPendientes"));
    setWindowTitle(QStringLiteral("Documentos Pendientes"));
    ui_->vsHead->setVisible(tipo == Tipo::Varios);
    ui_->cmdGrid->setVisible(tipo == Tipo::Lista);
    auto* g = ui_->TDBGrid1;
    g->setArray(arreglo_);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Display only: the array keeps the raw value, so Cancelado stays 1 or 0 and is merely drawn
    // as a ticked or empty box. The lambda looks captions up on each call because a layout load
    // can change the columns.
    g->modelo().formatoTexto = [this](int c, const Value& v) -> QString {
        const std::string caption = ui_->TDBGrid1->Caption(c);
        if (caption == "Cancelado") return v.toInt() ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
        if (const auto t = app::FormatoColumnas(caption, v, s_.NivelesCuenta)) return QString::fromStdString(*t);
        return QString::fromStdString(v.toText());
    };
    // Paints the columns for which cmdGridDefault sets a null delegate of their own.
    g->setItemDelegate(new QStyledItemDelegate(g));
    ui_->txtFDocumento->setText(QString());

    // One line edit serves every Pago cell. It is a child of the viewport because abrirEditor
    // places it with visualRect, which gives viewport coordinates.
    editor_ = new QLineEdit(g->viewport());
    editor_->setObjectName(QStringLiteral("txtPago"));
    editor_->setAlignment(Qt::AlignRight);
    // Allows thousands commas and at most two decimals: "1,234.50" can be typed, the last digit of
    // "1.234" cannot. A minus sign gets through here and is turned down later by
    // PagosPendientes::Pago with its own message.
    editor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9,]*\\.?[0-9]{0,2}")), editor_));
    editor_->hide();
    editor_->installEventFilter(this);

    busqueda_ = std::make_unique<BusquedadeDocumentos>(s_, settings_, this);
    AbrirAgregarTC = [this](const std::string& fecha) {
        masters::AgregarTC d(s_, settings_, this);
        d.StringFecha = fecha;
        d.exec();
        return d.CodigoSeleccionado == "Ok";
    };

    connect(ui_->cmdStandard_0, &QPushButton::clicked, this, [this] { cmdStandard_Click(0); });
    connect(ui_->cmdStandard_1, &QPushButton::clicked, this, [this] { cmdStandard_Click(1); });
    connect(ui_->cmdGrid, &QPushButton::clicked, this, [this] { cmdGridDefault(false); });
    connect(ui_->cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(ui_->txtBusqueda, &QLineEdit::textChanged, this,
            [this](const QString& t) { ui_->cmdSearch->setEnabled(!t.isEmpty()); });
    connect(ui_->txtBusqueda, &QLineEdit::returnPressed, this, [this] {
        if (!ui_->txtBusqueda->text().trimmed().isEmpty()) cmdSearch_Click();
    });
    // editingFinished also fires on Enter, when the field still has the focus; only really leaving
    // it validates. validando_ blocks the repeat that occurs when a message box or the rate entry
    // takes the focus during a validation.
    connect(ui_->txtFDocumento, &QLineEdit::editingFinished, this, [this] {
        if (isVisible() && !validando_ && !ui_->txtFDocumento->hasFocus()) ValidateField(ui_->txtFDocumento);
    });
    connect(g, &grid::TDBGrid::HeadClick, this, [this](int c) {
        if (app::CursorOcupadoVisible()) return;
        // Must come before the sort: filaEditada_ is an array row, and after reordering it would
        // point at another document.
        cerrarEditor(true);
        app::OrdenarPendientesPorColumna(*ui_->TDBGrid1, c, iColumnaOrden);
    });
    connect(g, &grid::TDBGrid::ColResize, this, [this](int) {
        try {
            app::GrabarDisenoGrilla(s_, *ui_->TDBGrid1, iColumnaOrden, archivoDiseno());
        } catch (const std::exception& e) {
            app::MsgError(e.what());
        }
    });
    // In references mode a double click on any column accepts the row, as the accept button does.
    // In payment mode it acts only on Pago and Cancelado.
    connect(g, &grid::TDBGrid::DblClick, this, [this] {
        const int c = ui_->TDBGrid1->currentIndex().column();
        if (!modoPagos()) cmdStandard_Click(0);
        else if (ui_->TDBGrid1->Caption(c) == "Pago") abrirEditor(ui_->TDBGrid1->Bookmark(), {});
        else if (ui_->TDBGrid1->Caption(c) == "Cancelado") AlternarCancelado(ui_->TDBGrid1->Bookmark());
    });
    connect(g, &grid::TDBGrid::KeyPress, this, [this](int k) {
        if (!modoPagos()) return;
        const int fila = ui_->TDBGrid1->Bookmark();
        const std::string caption = ui_->TDBGrid1->Caption(ui_->TDBGrid1->currentIndex().column());
        if (fila < 0) return;
        if (caption == "Cancelado") {
            if (k == ' ') AlternarCancelado(fila);   // every other key is swallowed
        } else if (caption == "Pago") {
            // Enter opens the editor on the current Pago, fully selected. A digit, point or minus
            // opens it holding just that character, so typing 5 over 120.00 starts from "5".
            if (k == 13) abrirEditor(fila, {});
            else if ((k >= '0' && k <= '9') || k == '.' || k == '-') abrirEditor(fila, QString(QChar(k)));
        }
    });

    // Loading: the user's layout and the rectangle shared by the two pickers.
    cmdGridDefault(true);
    // The defaults are twips, 15 to a pixel: 12795 x 5505 opens at 853 x 367 pixels and 9300 x
    // 5505 at 620 x 367.
    setGeometry(LeerRectangulo(settings_, "W1", QRect(0, 0, tipo == Tipo::Varios ? 12795 : 9300, 5505)));
}

VentanaPendientes::~VentanaPendientes() = default;

PendientesVarios::PendientesVarios(shell::Sesion& s, QSettings* settings, QWidget* parent)
    : VentanaPendientes(Tipo::Varios, s, settings, parent) {}

ListaDocumentosPendientes::ListaDocumentosPendientes(shell::Sesion& s, QSettings* settings, QWidget* parent)
    : VentanaPendientes(Tipo::Lista, s, settings, parent) {}

grid::TDBGrid* VentanaPendientes::TDBGrid1() const { return ui_->TDBGrid1; }
QLineEdit* VentanaPendientes::txtFDocumento() const { return ui_->txtFDocumento; }
QLineEdit* VentanaPendientes::txtTotalMN() const { return ui_->txtTotalMN; }
QLineEdit* VentanaPendientes::txtTotalME() const { return ui_->txtTotalME; }
QLineEdit* VentanaPendientes::txtBusqueda() const { return ui_->txtBusqueda; }

std::string VentanaPendientes::archivoDiseno() const {
    return tipo_ == Tipo::Varios ? "PendientesVarios.grx" : "Pendientes.grx";
}

// Loads the user's layout or the default one, then redoes everything that depends on the columns:
// colours, hidden columns, delegates and the array itself. Calling it again is normal: the
// constructor runs it while iIndex is still 0, and Activar repeats it once the real mode is known.
void VentanaPendientes::cmdGridDefault(bool usuario) {
    auto* g = ui_->TDBGrid1;
    g->LayoutFileName = app::ArchivoDisenoGrilla(s_, archivoDiseno());
    g->LayoutName = usuario ? "Usuario" : "Default";
    try {
        g->LoadLayout();
    } catch (const std::exception&) {
        // A layout file without the user's layout (or none at all) falls back to the shipped one.
        try {
            g->LayoutName = "Default";
            g->LoadLayout();
        } catch (const std::exception& e) {
            app::MsgError(e.what());
        }
    }
    app::ColoresGrilla(this, g);
    for (int c = 0; c < g->ColumnCount(); ++c) {
        const std::string cap = g->Caption(c);
        if (cap == "Pago" || cap == "Cancelado") g->setColumnHidden(c, !modoPagos());
        // Set for every column, null included, because a newly loaded layout may have put Signo
        // elsewhere and the old position must lose its red delegate.
        g->setItemDelegateForColumn(c, g->DataField(c) == "Signo" && modoPagos() ? new DelegadoPartida(g) : nullptr);
    }
    iColumnaOrden = 0;
    // Needed after every layout load: the array follows the layout's column order, and the row
    // index sits just past the last column, so a different ColumnCount moves it.
    cargarArreglo();
}

// Rebuilds the whole array in the order of pagos_.filas, one cell per layout column, matched by
// DataField. It also refreshes the totals, so a caller that changed pagos_ needs no other update.
void VentanaPendientes::cargarArreglo() {
    auto* g = ui_->TDBGrid1;
    const int cols = g->ColumnCount();
    std::vector<grid::XArrayDB::Fila> filas;
    filas.reserve(pagos_.filas.size());
    for (std::size_t i = 0; i < pagos_.filas.size(); ++i) {
        const auto& f = pagos_.filas[i];
        grid::XArrayDB::Fila r;
        for (int c = 0; c < cols; ++c) {
            const std::string campo = g->DataField(c);
            Value v;
            if (campo == "Auxiliar") v = Value(f.Auxiliar);
            else if (campo == "Nombre") v = Value(f.Nombre);
            else if (campo == "Tipo_Documento") v = Value(f.Tipo_Documento);
            else if (campo == "Serie") v = Value(f.Serie);
            else if (campo == "Numero_Documento") v = Value(f.Numero_Documento);
            else if (campo == "Fecha_Documento") v = Value(f.Fecha_Documento);
            else if (campo == "Vencimiento") v = Value(f.Vencimiento);
            else if (campo == "Moneda") v = Value(f.Moneda);
            else if (campo == "Columna1") v = Value(f.Columna1);
            else if (campo == "Columna2") v = Value(f.Columna2);
            else if (campo == "Columna3") v = Value(f.Columna3 ? 1 : 0);
            else if (campo == "Signo") v = Value(f.Signo);
            else if (campo == "Columna5") v = Value(static_cast<long long>(f.Columna5));
            // A field not matched above still adds an empty value; skipping it would shift the
            // later cells and the row index out of place.
            r.push_back(v);
        }
        r.push_back(Value(static_cast<long long>(i)));   // the row of pagos_ it shows, kept through sorts
        filas.push_back(std::move(r));
    }
    const int actual = g->Bookmark();
    arreglo_->LoadRows(std::move(filas));
    // With no rows there is nothing to give the array its width, so it is set explicitly, with the
    // extra column for the row index.
    if (pagos_.filas.empty()) arreglo_->ReDim(0, cols + 1);
    g->ReBind();
    if (actual < 0 && !pagos_.filas.empty()) g->setBookmark(0);
    refrescarTotales();
}

// Translates a grid row into an index of pagos_.filas by reading the extra last column. After a
// sort, array row 0 may show pagos_ row 3, so a bookmark must pass through here before it is used
// on pagos_. Rows outside the array give -1.
int VentanaPendientes::filaDeArreglo(int filaArreglo) const {
    const int cols = ui_->TDBGrid1->ColumnCount();
    if (filaArreglo < 0 || filaArreglo >= arreglo_->Count(1)) return -1;
    return static_cast<int>(arreglo_->Value(filaArreglo, cols).toInt());
}

// The pointer goes into pagos_.filas, so it must not be kept across a load that replaces that
// vector.
const FilaPendiente* VentanaPendientes::FilaActual() const {
    const int i = filaDeArreglo(ui_->TDBGrid1->Bookmark());
    return i < 0 ? nullptr : &pagos_.filas[static_cast<std::size_t>(i)];
}

void VentanaPendientes::refrescarTotales() {
    ui_->txtTotalMN->setText(QString::fromStdString(pagos_.TotalMN().format("###,###,##0.00")));
    ui_->txtTotalME->setText(QString::fromStdString(pagos_.TotalME().format("###,###,##0.00")));
}

void VentanaPendientes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Activar();
}

// The flag is set before any work, so a second show event cannot empty the work table again and
// lose the payments typed so far. By this point fFormato, cfFile and iIndex must be set.
void VentanaPendientes::Activar() {
    if (swNoRecargar_) return;
    swNoRecargar_ = true;
    auto* g = ui_->TDBGrid1;
    if (fFormato) ui_->txtFDocumento->setText(QString::fromStdString(fFormato->TextoFDocumento()));
    if (!modoPagos()) {
        ui_->txtFDocumento->hide();
        ui_->lblFDocumento->hide();
        ui_->cmdGrid->hide();
        ui_->lblTotalMN->hide();
        ui_->txtTotalMN->hide();
        ui_->lblTotalME->hide();
        ui_->txtTotalME->hide();
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        setWindowTitle(QStringLiteral("Documentos de Referencia"));
    } else {
        g->setSelectionBehavior(QAbstractItemView::SelectItems);
    }
    // Runs again now that iIndex is final: in references mode this hides Pago and Cancelado, which
    // the constructor's call left visible.
    cmdGridDefault(true);
    // Accepting stays disabled until the search has found documents and they have been read back.
    ui_->cmdStandard_0->setEnabled(false);
    bool hallado = false;
    try {
        VaciarPendientes(s_, cfFile);
        std::string cuenta = fFormato ? fFormato->TextoCuenta() : std::string();
        if (tipo_ == Tipo::Varios) {
            hallado = BuscarDocumentosPendientesVarios(s_, cfFile, cuenta);
        } else {
            std::string auxiliar = fFormato ? fFormato->TextoAuxiliar() : std::string();
            hallado = BuscarDocumentosPendientes(s_, cfFile, cuenta, auxiliar, iIndex);
        }
        pagos_.filas = hallado ? LeerPendientes(s_, cfFile) : std::vector<FilaPendiente>{};
    } catch (const std::exception& e) {
        // Nothing half built is shown: the list stays empty and cannot be accepted.
        pagos_.filas.clear();
        hallado = false;
        app::MsgError(e.what());
    }
    cargarArreglo();
    ui_->cmdStandard_0->setEnabled(hallado);
    if (g->isEnabled() && g->isVisible()) g->setFocus();
}

bool VentanaPendientes::ValidateTDBGrid1(const std::string& caption, const std::string& texto) {
    if (caption != "Pago") return false;
    return QString::fromStdString(texto).trimmed().isEmpty();
}

// The list is changed before the table, so the caller passes a copy of the row taken before the
// change. If GrabarPago throws, that copy goes back; either way the grid and totals are rebuilt
// from pagos_.
void VentanaPendientes::grabarFila(std::size_t fila, const FilaPendiente& antes) {
    try {
        GrabarPago(s_, cfFile, pagos_.filas[fila]);
    } catch (const std::exception& e) {
        pagos_.filas[fila] = antes;   // the table keeps the old values: so does the list
        app::MsgError(e.what());
    }
    cargarArreglo();
}

void VentanaPendientes::EditarPago(int filaArreglo, const std::string& texto) {
    const int i = filaDeArreglo(filaArreglo);
    if (i < 0 || !modoPagos()) return;
    const auto fila = static_cast<std::size_t>(i);
    // True means refused here: a blank text gets the standard message and the old Pago stays.
    if (ValidateTDBGrid1("Pago", texto)) {
        app::ShowStandardMessage(1);
        return;
    }
    const FilaPendiente antes = pagos_.filas[fila];
    switch (pagos_.Pago(fila, texto)) {
    case PagosPendientes::Resultado::Guardado: grabarFila(fila, antes); break;
    case PagosPendientes::Resultado::Negativo: app::MsgError("El importe a pagar no puede ser negativo."); break;
    case PagosPendientes::Resultado::NoNumero: app::RechazarNumero("Pago", texto, 2); break;
    default: app::ShowStandardMessage(1); break;
    }
}

// Toggles the mark the row has now. With a balance of 100 and a typed Pago of 40 the row is
// already marked, so the first toggle clears Pago to 0 and the second sets it to 100. A zero
// balance stays unmarked.
void VentanaPendientes::AlternarCancelado(int filaArreglo) {
    const int i = filaDeArreglo(filaArreglo);
    if (i < 0 || !modoPagos()) return;
    const auto fila = static_cast<std::size_t>(i);
    const FilaPendiente antes = pagos_.filas[fila];
    pagos_.Cancelado(fila, !antes.Columna3);
    grabarFila(fila, antes);
}

// Places the shared editor over the Pago cell of an array row and remembers that row for
// cerrarEditor. It does not open when the column is not found or the row holds no document.
void VentanaPendientes::abrirEditor(int filaArreglo, const QString& inicial) {
    auto* g = ui_->TDBGrid1;
    const int c = g->ColumnIndex("Columna2");
    const int i = filaDeArreglo(filaArreglo);
    if (c < 0 || i < 0) return;
    filaEditada_ = filaArreglo;
    const QRect r = g->visualRect(g->model()->index(filaArreglo, c));
    editor_->setGeometry(r);
    editor_->setText(inicial.isEmpty() ? QString::fromStdString(pagos_.filas[static_cast<std::size_t>(i)].Columna2.toPlain(2))
                                       : inicial);
    if (inicial.isEmpty()) editor_->selectAll();
    editor_->show();
    editor_->setFocus();
}

// The row and text are read and filaEditada_ is reset before hiding, because hiding and moving the
// focus can raise further events. A nested call would then find row -1, which EditarPago ignores,
// so one edit is never stored twice.
void VentanaPendientes::cerrarEditor(bool guardar) {
    if (!editor_->isVisible()) return;
    const int fila = filaEditada_;
    const std::string texto = editor_->text().toStdString();
    filaEditada_ = -1;
    editor_->hide();
    ui_->TDBGrid1->setFocus();
    if (guardar) EditarPago(fila, texto);
}

// Enter and Escape are consumed here. Passed on, they would reach QDialog, where Enter can press
// the default button and Escape closes the whole window.
bool VentanaPendientes::eventFilter(QObject* o, QEvent* e) {
    if (o == editor_) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                cerrarEditor(true);
                return true;
            }
            if (k == Qt::Key_Escape) {
                cerrarEditor(false);   // abandoned: the row keeps its Pago
                return true;
            }
        } else if (e->type() == QEvent::FocusOut && editor_->isVisible()) {
            cerrarEditor(true);   // leaving the cell commits it
        }
    }
    return QDialog::eventFilter(o, e);
}

// The outcome is in hallado; the return value is true on both paths. The date text must be
// parseable, since the result of parse is dereferenced; ValidateField passes the display text of a
// date it has already parsed. Compra goes to the editor for option 0 and Venta for option 1; with
// any other option the editor's rate is left alone.
bool VentanaPendientes::buscarCambio(const std::string& fecha, bool& hallado) {
    const auto d = db::Date::parse(fecha);
    auto q = s_.BaseEmpresa.prepare("SELECT Compra, Venta FROM " +
                                    db::quoteName(s_.ArchivosEmpresa[shell::tabla::Ca]) + " WHERE Fecha = ?1");
    q.bind(1, Value(*d));
    hallado = q.step();
    if (!hallado) return true;
    const int op = fFormato ? fFormato->OpcionCambio() : -1;
    if (op == 0) fFormato->TipoCambio(common::clsCadenas::LeerCampo(q, 0).toDouble());
    else if (op == 1) fFormato->TipoCambio(common::clsCadenas::LeerCampo(q, 1).toDouble());
    return true;
}

bool VentanaPendientes::ValidateField(QWidget* control) {
    if (control != ui_->txtFDocumento) return true;
    validando_ = true;
    // Clears validando_ on every way out. It is declared outside the try block, so the flag still
    // holds while the catch branch shows its message.
    struct Fin {
        bool& v;
        ~Fin() { v = false; }
    } fin{validando_};
    auto invalida = [this] {
        if (ui_->txtFDocumento->isEnabled() && ui_->txtFDocumento->isVisible()) ui_->txtFDocumento->setFocus();
        return false;
    };
    try {
        const std::string texto = ui_->txtFDocumento->text().trimmed().toStdString();
        // Blank is judged by digits, so a text with only separators, such as "/ /", gets the
        // missing-value message, not the invalid-date one.
        std::string digitos;
        for (char c : texto)
            if (c >= '0' && c <= '9') digitos += c;
        if (digitos.empty()) {
            app::ShowStandardMessage(1);
            return invalida();
        }
        if (!common::clsCadenas::EsFecha(texto)) {
            app::ShowStandardMessage(8);
            return invalida();
        }
        const auto fecha = db::Date::parse(texto);
        if (!fecha) {
            app::ShowStandardMessage(8);
            return invalida();
        }
        const std::string& mes = s_.MesProceso;
        // Compares two-digit texts, so alphabetical order is numeric order. The limit belongs to
        // the number before MesProceso: "07" gives m = 6 and "01/06/" plus AnoProceso, and a date
        // after that month's end is refused. "13" is limited by December; "01" and codes from "14"
        // up have no limit.
        if (mes != "01" && mes < "14") {
            const int m = std::stoi(mes) - 1;
            const std::string primero = "01/" + common::clsCadenas::PadLeft(std::to_string(m), 2, "0") + "/" + s_.AnoProceso;
            if (*fecha > common::clsCadenas::FechaFinMes(primero)) {
                app::MsgError("Fecha de Documento es porterior al mes de proceso.");
                return invalida();
            }
        }
        // Without an editor the action counts as 2, which skips the rate step. That is why the
        // calls through fFormato below need no null test.
        const int accion = fFormato ? fFormato->trLastUserAction() : 2;
        if (accion == 0 || accion == 1) {
            // Voucher types beginning with "8" get a rate of 0 and no table lookup.
            if (fFormato->TextoTipo().starts_with("8")) {
                fFormato->TipoCambio(0);
            } else {
                const std::string fechaTexto = fecha->display();
                bool hallado = false;
                buscarCambio(fechaTexto, hallado);
                if (!hallado) {
                    swNoRecargar_ = true;
                    if (!AbrirAgregarTC || !AbrirAgregarTC(fechaTexto)) {
                        app::ShowStandardMessage(1);
                        return invalida();
                    }
                    // The first lookup found no row and passed no rate on; this one hands the
                    // newly stored rate to the editor.
                    buscarCambio(fechaTexto, hallado);
                    if (!hallado) {   // the entry was accepted but left no rate for the date
                        app::ShowStandardMessage(1);
                        return invalida();
                    }
                }
            }
        }
        return true;
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
        return invalida();
    }
}

void VentanaPendientes::devolverActual() {
    // With exactly one marked row, that row is the document, wherever the cursor stands.
    const FilaPendiente* f = FilaActual();
    // cmdStandard_Click comes here with at most one marked row in payment mode. With none marked,
    // the document under the cursor is returned.
    if (modoPagos() && pagos_.iMarcados() == 1)
        for (const auto& r : pagos_.filas)
            if (r.Columna2 > Currency()) f = &r;
    if (!f) return;
    DocumentoElegido d;
    if (tipo_ == Tipo::Varios) d.sAuxiliar = f->Auxiliar;
    d.sTipoDocumento = f->Tipo_Documento;
    d.sSerieDocumento = f->Serie;
    d.sNroDocumento = f->Numero_Documento;
    d.sFechaDocumento = f->Fecha_Documento.display();
    // In references mode the amount, currency, due date and sign keep their default values in the
    // structure.
    if (modoPagos()) {
        d.curValor = f->Columna2.abs();
        d.sMonedaPendiente = f->Moneda;
        d.sVencimiento = f->Vencimiento.display();
        d.sSigno = f->Signo;
    }
    if (fFormato) fFormato->Devolver(d);
    // Must precede accept(), which ends in done(): with guardado_ still false, done() would
    // overwrite the "1" with the initial answer.
    guardado_ = true;
    s_.ResultadoDialogo = std::string("1");
    accept();
}

// Index 0 accepts and any other index cancels. Accepting an empty list also cancels. References
// mode returns the current row at once; payment mode returns one document when at most one row is
// marked and answers "V" for two or more.
void VentanaPendientes::cmdStandard_Click(int index) {
    // Commits an amount still being typed, so that iMarcados below counts it.
    cerrarEditor(true);
    if (index != 0) {
        reject();
        return;
    }
    if (pagos_.filas.empty()) {
        reject();
        return;
    }
    if (!modoPagos()) {
        devolverActual();
        return;
    }
    if (fFormato) fFormato->TextoFDocumento(ui_->txtFDocumento->text().toStdString());
    if (pagos_.iMarcados() <= 1) {
        devolverActual();
        return;
    }
    // Reached only with two or more marked rows. An invalid date keeps the window open with the
    // payments intact.
    if (!ValidateField(ui_->txtFDocumento)) return;
    guardado_ = true;
    s_.ResultadoDialogo = "V";
    accept();
}

// Both accept() and reject() end here, so the window rectangle is stored whichever way the dialog
// finishes.
void VentanaPendientes::done(int r) {
    // Closed without an answer: whatever the rate entry left in ResultadoDialogo is taken back.
    if (!guardado_) s_.ResultadoDialogo = respuestaInicial_;
    guardarRectangulo();
    QDialog::done(r);
}

void VentanaPendientes::closeEvent(QCloseEvent* e) {
    // The amount being typed is dropped. Hiding the editor first also keeps its loss of focus
    // during the close from committing it.
    cerrarEditor(false);
    if (!guardado_) s_.ResultadoDialogo = respuestaInicial_;
    guardarRectangulo();
    QDialog::closeEvent(e);
}

void VentanaPendientes::guardarRectangulo() { GuardarRectangulo(settings_, "W1", *this); }

// The work table's name is passed on each search because cfFile is set after the constructor has
// created busqueda_.
void VentanaPendientes::cmdSearch_Click() {
    if (ui_->txtBusqueda->text().trimmed().isEmpty()) return;
    busqueda_->Formato = this;
    busqueda_->FileName = cfFile;
    busqueda_->Mostrar();
}

// Goes from the number to the pagos_ row, then looks for the array row that carries that index,
// since a sort may have moved it. False leaves the cursor where it was.
bool VentanaPendientes::IrADocumento(std::int64_t columna5) {
    const int i = pagos_.FilaDeNumero(columna5);
    if (i < 0) return false;
    const int cols = ui_->TDBGrid1->ColumnCount();
    for (int r = 0; r < arreglo_->Count(1); ++r)
        if (arreglo_->Value(r, cols).toInt() == i) {
            ui_->TDBGrid1->setBookmark(r);
            return true;
        }
    return false;
}

// ---- openers ----------------------------------------------------------------------------------

namespace {

// fFormato and cfFile must be set before exec(), whose show event runs Activar. The guard object
// lowers gPickerAbierto even if exec() throws, otherwise no picker could be opened again.
std::string mostrar(VentanaPendientes& v, shell::Sesion& s, AnfitrionPendientes& editor, const std::string& cfFile10) {
    v.fFormato = &editor;
    v.cfFile = cfFile10;
    gPickerAbierto = true;
    struct Fin {
        ~Fin() { gPickerAbierto = false; }
    } fin;
    v.exec();
    return s.ResultadoDialogo;
}

bool preparar(shell::Sesion& s, const std::string& cfFile10) {
    // Tested before the table is emptied, so a repeated request cannot wipe the rows of the picker
    // already on screen.
    if (gPickerAbierto) return false;
    try {
        VaciarPendientes(s, cfFile10);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
        return false;
    }
    // Has to happen before the window is constructed: the constructor saves this value as the
    // answer for a cancel, so a cancelled picker returns "" and not the result of an earlier
    // dialog.
    s.ResultadoDialogo.clear();
    return true;
}

} // namespace

std::string MostrarPendientesVarios(shell::Sesion& s, AnfitrionPendientes& editor, const std::string& cfFile10,
                                    QSettings* settings, QWidget* owner) {
    if (!preparar(s, cfFile10)) return {};
    PendientesVarios v(s, settings, owner);
    return mostrar(v, s, editor, cfFile10);
}

std::string MostrarDocumentosPendientes(shell::Sesion& s, AnfitrionPendientes& editor,
                                        const std::string& cfFile10, int iIndex, QSettings* settings,
                                        QWidget* owner) {
    if (!preparar(s, cfFile10)) return {};
    ListaDocumentosPendientes v(s, settings, owner);
    // Set before mostrar, because Activar uses it to choose between payments and references and
    // passes it to the document search.
    v.iIndex = static_cast<std::int16_t>(iIndex);
    return mostrar(v, s, editor, cfFile10);
}

} // namespace vorlan::vouchers::pendientes
