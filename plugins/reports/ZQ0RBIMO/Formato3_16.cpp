// Format 3.16 (the capital accounts with the company's share-capital data) and the inventory
// summary (3030), both printed from the balance tables of the company-year database.
#include <stdexcept>

#include "CapitalDatos.h"
#include "Constructores.h"
#include "db/database.h"

namespace vorlan::plugins::libros {

Preparacion PrepararFormato3_16(const ContextoLibro& c) {
    // Read first, so a company without capital data gets the message before anything is prepared.
    const auto capital = LeerCapital(*c.sesion.tdbEmpresa);
    if (!capital) throw std::runtime_error("No existe configuración del Reporte...");
    Preparacion p;
    p.archivo = c.sunat ? "Formato3_16S.rpt" : "Formato3_16.rpt";
    // The same prefix at both ends takes in every account beginning with 50: with length 7, from
    // "50" and five blanks to "5099999".
    p.seleccion = std::string(kTiposDos) + RangoCuentas("50", "50", c.sesion.tiLongCta);
    // The six heading values must come before the five capital values, as the definition expects
    // its parameters in this order.
    ParametrosCabeceraFormato(c, p);
    p.parametros.push_back({"CAPITAL", db::Value(capital->Capital), 1});
    p.parametros.push_back({"VALOR", db::Value(capital->Valor), 1});
    p.parametros.push_back({"SUSCRITAS", db::Value(capital->Suscritas), 0});
    p.parametros.push_back({"PAGADAS", db::Value(capital->Pagadas), 0});
    p.parametros.push_back({"ACCIONISTAS", db::Value(capital->Accionistas), 0});
    // The alias stays "Sa" even when c.B() answers the foreign balances, so the selection above
    // serves both currencies.
    p.tablas = {{"Sa", c.B()}, {"Pl", c.tablas.Pl}, {"Au", c.tablas.Au}, {"SN", c.D()}};
    p.orientacion = 0;
    return p;
}

Preparacion PrepararInventariosyBalances(const ContextoLibro& c) {
    const auto& s = c.sesion;
    Preparacion p;
    p.archivo = "InventariosyBalances.rpt";
    p.seleccion = "({Sa.Tipo} = '01' OR {Sa.Tipo} = '02') AND {xCtb.Id} <= 5";
    // Listed here rather than through the shared heading helpers because LONGCTA and FECSYS stand
    // among the common values. A period "03" is passed as the number 3; text that is no number
    // makes stoi throw.
    p.parametros = {
        {"CIA", db::Value(s.tcCia), 4},
        {"MESPRO", db::Value(static_cast<std::int64_t>(std::stoi(s.tcMesPro))), 0},
        {"MESANO", db::Value("LIBRO INVENTARIOS Y BALANCES A " + MesAnoCabecera(s)), 4},
        {"LONGCTA", db::Value(static_cast<std::int64_t>(s.tiLongCta)), 0},
        {"FECSYS", db::Value(s.tcFechSys), 4},
        {"USER", db::Value(s.tpsUserName), 4},
        {"MONEDA", db::Value(std::string(c.Moneda())), 4},
        {"RUC", db::Value(s.tcRUC), 4},
    };
    p.tablas = {{"Sa", c.B()}, {"Pl", c.tablas.Pl}, {"Au", c.tablas.Au}, {"SN", c.D()}, {"xCtb", "xCtbBalance"}};
    p.orientacion = 0;
    return p;
}

} // namespace vorlan::plugins::libros
