#include "RRegistros.h"

#include "frmRRegistros.h"

namespace vorlan::plugins {

void RRegistros::RRegistros_Execute() {
    // The window keeps its own copy of the session values.
    frmRRegistros ventana(Parametros());
    ventana.AsignarTipo(Parametros().tcTipo);
    ventana.Mostrar();
}

void registrarZQ0RREGI(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RREGI.RRegistros", [] { return std::make_unique<RRegistros>(); });
}

} // namespace vorlan::plugins
