// Placeholder until this group of reports is built: each function refuses to run.
#include <stdexcept>

#include "Constructores.h"

namespace vorlan::plugins::libros {

Preparacion ParametrosPresupuesto(const ContextoLibro&, int) { throw std::logic_error("Reporte no disponible."); }

} // namespace vorlan::plugins::libros
