#pragma once
// Changing a voucher type's code and renumbering a voucher of the processing month.
#include <string>

#include "database/TablasEmpresa.h"
#include "db/database.h"

namespace vorlan::plugins {
class UDSaldosCTB;
}

namespace vorlan::vouchertypes {

// Pads a code or number on the left with "0" to its width; a longer text is kept as it is.
std::string RellenarCeros(const std::string& texto, std::size_t ancho);

struct ResultadoCambio {
    bool ok = false;
    int mensajeEstandar = 0;   // 1 empty code, 9 code already used
    std::string error;         // any other refusal or failure, as shown to the user
};

// Moves a type to a new code: `Vo`, its `MVo` lines and the `Vinculo` of the types linked to it
// change in one transaction. Refused when the type has journal lines in any period of the year
// (their vouchers would lose their type) or when `MVo` already holds lines under the new code.
ResultadoCambio CambiarCodigoTipo(db::Database& empresa, const shell::NombresTablas& t, const std::string& ano,
                                  const std::string& viejo, const std::string& nuevo);

struct ResultadoRenumerar {
    enum Estado { SinCambio, Renumerado, Rechazado, Fallo } estado = SinCambio;
    std::string mensaje;   // why it was refused or failed
};

// Renumbers a voucher of the month `mes` of `ano` (the month of `t`): its journal lines (`Tipo`,
// `Numero`, `TipoNumero`) and its header row move to the new key in one transaction, waited out
// under the lock-retry rule; no amount moves. The document rows its lines reach name their first
// and latest line by voucher and order: `motor` (the engine set up for the year) describes them
// again from the lines as they now stand, as a recovery does. An unknown type is refused; joining
// a voucher that has lines is allowed (the caller asks first), but not when both vouchers have a
// header row; the joined voucher's lines are then numbered in their order, as a recovery numbers
// them. A month locked meanwhile (read inside the transaction) is refused with
// asientos::kMesBloqueadoSupervisor, nothing written.
ResultadoRenumerar RenumerarVoucher(db::Database& empresa, const shell::NombresTablas& t, const std::string& ano,
                                    const std::string& mes,
                                    const std::string& tipoViejo, const std::string& numeroViejo,
                                    const std::string& tipoNuevo, const std::string& numeroNuevo,
                                    plugins::UDSaldosCTB& motor);

// Whether journal lines of the month carry the key (the join question).
bool ExisteVoucher(db::Database& empresa, const shell::NombresTablas& t, const std::string& tipoNumero);

} // namespace vorlan::vouchertypes
