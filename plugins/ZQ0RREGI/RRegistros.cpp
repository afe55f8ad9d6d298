/*
 * Opens the records window set up for the session's record type, and registers the class that does
 * so under its plugin name.
 */
#include "RRegistros.h"

#include "Registros.h"
#include "frmRRegistros.h"

namespace vorlan::plugins {

void RRegistros::RRegistros_Execute() {
    // The window keeps its own copy of the session values.
    frmRRegistros ventana(Parametros());
    ventana.sCodigo = Parametros().tcTipo;
    // A type that is not found leaves the window's own title, sTipo and sWHERE untouched.
    if (const registros::TipoRegistro* t = registros::BuscarTipoRegistro(Parametros().tcTipo)) {
        ventana.sTipo = t->sTipo;
        ventana.setWindowTitle(QString::fromUtf8(t->titulo));
        ventana.sWHERE = t->sWHERE;
    }
    ventana.Mostrar();
}

void registrarZQ0RREGI(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RREGI.RRegistros", [] { return std::make_unique<RRegistros>(); });
}

} // namespace vorlan::plugins
