#pragma once
// What a statement builder answers for one run, apart from any window: the report file, its
// orientation, the table bindings, the sort and the parameter values in the order the report's
// parameter fields take them. Entregar hands it to the dialog's viewer.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ZQ0VWRPT/clsViewReport.h"
#include "db/value.h"

namespace vorlan::common {

struct PreparacionReporte {
    std::string archivo;                                         // the report definition
    bool vertical = false;                                       // portrait orientation
    std::vector<std::pair<std::string, std::string>> archivos;   // alias -> work table
    std::string orden;                                           // the report's sort
    std::vector<std::pair<db::Value, std::int16_t>> parametros;  // values and kinds, in order
    std::int32_t registros = 0;                                  // rows of the table handed over
};

// Sets the run on the viewer: sort, parameters in order, report file and table bindings.
inline void Entregar(plugins::clsViewReport& v, const PreparacionReporte& p) {
    v.sSort(p.orden);
    std::int16_t n = 0;
    for (const auto& [valor, tipo] : p.parametros) v.Parameters1("", valor, tipo, n++);
    v.crArchivo(p.archivo);
    for (const auto& [alias, tabla] : p.archivos) v.Files(alias, tabla);
}

} // namespace vorlan::common
