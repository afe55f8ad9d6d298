#include "accounts/DialogosPlan.h"
#include "RegistroMaestros.h"
#include "companies/Comandos.h"
#include "recovery/Cierre.h"
#include "shell/startup/Inicio.h"
#include "vouchertypes/RegistroVouchers.h"

int main(int argc, char** argv) {
    vorlan::app::RegistrarComandosEmpresas();
    vorlan::masters::RegistrarComandosMaestros();
    vorlan::recovery::RegistrarComandoCierre();
    vorlan::vouchertypes::RegistrarComandosVouchers();
    vorlan::shell::registrosComandos().push_back(
        [](vorlan::shell::Aplicacion& a, vorlan::shell::Sesion& s, vorlan::shell::Entorno&) {
            vorlan::accounts::RegistrarComandosPlan(s, *a.principal(), [&a](QDialog& d) { a.mostrarDialogo(d); });
        });
    return vorlan::shell::EjecutarPrograma(argc, argv);
}
