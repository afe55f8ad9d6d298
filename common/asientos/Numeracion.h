#pragma once
// Voucher numbers and the month lock, for every writer of vouchers. A voucher's key is its
// three-character type followed by a six-digit number; numbers run per type within the month, and
// every purchase type (a code beginning with "6") shares one sequence. The numbers live only in
// the month's journal lines. A writer of vouchers reads the lock of the month it writes itself.
#include <stdexcept>
#include <string>

#include "db/database.h"

namespace vorlan::asientos {

// A purchase type: a code beginning with "6".
inline bool TipoCompra(const std::string& tipo) { return !tipo.empty() && tipo[0] == '6'; }

// The journal-line condition (without WHERE) that picks a type's numbering sequence: every
// purchase type for a purchase type, with no parameter; "Tipo = ?" for any other, whose caller
// binds the type. The purchase range is bounded on both sides so that the index leading with
// Tipo serves it (LIKE alone cannot, under the columns' collation); the LIKE keeps exactly the
// types that begin with "6".
std::string CondicionSecuencia(const std::string& tipo);

// The next free number of the type in the month's journal-line table `archivoTrMes`: the highest
// number in use plus one, six digits ("000001" when the type, or any purchase type for a purchase
// type, has no line this month). The type travels as a bound parameter. Database errors go to
// the caller.
std::string SiguienteNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo);

// The number a new voucher's first line takes, run inside that line's write transaction: the
// proposed number while no line of the type's sequence carries it (for a purchase type, no line of
// any purchase type), else the next free number. So two workstations
// that were proposed the same number never share one voucher.
std::string ConfirmarNumero(db::Database& base, const std::string& archivoTrMes, const std::string& tipo,
                            const std::string& propuesto);

// The column of period "01".."14" in the lock table xCtbCierres (the period's name, "Apertura" to
// "Cierre"); std::invalid_argument for anything else.
std::string ColumnaBloqueo(const std::string& mes);

// The stored lock (1 locked) of a period "01".."14" of a year in xCtbCierres; 0 when the table,
// the row or the value is missing.
int LeerBloqueo(db::Database& db, const std::string& ano, const std::string& mes);

// A month a supervisor locked at another workstation while this one had it open: a writer reads
// the lock inside its write transaction, where no other workstation can change it, and refuses
// with this message.
inline constexpr const char* kMesBloqueadoSupervisor = "Mes ya Bloqueado por el Supervisor.";
class MesBloqueado : public std::runtime_error {
public:
    MesBloqueado() : std::runtime_error(kMesBloqueadoSupervisor) {}
};
// Throws MesBloqueado when the month `mes` of `ano` is locked (LeerBloqueo).
void ExigirMesAbierto(db::Database& db, const std::string& ano, const std::string& mes);

// The per-period verification stamp (the group row "VR999999" of `tablaGrupos`, 14 characters,
// one per period "01".."14"): "1" verified, "0" to be verified again by the balance check, and
// kPorRecuperar for a period whose balances only a recovery makes right again. A stored value
// that is not 14 long counts as fourteen zeros; the stamp is written back 14 long. A period
// outside 1 to 14, or a file without the table, leaves it as it is. Both run in the caller's
// transaction when one is open.
// - A writer that posts its lines through the posting engine and leaves period `periodo` (1 to
//   14) for the check sets its character to "0" (MarcarPeriodoSinVerificar); a period waiting
//   for a recovery keeps its mark.
// - A writer that changes lines without posting them (the voucher copy, the re-indexer) sets it
//   to kPorRecuperar (MarcarPeriodoPorRecuperar): the check compares only what it can see (the
//   account rows), so it refuses that period until a recovery, the only writer that clears the
//   mark, has rebuilt every balance of it.
inline constexpr char kPorRecuperar = '2';
void MarcarPeriodoSinVerificar(db::Database& db, const std::string& tablaGrupos, int periodo);
void MarcarPeriodoPorRecuperar(db::Database& db, const std::string& tablaGrupos, int periodo);

// The month names (comma separated) of the periods desde..hasta of year `ano` whose journal table
// holds lines of voucher type `tipo`; periods without a table, or whose table cannot be read, are
// passed over.
std::string MesesConAsientos(db::Database& db, const std::string& tipo, int desde, int hasta, const std::string& ano);

} // namespace vorlan::asientos
