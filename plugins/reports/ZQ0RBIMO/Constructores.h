#pragma once
// The builders of the legal books, one per report that needs more than the balance tables, and
// the heading values and account ranges they share. Each answers the complete hand-over of its
// report (definition, parameter values in the definition's order, selection, bindings,
// orientation, rows) or throws: a builder that fails leaves its work tables as they were and the
// window shows the error and prints nothing.
#include <optional>
#include <string>
#include <string_view>

#include "ContextoLibro.h"

class QWidget;

namespace vorlan::plugins::libros {

using Preparacion = common::PreparacionReporte;

// The text of an account range for the report selection: every account of the session's length
// from the prefix `desde` to the prefix `hasta`, the lower bound padded with blanks and the upper
// one with "9" to the account length (with length 7: '10     ' to '103    9999'...).
std::string RangoCuentas(std::string_view desde, std::string_view hasta, int longitud);
// The two bounds themselves, for a builder that binds them to a statement.
std::string CuentaDesde(std::string_view prefijo, int longitud);
std::string CuentaHasta(std::string_view prefijo, int longitud);

// "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And " and "{Sa.Tipo} = '01' And ".
inline constexpr const char* kTiposDos = "({Sa.Tipo} = '01' Or {Sa.Tipo} = '02') And ";
inline constexpr const char* kTipoUno = "{Sa.Tipo} = '01' And ";

// The processing period as the headings name it, in capitals, with the year: "MARZO 2024";
// the opening is "1 DE ENERO 2024" and the closing "31 DE DICIEMBRE 2024".
std::string MesAnoCabecera(const common::ParametrosdeSesion& sesion);
// The processing period as the heading value MESPRO, a number.
common::ParametroReporte ParametroMesPro(const common::ParametrosdeSesion& sesion);

// The six heading values of the books: CIA, MESPRO (a number), MESANO, USER, then RUC and
// MONEDA (book order) or MONEDA and RUC (format order). Appended to p.parametros.
void ParametrosCabeceraLibro(const ContextoLibro& c, Preparacion& p);
void ParametrosCabeceraFormato(const ContextoLibro& c, Preparacion& p);

// Copies the rows of `origen` (company-year database) into `destino` (work database), the fields
// both tables have, the row counter left to the copy.
void CopiarFilas(db::Database& empresa, const std::string& origen, db::Database& trabajo, const std::string& destino);

// Formats printed straight from the balance tables of the company-year database (1.1, 1.2,
// 3.2 to 3.6, 3.10 to 3.15, 13, 18, 43, 44, 45): nothing when the code is not one of them.
std::optional<Preparacion> PrepararFormatoDeSaldos(const ContextoLibro& c, int codigo);

// The cash-and-bank book of the year's cash accounts (1013) and the bank book of one account
// (610/620 with chkLibro).
Preparacion ParametrosLibroCajayBancos(const ContextoLibro& c);
Preparacion ParametrosLibroBancos(const ContextoLibro& c);
// The budget execution (57, 90) and the monthly budget (91, 92).
Preparacion ParametrosPresupuesto(const ContextoLibro& c, int codigo);

// The bank reconciliation (610/620 without chkLibro) and the expense analysis (62).
Preparacion PrepararConciliacionBancaria(const ContextoLibro& c);
Preparacion PrepararAnalisisdeGasto(const ContextoLibro& c);
// Format 3.16 (capital data) and the inventory summary (3030).
Preparacion PrepararFormato3_16(const ContextoLibro& c);
Preparacion PrepararInventariosyBalances(const ContextoLibro& c);
// The statement of changes in equity (3.19).
Preparacion PrepararFormato3_19(const ContextoLibro& c);
// Format 3.8 (securities) and 3.9 (intangibles).
Preparacion PrepararFormato3_8(const ContextoLibro& c);
Preparacion PrepararFormato3_9(const ContextoLibro& c);
// The intangibles' two work tables of format 3.9 and of the electronic book 3.9, made afresh in
// one transaction: each asset's cost (34) and amortisation (39) balance pairs with its voucher
// in `activos`, the analysis accounts 34 in `cuentas`; the sums run from the opening to the
// period `periodo`. Answers the rows of `activos`.
std::int64_t ConstruirIntangibles(const ContextoLibro& c, const std::string& activos, const std::string& cuentas,
                                  int periodo);
// The fixed-asset register 7.1.
Preparacion PrepararFormato7_1(const ContextoLibro& c);

// The configuration windows of the options window's "C&onfigurar Reporte", shown modally over
// `dueno`: the equity statement's layout (3.19), the capital data (3.16) and the inventory-book
// accounts (3.8, 3.9; `codigo` is the selector code).
void MostrarConfiguracionPatrimonio(const common::ParametrosdeSesion& sesion, QWidget* dueno);
void MostrarConfiguraCapital(const common::ParametrosdeSesion& sesion, QWidget* dueno);
void MostrarConfiguraLibros(const common::ParametrosdeSesion& sesion, int codigo, QWidget* dueno);

} // namespace vorlan::plugins::libros
