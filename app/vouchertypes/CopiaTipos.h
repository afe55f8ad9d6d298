#pragma once
// Copying voucher types and their templates from another company's database of the same year.
#include <filesystem>
#include <string>
#include <vector>

#include "database/TablasEmpresa.h"
#include "db/database.h"

namespace vorlan::vouchertypes {

struct ResultadoCopia {
    std::int64_t tipos = 0;                   // voucher types added
    std::int64_t lineas = 0;                  // template lines added
    std::vector<std::string> vinculosLimpios; // "code -> link" of copied links that were cleared
};

// Adds the source's voucher types whose codes the open company lacks, and the source's template
// lines of every code that has no lines here, in one transaction (a failure adds nothing). The
// source is attached by its path as a bound value. A copied link that names a missing type or
// closes a loop is cleared and listed; `Cuentas` of each copied type follows its lines.
// Throws db::DbError.
ResultadoCopia CopiarTiposVoucher(db::Database& empresa, const shell::NombresTablas& t,
                                  const std::filesystem::path& origen, const std::string& clave);

// Whether following the links from `codigo` (with `vinculo` as its link) reaches a missing type or
// comes back to a type already visited. Empty link: accepted.
bool VinculoRechazado(db::Database& empresa, const std::string& tablaVo, const std::string& codigo,
                      const std::string& vinculo);

} // namespace vorlan::vouchertypes

namespace vorlan::vouchertypes {

// Replaces the system template tables "VouchersEmpresarial" and "MVouchersEmpresarial" of the
// install folder's system database with the company's voucher types and template lines. The
// company file is attached by its bound path; the columns both sides have are copied, and the
// old rows give way to the new in one transaction, so an interrupted copy leaves the template as
// it was. Throws db::DbError.
void ArchivoPlantilla(db::Database& sistema, const std::filesystem::path& baseEmpresa, const std::string& clave,
                      const shell::NombresTablas& t);

} // namespace vorlan::vouchertypes
