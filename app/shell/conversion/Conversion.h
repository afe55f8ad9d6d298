#pragma once
// Conversion of the databases of earlier program versions, registration of the companies of a
// data folder, and the 2020 chart-of-accounts update.
//
// Entry points:
//   ConvertirVersionAnterior  start-up, when no company but the demonstration company is listed
//   ConvertirBaseEmpresa      the earlier version's company databases into a folder
//   RegistrarEmpresas         the company-year databases of a folder into a company list
//   ActualizarPlan2020        the period dialog, when "Actualizar Plan de Cuentas 2020" is ticked
//   Convertir2020 (window)    the menu command "Convertidor" (Convertir2020.h)
//
// Every target database is written under a temporary name in one transaction and gets its
// final name only when complete; a failed file leaves nothing behind. Rows that a target
// table refuses (repeated key, missing required value) are counted and shown at the end.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BaseOrigen.h"
#include "anteriores/ConvertidorBases.h"
#include "db/database.h"

namespace vorlan::shell {
struct Sesion;
}

namespace vorlan::shell::conversion {

// The kinds of earlier tables, the progress and the report of a conversion (common/anteriores).
using vorlan::conversion::Avance;
using vorlan::conversion::Informe;
using vorlan::conversion::TiposTabla;
using vorlan::conversion::TipoTabla;

// The earlier-version system database below the program's root folder (versions 29, 28, 27,
// 25 in this order); empty when there is none. A file found that does not open is reported
// and returned all the same.
std::filesystem::path BuscarBaseVersionAnterior(Sesion& s, const AbridorOrigen& abrir = abrirBaseJet);

// The start-up driver: search, folder choice (ResultadoDialogo), conversion, registration of
// the folder's companies in the system database of the install folder, closing box.
void ConvertirVersionAnterior(Sesion& s, const AbridorOrigen& abrir = abrirBaseJet);

// Converts the company databases listed in an earlier system database into `destino`.
// Shows its own progress (when a window system is running) and its own errors. Sets the
// account length of the session to that of the last file converted.
Informe ConvertirBaseEmpresa(Sesion& s, const std::filesystem::path& baseAnterior,
                             const std::filesystem::path& destino, const AbridorOrigen& abrir = abrirBaseJet,
                             const Avance& avance = {});

// Converts every earlier company database ("C..." or "M...") of the folder `origen` into
// `destino`, with `sistema` (the install folder's system database) as the source of the
// models. The work of the window Convertir2020, without the window.
Informe ConvertirCarpeta(Sesion& s, const std::filesystem::path& origen, const std::filesystem::path& destino,
                         vorlan::db::Database& sistema, const AbridorOrigen& abrir = abrirBaseJet,
                         const Avance& avance = {});

// Registers in the company list `xCtbEmp` of `sistema` the company of every company-year
// database "D" + code + yy + ".db" of `carpeta`. One transaction; a row the list refuses is
// counted and shown.
void RegistrarEmpresas(Sesion& s, const std::filesystem::path& carpeta, vorlan::db::Database& sistema);

// Brings the company-year database of 2020 (BaseEmpresa) to the 2020 chart of accounts with
// the shipped tables of BaseSistemaLocal. All or nothing: a failure is shown ("Error:" and the
// description) and leaves the database as it was; the marker table PLANACTUALIZADO is written
// last. `mostrar` receives the progress lines (the period dialog's lblMes). True when done.
bool ActualizarPlan2020(Sesion& s, const std::function<void(const std::string&)>& mostrar = {});

// The same update on the database `empresa`, whose tables "Pl2020", "MPl2020" and journal tables
// "Tr..." it changes, with the shipped tables of the system database `sistema` attached to it as
// `alias`; `longCta` is the company's account length. One transaction (a savepoint inside the
// caller's): a failure throws and changes nothing. False, with nothing written, when the mapping
// changes no account and no name.
bool ActualizarPlan2020(vorlan::db::Database& empresa, vorlan::db::Database& sistema, const std::string& alias,
                        int longCta, const std::function<void(const std::string&)>& mostrar = {});

// A path of the earlier program ("C:\Vorlan\Vorlan29\...") as a path below the root folder;
// each part is matched without regard to case when the exact name does not exist.
std::filesystem::path rutaLocal(const std::filesystem::path& raiz, const std::string& rutaWindows);

} // namespace vorlan::shell::conversion
