// Placeholder until this group of reports is built: each function refuses to run.
#include <stdexcept>

#include "Constructores.h"

namespace vorlan::plugins::libros {

Preparacion PrepararFormato3_19(const ContextoLibro&) { throw std::logic_error("Reporte no disponible."); }
void MostrarConfiguracionPatrimonio(const common::ParametrosdeSesion&, QWidget*) { throw std::logic_error("Reporte no disponible."); }

} // namespace vorlan::plugins::libros
