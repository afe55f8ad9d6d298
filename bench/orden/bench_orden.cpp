// The line move and the renumbering of a customer's vouchers in a year where that customer has
// many lines: a year of two-line vouchers of one customer (invoices, 30 % foreign, and their
// payments one to three periods later), then in December a voucher of 300 lines (150 invoices of
// the earlier months paid, each beside its bank line) and one of two lines. Timed: a press of the
// up or down key (two lines swapping their order) on each voucher, and the renumbering of the
// 300-line voucher, to another number and back; the milliseconds of each, the median of nine, by
// the clock and in CPU seconds of the process.
// Checked: every balance row afterwards against a full recovery (exit code 3 when one differs).
// With BENCH_ORDEN_INDICE=anterior the year's journals keep the account index of the previous
// release (on the account and the auxiliary alone, as its schema made it), and the company is
// opened as the program opens a file (its structure brought up to the models, timed) before the
// presses.
//
//   bench_orden [lines of the customer in the year ...]   (default: 20000 200000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "anio_cliente.h"
#include "database/CreacionBase.h"
#include "medicion.h"
#include "mensajes.h"
#include "vouchers/AsientosDatos.h"
#include "vouchertypes/CambiosCodigo.h"

namespace {

using vorlan::bench::Reloj;
using vorlan::bench::segundos;
using vorlan::test::recovery::Compania;

std::vector<std::int32_t> registros(vorlan::db::Database& db, const std::string& tr, const std::string& clave) {
    std::vector<std::int32_t> r;
    auto st = db.prepare("SELECT Registro FROM " + vorlan::db::quoteName(tr) + " WHERE TipoNumero = ?1 ORDER BY ORDEN, Registro");
    st.bind(1, vorlan::db::Value(clave));
    while (st.step()) r.push_back(static_cast<std::int32_t>(st.columnInt(0)));
    return r;
}

double medianaMs(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] * 1000.0;
}

int Correr(int lineasCliente, bool anterior) {
    Compania c("13");
    std::printf("cliente de %d líneas en el año: escribiendo y posteando...\n", lineasCliente);
    std::fflush(stdout);
    vorlan::bench::orden::EscribirAnio(c, lineasCliente);
    if (anterior) {
        vorlan::bench::orden::IndiceAnterior(c.db(), c.s.AnoProceso);
        const auto t0 = Reloj::now();
        const double c0 = vorlan::bench::segundosCpu();
        vorlan::shell::VerificarEstructuraBase(*c.s.GestorBases, c.s.BaseSistemaLocal, c.db(), c.s.NivelesCuenta,
                                               c.s.AnoProceso, c.s.MesProceso);
        std::printf("archivo con el índice anterior: su apertura %.3f s (%.3f s de CPU)\n", segundos(t0),
                    vorlan::bench::segundosCpu() - c0);
        std::fflush(stdout);
    }

    // The voucher types the renumbering asks for.
    c.copiar("xCtbVou", c.s.ArchivosEmpresa[vorlan::shell::tabla::Vo]);
    for (const char* tipo : {"050", "051", "052"})
        c.db().execute("INSERT INTO " + vorlan::db::quoteName(c.s.ArchivosEmpresa[vorlan::shell::tabla::Vo]) +
                           " (Codigo, Nombre) VALUES (?1, 'Cobranzas')",
                       {vorlan::db::Value(tipo)});
    const std::string tr = c.s.ArchivoTrMes;
    constexpr int kVeces = 9;
    // A press: two lines next to each other swap their order (down, then up, then down...).
    // Each the median of the clock and of the CPU seconds.
    struct Medianas {
        double reloj, cpu;
    };
    auto pulsaciones = [&](const std::string& clave, std::size_t desde) {
        std::vector<double> t, u;
        for (int i = 0; i < kVeces; ++i) {
            const auto r = registros(c.db(), tr, clave);
            const auto a = r[desde], b = r[desde + 1];
            const auto t0 = Reloj::now();
            const double c0 = vorlan::bench::segundosCpu();
            vorlan::vouchers::GrabarOrden(c.s, {{a, static_cast<std::int32_t>(desde + 2)}, {b, static_cast<std::int32_t>(desde + 1)}});
            t.push_back(segundos(t0));
            u.push_back(vorlan::bench::segundosCpu() - c0);
        }
        return Medianas{medianaMs(t), medianaMs(u)};
    };
    const Medianas grande = pulsaciones("051000001", 100), chico = pulsaciones("052000001", 0);
    std::vector<double> renumeradas, renumeradasCpu;
    {
        auto motor = vorlan::vouchers::CrearSaldos(c.s);
        const auto tablas = vorlan::shell::nombresTablas("2024", "13");
        for (int i = 0; i < kVeces; ++i) {
            const bool ida = i % 2 == 0;
            const auto t0 = Reloj::now();
            const double c0 = vorlan::bench::segundosCpu();
            const auto r = vorlan::vouchertypes::RenumerarVoucher(c.db(), tablas, "2024", "13", "051", ida ? "000001" : "000901",
                                                                  "051", ida ? "000901" : "000001", *motor);
            renumeradas.push_back(segundos(t0));
            renumeradasCpu.push_back(vorlan::bench::segundosCpu() - c0);
            if (r.estado != vorlan::vouchertypes::ResultadoRenumerar::Renumerado) {
                std::printf("la renumeración no se hizo: %s\n", r.mensaje.c_str());
                return 3;
            }
        }
    }
    std::printf("cliente de %d líneas: ▲/▼ en el voucher de 300 líneas %.3f ms, en el de 2 líneas %.3f ms; "
                "renumeración del de 300 líneas %.3f ms (medianas de %d)\n",
                lineasCliente, grande.reloj, chico.reloj, medianaMs(renumeradas), kVeces);
    std::printf("cliente de %d líneas, en CPU: ▲/▼ %.3f ms y %.3f ms; renumeración %.3f ms\n", lineasCliente, grande.cpu,
                chico.cpu, medianaMs(renumeradasCpu));
    std::fflush(stdout);
    const std::string cambios = vorlan::test::CambiosDeUnaRecuperacionCompleta(c.s);
    if (!cambios.empty()) {
        std::printf("las filas de saldos difieren de las de una recuperación completa:\n%.4000s\n", cambios.c_str());
        return 3;
    }
    std::printf("filas de saldos: las de una recuperación completa\n");
    return 0;
}

int Principal(int argc, char** argv) {
    bool anterior = false;
    if (!vorlan::bench::orden::IndicePedido("BENCH_ORDEN_INDICE", false, anterior)) return 2;
    const auto tamanos = vorlan::bench::orden::TamanosPedidos(argc, argv, {20000, 200000});
    if (!tamanos) return 2;
    for (int n : *tamanos)
        if (const int r = Correr(n, anterior); r != 0) return r;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return vorlan::bench::CorrerBench([&] { return Principal(argc, argv); });
}
