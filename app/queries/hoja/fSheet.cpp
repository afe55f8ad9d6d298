/*
 * Shows the balance sheet as a tree and, below it, the journal lines of the account that is
 * double-clicked. The constructor has HojaBalance fill a work table, construirArbol turns its rows
 * into tree items that hold their data in roles, and LlenarHoja then writes the visible labels
 * from those roles. A double click takes the account code back out of the label and
 * MovimientosCuenta copies the matching journal lines into a second work table, which feeds the
 * grid and its footers. Sorting and the jump to a voucher work on the array behind that grid,
 * while the export uses the sheet's table.
 */
#include "hoja/fSheet.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "Mensajes.h"
#include "Plugins.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "common/SaltoVoucher.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "db/adjunta.h"
#include "db/database.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "session/Sesion.h"
#include "shell/startup/Inicio.h"
#include "NombresTablas.h"

namespace vorlan::queries {

namespace {

using common::clsCadenas;
using app::MsgError;
using app::MsgRuntimeError;
using app::ColoresGrilla;
using app::CursorEspera;

// Data kept on the label item of a row, apart from its text, so that the label can be rebuilt with
// or without the code. Having kRolTipo marks a row as part of the sheet; having kRolNombre marks
// it as one whose label LlenarHoja writes.
constexpr int kRolTipo = Qt::UserRole + 1;
constexpr int kRolCuenta = Qt::UserRole + 2;
constexpr int kRolNombre = Qt::UserRole + 3;
constexpr const char* kFormatoImporte = "###,###,###,##0.00";
// The columns with this format in disenoMovimientos are the ones that the formatoTexto function in
// the constructor has to handle.
constexpr const char* kFormatoEvento = "FormatText Event";

// The journal's columns, in the array's order.
constexpr const char* kColumnas[] = {"Fecha_Documento", "Tipo_Documento", "Serie_Documento", "Numero_Documento",
                                     "DebeMN",          "HaberMN",        "Moneda",          "TipoNumero",
                                     "Mes"};
// The form's design size, from which its place in the main window follows.
constexpr int kAnchoDiseno = 1000, kAltoDiseno = 520;
// Positions in kColumnas. A column inserted or moved there must be followed here, or footers,
// formats and the voucher jump would read the wrong field.
constexpr int kColDebe = 4, kColHaber = 5, kColTipoNumero = 7, kColMes = 8;

// Used for the insert and for both selects, which keeps the values in the order the kCol positions
// rely on.
std::string listaColumnas() {
    std::string r;
    for (const char* c : kColumnas) r += (r.empty() ? "" : ", ") + std::string(c);
    return r;
}

grid::Diseno disenoMovimientos() {
    auto col = [](const char* campo, const char* caption, int ancho, const char* marca = "", const char* formato = "") {
        return grid::ColumnaDiseno{campo, caption, ancho, marca, formato, true};
    };
    return {"Default",
            {col("Fecha_Documento", "Fecha Documento", 115, "&", kFormatoEvento), col("Tipo_Documento", "Documento", 70),
             col("Serie_Documento", "Serie", 60), col("Numero_Documento", "Número Documento", 130),
             col("DebeMN", "Debe", 95, "#", kFormatoEvento), col("HaberMN", "Haber", 95, "#", kFormatoEvento),
             col("Moneda", "Moneda", 55), col("TipoNumero", "Tipo.Numero", 90, "", kFormatoEvento),
             col("Mes", "Mes", 90, "", kFormatoEvento)}};
}

// Period "01" is the opening, "02" is ENERO and "14" is the closing, hence the index of the number
// minus 1. Text that is no valid period is returned as it came, which also keeps the index inside
// the array.
QString mesTexto(const std::string& mes) {
    static const char* const nombres[] = {"APERTURA", "ENERO",     "FEBRERO", "MARZO",     "ABRIL",
                                          "MAYO",     "JUNIO",     "JULIO",   "AGOSTO",    "SETIEMBRE",
                                          "OCTUBRE",  "NOVIEMBRE", "DICIEMBRE", "CIERRE"};
    if (!common::EsMesProceso(mes)) return QString::fromStdString(mes);
    return QString::fromLatin1(nombres[std::stoi(mes) - 1]);
}

bool numerico(const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

QString importe(const db::Currency& c) { return QString::fromStdString(c.format(kFormatoImporte)); }

} // namespace

// Builds the widgets and connections first, then the data. When VerificarAlCargar reports a
// problem the constructor returns early, with the window whole but the tree empty. After that
// point a missing database manager or a failed table copy throws, and RegistrarVentanaHojaBalance
// turns the exception into a message.
fSheet::fSheet(shell::Sesion& s, app::Anfitrion* anfitrion, shell::TablaVentanas* tabla, QWidget* parent)
    : QWidget(parent), s_(s), anfitrion_(anfitrion), hoja_(s), ArregloMovimientos(std::make_shared<grid::XArrayDB>()) {
    setObjectName(QStringLiteral("fSheet"));
    setWindowTitle(QStringLiteral("Hoja de Balance"));
    setProperty("Tag", QStringLiteral("View"));
    marco_ = new MarcoConsulta(*this, s_, anfitrion_, tabla);

    auto* l = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    chkWallpaper_ = new QCheckBox(QStringLiteral("Con Cuentas"), this);
    chkWallpaper_->setObjectName(QStringLiteral("chkWallpaper"));
    cmdExcel_ = new QPushButton(QStringLiteral("Ex&portar"), this);
    cmdExcel_->setObjectName(QStringLiteral("cmdExcel"));
    barra->addWidget(chkWallpaper_);
    barra->addStretch();
    barra->addWidget(cmdExcel_);
    l->addLayout(barra);

    auto* divisor = new QSplitter(Qt::Vertical, this);
    flex_ = new QTreeView(divisor);
    flex_->setObjectName(QStringLiteral("flex"));
    // DobleClickHoja opens and closes the branches itself; with the view doing it too, one double
    // click would toggle a branch twice.
    flex_->setExpandsOnDoubleClick(false);
    flex_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    flex_->setUniformRowHeights(true);
    flex_->header()->hide();
    flex_->header()->setStretchLastSection(false);
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSizeF(8.25);
    fuente.setBold(true);
    flex_->setFont(fuente);
    modelo_ = new QStandardItemModel(0, 2, this);
    flex_->setModel(modelo_);

    auto* abajo = new QWidget(divisor);
    auto* la = new QVBoxLayout(abajo);
    la->setContentsMargins(0, 0, 0, 0);
    lblSplit_ = new QLabel(QStringLiteral("Transacciones de la Cuenta"), abajo);
    lblSplit_->setObjectName(QStringLiteral("lblSplit"));
    grilla_ = new grid::TDBGrid(abajo);
    grilla_->setObjectName(QStringLiteral("TDBGrid1"));
    grilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grilla_->setArray(ArregloMovimientos);
    grilla_->ApplyLayout(disenoMovimientos());
    // Receives the column and its raw value. What is not an amount, a month or a voucher key is
    // taken as the document date, so another column given the event format needs its own case
    // here.
    grilla_->modelo().formatoTexto = [](int c, const db::Value& v) -> QString {
        if (c == kColDebe || c == kColHaber) return QString::fromStdString(v.toCurrency().format("#########0.00"));
        if (c == kColMes) return mesTexto(db::text::trim(v.toText()));
        if (c == kColTipoNumero) {
            const std::string t = db::text::trim(v.toText());
            // The first three characters are set off by a dash: "0100025" is shown as "010-0025".
            // The array keeps the text without the dash.
            return QString::fromStdString(t.size() > 3 ? t.substr(0, 3) + "-" + t.substr(3) : t);
        }
        return QString::fromStdString(v.isNull() ? std::string() : v.toDate().display());
    };
    // The footers stand under their columns (Debe, Haber, Tipo.Numero).
    auto* pie = new QWidget(abajo);
    pie->setObjectName(QStringLiteral("pieMovimientos"));
    pie->setFixedHeight(fontMetrics().height() + 6);
    const char* nombresPie[] = {"lblDebe", "lblHaber", "lblDiferencia"};
    for (int i = 0; i < 3; ++i) {
        pies_[i] = new QLabel(pie);
        pies_[i]->setObjectName(QString::fromLatin1(nombresPie[i]));
        pies_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Sections are measured from the grid's viewport, so the frame and the row header are added to
    // reach the footer's own coordinates. It runs again on each resize, change of geometry and
    // horizontal scroll; otherwise the totals would drift from their columns.
    const auto colocarPies = [this, pie] {
        const int columnas[] = {kColDebe, kColHaber, kColTipoNumero};
        const int x0 = grilla_->frameWidth() + grilla_->verticalHeader()->width();
        for (int i = 0; i < 3; ++i) {
            QHeaderView* h = grilla_->horizontalHeader();
            pies_[i]->setGeometry(x0 + h->sectionViewportPosition(columnas[i]), 0, h->sectionSize(columnas[i]) - 4,
                                  pie->height());
        }
    };
    connect(grilla_->horizontalHeader(), &QHeaderView::sectionResized, this, colocarPies);
    connect(grilla_->horizontalHeader(), &QHeaderView::geometriesChanged, this, colocarPies);
    connect(grilla_->horizontalScrollBar(), &QScrollBar::valueChanged, this, colocarPies);
    la->addWidget(lblSplit_);
    la->addWidget(grilla_);
    la->addWidget(pie);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    l->addWidget(divisor);

    connect(chkWallpaper_, &QCheckBox::toggled, this, [this] { LlenarHoja(); });
    // The markers frame the amount of the row under the mouse.
    flex_->setMouseTracking(true);
    connect(flex_, &QTreeView::entered, this, [this](const QModelIndex& i) { MarcarFila(i); });
    // While the scroll box is dragged, a tip names the row at the top.
    connect(flex_->verticalScrollBar(), &QScrollBar::sliderMoved, this, [this](int) {
        const QString tip = TipDesplazamiento(flex_->indexAt(QPoint(2, 2)));
        if (!tip.isEmpty()) QToolTip::showText(QCursor::pos(), tip, flex_);
    });
    connect(flex_, &QTreeView::doubleClicked, this, [this](const QModelIndex& i) { DobleClickHoja(i); });
    connect(grilla_, &grid::TDBGrid::DblClick, this, [this] { VerComprobante(); });
    connect(grilla_, &grid::TDBGrid::HeadClick, this, [this](int c) { OrdenarMovimientos(c); });
    connect(cmdExcel_, &QPushButton::clicked, this, [this] { Exportar(); });

    // Balances out of step with the journal: nothing is built; the activation tells and closes.
    if (marco_->VerificarAlCargar() >= 1) return;
    ColoresGrilla(this, grilla_);
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    std::vector<std::string> nombres;
    // A name that is already in the list is not taken again, so the three work tables cannot share
    // one.
    while (nombres.size() < 3) {
        const std::string t = s_.GestorBases->FileTemp(s_.BaseTrabajo);
        if (std::find(nombres.begin(), nombres.end(), t) == nombres.end()) nombres.push_back(t);
    }
    hoja_.TablaLineas = nombres[0];
    hoja_.TablaHoja = nombres[1];
    tablaMovimientos_ = nombres[2];
    const int largo = s_.NivelesCuenta.LongitudCuenta;
    // The account length is passed on for the copied structure, and a return of 0 counts as
    // failure. Only the two tables of the sheet are made here; the third name is kept for
    // MovimientosCuenta, which creates its table itself.
    if (s_.GestorBases->CopyStructCTB(s_.BaseSistemaLocal, s_.BaseTrabajo, "xCtbGeneral", hoja_.TablaLineas, false, largo) == 0 ||
        s_.GestorBases->CopyStructCTB(s_.BaseSistemaLocal, s_.BaseTrabajo, "xCtbBalanceT", hoja_.TablaHoja, false, largo) == 0)
        throw std::runtime_error("No se pudieron crear las tablas de trabajo de la hoja.");
    {
        CursorEspera espera(s_.PilaCursor[0].get());
        hoja_.GenerarHojaBalance();
    }
    // The tree is built without label texts, so LlenarHoja has to follow it. The resize modes come
    // last because construirArbol clears the model and sets its columns again.
    construirArbol();
    LlenarHoja();
    flex_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    flex_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
}

void fSheet::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The window is placed on its first showing only, so a later hide and show does not undo a
    // size or position the user has chosen.
    if (colocada_) return;
    colocada_ = true;
    // A query window takes the share of the main window's area that its kind takes ("View").
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea()) return;
    const QSize area = sub->mdiArea()->viewport()->size();
    const app::Geometria g = app::GeometriaVista(area.width(), area.height(), kAnchoDiseno, kAltoDiseno);
    sub->setGeometry(g.left, g.top, g.width, g.height);
}

fSheet::~fSheet() = default;

// Builds the whole tree from the sheet's work table: two heading rows, then the root and the sheet
// beneath it. The rows come as a flat list with a level, and their order together with that level
// decides the nesting.
void fSheet::construirArbol() {
    modelo_->clear();
    modelo_->setColumnCount(2);
    auto fila = [](QStandardItem* etiqueta, QStandardItem* monto) { return QList<QStandardItem*>{etiqueta, monto}; };

    // The heading: the company and the processing period.
    auto* empresa = new QStandardItem(QString::fromStdString(s_.NombreEmpresa));
    QFont f = flex_->font();
    f.setPointSize(12);
    empresa->setFont(f);
    empresa->setForeground(Qt::blue);
    const int periodo = std::stoi(s_.MesProceso);
    auto* mes = new QStandardItem(QString::fromStdString(clsCadenas::NombreMes(periodo - 1) + "  " + s_.AnoProceso));
    QFont fm = flex_->font();
    fm.setPointSize(10);
    fm.setItalic(true);
    fm.setBold(false);
    mes->setFont(fm);
    mes->setForeground(Qt::blue);
    mes->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    modelo_->appendRow(fila(empresa, mes));
    modelo_->appendRow(fila(new QStandardItem, new QStandardItem));

    auto* raiz = new QStandardItem(QStringLiteral("BALANCE GENERAL"));
    // The root has a level but no kRolNombre: it counts as part of the sheet for the scroll tip,
    // while LlenarHoja leaves its fixed text alone.
    raiz->setData(0, kRolTipo);
    modelo_->appendRow(fila(raiz, new QStandardItem));

    // Each row goes under the last row of a lower level.
    std::vector<std::pair<int, QStandardItem*>> pila{{0, raiz}};
    auto q = s_.BaseTrabajo.prepare("SELECT Tipo, Nombre1, Cuenta1, Saldo1 FROM " + db::quoteName(hoja_.TablaHoja) +
                                    " ORDER BY IdReg");
    while (q.step()) {
        const int tipo = static_cast<int>(q.columnInt(0));
        const std::string nombre = q.columnText(1);
        while (pila.size() > 1 && pila.back().first >= tipo) pila.pop_back();
        QStandardItem* padre = pila.back().second;
        // The empty row separates the sections. It carries no roles, so it gets no label, marker
        // or tip.
        if (nombre == "PASIVO" || nombre == "PATRIMONIO") padre->appendRow(fila(new QStandardItem, new QStandardItem));
        auto* etiqueta = new QStandardItem;
        etiqueta->setData(tipo, kRolTipo);
        etiqueta->setData(QString::fromStdString(db::text::trim(q.columnText(2))), kRolCuenta);
        etiqueta->setData(QString::fromStdString(nombre), kRolNombre);
        auto* monto = new QStandardItem(importe(q.columnCurrency(3)));
        monto->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont fuente = flex_->font();
        // Headings and totals bold, white on black for the sections; accounts of four digits
        // or more in a regular font.
        fuente.setBold(tipo <= 4);
        etiqueta->setFont(fuente);
        monto->setFont(fuente);
        if (tipo == 1) {
            monto->setForeground(Qt::white);
            monto->setBackground(QColor(1, 0, 0));
        }
        padre->appendRow(fila(etiqueta, monto));
        pila.emplace_back(tipo, etiqueta);
    }
    flex_->expandAll();
}

// Indents by one blank per level and puts the code before the name when the box is checked: level
// 3, "10" and CAJA give three blanks and then "10 CAJA", or just "CAJA" without codes.
// DobleClickHoja depends on the code being the first word.
QString fSheet::etiqueta(const QStandardItem& item) const {
    const int tipo = item.data(kRolTipo).toInt();
    QString t(tipo, QLatin1Char(' '));
    if (chkWallpaper_->isChecked()) t += item.data(kRolCuenta).toString() + QLatin1Char(' ');
    return t + item.data(kRolNombre).toString();
}

// Works from the label column whichever column the index points to. The result is empty for an
// invalid index, which leaves the tip unchanged.
QString fSheet::TipDesplazamiento(const QModelIndex& indice) const {
    const QModelIndex i = indice.sibling(indice.row(), 0);
    if (!i.isValid() || !i.data(kRolTipo).isValid()) return {};   // the rows above the sheet
    const QString etiqueta = i.data().toString().trimmed();
    return etiqueta.isEmpty() ? QString() : QLatin1Char(' ') + etiqueta + QLatin1Char(' ');
}

// Moves the marker: it is taken off the previous amount before the new one gets it, so at most one
// row shows it. The early return spares the work while the mouse stays on the same row.
void fSheet::MarcarFila(const QModelIndex& indice) {
    const QModelIndex monto = indice.sibling(indice.row(), 1);
    if (monto == marcada_) return;
    if (marcada_.isValid())
        if (QStandardItem* anterior = modelo_->itemFromIndex(marcada_)) anterior->setData(QVariant(), Qt::DecorationRole);
    marcada_ = QPersistentModelIndex(monto);
    QStandardItem* item = monto.isValid() ? modelo_->itemFromIndex(monto) : nullptr;
    // Rows above the sheet and rows without an amount carry no marker.
    if (!item || item->text().isEmpty() || !indice.sibling(indice.row(), 0).data(kRolTipo).isValid()) return;
    // Drawn on first use and then kept for the rest of the run.
    static const QIcon marcador = [] {
        QPixmap p(10, 10);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setBrush(QColor(200, 0, 0));
        g.setPen(Qt::NoPen);
        g.drawPolygon(QPolygon({QPoint(1, 1), QPoint(9, 5), QPoint(1, 9)}));
        return QIcon(p);
    }();
    item->setData(marcador, Qt::DecorationRole);
}

// Rewrites the labels in place from the roles, so switching the codes on or off keeps the expanded
// branches and the selection. Rows without a stored name are left as they are, but their children
// are still visited.
void fSheet::LlenarHoja() {
    std::function<void(QStandardItem*)> recorrer = [&](QStandardItem* padre) {
        for (int r = 0; r < padre->rowCount(); ++r) {
            QStandardItem* h = padre->child(r, 0);
            if (!h) continue;
            if (h->data(kRolNombre).isValid()) h->setText(etiqueta(*h));
            recorrer(h);
        }
    };
    for (int r = 0; r < modelo_->rowCount(); ++r)
        if (QStandardItem* i = modelo_->item(r, 0)) recorrer(i);
}

// Toggles the branch, then takes the first word of the label as the account code. "10 CAJA" gives
// "10"; with the codes hidden the word is "CAJA", and for a total row it is "Total", and
// MovimientosCuenta ignores both. The row is made current first because MovimientosCuenta reads
// its caption from the current index.
void fSheet::DobleClickHoja(const QModelIndex& indice) {
    if (!indice.isValid()) return;
    const QModelIndex primera = indice.sibling(indice.row(), 0);
    flex_->setCurrentIndex(primera);
    if (modelo_->hasChildren(primera)) flex_->setExpanded(primera, !flex_->isExpanded(primera));
    const std::string texto = db::text::trim(primera.data().toString().toStdString());
    const std::size_t blanco = texto.find(' ');
    MovimientosCuenta(blanco == std::string::npos ? std::string() : db::text::trim(texto.substr(0, blanco)));
}

// Copies the journal lines of an account and its sub-accounts into a work table of its own, then
// loads the grid and the footers from there. Errors are shown as a message and do not leave the
// method, so the window stays open.
void fSheet::MovimientosCuenta(const std::string& codigo) {
    const std::string c = db::text::trim(codigo);
    // Digits only: this turns away headings and names, and it also means the code brings no
    // wildcard of its own into the LIKE pattern below.
    if (!numerico(c)) return;
    CursorEspera espera(s_.PilaCursor[0].get());
    const QModelIndex actual = flex_->currentIndex().sibling(flex_->currentIndex().row(), 0);
    lblSplit_->setText(actual.data().toString().trimmed() + QStringLiteral(" EN (M.N.)"));
    const std::string tabla = db::quoteName(tablaMovimientos_);
    try {
        db::Database& trabajo = s_.BaseTrabajo;
        const int ultimo = std::stoi(s_.MesProceso);
        // The table of period "01" serves as the model for the column types; a column missing
        // there ends the load with a message.
        const db::TableDef def = s_.BaseEmpresa.tableDef(common::NombreTablaMes("Tr", "01", s_.AnoProceso));
        db::TableDef destino;
        destino.name = tablaMovimientos_;
        for (const char* col : kColumnas) {
            const db::FieldDef* f = def.field(col);
            if (!f) throw std::runtime_error(std::string("Falta la columna ") + col);
            db::FieldDef copia = *f;
            // The copied column must take the values selected from the journal, not number itself.
            copia.counter = false;
            destino.fields.push_back(copia);
        }
        // Makes the company's tables reachable from the work connection, so one INSERT ... SELECT
        // can copy between the two databases. It is declared before the transaction and therefore
        // destroyed after it.
        db::Adjunta empresa(trabajo, s_.BaseEmpresa.path(), "empresa_hoja", s_.ClaveBase);
        auto t = trabajo.transaction();
        if (trabajo.hasTable(tablaMovimientos_)) trabajo.dropTable(tablaMovimientos_);
        trabajo.createTable(destino);
        // The account and every account whose code begins with it, from the opening period up
        // to the processing one.
        for (int p = 1; p <= ultimo; ++p) {
            const std::string mes = clsCadenas::PadLeft(std::to_string(p), 2, "0");
            // Each period has its own journal table, named with two digits. For account 10 the
            // pattern "10%" takes in 10, 101 and 1041.
            trabajo.execute("INSERT INTO " + tabla + " (" + listaColumnas() + ") SELECT " + listaColumnas() + " FROM " +
                                empresa.alias() + "." + db::quoteName(common::NombreTablaMes("Tr", mes, s_.AnoProceso)) +
                                " WHERE Cuenta LIKE ?1",
                            {db::Value(c + "%")});
        }
        t.commit();
        // The count is kept in the object because OrdenarMovimientos does nothing while it is 0.
        filasMovimientos_ = static_cast<std::int32_t>(trabajo.scalar("SELECT COUNT(*) FROM " + tabla).value_or(db::Value(0)).toInt());
        if (filasMovimientos_ == 0) return;   // the grid keeps the previous journal
        std::vector<grid::XArrayDB::Fila> filas;
        auto q = trabajo.prepare("SELECT " + listaColumnas() + " FROM " + tabla +
                                 " ORDER BY Fecha_Documento, Tipo_Documento, Serie_Documento, Numero_Documento");
        while (q.step()) {
            grid::XArrayDB::Fila f;
            for (int i = 0; i < q.columnCount(); ++i) f.push_back(q.column(i));
            filas.push_back(std::move(f));
        }
        // A new array replaces the old one, so the grid has to be given the pointer again before
        // ReBind.
        ArregloMovimientos = std::make_shared<grid::XArrayDB>();
        ArregloMovimientos->LoadRows(std::move(filas));
        ArregloMovimientos->Campos.assign(std::begin(kColumnas), std::end(kColumnas));
        grilla_->setArray(ArregloMovimientos);
        grilla_->ReBind();
        // Summed in the database over the raw integer amounts and turned back into currency with
        // fromRaw. The third footer is debit minus credit, so an account with a credit balance
        // shows it negative.
        const db::Currency debe = db::Currency::fromRaw(trabajo.scalar("SELECT SUM(DebeMN) FROM " + tabla).value_or(db::Value(0)).toInt());
        const db::Currency haber = db::Currency::fromRaw(trabajo.scalar("SELECT SUM(HaberMN) FROM " + tabla).value_or(db::Value(0)).toInt());
        pies_[0]->setText(importe(debe));
        pies_[1]->setText(importe(haber));
        pies_[2]->setText(importe(debe - haber));
    } catch (const std::exception& e) {
        MsgRuntimeError(e.what());
    }
}

QString fSheet::Pie(int columna) const {
    switch (columna) {
    case kColDebe: return pies_[0]->text();
    case kColHaber: return pies_[1]->text();
    case kColTipoNumero: return pies_[2]->text();
    default: return {};
    }
}

QString fSheet::CaptionMovimientos() const { return lblSplit_->text(); }

// The mark on a column means it is sorted upwards, and ascendente holds the state before this
// click. Clicking Debe after another column sorts it upwards and marks it; a second click finds
// the mark, sorts downwards and removes it; a third sorts upwards again.
void fSheet::OrdenarMovimientos(int columna) {
    if (filasMovimientos_ == 0 || columna < 0 || columna >= grilla_->ColumnCount()) return;
    bool ascendente = grilla_->ColumnaMarcada(ultimaOrdenada_);
    if (columna != ultimaOrdenada_) {
        grilla_->MarcarColumna(ultimaOrdenada_, false);
        ascendente = false;
    }
    ultimaOrdenada_ = columna;
    grilla_->MarcarColumna(columna, !ascendente);
    const int tipo = grid::TipoPorMarca(grilla_->EditMask(columna), grid::kTipoNumero);
    const int n = ArregloMovimientos->Count(1);
    // The array is sorted, not the work table, and the grid's column number is first translated to
    // the array's. ReBind is needed afterwards to show the new order.
    ArregloMovimientos->QuickSort(0, n - 1, grilla_->ColumnaArreglo(columna), ascendente ? grid::kOrdenDescendente : 0, tipo);
    grilla_->ReBind();
}

// Takes the key and the period from the array, not from the displayed text: the jump gets
// "0100025" and "02" where the grid shows "010-0025" and "ENERO". Without a host, a current row or
// either value nothing happens.
void fSheet::VerComprobante() {
    const int fila = grilla_->Bookmark();
    if (!anfitrion_ || fila < 0 || fila >= ArregloMovimientos->Count(1)) return;
    const std::string clave = db::text::trim(ArregloMovimientos->Value(fila, kColTipoNumero).toText());
    const std::string mes = db::text::trim(ArregloMovimientos->Value(fila, kColMes).toText());
    if (clave.empty() || mes.empty()) return;
    app::SaltarAlVoucher(s_, *anfitrion_, clave, mes, app::PoliticaMes::Cambiar, this);
}

// Returns false when an export is already running, when the viewer cannot be created or when it
// does not open. The rollback object puts exportando_ back on each way out, exceptions included,
// so a failed export does not block the next one.
bool fSheet::Exportar() {
    if (exportando_) return false;
    const QScopedValueRollback<bool> enCurso(exportando_, true);
    auto visor = common::RegistroPlugins::Instancia().Crear<plugins::clsViewWin>("ZQ0VWWIN.clsViewWin");
    if (!visor) {
        MsgError("No se encuentra el visor de reportes ZQ0VWWIN.");
        return false;
    }
    PrepararVisor(*visor, this, s_, "BalanceGeneralSheet.rpt");
    if (!visor->OpencmdImprimir()) return false;
    // FormulasHoja
    visor->Files("xCtb", hoja_.TablaHoja);
    const int periodo = std::stoi(s_.MesProceso);
    const std::pair<const char*, std::string> formulas[] = {
        {"CIA", s_.NombreEmpresa},
        {"MESANO", "Hoja del Balance General Mes de : " + clsCadenas::NombreMes(periodo - 1) + " del " + s_.AnoProceso},
        {"FECSYS", s_.FechaTrabajo},
        {"USER", s_.UsuarioActual},
        {"RUC", s_.RucEmpresa}};
    std::int16_t i = 0;
    // Each formula goes with its name and its position, 0 for CIA up to 4 for RUC, so the order of
    // the list is part of what is passed.
    for (const auto& [nombre, valor] : formulas) visor->Parameters1(nombre, db::Value(valor), 4, i++);
    return visor->cmdImprimiraFileExcel(s_.CarpetaDatos / "BalanceGeneralSheet.Xls");
}

// The window is built only when the host asks for it, so the host, the session and the table
// pointer held by the function must still exist then. A constructor that throws gives a message
// and a null window instead of passing the exception to the host.
void RegistrarVentanaHojaBalance(app::Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* tabla) {
    p.registrarVentana("ConsultaBalance", [&p, &s, tabla]() -> QWidget* {
        try {
            return new fSheet(s, &p, tabla);
        } catch (const std::exception& ex) {
            MsgError("No se pudo preparar la hoja de balance:\n" + std::string(ex.what()));
            return nullptr;
        }
    });
}

// Adds only a function to the shared list; the window is registered when that function is called
// with the host, the session and the environment.
void RegistrarComandoHojaBalance() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        RegistrarVentanaHojaBalance(p, s, &e.tablaVentanas);
    });
}

} // namespace vorlan::queries
