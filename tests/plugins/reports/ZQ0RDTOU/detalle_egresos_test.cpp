// The expense budget detail (key "PDetallledeEgresos").
#include "ZQ0RDTOU/RDetalledeEgresos.h"
#include "detalle_prueba.h"

namespace vorlan::test {

INSTANTIATE_TEST_SUITE_P(Egresos, DetallePresupuesto,
                         ::testing::Values(TipoPrueba{&plugins::presupuesto::kEgresos, "PDetallledeEgresos",
                                                      &plugins::registrarZQ0RDTOU}));

} // namespace vorlan::test
