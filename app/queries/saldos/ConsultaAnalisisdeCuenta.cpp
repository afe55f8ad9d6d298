/*
 * Lets the user pick a range of accounts and months, a currency and a line order, and shows the
 * resulting account analysis in a grid. PrepararReporte passes the choices to AnalisisCuenta,
 * which fills a work table, then copies that whole table into ModeloAnalisis, so painting works
 * from memory and runs no queries. The combo boxes depend on each other: the first account and the
 * first month limit what the second ones offer. Double-clicking a journal line opens its voucher,
 * and Exportar hands the report the work table itself, not the rows held by the grid.
 */
#include "saldos/ConsultaAnalisisdeCuenta.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>

#include "Mensajes.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "clsCadenas.h"
#include "common/BuscarenVista.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/VentanaHija.h"
#include "common/clsStack.h"
#include "common/SaltoVoucher.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "session/Sesion.h"
#include "ui/messages.h"
#include "ui_ConsultaAnalisisdeCuenta.h"

namespace vorlan::app {

namespace {

using common::clsCadenas;
using C = AnalisisCuenta;

// Grid column 0 is the row number, so grid column n shows analysis column n - 1: "Debe" is grid
// column 12 and C::cDebe is 11. The two marks after cAnalisis, cEsTotal and cNroFila, stay in the
// row data but get no grid column. A change in the Col order must be carried over here and in
// kAnchos.
const char* const kEncabezados[21] = {"Fila", "Cuenta", "Nombre Cuenta", "Auxiliar", "Nombre Auxiliar", "Fecha",
                                      "Tipo Documento", "Serie", "Nro. Documento", "T/C", "Moneda", "Saldo Anterior",
                                      "Debe", "Haber", "Saldo Auxiliar", "Saldo Actual", "Glosa", "Voucher", "Número",
                                      "Mes", "Cta.Analitica"};
// Widths in twips, in the order of kEncabezados; the constructor divides them by kTwipsPorPixel.
const int kAnchos[21] = {600, 960, 2190, 1200, 1995, 1260, 495, 600, 1320, 645, 420,
                         1575, 1365, 1395, 1260, 1425, 2325, 555, 1260, 585, 960};

} // namespace

// ---- the grid's model ----------------------------------------------------------------------

void ModeloAnalisis::setFilas(std::vector<Fila> filas) {
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

// Grouping alters only the displayed text of grid columns 1 to 4 (account, its name, auxiliary,
// its name), so just those are announced as changed. With no rows there would be no valid last
// index to pass, hence the check.
void ModeloAnalisis::setAgrupar(bool v) {
    agrupar_ = v;
    if (!filas_.empty()) emit dataChanged(index(0, 1), index(rowCount() - 1, 4));
}

// Builds the text of one cell from the stored value; a null gives an empty cell before any
// formatting is tried. The caller must pass a valid row and a column from 0 to 20.
QString ModeloAnalisis::texto(int fila, int columna) const {
    if (columna == 0) return QString::number(fila + 1);
    const auto& f = filas_[static_cast<std::size_t>(fila)];
    const db::Value& v = f[static_cast<std::size_t>(columna - 1)];
    if (v.isNull()) return {};
    const int c = columna - 1;
    if (agrupar_ && c <= C::cAuNom && fila > 0) {
        // A cell equal to the one above, with every cell to its left equal too, is shown once.
        const auto& anterior = filas_[static_cast<std::size_t>(fila - 1)];
        // The comparison uses the stored values of the row above, not its displayed text, so a run
        // of three equal rows shows the value once and leaves both others blank. Comparing from
        // column 0 up to c matters when two accounts share an auxiliary: the auxiliary's code is
        // shown again on the first row of the second account, because the account differs.
        bool igual = true;
        for (int k = 0; k <= c && igual; ++k)
            igual = db::text::trim(anterior[static_cast<std::size_t>(k)].toText()) == db::text::trim(f[static_cast<std::size_t>(k)].toText());
        if (igual) return {};
    }
    switch (c) {
    case C::cFecha: return QString::fromStdString(v.toDate().format("DD/MM/YYYY"));
    case C::cCambio: return QString::fromStdString(db::Currency::fromDouble(v.toDouble()).format("##0.000"));
    case C::cSaldoInicial:
    case C::cDebe:
    case C::cHaber:
    case C::cSaldoAuxiliar:
    case C::cSaldoCuenta: return QString::fromStdString(v.toCurrency().format("###,###,###,##0.00"));
    case C::cAnalisis: return v.toInt() ? QStringLiteral("Sí") : QStringLiteral("No");
    default: return QString::fromStdString(v.toText());
    }
}

QVariant ModeloAnalisis::data(const QModelIndex& i, int role) const {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const auto& f = filas_[static_cast<std::size_t>(i.row())];
    // Only total rows whose cAnalisis mark is non-zero get the dark background, white text and
    // bold font. Among them, a blank auxiliary gives the darker grey (64) and a filled one the
    // lighter (128).
    const bool totalAnalitica = f[C::cEsTotal].toInt() == 1 && f[C::cAnalisis].toInt() != 0;
    const bool sinAuxiliar = db::text::trim(f[C::cAuxiliar].toText()).empty();
    switch (role) {
    case Qt::DisplayRole: return texto(i.row(), i.column());
    case Qt::TextAlignmentRole: {
        const int c = i.column() - 1;
        if (i.column() == 0) return int(Qt::AlignCenter);
        // Here c counts analysis columns, while the background colours below test grid columns: 14
        // and 15 there are cSaldoAuxiliar (13) and cSaldoCuenta (14).
        if (c == C::cNumeroDoc || c == C::cCambio || (c >= C::cSaldoInicial && c <= C::cSaldoCuenta))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (totalAnalitica) return sinAuxiliar ? QColor(64, 64, 64) : QColor(128, 128, 128);
        if (i.column() == 14) return QColor(224, 238, 224);
        if (i.column() == 15) return QColor(211, 211, 211);
        return {};
    case Qt::ForegroundRole:
        if (totalAnalitica) return QColor(Qt::white);
        return {};
    case Qt::FontRole:
        if (totalAnalitica) {
            QFont fuente;
            fuente.setBold(true);
            return fuente;
        }
        return {};
    default: return {};
    }
}

QVariant ModeloAnalisis::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole && section >= 0 && section < 21) return QString::fromUtf8(kEncabezados[section]);
    if (role == Qt::BackgroundRole) return QColor(192, 192, 192);
    return {};
}

// ---- the window ----------------------------------------------------------------------------

ConsultaAnalisisdeCuenta::ConsultaAnalisisdeCuenta(shell::Sesion& s, Anfitrion* principal,
                                                   shell::TablaVentanas* ventanas, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConsultaAnalisisdeCuenta>()), s_(s), principal_(principal),
      analisis_(std::make_unique<AnalisisCuenta>(s)), modelo_(new ModeloAnalisis(this)) {
    ui->setupUi(this);
    // Closing deletes the window, and with it analisis_, whose work tables are dropped at that
    // moment.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("View"));
    ui->VSGrid1->setModel(modelo_);
    ui->VSGrid1->verticalHeader()->setVisible(false);
    ui->VSGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->VSGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 21; ++c) ui->VSGrid1->setColumnWidth(c, kAnchos[c] / Anfitrion::kTwipsPorPixel);

    CursorEspera espera(s_.PilaCursor[0].get());
    // The lists are filled before their signals are connected, so loading does not run the
    // handlers once per item.
    cargarCuentas();
    const int m = std::stoi(s_.MesProceso);
    // The item text is taken from a zero-based index but the item data is the period number: with
    // MesProceso at 3 the data are 1, 2 and 3.
    for (int k = 0; k < m; ++k) ui->cmbMes1->addItem(QString::fromStdString(clsCadenas::NombreMes(k)), k + 1);
    connect(ui->cmbMes1, &QComboBox::currentIndexChanged, this, [this] { mes1Elegido(); });
    ui->cmbMes1->setCurrentIndex(m - 1);
    // Called directly because setCurrentIndex emits nothing when the index is unchanged, as with a
    // single month, where index 0 is already current; cmbMes2 would then stay empty.
    mes1Elegido();

    // plan1Cambiado rebuilds cmbPlan2 with its signals blocked, so the button state has to be
    // refreshed here afterwards.
    connect(ui->cmbPlan1, &QComboBox::currentTextChanged, this, [this] {
        plan1Cambiado();
        comprobarCuentas();
    });
    connect(ui->cmbPlan2, &QComboBox::currentTextChanged, this, [this] { comprobarCuentas(); });
    connect(ui->cmdStandard, &QPushButton::clicked, this, &ConsultaAnalisisdeCuenta::cmdStandard_Click);
    connect(ui->cmdExcel, &QPushButton::clicked, this, [this] { Exportar(); });
    connect(ui->Check1, &QCheckBox::toggled, modelo_, &ModeloAnalisis::setAgrupar);
    connect(ui->VSGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { Saltar(i.row()); });
    // Both boxes start blank. Clearing them after the connections lets comprobarCuentas disable
    // cmdStandard until two accounts are entered.
    ui->cmbPlan1->setCurrentIndex(-1);
    ui->cmbPlan2->setCurrentIndex(-1);

    marco_ = new queries::MarcoConsulta(*this, s_, principal_, ventanas);
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // The signal comes for whichever subwindow is activated, and can come with null, so
            // the toolbar is touched only when this window is the one and is not closing. Printing
            // also depends on the user's right.
            if (sub && sub->widget() == this && !marco_->Cerrando()) {
                principal_->herramientas().setEnabled("edSeleccionar", true);
                principal_->herramientas().setEnabled("prImprimir", s_.DerechosUsuario[61][4] == 1);
                ui->cmbPlan1->setFocus();
            }
        });
}

// Defined here, where the generated ui header makes the Ui class complete, as its unique_ptr needs
// in order to delete it.
ConsultaAnalisisdeCuenta::~ConsultaAnalisisdeCuenta() = default;

void ConsultaAnalisisdeCuenta::cargarCuentas() {
    // The lists come from the national balance table whatever the currency chosen.
    const std::string& sa = s_.ArchivosEmpresa[shell::tabla::Sa];
    const std::string& pl = s_.ArchivosEmpresa[shell::tabla::Pl];
    try {
        auto st = s_.BaseEmpresa.prepare("SELECT Sa.Cuenta, Pl.Nombre FROM " + db::quoteName(sa) + " Sa INNER JOIN " +
                                         db::quoteName(pl) + " Pl ON Sa.Cuenta = Pl.Cuenta WHERE Sa.Tipo = '01' "
                                         "ORDER BY Sa.Cuenta");
        while (st.step()) {
            const QString codigo = QString::fromStdString(db::text::trim(st.columnText(0)));
            const QString texto = codigo + QStringLiteral("  ") + QString::fromStdString(st.columnText(1));
            // The text shows code and name, while the bare trimmed code travels as item data for
            // cuenta() and plan1Cambiado to read.
            ui->cmbPlan1->addItem(texto, codigo);
            ui->cmbPlan2->addItem(texto, codigo);
        }
    } catch (const std::exception& e) {
        MsgError(std::string("No se pudo leer el plan de cuentas: ") + e.what());
    }
}

// Returns the account code of box 1 or, for another number, box 2. The item is looked up by its
// text and not by currentIndex, because the box is editable and plan1Cambiado sets its text
// without moving the index. Picking "101  Caja" gives "101" from the item data; typing "101"
// matches no item and is returned trimmed, without a check that the account exists.
std::string ConsultaAnalisisdeCuenta::cuenta(int caja) const {
    QComboBox* c = caja == 1 ? ui->cmbPlan1 : ui->cmbPlan2;
    const int i = c->findText(c->currentText(), Qt::MatchExactly);
    if (i >= 0) return c->itemData(i).toString().toStdString();
    return db::text::trim(c->currentText().toStdString());
}

void ConsultaAnalisisdeCuenta::plan1Cambiado() {
    // The last account offered starts at the first one.
    const std::string desde = cuenta(1);
    if (desde.empty()) return;
    const QString texto2 = ui->cmbPlan2->currentText();
    // clear and addItem would otherwise fire currentTextChanged while the list is half built. They
    // also replace the edit text, which is why it is saved first and put back at the end.
    QSignalBlocker bloqueo(ui->cmbPlan2);
    ui->cmbPlan2->clear();
    for (int i = 0; i < ui->cmbPlan1->count(); ++i) {
        const std::string codigo = ui->cmbPlan1->itemData(i).toString().toStdString();
        // Keeps the codes at or after the first account: from 101, 102 and 103, a start of 102
        // leaves 102 and 103. The start may be a typed code that is not in the list.
        if (db::text::compareJet(codigo, desde) >= 0) ui->cmbPlan2->addItem(ui->cmbPlan1->itemText(i), ui->cmbPlan1->itemData(i));
    }
    ui->cmbPlan2->setEditText(texto2);
}

// Offers as last month only those from the first month to MesProceso, so the range cannot be
// inverted. With MesProceso 5 and the third month chosen, l is 2 and the items carry 3, 4 and 5,
// with 5 selected.
void ConsultaAnalisisdeCuenta::mes1Elegido() {
    const int l = ui->cmbMes1->currentIndex();
    ui->cmbMes2->clear();
    if (l < 0) {
        ui->cmbMes2->setEnabled(false);
        return;
    }
    const int m = std::stoi(s_.MesProceso);
    for (int k = l; k < m; ++k) ui->cmbMes2->addItem(QString::fromStdString(clsCadenas::NombreMes(k)), k + 1);
    ui->cmbMes2->setEnabled(true);
    ui->cmbMes2->setCurrentIndex(ui->cmbMes2->count() - 1);
}

void ConsultaAnalisisdeCuenta::comprobarCuentas() {
    ui->cmdStandard->setEnabled(!ui->cmbPlan1->currentText().trimmed().isEmpty() &&
                                !ui->cmbPlan2->currentText().trimmed().isEmpty());
}

void ConsultaAnalisisdeCuenta::cmdStandard_Click() {
    int periodo = 0;
    try {
        // A period of 1 or more stops the analysis with a message, and so does a failure to find
        // it out; the work tables are not touched in either case.
        periodo = queries::PeriodoPorRecuperar(s_);
    } catch (const std::exception& e) {
        MsgError(e.what());
        return;
    }
    if (periodo >= 1) {
        vorlan::ui::showMessage(queries::MensajeRecuperacion(periodo), "Error", vorlan::ui::Icon::Critical);
        return;
    }
    PrepararReporte();
}

// Returns false when an account is blank, a month is missing or the preparation fails, and true
// once the grid is loaded, even with zero rows.
bool ConsultaAnalisisdeCuenta::PrepararReporte() {
    OpcionesAnalisis o;
    o.cuentaDesde = cuenta(1);
    o.cuentaHasta = cuenta(2);
    o.mesDesde = ui->cmbMes1->currentData().toInt();
    o.mesHasta = ui->cmbMes2->currentData().toInt();
    o.extranjera = ui->opMoneda_1->isChecked();
    o.ordenFecha = ui->opOrden_1->isChecked();
    if (o.cuentaDesde.empty() || o.cuentaHasta.empty()) return false;
    // currentData of a box without a selection converts to 0, which is below the first period.
    if (o.mesDesde < 1 || o.mesHasta < 1) {
        MsgError("Elija los meses del análisis.");
        return false;
    }
    // A long run shows its progress in the status bar and keeps the screen painted; the window
    // takes no input meanwhile.
    Herramientas* h = principal_ ? &principal_->herramientas() : nullptr;
    auto estado = [h](const std::string& t) {
        if (h) h->setCaption("Status", t);
    };
    setEnabled(false);
    CursorEspera espera(s_.PilaCursor[0].get());
    estado("Preparando análisis de cuentas...");
    std::vector<ModeloAnalisis::Fila> filas;
    bool hecho = false;
    try {
        const auto n = analisis_->Preparar(o, [&](std::int64_t k) {
            estado("Preparando análisis de cuentas: " + std::to_string(k) + " filas");
            // Lets the status bar repaint during the run; user input is excluded so that a click
            // cannot start a second preparation inside this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        filas.reserve(static_cast<std::size_t>(n.value_or(0)));
        // The rowid order is the display order, and SELECT * must return the columns in the order
        // of the Col enum, since the model reads each value by that position.
        auto st = s_.BaseTrabajo.prepare("SELECT * FROM " + db::quoteName(analisis_->TablaAnalisis()) + " ORDER BY rowid");
        while (st.step()) {
            ModeloAnalisis::Fila f;
            f.reserve(static_cast<std::size_t>(st.columnCount()));
            for (int c = 0; c < st.columnCount(); ++c) f.push_back(st.column(c));
            filas.push_back(std::move(f));
            if (filas.size() % 50000 == 0) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        hecho = true;
    } catch (const std::exception& e) {
        // Leaving before setFilas keeps the earlier rows in the grid, which match the work tables
        // that a failed Preparar leaves in place. The window must be enabled again on this path
        // too.
        setEnabled(true);
        estado("Listo...");
        MsgError(std::string("No se pudo preparar el análisis: ") + e.what());
        return false;
    }
    setEnabled(true);
    estado("Listo...");
    modelo_->setFilas(std::move(filas));
    if (hecho && modelo_->rowCount() > 0) {
        ui->cmdExcel->setEnabled(true);
        if (h) h->setEnabled("edBuscar", true);
    }
    return true;
}

void ConsultaAnalisisdeCuenta::Saltar(int fila) {
    if (fila < 0 || fila >= modelo_->rowCount() || !principal_) return;
    const auto& f = modelo_->filas()[static_cast<std::size_t>(fila)];
    const std::string mes = db::text::trim(f[C::cMes].toText());
    // Total rows and rows without a month have no single voucher to open.
    if (mes.empty() || f[C::cEsTotal].toInt() == 1) return;
    // The voucher key is type and number joined: "01" and "000123" give "01000123".
    const std::string clave = db::text::trim(f[C::cTipo].toText()) + db::text::trim(f[C::cNumero].toText());
    SaltarAlVoucher(s_, *principal_, clave, mes, PoliticaMes::Cambiar, this);
}

bool ConsultaAnalisisdeCuenta::Exportar(std::filesystem::path archivo) {
    if (exportando_) return false;
    // Refuses a second export while one is running; the rollback clears the flag on every return
    // and on an exception.
    const QScopedValueRollback<bool> enCurso(exportando_, true);
    if (archivo.empty()) archivo = s_.CarpetaDatos / "AnalisisdeCuenta.xlsx";
    plugins::clsViewWin visor;
    queries::PrepararVisor(visor, this, s_, "AnalisisdeCuentasVista.rpt");
    if (!visor.OpencmdImprimir()) return false;
    visor.Files("Tr", analisis_->TablaAnalisis());
    visor.Parameters1("CIA", db::Value(s_.NombreEmpresa), 4, 0);
    const std::string nombre = "Cuentas : " + cuenta(1) + " - " + cuenta(2) + " Mes de : " +
                               ui->cmbMes1->currentText().toStdString() + " - " + ui->cmbMes2->currentText().toStdString() +
                               " del " + s_.AnoProceso + " en Moneda " +
                               (ui->opMoneda_0->isChecked() ? "Nacional" : "Extranjera");
    visor.Parameters1("NOMBRE", db::Value(nombre), 4, 1);
    return visor.cmdImprimiraFileExcel(archivo);
}

void ConsultaAnalisisdeCuenta::cmdBuscar() { app::cmdBuscar(this, s_.VentanaPrincipal); }

void ConsultaAnalisisdeCuenta::closeEvent(QCloseEvent* e) {
    if (principal_) {
        Herramientas& h = principal_->herramientas();
        // The toolbar belongs to the main window, so the buttons this window enabled are switched
        // off when it goes.
        for (const char* k : {"edBuscar", "edSeleccionar", "prImprimir"}) h.setEnabled(k, false);
    }
    if (!s_.PilaCursor[1] || s_.PilaCursor[1]->StackCount() == 0) shell::MarcarTablaModificada(s_, 5, 0);
    // The search dialog refers to this window, which is about to be deleted, so it is closed
    // first; one opened for another window is left alone.
    if (auto* d = DialogoBuscarenVista(); d && d->Formato() == this) d->close();
    e->accept();
}

ConsultaAnalisisdeCuenta* AbrirAnalisisdeCuenta(shell::Sesion& s, Anfitrion& principal, shell::TablaVentanas* ventanas) {
    // The cast relies on both callbacks dealing only in this class: the first recognises such a
    // window, the second creates one.
    return static_cast<ConsultaAnalisisdeCuenta*>(AbrirVentanaHija(
        principal, [](QWidget* w) { return qobject_cast<ConsultaAnalisisdeCuenta*>(w) != nullptr; },
        [&] { return new ConsultaAnalisisdeCuenta(s, &principal, ventanas); },
        "No se pudo abrir el análisis de cuentas: "));
}

} // namespace vorlan::app
