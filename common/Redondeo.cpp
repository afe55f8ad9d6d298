#include "Redondeo.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace vorlan::common {

double Redondear(std::optional<double> importe, int decimales) {
    if (!importe || *importe == 0.0) return 0.0;
    const bool negativo = *importe < 0;
    const double factor = std::pow(10.0, decimales);
    const double medio = 0.5 / factor;
    const double escalado = (std::fabs(*importe) + medio) * factor;
    // The shortest text of at most 15 significant digits drops the noise of the steps above.
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.15g", escalado);
    std::string entero(texto);
    if (auto punto = entero.find('.'); punto != std::string::npos) entero.resize(punto);
    const double resultado = std::strtod(entero.c_str(), nullptr) / factor;
    return negativo ? -resultado : resultado;
}

} // namespace vorlan::common
