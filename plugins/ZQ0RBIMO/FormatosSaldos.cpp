// The formats of the inventory-and-balance book that print straight from the balance tables of
// the company-year database: no work table, only the definition, the selection of the balance
// rows, the heading values and the bindings of the definition's aliases. One row of data per
// format.
#include <array>
#include <sstream>
#include <string>

#include "Constructores.h"
#include "RBimonetario.h"

namespace vorlan::plugins::libros {

namespace {

// What the selection keeps, besides the account range.
enum class Filas {
    Cuentas,       // account rows only ({Sa.Tipo} = '01')
    Auxiliares,    // account rows and account-with-auxiliary rows ('01' or '02')
};

// How the accounts are written in the selection.
enum class Forma {
    Rango,     // {Sa.Cuenta} >= 'desde   ' And {Sa.Cuenta} <= 'hasta999'
    Entre,     // {Sa.Cuenta} IN 'desde   ' TO 'desde999'
};

// The definition, its tax-authority variant and the heading order are the selector row's.
struct FormatoSaldos {
    int codigo;
    Filas filas;
    Forma forma;
    std::array<const char*, 4> rangos;   // pairs desde, hasta; the second pair may be empty
    const char* extra;                   // appended to the selection
    const char* vinculos;                // the definition's aliases to bind, in order
};

constexpr FormatoSaldos kFormatos[] = {
    {1011, Filas::Cuentas, Forma::Rango, {"10", "103", "", ""}, "", "Sa Tr Pl"},
    {1012, Filas::Cuentas, Forma::Rango, {"104", "109", "", ""}, "", "Sa Tr Pl Au Ba"},
    {3032, Filas::Cuentas, Forma::Rango, {"10", "109", "", ""}, "", "Sa Pl Ba"},
    {3033, Filas::Auxiliares, Forma::Entre, {"12", "12", "", ""}, "", "Sa SN Pl Au"},
    {3034, Filas::Auxiliares, Forma::Rango, {"14", "14", "", ""}, "", "Sa SN Pl Au"},
    {3035, Filas::Auxiliares, Forma::Rango, {"16", "16", "", ""}, "", "Sa SN Pl Au"},
    {3036, Filas::Auxiliares, Forma::Rango, {"19", "19", "", ""}, "", "Sa SN Pl Au"},
    {30310, Filas::Cuentas, Forma::Rango, {"40", "40", "", ""}, "", "Sa Pl"},
    {30311, Filas::Auxiliares, Forma::Rango, {"41", "41", "", ""}, "", "Sa Pl Au SN"},
    {30312, Filas::Auxiliares, Forma::Rango, {"42", "42", "", ""}, "", "Sa Pl Au SN"},
    {30313, Filas::Auxiliares, Forma::Rango, {"46", "46", "", ""}, "", "Sa Pl Au SN"},
    {30314, Filas::Auxiliares, Forma::Rango, {"47", "47", "", ""}, "", "Sa Pl Au SN"},
    {30315, Filas::Cuentas, Forma::Rango, {"37", "37", "49", "49"}, "", "Sa Pl Tr"},
    {30331, Filas::Auxiliares, Forma::Rango, {"13", "13", "", ""}, " And {Pl.Analisis}", "Sa SN Pl Au"},
    {30332, Filas::Auxiliares, Forma::Rango, {"44", "44", "", ""}, "", "Sa Pl Au SN"},
    {30333, Filas::Auxiliares, Forma::Entre, {"18", "18", "", ""}, "", "Sa SN Pl Au"},
    {30334, Filas::Auxiliares, Forma::Rango, {"45", "45", "", ""}, "", "Sa Pl Au SN"},
    {30335, Filas::Auxiliares, Forma::Rango, {"43", "43", "", ""}, "", "Sa Pl Au SN"},
};

std::string Cuentas(const FormatoSaldos& f, int longitud) {
    const auto una = [&](const char* desde, const char* hasta) {
        if (f.forma == Forma::Entre)
            return "{Sa.Cuenta} IN '" + CuentaDesde(desde, longitud) + "' TO '" + CuentaHasta(hasta, longitud) + "'";
        return RangoCuentas(desde, hasta, longitud);
    };
    if (*f.rangos[2] == '\0') return una(f.rangos[0], f.rangos[1]);
    // Two ranges: either one, under the account-row condition.
    return "(" + una(f.rangos[0], f.rangos[1]) + " Or " + una(f.rangos[2], f.rangos[3]) + ")";
}

// The company table an alias of these definitions reads: the balances of the chosen currency
// (Sa, SN), the processing period's journal lines, the chart, the auxiliaries, the banks.
const std::string& TablaDe(const ContextoLibro& c, const std::string& alias) {
    if (alias == "Sa") return c.B();
    if (alias == "SN") return c.D();
    if (alias == "Tr") return c.tablas.Tr;
    if (alias == "Pl") return c.tablas.Pl;
    if (alias == "Au") return c.tablas.Au;
    return c.tablas.Ba;
}

std::string Seleccion(const FormatoSaldos& f, int longitud) {
    const std::string cuentas = Cuentas(f, longitud);
    // Two ranges read "{Sa.Tipo} = '01' And (range Or range)".
    if (*f.rangos[2] != '\0') return std::string("{Sa.Tipo} = '01' And ") + cuentas + f.extra;
    return (f.filas == Filas::Cuentas ? kTipoUno : kTiposDos) + cuentas + f.extra;
}

} // namespace

std::optional<Preparacion> PrepararFormatoDeSaldos(const ContextoLibro& c, int codigo) {
    const FormatoSaldos* f = nullptr;
    for (const auto& x : kFormatos)
        if (x.codigo == codigo) f = &x;
    const FilaSelector* fila = BuscarSelector(codigo);
    if (!f || !fila) return std::nullopt;

    Preparacion p;
    p.archivo = DefinicionReporte(*fila, c.sunat, c.libro);
    p.seleccion = Seleccion(*f, c.sesion.tiLongCta);
    if (fila->cabecera == Cabecera::Libro) ParametrosCabeceraLibro(c, p);
    else ParametrosCabeceraFormato(c, p);
    std::istringstream vinculos(f->vinculos);
    for (std::string alias; vinculos >> alias;) p.tablas.emplace_back(alias, TablaDe(c, alias));
    p.orientacion = 0;
    return p;
}

} // namespace vorlan::plugins::libros
