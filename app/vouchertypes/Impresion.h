#pragma once
// The printout of the voucher types with their template lines ("FileVouchers.rpt").
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/TablasEmpresa.h"

class QWidget;

namespace vorlan::report {
class Reporte;
}
namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::vouchertypes {

// The list's print query: types joined with their lines and the chart.
std::string ConsultaImpresion(const shell::NombresTablas& t);
// The definition found in the install folder's "Report Files", else beside the program.
std::filesystem::path ArchivoReporte(const shell::Sesion& s, const std::string& nombre);
// The report of the types of the codes given (every type when empty), its tables pointed at the
// company database. Throws when the definition cannot be read.
std::unique_ptr<report::Reporte> ReporteTipos(shell::Sesion& s, const shell::NombresTablas& t,
                                              const std::string& titulo, const std::vector<std::string>& codigos);
// Shows the report in a preview, from which it is printed or exported.
void ImprimirTipos(shell::Sesion& s, const shell::NombresTablas& t, const std::string& titulo,
                   const std::vector<std::string>& codigos, QWidget* parent);

} // namespace vorlan::vouchertypes
