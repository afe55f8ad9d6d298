/*
 * Shows the options dialog for the book whose selector comes with the session parameters, reports
 * any exception instead of passing it on, and registers the command's factory.
 */
#include "RAnalisisResumen.h"

#include "frmRAnalisisResumen.h"
#include "report/vinculacion.h"

namespace vorlan::plugins {

void RAnalisisResumen::RAnalisisResumen_Execute() {
    try {
        frmRAnalisisResumen form(parametros_);
        form.Reporte(parametros_.tiReporte);
        form.Mostrar();
    } catch (...) {
        report::MostrarExcepcionActual();
    }
}

void registrarZQ0RANRE(common::RegistroPlugins& registro) {
    registro.Registrar("ZQ0RANRE.RAnalisisResumen", [] { return std::make_unique<RAnalisisResumen>(); });
}

} // namespace vorlan::plugins
