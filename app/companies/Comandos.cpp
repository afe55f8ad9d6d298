#include "Comandos.h"

#include "Empresas.h"
#include "Usuarios.h"
#include "shell/startup/Dialogos.h"
#include "shell/startup/Entorno.h"
#include "shell/startup/Inicio.h"
#include "shell/startup/Login.h"

namespace vorlan::app {

void RegistrarComandosEmpresas() {
    shell::registrosComandos().push_back([](shell::Aplicacion& a, shell::Sesion& s, shell::Entorno& e) {
        Principal& p = *a.principal();
        // Both windows are held by the main window's table: one of each at a time.
        p.registrarVentana("prCreaEmp", [&a, &s, &e, &p]() -> QWidget* {
            return new Empresas(s, &p.herramientas(), &a.tablaVentanas(), e.settings);
        });
        p.registrarVentana("utAccesos", [&a, &s, &e, &p]() -> QWidget* {
            if (e.settings && shell::EsAdministrador(s, *e.settings))
                return new Usuarios(s, &p.herramientas(), &a.tablaVentanas(), shell::CodigoAdministrador(*e.settings));
            shell::CambioPassword d(s, &p);
            if (a.mostrarDialogo) a.mostrarDialogo(d);
            else d.exec();
            return nullptr;
        });
    });
}

} // namespace vorlan::app
