// Placeholder until this group of reports is built: each function refuses to run.
#include <stdexcept>

#include "Constructores.h"

namespace vorlan::plugins::libros {

Preparacion PrepararFormato3_8(const ContextoLibro&) { throw std::logic_error("Reporte no disponible."); }
Preparacion PrepararFormato3_9(const ContextoLibro&) { throw std::logic_error("Reporte no disponible."); }
void MostrarConfiguraLibros(const common::ParametrosdeSesion&, int, QWidget*) { throw std::logic_error("Reporte no disponible."); }

} // namespace vorlan::plugins::libros
