/*
 * Lists stored balances in a grid, by account or by the auxiliaries of one chosen account, and
 * sums or prints them. One class serves both views: a fixed record per view supplies names,
 * captions and session indexes, and the account combo exists only for auxiliaries. Rows pass from
 * FilasSaldos into a shared array that the grid, the sums and the print all read. The account
 * whose rows were last loaded is kept apart from the combo's text, so sums and printing follow
 * what is displayed. Activation enables the tools and reloads the rows when the session's refresh
 * flag is raised; closing disables the tools again.
 */
#include "saldos/VentanaSaldos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "Mensajes.h"
#include "Plugins.h"
#include "RFormato52/RFormato52.h"
#include "clsCadenas.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/VentanaHija.h"
#include "common/clsStack.h"
#include "db/text.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "listgrid/ConsultasListas.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "saldos/ConsultaSaldos.h"
#include "session/ParametrosSesion.h"
#include "session/Sesion.h"

namespace vorlan::app {

namespace {

using common::clsCadenas;

constexpr int kColumnaImprimir = 4;   // the print right of a rights row
constexpr int kTipoRefresco = 5;      // the refresh flag that voucher posting raises

// What differs between the two views. filaDerechos indexes the session's user rights and
// filaRefresco its table of refresh flags, so both must match the layout of those session arrays.
struct DatosVista {
    const char* nombre;
    const char* titulo;
    const char* etiqueta;
    const char* codigo;        // data field and caption of column 0
    const char* captionCodigo;
    int filaDerechos;
    int filaRefresco;
    int lista;                 // the list record of the window's grid manager
    const char* diseno;
};

// The records are function statics, so the returned reference stays valid for the whole run.
const DatosVista& datos(VistaSaldos v) {
    static const DatosVista cuentas{"SumasporCuenta", "Sumas de las Cuentas", "Cuentas con Saldos", "Cuenta", "Cuenta",
                                    61, 2, lista::SumasporCuenta, "SumasporCuenta.grx"};
    static const DatosVista auxiliares{"ConsultaAnalisisdeAuxiliares", "Análisis de Auxiliares", "Auxiliares con Saldos",
                                       "Auxiliar", "Código", 60, 1, lista::AnalisisAuxiliares, "AnalisisAuxiliares.grx"};
    return v == VistaSaldos::Cuentas ? cuentas : auxiliares;
}

// The 17 field names in the column order of FilasSaldos: code, name, 14 periods, Actual. The
// layout, the array's Campos and the amount tests (column 2 onwards) depend on this order.
std::vector<std::string> campos(VistaSaldos v) {
    std::vector<std::string> c{datos(v).codigo, "Nombre"};
    for (int i = 0; i < 14; ++i) c.push_back(clsCadenas::NombreMes(i));
    c.emplace_back("Actual");
    return c;
}

} // namespace

// The accounts view loads its rows here, while the auxiliaries view opens empty until an account
// is chosen. An invalid processing period, or a failed read of the accounts, leaves the
// constructor as an exception.
VentanaSaldos::VentanaSaldos(shell::Sesion& s, Anfitrion* principal, shell::TablaVentanas* ventanas, VistaSaldos vista,
                             QWidget* parent)
    : QWidget(parent), s_(s), principal_(principal), vista_(vista), arreglo_(std::make_shared<grid::XArrayDB>()) {
    const DatosVista& d = datos(vista_);
    setObjectName(QString::fromLatin1(d.nombre));
    setWindowTitle(QString::fromUtf8(d.titulo));
    // Closing the window also deletes it, so a pointer to it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* l = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    Label1_0 = new QLabel(QString::fromUtf8(d.etiqueta), this);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    arriba->addWidget(Label1_0);
    if (vista_ == VistaSaldos::Auxiliares) {
        cmbPlan = new QComboBox(this);
        cmbPlan->setObjectName(QStringLiteral("cmbPlan"));
        cmbPlan->setEditable(true);
        cmbPlan->setInsertPolicy(QComboBox::NoInsert);
        cmbPlan->setMinimumWidth(320);
        arriba->addWidget(cmbPlan);
    }
    arriba->addStretch();
    Check1 = new QCheckBox(QStringLiteral("Moneda &Extranjera"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    arriba->addWidget(Check1);
    cmdStandard = new QPushButton(QStringLiteral("&Sumar"), this);
    cmdStandard->setObjectName(QStringLiteral("cmdStandard"));
    arriba->addWidget(cmdStandard);
    l->addLayout(arriba);
    TDBGrid1 = new grid::TDBGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // The grid in three parts: the code and name, the net balance of every period, the current
    // balance; each under its caption.
    Divisiones = new grid::CabeceraDivisiones(TDBGrid1, this);
    Divisiones->setDivisiones({{vista_ == VistaSaldos::Cuentas ? QStringLiteral("Plan de Cuentas") : QStringLiteral("Auxiliares"), 0, 1},
                               {QStringLiteral("Saldos Netos"), 2, 15},
                               {QStringLiteral("Saldo Actual"), 16, 16}});
    l->addWidget(Divisiones);
    l->setSpacing(0);
    l->addWidget(TDBGrid1);

    // The grid: code, name, the periods up to the processing one, the current balance.
    const int p = PeriodoProceso(s_);
    grid::Diseno diseno{"Default", {}};
    const auto nombres = campos(vista_);
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        const bool monto = i >= 2;
        const int periodo = static_cast<int>(i) - 1;   // 1 the opening
        // The last field is the visibility. With processing period 5, columns 2 to 6 (periods 1 to
        // 5) show and 7 to 15 are hidden; Actual, column 16, escapes the test through i < 16.
        // Hidden columns still hold their data.
        diseno.Columnas.push_back({nombres[i], i == 0 ? d.captionCodigo : nombres[i], i == 1 ? 260 : (i == 0 ? 110 : 95),
                                   monto ? "#" : "", "", !(monto && i < 16 && periodo > p)});
    }
    gestor_ = std::make_unique<clsTDBGridOLE6>(s_, nullptr, ventanas);
    gestor_->setObjectName(QStringLiteral("GridManager"));
    // The manager shares this array with the window; Cargar refills it in place instead of
    // replacing it, so the manager keeps seeing the current rows.
    gestor_->DataArray = arreglo_;
    gestor_->NroArchivo(static_cast<std::int16_t>(d.lista));
    gestor_->Registro().ArchivoDiseno = d.diseno;
    gestor_->Formato(this);
    gestor_->Grid(TDBGrid1);
    TDBGrid1->ApplyLayout(diseno);
    TDBGrid1->modelo().formatoTexto = [this](int c, const db::Value& v) { return texto(c, v); };
    // A negative balance, of a period or the current one, shows in red.
    TDBGrid1->modelo().colorTexto = [](int c, const db::Value& v) {
        // Only amounts below zero are coloured; the default QColor is invalid and stands for no
        // colour of its own, also for zero.
        return c >= 2 && v.toCurrency() < db::Currency() ? QColor(255, 0, 0) : QColor();
    };
    gestor_->abrirMenuEmergente = [this](const QPoint& punto) {
        // The menu is looked up by object name on each request; without a main window or a menu
        // "Sumas" nothing pops up.
        if (auto* menu = s_.VentanaPrincipal ? s_.VentanaPrincipal->findChild<QMenu*>(QStringLiteral("Sumas")) : nullptr)
            menu->popup(punto);
    };
    ColoresGrilla(this, TDBGrid1);

    connect(TDBGrid1, &grid::TDBGrid::DblClick, this, &VentanaSaldos::Sumar);
    connect(cmdStandard, &QPushButton::clicked, this, &VentanaSaldos::Sumar);
    // The other currency lies in another table, so a change of the box reads the rows again; in
    // the auxiliaries view Cargar does nothing while the combo is blank.
    connect(Check1, &QCheckBox::toggled, this, [this] { Cargar(); });
    if (cmbPlan) {
        try {
            // A failure here is told and leaves the combo without entries, but the window still
            // opens.
            cuentas_ = CuentasConAuxiliares(s_);
        } catch (const std::exception& e) {
            MsgError(e.what());
        }
        for (const auto& f : cuentas_) {
            const QString codigo = QString::fromStdString(db::text::trim(f[0].toText()));
            // The item text joins code and name, and the bare code goes in as item data, from
            // where Cargar takes it. Items follow the order of cuentas_, since elegirCuenta uses
            // the combo index on that vector.
            cmbPlan->addItem(codigo + QStringLiteral("  ") + QString::fromStdString(f[1].toText()), codigo);
        }
        // Qt selects the first item added to an empty combo; this removes that choice, so no
        // account looks chosen before its rows are loaded.
        cmbPlan->setCurrentIndex(-1);
        connect(cmbPlan, &QComboBox::activated, this, [this](int) { elegirCuenta(); });
        connect(cmbPlan->lineEdit(), &QLineEdit::returnPressed, this, [this] { elegirCuenta(); });
    }

    marco_ = new queries::MarcoConsulta(*this, s_, principal_, ventanas);
    // Only the accounts view counts as being without data: an empty auxiliaries grid is its normal
    // state until an account is picked.
    marco_->SinDatos = [this] { return vista_ == VistaSaldos::Cuentas && arreglo_->Count(1) == 0; };
    if (principal_ && principal_->mdi())
        connect(principal_->mdi(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            // The area signals every change of its active window, also with a null pointer, so
            // only this window's own activation is let through.
            if (sub && sub->widget() == this && !marco_->Cerrando()) activar();
        });

    if (vista_ == VistaSaldos::Cuentas) {
        CursorEspera espera(s_.PilaCursor[0].get());
        arreglo_->LoadRows(FilasSaldos(s_, vista_, false));
        arreglo_->Campos = campos(vista_);
        gestor_->lRegistros = arreglo_->Count(1);
        TDBGrid1->ReBind();
        TDBGrid1->AjustarAnchos();
        // With no accounts there is nothing to sum, so the button is disabled.
        cmdStandard->setEnabled(arreglo_->Count(1) > 0);
    }
}

VentanaSaldos::~VentanaSaldos() = default;

QString VentanaSaldos::texto(int columna, const db::Value& v) const {
    // Amounts start at column 2. Below that, only an account code is split into its levels; an
    // auxiliary's code and the names appear as stored.
    if (columna >= 2) return QString::fromStdString(v.toCurrency().format("###,###,##0.00"));
    if (columna == 0 && vista_ == VistaSaldos::Cuentas)
        return QString::fromStdString(
            clsCadenas::FormatoCuenta(v.toText(), s_.NivelesCuenta.Niveles, s_.NivelesCuenta.LongitudCuenta));
    return QString::fromStdString(v.toText());
}

// Reads the rows for the chosen account and currency and puts them in the grid. The read goes to a
// local vector first, so on an error the old rows, the selection and cuentaMostrada_ remain as
// they were.
void VentanaSaldos::Cargar() {
    std::string cuenta;
    if (cmbPlan) {
        // A text equal to an item's gives the code in its data; other text is taken as a typed
        // code. Picking "101  Caja" and typing "101" both lead to 101.
        const int i = cmbPlan->findText(cmbPlan->currentText(), Qt::MatchExactly);
        cuenta = i >= 0 ? cmbPlan->itemData(i).toString().toStdString()
                        : db::text::trim(cmbPlan->currentText().toStdString());
        if (cuenta.empty()) return;
    }
    std::vector<grid::XArrayDB::Fila> filas;
    try {
        CursorEspera espera(s_.PilaCursor[0].get());
        filas = FilasSaldos(s_, vista_, Check1->isChecked(), cuenta);
    } catch (const std::exception& e) {
        MsgError(std::string("No se pudieron leer los saldos: ") + e.what());
        return;
    }
    // Selected rows are remembered by row number and would point at other accounts once the rows
    // change.
    TDBGrid1->ClearSelBookmarks();
    arreglo_->LoadRows(std::move(filas));
    arreglo_->Campos = campos(vista_);
    arreglo_->ReDim(arreglo_->Count(1), kColumnasSaldos);
    gestor_->lRegistros = arreglo_->Count(1);
    TDBGrid1->ReBind();
    TDBGrid1->AjustarAnchos();
    // Set only after a successful load, because Sumar and cmdImprimir use it as the account of the
    // displayed rows, whatever the combo says by then.
    if (cmbPlan) cuentaMostrada_ = cuenta;
}

void VentanaSaldos::elegirCuenta() {
    if (cmbPlan->currentText().trimmed().isEmpty()) return;
    Cargar();
    // The same exact match as in Cargar; the index also serves cuentas_, whose column 1 is the
    // account's name for the label.
    const int i = cmbPlan->findText(cmbPlan->currentText(), Qt::MatchExactly);
    if (i >= 0 && static_cast<std::size_t>(i) < cuentas_.size())
        Label1_0->setText(QString::fromStdString(cuentas_[static_cast<std::size_t>(i)][1].toText()));
    TDBGrid1->setFocus();
}

// Sums the selected rows, or the current row when fewer than two are selected, and shows the
// result in ConsultaSaldos. With neither a selection nor a current row the code list is empty and
// the window shows zeros.
void VentanaSaldos::Sumar() {
    const std::vector<int> seleccion = TDBGrid1->SelBookmarks();
    std::vector<std::pair<std::string, std::string>> filas;
    std::vector<std::string> codigos;
    auto fila = [&](int r) {
        return std::pair{db::text::trim(arreglo_->Value(r, 0).toText()), arreglo_->Value(r, 1).toText()};
    };
    // Row numbers outside the array are dropped, so the choice between one row and a sum counts
    // valid rows only.
    for (int r : seleccion)
        if (r >= 0 && r < arreglo_->Count(1)) filas.push_back(fila(r));
    std::string caption, item;
    if (filas.size() < 2) {
        // A single selected row becomes the current one, and the code below then sums it as such.
        if (filas.size() == 1) TDBGrid1->setBookmark(seleccion.front());
        const int actual = TDBGrid1->Bookmark();
        if (actual >= 0 && actual < arreglo_->Count(1)) {
            const auto [codigo, nombre] = fila(actual);
            codigos.push_back(codigo);
            caption = item = codigo + "  " + nombre;
        }
    } else {
        for (const auto& f : filas) codigos.push_back(f.first);
        caption = vista_ == VistaSaldos::Cuentas ? "Suma de Cuentas..." : "Suma de Auxiliares...";
        item = vista_ == VistaSaldos::Cuentas ? "" : "Suma de Auxiliares...";
    }
    SumasSaldos sumas;
    try {
        // The account matters only for auxiliaries; in the accounts view it is empty and
        // SumarSaldos does not use it.
        sumas = SumarSaldos(s_, vista_, Check1->isChecked(), codigos, cuentaMostrada_);
    } catch (const std::exception& e) {
        MsgError(std::string("No se pudieron sumar los saldos: ") + e.what());
        return;
    }
    ConsultaSaldos ventana(s_, s_.VentanaPrincipal);
    ventana.Llenar(sumas, std::move(filas), caption, item);
    // The first handler that is set replaces the next: mostrarSumas, then the host's
    // mostrarDialogo, then a plain modal run. The window lives on the stack, so a handler must be
    // finished with it when it returns.
    if (mostrarSumas) mostrarSumas(ventana);
    else if (principal_ && principal_->mostrarDialogo) principal_->mostrarDialogo(ventana);
    else ventana.exec();
}

// The accounts view only starts a report, preset to the current account. The auxiliaries view
// first copies the grid to a work table, then runs RFormato52 on it, so the print shows the loaded
// rows without reading the balances again.
void VentanaSaldos::cmdImprimir() {
    const common::ParametrosdeSesion p = shell::ParametrosSesion(s_, static_cast<QWidget*>(s_.VentanaPrincipal));
    common::SelectorPlugin selector;
    const int actual = TDBGrid1->Bookmark();
    if (vista_ == VistaSaldos::Cuentas) {
        // The report presets its account range from the grid's current account.
        if (actual >= 0 && actual < arreglo_->Count(1)) selector.tcCuenta = db::text::trim(arreglo_->Value(actual, 0).toText());
        const auto r = common::EjecutarPlugin(common::RegistroPlugins::Instancia(), "ZQ0RSLCT.RSaldosxCta", p, selector);
        if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
            MsgInformation("El reporte \"Análisis de Cuentas por Meses\" (RSaldosxCta) no está disponible todavía.");
        return;
    }
    // An account typed but not loaded does not count: there would be no rows of it to print.
    if (cuentaMostrada_.empty()) {
        MsgInformation("Elija una cuenta para imprimir sus auxiliares.");
        return;
    }
    // The rows shown go to the component's work table, which it drops once printed.
    const std::string tabla = plugins::TablaImpresion(plugins::kReporteAuxiliares);
    try {
        db::Database& w = s_.BaseTrabajo;
        // Dropping, creating and filling the table share one transaction; an error on the way goes
        // to the catch without reaching the commit.
        auto tx = w.transaction();
        // The table name is the same for each print, so a table left from an earlier one has to go
        // before it is created again.
        if (w.hasTable(tabla)) w.dropTable(tabla);
        db::TableDef def;
        def.name = tabla;
        auto campo = [](const std::string& n, db::FieldType t, int tam = 0) {
            db::FieldDef f;
            f.name = n;
            f.type = t;
            f.size = tam;
            return f;
        };
        // The INSERT names no columns, so this order must follow the binding below: the row
        // number, then the 17 grid columns in grid order.
        def.fields = {campo("NroFila", db::FieldType::Long), campo("Codigo", db::FieldType::Text, 11),
                      campo("Nombre", db::FieldType::Text, 80)};
        for (int i = 0; i < 14; ++i) def.fields.push_back(campo(clsCadenas::NombreMes(i), db::FieldType::Currency));
        def.fields.push_back(campo("Actual", db::FieldType::Currency));
        w.createTable(def);
        std::string marcas;
        // Gives "?1, ?2" and so on up to ?18, one marker per field.
        for (std::size_t i = 0; i < def.fields.size(); ++i) marcas += (i ? ", ?" : "?") + std::to_string(i + 1);
        auto ins = w.prepare("INSERT INTO " + db::quoteName(tabla) + " VALUES (" + marcas + ")");
        for (int r = 0; r < arreglo_->Count(1); ++r) {
            ins.bind(1, db::Value(r + 1));
            // Parameter 1 is the row number, so grid column c goes to c + 2: the code to 2 and
            // Actual, column 16, to 18.
            for (int c = 0; c < kColumnasSaldos; ++c) ins.bind(c + 2, arreglo_->Value(r, c));
            ins.step();
            // Makes the prepared statement ready to run again for the next row.
            ins.reset();
        }
        tx.commit();
    } catch (const std::exception& e) {
        MsgError(std::string("No se pudo preparar la impresión: ") + e.what());
        return;
    }
    selector.tiReporte = plugins::kReporteAuxiliares;
    selector.tcCuenta = cuentaMostrada_;
    selector.tcTipo = Check1->isChecked() ? "E" : "N";
    const std::string titulo = "Análisis de Auxiliares de la Cuenta " + cuentaMostrada_ + " " +
                               db::text::trim(Label1_0->text().toStdString()) + " en Moneda " +
                               (Check1->isChecked() ? "Extranjera" : "Nacional");
    const auto r = common::EjecutarPlugin(common::RegistroPlugins::Instancia(), "RFormato52", p, selector, {}, false,
                                          [&](common::ComandoPlugin& c) {
                                              // The plug-in arrives as a general command; only an
                                              // RFormato52 can take the title.
                                              if (auto* reporte = dynamic_cast<plugins::RFormato52*>(&c))
                                                  reporte->Titulo(titulo);
                                          });
    if (r != common::ResultadoPlugin::Ejecutado) {
        try {
            // The component drops the table after printing; when it did not run, that falls to
            // this code. A failure is ignored because the next print drops a leftover table before
            // creating its own.
            if (s_.BaseTrabajo.hasTable(tabla)) s_.BaseTrabajo.dropTable(tabla);
        } catch (...) {
        }
        if (r == common::ResultadoPlugin::NoRegistrado || r == common::ResultadoPlugin::NoEsComando)
            MsgError("El reporte RFormato52 no está instalado.");
    }
}

// Runs when the window becomes the active one: it sets the shared tools for this view and reloads
// rows that a posting has made stale.
void VentanaSaldos::activar() {
    const DatosVista& d = datos(vista_);
    if (principal_) {
        Herramientas& h = principal_->herramientas();
        h.setEnabled("edSeleccionar", true);
        // The right must be exactly 1; any other value leaves the print tool disabled.
        h.setEnabled("prImprimir", s_.DerechosUsuario[static_cast<std::size_t>(d.filaDerechos)][kColumnaImprimir] == 1);
    }
    auto& marca = s_.TablasModificadas[static_cast<std::size_t>(d.filaRefresco)]
                                      [static_cast<std::size_t>(shell::ColumnaRefresco(kTipoRefresco))];
    // The first activation does not reload, since the accounts were read in the constructor and
    // the auxiliaries have no account yet. marca refers to the session's own entry, so setting it
    // to 0 takes the request off for this view's row before the reload.
    if (activada_ && marca != 0) {
        marca = 0;
        Cargar();
    }
    activada_ = true;
    if (cmbPlan) cmbPlan->setFocus();
}

void VentanaSaldos::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Without a main window (tests), activation is the window's own.
    if (!principal_ && e->type() == QEvent::ActivationChange && isActiveWindow() && !marco_->Cerrando()) {
        // activar follows only when the frame's Form_Activate agrees; with a main window the MDI
        // signal connected in the constructor does this work instead.
        if (marco_->Form_Activate()) activar();
    }
}

void VentanaSaldos::closeEvent(QCloseEvent* e) {
    if (principal_) {
        // The tools belong to the main window and outlast this one, so what activar enabled is
        // switched off here.
        Herramientas& h = principal_->herramientas();
        h.setEnabled("edSeleccionar", false);
        h.setEnabled("prImprimir", false);
    }
    // The refresh mark is reset only when the second cursor stack is missing or empty; while it
    // holds entries the mark is left alone.
    if (!s_.PilaCursor[1] || s_.PilaCursor[1]->StackCount() == 0) shell::MarcarTablaModificada(s_, kTipoRefresco, 0);
    e->accept();
}

VentanaSaldos* AbrirVentanaSaldos(shell::Sesion& s, Anfitrion& principal, shell::TablaVentanas* ventanas,
                                  VistaSaldos vista) {
    return static_cast<VentanaSaldos*>(AbrirVentanaHija(
        principal,
        [vista](QWidget* w) {
            // Class and view must both match, so an open accounts window is not taken for the
            // auxiliaries one. This test and the factory below deal only in VentanaSaldos, which
            // is what the static_cast relies on.
            auto* v = qobject_cast<VentanaSaldos*>(w);
            return v && v->Vista() == vista;
        },
        [&] { return new VentanaSaldos(s, &principal, ventanas, vista); }, "No se pudieron leer los saldos: "));
}

} // namespace vorlan::app
