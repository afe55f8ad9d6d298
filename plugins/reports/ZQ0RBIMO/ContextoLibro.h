#pragma once
// What every builder of the legal books receives from the options window, and the company-year
// table names the window sets when it loads. The window (frmRBimonetario) owns the session
// values, the database file manager and the nine work-table names it drew; a builder only reads
// them, builds its work tables (one transaction: a failure leaves nothing half built and throws)
// and answers everything the viewer needs for its report: definition, parameter values in the
// definition's order, selection, bindings and orientation.
#include <array>
#include <string>

#include "ParametrosdeSesion.h"
#include "db/currency.h"
#include "PreparacionReporte.h"

namespace vorlan::plugins {

class Archivodb;

namespace libros {

// The company-year tables the legal books open, named for the processing year (and, for the
// journal lines, the processing period).
struct TablasLibro {
    std::string Gr;              // code table, without year
    std::string Pl, MPl, Au;     // chart, destination accounts, auxiliaries
    std::string Sa, Ex;          // account balances, national and foreign
    std::string Pr, El;          // expense and income budget elements
    std::string Ba;              // banks
    std::string SN, SE;          // document balances, national and foreign
    std::string AN, AE;          // fixed-asset balances, national and foreign
    std::string Ac;              // fixed assets
    std::string Tr;              // journal lines of the processing period
};

// The names for the session's year and period. A period whose journal table does not exist
// still yields its name.
TablasLibro InitLegalBookTableNames(const common::ParametrosdeSesion& sesion);

// The options of one print, as the window shows them when the user presses Aceptar or Preliminar.
struct ContextoLibro {
    const common::ParametrosdeSesion& sesion;
    Archivodb& gestor;
    const TablasLibro& tablas;
    // ArchivoTrabajo1 .. ArchivoTrabajo9: the work tables drawn in the work database when the
    // window loaded (index 0 is ArchivoTrabajo1).
    std::array<std::string, 9> trabajo;
    bool extranjera = false;     // opMoneda(1) "&Extranjera"
    bool sunat = false;          // chkSunat: the "S" variant of the definition
    bool libro = false;          // chkLibro: the bank book rather than the reconciliation
    int nivel = 0;               // the chosen level's running length (budget reports); 0 none
    std::string cuenta;          // tcCuenta: the bank account of 610/620
    std::string conciliacion;    // tcfWrk: the reconciliation table the bank window prepared
    db::Currency saldo;          // tcurSaldo: the statement's opening balance the bank window handed

    // "Sa"/"Ex" + year and "SN"/"SE" + year by the currency option.
    const std::string& B() const { return extranjera ? tablas.Ex : tablas.Sa; }
    const std::string& D() const { return extranjera ? tablas.SE : tablas.SN; }
    // "M.Nacional" or "M.Extranjera".
    const char* Moneda() const { return extranjera ? "M.Extranjera" : "M.Nacional"; }
};

} // namespace libros
} // namespace vorlan::plugins
