// The account analysis benchmark. A year of journal lines (1,000,000 by default, or the count
// given as the first argument) in the posting mix is written into a fresh company database and its
// balances are rebuilt by the balance recovery (not timed); then
// 1. the floor: one plain read of the analysis columns of every line of periods 01 to 13;
// 2. the account analysis of the whole chart, periods 01 to 13, national currency: its work
//    tables with every line and the running balances;
// each the median of three runs, by the clock and in CPU seconds. It prints both and their
// ratios (aim: 3 or less). Then
// (not timed) the analysis of the whole chart and of a part of it, in both currencies and both
// orders, is held against plain reads of the journal's lines (analisis_diario: every line shown,
// the totals and the running balances); a difference fails the run (exit code 3). The process's
// peak of resident memory (VmHWM) is printed after each step.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "medicion.h"
#include "mensajes.h"
#include "ZQ0ARCDB/Archivodb.h"
#include "analisis_diario.h"
#include "anio_consultas.h"
#include "saldos/AnalisisCuenta.h"

namespace {

using namespace vorlan::test::recovery;

// The process's peak of resident memory so far, after the step `paso`.
void Pico(const char* paso) {
    std::printf("pico de memoria residente tras %s: %.1f MB\n", paso,
                static_cast<double>(vorlan::bench::memoriaKb("VmHWM:")) / 1024.0);
    std::fflush(stdout);
}

} // namespace

static int Principal(int argc, char** argv) {
    const auto pedidas = vorlan::bench::LineasPedidas(argc > 1 ? argv[1] : nullptr, 1000000);
    if (!pedidas) return 2;
    const int total = *pedidas;
    const vorlan::bench::CarpetaBench carpeta("queries");
    int codigo = 0;
    {
        Compania c("13", carpeta.ruta());
        vorlan::bench::EscribirAnio(c, total);
        Pico("escribir y postear el año");
        if (!vorlan::bench::RecuperarSaldos(c)) return 1;
        Pico("la recuperación de saldos");
        vorlan::bench::AbrirBaseTrabajo(c, carpeta);

        // 1. The floor: the columns the analysis shows, of every line of the periods.
        long long leidas = 0;
        const auto piso = vorlan::bench::MedidaLecturaPiso(c, "Cuenta, Auxiliar, Centro_de_Costo, Fecha_Documento, Tipo_Documento, "
                                                       "Serie_Documento, Numero_Documento, Tipo_de_Cambio, Moneda, DebeMN, HaberMN, "
                                                       "Detalle, Tipo, Numero, Mes",
                                                       "", leidas);

        // 2. The analysis of the whole chart.
        vorlan::app::AnalisisCuenta analisis(c.s);
        long long filas = 0;
        const auto tiempo = vorlan::bench::medir([&] {
            filas = analisis.Preparar({"0", "99999999999", 1, 13}).value_or(0);
        });
        const auto lineas = c.s.BaseTrabajo.scalar("SELECT COUNT(*) FROM \"" + analisis.TablaAnalisis() + "\" WHERE EsTotal = 0");

        std::printf("líneas leídas: %lld; filas del análisis: %lld (%lld líneas)\n", leidas, filas,
                    lineas ? static_cast<long long>(lineas->toInt()) : -1LL);
        std::printf("lectura simple (piso):          %.2f s, CPU %.2f s\n", piso.reloj, piso.cpu);
        std::printf("análisis de cuentas, 01 a 13:   %.2f s, CPU %.2f s\n", tiempo.reloj, tiempo.cpu);
        std::printf("análisis / piso:                %.2f, en CPU %.2f (meta: 3 o menos)\n", tiempo.reloj / piso.reloj,
                    tiempo.cpu / piso.cpu);
        std::fflush(stdout);
        Pico("la lectura simple y el análisis");
        codigo = filas > 0 ? 0 : 2;

        // 3. Every figure of the analysis against the journal's lines, read plainly.
        const std::vector<std::pair<const char*, vorlan::app::OpcionesAnalisis>> casos = {
            {"todo el plan, 01 a 13, MN, por fecha", {"0", "99999999999", 1, 13}},
            {"todo el plan, 01 a 13, ME, por documento", {"0", "99999999999", 1, 13, true, false}},
            {"cuentas 4 a 70, 04 a 09, MN, por documento", {"4", "70", 4, 9, false, false}},
            {"cuentas 12 a 42, 02 a 13, ME, por fecha", {"12", "42", 2, 13, true, true}},
        };
        for (const auto& [nombre, o] : casos) {
            analisis.Preparar(o);
            const auto d = vorlan::test::DiferenciasConElDiario(c.s, analisis.TablaAnalisis(), o);
            std::printf("%-48s %s\n", nombre,
                        d.empty() ? "igual al diario" : ("DISTINTO (" + std::to_string(d.size()) + "): " + d.front()).c_str());
            std::fflush(stdout);
            if (!d.empty()) codigo = 3;
        }
        Pico("las comprobaciones");
    }
    return codigo;
}

// A message box the program shows is printed and ends the run with 1.
int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
