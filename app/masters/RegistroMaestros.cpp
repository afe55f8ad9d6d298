#include "RegistroMaestros.h"

#include "clsVorlanWeb.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "Auxiliares.h"
#include "Cambios.h"
#include "Documentos.h"
#include "Grupos.h"
#include "host/Anfitrion.h"
#include "shell/startup/EstadoSesion.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Menus.h"

namespace vorlan::masters {

namespace {

using Fabrica = std::function<FormularioMaestro*(const ServiciosMaestros&)>;

template <class T> Fabrica fabrica() {
    return [](const ServiciosMaestros& sv) { return new T(sv); };
}

// The master form of the active child window, when it is one.
FormularioMaestro* activo(app::Anfitrion& p) {
    QMdiSubWindow* w = p.mdi()->activeSubWindow();
    return w ? qobject_cast<FormularioMaestro*>(w->widget()) : nullptr;
}

} // namespace

void RegistrarMaestros(app::Anfitrion& p, const ServiciosMaestros& sv) {
    // The main window's web command opens its address as a web page only.
    p.abridorWeb = [](const QUrl& url) { AbrirPaginaWeb(url.toString().toStdString()); };
    // The open form of each key; emptied when the form closes, so the next command creates it again.
    auto abiertos = std::make_shared<std::map<std::string, QPointer<QMdiSubWindow>>>();
    const std::pair<const char*, Fabrica> formas[] = {
        {"Documentos", fabrica<Documentos>()},
        {"Agrupacion", fabrica<Agrupacion>()},
        {"Cambios", fabrica<Cambios>()},
        {"Grupos", fabrica<Grupos>()},
        {"Auxiliares", fabrica<Auxiliares>()},
        {"Bancos", fabrica<Bancos>()},
    };
    for (const auto& [clave, crear] : formas) {
        p.registrarComando(clave, [&p, sv, abiertos, k = std::string(clave), crear = crear] {
            QPointer<QMdiSubWindow>& w = (*abiertos)[k];
            if (!w) {
                FormularioMaestro* f = crear(sv);
                w = p.mdi()->addSubWindow(f);
                w->setAttribute(Qt::WA_DeleteOnClose);
                w->resize(840, 620);
            }
            w->show();
            p.mdi()->setActiveSubWindow(w);
            w->raise();
        });
    }
    p.registrarComando("CopyPlantilla", [&p] {
        if (FormularioMaestro* f = activo(p)) f->ArchivoPlantilla();
    });
}

void RegistrarComandosMaestros() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        app::Herramientas* h = &p.herramientas();
        ServiciosMaestros sv;
        sv.sesion = &s;
        sv.settings = e.settings;
        sv.ventanaPrincipal = p.ventana();
        sv.herramientas = h;
        sv.ventanas = &e.tablaVentanas;
        sv.marcarTablaModificada = [&s](int tipo) { shell::MarcarTablaModificada(s, tipo, -1); };
        sv.estado = [&s, h](const std::string& texto) { shell::MostrarEstado(s, *h, 1, 5, texto); };
        RegistrarMaestros(p, sv);
    });
}

} // namespace vorlan::masters
