/*
 * Derives the table names of the legal books from the session's processing year and month, without
 * opening a database.
 */
#include "ContextoLibro.h"

#include "NombresTablas.h"

namespace vorlan::plugins::libros {

TablasLibro InitLegalBookTableNames(const common::ParametrosdeSesion& sesion) {
    const auto anual = [&](const char* prefijo) { return common::NombreTablaAnual(prefijo, sesion.tcAnoPro); };
    TablasLibro t;
    // Fixed name with no year, so changing the processing year doesn't change it.
    t.Gr = "Gr";
    t.Pl = anual("Pl");
    t.MPl = anual("MPl");
    t.Au = anual("Au");
    t.Sa = anual("Sa");
    t.Ex = anual("Ex");
    t.Pr = anual("Pr");
    t.El = anual("El");
    t.Ba = anual("Ba");
    t.SN = anual("SN");
    t.SE = anual("SE");
    t.AN = anual("AN");
    t.AE = anual("AE");
    t.Ac = anual("Ac");
    // The only name that also depends on the month.
    t.Tr = common::NombreTablaMes("Tr", sesion.tcMesPro, sesion.tcAnoPro);
    return t;
}

} // namespace vorlan::plugins::libros
