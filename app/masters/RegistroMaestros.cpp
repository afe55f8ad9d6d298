#include "RegistroMaestros.h"

#include "clsVorlanWeb.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <algorithm>
#include <memory>

#include "Auxiliares.h"
#include "Cambios.h"
#include "Documentos.h"
#include "Grupos.h"
#include "grid/TDBGrid.h"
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
    const std::pair<const char*, Fabrica> formas[] = {
        {"Documentos", fabrica<Documentos>()},
        {"Agrupacion", fabrica<Agrupacion>()},
        {"Cambios", fabrica<Cambios>()},
        {"Grupos", fabrica<Grupos>()},
        {"Auxiliares", fabrica<Auxiliares>()},
        {"Bancos", fabrica<Bancos>()},
    };
    // One form per key, opened by the window host (listed in the task band, sized to the area).
    for (const auto& [clave, crear] : formas)
        p.registrarVentana(clave, [sv, crear = crear]() -> QWidget* {
            FormularioMaestro* f = crear(sv);
            // Wide enough for every column of the list, as far as the client area allows.
            int ancho = 840;
            if (grid::TDBGrid* g = f->TDBGrid1) {
                int columnas = g->verticalHeader()->sizeHint().width() + 2 * g->frameWidth() +
                               g->verticalScrollBar()->sizeHint().width();
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    if (!g->isColumnHidden(c)) columnas += g->columnWidth(c);
                ancho = std::max(ancho, columnas + 60);
            }
            f->resize(ancho, 620);
            return f;
        });
    p.registrarComando("CopyPlantilla", [&p] {
        if (FormularioMaestro* f = activo(p)) f->ArchivoPlantilla();
    });
}

ServiciosMaestros ServiciosDe(app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
    app::Herramientas* h = &p.herramientas();
    ServiciosMaestros sv;
    sv.sesion = &s;
    sv.settings = e.settings;
    sv.ventanaPrincipal = p.ventana();
    sv.herramientas = h;
    sv.ventanas = &e.tablaVentanas;
    sv.marcarTablaModificada = [&s](int tipo) { shell::MarcarTablaModificada(s, tipo, -1); };
    sv.estado = [&s, h](const std::string& texto) { shell::MostrarEstado(s, *h, 1, 5, texto); };
    return sv;
}

void RegistrarComandosMaestros() {
    shell::registrosComandos().push_back(
        [](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) { RegistrarMaestros(p, ServiciosDe(p, s, e)); });
}

} // namespace vorlan::masters
