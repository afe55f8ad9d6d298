/*
 * Shows the reconciliation window and turns its events into calls on Conciliacion, which holds the
 * data. Choosing an account loads it, fills the balances and lists the lines of the current filter
 * in the grid's array; double click, space and the two check boxes write marks and bring the
 * figures up to date. The array, the grid's row numbers and the columns of Conciliacion share one
 * order, so a grid row leads straight to its line. The print and search commands use the work
 * table of the last loading. Closing runs descargar once, which unloads the frame and then
 * releases the data object.
 */
#include "ConciliacionBancaria.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "ControlErrores.h"
#include "Mensajes.h"
#include "NombresTablas.h"
#include "Plugins.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/SaltoVoucher.h"
#include "common/VentanaHija.h"
#include "common/clsStack.h"
#include "database/TablasEmpresa.h"
#include "db/text.h"
#include "grid/TDBGrid.h"
#include "grilla/Grilla.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "listgrid/Aperturas.h"
#include "listgrid/ConsultasListas.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"
#include "shell/startup/Inicio.h"
#include "ui_ConciliacionBancaria.h"

namespace vorlan::queries {

namespace {

using C = Conciliacion;
using common::clsCadenas;

constexpr const char* kCaption = "Conciliación Bancaria";
constexpr const char* kFormatoEvento = "FormatText Event";
constexpr const char* kFormatoImporte = "###,###,###,##0.00";
constexpr const char* kFormatoSaldo = "#######,##0.00";
// The refresh flags of the window (row 0): the bank master saved, a journal line saved.
constexpr std::size_t kFilaRefresco = 0;
constexpr std::size_t kRefrescoBancos = 2;
constexpr std::size_t kRefrescoDiario = 7;

// The window's own layout, used when the layout file holds neither the user's nor "Default".
grid::Diseno disenoPropio() {
    // Shortens the table below: a column without further arguments has no mark and no format and
    // is visible.
    auto col = [](const char* campo, const char* caption, int ancho, const char* marca = "", const char* formato = "",
                  bool visible = true) { return grid::ColumnaDiseno{campo, caption, ancho, marca, formato, visible}; };
    return {"Default",
            {col("Abreviatura", "Tipo", 45), col("Numero_Documento", "Número", 95),
             col("Fecha_Documento", "Fecha", 80, "&", kFormatoEvento),
             col("Vencimiento", "Vencimiento", 80, "&", kFormatoEvento), col("Mes", "Mes", 40, "", kFormatoEvento),
             col("Detalle", "Concepto", 180), col("Debe", "Cargo/Debe", 100, "#", kFormatoEvento),
             col("Haber", "Abono/Haber", 100, "#", kFormatoEvento), col("MesPro", "Proc.", 40, "", kFormatoEvento),
             col("Cobrado", "Ok.", 30, "N", kFormatoEvento), col("Cuenta", "Cuenta", 70),
             col("Registro", "Registro", 60, "#"), col("Tipo", "Voucher", 50), col("Numero", "Número Voucher", 95),
             col("Clave", "Clave", 60, "N", "", false)}};
}

// The button of a cell: drawn at the cell's right end; a click on it reports the row.
class BotonCelda : public QStyledItemDelegate {
public:
    BotonCelda(QObject* padre, std::function<void(int)> pulsado)
        : QStyledItemDelegate(padre), pulsado_(std::move(pulsado)) {}

    // Used both for drawing and for testing a click, so the sensitive area is the drawn one.
    // QRect::right() is the last pixel inside, hence the + 1: a cell from 0 to 99 with height 18
    // gets a button from 82 to 99.
    static QRect boton(const QRect& celda) {
        const int ancho = std::min(celda.height(), 20);
        return {celda.right() - ancho + 1, celda.top(), ancho, celda.height()};
    }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // The cell's own text is painted first and the button over its right end.
        QStyledItemDelegate::paint(p, o, i);
        QStyleOptionButton b;
        b.rect = boton(o.rect);
        b.text = QStringLiteral("…");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QApplication::style()->drawControl(QStyle::CE_PushButton, &b, p);
    }
    bool editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& i) override {
        // Acts on the release of the left button within the button's rectangle and consumes it by
        // returning true. Other events, and clicks beside the button, keep the usual behaviour of
        // the cell.
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* r = static_cast<QMouseEvent*>(e);
            if (r->button() == Qt::LeftButton && boton(o.rect).contains(r->position().toPoint())) {
                pulsado_(i.row());
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(e, m, o, i);
    }

private:
    std::function<void(int)> pulsado_;
};

// Runs one step of the window's work under the hourglass; a failure is shown and gives false.
template <class F> bool enEspera(shell::Sesion& s, F&& paso) {
    app::CursorEspera espera(s.PilaCursor[0].get());
    // The steps are called from Qt slots, through which no exception may pass. Callers stop on
    // false and leave the rest of their display work undone.
    try {
        paso();
        return true;
    } catch (const std::exception& e) {
        app::MostrarError(e);
        return false;
    }
}

QString importe(db::Currency c, const char* formato = kFormatoImporte) { return QString::fromStdString(c.format(formato)); }

} // namespace

ConciliacionBancaria::ConciliacionBancaria(shell::Sesion& s, app::Anfitrion* principal, shell::TablaVentanas* ventanas,
                                           QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ConciliacionBancaria>()), s_(s), principal_(principal),
      ventanas_(ventanas), arreglo_(std::make_shared<grid::XArrayDB>()) {
    ui->setupUi(this);
    // The window deletes itself once closed, so whoever opened it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("View"));
    app::CursorEspera espera(s_.PilaCursor[0].get());

    // The search of entry 8 reads the work table by the line's key in the year.
    app::RegistroLista& r = app::ConsultasListas.at(app::lista::Conciliacion);
    r.CampoClave = "Clave";
    r.ArchivoDiseno = kArchivoDiseno;

    auto* g = ui->TDBGrid1;
    // The array's fields follow kColumnas, which lets the rest of the window address them through
    // the enum Columna.
    arreglo_->Campos.assign(C::kColumnas.begin(), C::kColumnas.end());
    g->setArray(arreglo_);
    g->modelo().formatoTexto = [this](int c, const db::Value& v) { return TextoCelda(c, v); };
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    cargarDiseno("Usuario");
    app::ColoresGrilla(this, g);

    // The bank accounts: analytic accounts with a bank whose tax code is not "000099".
    auto* modelo = new QStandardItemModel(0, 2, ui->cmbPlan);
    modelo->setHorizontalHeaderLabels({QStringLiteral("Cuenta"), QStringLiteral("Nombre")});
    // The model has two columns, but a combo box shows the first as its text. That is why
    // currentText() can be read as the account code throughout this window.
    ui->cmbPlan->setModel(modelo);
    auto* lista = new QTableView(ui->cmbPlan);
    lista->verticalHeader()->setVisible(false);
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setMinimumWidth(420);
    ui->cmbPlan->setView(lista);
    ui->cmbPlan->setToolTip(QStringLiteral("Plan de Cuentas"));
    cargarCuentas();

    // The filter and the grid stay disabled until a loading brings at least one line;
    // FiltrarMovimientos enables them.
    ui->cmbMarcados->setCurrentIndex(0);
    ui->cmbMarcados->setEnabled(false);
    g->setEnabled(false);
    // Must exist before the signals below are connected, because their handlers use it without a
    // check.
    datos_ = std::make_unique<Conciliacion>(s_);
    for (QLineEdit* t : {ui->txtSAnterior, ui->txtSActual}) t->setText(importe({}, kFormatoSaldo));
    ui->txtCobrados->setText(QStringLiteral("0"));
    ui->txtTotalDebe->setText(importe({}));
    ui->txtTotalHaber->setText(importe({}));

    connect(ui->cmbPlan, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The combo's rows and xCuentas_ are filled in the same order, so the index finds the
        // name. With nothing chosen the index is -1 and nothing is loaded.
        if (i < 0 || static_cast<std::size_t>(i) >= xCuentas_.size()) return;
        ui->Label2_0->setText(xCuentas_[static_cast<std::size_t>(i)][1]);
        CargarConciliacion();
    });
    connect(ui->cmbMarcados, &QComboBox::currentIndexChanged, this, [this] { FiltrarMovimientos(); });
    connect(g, &grid::TDBGrid::DblClick, this, [this] { MarcarFila(ui->TDBGrid1->Bookmark()); });
    connect(g, &grid::TDBGrid::KeyPress, this, [this](int c) {
        // 32 is the space key, which marks the current line just as a double click does.
        if (c == 32) MarcarFila(ui->TDBGrid1->Bookmark());
    });
    connect(g, &grid::TDBGrid::HeadClick, this,
            [this](int c) { app::OrdenarGrillaPorColumna(*ui->TDBGrid1, c, ColumnaOrden_); });
    connect(g, &grid::TDBGrid::ColResize, this, [this](int) {
        // The layout is stored with each change of a column's width; a failure is only reported
        // and the new width stays on the screen.
        try {
            app::GrabarDisenoGrillaOLE(s_, *ui->TDBGrid1, ColumnaOrden_, kArchivoDiseno);
        } catch (const std::exception& e) {
            app::MsgRuntimeError(e.what());
        }
    });
    // Connected to clicked, which setChecked() does not emit: unticking the box at the end of
    // MarcarTodos does not start it again.
    connect(ui->chkMarcarTodos, &QCheckBox::clicked, this, [this] { MarcarTodos(false); });
    connect(ui->chkInvertir, &QCheckBox::clicked, this, [this] { MarcarTodos(true); });

    marco_ = new MarcoConsulta(*this, s_, principal_, ventanas_);
    marco_->SinDatos = [this] { return swSinBancos_; };
    marco_->QueConfigurar = [this] {
        // The frame asks for a text, so a failed check is returned as the explanation and not
        // thrown.
        try {
            return MotivoSinBancos(s_);
        } catch (const std::exception& e) {
            return std::string("No se pudo revisar el archivo de Bancos: ") + e.what();
        }
    };
    marco_->TablasTrabajo = {datos_->TablaConciliacion(), datos_->TablaMovimientos()};
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // The signal comes for whichever child window becomes active, and with null when none
            // is; only this window's own activation counts, and not while it is closing.
            if (sub && sub->widget() == this && !marco_->Cerrando()) activar();
        });
}

ConciliacionBancaria::~ConciliacionBancaria() { descargar(); }

void ConciliacionBancaria::cargarCuentas() {
    const std::string pl = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Pl]);
    const std::string ba = db::quoteName(s_.ArchivosEmpresa[shell::tabla::Ba]);
    std::vector<std::vector<QString>> filas;
    std::int32_t n = 0;
    try {
        n = app::ContarRegistros(filas, s_.BaseEmpresa,
                                 "SELECT Pl.Cuenta, Pl.Nombre FROM " + pl + " Pl WHERE Pl.Analisis AND Pl.Cuenta IN "
                                 "(SELECT Ba.Cuenta FROM " + ba + " Ba WHERE Ba.Cuenta = Pl.Cuenta AND "
                                 "Ba.Codigo_Sunat <> '000099') ORDER BY Pl.Cuenta");
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudo leer el archivo de Bancos: ") + e.what());
    }
    // Whether banks are missing is decided only up to the first activation; later refreshes of the
    // list leave the answer unchanged.
    if (!swActivado_) swSinBancos_ = n < 1;
    xCuentas_ = std::move(filas);
    if (n < 1) xCuentas_.clear();
    // The account shown stays chosen, without a new loading.
    const QString actual = ui->cmbPlan->currentText();
    // Emptying and refilling the model changes the current index, and each change would load an
    // account. The blocker holds the signals back until the function returns.
    QSignalBlocker bloqueo(ui->cmbPlan);
    auto* modelo = static_cast<QStandardItemModel*>(ui->cmbPlan->model());
    modelo->removeRows(0, modelo->rowCount());
    for (const auto& f : xCuentas_) {
        QList<QStandardItem*> fila;
        // The model owns the items once the row is appended.
        for (int c = 0; c < 2; ++c) fila.append(new QStandardItem(c < static_cast<int>(f.size()) ? f[static_cast<std::size_t>(c)].trimmed() : QString()));
        modelo->appendRow(fila);
    }
    // The account is looked up again by its code, as its row may have moved. When it is no longer
    // in the list, findText gives -1 and nothing is chosen.
    ui->cmbPlan->setCurrentIndex(actual.isEmpty() ? -1 : ui->cmbPlan->findText(actual));
}

void ConciliacionBancaria::cargarDiseno(const std::string& nombre) {
    auto* g = ui->TDBGrid1;
    g->LayoutFileName = app::ArchivoDisenoGrilla(s_, kArchivoDiseno);
    // The layout asked for, else the shipped one, else (no layout file) the window's own design.
    bool cargado = false;
    // A layout that fails to load is no error here: the loop goes on to "Default", and cargado
    // stays false when that fails too.
    for (const std::string& n : {nombre, std::string("Default")}) {
        g->LayoutName = n;
        try {
            g->LoadLayout();
            cargado = true;
            break;
        } catch (const std::exception&) {
        }
    }
    if (!cargado) g->ApplyLayout(disenoPropio());
    // The column of the button depends on the layout, so the delegates of the previous one are
    // removed before the button is set again.
    for (int c = 0; c < g->ColumnCount(); ++c) g->setItemDelegateForColumn(c, nullptr);
    const int boton = g->ColumnIndex("Numero");
    // The view does not take ownership of a column delegate; the grid, given as parent, deletes
    // it. A layout without "Numero" has no button.
    if (boton >= 0) g->setItemDelegateForColumn(boton, new BotonCelda(g, [this](int fila) { IrAlVoucher(fila); }));
    ColumnaOrden_ = 0;
    g->ReBind();
}

bool ConciliacionBancaria::CargarConciliacion() {
    // A false result stands for no account chosen as well as for a failed loading, whose message
    // has already been shown.
    const std::string cuenta = db::text::trim(ui->cmbPlan->currentText().toStdString());
    if (cuenta.empty()) return false;
    if (!enEspera(s_, [&] { datos_->CargarConciliacion(cuenta); })) return false;
    mostrarCuenta();
    return true;
}

void ConciliacionBancaria::mostrarCuenta() {
    app::RegistroLista& r = app::ConsultasListas.at(app::lista::Conciliacion);
    // Search and print read the same query as the grid. It names this window's work table, so the
    // shared entry is written again with each account shown.
    r.SqlConsulta = datos_->SqlGrilla();
    r.SqlImpresion = r.SqlConsulta;
    r.SqlOrderBy = C::kOrden;
    ui->txtNumero->setText(QString::fromStdString(datos_->NumeroCuenta()));
    ui->txtMoneda->setText(QString::fromStdString(datos_->Moneda()));
    mostrarSaldos();
    FiltrarMovimientos();
}

void ConciliacionBancaria::mostrarSaldos() {
    // Going by the values assigned, the first box holds the book balance and the second the bank
    // balance, not an earlier and a current one.
    ui->txtSAnterior->setText(importe(datos_->SaldoContable(), kFormatoSaldo));
    ui->txtSActual->setText(importe(datos_->SaldoBancario(), kFormatoSaldo));
}

void ConciliacionBancaria::mostrarTotales() {
    const TotalesFiltro& t = datos_->Totales();
    ui->txtCobrados->setText(QString::number(t.documentos));
    ui->txtTotalDebe->setText(importe(t.debe));
    ui->txtTotalHaber->setText(importe(t.haber));
}

void ConciliacionBancaria::FiltrarMovimientos() {
    if (ui->cmbPlan->currentText().trimmed().isEmpty() || !datos_->Cargada()) return;
    std::vector<C::Fila> filas;
    const auto filtro = static_cast<FiltroMarcas>(std::max(0, ui->cmbMarcados->currentIndex()));
    // On failure the amounts are set to zero and the function ends before the array is touched.
    if (!enEspera(s_, [&] { filas = datos_->FiltrarMovimientos(filtro); })) {
        ui->txtTotalDebe->setText(importe({}));
        ui->txtTotalHaber->setText(importe({}));
        return;
    }
    mostrarTotales();
    arreglo_->LoadRows(std::move(filas));
    // The bounds come from the row count and the 17 names of kColumnas, so they are also defined
    // when the filter lists no line.
    arreglo_->ReDim(arreglo_->Count(1), static_cast<std::int32_t>(C::kColumnas.size()));
    // The lines arrive in the order of kOrden, so an earlier sort by a column heading no longer
    // applies.
    ColumnaOrden_ = 0;
    ui->TDBGrid1->ReBind();
    // An empty result enables nothing but disables nothing either: after a filter without lines
    // the user can still choose another one.
    if (arreglo_->Count(1) > 0) {
        ui->cmbMarcados->setEnabled(true);
        ui->TDBGrid1->setEnabled(true);
        ui->TDBGrid1->setBookmark(0);
        ui->TDBGrid1->setFocus();
    }
}

void ConciliacionBancaria::MarcarFila(int fila) {
    // A message box runs its own event loop, so a second key or click could arrive while a mark is
    // being handled; the flag turns it away. The rollback object clears it on each way out.
    if (ocupado_ || app::CursorOcupadoVisible()) return;
    if (fila < 0 || fila >= arreglo_->Count(1)) return;
    const QScopedValueRollback<bool> enCurso(ocupado_, true);
    // Works on a copy, so the array keeps the old mark unless the write succeeds.
    C::Fila linea = arreglo_->FilaEn(fila);
    ResultadoMarca r = ResultadoMarca::SinCuenta;
    if (!enEspera(s_, [&] { r = datos_->MarcarLinea(linea); })) return;
    switch (r) {
    case ResultadoMarca::Hecho:
        // Only the mark differs in the listed line, so one cell and one grid row are refreshed
        // instead of listing everything again. Totals and balances were already brought up to date
        // by MarcarLinea.
        arreglo_->SetValue(fila, C::cCobrado, linea[C::cCobrado]);
        ui->TDBGrid1->RefreshRow(fila);
        mostrarTotales();
        mostrarSaldos();
        break;
    case ResultadoMarca::SinDerecho:
        app::MsgError("No tiene autorización para modificar la Conciliación Bancaria.");
        break;
    case ResultadoMarca::MesBloqueado: app::ShowStandardMessage(7); break;
    case ResultadoMarca::MesPosterior: {
        // The period the line was cleared in.
        const std::string mes = db::text::trim(linea[C::cMesPro].toText());
        // The conversion finds a number: MesPosterior is returned only when the leading digits of
        // this text exceed the processing period.
        const int p = std::stoi(mes);
        app::MsgInformation("Retire el Check en el Mes de " +
                            (p >= 1 && p <= 14 ? clsCadenas::NombreMes(p - 1) : mes) + " antes de proceder.");
        break;
    }
    case ResultadoMarca::SinCuenta: break;
    }
}

void ConciliacionBancaria::MarcarTodos(bool invertir) {
    QCheckBox* caja = invertir ? ui->chkInvertir : ui->chkMarcarTodos;
    if (ocupado_ || app::CursorOcupadoVisible() || ui->cmbPlan->currentText().trimmed().isEmpty()) return;
    const QScopedValueRollback<bool> enCurso(ocupado_, true);
    // Right and lock are tested before the question, so the user is not asked to confirm something
    // that would be refused.
    switch (datos_->PuedeMarcar()) {
    case ResultadoMarca::SinDerecho:
        app::MsgError("No tiene autorización para modificar la Conciliación Bancaria.");
        return;
    case ResultadoMarca::MesBloqueado: app::ShowStandardMessage(7); return;
    case ResultadoMarca::SinCuenta: return;
    default: break;
    }
    // The click has already changed the box: only ticking it starts the process, unticking does
    // nothing.
    if (!caja->isChecked()) return;
    const std::string pregunta = invertir ? "¿ Desea INVETIR las marcas de los documentos ?"
                                          : "¿ Desea MARCAR TODOS los documentos ?";
    if (!app::MsgQuestionDefaultYes("Este proceso es irreversible.\n" + pregunta)) return;
    MarcaGeneral r;
    if (!enEspera(s_, [&] { r = datos_->MarcarTodos(invertir); })) return;
    // Conciliacion has already loaded the account again; this only shows the new state, the
    // current filter included.
    mostrarCuenta();
    // The box works as a button: it is unticked so that the next click ticks it and starts the
    // process again.
    caja->setChecked(false);
    // Tells how many lines kept their marks because they were cleared in a later period.
    if (r.omitidas > 0)
        app::MsgInformation(std::to_string(r.omitidas) +
                            (r.omitidas == 1 ? " documento conciliado en un mes posterior no se modificó."
                                             : " documentos conciliados en un mes posterior no se modificaron."));
}

void ConciliacionBancaria::IrAlVoucher(int fila) {
    if (!principal_ || fila < 0 || fila >= arreglo_->Count(1)) return;
    const auto& l = arreglo_->FilaEn(fila);
    // The voucher's key is type and number without their blanks: "11" and "000123" give
    // "11000123". The month is passed on its own.
    const std::string clave = db::text::trim(l[C::cTipo].toText()) + db::text::trim(l[C::cNumero].toText());
    app::SaltarAlVoucher(s_, *principal_, clave, db::text::trim(l[C::cMes].toText()), app::PoliticaMes::Rechazar, this);
}

QString ConciliacionBancaria::TextoCelda(int columna, const db::Value& v) const {
    auto* g = ui->TDBGrid1;
    // Goes by the field name and not the column number, because a layout may place the columns in
    // any order.
    const std::string campo = g->DataField(columna);
    if (db::text::equalsNoCase(campo, "Mes") || db::text::equalsNoCase(campo, "MesPro")) {
        static const char* kMeses[] = {"Ape", "Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                       "Jul", "Ago", "Set", "Oct", "Nov", "Dic", "Cie"};
        const std::string t = db::text::trim(v.toText());
        // Text that is no process month becomes 0 and is shown unchanged. "03" gives 3 and so
        // kMeses[2], "Feb", since the opening period takes number 1.
        const int m = common::EsMesProceso(t) ? std::stoi(t) : 0;
        return m >= 1 && m <= 14 ? QString::fromLatin1(kMeses[m - 1]) : QString::fromStdString(t);
    }
    if (db::text::equalsNoCase(campo, "Cobrado")) return v.toInt() != 0 ? QStringLiteral("✔") : QString();
    // The next choice goes by the column's caption; when it has no format for it, the grid's own
    // text is used.
    if (const auto t = app::FormatoColumnas(g->Caption(columna), v, s_.NivelesCuenta)) return QString::fromStdString(*t);
    return g->modelo().textoCelda(-1, v);
}

void ConciliacionBancaria::cmdImprimir() {
    if (ui->cmbPlan->currentText().trimmed().isEmpty() || !datos_->Cargada()) return;
    const common::ParametrosdeSesion p = shell::ParametrosSesion(s_, static_cast<QWidget*>(s_.VentanaPrincipal));
    common::SelectorPlugin selector;
    // The report is chosen by the currency of the loaded account, in which the work table's
    // amounts are kept as well.
    selector.tiReporte = datos_->Extranjera() ? kReporteExtranjera : kReporteNacional;
    selector.tcCuenta = datos_->Cuenta();
    bool preparado = true;
    const auto r = common::EjecutarPlugin(common::RegistroPlugins::Instancia(), kReporte, p, selector, {}, false,
                                          [&](common::ComandoPlugin& c) {
                                              // The plugin is known by name only, so its type is
                                              // tested before it is given the work table and the
                                              // book balance. Another type counts as not available
                                              // and leads to the same message below.
                                              auto* reporte = dynamic_cast<ReporteConciliacion*>(&c);
                                              if (!reporte) {
                                                  preparado = false;
                                                  return;
                                              }
                                              reporte->tcfWrk(datos_->TablaConciliacion());
                                              reporte->tcurSaldo(datos_->SaldoContable());
                                          });
    if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando || !preparado)
        app::MsgInformation("El reporte \"Conciliación Bancaria\" (RBimonetario) no está disponible todavía.");
}

void ConciliacionBancaria::cmdBuscar() {
    if (!datos_->Cargada()) return;
    app::AbrirBusqueda(s_, app::lista::Conciliacion, kCaption);
    const std::string clave = app::ConsultasListas.at(app::lista::Conciliacion).ClaveHallada;
    // An empty key means that no line was found or chosen; the grid then stays where it is.
    if (clave.empty()) return;
    // The key with the month is compared because Registro alone could match a line of another
    // month. A line the current filter leaves out is not in the array, and the current row stays.
    const auto fila = arreglo_->Find(0, C::cClave, db::Value(clave), grid::kOrdenAscendente, grid::kComparaIgual,
                                     grid::kTipoTexto);
    if (fila >= 0) ui->TDBGrid1->setBookmark(fila);
}

void ConciliacionBancaria::cmdGrid1() {
    cargarDiseno("Default");
    app::ColoresGrilla(this, ui->TDBGrid1);
}

void ConciliacionBancaria::activar() {
    auto& fila = s_.TablasModificadas[kFilaRefresco];
    // Comes before swActivado_ is set, so a bank saved between opening and first activation still
    // counts in swSinBancos_.
    if (fila[kRefrescoBancos] != 0) {
        cargarCuentas();
        fila[kRefrescoBancos] = 0;
    }
    // The first activation follows directly on the constructor and loads nothing; from the second
    // on, a saved journal line loads the account again.
    if (!swActivado_) {
        swActivado_ = true;
    } else if (fila[kRefrescoDiario] != 0) {
        // Cleared before the loading, so a failing one is not repeated at each activation.
        fila[kRefrescoDiario] = 0;
        if (datos_->Cargada()) CargarConciliacion();
    }
}

void ConciliacionBancaria::descargar() {
    // Called from closeEvent and again from the destructor; the flag lets the work be done once.
    if (descargada_) return;
    descargada_ = true;
    // The destructor comes through here, so an error while restoring the menu is swallowed and the
    // release below still takes place.
    try {
        if (principal_ && ventanas_)
            shell::EstadoMenuGrilla(s_, principal_->herramientas(), *ventanas_, Conciliacion::kFilaDerechos, false,
                                    app::lista::Conciliacion);
    } catch (...) {
    }
    // The frame goes first, while the work tables whose names it was given still exist; releasing
    // datos_ then drops them.
    if (marco_) marco_->Form_Unload();
    datos_.reset();
}

void ConciliacionBancaria::closeEvent(QCloseEvent* e) {
    descargar();
    e->accept();
}

ConciliacionBancaria* AbrirConciliacionBancaria(shell::Sesion& s, app::Anfitrion& principal,
                                                shell::TablaVentanas* ventanas) {
    // The cast relies on the two functions passed in: one accepts only windows of this class, the
    // other creates one.
    return static_cast<ConciliacionBancaria*>(app::AbrirVentanaHija(
        principal, [](QWidget* w) { return qobject_cast<ConciliacionBancaria*>(w) != nullptr; },
        [&] { return new ConciliacionBancaria(s, &principal, ventanas); },
        "No se pudo abrir la conciliación bancaria: "));
}

void RegistrarConciliacionBancaria() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        // The command keeps references to the host, the session and the environment, so all three
        // must live as long as it can be called.
        p.registrarComando("ConciliacionBancaria", [&p, &s, &e] { AbrirConciliacionBancaria(s, p, &e.tablaVentanas); });
        // The print, search and layout commands of the main window name this window.
        p.registrarNombreVentana("ConciliacionBancaria");
    });
}

} // namespace vorlan::queries
