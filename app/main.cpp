#include "companies/Comandos.h"
#include "shell/startup/Inicio.h"

int main(int argc, char** argv) {
    vorlan::app::RegistrarComandosEmpresas();
    return vorlan::shell::EjecutarPrograma(argc, argv);
}
