#pragma once
// The income and expense register, without a window: the work tables of the processing period
// (journal lines, account balances, the configured accounts with their level totals) built in
// the work database, and what the report then needs. The dialog frmRIngresosEgresos reads its
// options into OpcionesIngresos and hands the result to its viewer.
#include <optional>
#include <string>
#include <vector>

#include "PreparacionReporte.h"
#include "db/database.h"

namespace vorlan::plugins::ingresos {

// The databases, session values and work-table names of one dialog.
struct DatosIngresos {
    db::Database* sistema = nullptr;   // the model tables xCtbTra and xCtbGeneral
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    std::string ano, mes;              // "2024", "01".."14"
    int longCta = 0;
    std::string niveles;               // the account levels, "21112"
    std::string cia, ruc, usuario, fecha;
    // Work tables: lines (Tr), balances, the report's rows (Gen), level totals, chart (Pl).
    std::string lineas, saldos, general, totales, plan;
};

struct OpcionesIngresos {
    bool nacional = true;   // opMoneda(0): national balances, else foreign
    int nivel = 0;          // 0: in detail; else the width of the level totals shown
};

// The configured lists: account codes or prefixes of the income ("01") and expense ("02") lists,
// blanks trimmed.
struct Configuracion {
    std::vector<std::string> ingresos, egresos;
};

// Reads ForIngyEgr of the company-year database.
Configuracion LeerConfiguracion(db::Database& empresa);
// ForIngyEgr holds at least one row.
bool HayConfiguracion(db::Database& empresa);

// Whether a configured code selects the account: a code of the full account length selects that
// account alone, a shorter one every account that begins with it. Codes are compared as text.
bool Selecciona(const std::string& codigo, const std::string& cuenta, int longCta);

// The level widths that get totals: the running widths of `niveles` but the last (the accounts).
std::vector<int> AnchosNivel(const std::string& niveles);

// Copies the codes and names of the year's chart into the work table `plan` (made here from the
// model xCtbPla), in one transaction.
void CopiarPlan(const DatosIngresos& d);

// Builds the lines, balances, the report's rows and their level totals, in one transaction of
// the work database: a failure leaves the tables as they were and reaches the caller. Without an
// income list nothing is built and the answer is empty.
std::optional<common::PreparacionReporte> PrepararIngresosEgresos(const DatosIngresos& d, const OpcionesIngresos& o);

} // namespace vorlan::plugins::ingresos
