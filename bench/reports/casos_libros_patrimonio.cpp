// The statement of changes in equity (format 3.19) on the generated year, with the shipped
// layout: the builder (its balance look-ups and work table) against one plain read of the balance
// rows it reads (the two-digit accounts 10 to 59 of the year's result and the layout's accounts,
// with their 28 period columns).
#include <cstdio>

#include "CasosReporte.h"
#include "SesionReportes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/Constructores.h"
#include "ZQ0RBIMO/DisenoPatrimonio.h"
#include "common/clsCadenas.h"
#include "db/text.h"

namespace vorlan::bench {
namespace {

int LibroPatrimonio(AnioReportes& a) {
    auto& s = a.compania.s;
    plugins::Archivodb gestor([](int) {});
    // The layout tables with the shipped rows, as the structure check makes them.
    TablasConfiguracion(a, gestor, {"PatNom", "PatTit", "PatCue"});
    const common::ParametrosdeSesion p = SesionReportes(a);
    const auto tablas = plugins::libros::InitLegalBookTableNames(p);
    plugins::libros::ContextoLibro c{p, gestor, tablas, {}};
    c.trabajo[0] = gestor.FileTemp(s.BaseTrabajo);

    // The plain read: the same balance rows, once each.
    std::string columnas = "Cuenta";
    for (int i = 0; i < 28; ++i) columnas += ", " + db::quoteName(common::clsCadenas::ColumnaSaldo(i));
    std::vector<std::string> cuentas;
    for (const auto& f : plugins::libros::LeerCuentasPatrimonio(s.BaseEmpresa))
        for (const auto& cuenta : f.cuenta)
            if (!db::text::trim(cuenta).empty()) cuentas.push_back(common::clsCadenas::PadRight(cuenta, 7));
    const std::string desde = " FROM " + db::quoteName(tablas.Sa);
    long long filas = 0;
    const auto leer = [&](db::Statement& q) {
        while (q.step()) {
            for (int i = 0; i < q.columnCount(); ++i) (void)q.column(i);
            ++filas;
        }
    };
    const double piso = mediana([&] {
        filas = 0;
        auto clases = s.BaseEmpresa.prepare("SELECT " + columnas + desde +
                                            " WHERE Cuenta BETWEEN ?1 AND ?2 AND Tipo = '01' AND Longitud = 2");
        clases.bind(1, db::Value(plugins::libros::CuentaDesde("10", 7))).bind(2, db::Value(plugins::libros::CuentaDesde("59", 7)));
        leer(clases);
        auto cuenta = s.BaseEmpresa.prepare("SELECT " + columnas + desde +
                                            " WHERE Cuenta = ?1 AND Auxiliar = '' AND Centro_de_Costo = ''");
        for (const auto& codigo : cuentas) {
            cuenta.reset();
            cuenta.bind(1, db::Value(codigo));
            leer(cuenta);
        }
    });
    std::printf("   lectura de las filas de saldos (%lld filas): %.4f s\n", filas, piso);

    int registros = 0;
    const double t = mediana([&] { registros = plugins::libros::PrepararFormato3_19(c).registros; });
    std::printf("   Estado de Cambios en el Patrimonio Neto (Formato 3.19): %d filas: %.4f s (%.1f veces la lectura)\n",
                registros, t, piso > 0 ? t / piso : 0.0);
    std::fflush(stdout);
    s.BaseTrabajo.dropTable(c.trabajo[0]);
    return 0;
}

const RegistroCaso registroLibroPatrimonio("libros_3_19", [](AnioReportes& a) {
    try {
        return LibroPatrimonio(a);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "libros_3_19: %s\n", e.what());
        return 1;
    }
});

} // namespace
} // namespace vorlan::bench
