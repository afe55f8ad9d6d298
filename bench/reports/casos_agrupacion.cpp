// The grouping reports' cases: the summary of every grouping (an empty grouping box) over the
// whole year's document dates (processing period 13), with the classes 6 and 7 marked for
// groupings, against one plain read of the year's lines.
#include <cstdio>

#include "CasosReporte.h"
#include "NombresTablas.h"
#include "ZQ0RGROU/AgrupacionDatos.h"

namespace vorlan::bench {

namespace {

const RegistroCaso registroAgrupacion("agrupacion", [](AnioReportes& a) {
    auto& c = a.compania;
    plugins::agrupacion::EntradaAgrupacion e;
    e.sistema = &c.s.BaseSistemaLocal;
    e.empresa = &c.db();
    e.trabajo = &c.s.BaseTrabajo;
    e.tablaLineas = "ZLineasAgBench";
    e.tablaResumen = "ZResumenAgBench";
    e.tablaResultado = "ZResultadoAgBench";
    e.anio = "2024";
    e.mes = "13";
    e.longitudCuenta = 7;
    e.desde = *db::Date::make(2024, 1, 1);
    e.hasta = *db::Date::make(2024, 12, 31);
    std::int64_t filas = 0;
    double t = 0;
    {
        // The expense and income accounts marked for groupings only while the report runs: the
        // transaction is rolled back, so the year stays as the other cases read it.
        auto marcas = c.db().transaction();
        c.db().execute("UPDATE " + db::quoteName(common::NombreTablaAnual("Pl", "2024")) +
                       " SET Costo_Egreso = 1 WHERE Cuenta LIKE '6%'");
        c.db().execute("UPDATE " + db::quoteName(common::NombreTablaAnual("Pl", "2024")) +
                       " SET Costo_Ingreso = 1, Ingreso_Egreso = 'A' WHERE Cuenta LIKE '7%'");
        t = mediana([&] { filas = plugins::agrupacion::GenerarTablasAgrupacion(e); });
    }
    long long leidas = 0;
    const double p = LecturaPiso(c, "Cuenta, Auxiliar, Grupo, Tipo, Numero, Abreviatura, Numero_Documento, Fecha_Documento, "
                                    "Detalle, DebeMN, HaberMN, Moneda, DebeME, HaberME", "", leidas);
    std::printf("   %lld líneas de la agrupación\n", static_cast<long long>(filas));
    std::printf("   resumen de agrupación 01-13: %.3f s; lectura de las líneas (%lld filas): %.3f s; razón %.2f\n", t, leidas, p,
                p > 0 ? t / p : 0.0);
    return 0;
});

} // namespace

} // namespace vorlan::bench
