#pragma once
// The journal-line routines every writer of lines shares:
// - GrabarTransaccion fills the common fields of a journal line being added (voucher, account,
//   document, reference, currency, and the amount in its own, national and foreign currency);
// - LineaSaldosDe and PostingsDe turn a stored line into the posting engine's postings: the line
//   and the class 6 / class 9 pair of an automatic line;
// - ActualizarSaldosVoucher takes one voucher's effect out of the balance tables before the
//   voucher's lines are deleted.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LineaDiario.h"
#include "ZQ0SACTB/UDSaldosCTB.h"
#include "db/currency.h"
#include "db/database.h"
#include "db/date.h"
#include "db/value.h"

namespace vorlan::asientos {

// The values GrabarTransaccion writes, named as the columns they go to. Dates are "DD/MM/YYYY"
// (ISO is accepted too); an empty date is the empty date 01/01/1980.
struct DatosTransaccion {
    std::string Tipo;                 // voucher type code, kept as given
    std::string Numero;               // voucher number, kept as given
    std::string Cuenta;
    std::string Auxiliar;
    std::string Centro_de_Costo;
    std::string Tipo_Documento;
    std::string Abreviatura;
    std::string Serie_Documento;      // trimmed in place
    std::string Numero_Documento;     // trimmed in place
    std::string Fecha_Documento;
    std::string Vencimiento;
    db::Currency Debe;                // in the line's currency
    db::Currency Haber;
    double Tipo_de_Cambio = 0;
    std::string Moneda = "N";         // "N" national, any other code foreign
    std::string Detalle;              // trimmed in place
    std::string Cambio;               // rate kind "C", "V" or "E"
    std::string Grupo;
    std::string Codigo_Referencia;
    std::string Serie_Referencia;     // trimmed in place
    std::string Numero_Referencia;    // trimmed in place
    std::string Fecha_Referencia;     // empty: the empty date
    std::string Mes;                  // "01".."14"; empty: the processing period
};

// Fills the common fields of a journal line on a row being added; saves nothing and posts no
// balance (InsertarLinea saves the row). The line is a debit line when Debe is above 0, otherwise a credit line; its own side
// receives the amount in its own column and, through plugins::importesLinea (the one amount rule
// of journal and balances), in national (MN) and foreign (ME) currency; the other side's three
// columns are 0. A line whose other side holds an amount (a negative debit, or a debit with a
// credit beside it) would lose that amount and is refused with DbError(jet::General) before any
// field is set, as is a date that is not a date. TipoNumero is Tipo followed by Numero, untrimmed.
void GrabarTransaccion(LineaDiario& rs, DatosTransaccion& datos, std::string_view mesProceso);

// The document number recovery writes on a current-account line that has none. It names no
// document: such a line posts no document balance, as when it was posted without a number.
inline constexpr const char* kSinDocumento = "999999999999";

// A date field of a journal row as the balance engine takes it: a "DD/MM/YYYY" text as it is,
// a date as ISO text.
inline const std::string& FechaSaldos(const std::string& fecha) { return fecha; }
inline std::string FechaSaldos(const db::Date& fecha) { return fecha.iso(); }

// The balance posting of a journal row `l` (any row type with the journal table's field names:
// the recovery's month line, the voucher window's journal line): `importe` on side `partida`
// (0 debit, 1 credit), with the document, reference, asset and budget fields the row holds;
// Registro is the row's ORDEN. The one conversion of a stored line for the engine.
template <class Fila>
plugins::LineaSaldos LineaSaldosDe(const Fila& l, db::Currency importe, int partida) {
    plugins::LineaSaldos s;
    s.Cuenta = l.Cuenta;
    s.Auxiliar = l.Auxiliar;
    s.CC = l.Centro_de_Costo;
    s.Importe = importe;
    s.Partida = partida;
    s.Moneda = l.Moneda;
    s.TipodeCambio = l.Tipo_de_Cambio;
    s.TipDoc = l.Tipo_Documento;
    s.SerieDoc = l.Serie_Documento;
    s.NumDoc = l.Numero_Documento == kSinDocumento ? std::string() : l.Numero_Documento;
    s.FechDoc = FechaSaldos(l.Fecha_Documento);
    s.FechVen = FechaSaldos(l.Vencimiento);
    s.TipoVoucher = l.Tipo;
    s.NumeroVoucher = l.Numero;
    s.Registro = static_cast<std::int32_t>(l.ORDEN);
    s.Codigo_Referencia = l.Codigo_Referencia;
    s.SerieReferencia = l.Serie_Referencia;
    s.Numero_Referencia = l.Numero_Referencia;
    s.Denominacion = l.Denominacion;
    s.Valor = l.Valor;
    s.Cantidad = l.Cantidad;
    s.Intangible = l.Intangible;
    s.Tipo_Accion = l.Tipo_Accion;
    s.NPresupuesto = std::to_string(l.NPresupuesto);
    s.Activo = l.Activo;
    s.Tipo_Activo = l.Tipo_Activo;
    s.Numero_Activo = l.Numero_Activo;
    s.Detalle = l.Detalle;
    return s;
}

// The cost centre by account of a class 6 / class 9 pair: a line without cost centre whose
// account and companion account (CompaneraCadena) are one of class 6 and the other of class 9 is
// posted once more on the class 6 account with the class 9 account in the cost-centre place.
// Returns {class 6 account, class 9 account} as given; nothing for any other line.
std::optional<std::pair<std::string, std::string>> ParCentroDeCosto(std::string_view cuenta, std::string_view centro,
                                                                    std::string_view companera);

// The companion account of a line's pair: for an automatic line (chain not 0), the account of the
// line that heads its chain (the typed line), unless that line carries a cost centre of its own;
// empty for a typed line and for an automatic line whose head has a cost centre. The one rule of
// posting, removal and recovery.
std::string CompaneraCadena(std::int64_t chain, const std::string& cuentaCabeza, const std::string& centroCabeza);

// The sides a stored line posts, as {amount, side (0 debit, 1 credit)}: its debit when above 0;
// its credit when above 0, and a credit of 0 or below when the line has no debit (a line of
// zeros posts a credit of 0, a negative credit is posted as it is).
std::vector<std::pair<db::Currency, int>> LadosDe(db::Currency debe, db::Currency haber);

// The postings of a stored line: each side of LadosDe times `signo` (1 to post, -1 to take back),
// and after each the class 6 / class 9 pair of ParCentroDeCosto with `companera`, as a posting
// marked Especial. Appended to `out`.
template <class Fila>
void PostingsDe(const Fila& l, const std::string& companera, int signo, std::vector<plugins::LineaSaldos>& out) {
    const auto par = ParCentroDeCosto(l.Cuenta, l.Centro_de_Costo, companera);
    for (const auto& [importe, partida] : LadosDe(l.Debe, l.Haber)) {
        out.push_back(LineaSaldosDe(l, signo < 0 ? -importe : importe, partida));
        if (!par) continue;
        plugins::LineaSaldos e;
        e.Especial = true;
        e.Cuenta = par->first;
        e.CC = par->second;
        e.Importe = out.back().Importe;
        e.Partida = partida;
        e.Moneda = l.Moneda;
        e.TipodeCambio = l.Tipo_de_Cambio;
        out.push_back(std::move(e));
    }
}

// Posts postings one by one through the engine: SaldosdeCuentas, or SaldosdeCuentasEspecial for
// one marked Especial. The engine must be set up for the period of the lines.
void Postear(plugins::UDSaldosCTB& motor, std::vector<plugins::LineaSaldos>& postings);

// Status texts of the main window's status panel ("Actualizando Saldos...", "Listo...").
using MostrarTexto = std::function<void(const std::string&)>;

// Takes the voucher TipoNumero out of the balances: each of its lines in archivoTrMes (a journal
// table of db), in Registro order, is handed to the engine again with its amount negated, with
// its class 6 / class 9 pair (PostingsDe, the companion of CompaneraCadena from the voucher's own
// lines). The engine must be set up for the period of archivoTrMes.
//
// The lines stay in the table: the caller deletes them right after, in the same transaction,
// so that a failure of either step changes nothing. The reversal is all or nothing by itself
// too (a savepoint inside the caller's transaction). Errors reach the caller as DbError.
void ActualizarSaldosVoucher(db::Database& db, const std::string& archivoTrMes, const std::string& TipoNumero,
                             plugins::UDSaldosCTB& motor, const MostrarTexto& estado = {});

} // namespace vorlan::asientos
