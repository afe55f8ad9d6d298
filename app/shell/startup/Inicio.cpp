#include "shell/startup/Inicio.h"

#include <memory>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QMainWindow>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QSplashScreen>

#include "conversion/Conversion.h"
#include "conversion/Convertir2020.h"
#include "RegistroPrograma.h"
#include "ZQ0ARCDB/Archivodb.h"   // the session's database file manager
#include "clsCadenas.h"
#include "common/Ayuda.h"
#include "common/Ventanas.h"
#include "common/ControlErrores.h"
#include "common/Formularios.h"
#include "common/Mensajes.h"
#include "common/clsStack.h"
#include "database/Apertura.h"
#include "database/BaseTrabajo.h"
#include "database/ClavePortal.h"
#include "database/TablasEmpresa.h"
#include "database/VerificarEstructura.h"
#include "db/text.h"
#include "host/Herramientas.h"
#include "shell/startup/BackupDiario.h"
#include "shell/startup/ComandosPlugin.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Directorios.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Login.h"
#include "shell/startup/Meses.h"
#include "shell/startup/RegistroODBC.h"
#include "shell/startup/Seleccion.h"
#include "ui/messages.h"

namespace vorlan::shell {

namespace fs = std::filesystem;

namespace {
constexpr const char* kEmpresaDemostracion = "10842097316";

std::string dosDigitos(int n) { return common::clsCadenas::PadLeft(std::to_string(n), 2, "0"); }

// Runs one step; an unexpected error is shown and start-up goes on with the next step.
template <class F> void paso(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}
} // namespace

Aplicacion::Aplicacion(Sesion& s, Entorno& e) : s_(s), e_(e) {
    mostrarDialogo = [](QDialog& d) { d.exec(); };
}

Aplicacion::~Aplicacion() = default;

void Aplicacion::cerrarSplash() {
    if (!splash_) return;
    if (e_.lineaComandos != "/N") splash_->close();
    splash_.reset();
}

bool Aplicacion::Main() {
    if (!anfitrion_ && !crearAnfitrion_) return false;
    // 1-2.
    for (auto& fila : s_.DerechosUsuario) fila.fill(0);
    e_.lineaComandos = db::text::upper(e_.lineaComandos);
    // 3. The shared objects (the database file manager and the string utility come with the session).
    s_.ControlErrores = std::make_shared<clsControldeErrores>();
    s_.AyudaHtml = std::make_shared<cHtmlHelp>();
    for (auto& p : s_.PilaCursor) p = std::make_shared<clsStack>();
    // 4. Paths and the version caption.
    const fs::path raiz = RaizPrograma(*e_.settings);
    fijarUnidadPrograma(s_, raiz);
    s_.TablaEmpresas = "xCtbEmp";
    s_.NombreEmpresa = ui::applicationTitle() + " Versión " + QCoreApplication::applicationVersion().toStdString();
    // 5. Session defaults.
    leerClaves(s_, *e_.settings);
    s_.CarpetaDatos = s_.CarpetaInstalacion;
    const QDate hoy = QDate::currentDate();
    s_.FechaTrabajo = hoy.toString(QStringLiteral("dd-MM-yyyy")).toStdString();
    s_.MesProceso = dosDigitos(hoy.month());
    s_.AnoProceso = std::to_string(hoy.year());
    s_.CodigoEmpresa.clear();
    // 6.
    if (!VerificarDirectorios(raiz, e_.carpetaPrograma)) return false;
    // 7.
    bool abierta = false;
    try {
        abierta = s_.GestorBases->RepairAndOpen(s_.RutaBaseSistema, s_.BaseSistemaLocal, s_.ClaveBase);
    } catch (const std::exception& ex) {
        app::MsgRuntimeError(ex.what());
    }
    if (!abierta) {
        app::MsgError("No se encuentra el archivo VORLAN20.db\nEn el Directorio: " + s_.RutaBaseSistema.string());
        return false;
    }
    // 8. The three connections exist with the session and are bound to their helpers; none is open.
    // 9-10. The shared system database is the one of the program's root folder.
    (void)LeerConfiguracion(*e_.settings, "DriveVorlan", raiz.string());
    s_.UnidadDatos = carpetaBaseSistema(raiz);
    s_.CarpetaDatos = s_.UnidadDatos;
    // 11.
    abierta = false;
    try {
        abierta = s_.GestorBases->RepairAndOpen(s_.UnidadDatos / "VORLAN20.db", s_.BaseSistema, s_.ClaveBase);
    } catch (const std::exception& ex) {
        app::MsgRuntimeError(ex.what());
    }
    if (!abierta) {
        app::MsgError("No se encuentra el archivo VORLAN20.db\nEn el Directorio " + (e_.carpetaPrograma / "Database Files").string());
        return false;
    }
    // 12. Start-up never goes on without an accepted user.
    bool aceptado = false;
    try {
        aceptado = ValidarUsuario(s_, s_.BaseSistema, *e_.settings, e_.costoClaves);
    } catch (const std::exception& ex) {
        app::MsgRuntimeError(ex.what());
    }
    if (!aceptado) {
        TerminarSesion(s_, e_);
        return false;
    }
    // 13. The splash.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        QPixmap fondo(420, 200);
        fondo.fill(QColor(0, 0, 64));
        splash_ = std::make_unique<QSplashScreen>(fondo);
        splash_->showMessage(QString::fromStdString(ui::applicationTitle()), Qt::AlignCenter, Qt::white);
        splash_->show();
        QCoreApplication::processEvents();
    }
    // 14.
    paso([&] { CargarPreferencias(s_, s_.BaseSistema); });
    // Portal passwords left in the clear by earlier versions are stored encrypted.
    paso([&] { cifrarClavesPlanas(s_.BaseSistema, s_.CarpetaInstalacion); });
    // 15. Demonstration company and first run.
    paso([&] {
        auto n = s_.BaseSistema.scalar("SELECT Count(*) FROM xCtbEmp WHERE Codigo <> ?", {kEmpresaDemostracion});
        // The shipped demonstration company has no folder yet: it is pointed at the install
        // folder as well, so that it can be chosen on a first run.
        auto sinCarpeta = s_.BaseSistema.scalar("SELECT Count(*) FROM xCtbEmp WHERE Codigo = ? AND Trim(Nz([Path], '')) = ''",
                                                {kEmpresaDemostracion});
        if (sinCarpeta && sinCarpeta->toInt() > 0)
            s_.BaseSistema.execute("UPDATE xCtbEmp SET [Path] = ? WHERE Codigo = ?",
                                   {carpetaBaseSistema(raiz).string(), kEmpresaDemostracion});
        if (n && n->toInt() != 0) {
            s_.BaseSistema.execute("UPDATE xCtbEmp SET [Path] = ? WHERE Codigo = ?",
                                   {carpetaBaseSistema(raiz).string(), kEmpresaDemostracion});
        } else {
            conversion::ConvertirVersionAnterior(s_);
            s_.CodigoEmpresa.clear();
            s_.AnoProceso.clear();
        }
    });
    // 16. The main window.
    if (!anfitrion_) anfitrion_ = &crearAnfitrion_();
    QMainWindow* ventana = anfitrion_->ventana();
    s_.VentanaPrincipal = ventana;
    anfitrion_->mostrarDialogo = [this](QDialog& d) { mostrarDialogo(d); };
    ventana->setProperty("HelpContextID", app::kAyudaPrincipal);
    s_.AyudaHtml->Formato(ventana);
    s_.AyudaHtml->LocalizacionExe(e_.carpetaPrograma);
    s_.AyudaHtml->Init_Help();
    // Shift+F1: What's-This mode, the pop-up of the control clicked next.
    auto* queEsEsto = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), ventana);
    queEsEsto->setContext(Qt::ApplicationShortcut);
    QObject::connect(queEsEsto, &QShortcut::activated, ventana, [this] {
        if (s_.AyudaHtml) s_.AyudaHtml->mnuWhatsThisHelp_Click();
    });
    registrarComandos();
    auto& h = anfitrion_->herramientas();
    s_.enlaces.MostrarEstado = [this](int panel, int modo) {
        if (anfitrion_) MostrarEstado(s_, anfitrion_->herramientas(), panel, modo);
    };
    s_.enlaces.ConfigurarMenus = [this](bool on) {
        if (anfitrion_) ConfigurarMenus(s_, anfitrion_->herramientas(), on);
    };
    s_.enlaces.RegistrarODBC = [this](const std::string& d, const std::string& n, const fs::path& p) {
        return RegistrarODBC(d, n, p, e_.odbcIni.empty() ? ArchivoOdbcIni() : e_.odbcIni);
    };
    s_.enlaces.TerminarSesion = [this] {
        cerrarSplash();
        TerminarSesion(s_, e_);
    };
    s_.enlaces.CursorOcupado = [this](bool on) {
        if (on) {
            s_.PilaCursor[0]->Push(db::Value(static_cast<int>(Qt::WaitCursor)));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            s_.PilaCursor[0]->Pop();
            QApplication::restoreOverrideCursor();
        }
    };
    paso([&] {
        anfitrion_->ConfiguraMDI(*e_.settings, s_.Ventana.Left, s_.Ventana.Top, s_.Ventana.Width, s_.Ventana.Height,
                                 s_.OpcionMaximizado);
    });
    ventana->show();
    h.setEnabled("arClose", false);
    h.setEnabled("arCloseAll", false);
    // 17.
    MostrarEstado(s_, h, 1, 5, "");
    MostrarEstado(s_, h, 1, 1);
    MostrarEstado(s_, h, 2, 1);
    MostrarEstado(s_, h, 4, 1);
    MostrarEstado(s_, h, 5, 1);
    // 18.
    h.setChecked("edArrastre", s_.OpcionArrastre);
    h.setChecked("edAutoCompletar", s_.OpcionAutocompletar);
    // 19.
    paso([&] { CargarAccesos(s_, s_.BaseSistema, true); });
    ConfigurarMenus(s_, h, false);
    MostrarEstado(s_, h, 6, 1);
    // 20.
    if (s_.CarpetaDatos.empty()) s_.CarpetaDatos = s_.UnidadDatos;
    // 21.
    paso([&] {
        auto n = s_.BaseSistema.scalar("SELECT Count(*) FROM xCtbEmp");
        h.setEnabled("prEmpresa", n && n->toInt() > 0);
    });
    h.setEnabled("barMes", false);
    h.setEnabled("prMes", false);
    h.setEnabled("barAno", false);
    h.setEnabled("prCreaEmp", true);
    // 22.
    MostrarEstado(s_, h, 1, 5, "Creando la conexión");
    // 23-27.
    bool conEmpresa = !db::text::trim(s_.CodigoEmpresa).empty() && !db::text::trim(s_.AnoProceso).empty();
    if (conEmpresa) {
        paso([&] {
            auto n = s_.BaseSistema.scalar("SELECT Count(*) FROM xCtbEmp WHERE Codigo = ?", {s_.CodigoEmpresa});
            if (!n || n->toInt() == 0) return;
            CargarEmpresa(s_, s_.BaseSistema);
            backupDiario();
            int indice = ValorPeriodo(s_.AnoProceso) - 2000;
            // A year outside the year tool's list opens nothing; the user chooses the period.
            if (indice >= 0 && indice < h.listCount("barAno")) h.setListIndex("barAno", indice);
        });
    } else {
        paso([&] {
            s_.MesProceso = dosDigitos(hoy.month() + 1);
            s_.AnoProceso = std::to_string(hoy.year());
            s_.CodigoEmpresa.clear();
            s_.CarpetaDatos.clear();
            auto t = s_.BaseSistema.transaction();
            s_.BaseSistema.execute("UPDATE SysUsers SET Empresa = ?, Mes = ?, Ano = ?",
                                   {s_.CodigoEmpresa, s_.MesProceso, s_.AnoProceso});
            t.commit();
        });
    }
    // A company-year database that could not be opened has ended the session.
    if (e_.terminado) {
        cerrarSplash();
        return false;
    }
    // 28.
    for (auto& p : s_.PilaCursor) p->InitStack();
    // 29.
    cerrarSplash();
    anfitrion_->MostrarBotonesBarra();
    MostrarEstado(s_, h, 1, 1);
    return true;
}

void Aplicacion::backupDiario() {
    const QDate hoy = QDate::currentDate();
    std::string dd = dosDigitos(hoy.day()), mm = dosDigitos(hoy.month()), yyyy = std::to_string(hoy.year());
    std::string yy = s_.anoCorto();
    std::string clave = "D" + s_.CodigoEmpresa + yy + dd + mm + yyyy;
    if (!CarpetaBackup(s_.CarpetaDatos) || !FaltaBackupDiario(s_.BaseSistemaLocal, clave)) return;
    cerrarSplash();
    auto& h = anfitrion_->herramientas();
    MostrarEstado(s_, h, 1, 5, "Haciendo el Backup Diario...");
    app::CursorEspera cursor(s_.PilaCursor[0].get());
    h.setBarEnabled(false);
    GrabaBackupDiario(s_.BaseSistemaLocal, clave, s_.CarpetaDatos, nombreBaseEmpresa(s_.CodigoEmpresa, yy),
                      s_.CarpetaDatos / "Backup Files", "BK" + dd + mm + yyyy + ".Zip");
    h.setBarEnabled(true);
}

bool Aplicacion::esAdministrador() { return EsAdministrador(s_, *e_.settings); }

std::vector<RegistroComandos>& registrosComandos() {
    static std::vector<RegistroComandos> r;
    return r;
}

void Aplicacion::registrarComandos() {
    auto& p = *anfitrion_;
    auto& h = p.herramientas();
    // A company chosen is worked in a period: the period choice follows at once.
    auto elegida = std::make_shared<bool>(false);
    p.registrarDialogo(
        "prEmpresa",
        [this, &p, &h, elegida]() -> std::unique_ptr<QDialog> {
            *elegida = false;
            auto d = std::make_unique<Seleccion>(s_, h, p.ventana());
            if (d->cerrar()) return nullptr;
            QObject::connect(d.get(), &QDialog::accepted, [elegida] { *elegida = true; });
            return d;
        },
        [&p, elegida] {
            if (*elegida) p.ActiveBar31_ToolClick("prMes");
        });
    p.registrarDialogo("prMes", [this, &p, &h] { return std::make_unique<Meses>(s_, h, esAdministrador(), p.ventana(), &p); });
    p.registrarDialogo("prFecha", [this, &p] { return std::make_unique<FecSys>(s_, p.ventana()); },
                       [this, &h] { MostrarEstado(s_, h, 5, 1); });
    // Every user but the administrator changes his own password here. The administrator gets
    // the users window; until that window is part of the program he changes his own password
    // here as well.
    p.registrarComando("utAccesos", [this, &p] {
        CambioPassword d(s_, p.ventana(), e_.costoClaves);
        mostrarDialogo(d);
    });
    p.registrarComando("Convertidor", [this, &p] { conversion::AbrirConvertidor(s_, p.ventana()); });
    p.registrarComando("edArrastre", [this, &h] {
        s_.OpcionArrastre = !s_.OpcionArrastre;
        h.setChecked("edArrastre", s_.OpcionArrastre);
    });
    p.registrarComando("edAutoCompletar", [this, &h] {
        s_.OpcionAutocompletar = !s_.OpcionAutocompletar;
        h.setChecked("edAutoCompletar", s_.OpcionAutocompletar);
    });
    // Help contents: the page of the active child window, or of the main window when no child
    // window is open.
    p.registrarComando("hpContenido", [this, &p] {
        int contexto = app::kAyudaPrincipal;
        if (auto* activa = p.mdi()->activeSubWindow()) {
            QWidget* w = activa->widget() ? activa->widget() : activa;
            bool ok = false;
            int id = w->property("HelpContextID").toInt(&ok);
            if (ok && id > 0) contexto = id;
        }
        AbrirAyudaContexto(s_.AyudaHtml.get(), contexto);
    });
    p.registrarComando("hpIndice", [this] { AbrirAyudaIndice(s_.AyudaHtml.get()); });
    p.registrarComando("hpBusqueda", [this] { AbrirAyudaBusqueda(s_.AyudaHtml.get()); });
    p.registrarComando("Calculadora", [this] { app::AbrirCalculadora(*e_.settings); });
    for (const auto& registro : registrosComandos()) registro(p, s_, e_);
    p.OcultarComandosSinAccion();
}

bool Aplicacion::permitido(const std::string& comando) {
    if (!anfitrion_) return false;
    std::string m = anfitrion_->herramientas().maestro(comando);
    return ComandoPermitido(s_, m.empty() ? comando : m);
}

bool Aplicacion::pluginDisponible(const app::Comando& c) {
    return common::RegistroPlugins::Instancia().Registrado(c.destino);
}

void Aplicacion::ejecutarPlugin(const app::Comando& c) {
    std::string m = anfitrion_ ? anfitrion_->herramientas().maestro(c.key) : std::string();
    (void)EjecutarComandoPlugin(s_, c, anfitrion_ ? anfitrion_->ventana() : nullptr,
                                VerificacionDeAcceso(s_, m.empty() ? c.key : m));
}

void Aplicacion::listaCambiada(const std::string& maestro, int indice) {
    try {
        if (maestro == "barAno") SeleccionAno(indice);
        else if (maestro == "barMes") SeleccionMes(indice);
    } catch (const std::exception& e) {
        app::MsgRuntimeError(e.what());
    }
}

void Aplicacion::SeleccionMes(int indice) {
    if (db::text::trim(s_.CodigoEmpresa).empty() || db::text::trim(s_.MesProceso).empty()) return;
    std::string nuevo = PeriodoTexto(indice + 1);
    if (nuevo.empty()) return;
    CambiarPeriodo(s_, *anfitrion_, nuevo);
}

void Aplicacion::SeleccionAno(int indice) {
    if (db::text::trim(s_.CodigoEmpresa).empty() || db::text::trim(s_.MesProceso).empty() ||
        db::text::trim(s_.AnoProceso).empty())
        return;
    auto& h = anfitrion_->herramientas();
    std::string ano = db::text::trim(h.listText("barAno", indice));
    if (ano.empty()) return;
    // A year without its database is created only when the user agrees to it.
    const fs::path archivo = s_.CarpetaDatos / nombreBaseEmpresa(s_.CodigoEmpresa, anoDosDigitos(ano));
    std::error_code ec;
    CambioPeriodo cambio;
    cambio.mes = s_.MesProceso;
    cambio.ano = ano;
    cambio.abrirBase = true;
    const bool aceptado = ano == s_.AnoProceso || fs::exists(archivo, ec) ||
                          app::MsgQuestion("No existe la base de datos del año " + ano + " de la empresa " +
                                           db::text::trim(s_.NombreEmpresa) + ":\n" + archivo.string() +
                                           "\n\n¿ Desea crearla y trabajar en el año " + ano + " ?");
    if (!aceptado || CambiarPeriodo(s_, h, anfitrion_, cambio) == ResultadoCambio::Invalido) {
        const int anterior = ValorPeriodo(s_.AnoProceso) - 2000;
        if (anterior >= 0 && anterior < h.listCount("barAno")) h.setListIndex("barAno", anterior, false);
    }
}

void Aplicacion::descargar(app::Anfitrion& ventana) {
    sesionGrabada_ = GrabarSesion(s_, &ventana);
    for (auto& f : s_.TablasModificadas) f.fill(0);
    for (auto& f : s_.DerechosUsuario) f.fill(0);
}

bool CargarTraduccionesQt() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Peru));
    auto* traduccion = new QTranslator(QCoreApplication::instance());
    if (!traduccion->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traduccion;
        return false;
    }
    return QCoreApplication::installTranslator(traduccion);
}

void IdentidadPrograma() {
    QCoreApplication::setApplicationName(QStringLiteral("Vorlan II"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vorlan"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.0.0"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

Programa::Programa(int argc, char** argv)
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Vorlan"), QStringLiteral("Vorlan II")) {
    CargarTraduccionesQt();
    IdentidadPrograma();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/iconos/vorlan.svg")));

    // The deliverable classes that the program and the plug-ins create by name: every
    // plug-in library of the build.
    vorlan::plugins::RegistrarPlugins(common::RegistroPlugins::Instancia());

    e_.settings = &settings_;
    e_.carpetaPrograma = fs::path(QCoreApplication::applicationDirPath().toStdString());
    e_.odbcIni = ArchivoOdbcIni();
    e_.lineaComandos = argc > 1 ? argv[1] : "";
    e_.finPrograma = [](int codigo) {
        if (QCoreApplication::instance()) QCoreApplication::exit(codigo);
    };
    dialogoDirectorio() = [](Sesion& sesion) {
        Directorio d(sesion, QApplication::activeWindow());
        d.exec();
    };
}

int Programa::Ejecutar(Aplicacion& aplicacion) {
    if (!aplicacion.Main() || e_.terminado) return 0;
    const int codigo = QApplication::exec();
    return e_.terminado ? 0 : codigo;
}

} // namespace vorlan::shell
