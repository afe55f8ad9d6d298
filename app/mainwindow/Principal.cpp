#include "mainwindow/Principal.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QWidgetAction>
#include <functional>
#include <map>

#include "clsCadenas.h"
#include "common/Mensajes.h"
#include "common/Ventanas.h"
#include "db/text.h"
#include "mainwindow/Disposicion.h"
#include "mainwindow/Herramientas.h"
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
    setCentralWidget(mdi_);
    construir();
    setWindowTitle(QString::fromStdString(captionVersion()));
    connect(herramientas_, &Herramientas::herramientaPulsada, this,
            [this](const QString& c) { ActiveBar31_ToolClick(c.toStdString()); });
    connect(herramientas_, &Herramientas::listaCambiada, this, [this](const QString& m, int i) {
        if (controlador_) controlador_->listaCambiada(m.toStdString(), i);
    });
}

Principal::~Principal() = default;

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
            if (e.key.empty() || !e.abre.empty() || e.key == "barAno" || e.key == "barMes" || e.key == "V2") continue;
            std::string m = maestroDe(e.key);
            if (!herramientas_->existe(m) || (herramientas_->caption(m).empty() && !e.caption.empty()))
                herramientas_->agregar(m, QString::fromStdString(e.caption), e.key)->setText(QString::fromStdString(e.caption));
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
        auto* menu = new QMenu(QString::fromStdString(caption), this);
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

    // Status bar.
    for (const auto& h : kEstado) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(h.key));
        l->setToolTip(QString::fromUtf8(h.tooltip));
        l->setMinimumWidth(std::string_view(h.key) == "Status" ? 220 : 60);
        if (std::string_view(h.key) == "Bloqueo") {
            l->setText(QStringLiteral("🔒"));
            l->setVisible(false);
        }
        statusBar()->addWidget(l, std::string_view(h.key) == "Status" || std::string_view(h.key) == "Empresa" ? 2 : 0);
        herramientas_->agregarTexto(h.key, l);
    }
    herramientas_->setCaption("Status", "Listo...");

    // Hosted buttons, shown by MostrarBotonesBarra.
    animacion_ = new QLabel(this);
    animacion_->setVisible(false);
    cmdVorlan_ = new QPushButton(QStringLiteral("VORLAN 2"), this);
    cmdVorlan_->setVisible(false);
    connect(cmdVorlan_, &QPushButton::clicked, this, [this] {
        if (!direccionWeb_.isEmpty()) QDesktopServices::openUrl(QUrl(direccionWeb_));
    });
    cmdV2_ = new QPushButton(QStringLiteral("V2"), this);
    cmdV2_->setVisible(false);

    // Function keys.
    for (const auto& t : kTeclas)
        if (auto* a = herramientas_->accion(maestroDe(t.comando))) a->setShortcut(QKeySequence(t.tecla));

    // The window's own commands.
    registrarComando("veCascada", [this] { VentanasEnCascada(); });
    registrarComando("veMosaicoH", [this] { VentanasEnMosaicoHorizontal(); });
    registrarComando("veMosaicoV", [this] { VentanasEnMosaicoVertical(); });
    registrarComando("arClose", [this] {
        if (auto* w = mdi_->activeSubWindow()) w->close();
    });
    registrarComando("arCloseAll", [this] { CerrarVentanas(false); });
    registrarComando("prSalir", [this] { salirPorMenu(); });
}

void Principal::registrarComando(const std::string& comando, std::function<void()> accion) {
    acciones_[comando] = std::move(accion);
}

void Principal::OcultarComandosSinAccion() {
    for (const auto& b : Bandas())
        for (const auto& e : b.entradas) {
            if (e.key.empty() || !e.abre.empty() || e.key == "barAno" || e.key == "barMes") continue;
            const std::string maestro(MaestroDeComando(e.key));
            if (!tieneComando(herramientas_->comando(maestro)) && !tieneComando(e.key)) herramientas_->setVisible(maestro, false);
        }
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
            if (m && m != menuVentanas_) herramientas_->setVisible(e.key, conContenido(m));
        }
    // A tool bar keeps a separator only between two visible entries, and hides itself when it
    // has none left.
    for (QToolBar* tb : findChildren<QToolBar*>()) {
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

bool Principal::ActiveBar31_ToolClick(const std::string& comando) {
    herramientas_->setVisible("ChangeTipo", false);
    auto it = acciones_.find(comando);
    if (it == acciones_.end()) {
        // A window of the window list is brought to the front.
        for (auto* w : mdi_->subWindowList()) {
            if (w->widget() && w->widget()->objectName().toStdString() == comando) {
                w->show();
                mdi_->setActiveSubWindow(w);
                return true;
            }
        }
        herramientas_->recalcular();
        return false;
    }
    // Rights are checked again at run time: a disabled master or a refused right runs nothing.
    std::string m = herramientas_->maestro(comando);
    if (!m.empty() && !herramientas_->isEnabled(m)) return false;
    if (controlador_ && !controlador_->permitido(comando)) return false;
    auto accion = it->second;   // the action may replace the registry entry
    accion();
    if (comando == "prSalir") return true;
    herramientas_->recalcular();
    raise();
    return true;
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
    setGeometry(static_cast<int>(l / kTwipsPorPixel), static_cast<int>(t / kTwipsPorPixel),
                std::max(200, static_cast<int>(w / kTwipsPorPixel)), std::max(150, static_cast<int>(h / kTwipsPorPixel)));
    if (maximizado) setWindowState(windowState() | Qt::WindowMaximized);
}

int Principal::ventanasAbiertas() const { return static_cast<int>(mdi_->subWindowList().size()); }

bool Principal::CerrarVentanas(bool soloPeriodo) { return app::CerrarVentanas(mdi_, soloPeriodo); }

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

void Principal::reconstruirVentanas() {
    menuVentanas_->clear();
    for (const char* k : {"veCascada", "veMosaicoV", "veMosaicoH"}) menuVentanas_->addAction(herramientas_->accion(k));
    int n = 0;
    QMdiSubWindow* activa = mdi_->activeSubWindow();
    for (auto* w : mdi_->subWindowList()) {
        QWidget* hijo = w->widget();
        if (!hijo || hijo->property("Tag").toString() != QStringLiteral("View")) continue;
        if (++n == 1) menuVentanas_->addSeparator();
        auto* a = menuVentanas_->addAction(QStringLiteral("&%1 %2").arg(n).arg(w->windowTitle()));
        a->setCheckable(true);
        a->setChecked(activa && activa->windowTitle() == w->windowTitle());
        a->setData(20000 + n);
        QString nombre = hijo->objectName();
        connect(a, &QAction::triggered, this, [this, nombre] { ActiveBar31_ToolClick(nombre.toStdString()); });
    }
}

void Principal::MostrarBotonesBarra() {
    animacion_->setVisible(true);
    statusBar()->addPermanentWidget(cmdVorlan_);
    cmdVorlan_->setFixedSize(1800 / kTwipsPorPixel, 300 / kTwipsPorPixel);
    cmdVorlan_->setVisible(true);
    menuBar()->setCornerWidget(cmdV2_, Qt::TopLeftCorner);
    cmdV2_->setFixedSize(420 / kTwipsPorPixel, 300 / kTwipsPorPixel);
    cmdV2_->setFlat(true);
    cmdV2_->setVisible(true);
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
            setWindowTitle(QString::fromStdString(db::text::trim(controlador_->nombreEmpresa()) + " - Vorlan 2"));
        else
            setWindowTitle(QString::fromStdString(captionVersion()));
    }
    QMainWindow::changeEvent(e);
}

} // namespace vorlan::app
