#pragma once
// The cases of the reports benchmark. Each report family adds its own source file to
// bench_reports and registers its cases there with a static RegistroCaso:
//
//     const vorlan::bench::RegistroCaso registroDaot("daot", [](vorlan::bench::AnioReportes& a) { ... return 0; });
//
// A case times its report and, in the same run, the plain read it is measured against, prints
// both and their ratio, and answers 0 (or non-zero when the report failed; 3 when its results
// differ from the reference it compares them with, which the run's exit code carries).
#include <functional>
#include <string>
#include <vector>

#include "anio_consultas.h"

namespace vorlan::bench {

// The year every case reads: the company written by EscribirAnio and recovered, its work
// database open, the run's folder and the count of journal lines written.
struct AnioReportes {
    test::recovery::Compania& compania;
    Mezcla& mezcla;
    const CarpetaBench& carpeta;
    int lineas;
};

using CasoReporte = std::function<int(AnioReportes&)>;

class RegistroCaso {
public:
    RegistroCaso(std::string nombre, CasoReporte caso);
};

struct CasoRegistrado {
    std::string nombre;
    CasoReporte caso;
};

// The registered cases, in registration order.
std::vector<CasoRegistrado>& CasosRegistrados();

} // namespace vorlan::bench
