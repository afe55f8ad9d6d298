/*
 * Queues one callback that, given the main window, the session and the environment, ties three
 * menu commands to the functions that open the balance windows.
 */
#include "saldos/RegistroSaldos.h"

#include "host/Anfitrion.h"
#include "saldos/ConsultaAnalisisdeCuenta.h"
#include "saldos/VentanaSaldos.h"
#include "shell/startup/Inicio.h"

namespace vorlan::app {

void RegistrarComandosSaldos() {
    // The commands keep references to these three objects, so they must outlive the registered
    // commands.
    shell::registrosComandos().push_back([](Anfitrion& p, shell::Sesion& s, shell::Entorno& e) {
        p.registrarComando("SumasporCuenta",
                           [&p, &s, &e] { AbrirVentanaSaldos(s, p, &e.tablaVentanas, VistaSaldos::Cuentas); });
        p.registrarComando("ConsultaAnalisisdeAuxiliares",
                           [&p, &s, &e] { AbrirVentanaSaldos(s, p, &e.tablaVentanas, VistaSaldos::Auxiliares); });
        // The command is "ConsultaAnalisis", while the window name registered below is
        // "ConsultaAnalisisdeCuenta".
        p.registrarComando("ConsultaAnalisis", [&p, &s, &e] { AbrirAnalisisdeCuenta(s, p, &e.tablaVentanas); });
        // The commands of the active window that name these windows (sum, print, select, find).
        for (const char* v : {"SumasporCuenta", "ConsultaAnalisisdeAuxiliares", "ConsultaAnalisisdeCuenta"})
            p.registrarNombreVentana(v);
    });
}

} // namespace vorlan::app
