// The account analysis benchmark. A year of journal lines (1,000,000 by default, or the count
// given as the first argument) in the posting mix is written into a fresh company database and its
// balances are rebuilt by the balance recovery (not timed); then
// 1. the floor: one plain read of the analysis columns of every line of periods 01 to 13;
// 2. the account analysis of the whole chart, periods 01 to 13, national currency: its work
//    tables with every line and the running balances;
// each the median of three runs. It prints both times and their ratio (aim: 5 or less).
#include <cstdio>
#include <cstdlib>

#include "anio_consultas.h"
#include "saldos/AnalisisCuenta.h"

namespace {

using namespace vorlan::test::recovery;
using vorlan::bench::mediana;

} // namespace

int main(int argc, char** argv) {
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1000000);
    if (!pedidas) return 2;
    const int total = *pedidas;
    const vorlan::bench::CarpetaBench carpeta("queries");
    int codigo = 0;
    {
        Compania c("13", carpeta.ruta());
        vorlan::bench::EscribirAnio(c, total);
        if (!vorlan::bench::RecuperarSaldos(c)) return 1;
        vorlan::bench::AbrirBaseTrabajo(c, carpeta);

        // 1. The floor: the columns the analysis shows, of every line of the periods.
        long long leidas = 0;
        const double piso = vorlan::bench::LecturaPiso(c, "Cuenta, Auxiliar, Centro_de_Costo, Fecha_Documento, Tipo_Documento, "
                                                       "Serie_Documento, Numero_Documento, Tipo_de_Cambio, Moneda, DebeMN, HaberMN, "
                                                       "Detalle, Tipo, Numero, Mes",
                                                       "", leidas);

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
    return codigo;
}
