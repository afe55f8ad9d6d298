#pragma once
// The split of a journal line over the destination rows of its account, shared by voucher
// posting and the regeneration of destination lines, so that both write the same shares.
#include <string>
#include <vector>

#include "db/currency.h"

namespace vorlan::recovery {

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

} // namespace vorlan::recovery
