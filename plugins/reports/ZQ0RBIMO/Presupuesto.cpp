// The budget reports: the budget execution of expenses (57) and of income (90) on
// "EjecucionPresupuestal.rpt", the monthly budget of income (91) and of expenses (92) on
// "ResumendePresupuesto.rpt", each over the year's budget elements of its kind, down to the level
// chosen in the window.
#include <stdexcept>

#include "Constructores.h"

namespace vorlan::plugins::libros {

Preparacion ParametrosPresupuesto(const ContextoLibro& c, int codigo) {
    const bool ejecucion = codigo == 57 || codigo == 90;
    const bool ingresos = codigo == 90 || codigo == 91;
    if (!ejecucion && codigo != 91 && codigo != 92) throw std::invalid_argument("Reporte de presupuesto no válido.");
    const auto& s = c.sesion;
    const std::string& niveles = ingresos ? s.tcNivelesIngresos : s.tcNivelesEgresos;
    const bool digito = !niveles.empty() && niveles[0] >= '0' && niveles[0] <= '9';

    Preparacion p;
    p.archivo = ejecucion ? "EjecucionPresupuestal.rpt" : "ResumendePresupuesto.rpt";
    if (c.nivel > 0) p.seleccion = "{Pr.Longitud} <= " + std::to_string(c.nivel);
    const std::string titulo =
        std::string(ejecucion ? "EJECUCION PRESUPUESTAL DE " : "PRESUPUESTO MENSUAL DE ") + (ingresos ? "IN" : "E") + "GRESOS";
    p.parametros.push_back({"CIA", db::Value(s.tcCia), 4});
    p.parametros.push_back({"MESANO", db::Value(titulo), 4});
    p.parametros.push_back({"FECSYS", db::Value(s.tcFechSys), 4});
    p.parametros.push_back({"MONEDA", db::Value(std::string(c.Moneda())), 4});
    p.parametros.push_back({"USER", db::Value(s.tpsUserName), 4});
    p.parametros.push_back(ParametroMesPro(s));
    p.parametros.push_back({"LONGCTA", db::Value(static_cast<std::int64_t>(digito ? niveles[0] - '0' : 0)), 0});
    p.parametros.push_back({"RUC", db::Value(s.tcRUC), 4});
    p.parametros.push_back({"SUBTITULO", db::Value("PERIODO " + MesAnoCabecera(s)), 4});
    p.tablas = {{"Pr", ingresos ? c.tablas.El : c.tablas.Pr}};
    p.orientacion = 0;
    return p;
}

} // namespace vorlan::plugins::libros
