/*
 * Edits voucher types and their template lines. lineas_ holds the lines being edited; the line
 * grid and the two property sheets are views of it, and changes made in a cell, a sheet or the
 * formula dialog are written there and then redrawn in the other views. kColumnas ties each grid
 * column to a LineaPlantilla member and fixes the column numbers used elsewhere. The flag
 * llenando_ keeps the program's own writes from coming back as user edits, and generacion_ drops
 * delayed commits once rows have moved. Edits reach the database when guardar passes the type and
 * its lines to GrabarTipo.
 */
#include "vouchertypes/Vouchers.h"

#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTimer>

#include "common/Codigos.h"
#include "common/Formularios.h"
#include "common/ControlErrores.h"
#include "common/Mensajes.h"
#include "db/text.h"
#include "listgrid/Aperturas.h"
#include "host/Herramientas.h"
#include "session/Sesion.h"
#include "shell/startup/Menus.h"
#include "vouchertypes/CambiosCodigo.h"
#include "vouchertypes/CopiaTipos.h"
#include "vouchertypes/Dialogos.h"
#include "vouchertypes/HojaPropiedades.h"
#include "vouchertypes/Impresion.h"
#include "vouchertypes/Vinculos.h"

namespace vorlan::vouchertypes {

namespace {

// Describes one grid column by a pointer to the member it shows. Exactly one of texto and numero
// is set in each entry; ValorColumna and PonerColumna test texto and otherwise follow numero
// without a further check.
struct Columna {
    const char* caption;
    std::string LineaPlantilla::*texto;
    int LineaPlantilla::*numero;
    const char* lista;   // stored value=shown word pairs, "|" separated; null: shown as stored
};

// The position in this table is the column number. consultaLista, the upper-case rule in
// setModelData and the formula column 5 use those numbers directly, so moving or inserting an
// entry means changing them too. The captions also serve as keys: ValidarColumna receives them,
// and ColumnaDeCaption looks them up.
const Columna kColumnas[kColumnasLinea] = {
    {"", &LineaPlantilla::Fila, nullptr, nullptr},
    {"Título", &LineaPlantilla::Titulo, nullptr, nullptr},
    {"Debe", &LineaPlantilla::Debe, nullptr, nullptr},
    {"Haber", &LineaPlantilla::Haber, nullptr, nullptr},
    {"Requerido", nullptr, &LineaPlantilla::CodCuenta, "0=FIJA|1=VARIABLE"},
    {"Fórmula", &LineaPlantilla::Formula, nullptr, nullptr},
    {"Moneda", &LineaPlantilla::Moneda, nullptr, "A=ANTERIOR|N=NACIONAL|E=EXTRANJERA"},
    {"Auxiliar", &LineaPlantilla::Auxiliar, nullptr, nullptr},
    {"Requerido Auxiliar", nullptr, &LineaPlantilla::CodAuxiliar, "0=ANTERIOR|1=VARIABLE|2=FIJA"},
    {"Grupo", &LineaPlantilla::Grupo, nullptr, nullptr},
    {"Requerido Grupo", nullptr, &LineaPlantilla::CodGrupo, "0=ANTERIOR|1=VARIABLE|2=FIJO"},
    {"Flujo de Efectivo", &LineaPlantilla::Flujo, nullptr, nullptr},
    {"Requerido Flujo", nullptr, &LineaPlantilla::CodFlujo, "0=ANTERIOR|1=VARIBLE|2=FIJA"},
    {"Medio de Pago", &LineaPlantilla::Medio, nullptr, nullptr},
    {"Requerido Medio ", nullptr, &LineaPlantilla::CodMedio, "0=ANTERIOR|1=VARIABLE|2=FIJO"},
    {"Activo Fijo", &LineaPlantilla::Activo, nullptr, nullptr},
    {"Tipo Activo", &LineaPlantilla::Tipo_Activo, nullptr, nullptr},
    {"Número Activo", &LineaPlantilla::Numero_Activo, nullptr, nullptr},
    {"Requerido Activo Fijo", nullptr, &LineaPlantilla::CodActivo, "0=ANTERIOR|1=VARIABLE|2=FIJO"},
    {"Documento", &LineaPlantilla::Documento, nullptr, nullptr},
    {"Requerido Documento", nullptr, &LineaPlantilla::CodDocumento, "0=ANTERIOR|1=VARIABLE|2=FIJO"},
    {"Fila Referencia", &LineaPlantilla::Referencia, nullptr, nullptr},
    {"Col.Compras", &LineaPlantilla::Columna, nullptr, nullptr},
    {"Repetir", nullptr, &LineaPlantilla::Repetir, nullptr},
};

// Splits a value list into pairs of stored value and shown word: "0=FIJA|1=VARIABLE" gives ("0",
// "FIJA") and ("1", "VARIABLE"). Only the first "=" of an entry separates, so a word could itself
// contain one.
std::vector<std::pair<QString, QString>> paresLista(const char* lista) {
    std::vector<std::pair<QString, QString>> r;
    for (const QString& p : QString::fromUtf8(lista).split(QLatin1Char('|'))) {
        const auto i = p.indexOf(QLatin1Char('='));
        r.emplace_back(p.left(i), p.mid(i + 1));
    }
    return r;
}

// The drop-down list of a lookup column: code and name rows of the company's table.
std::string consultaLista(const shell::NombresTablas& t, int columna) {
    const auto& a = t.archivos;
    switch (columna) {
    case 2:
    case 3: return "SELECT Cuenta, Nombre FROM " + a[shell::tabla::Pl] + " WHERE Analisis <> 0 ORDER BY Cuenta";
    case 7: return "SELECT Auxiliar, Nombre FROM " + a[shell::tabla::Au] + " ORDER BY Auxiliar";
    case 9: return "SELECT Codigo, Nombre FROM " + a[shell::tabla::Ag] + " WHERE Longitud = 6 ORDER BY Codigo";
    case 11: return "SELECT Codigo, Nombre FROM " + a[shell::tabla::MEstFin] + " WHERE Prefijo = 'FD' ORDER BY Codigo";
    case 13: return "SELECT Codigo, Nombre FROM " + a[shell::tabla::Gr] + " WHERE Prefijo = 'MP' ORDER BY Codigo";
    case 15: return "SELECT Codigo, Nombre FROM " + a[shell::tabla::Ac] + " ORDER BY Codigo";
    case 16: return "SELECT Codigo, Nombre FROM " + a[shell::tabla::Gr] + " WHERE Prefijo = 'TT' ORDER BY Codigo";
    case 19: return "SELECT Codigo, Nombre FROM " + a[shell::tabla::Do] + " ORDER BY Codigo";
    // An empty query tells the delegate that the column has no lookup table and gets the plain
    // text editor.
    default: return {};
    }
}

// The editors of the line grid: the value lists as fixed lists, the lookup columns as lists of
// their table's codes that also take a typed code, the rest as text.
class DelegadoLineas : public QStyledItemDelegate {
public:
    // Only references are kept, so the connection and the table names must stay alive for as long
    // as the grid can open an editor.
    DelegadoLineas(db::Database& base, const shell::NombresTablas& t, QObject* parent)
        : QStyledItemDelegate(parent), base_(base), t_(t) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const int c = i.column();
        if (kColumnas[c].lista) {
            auto* cb = new QComboBox(parent);
            // The word is the visible text and the stored value travels as item data, which is
            // what setEditorData searches and setModelData reads back.
            for (const auto& [v, w] : paresLista(kColumnas[c].lista)) cb->addItem(w, v);
            return cb;
        }
        const std::string sql = consultaLista(t_, c);
        if (!sql.empty()) {
            auto* cb = new QComboBox(parent);
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            try {
                auto st = base_.prepare(sql);
                // The query runs each time an editor opens, so codes added to the table in the
                // meantime appear without any refresh. An error partway through keeps the entries
                // already added.
                while (st.step())
                    cb->addItem(QString::fromStdString(st.columnText(0) + " - " + st.columnText(1)),
                                QString::fromStdString(st.columnText(0)));
            } catch (const std::exception&) {
                // a missing table leaves the list empty; the code can still be typed
            }
            return cb;
        }
        return QStyledItemDelegate::createEditor(parent, o, i);
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override {
        if (auto* cb = qobject_cast<QComboBox*>(e)) {
            const QString v = i.data(Qt::UserRole).toString();
            const int k = cb->findData(v);
            cb->setCurrentIndex(k);
            // A stored code that is no longer in the table has no entry to select, so it is put in
            // as typed text. Without this, opening and closing the editor would lose it.
            if (k < 0 && cb->isEditable()) cb->setEditText(v);
            return;
        }
        QStyledItemDelegate::setEditorData(e, i);
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override {
        QString v;
        if (auto* cb = qobject_cast<QComboBox*>(e)) {
            // Text that matches an entry yields that entry's code. Other text is cut at the first
            // " - ", so "1101 - Caja" typed by hand gives "1101", and a bare "1101" stays as it
            // is.
            const int k = cb->findText(cb->currentText());
            v = k >= 0 ? cb->itemData(k).toString() : cb->currentText().section(QStringLiteral(" - "), 0, 0).trimmed();
        } else if (auto* le = qobject_cast<QLineEdit*>(e)) {
            v = le->text();
        }
        // Letters and auxiliary codes are kept in upper case.
        if (i.column() == 7 || i.column() == 21 || i.column() == 22) v = v.toUpper();
        // The stored value goes in first because this write raises itemChanged, and EditarCelda
        // reads the UserRole. When the edit is accepted, mostrarFila has already set the same text
        // and the next write changes nothing. When it is refused, the next write raises
        // itemChanged again with the restored old value, and the cell is redrawn from the line.
        m->setData(i, v, Qt::UserRole);
        m->setData(i, QString::fromStdString(TextoColumna(i.column(), v.toStdString())), Qt::DisplayRole);
    }

private:
    db::Database& base_;
    const shell::NombresTablas& t_;
};

// The value cells of the property sheets: a fixed list where the row offers one.
class DelegadoHoja : public QStyledItemDelegate {
public:
    using Lista = std::function<std::string(int fila)>;
    DelegadoHoja(Lista lista, QObject* parent) : QStyledItemDelegate(parent), lista_(std::move(lista)) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& i) const override {
        const std::string l = lista_(i.row());
        // A null result means no editor opens. That covers the label column, rows without a list,
        // and rows marked "...", whose values are chosen through botonHoja on a double click.
        if (i.column() != 1 || l.empty() || l == "...") return nullptr;
        auto* cb = new QComboBox(parent);
        cb->addItems(QString::fromStdString(l).split(QLatin1Char('|')));
        return cb;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override {
        // A value that is not in the list gives -1 from findText, and the first entry is shown
        // instead.
        if (auto* cb = qobject_cast<QComboBox*>(e)) cb->setCurrentIndex(std::max(0, cb->findText(i.data().toString())));
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override {
        // This raises itemChanged on the sheet, which leads to EditarHoja; the delegate itself
        // does not touch the line.
        if (auto* cb = qobject_cast<QComboBox*>(e)) m->setData(i, cb->currentText());
    }

private:
    Lista lista_;
};

// Today as every stored date is written (ISO).
std::string hoy() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString(); }

} // namespace

const char* CaptionColumna(int c) { return c >= 0 && c < kColumnasLinea ? kColumnas[c].caption : ""; }

// The comparison is exact, including accents and the trailing space in "Requerido Medio ". An
// unknown caption gives -1, which comprometerFila uses as its mark for no column.
int ColumnaDeCaption(const std::string& caption) {
    for (int c = 0; c < kColumnasLinea; ++c)
        if (caption == kColumnas[c].caption) return c;
    return -1;
}

std::string ValorColumna(const LineaPlantilla& l, int c) {
    if (c < 0 || c >= kColumnasLinea) return {};
    return kColumnas[c].texto ? l.*kColumnas[c].texto : std::to_string(l.*kColumnas[c].numero);
}

// Writes a cell's text into the member behind the column. Text members take it unchanged; a column
// outside the table is ignored.
void PonerColumna(LineaPlantilla& l, int c, const std::string& v) {
    if (c < 0 || c >= kColumnasLinea) return;
    if (kColumnas[c].texto) {
        l.*kColumnas[c].texto = v;
    } else {
        const std::string t = db::text::trim(v);
        // Only text starting with a digit is converted: "2" gives 2, "12x" gives 12, while "-3",
        // "FIJA" and an empty cell all give 0.
        l.*kColumnas[c].numero = !t.empty() && t[0] >= '0' && t[0] <= '9' ? std::atoi(t.c_str()) : 0;
    }
}

// Turns a stored value into the word shown in the grid. In column 4, "1" becomes "VARIABLE"; a
// value missing from the list, such as "7", is returned as it is, so unexpected data stays
// visible.
std::string TextoColumna(int c, const std::string& v) {
    if (c < 0 || c >= kColumnasLinea || !kColumnas[c].lista) return v;
    for (const auto& [valor, palabra] : paresLista(kColumnas[c].lista))
        if (valor.toStdString() == v) return palabra.toStdString();
    return v;
}

// --- the window --------------------------------------------------------------------------------------

Vouchers::Vouchers(const masters::ServiciosMaestros& sv, QWidget* parent)
    : FormularioMaestro(sv, 11, 4, parent), t_(TablasDeSesion(*sv.sesion)) {
    setObjectName(QStringLiteral("Vouchers"));
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    estado("Abriendo Archivo");
    tabla_ = t_.archivos[shell::tabla::Vo];
    auto* registro = new QWidget(this);
    ui.setupUi(registro);
    const std::string& vo = tabla_;
    const std::string& gr = t_.archivos[shell::tabla::Gr];
    definicion().CampoClave = "Codigo";
    definicion().ArchivoDiseno = "Vouchers.grx";
    // The inner selects depend on the alias Vou to find the currency name and the linked type's
    // name for each row. Codigo has to stay the first column, because celda(0) and the value at
    // index 0 in GridManager's array are used as the key for loading, deleting, printing and
    // changing a type.
    definicion().SqlConsulta =
        "SELECT Codigo, Nombre, Abreviatura, (Select Nombre From " + gr +
         " Where Prefijo = 'MN' And Codigo = Vou.Moneda) AS Moneda, Cuentas, SubDiario, PDB, FF, Vinculo, (Select Nombre From " + vo +
        " Vo Where Vo.Codigo = Vou.Vinculo) AS NombreVinculo, Usuario, Fecha, Usuario_Mod, Actualizacion FROM " + vo + " Vou ";
    definicion().SqlImpresion = ConsultaImpresion(t_);
    definicion().SqlOrderBy = "Codigo";
    common::clsCombo::LlenarCombo(ui.cmbMoneda, base(), "SELECT Nombre, Codigo FROM " + gr + " WHERE Prefijo = 'MN' ORDER BY Nombre");
    estado("Moneda");
    // At first the combo holds all types. cargarCandidatos narrows it to the permitted link
    // targets once the code being edited is known.
    common::clsCombo::LlenarCombo(ui.cmbTipo, base(), "SELECT Nombre, Codigo FROM " + vo + " ORDER BY Nombre");
    common::clsCombo::EnlazarCodigo(ui.txtTipo, ui.cmbTipo, 3);
    estado("Tipo");
    connect(ui.txtCodigo, &QLineEdit::editingFinished, this, [this] {
        const std::string c = db::text::trim(ui.txtCodigo->text().toStdString());
        if (!c.empty()) ui.txtCodigo->setText(QString::fromStdString(RellenarCeros(c, 3)));
    });
    connect(ui.txtFila, &QLineEdit::editingFinished, this, [this] { ui.txtFila->setText(ui.txtFila->text().toUpper()); });
    // The activated signal comes from a choice by the user and not from selection in code, so
    // refilling the combo in cargarCandidatos does not start a validation.
    connect(ui.cmbTipo, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (CurrentOption <= 1) ValidateField(ui.txtTipo);
    });

    // The line grid.
    QTableWidget* g = ui.TDBGrid2;
    g->setColumnCount(kColumnasLinea);
    QStringList titulos;
    for (const auto& c : kColumnas) titulos << QString::fromUtf8(c.caption);
    g->setHorizontalHeaderLabels(titulos);
    g->verticalHeader()->hide();
    g->setAlternatingRowColors(true);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setItemDelegate(new DelegadoLineas(base(), t_, g));
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    g->installEventFilter(this);
    g->setColumnWidth(0, 28);
    connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // Filling the grid raises this signal too. Without the flag, every cell drawn by
        // mostrarFila would be validated and written back as an edit.
        if (llenando_) return;
        // The UserRole carries the stored value, for instance "1", while the text may be the word
        // "VARIABLE". The text is used only when a cell has no stored value.
        const QVariant v = it->data(Qt::UserRole);
        EditarCelda(it->row(), it->column(), v.isValid() ? v.toString().toStdString() : it->text().toStdString());
    });
    connect(g, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (llenando_) return;
        if (anterior >= 0 && anterior != fila) {
            // Leaving a line commits it: after the current event, so the grid is not changed
            // under its own notification.
            QTimer::singleShot(0, this, [this, anterior, g = generacion_] {
                // The row index was taken when the line was left. If lines were inserted or
                // deleted before the timer fires, that index could name a different line, so the
                // commit runs only while the generation is still the same.
                if (g == generacion_) comprometerFila(anterior);
            });
        }
        ActualizaFlexTDBGrid2();
    });
    connect(g, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
        if (c == 5) EditarFormula();
    });
    connect(g, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu m(this);
        const int n = static_cast<int>(lineas_.size());
        m.addAction(QStringLiteral("Nueva Linea"), this, &Vouchers::AgregarLinea)->setObjectName("AgregarLinea");
        auto* ins = m.addAction(QStringLiteral("Insertar Linea"), this, &Vouchers::cmdInsertOneRegister);
        // Inserting needs a current line to insert at as well as room for one more. "Nueva Linea"
        // stays enabled at the limit, and AgregarLinea reports it instead.
        ins->setEnabled(n >= 1 && n < kMaxLineas);
        m.addSeparator();
        m.addAction(QStringLiteral("Eliminar Linea"), this, &Vouchers::EliminarLinea)->setEnabled(n >= 1);
        m.addSeparator();
        m.addAction(QStringLiteral("Eliminar todas las Lineas"), this, &Vouchers::Eliminartodaslaslineas)->setEnabled(n > 1);
        m.exec(ui.TDBGrid2->viewport()->mapToGlobal(p));
    });

    // The linked type's lines: shown only.
    QTableWidget* g3 = ui.TDBGrid3;
    g3->setColumnCount(kColumnasLinea);
    g3->setHorizontalHeaderLabels(titulos);
    g3->verticalHeader()->hide();
    g3->setAlternatingRowColors(true);
    g3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g3->setColumnWidth(0, 28);
    // Every heading shows whole ("Requerido Auxiliar", "Requerido Activo Fijo").
    for (QTableWidget* t : {g, g3}) {
        const QFontMetrics fm(t->horizontalHeader()->font());
        // Column 0 has an empty caption and keeps its width of 28, so the loop starts at 1.
        // Columns are only widened here: one already wider than its heading plus 24 pixels stays
        // as it is.
        for (int c = 1; c < kColumnasLinea; ++c)
            t->setColumnWidth(c, std::max(t->columnWidth(c), fm.horizontalAdvance(titulos[c]) + 24));
    }

    // The property sheets.
    for (QTableWidget* h : {ui.flex, ui.Flex1}) {
        h->setColumnCount(2);
        h->horizontalHeader()->hide();
        h->verticalHeader()->hide();
        h->horizontalHeader()->setStretchLastSection(true);
        h->setSelectionMode(QAbstractItemView::SingleSelection);
        h->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed);
        h->setFont(QFont(QStringLiteral("Tahoma")));
    }
    ui.flex->setRowCount(kFilasAlfabetico);
    ui.Flex1->setRowCount(kFilasCategoria);
    for (int f = 0; f < kFilasAlfabetico; ++f) {
        auto* e = new QTableWidgetItem(QString::fromUtf8(EtiquetaAlfabetica(f)));
        // Leaving out ItemIsEditable keeps the labels fixed while their rows can still be
        // selected.
        e->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ui.flex->setItem(f, 0, e);
        ui.flex->setItem(f, 1, new QTableWidgetItem);
    }
    for (int f = 0; f < kFilasCategoria; ++f) {
        auto* e = new QTableWidgetItem(QString::fromUtf8(EtiquetaCategoria(f)));
        e->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (EsEncabezado(f)) {
            QFont b = e->font();
            b.setBold(true);
            e->setFont(b);
        }
        ui.Flex1->setItem(f, 0, e);
        auto* v = new QTableWidgetItem;
        // The value cell beside a heading belongs to no property, so it can be neither selected
        // nor edited.
        if (EsEncabezado(f)) v->setFlags(Qt::ItemIsEnabled);
        ui.Flex1->setItem(f, 1, v);
    }
    ui.flex->resizeColumnToContents(0);
    ui.Flex1->resizeColumnToContents(0);
    // The delegate calls back when an editor opens, so the list is built from the current lines
    // and the current row rather than from their state at construction. The categorised sheet
    // first translates its row, because ListaDeFila works with alphabetical row numbers.
    ui.flex->setItemDelegate(new DelegadoHoja([this](int f) { return ListaDeFila(f, lineas_, LineaActual()); }, ui.flex));
    ui.Flex1->setItemDelegate(
        new DelegadoHoja([this](int f) { return ListaDeFila(FilaAlfabetica(f), lineas_, LineaActual()); }, ui.Flex1));
    for (QTableWidget* h : {ui.flex, ui.Flex1}) {
        connect(h, &QTableWidget::itemChanged, this, [this, h](QTableWidgetItem* it) {
            // The column test matters as much as the flag: hojaMovida recolours the labels in
            // column 0, and a colour change also raises itemChanged. Only column 1 holds values to
            // write to the line.
            if (llenando_ || it->column() != 1) return;
            EditarHoja(h, it->row(), it->text().toStdString());
        });
        connect(h, &QTableWidget::currentCellChanged, this, [this, h](int, int, int anterior, int) {
            // Takes the highlight off the row being left before hojaMovida colours the new one.
            // Without it, every visited label would stay marked.
            if (anterior >= 0 && h->item(anterior, 0)) {
                h->item(anterior, 0)->setForeground(QColor(0, 0, 0));
                h->item(anterior, 0)->setBackground(QColor(255, 255, 255));
            }
            hojaMovida(h);
        });
        connect(h, &QTableWidget::cellDoubleClicked, this, [this, h](int f, int c) {
            if (c == 1) botonHoja(h, f);
        });
    }
    connect(ui.vsIndexTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 0) {
            // Changing tabs keeps the same property selected by translating the other sheet's row.
            // hojaMovida is also called directly, because setCurrentCell raises no signal when
            // that cell is already current, and the title and description would then not be
            // refreshed.
            ui.flex->setCurrentCell(FilaAlfabetica(ui.Flex1->currentRow()), 1);
            hojaMovida(ui.flex);
        } else if (tab == 1) {
            ui.Flex1->setCurrentCell(FilaPorCategoria(ui.flex->currentRow()), 1);
            hojaMovida(ui.Flex1);
        }
    });
    ui.divisorLineas->setStretchFactor(0, 3);
    ui.divisorLineas->setStretchFactor(1, 2);
    ui.divisor->setStretchFactor(0, 3);
    ui.divisor->setStretchFactor(1, 1);
    estado("cmdGridColor");
    // The queries and key in definicion() are set before this call, and TDBGrid1 is used only
    // after it; keep that order.
    montar(registro, QStringLiteral("Tipos de Vouchers"), "Codigo");
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    estado("GridManager");
    herramientaCambio();
    resize(1120, 740);
    estado("Listo...");
}

// The activation handler tracks the window through a QPointer, which is already null after
// destruction, so it cannot call Desactivar for a closed window. The tool is therefore switched
// off here as well.
Vouchers::~Vouchers() {
    if (servicios().herramientas) servicios().herramientas->setEnabled("ChangeTipo", false);
}

bool Vouchers::eventFilter(QObject* o, QEvent* e) {
    // Enter in the line grid (no cell being edited) goes on to the next column.
    if (o == ui.TDBGrid2 && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const int f = ui.TDBGrid2->currentRow(), c = ui.TDBGrid2->currentColumn();
        // In the last column the condition fails and the key goes on to the base class, so Enter
        // does not wrap to the next line.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && f >= 0 && c + 1 < kColumnasLinea) {
            ui.TDBGrid2->setCurrentCell(f, c + 1);
            return true;
        }
    }
    return FormularioMaestro::eventFilter(o, e);
}

// Gives the index into lineas_ of the grid's current row, or -1 when there is none or the grid has
// a row with no line behind it. Callers must test for -1 before indexing.
int Vouchers::LineaActual() const {
    const int f = ui.TDBGrid2->currentRow();
    return f >= 0 && f < static_cast<int>(lineas_.size()) ? f : -1;
}

// Moves the grid to a line and ignores an index outside lineas_. Outside a fill, a change of row
// raises currentCellChanged, so the line being left is queued for its commit just as when the user
// moves.
void Vouchers::IrALinea(int fila, int columna) {
    if (fila < 0 || fila >= static_cast<int>(lineas_.size())) return;
    ui.TDBGrid2->setCurrentCell(fila, columna);
}

void Vouchers::herramientaCambio() {
    if (!servicios().herramientas) return;
    // The table, not the list: a save or delete reads the list again only after this.
    bool hay = false;
    try {
        hay = base().scalar("SELECT Codigo FROM " + tabla_ + " LIMIT 1").has_value();
    } catch (const std::exception&) {
        // If the table cannot be read, the rows already in the list decide.
        hay = filas() > 0;
    }
    servicios().herramientas->setEnabled("ChangeTipo", hay);
}

void Vouchers::Activar() {
    herramientaCambio();
    // The window's row of the refresh flags: the code tables reload the currencies.
    auto& fila = sesion().TablasModificadas[10];
    fila[0] = 0;
    if (fila[8]) {
        // Refilling the combo would lose the record's currency, so its code is saved first and
        // selected again afterwards. The flag is then cleared, so later activations skip the
        // reload until it is set again.
        const std::string moneda = common::clsCombo::CodigoCombo(ui.cmbMoneda);
        common::clsCombo::LlenarCombo(ui.cmbMoneda, base(),
                             "SELECT Nombre, Codigo FROM " + t_.archivos[shell::tabla::Gr] + " WHERE Prefijo = 'MN' ORDER BY Nombre");
        common::clsCombo::MostrarCodigo(ui.cmbMoneda, moneda);
        fila[8] = 0;
    }
}

void Vouchers::Desactivar() {
    if (servicios().herramientas) servicios().herramientas->setEnabled("ChangeTipo", false);
}

// --- the frame's members -------------------------------------------------------------------------------

void Vouchers::ClearForm() {
    FormularioMaestro::ClearForm();
    ui.cmbFormato->setCurrentIndex(0);
    common::clsCombo::MostrarCodigo(ui.cmbMoneda, "000001");
    ui.chkSubDiario->setChecked(false);
    ui.chkFF->setChecked(false);
    ui.chkPDB->setChecked(false);
    ui.lblTitulo->clear();
    ui.lblTitulodelaFila->clear();
    ui.lblDescripcion->clear();
    lineas_.clear();
    lineasVinculo_.clear();
    filaAnterior_ = -1;
    mostrarLineas();
    mostrarVinculo();
    ui.vsIndexTab1->setEnabled(false);
    const auto vacios = ValoresPorDefecto();
    // The flag has to be raised after mostrarLineas, which ends by setting it to false. With it
    // down, writing the defaults would run EditarHoja for each cell.
    llenando_ = true;
    for (int f = 0; f < kFilasAlfabetico; ++f) {
        ui.flex->item(f, 1)->setText(QString::fromStdString(vacios[static_cast<std::size_t>(f)]));
        // The index f is an alphabetical row; the categorised sheet shows the same property on
        // another row because it also contains headings.
        ui.Flex1->item(FilaPorCategoria(f), 1)->setText(QString::fromStdString(vacios[static_cast<std::size_t>(f)]));
    }
    llenando_ = false;
}

void Vouchers::EnableForm(bool b) {
    FormularioMaestro::EnableForm(b);
    for (QWidget* w : std::initializer_list<QWidget*>{ui.TDBGrid2, ui.TDBGrid3, ui.chkSubDiario, ui.chkPDB, ui.chkFF,
                                                       ui.vsIndexTab1})
        w->setEnabled(b);
}

// Fills the link combo with the permitted targets for this code. Refilling drops the selection, so
// the code in txtTipo is read first and shown again; DataToForm must therefore set txtTipo before
// calling this.
void Vouchers::cargarCandidatos(const std::string& codigo) {
    const std::string vinculo = ui.txtTipo->text().toStdString();
    common::clsCombo::LlenarCombo(ui.cmbTipo, base(), ConsultaCandidatos(t_), {db::Value(codigo)});
    if (!db::text::trim(vinculo).empty()) common::clsCombo::MostrarCodigo(ui.cmbTipo, vinculo);
}

void Vouchers::PreparacionDeDatos(std::int16_t opcion) {
    if (opcion == 0) {
        const std::string codigo = common::SiguienteCodigo(base(), tabla_, "Codigo", 3);
        ui.txtCodigo->setText(QString::fromStdString(codigo));
        ui.txtCodigo->setEnabled(true);
        ui.txtCodigo->setFocus();
        // Lines already stored under the proposed code are loaded as well, so the grid shows what
        // the table holds for it.
        lineas_ = LeerLineasTipo(base(), t_, codigo);
        lineasVinculo_.clear();
        mostrarLineas();
        mostrarVinculo();
    } else {
        ui.txtCodigo->setEnabled(false);
        if (opcion == 1) ui.txtNombre->setFocus();
    }
    // Runs once per window, on the first new or edited record. Later records leave the user on the
    // tab and row last used.
    if (opcion <= 1 && !hojaPreparada_) {
        ui.vsIndexTab1->setCurrentIndex(0);
        hojaMovida(ui.flex);
        hojaPreparada_ = true;
    }
    if (opcion == 0) {
        // A link needs a line of this type to attach to, so a new record starts with these fields
        // locked. habilitarVinculo opens them as soon as lineas_ has an entry.
        for (QWidget* w : std::initializer_list<QWidget*>{ui.txtFila, ui.txtTipo, ui.cmbTipo}) w->setEnabled(false);
    }
}

void Vouchers::DataToForm() {
    auto r = registroActual("Codigo", db::Value(celda(0)));
    // The record is read again by its code instead of being taken from the list. If it is not
    // found, the form stays as it was.
    if (!r) return;
    db::Statement& s = *r;
    const std::string codigo = s.column("Codigo").toText();
    ui.txtCodigo->setText(QString::fromStdString(codigo));
    ui.txtNombre->setText(QString::fromStdString(s.column("Nombre").toText()));
    ui.txtAbreviatura->setText(QString::fromStdString(s.column("Abreviatura").toText()));
    ui.chkSubDiario->setChecked(s.column("SubDiario").toInt() != 0);
    ui.chkPDB->setChecked(s.column("PDB").toInt() != 0);
    ui.chkFF->setChecked(s.column("FF").toInt() != 0);
    common::clsCombo::MostrarCodigo(ui.cmbMoneda, s.column("Moneda").toText());
    const int impreso = static_cast<int>(s.column("Impreso").toInt());
    // Only indexes 0 to 2 are accepted; a stored 5, for example, selects entry 0.
    ui.cmbFormato->setCurrentIndex(impreso >= 0 && impreso <= 2 ? impreso : 0);
    const std::string vinculo = s.column("Vinculo").toText();
    ui.txtTipo->setText(QString::fromStdString(vinculo));
    cargarCandidatos(codigo);
    ui.txtFila->setText(QString::fromStdString(s.column("Fila").toText()));
    lineas_ = LeerLineasTipo(base(), t_, codigo);
    // The linked type's lines are read only when there is a link; otherwise the list is emptied so
    // that the previous record's lines do not remain on screen.
    lineasVinculo_ = db::text::trim(vinculo).empty() ? std::vector<LineaPlantilla>{} : LeerLineasTipo(base(), t_, vinculo);
    mostrarLineas();
    mostrarVinculo();
    habilitarVinculo();
    if (!lineas_.empty()) {
        IrALinea(0);
        // Called directly because IrALinea raises no signal when the first line was already
        // current, and the sheets would keep the previous record's values.
        ActualizaFlexTDBGrid2();
        hojaMovida(ui.flex);
    }
}

// Checks one field and returns true when it may be left. Accepted input is normalised in place,
// and checking the code or the link also refreshes what depends on it. With CurrentOption 2
// nothing is checked.
bool Vouchers::ValidateField(QWidget* ctrl) {
    if (CurrentOption == 2) return true;
    masters::Falla f;
    if (ctrl == ui.txtCodigo) {
        std::string c = db::text::trim(ui.txtCodigo->text().toStdString());
        if (c.empty()) return rechazar(ctrl, masters::Falla::estandar(1));
        c = RellenarCeros(c, 3);
        ui.txtCodigo->setText(QString::fromStdString(c));
        // A duplicate matters only for a new type; when editing, the code is expected to be in the
        // table.
        if (CurrentOption == 0 && base().scalar("SELECT Codigo FROM " + tabla_ + " WHERE Codigo = ?", {db::Value(c)}))
            return rechazar(ctrl, masters::Falla::estandar(9));
        // The candidates exclude the type's own code, so they have to be rebuilt whenever that
        // code changes.
        cargarCandidatos(c);
        return true;
    }
    if (ctrl == ui.txtNombre || ctrl == ui.txtAbreviatura || ctrl == ui.cmbMoneda) {
        const std::string texto = ctrl == ui.cmbMoneda ? common::clsCombo::CodigoCombo(ui.cmbMoneda) : masters::TextoDe(ctrl);
        if (db::text::trim(texto).empty()) f = masters::Falla::estandar(1);
        // An f that was never assigned stands for no failure, so the same call serves both
        // outcomes.
        return rechazar(ctrl, f);
    }
    if (ctrl == ui.txtTipo) {
        std::string c = db::text::trim(ui.txtTipo->text().toStdString());
        if (c.empty()) {
            common::clsCombo::MostrarCodigo(ui.cmbTipo, {});
            lineasVinculo_.clear();
            mostrarVinculo();
            return true;
        }
        c = RellenarCeros(c, 3);
        ui.txtTipo->setText(QString::fromStdString(c));
        // The combo holds only the candidates, so this also turns away the type's own code and
        // types without template lines, before IngresarTabla looks for a chain.
        if (db::text::trim(common::clsCombo::MostrarCodigo(ui.cmbTipo, c)).empty())
            return rechazar(ctrl, masters::Falla::estandar(3));
        const ChequeoVinculo v = IngresarTabla(base(), tabla_, c);
        if (v.estado == ChequeoVinculo::Circular) return rechazar(ctrl, masters::Falla::error(MensajeCircular(v.codigo)));
        // For a target that is absent, or whose own link points to a missing type, focus returns
        // to the field without a message.
        if (!v.aceptado()) {
            if (ctrl->isVisible() && ctrl->isEnabled()) ctrl->setFocus();
            return false;
        }
        lineasVinculo_ = LeerLineasTipo(base(), t_, c);
        mostrarVinculo();
        return true;
    }
    if (ctrl == ui.txtFila) {
        if (db::text::trim(ui.txtTipo->text().toStdString()).empty()) return true;
        const std::string fila = db::text::upper(db::text::trim(ui.txtFila->text().toStdString()));
        if (fila.empty()) return rechazar(ctrl, masters::Falla::estandar(1));
        ui.txtFila->setText(QString::fromStdString(fila));
        // The row must be the letter of a line in the grid at this moment, saved or not. It
        // matters only with a link, which is why an empty txtTipo was accepted above.
        const bool existe = std::any_of(lineas_.begin(), lineas_.end(), [&](const LineaPlantilla& l) { return l.Fila == fila; });
        return rechazar(ctrl, existe ? masters::Falla{} : masters::Falla::estandar(3));
    }
    return true;
}

bool Vouchers::guardar(masters::Opcion opcion) {
    // The line being edited is committed first, as leaving the grid does.
    if (const int f = LineaActual(); f >= 0) comprometerFila(f);
    TipoVoucher tipo;
    tipo.Codigo = RellenarCeros(db::text::trim(ui.txtCodigo->text().toStdString()), 3);
    tipo.Nombre = ui.txtNombre->text().toStdString();
    tipo.Abreviatura = ui.txtAbreviatura->text().toStdString();
    tipo.Moneda = common::clsCombo::CodigoCombo(ui.cmbMoneda);
    tipo.SubDiario = ui.chkSubDiario->isChecked() ? 1 : 0;
    tipo.PDB = ui.chkPDB->isChecked() ? 1 : 0;
    tipo.FF = ui.chkFF->isChecked() ? 1 : 0;
    tipo.Impreso = std::max(0, ui.cmbFormato->currentIndex());
    tipo.Vinculo = db::text::trim(ui.txtTipo->text().toStdString());
    tipo.Fila = db::text::trim(ui.txtFila->text().toStdString());
    ResultadoGrabar r;
    try {
        // A lock held by another workstation is waited out under the retry rule.
        app::ReintentoPorBloqueo reintento;
        // The callback may run more than once, so the form is read into tipo beforehand and only
        // the write is repeated.
        r = reintento.ejecutar([&] {
            return GrabarTipo(base(), t_, tipo, lineas_, opcion == masters::Opcion::Nuevo, sesion().UsuarioActual, hoy());
        });
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return false;
    }
    if (r.codigoMensaje) {
        // A line the checks refuse: its message, the grid on its line; nothing was written.
        const auto it = std::find_if(lineas_.begin(), lineas_.end(), [&](const LineaPlantilla& l) { return l.Fila == r.fila; });
        // If no line has the reported letter, the grid goes to the first one, and the message is
        // built from an empty line carrying just that letter.
        const int fila = it == lineas_.end() ? 0 : static_cast<int>(it - lineas_.begin());
        LineaPlantilla l = it == lineas_.end() ? LineaPlantilla{} : *it;
        l.Fila = r.fila;
        publicarMensaje(r.codigoMensaje, l);
        IrALinea(fila);
        return false;
    }
    if (!r.ok) {
        app::MsgError(r.error);
        return false;
    }
    herramientaCambio();
    return true;
}

bool Vouchers::eliminar(const std::vector<std::string>& claves) {
    std::string conMovimientos;
    std::vector<std::string> errores;
    int n = 0;
    {
        // The inner block ends the life of espera before any message box opens.
        app::CursorEspera espera(sesion().PilaCursor[0].get());
        n = EliminarTiposVoucher(base(), t_, sesion().AnoProceso, claves, conMovimientos, errores);
    }
    if (!conMovimientos.empty())
        app::MsgError("No se pueden borrar los Voucher que tienen transacciones.\n"
                      "Consulte Voucher Ingresados en todos los meses para ubicar estos movimientos.\n"
                      "Luego de eliminarlos, podrá borrar el Voucher.");
    for (const auto& e : errores) app::MsgError(e);
    herramientaCambio();
    // True as soon as one type was deleted, even if a later one stopped the run, because the list
    // then no longer matches the table.
    return n > 0;
}

bool Vouchers::eliminarTodos() {
    std::vector<std::string> claves;
    // Codes are copied from the list in its present state. Without a GridManager the vector stays
    // empty, and eliminar returns false.
    for (int i = 0; GridManager && i < GridManager->DataArray->Count(1); ++i)
        claves.push_back(GridManager->DataArray->Value(i, 0).toText());
    return eliminar(claves);
}

void Vouchers::ArchivoPlantilla() {
    if (!app::ShowStandardMessage(24)) return;
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    try {
        // The namespace is needed because this method has the same name as the free function and
        // hides it.
        vouchertypes::ArchivoPlantilla(sesion().BaseSistemaLocal, base().path(), sesion().ClaveBase, t_);
    } catch (const std::exception& e) {
        app::MsgError(e.what());
    }
}

void Vouchers::cmdImprimir() {
    definicion().OrdenImpresion = "Vo.Codigo, MVo.Fila";
    std::vector<std::string> codigos;
    for (int i = 0; GridManager && i < GridManager->DataArray->Count(1); ++i)
        codigos.push_back(GridManager->DataArray->Value(i, 0).toText());
    if (codigos.empty()) return;
    ImprimirTipos(sesion(), t_, windowTitle().toStdString(), codigos,
                  servicios().ventanaPrincipal ? servicios().ventanaPrincipal : this);
}

void Vouchers::cmdChangeTipo() {
    if (cambio_ || filas() == 0) return;
    const std::string viejo = celda(0);
    if (viejo.empty()) return;
    ChangeTipo d(sesion(), viejo, servicios().ventanaPrincipal ? servicios().ventanaPrincipal : this);
    // exec runs its own event loop, so the command could arrive again while the dialog is open; a
    // non-null cambio_ turns it away. The pointer refers to a local object and must be cleared as
    // soon as exec returns.
    cambio_ = &d;
    d.exec();
    cambio_ = nullptr;
    // The value "Ç" leaves the list untouched. Any other result is passed to releerLista as the
    // key for the reload.
    if (sesion().ResultadoDialogo == "Ç") return;
    app::CursorEspera espera(sesion().PilaCursor[0].get());
    marcarModificada();
    releerLista(sesion().ResultadoDialogo);
}

void Vouchers::PonerTipodeVoucher() {
    // ResultadoDialogo is shared by the session's dialogs. Clearing it first prevents an earlier
    // dialog's answer from being taken for this one's.
    sesion().ResultadoDialogo.clear();
    {
        SeleccionVoucher d(sesion(), servicios().ventanaPrincipal ? servicios().ventanaPrincipal : this);
        d.exec();
    }
    if (sesion().ResultadoDialogo.empty()) return;
    marcarModificada();
    releerLista(celda(0));
    herramientaCambio();
}

// --- the line grid --------------------------------------------------------------------------------------

void Vouchers::mostrarFila(int f) {
    // The former value is restored instead of false because mostrarLineas calls this inside its
    // own fill. Lowering the flag here would turn the rest of that fill into edits.
    const bool antes = llenando_;
    llenando_ = true;
    const LineaPlantilla& l = lineas_[static_cast<std::size_t>(f)];
    for (int c = 0; c < kColumnasLinea; ++c) {
        QTableWidgetItem* it = ui.TDBGrid2->item(f, c);
        if (!it) {
            it = new QTableWidgetItem;
            ui.TDBGrid2->setItem(f, c, it);
        }
        const std::string v = ValorColumna(l, c);
        it->setData(Qt::UserRole, QString::fromStdString(v));
        it->setText(QString::fromStdString(TextoColumna(c, v)));
        // Column 0 holds the line's letter, which is not typed by the user; EditarCelda refuses
        // that column too.
        if (c == 0) it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    llenando_ = antes;
}

void Vouchers::mostrarLineas() {
    ++generacion_;   // the rows may have moved: a pending commit of an old row is dropped
    llenando_ = true;
    // Read before the row count changes, since shrinking the grid can move the current cell. With
    // row 4 current and three lines left, the cursor goes to min(4, 2) = 2.
    const int actual = ui.TDBGrid2->currentRow();
    ui.TDBGrid2->setRowCount(static_cast<int>(lineas_.size()));
    for (int f = 0; f < static_cast<int>(lineas_.size()); ++f) mostrarFila(f);
    if (!lineas_.empty() && actual >= 0) ui.TDBGrid2->setCurrentCell(std::min(actual, static_cast<int>(lineas_.size()) - 1), 2);
    llenando_ = false;
}

void Vouchers::mostrarVinculo() {
    QTableWidget* g = ui.TDBGrid3;
    g->setRowCount(static_cast<int>(lineasVinculo_.size()));
    for (int f = 0; f < static_cast<int>(lineasVinculo_.size()); ++f)
        for (int c = 0; c < kColumnasLinea; ++c) {
            const std::string v = ValorColumna(lineasVinculo_[static_cast<std::size_t>(f)], c);
            // The grid owns its items and deletes the one it replaces. These cells are never
            // edited, so they carry just the shown text and no stored value.
            g->setItem(f, c, new QTableWidgetItem(QString::fromStdString(TextoColumna(c, v))));
        }
}

// The link fields are open only while there is at least one line, the grid is enabled and
// CurrentOption is not 2. Methods that change the lines call this so that the fields follow.
void Vouchers::habilitarVinculo() {
    const bool hay = !lineas_.empty() && CurrentOption != 2 && ui.TDBGrid2->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{ui.txtFila, ui.txtTipo, ui.cmbTipo}) w->setEnabled(hay);
}

// Checks one column of the current line, named by its caption. The result is the reverse of
// EditarCelda's: true means refused, and without a current line it returns false.
bool Vouchers::ValidateTDBGrid2(const std::string& caption) {
    const int f = LineaActual();
    if (f < 0) return false;
    ChequeoLineas chequeo(base(), t_);
    LineaPlantilla& l = lineas_[static_cast<std::size_t>(f)];
    CodigoMensaje = chequeo.ValidarColumna(caption, l, static_cast<int>(lineas_.size()), TextoMensaje);
    if (caption == "Fórmula") mostrarFila(f);
    return CodigoMensaje != 0;
}

bool Vouchers::EditarCelda(int fila, int columna, const std::string& valor) {
    if (fila < 0 || fila >= static_cast<int>(lineas_.size()) || columna <= 0 || columna >= kColumnasLinea) return false;
    // The value is tried on a copy, so a refused one never reaches lineas_, and redrawing the row
    // from lineas_ below is enough to restore the cell.
    LineaPlantilla nueva = lineas_[static_cast<std::size_t>(fila)];
    PonerColumna(nueva, columna, valor);
    ChequeoLineas chequeo(base(), t_);
    const int codigo = chequeo.ValidarColumna(CaptionColumna(columna), nueva, static_cast<int>(lineas_.size()), TextoMensaje);
    if (codigo) {
        // Refused: the old value goes back into the cell; the message shows afterwards.
        CodigoMensaje = codigo;
        publicarMensaje(codigo, nueva);
    } else {
        lineas_[static_cast<std::size_t>(fila)] = nueva;
    }
    mostrarFila(fila);
    ActualizaFlexTDBGrid2();
    habilitarVinculo();
    return codigo == 0;
}

void Vouchers::publicarMensaje(int codigo, const LineaPlantilla& linea) {
    // The text is composed now because TextoMensaje and the line may change before the timer
    // fires. Showing the box later keeps its event loop from running inside the grid's own
    // notification.
    const std::string texto = MensajeChequeo(codigo, TextoMensaje, linea);
    QTimer::singleShot(0, this, [this, texto] {
        if (!texto.empty()) app::MsgError(texto);
        if (CurrentOption > 0 && VSIndexTab->currentIndex() > 0 && ui.TDBGrid2->isEnabled() && ui.TDBGrid2->isVisible())
            ui.TDBGrid2->setFocus();
    });
}

// Checks a whole line when the user leaves it or saves. A line with neither Debe nor Haber is
// removed; otherwise the columns are validated and the cursor returns to a refused one. Refused
// values stay in the line here, unlike in EditarCelda, and GrabarTipo can still turn the save
// down.
void Vouchers::comprometerFila(int fila) {
    if (fila < 0 || fila >= static_cast<int>(lineas_.size())) return;
    LineaPlantilla& l = lineas_[static_cast<std::size_t>(fila)];
    if (db::text::trim(l.Debe).empty() && db::text::trim(l.Haber).empty()) {
        // A line without an account is not kept (unless another line names it).
        std::string referida;
        if (vouchertypes::EliminarLinea(lineas_, static_cast<std::size_t>(fila), nullptr, referida)) {
            mostrarLineas();
            ActualizaFlexTDBGrid2();
            habilitarVinculo();
        }
        return;
    }
    ChequeoLineas chequeo(base(), t_);
    const int n = static_cast<int>(lineas_.size());
    int ultima = -1;
    // A refused account ends the commit at once, so the remaining columns are not checked until
    // the accounts pass.
    for (const char* c : {"Debe", "Haber"}) {
        if (int codigo = chequeo.ValidarColumna(c, l, n, TextoMensaje)) {
            publicarMensaje(codigo, l);
            IrALinea(fila, ColumnaDeCaption(c));
            return;
        }
    }
    // These columns are all checked even after a refusal. Each refusal posts its own message, and
    // the cursor ends on the last refused column.
    for (const char* c : {"Fórmula", "Auxiliar", "Grupo", "Flujo de Efectivo", "Medio de Pago", "Activo Fijo",
                          "Documento", "Fila Referencia", "Col.Compras"}) {
        if (int codigo = chequeo.ValidarColumna(c, l, n, TextoMensaje)) {
            publicarMensaje(codigo, l);
            ultima = ColumnaDeCaption(c);
        }
    }
    mostrarFila(fila);
    if (ultima >= 0) IrALinea(fila, ultima);
    habilitarVinculo();
}

void Vouchers::AgregarLinea() {
    if (lineas_.size() >= static_cast<std::size_t>(kMaxLineas)) {
        app::MsgError("Una plantilla admite hasta 26 líneas (A a Z).");
        return;
    }
    std::string fila = ui.txtFila->text().toStdString();
    // The limit was tested above, so the result is not looked at here. Appending uses the position
    // one past the last line.
    InsertarLinea(lineas_, lineas_.size(), &fila);
    mostrarLineas();
    ui.TDBGrid2->setFocus();
    IrALinea(static_cast<int>(lineas_.size()) - 1, 2);
    habilitarVinculo();
    ActualizaFlexTDBGrid2();
}

void Vouchers::cmdInsertOneRegister() {
    const int f = LineaActual();
    if (f < 0) return;
    std::string fila = ui.txtFila->text().toStdString();
    if (!InsertarLinea(lineas_, static_cast<std::size_t>(f), &fila)) {
        app::MsgError("Una plantilla admite hasta 26 líneas (A a Z).");
        return;
    }
    // InsertarLinea receives the link row by pointer and may change it, so the field takes the
    // value back; otherwise it could name a different line than before.
    ui.txtFila->setText(QString::fromStdString(fila));
    mostrarLineas();
    IrALinea(f, 2);
    ActualizaFlexTDBGrid2();
}

void Vouchers::EliminarLinea() {
    const int f = LineaActual();
    if (f < 0) return;
    std::string fila = ui.txtFila->text().toStdString();
    std::string referida;
    // A refusal leaves the lines as they are. An empty referida means the line is the link row in
    // txtFila; otherwise it holds the letter of the line that refers to this one.
    if (!vouchertypes::EliminarLinea(lineas_, static_cast<std::size_t>(f), &fila, referida)) {
        app::MsgError(referida.empty()
                          ? "La fila " + lineas_[static_cast<std::size_t>(f)].Fila + " es la fila del voucher vinculado."
                          : "La fila " + lineas_[static_cast<std::size_t>(f)].Fila + " es usada por la fila " + referida + ".");
        return;
    }
    ui.txtFila->setText(QString::fromStdString(fila));
    mostrarLineas();
    if (lineas_.empty()) ui.TDBGrid2->setFocus();
    habilitarVinculo();
    ActualizaFlexTDBGrid2();
}

void Vouchers::Eliminartodaslaslineas() {
    // The lines are cleared without the reference check of EliminarLinea, since no line remains
    // that could refer to another.
    lineas_.clear();
    mostrarLineas();
    ui.TDBGrid2->setFocus();
    habilitarVinculo();
    ActualizaFlexTDBGrid2();
}

void Vouchers::EditarFormula() {
    const int f = LineaActual();
    if (f < 0) return;
    std::optional<std::string> r;
    const std::string actual = lineas_[static_cast<std::size_t>(f)].Formula;
    // When abrirFormula is set, it supplies the formula in place of the dialog. An empty optional
    // means no change, which differs from an empty formula.
    if (abrirFormula) {
        r = abrirFormula(actual);
    } else {
        Formula d(sesion(), static_cast<int>(lineas_.size()), actual, servicios().settings,
                  servicios().ventanaPrincipal ? servicios().ventanaPrincipal : this);
        d.exec();
        // Here an empty ResultadoDialogo means the formula was accepted, the opposite of its sense
        // in PonerTipodeVoucher.
        if (sesion().ResultadoDialogo.empty()) r = d.ValorDialogo;
    }
    if (!r) return;
    // Going through EditarCelda gives the formula the same check, redraw and refusal as one typed
    // into the cell.
    EditarCelda(f, 5, *r);
}

// --- the property sheets ----------------------------------------------------------------------------------

void Vouchers::ActualizaFlexTDBGrid2() {
    const int f = LineaActual();
    if (f < 0) return;
    const LineaPlantilla& l = lineas_[static_cast<std::size_t>(f)];
    ui.lblTitulodelaFila->setText(QString::fromStdString("Datos de la Fila => " + l.Fila));
    const auto valores = ValoresDeLinea(l, NombresEmpresa(base(), t_));
    llenando_ = true;
    for (int r = 0; r < kFilasAlfabetico; ++r) {
        const QString v = QString::fromStdString(valores[static_cast<std::size_t>(r)]);
        ui.flex->item(r, 1)->setText(v);
        ui.Flex1->item(FilaPorCategoria(r), 1)->setText(v);
    }
    llenando_ = false;
}

void Vouchers::ActualizaTDBGrid2Flex(int fila) {
    const int f = LineaActual();
    if (f < 0 || fila < 0 || fila >= kFilasAlfabetico) return;
    LineaPlantilla& l = lineas_[static_cast<std::size_t>(f)];
    // The value is read from the alphabetical sheet even if the other one was edited, because
    // EditarHoja has already copied it to both. No column check runs here; comprometerFila does
    // that when the line is left or saved.
    EscribirValor(l, fila, ui.flex->item(fila, 1)->text().toStdString());
    mostrarFila(f);
    habilitarVinculo();
}

void Vouchers::EditarHoja(QTableWidget* hoja, int fila, const std::string& texto) {
    const bool alfabetica = hoja == ui.flex;
    const int propiedad = alfabetica ? fila : FilaAlfabetica(fila);
    // A negative property means the row is a heading of the categorised sheet, which has nothing
    // to store.
    if (propiedad < 0) return;
    // Both sheets are written, including the one not edited. Without the flag each write would
    // call this method again.
    llenando_ = true;
    ui.flex->item(propiedad, 1)->setText(QString::fromStdString(texto));
    ui.Flex1->item(FilaPorCategoria(propiedad), 1)->setText(QString::fromStdString(texto));
    llenando_ = false;
    ActualizaTDBGrid2Flex(propiedad);
}

void Vouchers::hojaMovida(QTableWidget* h) {
    const int f = h->currentRow();
    if (f < 0) return;
    ui.lblTitulo->setText(h->item(f, 0)->text());
    const int propiedad = h == ui.flex ? f : FilaAlfabetica(f);
    ui.lblDescripcion->setText(QString::fromStdString(DescripcionDeFila(propiedad)));
    // Keeps the cursor in the value column. The move raises currentCellChanged for the same row,
    // whose handler first resets the label's colours, so the highlight has to be applied after it.
    if (h->currentColumn() == 0) h->setCurrentCell(f, 1);
    h->item(f, 0)->setForeground(QColor(255, 255, 255));
    h->item(f, 0)->setBackground(QColor(0, 0, 128));
}

void Vouchers::botonHoja(QTableWidget* hoja, int fila) {
    const int propiedad = hoja == ui.flex ? fila : FilaAlfabetica(fila);
    if (LineaActual() < 0 || propiedad < 0) return;
    // Property 15 is the formula, which has its own dialog instead of a table search.
    if (propiedad == 15) {
        EditarFormula();
        return;
    }
    if (ListaDeFila(propiedad, lineas_, LineaActual()) != "...") return;
    const std::string codigo = buscarEnHoja(propiedad);
    std::string nombre;
    if (!codigo.empty() && propiedad != 2) {
        // Maps the property to the lookup number NombresEmpresa expects: 7 and 8, the accounts,
        // give 4; 13 gives 6; 18 falls through to 8. Properties 3, 5 and 6 would also give 4, but
        // buscarEnHoja returns no code for them.
        const int lookup = propiedad == 0 ? 1 : propiedad == 1 ? 2 : propiedad == 4 ? 3 : propiedad <= 8 ? 4
                         : propiedad == 10 ? 5 : propiedad == 13 ? 6 : propiedad == 16 ? 7 : 8;
        nombre = NombresEmpresa(base(), t_)(lookup, codigo);
    }
    // The alphabetical sheet is passed whichever one was clicked, because propiedad is already an
    // alphabetical row; EditarHoja updates both.
    EditarHoja(ui.flex, propiedad, TextoElegido(propiedad, codigo, nombre));
    hoja->setFocus();
}

std::string Vouchers::buscarEnHoja(int fila) {
    const auto& a = t_.archivos;
    // Needs a current line; botonHoja has tested for one before calling.
    const LineaPlantilla& l = lineas_[static_cast<std::size_t>(LineaActual())];
    // The search takes its filter as text, not as bound values, so the line's values are quoted
    // here with inner quotes doubled: A'1 becomes 'A''1'.
    auto literal = [](const std::string& v) {
        std::string r = "'";
        for (char c : v) r += c == '\'' ? std::string("''") : std::string(1, c);
        return r + "'";
    };
    struct Busqueda {
        std::string titulo, diseno, consulta, filtro, orden, clave;
    } b;
    switch (fila) {
    case 0: b = {"Activos", "Lineas", "Select Nombre, Codigo FROM " + a[shell::tabla::Ac], "", "Codigo", "Codigo"}; break;
    // Asset searches narrow step by step: types are limited to the line's Activo, and numbers to
    // its Activo and Tipo_Activo. The earlier fields therefore have to be filled for the later
    // searches to find rows.
    case 1:
        b = {"Tipo de Activo Fijo", "Lineas", "Select Nombre, Tipo as Codigo FROM " + a[shell::tabla::Ac],
             "Codigo = " + literal(l.Activo), "Tipo", "Tipo"};
        break;
    case 2:
        b = {"Activos", "Lineas", "Select Nombre, Numero as Codigo FROM " + a[shell::tabla::Ac],
             "Codigo = " + literal(l.Activo) + " AND Tipo = " + literal(l.Tipo_Activo), "Numero", "Numero"};
        break;
    case 4:
        b = {"Auxiliares", "Auxiliares", "Select Au.Nombre, Au.Auxiliar FROM " + a[shell::tabla::Au] + " Au ", "",
             "Au.Auxiliar", "Auxiliar"};
        break;
    case 7:
    case 8: b = {"Plan de Cuentas", "Plan", "Select Cuenta, Nombre FROM " + a[shell::tabla::Pl], "", "Cuenta", "Cuenta"}; break;
    case 10: b = {"Documentos", "Lineas", "Select Codigo, Nombre FROM " + a[shell::tabla::Do], "", "Codigo", "Codigo"}; break;
    case 13:
        b = {"Flujo de Efectivo", "Lineas", "Select Codigo, Nombre FROM " + a[shell::tabla::MEstFin], "Prefijo = 'FD' ",
             "Codigo", "Codigo"};
        break;
    case 16:
        b = {"Agrupación", "Lineas", "Select Codigo, Nombre FROM " + a[shell::tabla::Ag], "Longitud = 6", "Codigo", "Codigo"};
        break;
    case 18:
        b = {"Medio de Pago", "Lineas", "Select Nombre, Codigo FROM " + a[shell::tabla::Gr], "Prefijo = 'MP'", "Codigo",
             "Codigo"};
        break;
    default: return {};
    }
    sesion().ResultadoDialogo.clear();
    return app::BuscarEnArchivo(sesion(), b.titulo, "Busquedas.grx", b.diseno, b.consulta, b.filtro, b.orden, b.clave,
                                sesion().ConexionesADO[shell::kConexionEmpresa].get());
}

} // namespace vorlan::vouchertypes
