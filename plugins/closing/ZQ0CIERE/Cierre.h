#pragma once
// The year closing without a window: the closing steps of xCtbCtasCierre (read and saved), and the
// run that writes the closing lines of voucher type "950" into the closing period "14" and posts
// them, through the shared writer of vouchers (common/asientos) and the posting engine.
//
// A closing line brings one account's balance over the whole year (opening to closing) to zero in
// both currencies: it carries the national and the foreign balance as read, each on the side that
// settles it. The balances are the journal's: what the posting keeps for the cost-centre pair (the
// centre's levels and the transfer account's) is left as the trial balance leaves it out, so a
// voucher that closes both sides of the journal balances. Only what is still open is closed, so a
// second run writes nothing.
//
// A run is one transaction (it begins with the write lock); lock conflicts are retried around the
// whole run under the shared rule, and a failure anywhere changes nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/database.h"

namespace vorlan::plugins {

inline constexpr const char* kTipoCierre = "950";
inline constexpr const char* kMesCierre = "14";
inline constexpr const char* kArchivosEnUso = "Archivos estan siendo usados.";
inline constexpr const char* kSinPasosCierre = "No hay cuentas configuradas para el cierre.";

// One closing step: the accounts beginning with Cuenta are closed into the voucher of group Grupo
// (the steps of one group share a voucher; the groups that close something are numbered in turn).
struct PasoCierre {
    std::int64_t Grupo = 0;
    std::int64_t Orden = 0;
    std::string Cuenta;
    std::string Cuenta_Debe;
    std::string Cuenta_Haber;
    std::string Detalle;
    bool operator==(const PasoCierre&) const = default;
};

// The saved steps in (Grupo, Orden) order. Errors reach the caller as DbError.
std::vector<PasoCierre> LeerPasosCierre(db::Database& db);

// Replaces the saved steps by `pasos` in one transaction: taken in (Grupo, Orden) order, Orden
// renumbered 10, 20, 30 ... over the whole table, the three account codes trimmed, the detail as
// typed. A failure leaves the saved steps as they were (DbError to the caller).
void GrabarCtasCierre(db::Database& db, std::vector<PasoCierre> pasos);

// The closing line of an account from its balances over the year, national `saldoMN` and foreign
// `saldoME` (debit minus credit). Nothing when both round to 0.00. The line's currency is "E" for
// an account kept with exchange difference and "N" otherwise, or the currency whose balance is not
// zero when the other one is. Debe/Haber hold the amount in the line's currency on the side that
// settles its balance; MN and ME the amounts the line moves in each currency on that same side (a
// balance whose sign differs from the other's is stored negative there), so that posting them
// leaves both balances at zero. The rate is the quotient of the two balances (six decimals); when
// the foreign balance is zero it is 1 on a national line, and an exchange-difference account's
// line is the national adjustment (foreign line at rate 0).
struct LineaCierre {
    std::string Moneda;
    db::Currency Debe, Haber;
    db::Currency MN, ME;
    double Tipo_de_Cambio = 0;
    bool operator==(const LineaCierre&) const = default;
};
std::optional<LineaCierre> CalcularLineaCierre(db::Currency saldoMN, db::Currency saldoME, bool diferenciaCambio);

// What a run needs: the company-year database and the system database (the models), the year,
// the account and budget level strings with their lengths, and the user.
struct ContextoCierre {
    db::Database* empresa = nullptr;
    db::Database* sistema = nullptr;
    std::string ano;
    std::string niveles, nivelesIngresos, nivelesEgresos;
    int longCuenta = 0, longIngresos = 0, longEgresos = 0;
    std::string usuario;
};

struct ResultadoCierre {
    bool completo = false;   // committed
    std::string error;       // the failure shown, when not complete
    int lineas = 0;          // closing lines written
};

// True when this connection can take the database's write lock now: nobody else is writing.
// Otherwise shows "Archivos estan siendo usados." (critical icon) and returns false.
bool VerificarUsoExclusivo(db::Database& db);

// Writes and posts the closing lines of the saved steps. Before anything is written: the closing
// period must not be locked (standard message 7) and the balances of every period up to the
// closing must agree with the journal (the message that sends the user to the balance recovery);
// an empty step table is told. A missing closing-period journal table is made from its model. Every
// failure is shown in its box and changes nothing; success shows nothing (the window tells it).
ResultadoCierre GenerarAsientosCierre(const ContextoCierre& c);

} // namespace vorlan::plugins
