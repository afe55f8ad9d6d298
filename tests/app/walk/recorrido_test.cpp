// The keyboard walk of every window: the program starts as it does for a user (start-up, login,
// the company and period of the session) on the posted company, with the registrations of every
// window (RegistrarComandosPrograma) and of the plug-ins; then each key of the command table and of
// the menus and tool bars runs, and every window and dialog it opens is walked (recorrido.h) under
// the sanitizers, its buttons pressed once each. No crash, no sanitizer report, no box outside the
// scripted message service, no box in English and no window left open. A window joins by being
// registered: the keys come from the command table and the bands; a key left out of the walk, or
// without a target, is listed with its reason (any other key without a target fails), and a key
// that opens nothing fails unless it is listed with its reason.
#include <gtest/gtest.h>

#include <iostream>

#include <QDoubleSpinBox>
#include <QProcess>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QNetworkProxy>
#include <QSettings>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <set>

#include "Registro.h"
#include "RegistroPrograma.h"
#include "empresa_contable.h"
#include "grid/TDBGrid.h"
#include "host/Despachador.h"
#include "host/Herramientas.h"
#include "mainwindow/Disposicion.h"
#include "mainwindow/Principal.h"
#include "principal_prueba.h"
#include "recorrido.h"
#include "Cambios.h"
#include "Mensajes.h"
#include "report/salida.h"
#include "report/visor.h"
#include "ZQ0VWRPT/ViewReport.h"
#include "ZQ0VWRPT/clsViewReport.h"
#include "shell/startup/EstadoSesion.h"
#include "vouchers/Transacciones.h"
#include "vouchers/posting/LineaComando.h"
#include "vouchers/posting/AnfitrionPosteo.h"
#include "Transacciones1.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Login.h"
#include "shell/startup/Menus.h"
#include "shell/startup/Meses.h"
#include "shell/startup/Seleccion.h"
#include "common/Plugins.h"
#include "listgrid/clsTDBGridOLE6.h"
#include "recovery/Recuperacion.h"
#include "ui_Transacciones.h"
#include "datos_publicados.h"
#include "frmErrores.h"

namespace vorlan::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRucRecorrido = "20131312955";

// What the walk's windows hand the desktop (a page, a file to open in its application): recorded,
// never run.
class Escritorio : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> abiertos;
public slots:
    void abrir(const QUrl& u) { abiertos.push_back(u.toString().toStdString()); }
};

// The keys the walk leaves out, each with the reason: only what cannot run in a test process.
const std::map<std::string, std::string>& Exclusiones() {
    static const std::map<std::string, std::string> e{
        {"prSalir", "ends the program: the main window closes and the session row is written"},
        {"Calculadora", "starts the desktop's calculator, a program outside this one"},
        {"hWeb", "opens the maker's page in the desktop's web browser"},
        {"Web", "opens the maker's page in the desktop's web browser"},
        {"hManual", "starts the desktop's PDF reader on the manual, a program outside this one"},
    };
    return e;
}

// The keys the program has no target for, each with the reason: the walk fails on any other key
// without one, so that a command that loses its target is seen.
const std::map<std::string, std::string>& SinDestino() {
    static const std::map<std::string, std::string> e{
        {"DocumentosdeBancos", "an outside report class, not part of the program"},
        {"Standard", "an outside report class, not part of the program"},
        {"hpAcerca", "the outside About class, not part of the program"},
        {"Disenno", "starts the outside report designer program, not part of this one"},
        {"V2", "the V2 button has no action: it stays hidden"},
    };
    return e;
}

// The keys that run in the walk but open no window, each with the reason.
const std::map<std::string, std::string>& SinVentana() {
    static const std::map<std::string, std::string> e{
        {"arClose", "closes the active window"},
        {"arCloseAll", "closes every child window"},
        {"veCascada", "arranges the child windows"},
        {"veMosaicoH", "arranges the child windows"},
        {"veMosaicoV", "arranges the child windows"},
        {"edArrastre", "switches the drag of the lists on or off"},
        {"edAutoCompletar", "switches the auto-completion of the boxes on or off"},
        {"Consultas", "pops up the Consultas menu at the pointer; its entries are keys of their own"},
    };
    return e;
}

// The key that opens the first child window a command on the active window names: the walk
// opens it before the command, so that the command runs where it belongs.
std::string AbridorDe(const app::Comando& c) {
    // A command whose route names no window runs on the window that offers its member.
    static const std::map<std::string, std::string> sinNombre{{"InsertarLinea", "Vouchers"}};
    std::vector<std::string> ventanas;
    if (auto n = sinNombre.find(c.key); n != sinNombre.end()) ventanas.push_back(n->second);
    for (const auto& r : c.rutas) ventanas.insert(ventanas.end(), r.ventanas.begin(), r.ventanas.end());
    for (const auto& v : ventanas)
        for (const auto& o : app::TablaComandos())
            if (o.patron == app::Patron::Ventana && o.destino == v) return o.key;
    return {};
}

// The commands on the active window that the walk runs on each window it opened, in the table's
// order: those that open the record page (new, modify), a dialog (find, grid layouts, print, the
// template copy, the voucher and type change, the sums) or the voucher's line editor. The others
// change or delete rows and open nothing.
const std::set<std::string>& ComandosDeVentana() {
    static const std::set<std::string> c{"edNuevo",  "edModificar", "edBuscar",     "edGrilla", "prImprimir",
                                         "edNew",    "NuevoAsiento", "edEdit",      "ChangeVoucher",
                                         "ChangeTipo", "CopyPlantilla", "Sumatoria"};
    return c;
}

// Every key of the command table, then those of the menus and tool bars and the loose commands
// that the table does not hold, in that order, once each.
std::vector<std::string> Claves() {
    std::vector<std::string> claves;
    auto agregar = [&](const std::string& k) {
        if (!k.empty() && std::find(claves.begin(), claves.end(), k) == claves.end()) claves.push_back(k);
    };
    for (const auto& c : app::TablaComandos()) agregar(c.key);
    for (const auto& b : app::Bandas())
        if (b.tipo != app::Banda::Tipo::Tareas)
            for (const auto& e : b.entradas)
                if (e.abre.empty() && e.key != "barAno" && e.key != "barMes") agregar(e.key);
    for (const auto& s : app::ComandosSueltos()) agregar(s.key);
    return claves;
}

std::string NombrePrueba(const ::testing::TestParamInfo<std::string>& i) {
    std::string n;
    for (unsigned char c : i.param) n += std::isalnum(c) ? static_cast<char>(c) : '_';
    return n + "_" + std::to_string(i.index);
}

class Recorrido : public EmpresaContable, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EmpresaContable::SetUp();
        if (HasFatalFailure()) return;
        static const bool registrados = [] {
            RegistrarComandosPrograma();
            plugins::RegistrarPlugins(common::RegistroPlugins::Instancia());
            return true;
        }();
        (void)registrados;
        // The program's start-up opens the fixture's company itself: the session row names it,
        // the administrator logs in.
        const fs::path raiz = tmp.path() / "raiz";
        {
            db::Database d = db::Database::open(s.RutaBaseSistema, "qzk");
            shell::CrearAdministrador(d, "DIVUDAVO", "clave", shell::CostoClave::Minimo);
            d.execute("UPDATE SysUsers SET Empresa = ?, Mes = '05', Ano = '2024'", {db::Value(kEmpresa)});
            d.execute("UPDATE xCtbEmp SET Tipo_Plan = 0 WHERE Tipo_Plan IS NULL");
            // The company has its taxpayer number, as the declaration files and books need.
            d.execute("UPDATE xCtbEmp SET RUC = ?", {db::Value(kRucRecorrido)});
        }
        // The current accounts and the bank accounts the account-state and conciliation windows
        // list (the posted year has banks and current accounts, not their marks).
        {
            auto& b = s.BaseEmpresa;
            const auto t = [&](int i) { return db::quoteName(s.ArchivosEmpresa[static_cast<std::size_t>(i)]); };
            b.execute("UPDATE " + t(shell::tabla::Pl) + " SET Categoria = '000001' WHERE Cuenta = '1212'");
            b.execute("UPDATE " + t(shell::tabla::Pl) + " SET Categoria = '000002' WHERE Cuenta = '4212'");
            b.execute("UPDATE " + t(shell::tabla::Pl) + " SET Analisis = 1 WHERE Cuenta IN ('1041', '1042')");
            b.execute("UPDATE " + t(shell::tabla::Ba) + " SET Codigo_Sunat = '000002'");
            b.execute("UPDATE xCtbEmp SET RUC = ?", {db::Value(kRucRecorrido)});
        }
        shell::CerrarBases(s);
        s.BaseSistema.close();
        const fs::path programa = tmp.path() / "programa";
        fs::create_directories(programa / "Database Files");
        fs::copy_file(VORLAN_SYSTEM_DB, programa / "Database Files" / "VORLAN20.db");
        // The help pages beside the program, so that the help commands open their window.
        fs::create_directories(programa / "Help Files");
        for (const auto& f : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "resources" / "help"))
            fs::copy_file(f.path(), programa / "Help Files" / f.path().filename());
        // The shipped report definitions in the installation folder, where the reports read them.
        const fs::path informes = raiz / "Vorlan" / "VORLAN20" / "Report Files";
        fs::create_directories(informes);
        for (const auto& f : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "resources" / "reports" / "Report Files"))
            fs::copy_file(f.path(), informes / f.path().filename(), fs::copy_options::skip_existing);
        fs::create_directories(programa / "Layout Files");
        for (const auto& f : fs::directory_iterator(fs::path(VORLAN_SOURCE_DIR) / "resources" / "layouts"))
            fs::copy_file(f.path(), programa / "Layout Files" / f.path().filename());
        ajustes = std::make_unique<QSettings>(QString::fromStdString((tmp.path() / "vorlan.ini").string()),
                                              QSettings::IniFormat);
        ajustes->setValue(QStringLiteral("ApVorlan28/DriveVorlan"), QString::fromStdString(raiz.string()));
        entorno.settings = ajustes.get();
        entorno.carpetaPrograma = programa;
        entorno.odbcIni = tmp.path() / "odbc.ini";
        entorno.finPrograma = [this](int) { ++fines; };
        entorno.costoClaves = shell::CostoClave::Minimo;
        logonPrevio = shell::dialogoLogon();
        shell::dialogoLogon() = [](const std::vector<std::string>&, int) {
            return std::optional<shell::RespuestaLogon>(shell::RespuestaLogon{0, "clave"});
        };
        aplicacion = std::make_unique<shell::Aplicacion>(sesion, entorno);
        principal = std::make_unique<app::Principal>();
        principal->setControlador(aplicacion.get());
        aplicacion->setAnfitrion(*principal);
        ASSERT_TRUE(aplicacion->Main()) << ::testing::PrintToString(msgs.texts());
        ASSERT_TRUE(sesion.BaseEmpresa.isOpen());
        ASSERT_EQ(sesion.MesProceso, "05");
        // The working date the start-up took from the clock, set to a day of the period whose rate
        // the posted year holds: a new voucher proposes it, whatever day the test runs on.
        sesion.FechaTrabajo = "31-05-2024";
        QApplication::processEvents();
        msgs.clear();
        // Nothing leaves the test process: no page of the web (every request goes to a port
        // where nothing listens), no desktop application for a page or a file.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 9));
        for (const char* esquema : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(esquema), &escritorio, "abrir");
        report::FijarAbridor([this](const fs::path& f) { escritorio.abiertos.push_back(f.string()); });
    }
    void TearDown() override {
        CerrarPrincipal(principal);
        aplicacion.reset();
        if (logonPrevio) shell::dialogoLogon() = logonPrevio;
        for (const char* esquema : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(esquema));
        report::FijarAbridor({});
        QNetworkProxy::setApplicationProxy(QNetworkProxy());
    }

    // What a key needs before it opens anything: the chart with its accounts chosen, or the
    // closing period.
    void Preparar(const std::string& clave) {
        if (clave == "ModificaPlan" || clave == "GeneracionAmarres") {
            principal->ActiveBar31_ToolClick("Plan");
            QApplication::processEvents();
            principal->ActiveBar31_ToolClick("edSeleccionar");
        } else if (clave == "CambiodeAño") {
            ASSERT_TRUE(shell::CambiarPeriodo(sesion, *principal, "13"));
            shell::EstadoMenuProceso(sesion, principal->herramientas(), true);
        } else if (clave == "AsientodeCierre") {
            ASSERT_TRUE(shell::CambiarPeriodo(sesion, *principal, "14"));
            shell::EstadoMenuProceso(sesion, principal->herramientas(), true);
        } else if (const app::Comando* c = app::BuscarComando(clave); c && c->patron == app::Patron::VentanaActiva) {
            const std::string abridor = AbridorDe(*c);
            if (!abridor.empty()) {
                principal->ActiveBar31_ToolClick(abridor);
                QApplication::processEvents();
                if (!c->rutas.empty() && c->rutas.front().via == app::Via::LineaVoucher) principal->ActiveBar31_ToolClick("edModificar");
            }
        }
        QApplication::processEvents();
        msgs.clear();
    }

    // The top-level windows shown besides the main window.
    std::vector<QWidget*> sueltas() const {
        std::vector<QWidget*> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != principal.get() && !qobject_cast<QMenu*>(w)) r.push_back(w);
        return r;
    }

    shell::Sesion sesion;
    shell::Entorno entorno;
    std::unique_ptr<QSettings> ajustes;
    std::unique_ptr<shell::Aplicacion> aplicacion;
    std::unique_ptr<app::Principal> principal;
    shell::DialogoLogon logonPrevio;
    Escritorio escritorio;
    int fines = 0;
};

TEST_P(Recorrido, CadaVentanaSeRecorreConElTeclado) {
    const std::string& clave = GetParam();
    ASSERT_TRUE(principal->tieneComando(clave)) << "the key " << clave << " has no target in this build";
    Preparar(clave);
    if (HasFatalFailure()) return;
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    {
        VigiaModal vigia(h, 0);
        const auto antes = principal->mdi()->subWindowList();
        principal->ActiveBar31_ToolClick(clave);
        QApplication::processEvents();
        std::vector<QPointer<QMdiSubWindow>> nuevas;
        for (QMdiSubWindow* sub : principal->mdi()->subWindowList())
            if (!antes.contains(sub) && sub->widget()) nuevas.emplace_back(sub);
        for (const auto& sub : nuevas) {
            if (!sub || !sub->widget()) continue;
            principal->mdi()->setActiveSubWindow(sub);
            QApplication::processEvents();
            Recorredor(h).recorrer(sub->widget());
        }
        // A command on the active window: the window it ran on is walked as it left it.
        const app::Comando* propio = app::BuscarComando(clave);
        if (nuevas.empty() && propio && propio->patron == app::Patron::VentanaActiva)
            if (QMdiSubWindow* activa = principal->mdi()->activeSubWindow(); activa && activa->widget())
                Recorredor(h).recorrer(activa->widget());
        // The commands on the active window that open its record page or a dialog of it; each
        // leaves with Escape, and the page is walked again.
        for (const auto& sub : nuevas)
            for (const auto& c : app::TablaComandos()) {
                if (!sub || !sub->widget()) break;
                if (c.patron != app::Patron::VentanaActiva || !ComandosDeVentana().count(c.key)) continue;
                const std::string nombre = sub->widget()->objectName().toStdString();
                const bool nombrada = std::any_of(c.rutas.begin(), c.rutas.end(), [&](const app::Ruta& r) {
                    return std::find(r.ventanas.begin(), r.ventanas.end(), nombre) != r.ventanas.end();
                });
                if (!nombrada) continue;
                principal->mdi()->setActiveSubWindow(sub);
                // The line editor opens on a voucher: the current one is opened first.
                if (c.rutas.front().via == app::Via::LineaVoucher) principal->ActiveBar31_ToolClick("edModificar");
                principal->ActiveBar31_ToolClick(c.key);
                QApplication::processEvents();
                if (sub && sub->widget()) Recorredor(h).recorrer(sub->widget());
            }
        for (QWidget* w : sueltas()) Recorredor(h).recorrer(w);
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << NombreDe(QApplication::activeModalWidget());
    // A dialog or a box still shown after Escape is one a user could not leave; a window of its
    // own (the help pages) may stay open.
    for (QWidget* w : sueltas()) {
        if (qobject_cast<QDialog*>(w) || w->isModal()) ADD_FAILURE() << "ventana abierta tras Escape: " << NombreDe(w);
        w->close();
    }
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
    RecordProperty("ventanas", h.ventanas);
    RecordProperty("tecleados", h.tecleados);
    RecordProperty("pulsados", h.pulsados);
    RecordProperty("recorridas", h.nombres);
    RecordProperty("botones", h.botones);
    // Every key opens a window or a dialog (the fixture's session allows every one); the keys
    // that open none are listed above with their reason.
    if (!SinVentana().count(clave)) {
        EXPECT_GT(h.ventanas, 0) << "no se abrió ninguna ventana; cajas: " << ::testing::PrintToString(guion.textos);
    }
    EXPECT_EQ(fines, 0);
}

// The keys walked: every key but those left out with their reason (Exclusiones, SinDestino).
std::vector<std::string> ClavesRecorridas() {
    std::vector<std::string> r;
    for (const auto& k : Claves())
        if (!Exclusiones().count(k) && !SinDestino().count(k)) r.push_back(k);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Comandos, Recorrido, ::testing::ValuesIn(ClavesRecorridas()), NombrePrueba);

// The keys left out for want of a target are still keys of the program's commands, and still
// have none: one that gains its target is walked.
using ClaveSinDestino = Recorrido;
TEST_F(ClaveSinDestino, LasApartadasSiguenSinDestinoEnEsteBuild) {
    const auto claves = Claves();
    for (const auto& [k, porque] : SinDestino()) {
        EXPECT_NE(std::find(claves.begin(), claves.end(), k), claves.end()) << k << " is no key any more: take it off SinDestino";
        EXPECT_FALSE(principal->tieneComando(k)) << k << " has a target now: take it off SinDestino";
    }
}

// The keys of a bookkeeper's road typed in the windows they name, on the program as it starts:
// what the next key does there.
using Teclado = Recorrido;

// The focus on a control of the window `w`: the one that holds it, else `inicial`.
QWidget* FocoEn(QWidget* w, QWidget* inicial) {
    QApplication::setActiveWindow(w->window());
    QWidget* f = QApplication::focusWidget();
    if (f && w->isAncestorOf(f)) return f;
    inicial->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    return QApplication::focusWidget() ? QApplication::focusWidget() : inicial;
}

// The main window shown and the window of the key `clave` opened from it; nothing when none opened.
QWidget* AbrirVentana(app::Principal& principal, const char* clave) {
    principal.show();
    principal.ActiveBar31_ToolClick(clave);
    QApplication::processEvents();
    return principal.ventanaAbierta(clave);
}

// In the banks' and the auxiliaries' forms each access letter names one control on every page, the
// buttons and the pages keeping theirs: Alt+A is "&Aceptar", not the label of "Apoderado".
TEST_F(Teclado, CadaLetraDeLosMaestrosEsDeUnSoloControl) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    for (const char* clave : {"Bancos", "Auxiliares", "Cambios", "Grupos", "Documentos", "Agrupacion"}) {
        SCOPED_TRACE(clave);
        QWidget* w = AbrirVentana(*principal, clave);
        ASSERT_NE(w, nullptr) << ::testing::PrintToString(guion.textos);
        auto* paginas = w->findChild<QTabWidget*>();
        ASSERT_NE(paginas, nullptr);
        for (int i = 0; i < paginas->count(); ++i) {
            if (!paginas->isTabEnabled(i)) continue;
            paginas->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_EQ(LetrasCompartidas(w), std::vector<std::string>{}) << paginas->tabText(i).toStdString();
        }
        paginas->setCurrentIndex(0);
        principal->CerrarVentanas(false);
        QApplication::processEvents();
    }
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// Alt and a letter that a control of the active window carries goes to that control: the tab
// "&Nuevo" of "Archivo de Empresas" (not "Ce&ntros de Costo"), the voucher's line button "N&uevo"
// (not "C&uentas Corrientes"); no menu opens.
TEST_F(Teclado, LaLetraDeLaVentanaActivaEsDeSusControles) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    VigiaModal vigia(h, 0);
    principal->show();
    principal->ActiveBar31_ToolClick("prCreaEmp");
    QApplication::processEvents();
    QWidget* empresas = principal->ventanaAbierta("Empresas");
    ASSERT_NE(empresas, nullptr);
    auto* pestanas = empresas->findChild<QTabWidget*>(QStringLiteral("VSIndexTab"));
    ASSERT_NE(pestanas, nullptr);
    ASSERT_EQ(pestanas->currentIndex(), 0);
    QTest::keyClick(FocoEn(empresas, pestanas), Qt::Key_N, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(pestanas->currentWidget()->objectName().toStdString(), "tabNuevo");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

TEST_F(Teclado, LaLetraDelBotonDeLineasAbreElEditor) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    VigiaModal vigia(h, 0);
    principal->show();
    principal->ActiveBar31_ToolClick("Transacciones");
    QApplication::processEvents();
    auto* asientos = qobject_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(asientos, nullptr) << ::testing::PrintToString(guion.textos);
    asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0"))->click();
    QApplication::processEvents();
    asientos->txtTipo()->setText(QStringLiteral("601"));
    asientos->txtTipo_LostFocus();
    QApplication::processEvents();
    auto* nuevaLinea = asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditCuentas_0"));
    ASSERT_TRUE(nuevaLinea && nuevaLinea->isVisible() && nuevaLinea->isEnabled());
    int editores = 0;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1&) { ++editores; });
    QTest::keyClick(FocoEn(asientos, asientos->txtNumero()), Qt::Key_U, Qt::AltModifier);
    QApplication::processEvents();
    vouchers::FijarMostrarEditor({});
    EXPECT_GE(editores, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// Each access letter of "Asientos Contables" names one control in every state the window takes:
// the list, a new voucher without lines and with one, a voucher of the list shown for Modificar
// (its line buttons enabled) and its detail.
TEST_F(Teclado, CadaLetraDeAsientosEsDeUnSoloControlEnCadaEstado) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    VigiaModal vigia(h, 0);
    auto* asientos = qobject_cast<vouchers::Transacciones*>(AbrirVentana(*principal, "Transacciones"));
    ASSERT_NE(asientos, nullptr) << ::testing::PrintToString(guion.textos);
    std::vector<std::string> compartidas;
    const auto revisar = [&](const char* estado) {
        QApplication::processEvents();
        for (const std::string& l : LetrasCompartidas(asientos)) compartidas.push_back(std::string(estado) + ": " + l);
    };
    auto* lineaNueva = asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditCuentas_0"));
    auto* modificar = asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditCuentas_1"));
    ASSERT_TRUE(lineaNueva && modificar);
    revisar("lista");
    QTest::mouseClick(asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0")), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(FocoEn(asientos, asientos->txtTipo()), QStringLiteral("011"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    revisar("nuevo sin lineas");
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        QTimer::singleShot(0, &e, [&e] {
            e.ui.cmbPlan->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(e.ui.cmbPlan, QStringLiteral("6011"));
            QTest::keyClick(e.ui.cmbPlan, Qt::Key_Tab);
            e.ui.txtDetalle->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(e.ui.txtDetalle, QStringLiteral("COMPRA"));
            e.ui.txtDocumento->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(e.ui.txtDocumento, QStringLiteral("00"));
            QTest::keyClick(e.ui.txtDocumento, Qt::Key_Tab);
            e.ui.txtDebe->setFocus(Qt::OtherFocusReason);
            QTest::keyClicks(e.ui.txtDebe, QStringLiteral("10"));
            e.cmdStandard_Click(0);
            if (e.isVisible()) e.cmdStandard[1]->click();
        });
        e.exec();
    });
    QTest::mouseClick(lineaNueva, Qt::LeftButton);
    QApplication::processEvents();
    vouchers::FijarMostrarEditor({});
    EXPECT_TRUE(modificar->isEnabled()) << ::testing::PrintToString(guion.textos);
    revisar("nuevo con una linea");
    QTest::mouseClick(asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_1")), Qt::LeftButton);
    revisar("modificar");
    asientos->VSIndexTab()->setCurrentIndex(1);
    revisar("detalle");
    EXPECT_EQ(compartidas, std::vector<std::string>{});
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// A company chosen with F2 while "Archivo de Empresas" is open is worked in its period once that
// window is closed: the tool bar's "Mes" is enabled. Ctrl+F4 closes that window as any other.
TEST_F(Teclado, ElMesSigueActivoTrasElegirLaEmpresaConElArchivoDeEmpresasAbierto) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    principal->show();
    principal->ActiveBar31_ToolClick("prCreaEmp");
    QApplication::processEvents();
    QWidget* empresas = principal->ventanaAbierta("Empresas");
    ASSERT_NE(empresas, nullptr);
    ASSERT_FALSE(sesion.BaseEmpresa.isOpen());
    ASSERT_FALSE(principal->herramientas().isEnabled("barMes"));
    principal->mostrarDialogo = [&](QDialog& d) {
        if (auto* sel = qobject_cast<shell::Seleccion*>(&d)) {
            d.show();
            EXPECT_TRUE(sel->Elegir(sel->filaDe(kEmpresa)));
        } else if (auto* mes = qobject_cast<shell::Meses*>(&d)) {
            d.show();
            EXPECT_TRUE(mes->Aceptar());
        }
        if (d.isVisible()) d.accept();
    };
    QTest::keyClick(FocoEn(empresas, empresas), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_TRUE(sesion.BaseEmpresa.isOpen()) << ::testing::PrintToString(guion.textos);
    EXPECT_TRUE(principal->herramientas().isEnabled("barMes"));
    principal->mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(empresas->parentWidget()));
    QTest::keyClick(FocoEn(empresas, empresas), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(principal->ventanaAbierta("Empresas"), nullptr);
    EXPECT_TRUE(principal->herramientas().isEnabled("barMes"));
    EXPECT_TRUE(principal->herramientas().isEnabled("prMes"));
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// The boxes of the walk, each answered by its Enter: the Enter a user types to close a box reaches
// the program's key watch, as the box's own key, while the press that opened it is still running.
class CajasConEnter : public GuionRecorrido {
public:
    using GuionRecorrido::GuionRecorrido;
    ui::Answer show(const ui::MessageBox& box) override {
        QWidget caja;
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&caja, &enter);
        return GuionRecorrido::show(box);
    }
};

// Alt+A on a record that a box refuses: the box is closed with Enter, the focus is in the refused
// box, and the letter of the key is typed nowhere (the key goes to the window as a user's does,
// to whichever control holds the focus once the press is done).
TEST_F(Teclado, LaLetraDeUnBotonNoSeEscribeEnLaCajaRechazada) {
    struct Caso {
        const char* ventana;
        std::vector<std::pair<const char*, const char*>> cajas;   // box, text typed into it
        const char* rechazada;
    };
    const Caso casos[] = {
        {"Auxiliares", {{"txtCodigo", "20131312955"}}, "txtNombre"},
        {"Cambios", {{"txtFecha", "17/05/2024"}, {"txtCompra", "3.380"}}, "txtVenta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        Hallazgos h;
        CajasConEnter guion(h, tmp.path() / "elegida");
        QWidget* w = AbrirVentana(*principal, c.ventana);
        ASSERT_NE(w, nullptr);
        w->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0"))->click();
        QApplication::processEvents();
        for (const auto& [nombre, texto] : c.cajas) {
            auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(nombre));
            ASSERT_NE(e, nullptr) << nombre;
            e->setFocus(Qt::OtherFocusReason);
            e->selectAll();
            QTest::keyClicks(e, QString::fromLatin1(texto));
        }
        auto* rechazada = w->findChild<QLineEdit*>(QString::fromLatin1(c.rechazada));
        ASSERT_NE(rechazada, nullptr);
        rechazada->clear();
        FocoEn(w, w);
        for (int vez = 0; vez < 2; ++vez) {
            guion.textos.clear();
            QTest::keyClick(principal->windowHandle(), Qt::Key_A, Qt::AltModifier);
            QApplication::processEvents();
            ASSERT_EQ(guion.textos.size(), 1u) << ::testing::PrintToString(guion.textos);
            EXPECT_EQ(QApplication::focusWidget(), rechazada);
            EXPECT_EQ(rechazada->text().toStdString(), "") << "vez " << vez;
        }
        EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
        principal->CerrarVentanas(false);
        QApplication::processEvents();
    }
}

// Alt+A with the focus in an edited box the record refuses (a country whose code is no code): the
// press moves the focus to Aceptar, whose check says the refusal once (the box left was checked on
// its own first, and the same box was said twice).
TEST_F(Teclado, AceptarPorSuLetraDiceUnaVezLaCajaRechazada) {
    Hallazgos h;
    CajasConEnter guion(h, tmp.path() / "elegida");
    QWidget* w = AbrirVentana(*principal, "Grupos");
    ASSERT_NE(w, nullptr);
    auto* grupos = w->findChild<QComboBox*>(QStringLiteral("cmbGrupos"));
    ASSERT_NE(grupos, nullptr);
    const int paises = grupos->findText(QStringLiteral("Países"));
    ASSERT_GE(paises, 0);
    grupos->setCurrentIndex(paises);
    emit grupos->activated(paises);
    QApplication::processEvents();
    // A country is added on its "Nuevo" tab (the list's new button stays off for the kind).
    auto* pestanas = w->findChild<QTabWidget*>();
    ASSERT_NE(pestanas, nullptr);
    ASSERT_EQ(pestanas->tabText(2).remove(QLatin1Char('&')), QStringLiteral("Nuevo"));
    pestanas->setCurrentIndex(2);
    QApplication::processEvents();
    for (const auto& [nombre, texto] : {std::pair{"txtNombre", "KOSOVO"}, std::pair{"txtAbreviatura", "XK"}}) {
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(nombre));
        ASSERT_NE(e, nullptr) << nombre;
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QTest::keyClicks(e, QString::fromLatin1(texto));
    }
    ASSERT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("txtAbreviatura")));
    guion.textos.clear();
    QTest::keyClick(principal->windowHandle(), Qt::Key_A, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(guion.textos, std::vector<std::string>{"Ingrese el código de cuatro dígitos del país."});
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
    principal->CerrarVentanas(false);
    QApplication::processEvents();
}

// The rate record by the keyboard: the date typed over the day proposed, then Tab goes from Fecha to
// Compra and on to Venta, so the digits typed next are the rates (the "T/C Web" button comes after).
TEST_F(Teclado, ElTabDelTipoDeCambioVaDeLaFechaALaCompraYLaVenta) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    QWidget* w = AbrirVentana(*principal, "Cambios");
    ASSERT_NE(w, nullptr);
    w->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0"))->click();
    QApplication::processEvents();
    auto* fecha = w->findChild<QLineEdit*>(QStringLiteral("txtFecha"));
    ASSERT_NE(fecha, nullptr);
    // The record opens in Fecha with the day proposed: the digits typed take its place.
    ASSERT_EQ(FocoEn(w, fecha), fecha);
    QTest::keyClicks(fecha, QStringLiteral("17052024"));
    EXPECT_EQ(fecha->text().toStdString(), "17/05/2024");
    std::vector<std::string> focos;
    for (const char* tecleo : {"3.380", "3.390"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        focos.push_back(NombreDe(QApplication::focusWidget()));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(tecleo));
    }
    EXPECT_EQ(focos, (std::vector<std::string>{"txtCompra (QLineEdit)", "txtVenta (QLineEdit)"}));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtCompra"))->text().toStdString(), "3.380");
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtVenta"))->text().toStdString(), "3.390");
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// Rates typed day after day: F8, Insert, the date and both rates, Alt+A; the record stays on the
// new tab with the next day proposed and selected, so the date typed next takes its place and each
// save writes the day typed with its rates.
TEST_F(Teclado, TrasGrabarUnTipoDeCambioLaFechaTecleadaEsLaQueSeGraba) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    principal->show();
    QApplication::setActiveWindow(principal.get());
    QTest::keyClick(principal->windowHandle(), Qt::Key_F8);
    QApplication::processEvents();
    QWidget* w = principal->ventanaAbierta("Cambios");
    ASSERT_NE(w, nullptr) << ::testing::PrintToString(guion.textos);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert);
    QApplication::processEvents();
    auto* fecha = w->findChild<QLineEdit*>(QStringLiteral("txtFecha"));
    ASSERT_NE(fecha, nullptr);
    if (QApplication::focusWidget() != fecha) VORLAN_SIN_ESTADO("the offscreen platform gave no focus");
    const struct {
        const char *fecha, *compra, *venta;
    } dias[] = {{"17052024", "3.380", "3.390"}, {"20052024", "3.400", "3.410"}, {"24052024", "3.420", "3.430"}};
    for (const auto& d : dias) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(d.fecha));
        for (const char* tasa : {d.compra, d.venta}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(tasa));
        }
        QTest::keyClick(principal->windowHandle(), Qt::Key_A, Qt::AltModifier);
        QApplication::processEvents();
    }
    EXPECT_EQ(fecha->text().toStdString(), "25/05/2024");
    EXPECT_EQ(QApplication::focusWidget(), fecha);
    EXPECT_EQ(fecha->selectedText().toStdString(), "25/05/2024");
    const std::string tabla = db::quoteName(sesion.ArchivosEmpresa[shell::tabla::Ca]);
    const auto escritos = sesion.BaseEmpresa.scalar(
        "SELECT group_concat(Fecha || '=' || Compra || '/' || Venta, ' ') FROM (SELECT * FROM " + tabla +
        " WHERE Fecha BETWEEN '2024-05-17' AND '2024-05-25' ORDER BY Fecha)");
    ASSERT_TRUE(escritos);
    EXPECT_EQ(escritos->toText(), "2024-05-17=3.38/3.39 2024-05-20=3.4/3.41 2024-05-24=3.42/3.43")
        << ::testing::PrintToString(guion.textos);
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// A click into the chart list's Nombre, a column that reaches past the list's edge, makes that row
// current and leaves the columns where they stand: Cuenta stays in view.
TEST_F(Teclado, UnClicEnElNombreDelPlanDejaLaCuentaALaVista) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    QWidget* plan = AbrirVentana(*principal, "Plan");
    ASSERT_NE(plan, nullptr);
    auto* grilla = plan->findChild<grid::TDBGrid*>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(grilla, nullptr);
    ASSERT_GT(grilla->model()->rowCount(), 3);
    int nombre = -1;
    for (int c = 0; c < grilla->model()->columnCount(); ++c)
        if (grilla->model()->headerData(c, Qt::Horizontal).toString().trimmed() == QStringLiteral("Nombre")) nombre = c;
    ASSERT_GT(nombre, 0);
    // Nombre reaches past the list's right edge.
    grilla->horizontalHeader()->resizeSection(
        nombre, grilla->viewport()->width() - grilla->columnViewportPosition(nombre) + grilla->columnWidth(0));
    QApplication::processEvents();
    grilla->horizontalScrollBar()->setValue(0);
    ASSERT_GT(grilla->horizontalScrollBar()->maximum(), 0);
    const QRect celda = grilla->visualRect(grilla->model()->index(2, nombre));
    ASSERT_LT(celda.left() + 10, grilla->viewport()->width());
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(celda.left() + 10, celda.center().y()));
    // The view's own scroll to a clicked cell comes a moment after the click.
    QTest::qWait(QApplication::doubleClickInterval() + 300);
    EXPECT_EQ(grilla->Bookmark(), 2);
    EXPECT_EQ(grilla->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(grilla->columnViewportPosition(0), 0);
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// Every list opens by its key with its grid focused, so that Insert opens a new record at once:
// the companies and the vouchers as the masters, the chart and the voucher types.
TEST_F(Teclado, CadaListaSeAbreConSuGrillaEnfocada) {
    const struct {
        Qt::Key tecla;
        const char* ventana;
    } casos[] = {{Qt::Key_F8, "Cambios"},      {Qt::Key_F6, "Plan"},          {Qt::Key_F7, "Auxiliares"},
                 {Qt::Key_F11, "Vouchers"},    {Qt::Key_F5, "Transacciones"}, {Qt::Key_F12, "Documentos"}};
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    principal->show();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ventana);
        QApplication::setActiveWindow(principal.get());
        QTest::keyClick(principal->windowHandle(), c.tecla);
        QApplication::processEvents();
        QWidget* w = principal->ventanaAbierta(c.ventana);
        ASSERT_NE(w, nullptr) << ::testing::PrintToString(guion.textos);
        QWidget* foco = QApplication::focusWidget();
        const grid::TDBGrid* grilla = nullptr;
        for (QWidget* f = foco; f && !grilla; f = f->parentWidget()) grilla = qobject_cast<grid::TDBGrid*>(f);
        EXPECT_NE(grilla, nullptr) << (foco ? NombreDe(foco) : std::string("no focus"));
        EXPECT_TRUE(grilla && w->isAncestorOf(grilla));
        principal->CerrarVentanas(false);
        QApplication::processEvents();
    }
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// The purchase template as a bookkeeper meets it: voucher 600, the purchase typed on line A; the
// program posts the IGV and proposes the supplier's credit, opened in the supplier's box. There
// the bookkeeper clicks into Código and types "99", a code no document type has, then Tab: the
// keys take the place of the code the box shows (full, it would refuse them) and the code is
// looked up as the box is left, as on a typed line: refused, and the name no longer "Factura".
TEST_F(Teclado, ElCodigoDeDocumentoDeLaLineaPropuestaSeBuscaAlDejarlo) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    auto* asientos = qobject_cast<vouchers::Transacciones*>(AbrirVentana(*principal, "Transacciones"));
    ASSERT_NE(asientos, nullptr) << ::testing::PrintToString(guion.textos);
    asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0"))->click();
    QApplication::processEvents();
    asientos->txtTipo()->setText(QStringLiteral("600"));
    asientos->txtTipo_LostFocus();
    QApplication::processEvents();
    ASSERT_EQ(asientos->CantidadPredefinidas, 3);
    std::vector<std::string> cuentas;
    struct Visto {
        std::vector<std::string> textos;
        std::string antes, nombre, abierta;
        bool foco = false;
    } v;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        cuentas.push_back(e.ui.cmbPlan->currentText().toStdString());
        if (cuentas.size() == 1) {
            // The purchase, accepted by the editor's own button.
            e.show();
            e.ui.txtAuxiliar->setText(QString::fromLatin1(contable::kProveedor));
            e.ValidateField(e.ui.txtAuxiliar);
            e.ui.txtDocumento->setText(QStringLiteral("01"));
            e.ValidateField(e.ui.txtDocumento);
            e.ui.txtSerie->setText(QStringLiteral("F001"));
            e.ui.txtNDocumento->setText(QStringLiteral("123"));
            e.ui.txtDebe->setText(QStringLiteral("1000.00"));
            e.ui.txtHaber->setText(QStringLiteral("0"));
            e.cmdStandard[0]->click();
            QApplication::processEvents();
            e.hide();
            return;
        }
        // The editor opens in the supplier's box: the bookkeeper types it and clicks into Código.
        e.show();
        v.antes = e.ui.cmbDocumento1->currentText().toStdString();
        QApplication::setActiveWindow(&e);
        QApplication::processEvents();
        v.abierta = NombreDe(QApplication::focusWidget());
        if (QApplication::focusWidget() != e.ui.txtAuxiliar) return;
        QTest::keyClicks(e.ui.txtAuxiliar, QString::fromLatin1(contable::kProveedor));
        QTest::mouseClick(e.ui.txtDocumento, Qt::LeftButton, Qt::NoModifier,
                          QPoint(e.ui.txtDocumento->width() - 4, e.ui.txtDocumento->height() / 2));
        QApplication::processEvents();
        v.foco = QApplication::focusWidget() == e.ui.txtDocumento;
        guion.textos.clear();
        QTest::keyClicks(e.ui.txtDocumento, QStringLiteral("99"));
        QTest::keyClick(e.ui.txtDocumento, Qt::Key_Tab);
        QApplication::processEvents();
        v.textos = guion.textos;
        v.nombre = e.ui.cmbDocumento1->currentText().toStdString();
        sesion.ResultadoDialogo = "";
        e.hide();
    });
    asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditCuentas_0"))->click();
    QApplication::processEvents();
    vouchers::FijarMostrarEditor({});
    ASSERT_EQ(cuentas.size(), 2u) << ::testing::PrintToString(cuentas) << ::testing::PrintToString(guion.textos);
    EXPECT_EQ(db::text::trim(cuentas[1]), "4212");
    if (!v.foco) VORLAN_SIN_ESTADO("the offscreen platform gave no focus (" << v.abierta << ")");
    EXPECT_EQ(v.antes, "Factura");
    ASSERT_EQ(v.textos.size(), 1u) << ::testing::PrintToString(v.textos);
    EXPECT_NE(v.textos[0].find("Tipo de Documento"), std::string::npos) << v.textos[0];
    EXPECT_NE(v.nombre, "Factura");
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// The same road in the editor as it shows itself, modally: the purchase line typed and taken by
// Alt+A, then on the proposed credit a click into Código (its code selected), Ctrl+A, "99", Tab:
// refused there as on a typed line, the refused box holding the focus with its text selected.
TEST_F(Teclado, LaLineaPropuestaBuscaSuCodigoComoUnaLineaTecleada) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    auto* asientos = qobject_cast<vouchers::Transacciones*>(AbrirVentana(*principal, "Transacciones"));
    ASSERT_NE(asientos, nullptr) << ::testing::PrintToString(guion.textos);
    asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0"))->click();
    QApplication::processEvents();
    asientos->txtTipo()->setText(QStringLiteral("600"));
    asientos->txtTipo_LostFocus();
    QApplication::processEvents();
    ASSERT_EQ(asientos->CantidadPredefinidas, 3);
    struct Visto {
        std::vector<std::string> cuentas, textos;
        std::string seleccionado, nombre, foco, seleccionTrasRechazo;
    } v;
    const auto clic = [](QLineEdit* caja) {
        QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, QPoint(caja->width() - 4, caja->height() / 2));
        QApplication::processEvents();
    };
    const auto teclear = [](const char* texto) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(texto));
    };
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        v.cuentas.push_back(e.ui.cmbPlan->currentText().toStdString());
        const std::size_t vez = v.cuentas.size();
        QTimer::singleShot(0, &e, [&, vez] {
            QApplication::setActiveWindow(&e);
            QApplication::processEvents();
            if (vez == 1) {
                clic(e.ui.txtAuxiliar);
                teclear(contable::kProveedor);
                clic(e.ui.txtDetalle->lineEdit());
                teclear("Compra de mercaderia");
                clic(e.ui.txtDocumento);
                teclear("01");
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                clic(e.ui.txtSerie);
                teclear("F001");
                clic(e.ui.txtNDocumento);
                teclear("202");
                clic(e.ui.txtDebe);
                teclear("500");
                v.foco = NombreDe(QApplication::focusWidget()) + " aux=" + e.ui.txtAuxiliar->text().toStdString() + " doc=" +
                         e.ui.txtDocumento->text().toStdString() + " serie=" + e.ui.txtSerie->text().toStdString() + " num=" +
                         e.ui.txtNDocumento->text().toStdString() + " debe=" + e.ui.txtDebe->text().toStdString();
                QTest::keyClick(e.windowHandle(), Qt::Key_A, Qt::AltModifier);
                QTest::qWait(300);   // the button's click comes a moment after its letter
                if (e.isVisible()) e.cmdStandard[1]->click();
                return;
            }
            clic(e.ui.txtDocumento);
            v.seleccionado = e.ui.txtDocumento->selectedText().toStdString();
            guion.textos.clear();
            teclear("99");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
            QTest::qWait(50);
            v.textos = guion.textos;
            v.nombre = e.ui.cmbDocumento1->currentText().toStdString();
            v.foco = NombreDe(QApplication::focusWidget());
            v.seleccionTrasRechazo = e.ui.txtDocumento->selectedText().toStdString();
            sesion.ResultadoDialogo = "";
            e.cmdStandard[1]->click();
        });
        e.exec();
    });
    // The lines are opened by the button's letter, as the bookkeeper opens them.
    QTest::keyClick(FocoEn(asientos, asientos->txtNumero()), Qt::Key_U, Qt::AltModifier);
    QApplication::processEvents();
    vouchers::FijarMostrarEditor({});
    ASSERT_GE(v.cuentas.size(), 2u) << ::testing::PrintToString(v.cuentas) << ::testing::PrintToString(guion.textos) << v.foco;
    EXPECT_EQ(db::text::trim(v.cuentas[1]), "4212");
    EXPECT_EQ(v.seleccionado, "01");
    ASSERT_EQ(v.textos.size(), 1u) << ::testing::PrintToString(v.textos);
    EXPECT_NE(v.textos[0].find("Tipo de Documento"), std::string::npos) << v.textos[0];
    EXPECT_NE(v.nombre, "Factura");
    EXPECT_EQ(v.foco, "txtDocumento (QLineEdit)");
    EXPECT_EQ(v.seleccionTrasRechazo, "99");
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// The program's boxes as a user meets them: a real message box, shown modally, closed by its
// Enter. What each said is kept.
class CajasReales : public ui::MessageService {
public:
    CajasReales() : previo_(&ui::messages()) { ui::setMessageService(this); }
    ~CajasReales() override { ui::setMessageService(previo_ == this ? nullptr : previo_); }
    CajasReales(const CajasReales&) = delete;
    CajasReales& operator=(const CajasReales&) = delete;
    ui::Answer show(const ui::MessageBox& box) override {
        textos.push_back(box.text);
        QPointer<QWidget> activa(QApplication::activeWindow());
        QMessageBox m(QMessageBox::Critical, QString::fromStdString(box.title), QString::fromStdString(box.text),
                      QMessageBox::Ok, activa);
        QTimer::singleShot(150, &m, [&m] {
            QApplication::setActiveWindow(&m);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m, Qt::Key_Return);
        });
        m.exec();
        // The window the box came from is active again, as a window manager leaves it.
        if (activa) QApplication::setActiveWindow(activa);
        QApplication::processEvents();
        return box.defaultButton;
    }
    std::optional<std::filesystem::path> choose(const ui::FileChoice&) override { return std::nullopt; }
    std::vector<std::string> textos;

private:
    ui::MessageService* previo_;
};

// The refused box takes the focus back, its text selected, after its box is closed by Enter: a
// document code the types do not hold, refused by Tab on the typed line and on the proposed one,
// reached by a click and by its letter (Alt+G), and refused again by Aceptar (Alt+A). The keys
// typed next take the place of the code.
TEST_F(Teclado, LaCajaRechazadaTomaElFocoConSuTextoElegido) {
    CajasReales cajas;
    auto* asientos = qobject_cast<vouchers::Transacciones*>(AbrirVentana(*principal, "Transacciones"));
    ASSERT_NE(asientos, nullptr);
    asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0"))->click();
    QApplication::processEvents();
    asientos->txtTipo()->setText(QStringLiteral("600"));
    asientos->txtTipo_LostFocus();
    QApplication::processEvents();
    ASSERT_EQ(asientos->CantidadPredefinidas, 3);
    const auto clic = [](QLineEdit* caja) {
        QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, QPoint(caja->width() - 4, caja->height() / 2));
        QApplication::processEvents();
    };
    // The keys go where the focus is (to the active window when no box has it).
    const auto foco = [] {
        QWidget* f = QApplication::focusWidget();
        return f ? f : QApplication::activeWindow();
    };
    const auto teclear = [&](const char* texto) {
        if (QWidget* f = foco()) QTest::keyClicks(f, QString::fromLatin1(texto));
        QApplication::processEvents();
    };
    const auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (QWidget* f = foco()) QTest::keyClick(f, k, m);
        QApplication::processEvents();
        QTest::qWait(250);   // a button's click comes a moment after its letter
    };
    // Where the focus is, and what of its box is selected: "txtDocumento [99]".
    const auto donde = [] {
        QWidget* f = QApplication::focusWidget();
        auto* caja = qobject_cast<QLineEdit*>(f);
        return NombreDe(f) + " [" + (caja ? caja->selectedText().toStdString() : std::string()) + "]";
    };
    std::vector<std::string> vistos, cuentas;
    std::size_t cajasLinea1 = 0;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        cuentas.push_back(db::text::trim(e.ui.cmbPlan->currentText().toStdString()));
        const std::size_t vez = cuentas.size();
        QTimer::singleShot(0, &e, [&, vez] {
            QApplication::setActiveWindow(&e);
            QApplication::processEvents();
            if (vez == 1) {
                clic(e.ui.txtAuxiliar);
                teclear(contable::kProveedor);
                clic(e.ui.txtDetalle->lineEdit());
                teclear("Compra de mercaderia");
                clic(e.ui.txtDocumento);
                teclear("99");
                tecla(Qt::Key_Tab);
                vistos.push_back("linea tab: " + donde());
                teclear("01");
                tecla(Qt::Key_Tab);
                for (auto [caja, texto] : {std::pair{e.ui.txtSerie, "F001"}, std::pair{e.ui.txtNDocumento, "202"},
                                           std::pair{e.ui.txtDebe, "500"}}) {
                    clic(caja);
                    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
                    teclear(texto);
                }
                cajasLinea1 = cajas.textos.size();
                tecla(Qt::Key_A, Qt::AltModifier);
                if (e.isVisible()) e.cmdStandard[1]->click();
                return;
            }
            clic(e.ui.txtAuxiliar);
            teclear(contable::kProveedor);
            clic(e.ui.txtDocumento);
            vistos.push_back("propuesta clic: " + donde());
            teclear("99");
            tecla(Qt::Key_Tab);
            vistos.push_back("propuesta tab: " + donde());
            teclear("01");
            tecla(Qt::Key_Tab);
            tecla(Qt::Key_G, Qt::AltModifier);
            vistos.push_back("propuesta letra: " + donde());
            teclear("99");
            tecla(Qt::Key_Tab);
            vistos.push_back("propuesta letra tab: " + donde());
            tecla(Qt::Key_A, Qt::AltModifier);
            vistos.push_back("propuesta aceptar: " + donde());
            sesion.ResultadoDialogo = "";
            if (e.isVisible()) e.cmdStandard[1]->click();
        });
        e.exec();
    });
    QTest::keyClick(FocoEn(asientos, asientos->txtNumero()), Qt::Key_U, Qt::AltModifier);
    QApplication::processEvents();
    vouchers::FijarMostrarEditor({});
    ASSERT_GE(cuentas.size(), 2u) << ::testing::PrintToString(cuentas) << ::testing::PrintToString(cajas.textos);
    EXPECT_EQ(cuentas[1], "4212");
    EXPECT_EQ(cajasLinea1, 1u) << ::testing::PrintToString(cajas.textos);
    EXPECT_EQ(vistos, (std::vector<std::string>{"linea tab: txtDocumento (QLineEdit) [99]",
                                                "propuesta clic: txtDocumento (QLineEdit) [01]",
                                                "propuesta tab: txtDocumento (QLineEdit) [99]",
                                                "propuesta letra: txtDocumento (QLineEdit) [01]",
                                                "propuesta letra tab: txtDocumento (QLineEdit) [99]",
                                                "propuesta aceptar: txtDocumento (QLineEdit) [99]"}));
    for (const std::string& t : cajas.textos) EXPECT_NE(t.find("Tipo de Documento"), std::string::npos) << t;
    // One box for each refusal: Aceptar by its letter says it once.
    EXPECT_EQ(cajas.textos.size(), 4u) << ::testing::PrintToString(cajas.textos);
}

// Under a window manager, on a display of its own (tests/tools/pantalla/con_gestor.sh): the
// windows are shown as the program shows them, and which one is active is the manager's.
bool ConGestorDeVentanas() {
    return QGuiApplication::platformName() == QStringLiteral("xcb") && qEnvironmentVariableIsSet("VORLAN_GESTOR_VENTANAS");
}

// The window the manager holds active (the root window's _NET_ACTIVE_WINDOW): the one the
// keyboard reaches; 0 when none.
WId VentanaActivaDelGestor() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    if (!xprop.waitForFinished(3000)) return 0;
    const QString salida = QString::fromLatin1(xprop.readAllStandardOutput());
    const qsizetype i = salida.indexOf(QLatin1String("0x"));
    if (i < 0) return 0;
    bool ok = false;
    const WId id = salida.mid(i).section(QLatin1Char(','), 0, 0).trimmed().toULongLong(&ok, 16);
    return ok ? id : 0;
}

// The frame the manager drew around a window, as it lies on the screen: the window of the manager
// that holds the client, a child of the root (xwininfo); an empty rectangle when not known.
QRect MarcoDelGestor(WId cliente) {
    const auto xwininfo = [](const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("xwininfo"), args);
        return p.waitForFinished(3000) ? QString::fromLatin1(p.readAllStandardOutput()) : QString();
    };
    const auto numero = [](const QString& salida, const QString& clave) {
        const qsizetype i = salida.indexOf(clave);
        if (i < 0) return QString();
        return salida.mid(i + clave.size()).section(QLatin1Char('\n'), 0, 0).trimmed().section(QLatin1Char(' '), 0, 0);
    };
    QString ventana = QStringLiteral("0x") + QString::number(cliente, 16);
    for (int nivel = 0; nivel < 10; ++nivel) {
        const QString arbol = xwininfo({QStringLiteral("-tree"), QStringLiteral("-id"), ventana});
        const QString raiz = numero(arbol, QStringLiteral("Root window id:")), padre = numero(arbol, QStringLiteral("Parent window id:"));
        if (raiz.isEmpty() || padre.isEmpty()) return {};
        if (padre == raiz) {
            const QString g = xwininfo({QStringLiteral("-id"), ventana});
            return QRect(numero(g, QStringLiteral("Absolute upper-left X:")).toInt(),
                         numero(g, QStringLiteral("Absolute upper-left Y:")).toInt(), numero(g, QStringLiteral("Width:")).toInt(),
                         numero(g, QStringLiteral("Height:")).toInt());
        }
        ventana = padre;
    }
    return {};
}

// The window manager held still for a moment, as a busy machine holds it: what it does on the
// windows the program unmaps meanwhile, it does and tells of late. Under the manager con_gestor.sh
// started (VORLAN_GESTOR_PID), not under the one it slows itself (VORLAN_GESTOR_LENTO); running
// again at the latest when the holder is gone.
class GestorDetenido {
public:
    GestorDetenido() = default;
    GestorDetenido(const GestorDetenido&) = delete;
    GestorDetenido& operator=(const GestorDetenido&) = delete;
    ~GestorDetenido() { Seguir(); }
    // A manager that cannot be held (no manager of con_gestor.sh, a stop refused) leaves the case
    // without the moment it is for: it fails where the suite must pass, and says so elsewhere.
    void Detener(int milisegundos) {
        if (qEnvironmentVariableIsSet("VORLAN_GESTOR_LENTO") || pid_ > 0) return;
        const int pid = qEnvironmentVariableIntValue("VORLAN_GESTOR_PID");
        if (pid <= 0 || ::kill(pid, SIGSTOP) != 0) {
            const std::string por = pid <= 0 ? "VORLAN_GESTOR_PID names no window manager"
                                             : "the window manager " + std::to_string(pid) + " could not be stopped";
            if (DatosPublicadosRequeridos()) ADD_FAILURE() << por << " (VORLAN_CI is set: the manager must be held)";
            else std::cerr << "[ gestor ] not held: " << por << "\n";
            return;
        }
        pid_ = pid;
        reanudar_.setSingleShot(true);
        QObject::connect(&reanudar_, &QTimer::timeout, [this] { Seguir(); });
        reanudar_.start(milisegundos);
    }

private:
    void Seguir() {
        if (pid_ > 0) ::kill(pid_, SIGCONT);
        pid_ = 0;
    }
    int pid_ = 0;
    QTimer reanudar_;
};

// Keys typed at the display's keyboard (the XTEST extension, as a user's keyboard types them):
// they reach the window the window system gives them to, not a widget the test chooses, and as
// fast as the server takes them. Loaded where the display has the library; `listo()` says so.
class TecladoDelServidor {
public:
    TecladoDelServidor() {
        x11_ = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        xtst_ = ::dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!x11_ || !xtst_) return;
        abrir_ = reinterpret_cast<void* (*)(const char*)>(::dlsym(x11_, "XOpenDisplay"));
        cerrar_ = reinterpret_cast<int (*)(void*)>(::dlsym(x11_, "XCloseDisplay"));
        codigo_ = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(::dlsym(x11_, "XKeysymToKeycode"));
        vaciar_ = reinterpret_cast<int (*)(void*, int)>(::dlsym(x11_, "XSync"));
        tecla_ = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(::dlsym(xtst_, "XTestFakeKeyEvent"));
        if (abrir_ && cerrar_ && codigo_ && vaciar_ && tecla_) pantalla_ = abrir_(nullptr);
    }
    ~TecladoDelServidor() {
        if (pantalla_) cerrar_(pantalla_);
        if (xtst_) ::dlclose(xtst_);
        if (x11_) ::dlclose(x11_);
    }
    TecladoDelServidor(const TecladoDelServidor&) = delete;
    TecladoDelServidor& operator=(const TecladoDelServidor&) = delete;
    bool listo() const { return pantalla_ != nullptr; }
    // The keysyms the tests type.
    static constexpr unsigned long kAlt = 0xffe9, kShift = 0xffe1, kTab = 0xff09, kReturn = 0xff0d;
    // One key, with the keys held while it is pressed (Alt, Shift), each pressed and released.
    // `junto`: sent with the keys that follow it, at once; otherwise the server has it first.
    void Pulsar(unsigned long tecla, std::initializer_list<unsigned long> con = {}, bool junto = false) {
        if (!pantalla_) return;
        for (unsigned long m : con) tecla_(pantalla_, codigo_(pantalla_, m), 1, 0);
        tecla_(pantalla_, codigo_(pantalla_, tecla), 1, 0);
        tecla_(pantalla_, codigo_(pantalla_, tecla), 0, 0);
        for (unsigned long m : con) tecla_(pantalla_, codigo_(pantalla_, m), 0, 0);
        if (!junto) vaciar_(pantalla_, 0);
    }
    void Escribir(const std::string& texto) {
        for (char c : texto) Pulsar(static_cast<unsigned char>(c), {}, true);
        if (pantalla_) vaciar_(pantalla_, 0);
    }
    void Enviar() {
        if (pantalla_) vaciar_(pantalla_, 0);
    }

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* pantalla_ = nullptr;
    void* (*abrir_)(const char*) = nullptr;
    int (*cerrar_)(void*) = nullptr;
    unsigned char (*codigo_)(void*, unsigned long) = nullptr;
    int (*vaciar_)(void*, int) = nullptr;
    int (*tecla_)(void*, unsigned, int, unsigned long) = nullptr;
};

class Gestor : public Recorrido {
protected:
    void SetUp() override {
        Recorrido::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        if (!ConGestorDeVentanas()) VORLAN_SIN_ESTADO("needs a window manager: runs as walk_test.gestor, under Xvfb and openbox");
    }
    // The display's keyboard, for the cases that type at it (each ends at once when it is not
    // ready: `if (!teclado.listo()) VORLAN_SIN_ESTADO(kSinTeclado);`).
    TecladoDelServidor teclado;
    static constexpr const char* kSinTeclado = "needs the display's XTEST extension (libXtst)";
    // The main window shown and exposed, then active once the manager makes it so.
    bool PrincipalActiva() {
        principal->show();
        if (!QTest::qWaitForWindowExposed(principal.get())) return false;
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == principal.get(); }, 3000);
        return true;
    }
    // The main window shown and active, and "Asientos Contables" open on a new voucher of type 600
    // (a purchase, whose template proposes the lines after the first).
    vouchers::Transacciones* NuevoVoucherDeCompra() {
        if (!PrincipalActiva()) return nullptr;
        auto* asientos = qobject_cast<vouchers::Transacciones*>(AbrirVentana(*principal, "Transacciones"));
        if (!asientos) return nullptr;
        QTest::mouseClick(asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_0")), Qt::LeftButton);
        QApplication::processEvents();
        QTest::mouseClick(asientos->txtTipo(), Qt::LeftButton);
        QTest::keyClicks(asientos->txtTipo(), QStringLiteral("600"));
        QTest::keyClick(asientos->txtTipo(), Qt::Key_Tab);
        QApplication::processEvents();
        return asientos;
    }
    // The editor shown for the purchase's own line (6011), once the manager made it active; the
    // template's other lines are left by Cancelar.
    bool LineaDeCompra(vouchers::Transacciones1& e) {
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 3000);
        if (e.ui.cmbPlan->currentText().trimmed() == QStringLiteral("6011")) return true;
        sesion.ResultadoDialogo = "";
        e.cmdStandard[1]->click();
        return false;
    }
    // The menu the keys typed opened (its title), once it shows, closed again; else the active window.
    static std::string MenuAbierto() {
        QMenu* menu = nullptr;
        const bool abierto = QTest::qWaitFor(
            [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) && menu->isVisible(); }, 3000);
        const std::string visto = abierto ? menu->title().remove(QLatin1Char('&')).toStdString()
                                          : "sin menu, activa " + NombreDe(QApplication::activeWindow());
        if (menu) menu->close();
        QTest::qWait(200);
        return visto;
    }
    // Modificar on the voucher's first line.
    static void ModificarPrimeraLinea(vouchers::Transacciones& asientos) {
        auto* g = asientos.controles()->TDBGrid2;
        g->ClearSelBookmarks();
        g->setBookmark(0);
        QTest::mouseClick(asientos.findChild<QAbstractButton*>(QStringLiteral("cmdEditCuentas_1")), Qt::LeftButton);
        QTest::qWait(300);
    }
    // A month-end run's dialog filled as the bookkeeper fills it: the accounts the company leaves
    // empty chosen from their lists by typing, the month's rates typed where the run asks for them.
    static void LlenarProceso(QWidget& d) {
        for (const char* nombre : {"cmbPlan1", "cmbPlan2", "cmbPlan3"}) {
            auto* lista = d.findChild<QComboBox*>(QString::fromLatin1(nombre));
            if (!lista || !lista->currentText().trimmed().isEmpty() || lista->count() == 0) continue;
            QTest::mouseClick(lista->lineEdit() ? static_cast<QWidget*>(lista->lineEdit()) : lista, Qt::LeftButton);
            QTest::keyClicks(QApplication::focusWidget(), lista->itemText(0).trimmed());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::qWait(100);
        }
        for (auto* tasa : d.findChildren<QDoubleSpinBox*>()) {
            if (!tasa->isEnabled() || tasa->value() > 0.0015) continue;   // 0.001 stands for none
            QTest::mouseClick(tasa, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3") + tasa->locale().decimalPoint() + QStringLiteral("7"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }
    static void Clic(QWidget* caja) {
        QTest::mouseClick(caja, Qt::LeftButton, Qt::NoModifier, QPoint(caja->width() - 4, caja->height() / 2));
        QTest::qWait(100);
    }
    static void Teclear(const char* texto) {
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClicks(f, QString::fromLatin1(texto));
        QTest::qWait(50);
    }
    // Accepted by its letter as the bookkeeper does, and nothing more: the program shows the
    // editor again for the next line before the window system has told it of any other focus.
    static void Aceptar(vouchers::Transacciones1& e) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        if (!QTest::qWaitFor([&] { return !e.isVisible(); }, 2000)) e.cmdStandard[1]->click();
    }
    // The purchase's first line, typed and clicked: 6011 of the supplier, document 01 F001-202,
    // 500.00 in the debit, then accepted.
    static void PrimeraLineaDeCompra(vouchers::Transacciones1& e) {
        Clic(e.ui.txtAuxiliar);
        Teclear(contable::kProveedor);
        Clic(e.ui.txtDetalle->lineEdit());
        Teclear("Compra de mercaderia");
        Clic(e.ui.txtDocumento);
        Teclear("01");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::qWait(250);
        for (auto [caja, texto] : {std::pair{e.ui.txtSerie, "F001"}, std::pair{e.ui.txtNDocumento, "202"},
                                   std::pair{e.ui.txtDebe, "500"}}) {
            Clic(caja);
            QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
            Teclear(texto);
        }
        Aceptar(e);
    }
};

// The cases that hold under a busy manager too, one that tells of what it did late: they run
// under each manager, and again under one slowed in a known way (walk_test.gestor.lento).
class GestorOcupado : public Gestor {};

// The line editor shown again for the template's next line is the active window, as the first
// time: a click into a box selects its code, a code typed there is looked up on Tab.
TEST_F(Gestor, ElEditorDeLaLineaPropuestaEsLaVentanaActiva) {
    auto* asientos = NuevoVoucherDeCompra();
    ASSERT_NE(asientos, nullptr);
    ASSERT_EQ(asientos->CantidadPredefinidas, 3);
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, k, m);
        QTest::qWait(250);
    };
    const auto elegido = [] {
        auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return NombreDe(QApplication::focusWidget()) + " [" + (caja ? caja->selectedText().toStdString() : std::string()) + "]";
    };
    std::vector<std::string> vistos, cuentas;
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        cuentas.push_back(db::text::trim(e.ui.cmbPlan->currentText().toStdString()));
        const std::size_t vez = cuentas.size();
        QTimer::singleShot(0, &e, [&, vez] {
            // The manager activates the window it maps; the test only waits for it.
            const bool activa = QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 3000);
            vistos.push_back(std::to_string(vez) + " activa: " + (activa ? "editor" : NombreDe(QApplication::activeWindow())));
            if (vez == 1) {
                PrimeraLineaDeCompra(e);
                return;
            }
            Clic(e.ui.txtDocumento);
            vistos.push_back("clic: " + elegido());
            Teclear("99");
            tecla(Qt::Key_Tab);
            vistos.push_back("tab: " + elegido());
            sesion.ResultadoDialogo = "";
            if (e.isVisible()) e.cmdStandard[1]->click();
        });
        e.exec();
    });
    QTest::keyClick(asientos->txtNumero(), Qt::Key_U, Qt::AltModifier);
    QTest::qWait(300);
    vouchers::FijarMostrarEditor({});
    ASSERT_GE(cuentas.size(), 2u) << ::testing::PrintToString(cuentas) << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(cuentas[1], "4212");
    EXPECT_EQ(vistos, (std::vector<std::string>{"1 activa: editor", "2 activa: editor", "clic: txtDocumento (QLineEdit) [01]",
                                                "tab: txtDocumento (QLineEdit) [99]"}))
        << ::testing::PrintToString(msgs.texts());
}


// The program's boxes as the window manager shows them: a real message box, modal, closed by its
// Enter once the manager made it the active window (never made active by the test). What each
// said is kept.
class CajasDelGestor : public ui::MessageService {
public:
    CajasDelGestor() : previo_(&ui::messages()) { ui::setMessageService(this); }
    ~CajasDelGestor() override { ui::setMessageService(previo_ == this ? nullptr : previo_); }
    CajasDelGestor(const CajasDelGestor&) = delete;
    CajasDelGestor& operator=(const CajasDelGestor&) = delete;
    ui::Answer show(const ui::MessageBox& box) override {
        textos.push_back(box.text);
        QMessageBox m(QMessageBox::Critical, QString::fromStdString(box.title), QString::fromStdString(box.text),
                      QMessageBox::Ok, QApplication::activeWindow());
        QTimer activa;
        QObject::connect(&activa, &QTimer::timeout, &m, [&] {
            if (QApplication::activeWindow() != &m) return;
            activa.stop();
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m, Qt::Key_Return);
        });
        activa.start(50);
        m.exec();
        return box.defaultButton;
    }
    std::optional<std::filesystem::path> choose(const ui::FileChoice&) override { return std::nullopt; }
    std::vector<std::string> textos;

private:
    ui::MessageService* previo_;
};

// The rate prompt of 05/11/2024, a date without rates, shown as the program shows it: `pasos` runs
// once the manager made it active (the prompt is dropped when it never is) and closes it.
void PedirTasa(masters::AgregarTC& d, const std::function<void()>& pasos) {
    d.StringFecha = "05/11/2024";
    QTimer::singleShot(0, &d, [&d, pasos] {
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }, 3000)) {
            d.reject();
            return;
        }
        pasos();
    });
    d.exec();
}

// The rate prompt of a date without rates, under the window manager: a selling rate of 0 is
// refused once, by the accept its letter presses, naming the box; the refusal's own box, which
// takes the keyboard from the prompt, is no reason for a second one.
TEST_F(Gestor, ElPedidoDelTipoDeCambioRechazaUnaTasaQueFaltaUnaSolaVez) {
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    CajasDelGestor cajas;
    masters::AgregarTC d(sesion, nullptr, principal.get());
    std::string foco;
    PedirTasa(d, [&] {
        const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, k, m);
            QTest::qWait(250);
        };
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3.355"));
        tecla(Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0"));
        tecla(Qt::Key_A, Qt::AltModifier);
        (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &d && !cajas.textos.empty(); }, 5000);
        QTest::qWait(500);
        foco = NombreDe(QApplication::focusWidget());
        d.reject();
    });
    EXPECT_EQ(cajas.textos, std::vector<std::string>{"Es indispensable completar información: Venta"});
    EXPECT_EQ(foco, "txtVenta (QLineEdit)");
    EXPECT_EQ(d.CodigoSeleccionado, "");
}

// A document date without a rate: the rate prompt comes as the date is left, its rates are typed
// and taken by Alt+A; back in the line, the amount box the focus comes to holds its amount
// selected, so that the digits typed next are the amount: "1000" gives 1,000.00.
TEST_F(Gestor, TrasElPedidoDelTipoDeCambioElImporteQuedaElegido) {
    auto* asientos = NuevoVoucherDeCompra();
    ASSERT_NE(asientos, nullptr);
    const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, k, m);
        QTest::qWait(250);
    };
    std::vector<std::string> vistos;
    std::string importe;
    // The prompt, answered as the bookkeeper answers it once the manager made it active.
    QTimer pedido;
    QObject::connect(&pedido, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m->objectName() != QStringLiteral("AgregarTC") || QApplication::activeWindow() != m) return;
        pedido.stop();
        vistos.push_back("pedido");
        Teclear("3.7");
        tecla(Qt::Key_Tab);
        Teclear("3.8");
        tecla(Qt::Key_A, Qt::AltModifier);
    });
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        QTimer::singleShot(0, &e, [&] {
            if (!LineaDeCompra(e)) return;
            // The document's date has no rate.
            sesion.BaseEmpresa.execute("DELETE FROM " + db::quoteName(sesion.ArchivosEmpresa[shell::tabla::Ca]) +
                                           " WHERE Fecha = ?",
                                       {db::Value(*db::Date::parse(e.ui.txtFDocumento->text().trimmed().toStdString()))});
            Clic(e.ui.txtAuxiliar);
            Teclear(contable::kProveedor);
            Clic(e.ui.txtDetalle->lineEdit());
            Teclear("Compra de mercaderia");
            Clic(e.ui.txtDocumento);
            Teclear("01");
            tecla(Qt::Key_Tab);
            Clic(e.ui.txtSerie);
            Teclear("F001");
            Clic(e.ui.txtNDocumento);
            Teclear("202");
            tecla(Qt::Key_Tab);
            // The date left by the debit's letter: the prompt comes, and the line goes on in DEBE.
            pedido.start(100);
            tecla(Qt::Key_D, Qt::AltModifier);
            (void)QTest::qWaitFor([&] { return !pedido.isActive() && QApplication::activeWindow() == &e; }, 5000);
            QTest::qWait(300);
            auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            vistos.push_back("foco: " + NombreDe(QApplication::focusWidget()) + " [" +
                             (caja ? caja->selectedText().toStdString() : std::string()) + "]");
            Teclear("1000");
            importe = e.ui.txtDebe->text().toStdString();
            sesion.ResultadoDialogo = "";
            e.cmdStandard[1]->click();
        });
        e.exec();
    });
    QTest::keyClick(asientos->txtNumero(), Qt::Key_U, Qt::AltModifier);
    QTest::qWait(300);
    vouchers::FijarMostrarEditor({});
    pedido.stop();
    EXPECT_EQ(vistos, (std::vector<std::string>{"pedido", "foco: txtDebe (QLineEdit) [0.00]"}))
        << ::testing::PrintToString(msgs.texts());
    EXPECT_EQ(importe, "1000");
}

// The report preview as large as the screen, and as the reports open it: shown by the program,
// framed by the manager, its frame (the title bar too) lies inside the screen's available area,
// the frame as the manager drew it on the screen, under each manager the tests run (openbox,
// icewm: the place it tells the toolkit is not always the one it keeps).
TEST_F(GestorOcupado, LaVistaPreviaQuedaDentroDeLaPantalla) {
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    const QRect area = principal->screen()->availableGeometry();
    std::vector<std::string> vistos;
    // The preview the program shows, once the manager made it active and placed it, left by
    // Escape; its frame as the manager drew it.
    const auto marcoDe = [&](const std::string& nombre, const std::function<void()>& mostrar) {
        QRect marco;
        QTimer::singleShot(0, [&] {
            QWidget* d = nullptr;
            (void)QTest::qWaitFor([&] { return (d = QApplication::activeModalWidget()) && QApplication::activeWindow() == d; },
                                  3000);
            if (!d) return;
            QTest::qWait(600);   // the manager's frame, and the window's moves after it
            marco = MarcoDelGestor(d->winId());
            if (auto* dl = qobject_cast<QDialog*>(d)) dl->reject();
        });
        // The manager held still from the Show for a second, longer than a clock in the program
        // would wait for it: it frames and places the window only then, whatever the load.
        GestorDetenido detenido;
        detenido.Detener(1000);
        mostrar();
        const auto r = [](const QRect& g) {
            return std::to_string(g.x()) + "," + std::to_string(g.y()) + " " + std::to_string(g.width()) + "x" +
                   std::to_string(g.height());
        };
        vistos.push_back(nombre + " " + r(marco) + (area.contains(marco) ? " dentro" : " fuera de " + r(area)));
    };
    for (const QSize tamano : {QSize(900, 700), area.size(), area.size() + QSize(200, 200)}) {
        auto doc = std::make_shared<report::Documento>();
        doc->titulo = "Prueba";
        doc->paginas.emplace_back();
        marcoDe("Vista previa", [&] { report::MostrarEnVistaPrevia(doc, "Vista previa", tamano, principal.get()); });
    }
    // The reports' own preview, "Vorlan 2 CTB - (Preliminar)", as their dialog's Preliminar opens it.
    marcoDe("ViewReport", [&] {
        plugins::EstadoVisor estado;
        plugins::ViewReport visor(estado, principal.get());
        visor.exec();
    });
    for (const std::string& v : vistos) EXPECT_NE(v.find(" dentro"), std::string::npos) << v;
}

// Modificar on a line of a month after a recovery, which stores the line's account padded to the
// account length: the editor opens as the active window with the line's account and its name,
// and the line is accepted again by its letter without a message.
TEST_F(Gestor, ModificarTrasUnaRecuperacionCargaLaCuentaDeLaLinea) {
    auto* asientos = NuevoVoucherDeCompra();
    ASSERT_NE(asientos, nullptr);
    // The voucher's line, typed as the bookkeeper does; the template's next line is left.
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        QTimer::singleShot(0, &e, [&] {
            if (!LineaDeCompra(e)) return;
            PrimeraLineaDeCompra(e);
        });
        e.exec();
    });
    QTest::keyClick(asientos->txtNumero(), Qt::Key_U, Qt::AltModifier);
    QTest::qWait(300);
    vouchers::FijarMostrarEditor({});
    const std::string tabla = db::quoteName(sesion.ArchivoTrMes);
    const auto linea = [&](const char* columnas) {
        auto v = sesion.BaseEmpresa.scalar("SELECT " + std::string(columnas) + " FROM " + tabla +
                                           " WHERE TipoNumero LIKE '600%' AND Cuenta LIKE '6011%'");
        return v ? v->toText() : std::string("<ninguna>");
    };
    const std::string clave = linea("TipoNumero");
    ASSERT_EQ(linea("Cuenta"), "6011") << ::testing::PrintToString(msgs.texts());
    // Back to the list, and a full recovery of the year.
    QTest::mouseClick(asientos->findChild<QAbstractButton*>(QStringLiteral("cmdStandard_1")), Qt::LeftButton);
    QApplication::processEvents();
    {
        struct Silencio : recovery::Avance {} silencio;
        recovery::RecuperacionSaldos r(sesion, silencio);
        const auto res = r.Ejecutar({false, false});
        ASSERT_TRUE(res.completo) << res.error;
    }
    ASSERT_GT(linea("Cuenta").size(), 4u) << "the recovery stored the account as typed";
    // The voucher opened again from the list, its line chosen and Modificar pressed.
    const auto fila = asientos->GridManager->LocalizarLinea(clave, 0);
    ASSERT_GE(fila, 0) << clave;
    asientos->controles()->TDBGrid1->setBookmark(fila);
    QTest::mouseClick(asientos->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_1")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_GE(asientos->GridManagerDetails->lRegistros, 1);
    std::vector<std::string> vistos;
    msgs.clear();
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        QTimer::singleShot(0, &e, [&] {
            const bool activa = QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 3000);
            vistos.push_back(std::string("activa: ") + (activa ? "editor" : NombreDe(QApplication::activeWindow())));
            vistos.push_back("cuenta: " + e.ui.cmbPlan->currentText().trimmed().toStdString() + " " +
                             e.Label2[0]->text().toStdString());
            Aceptar(e);
            vistos.push_back("aceptada: " + std::string(e.isVisible() ? "no" : "si"));
        });
        e.exec();
    });
    ModificarPrimeraLinea(*asientos);
    vouchers::FijarMostrarEditor({});
    const std::string nombre = sesion.BaseEmpresa
                                   .scalar("SELECT Nombre FROM " + db::quoteName(sesion.ArchivosEmpresa[shell::tabla::Pl]) +
                                           " WHERE Cuenta = '6011'")
                                   ->toText();
    EXPECT_EQ(vistos, (std::vector<std::string>{"activa: editor", "cuenta: 6011 " + nombre, "aceptada: si"}));
    EXPECT_EQ(msgs.texts(), std::vector<std::string>{});
    EXPECT_EQ(linea("Debe"), "500");
}

// The month-end runs that end with a box, run by the keyboard as the bookkeeper runs them: the
// run's dialog taken by Alt+A, its boxes (real ones, shown by the program) answered by their Enter
// once the manager made them active. After the last, the main window is the active window, the
// focus window of the display: Alt+H reaches it without a click. The last box is answered with the
// manager held still for 1.5 s, longer than a clock in the program would wait for it: it tells of
// the unmapped windows only then, whatever the load of the machine.
TEST_F(GestorOcupado, TrasElUltimoAvisoDeUnProcesoDeFinDeMesLaVentanaPrincipalQuedaActiva) {
    ASSERT_TRUE(PrincipalActiva());
    std::vector<std::string> vistos, cajas;
    for (const char* clave : {"AsientodeCierre", "UtDifdeCambio"}) {
        ASSERT_NO_FATAL_FAILURE(Preparar(clave));
        // The exchange difference of December, a month of the posted year.
        if (std::string(clave) == "UtDifdeCambio") {
            ASSERT_TRUE(shell::CambiarPeriodo(sesion, *principal, "13"));
        }
        ui::setMessageService(nullptr);
        GestorDetenido detenido;
        QTimer enter;
        QObject::connect(&enter, &QTimer::timeout, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || QApplication::activeWindow() != caja) return;
            cajas.push_back(caja->text().toStdString());
            if (caja->text() == QStringLiteral("Proceso completo.")) detenido.Detener(1500);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, Qt::Key_Return);
        });
        QTimer::singleShot(0, [&, clave] {
            QWidget* d = nullptr;
            if (!QTest::qWaitFor([&] { return (d = QApplication::activeModalWidget()) && QApplication::activeWindow() == d; },
                                 3000))
                return;
            vistos.push_back(std::string(clave) + " abierto");
            LlenarProceso(*d);
            enter.start(100);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_A, Qt::AltModifier);
        });
        // A run that stops on a window the test does not answer is left, and said.
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            auto* caja = qobject_cast<QMessageBox*>(m);
            vistos.push_back("detenido en " + NombreDe(m) + (caja ? " " + caja->text().toStdString() : std::string()));
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            vigia.start(2000);
        });
        vigia.start(30000);
        principal->ActiveBar31_ToolClick(clave);
        vigia.stop();
        const bool activa = QTest::qWaitFor(
            [&] {
                return !QApplication::activeModalWidget() && QApplication::activeWindow() == principal.get() &&
                       QGuiApplication::focusWindow() == principal->windowHandle() &&
                       VentanaActivaDelGestor() == principal->winId();
            },
            3000);
        enter.stop();
        ui::setMessageService(&msgs);
        vistos.push_back(std::string(clave) + ": " +
                         (activa ? "principal"
                                 : NombreDe(QApplication::activeWindow()) + " / gestor " +
                                       std::to_string(VentanaActivaDelGestor())) +
                         ", " +
                         (cajas.empty() ? std::string("sin caja") : cajas.back()));
        cajas.clear();
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"AsientodeCierre abierto", "AsientodeCierre: principal, Proceso completo.",
                                                "UtDifdeCambio abierto", "UtDifdeCambio: principal, Proceso completo."}))
        << ::testing::PrintToString(msgs.texts());
}

// The amount boxes of the line editor walked by the keys a bookkeeper types at the display's
// keyboard, in a new line and in Modificar: Shift+Tab from DEBE and from HABER goes back to the
// box before, Tab from DEBE goes on to the button that takes the line; HABER left with "0" shows
// 0.00 as the other amounts do. The document type that names the due date (Factura: "Vence")
// leaves its label's letter shown, and the letter takes the focus to the date.
TEST_F(Gestor, LasCajasDeImporteVuelvenAtrasConShiftTab) {
    if (!teclado.listo()) VORLAN_SIN_ESTADO(kSinTeclado);
    auto* asientos = NuevoVoucherDeCompra();
    ASSERT_NE(asientos, nullptr);
    const auto foco = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-"; };
    const auto escribir = [&](QLineEdit* caja, const char* texto) {
        Clic(caja);
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        teclado.Escribir(texto);
        QTest::qWait(150);
    };
    // A key that takes the focus on, once the focus has gone from where it was.
    const auto pulsar = [&](unsigned long tecla, std::initializer_list<unsigned long> con = {}) {
        QWidget* antes = QApplication::focusWidget();
        teclado.Pulsar(tecla, con);
        (void)QTest::qWaitFor([&] { return QApplication::focusWidget() != antes; }, 3000);
        QTest::qWait(50);
    };
    std::vector<std::string> vistos;
    // From each amount box: back by Shift+Tab, on by Tab.
    const auto importes = [&](vouchers::Transacciones1& e, const std::string& modo) {
        escribir(e.ui.txtDebe, "1000");
        pulsar(TecladoDelServidor::kTab, {TecladoDelServidor::kShift});
        vistos.push_back(modo + " DEBE shift+tab: " + foco());
        escribir(e.ui.txtHaber, "0");
        pulsar(TecladoDelServidor::kTab, {TecladoDelServidor::kShift});
        vistos.push_back(modo + " HABER shift+tab: " + foco() + ", HABER " + e.ui.txtHaber->text().toStdString());
        escribir(e.ui.txtDebe, "500");
        pulsar(TecladoDelServidor::kTab);
        vistos.push_back(modo + " DEBE tab: " + foco() + ", DEBE " + e.ui.txtDebe->text().toStdString());
    };
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        QTimer::singleShot(0, &e, [&] {
            if (!LineaDeCompra(e)) return;
            Clic(e.ui.txtAuxiliar);
            Teclear(contable::kProveedor);
            Clic(e.ui.txtDetalle->lineEdit());
            Teclear("Compra de mercaderia");
            escribir(e.ui.txtDocumento, "01");
            pulsar(TecladoDelServidor::kTab);
            QLabel* vence = nullptr;
            for (QLabel* l : e.findChildren<QLabel*>())
                if (l->buddy() == e.ui.txtVencimiento) vence = l;
            vistos.push_back("Factura: " + (vence ? vence->text().toStdString() : std::string("sin etiqueta")));
            escribir(e.ui.txtSerie, "F001");
            escribir(e.ui.txtNDocumento, "202");
            pulsar('v', {TecladoDelServidor::kAlt});
            vistos.push_back("alt+v: " + foco());
            // From the due date, as from every box: back by Shift+Tab.
            pulsar(TecladoDelServidor::kTab, {TecladoDelServidor::kShift});
            vistos.push_back("vence shift+tab: " + foco());
            importes(e, "nueva");
            Aceptar(e);
        });
        e.exec();
    });
    QTest::keyClick(asientos->txtNumero(), Qt::Key_U, Qt::AltModifier);
    QTest::qWait(300);
    // Modificar on the line accepted.
    ASSERT_GE(asientos->GridManagerDetails->lRegistros, 1) << ::testing::PrintToString(vistos) << ::testing::PrintToString(msgs.texts());
    vouchers::FijarMostrarEditor([&](vouchers::Transacciones1& e) {
        QTimer::singleShot(0, &e, [&] {
            (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 3000);
            importes(e, "modificar");
            sesion.ResultadoDialogo = "";
            e.cmdStandard[1]->click();
        });
        e.exec();
    });
    ModificarPrimeraLinea(*asientos);
    vouchers::FijarMostrarEditor({});
    EXPECT_EQ(vistos, (std::vector<std::string>{
                          "Factura: &Vence", "alt+v: txtVencimiento", "vence shift+tab: txtFDocumento",
                          "nueva DEBE shift+tab: txtCambio", "nueva HABER shift+tab: txtDebe, HABER 0.00",
                          "nueva DEBE tab: cmdStandard_0, DEBE 500.00",
                          "modificar DEBE shift+tab: txtCambio", "modificar HABER shift+tab: txtDebe, HABER 0.00",
                          "modificar DEBE tab: cmdStandard_0, DEBE 500.00"}))
        << ::testing::PrintToString(msgs.texts());
}

// The rate prompt of a date without rates: a rate that is no number, typed at the display's
// keyboard into either box, is refused naming its box however the prompt is left (Tab to the
// other box, Alt+A, Enter, a click on Aceptar); back in the box, the refused text is selected,
// so that the rate typed next takes its place.
TEST_F(Gestor, ElPedidoDelTipoDeCambioEligeElTextoRechazado) {
    if (!teclado.listo()) VORLAN_SIN_ESTADO(kSinTeclado);
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    enum class Salida { Tab, Letra, Enter, Clic };
    struct Caso {
        const char* compra;
        const char* venta;   // nullptr: the prompt is left from Compra
        Salida salida;
    };
    const Caso casos[] = {{"x1", nullptr, Salida::Tab},       {"abc", nullptr, Salida::Letra}, {"x1", nullptr, Salida::Enter},
                          {"3.355", "abc", Salida::Letra},    {"3.355", "abc", Salida::Enter}, {"3.355", "abc", Salida::Clic},
                          {"3.355", "x1", Salida::Letra}};
    for (const Caso& c : casos) {
        const std::string rechazado = c.venta ? c.venta : c.compra;
        SCOPED_TRACE(std::string(c.compra) + " / " + (c.venta ? c.venta : "-") + " " + std::to_string(static_cast<int>(c.salida)));
        CajasDelGestor cajas;
        masters::AgregarTC d(sesion, nullptr, principal.get());
        std::string visto;
        PedirTasa(d, [&] {
            teclado.Escribir(c.compra);
            if (c.venta) {
                teclado.Pulsar(TecladoDelServidor::kTab);
                teclado.Escribir(c.venta);
            }
            QTest::qWait(100);
            switch (c.salida) {
            case Salida::Tab: teclado.Pulsar(TecladoDelServidor::kTab); break;
            case Salida::Letra: teclado.Pulsar('a', {TecladoDelServidor::kAlt}); break;
            case Salida::Enter: teclado.Pulsar(TecladoDelServidor::kReturn); break;
            case Salida::Clic: QTest::mouseClick(d.findChild<QWidget*>(QStringLiteral("cmdStandard_0")), Qt::LeftButton); break;
            }
            (void)QTest::qWaitFor([&] { return !cajas.textos.empty() && QApplication::activeWindow() == &d; }, 5000);
            // Back in the refused box, once the prompt gives it the focus again.
            const QString refusada = QString::fromLatin1(c.venta ? "txtVenta" : "txtCompra");
            (void)QTest::qWaitFor([&] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == refusada; },
                                  3000);
            auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            visto = NombreDe(caja) + " [" + (caja ? caja->selectedText().toStdString() : std::string()) + "]";
            teclado.Escribir("3.365");
            if (caja) (void)QTest::qWaitFor([&] { return caja->text() == QStringLiteral("3.365"); }, 3000);
            visto += " " + (caja ? caja->text().toStdString() : std::string());
            d.reject();
        });
        const std::string nombre = c.venta ? "txtVenta" : "txtCompra";
        EXPECT_EQ(cajas.textos.size(), 1u) << ::testing::PrintToString(cajas.textos);
        EXPECT_EQ(visto, nombre + " (QLineEdit) [" + rechazado + "] 3.365");
    }
}

// A run that ends in the error list, as the exchange difference, the importers and the recovery
// end: its dialog shows "Listado de Errores" once its boxes are answered, and closes when the list
// does. The list left by its Aceptar's letter and Alt+H typed at once after it (both keys sent
// together, or the second as soon as the server took the first), or Alt+H typed as Aceptar is
// clicked: the list and the run's dialog close, and the letter reaches the main window, whose menu
// Archivo opens, however busy the machine.
TEST_F(Gestor, TrasElListadoDeErroresLaTeclaSiguienteVaALaVentanaPrincipal) {
    if (!teclado.listo()) VORLAN_SIN_ESTADO(kSinTeclado);
    ASSERT_TRUE(PrincipalActiva());
    principal->registrarDialogo("PruebaListadoDeErrores", [this] {
        auto d = std::make_unique<QDialog>(principal.get());
        d->setObjectName(QStringLiteral("PruebaListadoDeErrores"));
        QDialog* dialogo = d.get();
        QTimer::singleShot(0, dialogo, [dialogo] {
            frmErrores lista(dialogo);
            ListarErrores(lista, {"Voucher 700-000001 descuadrado: Debe 118.00, Haber 218.83"});
            ui::modalDialogs()(lista);
            dialogo->accept();
        });
        return d;
    });
    std::vector<std::string> vistos;
    // "clic": Alt+H typed as Aceptar is clicked, before the program has read the key from the
    // server: the list closes with the key still on its way to it.
    for (const char* como : {"juntas", "seguidas", "clic"}) {
        const std::string forma = como;
        QTimer lista;
        QObject::connect(&lista, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || m->objectName() != QStringLiteral("frmErrores") || QApplication::activeWindow() != m) return;
            lista.stop();
            if (forma == "clic") {
                teclado.Pulsar('h', {TecladoDelServidor::kAlt});
                m->findChild<QPushButton*>(QStringLiteral("cmdStandard"))->click();
                return;
            }
            teclado.Pulsar('a', {TecladoDelServidor::kAlt}, forma == "juntas");
            teclado.Pulsar('h', {TecladoDelServidor::kAlt});
        });
        lista.start(50);
        principal->ActiveBar31_ToolClick("PruebaListadoDeErrores");
        lista.stop();
        vistos.push_back(forma + ": " + MenuAbierto());
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"juntas: Archivo", "seguidas: Archivo", "clic: Archivo"}))
        << ::testing::PrintToString(msgs.texts());
}

// The exchange difference of December, and the recovery of the balances up to it, run by the keyboard
// on a month with an unbalanced voucher: their boxes answered by Enter, then "Listado de Errores"
// left by its Aceptar's letter with Alt+H typed at once after it at the display's keyboard (sent
// together, or as soon as the server took the first). The list and the run's dialog close and
// Archivo opens.
TEST_F(Gestor, TrasElListadoDeErroresDeUnProcesoAltHAbreArchivo) {
    if (!teclado.listo()) VORLAN_SIN_ESTADO(kSinTeclado);
    ASSERT_TRUE(PrincipalActiva());
    ASSERT_NO_FATAL_FAILURE(Preparar("UtDifdeCambio"));
    ASSERT_TRUE(shell::CambiarPeriodo(sesion, *principal, "13"));
    {
        contable::Asentador a(sesion);
        a.periodo(sesion.MesProceso);
        a.dia(10);
        ASSERT_TRUE(a.voucher("700", "000001", {a.linea("6011", "118.00", "0"),
                                                a.documento("4212", "0", "218.83", contable::kProveedor, "01", "F001",
                                                            "00000701")}))
            << ::testing::PrintToString(msgs.texts());
    }
    ui::setMessageService(nullptr);
    std::vector<std::string> vistos;
    for (const auto& [clave, juntas] : {std::pair{"UtDifdeCambio", true}, std::pair{"UtDifdeCambio", false},
                                        std::pair{"utCierre", true}, std::pair{"utCierre", false}}) {
        std::vector<std::string> cajas;
        QTimer enter;
        QObject::connect(&enter, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || QApplication::activeWindow() != m) return;
            if (auto* caja = qobject_cast<QMessageBox*>(m)) {
                cajas.push_back(caja->text().section(QLatin1Char('\n'), 0, 0).toStdString());
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, Qt::Key_Return);
            } else if (m->objectName() == QStringLiteral("frmErrores")) {
                enter.stop();
                cajas.push_back("Listado de Errores");
                teclado.Pulsar('a', {TecladoDelServidor::kAlt}, juntas);
                teclado.Pulsar('h', {TecladoDelServidor::kAlt});
            }
        });
        QTimer::singleShot(0, [&] {
            QWidget* d = nullptr;
            if (!QTest::qWaitFor([&] { return (d = QApplication::activeModalWidget()) && QApplication::activeWindow() == d; },
                                 3000))
                return;
            LlenarProceso(*d);
            // The recovery up to the processing period ("Hasta este Mes").
            if (auto* mes = d->findChild<QCheckBox*>(QStringLiteral("chkMes")); mes && !mes->isChecked())
                QTest::mouseClick(mes, Qt::LeftButton);
            enter.start(50);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_A, Qt::AltModifier);
        });
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            vistos.push_back("detenido en " + NombreDe(m));
            if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
            vigia.start(2000);
        });
        vigia.start(30000);
        principal->ActiveBar31_ToolClick(clave);
        vigia.stop();
        enter.stop();
        vistos.push_back(std::string(clave) + (juntas ? " juntas: " : " seguidas: ") +
                         (cajas.empty() ? std::string("sin caja") : cajas.back()) + ", " + MenuAbierto());
    }
    ui::setMessageService(&msgs);
    EXPECT_EQ(vistos, (std::vector<std::string>{"UtDifdeCambio juntas: Listado de Errores, Archivo",
                                                "UtDifdeCambio seguidas: Listado de Errores, Archivo",
                                                "utCierre juntas: Listado de Errores, Archivo",
                                                "utCierre seguidas: Listado de Errores, Archivo"}));
}

// A dialog of the main window closed after its last box leaves the main window active, so that
// the keyboard reaches it without a click: the year change and the closing, left by Cancelar.
TEST_F(Teclado, TrasUnDialogoLaVentanaPrincipalQuedaActiva) {
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == principal.get(); }, 3000);
    std::vector<std::string> vistos;
    for (const char* clave : {"CambiodeAño", "utCierre"}) {
        ASSERT_NO_FATAL_FAILURE(Preparar(clave));
        QTimer::singleShot(0, [&, clave] {
            QWidget* d = nullptr;
            (void)QTest::qWaitFor([&] { return (d = QApplication::activeModalWidget()) && QApplication::activeWindow() == d; },
                                  3000);
            if (!d) return;
            auto* cancelar = d->findChild<QAbstractButton*>(QStringLiteral("cmdStandard_1"));
            // The last box the user answers, a real one on the dialog (Enter once the manager made
            // it active), then the dialog left.
            QTimer enter;
            QObject::connect(&enter, &QTimer::timeout, [&enter] {
                auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!caja || QApplication::activeWindow() != caja) return;
                enter.stop();
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : caja, Qt::Key_Return);
            });
            enter.start(50);
            ui::setMessageService(nullptr);
            app::MsgInformation("Proceso terminado.");
            ui::setMessageService(&msgs);
            if (cancelar) QTest::mouseClick(cancelar, Qt::LeftButton);
            else if (auto* dl = qobject_cast<QDialog*>(d)) dl->reject();
            vistos.push_back(std::string(clave) + " cerrado");
        });
        principal->ActiveBar31_ToolClick(clave);
        const bool activa = QTest::qWaitFor([&] { return QApplication::activeWindow() == principal.get(); }, 3000);
        vistos.push_back(std::string(clave) + ": " + (activa ? "principal" : NombreDe(QApplication::activeWindow())));
    }
    EXPECT_EQ(vistos, (std::vector<std::string>{"CambiodeAño cerrado", "CambiodeAño: principal", "utCierre cerrado",
                                                "utCierre: principal"}))
        << ::testing::PrintToString(msgs.texts());
}

// The walk's boxes, and the folder each file choice would open in; every choice is cancelled.
class EleccionesCanceladas : public GuionRecorrido {
public:
    using GuionRecorrido::GuionRecorrido;
    std::optional<fs::path> choose(const ui::FileChoice& c) override {
        inicios.push_back(c.startFolder);
        return std::nullopt;
    }
    std::vector<fs::path> inicios;
};

// In "Libros Electrónicos" a folder typed that exists enables Aceptar, one that does not leaves it
// disabled; Examinar opens in the folder typed, and cancelled keeps it.
TEST_F(Teclado, LaCarpetaTecleadaDeLosLibrosHabilitaAceptarYEsLaDeExaminar) {
    Hallazgos h;
    EleccionesCanceladas guion(h, tmp.path() / "elegida");
    const fs::path carpeta = tmp.path() / "libros del mes";
    fs::create_directories(carpeta);
    struct Visto {
        bool abierta = false, conCarpeta = false, sinCarpeta = true, aceptarTrasCancelar = false;
        std::string trasCancelar;
    } v;
    const auto previo = ui::modalDialogs();
    ui::modalDialogs() = [&](QDialog& d) {
        if (d.objectName() != QStringLiteral("frmLibros")) return;
        v.abierta = true;
        d.show();
        QApplication::processEvents();
        auto* caja = d.findChild<QLineEdit*>(QStringLiteral("txtDirectorio"));
        auto* aceptar = d.findChild<QAbstractButton*>(QStringLiteral("cmdStandard_0"));
        auto* examinar = d.findChild<QAbstractButton*>(QStringLiteral("cmdExaminar"));
        if (!caja || !aceptar || !examinar) return d.reject();
        caja->setFocus(Qt::OtherFocusReason);
        caja->selectAll();
        QTest::keyClicks(caja, QString::fromStdString((tmp.path() / "no existe").string()));
        v.sinCarpeta = aceptar->isEnabled();
        caja->selectAll();
        QTest::keyClicks(caja, QString::fromStdString(carpeta.string()));
        v.conCarpeta = aceptar->isEnabled();
        QTest::keyClick(examinar, Qt::Key_Space);
        QApplication::processEvents();
        v.trasCancelar = caja->text().toStdString();
        v.aceptarTrasCancelar = aceptar->isEnabled();
        d.reject();
    };
    principal->show();
    principal->ActiveBar31_ToolClick("GenerarPLE");
    QApplication::processEvents();
    ui::modalDialogs() = previo;
    ASSERT_TRUE(v.abierta) << ::testing::PrintToString(guion.textos);
    EXPECT_FALSE(v.sinCarpeta);
    EXPECT_TRUE(v.conCarpeta);
    ASSERT_EQ(guion.inicios.size(), 1u);
    EXPECT_EQ(guion.inicios[0], carpeta);
    // The choice cancelled leaves the folder typed, and Aceptar with it.
    EXPECT_EQ(v.trasCancelar, carpeta.string());
    EXPECT_TRUE(v.aceptarTrasCancelar);
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// Insert in the voucher list, then the digits of a type: they are the new voucher's type. In the
// chart, Modificar then "&Cancelar" comes back to the list without the record page's buttons.
TEST_F(Teclado, LasTeclasSiguientesVanDondeSeEsperan) {
    Hallazgos h;
    GuionRecorrido guion(h, tmp.path() / "elegida");
    VigiaModal vigia(h, 0);
    principal->show();
    principal->ActiveBar31_ToolClick("Transacciones");
    QApplication::processEvents();
    auto* asientos = qobject_cast<vouchers::Transacciones*>(principal->ventanaAbierta("Transacciones"));
    ASSERT_NE(asientos, nullptr) << ::testing::PrintToString(guion.textos);
    auto* lista = asientos->findChild<QWidget*>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(lista, nullptr);
    QTest::keyClick(FocoEn(asientos, lista), Qt::Key_Insert);
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("601"));
    EXPECT_EQ(asientos->txtTipo()->text().toStdString(), "601");
    principal->CerrarVentanas(false);
    QApplication::processEvents();

    principal->ActiveBar31_ToolClick("Plan");
    QApplication::processEvents();
    QWidget* plan = principal->ventanaAbierta("Plan");
    ASSERT_NE(plan, nullptr);
    auto* modificar = plan->findChild<QAbstractButton*>(QStringLiteral("cmdEditButtons_1"));
    auto* aceptar = plan->findChild<QAbstractButton*>(QStringLiteral("cmdStandard_0"));
    auto* cancelar = plan->findChild<QAbstractButton*>(QStringLiteral("cmdStandard_1"));
    ASSERT_TRUE(modificar && aceptar && cancelar);
    modificar->click();
    QApplication::processEvents();
    ASSERT_TRUE(cancelar->isVisible());
    QTest::keyClick(cancelar, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(aceptar->isVisible());
    EXPECT_FALSE(cancelar->isVisible());
    EXPECT_TRUE(h.lineas.empty()) << ::testing::PrintToString(h.lineas);
}

// The walk's boxes: a text in the engine's English is a finding.
TEST(GuionDelRecorrido, UnTextoEnInglesEsUnHallazgo) {
    for (const char* t : {"database is locked", "No such file or directory", "Not a zip archive",
                          "Failure to create temporary file"})
        EXPECT_TRUE(GuionRecorrido::EnIngles(t)) << t;
    for (const char* t : {"La partida NO corresponde al predefinido. Revizar.", "Base de Datos se encuentra en uso.",
                          "No es posible guardar /tmp/x.Zip\nEmpresa: la base de datos se encuentra en uso"})
        EXPECT_FALSE(GuionRecorrido::EnIngles(t)) << t;
}

#if !defined(__GXX_RTTI)
#error "the walk needs RTTI: the sanitizer's vptr check stands on it"
#endif

// The walk stands on the sanitizer's vptr check: a list box taken for a text box is reported and
// stops the program (the test build only).
TEST(RecorridoSanitizador, UnaListaTomadaPorCajaDeTextoSeDetiene) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            qapp();
            QComboBox lista;
            QWidget* w = &lista;
            (void)static_cast<QLineEdit*>(w)->text();
        },
        "QLineEdit");
#else
    GTEST_SKIP() << "sin sanitizadores";
#endif
}

} // namespace
} // namespace vorlan::test

#include "recorrido_test.moc"
