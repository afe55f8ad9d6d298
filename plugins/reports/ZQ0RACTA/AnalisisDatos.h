#pragma once
// The account analysis of a range of accounts over a range of periods, built in the work
// database from the company-year database without a window: the normal analysis (balances
// brought forward, movements and closing balance per account and auxiliary, with the range's
// lines) and the listing laid out for one customer firm (the lines with the names of account,
// auxiliary and groupings). The dialog frmRAnalisisdeCuenta reads its options into
// OpcionesAnalisis and hands the result to its viewer.
#include <optional>
#include <string>

#include "PreparacionReporte.h"
#include "db/database.h"

namespace vorlan::plugins::analisis {

inline constexpr const char* kSinRango = "No se especifico el rango de cuentas a analizar.";

struct DatosAnalisis {
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    std::string ano;                        // "2024"
    int longCta = 0;
    std::string niveles;                    // the account level string ("21112")
    std::string cia, ruc, usuario, fecha;   // company name, RUC caption, user code, session date
    std::string movimientos, saldos;        // work tables (report aliases Tr and Sa)
};

struct OpcionesAnalisis {
    std::string cuenta1, cuenta2;   // first and last account, compared as text
    int mes1 = 1, mes2 = 1;         // first and last period: 1 opening, 2..13 January..December, 14 closing
    bool nacional = true;           // national balances (Sa), else foreign (Ex)
    bool especial = false;          // "Formato con Cuentas": the landscape layout
};

// The normal analysis: the movements table (the range's lines, under their account or, for the
// lines whose cost centre lies in the range, under the cost centre; auxiliaries kept on current
// accounts only; their amounts in both currencies) and the balances table (Anterior, Debe, Haber,
// Actual per balance row of the range that its lines are listed under: posting accounts, current
// accounts by auxiliary, codes outside the chart; an empty row without lines is left out). The
// balances are the journal's: of the cost-centre pair the posting adds, only the cost centre's own
// row keeps its part, as its lines are listed under it. Nothing when the range is empty. One transaction: a failure leaves the
// work database as it was and reaches the caller.
std::optional<common::PreparacionReporte> PrepararReporteNormal(const DatosAnalisis& d, const OpcionesAnalisis& o);

// The customer listing: the range's lines with the names of their account, auxiliary (code kept
// on accounts with auxiliaries only), grouping and the grouping of its first three characters.
// Nothing when the range is empty; one transaction as above.
std::optional<common::PreparacionReporte> PrepararReporteCliente(const DatosAnalisis& d, const OpcionesAnalisis& o);

// The heading of the analysis: "ANALISIS DE CUENTA " with the period names and the year.
std::string TituloAnalisis(int mes1, int mes2, const std::string& ano);

// Whether the balances of the period agree with its journal lines: the sums of the period's
// balance columns over analysis accounts of kind 01 below class 6, against the sums of the
// period's lines below class 6, each within one unit. The columns must be balance columns.
bool VerificarSaldosMes(db::Database& empresa, const std::string& ano, const std::string& periodo,
                        const std::string& columnaDebe, const std::string& columnaHaber);

} // namespace vorlan::plugins::analisis
