#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest/QTest>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <memory>
#include <set>

#include "mainwindow/BarraTareas.h"
#include "host/Derechos.h"
#include "mainwindow/Disposicion.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "ui/messages.h"

using namespace vorlan;

namespace {
struct Controlador : app::ControladorPrincipal {
    std::set<std::string> negados;
    std::vector<std::pair<std::string, int>> listas;
    int descargas = 0;
    bool permitido(const std::string& c) override { return !negados.count(c); }
    void listaCambiada(const std::string& m, int i) override { listas.emplace_back(m, i); }
    void descargar(app::Anfitrion&) override { ++descargas; }
    std::string nombreEmpresa() const override { return "EMPRESA"; }
};

class PrincipalTest : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        p = std::make_unique<app::Principal>();
        p->setControlador(&c);
    }
    Controlador c;
    std::unique_ptr<app::Principal> p;
};
} // namespace

TEST_F(PrincipalTest, ListasDelPeriodo) {
    auto& h = p->herramientas();
    EXPECT_EQ(p->objectName(), "Principal");
    ASSERT_EQ(h.listCount("barMes"), 14);
    EXPECT_EQ(h.listText("barMes", 0), "Apertura");
    EXPECT_EQ(h.listText("barMes", 13), "Cierre");
    ASSERT_EQ(h.listCount("barAno"), 30);
    EXPECT_EQ(h.listText("barAno", 0), "2000");
    EXPECT_EQ(h.listText("barAno", 29), "2029");
    h.setListIndex("barMes", 3);
    h.setListIndex("barAno", 24, false);
    ASSERT_EQ(c.listas.size(), 1u);
    EXPECT_EQ(c.listas[0], std::make_pair(std::string("barMes"), 3));
    EXPECT_EQ(h.listIndex("barAno"), 24);
}

TEST_F(PrincipalTest, ElMaestroGobiernaSusInstancias) {
    auto& h = p->herramientas();
    ASSERT_TRUE(h.existe("taPlan"));
    EXPECT_EQ(h.maestro("Plan"), "taPlan");
    EXPECT_EQ(h.comando("taPlan"), "Plan");
    h.setEnabled("taPlan", false);
    EXPECT_FALSE(h.isEnabled("Plan"));
    // Every menu and tool-bar instance is the master's action.
    int instancias = 0;
    for (auto* a : p->findChildren<QAction*>())
        if (a == h.accion("taPlan")) ++instancias;
    for (auto* m : p->findChildren<QMenu*>())
        for (auto* a : m->actions()) instancias += a == h.accion("taPlan");
    EXPECT_GE(instancias, 1);
    // Every rights-bound master is in the registry, also those that stand on no band.
    for (const auto& v : app::VinculosDerechos()) EXPECT_TRUE(h.existe(std::string(v.maestro))) << v.maestro;
    EXPECT_EQ(app::FilaDerechos("LibrosElectronicos"), 39);
    EXPECT_EQ(app::FilaDerechos("Formato_3_11"), 38);
    EXPECT_EQ(app::FilaDerechos("Formato_3_19"), 46);
    EXPECT_EQ(app::FilaDerechos("prEmpresa"), -1);
}

TEST_F(PrincipalTest, ElDespachadorSoloEjecutaLoConstruidoYPermitido) {
    auto& h = p->herramientas();
    int corridas = 0;
    p->registrarComando("Plan", [&] { ++corridas; });
    EXPECT_TRUE(p->ActiveBar31_ToolClick("Plan"));
    h.setEnabled("taPlan", false);
    EXPECT_FALSE(p->ActiveBar31_ToolClick("Plan"));
    h.setEnabled("taPlan", true);
    c.negados.insert("Plan");
    EXPECT_FALSE(p->ActiveBar31_ToolClick("Plan"));
    EXPECT_EQ(corridas, 1);
    // A command whose window is not built runs nothing.
    EXPECT_FALSE(p->ActiveBar31_ToolClick("Formato_3_1"));
    h.setVisible("ChangeTipo", true);
    p->ActiveBar31_ToolClick("Formato_3_1");
    EXPECT_FALSE(h.isVisible("ChangeTipo"));
}

TEST_F(PrincipalTest, SalirPreguntaSoloConVentanasAbiertas) {
    ui::ScriptedMessages guion;
    auto* hija = new QWidget;
    hija->setObjectName("Plan");
    p->mdi()->addSubWindow(hija)->show();
    guion.answer(ui::Answer::No);
    EXPECT_FALSE(p->close());
    ASSERT_EQ(guion.texts(), std::vector<std::string>{"¿ Desea Salir de VORLAN II ?"});
    EXPECT_EQ(p->ventanasAbiertas(), 1);
    EXPECT_EQ(c.descargas, 0);
    // The exit command leaves without the question.
    p->ActiveBar31_ToolClick("prSalir");
    EXPECT_EQ(guion.boxes().size(), 1u);
    EXPECT_EQ(c.descargas, 1);
}

// F3 under open windows says why the period does not change; it stays quiet with none open and
// leaves the key to "Mes de Proceso" while that is enabled.
TEST_F(PrincipalTest, F2YF3ConVentanasAbiertasDicenQueNoCambianEmpresaNiMes) {
    ui::ScriptedMessages guion;
    auto& h = p->herramientas();
    struct Caso { const char* aviso; Qt::Key tecla; const char* comando; const char* texto; };
    const Caso casos[] = {
        {"avisoEmpresa", Qt::Key_F2, "prEmpresa", "Cierre las ventanas abiertas para seleccionar otra Empresa."},
        {"avisoMesProceso", Qt::Key_F3, "prMes", "Cierre las ventanas abiertas para cambiar el Mes de Proceso."}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.aviso);
        for (QMdiSubWindow* w : p->mdi()->subWindowList()) delete w;
        guion.clear();
        auto* aviso = p->findChild<QShortcut*>(QString::fromLatin1(k.aviso));
        ASSERT_NE(aviso, nullptr);
        EXPECT_EQ(aviso->key(), QKeySequence(k.tecla));
        h.setEnabled(k.comando, true);
        EXPECT_FALSE(aviso->isEnabled());
        EXPECT_EQ(h.accion(h.maestro(k.comando))->shortcut(), QKeySequence(k.tecla));
        h.setEnabled(k.comando, false);
        ASSERT_TRUE(aviso->isEnabled());
        emit aviso->activated();
        EXPECT_TRUE(guion.boxes().empty());
        p->mdi()->addSubWindow(new QWidget)->show();
        emit aviso->activated();
        ASSERT_EQ(guion.boxes().size(), 1u);
        EXPECT_EQ(guion.boxes()[0].text, k.texto);
        EXPECT_EQ(guion.boxes()[0].icon, ui::Icon::Information);
    }
}

TEST_F(PrincipalTest, ListaDeVentanas) {
    auto* a = new QWidget;
    a->setObjectName("Plan");
    a->setProperty("Tag", "View");
    p->mdi()->addSubWindow(a)->setWindowTitle("Plan de Cuentas");
    auto* b = new QWidget;
    b->setObjectName("Otra");
    p->mdi()->addSubWindow(b)->setWindowTitle("Sin etiqueta");
    p->reconstruirVentanas();
    QMenu* m = p->findChild<QMenu*>("Ventanas");
    ASSERT_NE(m, nullptr);
    QStringList textos;
    for (auto* x : m->actions())
        if (!x->isSeparator()) textos << x->text();
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos[3], "&1 Plan de Cuentas");
}

// The task band follows the child windows: one button per listed window, the active one
// pressed; a click brings its window forward; a renamed window shows its new caption; the
// band hides when the last listed window closes.
TEST_F(PrincipalTest, BarraDeTareas) {
    auto* banda = p->findChild<QToolBar*>("barTaskbar");
    ASSERT_NE(banda, nullptr);
    EXPECT_EQ(banda->windowTitle(), "Tareas");
    EXPECT_EQ(p->toolBarArea(banda), Qt::BottomToolBarArea);
    EXPECT_TRUE(banda->isHidden());
    auto* lista = p->findChild<app::BarraTareas*>("miTaskbarWindowList");
    ASSERT_NE(lista, nullptr);
    p->resize(1000, 650);
    p->show();

    auto abrir = [&](const char* nombre, const char* titulo, bool listada) {
        auto* w = new QWidget;
        w->setObjectName(nombre);
        if (listada) w->setProperty("Tag", "View");
        QMdiSubWindow* sub = p->mdi()->addSubWindow(w);
        sub->setWindowTitle(titulo);
        p->mdi()->setActiveSubWindow(sub);
        return sub;
    };
    QMdiSubWindow* uno = abrir("VentanaUno", "Análisis de Cuentas", true);
    abrir("SinLista", "Sin etiqueta", false);
    QMdiSubWindow* dos = abrir("VentanaDos", "Auxiliares", true);
    QCoreApplication::processEvents();
    auto estado = [&] {
        std::vector<std::pair<QString, bool>> r;
        for (QToolButton* b : lista->botones()) r.emplace_back(b->text(), b->isChecked());
        return r;
    };
    using Estado = std::vector<std::pair<QString, bool>>;
    EXPECT_FALSE(banda->isHidden());
    EXPECT_EQ(estado(), (Estado{{"Análisis de Cuentas", false}, {"Auxiliares", true}}));
    for (QToolButton* b : lista->botones()) EXPECT_TRUE(b->isVisible()) << b->text().toStdString();
    // The window with its band (saved when VORLAN_CAPTURA names a picture).
    if (const char* ruta = std::getenv("VORLAN_CAPTURA")) p->grab().save(QString::fromLocal8Bit(ruta));

    lista->botones()[0]->click();
    EXPECT_EQ(p->ventanaActiva()->objectName(), "VentanaUno");
    QCoreApplication::processEvents();
    EXPECT_EQ(estado(), (Estado{{"Análisis de Cuentas", true}, {"Auxiliares", false}}));

    uno->showMinimized();
    p->mdi()->setActiveSubWindow(dos);
    QCoreApplication::processEvents();
    lista->botones()[0]->click();
    EXPECT_FALSE(uno->isMinimized());
    EXPECT_EQ(p->ventanaActiva()->objectName(), "VentanaUno");

    dos->setWindowTitle("Auxiliares - Clientes");
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->botones()[1]->text(), "Auxiliares - Clientes");

    delete uno;
    QCoreApplication::processEvents();
    EXPECT_EQ(estado().size(), 1u);
    delete dos;
    QCoreApplication::processEvents();
    EXPECT_TRUE(lista->botones().empty());
    EXPECT_TRUE(banda->isHidden());
}

// A child window still open when the main window goes unloads while the tools it updates exist.
TEST_F(PrincipalTest, VentanasAbiertasSeDescarganAntesQueLasHerramientas) {
    struct Hija : QWidget {
        app::Herramientas* h;
        explicit Hija(app::Herramientas* herramientas) : h(herramientas) {}
        ~Hija() override { h->setEnabled("prImprimir", true); }
    };
    p->mdi()->addSubWindow(new Hija(&p->herramientas()));
    p->mdi()->addSubWindow(new Hija(&p->herramientas()));
    p.reset();   // under the address checker, an unload after the tools would fail here
}

TEST_F(PrincipalTest, NadaSueltoTapaLaBarraDeMenus) {
    p->resize(1366, 768);
    p->show();
    // Every visible widget of the window sits in its menu bar, tool bars, status bar or client
    // area; a loose one would be drawn over the menus at the top-left corner.
    for (QWidget* w : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible() || w->isWindow()) continue;
        const bool colocado = w == p->menuBar() || w == p->statusBar() || w == p->centralWidget() ||
                              qobject_cast<QToolBar*>(w) || w->inherits("QMainWindowLayout") ||
                              w->inherits("QDockWidget") || w->inherits("QToolBarExtension") ||
                              w->inherits("QWidgetResizeHandler");
        EXPECT_TRUE(colocado || !w->geometry().intersects(p->menuBar()->geometry()))
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    for (QWidget* w : p->findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) {
            EXPECT_NE(w->toolTip(), "Progress Control") << w->objectName().toStdString();
        }
}

// What a screen reader reads of every menu entry, menu title and tool is its caption without the
// shortcut marks ("Flu&jo de Ca&ja" is read "Flujo de Caja"); each entry keeps one shortcut.
TEST_F(PrincipalTest, AccessibleNamesCarryNoShortcutMark) {
    p->resize(1366, 768);
    p->show();
    int entradas = 0;
    const auto revisar = [&](QAccessibleInterface* i, const std::string& donde) {
        ASSERT_NE(i, nullptr) << donde;
        for (int k = 0; k < i->childCount(); ++k) {
            QAccessibleInterface* hijo = i->child(k);
            if (!hijo || hijo->role() == QAccessible::Separator) continue;
            const QString nombre = hijo->text(QAccessible::Name);
            EXPECT_FALSE(nombre.contains(QLatin1Char('&'))) << donde << ": " << nombre.toStdString();
            ++entradas;
        }
    };
    revisar(QAccessible::queryAccessibleInterface(p->menuBar()), "barra de menús");
    for (QMenu* m : p->findChildren<QMenu*>()) revisar(QAccessible::queryAccessibleInterface(m), m->objectName().toStdString());
    for (QToolBar* tb : p->findChildren<QToolBar*>())
        for (QAction* a : tb->actions()) {
            QWidget* w = tb->widgetForAction(a);
            QAccessibleInterface* i = w && !a->isSeparator() ? QAccessible::queryAccessibleInterface(w) : nullptr;
            if (!i) continue;
            EXPECT_FALSE(i->text(QAccessible::Name).contains(QLatin1Char('&'))) << tb->objectName().toStdString();
        }
    EXPECT_GT(entradas, 0);
    // The caption keeps its first shortcut only.
    QAction* flujo = p->herramientas().accion("FlujodeCaja");
    ASSERT_NE(flujo, nullptr);
    EXPECT_EQ(flujo->text(), "Flu&jo de Caja");
    struct Caso {
        const char* dado;
        const char* queda;
    };
    for (const Caso& caso : {Caso{"Flu&jo de Ca&ja", "Flu&jo de Caja"}, Caso{"1&2 C&lientes", "1&2 Clientes"},
                             Caso{"Caja &Y Bancos", "Caja &Y Bancos"}, Caso{"A && B &Cosa &x", "A && B &Cosa x"},
                             Caso{"Sin atajo", "Sin atajo"}})
        EXPECT_EQ(app::TextoConUnAtajo(QString::fromUtf8(caso.dado)).toStdString(), caso.queda);
}

// A message given to the status bar (the line editor's state texts) takes the state text's place
// and leaves the session's values shown; the "V2" button never shows, even after the bar buttons.
TEST_F(PrincipalTest, StatusMessagesKeepTheSessionValuesShown) {
    p->resize(1366, 768);
    p->show();
    p->MostrarBotonesBarra();
    for (const char* k : {"Empresa", "Mes", "Codigo", "Fecha", "Usuario"}) p->herramientas().setCaption(k, k);
    p->statusBar()->showMessage(QStringLiteral("Grabando línea"));
    EXPECT_EQ(p->herramientas().caption("Status"), "Grabando línea");
    EXPECT_TRUE(p->statusBar()->currentMessage().isEmpty());
    for (const char* k : {"Status", "Empresa", "Mes", "Codigo", "Fecha", "Usuario"}) {
        auto* l = p->statusBar()->findChild<QLabel*>(QString::fromLatin1(k));
        ASSERT_NE(l, nullptr) << k;
        EXPECT_TRUE(l->isVisible()) << k;
    }
    for (QWidget* w : p->findChildren<QWidget*>()) {
        const auto* b = qobject_cast<QAbstractButton*>(w);
        EXPECT_FALSE(b && b->isVisible() && b->text() == "V2") << w->objectName().toStdString();
    }
    EXPECT_EQ(p->menuBar()->cornerWidget(Qt::TopLeftCorner), nullptr);
}

// A company name of the 60 characters the company can hold is shown whole in the status bar of a
// 1366-pixel window, beside the period, code, date and user: the state text gives way first.
TEST_F(PrincipalTest, TheStatusBarShowsALongCompanyNameWhole) {
    p->resize(1366, 768);
    p->show();
    p->MostrarBotonesBarra();
    const std::string nombre = "COMERCIALIZADORA DE PRODUCTOS AGROINDUSTRIALES DEL SUR ANDINO";
    ASSERT_EQ(nombre.size(), 61u);
    const std::string sesenta = nombre.substr(0, 60);
    p->herramientas().setCaption("Empresa", sesenta);
    p->herramientas().setCaption("Mes", "Noviembre 2026");
    p->herramientas().setCaption("Codigo", "20100000001");
    p->herramientas().setCaption("Fecha", "31-12-2026");
    p->herramientas().setCaption("Usuario", "DIVUDAVO");
    p->herramientas().setCaption("Status", "Listo...");
    QCoreApplication::processEvents();
    auto* empresa = p->statusBar()->findChild<QLabel*>(QStringLiteral("Empresa"));
    ASSERT_NE(empresa, nullptr);
    EXPECT_GE(empresa->contentsRect().width(), empresa->fontMetrics().horizontalAdvance(empresa->text()))
        << empresa->text().toStdString();
    for (const char* k : {"Mes", "Codigo", "Fecha", "Usuario"}) {
        auto* l = p->statusBar()->findChild<QLabel*>(QString::fromLatin1(k));
        ASSERT_NE(l, nullptr) << k;
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << k;
    }
}

// With a child window maximised, a click on a menu of the bar opens it: nothing sits over the
// menu bar's entries.
TEST_F(PrincipalTest, MenusOpenByMouseOverAMaximisedChild) {
    p->resize(1366, 768);
    p->show();
    p->MostrarBotonesBarra();
    auto* hija = p->mdi()->addSubWindow(new QWidget);
    hija->showMaximized();
    QCoreApplication::processEvents();
    for (QAction* a : p->menuBar()->actions()) {
        if (!a->menu() || !a->isVisible()) continue;
        const QRect r = p->menuBar()->actionGeometry(a);
        ASSERT_FALSE(r.isEmpty()) << a->text().toStdString();
        const QPoint centro = p->menuBar()->mapTo(p.get(), r.center());
        QWidget* encima = p->childAt(centro);
        EXPECT_EQ(encima, p->menuBar()) << a->text().toStdString() << " "
                                         << (encima ? encima->metaObject()->className() : "") << " "
                                         << (encima ? encima->objectName().toStdString() : "");
        EXPECT_EQ(p->menuBar()->actionAt(r.center()), a);
    }
    QAction* archivo = p->findChild<QMenu*>(QStringLiteral("Archivo"))->menuAction();
    const QPoint en = p->menuBar()->actionGeometry(archivo).center();
    QMouseEvent pulsar(QEvent::MouseButtonPress, en, p->menuBar()->mapToGlobal(en), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(p->menuBar(), &pulsar);
    EXPECT_TRUE(archivo->menu()->isVisible());
    archivo->menu()->hide();
}

// A child window opens inside the client area, at least at the size its content needs, and the
// task band shows it, also when it opens right after the last one closed.
TEST_F(PrincipalTest, ChildWindowsOpenWholeInTheAreaWithTheirTaskButton) {
    p->resize(1366, 768);
    p->show();
    QCoreApplication::processEvents();
    auto* banda = p->findChild<QToolBar*>("barTaskbar");
    ASSERT_NE(banda, nullptr);
    const auto registrar = [&](const char* comando, QSize pedido, QSize minimo) {
        p->registrarVentana(comando, [comando, pedido, minimo] {
            auto* w = new QWidget;
            w->setObjectName(comando);
            w->setWindowTitle(comando);
            w->setMinimumSize(minimo);
            w->resize(pedido);
            return w;
        });
    };
    registrar("Uno", QSize(300, 200), QSize(900, 500));   // asks less than its content needs
    registrar("Dos", QSize(2000, 1500), QSize(100, 100));  // asks more than the area
    registrar("Tres", QSize(800, 450), QSize(100, 100));
    for (const char* comando : {"Uno", "Dos", "Tres"}) {
        SCOPED_TRACE(comando);
        p->ActiveBar31_ToolClick(comando);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QWidget* w = p->ventanaAbierta(comando);
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_FALSE(banda->isHidden());
        EXPECT_TRUE(p->mdi()->viewport()->rect().contains(sub->geometry()))
            << sub->x() << "," << sub->y() << " " << sub->width() << "x" << sub->height() << " in "
            << p->mdi()->viewport()->width() << "x" << p->mdi()->viewport()->height();
        EXPECT_GE(w->width(), std::min(w->minimumWidth(), p->mdi()->viewport()->width() - 20));
        sub->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
}

// A window a command adds to the area itself opens as the host's own do: at two thirds of the
// area at least when it asks for no size, and whole inside the area.
TEST_F(PrincipalTest, WindowsAddedDirectlyOpenAtAUsableSize) {
    p->resize(1366, 768);
    p->show();
    QCoreApplication::processEvents();
    auto* w = new QWidget;
    w->setObjectName("Directa");
    QMdiSubWindow* sub = p->mdi()->addSubWindow(w);
    sub->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const QSize area = p->mdi()->viewport()->size();
    EXPECT_GE(w->width(), area.width() * 2 / 3 - 20);
    EXPECT_GE(w->height(), area.height() * 2 / 3 - 40);
    EXPECT_TRUE(p->mdi()->viewport()->rect().contains(sub->geometry()));
}

// Alt and a letter that no control of the window carries and no menu takes types nothing into a
// box, in a child window and in a dialog alike; a letter a button carries still presses it.
TEST_F(PrincipalTest, UnaLetraQueNingunControlLlevaNoSeEscribe) {
    p->show();
    QCoreApplication::processEvents();
    auto* w = new QWidget;
    auto* caja = new QLineEdit(w);
    auto* boton = new QPushButton(QStringLiteral("&Aceptar"), w);
    boton->move(0, 40);
    int pulsado = 0;
    QObject::connect(boton, &QPushButton::clicked, [&] { ++pulsado; });
    p->mdi()->addSubWindow(w)->show();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(p.get());
    caja->setFocus();
    QTest::keyClicks(caja, QStringLiteral("123"));
    QTest::keyClick(caja, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(caja, Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(caja->text(), QStringLiteral("123"));
    QTest::keyClick(caja, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(pulsado, 1);

    QDialog dialogo;
    auto* otra = new QLineEdit(&dialogo);
    dialogo.show();
    QApplication::setActiveWindow(&dialogo);
    otra->setFocus();
    QTest::keyClicks(otra, QStringLiteral("123"));
    QTest::keyClick(otra, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(otra->text(), QStringLiteral("123"));
}

// In a fresh process, on a desktop in English: the locale and the application object set up as
// the program sets them up.
static void IniciarComoElPrograma() {
    qputenv("LC_ALL", "en_US.UTF-8");
    app::FijarLocaleDelPrograma();
    qapp();
    app::LocaleNumerosC();
}

// Qt's own dialogs speak Spanish: the file dialog's "Carpeta" and the print dialog's "Página".
TEST(LocaleDelPrograma, LosDialogosDeQtHablanCastellano) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IniciarComoElPrograma();
            const bool cargadas = app::TraduccionesDeQt();
            const QString carpeta = QCoreApplication::translate("QFileDialog", "Folder");
            const QString paginas = QCoreApplication::translate("QPrintPropertiesWidget", "Page");
            std::fprintf(stderr, "%d %s %s\n", cargadas, qPrintable(carpeta), qPrintable(paginas));
            std::exit(cargadas && carpeta == QLatin1String("Carpeta") && paginas == QStringLiteral("Página") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// What Qt itself writes follows the program's locale, Spanish (Peru), whatever the desktop's: the
// file dialogs date their files as "30/12/26", not "30 Dec 2026". Run in a fresh process, where the
// application object is made as the program makes it.
TEST(LocaleDelPrograma, LasFechasDeQtSonDelPeru) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IniciarComoElPrograma();
            const QString fecha = QLocale::system().toString(QDateTime(QDate(2026, 12, 30), QTime(10, 0)), QLocale::ShortFormat);
            const bool bien = QLocale::system().name() == QLatin1String("es_PE") && fecha.startsWith(QLatin1String("30/12/")) &&
                              QLocale::system().monthName(12) == QLatin1String("diciembre") && std::strtod("1.5", nullptr) == 1.5;
            std::fprintf(stderr, "%s %s\n", qPrintable(QLocale::system().name()), qPrintable(fecha));
            std::exit(bien ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "es_PE 30/12/");
}

// The texts of Qt's dialogs as the program opens them, in a fresh process set up as the program:
// the file dialog (Exportar, Restaurar) lists a folder as "Carpeta" in its Tipo column, and the
// print dialog's Opciones show the range "Páginas"; no text the program's Spanish gives is left in
// English in either.
TEST(LocaleDelPrograma, LosTextosDeLosDialogosDeQtEstanEnCastellano) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            IniciarComoElPrograma();
            app::TraduccionesDeQt();
            std::set<QString> ingles;
            for (const auto& t : app::TraduccionesQtPropias()) ingles.insert(QString::fromUtf8(t.original));
            std::vector<QString> vistos;
            const auto textosDe = [&](QWidget* d) {
                for (QWidget* w : d->findChildren<QWidget*>()) {
                    if (!w->toolTip().isEmpty()) vistos.push_back(w->toolTip());
                    if (auto* b = qobject_cast<QAbstractButton*>(w)) vistos.push_back(b->text().remove(QLatin1Char('&')));
                    if (auto* l = qobject_cast<QLabel*>(w)) vistos.push_back(l->text().remove(QLatin1Char('&')));
                    if (auto* g = qobject_cast<QGroupBox*>(w)) vistos.push_back(g->title().remove(QLatin1Char('&')));
                    if (auto* c = qobject_cast<QComboBox*>(w))
                        for (int i = 0; i < c->count(); ++i) vistos.push_back(c->itemText(i));
                }
            };
            // The file dialog on a folder that holds a folder: the type the list gives it.
            const QString raiz = QDir::tempPath() + QStringLiteral("/vorlan_dialogos_%1").arg(QCoreApplication::applicationPid());
            QDir().mkpath(raiz + QStringLiteral("/respaldos"));
            QString tipoCarpeta;
            QTimer::singleShot(0, [&] {
                auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                if (!d) return;
                (void)QTest::qWaitFor([&] {
                    auto* m = d->findChild<QFileSystemModel*>();
                    const QModelIndex i = m ? m->index(raiz + QStringLiteral("/respaldos"), 2) : QModelIndex();
                    tipoCarpeta = i.isValid() ? i.data().toString() : QString();
                    return !tipoCarpeta.isEmpty();
                }, 3000);
                textosDe(d);
                d->reject();
            });
            ui::messages().choose(ui::FileChoice{"Restaurar", raiz.toStdString(), "Respaldos (*.Zip)", false, false});
            // The print dialog with its options shown.
            QPrinter impresora;
            QPrintDialog impresion(&impresora);
            QTimer::singleShot(0, [&] {
                for (auto* b : impresion.findChildren<QPushButton*>())
                    if (b->text().contains(QLatin1String(">>"))) b->click();
                QApplication::processEvents();
                textosDe(&impresion);
                impresion.reject();
            });
            impresion.exec();
            QDir(raiz).removeRecursively();
            std::vector<std::string> enIngles;
            for (const QString& t : vistos)
                if (ingles.count(t)) enIngles.push_back(t.toStdString());
            const bool paginas = std::find(vistos.begin(), vistos.end(), QStringLiteral("Páginas")) != vistos.end();
            std::fprintf(stderr, "tipo %s; paginas %d; en ingles %zu\n", qPrintable(tipoCarpeta), paginas, enIngles.size());
            for (const auto& t : enIngles) std::fprintf(stderr, "  %s\n", t.c_str());
            std::exit(tipoCarpeta == QStringLiteral("Carpeta") && paginas && enIngles.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "tipo Carpeta");
}
