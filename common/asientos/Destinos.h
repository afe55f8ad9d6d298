#pragma once
// Destination lines: the split of a journal line over the destination rows of its account, and
// the expander that writes a typed line's destination lines to any depth. Voucher posting, the
// balance recovery's regeneration and every other writer of vouchers share them, so that all
// write the same lines.
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "LineaDiario.h"
#include "db/currency.h"
#include "db/database.h"

namespace vorlan::asientos {

// A destination row: the destination account and its percentages (100 is the whole amount).
// A row whose Debe is above 0 is a debit row with percentage Debe, any other row a credit row
// with percentage Haber.
struct FilaDestino {
    std::string Cuenta;
    double Debe = 0;
    double Haber = 0;
};

// One share of a line: the destination account, the amount and its side (0 debit, 1 credit).
struct ParteDestino {
    std::string Cuenta;
    db::Currency Importe;
    int Lado = 0;
    db::Currency Otra;   // the share of the line's amount in its other currency (RepartirDestino with two bases)
};

// Splits an amount of a line on side `lado` (0 debit, 1 credit) over the destination rows of its
// account, in the rows' order: a debit row's share lands on the line's own side and a credit
// row's share on the other side. A row of 100 % takes the whole base. Otherwise each
// share is p % of the base truncated to cents, and the row at which the running total of its
// kind (debit rows, credit rows) reaches exactly 100 takes the base less the shares already
// given to that kind, so that the shares of a kind that reaches 100 add up to the base.
// Percentages are taken as the decimals they were typed with (six places at most).
std::vector<ParteDestino> RepartirDestino(db::Currency base, int lado, const std::vector<FilaDestino>& filas);
// The split in both currencies of a line: `base` in the line's own currency and `baseOtra` in the
// other one are split alike, each by the rule above, so that the shares of a kind that reaches
// 100 add up to the line's amount in each currency (the automatic lines net to zero in MN and ME).
std::vector<ParteDestino> RepartirDestino(db::Currency base, db::Currency baseOtra, int lado,
                                          const std::vector<FilaDestino>& filas);
// A journal line's split: its debit on the debit side when above 0, otherwise its credit on the
// credit side.
std::vector<ParteDestino> RepartirLinea(db::Currency debe, db::Currency haber, const std::vector<FilaDestino>& filas);

// The chart's flags of an account that the writers of lines read (a flag is on when its stored
// value is not 0; all false when the account is not in the chart).
struct CuentaPlan {
    bool existe = false;
    bool auxiliar = false;     // CtaCte or Auxiliar
    bool soloAuxiliar = false; // Auxiliar
    bool grupo = false;        // Costo_Ingreso or Costo_Egreso
    bool flujo = false;        // Flujo_de_Efectivo
    bool costo = false;        // Costo
    bool activo = false;       // Activo_Fijo
};
CuentaPlan LeerCuentaPlan(db::Database& db, const std::string& tablaPlan, const std::string& cuenta);

// The destination rows of a generating account in the destination table, in IdReg order.
std::vector<FilaDestino> LeerDestinos(db::Database& db, const std::string& tablaDestinos, const std::string& cuenta);

// What a writer of generated lines works on, without a session: the database, the table names
// (checked names), the account length, the user and the period the lines take.
struct ContextoAsientos {
    db::Database* db = nullptr;
    std::string tablaMes;        // the month's journal lines ("Tr" + period + year)
    std::string tablaPlan;       // the chart of accounts
    std::string tablaDestinos;   // destination rows (Cuenta_Generadora, Cuenta, Debe, Haber, IdReg)
    int longitudCuenta = 0;
    std::string usuario;
    std::string mes;             // "01".."14"
};

// A destination chain that leads back to an account already in it. The command stops and nothing
// of it is written (the caller's transaction is rolled back).
class CicloDestino : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the destination lines of a typed line. Each generated line is filled by GrabarTransaccion
// from the typed line as stored (voucher key, document, reference, currency, rate, detail), on the
// destination account with the chart's values of that account (auxiliary, group, fixed asset: the
// typed line's when the account takes them, blanks when not, empty when the account is not in the
// chart), blanks of the account length as cost centre, the typed line's sub-journal and operation
// date (its document date when the operation date is empty), Chain the typed line's Registro,
// Nro_Al the generating account when the destination account is of class 9 or of class 6 but not
// 60 or 61 (trimmed), ORDEN and ORDENId from the caller, Fecha today and the context's user. It is inserted,
// handed to the sink (which posts it, or not), and its own destination rows run in turn, depth
// first. A chain that comes back to an account in it throws CicloDestino naming the chain.
class ExpansorDestinos {
public:
    using Orden = std::function<std::int32_t()>;
    // The order of a line given its depth: 1 for a line of the typed line's own destination rows,
    // 2 for theirs, and so on (a writer that numbers each first-level row with its whole chain).
    using OrdenNivel = std::function<std::int32_t(int nivel)>;
    using Sumidero = std::function<void(const LineaDiario&)>;

    explicit ExpansorDestinos(ContextoAsientos c);

    // False for a line that generates no destination lines: voucher type "900" and accounts
    // beginning with "33" or "34".
    static bool Genera(const LineaDiario& cabeza);
    // Writes the destination lines of the stored typed line `cabeza`; returns how many.
    int Expandir(const LineaDiario& cabeza, const Orden& orden, const Sumidero& sumidero);
    int Expandir(const LineaDiario& cabeza, const OrdenNivel& orden, const Sumidero& sumidero);

private:
    const CuentaPlan& cuenta(const std::string& c);
    const std::vector<FilaDestino>& destinos(const std::string& c);
    void generar(const LineaDiario& cabeza, const std::string& destino, db::Currency importe, db::Currency otra,
                 int lado, const std::string& generadora, std::vector<std::string>& ruta, const OrdenNivel& orden,
                 const Sumidero& sumidero, int& escritas);

    ContextoAsientos c_;
    std::map<std::string, CuentaPlan> plan_;
    std::map<std::string, std::vector<FilaDestino>> destinos_;
};

} // namespace vorlan::asientos
