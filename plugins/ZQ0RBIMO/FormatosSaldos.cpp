// Placeholder until this group of reports is built: each function refuses to run.
#include <stdexcept>

#include "Constructores.h"

namespace vorlan::plugins::libros {

std::optional<Preparacion> PrepararFormatoDeSaldos(const ContextoLibro&, int) { return std::nullopt; }

} // namespace vorlan::plugins::libros
