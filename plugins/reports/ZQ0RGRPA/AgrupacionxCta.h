#pragma once
// The grouping-by-account report without a window: the journal lines of one income or cost
// account in a date range copied into the line table, and for the summary their totals per
// grouping code; then what the viewer needs (definition, parameters in order, bindings).
#include <cstdint>
#include <string>

#include "PreparacionReporte.h"
#include "db/database.h"

namespace vorlan::plugins {
class Archivodb;
}

namespace vorlan::plugins::agrupacion {

using Preparacion = common::PreparacionReporte;

// The databases, session values and work-table names of one dialog.
struct DatosAgrupacion {
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    std::string ano, mes;                    // "2024", "01".."14"
    std::string cia, ruc, usuario, fechSys;  // company name, RUC caption, user code, working date
    // Work tables: lines (Tr, model xCtbTra), summary (xCtb, xCtbGeneral), groupings (Ag,
    // xCtbAgrupacion) and auxiliaries (Au, xCtbAux).
    std::string lineas, resumen, agrupaciones, auxiliares;
};

struct OpcionesAgrupacion {
    std::string cuenta;                      // the account reported (cmbPlan1)
    std::string nombreCuenta;                // its name in the account list
    db::Date inicial, final;                 // document dates, both included
    std::string textoInicial, textoFinal;    // the date boxes' texts, "dd/mm/yyyy"
    bool nacional = true;                    // opMoneda(0)
    bool grafico = false;                    // opResumen(1)
    int nivel = 6;                           // the comparison: leading characters of the grouping code kept
};

// Creates the work tables in the work database from the system database's models (in the order
// summary, lines, groupings, auxiliaries; a table without a name is not made); the line table
// gets the account's income or expense mark (Ingreso_Egreso) beside the journal columns.
void CrearTablas(plugins::Archivodb& gestor, db::Database& sistema, const DatosAgrupacion& d, int longCta);

// The year's groupings and auxiliaries copied into their work tables, in one transaction.
void CopiarAgrupaciones(const DatosAgrupacion& d);

// Appends to the line table the lines of every period up to the processing one of accounts
// marked as income or cost, with NGrupo 0 and their document date in the range, that also meet
// `condicion` (SQL on the line "Tr", written by the program; its values bound from ?3 on).
// Runs in the caller's transaction. Returns the lines appended.
std::int64_t AnexarLineas(const DatosAgrupacion& d, const OpcionesAgrupacion& o, const std::string& condicion,
                          const std::vector<db::Value>& valores);

// The report's parameters CIA, MESANO (`titulo` and the range), SUBTITULO, MONEDA, FECSYS, USER
// and RUC, in that order.
std::vector<common::ParametroReporte> Parametros(const DatosAgrupacion& d, const OpcionesAgrupacion& o,
                                                 const std::string& titulo, const std::string& subtitulo);

// The summary: one row per grouping code, Saldo1 credits minus debits for income ("A",
// SubGrupo 1) and debits minus credits otherwise (SubGrupo 2). One transaction: a failure leaves
// the work tables as they were and reaches the caller.
Preparacion GenerarAgrupacionxCC(const DatosAgrupacion& d, const OpcionesAgrupacion& o);

// The detail: the extracted lines themselves, ordered by grouping code and document date.
Preparacion GenerarAnalisisAgrupacionxCC(const DatosAgrupacion& d, const OpcionesAgrupacion& o);

} // namespace vorlan::plugins::agrupacion
