#pragma once
// The link of a voucher type to another (`Vinculo`, `Fila`): the check that keeps links out of
// chains, and the template lines as the template view shows them.
#include <string>
#include <vector>

#include "vouchertypes/PlantillaDatos.h"

namespace vorlan::vouchertypes {

struct ChequeoVinculo {
    enum Estado { Aceptado, Circular, Ausente } estado = Ausente;
    std::string codigo;   // Circular: the type the chain meets again
    bool aceptado() const { return estado == Aceptado; }
};
// Whether a type may be the link target: it must exist and have no link of its own. A target
// linked to an existing type is refused as circular (naming that type); one linked to a code
// that no longer exists, or a target that does not exist, is refused as absent. Each step reads
// one row by a bound code; the walk ends at the first repeated code.
ChequeoVinculo IngresarTabla(db::Database& empresa, const std::string& tablaVo, const std::string& codigo);
// The message of a circular link.
std::string MensajeCircular(const std::string& codigo);

// The query of the link candidates of a type: the other types with template lines (name, code).
std::string ConsultaCandidatos(const shell::NombresTablas& t);

// A template line as the template view shows it, with the check of its account: true when the
// account is an analysis account of the chart, or the line has none.
struct LineaVista {
    bool cuentaCorrecta = true;
    LineaPlantilla linea;
};
// The lines of a type in `Fila` order. nombresDelPlan: the title is the chart's name of the
// account (empty when it is not in the chart), else the line's stored title.
std::vector<LineaVista> LeerLineasVista(db::Database& empresa, const shell::NombresTablas& t, const std::string& codigo,
                                        bool nombresDelPlan);

// Deletes the types in order, each with its lines in one transaction. Stops before the first
// type that has journal lines in a period of the year (`conMovimientos` then holds its code).
// Returns how many were deleted; failures of the database go to `errores` and stop too.
int EliminarTiposVoucher(db::Database& empresa, const shell::NombresTablas& t, const std::string& ano,
                         const std::vector<std::string>& codigos, std::string& conMovimientos,
                         std::vector<std::string>& errores);

} // namespace vorlan::vouchertypes
