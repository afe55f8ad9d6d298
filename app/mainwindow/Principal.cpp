#include "mainwindow/Principal.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCursor>
#include <QIcon>
#include <QLineEdit>
#include <QLinearGradient>
#include <QDialog>
#include <QProgressBar>
#include <QCloseEvent>
#include <QChildEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QAbstractSpinBox>
#include <QTextEdit>
#include <QPushButton>
#include <clocale>
#include <cstring>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>
#include <algorithm>
#include <functional>
#include <map>

#include "clsCadenas.h"
#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "db/text.h"
#include "host/Derechos.h"
#include "host/Herramientas.h"
#include "mainwindow/Disposicion.h"
#include "ui/messages.h"

namespace vorlan::app {
namespace {

// Status-bar tools: key, tooltip.
struct HerramientaEstado {
    const char* key;
    const char* tooltip;
};
constexpr HerramientaEstado kEstado[] = {
    {"Status", "Estado del Sistema"}, {"Empresa", "Empresa en Proceso"}, {"Mes", "Mes en Proceso"},
    {"Bloqueo", "Mes Bloqueado"},     {"Codigo", "Código de la Empresa"}, {"Fecha", "Fecha del Sistema"},
    {"Usuario", "Nombre del Usuario"},
};

// The pictures of the tools: our own drawings in the resource folder "iconos".
struct Dibujo {
    const char* key;
    const char* icono;
};
constexpr Dibujo kDibujos[] = {
    {"prEmpresa", "empresa"},        {"prCreaEmp", "empresa"},          {"prMes", "calendario"},
    {"prFecha", "fecha"},            {"prImprimir", "imprimir"},        {"Transacciones", "asiento"},
    {"ActualizacionDocumentos", "pendientes"}, {"Plan", "cuentas"},     {"ActivoFijo", "activo"},
    {"Auxiliares", "personas"},      {"Documentos", "documentos"},      {"Vouchers", "tipos"},
    {"Grupos", "grupos"},            {"Cambios", "cambio"},             {"ConciliacionBancaria", "conciliacion"},
    {"Bancos", "banco"},             {"GenerarPLE", "ple"},             {"edCopiar", "copiar"},
    {"edPegar", "pegar"},            {"edBuscar", "buscar"},            {"edGrilla", "grilla"},
    {"BusquedaPeriodo", "busquedaperiodo"}, {"utIndex", "indice"},      {"Consistencia", "verificar"},
    {"utCierre", "recuperar"},       {"Calculadora", "calculadora"},    {"Backup", "backup"},
    {"Formato_5_1", "libro"},        {"Formato_5_2", "libro"},          {"Formato_6_1", "libro"},
    {"Formato_8_1", "libro"},        {"Formato_14_1", "libro"},         {"Formato_3_1", "balance"},
    {"Formato_3_17", "balance"},     {"Formato_3_18", "balance"},       {"Formato_3_20", "balance"},
    {"reNaturaleza", "balance"},     {"Formato_3_2", "banco"},          {"ConsultaEstadodeCuentaxCuentas", "estadocuenta"},
    {"ConsultaEstadodeCuentaxAuxiliar", "estadocuenta"}, {"ConsultaAnalisisdeAuxiliares", "analisis"},
    {"SAgrupacion", "agrupacion"},   {"AporAgrupacion", "agrupacion"},  {"reAnaCuentas", "analisis"},
    {"SumasporCuenta", "suma"},      {"Consultas", "consultas"},
};

// The control of `raiz` that carries the access letter of Alt+`tecla`, as the press that letter
// makes on it: a button clicked, a tab shown, a label's buddy or a group's first box given the
// focus. Empty when none of its visible, enabled controls carries it.
std::function<void()> AccionDeLetra(QWidget* raiz, int tecla) {
    const QKeySequence buscada(static_cast<int>(Qt::AltModifier) | tecla);
    const auto lleva = [&](const QString& texto) { return !texto.isEmpty() && QKeySequence::mnemonic(texto) == buscada; };
    const auto alcanzable = [&](const QWidget* c) { return c->isVisibleTo(raiz) && c->isEnabled() && c->window() == raiz->window(); };
    // In the order Tab visits them, so that the first in the window wins.
    std::vector<QWidget*> controles;
    for (QWidget* c = raiz->nextInFocusChain(); c && c != raiz; c = c->nextInFocusChain())
        if (raiz->isAncestorOf(c)) controles.push_back(c);
    for (QWidget* c : raiz->findChildren<QWidget*>())
        if (std::find(controles.begin(), controles.end(), c) == controles.end()) controles.push_back(c);
    for (QWidget* c : controles) {
        if (!alcanzable(c)) continue;
        QPointer<QWidget> control(c);
        if (auto* b = qobject_cast<QAbstractButton*>(c); b && lleva(b->text()))
            return [control, b] {
                if (!control) return;
                if (b->focusPolicy() != Qt::NoFocus) b->setFocus(Qt::ShortcutFocusReason);
                b->click();
            };
        if (auto* t = qobject_cast<QTabBar*>(c))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i) && t->isTabEnabled(i) && lleva(t->tabText(i)))
                    return [control, t, i] {
                        if (control) t->setCurrentIndex(i);
                    };
        if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy() && alcanzable(l->buddy()) && lleva(l->text())) {
            QPointer<QWidget> companero(l->buddy());
            return [companero] {
                if (companero) companero->setFocus(Qt::ShortcutFocusReason);
            };
        }
        if (auto* g = qobject_cast<QGroupBox*>(c); g && lleva(g->title()))
            return [control, g] {
                if (!control) return;
                for (QWidget* f = g->nextInFocusChain(); f && f != g; f = f->nextInFocusChain())
                    if (g->isAncestorOf(f) && f->isVisible() && f->isEnabled() && (f->focusPolicy() & Qt::TabFocus)) {
                        f->setFocus(Qt::ShortcutFocusReason);
                        return;
                    }
            };
    }
    return {};
}

// A control that takes the text of the keys typed into it.
bool TomaTexto(const QObject* o) {
    if (const auto* e = qobject_cast<const QLineEdit*>(o)) return !e->isReadOnly();
    if (const auto* c = qobject_cast<const QComboBox*>(o)) return c->isEditable();
    if (const auto* t = qobject_cast<const QTextEdit*>(o)) return !t->isReadOnly();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(o)) return !t->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(o) != nullptr;
}

QIcon dibujo(const char* nombre) { return QIcon(QStringLiteral(":/iconos/%1.svg").arg(QLatin1String(nombre))); }

struct Tecla {
    Qt::Key tecla;
    const char* comando;
};
constexpr Tecla kTeclas[] = {
    {Qt::Key_F1, "hpContenido"}, {Qt::Key_F2, "prEmpresa"}, {Qt::Key_F3, "prMes"},
    {Qt::Key_F4, "prFecha"},     {Qt::Key_F5, "Transacciones"}, {Qt::Key_F6, "Plan"},
    {Qt::Key_F7, "Auxiliares"},  {Qt::Key_F8, "Cambios"},   {Qt::Key_F9, "ActualizacionDocumentos"},
    {Qt::Key_F11, "Vouchers"},   {Qt::Key_F12, "Documentos"},
};

} // namespace

Principal::Principal(QWidget* parent) : QMainWindow(parent), herramientas_(new Herramientas(this)), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("Principal"));
    mostrarDialogo = [](QDialog& d) { d.exec(); };
    setCentralWidget(mdi_);
    construir();
    setWindowTitle(QString::fromStdString(captionVersion()));
    // The access letters of the active child window go to its controls before the menus'.
    qApp->installEventFilter(this);
    connect(herramientas_, &Herramientas::herramientaPulsada, this,
            [this](const QString& c) { ActiveBar31_ToolClick(c.toStdString()); });
    connect(herramientas_, &Herramientas::listaCambiada, this, [this](const QString& m, int i) {
        if (controlador_) controlador_->listaCambiada(m.toStdString(), i);
    });
}

Principal::~Principal() {
    // The child windows still open go first, while the tools they update as they unload exist;
    // their last signals no longer reach this window.
    qApp->removeEventFilter(this);
    mdi_->viewport()->removeEventFilter(this);
    mdi_->disconnect(this);
    for (auto* w : mdi_->subWindowList()) {
        w->disconnect(this);
        delete w;
    }
}

std::string Principal::captionVersion() const {
    return ui::applicationTitle() + " Versión " + QCoreApplication::applicationVersion().toStdString();
}

void Principal::construir() {
    const auto& bandas = Bandas();
    std::map<std::string, const Banda*> porNombre;
    for (const auto& b : bandas) porNombre[b.nombre] = &b;

    // Masters of the commands with their captions (the first caption given wins).
    auto maestroDe = [](const std::string& key) { return std::string(MaestroDeComando(key)); };
    for (const auto& b : bandas)
        for (const auto& e : b.entradas) {
            if (b.tipo == Banda::Tipo::Tareas) continue;
            if (e.key.empty() || !e.abre.empty() || e.key == "barAno" || e.key == "barMes" || e.key == "V2") continue;
            std::string m = maestroDe(e.key);
            if (!herramientas_->existe(m) || (herramientas_->caption(m).empty() && !e.caption.empty()))
                herramientas_->agregar(m, QString::fromStdString(e.caption), e.key)
                    ->setText(TextoConUnAtajo(QString::fromStdString(e.caption)));
        }
    for (const auto& s : ComandosSueltos())
        if (!herramientas_->existe(s.key)) herramientas_->agregar(s.key, QString::fromStdString(s.caption));
    // Rights-bound masters that stand on no band keep their binding in the registry.
    for (const auto& v : VinculosDerechos()) {
        std::string m(v.maestro);
        if (!herramientas_->existe(m)) {
            auto cmd = ComandoDeMaestro(m);
            herramientas_->agregar(m, QString::fromStdString(m), std::string(cmd));
        }
    }
    for (const char* k : {"edArrastre", "edAutoCompletar", "veCascada", "veMosaicoV", "veMosaicoH"})
        if (auto* a = herramientas_->accion(k)) a->setCheckable(true);

    // Menus, built recursively from the menu bar.
    std::map<std::string, QMenu*> menus;
    std::function<QMenu*(const std::string&, const std::string&)> menuDe = [&](const std::string& nombre,
                                                                              const std::string& caption) -> QMenu* {
        auto it = menus.find(nombre);
        if (it != menus.end()) return it->second;
        auto* menu = new QMenu(TextoConUnAtajo(QString::fromStdString(caption)), this);
        menu->setObjectName(QString::fromStdString(nombre));
        menus[nombre] = menu;
        auto b = porNombre.find(nombre);
        if (b == porNombre.end()) return menu;
        for (const auto& e : b->second->entradas) {
            if (e.key.empty()) {
                if (e.caption.empty()) menu->addSeparator();
                else menu->addSection(QString::fromStdString(e.caption));
            } else if (!e.abre.empty()) {
                QMenu* sub = menuDe(e.abre, e.caption);
                menu->addMenu(sub);
            } else {
                menu->addAction(herramientas_->accion(maestroDe(e.key)));
            }
        }
        return menu;
    };

    const Banda* barra = porNombre.at("Principal");
    for (const auto& e : barra->entradas) {
        if (e.abre.empty()) continue;
        QMenu* m = menuDe(e.abre, e.caption);
        menuBar()->addMenu(m);
    }
    herramientas_->agregarBarra(menuBar());
    // The entries that open a band are masters too (menu-bar entries, sub-menus).
    for (const auto& b : bandas)
        for (const auto& e : b.entradas)
            if (!e.abre.empty()) {
                QMenu* m = menuDe(e.abre, e.caption);
                if (!herramientas_->existe(e.key)) {
                    herramientas_->agregar(e.key, QString::fromStdString(e.caption));
                    // The master's state goes to the entry that opens the band.
                    QAction* maestro = herramientas_->accion(e.key);
                    QAction* entrada = m->menuAction();
                    connect(maestro, &QAction::changed, entrada, [maestro, entrada] {
                        entrada->setEnabled(maestro->isEnabled());
                        entrada->setVisible(maestro->isVisible());
                    });
                }
            }
    // Context menus exist for the windows that pop them up.
    for (const auto& b : bandas)
        if (b.tipo == Banda::Tipo::Contexto) menuDe(b.nombre, b.caption);
    menuVentanas_ = menus["Ventanas"];
    connect(menuVentanas_, &QMenu::aboutToShow, this, &Principal::reconstruirVentanas);

    // Tool bars.
    for (const auto& b : bandas) {
        if (b.tipo != Banda::Tipo::ToolBar) continue;
        // The period bar and the report bar start rows of their own.
        if (b.nombre == "dActualizacion" || b.nombre == "Reportes") addToolBarBreak();
        auto* tb = addToolBar(QString::fromStdString(b.caption));
        tb->setObjectName(QString::fromStdString(b.nombre));
        herramientas_->agregarBarra(tb);
        for (const auto& e : b.entradas) {
            if (e.key.empty()) { tb->addSeparator(); continue; }
            if (e.key == "barAno" || e.key == "barMes") {
                tb->addWidget(new QLabel(QString::fromStdString(" " + e.caption + " "), tb));
                auto* combo = new QComboBox(tb);
                combo->setObjectName(QString::fromStdString(e.key));
                if (e.key == "barMes") {
                    combo->setToolTip(QStringLiteral("Selección de mes de proceso"));
                    for (int i = 0; i < 14; ++i) combo->addItem(QString::fromStdString(common::clsCadenas::NombreMes(i)));
                } else {
                    for (int y = 2000; y <= 2029; ++y) combo->addItem(QString::number(y));
                }
                combo->setCurrentIndex(-1);
                QAction* a = tb->addWidget(combo);
                herramientas_->agregarLista(e.key, a, combo);
                continue;
            }
            if (!e.abre.empty()) {
                tb->addAction(menuDe(e.abre, e.caption)->menuAction());
                continue;
            }
            tb->addAction(herramientas_->accion(maestroDe(e.key)));
        }
    }

    // The task band at the foot of the window: its one tool is the window list.
    for (const auto& b : bandas) {
        if (b.tipo != Banda::Tipo::Tareas) continue;
        bandaTareas_ = new QToolBar(QString::fromStdString(b.caption), this);
        bandaTareas_->setObjectName(QString::fromStdString(b.nombre));
        addToolBar(Qt::BottomToolBarArea, bandaTareas_);
        tareas_ = new BarraTareas(bandaTareas_);
        tareas_->pulsada = [this](const QString& nombre, int id) { ActiveBar31_ToolClick(nombre.toStdString(), id); };
        bandaTareas_->addWidget(tareas_);
        bandaTareas_->setVisible(false);
    }
    // The list follows the child windows: opened, closed, activated or renamed.
    connect(mdi_, &QMdiArea::subWindowActivated, this, &Principal::programarTareas);
    mdi_->viewport()->installEventFilter(this);

    // Pictures: the tools of the tool bars and their menu entries; a report tool without a
    // drawing of its own shows the report picture.
    for (const auto& d : kDibujos) {
        if (QAction* a = herramientas_->accion(maestroDe(d.key))) a->setIcon(dibujo(d.icono));
        else if (auto* m = findChild<QMenu*>(QString::fromLatin1(d.key))) m->menuAction()->setIcon(dibujo(d.icono));
    }
    for (QToolBar* tb : findChildren<QToolBar*>()) {
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tb->setIconSize(QSize(22, 22));
        for (QAction* a : tb->actions())
            if (!a->isSeparator() && a->icon().isNull() && !qobject_cast<QWidgetAction*>(a)) a->setIcon(dibujo("reporte"));
    }
    setWindowIcon(dibujo("vorlan"));
    // A quiet background for the client area.
    QLinearGradient fondo(0, 0, 0, 1);
    fondo.setCoordinateMode(QGradient::StretchToDeviceMode);
    fondo.setColorAt(0, QColor(0xe9, 0xee, 0xf4));
    fondo.setColorAt(1, QColor(0xc9, 0xd5, 0xe3));
    mdi_->setBackground(fondo);

    // Status bar: the state text, the progress bar, the session's values and the web address.
    for (const auto& h : kEstado) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(h.key));
        l->setToolTip(QString::fromUtf8(h.tooltip));
        l->setMinimumWidth(std::string_view(h.key) == "Status" ? 220 : 60);
        if (std::string_view(h.key) == "Bloqueo") {
            l->setPixmap(dibujo("candado").pixmap(16, 16));
            l->setMinimumWidth(20);
            l->setVisible(false);
        }
        // The state text takes what room is left: the company's name and the other session
        // values are shown whole, as long as their texts.
        statusBar()->addWidget(l, std::string_view(h.key) == "Status" ? 2 : 0);
        herramientas_->agregarTexto(h.key, l);
        if (std::string_view(h.key) == "Status") {
            // The progress tool hosts the progress bar.
            vsProgress_ = new QProgressBar(this);
            vsProgress_->setObjectName(QStringLiteral("vsProgress"));
            vsProgress_->setRange(0, 100);
            vsProgress_->setMaximumWidth(160);
            vsProgress_->setVisible(false);
            // The progress tool's caption holder sits hidden in the status bar (the bar beside
            // it shows the progress); left loose in the window it would cover the menus.
            auto* ctl = new QLabel(this);
            ctl->setObjectName(QStringLiteral("ctlProgress"));
            ctl->setToolTip(QStringLiteral("Progreso"));
            statusBar()->addWidget(vsProgress_);
            statusBar()->addWidget(ctl);
            ctl->setVisible(false);
            herramientas_->agregarTexto("ctlProgress", ctl);
        }
    }
    for (const char* k : {"Web", "Separador", "Vorlan"}) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(k));
        if (std::string_view(k) == "Web") l->setToolTip(QStringLiteral("Nuestra página Web"));
        if (std::string_view(k) == "Vorlan") l->setToolTip(QStringLiteral("Página Web Vorlan"));
        statusBar()->addPermanentWidget(l);
        herramientas_->agregarTexto(k, l);
    }
    herramientas_->setCaption("Status", "Listo...");
    // A passing message given to the status bar goes to the state text: shown as Qt's temporary
    // message it would hide the company, period, code, date and user until cleared.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& m) {
        if (m.isEmpty()) return;
        herramientas_->setCaption("Status", m.toStdString());
        statusBar()->clearMessage();
    });
    // The hidden text box of the window.
    auto* txtHidden = new QLineEdit(this);
    txtHidden->setObjectName(QStringLiteral("txtHidden"));
    txtHidden->setVisible(false);

    // Hosted buttons, shown by MostrarBotonesBarra.
    animacion_ = new QLabel(this);
    animacion_->setVisible(false);
    cmdVorlan_ = new QPushButton(QStringLiteral("VORLAN II"), this);
    cmdVorlan_->setVisible(false);
    connect(cmdVorlan_, &QPushButton::clicked, this, [this] { AbrirSitioWeb(); });
    cmdV2_ = new QPushButton(QStringLiteral("V2"), this);
    cmdV2_->setVisible(false);

    // Function keys.
    for (const auto& t : kTeclas)
        if (auto* a = herramientas_->accion(maestroDe(t.comando))) a->setShortcut(QKeySequence(t.tecla));
    // Neither the company nor the period changes under open windows: F2 and F3 then say so
    // instead of doing nothing. The key answers here only while its command is disabled, so it
    // never competes with it.
    struct Aviso {
        Qt::Key tecla;
        const char* comando;
        const char* nombre;
        const char* texto;
    };
    for (const Aviso& a : {Aviso{Qt::Key_F2, "prEmpresa", "avisoEmpresa", "Cierre las ventanas abiertas para seleccionar otra Empresa."},
                           Aviso{Qt::Key_F3, "prMes", "avisoMesProceso", "Cierre las ventanas abiertas para cambiar el Mes de Proceso."}}) {
        auto* comando = herramientas_->accion(maestroDe(a.comando));
        if (!comando) continue;
        auto* aviso = new QShortcut(QKeySequence(a.tecla), this);
        aviso->setObjectName(QString::fromLatin1(a.nombre));
        aviso->setEnabled(!comando->isEnabled());
        connect(comando, &QAction::changed, aviso, [comando, aviso] { aviso->setEnabled(!comando->isEnabled()); });
        connect(aviso, &QShortcut::activated, this, [this, texto = std::string(a.texto)] { AvisoConVentanas(texto); });
    }

    // The window's own commands.
    registrarComando("veCascada", [this] { VentanasEnCascada(); });
    registrarComando("veMosaicoH", [this] { VentanasEnMosaicoHorizontal(); });
    registrarComando("veMosaicoV", [this] { VentanasEnMosaicoVertical(); });
    registrarComando("arCloseAll", [this] { CerrarVentanas(false); });
    registrarComando("prSalir", [this] { salirPorMenu(); });
    registrarComando("hWeb", [this] { AbrirSitioWeb(); });
    registrarComando("hManual", [this] { AbrirManual(); });
    registrarComando("Web", [this] { AbrirSitioWeb(); });
    registrarComando("Consultas", [this] {
        if (auto* m = findChild<QMenu*>(QStringLiteral("Consultas"))) m->popup(QCursor::pos());
    });
}

void Principal::AvisoConVentanas(const std::string& texto) {
    if (mdi_->subWindowList().isEmpty()) return;
    MsgInformation(texto);
}

void Principal::registrarComando(const std::string& comando, std::function<void()> accion) {
    acciones_[comando] = std::move(accion);
    mostrarRegistrado(comando);
}

void Principal::mostrarRegistrado(const std::string& comando) {
    // Once the commands without an action are hidden, a command registered later shows its entries
    // and the menus and headings that hold them.
    if (!comandosOcultados_) return;
    const std::string maestro = herramientas_->maestro(comando);
    if (maestro.empty()) return;
    herramientas_->setVisible(maestro, true);
    AjustarMenus();
}

void Principal::registrarVentana(const std::string& comando, std::function<QWidget*()> crear) {
    const Comando* c = BuscarComando(comando);
    ventanasConocidas_.insert(c ? c->destino : comando);
    acciones_[comando] = [this, comando, crear = std::move(crear)] { abrirVentana(comando, crear); };
    mostrarRegistrado(comando);
}

void Principal::registrarDialogo(const std::string& comando, std::function<std::unique_ptr<QDialog>()> crear,
                                 std::function<void()> alCerrar) {
    const Comando* c = BuscarComando(comando);
    const bool unico = !c || c->patron == Patron::DialogoUnico;
    acciones_[comando] = [this, comando, unico, crear = std::move(crear), alCerrar = std::move(alCerrar)] {
        if (unico && dialogosRetenidos_.count(comando)) return;
        // Held from creation to release: a click that reaches the dispatcher meanwhile is ignored.
        struct Retencion {
            std::set<std::string>* s;
            std::string k;
            bool activa;
            ~Retencion() {
                if (activa) s->erase(k);
            }
        } retencion{&dialogosRetenidos_, comando, unico};
        if (unico) dialogosRetenidos_.insert(comando);
        std::unique_ptr<QDialog> d = crear();
        if (!d) return;
        mostrarDialogo(*d);
        if (alCerrar) alCerrar();
        VolverTrasDialogo();
    };
    mostrarRegistrado(comando);
}

// The dialog left, its last box answered: the keyboard goes to the main window again without a
// click. Asked for once the dialog's windows are gone, unless the user went to another window of
// the program meanwhile; a manager that is busy then takes the request when it runs again. The
// toolkit may take the main window for the focus window a moment before the window system gives
// it the keyboard (or still take it for the one it was before the dialog), and so not see it as
// given the focus back.
void Principal::VolverTrasDialogo() {
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || QApplication::activeModalWidget()) return;
        const QWidget* activa = QApplication::activeWindow();
        if (activa && (activa != this || QGuiApplication::focusWindow() == windowHandle()) && activa->isVisible()) return;
        activateWindow();
        if (QGuiApplication::focusWindow() == windowHandle() && QApplication::activeWindow() != this)
            QApplication::setActiveWindow(this);
    });
}

namespace {
// A child window closed a moment ago waits for its deletion: it is no longer the open window of
// its command (closing takes its delete-on-close mark off as it schedules the deletion).
bool cerrandose(const QMdiSubWindow* sub) { return !sub->testAttribute(Qt::WA_DeleteOnClose); }
} // namespace

void Principal::abrirVentana(const std::string& key, const std::function<QWidget*()>& crear) {
    QPointer<QMdiSubWindow>& sub = ventanas_[key];
    if (sub && cerrandose(sub)) sub = nullptr;
    if (!sub) {
        QWidget* w = crear();
        if (!w) return;   // the window refused to load
        if (!w->property("Tag").isValid()) w->setProperty("Tag", QStringLiteral("View"));
        const QSize pedido = TamanoPedido(*w);
        sub = mdi_->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setProperty("medida", true);
        TamanoInicial(*sub, pedido);
    }
    const bool nueva = !sub->isVisible() && !sub->isMinimized();
    sub->show();
    if (nueva) DentroDelArea(*sub);
    mdi_->setActiveSubWindow(sub);
    sub->raise();
}

QSize Principal::TamanoPedido(const QWidget& w) const {
    // The size the form set for itself; a form without one gets two thirds of the client area at
    // least, room for its tabs and its list's columns.
    if (w.testAttribute(Qt::WA_Resized)) return w.size();
    const QSize area = mdi_->viewport()->size();
    return w.sizeHint().expandedTo(QSize(area.width() * 2 / 3, area.height() * 2 / 3));
}

void Principal::TamanoInicial(QMdiSubWindow& sub, const QSize& pedido) {
    // A child window opens at the size its form asks for, never below what its content needs
    // (so its grids, sums and buttons never overlap), as far as the client area allows; a
    // window larger than the area opens at the area's size, from its corner.
    QWidget* w = sub.widget();
    if (!w) return;
    const int borde = sub.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &sub);
    const QSize marco(2 * borde, sub.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &sub) + 2 * borde);
    const QSize contenido = pedido.expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize());
    QSize area = mdi_->viewport()->size();
    // The task band shows with the first child window and takes its height from the area.
    if (bandaTareas_ && bandaTareas_->isHidden() && isVisible())
        area.rheight() -= bandaTareas_->sizeHint().height();
    const QSize tam = (contenido + marco).boundedTo(area.isValid() && !area.isEmpty() ? area : contenido + marco);
    sub.resize(tam);
}

void Principal::DentroDelArea(QMdiSubWindow& sub) {
    // The area places a new window where it overlaps least; a large one is moved back so that
    // it stands whole inside the area.
    QSize area = mdi_->viewport()->size();
    if (bandaTareas_ && bandaTareas_->isHidden() && isVisible()) area.rheight() -= bandaTareas_->sizeHint().height();
    if (area.isEmpty()) return;
    sub.resize(sub.size().boundedTo(area));
    sub.move(std::max(0, std::min(sub.x(), area.width() - sub.width())),
             std::max(0, std::min(sub.y(), area.height() - sub.height())));
}

QWidget* Principal::ventanaAbierta(const std::string& nombre) const {
    const QString n = QString::fromStdString(nombre);
    for (auto* w : mdi_->subWindowList())
        if (w->widget() && w->widget()->objectName() == n && !cerrandose(w)) return w->widget();
    return nullptr;
}

QWidget* Principal::ventanaActiva() const {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

bool Principal::tieneComando(const std::string& comando) const {
    if (acciones_.count(comando)) return true;
    const Comando* c = BuscarComando(comando);
    if (!c) return false;
    switch (c->patron) {
    case Patron::Plugin:
    case Patron::PluginNuevo:
        return controlador_ && controlador_->pluginDisponible(*c);
    case Patron::VentanaActiva:
        for (const auto& r : c->rutas) {
            if (r.ventanas.empty() || r.via == Via::Cerrar) return true;
            if (r.via == Via::Comando && tieneComando(r.miembro)) return true;
            for (const auto& v : r.ventanas)
                if (ventanasConocidas_.count(v)) return true;
        }
        return false;
    default:
        return false;
    }
}

void Principal::OcultarComandosSinAccion() {
    for (const auto& b : Bandas())
        for (const auto& e : b.entradas) {
            if (b.tipo == Banda::Tipo::Tareas) continue;
            if (e.key.empty() || !e.abre.empty() || e.key == "barAno" || e.key == "barMes") continue;
            const std::string maestro(MaestroDeComando(e.key));
            herramientas_->setVisible(maestro, tieneComando(herramientas_->comando(maestro)) || tieneComando(e.key));
        }
    comandosOcultados_ = true;
    AjustarMenus();
}

void Principal::AjustarMenus() {
    // A menu without a visible command hides its entries in the menu bar, tool bars and parent
    // menus (through the master of the entry that opens it).
    std::function<bool(const QMenu*)> conContenido = [&](const QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            if (const QMenu* sub = a->menu()) {
                if (sub == menuVentanas_ || conContenido(sub)) return true;
            } else if (a->isVisible()) {
                return true;
            }
        }
        return false;
    };
    for (const auto& b : Bandas())
        for (const auto& e : b.entradas) {
            if (e.abre.empty()) continue;
            const QMenu* m = findChild<QMenu*>(QString::fromStdString(e.abre));
            if (!m || m == menuVentanas_) continue;
            // The entry itself too: a key that names a tool of its own elsewhere is not tied to it.
            const bool visible = conContenido(m);
            herramientas_->setVisible(e.key, visible);
            m->menuAction()->setVisible(visible);
        }
    // In a menu a heading shows only over a visible entry of its group, and a plain separator only
    // between two visible entries.
    for (QMenu* m : findChildren<QMenu*>()) {
        if (m == menuVentanas_) continue;
        QAction* pendiente = nullptr;
        bool contenido = false;
        const auto acciones = m->actions();
        for (qsizetype i = 0; i < acciones.size(); ++i) {
            QAction* a = acciones[i];
            if (!a->isSeparator()) {
                if (!a->isVisible()) continue;
                if (pendiente) pendiente->setVisible(true);
                pendiente = nullptr;
                contenido = true;
                continue;
            }
            a->setVisible(false);
            if (a->text().isEmpty()) {
                if (contenido && !pendiente) pendiente = a;
                continue;
            }
            // A heading: the group runs to the next separator.
            bool grupo = false;
            for (qsizetype j = i + 1; j < acciones.size() && !acciones[j]->isSeparator() && !grupo; ++j)
                grupo = acciones[j]->isVisible();
            a->setVisible(grupo);
            pendiente = nullptr;
        }
    }
    // A tool bar keeps a separator only between two visible entries, and hides itself when it
    // has none left.
    for (QToolBar* tb : findChildren<QToolBar*>()) {
        if (tb == bandaTareas_) continue;   // shown while windows are open
        QAction* pendiente = nullptr;
        bool contenido = false;
        for (QAction* a : tb->actions()) {
            if (a->isSeparator()) {
                a->setVisible(false);
                if (contenido) pendiente = a;
                continue;
            }
            if (!a->isVisible()) continue;
            if (pendiente) pendiente->setVisible(true);
            pendiente = nullptr;
            contenido = true;
        }
        tb->setVisible(contenido);
    }
}

bool Principal::ActiveBar31_ToolClick(const std::string& comando, int id) {
    herramientas_->setVisible("ChangeTipo", false);
    const Comando* c = BuscarComando(comando);
    if (!c && !acciones_.count(comando)) {
        // An entry of the window list brings its window to the front.
        if (id > 20000)
            for (auto* w : mdi_->subWindowList())
                if (w->widget() && w->widget()->objectName().toStdString() == comando) {
                    if (w->isMinimized()) w->showNormal();
                    else w->show();
                    mdi_->setActiveSubWindow(w);
                    return true;
                }
        herramientas_->recalcular();
        raise();
        return false;
    }
    // Rights are checked again at run time: a disabled master or a refused right runs nothing.
    std::string m = herramientas_->maestro(comando);
    bool corre = tieneComando(comando) && (m.empty() || herramientas_->isEnabled(m)) &&
                 (!controlador_ || controlador_->permitido(comando));
    if (corre) {
        // An error of a window or plug-in is reported; the main window goes on.
        try {
            ejecutar(c, comando);
        } catch (const std::exception& e) {
            MsgRuntimeError(e.what());
        }
        if (comando == "prSalir") return true;
    }
    herramientas_->recalcular();
    raise();
    return corre;
}

void Principal::ejecutar(const Comando* c, const std::string& key) {
    if (auto it = acciones_.find(key); it != acciones_.end()) {
        auto accion = it->second;   // the action may replace the registry entry
        accion();
        return;
    }
    if (!c) return;
    switch (c->patron) {
    case Patron::Plugin:
    case Patron::PluginNuevo:
        if (controlador_) {
            controlador_->ejecutarPlugin(*c);
            // A plug-in's dialog (a month-end run and its last box) leaves the main window active.
            VolverTrasDialogo();
        }
        break;
    case Patron::VentanaActiva:
        ejecutarActiva(*c);
        break;
    default:
        break;
    }
}

void Principal::ejecutarActiva(const Comando& c) {
    QMdiSubWindow* sub = mdi_->activeSubWindow();
    QWidget* w = sub ? sub->widget() : nullptr;
    if (!w) return;
    if (c.requiereOtraVentana && ventanasAbiertas() < 1) return;
    const std::string nombre = w->objectName().toStdString();
    for (const auto& r : c.rutas) {
        if (!r.ventanas.empty() && std::find(r.ventanas.begin(), r.ventanas.end(), nombre) == r.ventanas.end()) continue;
        switch (r.via) {
        case Via::Miembro:
            LlamarMiembro(w, "", r.miembro);
            break;
        case Via::GridManager:
            LlamarMiembro(w, "GridManager", r.miembro);
            break;
        case Via::Lineas:
            LlamarMiembro(w, PestanaActual(w) > 0 ? "GridManagerDetails" : "GridManager", r.miembro);
            break;
        case Via::BotonEdicion:
        case Via::BotonStandard:
            if (auto* b = BotonDeArreglo(w, r.via == Via::BotonEdicion ? "cmdEditButtons" : "cmdStandard", r.boton))
                b->click();
            break;
        case Via::LineaVoucher:
            if (r.unoMas >= 0) w->setProperty("swUnoMas", r.unoMas == 1);
            if (PestanaActual(w) > 0)
                if (auto* b = BotonDeArreglo(w, "cmdEditCuentas", r.boton)) b->click();
            break;
        case Via::Comando:
            if (tieneComando(r.miembro) && (!controlador_ || controlador_->permitido(r.miembro)))
                ejecutar(BuscarComando(r.miembro), r.miembro);
            break;
        case Via::Cerrar:
            // Closing a list window in the middle of an edit cancels the edit first.
            if (nombre == "Plan" || nombre == "Vouchers")
                if (auto* b = BotonDeArreglo(w, "cmdStandard", 1); b && b->isVisible()) b->click();
            sub->close();
            break;
        }
        return;
    }
}

void Principal::ConfiguraMDI(QSettings& settings, int left, int top, int width, int height, bool maximizado) {
    double dl = 400, dw = 9000, dt = 400, dh = 6500;
    if (left > 0) {
        dl = left;
        dw = width;
        dt = top;
        dh = height;
    }
    settings.beginGroup(QStringLiteral("Settings"));
    double l = settings.value(QStringLiteral("MainLeft"), dl).toDouble();
    double w = settings.value(QStringLiteral("MainWidth"), dw).toDouble();
    double t = settings.value(QStringLiteral("MainTop"), dt).toDouble();
    double h = settings.value(QStringLiteral("MainHeight"), dh).toDouble();
    settings.endGroup();
    // The position is the frame's corner and the size the inner one, as RectanguloGuardado
    // gives them, so the window comes back where it was and as large as it was.
    QPoint esquina(static_cast<int>(l / kTwipsPorPixel), static_cast<int>(t / kTwipsPorPixel));
    QSize tam(std::max(200, static_cast<int>(w / kTwipsPorPixel)), std::max(150, static_cast<int>(h / kTwipsPorPixel)));
    // A corner off every screen (a screen removed, a value put there from outside) puts the
    // window back on the primary screen.
    QScreen* pantalla = QGuiApplication::screenAt(esquina + QPoint(20, 20));
    if (!pantalla) {
        pantalla = QGuiApplication::primaryScreen();
        if (pantalla) esquina = pantalla->availableGeometry().topLeft() + QPoint(400 / kTwipsPorPixel, 400 / kTwipsPorPixel);
    }
    if (pantalla) tam = tam.boundedTo(pantalla->availableGeometry().size());
    resize(tam);
    move(esquina);
    if (maximizado) setWindowState(windowState() | Qt::WindowMaximized);
}

QRect Principal::RectanguloGuardado() const {
    // The normal (not maximized) rectangle: its frame corner and its inner size.
    const QRect interior = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QPoint borde = geometry().topLeft() - frameGeometry().topLeft();
    QRect r(interior.topLeft() - borde, interior.size());
    if (r.isEmpty()) r = QRect(frameGeometry().topLeft(), size());
    return r;
}

int Principal::ventanasAbiertas() const { return static_cast<int>(mdi_->subWindowList().size()); }

bool Principal::CerrarVentanas(bool soloPeriodo, bool* todasCerradas) {
    return app::CerrarVentanas(mdi_, soloPeriodo, todasCerradas);
}

void Principal::VentanasEnCascada() {
    mdi_->cascadeSubWindows();
    herramientas_->setChecked("veCascada", true);
    herramientas_->setChecked("veMosaicoV", false);
    herramientas_->setChecked("veMosaicoH", false);
}

void Principal::VentanasEnMosaicoHorizontal() {
    mdi_->tileSubWindows();
    herramientas_->setChecked("veMosaicoH", true);
    herramientas_->setChecked("veMosaicoV", false);
    herramientas_->setChecked("veCascada", false);
}

void Principal::VentanasEnMosaicoVertical() {
    // Side by side: each child window takes the full height and an equal share of the width.
    auto lista = mdi_->subWindowList();
    if (!lista.isEmpty()) {
        int ancho = mdi_->viewport()->width() / static_cast<int>(lista.size());
        int x = 0;
        for (auto* w : lista) {
            w->showNormal();
            w->setGeometry(x, 0, ancho, mdi_->viewport()->height());
            x += ancho;
        }
    }
    herramientas_->setChecked("veMosaicoV", true);
    herramientas_->setChecked("veMosaicoH", false);
    herramientas_->setChecked("veCascada", false);
}

std::vector<EntradaVentana> Principal::ListaVentanas() const {
    std::vector<EntradaVentana> lista;
    // The current child window stays current while the program is not the active application.
    QMdiSubWindow* activa = mdi_->currentSubWindow();
    for (auto* w : mdi_->subWindowList()) {
        QWidget* hijo = w->widget();
        if (!hijo || hijo->property("Tag").toString() != QStringLiteral("View")) continue;
        const int n = static_cast<int>(lista.size()) + 1;
        lista.push_back({20000 + n, hijo->objectName(), w->windowTitle(),
                         activa && activa->windowTitle() == w->windowTitle()});
    }
    return lista;
}

void Principal::reconstruirVentanas() {
    menuVentanas_->clear();
    for (const char* k : {"veCascada", "veMosaicoV", "veMosaicoH"}) menuVentanas_->addAction(herramientas_->accion(k));
    const auto lista = ListaVentanas();
    if (!lista.empty()) menuVentanas_->addSeparator();
    for (const auto& e : lista) {
        auto* a = menuVentanas_->addAction(QStringLiteral("&%1 %2").arg(e.id - 20000).arg(e.caption));
        a->setCheckable(true);
        a->setChecked(e.activa);
        a->setData(e.id);
        connect(a, &QAction::triggered, this, [this, nombre = e.nombre, id = e.id] { ActiveBar31_ToolClick(nombre.toStdString(), id); });
    }
}

void Principal::reconstruirTareas() {
    tareasPendientes_ = false;
    if (!tareas_) return;
    const auto lista = ListaVentanas();
    // A renamed child window shows its new caption at once.
    for (auto* w : mdi_->subWindowList())
        if (!w->property("enTareas").toBool()) {
            w->setProperty("enTareas", true);
            connect(w, &QWidget::windowTitleChanged, this, &Principal::programarTareas);
        }
    tareas_->mostrar(lista);
    const bool aparece = bandaTareas_->isHidden() && !lista.empty();
    bandaTareas_->setVisible(!lista.empty());
    if (aparece) {
        // The band takes its height from the client area: the windows stay whole inside it.
        if (layout()) layout()->activate();
        for (auto* w : mdi_->subWindowList())
            if (!w->isMaximized() && !w->isMinimized()) DentroDelArea(*w);
    }
}

void Principal::programarTareas() {
    if (tareasPendientes_) return;
    tareasPendientes_ = true;
    QTimer::singleShot(0, this, &Principal::reconstruirTareas);
}

bool Principal::eventFilter(QObject* o, QEvent* e) {
    // Alt and a letter in the active child window: a letter its own controls carry is theirs, the
    // menu bar takes the rest. The key press that follows a taken key goes nowhere else.
    if (e->type() == QEvent::ShortcutOverride || (e->type() == QEvent::KeyPress && letraTomada_)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (e->type() == QEvent::KeyPress) {
            const bool misma = k->key() == letraTomada_;
            letraTomada_ = 0;
            if (misma) return true;
        } else if (k->modifiers() == Qt::ControlModifier && k->key() == Qt::Key_F4) {
            // Ctrl+F4 closes the active child window, whatever control of it has the focus.
            auto* w = qobject_cast<QWidget*>(o);
            QPointer<QMdiSubWindow> activa(mdi_->activeSubWindow());
            if (w && activa && w->window() == this && activa->isAncestorOf(w)) {
                k->accept();
                letraTomada_ = k->key();
                QTimer::singleShot(0, this, [activa] {
                    if (activa) activa->close();
                });
                return true;
            }
        } else if (k->modifiers() == Qt::AltModifier && k->key() >= Qt::Key_Space && k->key() <= Qt::Key_AsciiTilde) {
            auto* w = qobject_cast<QWidget*>(o);
            QMdiSubWindow* activa = mdi_->activeSubWindow();
            if (w && activa && activa->widget() && w->window() == this && activa->isAncestorOf(w))
                if (auto accion = AccionDeLetra(activa->widget(), k->key())) {
                    k->accept();
                    // The press may show a box and wait for its keys (an Enter closes it): the
                    // letter's own key press comes once the press is done, to whatever control
                    // holds the focus then, and goes nowhere.
                    letraTomada_ = 0;
                    accion();
                    letraTomada_ = k->key();
                    return true;
                }
        }
    }
    // Alt and a letter that no control and no menu took is a key for nobody: a box never types it.
    if (e->type() == QEvent::KeyPress && TomaTexto(o)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->modifiers() == Qt::AltModifier && k->key() > Qt::Key_Space && k->key() <= Qt::Key_AsciiTilde)
            return true;
    }
    if (o == mdi_->viewport() && (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildRemoved))
        programarTareas();
    // A child window added to the area by its own command (not through the host) is sized as the
    // host's own when it is first shown.
    if (o == mdi_->viewport() && e->type() == QEvent::ChildPolished)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(e)->child()))
            if (QWidget* w = sub->widget(); w && !sub->property("medida").toBool()) {
                sub->setProperty("medida", true);
                // Maximised or restored, a window leaves nothing of the old picture behind: the
                // whole area and the windows in it are painted again.
                connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates ahora) {
                    if ((antes ^ ahora) & (Qt::WindowMaximized | Qt::WindowMinimized)) RepintarArea();
                });
                TamanoInicial(*sub, TamanoPedido(*w));
                QPointer<QMdiSubWindow> ventana(sub);
                QTimer::singleShot(0, this, [this, ventana] {
                    if (ventana && !ventana->isMaximized() && !ventana->isMinimized()) DentroDelArea(*ventana);
                });
            }
    return QMainWindow::eventFilter(o, e);
}

void Principal::RepintarArea() {
    mdi_->viewport()->update();
    for (QMdiSubWindow* w : mdi_->subWindowList()) {
        w->update();
        if (w->widget()) w->widget()->update();
    }
}

void Principal::MostrarBotonesBarra() {
    // The animation stays hidden (it shows nothing): shown loose at the window's corner it
    // covered the first menus of the bar.
    statusBar()->addPermanentWidget(cmdVorlan_);
    cmdVorlan_->setFixedSize(1800 / kTwipsPorPixel, 300 / kTwipsPorPixel);
    cmdVorlan_->setVisible(true);
    // The "V2" button has no action: it stays hidden. Placed in the menu bar's corner it showed a
    // stray "V2" before the menus and took the corner a maximised child window's buttons use.
}

void Principal::setDireccionWeb(const QString& url) {
    direccionWeb_ = url;
    herramientas_->setCaption("Web", url.toStdString());
}

void Principal::AbrirSitioWeb() {
    if (direccionWeb_.isEmpty()) return;
    // The page opener of the master tables (AbrirPaginaWeb: web pages only, never a program or a
    // file), set when they register; without it nothing is opened.
    if (abridorWeb) abridorWeb(QUrl(direccionWeb_));
}

void Principal::AbrirManual() {
    QStringList lector = RutaLectorPDF ? RutaLectorPDF() : QStringList();
    herramientas_->setEnabled("hManual", !lector.isEmpty());
    if (lector.isEmpty()) return;
    const QString manual = QDir(carpetaPrograma_).filePath(QStringLiteral("Vorlan2018.pdf"));
    if (!QFileInfo::exists(manual)) {
        MsgError("No se encuentra el archivo: \n" + manual.toStdString());
        return;
    }
    const QString programa = lector.takeFirst();
    lector << manual;
    const bool iniciado = iniciarPrograma ? iniciarPrograma(programa, lector) : QProcess::startDetached(programa, lector);
    if (!iniciado) MsgError("No se pudo abrir el manual con " + programa.toStdString());
}

void Principal::salirPorMenu() {
    SalidaPorMenu = true;
    close();
}

void Principal::closeEvent(QCloseEvent* e) {
    if (descargada_) {
        e->accept();
        return;
    }
    if (!SalidaPorMenu && ventanasAbiertas() > 0 && !MsgQuestion("¿ Desea Salir de VORLAN II ?")) {
        e->ignore();
        return;
    }
    CerrarVentanas(false);
    descargada_ = true;
    if (controlador_) controlador_->descargar(*this);
    e->accept();
}

void Principal::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        if (isMinimized() && controlador_)
            setWindowTitle(QString::fromStdString(db::text::trim(controlador_->nombreEmpresa()) + " - Vorlan II"));
        else
            setWindowTitle(QString::fromStdString(captionVersion()));
    }
    QMainWindow::changeEvent(e);
}

void FijarLocaleDelPrograma() { qputenv("LC_ALL", "es_PE.UTF-8"); }

void LocaleNumerosC() { std::setlocale(LC_NUMERIC, "C"); }

namespace {

// The texts of Qt's file and print dialogs that the toolkit's Spanish leaves in English: the
// type of a folder in the file list, the print dialog's range "Pages" and its two-sided printing.
// Asked only when that translation has none (installed before it, it is asked after it).
class TextosQtFaltantes : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override {
        if (!contexto || !texto) return {};
        for (const auto& t : TraduccionesQtPropias())
            if (std::strcmp(t.contexto, contexto) == 0 && std::strcmp(t.original, texto) == 0) return QString::fromUtf8(t.castellano);
        return {};
    }
};

} // namespace

std::span<const TraduccionQt> TraduccionesQtPropias() {
    static constexpr TraduccionQt kTextos[] = {
        {"QAbstractFileIconProvider", "Folder", "Carpeta"},
        {"QAbstractFileIconProvider", "Drive", "Unidad"},
        {"QPrintSettingsOutput", "Pages", "Páginas"},
        {"QPrintSettingsOutput",
         "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
         "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
         "Indique páginas o intervalos separados por comas. Un intervalo son dos números separados por un guion. "
         "Ej.: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."},
        {"QPrintSettingsOutput", "Double Sided Printing", "Impresión a doble cara"},
        {"QPrintSettingsOutput", "Off", "No"},
        {"QPrintSettingsOutput", "Long side binding", "Encuadernación por el lado largo"},
        {"QPrintSettingsOutput", "Short side binding", "Encuadernación por el lado corto"},
        {"QPrintPropertiesWidget", "Advanced", "Avanzado"},
        {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
         "Hay opciones en conflicto. Corríjalas."},
    };
    return kTextos;
}

bool TraduccionesDeQt() {
    // Qt's own Spanish, installed with the toolkit's translations; kept for the program's life.
    static QTranslator* traductor = nullptr;
    if (traductor) return true;
    static TextosQtFaltantes faltantes;
    QCoreApplication::installTranslator(&faltantes);
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    traductor = t.release();
    QCoreApplication::installTranslator(traductor);
    return true;
}

} // namespace vorlan::app
