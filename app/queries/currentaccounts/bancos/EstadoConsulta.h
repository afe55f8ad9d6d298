#pragma once
// The state text of a query window's build in the main window's status panel: mode 1 "Listo...",
// 2 "Verificando files", 3 "Abriendo Archivo", 0 the text given. Nothing without a main window.
#include <string>

namespace vorlan::shell { struct Sesion; }
namespace vorlan::app { class Anfitrion; }

namespace vorlan::queries {

void EstadoConsulta(shell::Sesion& s, app::Anfitrion* principal, int modo, const std::string& texto = {});

} // namespace vorlan::queries
