// The account analysis benchmark. A year of journal lines (1,000,000 by default, or the count
// given as the first argument) in the posting mix is written into a fresh company database and its
// balances are rebuilt by the balance recovery (not timed); then
// 1. the floor: one plain read of the analysis columns of every line of periods 01 to 13;
// 2. the account analysis of the whole chart, periods 01 to 13, national currency: its work
//    tables with every line and the running balances;
// each the median of three runs. It prints both times and their ratio (aim: 5 or less).
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "anio_consultas.h"
#include "medicion.h"
#include "recovery/Recuperacion.h"
#include "saldos/AnalisisCuenta.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::bench::mediana;

class Silencio : public vorlan::recovery::Avance {};

} // namespace

int main(int argc, char** argv) {
    const int total = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const auto carpeta = std::filesystem::temp_directory_path() / ("vorlan-bench-queries-" + std::to_string(::getpid()));
    std::filesystem::create_directories(carpeta);
    int codigo = 0;
    {
        Compania c("13", carpeta);
        vorlan::bench::EscribirAnio(c, total);
        Silencio silencio;
        vorlan::recovery::RecuperacionSaldos r(c.s, silencio);
        if (const auto resultado = r.Ejecutar({true, false}); !resultado.completo) {
            std::printf("La recuperación falló: %s\n", resultado.error.c_str());
            return 1;
        }
        c.s.BaseTrabajo = vorlan::db::Database::create(carpeta / "Dmm2010007097024.db");

        // 1. The floor: the columns the analysis shows, of every line of the periods.
        long long leidas = 0;
        const double piso = mediana([&] {
            leidas = 0;
            for (int p = 1; p <= 13; ++p) {
                auto st = c.db().prepare("SELECT Cuenta, Auxiliar, Centro_de_Costo, Fecha_Documento, Tipo_Documento, "
                                         "Serie_Documento, Numero_Documento, Tipo_de_Cambio, Moneda, DebeMN, HaberMN, "
                                         "Detalle, Tipo, Numero, Mes FROM " + Compania::tr(p));
                while (st.step()) {
                    for (int i = 0; i < st.columnCount(); ++i) (void)st.column(i);
                    ++leidas;
                }
            }
        });

        // 2. The analysis of the whole chart.
        vorlan::app::AnalisisCuenta analisis(c.s);
        long long filas = 0;
        const double tiempo = mediana([&] {
            filas = analisis.Preparar({"0", "99999999999", 1, 13}).value_or(0);
        });
        const auto lineas = c.s.BaseTrabajo.scalar("SELECT COUNT(*) FROM \"" + analisis.TablaAnalisis() + "\" WHERE EsTotal = 0");

        std::printf("líneas leídas: %lld; filas del análisis: %lld (%lld líneas)\n", leidas, filas,
                    lineas ? static_cast<long long>(lineas->toInt()) : -1LL);
        std::printf("lectura simple (piso):          %.2f s\n", piso);
        std::printf("análisis de cuentas, 01 a 13:   %.2f s\n", tiempo);
        std::printf("análisis / piso:                %.1f (meta: 5 o menos)\n", tiempo / piso);
        codigo = filas > 0 ? 0 : 2;
    }
    std::error_code ec;
    std::filesystem::remove_all(carpeta, ec);
    return codigo;
}
