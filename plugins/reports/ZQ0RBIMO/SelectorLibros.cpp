/*
 * Maps a selector code to one constant row, which carries everything that differs between the
 * reports. The builders have different signatures, so small adapters give them the single one the
 * Constructor pointer takes. A caller finds the row with BuscarSelector and runs its construir;
 * DefinicionReporte and DatosReporte then work out the file name and the database from the same
 * row and the ticked options. A new report therefore needs a row and, if its builder is new, an
 * adapter.
 */
#include "SelectorLibros.h"

#include <algorithm>
#include <array>

namespace vorlan::plugins {

namespace libros {

namespace {

// One builder serves many rows, so the code is passed on to tell it which format to prepare.
std::optional<Preparacion> DeSaldos(const ContextoLibro& c, int codigo) { return PrepararFormatoDeSaldos(c, codigo); }
// ParametrosPresupuesto returns a plain Preparacion, so this adapter does not answer empty: a code
// other than 57, 90, 91 or 92 throws std::invalid_argument.
std::optional<Preparacion> Presupuesto(const ContextoLibro& c, int codigo) { return ParametrosPresupuesto(c, codigo); }
// The unnamed parameter is the selector code, dropped because this builder serves a single row;
// the adapters from Inventarios on do the same.
std::optional<Preparacion> Gasto(const ContextoLibro& c, int) { return PrepararAnalisisdeGasto(c); }
// Both print a bank of the year alone: the bank book looks its account up as it builds; the
// reconciliation is refused with the bank book's message before it builds.
std::optional<Preparacion> Bancos(const ContextoLibro& c, int) {
    // With the box ticked the row's report is replaced altogether: another builder here, another
    // definition and database in the two functions at the end.
    if (c.libro) return ParametrosLibroBancos(c);
    // The answer is dropped on purpose: the call is made for the exception it throws when the
    // account is no bank of the year.
    BuscarBanco(c);
    return PrepararConciliacionBancaria(c);
}
std::optional<Preparacion> Inventarios(const ContextoLibro& c, int) { return PrepararInventariosyBalances(c); }
std::optional<Preparacion> F3_8(const ContextoLibro& c, int) { return PrepararFormato3_8(c); }
std::optional<Preparacion> F3_9(const ContextoLibro& c, int) { return PrepararFormato3_9(c); }
std::optional<Preparacion> F3_16(const ContextoLibro& c, int) { return PrepararFormato3_16(c); }
std::optional<Preparacion> F3_19(const ContextoLibro& c, int) { return PrepararFormato3_19(c); }
std::optional<Preparacion> F7_1(const ContextoLibro& c, int) { return PrepararFormato7_1(c); }

// Shorthands that keep each row of the table on one line. The options column holds joined bits, so
// it must be tested with & and not with ==: code 3039 has ConSunat | ConConfigurar, 2 | 8 = 10.
constexpr auto N = ListaNiveles::Ninguna;
constexpr auto P = Cabecera::Constructor;
constexpr auto L = Cabecera::Libro;
constexpr auto F = Cabecera::Formato;

// clang-format off
constexpr std::array<FilaSelector, 31> kTabla{{
    {57, "Ejecución Presupuestal Egresos", ConNiveles, ListaNiveles::Egresos, "EjecucionPresupuestal.rpt", "D", true, P, false, Presupuesto},
    {62, "Análisis de Gasto", ConNiveles, ListaNiveles::Cuentas, "AnalisisdeGasto.rpt", "Dmm", false, P, false, Gasto},
    {90, "Ejecución Presupuestal Ingresos", ConNiveles, ListaNiveles::Ingresos, "EjecucionPresupuestal.rpt", "D", true, P, false, Presupuesto},
    {91, "Presupuesto Mensual Ingresos", ConNiveles, ListaNiveles::Ingresos, "ResumendePresupuesto.rpt", "D", true, P, false, Presupuesto},
    {92, "Presupuesto Mensual Egresos", ConNiveles, ListaNiveles::Egresos, "ResumendePresupuesto.rpt", "D", true, P, false, Presupuesto},
    {610, "Conciliación Bancaria", ConLibro, N, "ConciliacionBancaria.rpt", "Dmm", true, P, false, Bancos},
    {620, "Conciliación Bancaria", ConLibro, N, "ConciliacionBancaria.rpt", "Dmm", true, P, true, Bancos},
    {1011, "Detalle de los Movimientos del Efectivo Formato 1.1", SinOpciones, N, "Formato1_1.rpt", "D", true, F, false, DeSaldos},
    {1012, "Movimiento de la Cuenta Corriente Bancos Formato 1.2", SinOpciones, N, "Formato1_2.rpt", "D", true, F, false, DeSaldos},
    {3030, "Resumen de Inventarios", SinOpciones, N, "InventariosyBalances.rpt", "D", true, P, true, Inventarios},
    {3032, "Caja y Bancos Formato 3.2", ConSunat, N, "Formato3_2", "D", true, L, false, DeSaldos},
    {3033, "Clientes Formato 3.3", ConSunat, N, "Formato3_3", "D", true, F, false, DeSaldos},
    {3034, "Cuentas por Cobrar Accionistas Formato 3.4", SinOpciones, N, "Formato3_4.rpt", "D", true, F, false, DeSaldos},
    {3035, "Cuentas por Cobrar Diversas Formato 3.5", ConSunat, N, "Formato3_5", "D", true, F, false, DeSaldos},
    {3036, "Provisión de Cuentas de Cobranza Dudosa Formato 3.6", SinOpciones, N, "Formato3_6.rpt", "D", true, F, false, DeSaldos},
    {3038, "Valores Formato 3.8", ConConfigurar, N, "Formato3_8.rpt", "Dmm", false, P, false, F3_8},
    {3039, "Intangibles Formato 3.9", ConSunat | ConConfigurar, N, "Formato3_9", "Dmm", true, P, false, F3_9},
    {7010, "Registro de Activos Fijos Formato 7.1", SinOpciones, N, "FORMATO7_1.rpt", "Dmm", false, P, false, F7_1},
    {30310, "Tributos por Pagar Formato 3.10", SinOpciones, N, "Formato3_10.rpt", "D", true, F, false, DeSaldos},
    {30311, "Remuneraciones por Pagar Formato 3.11", ConSunat, N, "Formato3_11", "D", true, F, false, DeSaldos},
    {30312, "Proveedores Formato 3.12", ConSunat, N, "Formato3_12", "D", true, F, false, DeSaldos},
    {30313, "Cuentas por Pagar Diversas Formato 3.13", ConSunat, N, "Formato3_13", "D", true, F, false, DeSaldos},
    {30314, "Cuentas por Pagar Diversas Relacionadas Formato 3.14", SinOpciones, N, "Formato3_14.rpt", "D", true, F, false, DeSaldos},
    {30315, "Ganancias Diferidas Formato 3.15", SinOpciones, N, "Formato3_15.rpt", "D", true, F, false, DeSaldos},
    {30316, "Capital Formato 3.16", ConSunat | ConConfigurar, N, "Formato3_16", "D", true, P, false, F3_16},
    {30319, "Estado de Cambios en el Patrimonio Neto Formato 3.19", ConConfigurar, N, "Formato3_19.rpt", "Dmm", false, P, false, F3_19},
    {30331, "Cuentas por Cobrar Comerciales Relacionadas", SinOpciones, N, "Formato13.rpt", "D", true, F, true, DeSaldos},
    {30332, "Cuentas por Pagar a los Accionistas (Socios), Directores y Gerentes", SinOpciones, N, "Formato44.rpt", "D", true, F, true, DeSaldos},
    {30333, "Servicios y otros Contratados por Adelantado", SinOpciones, N, "Formato18.rpt", "D", true, F, true, DeSaldos},
    {30334, "Obligaciones Financieras", SinOpciones, N, "Formato45.rpt", "D", true, F, true, DeSaldos},
    {30335, "Cuentas por Pagar Comerciales Relacionadas", SinOpciones, N, "Formato43.rpt", "D", true, F, true, DeSaldos},
}};
// clang-format on

} // namespace

// The span looks at a constant array that lives as long as the program, so pointers to its rows
// may be kept.
std::span<const FilaSelector> TablaSelector() { return kTabla; }

// A linear search that answers the first match: the codes must be unique, while their order does
// not matter here. The pointer leads into the table passed in, so a caller's own table must
// outlive it; the options window keeps such a pointer for its whole life.
const FilaSelector* BuscarSelector(int codigo, std::span<const FilaSelector> tabla) {
    const auto i = std::find_if(tabla.begin(), tabla.end(), [codigo](const FilaSelector& f) { return f.codigo == codigo; });
    return i == tabla.end() ? nullptr : &*i;
}

std::string DatosReporte(const FilaSelector& fila, bool libro) {
    // Both conditions are needed. Code 610 gives "D" with the box ticked and "Dmm" without it,
    // while 3038, which lacks ConLibro, stays at "Dmm" whatever the box says.
    return (fila.opciones & ConLibro) && libro ? "D" : fila.datos;
}

std::string DefinicionReporte(const FilaSelector& fila, bool sunat, bool libro) {
    if ((fila.opciones & ConLibro) && libro) return "CajayBancos.rpt";
    // Rows with ConSunat store the name without its extension, added here: 3033 gives
    // "Formato3_3S.rpt" when ticked and "Formato3_3.rpt" when not. A row that gains or loses the
    // flag must have its definition changed to match.
    if (fila.opciones & ConSunat) return std::string(fila.definicion) + (sunat ? "S.rpt" : ".rpt");
    // The remaining rows hold the full file name already, so a ticked SUNAT box changes nothing
    // for them.
    return fila.definicion;
}

} // namespace libros

} // namespace vorlan::plugins
