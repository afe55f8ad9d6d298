#include "Comandos.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "Empresas.h"
#include "Usuarios.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Login.h"

namespace vorlan::app {

namespace {

// One window per command: shown again while it is open, created anew once it was closed.
template <typename Crear>
void mostrarUnica(Principal& p, QPointer<QMdiSubWindow>& ventana, Crear crear) {
    if (!ventana) {
        QWidget* w = crear();
        ventana = p.mdi()->addSubWindow(w);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->setWindowTitle(w->windowTitle());
    }
    ventana->show();
    p.mdi()->setActiveSubWindow(ventana);
}

} // namespace

void RegistrarComandosEmpresas() {
    shell::registrosComandos().push_back([](shell::Aplicacion& a, shell::Sesion& s, shell::Entorno& e) {
        Principal& p = *a.principal();
        auto empresas = std::make_shared<QPointer<QMdiSubWindow>>();
        auto usuarios = std::make_shared<QPointer<QMdiSubWindow>>();
        p.registrarComando("prCreaEmp", [&a, &s, &e, &p, empresas] {
            mostrarUnica(p, *empresas,
                         [&] { return new Empresas(s, &p.herramientas(), &a.tablaVentanas(), e.settings); });
        });
        p.registrarComando("utAccesos", [&a, &s, &e, &p, usuarios] {
            if (e.settings && shell::EsAdministrador(s, *e.settings)) {
                const std::string admin = shell::CodigoAdministrador(*e.settings);
                mostrarUnica(p, *usuarios,
                             [&] { return new Usuarios(s, &p.herramientas(), &a.tablaVentanas(), admin); });
                return;
            }
            shell::CambioPassword d(s, &p);
            if (a.mostrarDialogo) a.mostrarDialogo(d);
            else d.exec();
        });
    });
}

} // namespace vorlan::app
