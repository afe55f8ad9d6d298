/*
 * Binds the expense variant of the shared detail dialog to a command registered under the class
 * name held in kEgresos.
 */
#include "RDetalledeEgresos.h"

#include "frmRDetallePresupuesto.h"

namespace vorlan::plugins {

void RDetalledeEgresos::RDetalledeEgresos_Execute() { presupuesto::EjecutarDetalle(presupuesto::kEgresos, parametros_); }

void registrarZQ0RDTOU(common::RegistroPlugins& registro) {
    registro.Registrar(presupuesto::kEgresos.registro, [] { return std::make_unique<RDetalledeEgresos>(); });
}

} // namespace vorlan::plugins
