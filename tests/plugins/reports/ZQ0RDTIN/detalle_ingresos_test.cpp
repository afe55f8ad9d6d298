// The income budget detail (key "PDetalledeIngresos").
#include "ZQ0RDTIN/RDetalledeIngresos.h"
#include "detalle_prueba.h"

namespace vorlan::test {

INSTANTIATE_TEST_SUITE_P(Ingresos, DetallePresupuesto,
                         ::testing::Values(TipoPrueba{&plugins::presupuesto::kIngresos, "PDetalledeIngresos",
                                                      &plugins::registrarZQ0RDTIN}));

} // namespace vorlan::test
