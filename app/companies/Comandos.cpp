#include "Comandos.h"

#include "Empresas.h"
#include "Usuarios.h"
#include "host/Anfitrion.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Login.h"

namespace vorlan::app {

void RegistrarComandosEmpresas() {
    shell::registrosComandos().push_back([](app::Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        // Both windows are held by the main window's table: one of each at a time.
        p.registrarVentana("prCreaEmp", [&s, &e, &p]() -> QWidget* {
            return new Empresas(s, &p.herramientas(), &e.tablaVentanas, e.settings);
        });
        p.registrarVentana("utAccesos", [&s, &e, &p]() -> QWidget* {
            if (e.settings && shell::EsAdministrador(s, *e.settings))
                return new Usuarios(s, &p.herramientas(), &e.tablaVentanas, shell::CodigoAdministrador(*e.settings));
            shell::CambioPassword d(s, p.ventana());
            if (p.mostrarDialogo) p.mostrarDialogo(d);
            else d.exec();
            return nullptr;
        });
    });
}

} // namespace vorlan::app
