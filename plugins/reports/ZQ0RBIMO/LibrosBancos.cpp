// The cash-and-bank book of every cash and bank account (1013) and the bank book of one bank
// account (610 and 620 with "Libro Auxiliar del Banco"): both print "CajayBancos.rpt" from the
// balances, the chart and the month's journal lines of the company-year database.
#include <stdexcept>

#include "Constructores.h"
#include "SelectorLibros.h"
#include "db/database.h"
#include "db/text.h"

namespace vorlan::plugins::libros {

namespace {

// The eight heading values of "CajayBancos.rpt", in its order; only the title differs.
void CabeceraCajayBancos(const ContextoLibro& c, const char* titulo, Preparacion& p) {
    const auto& s = c.sesion;
    p.parametros.push_back(ParametroMesPro(s));
    p.parametros.push_back({"CIA", db::Value(s.tcCia), 4});
    p.parametros.push_back({"LONGCTA", db::Value(static_cast<std::int64_t>(s.tiLongCta)), 0});
    p.parametros.push_back({"MESANO", db::Value(std::string(titulo) + MesAnoCabecera(s)), 4});
    p.parametros.push_back({"FECSYS", db::Value(s.tcFechSys), 4});
    p.parametros.push_back({"USER", db::Value(s.tpsUserName), 4});
    p.parametros.push_back({"MONEDA", db::Value(std::string(c.Moneda())), 4});
    p.parametros.push_back({"RUC", db::Value(s.tcRUC), 4});
}

Preparacion LibroCajayBancos(const ContextoLibro& c, const char* titulo, std::string seleccion) {
    Preparacion p;
    p.archivo = "CajayBancos.rpt";
    p.seleccion = std::move(seleccion);
    CabeceraCajayBancos(c, titulo, p);
    p.tablas = {{"Sa", c.B()}, {"Pl", c.tablas.Pl}, {"Tr", c.tablas.Tr}};
    p.orientacion = 0;
    return p;
}

} // namespace

Preparacion ParametrosLibroCajayBancos(const ContextoLibro& c) {
    return LibroCajayBancos(c, "LIBRO CAJA Y BANCOS A ", kTipoUno + RangoCuentas("10", "10", c.sesion.tiLongCta));
}

BancoLibro BuscarBanco(const ContextoLibro& c) {
    if (!c.sesion.tdbEmpresa) throw std::runtime_error("No hay una empresa abierta.");
    const std::string buscada = db::text::trim(c.cuenta);
    auto q = c.sesion.tdbEmpresa->prepare("SELECT Cuenta, Moneda FROM " + db::quoteName(c.tablas.Ba) +
                                          " WHERE Cuenta = ?1 LIMIT 1");
    q.bind(1, db::Value(buscada));
    if (buscada.empty() || !q.step())
        throw std::runtime_error("La cuenta \"" + buscada + "\" no está registrada en Bancos.");
    BancoLibro b{db::text::trim(q.columnText(0)), q.isNull(1) ? std::string() : db::text::trim(q.columnText(1))};
    // The code goes into the report's selection between quotes.
    if (b.cuenta.find_first_of("'{}") != std::string::npos)
        throw std::runtime_error("La cuenta \"" + b.cuenta + "\" no es un código de cuenta válido.");
    return b;
}

Preparacion ParametrosLibroBancos(const ContextoLibro& c) {
    // Only a bank of the year is printed; its currency decides whether type-800 vouchers are shown.
    const BancoLibro b = BuscarBanco(c);
    std::string seleccion = std::string(kTipoUno) + "{Sa.Cuenta} = '" + b.cuenta + "'";
    if (!b.moneda.empty() && b.moneda != "000001") seleccion += " And {Tr.Tipo} <> '800'";
    return LibroCajayBancos(c, "LIBRO BANCOS A ", std::move(seleccion));
}

} // namespace vorlan::plugins::libros
