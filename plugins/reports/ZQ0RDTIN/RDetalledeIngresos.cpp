/*
 * Ties the income command to the shared budget detail: both the registered name and the dialog run
 * come from kIngresos.
 */
#include "RDetalledeIngresos.h"

#include "frmRDetallePresupuesto.h"

namespace vorlan::plugins {

void RDetalledeIngresos::RDetalledeIngresos_Execute() { presupuesto::EjecutarDetalle(presupuesto::kIngresos, parametros_); }

void registrarZQ0RDTIN(common::RegistroPlugins& registro) {
    registro.Registrar(presupuesto::kIngresos.registro, [] { return std::make_unique<RDetalledeIngresos>(); });
}

} // namespace vorlan::plugins
