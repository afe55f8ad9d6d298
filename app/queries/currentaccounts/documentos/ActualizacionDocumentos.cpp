/*
 * Builds a work table of pending documents for the accounts chosen and shows a statement or
 * delinquency report from it. Accounts come from a double click in the tree, from marked nodes or,
 * for a list-bar click, from the selection already held. These routes meet in HeaderIcon, which
 * fills the table, and then in imprimir, which shows the report; the table must be built first.
 * They share iRango, sWhereVariasCuentas, sWhereRangos and the header text, which serves as both
 * report subtitle and source of the current account code. The window holds an entry on the
 * session's window stack from construction to close.
 */
#include "ActualizacionDocumentos.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QListWidget>
#include <QTreeWidget>
#include <span>

#include "Mensajes.h"
#include "Rangos.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0VWWIN/clsViewWin.h"
#include "common/Formularios.h"
#include "common/MarcoConsulta.h"
#include "common/clsStack.h"
#include "host/Anfitrion.h"
#include "host/Herramientas.h"
#include "session/Sesion.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Inicio.h"
#include "ui_ActualizacionDocumentos.h"

namespace vorlan::queries {

namespace {

constexpr int kOpcionDerechos = 5;
constexpr int kTipoVentana = 12;   // this window's entry on the stack of windows that block period changes
constexpr int kClave = Qt::UserRole;          // list-bar item: its key; tree node: the account code
constexpr int kMarca = Qt::UserRole + 1;      // tree node: marked
// Key of the root node, which is no account. The handlers tell the root by its lack of a parent,
// not by this key.
constexpr const char* kRaiz = "Tabla";

// The pictures of the header, by the number the window gives them.
const char* const kImagenes[] = {"documentos", "documentos", "cuentas", "cuentas", "calendario", "calendario",
                                 "calendario", "cambio", "cambio", "cambio", "personas"};

QIcon icono(const char* nombre) { return QIcon(QStringLiteral(":/iconos/%1.svg").arg(QLatin1String(nombre))); }

// An item of the list bar and the report it runs: the statement of pending documents for the
// items of the first group, the delinquency for those of the second.
struct ItemBarra {
    const char* texto;
    // Unique across both tables, since a click is resolved by key alone; hence "Rangos" in one and
    // "Rangos1" in the other.
    const char* clave;
    std::int16_t rango;   // the range kind the window keeps for the next account chosen
    const char* imagen;   // the item's picture
    std::int16_t tipo;    // the report's kind
    int cabecera;         // the header's picture once the report is shown; 0 keeps it
};
// With "Semanal", iRango becomes 2, the report kind is 2 and the header ends with picture 5.
// "Rangos" has 0, so the picture set by HeaderIcon stays.
const ItemBarra kVencimiento[] = {{"Diario", "Diario", 1, "calendario", 1, 4},
                                  {"Semanal", "Semanal", 2, "calendario", 2, 5},
                                  {"Mensual", "Mensual", 3, "calendario", 3, 6},
                                  {"Por Auxiliar", "Auxiliar", 4, "personas", 4, 10},
                                  {"Rangos", "Rangos", 4, "buscar", 4, 0}};
// "Rangos1" is the one item whose two kinds differ: the table is built with 4 and the report runs
// with 1.
const ItemBarra kMorosidad[] = {{"M.Nacional", "Nacional", 1, "cambio", 1, 7},
                                {"M.Extranjera", "Extranjera", 2, "cambio", 2, 8},
                                {"Ambas", "Ambas", 3, "cambio", 3, 9},
                                {"Rangos", "Rangos1", 4, "buscar", 1, 0}};

// Creates the stack on first use and leaves it in the session, so that the windows of one session
// count on the same stack. Entry 0 of PilaCursor is a different stack, the one handed to
// CursorEspera.
shell::clsStack& pilaVentanas(shell::Sesion& s) {
    if (!s.PilaCursor[1]) s.PilaCursor[1] = std::make_shared<shell::clsStack>();
    return *s.PilaCursor[1];
}

} // namespace

ActualizacionDocumentos::ActualizacionDocumentos(shell::Sesion& s, app::Anfitrion* principal,
                                                 shell::TablaVentanas* ventanas, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::ActualizacionDocumentos>()), s_(s), principal_(principal),
      ventanas_(ventanas) {
    ui->setupUi(this);
    // Closing deletes the object, so a pointer to the window is good only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("Tag", QStringLiteral("View"));
    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 1, 2);
    app::CursorEspera espera(s_.PilaCursor[0].get());
    // Checked before the Push below, so that a session without a manager leaves the window stack
    // untouched. RegistrarVentanaDocumentos catches the exception and tells the user.
    if (!s_.GestorBases) throw std::logic_error("Sin gestor de bases de datos");
    // One table name for the window's whole life: each new selection is built under it, and the
    // reports read it.
    tablaPendientes_ = s_.GestorBases->FileTemp(s_.BaseTrabajo);
    // Paired with the single Pop in closeEvent.
    pilaVentanas(s_).Push(db::Value(kTipoVentana));

    // The two arrays have 5 and 4 items and so different types; the explicit spans give both pairs
    // the same type, which the braced list needs.
    for (const auto& [lista, items] : {std::pair{ui->lstVencimiento, std::span<const ItemBarra>(kVencimiento)},
                                       std::pair{ui->lstMorosidad, std::span<const ItemBarra>(kMorosidad)}}) {
        for (const ItemBarra& i : items) {
            auto* item = new QListWidgetItem(icono(i.imagen), QString::fromUtf8(i.texto), lista);
            item->setData(kClave, QString::fromLatin1(i.clave));
        }
        connect(lista, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { lstbarDocumentos_ItemClick(item->data(kClave).toString().toStdString()); });
    }
    connect(ui->lstbarDocumentos, &QToolBox::currentChanged, this, [this](int g) { lstbarDocumentos_GroupChange(g); });
    connect(ui->cmdTipo, &QPushButton::clicked, this, [this] { cmdTipo_Click(); });
    connect(ui->TreeTipo, &QTreeWidget::itemDoubleClicked, this, [this] { TreeTipo_DblClick(); });
    // The buttons are found by object name, so cmdStandard_0 to cmdStandard_2 must keep their
    // names in the form. The index reaches the handler as 0 mark, 1 unmark, 2 accept.
    for (int i = 0; i < 3; ++i)
        connect(findChild<QPushButton*>(QStringLiteral("cmdStandard_%1").arg(i)), &QPushButton::clicked, this,
                [this, i] { cmdStandard_Click(i); });

    ui->cmdTipo->setText(QStringLiteral("Ninguna Cuenta"));
    cabecera(1);
    // Stays disabled until the account pane has been used, because an item click takes its account
    // from the header.
    ui->lstbarDocumentos->setEnabled(false);
    ui->vsTreeTipo->hide();

    auto* raiz = new QTreeWidgetItem(ui->TreeTipo, QStringList{QStringLiteral("Cuentas")});
    raiz->setData(0, kClave, QString::fromLatin1(kRaiz));
    raiz->setIcon(0, icono("documentos"));
    try {
        for (const auto& [cuenta, nombre] : CuentasConDocumentos(s_)) {
            // Code, one blank, name: CuentaCabecera cuts the header at the first blank, so a code
            // must not contain one.
            auto* n = new QTreeWidgetItem(raiz, QStringList{QString::fromStdString(cuenta + " " + nombre)});
            n->setData(0, kClave, QString::fromStdString(cuenta));
            marcar(n, false);
        }
        // An empty tree says what to set up for it to list accounts.
        if (raiz->childCount() == 0) {
            const QString motivo = QString::fromStdString(MotivoSinCuentas(s_));
            ui->PnlHeader->setText(motivo);
            ui->PnlHeader->setToolTip(motivo);
            raiz->setToolTip(0, motivo);
        }
    } catch (const std::exception& e) {
        app::MsgError(std::string("No se pudieron leer las cuentas con documentos: ") + e.what());
    }
    raiz->setExpanded(true);

    // Lets an account be double-clicked before any list-bar item has been chosen: it gets the
    // statement of kind 1.
    iRango = 1;
    dialogoRangos_ = new Rangos(s_, this);
    dialogoRangos_->setWindowFlag(Qt::Window);
    // Replaceable hook. lstbarDocumentos_ItemClick reads d.Resultado as soon as it returns, so a
    // replacement must not return before the range is settled.
    MostrarRangos = [this](Rangos& d) {
        if (principal_ && principal_->mostrarDialogo) principal_->mostrarDialogo(d);
        else d.exec();
    };

    marco_ = new MarcoConsulta(*this, s_, principal_, ventanas_);
    marco_->TablasTrabajo = {tablaPendientes_};
    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 1, 1);
}

// Defined here, where the Ui class is complete, as its unique_ptr needs in order to delete it.
ActualizacionDocumentos::~ActualizacionDocumentos() = default;

// Changes only what it is given: a number outside 1 to 10 keeps the picture, and a null text keeps
// the text.
void ActualizacionDocumentos::cabecera(int imagen, const QString* texto) {
    if (imagen >= 1 && imagen < static_cast<int>(std::size(kImagenes))) ui->PnlHeader->setIcon(icono(kImagenes[imagen]));
    if (texto) ui->PnlHeader->setText(*texto);
}

void ActualizacionDocumentos::marcar(QTreeWidgetItem* nodo, bool marcado) {
    nodo->setData(0, kMarca, marcado);
    nodo->setIcon(0, icono(marcado ? "verificar" : "cuentas"));
}

// A null node, or one that never had a mark set, such as the root, counts as unmarked.
bool ActualizacionDocumentos::Marcado(const QTreeWidgetItem* nodo) const {
    return nodo && nodo->data(0, kMarca).toBool();
}

// Searches the accounts under the root and returns null when the code is not listed.
QTreeWidgetItem* ActualizacionDocumentos::NodoCuenta(const std::string& cuenta) const {
    const QTreeWidgetItem* raiz = ui->TreeTipo->topLevelItem(0);
    for (int i = 0; raiz && i < raiz->childCount(); ++i)
        if (raiz->child(i)->data(0, kClave).toString().toStdString() == cuenta) return raiz->child(i);
    return nullptr;
}

// "1201 Clientes" gives "1201"; a text without a blank comes back whole, since find then returns
// npos.
std::string ActualizacionDocumentos::CuentaCabecera() const {
    const std::string t = ui->PnlHeader->text().toStdString();
    return t.substr(0, t.find(' '));
}

// A plain switch, not a counter: the first call with false enables the controls again, even inside
// a longer operation that had disabled them.
void ActualizacionDocumentos::ocupado(bool si) {
    ui->lstbarDocumentos->setEnabled(!si);
    ui->cmdTipo->setEnabled(!si);
}

// Undoes cmdTipo_Click. Each way out of the pane ends here, also when nothing was chosen or the
// table could not be built, or the report area would stay hidden.
void ActualizacionDocumentos::cerrarPanel() {
    ui->vsTreeTipo->hide();
    ui->vsPrint->show();
    ocupado(false);
}

void ActualizacionDocumentos::cmdTipo_Click() {
    ocupado(true);
    // The account pane takes the report's place while it is open, so that the tree and its panel
    // keep their width in a window of any size.
    ui->vsPrint->hide();
    ui->vsTreeTipo->show();
    // Brings the marking panel into line with the open group, since the pane may have been opened
    // under either.
    lstbarDocumentos_GroupChange(ui->lstbarDocumentos->currentIndex());
    ui->TreeTipo->setFocus();
}

// Group 0 is the statement and the other the delinquency. nodoClick and HeaderIcon test the same
// index, so the order of the pages in the form matters.
void ActualizacionDocumentos::lstbarDocumentos_GroupChange(int grupo) {
    // Several accounts are marked only for the statement.
    ui->vsRigth->setVisible(grupo == 0);
}

// Chooses one account alone: the list of several is dropped, though the marks in the tree remain.
// The root is ignored.
void ActualizacionDocumentos::TreeTipo_DblClick() {
    QTreeWidgetItem* nodo = ui->TreeTipo->currentItem();
    if (!nodo || !nodo->parent()) return;
    sWhereVariasCuentas.clear();
    seleccionPorDobleClic_ = true;
    nodoClick(nodo);
}

// Acts only on the flag raised by a double click and lowers it at once, so one double click gives
// one selection. The header text is set before the report is requested because datosCabecera reads
// it as the subtitle.
void ActualizacionDocumentos::nodoClick(QTreeWidgetItem* nodo) {
    if (!seleccionPorDobleClic_) return;
    seleccionPorDobleClic_ = false;
    if (!ui->vsTreeTipo->isVisible() || !nodo || !nodo->parent()) return;
    const QString texto = nodo->text(0);
    cabecera(2, &texto);
    const bool hecho = HeaderIcon(1, {nodo->data(0, kClave).toString().toStdString()});
    cerrarPanel();
    if (!hecho) return;
    if (ui->lstbarDocumentos->currentIndex() == 0) VerDocumentosPendientes(iRango);
    else VerMorosidad(iRango);
}

void ActualizacionDocumentos::cmdStandard_Click(int indice) {
    if (!ui->vsTreeTipo->isVisible()) return;
    QTreeWidgetItem* nodo = ui->TreeTipo->currentItem();
    // With no account node current, any of the three buttons just closes the pane and the
    // selection stays as it was.
    if (!nodo || !nodo->parent()) {
        cerrarPanel();
        return;
    }
    if (indice == 0 || indice == 1) {
        marcar(nodo, indice == 0);
        return;
    }
    // Rebuilt from the marks in tree order: with the first and third accounts marked, the list
    // holds those two and the header shows the third. With no marks it stays empty, and later item
    // clicks fall back to the header's account.
    sWhereVariasCuentas.clear();
    const QTreeWidgetItem* raiz = ui->TreeTipo->topLevelItem(0);
    QString ultimo;
    for (int i = 0; i < raiz->childCount(); ++i) {
        const QTreeWidgetItem* n = raiz->child(i);
        if (!Marcado(n)) continue;
        sWhereVariasCuentas.push_back(n->data(0, kClave).toString().toStdString());
        ultimo = n->text(0);
    }
    if (sWhereVariasCuentas.empty()) {
        cerrarPanel();
        return;
    }
    // The header names the last marked account.
    cabecera(2, &ultimo);
    const bool hecho = HeaderIcon(2, sWhereVariasCuentas);
    cerrarPanel();
    if (!hecho) return;
    if (VerDocumentosPendientes(iRango)) cabecera(4);
}

void ActualizacionDocumentos::lstbarDocumentos_ItemClick(const std::string& clave) {
    const ItemBarra* elegido = nullptr;
    bool pendientes = false;
    for (const ItemBarra& i : kVencimiento)
        if (clave == i.clave) {
            elegido = &i;
            pendientes = true;
        }
    for (const ItemBarra& i : kMorosidad)
        if (clave == i.clave) elegido = &i;
    if (!elegido) return;
    // Set before HeaderIcon, which reads it as the kind of the selection, and kept for accounts
    // chosen later.
    iRango = elegido->rango;
    const bool rangos = clave == "Rangos" || clave == "Rangos1";
    if (rangos) {
        Rangos& d = *dialogoRangos_;
        // The dialog starts from the range in force, and what it leaves in Resultado replaces it.
        // That range goes into each later selection too, whichever item or account starts it.
        d.Resultado = sWhereRangos;
        d.Cuenta = CuentaCabecera();
        if (MostrarRangos) MostrarRangos(d);
        sWhereRangos = d.Resultado;
    }
    const std::vector<std::string> cuentas =
        sWhereVariasCuentas.empty() ? std::vector<std::string>{CuentaCabecera()} : sWhereVariasCuentas;
    if (!HeaderIcon(1, cuentas)) return;

    const bool hecho = pendientes ? VerDocumentosPendientes(elegido->tipo) : VerMorosidad(elegido->tipo);
    if (hecho && elegido->cabecera) cabecera(elegido->cabecera);
    if (rangos) {
        // The item tells whether a range holds.
        QListWidget* lista = clave == "Rangos" ? ui->lstVencimiento : ui->lstMorosidad;
        for (int k = 0; k < lista->count(); ++k)
            if (lista->item(k)->data(kClave).toString().toStdString() == clave)
                lista->item(k)->setIcon(icono(sWhereRangos.vacio() ? "buscar" : "candado"));
    }
}

// Prepares the table for the given accounts and returns false, after telling the user, if that
// failed; callers then must not run the report. Mode 2 means marked accounts; mode 1 still shows
// "Varias Cuentas" while a list of several is held.
bool ActualizacionDocumentos::HeaderIcon(std::int16_t modo, const std::vector<std::string>& cuentas) {
    app::CursorEspera espera(s_.PilaCursor[0].get());
    ocupado(true);
    // Lets the disabled controls repaint before the build blocks the thread; user input is left
    // out so that a click cannot start a second build inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (const auto f = FechaPendientes(s_.MesProceso, s_.AnoProceso))
        ui->txtFecha->setText(QString::fromStdString(f->display()));
    const bool familiaVencimiento = ui->lstbarDocumentos->currentIndex() == 0;
    const bool varias = modo == 2 || !sWhereVariasCuentas.empty();
    ui->cmdTipo->setText(varias ? QStringLiteral("Varias Cuentas") : QStringLiteral("Cuenta"));
    cabecera(modo + 1);

    SeleccionPendientes sel;
    sel.familia = familiaVencimiento ? FamiliaPendientes::Vencimiento : FamiliaPendientes::Morosidad;
    // The range kind, not the report kind that the caller passes on to the report afterwards.
    sel.tipo = iRango;
    sel.cuentas = cuentas;
    sel.rango = sWhereRangos;
    bool hecho = true;
    try {
        ConstruirPendientes(s_, tablaPendientes_, sel);
    } catch (const std::exception& e) {
        // The previous table and report stay.
        hecho = false;
        app::MsgError(std::string("No se pudieron preparar los documentos pendientes: ") + e.what());
    }
    ocupado(false);
    if (principal_) shell::MostrarEstado(s_, principal_->herramientas(), 1, 1);
    return hecho;
}

// Read at the moment of printing, so the header text and the list of accounts must already be
// those of the new report.
CabeceraPendientes ActualizacionDocumentos::datosCabecera() const {
    CabeceraPendientes c;
    c.subtitulo = ui->PnlHeader->text().toStdString();
    c.variasCuentas = !sWhereVariasCuentas.empty();
    c.graficos = ui->chkGraficos->isChecked();
    return c;
}

bool ActualizacionDocumentos::imprimir(const ReportePendientes& r) {
    ocupado(true);
    app::CursorEspera espera(s_.PilaCursor[0].get());
    // The previous viewer object goes; the control keeps its report until a new one is shown.
    visor_ = std::make_unique<plugins::clsViewWin>();
    // The viewer is a member so that it outlives this call. A report that could not be prepared is
    // not shown, and false goes back to the caller, which then leaves the header picture alone.
    bool hecho = PrepararReportePendientes(*visor_, this, s_, r, tablaPendientes_);
    if (hecho) hecho = visor_->cmdVentana(ui->CrView1);
    ocupado(false);
    return hecho;
}

bool ActualizacionDocumentos::VerDocumentosPendientes(std::int16_t tipo) {
    return imprimir(ReporteVencimiento(s_, tipo, datosCabecera()));
}

bool ActualizacionDocumentos::VerMorosidad(std::int16_t tipo) {
    return imprimir(ReporteMorosidad(s_, tipo, datosCabecera()));
}

void ActualizacionDocumentos::closeEvent(QCloseEvent* e) {
    // The unloading runs once even if a second close event arrives; a repeated Pop would take
    // another window's entry.
    if (!descargada_) {
        descargada_ = true;
        try {
            auto& pila = pilaVentanas(s_);
            // Before the count is read below, so that it covers only the windows left: with two
            // open, closing one leaves 1 and the period commands stay blocked.
            pila.Pop();
            if (principal_) {
                auto& h = principal_->herramientas();
                // The period commands come back only with the last window that blocks them.
                shell::EstadoMenuProceso(s_, h, pila.StackCount() == 0);
                if (ventanas_) {
                    shell::EstadoMenuEdicion(s_, h, *ventanas_, kOpcionDerechos, false);
                    shell::EstadoMenuGrilla(s_, h, *ventanas_, kOpcionDerechos, false, kTipoVentana);
                }
            }
        } catch (const std::exception&) {
        }
        // Released while the control that shows its report still exists.
        visor_.reset();
        if (dialogoRangos_) dialogoRangos_->close();
    }
    e->accept();
}

// The factory keeps references to the host and the session and the table pointer, so all three
// must outlive the registration. It returns null once the user has been told of a failure;
// otherwise the window deletes itself on close.
void RegistrarVentanaDocumentos(app::Anfitrion& p, shell::Sesion& s, shell::TablaVentanas* tabla) {
    p.registrarVentana("ActualizacionDocumentos", [&p, &s, tabla]() -> QWidget* {
        try {
            return new ActualizacionDocumentos(s, &p, tabla);
        } catch (const std::exception& ex) {
            app::MsgError("No se pudo abrir la ventana de documentos pendientes:\n" + std::string(ex.what()));
            return nullptr;
        }
    });
}

// Only queues the registration: the window becomes known when the list is run with a host, a
// session and an environment. The address of the environment's window table is kept, so the
// environment must stay alive.
void RegistrarComandoDocumentos() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        RegistrarVentanaDocumentos(p, s, &e.tablaVentanas);
    });
}

} // namespace vorlan::queries
