#pragma once
// The cash and bank movements of a range of bank accounts, prepared into four work tables of the
// work database: the sums of the bank accounts' lines before the start date (month by month,
// then by account), the lines of the date range, and the report table: one opening row
// "SALDO ANTERIOR" per bank account followed by its lines. No window: `MovimientosBancos` shows
// the report table.
//
// The company's tables are read through the company-year database attached to the work
// database; every code and date enters the statements as a bound value. A build runs in one
// transaction of the work database: when it fails, the tables of the previous build are left as
// they were.
#include <cstdint>
#include <functional>
#include <string>

#include "db/date.h"

namespace vorlan::shell { struct Sesion; }

namespace vorlan::queries {

// The ranges as the validation left them (codes filled out with blanks). A range whose ends are
// not both given, or whose first end is greater than the second, does not narrow the lines.
struct RangosMovimiento {
    std::string cuentaInicial, cuentaFinal;
    db::Date fechaInicial, fechaFinal;
    std::string auxiliarInicial, auxiliarFinal;
    std::string documentoInicial, documentoFinal;
    bool porVencer = false;   // "Dif&eridos": the due date must lie in the date range too
};

// The four work tables, named once per window.
struct TablasMovimiento {
    std::string movAnterior;     // TablaMovAnterior: Cuenta, SaldoN, SaldoE per month table
    std::string estado;          // TablaEstado: the report table (alias "CTBMN")
    std::string saldoAnterior;   // TablaSaldoAnterior: Cuenta, SaldoMN, SaldoME
    std::string movimientos;     // TablaMovimientos: the lines of the range
};

// Four free names of the work database (the database file manager's FileTemp).
TablasMovimiento NombresTablasMovimiento(shell::Sesion& s);

// The text of the ranges that narrowed the lines ("Cuentas:1041-1042, Fecha Desde:…"), given to
// the report as SUBTITULO.
std::string DescripcionRangosMovimiento(const RangosMovimiento& r);

// Builds the four tables from the month tables of periods 01 to the processing period (a month
// table that is missing gives no rows). `avance` is told each period read (done, total). Returns
// the number of rows of the report table. Throws (db::DbError, std::exception) on a failed
// statement; the previous tables then stay.
std::int64_t GenerarMovimientoBancos(shell::Sesion& s, const RangosMovimiento& r, const TablasMovimiento& t,
                                     const std::function<void(int, int)>& avance = {});

// What the report receives besides its table: order and selection after the check boxes.
struct SeleccionMovimiento {
    std::string descripcionOrden;   // NOMBRE: "Por Fecha" / "Por Vencimiento" [", POR PAGAR"][", PAGADOS"]
    std::string descripcionRangos;  // SUBTITULO
    std::string sSort;
    std::string sWhere;
    bool limpiarPagos = false;      // "Dif&eridos" clears "Pa&gados" and "P&or Pagar"
};

// `fechaTrabajo` is the session's working date; an unreadable one selects nothing as deferred
// and is refused (std::invalid_argument) when "Dif&eridos" needs it.
SeleccionMovimiento SeleccionReporteMovimiento(bool porVencer, bool pagados, bool porPagar, bool porVencimiento,
                                               const std::string& fechaTrabajo, const std::string& descripcionRangos);

} // namespace vorlan::queries
