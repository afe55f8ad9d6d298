#pragma once
// The month's depreciation voucher of the fixed assets, without a window: the catch-up straight
// line amount of every asset up to the issue date, written as one voucher (type + DDMMYY) of a
// debit on the expense account and a credit on the depreciation account per asset, each line
// followed by its destination lines, all posted through the shared writer of vouchers
// (common/asientos). A run replaces the earlier voucher of the same type and number.
//
// A run is one transaction: the checks come first (month lock, voucher type, date, the issue
// date's rate), then the earlier voucher is taken out of the balances and deleted and the new one
// is written and posted; a failure at any asset rolls everything back. Lock conflicts are retried
// around the whole run under the shared rule, so no line is ever written twice.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"
#include "session/Sesion.h"

namespace vorlan::assets {

// The amount of a run from the depreciation due C, the depreciation booked D (debit minus credit,
// so negative) and the base B: nothing for a fully depreciated asset (B = -D) or a base of exactly
// one unit; what is left to depreciate (B + D) when C exceeds B; otherwise C + D, never below 0.
db::Currency LimitarDepreciacion(db::Currency C, db::Currency D, db::Currency B);

// Whole calendar months from `anterior` to `posterior` (consecutive months differ by 1; negative
// when `anterior` is the later one).
int DiferenciaMeses(const db::Date& posterior, const db::Date& anterior);

// The depreciation due by the issue date: base x (annual percentage / 1200) x months.
db::Currency DepreciacionDebida(db::Currency base, double porcentaje, int meses);

// The voucher number of an issue date: day, month and two-digit year ("310324").
std::string NumeroDepreciacion(const db::Date& emision);

// An issue date typed "dd/mm/yyyy"; nothing when it is not a real date.
std::optional<db::Date> LeerFechaEmision(const std::string& texto);

// The month names (comma separated) of the periods desde..hasta of year `ano` whose journal table
// holds lines of voucher type `tipo`; periods without a table are passed over.
std::string MesesConAsientosPosteriores(db::Database& db, const std::string& tipo, int desde, int hasta,
                                        const std::string& ano);

inline constexpr const char* kFueraDelMes = "La fecha de emisión debe pertenecer al mes de proceso.";
// True when the date falls in the session's processing month.
bool EnMesDeProceso(const shell::Sesion& s, const db::Date& fecha);

// The name of a voucher type of the voucher-type table, or nothing when no type has that code.
std::optional<std::string> NombreTipoVoucher(shell::Sesion& s, const std::string& codigo);

// An asset the run passed over and why, as the window names it.
struct ActivoOmitido {
    std::string Codigo, Tipo, Numero;
    std::string motivo;
};

struct ResultadoDepreciacion {
    bool completo = false;       // committed
    std::string error;           // the failure shown, when not complete
    std::string tipoNumero;      // the voucher written (type + number)
    int depreciados = 0;         // assets that received lines
    int lineas = 0;              // journal lines written, destination lines included
    std::vector<ActivoOmitido> omitidos;   // each asset passed over and why (situation, account, type, base,
                                           // start, ...), in the run's order
};

// The text the window shows for the assets a run passed over: one line per asset with its key
// and reason, after a first line that says what to set up; empty when none was passed over.
std::string TextoOmitidos(const std::vector<ActivoOmitido>& omitidos);

// Progress of a run, the fraction of the assets handled (0 to 1).
using AvanceDepreciacion = std::function<void(double)>;

// Runs the depreciation of the session's processing period for voucher type `tipo` (3 characters)
// and the issue date `fechaEmision` ("dd/mm/yyyy") into the period's journal table. Every failure
// is shown in its box (standard message 7 for a locked month, 3 for an unknown type, 8 for a date
// that is not one, "La fecha de emisión debe pertenecer al mes de proceso." for a date outside the
// processing month, "No existe T/C para esta Fecha." without a rate, the error of a failed
// statement) and changes nothing.
ResultadoDepreciacion GenerarAsientoDepreciacion(shell::Sesion& s, const std::string& tipo,
                                                 const std::string& fechaEmision,
                                                 const AvanceDepreciacion& avance = {});

} // namespace vorlan::assets
