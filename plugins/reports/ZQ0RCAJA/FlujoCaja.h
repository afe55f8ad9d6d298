#pragma once
// The cash-flow table of the year up to the processing period, apart from any window: the
// counterparts of every voucher that moves a cash or bank account (accounts "10..."), grouped
// into inflows (group 1) and outflows (group 2) by account and period, with each row's period
// total, monthly average and share of its group; the group totals (group 3), the opening
// balance of each month "Saldo Anterior" and the monthly totals (group 4).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "db/currency.h"
#include "db/database.h"

namespace vorlan::plugins::caja {

// What the build reads and where it writes.
struct EntradaFlujo {
    db::Database* empresa = nullptr;   // the company-year database (journal lines, chart)
    db::Database* trabajo = nullptr;   // the work database (the report table)
    db::Database* sistema = nullptr;   // the system database (the model "xCtbGeneral")
    std::string tablaFlujo;            // the report table's name in the work database
    std::string anio;                  // "YYYY"
    std::string mes;                   // the processing period "01".."14"
    int longitudCuenta = 0;
    bool nacional = true;              // national amounts (MN), else foreign (ME)
    // Progress: the phase text, and the fraction done of the phase's rows. Either may be empty.
    std::function<void(const std::string&)> fase;
    std::function<void(double)> avance;
};

// One row of the report table.
struct FilaFlujo {
    std::string cuenta, nombre;
    int grupo = 0, subGrupo = 0;
    std::array<db::Currency, 17> saldo{};   // saldo[1]..saldo[16]; saldo[0] unused
};

// The periods the build covers: the processing period, the closing period "14" as the year's
// thirteen periods; 0 when the period is not a number.
int PeriodosFlujo(const std::string& mes);

// The 22 report values in order: CIA, MESANO, FECSYS, USER, MONEDA, RUC and the 16 column titles.
std::vector<std::string> ValoresFlujo(const std::string& mes, const std::string& cia, const std::string& anio,
                                      const std::string& fechaSistema, const std::string& usuario,
                                      const std::string& ruc, bool nacional);

// Builds the report table in one transaction of the work database: dropped and made again from
// the model, then filled. A lock conflict goes to the lock-retry rule (the whole build runs
// again); any other failure, or a retry the user declines, rolls everything back and reaches
// the caller as the exception. Answers the rows written.
std::int64_t GenerarFlujodeCaja(const EntradaFlujo& e);

// The rows the build computes, without writing them (the same rules; for the build and its checks).
std::vector<FilaFlujo> CalcularFlujo(const EntradaFlujo& e);

// Completes the account rows of `k` periods: each row's period total, monthly average and share
// of its group (0 when the group's total is 0), the group totals, "Saldo Anterior" and the
// monthly totals; rows without amounts are left out.
void CompletarFlujo(std::vector<FilaFlujo>& filas, int k);

} // namespace vorlan::plugins::caja
