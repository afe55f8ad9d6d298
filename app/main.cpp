#include "accounts/DialogosPlan.h"
#include "shell/startup/Inicio.h"

int main(int argc, char** argv) {
    return vorlan::shell::EjecutarPrograma(argc, argv, {vorlan::accounts::RegistrarComandosPlan});
}
