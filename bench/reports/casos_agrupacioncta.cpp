// The grouping reports on the generated year: the lines of the busiest income account per
// grouping code, and the comparison of every income and cost account, over the whole year's
// dates, each against one plain read of the same lines. The year has no groupings: for the run
// the classes 6 and 7 take part as cost and income and every line's code is its account's first
// three digits; these changes are rolled back at the end.
#include <cstdio>
#include <string>

#include "CasosReporte.h"
#include "ComparativoAgrupacion.h"
#include "ZQ0ARCDB/Archivodb.h"

namespace {

using namespace vorlan;

int Agrupaciones(bench::AnioReportes& a) {
    auto& c = a.compania;
    auto& e = c.s.BaseEmpresa;
    auto tx = e.transaction();
    const std::string ano = c.s.AnoProceso;
    const std::string plan = db::quoteName("Pl" + ano);
    e.execute("UPDATE " + plan + " SET Costo_Ingreso = 1, Ingreso_Egreso = 'A' WHERE Cuenta LIKE '7%'");
    e.execute("UPDATE " + plan + " SET Costo_Egreso = 1, Ingreso_Egreso = 'B' WHERE Cuenta LIKE '6%'");
    for (int p = 1; p <= 13; ++p)
        e.execute("UPDATE " + test::recovery::Compania::tr(p) + " SET Grupo = substr(Cuenta, 1, 3), NGrupo = 0");
    std::string cuenta;
    {
        auto st = e.prepare("SELECT Cuenta, COUNT(*) AS n FROM " + test::recovery::Compania::tr(5) +
                            " WHERE Cuenta LIKE '7%' GROUP BY Cuenta ORDER BY n DESC LIMIT 1");
        if (st.step()) cuenta = st.columnText(0);
    }

    plugins::agrupacion::DatosAgrupacion d;
    d.empresa = &e;
    d.trabajo = &c.s.BaseTrabajo;
    d.ano = ano;
    d.mes = "13";
    d.lineas = "ZB0021";
    d.resumen = "ZB0022";
    plugins::Archivodb gestor;
    plugins::agrupacion::CrearTablas(gestor, c.s.BaseSistemaLocal, d, 7);
    plugins::agrupacion::OpcionesAgrupacion o;
    o.cuenta = cuenta;
    o.inicial = *db::Date::make(std::stoi(ano), 1, 1);
    o.final = *db::Date::make(std::stoi(ano), 12, 31);
    o.textoInicial = "01/01/" + ano;
    o.textoFinal = "31/12/" + ano;

    const double porCuenta = bench::mediana([&] { (void)plugins::agrupacion::GenerarAgrupacionxCC(d, o); });
    long long leidasCuenta = 0;
    const double pisoCuenta = bench::LecturaPiso(c, "*", "Cuenta = '" + cuenta + "'", leidasCuenta);
    std::printf("agrupación en cuenta %s: %.3f s, lectura de %lld líneas %.3f s, razón %.2f (meta <= 5)\n", cuenta.c_str(), porCuenta,
                leidasCuenta, pisoCuenta, porCuenta / pisoCuenta);

    const double comparativo = bench::mediana([&] { (void)plugins::comparativo::GenerarComparativodeAgrupacion(d, o); });
    long long leidas = 0;
    const double piso = bench::LecturaPiso(c, "*", "Cuenta LIKE '6%' OR Cuenta LIKE '7%'", leidas);
    std::printf("comparativo de agrupación: %.3f s, lectura de %lld líneas %.3f s, razón %.2f (meta <= 5)\n", comparativo, leidas,
                piso, comparativo / piso);
    c.s.BaseTrabajo.dropTable(d.lineas);
    c.s.BaseTrabajo.dropTable(d.resumen);
    return 0;
}

const bench::RegistroCaso registroAgrupaciones("agrupaciones", Agrupaciones);

} // namespace
