// The legal books' expense analysis by cost centre over the whole year (processing period 13,
// accounts of seven digits), against one plain read of the cost-centre balance rows it lists.
#include <cstdio>

#include "CasosReporte.h"
#include "NombresTablas.h"
#include "SesionReportes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/Constructores.h"
#include "clsCadenas.h"

namespace vorlan::bench {

namespace {

const RegistroCaso registroLibrosGasto("libros_gasto", [](AnioReportes& a) {
    auto& c = a.compania;
    const common::ParametrosdeSesion p = SesionReportes(a);
    plugins::Archivodb gestor;
    const plugins::libros::TablasLibro tablas = plugins::libros::InitLegalBookTableNames(p);
    plugins::libros::ContextoLibro contexto{p, gestor, tablas};
    contexto.trabajo[0] = "ZGastoBench";
    // Has to agree with the length of 7 the plain read filters on, because the row counts of both
    // are compared at the end.
    contexto.nivel = 7;
    std::int32_t filas = 0;
    const double t = mediana([&] { filas = plugins::libros::PrepararAnalisisdeGasto(contexto).registros; });

    std::string columnas;
    // Balance columns 0 to 25, each with its comma in front so that the list can follow Pl.Nombre
    // directly in the SELECT.
    for (int k = 0; k < 26; ++k) columnas += ", " + common::clsCadenas::ColumnaSaldo(k);
    long long leidas = 0;
    const double piso = mediana([&] {
        leidas = 0;
        // The join takes the cost centre's name from the chart, which leaves out rows whose centre
        // is not in it. The account itself is only tested with EXISTS, so that check drops
        // accounts missing from the chart without ever multiplying rows.
        auto st = c.db().prepare("SELECT Sa.Cuenta, Sa.Centro_de_Costo, Pl.Nombre" + columnas + " FROM " +
                                 db::quoteName(tablas.Sa) + " Sa INNER JOIN " + db::quoteName(tablas.Pl) +
                                 " Pl ON Pl.Cuenta = Sa.Centro_de_Costo WHERE Sa.Tipo = '03' AND length(trim(Sa.Cuenta)) = 7 AND EXISTS (SELECT 1 FROM " + db::quoteName(tablas.Pl) + " Pa WHERE Pa.Cuenta = Sa.Cuenta)");
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
            ++leidas;
        }
    });
    std::printf("   %d filas del análisis de gasto\n", filas);
    std::printf("   análisis de gasto 01-13: %.3f s; lectura de las filas de centro de costo (%lld filas): %.3f s; razón %.2f\n", t,
                leidas, piso, piso > 0 ? t / piso : 0.0);
    // The plain read doubles as a check on the report: the case succeeds only when both give the
    // same number of rows, zero on both sides included. A change to the report's row selection
    // therefore needs the same change in the query above.
    return filas == leidas ? 0 : 1;
});

} // namespace

} // namespace vorlan::bench
