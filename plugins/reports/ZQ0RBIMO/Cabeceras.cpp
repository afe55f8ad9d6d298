/*
 * Builds the account bounds, the record selection text and the header parameters of the reports.
 * Short prefixes are padded to full-length bounds before they enter the selection. Both public
 * header functions go through one routine, so they give the same values and differ only in order.
 */
#include "Constructores.h"

#include "ListasReporte.h"
#include "db/value.h"

namespace vorlan::plugins::libros {

// A space sorts before the digits, so the bound precedes the longer codes under the prefix: 10 at
// length 5 becomes 10 and three spaces. A longer prefix is returned uncut.
std::string CuentaDesde(std::string_view prefijo, int longitud) {
    std::string t(prefijo);
    if (static_cast<int>(t.size()) < longitud) t.append(static_cast<std::size_t>(longitud) - t.size(), ' ');
    return t;
}

// 103 at length 5 becomes 10399, the last numeric code under that prefix.
std::string CuentaHasta(std::string_view prefijo, int longitud) {
    std::string t(prefijo);
    if (static_cast<int>(t.size()) < longitud) t.append(static_cast<std::size_t>(longitud) - t.size(), '9');
    return t;
}

std::string RangoCuentas(std::string_view desde, std::string_view hasta, int longitud) {
    return "{Sa.Cuenta} >= '" + CuentaDesde(desde, longitud) + "' And {Sa.Cuenta} <= '" + CuentaHasta(hasta, longitud) +
           "'";
}

std::string MesAnoCabecera(const common::ParametrosdeSesion& sesion) {
    return common::NombrePeriodoReporte(std::stoi(sesion.tcMesPro)) + " " + sesion.tcAnoPro;
}

common::ParametroReporte ParametroMesPro(const common::ParametrosdeSesion& sesion) {
    return {"MESPRO", db::Value(static_cast<std::int64_t>(std::stoi(sesion.tcMesPro))), 0};
}

namespace {

void Cabecera(const ContextoLibro& c, Preparacion& p, bool rucPrimero) {
    const auto& s = c.sesion;
    p.parametros.push_back({"CIA", db::Value(s.tcCia), 4});
    p.parametros.push_back(ParametroMesPro(s));
    p.parametros.push_back({"MESANO", db::Value(MesAnoCabecera(s)), 4});
    p.parametros.push_back({"USER", db::Value(s.tpsUserName), 4});
    const common::ParametroReporte ruc{"RUC", db::Value(s.tcRUC), 4};
    const common::ParametroReporte moneda{"MONEDA", db::Value(std::string(c.Moneda())), 4};
    // Only these two swap places: RUC then MONEDA for the book, MONEDA then RUC for the format.
    p.parametros.push_back(rucPrimero ? ruc : moneda);
    p.parametros.push_back(rucPrimero ? moneda : ruc);
}

} // namespace

void ParametrosCabeceraLibro(const ContextoLibro& c, Preparacion& p) { Cabecera(c, p, true); }
void ParametrosCabeceraFormato(const ContextoLibro& c, Preparacion& p) { Cabecera(c, p, false); }

} // namespace vorlan::plugins::libros
