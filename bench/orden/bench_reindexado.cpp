// The re-indexer's journal pass over the year's 13 months (the pass of each period in turn, as a
// user runs it on every month) on bench_orden's year, at several sizes of the customer's lines:
// the clock and CPU seconds of the 13 passes at each size, then the exponent of the CPU seconds
// against the lines (the slope of their logarithms, least squares). With
// BENCH_REINDEXADO_INDICE=anterior (the default) the year's journals hold the account index of the
// previous release, on the account and the auxiliary alone, as a file the user has; "actual",
// today's. Checked: every balance row after the passes against a full recovery (exit code 3 when
// one differs).
//
//   bench_reindexado [lines of the customer in the year ...]   (default: 5000 10000 20000 50000 100000 200000)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZQ0INDEX/Reindexado.h"
#include "anio_cliente.h"
#include "medicion.h"
#include "mensajes.h"
#include "session/ParametrosSesion.h"

namespace {

using vorlan::bench::Reloj;
using vorlan::bench::segundos;
using vorlan::bench::segundosCpu;
using vorlan::test::recovery::Compania;

struct Pasada {
    int lineas = 0;
    double reloj = 0, cpu = 0;
};

int Correr(int lineasCliente, bool anterior, Pasada& r) {
    Compania c("13");
    std::printf("cliente de %d líneas en el año: escribiendo y posteando...\n", lineasCliente);
    std::fflush(stdout);
    vorlan::bench::orden::EscribirAnio(c, lineasCliente);
    if (anterior) vorlan::bench::orden::IndiceAnterior(c.db(), c.s.AnoProceso);
    r.lineas = lineasCliente;
    for (int k = 1; k <= 13; ++k) {
        c.s.MesProceso = vorlan::bench::orden::dos(k);
        vorlan::shell::InitTableNames(c.s);
        const auto contexto = vorlan::plugins::indexado::ContextoDe(vorlan::shell::ParametrosSesion(c.s, nullptr));
        const auto t0 = Reloj::now();
        const double c0 = segundosCpu();
        const auto pasada = vorlan::plugins::indexado::Reordenar(c.db(), c.s.BaseSistemaLocal, 12, c.s.ArchivoTrMes, contexto);
        r.reloj += segundos(t0);
        r.cpu += segundosCpu() - c0;
        if (!pasada.ok) {
            std::printf("la pasada de %s no se hizo: %s\n", c.s.ArchivoTrMes.c_str(), pasada.error.c_str());
            return 3;
        }
    }
    std::printf("cliente de %d líneas, índice %s: las 13 pasadas del diario %.3f s (%.3f s de CPU)\n", lineasCliente,
                anterior ? "anterior" : "actual", r.reloj, r.cpu);
    std::fflush(stdout);
    const std::string cambios = vorlan::test::CambiosDeUnaRecuperacionCompleta(c.s);
    if (!cambios.empty()) {
        std::printf("las filas de saldos difieren de las de una recuperación completa:\n%.4000s\n", cambios.c_str());
        return 3;
    }
    return 0;
}

int Principal(int argc, char** argv) {
    bool anterior = true;
    if (!vorlan::bench::orden::IndicePedido("BENCH_REINDEXADO_INDICE", true, anterior)) return 2;
    const auto tamanos = vorlan::bench::orden::TamanosPedidos(argc, argv, {5000, 10000, 20000, 50000, 100000, 200000});
    if (!tamanos) return 2;
    std::vector<Pasada> pasadas;
    for (int n : *tamanos) {
        Pasada p;
        if (const int r = Correr(n, anterior, p); r != 0) return r;
        pasadas.push_back(p);
    }
    if (pasadas.size() >= 2) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const Pasada& p : pasadas) {
            const double x = std::log(p.lineas), y = std::log(std::max(p.cpu, 1e-6));
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double n = static_cast<double>(pasadas.size());
        std::printf("exponente de los segundos de CPU contra las líneas del cliente: %.2f\n",
                    (n * sxy - sx * sy) / (n * sxx - sx * sx));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
