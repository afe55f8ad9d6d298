#pragma once
// What a report builder hands its dialog's viewer: the definition, the parameter values in the
// definition's order, the record selection, the sort, the work tables behind the definition's
// aliases and the orientation. Builders fill it without a window; FormularioReporte::
// EntregarAlVisor passes it on.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "db/value.h"

namespace vorlan::common {

// One parameter value: its name only labels it, its position decides the report field.
struct ParametroReporte {
    std::string nombre;
    db::Value valor;
    int tipo = 4;   // 0 a number, 2 a Boolean, 4 a text
};

struct PreparacionReporte {
    std::string archivo;                                      // report definition, with extension
    std::vector<ParametroReporte> parametros;                 // in the definition's order
    std::string seleccion;                                    // record selection; empty: every row
    std::string orden;                                        // the report's sort; empty: the definition's
    std::vector<std::pair<std::string, std::string>> tablas;  // alias, work table
    int orientacion = -1;                                     // 0 portrait, 1 landscape, -1 as the dialog shows
    std::int32_t registros = 0;                               // rows of the table handed over
};

} // namespace vorlan::common
