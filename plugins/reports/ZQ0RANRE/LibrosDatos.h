#pragma once
// The work tables of the journal (book 5.1) and of the general ledger (book 6.1) of the
// processing period, built in the work database from the company-year database, and what the
// report then needs: its definition, parameter values in order, selection and table bindings.
// Nothing here opens a window: the dialog frmRAnalisisResumen reads its options into
// OpcionesDiario / OpcionesMayor and hands the result to its viewer.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PreparacionReporte.h"
#include "db/database.h"

namespace vorlan::plugins::libros {

using Parametro = common::ParametroReporte;
using Preparacion = common::PreparacionReporte;

// The databases, session values and work-table names of one dialog.
struct DatosLibro {
    db::Database* empresa = nullptr;
    db::Database* trabajo = nullptr;
    std::string ano, mes;           // "2024", "01".."14"
    int longCta = 0;
    std::string niveles;            // the account level string ("21112")
    std::string cia, ruc, usuario;  // company name, RUC caption, user code
    // Work tables: the lines (Tr), the balances (Sa), the copies of the chart (Pl), auxiliaries
    // (Au) and voucher types (Vo).
    std::string lineas, saldos, plan, auxiliares, vouchers;
};

struct OpcionesDiario {
    bool nacional = true;       // opMoneda(0)
    bool sunat = false;         // chkSunat: the tax authority's layout
    bool resumen = false;       // chkAnalisisResumen: purchases and sales as one line per type and account
    std::string tipo;           // txtTipo: one voucher type; empty: all
    std::string nombreTipo;     // the text of cmbTipo
};

struct OpcionesMayor {
    bool nacional = true;       // opMoneda(0): national balances, else foreign
    bool sunat = false;         // chkSunat
    bool resumen = false;       // chkAnalisisResumen
    bool detallado = true;      // opResumen(0) "Formato 6.1", else (1) "Resumido"
    bool soloRango = false;     // opRango(1) "Solo rango"
    std::string cuenta1, cuenta2;   // cmbPlan1, cmbPlan2
};

// The copies the dialog makes when it loads: chart, auxiliaries and voucher types of the year,
// in one transaction.
void CopiarMaestros(const DatosLibro& d);

// The journal: the period's lines with, for every line with a cost centre, its line on the
// cost-centre account and the counter line on the transfer account; with the summary, the
// purchase and sales vouchers (types 600 to 799) as one line per type and account. One
// transaction: a failure leaves the work database as it was and reaches the caller.
Preparacion GenerarLibroDiario(const DatosLibro& d, const OpcionesDiario& o);

// The general ledger: the year's balances in the chosen currency and the period's lines, those
// with a cost centre once more under the cost-centre account; auxiliaries kept only on current
// accounts; the same summary with the detailed layout. One transaction, as the journal.
Preparacion GenerarLibroMayor(const DatosLibro& d, const OpcionesMayor& o);

// A summary line of the purchases or sales of a type on an account: a national-currency line of
// five-blank auxiliary, document "Varios Doc." dated `fecha`, Orden 2. `esquema` names the
// database of `base` that holds the table: "main", or the alias of a file attached to it.
void AgregarLineaResumen(db::Database& base, const std::string& tabla, int longCta, const std::string& tipo,
                         const std::string& numero, const std::string& cuenta, const db::Date& fecha, db::Currency debeMN,
                         db::Currency haberMN, db::Currency debeME, db::Currency haberME, const std::string& detalle,
                         std::string_view esquema = "main");

// The date of the period's summary lines: the last day of the period's month; 01/01 of the year
// for the opening period "01" and 31/12 for the closing period "14".
db::Date FechaResumen(const std::string& ano, const std::string& mes);

// The tax authority's period text: the year, the calendar month (period number minus 1, two
// digits) and "00" ("20240300" for period "04", "20240000" for "01", "20241300" for "14").
std::string MesAnoSunat(const std::string& ano, const std::string& mes);

} // namespace vorlan::plugins::libros
