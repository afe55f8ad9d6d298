#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <map>
#include <memory>
#include <set>

#include "host/Despachador.h"
#include "mainwindow/Disposicion.h"
#include "host/Herramientas.h"
#include "mainwindow/Principal.h"
#include "qapp.h"
#include "ui/messages.h"

using namespace vorlan;

namespace {

// A child window that records the members the dispatcher calls on it and on its managers.
class Hija : public QWidget, public app::ReceptorComandos {
public:
    struct Gestor : app::ReceptorComandos {
        std::vector<std::string>* log;
        std::string nombre;
        bool EjecutarMiembro(std::string_view m) override {
            log->push_back(nombre + "." + std::string(m));
            return true;
        }
    };
    explicit Hija(const char* nombre) {
        setObjectName(QString::fromLatin1(nombre));
        lista.log = &log;
        lista.nombre = "GridManager";
        lineas.log = &log;
        lineas.nombre = "GridManagerDetails";
    }
    bool EjecutarMiembro(std::string_view m) override {
        log.push_back(std::string(m));
        return true;
    }
    ReceptorComandos* GridManager() override { return &lista; }
    ReceptorComandos* GridManagerDetails() override { return &lineas; }
    std::vector<std::string> log;
    Gestor lista, lineas;
};

struct Controlador : app::ControladorPrincipal {
    std::vector<std::string> plugins;
    bool permitido(const std::string&) override { return true; }
    void listaCambiada(const std::string&, int) override {}
    void descargar(app::Anfitrion&) override {}
    std::string nombreEmpresa() const override { return {}; }
    bool pluginDisponible(const app::Comando&) override { return true; }
    void ejecutarPlugin(const app::Comando& c) override {
        plugins.push_back(c.destino + "/" + std::to_string(c.selector.tiReporte) + "/" + c.selector.tcTipo + "/" +
                          std::to_string(c.selector.filaAcceso));
    }
};

class DespachadorTest : public ::testing::Test {
protected:
    void SetUp() override {
        qapp();
        p = std::make_unique<app::Principal>();
        p->setControlador(&c);
    }
    Hija* abrir(const char* nombre) {
        auto* h = new Hija(nombre);
        auto* sub = p->mdi()->addSubWindow(h);
        sub->show();
        p->mdi()->setActiveSubWindow(sub);
        return h;
    }
    Controlador c;
    std::unique_ptr<app::Principal> p;
};

} // namespace

// Every key of the dispatcher is in the table once, with the way it acts and its target.
TEST(TablaComandos, CadaClaveConSuPatronYDestino) {
    using app::Patron;
    struct Caso {
        const char* key;
        Patron patron;
        const char* destino;
    };
    const Caso casos[] = {
        {"Transacciones", Patron::Ventana, "Transacciones"},
        {"Formato_3_18", Patron::Ventana, "ConfiguraFlujo"},
        {"ConsultaBancos", Patron::Ventana, "MovimientosBancos"},
        {"ConsultaEstadodeCuentaxCuentas", Patron::Ventana, "ConsultaEstadodeCuentaxCuenta"},
        {"ConsultaBalance", Patron::Ventana, "fSheet"},
        {"prCreaEmp", Patron::Ventana, "Empresas"},
        {"ModificaPlan", Patron::DialogoNuevo, "ModificaPlan"},
        {"CambiodeAño", Patron::DialogoNuevo, "CambiodeAno"},
        {"utCierre", Patron::DialogoUnico, "Cierre"},
        {"Depreciacion", Patron::DialogoUnico, "AsientoActivoFijo"},
        {"prFecha", Patron::DialogoUnico, "FecSys"},
        {"AporAgrupacion", Patron::PluginNuevo, "ZQ0RGROU.RAgrupacion"},
        {"DocumentosdeBancos", Patron::PluginNuevo, "RDocumentosdeBancos"},
        {"Formato_3_1", Patron::Plugin, "ZQ0RBGEN.RBGeneral"},
        {"ImportarDatosExcel", Patron::Plugin, "ZQ0CONVE.Convertidor"},
        {"hpAcerca", Patron::Plugin, "clsAcercaDe"},
        {"edCopiar", Patron::VentanaActiva, ""},
        {"arClose", Patron::VentanaActiva, ""},
        {"prSalir", Patron::Propio, ""},
        {"veMosaicoV", Patron::Propio, ""},
    };
    for (const auto& k : casos) {
        const app::Comando* c = app::BuscarComando(k.key);
        ASSERT_NE(c, nullptr) << k.key;
        EXPECT_EQ(c->patron, k.patron) << k.key;
        EXPECT_EQ(c->destino, k.destino) << k.key;
    }
    // Keys compare exactly.
    EXPECT_EQ(app::BuscarComando("transacciones"), nullptr);
    // Numbered 1 to 163 in the order of comparison, each key once.
    const auto& t = app::TablaComandos();
    ASSERT_EQ(t.size(), 163u);
    std::set<std::string> claves;
    for (std::size_t i = 0; i < t.size(); ++i) {
        EXPECT_EQ(t[i].no, static_cast<int>(i) + 1) << t[i].key;
        EXPECT_TRUE(claves.insert(t[i].key).second) << t[i].key;
    }
}

// The selectors of the plug-ins that serve several reports.
TEST(TablaComandos, SelectoresDePlugins) {
    struct Caso {
        const char* key;
        int reporte;
        const char* tipo;
        int fila;
        const char* bandera;
        bool valor;
    };
    const Caso casos[] = {
        {"Formato_5_1", 5051, "", -1, "", false},   {"Formato_3_16", 30316, "", -1, "", false},
        {"FORMATO_43", 30335, "", -1, "", false},   {"IngyEgr", 0, "", 55, "", false},
        {"reNaturaleza", 0, "002", 54, "", false},  {"reRetenciones", 0, "", -1, "", false},
        {"Formato_4_1", 0, "03", 50, "", false},    {"Backup", 0, "", -1, "boBackupRestore", true},
        {"Restore", 0, "", -1, "boBackupRestore", false}, {"GenerarPLE", 0, "", -1, "IsSimplificado", false},
        {"UtDifdeCambio", 0, "", -1, "tiCerrado", false},
    };
    for (const auto& k : casos) {
        const app::Comando* c = app::BuscarComando(k.key);
        ASSERT_NE(c, nullptr) << k.key;
        EXPECT_EQ(c->selector.tiReporte, k.reporte) << k.key;
        EXPECT_EQ(c->selector.tcTipo, k.tipo) << k.key;
        EXPECT_EQ(c->selector.filaAcceso, k.fila) << k.key;
        EXPECT_EQ(c->selector.bandera, k.bandera) << k.key;
        EXPECT_EQ(c->selector.valorBandera, k.valor) << k.key;
    }
}

// Every command of the menus, tool bars and context menus of the main window is a key of the
// dispatcher (or opens a band).
TEST_F(DespachadorTest, CadaEntradaDeLaDisposicionEsUnaClave) {
    const std::set<std::string> sinComando{"V2", "barAno", "barMes", "miTaskbarWindowList"};
    for (const auto& b : app::Bandas())
        for (const auto& e : b.entradas) {
            if (e.key.empty() || !e.abre.empty() || sinComando.count(e.key)) continue;
            EXPECT_NE(app::BuscarComando(e.key), nullptr) << b.nombre << " " << e.key;
        }
}

// Commands on the active window reach the member its row names, through the window's
// managers where the row says so, and only on the windows of the row.
TEST_F(DespachadorTest, ComandoDeVentanaActivaLlegaALaVentanaActiva) {
    struct Caso {
        const char* ventana;
        const char* key;
        int pestana;   // the tab shown by the voucher window
        std::vector<std::string> esperado;
    };
    const Caso casos[] = {
        {"Plan", "edCopiar", 0, {"GridManager.CopiarButton"}},
        {"Transacciones", "ChangeVoucher", 0, {"cmdChangeVoucher"}},
        {"Transacciones", "edSeleccionar", 0, {"GridManager.SeleccionarButton"}},
        {"Transacciones", "edSeleccionar", 1, {"GridManagerDetails.SeleccionarButton"}},
        {"Transacciones", "edBuscar", 1, {"GridManagerDetails.SearchWithTable"}},
        {"BusquedaPeriodo", "edBuscar", 0, {"cmdBuscar"}},
        {"BusquedaPeriodo", "edGrilla", 0, {"cmdGrid1"}},
        {"ConfiguraFlujo", "edGrilla", 0, {"cmdGrid1"}},
        {"ConfiguraFlujo", "Eliminar", 0, {"EliminardeGrupo"}},
        {"ConfiguraFlujo", "prImprimir", 0, {"cmdImprimir"}},
        {"Cambios", "PegarTipodeCambio", 0, {"PonerTipodeCambio"}},
        {"Vouchers", "PegarTipodeCambio", 0, {"PonerTipodeVoucher"}},
        {"Cualquiera", "InsertarLinea", 0, {"cmdInsertOneRegister"}},
        {"Cualquiera", "edCopiar", 0, {}},          // a window outside the row: nothing
        {"ConsultaFondoFijo", "edGrilla", 0, {}},
    };
    for (const auto& k : casos) {
        p->registrarNombreVentana(k.ventana);
        Hija* h = abrir(k.ventana);
        if (k.pestana > 0) {
            auto* tab = new QTabWidget(h);
            tab->setObjectName("VSIndexTab");
            tab->addTab(new QWidget, "Lista");
            tab->addTab(new QWidget, "Detalle");
            tab->setCurrentIndex(k.pestana);
        }
        p->ActiveBar31_ToolClick(k.key);
        EXPECT_EQ(h->log, k.esperado) << k.ventana << " " << k.key;
        p->mdi()->closeAllSubWindows();
    }
}

// Buttons pressed by the edit and voucher-line commands, and the swUnoMas flag.
TEST_F(DespachadorTest, BotonesDeEdicionYLineasDelVoucher) {
    p->registrarNombreVentana("Transacciones");
    Hija* h = abrir("Transacciones");
    std::map<std::string, int> pulsados;
    for (const char* arreglo : {"cmdEditButtons", "cmdEditCuentas"})
        for (int i = 0; i < 3; ++i) {
            auto* b = new QPushButton(h);
            b->setObjectName(arreglo);
            b->setProperty("Index", i);
            const std::string k = std::string(arreglo) + std::to_string(i);
            QObject::connect(b, &QPushButton::clicked, [&pulsados, k] { ++pulsados[k]; });
        }
    auto* tab = new QTabWidget(h);
    tab->setObjectName("VSIndexTab");
    tab->addTab(new QWidget, "Lista");
    tab->addTab(new QWidget, "Detalle");

    p->ActiveBar31_ToolClick("edModificar");
    EXPECT_EQ(pulsados["cmdEditButtons1"], 1);
    // On the voucher list (first tab) "edNew" sets swUnoMas False and presses no button.
    h->setProperty("swUnoMas", true);
    p->ActiveBar31_ToolClick("edNew");
    EXPECT_FALSE(h->property("swUnoMas").toBool());
    EXPECT_EQ(pulsados["cmdEditCuentas0"], 0);
    // On the lines, "NuevoAsiento" sets it True and presses the new-line button.
    tab->setCurrentIndex(1);
    p->ActiveBar31_ToolClick("NuevoAsiento");
    EXPECT_TRUE(h->property("swUnoMas").toBool());
    EXPECT_EQ(pulsados["cmdEditCuentas0"], 1);
    p->ActiveBar31_ToolClick("edDelete");
    EXPECT_EQ(pulsados["cmdEditCuentas2"], 1);
    EXPECT_TRUE(h->property("swUnoMas").toBool());
}

// "edPegar" needs a child window; "prImprimir" on a register query runs the register plug-in
// with the query's selector.
TEST_F(DespachadorTest, ImprimirEnConsultaCorreElPluginDelRegistro) {
    p->ActiveBar31_ToolClick("prImprimir");
    EXPECT_TRUE(c.plugins.empty());
    p->registrarNombreVentana("ConsultaRegistrodeCompras");
    abrir("ConsultaRegistrodeCompras");
    p->ActiveBar31_ToolClick("prImprimir");
    ASSERT_EQ(c.plugins.size(), 1u);
    EXPECT_EQ(c.plugins[0], "ZQ0RREGI.RRegistros/0/06/48");
    p->ActiveBar31_ToolClick("Formato_6_1");
    EXPECT_EQ(c.plugins.back(), "ZQ0RANRE.RAnalisisResumen/6061//-1");
}

// A window key opens its window once and brings it back; a closed window opens again.
TEST_F(DespachadorTest, VentanaUnaSolaInstancia) {
    int creadas = 0;
    p->registrarVentana("Transacciones", [&]() -> QWidget* {
        ++creadas;
        auto* w = new QWidget;
        w->setObjectName("Transacciones");
        return w;
    });
    EXPECT_TRUE(p->ActiveBar31_ToolClick("Transacciones"));
    QWidget* primera = p->ventanaAbierta("Transacciones");
    ASSERT_NE(primera, nullptr);
    EXPECT_TRUE(p->ActiveBar31_ToolClick("Transacciones"));
    EXPECT_EQ(creadas, 1);
    EXPECT_EQ(p->ventanaActiva(), primera);
    EXPECT_FALSE(p->ActiveBar31_ToolClick("transacciones"));
    p->ActiveBar31_ToolClick("arClose");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p->ventanaAbierta("Transacciones"), nullptr);
    p->ActiveBar31_ToolClick("Transacciones");
    EXPECT_EQ(creadas, 2);
}

// A single-instance dialog ignores a click while it is held; a fresh dialog opens each time.
TEST_F(DespachadorTest, DialogosUnicoYNuevo) {
    int abiertos = 0, relanzados = 0;
    p->mostrarDialogo = [&](QDialog&) {
        ++abiertos;
        if (relanzados++ == 0) p->ActiveBar31_ToolClick("utCierre");   // a click while it is open
    };
    p->registrarDialogo("utCierre", [] { return std::make_unique<QDialog>(); });
    p->ActiveBar31_ToolClick("utCierre");
    EXPECT_EQ(abiertos, 1);
    p->ActiveBar31_ToolClick("utCierre");
    EXPECT_EQ(abiertos, 2);

    abiertos = 0;
    relanzados = 0;
    p->mostrarDialogo = [&](QDialog&) {
        ++abiertos;
        if (relanzados++ == 0) p->ActiveBar31_ToolClick("ModificaPlan");
    };
    p->registrarDialogo("ModificaPlan", [] { return std::make_unique<QDialog>(); });
    p->ActiveBar31_ToolClick("ModificaPlan");
    EXPECT_EQ(abiertos, 2);
}

// The window list: a tool above 20000 whose key names a loaded window brings it forward;
// at 20000 or below, or without such a window, nothing opens.
TEST_F(DespachadorTest, ListaDeVentanasPorIdentificador) {
    abrir("ConsultaFondoFijo");
    Hija* otra = abrir("Auxiliares");
    EXPECT_EQ(p->ventanaActiva(), otra);
    EXPECT_FALSE(p->ActiveBar31_ToolClick("ConsultaFondoFijo", 20000));
    EXPECT_EQ(p->ventanaActiva(), otra);
    EXPECT_TRUE(p->ActiveBar31_ToolClick("ConsultaFondoFijo", 20001));
    EXPECT_EQ(p->ventanaActiva()->objectName(), "ConsultaFondoFijo");
    EXPECT_FALSE(p->ActiveBar31_ToolClick("NoCargada", 20002));
}

// An error raised by a window's opener is reported; the main window goes on.
TEST_F(DespachadorTest, UnErrorDeUnaVentanaSeInformaYSigue) {
    ui::ScriptedMessages guion;
    p->registrarComando("Plan", [] { throw std::runtime_error("falla al abrir"); });
    EXPECT_TRUE(p->ActiveBar31_ToolClick("Plan"));
    ASSERT_EQ(guion.boxes().size(), 1u);
    EXPECT_NE(guion.texts()[0].find("falla al abrir"), std::string::npos);
}
// In every menu each access key leads to one entry only.
TEST_F(DespachadorTest, TeclasDeAccesoSinRepetirEnCadaMenu) {
    const QList<QMenu*> menus = p->findChildren<QMenu*>();
    ASSERT_GT(menus.size(), 20);
    for (QMenu* m : menus) {
        std::map<int, QString> teclas;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            const QKeySequence k = QKeySequence::mnemonic(a->text());
            if (k.isEmpty()) continue;
            auto [it, nueva] = teclas.emplace(k[0].toCombined(), a->text());
            EXPECT_TRUE(nueva) << m->objectName().toStdString() << ": " << it->second.toStdString() << " / "
                               << a->text().toStdString();
        }
    }
}

// The window comes back where it was saved and as large: saving and placing again neither
// moves nor grows it; a corner off every screen brings it back onto the screen.
TEST_F(DespachadorTest, LaVentanaVuelveDondeEstabaSinCrecer) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("v.ini"), QSettings::IniFormat);
    const int tw = app::Principal::kTwipsPorPixel;
    p->ConfiguraMDI(settings, 40 * tw, 60 * tw, 500 * tw, 350 * tw, false);
    EXPECT_EQ(p->RectanguloGuardado(), QRect(40, 60, 500, 350));
    for (int vez = 0; vez < 2; ++vez) {
        const QRect r = p->RectanguloGuardado();
        app::Principal otra;
        otra.ConfiguraMDI(settings, r.left() * tw, r.top() * tw, r.width() * tw, r.height() * tw, false);
        EXPECT_EQ(otra.RectanguloGuardado(), r);
    }
    app::Principal fuera;
    fuera.ConfiguraMDI(settings, 30000 * tw, 30000 * tw, 500 * tw, 350 * tw, false);
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(fuera.RectanguloGuardado().topLeft()));
}

// The manual opens with the reader's program and its arguments, the manual's path last; without
// a reader the command is disabled and nothing starts.
TEST_F(DespachadorTest, ManualConElLectorDePDF) {
    QTemporaryDir dir;
    QFile(dir.filePath("Vorlan2018.pdf")).open(QIODevice::WriteOnly);
    p->setCarpetaPrograma(dir.path());
    std::vector<QStringList> iniciados;
    p->iniciarPrograma = [&](const QString& programa, const QStringList& argumentos) {
        iniciados.push_back(QStringList{programa} + argumentos);
        return true;
    };
    p->RutaLectorPDF = [] { return QStringList{"/usr/bin/lector", "--nueva-ventana"}; };
    EXPECT_TRUE(p->ActiveBar31_ToolClick("hManual"));
    ASSERT_EQ(iniciados.size(), 1u);
    EXPECT_EQ(iniciados[0], (QStringList{"/usr/bin/lector", "--nueva-ventana", dir.filePath("Vorlan2018.pdf")}));
    p->RutaLectorPDF = [] { return QStringList{}; };
    p->ActiveBar31_ToolClick("hManual");
    EXPECT_EQ(iniciados.size(), 1u);
    EXPECT_FALSE(p->herramientas().isEnabled("hManual"));
}
