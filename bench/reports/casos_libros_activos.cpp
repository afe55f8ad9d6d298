// The fixed-asset register 7.1 of the year, for 5,000 assets depreciated every month (added for
// the case and rolled back after it when the year has fewer), against one plain read of the
// assets' balance rows and master rows.
#include <cstdio>

#include "CasosReporte.h"
#include "NombresTablas.h"
#include "SesionReportes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "ZQ0RBIMO/Constructores.h"
#include "ZQ0SACTB/UDSaldosCTB.h"

namespace vorlan::bench {

namespace {

// Serves both as the number of assets inserted and as the count below which the 7.1 case inserts
// them. The generated codes stay distinct up to 10,000 assets, since they wrap on i % 10000.
constexpr int kActivos = 5000;
// Stems of the monthly credit columns, joined with "_Haber" in AgregarActivos, so the spelling has
// to match the table's columns, "Setiembre" included.
const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio",
                              "Julio", "Agosto", "Setiembre", "Octubre", "Noviembre", "Diciembre"};

// 5,000 assets on 3361101, 1,000 to 6,000 each, depreciated a twelfth of a tenth a month on 3951101.
void AgregarActivos(db::Database& b) {
    const std::string an = db::quoteName(common::NombreTablaAnual("AN", "2024"));
    const std::string ac = db::quoteName(common::NombreTablaAnual("Ac", "2024"));
    b.execute("INSERT INTO " + db::quoteName(common::NombreTablaAnual("MPl", "2024")) +
              " (Cuenta_Generadora, Cuenta, Debe, Haber) VALUES ('3361101', '6811101', 100, 0), ('3361101', '3951101', 0, 100)");
    const plugins::ClaveSaldos clave(7);
    auto maestro = b.prepare("INSERT INTO " + ac + " (Codigo, Tipo, Numero, Nombre, Cuenta, Porc_Depreciacion, "
                             "Fecha_de_Adquisicion, FDepreciacion_Inicial) VALUES (?1, '000000', '001', ?2, '3361101', 10, "
                             "'2023-01-01', '2023-01-01')");
    // Columns and markers grow together: ?1 to ?3 are the account, code and search key, ?4 the
    // opening debit, and month m takes ?(m + 5), so Enero is ?5 and Diciembre ?16. The vector
    // bound below must keep this order and its 16 values.
    std::string columnas = "Apertura_Debe", marcas = "?4";
    for (int m = 0; m < 12; ++m) {
        columnas += std::string(", ") + kMeses[m] + "_Haber";
        marcas += ", ?" + std::to_string(m + 5);
    }
    auto saldo = b.prepare("INSERT INTO " + an + " (Cuenta, Activo, Tipo, Numero, Busqueda, " + columnas +
                           ") VALUES (?1, ?2, '000000', '001', ?3, " + marcas + ")");
    for (int i = 0; i < kActivos; ++i) {
        char codigo[6];
        // Five digits and the terminator fill the buffer exactly; 5,000 assets get the codes 90000
        // to 94999.
        std::snprintf(codigo, sizeof codigo, "%05d", 90000 + i % 10000);
        maestro.reset();
        maestro.bindAll({db::Value(std::string(codigo)), db::Value("Activo " + std::to_string(i))});
        maestro.run();
        // The cost grows by one unit per asset: i = 200 costs 1,200 and is depreciated 1,200 * 0.1
        // / 12 = 10 a month.
        const db::Currency costo = db::Currency::fromUnits(1000 + i);
        for (const char* cuenta : {"3361101", "3951101"}) {
            // The second digit tells the two accounts apart: 3361101 carries the cost as opening
            // debit with zero months, 3951101 a zero opening and twelve equal credits.
            const bool activo = cuenta[1] == '3';
            std::vector<db::Value> v = {db::Value(cuenta), db::Value(std::string(codigo)),
                                        db::Value(clave.busquedaActivo(cuenta, codigo, "000000", "001")),
                                        db::Value(activo ? costo : db::Currency())};
            for (int m = 0; m < 12; ++m) v.emplace_back(activo ? db::Currency() : costo.times(0.1 / 12));
            saldo.reset();
            saldo.bindAll(v);
            saldo.run();
        }
    }
}

const RegistroCaso registroLibros71("libros_7_1", [](AnioReportes& a) {
    auto& c = a.compania;
    const common::ParametrosdeSesion s = SesionReportes(a);
    plugins::Archivodb gestor;
    const auto tablas = plugins::libros::InitLegalBookTableNames(s);
    plugins::libros::ContextoLibro ctx{s, gestor, tablas, {}};
    // The nine work tables get fixed names, ZLib71Bench1 to ZLib71Bench9.
    for (int i = 0; i < 9; ++i) ctx.trabajo[static_cast<std::size_t>(i)] = "ZLib71Bench" + std::to_string(i + 1);

    // The assets only while the case runs: the year stays as the other cases read it.
    auto activos = c.db().transaction();
    const auto existentes = c.db().scalar("SELECT COUNT(*) FROM " + db::quoteName(tablas.Ac))->toInt();
    // All 5,000 are added, not just the shortfall: a year with 100 assets is measured with 5,100.
    // The open transaction has to outlive both measurements, so that the report and the plain read
    // see the same assets.
    if (existentes < kActivos) AgregarActivos(c.db());
    std::int32_t filas = 0;
    const double t = mediana([&] { filas = plugins::libros::PrepararFormato7_1(ctx).registros; });
    long long leidas = 0;
    const double p = mediana([&] {
        leidas = 0;
        for (const std::string& tabla : {tablas.AN, tablas.Ac}) {
            auto st = c.db().prepare("SELECT * FROM " + db::quoteName(tabla));
            while (st.step()) {
                // Every column is fetched, so the read pays for getting the values out and not
                // only for stepping over rows.
                for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                ++leidas;
            }
        }
    });
    std::printf("   %d filas del registro de activos 7.1\n", filas);
    std::printf("   formato 7.1 (13): %.3f s; lectura de los saldos y del maestro de activos (%lld filas): %.3f s; razón %.2f\n",
                t, leidas, p, p > 0 ? t / p : 0.0);
    // A register without rows fails the case, as its time would measure nothing.
    return filas > 0 ? 0 : 1;
});

} // namespace

} // namespace vorlan::bench
