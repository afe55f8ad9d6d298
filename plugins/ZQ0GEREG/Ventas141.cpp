// Placeholder until the sales register is built.
#include <stdexcept>

#include "GenerarRegistros.h"

namespace vorlan::plugins {

// Throws std::logic_error whatever the arguments, so no row is prepared and no count comes back.
std::int64_t GenerarRegistros::PreparaRegistrosDetalle141(const std::string&, const std::string&, const std::string&) {
    throw std::logic_error("Registro no disponible.");
}

// Throws before the path or the array is touched: no file appears and the array keeps its content.
GenerarRegistros::Resultado GenerarRegistros::ImprimirRegistrodeVentas141(const std::filesystem::path&, grid::XArrayDB&,
                                                                         const std::string&, bool) {
    throw std::logic_error("Registro no disponible.");
}

} // namespace vorlan::plugins
